// GameNetScriptMessages.cpp -- the descriptors of the script, dialogue, quest, event and marker
// messages.
#include "net/GameNetScriptMessages.h"

#include <cstring>

#include "core/LuaFuncArgs.h"
#include "net/GameNetFieldList_local.h"
#include "net/GameNetLobbyMessages.h"
#include "net/ModuleGameNet.h"

namespace {
// Describes the script, dialogue, quest, event and marker messages field by field and enters the
// descriptors with the net module; it also turns the raw arguments of a received event into script
// arguments. Helpers cover the layouts that several messages share and the two records with
// arrays, while the remaining layouts are written out in GameNetRegisterScriptDescriptors.
// NetEventAddValue stands apart from the descriptors: it works on one type and value pair of an
// event's two arrays and needs nothing that the registration sets up.
GameNetType_c* const kInt = g_pGameNetType_int32;
GameNetType_c* const kBool = g_pGameNetType_bool;
GameNetType_c* const kText = g_pGameNetTypeString;
GameNetType_c* const kDouble = g_pGameNetType_double;

// Describes an event in two steps: the event and both counts as plain fields, then the two arrays,
// each tied by offset to its own count and limited to 8 elements. An event with a character and
// the float 1.0 has both counts at 2, the types 0 and 1, and the values id and 0x3F800000. The
// values go as DWORDs because one slot may hold an id, a float's bits, a boolean or an integer,
// and only the type at the same index tells which.
GameNetMsgHandler_c* Event() {
  using R = NetMsgScriptEvent_t;
  return GameNetDescribe<R>(NET_MSG_EVENT, "NET_MSG_EVENT",
                            {GAMENET_SPEC(g_pGameNetTypeEvent, R, m_Event),
                             GAMENET_SPEC(kInt, R, m_iTypeCount), GAMENET_SPEC(kInt, R, m_iValueCount)})
      ->WithArray(kInt, offsetof(R, m_aiTypes), offsetof(R, m_iTypeCount), kNetMsgEventArguments)
      ->WithArray(g_pGameNetTypeDWORD, offsetof(R, m_auValues), offsetof(R, m_iValueCount),
                  kNetMsgEventArguments);
}

GameNetMsgHandler_c* FillingDialog(int32_t id, const char* name) {
  using R = NetMsgFillingDialog_t;
  return GameNetDescribe<R>(id, name,
                            {GAMENET_SPEC(kInt, R, m_iListener), GAMENET_SPEC(kInt, R, m_iSpeaker),
                             GAMENET_SPEC(kInt, R, m_iDialog), GAMENET_SPEC(kBool, R, m_bForce)});
}

// Serves opening and closing alike, since both need only the quest, its character and the time.
// The description and state messages put a further number before the time and so have lists of
// their own.
GameNetMsgHandler_c* QuestJournal(int32_t id, const char* name) {
  using R = NetMsgQuestJournal_t;
  return GameNetDescribe<R>(id, name,
                            {GAMENET_SPEC(kInt, R, m_iCharacter), GAMENET_SPEC(kInt, R, m_iQuest),
                             GAMENET_SPEC(kDouble, R, m_dTime)});
}

// Holds the same four members as ScriptTarget but in another order: here both ids come before the
// two texts, there the target comes last. Both records are 524 bytes long (three 4-byte numbers
// and two texts of 256), so their size would not reveal a mix-up; choose the helper by the record
// that the message's code fills.
GameNetMsgHandler_c* ScriptPair(int32_t id, const char* name) {
  using R = NetMsgScriptPair_t;
  return GameNetDescribe<R>(id, name,
                            {GAMENET_SPEC(kInt, R, m_iCharacter), GAMENET_SPEC(kInt, R, m_iTarget),
                             GAMENET_SPEC(kText, R, m_szBrain), GAMENET_SPEC(kText, R, m_szBehavior)});
}

// The place goes by name as a third text, so the receiver has to find the place or road itself; no
// position is sent.
GameNetMsgHandler_c* ScriptPlace(int32_t id, const char* name) {
  using R = NetMsgScriptPlace_t;
  return GameNetDescribe<R>(id, name,
                            {GAMENET_SPEC(kInt, R, m_iCharacter), GAMENET_SPEC(kText, R, m_szBrain),
                             GAMENET_SPEC(kText, R, m_szBehavior), GAMENET_SPEC(kText, R, m_szPlace)});
}

GameNetMsgHandler_c* ScriptTarget(int32_t id, const char* name) {
  using R = NetMsgScriptTarget_t;
  return GameNetDescribe<R>(id, name,
                            {GAMENET_SPEC(kInt, R, m_iCharacter), GAMENET_SPEC(kText, R, m_szBrain),
                             GAMENET_SPEC(kText, R, m_szBehavior), GAMENET_SPEC(kInt, R, m_iTarget)});
}

// An exclamation and a mark have the same fields, so the message id alone tells the receiver which
// of the two m_iValue belongs to.
GameNetMsgHandler_c* CharacterMark(int32_t id, const char* name) {
  using R = NetMsgCharacterMark_t;
  return GameNetDescribe<R>(id, name,
                            {GAMENET_SPEC(kInt, R, m_iPlayer), GAMENET_SPEC(kInt, R, m_iUniqueName),
                             GAMENET_SPEC(kInt, R, m_iValue)});
}

// Like CharacterMark without the value: removing names the player and the character, but not which
// value was set.
GameNetMsgHandler_c* CharacterUnmark(int32_t id, const char* name) {
  using R = NetMsgCharacterUnmark_t;
  return GameNetDescribe<R>(id, name,
                            {GAMENET_SPEC(kInt, R, m_iPlayer), GAMENET_SPEC(kInt, R, m_iUniqueName)});
}

// The count is a plain field and the array refers to it by offset, as in Event, but one array is
// enough here because the arguments are all integers. A note with two arguments has
// m_iArgumentCount 2 and uses the first two of the 8 elements.
GameNetMsgHandler_c* NoteAdd() {
  using R = NetMsgPlayerNoteAdd_t;
  return GameNetDescribe<R>(NET_MSG_PLAYER_NOTEADD, "NET_MSG_PLAYER_NOTEADD",
                            {GAMENET_SPEC(kInt, R, m_iFirst), GAMENET_SPEC(kInt, R, m_iNote),
                             GAMENET_SPEC(kInt, R, m_iArgumentCount)})
      ->WithArray(kInt, offsetof(R, m_aiArguments), offsetof(R, m_iArgumentCount), kNetMsgEventArguments);
}
}  // namespace

// Picks the Add call by type and passes its result on, so false can also come from the argument
// list itself and not only from the type. The caller must handle NET_EVENT_CHARACTER before or
// instead of this call.
bool NetEventAddValue(LuaFuncArgs_c* arguments, int32_t type, uint32_t value) {
  switch (type) {
    case NET_EVENT_FLOAT: {
      float number;
      // Copies the bits and does not convert the number: 0x3F800000 becomes 1.0, whereas a cast
      // would give 1065353216.0. memcpy also avoids reading the integer through a float pointer,
      // which the language does not allow.
      std::memcpy(&number, &value, sizeof(number));
      return arguments->AddFloat(number);
    }
    case NET_EVENT_BOOL:
      return arguments->AddBool(value != 0);
    case NET_EVENT_INT:
      // The cast brings back the sign that the unsigned slot hides: 0xFFFFFFFF becomes -1.
      return arguments->AddInt(static_cast<int32_t>(value));
    // Reached by characters and unknown types; nothing has been added to the arguments at this
    // point.
    default:
      return false;
  }
}

bool GameNetRegisterScriptDescriptors() {
  using Dialog = NetMsgPlayDialog_t;
  using Text = NetMsgText_t;
  using Finished = NetMsgDialogFinished_t;
  using Decision = NetMsgDialogDecision_t;
  using Desc = NetMsgQuestJournalDesc_t;
  using State = NetMsgQuestJournalState_t;
  using Home = NetMsgScriptHomePoint_t;
  using Mark = NetMsgMarkPlace_t;
  using Unmark = NetMsgUnmarkPlace_t;
  // The name text repeats the enumerator and is not derived from it, so a new entry needs both to
  // be changed together. Requests and their plain messages need an entry each, even when they
  // share a helper.
  GameNetMsgHandler_c* const descriptors[] = {
      Event(),
      GameNetDescribe<Dialog>(NET_MSG_PLAY_DIALOG, "NET_MSG_PLAY_DIALOG",
                              {GAMENET_SPEC(kInt, Dialog, m_iFirst), GAMENET_SPEC(kInt, Dialog, m_iSecond),
                               GAMENET_SPEC(kInt, Dialog, m_iDialog)}),
      FillingDialog(NET_MSG_PLAY_FILLINGDIALOG, "NET_MSG_PLAY_FILLINGDIALOG"),
      FillingDialog(NET_MSG_PLAY_FILLINGDIALOG_REQUEST, "NET_MSG_PLAY_FILLINGDIALOG_REQUEST"),
      GameNetDescribe<Text>(NET_MSG_SHOW_DIALOG_TEXT, "NET_MSG_SHOW_DIALOG_TEXT",
                            {GAMENET_SPEC(kText, Text, m_szText)}),
      GameNetDescribe<Finished>(
          NET_MSG_DIALOG_FINISHED, "NET_MSG_DIALOG_FINISHED",
          {GAMENET_SPEC(kInt, Finished, m_iCharacter), GAMENET_SPEC(kInt, Finished, m_iAlternative),
           GAMENET_SPEC(kText, Finished, m_szDialog), GAMENET_SPEC(kInt, Finished, m_iValue)}),
      GameNetDescribe<Decision>(
          NET_MSG_DIALOG_DECISION, "NET_MSG_DIALOG_DECISION",
          {GAMENET_SPEC(kInt, Decision, m_iDecision), GAMENET_SPEC(kText, Decision, m_szFunction),
           GAMENET_SPEC(kInt, Decision, m_iCharacter), GAMENET_SPEC(kInt, Decision, m_iAlternative)}),
      QuestJournal(NET_MSG_QUEST_JOURNAL_OPEN, "NET_MSG_QUEST_JOURNAL_OPEN"),
      QuestJournal(NET_MSG_QUEST_JOURNAL_CLOSE, "NET_MSG_QUEST_JOURNAL_CLOSE"),
      GameNetDescribe<Desc>(NET_MSG_QUEST_JOURNAL_DESC, "NET_MSG_QUEST_JOURNAL_DESC",
                            {GAMENET_SPEC(kInt, Desc, m_iCharacter), GAMENET_SPEC(kInt, Desc, m_iQuest),
                             GAMENET_SPEC(kInt, Desc, m_iDescription), GAMENET_SPEC(kDouble, Desc, m_dTime),
                             GAMENET_SPEC(kBool, Desc, m_bAdd)}),
      GameNetDescribe<State>(NET_MSG_QUEST_JOURNAL_STATE, "NET_MSG_QUEST_JOURNAL_STATE",
                             {GAMENET_SPEC(kInt, State, m_iCharacter), GAMENET_SPEC(kInt, State, m_iQuest),
                              GAMENET_SPEC(kInt, State, m_iState), GAMENET_SPEC(kDouble, State, m_dTime)}),
      ScriptPair(NET_MSG_SCRIPT_TALKTO, "NET_MSG_SCRIPT_TALKTO"),
      ScriptPlace(NET_MSG_SCRIPT_WALKTOPLACE, "NET_MSG_SCRIPT_WALKTOPLACE"),
      ScriptTarget(NET_MSG_SCRIPT_FOLLOW, "NET_MSG_SCRIPT_FOLLOW"),
      ScriptPlace(NET_MSG_SCRIPT_WALKONROAD, "NET_MSG_SCRIPT_WALKONROAD"),
      ScriptTarget(NET_MSG_SCRIPT_ATTACK, "NET_MSG_SCRIPT_ATTACK"),
      ScriptTarget(NET_MSG_SCRIPT_CHAT, "NET_MSG_SCRIPT_CHAT"),
      ScriptPair(NET_MSG_SCRIPT_CUSTOMCHARACTER, "NET_MSG_SCRIPT_CUSTOMCHARACTER"),
      GameNetDescribe<Home>(NET_MSG_SCRIPT_SETHOMEPOINT, "NET_MSG_SCRIPT_SETHOMEPOINT",
                            {GAMENET_SPEC(kInt, Home, m_iCharacter), GAMENET_SPEC(kText, Home, m_szPlace)}),
      NoteAdd(),
      CharacterMark(NET_MSG_SET_EXCLAMATION, "NET_MSG_SET_EXCLAMATION"),
      CharacterUnmark(NET_MSG_RESET_EXCLAMATION, "NET_MSG_RESET_EXCLAMATION"),
      CharacterMark(NET_MSG_MARK_CHARACTER, "NET_MSG_MARK_CHARACTER"),
      CharacterUnmark(NET_MSG_UNMARK_CHARACTER, "NET_MSG_UNMARK_CHARACTER"),
      GameNetDescribe<Mark>(NET_MSG_MARK_PLACE, "NET_MSG_MARK_PLACE",
                            {GAMENET_SPEC(kInt, Mark, m_iOwner), GAMENET_SPEC(kText, Mark, m_szPlace),
                             GAMENET_SPEC(kInt, Mark, m_iValue), GAMENET_SPEC(kBool, Mark, m_bEffect)}),
      GameNetDescribe<Unmark>(NET_MSG_UNMARK_PLACE, "NET_MSG_UNMARK_PLACE",
                              {GAMENET_SPEC(kInt, Unmark, m_iOwner), GAMENET_SPEC(kText, Unmark, m_szPlace)}),
  };
  bool entered = true;
  // Registration comes first in the expression, so one refused descriptor does not keep the later
  // ones from being entered.
  for (GameNetMsgHandler_c* descriptor : descriptors)
    entered = GameNetRegisterDescriptor(descriptor) && entered;
  return entered;
}
