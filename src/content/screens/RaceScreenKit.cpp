/*
 * Draws a two-line heading in which a dark copy of the text lies behind the coloured one.
 */
#include "content/screens/RaceScreenKit.h"

#include "content/ui/UiKit.h"

namespace game::RaceScreenKit
{

using namespace platform;
using namespace ui;

void Title(Transform& root, const char* first, const char* second, float topOffset)
{
    struct Line
    {
        const char* name;
        const char* text;
        float y;
        float size;
        Color color;
    };
    const Line lines[] = {{"Title", first, topOffset, 140.0f, Color::White()},
                          {"TitleTail", second, topOffset - 150.0f, 150.0f, Palette::Gold}};
    for (const Line& line : lines)
    {
        // The shadow is placed first so that the coloured label draws over it, 6 to the right and
        // 8 lower. With topOffset -70 the lines sit at -70 and -220, their shadows at -78 and
        // -228.
        RectTransform* shadow = Place(std::string(line.name) + "Shadow", root, Anchor::Top, Vector2(6.0f, line.y - 8.0f),
                                      Vector2(1000.0f, 170.0f));
        Label(*shadow, line.text, line.size, Palette::Ink, true);
        RectTransform* rect = Place(line.name, root, Anchor::Top, Vector2(0.0f, line.y), Vector2(1000.0f, 170.0f));
        Label(*rect, line.text, line.size, line.color, true);
    }
}

} // namespace game::RaceScreenKit
