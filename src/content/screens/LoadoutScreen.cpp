/*
 * Builds the loadout in two halves, a 3D stage and a canvas of controls, and stores pointers to
 * their parts in the LoadoutState. Presses travel back the same way: a button's listener holds a
 * Ref to the state or to a popup, looks it up at the press and does nothing if it comes back null.
 * The sky, the ground and the canvas are left inactive, so the state decides when they show. The
 * canvas has sort order 1, and the popups built with it get higher orders so that they cover it.
 */
#include "content/screens/LoadoutScreen.h"

#include "content/screens/LeaderboardScreen.h"
#include "content/screens/MissionScreen.h"
#include "content/screens/SettingsScreen.h"
#include "content/ui/UiKit.h"
#include "game_flow/LoadoutState.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/physics/LayerMask.h"
#include "platform/render/Camera.h"
#include "platform/render/IconAtlas.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "progress/Leaderboard.h"
#include "progress/MissionUI.h"
#include "settings/SettingPopup.h"

namespace game
{

namespace
{
using namespace platform;
using namespace ui;

// An arrow of 146 stands in a row of 156, which leaves 5 units above and below it. The tutorial
// prompt is sized from the same row constants.
constexpr float k_RowWidth = 800.0f;
constexpr float k_RowHeight = 156.0f;
constexpr float k_ArrowSize = 146.0f;

// Each call makes a new material, so the unlit sky and the lit ground can differ without one
// changing the other.
std::shared_ptr<Material> StageMaterial(bool lit)
{
    auto material = std::make_shared<Material>();
    material->lit = lit;
    material->fog = false;
    material->bend = false;
    return material;
}

// The stage's camera paints the whole screen, so the world's camera rests while the stage shows.
class CoverCamera : public Behaviour
{
public:
    // Looked up again at each switch, so the component copes with having no world camera to cover.
    Ref<Camera> covered;
    void OnEnable() override
    {
        if (Camera* camera = covered.Get())
            camera->SetEnabled(false);
    }
    // Hands the screen back to the world camera. It switches that camera on without recalling
    // whether it was on before OnEnable.
    void OnDisable() override
    {
        if (Camera* camera = covered.Get())
            camera->SetEnabled(true);
    }
};

// Sky, ground and character position hang side by side under one stage object that stays active.
// The state therefore switches sky and ground separately, and the camera follows the sky because
// it is the sky's child.
void BuildStage(LoadoutState& state, Camera* worldCamera)
{
    int uiLayer = LayerMask::NameToLayer("UI");
    GameObject* stage = GameObject::Create("LoadoutStage");

    GameObject* sky = GameObject::Create("SkyMeshFilter", &stage->transform());
    sky->SetLayer(uiLayer);
    auto* skyRenderer = sky->AddComponent<MeshRenderer>();
    skyRenderer->material = StageMaterial(false);
    // Only the renderer and its material are made here. No mesh is assigned, so the state needs
    // this pointer, and the ground's below, to supply one.
    state.skyMeshFilter = skyRenderer;

    // The stage's camera goes with the sky, so the stage is drawn exactly while the loadout shows.
    GameObject* cameraObject = GameObject::Create("LoadoutCamera", &sky->transform());
    // From a height of 2.4, a 19 degree tilt meets height 0 about 7 units ahead (2.4 / tan 19).
    // Starting 6 units back, the view is centred roughly one unit beyond the stage's origin.
    cameraObject->transform().SetLocalPosition(Vector3(0.0f, 2.4f, -6.0f));
    cameraObject->transform().SetLocalRotation(Euler(19.0f, 0.0f, 0.0f));
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->fieldOfView = 42.0f;
    camera->farClipPlane = 900.0f;
    camera->depth = 1;
    // A mask with the single bit of the UI layer: layer 5 would give 32. Whatever is put on the
    // stage, the preview character included, must be on that layer or this camera leaves it out.
    camera->cullingMask = 1u << uiLayer;
    camera->clearFlags = ClearFlags::SOLID_COLOR;
    camera->backgroundColor = Color::Hex(0xBFE3F5);
    // The Ref is filled after AddComponent returns, so an OnEnable run inside that call finds it
    // empty and leaves the world camera alone.
    cameraObject->AddComponent<CoverCamera>()->covered = worldCamera;

    GameObject* ground = GameObject::Create("UIGroundFilter", &stage->transform());
    ground->SetLayer(uiLayer);
    auto* groundRenderer = ground->AddComponent<MeshRenderer>();
    groundRenderer->material = StageMaterial(true);
    state.UIGroundFilter = groundRenderer;

    // A bare marker with nothing to draw, so it needs no layer and is not switched off below.
    GameObject* place = GameObject::Create("CharPosition", &stage->transform());
    state.charPosition = &place->transform();

    // Comes last, when the camera under the sky is complete. Switching the sky off takes that
    // camera with it, but the ground is a sibling and needs its own call.
    sky->SetActive(false);
    ground->SetActive(false);
}

} // namespace

// Must run before the icon is drawn, since BuildCanvas hands the state only the name "no_item".
void RegisterLoadoutScreen()
{
    using namespace platform;
    using namespace IconShapes;
    // No power-up chosen: an empty ring with a slash.
    IconAtlas::RegisterIcon("no_item", [](IconPainter& p) {
        Color grey = Color::Hex(0xB8BCC8);
        // The angle is in radians: 0.785 is about a quarter of pi, so the bar lies at 45 degrees.
        // Ring and bar are joined first, so one outline runs round the whole shape.
        p.Outlined(Union({Ring({0.5f, 0.5f}, 0.34f, 0.07f),
                          Rotated(Box({0.5f, 0.5f}, {0.34f, 0.05f}, 0.03f), 0.785f)}),
                   grey, Color::Hex(0x2A2F45));
    });
}

namespace
{
// The callable is copied into the listener, so each arrow carries its own step and stays valid
// after the builder returns. The button is returned so that the caller can set its pivot.
template <typename Call>
Button* Arrow(const std::string& name, Transform& parent, Vector2 anchor, Vector2 offset, const char* icon,
              Ref<LoadoutState> state, Call call)
{
    Button* button = MakeIconButton(name, parent, anchor, offset, k_ArrowSize, icon, Palette::Sky);
    button->GetComponent<Image>()->outlineColor = Palette::Ink;
    button->GetComponent<Image>()->outlineWidth = 6.0f;
    button->onClick.AddListener([state, call] {
        if (LoadoutState* s = state.Get())
            call(*s);
    });
    return button;
}

// Carries the parts of a new row back to BuildCanvas, which copies the ones it needs into the
// state. The name member is the value line, not the caption.
struct Row
{
    RectTransform* card = nullptr;
    Image* icon = nullptr;
    Text* name = nullptr;
};

// A card of the bottom stack: an icon, a caption and a value between two arrows.
Row MakeRow(const std::string& name, Transform& parent, float bottom, const std::string& caption)
{
    Row row;
    row.card = Place(name, parent, Anchor::Bottom, Vector2(0.0f, bottom), Vector2(k_RowWidth, k_RowHeight));
    Panel(*row.card, Palette::Paper, 48.0f);
    // The strip kept free at each end for an arrow: 146 + 30 = 176. The icon starts there and the
    // texts 140 further on, at 316. They are 800 - 2 * 176 - 150 = 298 wide and end at 614, 10
    // short of the right strip at 624.
    float inner = k_ArrowSize + 30.0f;
    RectTransform* icon = Place("Icon", row.card->transform(), Vector2(0.0f, 0.5f), Vector2(inner, 0.0f), Vector2(120.0f));
    // With the pivot on the left edge, the offset is measured to that edge. The caption and the
    // value below use corner pivots for the same reason.
    icon->pivot = Vector2(0.0f, 0.5f);
    row.icon = Icon(*icon, "white");
    RectTransform* text = Place("Caption", row.card->transform(), Vector2(0.0f, 1.0f), Vector2(inner + 140.0f, -14.0f),
                                Vector2(k_RowWidth - 2.0f * inner - 150.0f, 50.0f));
    text->pivot = Vector2(0.0f, 1.0f);
    Label(*text, caption, 36.0f, Palette::Muted, false, TextAnchor::MIDDLE_LEFT);
    RectTransform* value = Place("Value", row.card->transform(), Vector2(0.0f, 0.0f), Vector2(inner + 140.0f, 14.0f),
                                 Vector2(k_RowWidth - 2.0f * inner - 150.0f, 80.0f));
    value->pivot = Vector2(0.0f, 0.0f);
    row.name = Label(*value, "", 54.0f, Palette::Ink, true, TextAnchor::MIDDLE_LEFT);
    // The value's box is 80 high at text size 54, room for one line only.
    row.name->wrap = false;
    return row;
}

// The two arrows of a row, inside a rect that can be hidden alone.
RectTransform* Selector(const std::string& name, RectTransform& card, const std::string& what, Ref<LoadoutState> state,
                        void (LoadoutState::*change)(int))
{
    // This rect covers the whole card, so the arrows' anchors mean the card's own edges. Hiding it
    // removes both arrows and leaves the icon and texts in place.
    RectTransform* select = Fill(name, card.transform());
    Arrow(what + "Previous", select->transform(), Vector2(0.0f, 0.5f), Vector2(12.0f, 0.0f), "arrow_left", state,
          [change](LoadoutState& s) { (s.*change)(-1); })
        ->GetComponent<RectTransform>()
        ->pivot = Vector2(0.0f, 0.5f);
    // Mirrors the left arrow: anchor and pivot on the right edge with a negative offset put it 12
    // units inside the card.
    Arrow(what + "Next", select->transform(), Vector2(1.0f, 0.5f), Vector2(-12.0f, 0.0f), "arrow_right", state,
          [change](LoadoutState& s) { (s.*change)(1); })
        ->GetComponent<RectTransform>()
        ->pivot = Vector2(1.0f, 0.5f);
    return select;
}

// The order of creation matters, because later children of the canvas lie over earlier ones. The
// tutorial flag only decides whether the blocker and its prompt are made; without it those two
// fields of the state are not set here.
void BuildCanvas(LoadoutState& state, bool tutorial)
{
    Canvas* canvas = MakeCanvas("InventoryCanvas", 1);
    state.inventoryCanvas = canvas;
    Transform& root = canvas->transform();
    Ref<LoadoutState> stateRef = &state;
    // Turns a member function without arguments into a listener. The inner lambda copies the Ref
    // and the member pointer, so it does not depend on this function's locals once the button is
    // pressed.
    auto call = [stateRef](void (LoadoutState::*operation)()) {
        return [stateRef, operation] {
            if (LoadoutState* s = stateRef.Get())
                (s->*operation)();
        };
    };

    MakeButton("ShopButton", root, Anchor::TopLeft, Vector2(30.0f, -40.0f), Vector2(300.0f, 150.0f), "Shop",
               Palette::Warm, "cart")
        ->onClick.AddListener(call(&LoadoutState::GoToStore));
    Button* scores = MakeIconButton("LeaderboardButton", root, Anchor::TopLeft, Vector2(350.0f, -40.0f), 150.0f, "trophy",
                                    Palette::Sky);
    scores->onClick.AddListener(call(&LoadoutState::Openleaderboard));
    Button* missions = MakeIconButton("MissionsButton", root, Anchor::TopLeft, Vector2(520.0f, -40.0f), 150.0f, "star",
                                      Palette::Sky);
    // The popup is read from the state at the press because missionPopup is not assigned until the
    // end of this function.
    missions->onClick.AddListener([stateRef] {
        LoadoutState* s = stateRef.Get();
        if (MissionUI* popup = s ? s->missionPopup.Get() : nullptr)
            popup->CallOpen();
    });
    Button* settings = MakeIconButton("SettingsButton", root, Anchor::TopRight, Vector2(-30.0f, -40.0f), 150.0f,
                                      "settings", Palette::Sky);
    // Order 30 puts the settings above the popups of order 5. Only the listener below keeps a
    // reference to this popup; the state gets none.
    Ref<SettingPopup> settingsPopup = screens::BuildSettingsScreen(&state, 30);
    settings->onClick.AddListener([settingsPopup] {
        if (SettingPopup* popup = settingsPopup.Get())
            popup->Open();
    });
    for (Button* round : {scores, missions, settings})
    {
        round->GetComponent<Image>()->outlineColor = Palette::Ink;
        round->GetComponent<Image>()->outlineWidth = 6.0f;
    }

    // The character: its name above, the arrows either side of the preview.
    RectTransform* namePlate = Place("CharName", root, Anchor::Top, Vector2(0.0f, -220.0f), Vector2(620.0f, 120.0f));
    Panel(*namePlate, Palette::Paper, 60.0f);
    state.charNameDisplay = Label(*Fill("CharNameDisplay", namePlate->transform(), 10.0f), "", 72.0f, Palette::Ink, true);
    RectTransform* charSelect = Place("CharSelect", root, Anchor::Center, Vector2(0.0f, 160.0f), Vector2(0.0f, k_ArrowSize));
    // Anchored to both side edges, the rect takes its width from the canvas, and sizeDelta.x is
    // added to that. On a canvas 1000 wide, -60 leaves 940. The vertical anchors coincide, so the
    // height stays a plain 146.
    charSelect->SetAnchors(Vector2(0.0f, 0.5f), Vector2(1.0f, 0.5f));
    charSelect->sizeDelta = Vector2(-60.0f, k_ArrowSize);
    state.charSelect = charSelect;
    Arrow("CharacterPrevious", charSelect->transform(), Vector2(0.0f, 0.5f), Vector2(0.0f), "arrow_left", stateRef,
          [](LoadoutState& s) { s.ChangeCharacter(-1); })
        ->GetComponent<RectTransform>()
        ->pivot = Vector2(0.0f, 0.5f);
    Arrow("CharacterNext", charSelect->transform(), Vector2(1.0f, 0.5f), Vector2(0.0f), "arrow_right", stateRef,
          [](LoadoutState& s) { s.ChangeCharacter(1); })
        ->GetComponent<RectTransform>()
        ->pivot = Vector2(1.0f, 0.5f);

    // The bottom stack: accessory, theme, power-up, then Run.
    Row accessory = MakeRow("AccessoriesSelector", root, 632.0f, "Accessory");
    state.accessoriesSelector = accessory.card;
    state.accessoryIconDisplay = accessory.icon;
    state.accesoryNameDisplay = accessory.name;
    Selector("AccessorySelect", *accessory.card, "Accessory", stateRef, &LoadoutState::ChangeAccessory);

    // The rows stand 176 apart, 156 of height and a gap of 20: 280, 456, 632. Changing k_RowHeight
    // means changing these offsets too.
    Row theme = MakeRow("ThemeRow", root, 456.0f, "Theme");
    state.themeIcon = theme.icon;
    state.themeNameDisplay = theme.name;
    // The state gets only the arrows here, so the theme's icon and name can stay while the choice
    // is hidden. For the accessory and the power-up it gets the whole card.
    state.themeSelect = Selector("ThemeSelect", *theme.card, "Theme", stateRef, &LoadoutState::ChangeTheme);

    Row powerup = MakeRow("PowerupSelect", root, 280.0f, "Power-up to bring");
    state.powerupSelect = powerup.card;
    state.powerupIcon = powerup.icon;
    // This row's value line serves as the count.
    state.powerupCount = powerup.name;
    // Must match the name registered in RegisterLoadoutScreen.
    state.noItemIcon = "no_item";
    Selector("PowerupArrows", *powerup.card, "Powerup", stateRef, &LoadoutState::ChangeConsumable);

    // Until the tutorial is done, only Run can be pressed: the blocker lies over everything else.
    if (tutorial)
    {
        RectTransform* blocker = Fill("TutorialBlocker", root);
        Image* shade = Panel(*blocker, Palette::Shade, 0.0f, false);
        // Makes the shade catch presses; otherwise they would reach the buttons beneath it.
        shade->raycastTarget = true;
        state.tutorialBlocker = &blocker->gameObject();
        // As high as the three rows with their two gaps, 3 * 156 + 2 * 20 = 508, and at the lowest
        // row's offset of 280, so it takes the place of the stack.
        RectTransform* prompt = Place("TutorialPrompt", blocker->transform(), Anchor::Bottom, Vector2(0.0f, 280.0f),
                                      Vector2(k_RowWidth, 3.0f * k_RowHeight + 2.0f * 20.0f));
        Panel(*prompt, Palette::Paper, 48.0f);
        Label(*Place("Text", prompt->transform(), Anchor::Top, Vector2(0.0f, -36.0f), Vector2(k_RowWidth - 60.0f, 180.0f)),
              "First run? Tap Run! to learn the moves.", 60.0f, Palette::Ink, true);
        // The four moves, then a pointer down to Run.
        const char* moves[4] = {"arrow_left", "arrow_up", "arrow_down", "arrow_right"};
        for (int i = 0; i < 4; ++i)
        {
            // Four tiles 130 apart, centred on the prompt: -195, -65, 65 and 195. At 110 wide they
            // leave gaps of 20.
            RectTransform* move = Place("Move", prompt->transform(), Anchor::Center,
                                        Vector2(-195.0f + 130.0f * static_cast<float>(i), -50.0f), Vector2(110.0f));
            Panel(*move, Palette::Sky, 55.0f, false)->raycastTarget = false;
            Icon(*Fill("Icon", move->transform(), 18.0f), moves[i]);
        }
        Icon(*Place("Pointer", prompt->transform(), Anchor::Bottom, Vector2(0.0f, 14.0f), Vector2(96.0f)), "arrow_down",
             Palette::Go);
        state.tutorialPrompt = &prompt->gameObject();
        // The prompt is a child of the blocker, so this hides both until the state activates the
        // blocker.
        blocker->gameObject().SetActive(false);
    }

    // Made after the blocker so that it lies on top and can still be pressed. The state gets the
    // button, whose label starts as "Loading...".
    Button* run = MakeButton("RunButton", root, Anchor::Bottom, Vector2(0.0f, 60.0f), Vector2(640.0f, 190.0f),
                             "Loading...", Palette::Go, "play");
    run->onClick.AddListener(call(&LoadoutState::StartGame));
    state.runButton = run;

    canvas->gameObject().SetActive(false);

    // Popups over the loadout, below the shop.
    state.leaderboard = screens::BuildLeaderboardScreen("LoadoutLeaderboard", 5);
    state.missionPopup = screens::BuildMissionScreen(5);
}
} // namespace

// Both halves write to the same state but to different fields. BuildModeSelector reads
// inventoryCanvas and tutorialBlocker from the state, so it has to come after this call.
void BuildLoadoutScreen(LoadoutState& state, bool tutorial, Camera* worldCamera)
{
    BuildStage(state, worldCamera);
    BuildCanvas(state, tutorial);
}

} // namespace game
