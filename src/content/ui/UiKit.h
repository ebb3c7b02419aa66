#pragma once
#include "platform/render/Color.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

#include <functional>
#include <string>

namespace game::ui
{

// The game's look: one palette and a few builders, so every screen reads alike.
namespace Palette
{
inline constexpr platform::Color Ink = platform::Color::Hex(0x2A2F45);
inline constexpr platform::Color Paper = platform::Color::Hex(0xFFF8EC);
inline constexpr platform::Color Sky = platform::Color::Hex(0x3FB8FF);
inline constexpr platform::Color Go = platform::Color::Hex(0x3DD46B);
inline constexpr platform::Color Warm = platform::Color::Hex(0xFF8A3D);
inline constexpr platform::Color Danger = platform::Color::Hex(0xE84545);
inline constexpr platform::Color Gold = platform::Color::Hex(0xFFD23F);
inline constexpr platform::Color Gem = platform::Color::Hex(0xB26BFF);
inline constexpr platform::Color Muted = platform::Color::Hex(0x4A5068);
inline constexpr platform::Color Hud = platform::Color::Hex(0x1E2A44, 0.86f); // dark enough under gold text on a white sky
inline constexpr platform::Color Shade = platform::Color(0.0f, 0.0f, 0.0f, 0.45f);
} // namespace Palette

// Where a rect hangs in its parent: anchors and pivot together (a point anchor).
struct Anchor
{
    platform::Vector2 point{0.5f, 0.5f};
    static constexpr platform::Vector2 TopLeft{0.0f, 1.0f};
    static constexpr platform::Vector2 Top{0.5f, 1.0f};
    static constexpr platform::Vector2 TopRight{1.0f, 1.0f};
    static constexpr platform::Vector2 Center{0.5f, 0.5f};
    static constexpr platform::Vector2 Bottom{0.5f, 0.0f};
    static constexpr platform::Vector2 BottomLeft{0.0f, 0.0f};
    static constexpr platform::Vector2 BottomRight{1.0f, 0.0f};
};

// A root canvas at the reference resolution.
platform::Canvas* MakeCanvas(const std::string& name, int sortOrder = 0);

// A rect at a point anchor of its parent (the anchor is also the pivot), offset and sized in canvas units.
platform::RectTransform* Place(const std::string& name, platform::Transform& parent, platform::Vector2 anchor,
                               platform::Vector2 offset, platform::Vector2 size);
// A rect filling its parent, inset by margin on every side.
platform::RectTransform* Fill(const std::string& name, platform::Transform& parent, float margin = 0.0f);

// A rounded card with an outline and a drop shadow.
platform::Image* Panel(platform::RectTransform& rect, platform::Color fill, float radius = 40.0f, bool outlined = true);
platform::Text* Label(platform::RectTransform& rect, const std::string& text, float size,
                      platform::Color color = Palette::Ink, bool bold = false,
                      platform::TextAnchor alignment = platform::TextAnchor::MIDDLE_CENTER);
// Rims a text in ink, so it reads on the open sky or the pavement.
platform::Text* Outline(platform::Text* text, float width = 6.0f);
platform::Image* Icon(platform::RectTransform& rect, const std::string& sprite, platform::Color tint = platform::Color::White());

// A chunky button: coloured card, optional icon on the left, bold label (the button's first child).
platform::Button* MakeButton(const std::string& name, platform::Transform& parent, platform::Vector2 anchor,
                             platform::Vector2 offset, platform::Vector2 size, const std::string& label,
                             platform::Color fill = Palette::Go, const std::string& icon = "");
// A round icon button with no label text shown (the label child is kept, empty, for scripts and dumps).
platform::Button* MakeIconButton(const std::string& name, platform::Transform& parent, platform::Vector2 anchor,
                                 platform::Vector2 offset, float size, const std::string& icon,
                                 platform::Color fill = Palette::Hud);
// The phone's back button (the desktop's Escape) presses this button while a finger could; with an
// action, it does that instead.
platform::Button* BackKey(platform::Button* button, std::function<void()> action = {});
platform::Slider* MakeSlider(const std::string& name, platform::Transform& parent, platform::Vector2 anchor,
                             platform::Vector2 offset, platform::Vector2 size, float value);
platform::InputField* MakeInputField(const std::string& name, platform::Transform& parent, platform::Vector2 anchor,
                                     platform::Vector2 offset, platform::Vector2 size, const std::string& placeholder,
                                     int characterLimit);
platform::Toggle* MakeToggle(const std::string& name, platform::Transform& parent, platform::Vector2 anchor,
                             platform::Vector2 offset, const std::string& label, bool on);
// A vertical scrolling list; children go under the returned content rect.
platform::RectTransform* MakeScrollList(const std::string& name, platform::Transform& parent, platform::Vector2 anchor,
                                        platform::Vector2 offset, platform::Vector2 size, float spacing = 16.0f);

} // namespace game::ui
