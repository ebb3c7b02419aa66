#include "content/Content.h"

#include "content/EngineTestScene.h"
#include "content/RenderTestScene.h"
#include "content/RunnerScene.h"
#include "content/StartScene.h"
#include "content/characters/CharacterContent.h"
#include "platform/app/Stats.h"
#include "track/RunStatistics.h"

namespace game
{

void RegisterContent(const platform::Options& /*options*/)
{
    RegisterEngineTestScene();
    RegisterRenderTestScene();
    RegisterCharacters();
    RegisterStartScene();
    RegisterRunnerScene();
    platform::Stats::AddProvider(RunStatistics::Report);
}

} // namespace game
