// ClientLinksTest.cpp -- the game's hooks of the client: an auto-save after the frame's drawing
// sends the back buffer's thumbnail, a device cleared in four colours on the null device, and
// none without a device; the server's answer ends the save's pause, so the next auto-save may
// run; the client's script system is the client's own; the item replicates reach the items the
// items table made.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "HXRender/rmode.h"
#include "HXRender/rmode_states.h"
#include "game/AfterDrawing.h"
#include "game/ClientLinks.h"
#include "game/Game.h"
#include "characters/ObjectIdTables.h"
#include "gameui/FloatingText.h"
#include "gameui/InputBlock.h"
#include "gameui/PlayScreen.h"
#include "net/GameClient.h"
#include "net/GameNetLobbyMessages.h"
#include "net/ModuleGameNet.h"
#include "net/ClientReplicate.h"
#include "net/NetLink.h"
#include "net/NetLog.h"
#include "net/ServerReplicate.h"
#include "net/SharedBlock.h"
#include "net/handlers/ClientMessageHandlers.h"
#include "objects/hxItem.h"
#include "rpg/rpgClientItem.h"
#include "rpg/rpgItemTable.h"
#include "scene/SceneSpotlitObject.h"
#include "scripting/ClientScriptSystem.h"
#include "tests/HXRender/RenderTestSupport.h"
#include "tests/net/handlers/ClientDispatchSupport.h"

namespace {
using Bytes = std::vector<uint8_t>;

// Each test gets a server and a connected client in one process, on the null render device. A test
// can therefore let the client send and read the message straight from g_pNetServer, or hand the
// client a packed answer without a server's logic behind it.
class ClientLinksTest : public test::RenderNullTest {
 protected:
  void SetUp() override {
    RenderNullTest::SetUp();
    ASSERT_TRUE(GetModuleGameNet()->Init());
    ASSERT_TRUE(NetworkStartLocal());
    ASSERT_TRUE(g_pNetClient->Connect("127.0.0.1", 0));
    ASSERT_EQ(g_pNetServer->Poll(0), 0);
    g_GameClientHooks = {};  // only the links the game installs, none an earlier test left
    GameClientLinksInstall();
    CreateGameClient();
    g_pGameClient->m_szName = "hero";
    // The state is set by hand: no login runs here, yet the hooks find a client that counts as
    // logged in.
    g_pGameClient->m_iConnectionState = GAME_CLIENT_LOGGED_IN;
  }
  void TearDown() override {
    g_pGameClient->Release();
    g_pGameClient = nullptr;
    g_GameClientHooks = {};
    // A test that stops between an auto-save's trigger and its last frame would leave the callback
    // set, and the next test's AppRunAfterDrawing would run it.
    AppSetAfterDrawCallback(nullptr);
    NetworkStop();
    GetModuleGameNet()->Shutdown();
    RenderNullTest::TearDown();
  }
  // The auto-save's eleven frames after its trigger; the message it sent.
  static Bytes AutosaveFrames() {
    // Trigger() only starts the save; the work goes on in the after-drawing callback, which must
    // have removed itself by the eleventh frame. If no message arrived the result is empty, so a
    // comparison with a packed record fails cleanly.
    g_pGameClient->m_Autosave.Trigger();
    for (int frame = 0; frame < 11; ++frame) AppRunAfterDrawing();
    EXPECT_EQ(AppGetAfterDrawCallback(), nullptr);
    uint8_t buffer[12000];
    const int32_t n = g_pNetServer->Receive(0, buffer, sizeof(buffer));
    return n > 0 ? Bytes(buffer, buffer + n) : Bytes();
  }
  // Expected records go through the same packing as sent ones, so tests compare whole packets byte
  // for byte. The check is an EXPECT because gtest's ASSERT macros cannot be used in a function
  // that returns a value.
  static Bytes Packed(const void* record) {
    Bytes packet = test::PackedMessage(record);
    EXPECT_FALSE(packet.empty());
    return packet;
  }
};
}  // namespace

TEST_F(ClientLinksTest, TheAutosaveSendsTheBackBufferInFourColours) {
  EXPECT_NE(dynamic_cast<ClientScriptSystem_c*>(g_pGameClient->m_pScripts), nullptr);
  ASSERT_TRUE(RenderInit());
  const RenderVideoMode_t* mode = RenderGetVideoMode();
  const DWORD w = static_cast<DWORD>(mode->m_iWidth) / 2, h = static_cast<DWORD>(mode->m_iHeight) / 2;
  const D3DCOLOR colours[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00};
  for (int q = 0; q < 4; ++q) {
    // Bit 0 of q picks the column and bit 1 the row: q = 1 starts at (w, 0), q = 2 at (0, h) and q
    // = 3 at (w, h). A clear fills only the current viewport, so each quarter keeps its own
    // colour.
    D3DVIEWPORT9 quarter = {(q & 1) * w, (q >> 1) * h, w, h, 0.0f, 1.0f};
    RenderSetViewport(&quarter);
    RenderClear(D3DCLEAR_TARGET, colours[q], 1.0f, 0);
  }
  RenderSetViewport(nullptr);
  const Bytes sent = AutosaveFrames();
  int32_t serial = 0;
  // The test does not know the serial beforehand, so it tries 1 to 999 and stops at the first
  // block of the thumbnail's kind and size. Zero stands for not found.
  for (int32_t s = 1; s < 1000 && !serial; ++s)
    if (SharedBlockFind(SHARED_BLOCK_CLIENT_THUMBNAIL, s, kThumbnailSize)) serial = s;
  ASSERT_NE(serial, 0);
  NetMsgProfileAutosave_t expected = {NET_MSG_PROFILE_AUTOSAVE, {0, 0, 0}, 0, 1, 0, serial, kThumbnailSize};
  EXPECT_EQ(sent, Packed(&expected));
  const uint8_t* pixels = SharedBlockFind(SHARED_BLOCK_CLIENT_THUMBNAIL, serial, kThumbnailSize);
  // One point well inside each quarter, in the order of the colours, so that scaling across the
  // seams cannot mix two colours into a sample. The mask below leaves the alpha byte out of the
  // comparison.
  const int points[4][2] = {{20, 20}, {150, 20}, {20, 100}, {150, 100}};
  for (int q = 0; q < 4; ++q) {
    uint32_t pixel;
    std::memcpy(&pixel, pixels + (points[q][1] * kThumbnailWidth + points[q][0]) * 4, 4);
    EXPECT_EQ(pixel & 0xFFFFFF, colours[q] & 0xFFFFFF) << q;
  }

  // Without a device the save still sends its message, but with no block: the serial and size are
  // zero.
  RenderShutdown();
  NetMsgProfileAutosave_t none = {NET_MSG_PROFILE_AUTOSAVE, {0, 0, 0}, 0, 0, 0, 0, 0};
  EXPECT_EQ(AutosaveFrames(), Packed(&none));
}

TEST_F(ClientLinksTest, TheServersAnswerEndsTheSavesPauseAndTheNextAutosaveMayRun) {
  ClientRegisterMessageHandlers();
  GameCreate();
  PlayScreenCreate();
  InputBlockReset();
  ASSERT_TRUE(g_GameClientHooks.m_pfnAutosaveAllowed());
  // The window was left: that pause outlives the saves.
  g_GameClientHooks.m_pfnPauseGame(false);
  // The window's pause counts one, a running save makes it two, and the answer brings it back to
  // one. The second round shows that the first answer really ended its save, since a new one can
  // pause again.
  for (int save = 0; save < 2; ++save) {
    SCOPED_TRACE(save);
    AutosaveFrames();
    EXPECT_EQ(GamePauseCount(), 2);
    NetMsgProfileSaveState_t answer = {NET_MSG_PROFILE_SAVE_STATE, 5};
    Bytes packet = Packed(&answer);
    ASSERT_TRUE(ClientDispatchMessage(packet.data(), static_cast<int32_t>(packet.size())));
    EXPECT_EQ(GamePauseCount(), 1);
  }
  // An answer that no save waits for leaves the window's pause.
  NetMsgProfileSaveState_t answer = {NET_MSG_PROFILE_SAVE_STATE, 1};
  Bytes packet = Packed(&answer);
  ASSERT_TRUE(ClientDispatchMessage(packet.data(), static_cast<int32_t>(packet.size())));
  EXPECT_EQ(GamePauseCount(), 1);
  // The argument true takes back the pause that false set above; only then is no input blocked and
  // an auto-save allowed again.
  g_GameClientHooks.m_pfnPauseGame(true);
  EXPECT_EQ(InputBlockCount(), 0);
  EXPECT_TRUE(g_GameClientHooks.m_pfnAutosaveAllowed());
  PlayScreenDestroy();
  GameDestroy();
  InputBlockReset();
}

TEST_F(ClientLinksTest, TheScriptsTextFloatsInTheDialoguesColour) {
  FloatingTextReset();
  // The text is longer than a request holds: of 1100 letters 1023 arrive, still ended by a zero.
  g_pGameClient->m_pScripts->ShowText(std::string(1100, 'a').c_str());
  ASSERT_EQ(FloatingTextCount(), 1);
  const FloatingTextRequest_t& shown = LastFloatingText();
  EXPECT_EQ(shown.m_uColour, 0xFF55AAFFu);
  EXPECT_EQ(shown.m_fFadeIn, 0.3f);
  EXPECT_EQ(shown.m_fFadeOut, 0.5f);
  EXPECT_EQ(shown.m_fDisplayTime, 10.0f);
  EXPECT_EQ(shown.m_iKind, FLOATING_CHAT) << "a line of the chat";
  EXPECT_EQ(shown.m_iOwnerId, -1) << "nobody's";
  EXPECT_EQ(std::strlen(shown.m_szText), 1023u);
  // The log's text the same way, in the floating text's own colour.
  g_pGameClient->m_pScripts->OnLog("logged");
  const FloatingTextRequest_t& logged = LastFloatingText();
  EXPECT_STREQ(logged.m_szText, "logged");
  EXPECT_EQ(logged.m_iKind, FLOATING_CHAT);
  EXPECT_EQ(logged.m_iOwnerId, -1);
  EXPECT_EQ(logged.m_uColour, 0xFFFFFFFFu);
}

TEST_F(ClientLinksTest, AnItemReplicateReachesTheItemsTableItemUnderItsId) {
  // The item's scene class must be registered before an item is created; the list is cleared at
  // the end, after the items are released.
  new SceneSpotlitClass_c("hx_item", 17, &g_SceneObjectClasses);
  rpgItemClass_t potion;
  potion.m_szName = "potion";
  potion.m_bStackable = true;
  rpgItemClassRegister(&potion);
  hxItem_c* item = CreateClientItem("potion", 1);
  ASSERT_NE(item, nullptr);
  item->m_iNetworkId = 60;
  // The replicate names items by id alone, so this entry is what leads served item 60 to this
  // object.
  ASSERT_TRUE(ObjectIdRegister(OBJECT_IDS_ITEMS, 60, item));
  // An item that the items table did not make carries no role-playing data.
  auto* bare = new hxItem_c(nullptr);
  bare->m_iNetworkId = 61;
  ASSERT_TRUE(ObjectIdRegister(OBJECT_IDS_ITEMS, 61, bare));

  rpgItemInfo_c served(60), servedBare(61);
  served.m_iCount = 4;
  served.m_iOwnerId = 7;  // the item messages carry the owner, not the replicate
  served.m_iPrice = 50;
  served.m_bFlag = 0;
  servedBare.m_iCount = 9;
  ServerReplicateItem_c replicate;
  replicate.AddItem(&served);
  replicate.AddItem(&servedBare);
  ASSERT_EQ(replicate.Build(), 2);
  GameReplicate_c reader(NET_LOG_REPLICATE_CLIENT, replicate.GetData(),
                         static_cast<int32_t>(replicate.GetSize()));
  // Apply succeeds although item 61 can take nothing from its entry: its count stays 1, not the 9
  // that was served.
  EXPECT_TRUE(ClientReplicateItem_c::Apply(&reader));
  EXPECT_EQ(item->m_iCount, 4);
  EXPECT_EQ(item->m_iOwnerId, -1);
  // The cast holds only for the item made by CreateClientItem; bare is a plain hxItem_c and must
  // not be cast this way.
  EXPECT_EQ(static_cast<rpgClientItem_c*>(item)->m_iPrice, 50);
  EXPECT_EQ(static_cast<rpgClientItem_c*>(item)->m_bFlag, 0);
  EXPECT_EQ(bare->m_iCount, 1);

  // The ids go first, so that no table entry points to a released item.
  ResetObjectIdTables();
  item->Release();
  bare->Release();
  rpgItemClassesClear();
  g_SceneObjectClasses.Clear();
}

TEST_F(ClientLinksTest, LeavingAGameOrReadingTheScriptsClearsTheClientsDialogues) {
  auto* scripts = dynamic_cast<ClientScriptSystem_c*>(g_pGameClient->m_pScripts);
  ASSERT_NE(scripts, nullptr);
  scripts->m_Dialogs.PlayDialog(2, 1, "smith_talk");
  scripts->m_Dialogs.PlayDialog(3, 1, "guard_talk");
  // SetUp emptied the hooks, so a set pointer here comes from GameClientLinksInstall.
  ASSERT_NE(g_GameClientHooks.m_pfnClearDialogs, nullptr);
  g_GameClientHooks.m_pfnClearDialogs();
  // Two dialogues were played, so both places are checked: neither a running dialogue nor a queued
  // one may remain.
  EXPECT_EQ(scripts->m_Dialogs.GetRunning(), nullptr);
  EXPECT_EQ(scripts->m_Dialogs.m_Queue.Count(), 0);
}
