#pragma once
#include "character/Character.h"
#include "platform/core/Ref.h"
#include "platform/routines/Routine.h"

#include <map>
#include <memory>
#include <string>

namespace platform
{
class StaticReset;
}

namespace game
{

// The catalog of every character template, loaded once per application run by the label "characters".
class CharacterDatabase
{
public:
    using Dictionary = std::map<std::string, platform::Ref<Character>>;

    // Null until the first load starts; fills as templates arrive.
    static const Dictionary* dictionary() { return m_CharactersDict.get(); }
    // True once the first load has finished, for the rest of the run.
    static bool loaded() { return m_Loaded; }

    // Run it on the application-wide host. A load after the first (finished or not) ends at once.
    static platform::Routine LoadDatabase();
    // Null before any load and for an unknown name; never waits.
    static Character* GetCharacter(const std::string& type);

private:
    static std::unique_ptr<Dictionary> m_CharactersDict;
    static bool m_Loaded;
    static platform::StaticReset s_Reset;
};

} // namespace game
