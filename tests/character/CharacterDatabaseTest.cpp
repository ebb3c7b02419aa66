/*
 * Checks the character catalog against a small set of registered templates: how a labelled load
 * fills it, which of two templates with one name wins, and what repeated loads do. The templates
 * are builder functions handed to the asset loader, and the tests steer their delivery through the
 * loader's order, failing keys and delay. A load starts as a static coroutine and then frames are
 * stepped, because the dictionary exists at once but fills later. Catalog, loader and coroutine
 * handler are shared static state, so they have to be reset before a scenario is repeated.
 */
#include "character/Character.h"
#include "character/CharacterDatabase.h"
#include "game_flow/CoroutineHandler.h"
#include "platform/assets/AssetLoader.h"
#include "platform/core/GameObject.h"
#include "support/EngineFixture.h"

#include <set>
#include <string>
#include <vector>

using namespace platform;
using game::Character;
using game::CharacterDatabase;
using game::CoroutineHandler;

namespace
{
// Two templates share a name (told apart by cost), one has no Character, one is on another label.
class CharacterCatalog : public EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        // Registration order matters here: alpha-1 comes before alpha-2, so an in-order load
        // delivers cost 1 first and a reversed one cost 2.
        Add("alpha-1", "characters", "Alpha", 1);
        Add("plain", "characters", "", 0);
        Add("alpha-2", "characters", "Alpha", 2);
        Add("delta", "characters", "Delta", 4);
        Add("theme", "themeData", "Theme", 9);
    }

    static void Add(const std::string& key, const std::string& label, const std::string& name, int cost)
    {
        // Captures by value, since the loader may run the builder after Add has returned and its
        // arguments are gone.
        AssetLoader::Get().Register(key, {label}, [name, cost, key] {
            GameObject* root = GameObject::Create(key);
            if (!name.empty())
            {
                auto* character = root->AddComponent<Character>();
                character->characterName = name;
                character->cost = cost;
            }
            return root;
        });
    }

    static int Running() { return CoroutineHandler::instance()->runningRoutineCount(); }
};
} // namespace

TEST_F(CharacterCatalog, LoadsEveryLabelledTemplateWhateverTheArrivalOrder)
{
    struct Case
    {
        CompletionOrder order;
        std::vector<std::string> failing;
        int alphaCost; // the first arrival keeps the name
        bool hasDelta;
    };
    // In the last row alpha-2 is the only Alpha that arrives, so cost 2 wins even in order.
    const Case cases[] = {
        {CompletionOrder::IN_ORDER, {}, 1, true},
        {CompletionOrder::REVERSED, {}, 2, true},
        {CompletionOrder::IN_ORDER, {"delta", "alpha-1"}, 2, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(int(&c - cases));
        // The fixture has already run SetUp once, so the statics are wiped and the templates
        // registered again for each case. Otherwise the catalog loaded by one case would break the
        // null checks of the next.
        StaticReset::RunAll();
        SetUp();
        AssetLoader::Get().order = c.order;
        AssetLoader::Get().failingKeys = {c.failing.begin(), c.failing.end()};
        // Leaves a gap in which the load has begun but delivered nothing; the four frames stepped
        // below outlast it.
        AssetLoader::Get().completionDelayFrames = 2;

        EXPECT_EQ(CharacterDatabase::dictionary(), nullptr);
        EXPECT_EQ(CharacterDatabase::GetCharacter("Alpha"), nullptr) << "before any load";
        CoroutineHandler::StartStaticCoroutine(CharacterDatabase::LoadDatabase());
        ASSERT_NE(CharacterDatabase::dictionary(), nullptr) << "published as soon as the load starts";
        EXPECT_TRUE(CharacterDatabase::dictionary()->empty());
        EXPECT_FALSE(CharacterDatabase::loaded());

        Frames(4);
        ASSERT_TRUE(CharacterDatabase::loaded());
        Character* alpha = CharacterDatabase::GetCharacter("Alpha");
        ASSERT_NE(alpha, nullptr);
        EXPECT_EQ(alpha->cost, c.alphaCost);
        EXPECT_TRUE(alpha->gameObject().isTemplate());
        EXPECT_EQ(CharacterDatabase::GetCharacter("Delta") != nullptr, c.hasDelta);
        EXPECT_EQ(CharacterDatabase::GetCharacter("Theme"), nullptr) << "another label";
        EXPECT_EQ(CharacterDatabase::GetCharacter(""), nullptr) << "a template without a Character is skipped";
        // Five templates come down to two entries: theme has another label, plain has no
        // Character, and the two Alphas share one key.
        EXPECT_EQ(CharacterDatabase::dictionary()->size(), c.hasDelta ? 2u : 1u);
    }
}

TEST_F(CharacterCatalog, ALaterLoadEndsAtOnceBeforeAndAfterTheFirstFinishes)
{
    CoroutineHandler::StartStaticCoroutine(CharacterDatabase::LoadDatabase());
    const CharacterDatabase::Dictionary* first = CharacterDatabase::dictionary();
    // Taken while the first load is still waiting, so this count and the pending one are the
    // baseline a second start must leave unchanged.
    int runningAfterFirst = Running();
    size_t pending = AssetLoader::Get().pendingCount();

    CoroutineHandler::StartStaticCoroutine(CharacterDatabase::LoadDatabase());
    EXPECT_EQ(Running(), runningAfterFirst) << "the second load finished inside the call";
    EXPECT_EQ(AssetLoader::Get().pendingCount(), pending) << "and asked the loader for nothing";
    EXPECT_EQ(CharacterDatabase::dictionary(), first);
    EXPECT_FALSE(CharacterDatabase::loaded()) << "a second load does not mark the catalog loaded";

    Frames(2);
    ASSERT_TRUE(CharacterDatabase::loaded());
    size_t size = CharacterDatabase::dictionary()->size();
    CoroutineHandler::StartStaticCoroutine(CharacterDatabase::LoadDatabase());
    EXPECT_EQ(AssetLoader::Get().pendingCount(), 0u);
    EXPECT_TRUE(CharacterDatabase::loaded());
    EXPECT_EQ(CharacterDatabase::dictionary(), first);
    EXPECT_EQ(CharacterDatabase::dictionary()->size(), size);
    EXPECT_EQ(CharacterDatabase::GetCharacter("Nobody"), nullptr) << "after loading, an unknown name";
}
