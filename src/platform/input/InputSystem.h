#pragma once
#include "platform/core/World.h"

namespace platform
{

// Folds the frame's raw input first thing in the frame, and lets automated play (--script) swipe,
// press keys and type through the same path as a player.
class InputSystem : public EngineSystem
{
public:
    static InputSystem& Get();
    static void ResetForTests();

    void BeginFrame() override;
    // Installs the script's swipe, key and type actions.
    static void InstallScriptActions();
};

} // namespace platform
