// ClientLobbyHandlersTest.cpp -- the client's lobby handlers through the dispatcher: notes, the
// challenge digest by state, the lists while awaited and their order, the lists' growth.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/Sha1.h"
#include "game/AppSession.h"
#include "gameui/ServerMessage.h"
#include "game/MenuFrameSet.h"
#include "gameui/InputBlock.h"
#include "gameui/MessageBox.h"
#include "gameui/PlayScreen.h"
#include "net/GameClient.h"
#include "net/GameNetBrainsMessage.h"
#include "net/GameNetLobbyMessages.h"
#include "net/ModuleClientData.h"
#include "net/ModuleGameNet.h"
#include "net/NetLink.h"
#include "net/NetLog.h"
#include "net/handlers/ClientMessageHandlers.h"
#include "tests/gameui/KeyTextsSupport.h"
#include "tests/net/ClientPlaySupport.h"
#include "tests/net/handlers/ClientDispatchSupport.h"

namespace {
// Log lines gathered by the sink below, emptied before each test.
std::vector<std::string> g_lines;
// The line comes with its length, so exactly that many characters are copied and no terminator is
// relied on.
void Collect(int32_t, const char* line, int32_t length) {
  g_lines.emplace_back(line, static_cast<size_t>(length));
}

// Runs the lobby handlers on freshly started network and client data modules, with the client's
// log channel led into g_lines. A test that needs a game client makes one itself, and TearDown
// releases it if it is still there.
class ClientLobbyHandlersTest : public testing::Test {
 protected:
  // The modules come up before the log is opened, and TearDown goes the other way: the client
  // first, then the log, and the network module last.
  void SetUp() override {
    ASSERT_TRUE(GetModuleGameNet()->Init());
    ClientRegisterMessageHandlers();
    ASSERT_TRUE(GetModuleClientData()->Init());
    MenuFrameSetCreate();
    GetCommonMessageBox()->Reset();
    g_lines.clear();
    NetLogSetSink(Collect);
    NetLogSetLevel(2);
    NetLogOpenChannel(NET_LOG_CLIENT, true);
  }
  void TearDown() override {
    if (g_pGameClient) g_pGameClient->Release();
    g_pGameClient = nullptr;
    NetLogOpenChannel(NET_LOG_CLIENT, false);
    NetLogSetSink(nullptr);
    NetLogSetLevel(0);
    MenuFrameSetDestroy();
    GetModuleClientData()->Shutdown();
    GetModuleGameNet()->Shutdown();
  }
  // False when the record does not pack, which the note test uses for an id out of range.
  static bool Dispatch(const void* record) { return test::DispatchToClient(record); }
  // Sends one entry of the player list as the server does; an empty name stands for the end of the
  // list. The name is copied without a length check and must fit the field.
  static void Player(const char* name, int32_t value) {
    NetMsgPlistData_t entry = {NET_MSG_PLIST_DATA, {}};
    std::strcpy(entry.m_Entry.m_szName, name);
    entry.m_Entry.m_iValue = value;
    ASSERT_TRUE(Dispatch(&entry));
  }
};
}  // namespace

TEST_F(ClientLobbyHandlersTest, NotesAreLoggedAndTwoThreeAndEightOpenTheBox) {
  const struct {
    uint32_t note;
    int shown;
  } cases[] = {{0, 0}, {5, 0}, {2, 1}, {3, 1}, {24, 0}};
  for (const auto& test : cases) {
    SCOPED_TRACE(test.note);
    // The box outlives the tests, so it is reset for each note and its count starts from 0.
    GetCommonMessageBox()->Reset();
    NetMsgNotify_t note = {NET_MSG_NOTIFY, test.note, "first", "second"};
    ASSERT_TRUE(Dispatch(&note));
    EXPECT_EQ(GetCommonMessageBox()->m_iShown, test.shown);
    // The log has to be drained before the last line is read, as lines reach the sink through the
    // drain.
    NetLogDrainAll();
    EXPECT_EQ(g_lines.back(), "\tReceived notify message from server: '" +
                                  std::string(GameNetNoteText(test.note).Get()) + "' 'first' 'second'");
  }
  NetMsgNotify_t tooHigh = {NET_MSG_NOTIFY, 25, "", ""};
  EXPECT_FALSE(Dispatch(&tooHigh));  // a note id past 24 does not pack
}

TEST_F(ClientLobbyHandlersTest, NoteEightLogsOutAndDropsTheClientWhileTheCallerHoldsIt) {
  // The loaded texts answer a key with the key itself, which is why the title checked below reads
  // "msg_from_server".
  test::KeyTexts_c texts({"msg_from_server", "note_account_load"});
  ASSERT_TRUE(texts.Loaded());
  ASSERT_TRUE(NetworkStartLocal());
  CreateGameClient();
  // The note sets the global pointer to null, so the test keeps its own pointer for the checks
  // afterwards. It stays good only through the reference taken below.
  GameClient_c* client = g_pGameClient;
  client->m_szName = "hero";
  client->m_iConnectionState = GAME_CLIENT_LOGGED_IN;
  client->AddRef();  // as the client module holds it around a pump
  // The note's end of the game, as the game's start links it.
  g_pfnServerMessageEndGame = [] { AppEndSession(false); };
  NetMsgNotify_t note = {NET_MSG_NOTIFY, 8, "", ""};
  ASSERT_TRUE(Dispatch(&note));
  // The link is global and must not stay behind for the next test.
  g_pfnServerMessageEndGame = nullptr;
  EXPECT_EQ(g_pGameClient, nullptr);
  EXPECT_EQ(client->m_iConnectionState, GAME_CLIENT_LOGGING_OUT);
  EXPECT_STREQ(GetCommonMessageBox()->m_szTitle, "msg_from_server");
  // A result of 0 shows that the test held the last reference: ending the session gave up the
  // global one, and did so once.
  EXPECT_EQ(client->Release(), 0u);
  NetworkStop();
}

TEST_F(ClientLobbyHandlersTest, TheChallengeDigestIsKeptOnlyWhileLoggedIn) {
  CreateGameClient();
  NetMsgText_t challenge = {NET_MSG_SERVER_CHALLENGE, "prove it"};
  // The state that must refuse comes first, since a digest already stored would hide a wrong
  // acceptance.
  g_pGameClient->m_iConnectionState = GAME_CLIENT_LOGIN_SENT;
  ASSERT_TRUE(Dispatch(&challenge));
  EXPECT_FALSE(g_pGameClient->m_ChallengeDigest.IsValid());
  g_pGameClient->m_iConnectionState = GAME_CLIENT_LOGGED_IN;
  ASSERT_TRUE(Dispatch(&challenge));
  Sha1Digest_c expected;
  expected.SetFromText("prove it");
  ASSERT_TRUE(g_pGameClient->m_ChallengeDigest.IsValid());
  // 20 bytes is the full length of a SHA-1 digest.
  EXPECT_EQ(std::memcmp(g_pGameClient->m_ChallengeDigest.GetBytes(), expected.GetBytes(), 20), 0);
}

TEST_F(ClientLobbyHandlersTest, AnAwaitedListIsSortedWithoutCaseWhenItsEndArrives) {
  ModuleClientData_c* data = GetModuleClientData();
  Player("dropped", 0);  // nothing awaits the list
  EXPECT_EQ(data->m_Players.Count(), 0);
  data->m_bAwaitingPlayers = true;
  Player("b", 1);
  Player("A", 2);
  Player("c", 3);
  // The empty name ends the list: it lowers the waiting flag, starts the sort and is not stored
  // itself, so four messages leave three players.
  Player("", 0);
  EXPECT_FALSE(data->m_bAwaitingPlayers);
  ASSERT_EQ(data->m_Players.Count(), 3);
  EXPECT_STREQ(data->m_Players[0].m_szName, "A");
  EXPECT_EQ(data->m_Players[0].m_iValue, 2);  // entries move whole
  EXPECT_STREQ(data->m_Players[1].m_szName, "b");
  EXPECT_STREQ(data->m_Players[2].m_szName, "c");

  data->m_bAwaitingChats = true;
  // The empty text in the middle ends the list, so "late" finds nobody waiting and is dropped: two
  // chats remain of four messages.
  for (const char* name : {"tavern", "Guild", "", "late"}) {
    NetMsgText_t entry = {NET_MSG_CHATS_DATA, {}};
    std::strcpy(entry.m_szText, name);
    ASSERT_TRUE(Dispatch(&entry));
  }
  ASSERT_EQ(data->m_Chats.Count(), 2);
  EXPECT_STREQ(data->m_Chats[0], "Guild");

  // A found game ends the wait for games at once, with no end entry after it.
  data->m_bAwaitingGames = true;
  NetMsgText_t found = {NET_MSG_GAME_FOUND, "the game"};
  ASSERT_TRUE(Dispatch(&found));
  EXPECT_STREQ(data->m_szFoundGame, "the game");
  EXPECT_FALSE(data->m_bAwaitingGames);
}

TEST_F(ClientLobbyHandlersTest, ListsGrowFrom32AndStayAboveTheirCount) {
  ModuleClientData_c* data = GetModuleClientData();
  data->m_bAwaitingChatClients = true;
  for (int i = 0; i < 32; ++i) {
    NetMsgText_t entry = {NET_MSG_CHAT_CLIENT_DATA, {}};
    std::snprintf(entry.m_szText, sizeof(entry.m_szText), "n%02d", i);
    ASSERT_TRUE(Dispatch(&entry));
    // At i = 30 there are 31 entries and the room is still 32. The next one makes 32 and doubles
    // the room to 64 straight away: capacity is kept above the count, not merely equal to it.
    if (i == 30) {
      EXPECT_EQ(data->m_ChatClients.Capacity(), 32);
    }
  }
  EXPECT_EQ(data->m_ChatClients.Capacity(), 64);
}

TEST(ClientDataSortTest, ManyNamesComeOutInOrder) {
  GrowArray_T<String256_c, 32> names;
  // A fixed start gives the same 500 names on each run; the multiplication wraps at 32 bits, which
  // is defined for unsigned numbers. The first step gives 3429651764 and with it the name "A077".
  uint32_t seed = 7;
  for (int i = 0; i < 500; ++i) {
    seed = seed * 1103515245u + 12345u;
    char text[8];
    std::snprintf(text, sizeof(text), "%c%03u", (seed >> 16) % 2 ? 'a' : 'A', (seed >> 8) % 1000);
    names.Push(String256_c(text));
  }
  ClientDataSortByName(&names);
  // Names can repeat, or differ only in a and A, so neighbours may compare equal and the check is
  // "not greater" rather than "less".
  for (int i = 1; i < names.Count(); ++i) EXPECT_LE(StrCompareNoCase(names[i - 1], names[i]), 0);
}

// Bit 1 of the state confirms the save, bit 2 reports a failure and bit 4 hides the waiting
// screen. State 3 must do both of the first two, and each message must lift one pause and one
// input block whatever its bits.
TEST_F(ClientLobbyHandlersTest, TheSaveStateBitsInTheirOrderAndTheEndOfOnePause) {
  test::KeyTexts_c texts({"save_failed_title", "save_failed_text", "save_confirm_text", "slot_save_text",
                          "empty_slot", "datetime_format"});
  ASSERT_TRUE(texts.Loaded());
  // Static, because a lambda handed over as a plain function pointer cannot capture a local.
  static std::vector<int32_t> cursors;
  g_GameClientHooks.m_pfnSelectCursor = [](int32_t kind) { cursors.push_back(kind); };
  // One row for each state, with 1 and 4 also tried without a play screen. There, state 1 confirms
  // nothing, as the confirmation is shown on that screen.
  const struct {
    int32_t state;
    bool playScreen;
    bool failureShown;
    bool confirmed;
    bool waitingHidden;
    int32_t arrows;
  } cases[] = {
      {0, true, false, false, false, 1}, {1, true, false, true, false, 1}, {1, false, false, false, false, 1},
      {2, true, true, false, false, 1},  {3, true, true, true, false, 1},  {4, true, false, false, true, 2},
      {4, false, false, false, true, 2},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(testing::Message() << "state " << test.state << (test.playScreen ? " with" : " without")
                                    << " the play screen");
    CreateGameClient();
    g_pGameClient->m_iPauseCount = 1;
    GetCommonMessageBox()->Reset();
    cursors.clear();
    MenuFrameSet_c* menus = GetMenuFrameSet();
    menus->m_bInGameMenuShown = true;
    menus->m_bWaitingShown = true;
    menus->m_iWaitingState = 3;
    menus->Show(MENU_SAVE, true);
    UIPlayScreen_c* screen = test.playScreen ? PlayScreenCreate() : nullptr;
    if (screen) {
      // Three notes that differ in duration or flag. A confirmation replaces only the lasting one
      // without a flag, "saving", so the count is 3 before and after.
      screen->ShowScreenMessage("shown for a while", 0, 5.0f);
      screen->ShowScreenMessage("saving", 0, kNotifyerNoEnd);
      screen->ShowScreenMessage("flagged", 1, kNotifyerNoEnd);
      screen->m_iWindowState = PLAYSCREEN_MENU;
    }
    InputBlockReset();
    SetInputBlock(true);
    // Blocked twice on purpose: ending at 1 shows that the handler lowers the block by one step
    // and does not clear it.
    SetInputBlock(true);
    NetMsgProfileSaveState_t message = {NET_MSG_PROFILE_SAVE_STATE, test.state};
    ASSERT_TRUE(Dispatch(&message));
    EXPECT_EQ(GetCommonMessageBox()->m_iShown, test.failureShown ? 1 : 0);
    if (test.failureShown) {
      EXPECT_STREQ(GetCommonMessageBox()->m_szTitle, "save_failed_title");
    }
    if (screen) {
      const UINotifyer_c& notifier = screen->m_Notifyer;
      ASSERT_EQ(notifier.m_Messages.Count(), 3);
      // The timed notes go before the permanent ones.
      EXPECT_STREQ(notifier.m_Messages[2].m_szText, "flagged");
      EXPECT_STREQ(notifier.m_Messages[1].m_szText, test.confirmed ? "save_confirm_text" : "saving");
      if (test.confirmed) {
        EXPECT_EQ(notifier.m_Messages[1].m_iFlag, 2);
      }
      // Removed in each round, so that a row without a play screen does not find the one before.
      // The notifier reference above must not be used past this point.
      PlayScreenDestroy();
    }
    // A confirmed save closes the save screen that the play screen shows.
    EXPECT_EQ(menus->IsShown(MENU_SAVE), !test.confirmed || !test.playScreen);
    EXPECT_EQ(menus->m_bWaitingShown, !test.waitingHidden);
    // The arrow, kind 1, is chosen once for each message and a second time when bit 4 hides the
    // waiting screen.
    EXPECT_EQ(cursors, std::vector<int32_t>(static_cast<size_t>(test.arrows), 1));
    EXPECT_EQ(InputBlockCount(), 1);  // lowered once
    EXPECT_EQ(g_pGameClient->m_iPauseCount, 0);
  }
  InputBlockReset();
  g_GameClientHooks.m_pfnSelectCursor = nullptr;
}

TEST_F(ClientLobbyHandlersTest, ASaveRequestOfTheServerComesBackUnchangedAfterTheActorsBrains) {
  ASSERT_TRUE(NetworkStartLocal());
  CreateGameClient();
  ASSERT_TRUE(g_pGameClient->ConnectToServer("hero"));
  ASSERT_EQ(g_pNetServer->Poll(0), 0);
  g_pGameClient->Pump();
  uint8_t buffer[12000];
  // Throws away what connecting sent, so that the counts below hold only the answers to the save
  // requests.
  while (g_pNetServer->Receive(0, buffer, sizeof(buffer)) > 0) {
  }
  g_pGameClient->m_iConnectionState = GAME_CLIENT_LOGGED_IN;
  clientplay::ActorScene_c scene;
  // Puts an actor into the scene, so there are brains to send ahead of the save.
  scene.Add(7, 4, 0, true);
  NetMsgGameSave_t save = {NET_MSG_GAME_SAVE, "slot one", 77, 0, 1, 12, kThumbnailSize};
  NetMsgProfileAutosave_t autosave = {
      NET_MSG_PROFILE_AUTOSAVE, {1.5f, -2.0f, 3.25f}, 1, 1, 1, 9, kThumbnailSize};
  for (const void* record : {static_cast<const void*>(&save), static_cast<const void*>(&autosave)}) {
    // Packed before the dispatch, so the comparison is with the request as it was sent, whatever
    // the handler does meanwhile.
    const std::vector<uint8_t> packet = test::PackedMessage(record);
    ASSERT_TRUE(test::DispatchToClient(record));
    std::vector<std::vector<uint8_t>> received;
    for (int32_t n; (n = g_pNetServer->Receive(0, buffer, sizeof(buffer))) > 0;)
      received.emplace_back(buffer, buffer + n);
    ASSERT_EQ(received.size(), 2u);
    // The second byte of a packet is its type. The brains must arrive first, so that the server
    // has the actors' state by the time the save request comes back to it.
    EXPECT_EQ(received[0][1], NET_MSG_BRAINS);
    EXPECT_EQ(received[1], packet);
  }
  NetworkStop();
}
