#include "platform/core/ComponentType.h"

#include "platform/core/Log.h"

#include <array>
#include <fmt/format.h>

namespace platform
{

namespace
{
// Room for every class of the game with plenty to spare; past it lookups fall back to dynamic_cast.
constexpr uint32_t k_MaxExact = ComponentTypes::k_MaxExact;
constexpr uint32_t k_MaxQuery = ComponentTypes::k_MaxQuery;

struct Table
{
    std::array<const std::type_info*, k_MaxExact> exact{};
    std::array<const std::type_info*, k_MaxQuery> query{};
    uint32_t exactCount = 0;
    uint32_t queryCount = 0;
    // Rows by exact class, filled as they are asked; pages never touched take no memory.
    int32_t answers[k_MaxExact][k_MaxQuery];
};

Table& Types()
{
    // Not value-initialised: the answer rows are filled when first used.
    static Table* s_Table = new Table;
    return *s_Table;
}

template <size_t N>
uint32_t IndexIn(std::array<const std::type_info*, N>& list, uint32_t& count, const std::type_info& type,
                 const char* what)
{
    for (uint32_t i = 0; i < count; ++i)
        if (*list[i] == type)
            return i + 1;
    if (count == N)
    {
        Log::Warning(fmt::format("Component classes: more than {0} {1} classes; the rest are found by dynamic_cast", N, what));
        return static_cast<uint32_t>(N) + 1;
    }
    list[count++] = &type;
    return count;
}
} // namespace

uint32_t ComponentTypes::ExactIndex(const std::type_info& type)
{
    Table& table = Types();
    return IndexIn(table.exact, table.exactCount, type, "component");
}

uint32_t ComponentTypes::QueryIndex(const std::type_info& type)
{
    Table& table = Types();
    return IndexIn(table.query, table.queryCount, type, "looked-up");
}

int32_t* ComponentTypes::MakeRow(uint32_t exact)
{
    int32_t* row = Types().answers[exact - 1];
    for (uint32_t i = 0; i < k_MaxQuery; ++i)
        row[i] = k_Unknown;
    s_Rows[exact - 1] = row;
    return row;
}

} // namespace platform
