// RpgEventWordsTest.cpp -- the "Rpg" words that raise events on a played map: typed extra
// arguments, delays counted in game hours, demons counted down, handlers called after the event's
// function, a party walked member by member, tech-name events and the clients' own events.
#include <cmath>

#include "core/Demon.h"
#include "net/GameNetOrderMessages.h"
#include "net/GameNetScriptMessages.h"
#include "rpg/rpgCharacterTable.h"
#include "tests/scripting/RpgWordsTestSupport.h"

namespace {
// Defines Lua functions named after events, raises the events through the words, and reads back
// what the functions left in globals and what the client was told. Time passes just when a test
// calls Update on the scripts, so delays and repeated firings can be counted exactly. Whether a
// client hears of an event depends on the current script world, which some steps clear and a test
// then has to set again. Demons and handlers stay until they are removed, so tests empty those
// lists between cases.
class RpgEventWordsTest : public RpgWordsTest {
 protected:
  void SetUp() override {
    RpgWordsTest::SetUp();
    SetCharacter("hero", m_pHero);
    SetCharacter("nobody", nullptr);
    SetEndedCharacter();
    ToClient();
    Said();
  }
  // An unset global reads as "nil" and counts as 0, so a counter can be checked before its event
  // has fired for the first time. Any other text that is not a number makes stoi throw.
  int Count(const char* name) {
    const std::string value = Global(name);
    return value == "nil" ? 0 : std::stoi(value);
  }
  // Taking the packets empties them, so each call counts the events told since the packets were
  // last taken, and drops the other messages with them.
  static int EventsTold() {
    int told = 0;
    for (int id : MessageIds(ToClient())) told += id == NET_MSG_EVENT;
    return told;
  }
};

TEST_F(RpgEventWordsTest, EachWordChecksItsArgumentsAndItsCharacter) {
  // The expected reports are a list because a word may report several times in one call:
  // HandlerRegister names each wrong argument and then the failure as a whole. Nine extra
  // arguments are too many for HandleEvent and eight for ForeachPlayer, whose function also
  // receives the party member in front of them. The last two words answer false without any
  // report.
  const struct {
    const char* m_pszCall;
    const char* m_pszResult;
    std::vector<std::string> m_Said;
  } cases[] = {
      {"Rpg.HandleEvent()", "false", {"Lua Error: Lua HandleEvent: args error"}},
      {"Rpg.HandleEvent('ring', 'loud')", "false", {"Lua Error: Lua HandleEvent: args error"}},
      {"Rpg.HandleEvent('ring', 1, 2, 3, 4, 5, 6, 7, 8, 9)", "false", {"Lua Error: Lua HandleEvent: args error"}},
      {"Rpg.HandleEventLater('1', 'ring')", "false", {"Lua Error: ServerScriptSystem_c::HandleEventLater args error"}},
      {"Rpg.HandleEventLater(0/0, 'ring')", "false", {"Lua Error: ServerScriptSystem_c::HandleEventLater args error"}},
      {"Rpg.ForeachPlayer(5)", "false", {"Lua Error: Lua ForeachPlayer: args error"}},
      {"Rpg.ForeachPlayer('ring', 1, 2, 3, 4, 5, 6, 7, 8)", "false", {"Lua Error: Lua ForeachPlayer: args error"}},
      {"Rpg.HandlerRegister(hero, 'ring')", "false", {"Lua Error: HandlerRegister: error - wrong arguments count"}},
      {"Rpg.HandlerRegister(1, 'ring', 2)",
       "false",
       {"Lua HandlerRegister: error - 1st parameter should be character",
        "Lua HandlerRegister: error - 3rd parameter should be string", "Lua Error: HandlerRegister args error"}},
      {"Rpg.HandlerRegister(nobody, 'ring', 'f')", "false",
       {"Lua Error: HandlerRegister: no character or character is player"}},
      {"Rpg.HandlerUnregister(nobody, 'ring')",
       "false",
       {"HandlerUnregister: no character or character is player", "Lua Error: HandlerUnregister: error!"}},
      {"Rpg.HandlerUnregister(hero)", "false", {"Lua Error: HandlerUnregister: error!"}},
      {"Rpg.HandlerUnregister(hero, 'nothing_registered')", "true", {}},
      {"Rpg.HandleTechnameEvent(nobody, 'done')", "false", {"Lua Error: Lua HandleTechnameEvent: no character"}},
      {"Rpg.HandleTechnameEvent(ghost, 'done')", "false", {"Lua Error: Lua HandleTechnameEvent: no character"}},
      {"Rpg.HandlerRegister(ghost, 'ring', 'f')", "false",
       {"Lua Error: HandlerRegister: no character or character is player"}},
      // An ended character among the extra arguments goes as a null one, which no client is told.
      {"Rpg.HandleEvent('ring', ghost)", "true", {"ServerScriptSystem_c::HandleEvent ring - trying to pass null character id"}},
      {"Rpg.HandleTechnameEvent(hero, 'done', 'x')", "false", {"Lua Error: Lua HandleTechnameEvent: args error"}},
      {"Rpg.DemonGenerateEvent('ring')", "false", {"Lua Error: DemonGenerateEvent error"}},
      {"Rpg.DemonGenerateGameEvent('ring', 1, 'x')", "false", {"Lua Error: DemonGenerateGameEvent error"}},
      {"Rpg.GeneratePlayerBehaviorEvent()", "false", {}},
      {"Rpg.GenerateFollowLeaderEvent(hero)", "false", {}},
  };
  for (const auto& c : cases) {
    // CallTwice makes the call two times and returns the reports of both, so the expected list is
    // doubled. This also shows that a failed call leaves nothing behind that would change the next
    // one.
    std::vector<std::string> twice = c.m_Said;
    twice.insert(twice.end(), c.m_Said.begin(), c.m_Said.end());
    EXPECT_EQ(CallTwice(c.m_pszCall, c.m_pszResult), twice) << c.m_pszCall;
  }
  EXPECT_EQ(m_pScripts->GetDemonManager()->GetCount(), 0);
}

TEST_F(RpgEventWordsTest, ExtraArgumentsArriveAsFloatsCharactersAndBooleansAfterTheEventsFunction) {
  ASSERT_TRUE(Run("order = '' function ring(a, b, c) order = order .. 'ring ' got = a kind = type(b) flag = c end "
                  "function answer(who, a) order = order .. 'answer ' first = who end "
                  "r = Rpg.HandlerRegister(hero, 'ring', 'answer')"));
  EXPECT_EQ(Global("r"), "true");
  ASSERT_TRUE(Run("r = Rpg.HandleEvent('ring', 3, hero, true)"));
  EXPECT_EQ(Global("r"), "true");
  EXPECT_EQ(Global("got"), "3");
  EXPECT_EQ(Global("kind"), "userdata");
  EXPECT_EQ(Global("flag"), "true");
  // The function named after the event runs first and the registered handler second. The handler
  // receives its own character in front of the event's arguments.
  EXPECT_EQ(Global("order"), "ring answer ");
  EXPECT_EQ(Global("first"), "character");
  EXPECT_EQ(EventsTold(), 1) << "told to the script world's client";
  ASSERT_TRUE(Run("order = '' Rpg.HandlerUnregister(hero, 'ring') Rpg.HandleEvent('ring')"));
  // With the handler unregistered, the event's own function still runs; just the second step is
  // gone.
  EXPECT_EQ(Global("order"), "ring ");
  // The list holds 32 handlers: the 33rd is refused (and deleted again).
  for (int i = 0; i < 32; ++i) ASSERT_TRUE(Run("r = Rpg.HandlerRegister(hero, 'ring', 'answer')"));
  EXPECT_EQ(Global("r"), "true");
  Said();
  ASSERT_TRUE(Run("r = Rpg.HandlerRegister(hero, 'ring', 'answer')"));
  EXPECT_EQ(Global("r"), "false");
  EXPECT_EQ(Said().back(), "Lua Error: HandlerRegister: error - the character's handlers are full");
  // The same event and function were registered over and over, and each one took a place of its
  // own: repeats are not merged. The count starts from an empty list because the earlier handler
  // was unregistered above.
  EXPECT_EQ(m_pHero->m_ScriptHandlers.GetCount(), 32);
  m_pHero->m_ScriptHandlers.Clear();
}

TEST_F(RpgEventWordsTest, DelaysCountGameHoursAndDemonsCountDownTheirFirings) {
  ASSERT_TRUE(Run("function later() later_count = (later_count or 0) + 1 end "
                  "r = Rpg.HandleEventLater(1, 'later')"));
  EXPECT_EQ(Global("r"), "true");
  // 149 seconds fall just short of one game hour; with 1.5 more the sum is 150.5 and the event
  // fires. That brackets the 150 from both sides.
  m_pScripts->Update(149.0);
  EXPECT_EQ(Count("later_count"), 0);
  m_pScripts->Update(1.5);
  EXPECT_EQ(Count("later_count"), 1) << "one game hour is 150 seconds";
  EXPECT_EQ(EventsTold(), 0) << "a delayed event reaches no client";
  EXPECT_EQ(m_pScripts->GetCurrentWorld(), -1) << "and leaves no script world";
  // The delayed event has left the world at -1. The demons below must be made in world 0, or their
  // events would not be told to a client.
  m_pScripts->SetCurrentWorld(0);

  // The third argument is the number of firings. 2.9 is cut to 2; 0, -7 and 1e10, which is beyond
  // a 32-bit integer, all become 1. Leaving it out or giving -1 sets no limit, so the demon fires
  // in each of the ten updates. An interval of 0 still fires once per update, so 3 firings need
  // three updates.
  const struct {
    const char* m_pszCall;
    int m_iFirings;
  } demons[] = {{"Rpg.DemonGenerateEvent('tick', 1, 2.9)", 2},
                {"Rpg.DemonGenerateEvent('tick', 1, 0)", 1},
                {"Rpg.DemonGenerateEvent('tick', 1, -7)", 1},
                {"Rpg.DemonGenerateEvent('tick', 1, 1e10)", 1},
                {"Rpg.DemonGenerateEvent('tick', 0, 3)", 3},
                {"Rpg.DemonGenerateEvent('tick', 1)", 10},
                {"Rpg.DemonGenerateEvent('tick', 1, -1)", 10}};
  for (const auto& d : demons) {
    // The last two demons never run out, so the list is emptied before each row to keep an old
    // demon from adding to the new row's ticks.
    m_pScripts->GetDemonManager()->Clear();
    ASSERT_TRUE(Run(std::string("ticks = 0 function tick() ticks = ticks + 1 end r = ") + d.m_pszCall));
    EXPECT_EQ(Global("r"), "true") << d.m_pszCall;
    for (int i = 0; i < 10; ++i) m_pScripts->Update(1.0);
    EXPECT_EQ(Count("ticks"), d.m_iFirings) << d.m_pszCall << ": at most once per update";
  }
  m_pScripts->GetDemonManager()->Clear();
  // The packets were not taken during the loop, so this is the sum over all rows: 28 events, one
  // for each firing.
  EXPECT_EQ(EventsTold(), 2 + 1 + 1 + 1 + 3 + 10 + 10) << "a demon made in the world tells its clients";
}

TEST_F(RpgEventWordsTest, ADemonFiresInTheWorldItWasMadeInOnlyWhileThatWorldIsThere) {
  // No count is given, so the demon goes on firing and the same object is still there to be
  // changed after the first update.
  ASSERT_TRUE(Run("function tick() ticks = (ticks or 0) + 1 end Rpg.DemonGenerateEvent('tick', 1)"));
  auto* demon = dynamic_cast<ServerDemon_GenerateWorldEvent_c*>(m_pScripts->GetDemonManager()->GetFirst());
  ASSERT_NE(demon, nullptr);
  EXPECT_EQ(demon->m_iWorld, 0);
  m_pScripts->Update(1.0);
  EXPECT_EQ(EventsTold(), 1);
  // The index no longer holds the world: the demon fires with none.
  demon->m_iWorld = 3;
  m_pScripts->Update(1.0);
  // The function has run a second time although no client was told: losing the world silences the
  // message, not the script.
  EXPECT_EQ(Count("ticks"), 2);
  EXPECT_EQ(EventsTold(), 0);
  m_pScripts->GetDemonManager()->Clear();
  // The game clock's demon goes to the game server's list.
  ASSERT_TRUE(Run("r = Rpg.DemonGenerateGameEvent('tick', 30, 1)"));
  // This demon is kept apart from the script system's own list, so clearing one list does not
  // empty the other. Both are cleared here.
  EXPECT_EQ(Game()->m_TimedScripts.GetCount(), 1);
  EXPECT_EQ(m_pScripts->GetDemonManager()->GetCount(), 0);
  Game()->m_TimedScripts.Clear();
}

TEST_F(RpgEventWordsTest, EachPlayingPartyMemberRaisesTheEventWithItselfFirst) {
  rpgCharacter_c* second = Make("second", true);
  rpgCharacter_c* third = Make("third", true);
  rpgCharacter_c* gone = Make("gone", true);
  // The deleted member is still in the party when the walk starts. It has no Lua global, so if the
  // walk did not skip it, the function would add a "?" to the text.
  gone->m_bDeleted = 1;
  SetCharacter("second", second);
  SetCharacter("third", third);
  ASSERT_TRUE(Run("seen = '' function roll(who, n) "
                  "if who == hero then seen = seen .. 'hero' elseif who == second then seen = seen .. 'second' "
                  "elseif who == third then seen = seen .. 'third' else seen = seen .. '?' end "
                  "seen = seen .. n .. ' ' end "
                  "r = Rpg.ForeachPlayer('roll', 5)"));
  EXPECT_EQ(Global("r"), "true");
  EXPECT_EQ(Global("seen"), "hero5 second5 third5 ");
  // The walk must not leave the last member behind as the current player, since later words would
  // then act for the wrong one.
  EXPECT_EQ(m_pScripts->GetCurrentPlayer(), 0);
}

TEST_F(RpgEventWordsTest, ATechNameEventKeepsItsCaseAndTheClientsHearTheirOwnEvents) {
  RpgCharacterRecord_t record = {};
  // The tech name differs from the character's name in its capital letter. The function called is
  // the tech name, an underscore and the event, so Miller_done is found only if the case is kept.
  record.m_szTechName = "Miller";
  rpgCharacter_c* miller = Make("miller", false);
  miller->m_pCharacterRecord = &record;
  SetCharacter("miller", miller);
  ASSERT_TRUE(Run("function Miller_done(who, n) done = n end r = Rpg.HandleTechnameEvent(miller, 'done', 4)"));
  EXPECT_EQ(Global("r"), "true");
  EXPECT_EQ(Global("done"), "4");
  EXPECT_EQ(m_pScripts->GetCurrentWorld(), 0);
  ToClient();
  ASSERT_TRUE(Run("a = Rpg.GeneratePlayerBehaviorEvent(hero) b = Rpg.GenerateFollowLeaderEvent() "
                  "c = Rpg.GeneratePickItemsEvent() d = Rpg.GeneratePlayerBehaviorEvent(nobody)"));
  // These words answer false even when their message was sent, so the packets below are the real
  // proof. Four calls give three messages, in call order, because the one with the null character
  // sends nothing.
  EXPECT_EQ(Global("a"), "false");
  EXPECT_EQ(Global("c"), "false");
  const std::vector<Bytes> heard = ToClient();
  EXPECT_EQ(MessageIds(heard), (std::vector<int>{NET_MSG_BEHAVIOR_EVENT, NET_MSG_FOLLOW_EVENT, NET_MSG_PICKITEMS_EVENT}));
  NetMsgObject_t behaviour;
  ASSERT_TRUE(Unpack(heard, NET_MSG_BEHAVIOR_EVENT, &behaviour));
  EXPECT_EQ(behaviour.m_iObject, HeroId());
  m_pScripts->SetCurrentWorld(-1);
  ASSERT_TRUE(Run("Rpg.GenerateFollowLeaderEvent()"));
  EXPECT_TRUE(ToClient().empty()) << "without a script world nothing is sent";
  // The record is a local of this test and the character just points to it. The pointer has to be
  // cleared before the record goes out of scope, because the character is still there when the
  // fixture is taken down.
  miller->m_pCharacterRecord = nullptr;
}
}  // namespace
