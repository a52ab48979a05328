// NetTestMessages.h -- game messages of every field kind for the tests, the fuzz targets and the
// packet seed generator of the networking layer.
//
// The records and descriptors take the place of the message catalogue under ids the tests choose;
// a few mirror catalogue messages whose packed bytes are known (a divide order, a note with
// arguments, a character creation's ten flags). Header only, so that the fuzz targets, which
// link the engine alone, share them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/Sha1.h"
#include "net/GameNetDescriptor.h"
#include "net/GameNetTypes.h"
#include "net/ModuleGameNet.h"

enum NetTestMessageId_t : int32_t {
  NET_TEST_EVERYTHING = 1,
  NET_TEST_NINE_FLAGS = 60,
  NET_TEST_DIVIDE = 74,
  NET_TEST_EMPTY = 133,
  NET_TEST_LOBBY_REQUEST = 152,
  NET_TEST_NOTE_ADD = 169,
  NET_TEST_TEN_FLAGS = 190,
};

// A character id and a flag: flag + 1000 packs to 0E 4A 01 83 E8.
struct NetTestDivide_t {
  uint32_t m_uId;
  int32_t m_iCharacter;
  uint8_t m_bFlag;
};

// A value, a note index and counted arguments that travel after the other fields.
struct NetTestNoteAdd_t {
  uint32_t m_uId;
  int32_t m_iValue;
  int32_t m_iNote;
  int32_t m_iArgumentCount;
  int32_t m_aiArguments[4];
};

struct NetTestEmpty_t {
  uint32_t m_uId;
};

struct NetTestNineFlags_t {
  uint32_t m_uId;
  uint8_t m_abFlags[9];
};

// Ten booleans among other fields, as the character creation has them.
struct NetTestTenFlags_t {
  uint32_t m_uId;
  char m_szName[32];
  uint8_t m_abFlagsA[6];
  int32_t m_iClass;
  uint8_t m_abFlagsB[4];
};

struct NetTestLobbyRequest_t {
  uint32_t m_uId;
  char m_szText[256];
};

// One field of every kind and one array of each element kind.
struct NetTestEverything_t {
  uint32_t m_uId;
  int32_t m_iValue;
  uint32_t m_uWord32;
  float m_fValue;
  double m_dValue;
  uint8_t m_bFlag;
  char m_szText[256];
  char m_szShort[32];
  float m_afPosition[3];
  Sha1Digest_c m_Password;
  GameNetEvent_t m_Event;
  uint32_t m_uNote;
  uint32_t m_uStat;
  uint32_t m_uClass;
  uint32_t m_uSubclass;
  uint8_t m_uByte;
  uint16_t m_uWord16;
  uint8_t m_bSecondFlag;
  int32_t m_iIntCount;
  int32_t m_aiInts[10];
  int32_t m_iFloatCount;
  float m_afFloats[4];
  int32_t m_iFlagCount;
  uint8_t m_abFlags[10];
};

class NetTestDivideDescriptor_c : public GameNetMsgHandler_c {
 public:
  NetTestDivideDescriptor_c()
      : GameNetMsgHandler_c(sizeof(NetTestDivide_t), NET_TEST_DIVIDE, "NET_MSG_TEST_DIVIDE") {
    GAMENET_FIELD(g_pGameNetType_int32, NetTestDivide_t, m_iCharacter);
    GAMENET_FIELD(g_pGameNetType_bool, NetTestDivide_t, m_bFlag);
  }
};

class NetTestNoteAddDescriptor_c : public GameNetMsgHandler_c {
 public:
  NetTestNoteAddDescriptor_c()
      : GameNetMsgHandler_c(sizeof(NetTestNoteAdd_t), NET_TEST_NOTE_ADD, "NET_MSG_TEST_NOTE_ADD") {
    GAMENET_FIELD(g_pGameNetType_int32, NetTestNoteAdd_t, m_iValue);
    GAMENET_FIELD(g_pGameNetType_int32, NetTestNoteAdd_t, m_iNote);
    GAMENET_FIELD(g_pGameNetType_int32, NetTestNoteAdd_t, m_iArgumentCount);
    GAMENET_ARRAY(g_pGameNetType_int32, NetTestNoteAdd_t, m_aiArguments, m_iArgumentCount);
  }
};

class NetTestEmptyDescriptor_c : public GameNetMsgHandler_c {
 public:
  NetTestEmptyDescriptor_c()
      : GameNetMsgHandler_c(sizeof(NetTestEmpty_t), NET_TEST_EMPTY, "NET_MSG_TEST_EMPTY") {}
};

class NetTestNineFlagsDescriptor_c : public GameNetMsgHandler_c {
 public:
  NetTestNineFlagsDescriptor_c()
      : GameNetMsgHandler_c(sizeof(NetTestNineFlags_t), NET_TEST_NINE_FLAGS, "NET_MSG_TEST_NINE_FLAGS") {
    for (int i = 0; i < 9; ++i) AddField(g_pGameNetType_bool, offsetof(NetTestNineFlags_t, m_abFlags) + i, 1);
  }
};

class NetTestTenFlagsDescriptor_c : public GameNetMsgHandler_c {
 public:
  NetTestTenFlagsDescriptor_c()
      : GameNetMsgHandler_c(sizeof(NetTestTenFlags_t), NET_TEST_TEN_FLAGS, "NET_MSG_TEST_TEN_FLAGS") {
    GAMENET_FIELD(g_pGameNetTypeString, NetTestTenFlags_t, m_szName);
    for (int i = 0; i < 6; ++i) AddField(g_pGameNetType_bool, offsetof(NetTestTenFlags_t, m_abFlagsA) + i, 1);
    GAMENET_FIELD(g_pGameNetType_int32, NetTestTenFlags_t, m_iClass);
    for (int i = 0; i < 4; ++i) AddField(g_pGameNetType_bool, offsetof(NetTestTenFlags_t, m_abFlagsB) + i, 1);
  }
};

class NetTestLobbyRequestDescriptor_c : public GameNetMsgHandler_c {
 public:
  NetTestLobbyRequestDescriptor_c()
      : GameNetMsgHandler_c(sizeof(NetTestLobbyRequest_t), NET_TEST_LOBBY_REQUEST,
                            "NET_MSG_TEST_LOBBY_REQUEST") {
    GAMENET_FIELD(g_pGameNetTypeString, NetTestLobbyRequest_t, m_szText);
  }
};

class NetTestEverythingDescriptor_c : public GameNetMsgHandler_c {
 public:
  NetTestEverythingDescriptor_c()
      : GameNetMsgHandler_c(sizeof(NetTestEverything_t), NET_TEST_EVERYTHING, "NET_MSG_TEST_EVERYTHING") {
    using R = NetTestEverything_t;
    GAMENET_FIELD(g_pGameNetType_int32, R, m_iValue);
    GAMENET_FIELD(g_pGameNetTypeDWORD, R, m_uWord32);
    GAMENET_FIELD(g_pGameNetType_float, R, m_fValue);
    GAMENET_FIELD(g_pGameNetType_double, R, m_dValue);
    GAMENET_FIELD(g_pGameNetType_bool, R, m_bFlag);
    GAMENET_FIELD(g_pGameNetTypeString, R, m_szText);
    GAMENET_FIELD(g_pGameNetTypeString, R, m_szShort);
    GAMENET_FIELD(g_pGameNetTypeVector3slow, R, m_afPosition);
    GAMENET_FIELD(g_pGameNetTypePassword, R, m_Password);
    GAMENET_FIELD(g_pGameNetTypeEvent, R, m_Event);
    GAMENET_FIELD(g_pGameNetTypeNote, R, m_uNote);
    GAMENET_FIELD(g_pGameNetTypeCharacterStats, R, m_uStat);
    GAMENET_FIELD(g_pGameNetTypeCharacterClass, R, m_uClass);
    GAMENET_FIELD(g_pGameNetTypeCharacterSubclass, R, m_uSubclass);
    GAMENET_FIELD(g_pGameNetType_BYTE, R, m_uByte);
    GAMENET_FIELD(g_pGameNetType_WORD, R, m_uWord16);
    GAMENET_FIELD(g_pGameNetType_bool, R, m_bSecondFlag);
    GAMENET_FIELD(g_pGameNetType_int32, R, m_iIntCount);
    GAMENET_FIELD(g_pGameNetType_int32, R, m_iFloatCount);
    GAMENET_FIELD(g_pGameNetType_int32, R, m_iFlagCount);
    GAMENET_ARRAY(g_pGameNetType_int32, R, m_aiInts, m_iIntCount);
    GAMENET_ARRAY(g_pGameNetType_float, R, m_afFloats, m_iFloatCount);
    GAMENET_ARRAY(g_pGameNetType_bool, R, m_abFlags, m_iFlagCount);
  }
};

// Empties the message module's tables and enters every test descriptor: the tests' messages take
// the place of the catalogue's, whose ids they share.
inline bool NetTestMessagesRegister() {
  GameNetClearTables();
  GameNetMsgHandler_c* const descriptors[] = {
      new NetTestDivideDescriptor_c,     new NetTestNoteAddDescriptor_c,  new NetTestEmptyDescriptor_c,
      new NetTestNineFlagsDescriptor_c,  new NetTestTenFlagsDescriptor_c, new NetTestLobbyRequestDescriptor_c,
      new NetTestEverythingDescriptor_c,
  };
  bool entered = true;
  for (GameNetMsgHandler_c* descriptor : descriptors)
    entered = GameNetRegisterDescriptor(descriptor) && entered;
  return entered;
}

// A record of every kind with values away from zero in every field (the arrays half full).
inline NetTestEverything_t NetTestEverythingSample() {
  NetTestEverything_t r{};
  r.m_uId = NET_TEST_EVERYTHING;
  r.m_iValue = -70000;
  r.m_uWord32 = 0xDEADBEEF;
  r.m_fValue = 1.5f;
  r.m_dValue = -1.0;
  r.m_bFlag = 1;
  std::strcpy(r.m_szText, "A text with \xE9 in it");
  std::strcpy(r.m_szShort, "short");
  r.m_afPosition[0] = 1.0f;
  r.m_afPosition[1] = -2.0f;
  r.m_afPosition[2] = 3.25f;
  r.m_Password.SetFromText("secret");
  std::strcpy(r.m_Event.m_szName, "click");
  r.m_Event.m_iArgument = 1024;
  r.m_uNote = 24;
  r.m_uStat = 5;
  r.m_uClass = 10;
  r.m_uSubclass = 0;
  r.m_uByte = 0xFE;
  r.m_uWord16 = 0x1234;
  r.m_bSecondFlag = 0;
  r.m_iIntCount = 5;
  for (int i = 0; i < 5; ++i) r.m_aiInts[i] = i * 1000 - 2000;
  r.m_iFloatCount = 2;
  r.m_afFloats[0] = 0.25f;
  r.m_afFloats[1] = -8.0f;
  r.m_iFlagCount = 10;
  for (int i = 0; i < 10; ++i) r.m_abFlags[i] = static_cast<uint8_t>(i % 3 == 0);
  return r;
}
