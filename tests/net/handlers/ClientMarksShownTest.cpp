// ClientMarksShownTest.cpp -- what the server's marks show in the client's world: the
// exclamations and quest marks over every actor that goes by the marked name (its custom name,
// else its record's tech name), and the quest effect of a marked place on the objects carrying
// the place's tag, ended when the place is unmarked.
#include <cstring>
#include <string>
#include <vector>

#include "characters/CharacterClasses.h"
#include "characters/UniqueNames.h"
#include "characters/NPC.h"
#include "characters/Party.h"
#include "core/ModuleQrnConfig.h"
#include "characters/ObjectIdTables.h"
#include "rpg/QuestTables.h"
#include "net/GameClient.h"
#include "net/GameNetScriptMessages.h"
#include "net/ModuleGameNet.h"
#include "net/NetLink.h"
#include "net/handlers/ClientMessageHandlers.h"
#include "rpg/rpgCharacterTable.h"
#include "tests/HXParticles/SceneFxTestSupport.h"
#include "tests/net/handlers/CharacterRpgSupport.h"
#include "tests/net/handlers/ClientDispatchSupport.h"

namespace {
const char kCharacters[] =
    "@head;Class;level;StatPoints1;StatPoints99\nsmith;TRADER;5;0;0\nwolf;INSECT;3;0;0\n";

class ClientMarksShownTest : public fxtest::SceneFxTest {
 protected:
  void SetUp() override {
    SceneFxTest::SetUp();
    ASSERT_TRUE(test::StartLoggedInClient());
    ASSERT_TRUE(RpgCharacterTableLoadMemory(kCharacters, sizeof(kCharacters) - 1));
    m_pActors = new SceneObjectClass_Mesh_c("actor", 24, &g_SceneObjectClasses);
    // The main character, which marks places, is the party member "cl_character" names.
    m_sMainCharacter = g_EngineSettings.m_szClCharacter;
    std::strcpy(g_EngineSettings.m_szClCharacter, "victor");
    m_pHero = Actor(new Player_c(1, "victor"), "", -1);
    test::GiveMarks(m_pHero);
    PartyAdd(m_pHero);
  }
  void TearDown() override {
    while (PartyCount()) PartyRemove(PartyMember(0));
    std::strcpy(g_EngineSettings.m_szClCharacter, m_sMainCharacter.c_str());
    SceneFxRemoveAll();
    for (NPC_c* character : m_Characters) character->Release();
    UniqueNamesClear();
    QuestTablesClear();
    RpgCharacterTableFree();
    ResetObjectIdTables();
    test::StopLoggedInClient();
    SceneFxTest::TearDown();
  }
  // A character in the world, of the class "actor" unless another is given, with its custom name
  // and record; the test holds a reference besides the world's.
  NPC_c* Actor(NPC_c* character, const char* customName, int32_t record,
               SceneObjectClass_c* objectClass = nullptr) {
    character->m_szCustomName = customName;
    character->m_iRecord = record;
    EXPECT_TRUE(character->SetClass(objectClass ? objectClass : m_pActors));
    character->AddRef();
    m_pWorld->AddObject(character);
    EXPECT_TRUE(ObjectIdRegister(OBJECT_IDS_CHARACTERS, character->m_uNetworkId, character));
    m_Characters.push_back(character);
    return character;
  }
  template <typename R>
  static void Dispatch(const R& record) {
    ASSERT_TRUE(test::DispatchToClient(&record));
  }

  std::string m_sMainCharacter;
  SceneObjectClass_c* m_pActors = nullptr;
  NPC_c* m_pHero = nullptr;
  std::vector<NPC_c*> m_Characters;
};

TEST_F(ClientMarksShownTest, EveryActorThatGoesByTheNameShowsTheMark) {
  ASSERT_TRUE(UniqueNameAdd(40, "smith"));
  // By record (no custom name), by custom name, a custom name that hides the record's, an object
  // of another class.
  NPC_c* byRecord = Actor(new NPC_c(2, "npc"), "", RpgCharacterRecordFind("smith"));
  NPC_c* byName = Actor(new NPC_c(3, "npc"), "smith", RpgCharacterRecordFind("wolf"));
  NPC_c* renamed = Actor(new NPC_c(4, "npc"), "jon", RpgCharacterRecordFind("smith"));
  NPC_c* notActor = Actor(new NPC_c(5, "npc"), "smith", -1, g_SceneObjectClasses.FindClass("mesh"));
  struct Case_t {
    const char* m_pName;
    NetMsgCharacterMark_t m_Mark;
    int32_t m_iExclamation;
    int32_t m_iQuestMark;
  };
  const Case_t cases[] = {
      {"set exclamation", {NET_MSG_SET_EXCLAMATION, 1, 40, 2}, 2, 0},
      {"mark", {NET_MSG_MARK_CHARACTER, 1, 40, 7}, 2, 7},
      {"reset exclamation", {NET_MSG_RESET_EXCLAMATION, 1, 40, 0}, -1, 7},
      {"unmark", {NET_MSG_UNMARK_CHARACTER, 1, 40, 0}, -1, 0},
      // An owner that is missing changes no record, yet the actors show the mark.
      {"missing owner", {NET_MSG_SET_EXCLAMATION, 99, 40, 1}, 1, 0},
      // No name: nothing at all.
      {"no name", {NET_MSG_SET_EXCLAMATION, 1, -1, 0}, 1, 0},
      {"unknown name", {NET_MSG_MARK_CHARACTER, 1, 41, 3}, 1, 0},
  };
  for (const Case_t& each : cases) {
    SCOPED_TRACE(each.m_pName);
    if (each.m_Mark.m_uId == NET_MSG_RESET_EXCLAMATION || each.m_Mark.m_uId == NET_MSG_UNMARK_CHARACTER)
      Dispatch(NetMsgCharacterUnmark_t{each.m_Mark.m_uId, each.m_Mark.m_iPlayer, each.m_Mark.m_iUniqueName});
    else
      Dispatch(each.m_Mark);
    for (NPC_c* shown : {byRecord, byName}) {
      EXPECT_EQ(shown->m_iShownExclamation, each.m_iExclamation) << shown->m_uNetworkId;
      EXPECT_EQ(shown->m_iShownQuestMark, each.m_iQuestMark) << shown->m_uNetworkId;
    }
    for (NPC_c* other : {renamed, notActor, m_pHero}) {
      EXPECT_EQ(other->m_iShownExclamation, -1) << other->m_uNetworkId;
      EXPECT_EQ(other->m_iShownQuestMark, 0) << other->m_uNetworkId;
    }
  }
  // The owner's record kept the last change it was told of.
  CharacterMark_t* mark = CharacterMarksFind(test::MarksOf(m_pHero), "smith");
  ASSERT_NE(mark, nullptr);
  EXPECT_EQ(mark->m_iExclamation, -1);
  EXPECT_EQ(mark->m_uColour, 0u);
}

TEST_F(ClientMarksShownTest, AMarkedPlaceShowsItsQuestEffectOnTheTaggedObjectsUntilItIsUnmarked) {
  Describe("fx_new glow");
  QuestRecordAdd({"old_mill", "glow"});
  QuestRecordAdd({"well", ""});
  SceneAnimMesh_c* tagged[] = {Attacher(4, 0, 4), Attacher(8, 0, 8)};
  for (SceneAnimMesh_c* object : tagged) m_pWorld->AddTag(object, "old_mill");
  tagged[1]->m_uFlags |= SCENE_OBJECT_STOPPED;
  SceneAnimMesh_c* well = Attacher(12, 0, 12);
  m_pWorld->AddTag(well, "well");

  // Without the effect flag, or for a place whose quest names no effect, nothing starts.
  Dispatch(NetMsgMarkPlace_t{NET_MSG_MARK_PLACE, -1, "old_mill", 3, 0});
  Dispatch(NetMsgMarkPlace_t{NET_MSG_MARK_PLACE, -1, "well", 3, 1});
  Dispatch(NetMsgMarkPlace_t{NET_MSG_MARK_PLACE, -1, "nowhere", 3, 1});
  EXPECT_EQ(SceneFxLiveCount(), 0);
  EXPECT_EQ(test::MarksOf(m_pHero)->m_Places.Count(), 3);

  Dispatch(NetMsgMarkPlace_t{NET_MSG_MARK_PLACE, -1, "old_mill", 3, 1});
  EXPECT_EQ(SceneFxLiveCount(), 2);
  EXPECT_FALSE(tagged[1]->m_uFlags & SCENE_OBJECT_STOPPED);
  // Each effect is entered under an id of the client's own range and told to the server.
  EXPECT_EQ(EffectIdTableGet().Count(), 2);
  for (EffectIdTable_t::Entry_t* entry = EffectIdTableGet().First(); entry; entry = EffectIdTableGet().Next())
    EXPECT_GE(entry->m_Key, 0x40000000);

  // Unmarking a place without a quest effect stops nothing; the mill's objects get the stop flag.
  Dispatch(NetMsgUnmarkPlace_t{NET_MSG_UNMARK_PLACE, -1, "well"});
  EXPECT_FALSE(well->m_uFlags & SCENE_OBJECT_STOPPED);
  Dispatch(NetMsgUnmarkPlace_t{NET_MSG_UNMARK_PLACE, -1, "old_mill"});
  for (SceneAnimMesh_c* object : tagged) EXPECT_TRUE(object->m_uFlags & SCENE_OBJECT_STOPPED);
  // Unmarked places keep their records, at colour 0.
  ASSERT_EQ(test::MarksOf(m_pHero)->m_Places.Count(), 3);
  for (const char* place : {"old_mill", "well"})
    EXPECT_EQ(PlaceMarkFind(test::MarksOf(m_pHero), place)->m_uColour, 0u);
  EXPECT_EQ(PlaceMarkFind(test::MarksOf(m_pHero), "nowhere")->m_uColour, 3u);
  SceneFxRemoveAll();
  for (SceneAnimMesh_c* object : tagged) object->Release();
  well->Release();
}

TEST_F(ClientMarksShownTest, AMarkedPlaceNeedsTheMainCharacter) {
  Describe("fx_new glow");
  QuestRecordAdd({"old_mill", "glow"});
  SceneAnimMesh_c* tagged = Attacher(4, 0, 4);
  m_pWorld->AddTag(tagged, "old_mill");
  m_pHero->m_szCustomName = "hero";
  Dispatch(NetMsgMarkPlace_t{NET_MSG_MARK_PLACE, -1, "old_mill", 3, 1});
  EXPECT_EQ(SceneFxLiveCount(), 0);
  EXPECT_EQ(test::MarksOf(m_pHero)->m_Places.Count(), 0);
  tagged->Release();
}
}  // namespace
