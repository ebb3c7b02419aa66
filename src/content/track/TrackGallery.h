#pragma once
#include "platform/core/Behaviour.h"

#include <string>
#include <vector>

namespace game
{

// Lays a theme's segments end to end as the track fits them, with obstacles, coins and clouds, once
// the scene's objects are awake. A stand-in for a run, without its rules.
class TrackGallery : public platform::Behaviour
{
public:
    std::string themeKey;
    std::vector<std::string> segmentKeys;

    void Start() override;
};

} // namespace game
