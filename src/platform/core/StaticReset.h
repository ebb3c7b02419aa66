#pragma once
#include <functional>

namespace platform
{

// Registers a function that puts one piece of static state back as a fresh process has it.
// Declare one at namespace scope next to the static it resets; a new Application runs them all.
class StaticReset
{
public:
    explicit StaticReset(std::function<void()> reset);
    static void RunAll();
};

} // namespace platform
