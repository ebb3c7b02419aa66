/*
 * Holds the player's profile as one shared instance and keeps it in storage across crashes. Create
 * makes the instance and either reads the stored profile or starts a new one; Read goes through
 * Load and Parse for each candidate file. Parse and Encode must agree on the order of the fields.
 * Power-up changes and claims end in Save, which writes a .tmp and swaps it in by renames, while
 * AddMission and InsertScore change memory only and leave saving to the caller.
 */
#include "progress/PlayerData.h"

#include "character/CharacterDatabase.h"
#include "game_flow/CoroutineHandler.h"
#include "track/ThemeDatabase.h"

#include "platform/app/FolderStore.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/StaticReset.h"
#include "progress/FileSystem.h"
#include "progress/PosixFileSystem.h"
#include "progress/SaveReader.h"
#include "progress/SaveWriter.h"

#include <algorithm>
#include <fmt/format.h>

namespace game
{

std::unique_ptr<PlayerData> PlayerData::s_Instance;
std::shared_ptr<FileSystem> PlayerData::s_FileSystem = std::make_shared<PosixFileSystem>();

// A fresh application starts with no profile and the real files.
platform::StaticReset PlayerData::s_Reset(
    []
    {
        s_Instance.reset();
        SetFileSystem(nullptr);
    });

namespace
{
constexpr const char* k_TempSuffix = ".tmp";
constexpr const char* k_BackupSuffix = ".bak";
constexpr const char* k_DamagedSuffix = ".damaged";
constexpr const char* k_OldSuffix = ".old";
constexpr size_t k_MaxHighscores = 10;
constexpr size_t k_MissionCount = 2;

// Smallest encoded element of each list, so a count can be checked against the bytes left.
constexpr size_t k_MinConsumableSize = 8;
constexpr size_t k_MinStringSize = 1;
// At least one byte for the name and four for the score.
constexpr size_t k_MinHighscoreSize = 5;
// Four fields of four bytes: kind, progress, max and reward.
constexpr size_t k_MinMissionSize = 16;

std::string FileName(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// For example, a/b/save.bin gives a/b, /save.bin gives / and a bare save.bin gives the current
// folder.
std::string Folder(const std::string& path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to)
{
    // The search resumes behind the inserted text, so a replacement is not scanned again. from
    // must not be empty, as an empty string is found at every position.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

void ReadStrings(SaveReader& reader, std::vector<std::string>& into, const char* what)
{
    into.clear();
    int32_t count = reader.ReadCount(what, k_MinStringSize);
    // Stops at the first failed read; the caller has to test ok() before it uses the list.
    for (int32_t i = 0; i < count && reader.ok(); ++i)
        into.push_back(reader.ReadString(what));
}

void WriteStrings(SaveWriter& writer, const std::vector<std::string>& strings)
{
    writer.WriteInt32(static_cast<int32_t>(strings.size()));
    for (const std::string& text : strings)
        writer.WriteString(text);
}
} // namespace

void PlayerData::SetFileSystem(std::shared_ptr<FileSystem> fileSystem)
{
    // Null brings back the real files.
    s_FileSystem = fileSystem ? std::move(fileSystem) : std::make_shared<PosixFileSystem>();
}

void PlayerData::Create()
{
    // The databases start loading only along with a new instance; a later Create keeps the
    // instance and reads its file again.
    if (!s_Instance)
    {
        s_Instance = std::make_unique<PlayerData>();
        CoroutineHandler::StartStaticCoroutine(CharacterDatabase::LoadDatabase());
        CoroutineHandler::StartStaticCoroutine(ThemeDatabase::LoadDatabase());
    }
    PlayerData& data = *s_Instance;
    // Set before anything is read or saved, since the .tmp and .bak names derive from it.
    data.saveFile = platform::Application::persistentDataPath() + "/save.bin";
    // A backup or a .tmp alone means a crash between the two renames of Save: Read takes it.
    if (fileSystem().Exists(data.saveFile) || fileSystem().Exists(data.saveFile + k_BackupSuffix) ||
        fileSystem().Exists(data.saveFile + k_TempSuffix))
        data.Read();
    else
        NewSave();
    // A loaded profile can hold fewer than two missions; those added here reach storage with the
    // next save.
    data.CheckMissionsCount();
}

void PlayerData::NewSave()
{
    if (s_Instance)
        s_Instance->ResetToNew();
}

// Puts the starting values in place and saves them at once. Highscores, the previous name, the
// volumes and the licence and tutorial flags are not touched, so they carry over.
void PlayerData::ResetToNew()
{
    characters.clear();
    themes.clear();
    missions.clear();
    characterAccessories.clear();
    consumables.clear();
    usedTheme = 0;
    usedCharacter = 0;
    usedAccessory = -1;
    coins = 0;
    premium = 0;
    characters.push_back("Rusty Paws");
    themes.push_back("Day");
    ftueLevel = 0;
    rank = 0;
    // Comes before the save, so the new file already holds its missions.
    CheckMissionsCount();
    Save();
}

// Takes the first file that loads, in the order save.bin, .tmp, .bak, and starts a new profile if
// none does. A save.bin that is too old ends the search at once, while a damaged one is renamed
// out of the way and the search goes on.
void PlayerData::Read()
{
    // Matters where nothing loads: the save made by ResetToNew then does not turn a bad file into
    // the backup.
    m_SaveFileClean = false;
    std::string reason;
    switch (Load(saveFile, reason))
    {
    case LoadResult::LOADED:
        // Set after Load, because a successful Parse assigns over the whole object.
        m_SaveFileClean = true;
        return;
    case LoadResult::TOO_OLD:
    {
        // Kept aside, so the reset profile's saves cannot push the backup out with it.
        std::string old = saveFile + k_OldSuffix;
        bool kept = fileSystem().Rename(saveFile, old);
        platform::Log::Warning(fmt::format("Save file too old to read ({}); starting a new profile, the old file {}",
                                           reason, kept ? "kept as " + FileName(old) : "left in place"));
        ResetToNew();
        return;
    }
    case LoadResult::DAMAGED:
    {
        std::string damaged = saveFile + k_DamagedSuffix;
        if (fileSystem().Rename(saveFile, damaged))
            platform::Log::Warning(
                fmt::format("Save file damaged ({}); set aside as {}", reason, FileName(damaged)));
        else
            platform::Log::Warning(fmt::format("Save file damaged ({}); could not set it aside", reason));
        break;
    }
    case LoadResult::MISSING:
        break;
    }

    // A crash between the two renames of Save leaves the newest complete profile in the .tmp; a damaged
    // .tmp is a save that never completed, and the next save overwrites it.
    std::string temp = saveFile + k_TempSuffix;
    if (Load(temp, reason) == LoadResult::LOADED)
    {
        // If this rename fails the profile is loaded all the same, but the flag is false and the
        // next save replaces save.bin without keeping it as the backup.
        m_SaveFileClean = fileSystem().Rename(temp, saveFile);
        platform::Log::Warning(fmt::format("Profile loaded from {}, the save that was interrupted", FileName(temp)));
        return;
    }

    std::string backup = saveFile + k_BackupSuffix;
    switch (Load(backup, reason))
    {
    case LoadResult::LOADED:
        platform::Log::Warning(fmt::format("Profile loaded from {}", FileName(backup)));
        return;
    case LoadResult::TOO_OLD:
        platform::Log::Warning(fmt::format("Save backup too old to read ({}); starting a new profile", reason));
        break;
    case LoadResult::DAMAGED:
        platform::Log::Warning(fmt::format("Save backup damaged ({}); starting a new profile", reason));
        break;
    case LoadResult::MISSING:
        break;
    }
    ResetToNew();
}

// Turns the result of the read and of Parse into one LoadResult. reason is set for DAMAGED and
// TOO_OLD only, and the profile changes only on LOADED.
PlayerData::LoadResult PlayerData::Load(const std::string& path, std::string& reason)
{
    std::vector<uint8_t> bytes;
    switch (fileSystem().ReadAll(path, bytes, k_MaxSaveSize))
    {
    case FileSystem::ReadResult::READ:
        break;
    case FileSystem::ReadResult::MISSING:
        return LoadResult::MISSING;
    case FileSystem::ReadResult::NOT_A_FILE:
        reason = "not a regular file";
        return LoadResult::DAMAGED;
    case FileSystem::ReadResult::TOO_LARGE:
        reason = fmt::format("larger than {} bytes, more than any profile", k_MaxSaveSize);
        return LoadResult::DAMAGED;
    }
    SaveReader reader(bytes);
    int32_t version = 0;
    if (Parse(reader, version))
        return LoadResult::LOADED;
    // Parse returns false with the reader still ok only for versions 1 to 5, which tells an old
    // file from a broken one.
    if (reader.ok())
    {
        reason = fmt::format("version {}", version);
        return LoadResult::TOO_OLD;
    }
    reason = reader.error();
    return LoadResult::DAMAGED;
}

// Reads the fields in the order Encode writes them, and either accepts the whole file or returns
// false with the profile as it was. A version 9 file, for instance, brings the name, the licence
// flag and the volumes, while ftueLevel, rank and tutorialDone keep their current values.
bool PlayerData::Parse(SaveReader& reader, int32_t& version)
{
    version = reader.ReadInt32("version");
    if (reader.ok() && version <= 0)
        reader.Fail(fmt::format("version {} is no version", version), 0);
    if (!reader.ok() || version <= 5)
        return false;
    // A file with a higher version is read by the current layout, and whatever follows the known
    // fields is not looked at.
    version = std::min(version, s_Version);

    // Read into a copy so a damaged file leaves this profile as it was; fields the version lacks keep
    // their current values.
    PlayerData read;
    read.previousName = previousName;
    read.licenceAccepted = licenceAccepted;
    read.tutorialDone = tutorialDone;
    read.masterVolume = masterVolume;
    read.musicVolume = musicVolume;
    read.masterSFXVolume = masterSFXVolume;
    read.ftueLevel = ftueLevel;
    read.rank = rank;

    read.coins = reader.ReadInt32("coins");

    int32_t consumableCount = reader.ReadCount("power-ups", k_MinConsumableSize);
    for (int32_t i = 0; i < consumableCount && reader.ok(); ++i)
    {
        // Taken before the entry is read, so an error points at its start.
        size_t at = reader.position();
        auto type = static_cast<ConsumableType>(reader.ReadInt32("power-up kind"));
        int32_t count = reader.ReadInt32("power-up count");
        // emplace refuses a kind already in the map, so a repeated kind is an error and not a
        // silent choice between two counts.
        if (reader.ok() && !read.consumables.emplace(type, count).second)
            reader.Fail(fmt::format("power-up kind {} listed twice", static_cast<int32_t>(type)), at);
    }

    ReadStrings(reader, read.characters, "characters");
    if (version <= 10)
    {
        for (std::string& name : read.characters)
            ReplaceAll(name, "Racoon", "Raccoon");
    }
    read.usedCharacter = reader.ReadInt32("usedCharacter");
    ReadStrings(reader, read.characterAccessories, "characterAccessories");
    ReadStrings(reader, read.themes, "themes");
    read.usedTheme = reader.ReadInt32("usedTheme");
    read.premium = reader.ReadInt32("premium");

    int32_t scoreCount = reader.ReadCount("highscores", k_MinHighscoreSize);
    for (int32_t i = 0; i < scoreCount && reader.ok(); ++i)
    {
        HighscoreEntry entry;
        entry.name = reader.ReadString("highscore name");
        entry.score = reader.ReadInt32("highscore score");
        read.highscores.push_back(std::move(entry));
    }

    int32_t missionCount = reader.ReadCount("missions", k_MinMissionSize);
    for (int32_t i = 0; i < missionCount && reader.ok(); ++i)
    {
        size_t at = reader.position();
        int32_t kind = reader.ReadInt32("mission kind");
        auto mission = MissionBase::GetNewMissionFromType(static_cast<MissionBase::MissionType>(kind));
        // Tested before the mission, so a read that failed is not reported as an unknown kind.
        if (!reader.ok())
            break;
        if (!mission)
        {
            reader.Fail(fmt::format("mission kind {} outside 0 to 4", kind), at);
            break;
        }
        mission->Deserialize(reader);
        read.missions.push_back(std::move(mission));
    }

    // From here on a field is read only if the file's version has it. A version 7 file ends after
    // previousName, and reading further would reject it.
    if (version >= 7)
        read.previousName = reader.ReadString("previousName");
    if (version >= 8)
        read.licenceAccepted = reader.ReadBool("licenceAccepted");
    if (version >= 9)
    {
        read.masterVolume = reader.ReadFloat("masterVolume");
        read.musicVolume = reader.ReadFloat("musicVolume");
        read.masterSFXVolume = reader.ReadFloat("masterSFXVolume");
    }
    if (version >= 10)
    {
        read.ftueLevel = reader.ReadInt32("ftueLevel");
        read.rank = reader.ReadInt32("rank");
    }
    if (version >= 12)
        read.tutorialDone = reader.ReadBool("tutorialDone");
    if (!reader.ok())
        return false;

    // Counts only grow by saturating additions, so a negative one was put there by something else.
    auto notNegative = [](int32_t& count, const char* what)
    {
        if (count >= 0)
            return;
        platform::Log::Warning(fmt::format("Save file holds {} {}; taken as 0", count, what));
        count = 0;
    };
    notNegative(read.coins, "coins");
    notNegative(read.premium, "premium");
    notNegative(read.rank, "as rank");
    for (auto it = read.consumables.begin(); it != read.consumables.end();)
    {
        int32_t count = it->second;
        notNegative(count, "of a power-up");
        // Drops entries with nothing left, as Consume does: a stored -3 becomes 0 and is erased,
        // while a 2 stays.
        it = count > 0 ? std::next(it) : read.consumables.erase(it);
    }
    for (const auto& mission : read.missions)
        notNegative(mission->reward, "as a mission's reward");

    // The file holds neither the path nor the accessory choice.
    read.saveFile = std::move(saveFile);
    read.usedAccessory = usedAccessory;
    *this = std::move(read);
    return true;
}

std::vector<uint8_t> PlayerData::Encode() const
{
    SaveWriter writer;
    Encode(writer);
    return writer.Take();
}

// Writes the current layout. A new field belongs at the end, with s_Version raised and a matching
// version test in Parse; otherwise files already stored no longer line up with what Parse reads.
void PlayerData::Encode(SaveWriter& writer) const
{
    writer.WriteInt32(s_Version);
    writer.WriteInt32(coins);
    writer.WriteInt32(static_cast<int32_t>(consumables.size()));
    for (const auto& [type, count] : consumables)
    {
        writer.WriteInt32(static_cast<int32_t>(type));
        writer.WriteInt32(count);
    }
    WriteStrings(writer, characters);
    writer.WriteInt32(usedCharacter);
    WriteStrings(writer, characterAccessories);
    WriteStrings(writer, themes);
    writer.WriteInt32(usedTheme);
    writer.WriteInt32(premium);
    writer.WriteInt32(static_cast<int32_t>(highscores.size()));
    for (const HighscoreEntry& entry : highscores)
    {
        writer.WriteString(entry.name);
        writer.WriteInt32(entry.score);
    }
    writer.WriteInt32(static_cast<int32_t>(missions.size()));
    for (const auto& mission : missions)
    {
        // The kind goes first because Parse has to make the right mission object before
        // Deserialize can fill it.
        writer.WriteInt32(static_cast<int32_t>(mission->GetMissionType()));
        mission->Serialize(writer);
    }
    writer.WriteString(previousName);
    writer.WriteBool(licenceAccepted);
    writer.WriteFloat(masterVolume);
    writer.WriteFloat(musicVolume);
    writer.WriteFloat(masterSFXVolume);
    writer.WriteInt32(ftueLevel);
    writer.WriteInt32(rank);
    writer.WriteBool(tutorialDone);
}

void PlayerData::UpdateSavePaths()
{
    // The second test covers a first call with an empty saveFile, which would match the empty key.
    // Once built, m_TempFile holds at least the suffix.
    if (m_SavePathsFor == saveFile && !m_TempFile.empty())
        return;
    m_SavePathsFor = saveFile;
    m_TempFile = saveFile + k_TempSuffix;
    m_BackupFile = saveFile + k_BackupSuffix;
    m_SaveFolder = Folder(saveFile);
}

// Writes, syncs and closes the .tmp, renames save.bin to .bak and .tmp to save.bin, then syncs the
// folder; true means all of it worked. By MemoryFileSystem's count a save that keeps a backup
// takes 7 steps. A crash at step 6 leaves the .bak and a complete .tmp, and Read then takes the
// .tmp.
bool PlayerData::Save()
{
    FileSystem& fs = fileSystem();
    // Saves happen during runs (a new rank), so the paths and the buffer are kept between saves.
    UpdateSavePaths();
    const std::string& temp = m_TempFile;
    const std::string& backup = m_BackupFile;
    auto fail = [&](const std::string& what)
    {
        platform::Log::Warning(fmt::format("Save failed ({}); {} is unchanged", what, FileName(saveFile)));
        return false;
    };

    // The new content is complete on storage before save.bin is touched, so a crash at any step
    // leaves either the old file (as save.bin or save.bin.bak) or the new one.
    SaveWriter writer(std::move(m_SaveBuffer));
    Encode(writer);
    // Taken back at once, so the failing returns below keep the buffer too.
    m_SaveBuffer = writer.Take();
    const std::vector<uint8_t>& bytes = m_SaveBuffer;
    FileSystem::Handle file = fs.OpenForWrite(temp);
    if (file == FileSystem::k_NoHandle)
        return fail("could not create " + FileName(temp));
    bool written = fs.Write(file, bytes) && fs.Sync(file);
    // Runs even after a failed write, so the handle is not left open.
    bool closed = fs.Close(file);
    if (!written || !closed)
    {
        fs.Remove(temp);
        return fail("could not write " + FileName(temp));
    }
    // A file that did not read back cleanly never becomes the backup: it is replaced outright.
    bool keepAsBackup = m_SaveFileClean && fs.Exists(saveFile);
    if (keepAsBackup && !fs.Rename(saveFile, backup))
    {
        fs.Remove(temp);
        return fail("could not keep the previous file as " + FileName(backup));
    }
    if (!fs.Rename(temp, saveFile))
    {
        // The previous file was renamed away just above, so it gets its name back.
        if (keepAsBackup)
            fs.Rename(backup, saveFile);
        return fail("could not replace it with " + FileName(temp));
    }
    m_SaveFileClean = true;
    // save.bin is already the new file at this point; a failure here means only that the renames
    // may not survive a crash.
    if (!fs.SyncFolder(m_SaveFolder))
    {
        platform::Log::Warning(fmt::format("Saved {}, but could not flush its folder", FileName(saveFile)));
        return false;
    }
    // In the browser the folder is only the page's until its copy is stored; the store ends later.
    platform::FolderStore::Request(m_SaveFolder);
    return true;
}

void PlayerData::Consume(ConsumableType type)
{
    auto found = consumables.find(type);
    if (found == consumables.end())
        return;
    // A count of 1 drops to 0 and takes its entry with it, so no used-up kind stays in the map. A
    // kind not held returns above without a save.
    if (--found->second <= 0)
        consumables.erase(found);
    Save();
}

void PlayerData::Add(ConsumableType type)
{
    // A kind not held yet is created with 0 and becomes 1.
    int32_t& count = consumables[type];
    count = SaturatingAdd(count, 1);
    Save();
}

void PlayerData::CheckMissionsCount()
{
    // Only tops up, so a third mission is left alone.
    while (missions.size() < k_MissionCount)
        AddMission();
}

void PlayerData::AddMission()
{
    // The upper bound is exclusive, so the draw gives 0 to 4. MAX must not come up, as it yields
    // null and the mission is used unchecked below.
    auto type = static_cast<MissionBase::MissionType>(
        platform::Random::Range(0, static_cast<int>(MissionBase::MissionType::MAX)));
    std::unique_ptr<MissionBase> mission = MissionBase::GetNewMissionFromType(type);
    mission->Created();
    missions.push_back(std::move(mission));
}

void PlayerData::StartRunMissions(TrackManager& manager)
{
    // Has to run before the first UpdateMissions of a run: PickupMission, for one, would otherwise
    // measure the new coins against the last run's total.
    for (const auto& mission : missions)
        mission->RunStart(manager);
}

void PlayerData::UpdateMissions(TrackManager& manager)
{
    for (const auto& mission : missions)
        mission->Update(manager);
}

bool PlayerData::AnyMissionComplete() const
{
    return std::any_of(missions.begin(), missions.end(),
                       [](const auto& mission) { return mission->isComplete(); });
}

// Finds the mission by address, pays its reward and lets CheckMissionsCount append a new one if
// fewer than two remain. Completeness is not tested here; MissionEntry offers the claim only on a
// complete mission.
void PlayerData::ClaimMission(const MissionBase& mission)
{
    auto found = std::find_if(missions.begin(), missions.end(),
                              [&](const auto& owned) { return owned.get() == &mission; });
    // Only a mission the profile holds can pay.
    if (found == missions.end())
        return;
    premium = SaturatingAdd(premium, (*found)->reward);
    // Destroys the mission, so the reward has to be read before this and the parameter not used
    // after it.
    missions.erase(found);
    CheckMissionsCount();
    Save();
}

// Binary search over scores sorted from high to low, giving the index at which score would be
// inserted. For 600 in {900, 500, 200} it probes 500 and moves up, probes 900 and moves down, and
// returns 1. An equal score returns its own index, so the newcomer goes above it; an empty table
// gives 0 and a score below all others gives the size.
int PlayerData::GetScorePlace(int32_t score) const
{
    int lower = 0;
    int upper = static_cast<int>(highscores.size()) - 1;
    while (lower <= upper)
    {
        int probe = lower + (upper - lower) / 2;
        int32_t probed = highscores[static_cast<size_t>(probe)].score;
        if (probed == score)
            return probe;
        if (probed > score)
            lower = probe + 1;
        else
            upper = probe - 1;
    }
    return lower;
}

void PlayerData::InsertScore(int32_t score, const std::string& name)
{
    // Inserting at the found place keeps the table sorted, which the search depends on. With ten
    // better scores stored, a new one lands at index 10 and the loop below removes it again.
    highscores.insert(highscores.begin() + GetScorePlace(score), HighscoreEntry{name, score});
    while (highscores.size() > k_MaxHighscores)
        highscores.pop_back();
}

} // namespace game
