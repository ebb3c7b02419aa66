/*
 * Assembles the whole playable scene in code: camera, light, sky, runner, track, run screen and
 * the game manager with its loadout, run and game-over states. Build creates the parts in order of
 * dependence and links them by pointer, passing the runner to the track and the track to the
 * states. Runner, track, run canvas and manager are switched off while being set up, and only the
 * manager is switched on at the end. Buttons reach the run state and the runner through checked
 * references. Speeds, sizes and the camera's place come from RunTuning.
 */
#include "content/RunnerScene.h"

#include "content/RunSounds.h"
#include "content/music/GameMusic.h"
#include "content/music/MusicPlayerContent.h"
#include "content/RunTuning.h"

#include "audio/CountdownSound.h"
#include "audio/LanePan.h"
#include "character/CharacterCollider.h"
#include "character/CharacterInputController.h"
#include "content/screens/GameOverScreen.h"
#include "content/screens/TutorialCards.h"
#include "content/track/ThemeContent.h"
#include "content/ui/UiKit.h"
#include "game_flow/GameManager.h"
#include "content/screens/LoadoutScreen.h"
#include "content/screens/ModeSelector.h"
#include "game_flow/LoadoutState.h"
#include "game_flow/GameOverState.h"
#include "game_flow/GameState.h"
#include "content/powerups/PowerupContent.h"
#include "consumables/ConsumableDatabase.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/KeyShortcut.h"
#include "platform/assets/AssetLoader.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/scenes/SceneManager.h"
#include "track/TrackManager.h"
#include "track/WorldCurver.h"

namespace game
{

namespace
{
using namespace platform;
using namespace ui;

// The track manager sets the theme's sky dome on a renderer that stays off; this hands the dome to the
// render settings, which draw it round the camera behind everything, so the view needs no colour clear.
class RunSky : public Behaviour
{
public:
    Ref<MeshRenderer> dome;
    void LateUpdate() override
    {
        if (!RenderSystem::Get().meshesWanted)
            return LeaveLateUpdate();
        MeshRenderer* renderer = dome.Get();
        RenderSettings& look = RenderSystem::settings();
        // The mesh pointer is the sign of a change, so the settings are written only when the
        // theme brings another dome. The material travels with it; one swapped alone is not passed
        // on.
        if (renderer && look.skyMesh != renderer->mesh)
        {
            look.skyMesh = renderer->mesh;
            look.skyMaterial = renderer->material;
        }
    }
    void OnDisable() override
    {
        // Another scene's sky may have taken over meanwhile.
        MeshRenderer* renderer = dome.Get();
        RenderSettings& look = RenderSystem::settings();
        // Clears the sky only while it is still the one handed over here. A renderer without a
        // mesh has nothing to take back.
        if (renderer && renderer->mesh && look.skyMesh == renderer->mesh)
        {
            look.skyMesh = nullptr;
            look.skyMaterial = nullptr;
        }
    }
};

// For things that belong to no place on the track, such as the sky: fog would drown the dome in
// one colour, and the world's bend would pull it out of shape.
std::shared_ptr<Material> Unlit(bool transparent = false)
{
    auto material = std::make_shared<Material>();
    material->lit = false;
    material->fog = false;
    material->bend = false;
    material->transparent = transparent;
    return material;
}

// Carries the controller out to Build, which links it to the track and the run screen.
struct Runner
{
    CharacterInputController* controller = nullptr;
};

// The slot holds the controller, and the hitbox, power-up sound and shadow are its children, so
// they move with it. Sizes and speeds are set before anything runs, and the object is returned
// inactive.
Runner BuildRunner()
{
    GameObject* slot = GameObject::Create("CharacterSlot");
    slot->AddComponent<AudioSource>();
    // RouteTo gets the object and not the source, so each audio source here is added before the
    // call.
    RouteTo(*slot, "SFX");
    auto* controller = slot->AddComponent<CharacterInputController>();
    controller->laneChangeSpeed = RunTuning::laneChangeSpeed;
    controller->maxLife = RunTuning::maxLife;
    controller->jumpLength = RunTuning::jumpLength;
    controller->jumpHeight = RunTuning::jumpHeight;
    controller->slideLength = RunTuning::slideLength;
    controller->slideSound = RunSounds::Get().slide;
    controller->powerUpUseSound = RunSounds::Get().powerUp;

    GameObject* body = GameObject::Create("CharacterCollider", &slot->transform());
    auto* box = body->AddComponent<BoxCollider>();
    box->SetSize(RunTuning::runnerBox);
    // The centre is raised by half the height, 1.2 * 0.5 = 0.6, so the box stands on the slot's
    // origin and spans 0 to 1.2 instead of sinking halfway into the ground.
    box->SetCenter(Vector3(0.0f, RunTuning::runnerBox.y * 0.5f, 0.0f));
    body->AddComponent<Rigidbody>();
    body->AddComponent<AudioSource>();
    RouteTo(*body, "SFX");
    auto* pan = body->AddComponent<LanePan>();
    // The same constant sets the track's lanes below, so the sound's panning and the runner's real
    // position agree.
    pan->laneOffset = RunTuning::laneOffset;
    pan->forOneShots = true;
    auto* collider = body->AddComponent<CharacterCollider>();
    // Controller and collider point at each other; the other half of the link is set a few lines
    // down, and both are needed.
    collider->controller = controller;
    collider->coinSound = RunSounds::Get().coin;
    collider->premiumSound = RunSounds::Get().premium;
    controller->characterCollider = collider;

    GameObject* powerups = GameObject::Create("PowerupSource", &slot->transform());
    // A separate source from the slot's own, so a looping hum does not tie up the one on the
    // controller's object.
    controller->powerupSource = powerups->AddComponent<AudioSource>();
    controller->powerupSource->loop = true; // a power-up's hum lasts as long as the power-up
    RouteTo(*powerups, "SFX");

    GameObject* shadow = GameObject::Create("BlobShadow", &slot->transform());
    auto* shadowMesh = shadow->AddComponent<MeshRenderer>();
    shadowMesh->mesh = std::make_shared<Mesh>(MeshBuilder::Cylinder(0.38f, 0.01f, 16, Color(0.0f, 0.0f, 0.0f, 0.35f)));
    auto shadowMaterial = std::make_shared<Material>();
    shadowMaterial->lit = false;
    // Needed for the 0.35 alpha in the mesh colour to show; an opaque material would give a solid
    // black disc.
    shadowMaterial->transparent = true;
    shadowMesh->material = shadowMaterial;
    // Placing it takes a ray down every frame: not where nothing is drawn.
    if (RenderSystem::Get().meshesWanted)
        controller->blobShadow = shadow;

    slot->SetActive(false);
    return {controller};
}

// The run screen: counters, hearts, countdown, power-ups, pause menu and the second-chance popup.
void BuildRunScreen(GameState& state, CharacterInputController& controller)
{
    Canvas* canvas = MakeCanvas("RunCanvas", 1);
    state.canvas = canvas;
    Transform& root = canvas->transform();
    // Listeners keep this reference instead of the raw state and check it at each press, so a
    // press after the state is gone does nothing.
    Ref<GameState> stateRef = &state;
    // Turns a member function without arguments into a click listener: call(&GameState::Resume)
    // gives a lambda that runs Resume on the state if it still exists. The inner lambda copies the
    // reference and the function pointer, so it stays valid after this function returns.
    auto call = [stateRef](void (GameState::*operation)()) {
        return [stateRef, operation] {
            if (GameState* s = stateRef.Get())
                (s->*operation)();
        };
    };

    // Counters, hearts, countdown and power-ups hang from this node, while the pause button, menu
    // and popup hang from the root. Hiding this node therefore leaves those on screen.
    RectTransform* whole = Fill("WholeUI", root);
    state.wholeUI = whole;
    Transform& hud = whole->transform();
    // Builds one counter panel and returns its text, which the state keeps to update. It captures
    // by reference, so it may only be used inside this function.
    auto counter = [&](const char* name, Vector2 anchor, Vector2 offset, float width, const char* icon, Color tint) {
        RectTransform* panel = Place(name, hud, anchor, offset, Vector2(width, 100.0f));
        Panel(*panel, Palette::Hud, 40.0f, false);
        // The icon is optional: a name without a first character leaves it out.
        if (icon[0])
            Icon(*Place("Icon", panel->transform(), Vector2(0.0f, 0.5f), Vector2(12.0f, 0.0f), Vector2(80.0f)), icon, tint)
                ->GetComponent<RectTransform>()->pivot = Vector2(0.0f, 0.5f);
        return Label(*Fill("Text", panel->transform(), 18.0f), "0", 58.0f, Color::White(), true, TextAnchor::MIDDLE_RIGHT);
    };
    // This panel ends at 30 + 330 = 360. On a canvas 860 wide the score panel begins at 860 - 175
    // - 300 = 385, so 25 units stay free between them.
    state.coinText = counter("CoinText", Anchor::TopLeft, Vector2(30.0f, -40.0f), 330.0f, "fishbone", Palette::Gold);
    // Panels are 100 high, so coins end at -140, gems run from -155 to -255 and the hearts start
    // at -270, with 15 between each. Changing one height or offset means shifting what is below.
    state.premiumText = counter("PremiumText", Anchor::TopLeft, Vector2(30.0f, -155.0f), 250.0f, "gem", Color::White());
    // The right-hand column stops short of the pause button and leaves the left one room on a tall
    // phone, whose canvas is only about 860 units wide.
    state.scoreText = counter("ScoreText", Anchor::TopRight, Vector2(-175.0f, -40.0f), 300.0f, "", Color::White());
    // Under the score, each on a pill of its own: the sky behind them is pale.
    auto pill = [&](const char* name, Vector2 offset, float width) {
        RectTransform* panel = Place(name, hud, Anchor::TopRight, offset, Vector2(width, 84.0f));
        Panel(*panel, Palette::Hud, 42.0f, false);
        return panel;
    };
    // On the narrow canvas this pill starts at 860 - 400 - 170 = 290, just past the gem counter's
    // end at 280. The distance pill reaches 175 + 210 = 385 from the right edge, leaving 15
    // between the two.
    state.multiplierText = Label(*Fill("MultiplierText", pill("MultiplierPill", Vector2(-400.0f, -152.0f), 170.0f)->transform()),
                                 "x 1", 54.0f, Palette::Gold, true);
    state.distanceText = Label(*Fill("DistanceText", pill("DistancePill", Vector2(-175.0f, -152.0f), 210.0f)->transform()),
                               "0m", 48.0f, Color::White(), true);

    state.modeText = Outline(Label(*Place("ModeText", hud, Anchor::TopRight, Vector2(-30.0f, -262.0f), Vector2(400.0f, 64.0f)),
                                   "", 42.0f, Palette::Gold, true, TextAnchor::MIDDLE_RIGHT));
    // Hidden from the start, so a run that has no mode to name shows nothing here.
    state.modeText->gameObject().SetActive(false);

    RectTransform* lives = Place("LifeRectTransform", hud, Anchor::TopLeft, Vector2(30.0f, -270.0f), Vector2(300.0f, 90.0f));
    state.lifeRectTransform = lives;
    // The number of hearts comes from GameState while the runner's limit comes from
    // RunTuning::maxLife. The two have to agree for each life to have its heart.
    for (int i = 0; i < GameState::k_MaxLives; ++i)
        Icon(*Place("Heart", lives->transform(), Vector2(0.0f, 0.5f), Vector2(95.0f * static_cast<float>(i), 0.0f),
                    Vector2(85.0f)),
             "heart")
            ->GetComponent<RectTransform>()->pivot = Vector2(0.0f, 0.5f);

    state.countdownText = Outline(Label(*Place("CountdownText", hud, Anchor::Center, Vector2(0.0f, 260.0f),
                                               Vector2(760.0f, 360.0f)),
                                        "", 300.0f, Color::White(), true),
                                  14.0f);
    // Its sound plays each time the countdown shows it, and hides it once the sound is over.
    GameObject& countdown = state.countdownText->gameObject();
    countdown.AddComponent<AudioSource>()->clip = GameMusic::Get().countdown;
    RouteTo(countdown, "SFX");
    countdown.AddComponent<CountdownSound>();
    // Switched off only after source, clip and behaviour are in place, so the first time it is
    // shown it is complete.
    countdown.SetActive(false);

    RectTransform* zone = Place("PowerupZone", hud, Anchor::BottomLeft, Vector2(30.0f, 40.0f), Vector2(700.0f, 170.0f));
    // The group lines up whatever is put into the zone, so an icon needs no position of its own.
    auto* row = zone->gameObject().AddComponent<HorizontalLayoutGroup>();
    row->spacing = 16.0f;
    row->childAlignment = TextAnchor::LOWER_LEFT;
    state.powerupZone = zone;

    Button* use = MakeIconButton("UseInventory", hud, Anchor::BottomRight, Vector2(-30.0f, 40.0f), 170.0f, "star",
                                 Palette::Go);
    // Both lookups are used unchecked, so the button's picture has to stay a child named Icon with
    // an Image on it.
    state.inventoryIcon = use->transform().Find("Icon")->gameObject().GetComponent<Image>();
    Ref<CharacterInputController> runner = &controller;
    // The helper above serves only the run state, so this listener does the same check for the
    // runner itself.
    use->onClick.AddListener([runner] {
        if (CharacterInputController* c = runner.Get())
            c->UseInventory();
    });

    // It reaches 30 + 144 = 174 from the right edge, and the score counter starts at 175. A wider
    // button would run into the score.
    Button* pause = MakeIconButton("PauseButton", root, Anchor::TopRight, Vector2(-30.0f, -40.0f), 144.0f, "pause");
    state.pauseButton = pause;
    // Written out because Pause takes an argument, which the helper above cannot pass.
    pause->onClick.AddListener([stateRef] {
        if (GameState* s = stateRef.Get())
            s->Pause(true);
    });
    // Each shortcut holds one key and one button, so Escape needs two of them: this one for
    // pausing and one further down for resuming.
    auto* escape = canvas->gameObject().AddComponent<KeyShortcut>();
    escape->key = "Escape";
    escape->button = pause;

    RectTransform* menu = Fill("PauseMenu", root);
    // The shade fills the screen behind the card, so the run is dimmed while the menu is up.
    Panel(*menu, Palette::Shade, 0.0f, false);
    state.pauseMenu = menu;
    RectTransform* card = Place("Card", menu->transform(), Anchor::Center, Vector2(0.0f), Vector2(780.0f, 620.0f));
    Panel(*card, Palette::Paper, 48.0f);
    Label(*Place("Title", card->transform(), Anchor::Top, Vector2(0.0f, -50.0f), Vector2(700.0f, 140.0f)), "Paused", 96.0f,
          Palette::Ink, true);
    Button* resume = MakeButton("Resume", card->transform(), Anchor::Bottom, Vector2(0.0f, 230.0f),
                                Vector2(600.0f, 150.0f), "Resume", Palette::Go, "play");
    resume->onClick.AddListener(call(&GameState::Resume));
    // Escape closes the menu again, as a phone's back button does.
    auto* back = canvas->gameObject().AddComponent<KeyShortcut>();
    back->key = "Escape";
    back->button = resume;
    MakeButton("QuitToLoadout", card->transform(), Anchor::Bottom, Vector2(0.0f, 50.0f), Vector2(600.0f, 150.0f), "Quit run",
               Palette::Warm, "close")
        ->onClick.AddListener(call(&GameState::QuitToLoadout));
    menu->gameObject().SetActive(false);

    RectTransform* popup = Fill("GameOverPopup", root);
    Panel(*popup, Palette::Shade, 0.0f, false);
    state.gameOverPopup = &popup->gameObject();
    RectTransform* offer = Place("Card", popup->transform(), Anchor::Center, Vector2(0.0f), Vector2(800.0f, 900.0f));
    Panel(*offer, Palette::Paper, 48.0f);
    Label(*Place("Title", offer->transform(), Anchor::Top, Vector2(0.0f, -50.0f), Vector2(740.0f, 140.0f)),
          "Second chance?", 84.0f, Palette::Ink, true);
    Label(*Place("Offer", offer->transform(), Anchor::Top, Vector2(0.0f, -200.0f), Vector2(740.0f, 110.0f)),
          "Keep running with one life", 50.0f, Palette::Muted);
    RectTransform* owned = Place("Owned", offer->transform(), Anchor::Top, Vector2(0.0f, -320.0f), Vector2(400.0f, 100.0f));
    Icon(*Place("Gem", owned->transform(), Vector2(0.0f, 0.5f), Vector2(0.0f), Vector2(90.0f)), "gem")
        ->GetComponent<RectTransform>()->pivot = Vector2(0.0f, 0.5f);
    state.premiumCurrencyOwned = Label(*Fill("PremiumCurrencyOwned", owned->transform()), "0", 64.0f, Palette::Ink, true);
    // The 3 is plain label text, so a change of the price has to be repeated here.
    Button* buy = MakeButton("PremiumForLifeButton", offer->transform(), Anchor::Bottom, Vector2(0.0f, 270.0f),
                             Vector2(640.0f, 160.0f), "Continue for 3", Palette::Gem, "gem");
    buy->onClick.AddListener(call(&GameState::PremiumForLife));
    state.premiumForLifeButton = buy;
    // This sits on the same spot as the button above, 270 up from the card's bottom, so only one
    // of the two can be shown at a time without overlapping.
    Button* ad = MakeButton("AdsForLifeButton", offer->transform(), Anchor::Bottom, Vector2(0.0f, 270.0f),
                            Vector2(640.0f, 150.0f), "Watch an ad", Palette::Sky, "play");
    ad->onClick.AddListener(call(&GameState::ShowRewardedAd));
    state.adsForLifeButton = &ad->gameObject();
    MakeButton("GameOver", offer->transform(), Anchor::Bottom, Vector2(0.0f, 60.0f), Vector2(640.0f, 150.0f), "No thanks",
               Palette::Warm, "close")
        ->onClick.AddListener(call(&GameState::GameOver));
    popup->gameObject().SetActive(false);

    BuildTutorialCards(state, root);
    // Hidden last, once every widget has been made and handed to the state.
    canvas->gameObject().SetActive(false);
}

// The order matters: the track needs the runner, camera and sky renderer, the states need the
// track, and the manager needs the states. Moving a step up would hand over a pointer that is not
// there yet.
void Build()
{
    BuildMusicPlayer();
    GameObject* cameraObject = GameObject::Create("Main Camera");
    // The offset is counted from the runner's starting position, so moving the start moves the
    // camera with it and the framing stays the same.
    cameraObject->transform().SetLocalPosition(CharacterInputController::k_StartingPosition +
                                               RunTuning::cameraOffset);
    cameraObject->transform().SetLocalRotation(Euler(RunTuning::cameraPitch, 0.0f, 0.0f));
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->fieldOfView = RunTuning::cameraFieldOfView;
    camera->farClipPlane = 600.0f;
    // The shift gives 32, the bit of layer 5, and the inversion leaves every other layer visible.
    camera->cullingMask = ~(1u << 5); // the UI layer's models belong to the loadout preview

    GameObject* sun = GameObject::Create("Sun");
    sun->transform().SetLocalRotation(Euler(50.0f, -30.0f, 0.0f));
    sun->AddComponent<Light>();
    GameObject::Create("WorldCurver")->AddComponent<WorldCurver>()->curveStrength = RunTuning::curveStrength;

    GameObject* sky = GameObject::Create("Sky");
    auto* skyRenderer = sky->AddComponent<MeshRenderer>();
    skyRenderer->material = Unlit();
    // Kept off so the dome is not drawn a second time as an ordinary object. RunSky reads its mesh
    // and material all the same.
    skyRenderer->SetEnabled(false);
    sky->AddComponent<RunSky>()->dome = skyRenderer;
    // Until a run shows its theme's sky, the view clears to a clear-day blue.
    RenderSystem::settings().skyMesh = nullptr;
    RenderSystem::settings().fog = true;
    RenderSystem::settings().fogColor = Color::Hex(0x9ED8F5);

    GameObject* clouds = GameObject::Create("Clouds");
    Runner runner = BuildRunner();

    GameObject* trackObject = GameObject::Create("TrackManager");
    auto* track = trackObject->AddComponent<TrackManager>();
    // Track and controller point at each other; the way back is set below, after the track's own
    // fields.
    track->characterController = runner.controller;
    track->minSpeed = RunTuning::minSpeed;
    track->maxSpeed = RunTuning::maxSpeed;
    track->speedStep = RunTuning::speedStep;
    track->laneOffset = RunTuning::laneOffset;
    // The same renderer RunSky watches: the track writes a theme's dome into it, and the next late
    // update passes that on to the render settings.
    track->skyMeshFilter = skyRenderer;
    track->parallaxRoot = &clouds->transform();
    track->mainCamera = &cameraObject->transform();
    // May come back empty when no such template is registered. Whether it was found is passed to
    // the loadout screen below, so this has to be set before that screen is built.
    track->tutorialThemeData = AssetLoader::Get().GetTemplate(ThemeContent::k_TutorialKey);
    runner.controller->trackManager = track;
    trackObject->SetActive(false);

    GameObject* managerObject = GameObject::Create("GameManager");
    managerObject->SetActive(false); // enabled last, once its states are listed
    auto* manager = managerObject->AddComponent<GameManager>();
    // Manager and track get the same catalog object, so both work from one list of power-ups.
    manager->m_ConsumableDatabase = &PowerupCatalog();
    track->consumableDatabase = &PowerupCatalog();

    auto* loadout = GameObject::Create("Loadout", &managerObject->transform())->AddComponent<LoadoutState>();
    // Takes the camera as well, so the camera must exist by now.
    BuildLoadoutScreen(*loadout, static_cast<bool>(track->tutorialThemeData), camera);
    BuildModeSelector(*loadout);
    loadout->menuTheme = GameMusic::Get().menuTheme;

    auto* game = GameObject::Create("Game", &managerObject->transform())->AddComponent<GameState>();
    game->trackManager = track;
    // Takes the first layer unchecked, so the run's music needs at least one.
    game->gameTheme = GameMusic::Get().runLayers[0];
    game->PowerupIconPrefab = AssetLoader::Get().GetTemplate("PowerupIcon");
    BuildRunScreen(*game, *runner.controller);

    // The game-over state gets the same track as the run state, so both look at the run that was
    // just played.
    auto* gameOver = GameObject::Create("GameOver", &managerObject->transform())->AddComponent<GameOverState>();
    gameOver->trackManager = track;
    screens::BuildGameOverScreen(*gameOver);
    gameOver->gameOverTheme = GameMusic::Get().gameOverTheme;

    manager->states = {loadout, game, gameOver};
    // By now each state has its track, screen and music. Switching the manager on any earlier
    // would start it with an empty list of states.
    managerObject->SetActive(true);
}
} // namespace

// The scene is known by this name, so code that loads the game scene has to ask for exactly it.
void RegisterRunnerScene() { SceneManager::Get().Register("main", [] { Build(); }); }

} // namespace game
