/*
 * Builds the watcher from simple meshes and poses it from its animator's state. Controller makes a
 * two-state machine, and Build assembles the body, the head and the two light groups, then adds an
 * Animator and a WatcherPoser holding references to them. Each frame the poser reads the current
 * state, turns the head towards it and shows one of the light groups. Control runs one way: the
 * poser never fires the trigger, so whoever drives the robot does that on the animator.
 */
#include "content/race/WatcherRobot.h"

#include "platform/animation/Animator.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>

namespace game
{

namespace
{
using namespace platform;
using MB = MeshBuilder;

// The robot's colours: a friendly cream shell with teal trim, like a toy.
const Color k_Shell = Color::Hex(0xF4EBDD);
const Color k_Trim = Color::Hex(0x2BB3A6);
const Color k_Dark = Color::Hex(0x37405A);
const Color k_Face = Color::Hex(0x1E2336);
const Color k_Eye = Color::Hex(0x8FF3FF);
const Color k_Cheek = Color::Hex(0xFF8FA3);
const Color k_Green = Color::Hex(0x3DFF6E);
const Color k_Red = Color::Hex(0xFF3B3B);

// Shared by every robot made while one is alive, so their parts batch together.
std::shared_ptr<const Material> SharedMaterial(std::weak_ptr<const Material>& cache, const char* name, bool lit)
{
    // The name and lighting count only when the material is built; a live cached one is returned
    // whatever is passed. Each cache therefore has to go with one fixed pair of arguments, as in
    // Lit and Glow.
    if (auto m = cache.lock())
        return m;
    auto m = std::make_shared<Material>();
    m->name = name;
    m->lit = lit;
    m->bend = false;
    cache = m;
    return m;
}

std::shared_ptr<const Material> Lit()
{
    static std::weak_ptr<const Material> s_Cache;
    return SharedMaterial(s_Cache, "robot", true);
}

// The lights and eyes glow: unlit.
std::shared_ptr<const Material> Glow()
{
    static std::weak_ptr<const Material> s_Cache;
    return SharedMaterial(s_Cache, "robot-lights", false);
}

// Makes a child with a single mesh and renderer. Pieces combined into one mesh move and switch
// together, so anything that turns or is toggled alone needs its own object.
GameObject* Part(const char* name, Transform& parent, Mesh mesh, std::shared_ptr<const Material> material,
                 Vector3 at = Vector3(0.0f))
{
    GameObject* object = GameObject::Create(name, &parent);
    object->transform().SetLocalPosition(at);
    auto* renderer = object->AddComponent<MeshRenderer>();
    renderer->mesh = std::make_shared<Mesh>(MB::Flatten(mesh));
    renderer->material = std::move(material);
    return object;
}

// The lights of one colour: the chest lamp, the antenna bulb and the eyes' glow.
Mesh Lamps(Color color)
{
    // The small z scales press the spheres into discs. The chest lamp's centre at z -1.08 lies on
    // the front of the dark chest plate (-0.98 less half its 0.2 depth), so its front half stands
    // out.
    return MB::Combine({
        {MB::Sphere(0.42f, 14, 8, color), MB::Trs({0.0f, 3.2f, -1.08f}, {0, 0, 0}, {1.0f, 1.0f, 0.35f})},
        {MB::Sphere(0.2f, 12, 8, color), MB::Trs({-0.8f, 2.55f, -1.05f}, {0, 0, 0}, {1.0f, 1.0f, 0.4f})},
        {MB::Sphere(0.2f, 12, 8, color), MB::Trs({0.8f, 2.55f, -1.05f}, {0, 0, 0}, {1.0f, 1.0f, 0.4f})},
    });
}

// Apart from Lamps because its place is given in the head's space, at the antenna's tip.
Mesh HeadLamp(Color color) { return MB::Sphere(0.28f, 14, 10, color); }
} // namespace

namespace WatcherRobot
{

std::shared_ptr<const AnimatorController> Controller()
{
    auto c = std::make_shared<AnimatorController>("Watcher");
    // The same trigger works both ways, so each firing toggles the state. What a firing means
    // depends on the state the robot is in, and the caller has to keep count.
    c->AddTrigger("LOOKS");
    int away = c->AddState({k_Away, 1.0f, 1.0f, "", true});
    int watching = c->AddState({k_Watching, 1.0f, 1.0f, "", true});
    c->AddTransition(away, watching, {{AnimatorConditionMode::IF, "LOOKS"}});
    c->AddTransition(watching, away, {{AnimatorConditionMode::IF, "LOOKS"}});
    return c;
}

GameObject* Build(const char* name)
{
    GameObject* root = GameObject::Create(name);
    // The model is built facing -z, towards the runners.
    Transform& r = root->transform();
    // The foot boxes are 0.6 high and centred at 0.3, which sets the soles at y 0, on the root's
    // origin.
    Part("Feet", r,
         MB::Combine({
             {MB::RoundedBox({1.3f, 0.6f, 1.9f}, 0.25f, 2, k_Dark), MB::Trs({-0.9f, 0.3f, -0.1f})},
             {MB::RoundedBox({1.3f, 0.6f, 1.9f}, 0.25f, 2, k_Dark), MB::Trs({0.9f, 0.3f, -0.1f})},
             {MB::Cylinder(0.38f, 1.3f, 12, k_Trim), MB::Trs({-0.9f, 1.2f, 0.0f})},
             {MB::Cylinder(0.38f, 1.3f, 12, k_Trim), MB::Trs({0.9f, 1.2f, 0.0f})},
         }),
         Lit());
    Part("Body", r,
         MB::Combine({
             {MB::RoundedBox({3.0f, 2.6f, 2.0f}, 0.6f, 3, k_Shell), MB::Trs({0.0f, 3.0f, 0.0f})},
             {MB::RoundedBox({3.1f, 0.35f, 2.1f}, 0.15f, 2, k_Trim), MB::Trs({0.0f, 1.85f, 0.0f})},
             {MB::RoundedBox({1.5f, 1.2f, 0.2f}, 0.2f, 2, k_Dark), MB::Trs({0.0f, 3.05f, -0.98f})},
             // Arms held out a little, friendly mitts at the ends.
             {MB::Cylinder(0.28f, 2.0f, 10, k_Trim), MB::Trs({-1.85f, 2.9f, 0.0f}, {0, 0, -18})},
             {MB::Cylinder(0.28f, 2.0f, 10, k_Trim), MB::Trs({1.85f, 2.9f, 0.0f}, {0, 0, 18})},
             {MB::Sphere(0.45f, 12, 8, k_Shell), MB::Trs({-2.2f, 1.85f, 0.0f})},
             {MB::Sphere(0.45f, 12, 8, k_Shell), MB::Trs({2.2f, 1.85f, 0.0f})},
             {MB::Cylinder(0.35f, 0.5f, 12, k_Dark), MB::Trs({0.0f, 4.45f, 0.0f})},
         }),
         Lit());
    GameObject* green = Part("GreenLights", r, Lamps(k_Green), Glow());
    GameObject* red = Part("RedLights", r, Lamps(k_Red), Glow());
    // Green alone to begin with, to agree with the head's starting pose.
    red->SetActive(false);

    // The head turns about its neck; its face looks along -z when the yaw is 0.
    GameObject* head = GameObject::Create("Head", &r);
    // The pivot sits just under the neck's top (4.45 plus half of 0.5 is 4.7), so the skull, whose
    // underside is at the pivot, covers the joint at every yaw.
    head->transform().SetLocalPosition(Vector3(0.0f, 4.6f, 0.0f));
    Transform& h = head->transform();
    // The smile is a ring stood upright and squashed to 0.6 of its height, with a box in the
    // face's colour over its upper half. The box spans y 0.85 to 1.15 and the ring is centred at
    // 0.85, so only the lower arc shows. Moving one means moving the other.
    Part("Skull", h,
         MB::Combine({
             {MB::RoundedBox({2.6f, 1.9f, 2.0f}, 0.7f, 3, k_Shell), MB::Trs({0.0f, 0.95f, 0.0f})},
             {MB::RoundedBox({2.0f, 1.2f, 0.2f}, 0.45f, 3, k_Face), MB::Trs({0.0f, 1.0f, -0.95f})},
             {MB::Sphere(0.3f, 12, 8, k_Trim), MB::Trs({-1.35f, 1.0f, 0.0f}, {0, 0, 0}, {0.5f, 1.0f, 1.0f})},
             {MB::Sphere(0.3f, 12, 8, k_Trim), MB::Trs({1.35f, 1.0f, 0.0f}, {0, 0, 0}, {0.5f, 1.0f, 1.0f})},
             {MB::Cylinder(0.06f, 0.8f, 8, k_Dark), MB::Trs({0.0f, 2.25f, 0.0f})},
             // A smile and rosy cheeks on the face plate.
             {MB::Torus(0.32f, 0.05f, 16, 6, k_Eye), MB::Trs({0.0f, 0.85f, -1.06f}, {90, 0, 0}, {1.0f, 1.0f, 0.6f})},
             {MB::Box({0.9f, 0.3f, 0.2f}, k_Face), MB::Trs({0.0f, 1.0f, -1.1f})},
             {MB::Sphere(0.14f, 10, 6, k_Cheek), MB::Trs({-0.75f, 0.75f, -1.0f}, {0, 0, 0}, {1.0f, 0.7f, 0.4f})},
             {MB::Sphere(0.14f, 10, 6, k_Cheek), MB::Trs({0.75f, 0.75f, -1.0f}, {0, 0, 0}, {1.0f, 0.7f, 0.4f})},
         }),
         Lit());
    Part("Eyes", h,
         MB::Combine({
             {MB::Sphere(0.22f, 12, 8, k_Eye), MB::Trs({-0.48f, 1.2f, -1.05f}, {0, 0, 0}, {1.0f, 1.2f, 0.4f})},
             {MB::Sphere(0.22f, 12, 8, k_Eye), MB::Trs({0.48f, 1.2f, -1.05f}, {0, 0, 0}, {1.0f, 1.2f, 0.4f})},
         }),
         Glow());
    // Both bulbs are first placed under the head, 2.75 above its pivot, so their height follows
    // from the head's position.
    GameObject* greenBulb = Part("GreenBulb", h, HeadLamp(k_Green), Glow(), Vector3(0.0f, 2.75f, 0.0f));
    GameObject* redBulb = Part("RedBulb", h, HeadLamp(k_Red), Glow(), Vector3(0.0f, 2.75f, 0.0f));
    redBulb->SetActive(false);
    // Passing true keeps the world position, so the bulbs stay at the antenna's tip though they no
    // longer belong to the head. They lie on the axis the head turns about, so they need not turn
    // with it.
    greenBulb->transform().SetParent(&green->transform(), true);
    redBulb->transform().SetParent(&red->transform(), true);
    // Equal to the poser's starting m_Yaw of 180, so the head does not jump on the first frame.
    h.SetLocalRotation(Euler(0.0f, 180.0f, 0.0f));

    auto* animator = root->AddComponent<Animator>();
    animator->controller = Controller();
    auto* poser = root->AddComponent<WatcherPoser>();
    poser->animator = animator;
    poser->head = &h;
    poser->greenLights = green;
    poser->redLights = red;
    return root;
}
} // namespace WatcherRobot

void WatcherPoser::LateUpdate()
{
    Animator* a = animator.Get();
    // Without an animator, or before it has a machine, the robot counts as looking away: green
    // lights, yaw heading for 180.
    bool watching = a && a->machine() &&
                    a->GetCurrentAnimatorStateInfo(0).nameHash == Animator::StringToHash(WatcherRobot::k_Watching);
    float target = watching ? 0.0f : 180.0f;
    // At 540 degrees a second the half turn takes a third of a second: 9 degrees a frame at 60
    // frames a second, 20 frames in all.
    float step = turnDegreesPerSecond * Time::deltaTime;
    // The min and max stop the step at the target: from 175 with a step of 9 the yaw becomes 180,
    // not 184. At the target it stays put. The yaw keeps within 0 to 180, so the head goes and
    // returns by the same side.
    m_Yaw = m_Yaw < target ? std::min(target, m_Yaw + step) : std::max(target, m_Yaw - step);
    if (Transform* h = head.Get())
        h->SetLocalRotation(Euler(0.0f, m_Yaw, 0.0f));
    // The groups switch as soon as the state changes, while the head is still on its way round.
    if (GameObject* g = greenLights.Get())
        g->SetActive(!watching);
    if (GameObject* r = redLights.Get())
        r->SetActive(watching);
}

} // namespace game
