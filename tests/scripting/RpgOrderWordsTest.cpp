// RpgOrderWordsTest.cpp -- the "Rpg" words that order a character's AI and make it cast, on a
// played map: each order's message and fields, sent only to the character's world, the silent
// and the reported misses, the custom order without a behaviour, quick spells refused outside the
// slots or unlearned, parenting, casts at a character and at a point, and ranged casts that stop
// at 32 targets, choose them by alignment and skip one an earlier cast killed.
#include <cmath>
#include <cstring>

#include "ai/BrainFuzzy.h"
#include "ai/BrainRegistry.h"
#include "characters/CharacterBrain.h"
#include "characters/NPC.h"
#include "characters/ObjectIdTables.h"
#include "net/GameNetOrderMessages.h"
#include "net/ModuleGameNet.h"
#include "net/handlers/ClientMessageHandlers.h"
#include "objects/PlaceTags.h"
#include "tests/ai/AITestSupport.h"
#include "net/GameNetScriptMessages.h"
#include "net/GameNetSpellMessages.h"
#include "spells/ServerSpellTable.h"
#include "spells/rpgCast.h"
#include "spells/rpgSpell.h"
#include "spells/rpgSpellInfo.h"
#include "tests/scripting/RpgWordsTestSupport.h"

namespace {
// A spell of the server table that counts whom it is cast at and may kill them.
class CountingSpell_c : public rpgSpell_c {
 public:
  using rpgSpell_c::rpgSpell_c;
  // Accepts whatever cast and target it is offered, so a target missing from m_Targets was left
  // out by the script word and not by the spell.
  bool CanApply(rpgCast_c*, rpgCharacter_c*) override { return true; }
  // Records the target and the point of one cast together, so entry i of m_Targets and entry i of
  // m_Points belong to the same cast. The target is pushed before the size is tested, which is why
  // a size of 1 means the first cast.
  bool Apply(rpgCast_c* cast, rpgCharacter_c* target, const D3DXVECTOR4& point) override {
    m_Targets.push_back(target);
    m_Points.push_back(point);
    // The first cast of the pair kills the other one too, as a spell's blast may.
    if (m_Targets.size() == 1)
      for (rpgCharacter_c* other : m_apPair)
        if (other && other != target) other->SetHealthValue(0.0f);
    return true;
  }
  // Not owned. An entry is null when the cast went at a point, so check for null before reading a
  // character through it.
  std::vector<rpgCharacter_c*> m_Targets;
  std::vector<D3DXVECTOR4> m_Points;
  // Both null unless a test fills them, and then Apply kills nobody. With both set, whichever of
  // the two is hit first kills the other, whatever order the targets come in.
  rpgCharacter_c* m_apPair[2] = {};
};

// Where the spell is filed. SetUp writes the pair into the spell's info, the tests teach the guard
// the same pair, and the quick-slot test reads it back from the belt, so these uses must stay in
// step.
constexpr int32_t kSpellPage = 5, kSpellIndex = 3;

// Puts one castable spell and a guard with a spell book on the played map, and gives the scripts
// the names hero, guard and nobody to call them by.
class RpgOrderWordsTest : public RpgWordsTest {
 protected:
  void SetUp() override {
    RpgWordsTest::SetUp();
    auto* info = new rpgSpellInfo_c;
    info->m_iPage = kSpellPage;
    info->m_iIndex = kSpellIndex;
    // With this value the spell may go into a quick slot; the quick-slot test clears it to 0 and
    // expects a refusal.
    info->m_uFlags = 4;
    info->m_szName = "counter";
    m_pSpell = new CountingSpell_c(info);
    ServerSpellTableFill(m_pSpell);
    m_pGuard = Make("guard", false);
    // Around() counts its distances from this spot with the same 20s written out, so moving the
    // guard means changing both places.
    m_pGuard->SetPosition(D3DXVECTOR4(20.0f, 0.0f, 20.0f, 1.0f));
    m_pGuard->CreateSpellBook();
    SetCharacter("hero", m_pHero);
    SetCharacter("guard", m_pGuard);
    // The name exists for the scripts but has no character behind it, which lets the tests pass a
    // value where a word finds nobody.
    SetCharacter("nobody", nullptr);
    SetEndedCharacter();
    // Throws away the messages the setup caused, and the next line does the same for the log
    // lines. Tests that expect nothing sent or nothing said would otherwise fail on these
    // leftovers.
    ToClient();
    Said();
  }
  void TearDown() override {
    // The table must let go of the spell before the delete below, or it would keep a pointer to
    // freed memory.
    ServerSpellTableFill(nullptr);
    delete m_pSpell;
    RpgWordsTest::TearDown();
  }
  // Network ids are unsigned while the message fields compared with them are signed, hence the
  // cast.
  int32_t GuardId() const { return static_cast<int32_t>(m_pGuard->GetNetworkId()); }
  // A living character of the alignment at the distance from the guard along x.
  rpgCharacter_c* Around(const char* name, int32_t alignment, float distance) {
    rpgCharacter_c* character = Make(name, false);
    character->SetAlignment(alignment);
    // Only x differs from the guard's position, so the distance is exact: 30 puts the character at
    // x = 50, thirty units away.
    character->SetPosition(D3DXVECTOR4(20.0f + distance, 0.0f, 20.0f, 1.0f));
    // Comes after the alignment and the position are set, so the world places the character as it
    // will be during the test.
    m_pWorld->UpdatePlacement(character);
    return character;
  }

  CountingSpell_c* m_pSpell = nullptr;
  rpgCharacter_c* m_pGuard = nullptr;
};

// The whole road in one process: the server's script orders the guard, the message goes out on the
// link, the client's handlers take it, find the guard's brain and behaviour and hand it the order.
TEST_F(RpgOrderWordsTest, AScriptsOrderReachesTheClientsCharacterAndItObeys) {
  ClientRegisterMessageHandlers();
  // Starts from empty id tables, so the two registrations below cannot meet an entry left under
  // the same id.
  ResetObjectIdTables();
  // The client's guard and hero are separate objects that share only the network id with the
  // server's characters. The messages carry ids, so equal ids are what lets the client find its
  // own pair.
  auto* guard = new NPC_c(m_pGuard->GetNetworkId(), "guard");
  auto* hero = new NPC_c(m_pHero->GetNetworkId(), "hero");
  ASSERT_TRUE(ObjectIdRegister(OBJECT_IDS_CHARACTERS, guard->m_uNetworkId, guard));
  ASSERT_TRUE(ObjectIdRegister(OBJECT_IDS_CHARACTERS, hero->m_uNetworkId, hero));
  ai::BrainSet_c* brains = BrainSetAdd("guards");
  auto* prototype = new ai::BrainFuzzy_c("village");
  ASSERT_TRUE(brains->Add(prototype));
  // The order of these names fixes the behaviour's index: talk is 0, follow 1, walk 2. The
  // m_iBehavior column of the cases below relies on it.
  for (const char* name : {"talk", "follow", "walk"}) prototype->Add(new test::RecordingBehavior(name));
  guard->SetBrains(brains->m_apPrototypes, brains->m_iCount, true, false);
  // The checks read the behaviours through the guard's own brain, looked up by the name the
  // scripts use, and not through the prototype.
  ai::Brain_c* brain = CharacterFindBrain(guard, "village");
  ASSERT_NE(brain, nullptr);
  ASSERT_TRUE(PlaceTagAdd("village_well", D3DXVECTOR4(3.0f, 0.0f, 4.0f, 1.0f)));

  // m_pszOrder is what the behaviour is told and need not equal its name: the behaviour called
  // walk receives the order "place". An order to a place carries no character, and an order at a
  // character leaves the name empty.
  const struct {
    const char* m_pszCall;
    int m_iBehavior;
    const char* m_pszOrder;
    NPC_c* m_pCharacter;
    const char* m_pszName;
  } cases[] = {
      {"Rpg.CharacterTalkTo(guard, 'village', 'talk', hero)", 0, "talk", hero, ""},
      {"Rpg.CharacterFollow(guard, 'village', 'follow', hero)", 1, "follow", hero, ""},
      {"Rpg.CharacterWalkToPlace(guard, 'village', 'walk', 'village_well')", 2, "place", nullptr,
       "village_well"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(Run(std::string("r = ") + c.m_pszCall)) << c.m_pszCall;
    EXPECT_EQ(Global("r"), "true") << c.m_pszCall;
    const std::vector<Bytes> packets = ToClient();
    ASSERT_FALSE(packets.empty()) << c.m_pszCall;
    // Each packet is handed to the client's dispatcher in the order it was sent, so no real
    // connection is needed.
    for (const Bytes& packet : packets)
      EXPECT_TRUE(ClientDispatchMessage(packet.data(), static_cast<int32_t>(packet.size()))) << c.m_pszCall;
    auto* behavior = static_cast<test::RecordingBehavior*>(brain->m_apBehaviors[c.m_iBehavior]);
    EXPECT_EQ(behavior->m_LastOrder, c.m_pszOrder) << c.m_pszCall;
    // Compares with the client's object, not the server's m_pHero, which proves that the id in the
    // message was looked up again on this side.
    EXPECT_EQ(behavior->m_pLastCharacter, c.m_pCharacter) << c.m_pszCall;
    EXPECT_EQ(behavior->m_LastName, c.m_pszName) << c.m_pszCall;
    // Also shows that an order reaches only the behaviour it names: had the talk order gone to
    // follow as well, follow's count would be 2 when its own case is checked.
    EXPECT_EQ(behavior->m_iOrders, 1) << c.m_pszCall;
  }
  // The guard gives up its brains while the set they came from still exists; the sets are cleared
  // only afterwards.
  guard->ClearBrains();
  BrainSetsClear();
  PlaceTagsClear();
  // The tables are emptied before the two characters are released, so no entry outlives the object
  // it points to.
  ResetObjectIdTables();
  guard->Release();
  hero->Release();
}

TEST_F(RpgOrderWordsTest, EachOrderSendsItsMessageWithItsFieldsToTheCharactersWorld) {
  ASSERT_TRUE(Run("r = Rpg.CharacterTalkTo(guard, 'village', 'talk', hero)"));
  EXPECT_EQ(Global("r"), "true");
  // Used again further down for the custom order, whose message has the same layout.
  NetMsgScriptPair_t pair;
  ASSERT_TRUE(Unpack(ToClient(), NET_MSG_SCRIPT_TALKTO, &pair));
  EXPECT_EQ(pair.m_iCharacter, GuardId());
  EXPECT_EQ(pair.m_iTarget, HeroId());
  EXPECT_STREQ(pair.m_szBrain, "village");
  EXPECT_STREQ(pair.m_szBehavior, "talk");

  const struct {
    const char* m_pszCall;
    int m_iId;
    const char* m_pszBehavior;
  } targets[] = {{"Rpg.CharacterFollow(guard, 'b', 'follow', hero)", NET_MSG_SCRIPT_FOLLOW, "follow"},
                 {"Rpg.CharacterAttack(guard, 'b', 'attack', hero)", NET_MSG_SCRIPT_ATTACK, "attack"},
                 {"Rpg.CharacterChat(guard, 'b', 'chat', hero)", NET_MSG_SCRIPT_CHAT, "chat"}};
  // This test sets up no brain called 'b'. The words still answer true and the names travel as
  // plain text, so finding the brain is left to the client.
  for (const auto& c : targets) {
    ASSERT_TRUE(Run(std::string("r = ") + c.m_pszCall)) << c.m_pszCall;
    EXPECT_EQ(Global("r"), "true") << c.m_pszCall;
    NetMsgScriptTarget_t order;
    ASSERT_TRUE(Unpack(ToClient(), c.m_iId, &order)) << c.m_pszCall;
    EXPECT_EQ(order.m_iCharacter, GuardId());
    EXPECT_EQ(order.m_iTarget, HeroId());
    EXPECT_STREQ(order.m_szBrain, "b");
    EXPECT_STREQ(order.m_szBehavior, c.m_pszBehavior);
  }
  const struct {
    const char* m_pszCall;
    int m_iId;
  } places[] = {{"Rpg.CharacterWalkToPlace(guard, 'b', 'walk', 'village_well')", NET_MSG_SCRIPT_WALKTOPLACE},
                {"Rpg.CharacterWalkOnRoad(guard, 'b', 'walk', 'village_well')", NET_MSG_SCRIPT_WALKONROAD}};
  for (const auto& c : places) {
    ASSERT_TRUE(Run(std::string("r = ") + c.m_pszCall)) << c.m_pszCall;
    EXPECT_EQ(Global("r"), "true") << c.m_pszCall;
    NetMsgScriptPlace_t order;
    ASSERT_TRUE(Unpack(ToClient(), c.m_iId, &order)) << c.m_pszCall;
    EXPECT_EQ(order.m_iCharacter, GuardId());
    EXPECT_STREQ(order.m_szPlace, "village_well");
  }
  // A text longer than the field arrives cut to 255 characters.
  ASSERT_TRUE(Run("r = Rpg.CharacterSetHomepoint(guard, string.rep('p', 300))"));
  NetMsgScriptHomePoint_t home;
  ASSERT_TRUE(Unpack(ToClient(), NET_MSG_SCRIPT_SETHOMEPOINT, &home));
  // That strlen stops at 255 also shows that the shortened text still ends in a zero.
  EXPECT_EQ(std::strlen(home.m_szPlace), 255u);

  ASSERT_TRUE(Run("a = Rpg.PushBrain(guard, 'fight') b = Rpg.PopBrain(guard, 2.7)"));
  EXPECT_EQ(Global("a") + Global("b"), "truetrue");
  // Both orders ran in one script, so the batch is kept and searched twice. A second ToClient()
  // would no longer hold the messages taken by the first.
  const std::vector<Bytes> packets = ToClient();
  NetMsgPushBrain_t push;
  ASSERT_TRUE(Unpack(packets, NET_MSG_CHARACTER_PUSHBRAIN, &push));
  EXPECT_EQ(push.m_iInitiator, GuardId());
  EXPECT_STREQ(push.m_szBrain, "fight");
  NetMsgObjectPair_t pop;
  ASSERT_TRUE(Unpack(packets, NET_MSG_CHARACTER_POPBRAIN, &pop));
  EXPECT_EQ(pop.m_iSecond, 2) << "truncated";

  // Without a behaviour the partner goes to every behaviour; a fourth value that is no text is
  // no behaviour either.
  for (const char* call :
       {"Rpg.CharacterSetCustom(guard, hero, 'b')", "Rpg.CharacterSetCustom(guard, hero, 'b', 5)"}) {
    ASSERT_TRUE(Run(std::string("r = ") + call)) << call;
    EXPECT_EQ(Global("r"), "true") << call;
    ASSERT_TRUE(Unpack(ToClient(), NET_MSG_SCRIPT_CUSTOMCHARACTER, &pair)) << call;
    EXPECT_EQ(pair.m_iTarget, HeroId());
    EXPECT_STREQ(pair.m_szBehavior, "") << call;
  }
  ASSERT_TRUE(Run("r = Rpg.CharacterSetCustom(guard, hero, 'b', 'guard')"));
  ASSERT_TRUE(Unpack(ToClient(), NET_MSG_SCRIPT_CUSTOMCHARACTER, &pair));
  EXPECT_STREQ(pair.m_szBehavior, "guard");

  // A character of another world: its world's clients only, none of them this one.
  m_pGuard->m_iWorld = 3;
  ASSERT_TRUE(Run("r = Rpg.PushBrain(guard, 'fight')"));
  // True says that the order was accepted, not that a client received it; the next line finds
  // nothing sent.
  EXPECT_EQ(Global("r"), "true");
  EXPECT_TRUE(MessageIds(ToClient()).empty());
  m_pGuard->m_iWorld = 0;
  // Nothing has read the log since SetUp, so this covers the whole test: none of the accepted
  // orders logs a line.
  EXPECT_TRUE(Said().empty());
}

TEST_F(RpgOrderWordsTest, MissesAreSilentOrReportedAsEachWordSaysAndSendNothing) {
  // The words do not agree on a missing character: CharacterFollow and CharacterWalkOnRoad return
  // false without a line, while CharacterWalkToPlace and CharacterAttack report it. Arguments of
  // the wrong kind are reported by all four. In the PopBrain cases 0/0 is not a number and 1e30
  // does not fit an int32_t, and both are refused instead of being converted.
  const struct {
    const char* m_pszCall;
    const char* m_pszSaid;  // null: silent
  } cases[] = {
      {"Rpg.CharacterTalkTo(guard, 'b', 'talk', ghost)",
       "Lua Error: ServerScriptSystem_c::CharacterTalkTo error"},
      {"Rpg.CharacterTalkTo(guard, 'b', 'talk')", "Lua Error: ServerScriptSystem_c::CharacterTalkTo error"},
      {"Rpg.CharacterFollow(guard, 'b', 'follow', nobody)", nullptr},
      {"Rpg.CharacterFollow(ghost, 'b', 'follow', hero)", nullptr},
      {"Rpg.CharacterFollow(guard, 'b', 'follow', 'hero')", "Lua Error: Lua CharacterFollow: args error"},
      {"Rpg.CharacterWalkOnRoad(ghost, 'b', 'walk', 'road')", nullptr},
      {"Rpg.CharacterWalkOnRoad(guard, 'b', 'walk')", "Lua Error: Lua CharacterWalkOnRoad: args error"},
      {"Rpg.CharacterWalkToPlace(ghost, 'b', 'walk', 'well')",
       "Lua Error: Lua CharacterWalkToPlace: no character"},
      {"Rpg.CharacterWalkToPlace(guard, 'b', 'walk', hero)",
       "Lua Error: Lua CharacterWalkToPlace: args error"},
      {"Rpg.CharacterSetHomepoint(ghost, 'well')", "Lua Error: Lua CharacterSetHomepoint: no character"},
      {"Rpg.CharacterSetHomepoint(guard)", "Lua Error: Lua CharacterSetHomepoint: args error"},
      {"Rpg.CharacterAttack(guard, 'b', 'attack', ghost)", "Lua Error: Lua CharacterAttack: no character"},
      {"Rpg.CharacterAttack(guard, 'b', 'attack')", "Lua Error: Lua CharacterAttack: args error"},
      {"Rpg.CharacterChat(nobody, 'b', 'chat', hero)", "Lua Error: Lua CharacterChat: no character"},
      {"Rpg.CharacterSetCustom(guard, ghost, 'b')", "Lua Error: Lua CharacterSetCustomCharacter error"},
      {"Rpg.CharacterSetCustom(guard, hero)", "Lua Error: Lua CharacterSetCustomCharacter error"},
      {"Rpg.PushBrain(ghost, 'fight')", "Lua Error: Lua PushBrain: no such character"},
      {"Rpg.PushBrain(guard, 1, 2)", "Lua Error: Lua PushBrain: args error"},
      {"Rpg.PopBrain(ghost, 1)", "Lua Error: Lua PopBrain: no such character"},
      {"Rpg.PopBrain(guard, 0/0)", "Lua Error: Lua PopBrain: args error"},
      {"Rpg.PopBrain(guard, 1e30)", "Lua Error: Lua PopBrain: args error"},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> said = CallTwice(c.m_pszCall, "false");
    if (c.m_pszSaid) {
      ASSERT_FALSE(said.empty()) << c.m_pszCall;
      // Only the last line is compared, because some words log a reason before their closing error
      // line.
      EXPECT_EQ(said.back(), c.m_pszSaid) << c.m_pszCall;
    } else {
      EXPECT_TRUE(said.empty()) << c.m_pszCall;
    }
    EXPECT_TRUE(MessageIds(ToClient()).empty()) << c.m_pszCall;
  }
}

TEST_F(RpgOrderWordsTest, AQuickSpellNeedsASlotALearnedLevelAndTheQuickSlotFlag) {
  // A level above 0 counts as learned. With the spell known, the refusals below come from the
  // slot, the name or the character.
  m_pGuard->m_SpellBook.Change(kSpellPage, kSpellIndex, 2.0f);
  // The slot must be a number from 0 up and below 10, so 10, -1 and 0/0 all fail. The last call
  // leaves out the spell's name; a missing slot alone is no error, as shown further down.
  const char* refused[] = {
      "Rpg.CharacterSetSpell(guard, 'counter', 10)",  "Rpg.CharacterSetSpell(guard, 'counter', -1)",
      "Rpg.CharacterSetSpell(guard, 'counter', 0/0)", "Rpg.CharacterSetSpell(guard, 'nothing', 1)",
      "Rpg.CharacterSetSpell(ghost, 'counter', 1)",   "Rpg.CharacterSetSpell(guard)"};
  // Two equal lines are expected because the call runs twice and each run logs its error once.
  for (const char* call : refused)
    EXPECT_EQ(CallTwice(call, "false"), (std::vector<std::string>{"Lua Error: Lua CharacterSetSpell: error",
                                                                  "Lua Error: Lua CharacterSetSpell: error"}))
        << call;
  EXPECT_TRUE(MessageIds(ToClient()).empty());

  // The slot is cut to a whole number, not rounded: 3.9 fills slot 3, and the message below names
  // slot 3 too.
  ASSERT_TRUE(Run("r = Rpg.CharacterSetSpell(guard, 'counter', 3.9)"));
  EXPECT_EQ(Global("r"), "true");
  // The belt entry opens with the spell's page and index, 5 and 3 here; the two fields after them
  // come out as -1 and 0.
  EXPECT_EQ(m_pGuard->m_aaiSpellBelt[3][0], kSpellPage);
  EXPECT_EQ(m_pGuard->m_aaiSpellBelt[3][1], kSpellIndex);
  EXPECT_EQ(m_pGuard->m_aaiSpellBelt[3][2], -1);
  EXPECT_EQ(m_pGuard->m_aaiSpellBelt[3][3], 0);
  NetMsgSpellComboSet_t told;
  ASSERT_TRUE(Unpack(ToClient(), NET_MSG_SPELL_COMBO_SET, &told));
  EXPECT_EQ(told.m_iCharacter, GuardId());
  EXPECT_EQ(told.m_iSlot, 3);
  ASSERT_TRUE(Run("r = Rpg.CharacterSetSpell(guard, 'counter')"));
  EXPECT_EQ(Global("r"), "true") << "slot 0 by default";

  m_pSpell->m_pInfo->m_uFlags = 0;
  EXPECT_EQ(CallTwice("Rpg.CharacterSetSpell(guard, 'counter', 1)", "false").back(),
            "Lua Error: Lua CharacterSetSpell: error")
      << "not a quick-slot spell";
  // The flag goes back first, so the next refusal can only come from the level, which drops to 0
  // on the line below.
  m_pSpell->m_pInfo->m_uFlags = 4;
  m_pGuard->m_SpellBook.Change(kSpellPage, kSpellIndex, 0.0f);
  EXPECT_EQ(CallTwice("Rpg.CharacterSetSpell(guard, 'counter', 1)", "false").back(),
            "Lua Error: Lua CharacterSetSpell: error")
      << "not learned";
}

TEST_F(RpgOrderWordsTest, AParentAdoptsAndReleasesOnlyItsOwnChild) {
  ASSERT_TRUE(Run("a = Rpg.SetParentForCharacter(guard, hero, true)"));
  EXPECT_EQ(Global("a"), "true");
  // The tie is kept at both ends: the child holds its parent's network id and the parent counts
  // its children. Adopting and releasing must change both together.
  EXPECT_EQ(m_pGuard->m_uSummoner, m_pHero->GetNetworkId());
  EXPECT_EQ(m_pHero->m_iSummoned, 1);
  // A living character that is not the guard's parent. Its attempt to release the guard fails and
  // leaves the tie whole, since hero can still release the guard afterwards.
  rpgCharacter_c* other = Make("other", false);
  SetCharacter("other", other);
  EXPECT_EQ(CallTwice("Rpg.SetParentForCharacter(guard, other, false)", "false").back(),
            "Lua Error: Lua SetParentForCharacter error");
  ASSERT_TRUE(Run("b = Rpg.SetParentForCharacter(guard, hero, false)"));
  EXPECT_EQ(Global("b"), "true");
  EXPECT_EQ(m_pHero->m_iSummoned, 0);
  // All bits set is the value for having no parent, so 0 must not be used to clear the field.
  EXPECT_EQ(m_pGuard->m_uSummoner, 0xFFFFFFFFu);
  EXPECT_EQ(CallTwice("Rpg.SetParentForCharacter(ghost, hero, true)", "false").back(),
            "Lua Error: Lua SetParentForCharacter error");
}

TEST_F(RpgOrderWordsTest, ACastGoesAtTheVictimOrThePointAndNeedsItsShape) {
  m_pGuard->m_SpellBook.Change(kSpellPage, kSpellIndex, 1.0f);
  // After the caster, the spell and a text, the word takes either one character or three numbers.
  // The text must be there, but 'unused' in the second call does not stop the cast.
  ASSERT_TRUE(
      Run("a = Rpg.CharacterCast(guard, 'counter', '', hero) "
          "b = Rpg.CharacterCast(guard, 'counter', 'unused', 1, 2, 3)"));
  EXPECT_EQ(Global("a") + Global("b"), "truetrue");
  ASSERT_EQ(m_pSpell->m_Targets.size(), 2u);
  EXPECT_EQ(m_pSpell->m_Targets[0], m_pHero);
  // A cast at a point has no target. Its point comes from the three numbers: 1, 2, 3 gives y = 2,
  // and w is filled in as 1.
  EXPECT_EQ(m_pSpell->m_Targets[1], nullptr);
  EXPECT_FLOAT_EQ(m_pSpell->m_Points[1].y, 2.0f);
  EXPECT_FLOAT_EQ(m_pSpell->m_Points[1].w, 1.0f);
  // Two numbers make no point, and a 7 where the text belongs is refused. Where a character is
  // missing, a line with the reason comes before the error line, so the whole log is compared in
  // order.
  const struct {
    const char* m_pszCall;
    std::vector<std::string> m_Said;
  } cases[] = {
      {"Rpg.CharacterCast(guard, 'counter', '', 1, 2)", {"Lua Error: Lua CharacterCast: error"}},
      {"Rpg.CharacterCast(guard, 'counter', 7, hero)", {"Lua Error: Lua CharacterCast: error"}},
      {"Rpg.CharacterCast(guard, 'nothing', '', hero)", {"Lua Error: Lua CharacterCast: error"}},
      {"Rpg.CharacterCast(guard, 'counter', '', ghost)",
       {"Lua CharacterCast: no caster or no victim", "Lua Error: Lua CharacterCast: error"}},
      {"Rpg.CharacterCast(ghost, 'counter', '', 1, 2, 3)",
       {"Lua CharacterCast: no caster", "Lua Error: Lua CharacterCast: error"}},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(Run(std::string("r = ") + c.m_pszCall)) << c.m_pszCall;
    EXPECT_EQ(Global("r"), "false") << c.m_pszCall;
    EXPECT_EQ(Said(), c.m_Said) << c.m_pszCall;
  }
  // Still the two casts from the start: no refused call got as far as Apply.
  EXPECT_EQ(m_pSpell->m_Targets.size(), 2u);
}

TEST_F(RpgOrderWordsTest, ARangedCastHitsAtMost32HostilesInTheRadius) {
  m_pGuard->m_SpellBook.Change(kSpellPage, kSpellIndex, 1.0f);
  // A good caster has evil characters as its targets. The alignment is set before the placement is
  // updated and before the others arrive.
  m_pGuard->SetAlignment(RPG_ALIGNMENT_GOOD);
  m_pWorld->UpdatePlacement(m_pGuard);
  // The 40 wolves stand from 1.0 to 4.9 units away, all well inside the radius of 10. Only the
  // limit can therefore cut the casts to 32, leaving 8 wolves out.
  for (int i = 0; i < 40; ++i) Around("wolf", RPG_ALIGNMENT_EVIL, 1.0f + 0.1f * static_cast<float>(i));
  Around("far", RPG_ALIGNMENT_EVIL, 30.0f);
  // Within the radius but no target: a good caster spares chatters as well as its own side. The
  // dead wolf-sider below is passed over for its health.
  Around("chatter", RPG_ALIGNMENT_CHATTER, 2.0f);
  Around("friend", RPG_ALIGNMENT_GOOD, 2.0f);
  rpgCharacter_c* dead = Around("dead", RPG_ALIGNMENT_EVIL, 2.0f);
  dead->SetHealthValue(0.0f);
  ASSERT_TRUE(Run("r = Rpg.CharacterCastRange(guard, 'counter', '', 10)"));
  EXPECT_EQ(Global("r"), "true");
  ASSERT_EQ(m_pSpell->m_Targets.size(), 32u);
  // The order of the hits is left open. The name is enough, since each character that should be
  // spared has a different one.
  for (rpgCharacter_c* target : m_pSpell->m_Targets) {
    ASSERT_NE(target, nullptr);
    EXPECT_STREQ(target->m_szName.Get(), "wolf");
  }
}

TEST_F(RpgOrderWordsTest, AnEvilCasterAlsoHitsChattersAndSkipsOneAnEarlierCastKilled) {
  m_pGuard->m_SpellBook.Change(kSpellPage, kSpellIndex, 1.0f);
  m_pGuard->SetAlignment(RPG_ALIGNMENT_EVIL);
  m_pWorld->UpdatePlacement(m_pGuard);
  // For an evil caster both chatters and good characters are targets; the third character shares
  // the caster's alignment and is spared.
  rpgCharacter_c* first = Around("chatter", RPG_ALIGNMENT_CHATTER, 1.0f);
  rpgCharacter_c* second = Around("good", RPG_ALIGNMENT_GOOD, 2.0f);
  Around("evil", RPG_ALIGNMENT_EVIL, 2.0f);
  // Set only now that both characters exist. From here the first cast kills the other target while
  // the word is still working through its targets.
  m_pSpell->m_apPair[0] = first;
  m_pSpell->m_apPair[1] = second;
  ASSERT_TRUE(Run("r = Rpg.CharacterCastRange(guard, 'counter', '', 5)"));
  EXPECT_EQ(Global("r"), "true");
  // Both were targets; the one the first cast killed is passed over.
  ASSERT_EQ(m_pSpell->m_Targets.size(), 1u);
  // Either may come first, as the order in which the world yields characters is not part of the
  // rule.
  EXPECT_TRUE(m_pSpell->m_Targets[0] == first || m_pSpell->m_Targets[0] == second);

  // A missing caster and an unknown spell each log their reason first; a radius that is not a
  // number, or a missing text, logs the error line alone.
  const struct {
    const char* m_pszCall;
    std::vector<std::string> m_Said;
  } cases[] = {
      {"Rpg.CharacterCastRange(ghost, 'counter', '', 5)",
       {"Lua CharacterCastRange: no caster", "Lua Error: Lua CharacterCastRange: error"}},
      {"Rpg.CharacterCastRange(guard, 'nothing', '', 5)",
       {"Lua CharacterCastRange: no primary spell", "Lua Error: Lua CharacterCastRange: error"}},
      {"Rpg.CharacterCastRange(guard, 'counter', '', 0/0)", {"Lua Error: Lua CharacterCastRange: error"}},
      {"Rpg.CharacterCastRange(guard, 'counter', 5)", {"Lua Error: Lua CharacterCastRange: error"}},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(Run(std::string("r = ") + c.m_pszCall)) << c.m_pszCall;
    EXPECT_EQ(Global("r"), "false") << c.m_pszCall;
    EXPECT_EQ(Said(), c.m_Said) << c.m_pszCall;
  }
  // Left until last, because it takes the current world away from the scripts. The call below is
  // the one that succeeded above, so only the world can make it fail.
  m_pScripts->SetCurrentWorld(-1);
  ASSERT_TRUE(Run("r = Rpg.CharacterCastRange(guard, 'counter', '', 5)"));
  EXPECT_EQ(Global("r"), "false");
  EXPECT_EQ(Said(), (std::vector<std::string>{"Lua CharacterCastRange: world is undefined",
                                              "Lua Error: Lua CharacterCastRange: error"}));
}
}  // namespace
