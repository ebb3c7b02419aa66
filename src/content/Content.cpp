#include "content/Content.h"

#include "content/EngineTestScene.h"
#include "content/RenderTestScene.h"

namespace game
{

void RegisterContent(const platform::Options& /*options*/)
{
    RegisterEngineTestScene();
    RegisterRenderTestScene();
}

} // namespace game
