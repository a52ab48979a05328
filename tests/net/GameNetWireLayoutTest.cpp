// GameNetWireLayoutTest.cpp -- the wire bytes of the lobby, login, profile, game and chat messages,
// written out by hand from their field tables: each fixture unpacks into the record it was made
// from, and the record packs into the fixture byte for byte. A descriptor that gives a field the
// wrong wire type, order or place fails here even though its own round trip passes.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "net/GameNetLobbyMessages.h"
#include "tests/net/GameNetWireLayout.h"

namespace {
using namespace gamenetwire;

std::vector<WireCase_t> LobbyCases() {
  return {
      Case<NetMsgNotify_t>(
          "NOTIFY", NET_MSG_NOTIFY,
          [](NetMsgNotify_t& r) {
            r.m_uNote = 24;
            std::strcpy(r.m_szDetail1, "first");
            std::strcpy(r.m_szDetail2, "second");
          },
          Cat({{24}, Text("first"), Text("second")})),
      // The flag is the bit field, ahead of every other field; 300 takes the two-byte code.
      Case<NetMsgGameRun_t>(
          "GAME_RUN", NET_MSG_GAME_RUN,
          [](NetMsgGameRun_t& r) {
            std::strcpy(r.m_szGameName, "game");
            std::strcpy(r.m_szMapName, "map01");
            r.m_iDifficulty = 3;
            r.m_iPlayerSetting = -1;
            r.m_iLevelSetting = 300;
            r.m_dTimeLimit = -1.0;
            r.m_bFlag = 1;
          },
          Cat({{0x01}, Text("game"), Text("map01"), {0x00}, {0x03, 0xFF, 0x81, 0x2C}, F64(-1.0)})),
      Case<NetMsgGameJoin_t>(
          "GAME_JOIN", NET_MSG_GAME_JOIN,
          [](NetMsgGameJoin_t& r) {
            std::strcpy(r.m_szGameName, "g");
            r.m_Password = Proof();
          },
          Cat({Text("g"), ProofBytes()})),
      TextCase("SERVER_CHALLENGE", NET_MSG_SERVER_CHALLENGE),
      EmptyCase("PROFILE_REQUEST", NET_MSG_PROFILE_REQUEST),
      // The counts travel with the fields, the elements after every field; flags as whole bytes.
      Case<NetMsgProfileData_t>(
          "PROFILE_DATA", NET_MSG_PROFILE_DATA,
          [](NetMsgProfileData_t& r) {
            std::strcpy(r.m_szName, "hero");
            std::strcpy(r.m_szTime, "20270101120000");
            r.m_iValue1 = 1000;
            r.m_iValue2 = -65;
            r.m_iEntryCount = 2;
            r.m_aiEntries[0] = 7;
            r.m_aiEntries[1] = 128;
            r.m_iFlagCount = 2;
            r.m_abFlags[0] = 1;
            r.m_abFlags[1] = 0;
          },
          Cat({Text("hero"),
               Text("20270101120000"),
               {0x83, 0xE8, 0x8F, 0xBF, 0x02, 0x02},
               {0x07, 0x80, 0x80},
               {0x01, 0x00}})),
      Case<NetMsgProfileSaveState_t>("PROFILE_SAVE_STATE", NET_MSG_PROFILE_SAVE_STATE,
                                     [](NetMsgProfileSaveState_t& r) { r.m_iState = 5; }, {0x05}),
      TextCase("GAME_START", NET_MSG_GAME_START),
      // Two booleans in one bit-field byte; the value is four raw bytes.
      Case<NetMsgGameSave_t>(
          "GAME_SAVE", NET_MSG_GAME_SAVE,
          [](NetMsgGameSave_t& r) {
            std::strcpy(r.m_szSaveName, "slot1");
            r.m_uValue = 0x01020304u;
            r.m_bLogout = 0;
            r.m_bThumbnail = 1;
            r.m_iThumbnailSerial = 2049;
            r.m_iThumbnailSize = kThumbnailSize;
          },
          Cat({{0x02}, Text("slot1"), U32(0x01020304u), {0x90, 0x08, 0x01}, {0x91, 0x54, 0x00}})),
      Case<NetMsgGameLoad_t>(
          "GAME_LOAD", NET_MSG_GAME_LOAD,
          [](NetMsgGameLoad_t& r) {
            std::strcpy(r.m_szSaveName, "slot1");
            r.m_uCrc = 0xDEADBEEFu;
          },
          Cat({Text("slot1"), U32(0xDEADBEEFu)})),
      TextCase("PROFILE_DELETE", NET_MSG_PROFILE_DELETE),
      Case<NetMsgProfileRestart_t>(
          "PROFILE_RESTART", NET_MSG_PROFILE_RESTART,
          [](NetMsgProfileRestart_t& r) {
            std::strcpy(r.m_szProfile, "hero");
            r.m_iLevel = 12;
            std::strcpy(r.m_szMapName, "loc01");
          },
          Cat({Text("hero"), {0x0C}, Text("loc01")})),
      // Three booleans (place, thumbnail, quick) in bits 0..2, then the raw vector.
      Case<NetMsgProfileAutosave_t>(
          "PROFILE_AUTOSAVE", NET_MSG_PROFILE_AUTOSAVE,
          [](NetMsgProfileAutosave_t& r) {
            r.m_afPosition[0] = 1.5f;
            r.m_afPosition[1] = -2.0f;
            r.m_afPosition[2] = 1024.25f;
            r.m_bPlaceParty = 1;
            r.m_bThumbnail = 0;
            r.m_bQuickSave = 1;
            r.m_iThumbnailSerial = 0;
            r.m_iThumbnailSize = 0;
          },
          Cat({{0x05}, F32(1.5f), F32(-2.0f), F32(1024.25f), {0x00, 0x00}})),
      Case<NetMsgProfileAutoload_t>(
          "PROFILE_AUTOLOAD", NET_MSG_PROFILE_AUTOLOAD, [](NetMsgProfileAutoload_t& r) { r.m_uCrc = 7; },
          U32(7)),
      EmptyCase("LOGOUT", NET_MSG_LOGOUT),
      TextCase("GAMES_REQUEST", NET_MSG_GAMES_REQUEST),
      Case<NetMsgGamesData_t>(
          "GAMES_DATA", NET_MSG_GAMES_DATA,
          [](NetMsgGamesData_t& r) {
            std::strcpy(r.m_Entry.m_szGameName, "game");
            std::strcpy(r.m_Entry.m_szMapName, "map01");
            r.m_Entry.m_iDifficulty = 4;
            r.m_Entry.m_iPlayerSetting = 2;
            r.m_Entry.m_iLevelSetting = 99;
            r.m_Entry.m_dTimeLimit = 600.5;
            r.m_Entry.m_bFlag = 0;
          },
          Cat({{0x00}, Text("game"), Text("map01"), {0x04, 0x02, 0x63}, F64(600.5)})),
      Case<NetMsgGameSearch_t>(
          "GAME_SEARCH", NET_MSG_GAME_SEARCH,
          [](NetMsgGameSearch_t& r) {
            r.m_iDifficulty = -64;
            r.m_dTime = 0.25;
            r.m_bFlag = 1;
          },
          Cat({{0x01}, Text(""), {0xC0}, F64(0.25)})),
      TextCase("GAME_FOUND", NET_MSG_GAME_FOUND),
      TextCase("PLIST_REQUEST", NET_MSG_PLIST_REQUEST),
      Case<NetMsgPlistData_t>(
          "PLIST_DATA", NET_MSG_PLIST_DATA,
          [](NetMsgPlistData_t& r) {
            std::strcpy(r.m_Entry.m_szName, "Ann");
            r.m_Entry.m_iValue = 134217728;
          },
          Cat({Text("Ann"), {0xB0, 0x08, 0x00, 0x00, 0x00}})),
      EmptyCase("CHATS_REQUEST", NET_MSG_CHATS_REQUEST),
      TextCase("CHATS_DATA", NET_MSG_CHATS_DATA),
      TextCase("CHAT_CLIENT_REQUEST", NET_MSG_CHAT_CLIENT_REQUEST),
      TextCase("CHAT_CLIENT_DATA", NET_MSG_CHAT_CLIENT_DATA),
  };
}

class GameNetWireLayoutTest : public WireLayoutTest {};

}  // namespace

TEST_F(GameNetWireLayoutTest, LobbyLoginProfileGameAndChatMessages) { Check(LobbyCases()); }
