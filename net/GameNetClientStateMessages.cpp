// GameNetClientStateMessages.cpp -- the descriptors of the client-state, interface and cheat
// messages.
#include "net/GameNetClientStateMessages.h"

#include "net/GameNetFieldList_local.h"
#include "net/ModuleGameNet.h"

namespace {
// Builds the descriptors of eleven messages, each a list of typed fields found by their offsets in
// the message's record, and registers them. The helpers below each return one descriptor;
// GameNetRegisterClientStateDescriptors gathers these with the ones it builds in place, and only
// then enters the first. No list names m_uId, and the entries stand in wire order, so both ends
// need the same lists.
GameNetType_c* const kInt = g_pGameNetType_int32;
GameNetType_c* const kFloat = g_pGameNetType_float;
GameNetType_c* const kBool = g_pGameNetType_bool;
GameNetType_c* const kText = g_pGameNetTypeString;

// Both cheat messages share one record and one field list, so only id and name tell their
// descriptors apart; a change here changes both.
GameNetMsgHandler_c* Cheat(int32_t id, const char* name) {
  using R = NetMsgCheat_t;
  return GameNetDescribe<R>(
      id, name,
      {GAMENET_SPEC(kInt, R, m_iCharacter), GAMENET_SPEC(kBool, R, m_bGodMode),
       GAMENET_SPEC(kBool, R, m_bUnlimitedChi), GAMENET_SPEC(kBool, R, m_bImmortality)});
}

GameNetMsgHandler_c* PlayerUiState() {
  using R = NetMsgPlayerUiState_t;
  // The flags are spelled out as one entry per byte. m_abFlags begins at offset 16, after four
  // 4-byte members, so the six entries point at bytes 16 to 21; a longer array would need an entry
  // for each new flag.
  return GameNetDescribe<R>(NET_MSG_PLAYER_UI_STATE, "NET_MSG_PLAYER_UI_STATE",
                            {GAMENET_SPEC(kInt, R, m_iCharacter),
                             GAMENET_SPEC(kInt, R, m_iFirst),
                             GAMENET_SPEC(kInt, R, m_iSecond),
                             {kBool, offsetof(R, m_abFlags[0]), 1},
                             {kBool, offsetof(R, m_abFlags[1]), 1},
                             {kBool, offsetof(R, m_abFlags[2]), 1},
                             {kBool, offsetof(R, m_abFlags[3]), 1},
                             {kBool, offsetof(R, m_abFlags[4]), 1},
                             {kBool, offsetof(R, m_abFlags[5]), 1}});
}

GameNetMsgHandler_c* ClientUiState() {
  using R = NetMsgClientUiState_t;
  // The portrait array is attached by its own offset and that of its count, with the constant that
  // also sizes m_aiPortraits (8), so bound and storage stay equal.
  return GameNetDescribe<R>(
             NET_MSG_CLIENT_UI_STATE, "NET_MSG_CLIENT_UI_STATE",
             {GAMENET_SPEC(kBool, R, m_bFirstFlag), GAMENET_SPEC(kBool, R, m_bSecondFlag),
              GAMENET_SPEC(kInt, R, m_iTrackedQuest),
              GAMENET_SPEC(g_pGameNetTypeVector3slow, R, m_afCameraTarget),
              GAMENET_SPEC(kFloat, R, m_fCameraFirst), GAMENET_SPEC(kFloat, R, m_fCameraSecond),
              GAMENET_SPEC(kFloat, R, m_fCameraBlend), GAMENET_SPEC(kInt, R, m_iPortraitCount)})
      ->WithArray(kInt, offsetof(R, m_aiPortraits), offsetof(R, m_iPortraitCount), kNetMsgPortraits);
}

GameNetMsgHandler_c* CameraInfo() {
  using R = NetMsgCameraInfo_t;
  // m_fLast lies behind the array in the record yet is listed right after the count: an entry
  // finds its member by offset, not by its place in the struct.
  return GameNetDescribe<R>(NET_MSG_CAMERA_INFO, "NET_MSG_CAMERA_INFO",
                            {GAMENET_SPEC(kInt, R, m_iValueCount), GAMENET_SPEC(kFloat, R, m_fLast)})
      ->WithArray(kFloat, offsetof(R, m_afValues), offsetof(R, m_iValueCount), kNetMsgCameraValues);
}

GameNetMsgHandler_c* CheatGive() {
  using R = NetMsgCheatGive_t;
  // Dropping an entry, even the unused m_iCharacter, would shift the fields after it on the wire.
  return GameNetDescribe<R>(NET_MSG_CHEAT_GIVE, "NET_MSG_CHEAT_GIVE",
                            {GAMENET_SPEC(kInt, R, m_iCharacter), GAMENET_SPEC(kInt, R, m_iStatPoints),
                             GAMENET_SPEC(kInt, R, m_iLevels), GAMENET_SPEC(kInt, R, m_iBookPoints0),
                             GAMENET_SPEC(kInt, R, m_iBookPoints2), GAMENET_SPEC(kInt, R, m_iBookPoints12),
                             GAMENET_SPEC(kInt, R, m_iExperience), GAMENET_SPEC(kText, R, m_szItems),
                             GAMENET_SPEC(kBool, R, m_bNextLevel)});
}
}  // namespace

bool GameNetRegisterClientStateDescriptors() {
  using Variables = NetMsgClientVariables_t;
  using Window = NetMsgUiWindowOpen_t;
  using Box = NetMsgUiMessageBox_t;
  using Tip = NetMsgUiShowTip_t;
  using Textbox = NetMsgShowTextbox_t;
  // Offsets also take care of padding: in the tip's record m_bShow is at 260 and m_fDuration at
  // 264, not 261.
  GameNetMsgHandler_c* const descriptors[] = {
      GameNetDescribe<Variables>(
          NET_MSG_CLIENT_VARIABLES, "NET_MSG_CLIENT_VARIABLES",
          {GAMENET_SPEC(kFloat, Variables, m_fValue), GAMENET_SPEC(kText, Variables, m_szName)}),
      PlayerUiState(),
      ClientUiState(),
      CameraInfo(),
      GameNetDescribe<Window>(NET_MSG_UI_WINDOW_OPEN, "NET_MSG_UI_WINDOW_OPEN",
                              {GAMENET_SPEC(kBool, Window, m_bOpen), GAMENET_SPEC(kBool, Window, m_bMark),
                               GAMENET_SPEC(kText, Window, m_szWindow)}),
      GameNetDescribe<Box>(NET_MSG_UI_MESSAGE_BOX, "NET_MSG_UI_MESSAGE_BOX",
                           {GAMENET_SPEC(kText, Box, m_szTitleKey), GAMENET_SPEC(kText, Box, m_szTextKey),
                            GAMENET_SPEC(kText, Box, m_szAnswerEvent)}),
      GameNetDescribe<Tip>(NET_MSG_UI_SHOW_TIP, "NET_MSG_UI_SHOW_TIP",
                           {GAMENET_SPEC(kText, Tip, m_szText), GAMENET_SPEC(kBool, Tip, m_bShow),
                            GAMENET_SPEC(kFloat, Tip, m_fDuration), GAMENET_SPEC(kText, Tip, m_szName)}),
      GameNetDescribe<Textbox>(
          NET_MSG_SHOW_TEXTBOX, "NET_MSG_SHOW_TEXTBOX",
          {GAMENET_SPEC(kInt, Textbox, m_iCharacter), GAMENET_SPEC(kText, Textbox, m_szText),
           GAMENET_SPEC(kText, Textbox, m_szFormatKey), GAMENET_SPEC(kText, Textbox, m_szStyle),
           GAMENET_SPEC(kInt, Textbox, m_iColour)}),
      Cheat(NET_MSG_CHEAT_ON, "NET_MSG_CHEAT_ON"),
      Cheat(NET_MSG_CHEAT_OFF, "NET_MSG_CHEAT_OFF"),
      CheatGive(),
  };
  bool entered = true;
  // The call stands left of && so that it runs even after a refusal. If the third descriptor is
  // refused, entered turns false and stays so, but the other eight are still entered.
  for (GameNetMsgHandler_c* descriptor : descriptors)
    entered = GameNetRegisterDescriptor(descriptor) && entered;
  return entered;
}
