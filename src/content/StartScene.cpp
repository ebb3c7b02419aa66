/*
 * Builds the title scene in code when the scene manager runs the "start" builder: the music player
 * first, then the 3D stage, then the menu canvas. The stage sets the render settings and places a
 * camera, a light, a ground disc and a turning cat whose model loads asynchronously. The menu lays
 * out the title and buttons and wires each click to a component or popup through a Ref that is
 * looked up at click time.
 */
#include "content/StartScene.h"

#include "content/music/MusicPlayerContent.h"
#include "content/screens/SettingsScreen.h"
#include "content/screens/TermsScreen.h"
#include "content/ui/UiKit.h"
#include "game_flow/MainMenu.h"
#include "game_flow/StartButton.h"
#include "platform/assets/AssetLoader.h"
#include "platform/core/Application.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/ShaderGlobals.h"
#include "platform/scenes/SceneManager.h"
#include "settings/SettingPopup.h"

namespace game
{

namespace
{
using namespace platform;
using namespace ui;

// Brings the title cat on stage and keeps it turning slowly.
class TitleCat : public Behaviour
{
public:
    // The model arrives some time after the scene is up. Update turns this object meanwhile, so
    // the cat joins the turn at whatever angle it has reached.
    void Start() override { StartCoroutine(Load()); }
    // 25 degrees a second, scaled by the frame time: a full turn takes 360 / 25 = 14.4 seconds at
    // any frame rate.
    void Update() override { transform().Rotate(Vector3(0.0f, 25.0f * Time::deltaTime, 0.0f)); }

private:
    Routine Load()
    {
        // Passes this object's own position and rotation and makes it the parent, so the model
        // appears where BuildStage put the holder and follows its rotation.
        AssetHandle handle = AssetLoader::Get().InstantiateAsync("Rusty Paws", transform().position(),
                                                                 transform().rotation(), &transform());
        co_await handle;
    }
};

void BuildStage()
{
    RenderSettings& look = RenderSystem::settings();
    look.skyMesh = std::make_shared<Mesh>(MeshBuilder::SkyDome(400.0f, Color::Hex(0x5CB7F5), Color::Hex(0xFFE6C4),
                                                               Color::Hex(0xFFE6C4)));
    // Fog and curve strength are global render state that other scenes write too, so they are set
    // outright here instead of relying on the values they happen to have.
    look.fog = false;
    ShaderGlobals::SetGlobalFloat(ShaderGlobals::k_CurveStrength, 0.0f);

    GameObject* cameraObject = GameObject::Create("Main Camera");
    // Looks along +z, 8 degrees downwards: over the 3.6 units to the cat the view drops by about
    // 0.5, so it is centred roughly 0.9 above the ground.
    cameraObject->transform().SetLocalPosition(Vector3(0.0f, 1.4f, -3.6f));
    cameraObject->transform().SetLocalRotation(Euler(8.0f, 0.0f, 0.0f));
    cameraObject->AddComponent<Camera>()->fieldOfView = 50.0f;
    GameObject* sun = GameObject::Create("Sun");
    sun->transform().SetLocalRotation(Euler(45.0f, -35.0f, 0.0f));
    sun->AddComponent<Light>();

    auto material = std::make_shared<Material>();
    GameObject* ground = GameObject::Create("Ground");
    auto* groundMesh = ground->AddComponent<MeshRenderer>();
    // The inner disc tops out at -0.14 + 0.16 = 0.02 and the outer one at -0.15 + 0.15 = 0. That
    // small step keeps the two top faces from sharing a plane and flickering.
    groundMesh->mesh = std::make_shared<Mesh>(MeshBuilder::Combine({
        {MeshBuilder::Cylinder(2.2f, 0.3f, 24, Color::Hex(0x7CCB5B)), MeshBuilder::Trs({0, -0.15f, 0})},
        {MeshBuilder::Cylinder(1.6f, 0.32f, 24, Color::Hex(0x8DD86A)), MeshBuilder::Trs({0, -0.14f, 0})},
    }));
    groundMesh->material = material;

    GameObject* cat = GameObject::Create("TitleCat");
    // 180 would face the camera squarely; the cat starts 20 degrees past that and TitleCat turns
    // it on from there.
    cat->transform().SetLocalRotation(Euler(0.0f, 200.0f, 0.0f));
    cat->transform().SetLocalScale(Vector3(1.3f));
    cat->AddComponent<TitleCat>();
}

void BuildMenu()
{
    Canvas* canvas = MakeCanvas("StartCanvas");
    Transform& root = canvas->transform();
    RectTransform* title = Place("Title", root, Anchor::Top, Vector2(0.0f, -190.0f), Vector2(820.0f, 170.0f));
    Label(*title, "Fishbone Run", 118.0f, Color::White(), true);
    RectTransform* shadow = Place("TitleShadow", root, Anchor::Top, Vector2(5.0f, -198.0f), Vector2(820.0f, 170.0f));
    Label(*shadow, "Fishbone Run", 118.0f, Palette::Ink, true);
    // Created after the title, the shadow would be drawn over it. As first sibling it lies behind,
    // showing 5 units to the right and 8 below.
    shadow->transform().SetAsFirstSibling();
    Label(*Place("Tagline", root, Anchor::Top, Vector2(0.0f, -370.0f), Vector2(820.0f, 80.0f)),
          "Run, jump, slide... and grab every fishbone!", 40.0f, Palette::Ink);

    Button* play = MakeButton("StartButton", root, Anchor::Bottom, Vector2(0.0f, 420.0f), Vector2(640.0f, 190.0f),
                              "Play", Palette::Go, "play");
    Ref<StartButton> startRef = play->gameObject().AddComponent<StartButton>();
    // Captures the Ref by value, not the component's address, so a click finds null and does
    // nothing if the component is gone.
    play->onClick.AddListener([startRef] {
        if (StartButton* s = startRef.Get())
            s->StartGame();
    });
    // Back on the title leaves the game, as on a phone's home screen; not while a popup covers Play.
    BackKey(play, [] { Application::Quit(); });
    Button* race = MakeButton("RaceButton", root, Anchor::Bottom, Vector2(0.0f, 200.0f), Vector2(640.0f, 160.0f),
                              "Red-light race", Palette::Warm, "trophy");
    Ref<MainMenu> menuRef = race->gameObject().AddComponent<MainMenu>();
    race->onClick.AddListener([menuRef] {
        if (MainMenu* m = menuRef.Get())
            m->LoadScene("SampleSceneMainScreen");
    });
    Button* settings = MakeIconButton("SettingsButton", root, Anchor::TopRight, Vector2(-40.0f, -40.0f), 150.0f,
                                      "settings");
    // Built along with the menu and only opened by the button. Its 10 stays under the 20 of the
    // terms screen, which has to cover this popup too.
    Ref<SettingPopup> popup = screens::BuildSettingsScreen(nullptr, 10);
    settings->onClick.AddListener([popup] {
        if (SettingPopup* p = popup.Get())
            p->Open();
    });
    // Over everything until accepted, on a first start.
    screens::BuildTermsScreen(20);
}
} // namespace

void RegisterStartScene()
{
    // Only stores the builder; no object is created until the scene is brought up.
    SceneManager::Get().Register("start", [] {
        BuildMusicPlayer();
        BuildStage();
        BuildMenu();
    });
}

} // namespace game
