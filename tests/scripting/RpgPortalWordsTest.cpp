// RpgPortalWordsTest.cpp -- the "Rpg" words of trading, life times, dialogues and portals on a
// played map with the demo's portal table: their odd answers kept (true after an argument error,
// nothing from a dialogue), the dialogue's two forms and its name in any case, and portals locked
// once, unknown portals that count as locked, non-player characters and portals never met.
#include <algorithm>

#include "characters/PortalStates.h"
#include "characters/PortalTable.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "net/GameNetCharacterMessages.h"
#include "net/GameNetMapMessages.h"
#include "net/GameNetScriptMessages.h"
#include "rpg/DialogList.h"
#include "tests/scripting/RpgWordsTestSupport.h"

namespace {
// The number is free to choose: SetUp files it under the name "greeting", and the dialogue message
// has to carry it back.
constexpr int32_t kGreeting = 7;

// The fixture adds the demo's portal table, one named dialogue and a guard who is no player to the
// played map. The tests compare a word's answer, its log lines and the messages sent to the
// client, since several of these words give the same answer for success and for failure.
class RpgPortalWordsTest : public RpgWordsTest {
 protected:
  void SetUp() override {
    RpgWordsTest::SetUp();
    FileSystemClear();
    // The portal table is read through the search path, so the path is added before
    // PortalTableLoad, and the find after it shows that the load had content.
    ASSERT_TRUE(FileAddSearchPath(MORQUIST_SOURCE_DIR "/media", true, false));
    PortalTableLoad();
    ASSERT_NE(PortalInfoFind("loc01_gate"), nullptr);
    ASSERT_TRUE(DialogNameAdd(kGreeting, "greeting"));
    m_pGuard = Make("guard", false);
    SetCharacter("hero", m_pHero);
    SetCharacter("guard", m_pGuard);
    SetCharacter("nobody", nullptr);
    SetEndedCharacter();
    // The portal words accept only a player's character, so the tests for them would mean nothing
    // if the hero were not one.
    ASSERT_TRUE(m_pHero->IsPartyCharacter());
    ToClient();
    Said();
  }
  void TearDown() override {
    // GoogleTest runs TearDown even when an ASSERT has ended SetUp early, so the hero may be
    // missing. His portal states are cleared while he still exists, before the base fixture takes
    // the game down.
    if (m_pHero) PortalStatesClear(&m_pHero->m_PortalStates);
    DialogListFree();
    PortalTableFree();
    FileSystemClear();
    RpgWordsTest::TearDown();
  }
  // Messages carry ids as signed numbers, hence the cast.
  int32_t GuardId() const { return static_cast<int32_t>(m_pGuard->GetNetworkId()); }

  rpgCharacter_c* m_pGuard = nullptr;
};

TEST_F(RpgPortalWordsTest, TradingAndLifeTimesAnswerTrueOnlyAfterAnArgumentError) {
  // Only an argument error answers true; a bad character answers false, just as a good call does.
  // The 0/0 row passes a NaN, which counts as an argument error.
  const struct {
    const char* m_pszCall;
    const char* m_pszResult;
    const char* m_pszSaid;
  } cases[] = {
      {"Rpg.StartTrading(hero, guard, true)", "true", "Lua Error: Lua StartTrading: args error"},
      {"Rpg.StartTrading(hero, nobody, true, false)", "false",
       "Lua Error: Lua StartTrading: need at least two valid characters"},
      {"Rpg.StartTrading(ghost, guard, true, false)", "false",
       "Lua Error: Lua StartTrading: need at least two valid characters"},
      {"Rpg.SetLifeTime(guard)", "true", "Lua Error: Lua SetLifeTime: args error"},
      {"Rpg.SetLifeTime(guard, 0/0)", "true", "Lua Error: Lua SetLifeTime: args error"},
      {"Rpg.SetLifeTime(ghost, 30)", "false", "Lua Error: Lua SetLifeTime: need valid character"},
  };
  for (const auto& c : cases) EXPECT_EQ(CallTwice(c.m_pszCall, c.m_pszResult).back(), c.m_pszSaid) << c.m_pszCall;
  // None of the refused calls may have sent anything.
  EXPECT_TRUE(MessageIds(ToClient()).empty());
  EXPECT_TRUE(CallTwice("Rpg.StartTrading(hero, guard, true, false)", "false").empty()) << "also after a start";

  // The trade started above may have sent messages, so they are dropped before the life time is
  // watched.
  ToClient();
  ASSERT_TRUE(Run("r = Rpg.SetLifeTime(guard, 30)"));
  EXPECT_EQ(Global("r"), "false");
  EXPECT_FLOAT_EQ(m_pGuard->GetLifeTime(), 30.0f);
  NetMsgCharacterFloat_t told;
  ASSERT_TRUE(Unpack(ToClient(), NET_MSG_CHARACTER_SETLIFETIME, &told));
  EXPECT_EQ(told.m_iCharacter, GuardId());
  EXPECT_FLOAT_EQ(told.m_fValue, 30.0f);
  // On no world only the value changes.
  m_pGuard->m_iWorld = -1;
  ASSERT_TRUE(Run("r = Rpg.SetLifeTime(guard, 12)"));
  m_pGuard->m_iWorld = 0;
  EXPECT_FLOAT_EQ(m_pGuard->GetLifeTime(), 12.0f);
  EXPECT_TRUE(MessageIds(ToClient()).empty());
}

TEST_F(RpgPortalWordsTest, ADialogueIsPlayedBetweenItsTalkerAndListenerAndAnswersNothing) {
  // The numbers are keys for the lambda below: -1 is nobody, 0 the guard and 1 the hero. A
  // character before the dialogue's name talks and one after it listens. For (hero, 'greeting',
  // guard) the message must hold the guard's id first and the hero's second.
  const struct {
    const char* m_pszCall;
    int32_t m_iListener;
    int32_t m_iTalker;
  } played[] = {
      {"Rpg.PlayDialog(guard, 'GREETING')", -1, 0},
      {"Rpg.PlayDialog('greeting', guard)", 0, -1},
      {"Rpg.PlayDialog(hero, 'greeting', guard)", 0, 1},
  };
  for (const auto& c : played) {
    // The count of 0 shows that the word returns no value at all, which is different from
    // returning nil.
    ASSERT_TRUE(Run(std::string("n = select('#', ") + c.m_pszCall + ")")) << c.m_pszCall;
    EXPECT_EQ(Global("n"), "0") << c.m_pszCall;
    EXPECT_TRUE(Said().empty()) << c.m_pszCall;
    NetMsgPlayDialog_t play;
    ASSERT_TRUE(Unpack(ToClient(), NET_MSG_PLAY_DIALOG, &play)) << c.m_pszCall;
    const auto id = [&](int32_t which) { return which < 0 ? -1 : which == 0 ? GuardId() : HeroId(); };
    EXPECT_EQ(play.m_iFirst, id(c.m_iListener)) << c.m_pszCall;
    EXPECT_EQ(play.m_iSecond, id(c.m_iTalker)) << c.m_pszCall;
    EXPECT_EQ(play.m_iDialog, kGreeting) << c.m_pszCall;
  }
  // A wrong type is told for each argument, so (1, 2) leaves two lines. One bad character is
  // enough to refuse the call, even when the other is good, and no message goes out.
  const struct {
    const char* m_pszCall;
    std::vector<std::string> m_Said;
  } refused[] = {
      {"Rpg.PlayDialog(guard)", {"Lua Error: Lua PlayDialog: error - wrong arguments count"}},
      {"Rpg.PlayDialog(guard, 'greeting', hero, 1)", {"Lua Error: Lua PlayDialog: error - wrong arguments count"}},
      {"Rpg.PlayDialog(guard, 'farewell')", {"Lua Error: Lua PlayDialog: dialog farewell isn't found in hash"}},
      {"Rpg.PlayDialog('farewell', guard)", {"Lua Error: Lua PlayDialog: dialog farewell isn't found in hash"}},
      {"Rpg.PlayDialog(1, 2)",
       {"Lua Error: Lua PlayDialog: error - 1st argument error",
        "Lua Error: Lua PlayDialog: error - 2nd argument is not a string"}},
      {"Rpg.PlayDialog(guard, 'greeting', 3)", {"Lua Error: Lua PlayDialog: error - 3rd argument is not a character"}},
      {"Rpg.PlayDialog(ghost, 'greeting')", {"Lua Error: Lua PlayDialog: no character - talker"}},
      {"Rpg.PlayDialog(guard, 'greeting', nobody)", {"Lua Error: Lua PlayDialog: no character - listener"}},
      {"Rpg.PlayDialog('greeting', ghost)", {"Lua Error: Lua PlayDialog: no character - listener"}},
  };
  for (const auto& c : refused) {
    ASSERT_TRUE(Run(std::string("n = select('#', ") + c.m_pszCall + ")")) << c.m_pszCall;
    EXPECT_EQ(Global("n"), "0") << c.m_pszCall;
    EXPECT_EQ(Said(), c.m_Said) << c.m_pszCall;
    EXPECT_TRUE(MessageIds(ToClient()).empty()) << c.m_pszCall;
  }
  // Without a script world nobody is told.
  m_pScripts->SetCurrentWorld(-1);
  // The call still runs without a script error; it just sends nothing.
  ASSERT_TRUE(Run("Rpg.PlayDialog(guard, 'greeting')"));
  EXPECT_TRUE(MessageIds(ToClient()).empty());
}

TEST_F(RpgPortalWordsTest, APortalIsLockedOnceAndAnUnknownOneCountsAsLocked) {
  ASSERT_TRUE(Run("a = Rpg.LockPortal(hero, 'LOC01_START') b = Rpg.IsPortalLocked(hero, 'loc01_start')"));
  // Joining the two texts checks both answers at once. The lock was set with capitals and read in
  // lower case, so the portal's name matches in any case.
  EXPECT_EQ(Global("a") + Global("b"), "truetrue");
  // The packets are kept in a variable because they can be fetched only once and are needed for
  // both the count and the contents.
  const std::vector<Bytes> packets = ToClient();
  const std::vector<int> ids = MessageIds(packets);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), NET_MSG_PORTAL_SET_LOCK), 1);
  NetMsgPortalSetLock_t lock;
  ASSERT_TRUE(Unpack(packets, NET_MSG_PORTAL_SET_LOCK, &lock));
  EXPECT_EQ(lock.m_iPortal, PortalInfoFind("loc01_start")->m_iIndex);
  EXPECT_EQ(lock.m_bLocked, 1);
  EXPECT_EQ(lock.m_bAnnounce, 1) << "animated in play";
  // Locking again still answers true, but without a change there is no message.
  ASSERT_TRUE(Run("a = Rpg.LockPortal(hero, 'loc01_start')"));
  EXPECT_EQ(Global("a"), "true");
  EXPECT_TRUE(MessageIds(ToClient()).empty()) << "locked already";

  // A client making its map is shown the change at once.
  const int32_t flags = Game()->GetGameClient().m_iFlags;
  // The client's flags are replaced only for this one call and put back before the answers are
  // read. While it is generating, the message comes with m_bAnnounce 0 in place of 1.
  Game()->GetGameClient().m_iFlags = GAME_CLIENT_GENERATING;
  ASSERT_TRUE(Run("a = Rpg.UnlockPortal(hero, 'loc01_start')"));
  Game()->GetGameClient().m_iFlags = flags;
  EXPECT_EQ(Global("a"), "true");
  ASSERT_TRUE(Unpack(ToClient(), NET_MSG_PORTAL_SET_LOCK, &lock));
  EXPECT_EQ(lock.m_bLocked, 0);
  EXPECT_EQ(lock.m_bAnnounce, 0);
  EXPECT_TRUE(CallTwice("Rpg.UnlockPortal(hero, 'loc01_start')", "true").empty()) << "open by default and now";
  EXPECT_TRUE(MessageIds(ToClient()).empty());

  // An unknown portal can be "locked" with true and reads as locked, but unlocking it fails.
  // "loc01_gate" is known but was never met, so it reads as locked and not visited. After an error
  // IsPortalLocked answers true and the other words false.
  const struct {
    const char* m_pszCall;
    const char* m_pszResult;
    const char* m_pszSaid;  // null: nothing
  } cases[] = {
      {"Rpg.LockPortal(hero, 'nowhere')", "true", nullptr},
      {"Rpg.UnlockPortal(hero, 'nowhere')", "false", "Lua UnlockPortal (nowhere): unknown portal"},
      {"Rpg.IsPortalLocked(hero, 'nowhere')", "true", nullptr},
      {"Rpg.IsPortalLocked(hero, 'loc01_gate')", "true", nullptr},
      {"Rpg.IsPortalVisited(hero, 'loc01_gate')", "false", nullptr},
      {"Rpg.LockPortal(guard, 'loc01_gate')", "false", "Lua LockPortal (loc01_gate): specified character is not player"},
      {"Rpg.LockPortal(ghost, 'loc01_gate')", "false", "Lua Error: Lua LockPortal (loc01_gate): no player"},
      {"Rpg.UnlockPortal(hero)", "false", "Lua Error: Lua UnlockPortal: args error"},
      {"Rpg.IsPortalLocked(hero, 1, 2)", "true", "Lua Error: Lua IsPortalLocked: args error"},
      {"Rpg.IsPortalLocked(nobody, 'loc01_gate')", "true", "Lua Error: Lua IsPortalLocked (loc01_gate): no player"},
      {"Rpg.IsPortalLocked(guard, 'loc01_gate')", "true",
       "Lua Error: Lua IsPortalLocked (loc01_gate): specified character is not player"},
      {"Rpg.IsPortalVisited(guard, 'loc01_gate')", "false",
       "Lua Error: Lua IsPortalVisited (loc01_gate): specified character is not player"},
      {"Rpg.IsPortalVisited(ghost, 'loc01_gate')", "false", "Lua Error: Lua IsPortalVisited (loc01_gate): no player"},
  };
  // The count is taken after the lock and unlock above have added their state. The loop must leave
  // it alone, even for the lock of an unknown portal that answers true.
  const int32_t states = m_pHero->m_PortalStates.Count();
  for (const auto& c : cases) {
    const std::vector<std::string> said = CallTwice(c.m_pszCall, c.m_pszResult);
    if (c.m_pszSaid) {
      ASSERT_FALSE(said.empty()) << c.m_pszCall;
      EXPECT_EQ(said.back(), c.m_pszSaid) << c.m_pszCall;
    } else {
      EXPECT_TRUE(said.empty()) << c.m_pszCall;
    }
    EXPECT_TRUE(MessageIds(ToClient()).empty()) << c.m_pszCall;
  }
  EXPECT_EQ(m_pHero->m_PortalStates.Count(), states) << "reading adds no state";

  // A name longer than a portal's is cut to 63 characters before it is looked up.
  ASSERT_TRUE(Run("r = Rpg.IsPortalLocked(hero, 'loc01_start' .. string.rep(' ', 80))"));
  // The 11 letters of the name and 52 of the spaces remain after the cut. The portal itself was
  // unlocked above, so "true" shows that the spaces are not trimmed and the name matches nothing.
  EXPECT_EQ(Global("r"), "true") << "no portal of that name: locked";
}
}  // namespace
