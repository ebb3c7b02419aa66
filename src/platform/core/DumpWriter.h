#pragma once
#include <string>
#include <string_view>

namespace platform
{

// Collects a component's observable state as JSON members for --dump.
class DumpWriter
{
public:
    void Field(std::string_view name, std::string_view value);
    void Field(std::string_view name, const char* value) { Field(name, std::string_view(value)); }
    void Field(std::string_view name, bool value);
    void Field(std::string_view name, double value);
    void Field(std::string_view name, int value) { Field(name, static_cast<double>(value)); }

    // The members written so far, comma-separated, without braces.
    const std::string& members() const { return m_Members; }
    bool empty() const { return m_Members.empty(); }

    static std::string Quote(std::string_view text);

private:
    void Name(std::string_view name);
    std::string m_Members;
};

} // namespace platform
