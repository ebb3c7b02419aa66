#pragma once
#include "consumables/ConsumableType.h"
#include "progress/HighscoreEntry.h"
#include "progress/MissionBase.h"

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform
{
class StaticReset;
}

namespace game
{

class FileSystem;
class SaveReader;
class TrackManager;

// Currency, stock and rank grow by additions that stop at the largest value instead of wrapping.
inline int32_t SaturatingAdd(int32_t value, int32_t amount)
{
    int32_t sum = 0;
    if (!__builtin_add_overflow(value, amount, &sum))
        return sum;
    return amount > 0 ? std::numeric_limits<int32_t>::max() : std::numeric_limits<int32_t>::min();
}

// The player's whole persistent profile, one per process, kept in save.bin in the persistent data folder.
class PlayerData
{
public:
    static constexpr int32_t s_Version = 12; // the file version Save writes
    // Far above any real profile; a larger save file is damage and is never read.
    static constexpr size_t k_MaxSaveSize = 1 << 20;

    std::string saveFile;
    int32_t coins = 0;
    int32_t premium = 0;
    std::map<ConsumableType, int32_t> consumables; // a kind whose count drops to 0 is removed
    std::vector<std::string> characters;
    int32_t usedCharacter = 0;
    int32_t usedAccessory = -1;                    // -1: none; never stored in the file
    std::vector<std::string> characterAccessories; // "character:accessory"
    std::vector<std::string> themes;
    int32_t usedTheme = 0;
    std::vector<HighscoreEntry> highscores; // best first, at most 10
    std::vector<std::unique_ptr<MissionBase>> missions;
    std::string previousName = "Rusty Paws";
    bool licenceAccepted = false;
    bool tutorialDone = false;
    // The lowest float means "never set": the music player then stores the mixer's levels.
    float masterVolume = std::numeric_limits<float>::lowest();
    float musicVolume = std::numeric_limits<float>::lowest();
    float masterSFXVolume = std::numeric_limits<float>::lowest();
    int32_t ftueLevel = 0;
    int32_t rank = 0;

    // None before the first Create.
    static PlayerData* instance() { return s_Instance.get(); }
    // Makes the instance on first use, then always reloads it from disk, discarding unsaved changes.
    static void Create();
    // Resets the instance to a new profile (keeping scores, name, flags and volumes) and saves it.
    static void NewSave();

    // Where every file access goes; the real files unless a test or the fuzzer sets another.
    static void SetFileSystem(std::shared_ptr<FileSystem> fileSystem);
    static FileSystem& fileSystem() { return *s_FileSystem; }

    // Loads saveFile; a damaged file is set aside, then the .tmp of an interrupted save and the backup are
    // tried before a new profile is made. A file too old to read is kept as .old.
    void Read();
    // Writes the whole profile crash-safe; false (and logged) when it did not reach storage. In the browser
    // it is done once the folder's copy is stored, after the call: platform::FolderStore tells when.
    bool Save();

    void Consume(ConsumableType type);
    void Add(ConsumableType type);
    void AddCharacter(const std::string& name) { characters.push_back(name); }
    void AddTheme(const std::string& theme) { themes.push_back(theme); }
    void AddAccessory(const std::string& name) { characterAccessories.push_back(name); }

    void CheckMissionsCount();
    void AddMission();
    void StartRunMissions(TrackManager& manager);
    void UpdateMissions(TrackManager& manager);
    bool AnyMissionComplete() const;
    // Pays the reward and replaces the mission; a mission the profile does not hold is ignored.
    void ClaimMission(const MissionBase& mission);

    int GetScorePlace(int32_t score) const;
    // Not saved here; the caller saves.
    void InsertScore(int32_t score, const std::string& name);

private:
    enum class LoadResult
    {
        LOADED,
        MISSING,
        DAMAGED,
        TOO_OLD,
    };

    // Reads one file into this profile; otherwise `reason` says why and the profile is untouched.
    LoadResult Load(const std::string& path, std::string& reason);
    // The steps of NewSave, on this profile.
    void ResetToNew();
    // Fills this profile from the file's bytes; untouched on damage, with the reason in the reader.
    bool Parse(SaveReader& reader, int32_t& version);
    std::vector<uint8_t> Encode() const;
    void Encode(SaveWriter& writer) const;
    // The paths Save uses besides saveFile, worked out again only when saveFile changes.
    void UpdateSavePaths();

    std::vector<uint8_t> m_SaveBuffer;
    // saveFile read back cleanly or was written by Save: only then may it become the backup.
    bool m_SaveFileClean = false;
    std::string m_SavePathsFor, m_TempFile, m_BackupFile, m_SaveFolder;

    static std::unique_ptr<PlayerData> s_Instance;
    static std::shared_ptr<FileSystem> s_FileSystem;
    static platform::StaticReset s_Reset;
};

} // namespace game
