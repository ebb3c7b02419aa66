#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace game
{

class TrackManager;
class SaveReader;
class SaveWriter;

// A goal the player carries from run to run, with a target, the progress so far and a premium reward.
class MissionBase
{
public:
    // Stored in the save file in front of each mission record.
    enum class MissionType : int32_t
    {
        SINGLE_RUN = 0,
        PICKUP = 1,
        OBSTACLE_JUMP = 2,
        SLIDING = 3,
        MULTIPLIER = 4,
        MAX = 5,
    };

    virtual ~MissionBase() = default;

    float progress = 0.0f; // never capped at max
    float max = 0.0f;
    int32_t reward = 0;

    bool isComplete() const { return progress / max >= 1.0f; }

    // A fresh mission of the kind, all values 0; none for a value outside SINGLE_RUN to MULTIPLIER.
    static std::unique_ptr<MissionBase> GetNewMissionFromType(MissionType type);

    virtual bool HaveProgressBar() const { return true; }
    // Draws the target and its reward; only for a mission that did not come from the save file.
    virtual void Created() = 0;
    virtual MissionType GetMissionType() const = 0;
    virtual std::string GetMissionDesc() const = 0;
    // At the start of every run, the tutorial run included.
    virtual void RunStart(TrackManager& manager);
    // On every frame in which the track moves, outside the tutorial run.
    virtual void Update(TrackManager& manager);

    // The mission record: progress, max, reward. The kind is written by the caller in front of it.
    void Serialize(SaveWriter& writer) const;
    void Deserialize(SaveReader& reader);

protected:
    // max = targets[i], reward = i + 1 for an index i drawn from 0 to 3.
    void CreatedFrom(const float (&targets)[4]);
    // max as a whole number for the texts; saturates where a damaged file holds a value no int can.
    int maxAsInt() const;
};

} // namespace game
