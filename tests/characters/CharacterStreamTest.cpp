// CharacterStreamTest.cpp -- a client character's stored form: written and read back whole
// (requests, counters, the physical flag, the role-playing data, spell and summons), values
// outside their ranges taken as none, and a wrong label that ends the program.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "characters/CharacterClasses.h"
#include "characters/CharacterLinks.h"
#include "core/FileSystem.h"
#include "core/Serializer.h"
#include "rpg/hxCharacterInfo.h"
#include "rpg/rpgCharacterTable.h"
#include "tests/TestSupport.h"
#include "tools/CharacterFixtures.h"

namespace {

// Stores a character in a file, reads the bytes into a second character and compares the fields.
// The bytes pass through the test as a string, so a test can cut or alter them between Write and
// Read, with Find giving the place of a label. The links and the character table are global state,
// set before each test and put back or freed after it.
class CharacterStreamTest : public testing::Test {
 protected:
  void SetUp() override {
    m_SavedLinks = g_CharacterLinks;
    // The role-playing data is made through this link, which is what lets Rpg find an
    // hxCharacterInfo_c on the reader.
    g_CharacterLinks.m_pfnCreateRpgData = hxCharacterInfoCreate;
    ASSERT_TRUE(CharacterFixturesTableLoad());
  }
  void TearDown() override {
    RpgCharacterTableFree();
    SerializerReset();
    g_CharacterLinks = m_SavedLinks;
  }

  static std::string Write(NPC_c* character) {
    const std::string path = test::ScratchDir() + "/character.bin";
    EXPECT_TRUE(CharacterFixturesWrite(path, character));
    return test::ReadFile(path);
  }
  // Reads the bytes into a fresh walker; whether the stream failed.
  static bool Read(const std::string& bytes, NPC_c* into) {
    // A different name from the one Write uses, so reading altered bytes does not overwrite the
    // file that was written.
    const std::string path = test::ScratchDir() + "/character_in.bin";
    EXPECT_TRUE(test::WriteFile(path, bytes));
    Readable_c in(FileOpenPath(path.c_str()), kCharacterFixtureVersion);
    EXPECT_TRUE(in.Open());
    // The registry comes before the object in the stream, so it has to be read first.
    SerializerTransferRegistry(in, false);
    NPC_c* object = into;
    SerializerTransferObject(in, object);
    // The transfer must fill the character it was given and not put another in its place.
    EXPECT_EQ(object, into);
    return !in.HasError();
  }
  // Where the stored label lies (labels are stored as their hashes).
  static size_t Find(const std::string& bytes, const char* label) {
    const uint32_t hash = LabelHash(label);
    // Matches the four raw bytes of the hash at any offset and gives the first hit, or npos when
    // there is none.
    return bytes.find(std::string(reinterpret_cast<const char*>(&hash), 4));
  }
  // Gives null when the character has no data or data of another type, so a test that is unsure
  // asserts on it first.
  static hxCharacterInfo_c* Rpg(NPC_c* character) {
    return dynamic_cast<hxCharacterInfo_c*>(character->m_pRpgData);
  }

  CharacterLinks_t m_SavedLinks = {};
};

TEST_F(CharacterStreamTest, ACharacterComesBackAsItWasStored) {
  NPC_c* stored = CharacterFixturesMake(5, "villager");
  const std::string bytes = Write(stored);
  // The labels in their order.
  const size_t npc = Find(bytes, "NPC_c"), physic = Find(bytes, "NPC_Physic_c"),
               rpg = Find(bytes, "NPC_Rpg_c"), info = Find(bytes, "hxCharacterInfo_c");
  ASSERT_NE(npc, std::string::npos);
  EXPECT_LT(npc, physic);
  EXPECT_LT(physic, rpg);
  EXPECT_LT(rpg, info);

  // The id and name differ from the stored character's, and the values checked below have to
  // arrive through the stream.
  auto* read = new NPC_Walker_c(9, "reader");
  ASSERT_TRUE(Read(bytes, read));
  EXPECT_EQ(read->m_bHitReaction, 1);
  EXPECT_EQ(read->m_bKnockDown, 1);
  EXPECT_EQ(read->m_aBlockCounters[NPC_BLOCK_CAST], 2);
  EXPECT_EQ(read->m_aBlockCounters[NPC_BLOCK_TURN], 1);
  EXPECT_EQ(read->m_bMoving, 1);
  EXPECT_EQ(read->m_iTurnPriority, 3);
  EXPECT_EQ(read->m_bTurnRequested, 1);
  EXPECT_EQ(read->m_iAnimRequest, AnimCode("talk"));
  EXPECT_EQ(read->m_iAnimPlaying, AnimCode("wave"));
  // A value with its high bits set shows that the whole 32-bit word survives.
  EXPECT_EQ(read->m_AnimRequestFlags, 0xFFFFFFF5u);
  EXPECT_EQ(read->m_fSpeedMultiplier, 0.75f);
  EXPECT_EQ(read->m_AnimCaps, NPC_ANIM_CAN_WALK | NPC_ANIM_CAN_MOVE);
  EXPECT_EQ(read->m_bSavedFlag, 1);
  EXPECT_EQ(read->GetPosition()->x, 12.0f);
  EXPECT_EQ(read->m_dReplicationTimer, 2.5);
  EXPECT_EQ(read->m_aiSelectedSpell[0], 2);
  EXPECT_EQ(read->m_aiSelectedSpell[1], 5);
  EXPECT_EQ(read->m_iSummonCount, 2);
  ASSERT_NE(Rpg(read), nullptr) << "the data is made for the reader";
  EXPECT_EQ(Rpg(read)->m_fLevel, 7.0f);
  EXPECT_EQ(Rpg(read)->m_fHealth, 42.5f);
  EXPECT_EQ(Rpg(read)->m_iAlignment, 1);
  EXPECT_EQ(Rpg(read)->m_fVoiceCooldown, 12.0f);
  read->Release();
  stored->Release();
}

TEST_F(CharacterStreamTest, StoredValuesOutsideTheirRangesAreTakenAsNone) {
  NPC_c* stored = CharacterFixturesMake(5, "villager");
  // The bad values go in before writing, so the checks cover the whole trip: -4 summons come back
  // as 0, health -5 as 0 and level 1000 as 100.
  stored->m_iSummonCount = -4;
  stored->m_aiSelectedSpell[0] = 99;
  stored->m_fSpeedMultiplier = std::nanf("");
  Rpg(stored)->m_fHealth = -5.0f;
  Rpg(stored)->m_fLevel = 1000.0f;
  Rpg(stored)->m_fSpeedFactor = std::nanf("");
  const std::string bytes = Write(stored);
  auto* read = new NPC_Walker_c(9, "reader");
  ASSERT_TRUE(Read(bytes, read));
  EXPECT_EQ(read->m_iSummonCount, 0);
  EXPECT_EQ(read->m_aiSelectedSpell[0], -1);
  // One bad slot empties both: the 99 in slot 0 also costs slot 1 its valid spell.
  EXPECT_EQ(read->m_aiSelectedSpell[1], -1);
  EXPECT_FALSE(read->HasSelectedSpell());
  EXPECT_EQ(read->m_fSpeedMultiplier, 1.0f);
  EXPECT_EQ(Rpg(read)->m_fHealth, 0.0f);
  EXPECT_EQ(Rpg(read)->m_fLevel, 100.0f);
  EXPECT_EQ(Rpg(read)->m_fSpeedFactor, 1.0f);  // not stored: the rules give it again
  read->Release();
  stored->Release();
}

TEST_F(CharacterStreamTest, ACutStreamFailsAndAWrongLabelEndsTheProgram) {
  NPC_c* stored = CharacterFixturesMake(5, "villager");
  const std::string bytes = Write(stored);
  stored->Release();
  auto* cut = new NPC_Walker_c(9, "reader");
  // Six missing bytes at the end are reported through the stream's error state, and the program
  // goes on, unlike with a wrong label.
  EXPECT_FALSE(Read(bytes.substr(0, bytes.size() - 6), cut));
  cut->Release();

  std::string relabelled = bytes;
  const size_t at = Find(relabelled, "NPC_Physic_c");
  ASSERT_NE(at, std::string::npos);
  // XOR with a nonzero value always changes the byte, so the stored hash can no longer match,
  // while the length and all other bytes stay the same.
  relabelled[at] ^= 0x5A;
  // The block runs in a child process that is expected to die, so its walker is not released and
  // the test itself carries on.
  EXPECT_DEATH(
      {
        auto* read = new NPC_Walker_c(9, "reader");
        Read(relabelled, read);
      },
      "Label 'NPC_Physic_c' expected");
}

}  // namespace
