/*
 * Makes missions by kind and holds what the kinds share: the saved record, the draw of a target
 * and its conversion for texts. A new mission gets its numbers either from Created, through
 * CreatedFrom, or from Deserialize.
 */
#include "progress/MissionBase.h"

#include "platform/core/Random.h"
#include "progress/BarrierJumpMission.h"
#include "progress/MultiplierMission.h"
#include "progress/PickupMission.h"
#include "progress/SaveReader.h"
#include "progress/SaveWriter.h"
#include "progress/SingleRunMission.h"
#include "progress/SlidingMission.h"

#include <climits>
#include <cmath>

namespace game
{

std::unique_ptr<MissionBase> MissionBase::GetNewMissionFromType(MissionType type)
{
    switch (type)
    {
    case MissionType::SINGLE_RUN:
        return std::make_unique<SingleRunMission>();
    case MissionType::PICKUP:
        return std::make_unique<PickupMission>();
    case MissionType::OBSTACLE_JUMP:
        return std::make_unique<BarrierJumpMission>();
    case MissionType::SLIDING:
        return std::make_unique<SlidingMission>();
    case MissionType::MULTIPLIER:
        return std::make_unique<MultiplierMission>();
    case MissionType::MAX:
        // Ends in null, as does a number that names no kind; PlayerData::Parse relies on that to
        // reject a record.
        break;
    }
    return nullptr;
}

void MissionBase::RunStart(TrackManager&) {}

void MissionBase::Update(TrackManager&) {}

void MissionBase::Serialize(SaveWriter& writer) const
{
    // Deserialize reads in this same order, so the two must change together.
    writer.WriteFloat(progress);
    writer.WriteFloat(max);
    writer.WriteInt32(reward);
}

void MissionBase::Deserialize(SaveReader& reader)
{
    progress = reader.ReadFloat("mission progress");
    max = reader.ReadFloat("mission target");
    reward = reader.ReadInt32("mission reward");
}

void MissionBase::CreatedFrom(const float (&targets)[4])
{
    // The upper bound is exclusive. Index 2 of {3, 5, 8, 10} gives max 8 and reward 3.
    int index = platform::Random::Range(0, 4);
    max = targets[index];
    reward = index + 1;
    progress = 0.0f;
}

int MissionBase::maxAsInt() const
{
    // NaN fails both comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(max))
        return 0;
    // INT_MAX becomes 2147483648 as a float, one more than an int holds, so the test has to
    // include equality.
    if (max >= static_cast<float>(INT_MAX))
        return INT_MAX;
    if (max <= static_cast<float>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(max);
}

} // namespace game
