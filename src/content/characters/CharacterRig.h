#pragma once
#include "character/Character.h"
#include "content/characters/CharacterSounds.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace game
{

// Where a character's joints sit, as its sheet gives them.
struct CharacterProportions
{
    float hipHeight = 0.36f;
    float hipSpread = 0.09f;
    float shoulderHeight = 0.33f; // above the hips
    float shoulderSpread = 0.17f;
    float neckHeight = 0.44f; // above the hips, where the head turns
    platform::Vector3 tailRoot{0.0f, 0.07f, -0.12f};
};

// Everything one character is assembled from, built once and shared by the template and every instance.
// Meshes hang from their joints: arms and legs downwards from the joint, the body and head upwards.
struct CharacterParts : CharacterProportions
{
    std::shared_ptr<const platform::Mesh> body, head, armLeft, armRight, legLeft, legRight, tail;
    std::shared_ptr<const platform::Material> material; // one per character: the vertex colours do the rest
    std::shared_ptr<const platform::AnimatorController> controller;
    CharacterSounds sounds;
    std::vector<std::shared_ptr<const platform::Mesh>> accessoryMeshes;
};

// One character as its designer writes it down: the shop's values, the voice, and how each part is made.
struct CharacterSheet
{
    using MakeMesh = std::function<platform::Mesh()>;
    enum class Joint
    {
        HIPS,
        HEAD,
    };
    struct Accessory
    {
        Joint joint = Joint::HEAD;
        std::string name;
        int cost = 0;
        int premiumCost = 0;
        std::string icon;
        MakeMesh mesh;
    };

    std::string name;
    int cost = 0;
    int premiumCost = 0;
    std::string icon;
    CharacterVoice voice;
    CharacterProportions proportions;
    MakeMesh body, head, arm, leg, tail; // one arm and one leg serve both sides
    std::vector<Accessory> accessories;
};

// The character's template, loaded by its name; its parts are made at the first load, then shared.
void RegisterCharacter(CharacterSheet sheet);

// The joints of an assembled model, for content to hang accessories on.
struct CharacterRig
{
    platform::GameObject* root = nullptr;
    Character* character = nullptr;
    platform::Transform* hips = nullptr;
    platform::Transform* head = nullptr;

    // Root named characterName with its Character, Animator and posing; faces +z, origin at the feet.
    static CharacterRig Assemble(const CharacterParts& parts, const std::string& characterName);

    // A hidden accessory object under parent, appended to the character's accessories.
    void AddAccessory(platform::Transform& parent, const std::string& name, int cost, int premiumCost,
                      const std::string& icon, std::shared_ptr<const platform::Mesh> mesh,
                      const CharacterParts& parts) const;
};

// The material characters share: vertex coloured, lit, and flashing while the runner is invincible.
std::shared_ptr<const platform::Material> MakeCharacterMaterial(const std::string& name);

} // namespace game
