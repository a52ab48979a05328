// ContainerEffectsTest.cpp -- the container effects table: rows found by their key in lower case
// and cut to 63 characters, a key's later rows dropped, and an empty table without the file.
#include <gtest/gtest.h>

#include <string>

#include "core/FileTable.h"
#include "objects/ContainerEffects.h"

namespace {

// Loads a small table from memory, looks names up with ContainerEffectFind and checks the row each
// one gives. The loaders and the lookup share one table that belongs to no test object, so the
// first test frees it at its end. The key of 70 letters is filed under its first 63: asking with
// 70 or 63 letters finds it, asking with 62 does not.
TEST(ContainerEffectsTest, ARowIsFoundByItsLowerCaseKeyCutTo63Characters) {
  const std::string longKey(70, 'b');
  const std::string table =
      "@head;GameEffectName;SoundTechName\n"
      "Barrel;BARREL_DUST;barrel_break\n"
      "chest;CHEST_SPARKS;\n"
      "barrel;OTHER_DUST;other_break\n" +
      longKey + ";LONG_DUST;long_break\n";
  ASSERT_TRUE(ContainerEffectsLoadMemory(table.data(), static_cast<uint32_t>(table.size())));
  struct Case_t {
    std::string name;
    // Dropped lines still count: the second barrel is row 2 and is left out, yet the long key
    // after it is row 3.
    int32_t row;  // -1: none
    const char* effect;
    const char* sound;
  };
  const Case_t cases[] = {
      {"barrel", 0, "BARREL_DUST", "barrel_break"},
      {"BaRReL", 0, "BARREL_DUST", "barrel_break"},
      {"chest", 1, "CHEST_SPARKS", ""},
      {longKey, 3, "LONG_DUST", "long_break"},
      {longKey.substr(0, 63), 3, "LONG_DUST", "long_break"},
      {longKey.substr(0, 62), -1, "", ""},
      {"crate", -1, "", ""},
      {"", -1, "", ""},
  };
  for (const Case_t& c : cases) {
    SCOPED_TRACE(c.name);
    const ContainerEffect_t* effect = ContainerEffectFind(c.name.c_str());
    if (c.row < 0) {
      EXPECT_EQ(effect, nullptr);
      continue;
    }
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->m_iRow, c.row);
    EXPECT_STREQ(effect->m_szGameEffect.Get(), c.effect);
    EXPECT_STREQ(effect->m_szSound.Get(), c.sound);
  }
  ContainerEffectsFree();
  EXPECT_EQ(ContainerEffectFind("barrel"), nullptr);
}

TEST(ContainerEffectsTest, WithoutTheFileTheTableIsEmpty) {
  FileSystemClear();
  const std::string table = "@head;GameEffectName;SoundTechName\nbarrel;BARREL_DUST;barrel_break\n";
  // Filled first, so that the failed load below has a row to remove.
  ASSERT_TRUE(ContainerEffectsLoadMemory(table.data(), static_cast<uint32_t>(table.size())));
  EXPECT_FALSE(ContainerEffectsLoad("container_effects.csv"));
  EXPECT_EQ(ContainerEffectFind("barrel"), nullptr);
}

}  // namespace
