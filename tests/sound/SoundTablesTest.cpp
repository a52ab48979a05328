// SoundTablesTest.cpp -- the sound tables: slot fields, duplicate names, groups and the ducking
// matrix, records and their groups, fatal types and modes, missing files, reloads and instances.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/CallbackLists.h"
#include "platform/sound/FSound.h"
#include "sound/FMSample.h"
#include "sound/SoundMixer.h"
#include "sound/SoundTables.h"
#include "tests/sound/SoundTestSupport.h"

namespace {

// A test edits m_Tables before Start and then looks at what the readers kept. TearDown stops the
// module, so slots, groups and records do not carry over to the next test.
class SoundTablesTest : public test::SoundTest {};

TEST_F(SoundTablesTest, SlotFieldsAndPriorities) {
  // Replaces the default slots entirely, so the indices and the count below come from these five
  // rows alone.
  m_Tables["slots.csv"] =
      "@head,limit,prefer_hw,3d,always_play,priority\n"
      "half,3,0.25,1,1,0.5\n"
      "above,1,,0,0,1.2\n"
      "below,1,,0,0,-0.1\n"
      "none,1\n"
      "half,9,0,0,0,0\n";
  Start();
  struct Case {
    const char* name;
    // The cell is scaled to 0..255 and cut: 0.5 x 255 = 127.5 gives 127. Values outside 0..1 are
    // clamped, so 1.2 gives 255 and -0.1 gives 0; a missing cell counts as 1.
    int priority;
  } cases[] = {{"half", 127}, {"above", 255}, {"below", 0}, {"none", 255}};
  for (const Case& c : cases) {
    SoundSlot_t* slot = FindSoundSlot(c.name);
    ASSERT_NE(slot, nullptr) << c.name;
    EXPECT_EQ(slot->GetPriority(), c.priority) << c.name;
  }
  SoundSlot_t* half = FindSoundSlot("half");
  EXPECT_EQ(half->GetLimit(), 3);
  EXPECT_FLOAT_EQ(half->GetPreferHw(), 0.25f);
  EXPECT_TRUE(half->Is3D());
  EXPECT_TRUE(half->IsAlwaysPlay());
  EXPECT_EQ(half->m_iIndex, 0);
  // The second "half" is listed (and counts for hardware voices) but the name finds the first.
  ASSERT_EQ(GetSoundSlotCount(), 5);
  EXPECT_EQ(GetSoundSlotAt(4)->GetLimit(), 9);
  EXPECT_EQ(GetSoundSlotAt(4)->m_iIndex, 4);
  EXPECT_EQ(FindSoundSlot("nosuchslot"), nullptr);
}

TEST_F(SoundTablesTest, GroupsMatrixAndTheRecordsGroups) {
  std::string members = "@head";
  std::string row = "wide";
  // Builds 18 member columns, two more than a group holds, with an unknown slot name at position
  // 3.
  for (int i = 0; i < 18; ++i) {
    members += ",slot_" + std::to_string(i);
    row += i == 3 ? ",nosuchslot" : ",ui";
  }
  m_Tables["volume.csv"] = members +
                           "\nmusic,music\nvoice,voice\neffects_3d,effects\nui,ui,pair\nui_music\n" + row +
                           "\ngap,ui,,voice\n";
  // The row names the group that is turned down and the column the group that plays. The table
  // holds an unknown row, an empty cell and a cell that is not a number.
  m_Tables["ducking_matrix.csv"] =
      "@head,d_music,d_voice,d_fx\n"
      "d_music,1,0.3,0.6\n"
      "d_voice,1,1,1\n"
      "nosuchgroup,0.1,0.1,0.1\n"
      "d_fx,,abc,0.2\n";
  Start();
  // Five default groups, then "wide" at index 5 and "gap" at index 6.
  ASSERT_EQ(GetVolumeGroupCount(), 7);
  SoundGroup_t* wide = FindVolumeGroup("wide");
  ASSERT_NE(wide, nullptr);
  EXPECT_EQ(wide->m_iIndex, 5);
  EXPECT_EQ(wide->m_iMemberCount, 16);  // members past 16 are left out
  // An unknown slot name keeps its place as a null member and is counted, so code that walks the
  // members has to expect null.
  EXPECT_EQ(wide->m_apMembers[3], nullptr);
  EXPECT_EQ(FindVolumeGroup("gap")->m_iMemberCount, 1);  // reading stops at the empty cell
  // The groups come from ducking.csv; the unknown row in the matrix adds none.
  ASSERT_EQ(GetDuckingGroupCount(), 3);
  EXPECT_EQ(FindDuckingGroup("d_voice")->m_iIndex, 1);
  // M(i, j) is what group i takes while j plays; cells that are missing or no number are 0.
  EXPECT_FLOAT_EQ(GetDuckingFactor(0, 1), 0.3f);
  EXPECT_FLOAT_EQ(GetDuckingFactor(0, 2), 0.6f);
  EXPECT_FLOAT_EQ(GetDuckingFactor(1, 0), 1.0f);
  EXPECT_FLOAT_EQ(GetDuckingFactor(2, 0), 0.0f);
  EXPECT_FLOAT_EQ(GetDuckingFactor(2, 1), 0.0f);
  EXPECT_FLOAT_EQ(GetDuckingFactor(2, 2), 0.2f);
  // A factor of 1 leaves the volume as it is, so an index without a group means no ducking.
  EXPECT_FLOAT_EQ(GetDuckingFactor(3, 0), 1.0f);  // outside the matrix
  // A record's groups come from its slot: the first ducking group in table order, the volume
  // group the name table finds first.
  SoundInfoTable_c* voice = SoundInfoFind("voice");
  EXPECT_EQ(voice->GetDuckingGroup(), 1);
  EXPECT_EQ(voice->GetVolumeGroup(), 1);
  SoundInfoTable_c* tone = SoundInfoFind("tone");
  // No ducking group lists the slot "ui", and -1 stands for none.
  EXPECT_EQ(tone->GetDuckingGroup(), -1);
  int ui = tone->GetVolumeGroup();
  // More than one group lists the slot "ui", so the answer hangs on the order of the name table,
  // and either index passes.
  EXPECT_TRUE(ui == 3 || ui == 5) << ui;
}

TEST_F(SoundTablesTest, RecordFieldsOpenModesAndNameLengths) {
  std::string longName(80, 'n');
  m_Tables["sounds.csv"] =
      "@head,file_name,type,looped,volume,frequency,vol_variation,freq_variation,slot,min_dist,max_dist,"
      "audible_"
      "dist\n"
      "full,Full.WAV,SOUND,1,0.5,1.5,0.1,0.2,effects,2,30,40\n"
      "streamed,music.ogg,stream,0,,,,,ui\n"
      "noslot,x.wav,sound,0,,,,,nosuchslot\n"
      "first,a.wav,sound,0,0.1,,,,ui\n"
      "first,b.wav,sound,0,0.2,,,,ui\n" +
      longName + "," + longName + ".wav,array,0,,,,,voice\n";
  m_Tables["slots.csv"] += "hw2d,1\n";
  Start();
  SoundInfoTable_c* full = SoundInfoFind("full");
  ASSERT_NE(full, nullptr);
  EXPECT_STREQ(full->GetFileName(), "Full.WAV");
  EXPECT_EQ(full->GetType(), SOUND_TYPE_SOUND);
  EXPECT_TRUE(full->IsLooped());
  EXPECT_FALSE(full->IsNonBlocking());
  EXPECT_FLOAT_EQ(full->GetVolume(), 0.5f);
  EXPECT_FLOAT_EQ(full->GetFrequency(), 1.5f);
  EXPECT_FLOAT_EQ(full->GetVolumeVariation(), 0.1f);
  EXPECT_FLOAT_EQ(full->GetFrequencyVariation(), 0.2f);
  EXPECT_EQ(full->GetSlot(), FindSoundSlot("effects"));
  EXPECT_FLOAT_EQ(full->GetMinDistance(), 2.0f);
  EXPECT_FLOAT_EQ(full->GetMaxDistance(), 30.0f);
  EXPECT_FLOAT_EQ(full->GetAudibleDistance(), 40.0f);
  EXPECT_FALSE(full->IsInstance());
  // A stream opens without blocking though no column says so.
  SoundInfoTable_c* streamed = SoundInfoFind("streamed");
  EXPECT_TRUE(streamed->IsNonBlocking());
  // An empty volume cell reads as 1, not as silence, and the absent audible distance is 1 as well.
  EXPECT_FLOAT_EQ(streamed->GetVolume(), 1.0f);
  EXPECT_FLOAT_EQ(streamed->GetAudibleDistance(), 1.0f);
  // A record with an unknown slot name is still kept, only without a slot, so callers have to
  // check for null.
  EXPECT_EQ(SoundInfoFind("noslot")->GetSlot(), nullptr);
  // Of two rows with one name, the lookup finds the first, with 0.1 and not 0.2.
  EXPECT_FLOAT_EQ(SoundInfoFind("first")->GetVolume(), 0.1f);
  // Names and file names are cut to 63 characters. The record is found by the cut name, and the
  // cut file name has lost its ".wav".
  std::string cut(63, 'n');
  SoundInfoTable_c* named = SoundInfoFind(cut.c_str());
  ASSERT_NE(named, nullptr);
  EXPECT_EQ(std::string(named->GetFileName()), cut);

  // The open mode joins the record's looping and type with its slot's 3D and hardware flags. In
  // software the 3D slot adds no dimension flag, while the 2D slot adds FSOUND_2D.
  struct Mode {
    const char* record;
    bool hardware;
    uint32_t mode;
  } modes[] = {
      {"full", false, FSOUND_LOOP_NORMAL},
      {"full", true, FSOUND_LOOP_NORMAL | FSOUND_HW3D},
      {"streamed", false, FSOUND_LOOP_OFF | FSOUND_NONBLOCKING | FSOUND_2D},
      {"streamed", true, FSOUND_LOOP_OFF | FSOUND_NONBLOCKING | FSOUND_HW2D},
  };
  for (const Mode& m : modes) {
    SoundInfoTable_c* record = SoundInfoFind(m.record);
    // The flag belongs to the slot and so changes the mode of each record in it; it is cleared
    // again after each case.
    record->GetSlot()->SetHardware(m.hardware);
    EXPECT_EQ(record->GetOpenMode(), m.mode) << m.record << " " << m.hardware;
    record->GetSlot()->SetHardware(false);
  }
}

TEST_F(SoundTablesTest, SoundArraysAndTheirEntries) {
  m_Tables["sounds.csv"] += "array1,five,array,1,,,,,ui\n";
  std::string head = "@head,mode,playlist_length,initial_delay,initial_random";
  std::string row = "five,Shuffle,2,1.5,0.5";
  // Seven entries of six columns each. The fade-in equals the entry's number, which shows that a
  // cell lands in its own entry; entry 2 names an unknown sound and only entry 1 fills in the next
  // flag.
  for (int i = 0; i < 7; ++i) {
    std::string n = std::to_string(i);
    head += ",sound_" + n + ",fadein_" + n + ",fadeout_" + n + ",next_time_" + n + ",next_rnd_" + n +
            ",next_flag_" + n;
    row +=
        std::string(",") + (i == 2 ? "nosuchsound" : "tone") + "," + n + ",0.5,2,0.25," + (i == 1 ? "0" : "");
  }
  m_Tables["soundarrays.csv"] = head + "\n" + row + "\nempty,round\n";
  Start();
  SoundArray_t* array = FindSoundArray("five");
  ASSERT_NE(array, nullptr);
  // The cell says "Shuffle", so the mode is matched without regard to case.
  EXPECT_EQ(array->m_iMode, SOUND_ARRAY_SHUFFLE);
  EXPECT_EQ(array->m_iPlaylistLength, 2);
  EXPECT_FLOAT_EQ(array->m_fInitialDelay, 1.5f);
  EXPECT_FLOAT_EQ(array->m_fInitialRandom, 0.5f);
  ASSERT_EQ(array->GetEntryCount(), 5);  // entries past 5 are left out
  EXPECT_EQ(array->GetEntry(0).m_pSound, SoundInfoFind("tone"));
  // An unknown sound leaves a null in its entry and the entries after it do not move up.
  EXPECT_EQ(array->GetEntry(2).m_pSound, nullptr);
  EXPECT_FLOAT_EQ(array->GetEntry(3).m_fFadeIn, 3.0f);
  EXPECT_FLOAT_EQ(array->GetEntry(3).m_fFadeOut, 0.5f);
  EXPECT_FLOAT_EQ(array->GetEntry(3).m_fNextTime, 2.0f);
  EXPECT_FLOAT_EQ(array->GetEntry(3).m_fNextRnd, 0.25f);
  // An empty flag cell means true; only the written 0 of entry 1 turns it off.
  EXPECT_TRUE(array->GetEntry(0).m_bNextFlag);
  EXPECT_FALSE(array->GetEntry(1).m_bNextFlag);
  EXPECT_EQ(FindSoundArray("empty")->GetEntryCount(), 0);
}

// Fatal texts of the table readers, each in a child process.
TEST_F(SoundTablesTest, UnknownTypesAndModesAreFatal) {
  // The message is a regular expression, hence the escaped brackets. An empty cell and an absent
  // column give the same text, with nothing between the brackets.
  struct Case {
    const char* file;
    const char* text;
    const char* message;
  } cases[] = {
      {"sounds.csv", "@head,type\nbad,wave\n", "StrToSoundType : unknown sample type \\[wave\\]"},
      {"sounds.csv", "@head,type\nbad,\n", "StrToSoundType : unknown sample type \\[\\]"},
      {"sounds.csv", "@head,file_name\nbad,x.wav\n", "StrToSoundType : unknown sample type \\[\\]"},
      {"soundarrays.csv", "@head,mode\nbad,loop\n", "StrToSAMode : unknown SA mode \\[loop\\]"},
      {"soundarrays.csv", "@head,sound_0\nbad,tone\n", "StrToSAMode : unknown SA mode \\[\\]"},
  };
  for (const Case& c : cases) {
    // Starts over from the defaults, so that only the file of this case is wrong.
    m_Tables = test::SoundDefaultTables();
    m_Tables[c.file] = c.text;
    // Start runs in the child process. In this process m_bStarted stays false, so TearDown has no
    // module to shut down.
    EXPECT_EXIT(Start(), testing::ExitedWithCode(1), c.message) << c.text;
  }
}

TEST_F(SoundTablesTest, MissingTablesWarnAndStayEmpty) {
  // The list names two record files, one of which does not exist; the other is still read.
  m_Tables = {{"sound_tables.txt", "sounds.csv\nnosuch.csv\n"},
              {"sounds.csv", "@head,file_name,type,slot\ntone,tone.wav,sound,ui\n"}};
  Start();
  for (const char* name :
       {"slots.csv", "volume.csv", "ducking.csv", "ducking_matrix.csv", "nosuch.csv", "soundarrays.csv"}) {
    std::string text = std::string("Unable to open [") + name + "] !";
    EXPECT_NE(std::find(m_Warnings.begin(), m_Warnings.end(), text), m_Warnings.end()) << text;
  }
  EXPECT_EQ(GetSoundSlotCount(), 0);
  ASSERT_NE(SoundInfoFind("tone"), nullptr);
  EXPECT_EQ(SoundInfoFind("tone")->GetSlot(), nullptr);
  // The record exists, but without a slot the mixer creates no sound from it.
  EXPECT_EQ(GetSoundMixer()->CreateSoundByName("tone"), nullptr);
  Stop();
  m_Tables.erase("sound_tables.txt");
  // Start writes the files in the map but deletes none, so the list written by the first Start has
  // to be removed from the folder as well.
  std::remove((m_Root + "/sound_tables.txt").c_str());
  // Cleared so that the warning found below belongs to the second start.
  m_Warnings.clear();
  Start();
  // sounds.csv is still in the folder, but record files are found through the list only, so none
  // is read.
  EXPECT_EQ(GetSoundInfoCount(), 0);
  EXPECT_NE(std::find(m_Warnings.begin(), m_Warnings.end(), "Unable to open [sound_tables.txt] !"),
            m_Warnings.end());
}

TEST_F(SoundTablesTest, ReloadsReadExistingRowsOnly) {
  Start();
  // Made before the reload, to show below that a changed file name does not touch an existing
  // sample.
  FMSample_c* sample = GetOrCreateSample(SoundInfoFind("tone"));
  ASSERT_NE(sample, nullptr);
  SoundSlot_t* ui = FindSoundSlot("ui");
  ui->SetHardware(true);
  // Written straight to the folder while the module runs; m_Tables is not changed, and the
  // callbacks below make the readers look again.
  Write("slots.csv", "@head,limit,priority\nui,7,0\nnewslot,3\n");
  Write("volume.csv", "@head,slot_0\nui,voice\nnewgroup,ui\n");
  Write("ducking_matrix.csv", "@head,d_voice\nd_fx,0.5\n");
  Write("sounds.csv",
        "@head,file_name,type,volume,slot\ntone,other.wav,sound,0.25,ui\nnewrecord,x.wav,sound,1,ui\n");
  Write("soundarrays.csv", "@head,mode,sound_0\nnewarray,round,tone\n");
  // Runs the callbacks with one file name after another, as a change on disk would; the last name
  // belongs to no table.
  for (const char* file :
       {"slots.csv", "volume.csv", "ducking_matrix.csv", "sounds.csv", "soundarrays.csv", "unrelated.csv"})
    g_FileReloadCallbacks.Run(file);
  EXPECT_EQ(ui->GetLimit(), 7);
  EXPECT_EQ(ui->GetPriority(), 0);
  // "ui" is the first row of the new file but keeps the index it got at the start, so indices held
  // elsewhere stay right.
  EXPECT_EQ(ui->m_iIndex, 3);
  // The hardware flag is state of the running module, not a table cell, and a reload leaves it
  // alone.
  EXPECT_TRUE(ui->IsHardware());
  EXPECT_EQ(FindSoundSlot("newslot"), nullptr);
  SoundGroup_t* group = FindVolumeGroup("ui");
  // The members are replaced, not added to: "ui" and "pair" give way to "voice".
  ASSERT_EQ(group->m_iMemberCount, 1);
  EXPECT_EQ(group->m_apMembers[0], FindSoundSlot("voice"));
  EXPECT_EQ(FindVolumeGroup("newgroup"), nullptr);
  EXPECT_FLOAT_EQ(GetDuckingFactor(0, 1), 0.0f);  // the matrix is read again from nothing
  // Row "d_fx" under column "d_voice" is the one cell of the new matrix, while the old 0.3 of
  // "d_music" is gone.
  EXPECT_FLOAT_EQ(GetDuckingFactor(2, 1), 0.5f);
  SoundInfoTable_c* tone = SoundInfoFind("tone");
  EXPECT_STREQ(tone->GetFileName(), "other.wav");
  // The sample table keys the sample by its own copy of the name it was made for.
  EXPECT_EQ(FindSample("tone.wav"), sample);
  EXPECT_EQ(FindSample("other.wav"), nullptr);
  EXPECT_FLOAT_EQ(tone->GetVolume(), 0.25f);
  EXPECT_EQ(tone->GetVolumeGroup(), -1);  // "ui" now lists "voice" only
  EXPECT_EQ(SoundInfoFind("newrecord"), nullptr);
  EXPECT_EQ(FindSoundArray("newarray"), nullptr);
  // The callbacks go with the tables.
  int callbacks = g_FileReloadCallbacks.Count();
  Stop();
  EXPECT_EQ(g_FileReloadCallbacks.Count(), callbacks - 5);
}

TEST_F(SoundTablesTest, TemplateInstancesByBaseNameUntilReleased) {
  m_Tables["sounds.csv"] += "line,_TEMPLATE_,sound,0,0.5,voice\n";
  // The tone lies in the root of the media folder, while the instance below names it under
  // voices/act1.
  WriteTone(test::SoundTestTone("hello.wav", 0.2f));
  Start();
  SoundInfoTable_c* templ = SoundInfoFind("line");
  ASSERT_TRUE(SoundInfoIsTemplate(templ));
  EXPECT_FALSE(SoundInfoIsTemplate(SoundInfoFind("tone")));
  // The instance takes its volume and slot from the template, its file from the path, and its name
  // from the path without folder and extension.
  SoundInfoTable_c* first = SoundInfoGetOrInstantiate(templ, "voices/act1/hello.wav");
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->IsInstance());
  EXPECT_STREQ(first->GetName(), "hello");
  EXPECT_STREQ(first->GetFileName(), "voices/act1/hello.wav");
  EXPECT_FLOAT_EQ(first->GetVolume(), 0.5f);
  EXPECT_EQ(first->GetSlot(), FindSoundSlot("voice"));
  // Only the base name counts, with either kind of slash and any extension. The same record comes
  // back and keeps the path it was first made with.
  EXPECT_EQ(SoundInfoGetOrInstantiate(templ, "other\\hello.ogg"), first);
  EXPECT_EQ(SoundInfoFind("hello"), first);
  // An instance that plays, and the sample it made, go before the record.
  FMSound_c* sound = GetSoundMixer()->PlaySound(first, false);
  ASSERT_NE(sound, nullptr);
  EXPECT_NE(FindSample("voices/act1/hello.wav"), nullptr);
  SoundInfoReleaseInstances();
  EXPECT_EQ(SoundInfoFind("hello"), nullptr);
  EXPECT_EQ(FindSample("voices/act1/hello.wav"), nullptr);
  // The list may keep its length, but its places must be empty, since the sound's record no longer
  // exists.
  for (int i = 0; i < GetSoundMixer()->GetListLength(); ++i)
    EXPECT_EQ(GetSoundMixer()->GetListed(i), nullptr);
  // The six default records and the template remain.
  EXPECT_EQ(GetSoundInfoCount(), 7);
  // The mixer has to get through a frame after the release without reaching for the removed sound.
  GetSoundMixer()->Update(0.05);
}

}  // namespace
