#pragma once
#include "platform/app/Backend.h"

#include <memory>

namespace platform
{

// The desktop: an SDL window with GL drawing, the sound card, and SDL's events as touches and keys.
std::unique_ptr<Backend> MakeSdlBackend();

} // namespace platform
