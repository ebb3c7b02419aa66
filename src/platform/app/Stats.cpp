#include "platform/app/Stats.h"

#include "platform/core/StaticReset.h"

#include <cstdio>

namespace platform
{

namespace
{
std::vector<std::function<void(StatList&)>> s_Providers;
StaticReset s_Reset([] { s_Providers.clear(); });
} // namespace

void Stats::AddProvider(std::function<void(StatList&)> provider) { s_Providers.push_back(std::move(provider)); }

void Stats::Collect(StatList& out)
{
    for (const auto& provider : s_Providers)
        provider(out);
}

void Stats::Print(const StatList& figures)
{
    for (const auto& [name, value] : figures)
        std::printf("stat %s %.6g\n", name.c_str(), value);
    std::fflush(stdout);
}

} // namespace platform
