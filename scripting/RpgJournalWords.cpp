// RpgJournalWords.cpp -- the "Rpg" words of the player's quest journal, notes, filling dialogues,
// exclamations and marks on characters and places. The journal, the marks and the notes are the
// player's character's; the clients' copies follow by messages.
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "core/MathUtil.h"
#include "net/FillingDialogs.h"
#include "net/GameNetScriptMessages.h"
#include "net/GameServer.h"
#include "rpg/CharacterMarks.h"
#include "rpg/CharacterQuestTable.h"
#include "rpg/DialogList.h"
#include "rpg/QuestJournal.h"
#include "rpg/QuestTables.h"
#include "rpg/rpgCharacter.h"
#include "rpg/rpgItemTable.h"
#include "scripting/RpgWordFrame.h"
#include "scripting/RpgWords.h"

namespace {
// The server clock stamps journal changes. Callers that both change the journal and send a message
// read it once and use that value for both, so the two copies carry the same time. Without a
// server the time is 0.
double GameTime(const RpgWord_c& word) {
  GameServer_c* server = word.Server();
  return server ? server->m_Clock.m_dTime : 0.0;
}

// Requires a character: the pointer is used without a test.
int32_t IdOf(rpgCharacter_c* character) { return static_cast<int32_t>(character->GetNetworkId()); }

// To every client of the world context; nothing without one.
void ToWorld(const RpgWord_c& word, const void* message) {
  GameServer_c* server = word.Server();
  const int32_t world = word.WorldIndex();
  if (server && world >= 0) server->SendMessageToAll(message, GAME_CLIENT_IN_GAME, world, -1);
}

// To the client that owns the character; nothing for one no client owns.
void ToOwner(const RpgWord_c& word, rpgCharacter_c* character, const void* message) {
  GameServer_c* server = word.Server();
  if (server && character && character->GetOwner() >= 0)
    server->SendMessageToClient(GAME_CLIENT_IN_GAME, message, character->GetOwner());
}

// Gives the player's character only if it is a party character, so one null test in the caller
// covers both a missing player and a player who is not in the party.
rpgCharacter_c* PlayingCharacter(const RpgWord_c& word) {
  rpgCharacter_c* player = word.PlayerCharacter();
  return player && player->IsPartyCharacter() ? player : nullptr;
}

// A colour text read as hexadecimal, its alpha made opaque.
uint32_t HexColour(const char* text) {
  // strtoul stops at the first character that is not a hex digit and gives 0 when there is none.
  // So "FF8000" becomes 0xFFFF8000, "80FF8000" becomes the same because the OR overrides its
  // alpha, and a text without hex digits becomes 0xFF000000.
  return static_cast<uint32_t>(std::strtoul(text, nullptr, 16)) | 0xFF000000u;
}

// Accepts exactly six digits, so a leading "#" or "0x" fails.
bool IsSixHexDigits(const char* text) {
  if (std::strlen(text) != 6) return false;
  for (const char* c = text; *c; ++c)
    if (!std::isxdigit(static_cast<unsigned char>(*c))) return false;
  return true;
}
}  // namespace

// Opens the quest in the server's journal first and then tells every client in the world. Only
// wrong arguments answer false; a missing player or an unknown quest logs an error but still
// answers true.
int Rpg_OpenQuest(lua_State* state) {
  const RpgWord_c word(state);
  if (!word.Is("cv")) {
    word.Error("Lua OpenQuest: args error");
    return word.Push(false);
  }
  const String64_c name = word.Text<64>(2);
  rpgCharacter_c* player = PlayingCharacter(word);
  if (!player) {
    word.Error("Lua OpenQuest: no character or it isn't a player");
    return word.Push(true);
  }
  // The journal is created the first time it is needed. This comes before the quest lookup, so
  // even an unknown name leaves the player with an empty journal, and the words that require one
  // will then get past that check.
  if (!player->m_pJournal) player->m_pJournal = std::make_unique<QuestJournal_c>();
  const QuestName_t* quest = QuestNameFind(name.Get());
  if (!quest) {
    word.Error("Lua OpenQuest: no xls record found for quest %s", name.Get());
    return word.Push(true);
  }
  const double time = GameTime(word);
  QuestJournalOpenQuest(name.Get(), player->m_pJournal.get(), time);
  // Clients receive the quest's table index, not its name, which is why a quest without a table
  // record cannot be announced.
  const NetMsgQuestJournal_t open = {NET_MSG_QUEST_JOURNAL_OPEN, IdOf(player), quest->m_iIndex, time};
  ToWorld(word, &open);
  return word.Push(true);
}

int Rpg_QuestOpened(lua_State* state) {
  const RpgWord_c word(state);
  if (!word.Is("cs")) {
    word.Error("Lua QuestOpened: args error");
    return word.Push(false);
  }
  const String64_c name = word.Text<64>(2);
  rpgCharacter_c* player = word.PlayerCharacter();
  if (!player) {
    word.Error("Lua QuestOpened: error: no character found, quest name: '%s'", name.Get());
    return word.Push(false);
  }
  // A player without a journal has opened nothing, so the answer is false without an error. Since
  // CloseQuest keeps the server's entry, this stays true for a quest that has been closed.
  return word.Push(player->m_pJournal && QuestJournalFind(name.Get(), player->m_pJournal.get()) >= 0);
}

// Needs a journal that already exists and never creates one. The quest has to be in the table
// because the message carries its index.
int Rpg_CloseQuest(lua_State* state) {
  const RpgWord_c word(state);
  if (!word.Is("cs")) {
    word.Error("Lua CloseQuest: args error");
    return word.Push(false);
  }
  const String64_c name = word.Text<64>(2);
  rpgCharacter_c* player = word.PlayerCharacter();
  if (!player || !player->m_pJournal) {
    word.Error("Lua CloseQuest: no character or it has no quest journal");
    return word.Push(true);
  }
  const QuestName_t* quest = QuestNameFind(name.Get());
  if (!quest) {
    word.Error("Lua CloseQuest: no xls record found for quest %s", name.Get());
    return word.Push(true);
  }
  // Only the clients' journals close; the server's keeps the entry.
  const NetMsgQuestJournal_t close = {NET_MSG_QUEST_JOURNAL_CLOSE, IdOf(player), quest->m_iIndex, GameTime(word)};
  ToWorld(word, &close);
  return word.Push(true);
}

namespace {
// Shared body of the set and add words. The server's journal takes the names while the clients get
// the two table indices, so both records must exist before anything is changed.
int QuestDescription(lua_State* state, bool add) {
  const RpgWord_c word(state);
  if (!word.Is("css")) {
    word.Error("Lua SetQuestDesc: args error");
    return word.Push(false);
  }
  const String64_c name = word.Text<64>(2);
  const String64_c descriptionName = word.Text<64>(3);
  rpgCharacter_c* player = word.PlayerCharacter();
  if (!player || !player->m_pJournal) {
    word.Error("Lua SetQuestDesc: no character or it has no quest journal");
    return word.Push(true);
  }
  const QuestName_t* quest = QuestNameFind(name.Get());
  const QuestDescription_t* description = QuestDescFind(descriptionName.Get());
  if (!quest || !description) {
    word.Error("Lua SetQuestDesc: no xls record defined either for quest %s or desc %s", name.Get(),
               descriptionName.Get());
    return word.Push(true);
  }
  const double time = GameTime(word);
  if (add)
    QuestJournalAddDesc(name.Get(), descriptionName.Get(), time, player->m_pJournal.get());
  else
    QuestJournalSetDesc(name.Get(), descriptionName.Get(), time, player->m_pJournal.get());
  // The journal change stands even when the player is in no world; only the message is left out.
  if (player->GetWorld() >= 0) {
    const NetMsgQuestJournalDesc_t told = {NET_MSG_QUEST_JOURNAL_DESC, IdOf(player), quest->m_iIndex,
                                           description->m_iIndex, time, static_cast<uint8_t>(add ? 1 : 0)};
    ToWorld(word, &told);
  }
  return word.Push(true);
}
}  // namespace

int Rpg_SetQuestDesc(lua_State* state) { return QuestDescription(state, false); }
int Rpg_AddQuestDesc(lua_State* state) { return QuestDescription(state, true); }

// Fires the quest's trigger before touching the journal, so the script function attached to it
// runs while the journal still holds the old state. The journal entry and the clients' copies are
// updated afterwards.
int Rpg_SetQuestState(lua_State* state) {
  const RpgWord_c word(state);
  // Without the script system there is no trigger manager, and the word returns no value at all.
  if (!word.Scripts()) return 0;
  if (!word.Is("csn")) {
    word.Error("Lua SetQuestState: args error");
    return word.Push(false);
  }
  const String64_c name = word.Text<64>(2);
  const int32_t value = word.Int(3);
  rpgCharacter_c* player = PlayingCharacter(word);
  if (!player || !player->m_pJournal) {
    word.Error("Lua SetQuestState: no character or it isn't a player");
    return word.Push(false);
  }
  const QuestName_t* quest = QuestNameFind(name.Get());
  if (!quest) {
    word.Error("Lua SetQuestState: no xls record found for quest %s", name.Get());
    return word.Push(false);
  }
  // The index is copied before the trigger runs, so the message below does not depend on the table
  // record after arbitrary script code has run.
  const int32_t questIndex = quest->m_iIndex;
  const bool fired = word.Scripts()->GetTriggerManager()->Fire("quests", name.Get(), value);
  // The set's function may have changed anything: the player's character is looked up again.
  player = PlayingCharacter(word);
  if (player && player->m_pJournal) {
    const double time = GameTime(word);
    // A negative result means the state was not stored, so the clients are not told about a change
    // the server does not have.
    if (QuestJournalSetState(name.Get(), value, time, player->m_pJournal.get()) >= 0 && player->GetWorld() >= 0) {
      const NetMsgQuestJournalState_t told = {NET_MSG_QUEST_JOURNAL_STATE, IdOf(player), questIndex, value, time};
      ToWorld(word, &told);
    }
  }
  // The answer is whether the trigger fired, not whether the journal entry was updated.
  return word.Push(fired);
}

// Reads the state from the player's journal entry. No journal and no entry both answer 0 without
// an error, so a script cannot tell them from a quest whose state is 0.
int Rpg_GetQuestState(lua_State* state) {
  const RpgWord_c word(state);
  if (!word.Is("cs")) {
    word.Error("Lua SetQuestState: args error");
    return word.PushNumber(0.0f);
  }
  rpgCharacter_c* player = PlayingCharacter(word);
  if (!player) {
    word.Error("Lua SetQuestState: no character or it isn't a player");
    return word.PushNumber(0.0f);
  }
  const String64_c name = word.Text<64>(2);
  if (!player->m_pJournal) return word.PushNumber(0.0f);
  const int32_t entry = QuestJournalFind(name.Get(), player->m_pJournal.get());
  // Find gives a negative index for a quest that is not in the journal; the range check must come
  // before the entry is read.
  if (entry < 0 || entry >= player->m_pJournal->m_Entries.Count()) return word.PushNumber(0.0f);
  return word.PushNumber(static_cast<float>(player->m_pJournal->m_Entries[entry]->m_iState));
}

// Takes the name of a description, not of a quest, and runs the conclusion function named in that
// record. A record without such a function is not concluded.
int Rpg_IsQuestConclusioned(lua_State* state) {
  const RpgWord_c word(state);
  if (!word.Is("cs")) {
    word.Error("Lua IsQuestConclusioned: args error");
    return word.Push(false);
  }
  const String64_c name = word.Text<64>(2);
  const QuestDescription_t* description = QuestDescFind(name.Get());
  if (!description || !description->m_szConclusionFunc.Get()[0] || !word.Scripts()) return word.Push(false);
  LuaStateMachine_c* machine = word.Scripts()->GetStateMachine();
  // The call leaves its result on the state machine's own stack, while this word reads from the
  // state it was given. The two must be the same, which is not so when a Lua coroutine calls the
  // word. Room for the call is reserved too, since Lua does not grow its stack by itself.
  if (machine->GetState() != state || !lua_checkstack(state, 2)) return word.Push(false);
  // A missing function gives the script no value at all.
  if (!machine->GetGlobalFunction(description->m_szConclusionFunc.Get())) return 0;
  bool concluded = false;
  if (machine->Call(0, 1)) {
    // Only a nonzero number counts as concluded. A function that returns the Lua boolean true, or
    // the string "1", gives false.
    concluded = lua_type(state, -1) == LUA_TNUMBER && lua_tonumber(state, -1) != 0.0;
    // The result is popped so that the stack is balanced again before the answer is pushed. When
    // the call fails this branch is skipped and the answer is false.
    lua_pop(state, 1);
  }
  return word.Push(concluded);
}

// Reads the dialogue's value from the "dialogs" triggers, not from the player's journal; the
// player is only required to exist. Errors and a value that was never set both answer -1.
int Rpg_GetDialogState(lua_State* state) {
  const RpgWord_c word(state);
  if (!word.Scripts()) return 0;
  if (!word.Is("cs")) {
    word.Error("Lua GetDialogState: args error");
    return word.PushNumber(-1.0f);
  }
  const String64_c name = word.Text<64>(2);
  if (!PlayingCharacter(word)) {
    word.Error("Lua GetDialogState: no character or it isn't a player");
    return word.PushNumber(-1.0f);
  }
  const DialogListRecord_t* dialog = DialogListFind(name.Get());
  if (!dialog) {
    word.Error("Lua GetDialogState: no xls record found for dialog %s", name.Get());
    return word.PushNumber(-1.0f);
  }
  int value = -1;
  // Resets the value on failure, so the answer does not depend on what GetValue may have written
  // before it failed.
  if (!word.Scripts()->GetTriggerManager()->GetValue("dialogs", dialog->m_szName, &value)) value = -1;
  return word.PushNumber(static_cast<float>(value));
}

// Sends a note with optional extra arguments to the client that owns the player's character.
// RpgItemNote, in contrast, sends its notes to every client in the world.
int Rpg_NoteAdd(lua_State* state) {
  const RpgWord_c word(state);
  // The upper limit allows one message argument for each word argument after the third, so the
  // loop below cannot append more than kNetMsgEventArguments values.
  if (word.Count() < 3 || word.Count() > 3 + kNetMsgEventArguments || !word.IsAt(1, 'c') ||
      !word.IsAt(2, 's') || !word.IsAt(3, 'b')) {
    word.Error("Lua NoteAdd: args error");
    return word.Push(false);
  }
  const String32_c name = word.Text<32>(2);
  rpgCharacter_c* player = word.PlayerCharacter();
  if (!player) {
    word.Error("Lua NoteAdd: no player");
    return word.Push(false);
  }
  const QuestNote_t* note = QuestNoteFind(name.Get());
  if (!note) {
    word.Error("Lua NoteAdd: note '%s' not found", name.Get());
    return word.Push(false);
  }
  NetMsgPlayerNoteAdd_t message = {};
  message.m_uId = NET_MSG_PLAYER_NOTEADD;
  message.m_iFirst = IdOf(player);
  message.m_iNote = note->m_iIndex;
  // For a player without marks the extra arguments are neither sent nor checked, as in
  // RpgItemNote.
  if (player->m_pMarks) {
    // A number is sent as it is and a string is taken as an item name and sent as its table row.
    // The extra arguments "sword" and 3, with "sword" in row 12, become 12 and 3. Any other type,
    // or an unknown item, gives up before anything is sent.
    for (int index = 4; index <= word.Count(); ++index) {
      int32_t value;
      if (word.IsAt(index, 'n')) {
        value = word.Int(index);
      } else if (word.IsAt(index, 's')) {
        const String64_c itemName = word.Text<64>(index);
        const rpgItemClass_t* item = ItemTableFind(itemName.Get());
        if (!item) {
          word.Error("Lua NoteAdd: args error");
          return word.Push(false);
        }
        value = item->m_iRow;
      } else {
        word.Error("Lua NoteAdd: args error");
        return word.Push(false);
      }
      message.m_aiArguments[message.m_iArgumentCount++] = value;
    }
  }
  // ToOwner does not look at the world, so the word has to refuse a missing world context itself.
  if (word.WorldIndex() < 0) {
    word.Error("Lua NoteAdd: adding note '%s' when no world context is set", name.Get());
    return word.Push(false);
  }
  ToOwner(word, player, &message);
  return word.Push(true);
}

// Plays a filling dialogue for the clients of the world, optionally aimed at one listener. It
// answers nil on every path, so failures show only in the log.
int Rpg_PlayFillingDialog(lua_State* state) {
  const RpgWord_c word(state);
  bool wrong = word.Count() < 2 || word.Count() > 3;
  if (!wrong && !word.IsAt(1, 'c')) word.Log("Lua PlayFillingDialog: error - 1st argument is not a character");
  if (!wrong && !word.IsAt(2, 's')) {
    word.Log("Lua PlayFillingDialog: error - 2nd argument is not a string");
    wrong = true;
  }
  // -1 stands for no particular listener. It stays that way unless a third argument names a
  // character.
  int32_t listener = -1;
  if (!wrong && word.Count() == 3) {
    rpgCharacter_c* hearer = word.Character(3);
    if (!hearer) {
      word.Error("Lua PlayFillingDialog: error - 3rd argument is not a player character");
      wrong = true;
    } else {
      listener = IdOf(hearer);
    }
  }
  if (wrong) {
    word.Error("Lua PlayFillingDialog: args error");
    return word.PushNil();
  }
  rpgCharacter_c* speaker = word.Character(1);
  String256_c name = word.Text<256>(2);
  // The name is lowered before the lookup, so the case a script uses for it makes no difference.
  StringToLower(name.GetBuffer());
  const FillingDialog_t* dialog = FindFillingDialog(name.Get());
  // The speaker and the dialogue are tested separately, so a call that lacks both reports both.
  if (!speaker) word.Error("Lua PlayFillingDialog: no character");
  if (!dialog) word.Error("Lua PlayFillingDialog: error - couldn't find dialog '%s' in hash", name.Get());
  if (speaker && dialog) {
    // The message goes to every client in the world even when a listener is named; the listener's
    // id travels with it. The last field is 1 only when there is no listener.
    const NetMsgFillingDialog_t play = {NET_MSG_PLAY_FILLINGDIALOG, listener, IdOf(speaker), dialog->m_iIndex,
                                        static_cast<uint8_t>(listener == -1 ? 1 : 0)};
    ToWorld(word, &play);
  }
  return word.PushNil();
}

// Sets an exclamation in the player's marks. The server's marks are looked up by the record's key,
// while the client is sent its table row.
int Rpg_SetExclamation(lua_State* state) {
  const RpgWord_c word(state);
  if (!word.Is("csn")) {
    word.Error("Lua SetExclamation: error");
    return word.Push(false);
  }
  const String32_c techName = word.Text<32>(2);
  const CharacterQuestRecord_t* record = CharacterQuestIdByName(techName.Get());
  rpgCharacter_c* player = word.PlayerCharacter();
  if (!player || !player->m_pMarks || !record) {
    word.Error("Lua SetExclamation: error");
    return word.Push(false);
  }
  const int32_t value = word.Int(3);
  // The client is told only when the marks report success; the word answers true either way.
  if (CharacterMarksSetExclamation(player->m_pMarks.get(), value, record->m_szKey)) {
    const NetMsgCharacterMark_t told = {NET_MSG_SET_EXCLAMATION, IdOf(player), record->m_iRow, value};
    ToOwner(word, player, &told);
  }
  return word.Push(true);
}

// Separates its failures, so the log shows whether the player, the marks or the character record
// was missing. Resetting a character that has no exclamation is not an error.
int Rpg_ResetExclamation(lua_State* state) {
  const RpgWord_c word(state);
  if (!word.Is("cs")) {
    word.Error("Lua ResetExclamation: args error");
    return word.Push(false);
  }
  const String32_c techName = word.Text<32>(2);
  rpgCharacter_c* player = word.PlayerCharacter();
  if (!player) {
    word.Error("Lua ResetExclamation: no player");
    return word.Push(false);
  }
  if (!player->m_pMarks) {
    word.Error("Lua ResetExclamation: player has no quest info, reseting exclamation on [ %s ]", techName.Get());
    return word.Push(false);
  }
  const CharacterQuestRecord_t* record = CharacterQuestIdByName(techName.Get());
  if (!record) {
    word.Error("Lua ResetExclamation: character [ %s ], isn't found in characters table", techName.Get());
    return word.Push(false);
  }
  const CharacterMark_t* mark = CharacterMarksFind(player->m_pMarks.get(), record->m_szKey);
  // An exclamation of -1 means none is set. Testing it first means that a second reset in a row
  // sends no message.
  if (mark && mark->m_iExclamation != -1 && CharacterMarksResetExclamation(record->m_szKey, player->m_pMarks.get())) {
    const NetMsgCharacterUnmark_t told = {NET_MSG_RESET_EXCLAMATION, IdOf(player), record->m_iRow};
    ToOwner(word, player, &told);
  }
  return word.Push(true);
}

// Reads the marks of the character passed in, whereas the set and reset words use the player's
// character.
int Rpg_GetExclamation(lua_State* state) {
  const RpgWord_c word(state);
  if (!word.Is("cs")) {
    word.Error("Lua GetExclamation: args error");
    return word.PushNumber(0.0f);
  }
  rpgCharacter_c* character = word.Character(1);
  if (!character) {
    word.Error("Lua GetExclamation: no player");
    return word.PushNumber(0.0f);
  }
  const String32_c techName = word.Text<32>(2);
  const CharacterQuestRecord_t* record = CharacterQuestIdByName(techName.Get());
  if (!character->m_pMarks || !record) return word.PushNumber(0.0f);
  const CharacterMark_t* mark = CharacterMarksFind(character->m_pMarks.get(), record->m_szKey);
  // A known character without a mark answers -1. The 0 above is for missing marks or an unknown
  // name, so the two cases differ for the script.
  return word.PushNumber(static_cast<float>(mark ? mark->m_iExclamation : -1));
}

// Colours a character in the marks of the character passed as first argument, and tells only the
// client that owns that one.
int Rpg_MarkCharacter(lua_State* state) {
  const RpgWord_c word(state);
  if (!word.Is("css")) {
    word.Error("Lua MarkCharacter: error");
    return word.Push(false);
  }
  rpgCharacter_c* character = word.Character(1);
  const String32_c techName = word.Text<32>(2);
  const CharacterQuestRecord_t* record = CharacterQuestIdByName(techName.Get());
  if (!character || !record) {
    if (!character)
      word.Log("Lua MarkCharacter: no player");
    else
      word.Log("Lua MarkCharacter: no character with techname '%s' was found in 'character_quest.csv'",
               techName.Get());
    word.Error("Lua MarkCharacter: error");
    return word.Push(false);
  }
  const String32_c colourText = word.Text<32>(3);
  const uint32_t colour = HexColour(colourText.Get());
  if (character->m_pMarks) {
    // The colour is written only if a mark was returned, since CharacterMarksAdd can give null.
    if (CharacterMark_t* mark = CharacterMarksAdd(record->m_szKey, character->m_pMarks.get())) mark->m_uColour = colour;
  }
  // The message is sent even when the server holds no marks for the character. Its value field is
  // signed, so the opaque colour 0xFFFF8000 travels as -32768; the bits are unchanged, and casting
  // back to unsigned restores the colour.
  const NetMsgCharacterMark_t told = {NET_MSG_MARK_CHARACTER, IdOf(character), record->m_iRow,
                                      static_cast<int32_t>(colour)};
  ToOwner(word, character, &told);
  return word.Push(true);
}

int Rpg_UnmarkCharacter(lua_State* state) {
  const RpgWord_c word(state);
  if (!word.Is("cs")) {
    word.Error("Lua UnmarkCharacter: error");
    return word.Push(false);
  }
  rpgCharacter_c* character = word.Character(1);
  const String32_c techName = word.Text<32>(2);
  const CharacterQuestRecord_t* record = CharacterQuestIdByName(techName.Get());
  if (!character || !record) {
    word.Log("Lua UnmarkCharacter: no player or no character with techname '%s'", techName.Get());
    word.Error("Lua UnmarkCharacter: error");
    return word.Push(false);
  }
  // Having no marks on the server is not an error: the owning client is still told to remove its
  // mark.
  if (character->m_pMarks) CharacterMarkUnmark(record->m_szKey, character->m_pMarks.get());
  const NetMsgCharacterUnmark_t told = {NET_MSG_UNMARK_CHARACTER, IdOf(character), record->m_iRow};
  ToOwner(word, character, &told);
  return word.Push(true);
}

// Sets the script colour on the character itself, not in the player's marks, and sends no message
// from here. It answers nil whether it worked or not.
int Rpg_CharacterColor(lua_State* state) {
  const RpgWord_c word(state);
  bool failed = false;
  if (word.Count() != 2) {
    word.Log("Lua CharacterColor: error - wrong arguments count");
    failed = true;
  } else if (!word.IsAt(1, 'c')) {
    word.Log("Lua CharacterColor: error - 1st argument is not a character");
    failed = true;
  } else if (!word.IsAt(2, 's') && !word.IsAt(2, 'n')) {
    word.Log("Lua CharacterColor: error - 2nd argument is not a string or color");
    failed = true;
  }
  if (!failed) {
    uint32_t colour;
    if (word.IsAt(2, 'n')) {
      // A number is used as the complete colour, alpha included: 16711680 gives 0x00FF0000. The
      // text "FF0000" goes through HexColour instead and gives 0xFFFF0000.
      colour = static_cast<uint32_t>(RoundToInt(word.Number(2)));
    } else {
      const String32_c text = word.Text<32>(2);
      // A malformed text is logged but does not stop the word; the colour is whatever HexColour
      // makes of it, for instance 0xFF000000 for "zz".
      if (!IsSixHexDigits(text.Get())) word.Log("Lua CharacterColor: error - bad color parameter");
      colour = HexColour(text.Get());
    }
    if (rpgCharacter_c* character = word.Character(1)) {
      character->m_uScriptColour = colour;
    } else {
      word.Log("Lua CharacterColor: no character");
      failed = true;
    }
  }
  if (failed) word.Log("Lua CharacterColor error");
  return word.PushNil();
}

// Both failures leave player null and share the one exit below, each after logging its own cause.
int Rpg_MarkPlace(lua_State* state) {
  const RpgWord_c word(state);
  rpgCharacter_c* player = nullptr;
  if (!word.Is("css")) {
    word.Log("Lua MarkPlace: args error");
  } else if (!(player = word.PlayerCharacter())) {
    word.Log("Lua MarkPlace: no player");
  }
  if (!player) {
    word.Error("Lua MarkPlace error");
    return word.Push(false);
  }
  const String256_c place = word.Text<256>(2);
  const String32_c colourText = word.Text<32>(3);
  const uint32_t colour = HexColour(colourText.Get());
  // The place name is used as given, without a table lookup, so any text can be marked.
  if (player->m_pMarks) PlaceMarkSet(player->m_pMarks.get(), place.Get(), colour);
  // The message has a fixed-size text field. Clearing it all first leaves zeros, not stack
  // contents, behind a short name.
  NetMsgMarkPlace_t told = {};
  told.m_uId = NET_MSG_MARK_PLACE;
  told.m_iOwner = IdOf(player);
  // snprintf cuts a name that is too long for the field and still ends it with a zero.
  std::snprintf(told.m_szPlace, sizeof(told.m_szPlace), "%s", place.Get());
  told.m_iValue = static_cast<int32_t>(colour);
  told.m_bEffect = 1;
  ToOwner(word, player, &told);
  return word.Push(true);
}

// Mirrors MarkPlace: the server's mark goes first, if the player has marks at all, and the owning
// client is then told whether or not there was a mark to remove.
int Rpg_UnmarkPlace(lua_State* state) {
  const RpgWord_c word(state);
  rpgCharacter_c* player = nullptr;
  if (!word.Is("cs")) {
    word.Log("Lua UnmarkPlace: args error");
  } else if (!(player = word.PlayerCharacter())) {
    word.Log("Lua UnmarkPlace: no player");
  }
  if (!player) {
    word.Error("Lua UnmarkPlace error");
    return word.Push(false);
  }
  const String256_c place = word.Text<256>(2);
  if (player->m_pMarks) PlaceMarksRemove(player->m_pMarks.get(), place.Get());
  NetMsgUnmarkPlace_t told = {};
  told.m_uId = NET_MSG_UNMARK_PLACE;
  told.m_iOwner = IdOf(player);
  std::snprintf(told.m_szPlace, sizeof(told.m_szPlace), "%s", place.Get());
  ToOwner(word, player, &told);
  return word.Push(true);
}
