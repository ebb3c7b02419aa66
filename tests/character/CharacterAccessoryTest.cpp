/*
 * Checks which accessory objects of a character are active after SetupAccesory, with a profile,
 * without one, and with an accessory destroyed. The fixture builds a bare model with three
 * accessories under its head, and Shown turns their active flags into a list that is compared in
 * one go.
 */
#include "character/Character.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "progress/MemoryFileSystem.h"
#include "progress/PlayerData.h"
#include "support/EngineFixture.h"

#include <memory>
#include <vector>

using namespace platform;
using game::Character;
using game::CharacterAccessories;
using game::PlayerData;

namespace
{
class AccessoryVisibility : public EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        GameObject* root = GameObject::Create("Model");
        character = root->AddComponent<Character>();
        GameObject* head = GameObject::Create("Head", &root->transform());
        for (const char* name : {"Hat", "Glasses", "Scarf"})
        {
            GameObject* item = GameObject::Create(name, &head->transform());
            character->accessories.push_back(item->AddComponent<CharacterAccessories>());
        }
    }

    // Keeps the order of the accessories list, so position i answers for index i. It follows each
    // reference, so it must not be called once an accessory is destroyed.
    std::vector<bool> Shown() const
    {
        std::vector<bool> shown;
        for (const auto& item : character->accessories)
            shown.push_back(item->gameObject().activeSelf());
        return shown;
    }

    Character* character = nullptr;
};
} // namespace

TEST_F(AccessoryVisibility, ShowsOnlyTheProfilesAccessory)
{
    // Installed before Create, so the profile works in memory and touches no real save.
    PlayerData::SetFileSystem(std::make_shared<game::MemoryFileSystem>());
    PlayerData::Create();
    struct Case
    {
        int used;
        std::vector<bool> shown;
    };
    // Calls follow one another on the same model, so every case also has to undo the one before.
    // The last shows that an item can return after an index out of range has hidden them all.
    const Case cases[] = {
        {0, {true, false, false}}, {2, {false, false, true}}, {-1, {false, false, false}},
        {3, {false, false, false}}, // past the end hides all
        {1, {false, true, false}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.used);
        PlayerData::instance()->usedAccessory = c.used;
        character->SetupAccesory(c.used);
        EXPECT_EQ(Shown(), c.shown);
    }
}

TEST_F(AccessoryVisibility, FollowsTheArgumentWhileThereIsNoProfile)
{
    // Relies on the fixture starting without a profile, even after a test that created one.
    ASSERT_EQ(PlayerData::instance(), nullptr);
    character->SetupAccesory(1);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, true, false}));
    character->SetupAccesory(-1);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false}));
}

TEST_F(AccessoryVisibility, SkipsAnAccessoryObjectThatIsGone)
{
    // The object is gone at once, but its entry stays in the list as an empty reference. Index 1
    // therefore still means the glasses.
    DestroyImmediate(&character->accessories[0]->gameObject());
    character->SetupAccesory(1);
    EXPECT_FALSE(character->accessories[0]);
    EXPECT_TRUE(character->accessories[1]->gameObject().activeSelf());
}
