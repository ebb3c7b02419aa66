#pragma once
#include "support/EngineFixture.h"

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <string>

// A portrait screen of 540×960 pixels (canvas 1080×1920, two canvas units a pixel) and one canvas.
class UiFixture : public EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        platform::Input::SetScreenSize(540, 960);
        canvas = MakeCanvas("Canvas", 0);
        // Widgets here are pressed the frame after they are made; the guard has tests of its own.
        platform::EventSystem::Get().newScreenGuard = 0.0f;
    }

    static platform::Canvas* MakeCanvas(const std::string& name, int sortOrder)
    {
        platform::GameObject* object = platform::GameObject::Create(name);
        auto* made = object->AddComponent<platform::Canvas>();
        made->sortOrder = sortOrder;
        return made;
    }

    // A rect of size at a point-anchored position (its centre, in canvas units from the bottom-left).
    static platform::RectTransform* MakeRect(const std::string& name, platform::Transform& parent,
                                             platform::Vector2 centre, platform::Vector2 size)
    {
        platform::RectTransform* rt = platform::RectTransform::Create(name, &parent);
        rt->anchorMin = rt->anchorMax = {0.0f, 0.0f};
        rt->anchoredPosition = centre;
        rt->sizeDelta = size;
        return rt;
    }

    // A button with an image and a label; counts its clicks into clicks.
    static platform::Button* MakeButton(const std::string& name, platform::Transform& parent,
                                        platform::Vector2 centre, platform::Vector2 size, int* clicks = nullptr)
    {
        platform::RectTransform* rt = MakeRect(name, parent, centre, size);
        rt->gameObject().AddComponent<platform::Image>();
        auto* button = rt->gameObject().AddComponent<platform::Button>();
        platform::RectTransform* label = platform::RectTransform::Create("Label", rt);
        label->Stretch();
        label->gameObject().AddComponent<platform::Text>()->text = name;
        if (clicks)
            button->onClick.AddListener([clicks] { ++*clicks; });
        return button;
    }

    // Canvas units to pixels on this screen.
    static platform::Vector2 Px(platform::Vector2 canvasPoint) { return canvasPoint * 0.5f; }

    // A whole tap at a canvas point: down in one frame, up in the next.
    static void Tap(platform::Vector2 canvasPoint)
    {
        platform::Input::PressAt(Px(canvasPoint));
        Frames(2);
    }

    platform::Canvas* canvas = nullptr;
};
