#pragma once
#include "platform/core/Behaviour.h"

namespace game
{

// Keeps a curve's model the right way round when the track mirrors its segment: the curve's path
// turns the same way whether mirrored or not, so its model must too.
class UnmirroredModel : public platform::Behaviour
{
public:
    void LateUpdate() override;

private:
    bool m_Mirrored = false;
};

} // namespace game
