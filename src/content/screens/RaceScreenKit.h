#pragma once
#include "platform/core/Transform.h"
#include "platform/render/Color.h"

namespace game::RaceScreenKit
{

// The race screens' button colours: dark enough for white labels to read at 4.5:1 or better.
inline constexpr platform::Color k_Go = platform::Color::Hex(0x157A38);
inline constexpr platform::Color k_Calm = platform::Color::Hex(0x1565C0);
inline constexpr platform::Color k_Stop = platform::Color::Hex(0xC62828);
// The link button's address.
inline constexpr const char* k_Website = "https://fishbone-run.example/race";

// A two-line title with a drop shadow: a white first line and a gold second one, topOffset below the top.
void Title(platform::Transform& root, const char* first, const char* second, float topOffset);

} // namespace game::RaceScreenKit
