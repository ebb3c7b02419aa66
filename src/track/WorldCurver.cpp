/*
 * Keeps the shader value's name from enabling on, so a changed strength reaches the shaders at the
 * next Update.
 */
#include "track/WorldCurver.h"

#include "platform/render/ShaderGlobals.h"

namespace game
{

void WorldCurver::OnEnable() { m_CurveStrengthID = std::string(platform::ShaderGlobals::k_CurveStrength); }

void WorldCurver::Update() { platform::ShaderGlobals::SetGlobalFloat(m_CurveStrengthID, curveStrength); }

} // namespace game
