// ClientCharacterEffectsTest.cpp -- the effects the character handlers put on the client's
// characters: a trader's "TRADER_FX" from its creation and the "LEVEL_UP_1" of a level-up, each
// riding on its character until the character leaves the world.
#include <cstring>
#include <string>

#include "characters/CharacterLinks.h"
#include "characters/CharacterClasses.h"
#include "characters/ObjectIdTables.h"
#include "net/GameNetCharacterMessages.h"
#include "net/handlers/ClientCharacters.h"
#include "rpg/rpgCharacterTable.h"
#include "rpg/hxCharacterInfo.h"
#include "tests/HXParticles/SceneFxTestSupport.h"
#include "tests/net/handlers/ClientDispatchSupport.h"

namespace {
const char kCharacters[] =
    "@head;Class;level;StatPoints1;StatPoints99\ntrader_jon;TRADER;5;0;0\nwolf;INSECT;3;0;0\n";
constexpr int32_t kTrader = 0, kWolf = 1;

class ClientCharacterEffectsTest : public fxtest::SceneFxTest {
 protected:
  void SetUp() override {
    SceneFxTest::SetUp();
    ASSERT_TRUE(test::StartLoggedInClient());
    ASSERT_TRUE(RpgCharacterTableLoadMemory(kCharacters, sizeof(kCharacters) - 1));
    // The characters the messages make get the client's role-playing data.
    g_CharacterLinks.m_pfnCreateRpgData = hxCharacterInfoCreate;
    SetCharacterDefinitionTest([](const char*) { return true; });
    new SceneObjectClass_Mesh_c("actor", 24, &g_SceneObjectClasses);
    // Each a light that shines for good.
    for (const char* name : {"TRADER_FX", "LEVEL_UP_1"})
      Describe(std::string("fx_new ") + name +
               "\nfx_light_color 1 1 1 0 0 0\nfx_light_brightness 1 1 0 0 1 0\nfx_light_range 5 5 0 0 1 0");
  }
  void TearDown() override {
    SceneFxRemoveAll();
    test::StopLoggedInClient();
    ResetObjectIdTables();
    EXPECT_EQ(ClientCharactersKept(), 0);
    g_CharacterLinks.m_pfnCreateRpgData = nullptr;
    SetCharacterDefinitionTest(nullptr);
    RpgCharacterTableFree();
    SceneFxTest::TearDown();
  }
  static NPC_c* Spawn(int32_t id, int32_t record) {
    NetMsgCharacterCreate_t r = {};
    r.m_uId = NET_MSG_CHARACTER_CREATE;
    r.m_iCharacter = id;
    r.m_iParent = r.m_iGroup = r.m_iUniqueName = r.m_iSpellSlot = -1;
    r.m_iRecord = record;
    r.m_afPosition[0] = r.m_afPosition[2] = 6.0f;
    EXPECT_TRUE(test::DispatchToClient(&r));
    return static_cast<NPC_c*>(ObjectIdFind(OBJECT_IDS_CHARACTERS, static_cast<uint32_t>(id)));
  }
  // The live effect of the template riding on the character, or null.
  static SceneFx_c* EffectOn(const NPC_c* character, const char* name) {
    for (SceneFx_c* fx = SceneFxNext(nullptr); fx; fx = SceneFxNext(fx))
      if (fx->GetAttacher() == character && std::strcmp(fx->GetTemplate()->m_sName.Get(), name) == 0)
        return fx;
    return nullptr;
  }
};

TEST_F(ClientCharacterEffectsTest, ATraderWearsItsEffectAndALevelUpShowsOneUntilTheCharacterLeaves) {
  NPC_c* trader = Spawn(5, kTrader);
  NPC_c* wolf = Spawn(6, kWolf);
  ASSERT_NE(trader, nullptr);
  ASSERT_NE(wolf, nullptr);
  EXPECT_NE(EffectOn(trader, "TRADER_FX"), nullptr);
  EXPECT_EQ(SceneFxLiveCount(), 1);  // none for the wolf

  NetMsgCharacter_t levelUp = {NET_MSG_CHARACTER_LEVELUP, 6};
  ASSERT_TRUE(test::DispatchToClient(&levelUp));
  SceneFx_c* shown = EffectOn(wolf, "LEVEL_UP_1");
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(SceneFxLiveCount(), 2);

  // The removed trader's effect starts to end with it; the wolf's goes on.
  NetMsgCharacter_t remove = {NET_MSG_CHARACTER_REMOVE, 5};
  ASSERT_TRUE(test::DispatchToClient(&remove));
  SceneFx_c* worn = EffectOn(trader, "TRADER_FX");
  ASSERT_NE(worn, nullptr);
  worn->Update(0.1);
  shown->Update(0.1);
  EXPECT_TRUE(worn->IsDying());
  EXPECT_FALSE(shown->IsDying());
  EXPECT_EQ(EffectOn(wolf, "LEVEL_UP_1"), shown);
}
}  // namespace
