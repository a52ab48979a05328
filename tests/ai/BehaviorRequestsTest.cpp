// BehaviorRequestsTest.cpp -- the state-changing and request behaviours over a logged-in game
// client whose requests the test reads field by field: the words' patterns and messages, the brain
// stack, the experience, alignment and immortality requests, the script event with and without a
// Target, the alerts and their answers, the production request, the equipment requests and the
// homepoint.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/AILinks.h"
#include "ai/BehaviorRequests.h"
#include "ai/BrainFuzzy.h"
#include "core/LuaFuncArgs.h"
#include "net/GameNetCharacterMessages.h"
#include "net/GameNetClientStateMessages.h"
#include "net/GameNetItemMessages.h"
#include "net/GameNetOrderMessages.h"
#include "objects/hxItem.h"
#include "rpg/rpgCharacterTable.h"
#include "scene/SceneMeshObject.h"
#include "tests/ai/BehaviorClientSupport.h"

namespace {
using behaviortest::P;

// The events the link hands up: their names and the network ids of their character arguments.
std::vector<std::string> g_Events;

// Calls each request behaviour by hand and compares the bytes it sent with messages packed field
// by field. SetUp routes the link's events into g_Events, loads a two-row character table, makes
// an owner with id 1 and another character with id 2, and discards what that sent. Word takes a
// behaviour from a script word, while the other tests construct theirs and call GetWeight, Start,
// Update and Stop themselves. Sent empties its record when read, so each check sees just the
// messages since the last one.
class BehaviorRequestsTest : public behaviortest::BehaviorClientTest {
 protected:
  void SetUp() override {
    BehaviorClientTest::SetUp();
    g_Events.clear();
    // The lambda captures nothing and writes to the file-level list, which is emptied before and
    // after each test so that no event carries over. It keeps the name and the argument count, 0
    // for a null list.
    g_AILinks.m_pfnGenerateEvent = [](const char* name, const LuaFuncArgs_c* arguments) {
      g_Events.push_back(std::string(name) + " with " + std::to_string(arguments ? arguments->GetCount() : 0));
      return true;
    };
    // Rows count from 0 below the header, so wolf is record 0 and hare is record 1, the number the
    // production test expects. The length passed on leaves out the terminating zero.
    const char table[] = "@head,Class,Alignment\nwolf,ANIMAL,evil\nhare,ANIMAL,neutral\n";
    ASSERT_TRUE(RpgCharacterTableLoadMemory(table, sizeof(table) - 1));
    m_pOwner = Person(1, P(10, 0, 10));
    m_pOther = Person(2, P(12, 0, 10));
    Sent();
  }
  void TearDown() override {
    RpgCharacterTableFree();
    g_Events.clear();
    BehaviorClientTest::TearDown();
  }
  AIContext* Context() { return &m_pOwner->m_AIContext; }
  // The behaviour the text's word made, taken over by the test.
  template <typename T>
  T* Word(const std::string& text) {
    EXPECT_EQ(Run("result = Behavior." + text), "true") << text;
    return Made<T>();
  }

  NPC_c* m_pOwner = nullptr;
  NPC_c* m_pOther = nullptr;
};

// The rows pin down which argument types a word accepts: PushBrain and SetAlignment want a string,
// SetImmortality a real boolean and not 1, while PopBrain takes a string, a number or nothing. A
// refused word must give false and exactly one message.
TEST_F(BehaviorRequestsTest, WordsTakeTheirPatternsAndReportTheirMessages) {
  struct Case_t {
    const char* text;
    const char* error;  // "" when the word makes its behaviour
  } cases[] = {
      {"PushBrain('fight')", ""},
      {"PushBrain()", "Behavior_PushBrain error"},
      {"PopBrain()", ""},
      {"PopBrain('x')", ""},
      {"PopBrain(0)", ""},
      {"IncreaseExp(2.9)", ""},
      {"IncreaseExp('a')", "Behavior_IncreaseExp error"},
      {"AddScaryPoints(1.5)", ""},
      {"AddScaryPoints()", "Behavior_AddScaryPoints args error"},
      {"SetAlignment('good')", ""},
      {"SetAlignment(1)", "Behavior_SetAlignment: error"},
      {"SetImmortality(true)", ""},
      {"SetImmortality(1)", "Behavior_SetImmortality: error"},
      {"GenerateEvent('ev')", ""},
      {"GenerateEvent()", "Behavior_GenerateEvent error"},
      {"Cry()", ""},
      {"Cry(1)", "Behavior_Cry error"},
      {"RaiseGeneratorAlert()", ""},
      {"ProduceCharacter('wolf', 'q', 2, true)", ""},
      {"ProduceCharacter('wolf', 'q', 2)", "Behavior_ProduceCharacter: error"},
      {"SelectPrimary('')", ""},
      {"SelectSecondary(3)", "Behavior_SelectSecondary: error"},
      {"SetHomepoint()", ""},
      {"Equip(true)", ""},
      {"Equip('x')", "Behavior_Equip args error"},
  };
  for (const Case_t& c : cases) {
    const bool made = c.error[0] == 0;
    EXPECT_EQ(Run(std::string("result = Behavior.") + c.text), made ? "true" : "false") << c.text;
    EXPECT_EQ(Errors(), made ? std::vector<std::string>{} : std::vector<std::string>{c.error}) << c.text;
    // The record holds the made behaviour as a plain pointer, so the test deletes it and clears
    // the field before the next row. After a refused word there is nothing to delete, and deleting
    // null does no harm.
    delete m_Record.m_pBehavior;
    m_Record.m_pBehavior = nullptr;
  }
  // Without a brain: the second message, and ProduceCharacter's log line before its error.
  m_Record.m_pBrain = nullptr;
  // Errors hands over only what came since its last call, so the messages are gathered over the
  // three words and compared once, in order.
  std::vector<std::string> errors;
  for (const char* text : {"AddScaryPoints(1)", "Equip(true)", "ProduceCharacter('wolf', 'q', 2, true)"}) {
    EXPECT_EQ(Run(std::string("result = Behavior.") + text), "false");
    for (const std::string& error : Errors()) errors.push_back(error);
  }
  EXPECT_EQ(errors, (std::vector<std::string>{"Behavior_AddScaryPoints unexpected here",
                                              "Behavior_Equip unexpected here", "Behavior_ProduceCharacter: error"}));
  bool logged = false;
  for (const std::string& log : m_System.m_Logs)
    logged |= log.find("Behavior_ProduceCharacter: Brain not defined - cannot define behavior!") != std::string::npos;
  EXPECT_TRUE(logged);
  // The words below need the brain again.
  m_Record.m_pBrain = &m_Brain;

  // A missing or non-numeric argument gives a count of 1, while a number is taken as it is,
  // including 0, and loses its fraction: 2.7 becomes 2.
  EXPECT_EQ(Word<ai::BehaviorPopBrain_c>("PopBrain()")->m_iCount, 1);
  EXPECT_EQ(Word<ai::BehaviorPopBrain_c>("PopBrain('x')")->m_iCount, 1);
  EXPECT_EQ(Word<ai::BehaviorPopBrain_c>("PopBrain(0)")->m_iCount, 0);
  EXPECT_EQ(Word<ai::BehaviorPopBrain_c>("PopBrain(2.7)")->m_iCount, 2);
  EXPECT_EQ(Word<ai::BehaviorIncreaseExp_c>("IncreaseExp(2.9)")->m_iAmount, 2);
  // The amount is cut toward zero, not rounded down, which would give -3.
  EXPECT_EQ(Word<ai::BehaviorIncreaseExp_c>("IncreaseExp(-2.9)")->m_iAmount, -2);
}

// Both behaviours finish in a single Update. A missing target still counts as finished, so a brain
// is not held up, but nothing is sent.
TEST_F(BehaviorRequestsTest, RequestsForTheTargetGoOutWithItsIdAndFinishWithOrWithoutIt) {
  ai::BehaviorIncreaseExp_c exp(-2);
  ai::BehaviorAddScaryPoints_c scary(1.5f);
  Select(m_pOwner, m_pOther);
  EXPECT_TRUE(exp.Update(0.1, Context()));
  EXPECT_TRUE(scary.Update(0.1, Context()));
  // The messages stand in the order of the two Updates and carry the target's id 2, not the
  // owner's 1. The negative amount goes out with its sign.
  EXPECT_EQ(Sent(), (std::vector<Bytes>{Packed(NetMsgCharacterValue_t{NET_MSG_CHARACTER_EXP, 2, -2}),
                                        Packed(NetMsgCharacterFloat_t{NET_MSG_CHARACTER_SCARYPOINTS, 2, 1.5f})}));
  Select(m_pOwner, nullptr);
  EXPECT_TRUE(exp.Update(0.1, Context()));
  EXPECT_TRUE(scary.Update(0.1, Context()));
  EXPECT_EQ(Sent(), std::vector<Bytes>{});
}

TEST_F(BehaviorRequestsTest, SetAlignmentLowerCasesItsNameAndActsOncePerRun) {
  struct Case_t {
    const char* name;
    int32_t alignment;
    float weight;
  } cases[] = {{"GOOD", 0, 1.0f}, {"Evil", 1, 1.0f}, {"chatter", 3, 1.0f}, {"good ", 2, 0.0f}, {"", 2, 0.0f}};
  // Nothing is selected yet, so the weight follows from the name alone. Case is ignored but spaces
  // are not trimmed: the name with a trailing space is not recognised, gets alignment 2 and weighs
  // nothing.
  for (const Case_t& c : cases) {
    ai::BehaviorSetAlignment_c alignment(c.name);
    EXPECT_EQ(alignment.m_iAlignment, c.alignment) << c.name;
    EXPECT_EQ(alignment.GetWeight(Context()), c.weight) << c.name;
  }
  ai::BehaviorSetAlignment_c evil("EVIL");
  Select(m_pOwner, m_pOther);
  // The weight compares the target's present alignment with the one asked for: 1 against 1 leaves
  // nothing to do, 0 against 1 gives the full weight.
  m_pOther->m_iAlignment = 1;
  EXPECT_EQ(evil.GetWeight(Context()), 0.0f) << "already evil";
  m_pOther->m_iAlignment = 0;
  EXPECT_EQ(evil.GetWeight(Context()), 1.0f);
  EXPECT_TRUE(evil.Update(0.1, Context()));
  EXPECT_EQ(Sent(), std::vector<Bytes>{Packed(NetMsgCharacterValue_t{NET_MSG_CHARACTER_ALIGNMENT, 2, 1})});
  // The weight falls to 0 because this run has already asked, not because the target has changed:
  // after Stop it is 1.0 again with the target's alignment untouched by the test.
  EXPECT_EQ(evil.GetWeight(Context()), 0.0f);
  EXPECT_TRUE(evil.Update(0.1, Context()));
  EXPECT_EQ(Sent(), std::vector<Bytes>{}) << "once per run";
  evil.Stop(Context());
  EXPECT_EQ(evil.GetWeight(Context()), 1.0f);
}

// The Update before Start must report unfinished, since it is Start that sends the request and
// marks the run as done. Stop removes that mark.
TEST_F(BehaviorRequestsTest, SetImmortalityAsksOncePerRunForItsOwnerWithImmortalityAlone) {
  for (bool on : {true, false}) {
    ai::BehaviorSetImmortality_c immortality("SetImmortality", on);
    EXPECT_EQ(immortality.GetWeight(Context()), 1.0f);
    EXPECT_FALSE(immortality.Update(0.1, Context()));
    EXPECT_TRUE(immortality.Start(Context()));
    // On and off differ in the message id alone. The owner's id 1 follows, then two fields left at
    // 0 and the last one set.
    EXPECT_EQ(Sent(), std::vector<Bytes>{Packed(NetMsgCheat_t{uint32_t(on ? NET_MSG_CHEAT_ON : NET_MSG_CHEAT_OFF), 1, 0, 0, 1})});
    EXPECT_TRUE(immortality.Update(0.1, Context()));
    EXPECT_EQ(immortality.GetWeight(Context()), 0.0f);
    EXPECT_TRUE(immortality.Stop(Context()));
    EXPECT_EQ(immortality.GetWeight(Context()), 1.0f);
  }
}

// Start may be repeated without a Stop and raises the event each time, unlike the alerts' Start.
// The weight still stays 0 until Stop.
TEST_F(BehaviorRequestsTest, GenerateEventSendsTheOwnerThenTheTargetWhenThereIsOne) {
  ai::BehaviorGenerateEvent_c event("village_bell");
  EXPECT_TRUE(event.Start(Context()));
  Select(m_pOwner, m_pOther);
  EXPECT_TRUE(event.Start(Context()));
  EXPECT_EQ(g_Events, (std::vector<std::string>{"village_bell with 1", "village_bell with 2"}));
  EXPECT_TRUE(event.Update(0.1, Context()));
  EXPECT_EQ(event.GetWeight(Context()), 0.0f);
  event.Stop(Context());
  EXPECT_EQ(event.GetWeight(Context()), 1.0f);
}

// Start sends the alert and refuses a second one, Update stays unfinished until an answer arrives
// through a callback, and Stop makes the behaviour ready for another run. Both kinds go through
// the same steps.
TEST_F(BehaviorRequestsTest, AnAlertStartsOnceWaitsForItsAnswerAndTheGeneratorsForItsOwnOnly) {
  for (bool generator : {false, true}) {
    SCOPED_TRACE(generator ? "generator" : "cry");
    ai::BehaviorCry_c cry(generator);
    SetEnemy(m_pOwner, m_pOther);
    EXPECT_TRUE(cry.Start(Context()));
    const uint32_t id = generator ? NET_MSG_ALERT_GENERATOR_REQUEST : NET_MSG_ALERT_CRY_REQUEST;
    EXPECT_EQ(Sent(), std::vector<Bytes>{Packed(NetMsgObjectPair_t{id, 1, 2})}) << "the nearest enemy";
    EXPECT_FALSE(cry.Start(Context())) << "not twice without a stop";
    EXPECT_FALSE(cry.Update(0.1, Context()));
    // A notice whose first character is not the owner must leave the alert waiting. It arrives
    // through OnGeneratorAlert in both passes, so for the cry it is also the wrong kind of answer.
    CharacterBrainNotice_t foreign;
    foreign.m_pFirst = m_pOther;
    cry.OnGeneratorAlert(Context(), foreign);
    EXPECT_FALSE(cry.Update(0.1, Context())) << "an alert raised by another";
    CharacterBrainNotice_t own;
    own.m_pFirst = m_pOwner;
    // Each kind is answered through its own callback, with the owner as the one who raised the
    // alert.
    if (generator)
      cry.OnGeneratorAlert(Context(), own);
    else
      cry.OnCryRaised(Context(), own);
    EXPECT_TRUE(cry.Update(0.1, Context()));
    EXPECT_EQ(cry.GetWeight(Context()), 0.0f);
    cry.Stop(Context());
    EXPECT_EQ(cry.GetWeight(Context()), 1.0f);
    // Without an enemy the alert still goes out, with -1 in place of the enemy's id.
    SetEnemy(m_pOwner, nullptr);
    EXPECT_TRUE(cry.Start(Context()));
    EXPECT_EQ(Sent(), std::vector<Bytes>{Packed(NetMsgObjectPair_t{id, 1, -1})}) << "no menace";
    cry.Stop(Context());
  }
}

// Start and Update succeed in each case here, so the sent messages and the pending mark alone show
// whether a request was really made.
TEST_F(BehaviorRequestsTest, ProduceCharacterAsksOnceWhilePendingAndNeverForAnUnknownRow) {
  m_pOwner->PlaceAt(P(4, 1, 6));
  ai::BehaviorProduceCharacter_c produce("hare", "nobody", 3, true);
  EXPECT_TRUE(produce.Start(Context()));
  // The comparison is made on bytes, so the whole message starts at zero and then only the fields
  // that matter are filled in. The position is the owner's own.
  NetMsgCharacterCreateGame_t request = {};
  request.m_uId = NET_MSG_CHARACTER_CREATE_GAME;
  request.m_iParent = 1;
  request.m_iRecord = 1;
  request.m_iAppearance = -1;
  request.m_afPosition[0] = 4.0f;
  request.m_afPosition[1] = 1.0f;
  request.m_afPosition[2] = 6.0f;
  request.m_iValue = 3;
  request.m_bSelfTransform = 1;
  EXPECT_EQ(Sent(), std::vector<Bytes>{Packed(request)});
  EXPECT_TRUE(produce.Update(0.1, Context()));
  EXPECT_TRUE(produce.Start(Context()));
  EXPECT_EQ(Sent(), std::vector<Bytes>{}) << "pending";
  // The character's own notice of a created child clears the pending mark, after which the same
  // behaviour may ask again.
  m_pOwner->OnChildCreated(m_pOther);
  EXPECT_TRUE(produce.Start(Context()));
  EXPECT_EQ(Sent().size(), 1u) << "answered";
  // The Start just made left a request pending. It is cleared by hand so that the silence below
  // comes from the unknown row and not from that mark.
  m_pOwner->m_bProductionPending = 0;
  ai::BehaviorProduceCharacter_c unknown("dragon", "", 1, false);
  EXPECT_TRUE(unknown.Start(Context()));
  EXPECT_EQ(Sent(), std::vector<Bytes>{});
  // A row that is not found must not leave the mark set, or later productions would wait for an
  // answer that never comes.
  EXPECT_EQ(m_pOwner->m_bProductionPending, 0);
}

TEST_F(BehaviorRequestsTest, EquipAsksForEveryItemNotYetInItsStateUpToTheFirstEmptyEntry) {
  // The item class is created before the first item and deleted after the last one is released, so
  // no item outlives it.
  auto* items_class = new SceneObjectClass_Mesh_c("hx_item", 25, &g_SceneObjectClasses);
  std::vector<hxItem_c*> items;
  for (int32_t i = 0; i < 4; ++i) {
    items.push_back(new hxItem_c(nullptr));
    items.back()->m_iNetworkId = 100 + i;
  }
  // A value of -1 means the item is not equipped; 3 and 1 both count as equipped. Entry 3 is left
  // empty on purpose to end the walk before entry 4.
  m_pOwner->m_aInventory[0] = {-1, items[0]};
  m_pOwner->m_aInventory[1] = {3, items[1]};
  m_pOwner->m_aInventory[2] = {-1, items[2]};
  m_pOwner->m_aInventory[4] = {-1, items[3]};  // after an empty entry: not reached
  ai::BehaviorEquip_c wear(true), takeOff(false);
  EXPECT_TRUE(wear.Update(0.1, Context()));
  EXPECT_EQ(Sent(), (std::vector<Bytes>{Packed(NetMsgEquipItem_t{NET_MSG_EQUIP_ITEM, 1, 1, 100, -1}),
                                        Packed(NetMsgEquipItem_t{NET_MSG_EQUIP_ITEM, 1, 1, 102, -1})}));
  // Only item 101 is worn, so it alone is asked for. Items 100 and 102 still count as off, which
  // shows that the wear requests changed nothing in the inventory by themselves.
  EXPECT_TRUE(takeOff.Update(0.1, Context()));
  EXPECT_EQ(Sent(), std::vector<Bytes>{Packed(NetMsgEquipItem_t{NET_MSG_EQUIP_ITEM, 0, 1, 101, -1})});
  // Writing the values by hand plays the part of the answer to those requests.
  m_pOwner->m_aInventory[0].m_iValue = m_pOwner->m_aInventory[2].m_iValue = 1;
  EXPECT_TRUE(wear.Update(0.1, Context()));
  EXPECT_EQ(Sent(), std::vector<Bytes>{}) << "all equipped";
  // The entries are emptied before the items are released, so the owner keeps no pointer to a
  // deleted item when the fixture takes it down.
  for (CharacterInventoryEntry_t& entry : m_pOwner->m_aInventory) entry = {};
  for (hxItem_c* item : items) item->Release();
  delete items_class;
}

TEST_F(BehaviorRequestsTest, TheBrainStackAndTheHomepointChangeOnTheOwnerOrTheTarget) {
  ai::BehaviorPushBrain_c push("nowhere");
  // Start only prepares the push. The first Update pushes and stays unfinished, and the next one,
  // run once the behaviour is current again, finishes it.
  EXPECT_TRUE(push.Start(Context()));
  EXPECT_FALSE(push.Update(0.1, Context())) << "pushed";
  EXPECT_TRUE(push.Update(0.1, Context())) << "back after the push";
  ai::BehaviorPopBrain_c pop(1);
  EXPECT_TRUE(pop.Update(0.1, Context()));

  ai::BehaviorSetHomepoint_c home;
  m_pOwner->PlaceAt(P(3, 0, 4));
  EXPECT_TRUE(home.Start(Context()));
  // Without a target the home becomes the owner's position. With one, it is the target that gets a
  // home, at its own place, x 12, and not at the owner's.
  EXPECT_EQ(m_pOwner->m_Home.x, 3.0f);
  EXPECT_EQ(m_pOwner->m_Home.z, 4.0f);
  Select(m_pOwner, m_pOther);
  EXPECT_TRUE(home.Start(Context()));
  EXPECT_EQ(m_pOther->m_Home.x, 12.0f);
  EXPECT_TRUE(home.Update(0.1, Context()));
}
}  // namespace
