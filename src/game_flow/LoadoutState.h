/*
 * Declares the state behind the menu before a run, with references to its widgets beside the
 * private choices those widgets show. The Change methods take a direction, and ModePicker passes
 * in the rules of the next run through SetModifier. PopulateCharacters and PopulateTheme return
 * routines, so their work can spread over several frames, while PopulatePowerup and SetupAccessory
 * are plain calls. Outside code reads the choices through the const accessors.
 */
#pragma once
#include "consumables/ConsumableType.h"
#include "game_flow/AState.h"
#include "game_flow/Modifier.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/render/MeshRenderer.h"
#include "platform/routines/Routine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <memory>
#include <string>
#include <vector>

namespace game
{

// Named only as Ref arguments below, so forward declarations are enough; a source file that calls
// into either class has to include its header.
class Leaderboard;
class MissionUI;

// "Loadout": the menu a run starts from. Shows the chosen character turning with its accessory, the
// theme with its sky and ground behind it and the power-up to bring; hands the power-up and the run's
// modifier to the run when Run is pressed.
class LoadoutState : public AState
{
public:
    platform::Ref<platform::Canvas> inventoryCanvas;
    platform::Ref<platform::Text> charNameDisplay;
    platform::Ref<platform::RectTransform> charSelect;
    platform::Ref<platform::Transform> charPosition;
    platform::Ref<platform::Text> themeNameDisplay;
    platform::Ref<platform::RectTransform> themeSelect;
    platform::Ref<platform::Image> themeIcon;
    platform::Ref<platform::RectTransform> powerupSelect;
    platform::Ref<platform::Image> powerupIcon;
    platform::Ref<platform::Text> powerupCount;
    std::string noItemIcon;
    platform::Ref<platform::RectTransform> accessoriesSelector;
    platform::Ref<platform::Text> accesoryNameDisplay;
    platform::Ref<platform::Image> accessoryIconDisplay;
    platform::Ref<Leaderboard> leaderboard;
    platform::Ref<MissionUI> missionPopup;
    platform::Ref<platform::Button> runButton;
    platform::Ref<platform::GameObject> tutorialBlocker;
    platform::Ref<platform::GameObject> tutorialPrompt;
    platform::Ref<platform::MeshRenderer> skyMeshFilter;
    platform::Ref<platform::MeshRenderer> UIGroundFilter;
    platform::AudioClipPtr menuTheme;

    static constexpr float k_CharacterRotationSpeed = 45.0f;
    static constexpr const char* k_ShopSceneName = "shop";
    static constexpr float k_OwnedAccessoriesCharacterOffset = -0.1f;

    void Enter(AState* from) override;
    void Exit(AState* to) override;
    void Tick() override;
    std::string GetName() const override { return "Loadout"; }

    void Refresh();
    void ChangeCharacter(int dir);
    void ChangeAccessory(int dir);
    void ChangeTheme(int dir);
    void ChangeConsumable(int dir);
    // Clears the choice alone: m_UsedPowerupIndex keeps its value, so the index by itself does not
    // tell whether a power-up is chosen.
    void UnequipPowerup() { m_PowerupToUse = ConsumableType::NONE; }
    // Takes ownership and destroys the modifier held before, so a raw pointer to the old one
    // dangles after this call. A null argument is stored as it is.
    void SetModifier(std::unique_ptr<Modifier> modifier) { m_CurrentModifier = std::move(modifier); }
    void StartGame();
    void GoToStore();
    void Openleaderboard();

    platform::Routine PopulateCharacters();
    platform::Routine PopulateTheme();

    ConsumableType powerupToUse() const { return m_PowerupToUse; }
    // Null when m_Character refers to nothing, so callers have to check it.
    platform::GameObject* previewCharacter() const { return m_Character.Get(); }
    // A reference into the state, not a copy: it shows later changes to the list and must not
    // outlive the state.
    const std::vector<int>& ownedAccessories() const { return m_OwnedAccesories; }

private:
    void PopulatePowerup();
    void SetupAccessory();

    ConsumableType m_PowerupToUse = ConsumableType::NONE;
    int m_UsedPowerupIndex = 0;
    platform::Ref<platform::GameObject> m_Character;
    std::vector<int> m_OwnedAccesories;
    // Starts at -1, which is no valid vector index, so it needs a test before it is used as one.
    int m_UsedAccessory = -1;
    bool m_IsLoadingCharacter = false;
    // Starts as a plain Modifier instead of null, so there are rules to consult even if
    // SetModifier was not called; its OnRunEnd returns true.
    std::unique_ptr<Modifier> m_CurrentModifier = std::make_unique<Modifier>();
    int k_UILayer = 5;
    const platform::Quaternion k_FlippedYAxisRotation = platform::Euler(0.0f, 180.0f, 0.0f);
};

} // namespace game
