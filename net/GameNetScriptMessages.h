// GameNetScriptMessages.h -- the records of the script, dialogue, quest, event and marker
// messages: script events with typed arguments, dialogues and filling dialogues with their
// decisions and ends, dialogue texts, the quest journal, the script orders of non-player
// characters, the player's notes and the marks over characters and places.
//
// Each record begins with its u32 message id; its other members are the message's fields in wire
// declaration order (booleans as bytes in the record, bits on the wire). Ids are network ids, -1
// for none. NET_MSG_SHOW_DIALOG_TEXT is a NetMsgText_t (GameNetLobbyMessages.h).
#pragma once
#include <cstdint>

#include "net/GameNetTypes.h"

class LuaFuncArgs_c;

enum GameNetScriptMessageId_t : int32_t {
  NET_MSG_SET_EXCLAMATION = 51,
  NET_MSG_RESET_EXCLAMATION = 52,
  NET_MSG_MARK_CHARACTER = 53,
  NET_MSG_UNMARK_CHARACTER = 54,
  NET_MSG_MARK_PLACE = 55,
  NET_MSG_UNMARK_PLACE = 56,
  NET_MSG_EVENT = 75,
  NET_MSG_PLAY_DIALOG = 79,
  NET_MSG_PLAY_FILLINGDIALOG = 80,
  NET_MSG_PLAY_FILLINGDIALOG_REQUEST = 81,
  NET_MSG_SHOW_DIALOG_TEXT = 82,
  NET_MSG_DIALOG_FINISHED = 84,
  NET_MSG_DIALOG_DECISION = 85,
  NET_MSG_QUEST_JOURNAL_OPEN = 119,
  NET_MSG_QUEST_JOURNAL_CLOSE = 120,
  NET_MSG_QUEST_JOURNAL_DESC = 121,
  NET_MSG_QUEST_JOURNAL_STATE = 122,
  NET_MSG_SCRIPT_TALKTO = 162,
  NET_MSG_SCRIPT_WALKTOPLACE = 163,
  NET_MSG_SCRIPT_FOLLOW = 164,
  NET_MSG_SCRIPT_WALKONROAD = 165,
  NET_MSG_SCRIPT_ATTACK = 166,
  NET_MSG_SCRIPT_CHAT = 167,
  NET_MSG_SCRIPT_CUSTOMCHARACTER = 168,
  NET_MSG_PLAYER_NOTEADD = 169,
  NET_MSG_SCRIPT_SETHOMEPOINT = 181,
};

// The most arguments an event or a note carries.
constexpr int32_t kNetMsgEventArguments = 8;

// The kinds of an event argument; any other kind is refused by both sides.
enum NetEventArgumentType_t : int32_t {
  NET_EVENT_CHARACTER = 0,  // a network id; the first argument is the event's initiator
  NET_EVENT_FLOAT = 1,      // the float's bit pattern
  NET_EVENT_BOOL = 2,       // non-zero is true
  NET_EVENT_INT = 3,
};

// NET_MSG_EVENT: argument k has the type m_aiTypes[k] and the raw value m_auValues[k]; each array
// has its own count, and a receiver refuses counts that differ.
struct NetMsgScriptEvent_t {
  uint32_t m_uId;
  GameNetEvent_t m_Event;  // the event's name (at most 31 characters) and its own value
  int32_t m_iTypeCount;
  int32_t m_aiTypes[kNetMsgEventArguments];
  int32_t m_iValueCount;
  uint32_t m_auValues[kNetMsgEventArguments];
};

struct NetMsgPlayDialog_t {
  uint32_t m_uId;
  int32_t m_iFirst;  // -1: none
  int32_t m_iSecond;
  int32_t m_iDialog;  // index of the dialogue name
};

// NET_MSG_PLAY_FILLINGDIALOG and NET_MSG_PLAY_FILLINGDIALOG_REQUEST.
struct NetMsgFillingDialog_t {
  uint32_t m_uId;
  int32_t m_iListener;  // -1: to nobody, heard by everyone
  int32_t m_iSpeaker;
  int32_t m_iDialog;  // index of the filling dialogue
  uint8_t m_bForce;
};

struct NetMsgDialogFinished_t {
  uint32_t m_uId;
  int32_t m_iCharacter;  // -1: the alternative names the character
  int32_t m_iAlternative;
  char m_szDialog[256];
  int32_t m_iValue;  // the end event's argument
};

struct NetMsgDialogDecision_t {
  uint32_t m_uId;
  int32_t m_iDecision;  // from the server: 1 true, 0 false, -1 no result
  char m_szFunction[256];
  int32_t m_iCharacter;  // -1: the alternative names the character
  int32_t m_iAlternative;
};

// NET_MSG_QUEST_JOURNAL_OPEN and NET_MSG_QUEST_JOURNAL_CLOSE.
struct NetMsgQuestJournal_t {
  uint32_t m_uId;
  int32_t m_iCharacter;
  int32_t m_iQuest;
  double m_dTime;  // of the entry
};

struct NetMsgQuestJournalDesc_t {
  uint32_t m_uId;
  int32_t m_iCharacter;
  int32_t m_iQuest;
  int32_t m_iDescription;
  double m_dTime;
  uint8_t m_bAdd;  // clear: the description replaces the quest's description
};

struct NetMsgQuestJournalState_t {
  uint32_t m_uId;
  int32_t m_iCharacter;
  int32_t m_iQuest;
  int32_t m_iState;
  double m_dTime;
};

// NET_MSG_SCRIPT_TALKTO (talker, listener) and NET_MSG_SCRIPT_CUSTOMCHARACTER (character, target;
// an empty behaviour names every behaviour of the brain).
struct NetMsgScriptPair_t {
  uint32_t m_uId;
  int32_t m_iCharacter;
  int32_t m_iTarget;
  char m_szBrain[256];
  char m_szBehavior[256];
};

// NET_MSG_SCRIPT_WALKTOPLACE (a place) and NET_MSG_SCRIPT_WALKONROAD (a road).
struct NetMsgScriptPlace_t {
  uint32_t m_uId;
  int32_t m_iCharacter;
  char m_szBrain[256];
  char m_szBehavior[256];
  char m_szPlace[256];
};

// NET_MSG_SCRIPT_FOLLOW, NET_MSG_SCRIPT_ATTACK and NET_MSG_SCRIPT_CHAT.
struct NetMsgScriptTarget_t {
  uint32_t m_uId;
  int32_t m_iCharacter;
  char m_szBrain[256];
  char m_szBehavior[256];
  int32_t m_iTarget;
};

struct NetMsgScriptHomePoint_t {
  uint32_t m_uId;
  int32_t m_iCharacter;
  char m_szPlace[256];
};

struct NetMsgPlayerNoteAdd_t {
  uint32_t m_uId;
  int32_t m_iFirst;  // not used by the client
  int32_t m_iNote;   // -1: none
  int32_t m_iArgumentCount;
  int32_t m_aiArguments[kNetMsgEventArguments];
};

// NET_MSG_SET_EXCLAMATION (an exclamation) and NET_MSG_MARK_CHARACTER (a mark).
struct NetMsgCharacterMark_t {
  uint32_t m_uId;
  int32_t m_iPlayer;      // the party character whose marks change
  int32_t m_iUniqueName;  // -1: none
  int32_t m_iValue;
};

// NET_MSG_RESET_EXCLAMATION and NET_MSG_UNMARK_CHARACTER.
struct NetMsgCharacterUnmark_t {
  uint32_t m_uId;
  int32_t m_iPlayer;
  int32_t m_iUniqueName;  // -1: none
};

struct NetMsgMarkPlace_t {
  uint32_t m_uId;
  int32_t m_iOwner;  // not used by the client
  char m_szPlace[256];
  int32_t m_iValue;
  uint8_t m_bEffect;  // start the place's quest effect on the objects tagged with its name
};

struct NetMsgUnmarkPlace_t {
  uint32_t m_uId;
  int32_t m_iOwner;  // not used by the client
  char m_szPlace[256];
};

// Adds an event argument of the kinds float, boolean or integer from its raw value; false for a
// character, which each side looks up itself, and for a kind no side knows.
bool NetEventAddValue(LuaFuncArgs_c* arguments, int32_t type, uint32_t value);

// Enters the descriptors of these messages; false when one is refused.
bool GameNetRegisterScriptDescriptors();
