/*
 * Runs a table of version strings through GlVersion::Parse and checks the flavour and numbers
 * read, then the answers of Suits for desktop GL (false) and ES (true).
 */
#include "platform/render/gl/GlVersion.h"

#include <gtest/gtest.h>

using platform::GlVersion;

TEST(GlVersion, ReadsTheDriversStringAndAcceptsOnlyItsOwnFlavour)
{
    struct Case
    {
        const char* text;
        bool es;
        int major, minor;
        bool suitsGl, suitsEs;
    };
    // Desktop rows set the limit between 3.2, refused, and 3.3, accepted; ES rows set it between
    // 2.0 and 3.0. An incomplete "4." gives 0.0, not 4.0, while a bare "OpenGL ES" still sets es.
    // The "10.0" row needs the whole major read, since its first digit alone would be refused.
    const Case cases[] = {
        {"4.5 (Core Profile) Mesa 22.3.6", false, 4, 5, true, false},
        {"3.3 (Core Profile) Mesa 22.3.6", false, 3, 3, true, false},
        {"3.2.0 NVIDIA 390.157", false, 3, 2, false, false},
        {"3.1 Mesa 22.3.6", false, 3, 1, false, false},
        {"OpenGL ES 3.0 Mesa 22.3.6", true, 3, 0, false, true},
        {"OpenGL ES 3.2 v1.r32p1", true, 3, 2, false, true},
        {"OpenGL ES 3.0 (WebGL 2.0 (OpenGL ES 3.0 Chromium))", true, 3, 0, false, true},
        {"OpenGL ES 2.0 Mesa 22.3.6", true, 2, 0, false, false},
        {"OpenGL ES-CM 1.1 Mesa 22.3.6", true, 1, 1, false, false},
        {"", false, 0, 0, false, false},
        {"OpenGL ES", true, 0, 0, false, false},
        {"garbage 9.9", false, 0, 0, false, false},
        {"4.", false, 0, 0, false, false},
        {"10.0 future", false, 10, 0, true, false},
    };
    for (const Case& c : cases)
    {
        GlVersion v = GlVersion::Parse(c.text);
        EXPECT_EQ(v.es, c.es) << c.text;
        EXPECT_EQ(v.major, c.major) << c.text;
        EXPECT_EQ(v.minor, c.minor) << c.text;
        EXPECT_EQ(v.Suits(false), c.suitsGl) << c.text;
        EXPECT_EQ(v.Suits(true), c.suitsEs) << c.text;
    }
}
