/*
 * Builds JSON members in one growing string. Each Field overload that takes a string view, bool or
 * double calls Name for the separator and key and must then append exactly one value, or the text
 * stops being valid JSON.
 */
#include "platform/core/DumpWriter.h"

#include <cmath>
#include <cstdio>

namespace platform
{

std::string DumpWriter::Quote(std::string_view text)
{
    std::string out = "\"";
    for (char c : text)
    {
        auto u = static_cast<unsigned char>(c);
        switch (c)
        {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (u < 0x20)
            {
                char buffer[8];
                std::snprintf(buffer, sizeof buffer, "\\u%04x", u);
                out += buffer;
            }
            else
                out += c;
        }
    }
    out += '"';
    return out;
}

void DumpWriter::Name(std::string_view name)
{
    // The comma goes before a member rather than after it, so none is left trailing.
    if (!m_Members.empty())
        m_Members += ", ";
    m_Members += Quote(name);
    m_Members += ": ";
}

void DumpWriter::Field(std::string_view name, std::string_view value)
{
    Name(name);
    m_Members += Quote(value);
}

void DumpWriter::Field(std::string_view name, bool value)
{
    Name(name);
    m_Members += value ? "true" : "false";
}

void DumpWriter::Field(std::string_view name, double value)
{
    Name(name);
    // JSON has no way to write NaN or infinity.
    if (!std::isfinite(value))
    {
        m_Members += "null";
        return;
    }
    char buffer[32];
    // Nine significant digits are enough to tell any two floats apart: 0.1f is written as
    // 0.100000001.
    std::snprintf(buffer, sizeof buffer, "%.9g", value);
    m_Members += buffer;
}

} // namespace platform
