#include "content/Content.h"

#include "content/EngineTestScene.h"
#include "content/RenderTestScene.h"
#include "content/characters/CharacterContent.h"
#include "content/track/TrackContent.h"

namespace game
{

void RegisterContent(const platform::Options& /*options*/)
{
    RegisterEngineTestScene();
    RegisterRenderTestScene();
    RegisterCharacters();
    RegisterTrackContent();
}

} // namespace game
