/*
 * Checks the registered characters as the game gets them from the asset loader: prices, sounds,
 * accessories, animator parameters, model size and icons. The fixture registers the characters and
 * then collects their keys, and most tests walk through those keys, so a newly added character is
 * covered as well. Two further tests go deeper: one steps an animator through a hit, the other
 * samples the pose of each listed state over time. The atlas tests show that an icon registered
 * after a build appears only after the next one.
 */
#include "character/Character.h"
#include "character/RandomAnimation.h"
#include "content/characters/CharacterAnimation.h"
#include "content/characters/CharacterContent.h"
#include "content/characters/CharacterPoser.h"
#include "platform/animation/AnimatorStateMachine.h"
#include "platform/assets/AssetLoader.h"
#include "platform/core/GameObject.h"
#include "platform/render/IconAtlas.h"
#include "platform/render/MeshRenderer.h"
#include "support/EngineFixture.h"

#include <cmath>
#include <string>
#include <vector>

using namespace platform;
using game::Character;
using game::CharacterAccessories;

namespace
{
class CharacterContent : public EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        // Registration comes first, since the loader can list only the keys it already knows.
        game::RegisterCharacters();
        keys = AssetLoader::Get().KeysWithLabel("characters");
    }

    // Hands out the loader's template and not a copy, so tests may read it but must not change it,
    // or later lookups of the key would see the change.
    static Character& CharacterOf(const std::string& key)
    {
        GameObject* templ = AssetLoader::Get().GetTemplate(key);
        EXPECT_NE(templ, nullptr);
        Character* character = templ ? templ->GetComponent<Character>() : nullptr;
        EXPECT_NE(character, nullptr) << key;
        return *character;
    }

    std::vector<std::string> keys;
};

// Looks the name up by its hash and returns null if the controller lacks it. The pointer leads
// into the controller's own list and is good only as long as the controller is.
const AnimatorParameter* FindParameter(const AnimatorController& controller, const std::string& name)
{
    int index = controller.FindParameter(HashAnimatorName(name));
    return index < 0 ? nullptr : &controller.parameters()[index];
}
} // namespace

TEST_F(CharacterContent, CatalogHasTheStarterTheRaccoonAndOneMore)
{
    ASSERT_GE(keys.size(), 3u);
    for (const std::string& key : keys)
        EXPECT_EQ(CharacterOf(key).characterName, key) << "the loader key is the character's name";
    EXPECT_EQ(CharacterOf("Rusty Paws").cost, 0);
    EXPECT_EQ(CharacterOf("Rusty Paws").premiumCost, 0);
    EXPECT_GT(CharacterOf("Raccoon").cost, 0);

    int dressed = 0;
    for (const std::string& key : keys)
    {
        SCOPED_TRACE(key);
        Character& character = CharacterOf(key);
        if (key != "Rusty Paws")
        {
            EXPECT_GT(character.cost, 0) << "every other character is sold";
        }
        for (const auto& sound : {character.jumpSound, character.hitSound, character.deathSound})
        {
            // Stops the test on a missing sound, as the length checks below would go through a
            // null pointer.
            ASSERT_NE(sound, nullptr);
            EXPECT_GT(sound->GetLength(), 0.05f);
            EXPECT_LT(sound->GetLength(), 2.0f);
        }
        for (const auto& ref : character.accessories)
        {
            ASSERT_TRUE(ref);
            EXPECT_FALSE(ref->accessoryName.empty());
            EXPECT_GT(ref->cost, 0);
            EXPECT_TRUE(ref->gameObject().transform().IsChildOf(character.transform()));
            EXPECT_FALSE(ref->gameObject().activeSelf()) << "a model starts without accessories";
        }
        // Counts a character once if it has two accessories or more, however many there are.
        dressed += character.accessories.size() >= 2 ? 1 : 0;
    }
    EXPECT_GE(dressed, 2) << "two characters with at least two accessories each";
}

TEST_F(CharacterContent, EveryControllerOffersTheRunnersParametersAndStates)
{
    struct Required
    {
        const char* name;
        AnimatorParameterType type;
    };
    const Required parameters[] = {
        {"Dead", AnimatorParameterType::BOOL},     {"Moving", AnimatorParameterType::BOOL},
        {"Jumping", AnimatorParameterType::BOOL},  {"JumpSpeed", AnimatorParameterType::FLOAT},
        {"Sliding", AnimatorParameterType::BOOL},  {"Hit", AnimatorParameterType::TRIGGER},
    };
    for (const std::string& key : keys)
    {
        SCOPED_TRACE(key);
        Character& character = CharacterOf(key);
        ASSERT_TRUE(character.animator);
        ASSERT_NE(character.animator->controller, nullptr);
        const AnimatorController& controller = *character.animator->controller;
        for (const Required& p : parameters)
        {
            const AnimatorParameter* found = FindParameter(controller, p.name);
            ASSERT_NE(found, nullptr) << p.name;
            EXPECT_EQ(found->type, p.type) << p.name;
        }
        // These states are started by name from code, so a controller that lacks one has to be
        // caught here. FindState gives a negative index for an unknown name.
        for (const char* state : {"runStart", "Start"})
            EXPECT_GE(controller.FindState(0, HashAnimatorName(state)), 0) << state;

        // Whatever a variant picker names must be an integer of the same controller.
        int pickers = 0;
        for (const auto& state : controller.layer(0).states)
            for (const auto& factory : state.behaviours)
            {
                // States hold factories and not finished behaviours, so a fresh one is made here
                // to look inside. The cast leaves out behaviours of other kinds.
                auto behaviour = factory();
                if (auto* pick = dynamic_cast<game::RandomAnimation*>(behaviour.get()))
                {
                    ++pickers;
                    const AnimatorParameter* found = FindParameter(controller, pick->parameter);
                    ASSERT_NE(found, nullptr) << pick->parameter;
                    EXPECT_EQ(found->type, AnimatorParameterType::INT);
                    EXPECT_GE(pick->count, 2) << "an idle with variants";
                }
            }
        EXPECT_GE(pickers, 1);
    }
}

TEST_F(CharacterContent, AHitStaggersRecoversAndRunsOnUnlessDead)
{
    const AnimatorController& controller = *CharacterOf("Rusty Paws").animator->controller;
    for (bool dead : {false, true})
    {
        SCOPED_TRACE(dead);
        // The empty deleter makes this a pointer that does not own: the controller belongs to the
        // template and must not be deleted along with the machine.
        AnimatorStateMachine machine(std::shared_ptr<const AnimatorController>(&controller, [](const AnimatorController*) {}));
        machine.Play("Start");
        machine.Play("runStart");
        machine.SetBool("Moving", true);
        // 20 steps of 1/30 s give two thirds of a second, in which the start animation has to flow
        // into Run by itself.
        for (int i = 0; i < 20; ++i)
            machine.Update(1.0f / 30.0f);
        ASSERT_TRUE(machine.GetCurrentAnimatorStateInfo(0).IsName("Run"));

        // Moving is switched off as the hit lands and is never switched on again, so the survivor
        // must get back to Run without it.
        machine.SetBool("Moving", false);
        machine.SetTrigger("Hit");
        std::vector<std::string> visited;
        for (int i = 0; i < 60; ++i)
        {
            machine.Update(1.0f / 30.0f);
            std::string name(machine.GetCurrentAnimatorStateInfo(0).name);
            // Notes a state only when it differs from the last one, so 60 updates shrink to the
            // path taken.
            if (visited.empty() || visited.back() != name)
                visited.push_back(name);
            // Dead is raised only once the recovery has begun, which makes the way out of
            // HitRecover the point where the two paths part.
            if (dead && name == "HitRecover")
                machine.SetBool("Dead", true);
        }
        std::vector<std::string> expected = dead ? std::vector<std::string>{"Hit", "HitRecover", "Death"}
                                                 : std::vector<std::string>{"Hit", "HitRecover", "Run"};
        EXPECT_EQ(visited, expected);
    }
}

TEST_F(CharacterContent, ModelsStandOnTheirFeetAtRunnerSize)
{
    for (const std::string& key : keys)
    {
        SCOPED_TRACE(key);
        // Measures an instance, which can be destroyed afterwards, so the template stays as it is.
        GameObject* model = GameObject::Instantiate(*AssetLoader::Get().GetTemplate(key));
        std::vector<MeshRenderer*> renderers;
        model->GetComponentsInChildren(renderers);
        Bounds bounds;
        size_t triangles = 0;
        for (MeshRenderer* renderer : renderers)
        {
            // Each mesh has its own local space. The world matrix brings all parts into one space
            // before their boxes are joined.
            Bounds part = renderer->mesh->ComputeBounds().Transformed(renderer->transform().localToWorldMatrix());
            bounds.Encapsulate(part.min);
            bounds.Encapsulate(part.max);
            triangles += renderer->mesh->TriangleCount();
            EXPECT_EQ(renderer->material, renderers.front()->material) << "one shared material per character";
        }
        // Allows 0.03 either way, since a model whose lowest point is off the origin would float
        // above the track or sink into it.
        EXPECT_NEAR(bounds.min.y, 0.0f, 0.03f) << "origin at the feet";
        EXPECT_GT(bounds.max.y, 1.1f);
        EXPECT_LT(bounds.max.y, 1.5f);
        EXPECT_LT(triangles, 6000u);
        Destroy(model);
    }
}

TEST_F(CharacterContent, IconsOfCharactersAndAccessoriesAreInTheAtlas)
{
    IconAtlas atlas;
    // The characters' icons were registered in SetUp, so this build has to contain them.
    atlas.Build(32);
    EXPECT_FALSE(atlas.isStale());
    for (const std::string& key : keys)
    {
        Character& character = CharacterOf(key);
        std::vector<std::string> icons{character.icon};
        for (const auto& accessory : character.accessories)
            icons.push_back(accessory->accessoryIcon);
        for (const std::string& icon : icons)
        {
            SCOPED_TRACE(icon);
            const IconRect* rect = atlas.Find(icon);
            ASSERT_NE(rect, nullptr);
            // Takes the middle of the icon's rectangle and scales it to pixels: with u from 0.25
            // to 0.5 in an atlas 256 wide, x is 0.375 * 256 = 96. A pixel takes four bytes and the
            // fourth is alpha, hence the times 4 plus 3 below.
            int x = int((rect->u0 + rect->u1) * 0.5f * float(atlas.width()));
            int y = int((rect->v0 + rect->v1) * 0.5f * float(atlas.height()));
            EXPECT_GT(atlas.pixels()[(size_t(y) * size_t(atlas.width()) + size_t(x)) * 4 + 3], 200) << "ink in the middle";
        }
    }
    EXPECT_NE(atlas.Find("fishbone"), nullptr) << "the built-in icons stay";
}

TEST_F(CharacterContent, AnAtlasBuiltBeforeARegistrationKnowsItIsStale)
{
    IconAtlas atlas;
    atlas.Build(32);
    // Registration is shared by all atlases, but this one keeps the pixels of its last build. It
    // can report that it is stale, yet it finds the new icon only after building again.
    IconAtlas::RegisterIcon("late", [](IconPainter& p) { p.Fill(IconShapes::Circle({0.5f, 0.5f}, 0.3f), Color::White()); });
    EXPECT_TRUE(atlas.isStale());
    EXPECT_EQ(atlas.Find("late"), nullptr);
    atlas.Build(32);
    EXPECT_FALSE(atlas.isStale());
    EXPECT_NE(atlas.Find("late"), nullptr);

    // Using a built-in name has to leave a warning in the log.
    IconAtlas::RegisterIcon("fishbone", [](IconPainter&) {});
    EXPECT_TRUE(Log::Contains(LogLevel::WARNING, "built-in"));
}

TEST(CharacterPoses, EveryStateGivesFinitePosesAtEveryTime)
{
    using namespace game::CharacterAnimation;
    static_assert(sizeof(game::CharacterPose) % sizeof(float) == 0, "a pose is a row of floats");
    // Counts the floats in a pose, so a field added later is checked without a change here.
    constexpr size_t k_Fields = sizeof(game::CharacterPose) / sizeof(float);
    // The ends of each clip too: sin of a float near pi is a hair below zero.
    for (std::string_view state : {k_Idle, k_Start, k_RunStart, k_Run, k_Jump, k_Slide, k_Hit, k_Recover, k_Death})
        for (int variant = 0; variant < k_IdleVariantCount; ++variant)
            for (int step = 0; step <= 1200; ++step)
            {
                // Dividing a whole step number hits 1.0 exactly at step 1000. Adding 0.001 each
                // time would drift and could miss the end of a clip, where the trouble lies.
                float t = static_cast<float>(step) / 1000.0f;
                game::CharacterPose pose = game::CharacterPose::ForState(state, t, variant);
                // Reads the pose as a plain array, which needs hipsLift to stay its first field.
                // With another field in front, the loop would start too late and run past the end.
                const float* value = &pose.hipsLift;
                for (size_t i = 0; i < k_Fields; ++i)
                    ASSERT_TRUE(std::isfinite(value[i])) << state << " at " << t << ", field " << i;
            }
}
