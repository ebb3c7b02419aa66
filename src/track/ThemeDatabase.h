#pragma once
#include "platform/routines/Routine.h"

#include <map>
#include <memory>
#include <string>

namespace game
{

class ThemeData;

// The catalog of every theme, loaded once by the label "themeData" and looked up by name.
class ThemeDatabase
{
public:
    // Null until the first load starts.
    static std::map<std::string, ThemeData*>* dictionnary() { return s_ThemeDataList.get(); }
    static bool loaded() { return s_Loaded; }

    // Run on the application-wide routine host; a second call ends at once.
    static platform::Routine LoadDatabase();
    // Null before any load and for an unknown name; never waits.
    static ThemeData* GetThemeData(const std::string& type);

    static void ResetForTests();

private:
    static std::unique_ptr<std::map<std::string, ThemeData*>> s_ThemeDataList;
    static bool s_Loaded;
};

} // namespace game
