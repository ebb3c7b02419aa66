/*
 * Pins down the save format and what loading does with files that are old, new, cut short or
 * damaged. MakeFullFile() builds a reference file and records where each field ends, and most
 * tests cut or patch it at those offsets, write it as save.bin and call Create(). The outcome is
 * read from three places: the profile, the files left beside save.bin (.bak, .old, .damaged) and
 * the captured warnings. The offsets, the expected values and the field order of the format depend
 * on each other and have to change together.
 */
#include "progress/SaveFixture.h"

#include "progress/PickupMission.h"
#include "progress/PlayerData.h"

#include "platform/core/Bits.h"
#include <functional>
#include <limits>
#include <sys/stat.h>

using game::ConsumableType;
using game::MissionBase;
using game::PlayerData;
using platform::Log;
using platform::LogLevel;
using MissionType = MissionBase::MissionType;

namespace
{

// The bit pattern of the lowest finite float, which is the volume a new profile starts with.
constexpr uint32_t k_LowestFloatBits = 0xFF7FFFFF;

// Joins the captured log lines, so a failed check on a warning shows what was logged instead.
std::string LogText()
{
    std::string text;
    for (const auto& line : Log::Captured())
        text += line.text + "\n";
    return text;
}

// A file holding all nineteen fields whatever its version; ends[n] is the offset after field n.
struct FullFile
{
    fixture::Bytes bytes;
    // Counted from 1 like the fields, with ends[0] left at 0. Field n therefore starts at ends[n -
    // 1]: the coins, field 2, take bytes 4 to 7.
    size_t ends[20] = {};
};

// Writes the fields in file order and notes the offset after each. The version changes only the
// first four bytes, so a file marked 6 still carries the later fields and shows whether the loader
// stops where it should.
FullFile MakeFullFile(int32_t version, const std::string& character = "Racoon")
{
    FullFile file;
    fixture::Bytes& b = file.bytes;
    b.Int32(version);
    file.ends[1] = b.size();
    b.Int32(1234);
    file.ends[2] = b.size();
    b.Int32(2).Int32(1).Int32(3).Int32(4).Int32(1); // COIN_MAG x3, EXTRALIFE x1
    file.ends[3] = b.size();
    // A string is a length prefix followed by its bytes, so "Rusty Paws" takes 1 + 10 bytes.
    // Several damage cases count on this.
    b.Int32(2).String("Rusty Paws").String(character);
    file.ends[4] = b.size();
    b.Int32(1);
    file.ends[5] = b.size();
    // Uses the same spelling as the character name, to show that the migration leaves accessories
    // alone.
    b.Int32(1).String("Racoon:Hat");
    file.ends[6] = b.size();
    b.Int32(2).String("Day").String("Night");
    file.ends[7] = b.size();
    b.Int32(1);
    file.ends[8] = b.size();
    b.Int32(56);
    file.ends[9] = b.size();
    b.Int32(2).String("Ann").Int32(900).String("Bob").Int32(300);
    file.ends[10] = b.size();
    // After the count come 16 bytes for each mission: kind, progress, target and reward. The kind
    // stands in front of the record that the mission itself reads.
    b.Int32(2).Int32(1).Float(120.5f).Float(2000.0f).Int32(2).Int32(4).Float(3.0f).Float(8.0f).Int32(3);
    file.ends[11] = b.size();
    b.String("Zed");
    file.ends[12] = b.size();
    b.Byte(7); // any non-zero byte is true
    file.ends[13] = b.size();
    b.Float(-10.0f);
    file.ends[14] = b.size();
    b.Float(-20.5f);
    file.ends[15] = b.size();
    b.Float(-3.0f);
    file.ends[16] = b.size();
    b.Int32(2);
    file.ends[17] = b.size();
    b.Int32(4);
    file.ends[18] = b.size();
    b.Byte(1);
    file.ends[19] = b.size();
    return file;
}

std::vector<uint8_t> Cut(const fixture::Bytes& bytes, size_t length)
{
    // The length must not exceed the size of the data, since the iterator is moved without a
    // check.
    return {bytes.data.begin(), bytes.data.begin() + static_cast<std::ptrdiff_t>(length)};
}

class SaveFile : public fixture::SaveTest
{
protected:
    // A profile already in memory whose fields 12 to 19 hold values no fixture file holds.
    PlayerData& MarkedProfile()
    {
        // Create() reloads into an existing instance, so the returned reference still holds after
        // the test calls Create() again. A mark that survives that call shows a field the loader
        // did not touch.
        PlayerData::Create();
        PlayerData& data = *PlayerData::instance();
        data.previousName = "Kept";
        data.licenceAccepted = false;
        data.masterVolume = data.musicVolume = data.masterSFXVolume = 1.5f;
        data.ftueLevel = 9;
        data.rank = 9;
        data.tutorialDone = false;
        return data;
    }

    // Checks the fields that each readable version holds and loads alike. The characters are left
    // out because their spelling depends on the version. A failed ASSERT here ends only this
    // helper, not the calling test.
    void ExpectCommonFields(const PlayerData& data)
    {
        EXPECT_EQ(data.coins, 1234);
        EXPECT_EQ(data.consumables, (std::map<ConsumableType, int32_t>{{ConsumableType::COIN_MAG, 3},
                                                                       {ConsumableType::EXTRALIFE, 1}}));
        EXPECT_EQ(data.usedCharacter, 1);
        EXPECT_EQ(data.characterAccessories, std::vector<std::string>{"Racoon:Hat"});
        EXPECT_EQ(data.themes, (std::vector<std::string>{"Day", "Night"}));
        EXPECT_EQ(data.usedTheme, 1);
        EXPECT_EQ(data.premium, 56);
        ASSERT_EQ(data.highscores.size(), 2u);
        EXPECT_EQ(data.highscores[0].name, "Ann");
        EXPECT_EQ(data.highscores[0].score, 900);
        EXPECT_EQ(data.highscores[1].name, "Bob");
        EXPECT_EQ(data.highscores[1].score, 300);
        ASSERT_EQ(data.missions.size(), 2u);
        EXPECT_EQ(data.missions[0]->GetMissionType(), MissionType::PICKUP);
        EXPECT_EQ(data.missions[0]->progress, 120.5f);
        EXPECT_EQ(data.missions[0]->max, 2000.0f);
        EXPECT_EQ(data.missions[0]->reward, 2);
        EXPECT_EQ(data.missions[1]->GetMissionType(), MissionType::MULTIPLIER);
        EXPECT_EQ(data.missions[1]->reward, 3);
    }
};

struct VersionCase
{
    int32_t version;
    int lastField;         // the last field this version holds
    const char* character; // "Racoon" as loaded
};

// Found by GoogleTest through its name, so a failure names the version instead of dumping the
// bytes of the struct.
void PrintTo(const VersionCase& c, std::ostream* out)
{
    *out << "version " << c.version;
}

class SaveFileVersions : public SaveFile, public ::testing::WithParamInterface<VersionCase>
{
};

TEST_P(SaveFileVersions, ReadsTheFieldsOfItsVersionWithOrWithoutLaterBytes)
{
    const VersionCase& c = GetParam();
    FullFile full = MakeFullFile(c.version);
    for (bool exact : {true, false})
    {
        SCOPED_TRACE(exact ? "file ends after its last field" : "file holds every field");
        PlayerData& data = MarkedProfile();
        // Comes after MarkedProfile(), whose own Create() would otherwise read this file or write
        // one first. In the exact case nothing follows the last field, so reading one field too
        // many ends in an error; in the other case it would change a mark.
        WriteFile("save.bin", exact ? Cut(full.bytes, full.ends[c.lastField]) : full.bytes.data);
        PlayerData::Create();

        ExpectCommonFields(data);
        EXPECT_EQ(data.characters, (std::vector<std::string>{"Rusty Paws", c.character}));
        EXPECT_EQ(data.previousName, c.lastField >= 12 ? "Zed" : "Kept");
        EXPECT_EQ(data.licenceAccepted, c.lastField >= 13);
        // The three volumes came together: version 8 ends at field 13 and version 9 at field 16. A
        // profile therefore has either all of them from the file or none.
        EXPECT_EQ(data.masterVolume, c.lastField >= 16 ? -10.0f : 1.5f);
        EXPECT_EQ(data.musicVolume, c.lastField >= 16 ? -20.5f : 1.5f);
        EXPECT_EQ(data.masterSFXVolume, c.lastField >= 16 ? -3.0f : 1.5f);
        EXPECT_EQ(data.ftueLevel, c.lastField >= 18 ? 2 : 9);
        EXPECT_EQ(data.rank, c.lastField >= 18 ? 4 : 9);
        EXPECT_EQ(data.tutorialDone, c.lastField >= 19);
        // Neither a shorter old file nor extra bytes at the end count as damage.
        EXPECT_EQ(Log::Count(LogLevel::WARNING), 0);
        EXPECT_FALSE(Has("save.bin.damaged"));
    }
}

// Version 6 is the oldest that is read. Versions 10 and 11 hold the same fields and differ only in
// the corrected spelling, which stops after 10. Versions above 12, the one written today, are read
// like 12 and whatever follows field 19 is ignored.
INSTANTIATE_TEST_SUITE_P(All, SaveFileVersions,
                         ::testing::Values(VersionCase{6, 11, "Raccoon"}, VersionCase{7, 12, "Raccoon"},
                                           VersionCase{8, 13, "Raccoon"}, VersionCase{9, 16, "Raccoon"},
                                           VersionCase{10, 18, "Raccoon"}, VersionCase{11, 18, "Racoon"},
                                           VersionCase{12, 19, "Racoon"}, VersionCase{13, 19, "Racoon"},
                                           VersionCase{1000, 19, "Racoon"}),
                         [](const auto& info) { return "Version" + std::to_string(info.param.version); });

TEST_F(SaveFile, MigrationReplacesEveryRacoonInCharacterNamesOnly)
{
    // Version 10 is the last one whose names are corrected, and the doubled name shows that the
    // replacement does not stop at the first match.
    WriteFile("save.bin", MakeFullFile(10, "Racoon Racoon").bytes.data);
    PlayerData::Create();
    PlayerData& data = *PlayerData::instance();
    EXPECT_EQ(data.characters[1], "Raccoon Raccoon");
    EXPECT_EQ(data.characterAccessories[0], "Racoon:Hat");
}

TEST_F(SaveFile, VersionOneToFiveIsResetKeepingWhatNewSaveKeepsAndTheOldFileAside)
{
    // A readable version 12 file with 1234 coins. The reset must neither load it nor replace it,
    // although the save.bin beside it cannot be used.
    std::vector<uint8_t> backup = MakeFullFile(12).bytes.data;
    for (int32_t version : {5, 1})
    {
        SCOPED_TRACE(version);
        PlayerData& data = MarkedProfile();
        data.highscores = {{"Old", 10}};
        // Removed so that the second round has to produce its own copy, not find the one left by
        // the first.
        std::filesystem::remove(PathOf("save.bin.old"));
        WriteFile("save.bin", MakeFullFile(version).bytes.data);
        WriteFile("save.bin.bak", backup);
        Log::ClearCaptured();
        PlayerData::Create();
        EXPECT_TRUE(Log::Contains(LogLevel::WARNING, "Save file too old to read (version " + std::to_string(version) +
                                                         "); starting a new profile, the old file kept as save.bin.old"))
            << LogText();
        EXPECT_EQ(ReadFile("save.bin.old"), MakeFullFile(version).bytes.data);
        EXPECT_EQ(ReadFile("save.bin.bak"), backup) << "the reset's save does not push the backup out";

        // The reference file holds 1234 coins and 56 premium, so zeros show that nothing was taken
        // from it.
        EXPECT_EQ(data.coins, 0);
        EXPECT_EQ(data.premium, 0);
        EXPECT_TRUE(data.consumables.empty());
        EXPECT_EQ(data.characters, std::vector<std::string>{"Rusty Paws"});
        EXPECT_EQ(data.themes, std::vector<std::string>{"Day"});
        EXPECT_EQ(data.missions.size(), 2u);
        EXPECT_EQ(data.ftueLevel, 0);
        // The name, volumes and highscores come from the profile in memory, as with NewSave(),
        // because the old file was not read.
        EXPECT_EQ(data.previousName, "Kept");
        EXPECT_EQ(data.masterVolume, 1.5f);
        ASSERT_EQ(data.highscores.size(), 1u);
        EXPECT_EQ(data.highscores[0].name, "Old");
        std::vector<uint8_t> rewritten = ReadFile("save.bin");
        ASSERT_GE(rewritten.size(), 4u);
        // The version is stored low byte first, so its first byte alone identifies the rewritten
        // file.
        EXPECT_EQ(rewritten[0], 12);
        EXPECT_FALSE(Has("save.bin.damaged"));
    }
}

TEST_F(SaveFile, FirstStartMakesAndWritesANewProfile)
{
    PlayerData::Create();
    PlayerData& data = *PlayerData::instance();
    EXPECT_EQ(data.coins, 0);
    EXPECT_EQ(data.premium, 0);
    EXPECT_EQ(data.characters, std::vector<std::string>{"Rusty Paws"});
    EXPECT_EQ(data.themes, std::vector<std::string>{"Day"});
    EXPECT_EQ(data.usedCharacter, 0);
    EXPECT_EQ(data.usedTheme, 0);
    EXPECT_EQ(data.usedAccessory, -1);
    EXPECT_TRUE(data.highscores.empty());
    EXPECT_EQ(data.missions.size(), 2u);
    EXPECT_EQ(data.previousName, "Rusty Paws");
    // Compared as bits, to require exactly this value.
    EXPECT_EQ(platform::BitCast<uint32_t>(data.masterVolume), k_LowestFloatBits);
    EXPECT_EQ(data.saveFile, PathOf("save.bin"));

    std::vector<uint8_t> file = ReadFile("save.bin");
    ASSERT_GE(file.size(), 4u);
    // The whole version field: 12 as four bytes, lowest first.
    EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.begin() + 4), (std::vector<uint8_t>{12, 0, 0, 0}));
    // The temporary file was renamed into place, so none may remain after a successful save.
    EXPECT_FALSE(Has("save.bin.tmp"));
}

TEST_F(SaveFile, SaveWritesTheFormatByteForByteAndKeepsThePreviousFile)
{
    PlayerData::Create();
    PlayerData& data = *PlayerData::instance();
    // Negative here and in rank, to show that saving writes the numbers as they are; they are only
    // corrected on loading.
    data.coins = -7;
    data.consumables = {{ConsumableType::INVINCIBILITY, 2}};
    // The umlaut takes two bytes in UTF-8, so this name is five bytes long though it has four
    // letters.
    data.characters = {"Rusty Paws", "Käse"};
    data.usedCharacter = 1;
    data.characterAccessories = {};
    data.themes = {"Day"};
    data.usedTheme = 0;
    data.premium = 300;
    // From 128 bytes on, a length needs a second prefix byte, which a name of 130 letters brings
    // into play.
    data.highscores = {{std::string(130, 'x'), 77}};
    data.missions.clear();
    data.missions.push_back(MissionBase::GetNewMissionFromType(MissionType::SLIDING));
    data.missions[0]->progress = 1.25f;
    data.missions[0]->max = 75.0f;
    data.missions[0]->reward = 3;
    data.missions.push_back(MissionBase::GetNewMissionFromType(MissionType::MULTIPLIER));
    // This value and the two unusual volumes below would change if a float were rounded, flushed
    // to zero or normalised on its way to the file.
    data.missions[1]->progress = platform::BitCast<float>(0x00000001u); // the smallest subnormal
    data.missions[1]->max = 10.0f;
    data.missions[1]->reward = 4;
    data.previousName = "";
    data.licenceAccepted = true;
    data.masterVolume = platform::BitCast<float>(k_LowestFloatBits);
    data.musicVolume = platform::BitCast<float>(0x7FC12345u);     // a NaN with a payload
    data.masterSFXVolume = platform::BitCast<float>(0x80000001u); // the smallest negative subnormal
    data.ftueLevel = 2;
    data.rank = -3;
    data.tutorialDone = true;
    // Taken before the save, as this file must turn up unchanged as the backup.
    std::vector<uint8_t> before = ReadFile("save.bin");
    ASSERT_TRUE(data.Save());

    // Coins and rank are parameters because loading turns their negative values into 0, while all
    // other bytes must come out the same in the second save.
    auto expectedFile = [](int32_t coins, int32_t rank)
    {
        fixture::Bytes expected;
        expected.Int32(12).Int32(coins).Int32(1).Int32(3).Int32(2);
        expected.Int32(2).String("Rusty Paws").String("Käse").Int32(1);
        expected.Int32(0).Int32(1).String("Day").Int32(0).Int32(300);
        // 130 is split into groups of seven bits, lowest first: 2 with the top bit set to say that
        // more follows gives 0x82, and the remaining 1 gives 0x01.
        expected.Int32(1).Byte(0x82).Byte(0x01).Raw(std::string(130, 'x')); // 130 as LEB128
        expected.Int32(77);
        expected.Int32(2).Int32(3).Float(1.25f).Float(75.0f).Int32(3).Int32(4).FloatBits(1).Float(10.0f).Int32(4);
        expected.String("").Byte(1).FloatBits(k_LowestFloatBits).FloatBits(0x7FC12345u).FloatBits(0x80000001u);
        expected.Int32(2).Int32(rank).Byte(1);
        return expected.data;
    };
    EXPECT_EQ(ReadFile("save.bin"), expectedFile(-7, -3));
    EXPECT_EQ(ReadFile("save.bin.bak"), before);
    EXPECT_FALSE(Has("save.bin.tmp"));

    Restart();
    PlayerData::Create();
    PlayerData& loaded = *PlayerData::instance();
    // Counts only grow, so negative ones are read as none.
    EXPECT_EQ(loaded.coins, 0);
    EXPECT_TRUE(Log::Contains(LogLevel::WARNING, "Save file holds -7 coins; taken as 0")) << LogText();
    EXPECT_EQ(loaded.characters[1], "Käse");
    EXPECT_EQ(loaded.highscores[0].name, std::string(130, 'x'));
    // Bits again, since a NaN is not equal to itself and a plain comparison would fail.
    EXPECT_EQ(platform::BitCast<uint32_t>(loaded.masterVolume), k_LowestFloatBits);
    EXPECT_EQ(platform::BitCast<uint32_t>(loaded.musicVolume), 0x7FC12345u);
    EXPECT_EQ(platform::BitCast<uint32_t>(loaded.masterSFXVolume), 0x80000001u);
    EXPECT_EQ(loaded.previousName, "");
    EXPECT_TRUE(loaded.licenceAccepted && loaded.tutorialDone);
    EXPECT_EQ(loaded.rank, 0);
    EXPECT_EQ(loaded.missions[0]->GetMissionType(), MissionType::SLIDING);
    EXPECT_EQ(loaded.missions[0]->progress, 1.25f);
    EXPECT_EQ(platform::BitCast<uint32_t>(loaded.missions[1]->progress), 1u);
    // Written again, the loaded profile gives the same bytes.
    ASSERT_TRUE(loaded.Save());
    EXPECT_EQ(ReadFile("save.bin"), expectedFile(0, 0));
}

TEST_F(SaveFile, InvalidUtf8InMemoryIsWrittenRepairedSoTheFileStaysReadable)
{
    PlayerData::Create();
    // 0xC3 opens a two-byte character, but "(" cannot continue one. Saving replaces the stray byte
    // with U+FFFD, the bytes EF BF BD, and keeps the bracket. Written unchanged, the name would
    // make the loader reject the whole file.
    PlayerData::instance()->previousName = "A\xC3(B";
    ASSERT_TRUE(PlayerData::instance()->Save());
    Restart();
    PlayerData::Create();
    EXPECT_EQ(PlayerData::instance()->previousName, "A\xEF\xBF\xBD(B");
    EXPECT_FALSE(Has("save.bin.damaged"));
}

// One unreadable save.bin together with the complaint the loader has to log about it.
struct DamageCase
{
    const char* name;
    std::vector<uint8_t> bytes;
    std::string reason; // a fragment of the logged reason
};

// Builds the unreadable files from the version 12 reference, each with one thing wrong, so the
// logged reason can be tied to that fault.
std::vector<DamageCase> DamageCases()
{
    FullFile full = MakeFullFile(12);
    // The cuts fall at chosen places. The power-ups start at byte 8 and need 4 + 16 bytes, but the
    // cut at byte 18 leaves only 6 after the count, so the count itself is refused. In the string
    // case the prefix promises 10 letters and 2 are left. In the prefix case the file ends right
    // after the first name, where the second length should start. Two missions need 32 bytes and
    // 30 remain.
    std::vector<DamageCase> cases = {
        {"Empty", {}, "file ends inside version at byte 0"},
        {"InsideVersion", Cut(full.bytes, 2), "file ends inside version at byte 0"},
        {"AfterVersion", Cut(full.bytes, full.ends[1]), "file ends inside coins at byte 4"},
        {"InsidePowerUps", Cut(full.bytes, full.ends[2] + 10),
         "count 2 of power-ups past end of file at byte 8"},
        {"InsideAString", Cut(full.bytes, full.ends[3] + 4 + 3),
         "string length 10 past end of file at byte " + std::to_string(full.ends[3] + 4)},
        {"InsideAPrefix", Cut(full.bytes, full.ends[3] + 4 + 11), "file ends inside characters"},
        {"InsideAMission", Cut(full.bytes, full.ends[11] - 2), "count 2 of missions past end of file"},
        {"BeforeTheLastField", Cut(full.bytes, full.ends[18]),
         "file ends inside tutorialDone at byte " + std::to_string(full.ends[18])},
    };

    fixture::Bytes badKind;
    badKind.data = Cut(full.bytes, full.ends[10]);
    // The missions begin with their count, so the first kind stands four bytes after the end of
    // the highscores.
    size_t kindAt = badKind.size() + 4;
    badKind.Int32(1).Int32(7).Float(0).Float(10).Int32(1);
    cases.push_back({"MissionKindSeven", badKind.data,
                     ("mission kind 7 outside 0 to 4 at byte " + std::to_string(kindAt))});
    // Four bytes of 0xFF read as -1. The case with kind 7 already has its own copy of the data and
    // is not changed by this.
    badKind.data[kindAt] = 0xFF;
    badKind.data[kindAt + 1] = 0xFF;
    badKind.data[kindAt + 2] = 0xFF;
    badKind.data[kindAt + 3] = 0xFF;
    cases.push_back({"MissionKindMinusOne", badKind.data, "mission kind -1 outside 0 to 4"});

    fixture::Bytes absurd;
    absurd.data = Cut(full.bytes, full.ends[11]);
    size_t nameAt = absurd.size();
    // The prefix claims 4000000 bytes while only the four bytes of "Zed" with its own prefix
    // follow. The length has to be checked against what is left in the file.
    absurd.Length(4000000).String("Zed");
    cases.push_back({"AbsurdStringLength", absurd.data,
                     ("string length 4000000 past end of file at byte " + std::to_string(nameAt))});

    fixture::Bytes longPrefix;
    longPrefix.data = Cut(full.bytes, full.ends[11]);
    // The top bit of each byte says that another follows. Five groups of seven bits are enough for
    // a 32-bit length, so a sixth byte is refused even though the value so far is 0.
    for (int i = 0; i < 6; ++i)
        longPrefix.Byte(0x80);
    longPrefix.Byte(0);
    cases.push_back(
        {"SixByteLengthPrefix", longPrefix.data, "string length prefix of previousName too long"});

    fixture::Bytes hugeCount;
    // Version, coins and an empty power-up list are valid, so the reader gets as far as the number
    // of characters and must refuse it before making room for that many.
    hugeCount.Int32(12).Int32(0).Int32(0).Int32(INT32_MAX);
    cases.push_back(
        {"HugeCharacterCount", hugeCount.data, "count 2147483647 of characters past end of file"});

    fixture::Bytes negativeCount;
    negativeCount.Int32(12).Int32(0).Int32(-5);
    cases.push_back({"NegativePowerUpCount", negativeCount.data, "negative count -5 of power-ups"});

    // Five ways to break UTF-8: a lead byte without its continuation, an encoded surrogate, an
    // overlong form, a code point above U+10FFFF, and a character cut off at the end of the
    // string.
    for (const char* bad : {"\xC3\x28", "\xED\xA0\x80", "\xC0\xAF", "\xF4\x90\x80\x80", "\xE2\x82"})
    {
        fixture::Bytes utf8;
        utf8.data = Cut(full.bytes, full.ends[11]);
        utf8.String(bad);
        // The rest of the reference file follows, so the name is the only thing wrong.
        utf8.data.insert(utf8.data.end(), full.bytes.data.begin() + full.ends[12], full.bytes.data.end());
        cases.push_back({"InvalidUtf8", utf8.data, "invalid UTF-8 in previousName"});
    }

    fixture::Bytes twice;
    // Version 12, no coins, then two entries that are both kind 1 with count 1. The map can hold a
    // kind once, so the second entry is reported instead of being merged.
    twice.Int32(12).Int32(0).Int32(2).Int32(1).Int32(1).Int32(1).Int32(1);
    twice.data.insert(twice.data.end(), full.bytes.data.begin() + full.ends[3], full.bytes.data.end());
    cases.push_back({"PowerUpKindTwice", twice.data, "power-up kind 1 listed twice"});
    return cases;
}

TEST_F(SaveFile, DamagedFileIsSetAsideAndANewProfileMadeWhenThereIsNoBackup)
{
    for (const DamageCase& c : DamageCases())
    {
        SCOPED_TRACE(c.name);
        // Begins each case without an instance, so nothing in the new profile can come from the
        // case before.
        Restart();
        // A backup left from an earlier round would be loaded in place of the new profile expected
        // here.
        std::filesystem::remove(PathOf("save.bin.bak"));
        WriteFile("save.bin", c.bytes);
        PlayerData::Create();

        PlayerData& data = *PlayerData::instance();
        EXPECT_EQ(data.coins, 0);
        EXPECT_EQ(data.characters, std::vector<std::string>{"Rusty Paws"});
        EXPECT_EQ(data.missions.size(), 2u);
        // The unreadable file is kept byte for byte, not deleted or overwritten by the save that
        // follows.
        EXPECT_EQ(ReadFile("save.bin.damaged"), c.bytes);
        EXPECT_TRUE(Log::Contains(LogLevel::WARNING, c.reason)) << LogText();
        EXPECT_TRUE(Log::Contains(LogLevel::WARNING, "set aside as save.bin.damaged"));
        // The new profile is on disk and reads cleanly.
        Log::ClearCaptured();
        // Reads what the first Create() wrote; no warning means that it is a complete file.
        PlayerData::Create();
        EXPECT_EQ(Log::Count(LogLevel::WARNING), 0);
    }
}

TEST_F(SaveFile, DamagedOrMissingFileFallsBackToTheBackup)
{
    for (bool damaged : {true, false})
    {
        SCOPED_TRACE(damaged ? "damaged save.bin" : "no save.bin");
        Restart();
        std::filesystem::remove(PathOf("save.bin"));
        std::filesystem::remove(PathOf("save.bin.damaged"));
        WriteFile("save.bin.bak", MakeFullFile(12).bytes.data);
        // The characters start at byte 28, so a cut at 30 falls inside their count.
        if (damaged)
            WriteFile("save.bin", Cut(MakeFullFile(12).bytes, 30));
        PlayerData::Create();

        ExpectCommonFields(*PlayerData::instance());
        // A file is set aside only if there was one; an absent save.bin goes straight to the
        // backup.
        EXPECT_EQ(Has("save.bin.damaged"), damaged);
        EXPECT_TRUE(Log::Contains(LogLevel::WARNING, "Profile loaded from save.bin.bak"));
    }
}

// Damage that used to read as a new profile and then push the good backup out with the first save.
TEST_F(SaveFile, ADamagedVersionOrAFileNoProfileCouldBeLoadsTheBackupAndKeepsIt)
{
    const std::vector<uint8_t> backup = MakeFullFile(12).bytes.data;
    struct Case
    {
        const char* name;
        // Puts the unusable save.bin at the given path; a function, because the cases need more
        // than different bytes.
        std::function<void(const std::string& path)> make;
        const char* reason;
    };
    auto versioned = [&](int32_t version)
    {
        // The version is captured by value, since the returned function runs after this call has
        // ended. The path goes unused because WriteFile() works from the file name.
        return [this, version](const std::string&)
        {
            std::vector<uint8_t> bytes = MakeFullFile(12).bytes.data;
            std::memcpy(bytes.data(), &version, 4);
            WriteFile("save.bin", bytes);
        };
    };
    // Flipping the top bit of 12 gives -2147483636, written as a subtraction so that each step
    // fits an int. The file that is too large is one byte over the limit and is refused for its
    // size, whatever it contains. A pipe opened for reading in the usual way would wait for a
    // writer, so it has to be recognised as no regular file.
    const Case cases[] = {
        {"VersionZero", versioned(0), "version 0 is no version at byte 0"},
        {"VersionAllOnes", versioned(-1), "version -1 is no version"},
        {"VersionTopBitFlipped", versioned(12 - 2147483647 - 1), "version -2147483636 is no version"},
        {"TooLarge",
         [](const std::string& path)
         {
             std::ofstream(path).close();
             std::filesystem::resize_file(path, PlayerData::k_MaxSaveSize + 1);
         },
         "larger than 1048576 bytes"},
#if !defined(__EMSCRIPTEN__) // node's file layer makes a plain empty file for mkfifo
        {"Pipe", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }, "not a regular file"},
#endif
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Restart();
        // Clears both names, so that what the last case left, possibly a pipe, is not in the way
        // of the next.
        for (const char* name : {"save.bin", "save.bin.damaged"})
            std::filesystem::remove(PathOf(name));
        WriteFile("save.bin.bak", backup);
        c.make(PathOf("save.bin"));
        PlayerData::Create();

        ExpectCommonFields(*PlayerData::instance());
        EXPECT_TRUE(Log::Contains(LogLevel::WARNING, c.reason)) << LogText();
        EXPECT_TRUE(Log::Contains(LogLevel::WARNING, "set aside as save.bin.damaged")) << LogText();
        EXPECT_TRUE(Log::Contains(LogLevel::WARNING, "Profile loaded from save.bin.bak")) << LogText();
        // The first save after a fallback is the moment at which the backup could be lost, because
        // a save normally moves the present save.bin over it.
        ASSERT_TRUE(PlayerData::instance()->Save());
        EXPECT_EQ(ReadFile("save.bin.bak"), backup) << "only a file that read cleanly replaces the backup";
    }
}

TEST_F(SaveFile, NegativeCountsAreReadAsNoneWithAWarning)
{
    FullFile full = MakeFullFile(12);
    std::vector<uint8_t> bytes = full.bytes.data;
    // Overwrites four bytes in place, so the file keeps its length and the offsets from
    // MakeFullFile() stay valid.
    auto put = [&](size_t at, int32_t value) { std::memcpy(bytes.data() + at, &value, 4); };
    // The coins start where the version ends. The lowest int32_t is written as a subtraction
    // because 2147483648 does not fit an int.
    put(full.ends[1], -2147483647 - 1);  // coins
    // The field ends with the first count, the second kind and the second count, four bytes each,
    // so twelve back from its end is the first count.
    put(full.ends[3] - 12, -3);          // the magnets' count
    // Sixteen bytes in: the number of missions, then the first one's kind, progress and target,
    // four bytes each.
    put(full.ends[10] + 16, -2);         // the first mission's reward
    put(full.ends[18] - 4, -2147483600); // rank
    WriteFile("save.bin", bytes);
    PlayerData::Create();

    PlayerData& data = *PlayerData::instance();
    EXPECT_EQ(data.coins, 0);
    // A power-up whose count is read as none is left out of the map altogether, as it is after the
    // last one is used.
    EXPECT_EQ(data.consumables, (std::map<ConsumableType, int32_t>{{ConsumableType::EXTRALIFE, 1}}));
    EXPECT_EQ(data.missions[0]->reward, 0);
    EXPECT_EQ(data.rank, 0);
    for (const char* warning : {"holds -2147483648 coins", "holds -3 of a power-up", "holds -2 as a mission's reward",
                                "holds -2147483600 as rank"})
        EXPECT_TRUE(Log::Contains(LogLevel::WARNING, warning)) << warning << "\n" << LogText();
}

TEST_F(SaveFile, DamagedBackupTooGivesANewProfile)
{
    WriteFile("save.bin", Cut(MakeFullFile(12).bytes, 30));
    // Byte 50 is exactly the end of the characters (28 + 4 + 11 + 7), so the backup stops where
    // the next field should begin.
    WriteFile("save.bin.bak", Cut(MakeFullFile(12).bytes, 50));
    PlayerData::Create();
    EXPECT_EQ(PlayerData::instance()->coins, 0);
    EXPECT_TRUE(Log::Contains(LogLevel::WARNING, "Save backup damaged (file ends inside"));
    // The new profile has been saved over the unusable file, as its version byte shows.
    EXPECT_EQ(ReadFile("save.bin")[0], 12);
}

} // namespace
