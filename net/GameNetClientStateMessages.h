// GameNetClientStateMessages.h -- the records of the client-state, interface and cheat messages:
// the client's presentation state that the game server keeps with the game (client variables,
// party members' interface states, the camera, portrait order, tracked quest), the windows,
// message boxes, tips and floating text boxes server scripts open, and the cheat modes.
//
// Each record begins with its u32 message id; its other members are the message's fields in wire
// declaration order (booleans as bytes in the record, bits on the wire).
#pragma once
#include <cstdint>

enum GameNetClientStateMessageId_t : int32_t {
  NET_MSG_CHEAT_ON = 116,
  NET_MSG_CHEAT_OFF = 117,
  NET_MSG_CHEAT_GIVE = 118,
  NET_MSG_CLIENT_VARIABLES = 136,
  NET_MSG_PLAYER_UI_STATE = 137,
  NET_MSG_CLIENT_UI_STATE = 138,
  NET_MSG_CAMERA_INFO = 139,
  NET_MSG_UI_WINDOW_OPEN = 140,
  NET_MSG_UI_MESSAGE_BOX = 141,
  NET_MSG_UI_SHOW_TIP = 142,
  NET_MSG_SHOW_TEXTBOX = 179,
};

struct NetMsgClientVariables_t {
  uint32_t m_uId;
  float m_fValue;
  char m_szName[256];
};

struct NetMsgPlayerUiState_t {
  uint32_t m_uId;
  int32_t m_iCharacter;
  int32_t m_iFirst;
  int32_t m_iSecond;
  uint8_t m_abFlags[6];  // the second: points available; the third: the same for the whole client
};

constexpr int32_t kNetMsgPortraits = 8;

struct NetMsgClientUiState_t {
  uint32_t m_uId;
  uint8_t m_bFirstFlag;     // false from the client
  uint8_t m_bSecondFlag;    // false from the client
  int32_t m_iTrackedQuest;  // -1 none
  float m_afCameraTarget[3];
  float m_fCameraFirst;
  float m_fCameraSecond;
  float m_fCameraBlend;
  int32_t m_iPortraitCount;                 // 8 from the client
  int32_t m_aiPortraits[kNetMsgPortraits];  // party members' ids in portrait order, -1 empty
};

constexpr int32_t kNetMsgCameraValues = 16;

struct NetMsgCameraInfo_t {
  uint32_t m_uId;
  int32_t m_iValueCount;
  float m_afValues[kNetMsgCameraValues];  // four groups of four
  float m_fLast;
};

struct NetMsgUiWindowOpen_t {
  uint32_t m_uId;
  uint8_t m_bOpen;
  uint8_t m_bMark;  // without open: the mark of the window's button
  char m_szWindow[256];
};

struct NetMsgUiMessageBox_t {
  uint32_t m_uId;
  char m_szTitleKey[256];
  char m_szTextKey[256];
  char m_szAnswerEvent[256];
};

struct NetMsgUiShowTip_t {
  uint32_t m_uId;
  char m_szText[256];
  uint8_t m_bShow;
  float m_fDuration;
  char m_szName[256];
};

struct NetMsgShowTextbox_t {
  uint32_t m_uId;
  int32_t m_iCharacter;
  char m_szText[256];
  char m_szFormatKey[256];  // empty: the text unchanged
  char m_szStyle[256];      // empty: "lifebox_text"
  int32_t m_iColour;
};

// NET_MSG_CHEAT_ON and NET_MSG_CHEAT_OFF: the modes switched on or off.
struct NetMsgCheat_t {
  uint32_t m_uId;
  int32_t m_iCharacter;
  uint8_t m_bGodMode;
  uint8_t m_bUnlimitedChi;
  uint8_t m_bImmortality;
};

struct NetMsgCheatGive_t {
  uint32_t m_uId;
  int32_t m_iCharacter;  // not used
  int32_t m_iStatPoints;
  int32_t m_iLevels;
  int32_t m_iBookPoints0;
  int32_t m_iBookPoints2;
  int32_t m_iBookPoints12;
  int32_t m_iExperience;
  char m_szItems[256];
  uint8_t m_bNextLevel;
};

// Enters the descriptors of these messages; false when one is refused.
bool GameNetRegisterClientStateDescriptors();
