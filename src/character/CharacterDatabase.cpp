#include "character/CharacterDatabase.h"

#include "platform/assets/AssetLoader.h"
#include "platform/core/GameObject.h"
#include "platform/core/StaticReset.h"

namespace game
{

using namespace platform;

std::unique_ptr<CharacterDatabase::Dictionary> CharacterDatabase::m_CharactersDict;
bool CharacterDatabase::m_Loaded = false;
StaticReset CharacterDatabase::s_Reset([] {
    m_CharactersDict.reset();
    m_Loaded = false;
});

Routine CharacterDatabase::LoadDatabase()
{
    if (m_CharactersDict)
        co_return;
    m_CharactersDict = std::make_unique<Dictionary>();

    AssetHandle handle = AssetLoader::Get().LoadAssetsAsync("characters", [](GameObject* templ) {
        // The dictionary may have been reset under a request still in flight.
        if (!templ || !m_CharactersDict)
            return;
        Character* character = templ->GetComponent<Character>();
        if (!character)
            return;
        // Names are meant to be unique; the first arrival keeps one.
        m_CharactersDict->emplace(character->characterName, Ref<Character>(character));
    });
    co_await handle;
    m_Loaded = true;
}

Character* CharacterDatabase::GetCharacter(const std::string& type)
{
    if (!m_CharactersDict)
        return nullptr;
    auto found = m_CharactersDict->find(type);
    return found == m_CharactersDict->end() ? nullptr : found->second.Get();
}

} // namespace game
