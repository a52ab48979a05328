// rpgCharacterInfoStateTest.cpp -- a character's role-playing data as it travels (the server's
// and the owning client's entries, tolerances, ranges, the client's values checked) and as it is
// saved (the round trip, the "default" record, and damaged saves).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "core/CallbackLists.h"
#include "net/GameReplicate.h"
#include "rpg/rpgCharacterInfo.h"
#include "rpg/rpgCharacterTable.h"
#include "tests/rpg/RpgInfoTestSupport.h"
#include "tests/rpg/StoryStreamSupport.h"
#include "tools/CharacterInfoFiles.h"

namespace {

// Filled by the callback below, which is a plain function with no state of its own, so the list
// has to live at file scope. Each line is copied into a string and outlives the text passed in.
std::vector<std::string> g_Warnings;
void CollectWarning(const char* text) { g_Warnings.push_back(text); }

// The channels a client writes its replicates on and the server reads them on, and back.
constexpr uint32_t kClientWrites = 3, kServerReads = 4, kServerWrites = 4, kClientReads = 3;

// Fixes the second constructor argument at 0, so a test picks just the channel and whether the
// replicate is full or partial.
struct Writer_c : GameReplicate_c {
  Writer_c(uint32_t channel, bool full) : GameReplicate_c(channel, 0, full) {}
};

// The info's "server" chunk body as the side writes it.
std::string Write(rpgCharacterInfo_c* info, uint32_t channel, bool full) {
  // The result is built with an explicit size because the body is binary and may hold zero bytes.
  // The check is an EXPECT since gtest's ASSERT macros return nothing and can't be used in a
  // function that returns a value.
  Writer_c writer(channel, full);
  EXPECT_TRUE(info->ReplicateRpgInfo(&writer));
  return std::string(reinterpret_cast<const char*>(writer.GetData()), writer.GetSize());
}
// True only when the info accepts the body and the reader ends without an error. Tests compare
// this result with false as well as true, so a refusal is reported to the caller and not as a
// failure here.
bool Read(rpgCharacterInfo_c* info, uint32_t channel, const std::string& bytes) {
  GameReplicate_c reader(channel, bytes.data(), static_cast<int32_t>(bytes.size()));
  return info->ReplicateRpgInfo(&reader) && !reader.HasError();
}

// The table is loaded anew for each test because some tests replace it. The list is cleared after
// the load and before the callback is added, so lines from loading never count. The callback goes
// away before the table is freed, which keeps it from outliving the test.
class rpgCharacterInfoStateTest : public testing::Test {
 protected:
  void SetUp() override {
    test::rpg::LoadCharacterTable();
    g_Warnings.clear();
    g_WarningCallbacks.Add(CollectWarning);
  }
  void TearDown() override {
    g_WarningCallbacks.Unregister(CollectWarning);
    RpgCharacterTableFree();
  }
};

TEST_F(rpgCharacterInfoStateTest, TheFieldTableHoldsTheTwentyFiveEntriesWithTheirFlags) {
  RpgCharacterInfoRegisterReplication();
  const GameNetDataTracker_c& table = GameNetDataTrackerOf<rpgCharacterInfo_c>();
  // An ASSERT, since the loop below indexes the entries up to this count.
  ASSERT_EQ(table.GetCount(), 25);
  for (int32_t i = 0; i < 25; ++i) {
    // By index: 0 to 2 hold 0x1F, 3 and 4 hold 0xF, 5 to 20 hold 6 and 21 to 24 hold 9, which is 3
    // + 2 + 16 + 4 = 25 entries. 6 and 9 share no bit and together make 0xF, so the first five
    // entries carry the bits of both later groups. Moving an entry across one of these borders
    // changes its flags.
    const uint32_t flags = i <= 2 ? 0x1F : i <= 4 ? 0xF : i <= 20 ? 6 : 9;
    EXPECT_EQ(table.GetEntry(i).m_uFlags, flags) << i;
  }
  RpgSpellDelaysRegisterReplication();
  const GameNetDataTracker_c& delays = GameNetDataTrackerOf<rpgSpellDelays_c>();
  ASSERT_EQ(delays.GetCount(), 12);
  for (int32_t i = 0; i < 12; ++i) {
    EXPECT_EQ(delays.GetEntry(i).m_uFlags, 6u | GAMENET_DATA_MARKED);  // written through the setters
    // Entry i belongs to page g_spellDelayKeptPages[i], so the entries must be registered in the
    // order of that array, each as long as its page has spells.
    EXPECT_EQ(delays.GetEntry(i).m_pDescriptor->GetCount(), g_spellCountPerPage[g_spellDelayKeptPages[i]]);
  }
}

// The same server and client serve all three sends: the tolerance is measured from the value last
// sent, so a fresh pair would lose what is tested. A full replicate does not lift the tolerance
// either.
TEST_F(rpgCharacterInfoStateTest, HealthTravelsOnceItMovedByHalfAPointAndMoneyNeverBelowZero) {
  rpgCharacterInfo_c server, client;
  server.m_fHealth = 100.0f;
  server.m_iMoney = -5;
  server.m_afBaseCharacteristics[9] = 1.0f;
  ASSERT_TRUE(Read(&client, kClientReads, Write(&server, kServerWrites, true)));
  EXPECT_EQ(client.m_fHealth, 100.0f);
  EXPECT_EQ(client.m_iMoney, 0);

  server.m_fHealth = 99.6f;                     // 0.4 since it was sent: not sent
  server.m_afBaseCharacteristics[9] = 1.0001f;  // any change of a characteristic is
  ASSERT_TRUE(Read(&client, kClientReads, Write(&server, kServerWrites, true)));
  EXPECT_EQ(client.m_fHealth, 100.0f);
  EXPECT_EQ(client.m_afBaseCharacteristics[9], 1.0001f);
  // The step from 99.6 is only 0.2, but 99.6 never left the server. The distance counts from 100,
  // so slow drift still gets through once it adds up.
  server.m_fHealth = 99.4f;  // 0.6 since it was sent
  ASSERT_TRUE(Read(&client, kClientReads, Write(&server, kServerWrites, true)));
  EXPECT_EQ(client.m_fHealth, 99.4f);
}

// Each row names a writing side, the matching reading side and the groups of values that must
// arrive. Position arrives in all four rows, the dug-in flag only in the full ones, the rules only
// from a full server replicate and the choices only from a full client one.
TEST_F(rpgCharacterInfoStateTest, EachSideWritesAndTakesOnlyItsOwnEntries) {
  struct Case_t {
    const char* m_pWhat;
    uint32_t m_uWrite, m_uRead;
    bool m_bFull;
    bool m_bPlace, m_bDug, m_bRules, m_bChoices;
  };
  for (const Case_t& c : {
           Case_t{"a full server replicate", kServerWrites, kClientReads, true, true, true, true, false},
           Case_t{"a partial server replicate", kServerWrites, kClientReads, false, true, false, false,
                  false},
           Case_t{"a full client replicate", kClientWrites, kServerReads, true, true, true, false, true},
           Case_t{"a partial client replicate", kClientWrites, kServerReads, false, true, false, false,
                  false},
       }) {
    SCOPED_TRACE(c.m_pWhat);
    // A new pair for each row, so nothing sent or received in an earlier row can affect the next.
    rpgCharacterInfo_c writer, reader;
    // Each value differs from what a new info holds, so finding it in the reader proves that it
    // travelled. That is why the last flag is set to 0: a new info has it non-zero.
    writer.m_Position = D3DXVECTOR4(3.0f, 4.0f, 5.0f, 1.0f);
    writer.m_bDugIn = 1;
    writer.m_fLevel = 40.0f;
    writer.m_fHealth = 5.0f;
    writer.m_iMoney = 999;
    writer.m_iStatPoints = 12;
    writer.m_iCurrentSpellSlot = 4;
    writer.m_vAuxiliary2 = D3DXVECTOR4(1.0f, 2.0f, 3.0f, 4.0f);
    writer.m_fVoiceCooldown = 8.0f;
    writer.m_bAuxiliaryFlag3 = 0;
    ASSERT_TRUE(Read(&reader, c.m_uRead, Write(&writer, c.m_uWrite, c.m_bFull)));
    // Comparing the match with the expected bool tests both ways: a value that should arrive and
    // doesn't fails, and so does one that arrives where it should stay behind.
    EXPECT_EQ(reader.m_Position.x == 3.0f, c.m_bPlace);
    EXPECT_EQ(reader.m_bDugIn == 1, c.m_bDug);
    EXPECT_EQ(reader.m_fLevel == 40.0f, c.m_bRules);
    EXPECT_EQ(reader.m_fHealth == 5.0f, c.m_bRules);
    EXPECT_EQ(reader.m_iMoney == 999, c.m_bRules);
    EXPECT_EQ(reader.m_iStatPoints == 12, c.m_bRules);
    EXPECT_EQ(reader.m_iCurrentSpellSlot == 4, c.m_bChoices);
    EXPECT_EQ(reader.m_vAuxiliary2.w == 4.0f, c.m_bChoices);
    EXPECT_EQ(reader.m_fVoiceCooldown == 8.0f, c.m_bChoices);
    EXPECT_EQ(reader.m_bAuxiliaryFlag3 == 0, c.m_bChoices);
  }
  EXPECT_TRUE(g_Warnings.empty());
}

TEST_F(rpgCharacterInfoStateTest, TheServerKeepsItsValuesWhereAClientSendsNoNumbersOrABadQuickSlot) {
  // Marker values in a client's replicate, patched into what no honest client sends.
  constexpr float kMarker = 12345.5f;
  struct Case_t {
    const char* m_pWhat;
    // Plain function pointers, so the lambdas in the rows must capture nothing. They can still use
    // kMarker because it is a constant expression.
    void (*m_pfnMark)(rpgCharacterInfo_c*);
    float m_fPatch;
    bool (*m_pfnKept)(const rpgCharacterInfo_c&);
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  for (const Case_t& c : {
           Case_t{"position", [](rpgCharacterInfo_c* i) { i->m_Position.y = kMarker; }, nan,
                  [](const rpgCharacterInfo_c& i) { return i.m_Position.y == 7.0f; }},
           Case_t{"direction", [](rpgCharacterInfo_c* i) { i->m_Direction.z = kMarker; }, inf,
                  [](const rpgCharacterInfo_c& i) { return i.m_Direction.z == 0.0f; }},
           Case_t{"second vector", [](rpgCharacterInfo_c* i) { i->m_vAuxiliary2.x = kMarker; }, -inf,
                  [](const rpgCharacterInfo_c& i) { return i.m_vAuxiliary2.x == 2.0f; }},
           Case_t{"quick slot", [](rpgCharacterInfo_c* i) { i->m_iCurrentSpellSlot = 10; }, 0.0f,
                  [](const rpgCharacterInfo_c& i) { return i.m_iCurrentSpellSlot == 3; }},
           Case_t{"negative quick slot", [](rpgCharacterInfo_c* i) { i->m_iCurrentSpellSlot = -1; }, 0.0f,
                  [](const rpgCharacterInfo_c& i) { return i.m_iCurrentSpellSlot == 3; }},
       }) {
    SCOPED_TRACE(c.m_pWhat);
    g_Warnings.clear();
    rpgCharacterInfo_c client, server;
    // The values the server must still hold after a refusal. Direction is left alone, so its row
    // expects the 0 of a new info.
    server.m_Position.y = 7.0f;
    server.m_vAuxiliary2.x = 2.0f;
    server.m_iCurrentSpellSlot = 3;
    c.m_pfnMark(&client);
    std::string bytes = Write(&client, kClientWrites, true);
    // A patch of 0 marks the rows whose bad value is written as it is, the quick slots. NaN
    // compares unequal to 0, so its row is patched like the infinities. The marker is found by its
    // four bytes and overwritten in place, which leaves the length of the body unchanged.
    if (c.m_fPatch != 0.0f) {
      const size_t at = bytes.find(std::string(reinterpret_cast<const char*>(&kMarker), 4));
      ASSERT_NE(at, std::string::npos);
      std::memcpy(&bytes[at], &c.m_fPatch, 4);
    }
    // The wire refuses a float that is no number with the whole delta; an index outside the slots
    // is the data's own to refuse, with a "ZARVE: " line.
    EXPECT_EQ(Read(&server, kServerReads, bytes), c.m_fPatch == 0.0f);
    EXPECT_TRUE(c.m_pfnKept(server));
    // A bad slot leaves the read successful and adds one line; a bad float fails the read and adds
    // none.
    ASSERT_EQ(g_Warnings.size(), c.m_fPatch == 0.0f ? 1u : 0u);
    for (const std::string& line : g_Warnings) EXPECT_EQ(line.rfind("ZARVE: ", 0), 0u) << line;
  }
  // Values applied by any other road are checked the same way: each one refused keeps the old one.
  g_Warnings.clear();
  rpgCharacterInfo_c applied;
  const D3DXVECTOR4 was(1.0f, 2.0f, 3.0f, 1.0f);
  applied.m_Position = D3DXVECTOR4(nan, 0.0f, 0.0f, 1.0f);
  applied.m_Direction = D3DXVECTOR4(0.0f, inf, 0.0f, 1.0f);
  applied.m_vAuxiliary2 = D3DXVECTOR4(0.0f, 0.0f, 0.0f, -inf);
  applied.m_iCurrentSpellSlot = 77;
  // The result counts the refused values: three vectors and the slot make 4, with one line each.
  // One bad component is enough to bring back the whole vector, so the position (NaN, 0, 0, 1)
  // becomes (1, 2, 3, 1) and not (1, 0, 0, 1). Slot 77 goes back to 5.
  EXPECT_EQ(applied.CheckClientValues(was, was, was, 5), 4);
  EXPECT_EQ(applied.m_Position, was);
  EXPECT_EQ(applied.m_Direction, was);
  EXPECT_EQ(applied.m_vAuxiliary2, was);
  EXPECT_EQ(applied.m_iCurrentSpellSlot, 5);
  ASSERT_EQ(g_Warnings.size(), 4u);
  for (const std::string& line : g_Warnings) EXPECT_EQ(line.rfind("ZARVE: ", 0), 0u) << line;
  // Good values pass without a word.
  g_Warnings.clear();
  rpgCharacterInfo_c client, server;
  // The highest slot accepted; with 10 and -1 refused above, the range is 0 to 9.
  client.m_iCurrentSpellSlot = 9;
  client.m_Position = D3DXVECTOR4(1.0f, 2.0f, 3.0f, 1.0f);
  ASSERT_TRUE(Read(&server, kServerReads, Write(&client, kClientWrites, true)));
  EXPECT_EQ(server.m_iCurrentSpellSlot, 9);
  EXPECT_EQ(server.m_Position.z, 3.0f);
  EXPECT_TRUE(g_Warnings.empty());
}

TEST_F(rpgCharacterInfoStateTest, RunningDelaysTravelByTheirPagesAndTheUnkeptPagesStayHome) {
  rpgCharacterInfo_c server, client;
  // The setter takes the spell before the page, while the getter takes the page before the spell:
  // this delay of spell 3 on page 1 is read below as (1, 3).
  server.SetSpellDelay(3, 1, 2.5f, 0.0f);
  server.SetSpellDelay(15, 13, 1.0f, 0.0f);
  server.SetSpellDelay(40, 12, 9.0f, 0.0f);  // perks: not replicated
  server.SetSpellDelay(0, 0, 9.0f, 0.0f);
  ASSERT_TRUE(Read(&client, kClientReads, Write(&server, kServerWrites, true)));
  EXPECT_EQ(client.GetSpellDelay(1, 3), 2.5f);
  EXPECT_EQ(client.GetSpellDelay(13, 15), 1.0f);
  EXPECT_EQ(client.GetSpellDelay(12, 40), 0.0f);
  EXPECT_EQ(client.GetSpellDelay(0, 0), 0.0f);
  // 2.5 - 2.35 = 0.15, so the client keeps 2.5.
  server.SetSpellDelay(3, 1, 2.35f, 0.0f);  // less than 0.2 s of change
  ASSERT_TRUE(Read(&client, kClientReads, Write(&server, kServerWrites, true)));
  EXPECT_EQ(client.GetSpellDelay(1, 3), 2.5f);
}

TEST_F(rpgCharacterInfoStateTest, TheSavedFormRoundTripsAndReadsBackByteForByte) {
  rpgCharacterInfo_c hero;
  CharacterInfoDemo(&hero);
  hero.m_iAuxiliary2 = 37;  // the score scripts keep
  // Transfer is used for writing and reading alike; the stream it is given decides the direction.
  // A field added to it therefore changes both at once.
  const std::string bytes = test::StoryBytes([&](Serializeable_c* s) { return hero.Transfer(*s); });
  ASSERT_FALSE(bytes.empty());
  rpgCharacterInfo_c back;
  ASSERT_TRUE(test::ReadStory(bytes, [&](Serializeable_c* s) { return back.Transfer(*s); }));
  EXPECT_STREQ(back.m_pCharacterRecord->m_szTechName.Get(), "hero");
  EXPECT_EQ(back.m_fLevel, hero.m_fLevel);
  EXPECT_EQ(back.m_iMoney, hero.m_iMoney);
  EXPECT_EQ(back.m_aiStats[4], hero.m_aiStats[4]);
  EXPECT_EQ(back.m_afCharacteristics[0], hero.m_afCharacteristics[0]);
  EXPECT_EQ(back.GetSpellDelay(11, 23), hero.GetSpellDelay(11, 23));
  EXPECT_EQ(back.m_FullDelays.Get(11, 23), hero.m_FullDelays.Get(11, 23));
  EXPECT_TRUE(back.IsHiddenSpellOpen("crow_second_sight"));
  EXPECT_TRUE(back.m_VisitedMaps.Get(5));
  EXPECT_FALSE(back.m_VisitedMaps.Get(4));
  EXPECT_EQ(back.m_bHasQuickSlots, 1);
  EXPECT_EQ(back.m_aaiSpellBelt[2][3], hero.m_aaiSpellBelt[2][3]);
  EXPECT_EQ(back.m_vAuxiliary2, hero.m_vAuxiliary2);
  EXPECT_EQ(back.m_aiAuxiliary[12], hero.m_aiAuxiliary[12]);
  EXPECT_EQ(back.m_iAuxiliary2, 37) << "the score";
  EXPECT_EQ(back.m_SpellBook.Level(1, 4), hero.m_SpellBook.Level(1, 4));
  ASSERT_NE(back.m_pStatistics, nullptr);
  // Writing the loaded info again must give the same bytes, which also covers saved fields not
  // compared one by one above.
  EXPECT_EQ(test::StoryBytes([&](Serializeable_c* s) { return back.Transfer(*s); }), bytes);

  // Without quick slots the count is 0 and they stay away.
  rpgCharacterInfo_c plain;
  // Set up without the demo values, this info has neither quick slots nor statistics, and the
  // statistics pointer must still be null after the load.
  ASSERT_TRUE(plain.SetupInfo("wolf", "", 0.0f, kRpgTimerStopped, true, 0.0f));
  const std::string bare = test::StoryBytes([&](Serializeable_c* s) { return plain.Transfer(*s); });
  rpgCharacterInfo_c bareBack;
  ASSERT_TRUE(test::ReadStory(bare, [&](Serializeable_c* s) { return bareBack.Transfer(*s); }));
  EXPECT_EQ(bareBack.m_bHasQuickSlots, 0);
  EXPECT_EQ(bareBack.m_pStatistics, nullptr);
}

TEST_F(rpgCharacterInfoStateTest, AKeyTheTableLostLoadsWithTheDefaultRecordAndKeepsItsValues) {
  rpgCharacterInfo_c hero;
  CharacterInfoDemo(&hero);
  // Saved while the table still has "hero"; the table is swapped only afterwards.
  const std::string bytes = test::StoryBytes([&](Serializeable_c* s) { return hero.Transfer(*s); });
  const std::string table = "@head;Class;Level;Alignment\ndefault;CIVIL;1;NEUTRAL\n";
  ASSERT_TRUE(RpgCharacterTableLoadMemory(table.data(), static_cast<uint32_t>(table.size())));
  rpgCharacterInfo_c back;
  ASSERT_TRUE(test::ReadStory(bytes, [&](Serializeable_c* s) { return back.Transfer(*s); }));
  EXPECT_STREQ(back.m_pCharacterRecord->m_szTechName.Get(), "default");
  EXPECT_EQ(back.m_fLevel, hero.m_fLevel);
  EXPECT_EQ(back.m_aiStats[0], hero.m_aiStats[0]);

  // Without "default" the read fails: no character is left without a record.
  const std::string none = "@head;Class;Level\nrat;ANIMAL;1\n";
  // This load has to replace the former table and not add to it: if "default" were still there,
  // the read below would succeed.
  ASSERT_TRUE(RpgCharacterTableLoadMemory(none.data(), static_cast<uint32_t>(none.size())));
  rpgCharacterInfo_c lost;
  EXPECT_FALSE(test::ReadStory(bytes, [&](Serializeable_c* s) { return lost.Transfer(*s); }));
}

TEST_F(rpgCharacterInfoStateTest, DamagedSavesFailAtTheStreamsErrorFlag) {
  rpgCharacterInfo_c hero;
  CharacterInfoDemo(&hero);
  const std::string bytes = test::StoryBytes([&](Serializeable_c* s) { return hero.Transfer(*s); });
  // Offsets into this one save. They hold for the patched copies because a patch overwrites as
  // many bytes as it brings and moves nothing.
  const CharacterInfoLayout_t layout = CharacterInfoLayoutOf(bytes);
  auto patched = [&](size_t at, const std::string& with) {
    std::string copy = bytes;
    copy.replace(at, with.size(), with);
    return copy;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The last column tells whether the read must succeed. The key without an end is the one damage
  // that still reads; the others must fail.
  struct Case_t {
    const char* m_pWhat;
    std::string m_Bytes;
    bool m_bReads;
  };
  for (const Case_t& c : {
           Case_t{"a level that is no number",
                  patched(layout.m_uLevel, std::string(reinterpret_cast<const char*>(&nan), 4)), false},
           Case_t{"a hidden-spell count past the bytes",
                  patched(layout.m_uOpenSpells, test::U32Bytes(0x00FFFFFFu)), false},
           Case_t{"a bit array past the bytes", patched(layout.m_uBitArrays, test::U32Bytes(0x7FFFFFF0u)),
                  false},
           Case_t{"eleven quick slots", patched(layout.m_uQuickSlots, test::U32Bytes(11)), false},
           Case_t{"a key without its end", patched(layout.m_uKey, std::string(32, 'x')), true},
       }) {
    SCOPED_TRACE(c.m_pWhat);
    rpgCharacterInfo_c read;
    EXPECT_EQ(test::ReadStory(c.m_Bytes, [&](Serializeable_c* s) { return read.Transfer(*s); }), c.m_bReads);
  }
  // A count of 1 to 10 makes all ten slots: those past the count are empty.
  std::string three = bytes;
  three.replace(layout.m_uQuickSlots, 4, test::U32Bytes(3));
  // A slot takes 16 bytes, four 32-bit values. The cut starts after the 4-byte count and three
  // slots, 52 bytes past the offset, and removes the other seven, 112 bytes, so what follows the
  // slots comes directly after the third.
  three.erase(layout.m_uQuickSlots + 4 + 3 * 16, 7 * 16);
  rpgCharacterInfo_c read;
  ASSERT_TRUE(test::ReadStory(three, [&](Serializeable_c* s) { return read.Transfer(*s); }));
  // The last value of the last slot kept, so a reader that stops early or slips out of step shows
  // up here.
  EXPECT_EQ(read.m_aaiSpellBelt[2][3], hero.m_aaiSpellBelt[2][3]);
  for (int32_t slot = 3; slot < kRpgQuickSlots; ++slot)
    for (int32_t value : read.m_aaiSpellBelt[slot]) EXPECT_EQ(value, -1) << slot;
  // Every cut is refused.
  for (size_t length = 4; length < bytes.size(); length += 7) {
    rpgCharacterInfo_c cut;
    EXPECT_FALSE(test::ReadStory(bytes.substr(0, length), [&](Serializeable_c* s) {
      return cut.Transfer(*s);
    })) << length;
  }
}

}  // namespace
