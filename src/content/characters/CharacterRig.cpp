/*
 * Turns a character sheet into a template that can be loaded by name. RegisterCharacter gives the
 * asset loader a factory; its first run builds material, controller, sounds and meshes into one
 * shared CharacterParts, and later runs reuse them. Each run then has Assemble build a new object
 * tree, with the Animator, Character and CharacterPoser on the root wired to the joints below it.
 * Accessories come last, since they need both the joints and the Character that Assemble made.
 */
#include "content/characters/CharacterRig.h"

#include "content/DrawnOnly.h"
#include "content/characters/CharacterAnimation.h"
#include "content/characters/CharacterPoser.h"
#include "platform/assets/AssetLoader.h"
#include "platform/animation/Animator.h"
#include "platform/render/MeshRenderer.h"

namespace game
{

namespace
{
using namespace platform;

// The position is local to the parent. A null mesh still gives a joint without a renderer, so it
// can be posed and have things hung from it.
Transform* Joint(const char* name, Transform& parent, Vector3 position, std::shared_ptr<const Mesh> mesh,
                 const CharacterParts& parts)
{
    GameObject* joint = GameObject::Create(name, &parent);
    joint->transform().SetLocalPosition(position);
    if (mesh)
    {
        auto* renderer = joint->AddComponent<MeshRenderer>();
        renderer->mesh = std::move(mesh);
        renderer->material = parts.material;
    }
    return &joint->transform();
}
} // namespace

// Makes a new material on each call, so sharing depends on the caller keeping the result, as
// RegisterCharacter does in its parts.
std::shared_ptr<const Material> MakeCharacterMaterial(const std::string& name)
{
    auto material = std::make_shared<Material>();
    material->name = name;
    material->blinks = true;
    return material;
}

CharacterRig CharacterRig::Assemble(const CharacterParts& parts, const std::string& characterName)
{
    CharacterRig rig;
    rig.root = GameObject::Create(characterName);
    Transform& root = rig.root->transform();

    // The hips are raised so that the root's origin stays at the feet. All other joints are
    // children of the hips and move with them: with the default proportions the head joint rests
    // at 0.36 + 0.44 = 0.80.
    rig.hips = Joint("Hips", root, Vector3(0.0f, parts.hipHeight, 0.0f), parts.body, parts);
    rig.head = Joint("Head", *rig.hips, Vector3(0.0f, parts.neckHeight, 0.0f), parts.head, parts);
    Transform* armLeft = Joint("ArmLeft", *rig.hips, Vector3(-parts.shoulderSpread, parts.shoulderHeight, 0.0f),
                               parts.armLeft, parts);
    Transform* armRight = Joint("ArmRight", *rig.hips, Vector3(parts.shoulderSpread, parts.shoulderHeight, 0.0f),
                                parts.armRight, parts);
    // Legs start at hip level, so a leg mesh reaches the ground at rest when its length equals
    // hipHeight.
    Transform* legLeft = Joint("LegLeft", *rig.hips, Vector3(-parts.hipSpread, 0.0f, 0.0f), parts.legLeft, parts);
    Transform* legRight = Joint("LegRight", *rig.hips, Vector3(parts.hipSpread, 0.0f, 0.0f), parts.legRight, parts);
    Transform* tail = Joint("Tail", *rig.hips, parts.tailRoot, parts.tail, parts);

    auto* animator = rig.root->AddComponent<Animator>();
    animator->controller = parts.controller;

    rig.character = rig.root->AddComponent<Character>();
    rig.character->characterName = characterName;
    rig.character->animator = animator;
    rig.character->jumpSound = parts.sounds.jump;
    rig.character->hitSound = parts.sounds.hit;
    rig.character->deathSound = parts.sounds.death;

    // The poser must get the same hipHeight that placed the hips above, because its own default of
    // 0.36 does not fit a character such as Clover with 0.34.
    auto* poser = rig.root->AddComponent<CharacterPoser>();
    poser->hips = rig.hips;
    poser->head = rig.head;
    poser->armLeft = armLeft;
    poser->armRight = armRight;
    poser->legLeft = legLeft;
    poser->legRight = legRight;
    poser->tail = tail;
    poser->hipHeight = parts.hipHeight;
    return rig;
}

// Needs a rig that came from Assemble, since it writes through character. The mesh must be
// modelled in the space of parent, and it shares the character's material, so its colours have to
// come from its vertices.
void CharacterRig::AddAccessory(Transform& parent, const std::string& name, int cost, int premiumCost,
                                const std::string& icon, std::shared_ptr<const Mesh> mesh,
                                const CharacterParts& parts) const
{
    GameObject* object = GameObject::Create(name, &parent);
    auto* renderer = object->AddComponent<MeshRenderer>();
    renderer->mesh = std::move(mesh);
    renderer->material = parts.material;
    auto* accessory = object->AddComponent<CharacterAccessories>();
    accessory->accessoryName = name;
    accessory->cost = cost;
    accessory->premiumCost = premiumCost;
    accessory->accessoryIcon = icon;
    object->SetActive(false);
    character->accessories.push_back(accessory);
}

void RegisterCharacter(CharacterSheet sheet)
{
    // Held by shared pointer so that the parts outlive this call, and so that the factory can fill
    // them even though a lambda's own captures are const.
    auto parts = std::make_shared<CharacterParts>();
    // Copied before the sheet is moved into the lambda: the order in which arguments are evaluated
    // is not fixed, so sheet.name could already be empty inside the call.
    std::string name = sheet.name;
    AssetLoader::Get().Register(name, {"characters"}, [parts, sheet = std::move(sheet)] {
        // The material doubles as the mark that the parts are built. It is also set before the
        // meshes, which need it for their preparation.
        if (!parts->material)
        {
            // Assigns just the base part of the struct, leaving the meshes, material and sounds
            // alone.
            static_cast<CharacterProportions&>(*parts) = sheet.proportions;
            parts->material = MakeCharacterMaterial(sheet.name);
            parts->controller = CharacterAnimation::MakeController(sheet.name);
            parts->sounds = CharacterSounds::Make(sheet.voice);
            parts->body = PreparedMesh(sheet.body, *parts->material);
            parts->head = PreparedMesh(sheet.head, *parts->material);
            parts->armLeft = parts->armRight = PreparedMesh(sheet.arm, *parts->material);
            parts->legLeft = parts->legRight = PreparedMesh(sheet.leg, *parts->material);
            parts->tail = PreparedMesh(sheet.tail, *parts->material);
            // Keeps the order of the sheet, because the loop further down pairs meshes with
            // accessories by index.
            for (const CharacterSheet::Accessory& accessory : sheet.accessories)
                parts->accessoryMeshes.push_back(PreparedMesh(accessory.mesh, *parts->material));
        }
        CharacterRig rig = CharacterRig::Assemble(*parts, sheet.name);
        rig.character->cost = sheet.cost;
        rig.character->premiumCost = sheet.premiumCost;
        rig.character->icon = sheet.icon;
        for (size_t i = 0; i < sheet.accessories.size(); ++i)
        {
            const CharacterSheet::Accessory& accessory = sheet.accessories[i];
            // The mesh of an accessory is placed relative to this joint, so changing the joint in
            // a sheet also moves the accessory.
            Transform& joint = accessory.joint == CharacterSheet::Joint::HIPS ? *rig.hips : *rig.head;
            rig.AddAccessory(joint, accessory.name, accessory.cost, accessory.premiumCost, accessory.icon,
                             parts->accessoryMeshes[i], *parts);
        }
        return rig.root;
    });
}

} // namespace game
