#pragma once

namespace game::RaceTuning
{

// The race's designer sheet (docs/content.md lists it).
inline constexpr float k_StartLineZ = 0.0f;
inline constexpr float k_FinishLineZ = 40.0f;
inline constexpr float k_MoverStartZ = -0.8f; // noses just behind the start line
inline constexpr float k_RobotZ = 47.0f;
inline constexpr int k_ComputerMovers = 8;
inline constexpr float k_LaneSpacing = 0.75f; // between neighbouring movers
inline constexpr float k_MovementSpeed = 100.0f; // 2 units/s at full drive
inline constexpr float k_InspectionSeconds = 2.0f;
inline constexpr float k_RaceSeconds = 60.0f;
inline constexpr float k_FieldWidth = 34.0f;
inline constexpr float k_TrackWidth = 9.5f;

} // namespace game::RaceTuning
