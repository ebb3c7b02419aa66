/*
 * Registers the race's five scenes as builder functions, together with the icons, effects and
 * house ad they use. A builder makes its scene's objects from code: the race puts together field,
 * robot, runners, HUD and camera, while the title and the results share one backdrop and differ in
 * their screen. Within the race the order matters, because later pieces take pointers to earlier
 * ones: the runners need the robot, the HUD needs robot and player, and the camera needs the
 * player.
 */
#include "content/race/RaceContent.h"

#include "ads/MobileAPIScripts1.h"
#include "content/race/AdPlacement.h"
#include "content/race/RaceCamera.h"
#include "content/race/RaceField.h"
#include "content/race/RaceIcons.h"
#include "content/race/RaceMovers.h"
#include "content/race/RaceSounds.h"
#include "content/race/RaceTuning.h"
#include "content/race/WatcherRobot.h"
#include "content/music/MusicPlayerContent.h"
#include "content/screens/RaceHudScreen.h"
#include "content/screens/RaceResultScreen.h"
#include "content/screens/RaceTitleScreen.h"
#include "minigame/AIMovement.h"
#include "minigame/PlayerMovement.h"
#include "minigame/Robot.h"
#include "minigame/Rotationcubeme.h"
#include "minigame/UIManager.h"
#include "platform/ads/MobileAds.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scenes/SceneManager.h"

namespace game
{

namespace
{
using namespace platform;
using namespace RaceTuning;

struct Runner
{
    const char* name;
    const char* character;
    int accessory;
};

// The computer runners, left to right around the player in the middle.
const Runner k_Runners[k_ComputerMovers] = {
    {"Bandit", "Raccoon", 0},   {"Bun", "Clover", 0},   {"Ginger", "Rusty Paws", 1}, {"Rocky", "Raccoon", 1},
    {"Socks", "Rusty Paws", 0}, {"Hops", "Clover", -1}, {"Smokey", "Raccoon", -1},   {"Marmalade", "Rusty Paws", -1},
};
const Runner k_PlayerRunner = {"Player", "Rusty Paws", -1};

// AdPlacement finds the ads component through its shared instance when it starts, so that
// component is added first. The flags are set after AddComponent, which relies on Start running
// later than this function.
void AddAds(bool banner, bool interstitial)
{
    GameObject* ads = GameObject::Create("Ads");
    ads->AddComponent<MobileAPIScripts1>();
    auto* placement = ads->AddComponent<AdPlacement>();
    placement->banner = banner;
    placement->interstitial = interstitial;
}

GameObject* MakeCamera(const char* name, float fieldOfView)
{
    GameObject* object = GameObject::Create(name);
    object->AddComponent<Camera>()->fieldOfView = fieldOfView;
    return object;
}

Robot* MakeRobot()
{
    GameObject* model = WatcherRobot::Build("Robot");
    model->transform().SetLocalPosition(Vector3(0.0f, 0.0f, k_RobotZ));
    model->transform().SetLocalScale(Vector3(1.5f));
    auto* jingle = model->AddComponent<AudioSource>();
    jingle->clip = RaceSounds::Get().jingle;
    jingle->playOnAwake = true; // the race opens with a count
    // Comes after the source has been added, and needs the mixer that BuildRace has already
    // brought in with the music player.
    RouteTo(*model, "SFX");
    auto* robot = model->AddComponent<Robot>();
    robot->jingleSource = jingle;
    robot->startInspectionTime = k_InspectionSeconds;
    return robot;
}

void BuildRace()
{
    // The mixer comes with the music player (kept from the title when there is one): first, so that
    // the jingle finds its group.
    BuildMusicPlayer();
    BuildRaceField();
    AddAds(false, true);
    GameObject::Create("UIManager")->AddComponent<UIManager>();
    // The robot first: computer runners look for it as they wake.
    Robot* robot = MakeRobot();
    // One slot more than there are computer runners, the middle one left free for the player. With
    // eight runners the slots lie at -4 to 4 lane spacings: slot 4 is x = 0 and is skipped, and
    // slots 5 to 8 take runners 4 to 7. The count has to be even for the gap to fall on x = 0.
    for (int i = 0; i <= k_ComputerMovers; ++i)
    {
        float x = (static_cast<float>(i) - k_ComputerMovers * 0.5f) * k_LaneSpacing;
        Vector3 at(x, 0.0f, k_MoverStartZ);
        if (i == k_ComputerMovers / 2)
            continue;
        const Runner& runner = k_Runners[i < k_ComputerMovers / 2 ? i : i - 1];
        RaceMovers::Make<AIMovement>(runner.name, runner.character, runner.accessory, at)->robot = robot;
    }
    auto* player = RaceMovers::Make<PlayerMovement>(k_PlayerRunner.name, k_PlayerRunner.character,
                                                    k_PlayerRunner.accessory, Vector3(0.0f, 0.0f, k_MoverStartZ));
    // A gold ring at the player's feet, to find yourself in the crowd.
    GameObject* ring = GameObject::Create("PlayerRing", &player->transform());
    auto* ringRenderer = ring->AddComponent<MeshRenderer>();
    ringRenderer->mesh = std::make_shared<Mesh>(MeshBuilder::Torus(0.42f, 0.06f, 24, 6, Color::Hex(0xFFD23F)));
    auto glow = std::make_shared<Material>();
    // Unlit, so the gold stays equally bright from every side; bend is off as on the field's
    // material, so ring and ground are drawn alike.
    glow->lit = false;
    glow->bend = false;
    ringRenderer->material = glow;
    ring->transform().SetLocalPosition(Vector3(0.0f, 0.05f, 0.0f));

    // Built after the robot and the player because it takes both by reference. In return it
    // supplies the joystick and the controls object, which the player has to be given before it
    // can be steered.
    RaceHud hud = BuildRaceHudScreen(*robot, *player, k_StartLineZ, k_FinishLineZ, k_RaceSeconds);
    player->joystick_reff = hud.joystick;
    player->_PlayerMovementFalse = hud.controls;

    GameObject* camera = MakeCamera("Main Camera", 60.0f);
    camera->AddComponent<RaceCamera>()->target = &player->transform();
}

// The title's and the results' backdrop: a lawn under the sky; on the title the robot turns slowly on
// it with runners around.
void BuildStage(bool crowd, float distance)
{
    BuildRaceSky();
    auto material = std::make_shared<Material>();
    material->bend = false;
    GameObject* lawn = GameObject::Create("Lawn");
    auto* lawnRenderer = lawn->AddComponent<MeshRenderer>();
    lawnRenderer->mesh = std::make_shared<Mesh>(MeshBuilder::Combine({
        {MeshBuilder::Plane({200.0f, 200.0f}, Color::Hex(0x7CCB5B)), MeshBuilder::Trs({0.0f, 0.0f, 40.0f})},
        {MeshBuilder::Cylinder(6.0f, 0.2f, 32, Color::Hex(0xE9D5A1)), MeshBuilder::Trs({0.0f, 0.0f, 0.0f})},
    }));
    lawnRenderer->material = material;
    if (crowd)
    {
        GameObject* robot = WatcherRobot::Build("Robot");
        robot->transform().SetLocalRotation(Euler(0.0f, 160.0f, 0.0f));
        // The stage robot gets a plain turning component instead of Robot, so it does no
        // inspecting here.
        robot->AddComponent<Rotationcubeme>()->rotatiospeed = 12.0f;
        const Vector3 spots[] = {{-3.2f, 0.0f, -2.0f}, {3.2f, 0.0f, -2.0f}, {-1.6f, 0.0f, -3.4f}, {1.6f, 0.0f, -3.4f}};
        for (int i = 0; i < 4; ++i)
        {
            // Borrows the first four computer runners, as bare bodies without a movement
            // component.
            GameObject* body = RaceMovers::MakeBody(k_Runners[i].name, k_Runners[i].character, k_Runners[i].accessory, spots[i]);
            // Half a turn makes them face the camera, and the x term varies it by place: the outer
            // pair stand at 160.8 and 199.2 degrees, the inner pair at 170.4 and 189.6.
            body->transform().SetLocalRotation(Euler(0.0f, 180.0f + spots[i].x * 6.0f, 0.0f));
            // These bodies are just for show, so a collider, if there is one, is switched off.
            if (auto* box = body->GetComponent<BoxCollider>())
                box->SetEnabled(false);
        }
    }
    GameObject* camera = MakeCamera("Main Camera", 50.0f);
    camera->transform().SetLocalPosition(Vector3(0.0f, 4.2f, -distance));
    // Aims at a point 0.2 below the eye and above the stage's centre, so the view is almost level
    // whatever the distance.
    camera->transform().SetLocalRotation(
        LookRotation(Vector3(0.0f, 4.0f, 0.0f) - Vector3(0.0f, 4.2f, -distance)));
}
} // namespace

// Call this before loading any of the race's scenes. The builders run later, when the scene
// manager needs them, so nothing is created in the world here.
void RegisterRaceContent()
{
    RegisterRaceIcons();
    RaceMovers::RegisterEffects();
    MobileAds::settings.houseAd = HouseAd{"Fishbone Run", "Run, jump, slide... and grab every fishbone!", "Play free",
                                          "https://fishbone-run.example/get", "character_rusty_paws",
                                          Color::Hex(0x2A2F45), Color::Hex(0xFFD23F), Color::White()};
    SceneManager& scenes = SceneManager::Get();
    scenes.Register("SampleScene2", BuildRace);
    scenes.Register("SampleSceneMainScreen", [] {
        BuildMusicPlayer();
        BuildStage(true, 17.0f);
        AddAds(true, false);
        BuildRaceTitleScreen();
    });
    const std::pair<const char*, RaceResult> results[] = {
        {"winmenu", RaceResult::WIN}, {"losemenu", RaceResult::LOSE}, {"timeoverr", RaceResult::TIME_OVER}};
    // The three result scenes differ in name and outcome alone. The outcome is copied under a new
    // name because C++17 does not let a lambda capture a structured binding directly, and the copy
    // outlives the loop.
    for (const auto& [name, result] : results)
        scenes.Register(name, [shown = result] {
            BuildMusicPlayer();
            BuildStage(false, 30.0f);
            AddAds(true, false);
            BuildRaceResultScreen(shown);
        });
}

} // namespace game
