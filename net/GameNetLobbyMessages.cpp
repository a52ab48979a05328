// GameNetLobbyMessages.cpp -- the descriptors of the lobby, profile, game list and chat list messages.
#include "net/GameNetLobbyMessages.h"

#include <cstddef>

#include "net/GameNetDescriptor.h"
#include "net/ModuleGameNet.h"

namespace {
// The messages of one text field.
class TextDescriptor_c : public GameNetMsgHandler_c {
 public:
  // The caller passes id and name because nine ids share this class. The id goes to the base and
  // is not entered as a field, here or in the other descriptors.
  TextDescriptor_c(int32_t id, const char* name) : GameNetMsgHandler_c(sizeof(NetMsgText_t), id, name) {
    // The text follows the four-byte id, so it begins at offset 4 and the record is 260 bytes
    // long.
    GAMENET_FIELD(g_pGameNetTypeString, NetMsgText_t, m_szText);
  }
};

// The base gets the size of a bare id and the constructor enters no field, so the message says
// nothing beyond having been sent. The unnamed namespace keeps this class apart from the one of
// the same name in GameNetMapMessages.cpp.
class EmptyDescriptor_c : public GameNetMsgHandler_c {
 public:
  EmptyDescriptor_c(int32_t id, const char* name) : GameNetMsgHandler_c(sizeof(NetMsgEmpty_t), id, name) {}
};

class NotifyDescriptor_c : public GameNetMsgHandler_c {
 public:
  NotifyDescriptor_c() : GameNetMsgHandler_c(sizeof(NetMsgNotify_t), NET_MSG_NOTIFY, "NET_MSG_NOTIFY") {
    // The note number has a type of its own instead of the plain DWORD type. The record gives its
    // range as 0 to 24, so a higher note must be checked against that type first.
    GAMENET_FIELD(g_pGameNetTypeNote, NetMsgNotify_t, m_uNote);
    GAMENET_FIELD(g_pGameNetTypeString, NetMsgNotify_t, m_szDetail1);
    GAMENET_FIELD(g_pGameNetTypeString, NetMsgNotify_t, m_szDetail2);
  }
};

// The calls below follow the member order of the record, which is the wire order. Moving one, or
// adding a member in only one of the two places, makes record and message disagree.
class GameRunDescriptor_c : public GameNetMsgHandler_c {
 public:
  GameRunDescriptor_c() : GameNetMsgHandler_c(sizeof(NetMsgGameRun_t), NET_MSG_GAME_RUN, "NET_MSG_GAME_RUN") {
    using R = NetMsgGameRun_t;
    GAMENET_FIELD(g_pGameNetTypeString, R, m_szGameName);
    GAMENET_FIELD(g_pGameNetTypeString, R, m_szMapName);
    // The member is a Sha1Digest_c, so the message holds a digest and not the text of the
    // password.
    GAMENET_FIELD(g_pGameNetTypePassword, R, m_Password);
    GAMENET_FIELD(g_pGameNetType_int32, R, m_iDifficulty);
    GAMENET_FIELD(g_pGameNetType_int32, R, m_iPlayerSetting);
    GAMENET_FIELD(g_pGameNetType_int32, R, m_iLevelSetting);
    // Must be able to hold a negative value, since -1 means no limit.
    GAMENET_FIELD(g_pGameNetType_double, R, m_dTimeLimit);
    GAMENET_FIELD(g_pGameNetType_bool, R, m_bFlag);
  }
};

class GameJoinDescriptor_c : public GameNetMsgHandler_c {
 public:
  GameJoinDescriptor_c()
      : GameNetMsgHandler_c(sizeof(NetMsgGameJoin_t), NET_MSG_GAME_JOIN, "NET_MSG_GAME_JOIN") {
    GAMENET_FIELD(g_pGameNetTypeString, NetMsgGameJoin_t, m_szGameName);
    GAMENET_FIELD(g_pGameNetTypePassword, NetMsgGameJoin_t, m_Password);
  }
};

// Two lists, each entered as a count and then the array that names this count. A party of 3 has
// both counts at 3 and uses the first three of the ten slots in each array.
class ProfileDataDescriptor_c : public GameNetMsgHandler_c {
 public:
  ProfileDataDescriptor_c()
      : GameNetMsgHandler_c(sizeof(NetMsgProfileData_t), NET_MSG_PROFILE_DATA, "NET_MSG_PROFILE_DATA") {
    using R = NetMsgProfileData_t;
    GAMENET_FIELD(g_pGameNetTypeString, R, m_szName);
    GAMENET_FIELD(g_pGameNetTypeString, R, m_szTime);
    GAMENET_FIELD(g_pGameNetType_int32, R, m_iValue1);
    GAMENET_FIELD(g_pGameNetType_int32, R, m_iValue2);
    // Entered ahead of its array so that the count comes first on the wire. The sender must keep
    // it within 0 and kProfilePartyEntries, the room both arrays have.
    GAMENET_FIELD(g_pGameNetType_int32, R, m_iEntryCount);
    GAMENET_ARRAY(g_pGameNetType_int32, R, m_aiEntries, m_iEntryCount);
    // Repeats the entry count because the flag array names a count member of its own. A sender
    // that fills in only one of the two leaves the lists with different lengths.
    GAMENET_FIELD(g_pGameNetType_int32, R, m_iFlagCount);
    GAMENET_ARRAY(g_pGameNetType_bool, R, m_abFlags, m_iFlagCount);
  }
};

class ProfileSaveStateDescriptor_c : public GameNetMsgHandler_c {
 public:
  ProfileSaveStateDescriptor_c()
      : GameNetMsgHandler_c(sizeof(NetMsgProfileSaveState_t), NET_MSG_PROFILE_SAVE_STATE,
                            "NET_MSG_PROFILE_SAVE_STATE") {
    // Holds bits, not one plain value: a quick or automatic save that succeeded is 4 + 1 = 5, one
    // that failed 4 + 2 = 6. Test single bits instead of comparing the whole.
    GAMENET_FIELD(g_pGameNetType_int32, NetMsgProfileSaveState_t, m_iState);
  }
};

class GameSaveDescriptor_c : public GameNetMsgHandler_c {
 public:
  GameSaveDescriptor_c()
      : GameNetMsgHandler_c(sizeof(NetMsgGameSave_t), NET_MSG_GAME_SAVE, "NET_MSG_GAME_SAVE") {
    using R = NetMsgGameSave_t;
    GAMENET_FIELD(g_pGameNetTypeString, R, m_szSaveName);
    GAMENET_FIELD(g_pGameNetTypeDWORD, R, m_uValue);
    GAMENET_FIELD(g_pGameNetType_bool, R, m_bLogout);
    GAMENET_FIELD(g_pGameNetType_bool, R, m_bThumbnail);
    // Serial and size are entered whether or not there is a thumbnail, so without one they still
    // take their place, as zeros. With one the size is 170 * 128 * 4 = 87040.
    GAMENET_FIELD(g_pGameNetType_int32, R, m_iThumbnailSerial);
    GAMENET_FIELD(g_pGameNetType_int32, R, m_iThumbnailSize);
  }
};

class GameLoadDescriptor_c : public GameNetMsgHandler_c {
 public:
  GameLoadDescriptor_c()
      : GameNetMsgHandler_c(sizeof(NetMsgGameLoad_t), NET_MSG_GAME_LOAD, "NET_MSG_GAME_LOAD") {
    GAMENET_FIELD(g_pGameNetTypeString, NetMsgGameLoad_t, m_szSaveName);
    // Unsigned, as a checksum may use all 32 bits.
    GAMENET_FIELD(g_pGameNetTypeDWORD, NetMsgGameLoad_t, m_uCrc);
  }
};

// The level stands between the two texts, as in the record. The texts share a type, so exchanging
// them would compile without complaint.
class ProfileRestartDescriptor_c : public GameNetMsgHandler_c {
 public:
  ProfileRestartDescriptor_c()
      : GameNetMsgHandler_c(sizeof(NetMsgProfileRestart_t), NET_MSG_PROFILE_RESTART,
                            "NET_MSG_PROFILE_RESTART") {
    GAMENET_FIELD(g_pGameNetTypeString, NetMsgProfileRestart_t, m_szProfile);
    GAMENET_FIELD(g_pGameNetType_int32, NetMsgProfileRestart_t, m_iLevel);
    GAMENET_FIELD(g_pGameNetTypeString, NetMsgProfileRestart_t, m_szMapName);
  }
};

class ProfileAutosaveDescriptor_c : public GameNetMsgHandler_c {
 public:
  ProfileAutosaveDescriptor_c()
      : GameNetMsgHandler_c(sizeof(NetMsgProfileAutosave_t), NET_MSG_PROFILE_AUTOSAVE,
                            "NET_MSG_PROFILE_AUTOSAVE") {
    using R = NetMsgProfileAutosave_t;
    // One vector field covers all three floats of the position.
    GAMENET_FIELD(g_pGameNetTypeVector3slow, R, m_afPosition);
    GAMENET_FIELD(g_pGameNetType_bool, R, m_bPlaceParty);
    GAMENET_FIELD(g_pGameNetType_bool, R, m_bThumbnail);
    // Lies between the thumbnail's presence flag and its serial, unlike in the game save message,
    // where the serial follows the presence flag directly. Do not copy the field order from one to
    // the other.
    GAMENET_FIELD(g_pGameNetType_bool, R, m_bQuickSave);
    GAMENET_FIELD(g_pGameNetType_int32, R, m_iThumbnailSerial);
    GAMENET_FIELD(g_pGameNetType_int32, R, m_iThumbnailSize);
  }
};

// Has the checksum alone; unlike the game load message it names no save.
class ProfileAutoloadDescriptor_c : public GameNetMsgHandler_c {
 public:
  ProfileAutoloadDescriptor_c()
      : GameNetMsgHandler_c(sizeof(NetMsgProfileAutoload_t), NET_MSG_PROFILE_AUTOLOAD,
                            "NET_MSG_PROFILE_AUTOLOAD") {
    GAMENET_FIELD(g_pGameNetTypeDWORD, NetMsgProfileAutoload_t, m_uCrc);
  }
};

// The fields lie inside the nested entry, and offsets are taken through m_Entry. A member added to
// GameNetGameEntry_t does not travel until it is entered here as well.
class GamesDataDescriptor_c : public GameNetMsgHandler_c {
 public:
  GamesDataDescriptor_c()
      : GameNetMsgHandler_c(sizeof(NetMsgGamesData_t), NET_MSG_GAMES_DATA, "NET_MSG_GAMES_DATA") {
    using R = NetMsgGamesData_t;
    GAMENET_FIELD(g_pGameNetTypeString, R, m_Entry.m_szGameName);
    GAMENET_FIELD(g_pGameNetTypeString, R, m_Entry.m_szMapName);
    GAMENET_FIELD(g_pGameNetType_int32, R, m_Entry.m_iDifficulty);
    GAMENET_FIELD(g_pGameNetType_int32, R, m_Entry.m_iPlayerSetting);
    GAMENET_FIELD(g_pGameNetType_int32, R, m_Entry.m_iLevelSetting);
    GAMENET_FIELD(g_pGameNetType_double, R, m_Entry.m_dTimeLimit);
    GAMENET_FIELD(g_pGameNetType_bool, R, m_Entry.m_bFlag);
  }
};

// Narrower than a game list entry: it has no player or level setting, so a search cannot state
// these.
class GameSearchDescriptor_c : public GameNetMsgHandler_c {
 public:
  GameSearchDescriptor_c()
      : GameNetMsgHandler_c(sizeof(NetMsgGameSearch_t), NET_MSG_GAME_SEARCH, "NET_MSG_GAME_SEARCH") {
    using R = NetMsgGameSearch_t;
    GAMENET_FIELD(g_pGameNetTypeString, R, m_szMapName);
    GAMENET_FIELD(g_pGameNetType_int32, R, m_iDifficulty);
    GAMENET_FIELD(g_pGameNetType_double, R, m_dTime);
    GAMENET_FIELD(g_pGameNetType_bool, R, m_bFlag);
  }
};

class PlistDataDescriptor_c : public GameNetMsgHandler_c {
 public:
  PlistDataDescriptor_c()
      : GameNetMsgHandler_c(sizeof(NetMsgPlistData_t), NET_MSG_PLIST_DATA, "NET_MSG_PLIST_DATA") {
    GAMENET_FIELD(g_pGameNetTypeString, NetMsgPlistData_t, m_Entry.m_szName);
    GAMENET_FIELD(g_pGameNetType_int32, NetMsgPlistData_t, m_Entry.m_iValue);
  }
};
}  // namespace

// The constructors read the global g_pGameNetType pointers, so those must be set up before this is
// called.
bool GameNetRegisterLobbyDescriptors() {
  // The array holds only pointers and ends with the function; the descriptors are heap objects
  // that nothing here deletes. A new message needs an entry here besides its id, record and class.
  GameNetMsgHandler_c* const descriptors[] = {
      new NotifyDescriptor_c,
      new GameRunDescriptor_c,
      new GameJoinDescriptor_c,
      new TextDescriptor_c(NET_MSG_SERVER_CHALLENGE, "NET_MSG_SERVER_CHALLENGE"),
      new EmptyDescriptor_c(NET_MSG_PROFILE_REQUEST, "NET_MSG_PROFILE_REQUEST"),
      new ProfileDataDescriptor_c,
      new ProfileSaveStateDescriptor_c,
      new TextDescriptor_c(NET_MSG_GAME_START, "NET_MSG_GAME_START"),
      new GameSaveDescriptor_c,
      new GameLoadDescriptor_c,
      new TextDescriptor_c(NET_MSG_PROFILE_DELETE, "NET_MSG_PROFILE_DELETE"),
      new ProfileRestartDescriptor_c,
      new ProfileAutosaveDescriptor_c,
      new ProfileAutoloadDescriptor_c,
      new EmptyDescriptor_c(NET_MSG_LOGOUT, "NET_MSG_LOGOUT"),
      new TextDescriptor_c(NET_MSG_GAMES_REQUEST, "NET_MSG_GAMES_REQUEST"),
      new GamesDataDescriptor_c,
      new GameSearchDescriptor_c,
      new TextDescriptor_c(NET_MSG_GAME_FOUND, "NET_MSG_GAME_FOUND"),
      new TextDescriptor_c(NET_MSG_PLIST_REQUEST, "NET_MSG_PLIST_REQUEST"),
      new PlistDataDescriptor_c,
      new EmptyDescriptor_c(NET_MSG_CHATS_REQUEST, "NET_MSG_CHATS_REQUEST"),
      new TextDescriptor_c(NET_MSG_CHATS_DATA, "NET_MSG_CHATS_DATA"),
      new TextDescriptor_c(NET_MSG_CHAT_CLIENT_REQUEST, "NET_MSG_CHAT_CLIENT_REQUEST"),
      new TextDescriptor_c(NET_MSG_CHAT_CLIENT_DATA, "NET_MSG_CHAT_CLIENT_DATA"),
  };
  bool entered = true;
  // The call stands to the left of && so that it runs even after a refusal. If the second of the
  // 25 is refused, the other 23 after it are still offered and the result stays false; with the
  // operands exchanged they would be skipped.
  for (GameNetMsgHandler_c* descriptor : descriptors)
    entered = GameNetRegisterDescriptor(descriptor) && entered;
  return entered;
}
