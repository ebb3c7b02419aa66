#pragma once
#include "platform/core/Behaviour.h"

#include <string>

namespace game
{

// Routes its object's audio source into the music player's mixer group of this exact name. The
// music player must exist when the object is made.
class AssignOutputChannel : public platform::Behaviour
{
public:
    std::string mixerGroup;

    void Awake() override;
};

} // namespace game
