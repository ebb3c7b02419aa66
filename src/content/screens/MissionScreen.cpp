/*
 * Registers builders for the two kinds of slot in the mission list and builds the popup that holds
 * them. The popup's MissionUI receives only the templates' keys, so RegisterMissionTemplates has
 * to run before a slot is loaded by key. Both templates and the column they are placed in take
 * their measure from one slot size.
 */
#include "content/screens/MissionScreen.h"

#include "content/ui/UiKit.h"
#include "platform/assets/AssetLoader.h"
#include "platform/core/GameObject.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "progress/AdsForMission.h"
#include "progress/MissionEntry.h"
#include "progress/MissionUI.h"

namespace game::screens
{

namespace
{
using namespace platform;
using namespace ui;

// The sheet: a slot's size in canvas units and the row colours (white text reads on the complete
// colour, and the complete colour reads on the incomplete one).
constexpr Vector2 k_SlotSize{740.0f, 300.0f};
constexpr Color k_NotCompleted = Color::Hex(0xF1E8D8);
constexpr Color k_Completed = Color::Hex(0x1F7A45);
constexpr Color k_EmptySlot = Color::Hex(0xF6EFE2);
// Each key is used both to register a template and to tell MissionUI what to load, so the two
// sides share one constant.
constexpr const char* k_EntryKey = "MissionEntry";
constexpr const char* k_SlotKey = "AddMissionButton";

RectTransform* Slot(const std::string& name)
{
    // A template starts without a parent. The cast gives the null argument the type Transform*,
    // which a bare nullptr lacks.
    RectTransform* rect = RectTransform::Create(name, static_cast<Transform*>(nullptr));
    rect->sizeDelta = k_SlotSize;
    rect->gameObject().SetLayer(5);
    return rect;
}

// Builds one row and hands its parts to the MissionEntry on the same object. The texts are blank
// or "0" and the claim button has no listener yet, so the entry must be filled in before it is of
// use.
GameObject* BuildEntry()
{
    RectTransform* rect = Slot("MissionEntry");
    auto* entry = rect->gameObject().AddComponent<MissionEntry>();
    // Starts in the incomplete colour; the entry also gets both colours so that it can switch
    // later.
    entry->background = Panel(*rect, k_NotCompleted, 36.0f, false);
    entry->notCompletedColor = k_NotCompleted;
    entry->completedColor = k_Completed;
    Transform& t = rect->transform();
    RectTransform* desc = Place("DescText", t, Anchor::TopLeft, Vector2(30.0f, -24.0f), Vector2(530.0f, 120.0f));
    entry->descText = Label(*desc, "", 44.0f, Palette::Ink, true, TextAnchor::UPPER_LEFT);
    RectTransform* reward = Place("Reward", t, Anchor::TopRight, Vector2(-24.0f, -24.0f), Vector2(150.0f, 80.0f));
    Icon(*Place("Gem", reward->transform(), Vector2(0.0f, 0.5f), Vector2(0.0f), Vector2(72.0f)), "gem")
        ->GetComponent<RectTransform>()->pivot = Vector2(0.0f, 0.5f);
    RectTransform* amount = Place("RewardText", reward->transform(), Vector2(1.0f, 0.5f), Vector2(0.0f), Vector2(70.0f, 80.0f));
    entry->rewardText = Label(*amount, "0", 52.0f, Palette::Ink, true, TextAnchor::MIDDLE_RIGHT);
    RectTransform* progress = Place("ProgressText", t, Anchor::BottomLeft, Vector2(30.0f, 30.0f), Vector2(440.0f, 110.0f));
    entry->progressText = Label(*progress, "", 52.0f, Palette::Ink, true, TextAnchor::MIDDLE_LEFT);
    entry->claimButton = MakeButton("ClaimButton", t, Anchor::BottomRight, Vector2(-24.0f, 24.0f), Vector2(360.0f, 150.0f),
                                    "Claim", Palette::Warm, "gem");
    return &rect->gameObject();
}

// Builds the last kind of slot with all its contents at once: the lock and its line, and the offer
// of an ad. The component gets pointers to the offer's text and button only, so it can change
// those apart from the lock.
GameObject* BuildAddSlot()
{
    RectTransform* rect = Slot("AddMissionButton");
    Panel(*rect, k_EmptySlot, 36.0f, false);
    auto* slot = rect->gameObject().AddComponent<AdsForMission>();
    Transform& t = rect->transform();
    Icon(*Place("Lock", t, Anchor::Center, Vector2(0.0f, 50.0f), Vector2(90.0f)), "lock", Palette::Muted);
    Label(*Place("Soon", t, Anchor::Center, Vector2(0.0f, -50.0f), Vector2(680.0f, 80.0f)),
          "Each claimed mission brings a new one", 40.0f, Palette::Muted);
    slot->newMissionText = Label(*Place("NewMissionText", t, Anchor::Top, Vector2(0.0f, -20.0f), Vector2(680.0f, 70.0f)),
                                 "Watch an ad for one more mission", 40.0f, Palette::Ink);
    Button* ads = MakeButton("AdsButton", t, Anchor::Bottom, Vector2(0.0f, 20.0f), Vector2(400.0f, 150.0f), "Watch",
                             Palette::Sky, "play");
    slot->adsButton = ads;
    // The listener keeps a Ref rather than the raw pointer, so a press after the slot is gone does
    // nothing.
    Ref<AdsForMission> slotRef = slot;
    ads->onClick.AddListener([slotRef] {
        if (AdsForMission* s = slotRef.Get())
            s->ShowAds();
    });
    return &rect->gameObject();
}
} // namespace

void RegisterMissionTemplates()
{
    // The loader is given a function, not a finished object, so each call builds a separate row
    // with its own widgets.
    AssetLoader::Get().Register(k_EntryKey, {}, [] { return BuildEntry(); });
    AssetLoader::Get().Register(k_SlotKey, {}, [] { return BuildAddSlot(); });
}

MissionUI* BuildMissionScreen(int sortOrder)
{
    Canvas* canvas = MakeCanvas("MissionCanvas", sortOrder);
    Transform& root = canvas->transform();
    // Covers the whole canvas and catches presses, so the menus behind the popup cannot be used
    // while it is open.
    Panel(*Fill("Shade", root), Palette::Shade, 0.0f, false)->raycastTarget = true;
    RectTransform* card = Place("Card", root, Anchor::Center, Vector2(0.0f), Vector2(820.0f, 1500.0f));
    Panel(*card, Palette::Paper, 48.0f);
    Icon(*Place("Star", card->transform(), Anchor::Top, Vector2(0.0f, -40.0f), Vector2(110.0f)), "star", Palette::Gold);
    Label(*Place("Title", card->transform(), Anchor::Top, Vector2(0.0f, -150.0f), Vector2(760.0f, 120.0f)), "Missions",
          84.0f, Palette::Ink, true);
    // Room for three slots and the two gaps between them: 3 * 300 + 60 = 960. The 60 is twice the
    // layout's spacing, so the two must change together.
    RectTransform* place = Place("MissionPlace", card->transform(), Anchor::Top, Vector2(0.0f, -300.0f),
                                 Vector2(k_SlotSize.x, 3.0f * k_SlotSize.y + 60.0f));
    auto* layout = place->gameObject().AddComponent<VerticalLayoutGroup>();
    layout->spacing = 30.0f;

    // Sits on the canvas object itself, the one switched off at the end, so the returned pointer
    // is the caller's means of opening the popup.
    auto* missions = canvas->gameObject().AddComponent<MissionUI>();
    missions->missionPlace = place;
    missions->missionEntryPrefab = k_EntryKey;
    missions->addMissionButtonPrefab = k_SlotKey;
    Ref<MissionUI> missionsRef = missions;
    BackKey(MakeButton("CloseMissionsButton", card->transform(), Anchor::Bottom, Vector2(0.0f, 40.0f),
                       Vector2(560.0f, 150.0f), "Close", Palette::Warm, "close"))
        ->onClick.AddListener([missionsRef] {
            if (MissionUI* m = missionsRef.Get())
                m->Close();
        });
    canvas->gameObject().SetActive(false);
    return missions;
}

} // namespace game::screens
