/*
 * Collects reset functions as StaticReset objects are constructed and runs them in that order.
 */
#include "platform/core/StaticReset.h"

#include <vector>

namespace platform
{

namespace
{
// A function-local static exists at first use, whichever source file registers first.
std::vector<std::function<void()>>& Registry()
{
    static std::vector<std::function<void()>> s_Registry;
    return s_Registry;
}
} // namespace

StaticReset::StaticReset(std::function<void()> reset) { Registry().push_back(std::move(reset)); }

void StaticReset::RunAll()
{
    for (const auto& reset : Registry())
        reset();
}

} // namespace platform
