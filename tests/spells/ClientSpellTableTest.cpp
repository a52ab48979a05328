// ClientSpellTableTest.cpp -- the client spell table after registration: places inside and outside
// the sixteen pages, the information getter it installs, the search by tech name, spell references
// in streams, and the first five names of each effect list played by the base spell type.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "characters/CharacterClasses.h"
#include "core/FileSystem.h"
#include "core/Serialize.h"
#include "core/Serializer.h"
#include "rpg/SpellPages.h"
#include "spells/SpellRegistry.h"
#include "spells/hxCast.h"
#include "spells/hxSpell.h"
#include "tests/HXParticles/SceneFxTestSupport.h"
#include "tests/TestSupport.h"
#include "tests/spells/SpellTestSupport.h"

namespace {

class ClientSpellTableTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(SpellRegisterAll(nullptr), kSpellCountAll); }
  void TearDown() override {
    SpellDestroyAll();
    SpellInfoInstallGetter(nullptr);
  }
};

TEST_F(ClientSpellTableTest, EveryPlaceOfThePagesHoldsItsTypeAndNothingOutsideThem) {
  const struct {
    int32_t m_iPage, m_iIndex;
    const char* m_pszName;  // null: no spell there
  } cases[] = {
      {-1, 3, nullptr},        {3, -1, nullptr},    {16, 0, nullptr},      {1, 19, nullptr},
      {12, 79, nullptr},       {0, 1, nullptr},     {INT_MIN, 0, nullptr}, {0, INT_MAX, nullptr},
      {12, 78, "perk_expert"}, {4, 8, "fire_ball"}, {0, 0, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.m_iPage << " " << c.m_iIndex);
    const rpgSpellInfo_c* info = SpellGetInfo(c.m_iPage, c.m_iIndex);
    hxSpell_c* spell = SpellGetByIndex(c.m_iIndex, c.m_iPage);
    EXPECT_EQ(spell, SpellTableGet(c.m_iPage, c.m_iIndex));
    // The installed getter is the table's.
    EXPECT_EQ(SpellInfoGet(c.m_iPage, c.m_iIndex), info);
    if (!c.m_pszName) {
      if (c.m_iPage == 0 && c.m_iIndex == 0) continue;  // page 0's one skill, whatever its name
      EXPECT_EQ(info, nullptr);
      EXPECT_EQ(spell, nullptr);
      continue;
    }
    ASSERT_NE(spell, nullptr);
    EXPECT_EQ(info, spell->m_pInfo);
    EXPECT_STREQ(info->m_szName.Get(), c.m_pszName);
  }
  // Each place holds a type of its own over information naming that place.
  for (int32_t page = 0; page < kSpellPageCount; ++page)
    for (int32_t index = 0; index < g_spellCountPerPage[page]; ++index) {
      const hxSpell_c* spell = SpellTableGet(page, index);
      ASSERT_NE(spell, nullptr) << page << " " << index;
      EXPECT_EQ(spell->m_pInfo->m_iPage, page);
      EXPECT_EQ(spell->m_pInfo->m_iIndex, index);
    }
}

TEST_F(ClientSpellTableTest, TheSearchByTechNameIgnoresCaseAndFindsTheFirstPlaceOfAName) {
  EXPECT_EQ(SpellFindByName("Fire_Ball"), SpellTableGet(4, 8));
  EXPECT_EQ(SpellFindByName("fire_ball"), SpellTableGet(4, 8));
  EXPECT_EQ(SpellFindByName("no_such_spell"), nullptr);
  EXPECT_EQ(SpellFindByName(""), nullptr);
  EXPECT_EQ(SpellFindByName(nullptr), nullptr);
  // The bleeding spell reads the row of damage over time: both carry its name, the search stops at
  // the first.
  ASSERT_NE(SpellTableGet(15, 5), nullptr);
  EXPECT_STREQ(SpellTableGet(15, 5)->m_pInfo->m_szName.Get(), "unofficial_dot");
  EXPECT_NE(SpellTableGet(15, 5), SpellTableGet(15, 2));
  EXPECT_EQ(SpellFindByName("Unofficial_DOT"), SpellTableGet(15, 2));
  // A name longer than the search keeps finds nothing rather than reading past it.
  EXPECT_EQ(SpellFindByName(std::string(400, 'a').c_str()), nullptr);
}

TEST_F(ClientSpellTableTest, AReferenceIsItsPlaceAndAPlaceOutsideTheTableIsRefused) {
  std::vector<uint8_t> bytes;
  {
    test::spells::BytesStream_c out(&bytes, false);
    hxSpell_c* spell = SpellTableGet(12, 78);
    EXPECT_TRUE(SerializeSpellRef(spell, out));
    spell = nullptr;
    EXPECT_TRUE(SerializeSpellRef(spell, out));
  }
  const int32_t written[] = {12, 78, -1, -1};
  ASSERT_EQ(bytes.size(), sizeof(written));
  EXPECT_EQ(std::memcmp(bytes.data(), written, sizeof(written)), 0);

  const struct {
    int32_t m_iPage, m_iIndex;
    bool m_bRefused;
  } cases[] = {
      {12, 78, false}, {-1, -1, false}, {-1, 3, false}, {3, -1, false},           {16, 0, true},
      {1, 19, true},   {12, 79, true},  {-7, 2, true},  {INT_MAX, INT_MAX, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.m_iPage << " " << c.m_iIndex);
    const int32_t stored[] = {c.m_iPage, c.m_iIndex};
    std::vector<uint8_t> in(reinterpret_cast<const uint8_t*>(stored),
                            reinterpret_cast<const uint8_t*>(stored) + sizeof(stored));
    test::spells::BytesStream_c stream(&in, true);
    hxSpell_c* spell = SpellTableGet(1, 1);
    EXPECT_EQ(SerializeSpellRef(spell, stream), !c.m_bRefused);
    EXPECT_EQ(stream.HasError(), c.m_bRefused);
    EXPECT_EQ(spell, c.m_iPage == 12 && c.m_iIndex == 78 ? SpellTableGet(12, 78) : nullptr);
  }
  // A stream that ends reads no spell.
  std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + 6);
  test::spells::BytesStream_c stream(&cut, true);
  hxSpell_c* spell = SpellTableGet(1, 1);
  EXPECT_FALSE(SerializeSpellRef(spell, stream));
  EXPECT_EQ(spell, nullptr);
}

// A saved game's registered list binds the types and their information, so pointers to them that
// a stream carries come back as the objects of this run.
TEST_F(ClientSpellTableTest, SavedPointersToATypeAndItsInformationResolveThroughTheRegisteredList) {
  hxSpell_c* ball = SpellTableGet(4, 8);
  const rpgSpellInfo_c* info = ball->m_pInfo;
  const std::string path = test::ScratchDir() + "/client_spell_pointers.bin";
  {
    Writeable_c out(path.c_str(), 0x10000);
    ASSERT_TRUE(out.Open());
    SerializerTransferRegistry(out, true);
    SerializerTransferPointer(out, ball);
    SerializerTransferPointer(out, info);
    ASSERT_FALSE(out.HasError());
    ASSERT_TRUE(out.Close());
  }
  Readable_c in(FileOpenPath(path.c_str()), 0x10000);
  ASSERT_TRUE(in.Open());
  SerializerTransferRegistry(in, true);
  hxSpell_c* readBall = nullptr;
  const rpgSpellInfo_c* readInfo = nullptr;
  SerializerTransferPointer(in, readBall);
  SerializerTransferPointer(in, readInfo);
  EXPECT_FALSE(in.HasError());
  EXPECT_EQ(readBall, ball);
  EXPECT_EQ(readInfo, info);
  SerializerTableClear();
}

TEST_F(ClientSpellTableTest, DestroyingFreesOnlyWhatRegistrationMadeAndEmptiesTheTable) {
  hxSpell_c stray;
  SpellDestroyAll();
  EXPECT_EQ(SpellGetInfo(4, 8), nullptr);
  stray.m_pInfo->m_iPage = 2;
  stray.m_pInfo->m_iIndex = 1;
  ASSERT_TRUE(SpellTableRegister(&stray));
  // The stray is the caller's: registration empties its place but leaves it alive.
  ASSERT_EQ(SpellRegisterAll(nullptr), kSpellCountAll);
  EXPECT_NE(SpellTableGet(2, 1), &stray);
  EXPECT_EQ(SpellTableGet(2, 1)->m_pInfo->m_iPage, 2);
  SpellTableFill(&stray);
  EXPECT_EQ(SpellTableGet(12, 78), &stray);
  SpellDestroyAll();
  EXPECT_EQ(SpellTableGet(12, 78), nullptr);
}

// The base type plays the first five names of each list; the lists' other names stay silent.
class SpellEffectsTest : public fxtest::SceneFxTest {
 protected:
  void SetUp() override {
    SceneFxTest::SetUp();
    for (int i = 0; i < 7; ++i)
      Describe("fx_new fx_" + std::to_string(i) +
               "\nfx_light_color 1 1 1 0 0 0\nfx_light_brightness 1 1 0 0 1 0\nfx_light_range 5 5 0 0 1 0");
  }
  void TearDown() override {
    SceneFxRemoveAll();
    SceneFxTest::TearDown();
  }
  static void Fill(hxSpell_c& spell, int32_t list, int count) {
    for (int i = 0; i < count; ++i)
      spell.m_pInfo->m_Record.m_aEffects[list].Push(String256_c(("fx_" + std::to_string(i)).c_str()));
  }
  static int On(const SceneObject_c* object) {
    int count = 0;
    for (SceneFx_c* fx = SceneFxNext(nullptr); fx; fx = SceneFxNext(fx)) count += fx->GetAttacher() == object;
    return count;
  }
};

TEST_F(SpellEffectsTest, EachListPlaysAtMostItsFirstFiveNamesOnItsObject) {
  hxSpell_c spell;
  Fill(spell, SPELL_EFFECTS_CAST, 7);
  Fill(spell, SPELL_EFFECTS_TOUCH, 2);
  Fill(spell, SPELL_EFFECTS_BUFF, 6);
  auto* caster = new Player_c(1, "ann");
  SceneAnimMesh_c* target = Attacher(12, 0, 12);
  SceneAnimMesh_c* buffed = Attacher(14, 0, 14);
  auto* cast = new hxCast_c;
  CastSetSpell(cast, caster, &spell, -1);

  // Apply plays the cast's effects on the caster, then the touch effects on the target.
  spell.Apply(cast, nullptr, D3DXVECTOR4(0, 0, 0, 1));
  EXPECT_EQ(On(caster), 5);
  spell.PlayTouchEffects(cast, target);
  EXPECT_EQ(On(target), 2);
  spell.PlayBuffEffects(buffed, 3.0, nullptr);
  EXPECT_EQ(On(buffed), 5);
  EXPECT_EQ(SceneFxLiveCount(), 12);
  // Without an object, or a cast without a caster, nothing plays.
  spell.PlayBuffEffects(nullptr, 3.0, nullptr);
  spell.PlayTouchEffects(cast, nullptr);
  CastSetSpell(cast, nullptr, &spell, -1);
  spell.PlayCastEffects(cast);
  spell.PlayCastEffects(nullptr);
  EXPECT_EQ(SceneFxLiveCount(), 12);

  cast->Release();
  SceneFxRemoveAll();
  for (SceneAnimMesh_c* mesh : {target, buffed}) mesh->Release();
  caster->Release();
}
}  // namespace
