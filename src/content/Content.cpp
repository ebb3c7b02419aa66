#include "content/Content.h"

#include "content/EngineTestScene.h"

namespace game
{

void RegisterContent(const platform::Options& /*options*/)
{
    RegisterEngineTestScene();
}

} // namespace game
