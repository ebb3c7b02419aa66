/*
 * Walks one index through the GL_VERSION string, past an ES prefix if there is one, then over
 * major, dot and minor; the rest is ignored.
 */
#include "platform/render/gl/GlVersion.h"

#include <cctype>

namespace platform
{

namespace
{
// Takes four digits at most, so value can't pass 9999 or overflow, and leaves at behind them.
bool ReadNumber(std::string_view text, size_t& at, int& value)
{
    size_t start = at;
    value = 0;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) && at - start < 4)
        value = value * 10 + (text[at++] - '0');
    return at > start;
}
} // namespace

GlVersion GlVersion::Parse(std::string_view text)
{
    GlVersion version;
    constexpr std::string_view k_EsPrefix = "OpenGL ES";
    size_t at = 0;
    if (text.substr(0, k_EsPrefix.size()) == k_EsPrefix)
    {
        version.es = true;
        at = k_EsPrefix.size();
        // ES 1.x names its profile: "OpenGL ES-CM 1.1".
        while (at < text.size() && text[at] != ' ')
            ++at;
        while (at < text.size() && text[at] == ' ')
            ++at;
    }
    int major = 0, minor = 0;
    // A failure keeps es but gives 0.0, which Suits refuses.
    if (!ReadNumber(text, at, major) || at >= text.size() || text[at++] != '.' ||
        !ReadNumber(text, at, minor))
        return GlVersion{version.es, 0, 0};
    version.major = major;
    version.minor = minor;
    return version;
}

} // namespace platform
