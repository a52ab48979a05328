// ClientScriptHandlers.cpp -- the client's handlers of the server scripts' messages: script events
// on the client's scripts, dialogues, filling dialogues and dialogue texts, decisions, the marks
// of characters and places, the quest journal, the player's notes and the orders for the brains
// the client runs.
//
// Nothing here sends a message; a failed lookup changes nothing.
#include <cstdio>
#include <cstring>

#include "ai/Behavior.h"
#include "characters/CharacterClasses.h"
#include "characters/UniqueNames.h"
#include "characters/NPC.h"
#include "characters/Party.h"
#include "core/LuaFuncArgs.h"
#include "core/ModuleQrnConfig.h"
#include "core/Report.h"
#include "net/FillingDialogs.h"
#include "rpg/DialogList.h"
#include "rpg/QuestTables.h"
#include "gameui/ModuleUI.h"
#include "gameui/PlayScreen.h"
#include "objects/PlaceTags.h"
#include "net/GameClient.h"
#include "net/GameNetLobbyMessages.h"
#include "net/GameNetScriptMessages.h"
#include "net/NetLog.h"
#include "net/handlers/ClientCharacters.h"
#include "net/handlers/ClientHandler.h"
#include "net/handlers/ClientMessageHandlers.h"
#include "net/handlers/ClientStateHandlers.h"
#include "net/handlers/NoteText.h"
#include "rpg/rpgCharacterInfo.h"
#include "rpg/rpgCharacterTable.h"
#include "rpg/rpgItemTable.h"
#include "scene/SceneObjectClass.h"
#include "scene/SceneWorld.h"
#include "scripting/ClientScriptSystem.h"
#include "scripting/TaggedEffects.h"

namespace {
// The character's marks, or null (no character, no role-playing data, not a party character).
CharacterMarks_c* MarksOf(NPC_c* character) {
  // The pointer is borrowed: the character's data owns the marks, so it is for use within the
  // current message and not for keeping.
  rpgCharacterInfo_c* rpg = ClientCharacterRpg(character);
  return rpg ? rpg->m_pMarks.get() : nullptr;
}

// Null when there is no client, when the client has no script system, or when that system is of
// another class. The handlers that use it test the result and do nothing on null.
ClientScriptSystem_c* ClientScripts() {
  return g_pGameClient ? dynamic_cast<ClientScriptSystem_c*>(g_pGameClient->m_pScripts) : nullptr;
}

// Rebuilds a server event on the client: the type and value arrays are turned into script
// arguments, the first character becomes the event's initiator, the scripts handle the event, and
// then the initiator's default brain may be started.
class ClientMessage_NET_MSG_EVENT_c : public ClientHandler_c<NetMsgScriptEvent_t> {
 public:
  ClientMessage_NET_MSG_EVENT_c() : ClientHandler_c(NET_MSG_EVENT) {}
  void Run(NetMsgScriptEvent_t& r) override {
    // The loop below runs to the type count and reads both arrays with the same index, so unequal
    // counts would pair types with the wrong values.
    if (r.m_iTypeCount != r.m_iValueCount) {
      NetLogHandlerPrintf(this, "Incorrect event msg");
      return;
    }
    LuaFuncArgs_c arguments;
    NPC_c* initiator = nullptr;
    for (int32_t i = 0; i < r.m_iTypeCount; ++i) {
      const uint32_t value = r.m_auValues[i];
      switch (r.m_aiTypes[i]) {
        case NET_EVENT_CHARACTER: {
          const int32_t id = static_cast<int32_t>(value);
          // An unknown character is reported but still added as null, so the arguments after it
          // keep their positions. With three arguments and the second character missing, the
          // script still finds the third in third place.
          NPC_c* character = ClientFindCharacter(id);
          if (!character)
            Warning(i == 0 ? "NET_MSG_EVENT %s: no initiator %d" : "NET_MSG_EVENT %s: no character %d",
                    r.m_Event.m_szName, id);
          // Only the first argument can be the initiator. If it has another type the initiator
          // stays null, even when a character follows later.
          if (i == 0) initiator = character;
          arguments.AddNPC(character);
          break;
        }
        default:
          // One argument that cannot be added drops the whole event. No script has run by then,
          // and the script system's initiator has not been touched.
          if (!NetEventAddValue(&arguments, r.m_aiTypes[i], value)) {
            NetLogHandlerPrintf(this, "Invalid argument no %i type %i", i, r.m_aiTypes[i]);
            return;
          }
      }
    }
    ClientScriptSystem_c* scripts = ClientScripts();
    if (!scripts) return;
    // Set before the event is handled, so that the scripts can read it while they run, and also
    // set when it is null, so that an earlier event's initiator does not remain.
    scripts->m_pEventInitiator = initiator;
    // The id has to be read before the event runs, since the pointer may no longer be valid
    // afterwards. From here on the old pointer is only compared with null.
    const int32_t initiatorId = initiator ? NPC_c::IdOf(initiator) : -1;
    // The server has run the event: its handlers here run last, and nothing goes back up. The
    // event's value is its namespace (-1, the scripts' own kind, for none).
    scripts->HandleEvent(ScriptEventMake(r.m_Event.m_szName, static_cast<uint32_t>(r.m_Event.m_iArgument)),
                         &arguments);
    // The event may have taken the initiator from the world: it is found again by its id.
    if (!initiator) return;
    // The second lookup may give null if the event removed the character.
    // StartDefaultBrainAfterInit is still called then, and finds that null in the script system.
    scripts->m_pEventInitiator = ClientFindCharacter(initiatorId);
    StartDefaultBrainAfterInit(r.m_Event.m_szName, scripts);
  }
};

// Starts a dialogue named by its index in the client's dialogue list, provided that a suitable
// party player takes part in it.
class ClientMessage_NET_MSG_PLAY_DIALOG_c : public ClientHandler_c<NetMsgPlayDialog_t> {
 public:
  ClientMessage_NET_MSG_PLAY_DIALOG_c() : ClientHandler_c(NET_MSG_PLAY_DIALOG) {}
  void Run(NetMsgPlayDialog_t& r) override {
    const char* name = DialogNameFind(r.m_iDialog);
    if (!name) {
      Warning("NET_MSG_PLAY_DIALOG: can't restore name from index %i", r.m_iDialog);
      return;
    }
    // A first id of -1 skips the speaker test, so such a dialogue plays whatever the state of the
    // party.
    if (r.m_iFirst != -1 && !HasSpeaker(r.m_iFirst, r.m_iSecond)) return;
    // The ids are passed in reverse order, the record's second before its first.
    if (ClientScriptSystem_c* scripts = ClientScripts())
      scripts->m_Dialogs.PlayDialog(r.m_iSecond, r.m_iFirst, name);
  }

 private:
  // A selected, living party player that is not dug in and has one of the ids.
  static bool HasSpeaker(int32_t first, int32_t second) {
    // For the ids 12 and 40, a party whose member 40 is selected, alive and not dug in passes; if
    // 40 is dead and 12 is not in the party, the dialogue does not play.
    for (int32_t i = 0; i < PartyCount(); ++i) {
      auto* member = dynamic_cast<Player_c*>(PartyMember(i));
      if (!member || member->m_bDugIn || !(member->m_uPartyFlags & NPC_PARTY_SELECTED)) continue;
      const rpgCharacterInfo_c* rules = ClientCharacterRpg(member);
      const int32_t id = NPC_c::IdOf(member);
      if (rules && rules->m_fHealth > 0.0f && (id == first || id == second)) return true;
    }
    return false;
  }
};

// Plays a short line on its speaker. It is filtered by the active character, not by the whole
// party as the dialogues are.
class ClientMessage_NET_MSG_PLAY_FILLINGDIALOG_c : public ClientHandler_c<NetMsgFillingDialog_t> {
 public:
  ClientMessage_NET_MSG_PLAY_FILLINGDIALOG_c() : ClientHandler_c(NET_MSG_PLAY_FILLINGDIALOG) {}
  void Run(NetMsgFillingDialog_t& r) override {
    // Without an active character nobody counts as involved, so only forced lines and lines to
    // nobody get through. For a line from 5 to 9 without force, the active character 9 hears it
    // and the active character 7 does not.
    NPC_c* active = PartyGetActiveCharacter();
    const bool involved =
        active && (NPC_c::IdOf(active) == r.m_iSpeaker || NPC_c::IdOf(active) == r.m_iListener);
    // A line to nobody is heard by everyone.
    if (r.m_iListener != -1 && !r.m_bForce && !involved) return;
    NPC_c* speaker = ClientFindCharacter(r.m_iSpeaker);
    if (!speaker) return;
    const char* dialog = FillingDialogFind(r.m_iDialog);
    if (!dialog) {
      Warning("NET_MSG_PLAY_FILLINGDIALOG: can't restore filling dialog fron index '%i'", r.m_iDialog);
      return;
    }
    // The listener is not checked as the speaker is: the result of the lookup is passed on even
    // when it is null.
    speaker->PlayFillingDialog(dialog, ClientFindCharacter(r.m_iListener));
  }
};

class ClientMessage_NET_MSG_SHOW_DIALOG_TEXT_c : public ClientHandler_c<NetMsgText_t> {
 public:
  ClientMessage_NET_MSG_SHOW_DIALOG_TEXT_c() : ClientHandler_c(NET_MSG_SHOW_DIALOG_TEXT) {}
  void Run(NetMsgText_t& r) override {
    if (ClientScriptSystem_c* scripts = ClientScripts()) scripts->ShowText(r.m_szText);
  }
};

// Hands the decision's number to the dialogue player of the script system, the same object that
// PLAY_DIALOG starts its dialogues on.
class ClientMessage_NET_MSG_DIALOG_DECISION_c : public ClientHandler_c<NetMsgDialogDecision_t> {
 public:
  ClientMessage_NET_MSG_DIALOG_DECISION_c() : ClientHandler_c(NET_MSG_DIALOG_DECISION) {}
  void Run(NetMsgDialogDecision_t& r) override {
    if (ClientScriptSystem_c* scripts = ClientScripts()) scripts->m_Dialogs.OnDecision(r.m_iDecision);
  }
};

// Whether the character goes by the name: its custom name, or without one its character table
// record's tech name.
bool CharacterGoesBy(const NPC_c* character, const char* name) {
  // A custom name replaces the tech name completely. A character with the custom name "Anna" and
  // the tech name "guard" answers to "Anna" and not to "guard". The comparison is case-sensitive.
  if (character->m_szCustomName.Get()[0]) return std::strcmp(character->m_szCustomName.Get(), name) == 0;
  // Without a custom name and without a table record the character answers to no name.
  const RpgCharacterRecord_t* record = RpgCharacterRecordAt(character->m_iRecord);
  return record && std::strcmp(record->m_szTechName.Get(), name) == 0;
}

// The four character markers: the owner's marks record changes for the name the id stands for,
// and every actor of the current world that goes by the name shows the change.
class ClientMessage_CharacterMark_c : public ClientMessage_c {
 public:
  // One class serves four ids, so the id given here decides through m_iId how the record is read
  // and what is changed.
  explicit ClientMessage_CharacterMark_c(int32_t id) : ClientMessage_c(id) {}
  void Execute(void* record) override {
    // The unmarking records are the marking ones without their value.
    const auto& r = *static_cast<const NetMsgCharacterUnmark_t*>(record);
    // A name the client does not know ends the handler before the marks or an actor are touched.
    const char* name = UniqueNameFind(r.m_iUniqueName);
    if (!name) return;
    // The value may be read only for the two marking ids. The unmarking records have no such
    // field, so a read there would go past the end of the record.
    const bool marking = m_iId == NET_MSG_SET_EXCLAMATION || m_iId == NET_MSG_MARK_CHARACTER;
    const int32_t value = marking ? static_cast<const NetMsgCharacterMark_t*>(record)->m_iValue : 0;
    // The stored marks and the visible markers are updated independently: a player without marks
    // does not stop the actors below from showing the change.
    if (CharacterMarks_c* marks = MarksOf(ClientFindCharacter(r.m_iPlayer))) ChangeMarks(marks, name, value);
    SceneObjectClass_c* actors = g_SceneObjectClasses.FindClass("actor");
    if (!g_pSceneWorld || !actors) return;
    // The next link is read after the loop body, so Show must not take the actor out of its class
    // list.
    for (QLink_T<0>* link = g_pSceneWorld->m_apClassLists[actors->m_iIndex]; link; link = link->m_pNext) {
      auto* actor = dynamic_cast<NPC_c*>(SceneObjectFromClassLink(link));
      if (actor && CharacterGoesBy(actor, name)) Show(actor, value);
    }
  }

 private:
  // Changes the stored record only; Show changes what is drawn on the actors. A new marker id
  // needs a case in both, because the default in Show treats an unlisted id as a quest mark.
  void ChangeMarks(CharacterMarks_c* marks, const char* name, int32_t value) const {
    switch (m_iId) {
      case NET_MSG_SET_EXCLAMATION:
        CharacterMarksSetExclamation(marks, value, name);
        break;
      case NET_MSG_RESET_EXCLAMATION:
        CharacterMarksResetExclamation(name, marks);
        break;
      case NET_MSG_MARK_CHARACTER:
        // The mark is found or made by its name first and gets its colour afterwards; when there
        // is no mark to return, nothing is coloured.
        if (CharacterMark_t* mark = CharacterMarksAdd(name, marks))
          mark->m_uColour = static_cast<uint32_t>(value);
        break;
      case NET_MSG_UNMARK_CHARACTER:
        CharacterMarkUnmark(name, marks);
        break;
    }
  }
  void Show(NPC_c* actor, int32_t value) const {
    switch (m_iId) {
      case NET_MSG_SET_EXCLAMATION:
        actor->SetExclamation(value);
        break;
      case NET_MSG_RESET_EXCLAMATION:
        // The value is 0 for this id, since the record carries none, so -1 is passed instead of
        // it.
        actor->SetExclamation(-1);
        break;
      default:  // marking with the value, unmarking with 0
        actor->SetQuestMark(value);
        break;
    }
  }
};

// Stores a place mark for the client's own character and, when asked, plays the quest's effect at
// the place. The place name is used three times: as the key of the mark, as the name of the quest
// record and as the tag the effect is played on.
class ClientMessage_NET_MSG_MARK_PLACE_c : public ClientHandler_c<NetMsgMarkPlace_t> {
 public:
  ClientMessage_NET_MSG_MARK_PLACE_c() : ClientHandler_c(NET_MSG_MARK_PLACE) {}
  void Run(NetMsgMarkPlace_t& r) override {
    // The owner is the party member named in the client's settings, not the active character. If
    // it is not in the party, the effect is not played either.
    NPC_c* main = PartyFindByName(g_EngineSettings.m_szClCharacter);
    if (!main) return;
    // Missing marks skip only the storing; the effect below can still play.
    if (CharacterMarks_c* marks = MarksOf(main))
      PlaceMarkSet(marks, r.m_szPlace, static_cast<uint32_t>(r.m_iValue));
    if (!r.m_bEffect) return;
    const QuestRecord_t* quest = QuestRecordFind(r.m_szPlace);
    if (quest && quest->m_szEffect.Get()[0]) PlayEffectOnTagged(r.m_szPlace, quest->m_szEffect.Get());
  }
};

// Undoes a place mark for the whole party, although marking stores it for one character, so the
// mark goes whichever member holds it.
class ClientMessage_NET_MSG_UNMARK_PLACE_c : public ClientHandler_c<NetMsgUnmarkPlace_t> {
 public:
  ClientMessage_NET_MSG_UNMARK_PLACE_c() : ClientHandler_c(NET_MSG_UNMARK_PLACE) {}
  void Run(NetMsgUnmarkPlace_t& r) override {
    for (int32_t i = 0; i < PartyCount(); ++i) PlaceMarksRemove(MarksOf(PartyMember(i)), r.m_szPlace);
    // The record does not say whether an effect was started, so the effect is stopped whenever the
    // quest record names one.
    const QuestRecord_t* quest = QuestRecordFind(r.m_szPlace);
    if (quest && quest->m_szEffect.Get()[0]) StopEffectOnTagged(r.m_szPlace);
  }
};

// The journal messages: the character of the id, and its journal.
template <typename Record_t>
class ClientJournalHandler_c : public ClientHandler_c<Record_t> {
 public:
  using ClientHandler_c<Record_t>::ClientHandler_c;

 protected:
  // Logs a missing character and returns null, which JournalOf accepts, so the two calls can be
  // chained with a single test at the end.
  NPC_c* FindCharacter(int32_t id) const {
    NPC_c* character = ClientFindCharacter(id);
    if (!character) NetLogHandlerPrintf(this, "no character");
    return character;
  }
  // The character's journal, or null while it has none.
  static QuestJournal_c* JournalOf(NPC_c* character) {
    // A journal is made only by the handler that opens a quest. Until then the other journal
    // messages for the character find null and change nothing.
    rpgCharacterInfo_c* rpg = ClientCharacterRpg(character);
    return rpg ? rpg->m_pJournal.get() : nullptr;
  }
  // The quest of the index, or null with the handler's line.
  const QuestName_t* FindQuest(int32_t index, const char* name) const {
    // The name is only for the log line, to tell which message carried the bad index.
    const QuestName_t* quest = QuestNameFindByIndex(index);
    if (!quest) NetLogHandlerPrintf(this, "[%s] Bad quest index [%d]", name, index);
    return quest;
  }
};

// Opens a quest in the character's journal and makes the journal on first use.
class ClientMessage_NET_MSG_QUEST_JOURNAL_OPEN_c : public ClientJournalHandler_c<NetMsgQuestJournal_t> {
 public:
  ClientMessage_NET_MSG_QUEST_JOURNAL_OPEN_c() : ClientJournalHandler_c(NET_MSG_QUEST_JOURNAL_OPEN) {}
  void Run(NetMsgQuestJournal_t& r) override {
    NPC_c* character = FindCharacter(r.m_iCharacter);
    rpgCharacterInfo_c* rpg = ClientCharacterRpg(character);
    if (!rpg) return;
    // This comes before the quest is looked up, so a bad quest index still leaves the character
    // with an empty journal.
    if (!rpg->m_pJournal) rpg->m_pJournal = std::make_unique<QuestJournal_c>();
    const QuestName_t* quest = FindQuest(r.m_iQuest, "NET_MSG_QUEST_JOURNAL_OPEN");
    if (!quest) return;
    QuestJournalOpenQuest(quest->m_szName.Get(), rpg->m_pJournal.get(), r.m_dTime);
    // The character is not null here, because its role-playing data was found through it. It is
    // told about the change whoever it is, but the interface is flagged only for a member of the
    // party.
    character->OnJournalChanged();
    if (PartyIndexOf(character) >= 0) UISetJournalChanged(true);
  }
};

class ClientMessage_NET_MSG_QUEST_JOURNAL_CLOSE_c : public ClientJournalHandler_c<NetMsgQuestJournal_t> {
 public:
  ClientMessage_NET_MSG_QUEST_JOURNAL_CLOSE_c() : ClientJournalHandler_c(NET_MSG_QUEST_JOURNAL_CLOSE) {}
  void Run(NetMsgQuestJournal_t& r) override {
    // Closing is only looked up: the journal keeps the quest.
    if (JournalOf(FindCharacter(r.m_iCharacter))) FindQuest(r.m_iQuest, "NET_MSG_QUEST_JOURNAL_CLOSE");
  }
};

// Writes a quest's description with the time from the message. Both indices are turned into names
// first, since the journal is keyed by names and not by the indices of the message.
class ClientMessage_NET_MSG_QUEST_JOURNAL_DESC_c : public ClientJournalHandler_c<NetMsgQuestJournalDesc_t> {
 public:
  ClientMessage_NET_MSG_QUEST_JOURNAL_DESC_c() : ClientJournalHandler_c(NET_MSG_QUEST_JOURNAL_DESC) {}
  void Run(NetMsgQuestJournalDesc_t& r) override {
    QuestJournal_c* journal = JournalOf(FindCharacter(r.m_iCharacter));
    if (!journal) return;
    // The lookup is made directly and not through FindQuest, so that one log line can report the
    // quest and the description index together.
    const QuestName_t* quest = QuestNameFindByIndex(r.m_iQuest);
    const QuestDescription_t* description = QuestDescFindByIndex(r.m_iDescription);
    if (!quest || !description) {
      NetLogHandlerPrintf(this, "[NET_MSG_QUEST_JOURNAL_DESC] Bad quest index [%d] or description index [%d]",
                          r.m_iQuest, r.m_iDescription);
      return;
    }
    // The flag chooses between adding the description to the quest and setting it.
    if (r.m_bAdd)
      QuestJournalAddDesc(quest->m_szName.Get(), description->m_szName.Get(), r.m_dTime, journal);
    else
      QuestJournalSetDesc(quest->m_szName.Get(), description->m_szName.Get(), r.m_dTime, journal);
  }
};

// Records the new state of a quest, then updates the journal window if that quest is the one the
// interface tracks.
class ClientMessage_NET_MSG_QUEST_JOURNAL_STATE_c : public ClientJournalHandler_c<NetMsgQuestJournalState_t> {
 public:
  ClientMessage_NET_MSG_QUEST_JOURNAL_STATE_c() : ClientJournalHandler_c(NET_MSG_QUEST_JOURNAL_STATE) {}
  void Run(NetMsgQuestJournalState_t& r) override {
    QuestJournal_c* journal = JournalOf(FindCharacter(r.m_iCharacter));
    if (!journal) return;
    const QuestName_t* quest = FindQuest(r.m_iQuest, "NET_MSG_QUEST_JOURNAL_STATE");
    if (!quest) return;
    QuestJournalSetState(quest->m_szName.Get(), r.m_iState, r.m_dTime, journal);
    // The tracked quest completed or failed: the journal turns to its finished quests.
    UIPlayScreen_c* screen = GetPlayScreen();
    // The state is already stored at this point; only the window is left alone. If quest 7 is
    // tracked, state 2 or 3 for quest 7 goes on, while state 1 for it or state 3 for quest 8
    // returns here.
    if (!screen || r.m_iQuest != UICurrentQuest() || (r.m_iState != 2 && r.m_iState != 3))
      return;
    screen->m_Journal.Show(false);
    screen->m_Journal.SwitchTab(JOURNAL_TAB_FINISHED);
    screen->m_Journal.Hide();
  }
};

// Shows a note to the player. The text is built from the note's template and the values in the
// record, and the note's priority goes with it to the display.
class ClientMessage_NET_MSG_PLAYER_NOTEADD_c : public ClientHandler_c<NetMsgPlayerNoteAdd_t> {
 public:
  ClientMessage_NET_MSG_PLAYER_NOTEADD_c() : ClientHandler_c(NET_MSG_PLAYER_NOTEADD) {}
  void Run(NetMsgPlayerNoteAdd_t& r) override {
    // An index of -1 stands for no note and is not looked up; an unknown index ends the handler in
    // the same quiet way.
    const QuestNote_t* note = r.m_iNote == -1 ? nullptr : QuestNoteFindByIndex(r.m_iNote);
    if (!note) return;
    // Shown once, for the first member that keeps marks.
    for (int32_t i = 0; i < PartyCount(); ++i) {
      // The marks are only a test for a suitable member and are not changed. The return at the end
      // of the loop body keeps a party of several such members from showing the note several
      // times, and with none the note is not shown.
      if (!MarksOf(PartyMember(i))) continue;
      char text[kNoteTextSize];
      BuildNoteText(note->m_szText.Get(), r, text);
      ShowNoteByPriority(text, note->m_iPriority);
      return;
    }
  }
};

// The brain of the character by its name and the behaviour in it, or null.
ai::Behavior_c* FindBehavior(NPC_c* character, const char* brain, const char* behavior) {
  // The result of the brain lookup goes straight into the behaviour lookup, so callers test one
  // pointer and cannot tell a missing brain from a missing behaviour.
  return BrainFindBehavior(CharacterFindBrain(character, brain), behavior);
}

// Gives a talk behaviour its listener. Talker and listener must both exist before the behaviour is
// looked up.
class ClientMessage_NET_MSG_SCRIPT_TALKTO_c : public ClientHandler_c<NetMsgScriptPair_t> {
 public:
  ClientMessage_NET_MSG_SCRIPT_TALKTO_c() : ClientHandler_c(NET_MSG_SCRIPT_TALKTO) {}
  void Run(NetMsgScriptPair_t& r) override {
    NPC_c* talker = ClientFindCharacter(r.m_iCharacter);
    if (!talker) {
      NetLogHandlerPrintf(this, "no such talker character");
      return;
    }
    NPC_c* listener = ClientFindCharacter(r.m_iTarget);
    if (!listener) {
      NetLogHandlerPrintf(this, "no such listener character");
      return;
    }
    ai::Behavior_c* behavior = FindBehavior(talker, r.m_szBrain, r.m_szBehavior);
    // A refusal by SetTalkCharacter is logged with the same words as a missing behaviour. The
    // place and target orders below drop that result instead.
    if (!behavior || !behavior->SetTalkCharacter(&talker->m_AIContext, listener))
      NetLogHandlerPrintf(this, "no such brain/behavior");
  }
};

// NET_MSG_SCRIPT_WALKTOPLACE and NET_MSG_SCRIPT_WALKONROAD.
class ClientMessage_ScriptPlace_c : public ClientHandler_c<NetMsgScriptPlace_t> {
 public:
  using Order_t = bool (ai::Behavior_c::*)(AIContext*, const char*);
  // The order is a pointer to a Behavior_c method, so one class can serve several ids. The text is
  // kept as a pointer and not copied, so it must live as long as the handler; the registration
  // passes string literals.
  ClientMessage_ScriptPlace_c(int32_t id, Order_t order, const char* missing)
      : ClientHandler_c(id), m_pfnOrder(order), m_pMissing(missing) {}
  void Run(NetMsgScriptPlace_t& r) override {
    NPC_c* character = ClientFindCharacter(r.m_iCharacter);
    if (!character) {
      // The stored text is printed through "%s", so a percent sign in it would not be read as a
      // format.
      NetLogHandlerPrintf(this, "%s", m_pMissing);
      return;
    }
    // A missing brain or behaviour is passed over without a log line, and the order's own result
    // is not looked at.
    if (ai::Behavior_c* behavior = FindBehavior(character, r.m_szBrain, r.m_szBehavior))
      (behavior->*m_pfnOrder)(&character->m_AIContext, r.m_szPlace);
  }

 private:
  Order_t m_pfnOrder;
  const char* m_pMissing;
};

// NET_MSG_SCRIPT_FOLLOW, NET_MSG_SCRIPT_ATTACK and NET_MSG_SCRIPT_CHAT.
class ClientMessage_ScriptTarget_c : public ClientHandler_c<NetMsgScriptTarget_t> {
 public:
  using Order_t = bool (ai::Behavior_c::*)(AIContext*, NPC_c*);
  // Works as ClientMessage_ScriptPlace_c does, with a character as the argument instead of a place
  // name. The two texts tell in the log which of the two characters was missing, and they must
  // outlive the handler too.
  ClientMessage_ScriptTarget_c(int32_t id, Order_t order, const char* noCharacter, const char* noTarget)
      : ClientHandler_c(id), m_pfnOrder(order), m_pNoCharacter(noCharacter), m_pNoTarget(noTarget) {}
  void Run(NetMsgScriptTarget_t& r) override {
    NPC_c* character = ClientFindCharacter(r.m_iCharacter);
    if (!character) {
      NetLogHandlerPrintf(this, "%s", m_pNoCharacter);
      return;
    }
    // The target has to exist: the order is not given with a null target, so the behaviour keeps
    // the one it had.
    NPC_c* target = ClientFindCharacter(r.m_iTarget);
    if (!target) {
      NetLogHandlerPrintf(this, "%s", m_pNoTarget);
      return;
    }
    if (ai::Behavior_c* behavior = FindBehavior(character, r.m_szBrain, r.m_szBehavior))
      (behavior->*m_pfnOrder)(&character->m_AIContext, target);
  }

 private:
  Order_t m_pfnOrder;
  const char* m_pNoCharacter;
  const char* m_pNoTarget;
};

// Sets a character as a parameter of another character's brain. Both must exist, and one log line
// covers either being missing.
class ClientMessage_NET_MSG_SCRIPT_CUSTOMCHARACTER_c : public ClientHandler_c<NetMsgScriptPair_t> {
 public:
  ClientMessage_NET_MSG_SCRIPT_CUSTOMCHARACTER_c() : ClientHandler_c(NET_MSG_SCRIPT_CUSTOMCHARACTER) {}
  void Run(NetMsgScriptPair_t& r) override {
    NPC_c* character = ClientFindCharacter(r.m_iCharacter);
    NPC_c* other = ClientFindCharacter(r.m_iTarget);
    if (!character || !other) {
      NetLogHandlerPrintf(this, "no such character");
      return;
    }
    // The behaviour name is optional here: an empty one is turned into null before the call.
    // FindBehavior is not used, since the call takes the brain itself and not a behaviour.
    BrainSetCharacterParam(CharacterFindBrain(character, r.m_szBrain),
                           r.m_szBehavior[0] ? r.m_szBehavior : nullptr, &character->m_AIContext, other);
  }
};

class ClientMessage_NET_MSG_SCRIPT_SETHOMEPOINT_c : public ClientHandler_c<NetMsgScriptHomePoint_t> {
 public:
  ClientMessage_NET_MSG_SCRIPT_SETHOMEPOINT_c() : ClientHandler_c(NET_MSG_SCRIPT_SETHOMEPOINT) {}
  void Run(NetMsgScriptHomePoint_t& r) override {
    NPC_c* character = ClientFindCharacter(r.m_iCharacter);
    if (!character) {
      NetLogHandlerPrintf(this, "no such character");
      return;
    }
    D3DXVECTOR4 home;
    // The place is read into a local first, so when the tag finds nothing the character keeps its
    // old home.
    if (PlaceTagGetRandom(r.m_szPlace, &home)) character->m_Home = home;
  }
};
}  // namespace

// Creates the script handlers and passes them to the client table, which owns them from then on.
// The shared classes appear once per id, and the method pointer given beside the id is what makes
// WALKTOPLACE differ from WALKONROAD, and FOLLOW from ATTACK and CHAT. An id paired with the wrong
// method would still compile, because the methods of a group have the same signature.
void ClientRegisterScriptHandlers() {
  ClientMessage_c* const handlers[] = {
      new ClientMessage_NET_MSG_EVENT_c,
      new ClientMessage_NET_MSG_PLAY_DIALOG_c,
      new ClientMessage_NET_MSG_PLAY_FILLINGDIALOG_c,
      new ClientMessage_NET_MSG_SHOW_DIALOG_TEXT_c,
      new ClientMessage_NET_MSG_DIALOG_DECISION_c,
      new ClientMessage_CharacterMark_c(NET_MSG_SET_EXCLAMATION),
      new ClientMessage_CharacterMark_c(NET_MSG_RESET_EXCLAMATION),
      new ClientMessage_CharacterMark_c(NET_MSG_MARK_CHARACTER),
      new ClientMessage_CharacterMark_c(NET_MSG_UNMARK_CHARACTER),
      new ClientMessage_NET_MSG_MARK_PLACE_c,
      new ClientMessage_NET_MSG_UNMARK_PLACE_c,
      new ClientMessage_NET_MSG_QUEST_JOURNAL_OPEN_c,
      new ClientMessage_NET_MSG_QUEST_JOURNAL_CLOSE_c,
      new ClientMessage_NET_MSG_QUEST_JOURNAL_DESC_c,
      new ClientMessage_NET_MSG_QUEST_JOURNAL_STATE_c,
      new ClientMessage_NET_MSG_PLAYER_NOTEADD_c,
      new ClientMessage_NET_MSG_SCRIPT_TALKTO_c,
      new ClientMessage_ScriptPlace_c(NET_MSG_SCRIPT_WALKTOPLACE, &ai::Behavior_c::SetPlaceName,
                                      "no such character"),
      new ClientMessage_ScriptPlace_c(NET_MSG_SCRIPT_WALKONROAD, &ai::Behavior_c::SetRoute, "no character"),
      new ClientMessage_ScriptTarget_c(NET_MSG_SCRIPT_FOLLOW, &ai::Behavior_c::SetFollowCharacter,
                                       "no follower character", "no character to follow"),
      new ClientMessage_ScriptTarget_c(NET_MSG_SCRIPT_ATTACK, &ai::Behavior_c::SetAttackCharacter,
                                       "no attacking character", "no character to attack"),
      new ClientMessage_ScriptTarget_c(NET_MSG_SCRIPT_CHAT, &ai::Behavior_c::SetChatCharacter,
                                       "no chatting character", "no character to listen"),
      new ClientMessage_NET_MSG_SCRIPT_CUSTOMCHARACTER_c,
      new ClientMessage_NET_MSG_SCRIPT_SETHOMEPOINT_c,
  };
  for (ClientMessage_c* handler : handlers) GameNetRegisterClientMessage(handler);
}
