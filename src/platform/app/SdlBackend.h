#pragma once
#include "platform/app/Backend.h"
#include "platform/app/SdlWindow.h"

#include <memory>
#include <vector>

namespace platform
{

// The desktop: an SDL window with GL drawing, the sound card, and SDL's events as touches and keys.
std::unique_ptr<Backend> MakeSdlBackend();

// Hands the window's events to the input layer and the application's pause and focus calls; true when
// one of them asks to quit.
bool DeliverWindowEvents(const std::vector<WindowEvent>& events);

} // namespace platform
