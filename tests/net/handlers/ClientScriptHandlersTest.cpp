// ClientScriptHandlersTest.cpp -- the client's handlers of the server scripts' messages through
// the dispatcher: events on the client's scripts with their initiator (found again after the
// event), dialogues, decisions and texts, the marks of characters and places, the journal, the
// player's notes with their placeholders and the fatal error of an unknown priority, and the
// orders for the brains the client runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <string>
#include <vector>

#include "ai/Behavior.h"
#include "ai/BrainFuzzy.h"
#include "tests/ai/AITestSupport.h"
#include "tests/ai/TestBrain.h"
#include "characters/CharacterClasses.h"
#include "characters/UniqueNames.h"
#include "characters/Party.h"
#include "core/CallbackLists.h"
#include "core/EventHandler.h"
#include "core/LuaMetaTable.h"
#include "core/LuaStateMachine.h"
#include "core/ModuleQrnConfig.h"
#include "core/Report.h"
#include "characters/ObjectIdTables.h"
#include "net/FillingDialogs.h"
#include "rpg/DialogList.h"
#include "rpg/QuestTables.h"
#include "gameui/ModuleUI.h"
#include "gameui/PlayScreen.h"
#include "objects/PlaceTags.h"
#include "net/GameNetLobbyMessages.h"
#include "net/GameNetScriptMessages.h"
#include "net/handlers/ClientStateHandlers.h"
#include "rpg/rpgCharacterInfo.h"
#include "rpg/rpgItemTable.h"
#include "tests/net/ScriptEventRecord.h"
#include "scripting/ClientScriptSystem.h"
#include "scripting/DialogStates.h"
#include "tests/net/handlers/CharacterRpgSupport.h"
#include "tests/net/handlers/ClientHandlersTestSupport.h"
#include "net/handlers/NoteText.h"

namespace {
// A plain function pointer goes into g_WarningCallbacks, and such a function can carry no state of
// its own, so the texts gather in this file-level list. SetUp empties it, which lets a test
// compare the whole list and so prove that nothing else was warned about.
std::vector<std::string> g_Warnings;
void CollectWarning(const char* text) { g_Warnings.push_back(text); }

// Takes the event's initiator from the world, as a script may.
class RemoveInitiator_c : public EventHandler_c {
 public:
  RemoveInitiator_c() : EventHandler_c("removes") {}
  // The cast yields null when the first argument is not a character element, and the element may
  // hold a null character, so both are checked before use. Only the removed flag is set here; the
  // character itself stays alive for the fixture to release.
  bool Run(const ScriptEvent_s&, const LuaFuncArgs_c* arguments) override {
    auto* element = dynamic_cast<ElementTyped_t<NPC_c*>*>(arguments->GetElement(0));
    if (element && element->m_Value) element->m_Value->m_bRemoved = 1;
    return true;
  }
};

class ClientScriptHandlersTest : public ClientHandlersTest {
 protected:
  // The base fixture goes first because the code below already uses g_pGameClient. Ids 1 (hero)
  // and 2 (guard) are the ones the messages of all tests refer to; other ids such as 9, 98 or 99
  // are never registered and stand for characters the client does not know.
  void SetUp() override {
    ClientHandlersTest::SetUp();
    g_Warnings.clear();
    g_WarningCallbacks.Add(CollectWarning);
    // An existing script system is kept, and one is created only when the client has none. The
    // cast then gives the tests access to the client-side members.
    if (!g_pGameClient->m_pScripts) g_pGameClient->m_pScripts = ClientScriptSystemCreate();
    m_pScripts = dynamic_cast<ClientScriptSystem_c*>(g_pGameClient->m_pScripts);
    ASSERT_NE(m_pScripts, nullptr);
    m_pHero = Add(new Player_c(1, "hero"));
    m_pGuard = Add(new NPC_c(2, "guard"));
  }
  // The party is emptied while its members are still alive, and only then are the characters
  // released. The tables that tests fill (names, quests, dialogues, items, brain sets, place tags)
  // are global, so they are cleared here or their entries would reach the next test. The base
  // class goes last, mirroring SetUp.
  void TearDown() override {
    while (PartyCount()) PartyRemove(PartyMember(0));
    for (NPC_c* character : m_Characters) character->Release();
    UniqueNamesClear();
    QuestTablesClear();
    DialogListFree();
    FillingDialogsFree();
    rpgItemClassesClear();
    BrainSetsClear();
    PlaceTagsClear();
    PlayScreenDestroy();
    // Pairs with the Add in SetUp; the callback list outlives the fixture object.
    g_WarningCallbacks.Unregister(CollectWarning);
    ClientHandlersTest::TearDown();
  }
  // Registers the character under its own network id, which is how the handlers find it, and
  // remembers it for release in TearDown. The check is an EXPECT because the fatal ASSERT macros
  // need a function that returns void.
  NPC_c* Add(NPC_c* character) {
    EXPECT_TRUE(ObjectIdRegister(OBJECT_IDS_CHARACTERS, character->m_uNetworkId, character));
    m_Characters.push_back(character);
    return character;
  }
  // The chunk runs only if it loaded, so false means either a syntax error or a failure while
  // running. Functions defined by the chunk stay as globals, where events find them by name.
  bool RunScript(const std::string& script) {
    LuaStateMachine_c* machine = m_pScripts->GetStateMachine();
    return machine->LoadBuffer(script.data(), script.size(), "=test") && machine->Run();
  }
  // Reads a global without metamethods. The raw get replaces the pushed name with the value, so a
  // single Pop leaves the stack as it was. The text is copied before that Pop, since Lua may free
  // the string once it is off the stack. A global that was never set reads as "nil".
  std::string Global(const char* name) {
    LuaStateMachine_c* machine = m_pScripts->GetStateMachine();
    machine->PushString(name);
    lua_rawget(machine->GetState(), LUA_GLOBALSINDEX);
    const char* text = machine->ToString(-1);
    std::string value = text ? text : "nil";
    machine->Pop(1);
    return value;
  }

  // Borrowed from g_pGameClient; the fixture does not delete it.
  ClientScriptSystem_c* m_pScripts = nullptr;
  NPC_c* m_pHero = nullptr;
  NPC_c* m_pGuard = nullptr;
  std::vector<NPC_c*> m_Characters;
};

TEST_F(ClientScriptHandlersTest, AnEventReachesTheScriptsWithItsArgumentsAndInitiator) {
  // The helper prints only the type of a userdata, because its tostring may hold an address that
  // changes from run to run. The other values are printed as text, and arguments that were not
  // sent appear as "nil".
  ASSERT_TRUE(RunScript(
      "local function show(v) return type(v) == 'userdata' and type(v) or tostring(v) end\n"
      "function ev(a, b, c, d) got = show(a) .. ' ' .. show(b) .. ' ' .. show(c) .. ' ' .. show(d) end"));
  // After the event the initiator is cleared; a guard with brains keeps them as they were.
  test::GiveBrains(m_pGuard, {"guard", "guard_init"});
  m_pGuard->PushBrain("guard_init");
  // Each pair is a type and 32 raw bits. Type 0 is a character id, here the guard; type 1 is a
  // float, where 0x40200000 is 1.25 * 2 = 2.5; type 2 is a boolean, where 5 counts as true; type 3
  // is a signed integer, where 0xFFFFFFF9 is -7.
  Dispatch(MakeScriptEvent("ev", {{0, 2}, {1, 0x40200000u}, {2, 5}, {3, 0xFFFFFFF9u}}));
  EXPECT_EQ(Global("got"), "userdata 2.5 true -7");
  EXPECT_EQ(m_pScripts->m_pEventInitiator, nullptr);
  EXPECT_EQ(m_pGuard->m_iBrainDepth, 1);
  EXPECT_STREQ(ActiveBrainName(m_pGuard), "guard_init");
  // An initialisation event gives a brainless initiator the set named like it.
  ai::BrainSet_c* set = BrainSetAdd("guard");
  ASSERT_NE(set, nullptr);
  set->Add(new ai::BrainFuzzy_c("guard_day"));
  // Without this the guard would still carry the brains given above and would not count as
  // brainless. The set is called "guard", which is the event name "guard_init" without its ending.
  m_pGuard->ClearBrains();
  Dispatch(MakeScriptEvent("guard_init", {{0, 2}}));
  ASSERT_EQ(m_pGuard->m_iBrainCount, 1);
  EXPECT_STREQ(m_pGuard->m_apBrains[0]->GetBrainName(), "guard_day");
  EXPECT_EQ(m_pScripts->m_pEventInitiator, nullptr);

  // A missing initiator still fires the event, with an empty character in its place.
  Dispatch(MakeScriptEvent("ev", {{0, 99}, {0, 98}}));
  EXPECT_EQ(Global("got"), "userdata userdata nil nil");
  EXPECT_EQ(m_pScripts->m_pEventInitiator, nullptr);
  EXPECT_EQ(g_Warnings, (std::vector<std::string>{"NET_MSG_EVENT ev: no initiator 99",
                                                  "NET_MSG_EVENT ev: no character 98"}));

  // The event took its initiator from the world: the brain hand-over is skipped.
  m_pScripts->GetEventManager()->AddHandler(new RemoveInitiator_c);
  test::GiveBrains(m_pHero, {"hero", "hero_init"});
  m_pHero->PushBrain("hero_init");
  Dispatch(MakeScriptEvent("removes", {{0, 1}}));
  EXPECT_EQ(m_pHero->m_bRemoved, 1);
  EXPECT_EQ(m_pHero->m_iBrainDepth, 1);
}

TEST_F(ClientScriptHandlersTest, AnEventOfANamespaceReachesOnlyTheHandlersOfThatNamespace) {
  class Count_c : public EventHandler_c {
   public:
    // The kind passed to the base class is what tells the two handlers apart; their event name is
    // the same.
    Count_c(uint32_t kind, int* count) : EventHandler_c("gate_open", kind), m_pCount(count) {}
    bool Run(const ScriptEvent_s&, const LuaFuncArgs_c*) override {
      ++*m_pCount;
      return true;
    }
    int* m_pCount;
  };
  int plain = 0, house = 0;
  m_pScripts->GetEventManager()->AddHandler(new Count_c(kScriptEventKind, &plain));
  m_pScripts->GetEventManager()->AddHandler(new Count_c(7, &house));
  NetMsgScriptEvent_t event = MakeScriptEvent("gate_open", {});
  Dispatch(event);
  // The same record is sent again with only this number changed. It now matches the handler of
  // kind 7, while the first dispatch matched kScriptEventKind. Both counters must end at exactly
  // 1: a 2 would mean that a handler also heard the other namespace's event.
  event.m_Event.m_iArgument = 7;
  Dispatch(event);
  EXPECT_EQ(plain, 1);
  EXPECT_EQ(house, 1);
}

TEST_F(ClientScriptHandlersTest, AnEventIsRefusedForUnequalCountsOrAnUnknownType) {
  ASSERT_TRUE(RunScript("function ev() fired = 'yes' end"));
  NetMsgScriptEvent_t unequal = MakeScriptEvent("ev", {{3, 1}, {3, 2}, {3, 3}});
  // Three pairs were given, so lowering this one count to 2 makes it disagree with the rest of the
  // record.
  unequal.m_iValueCount = 2;
  // Type 4 is the first number past the known types 0 to 3. It sits in the second pair, and the
  // log counts arguments from 0, hence "argument no 1".
  const NetMsgScriptEvent_t unknown = MakeScriptEvent("ev", {{3, 1}, {4, 2}});
  for (const auto& [event, line] :
       {std::pair{unequal, "\tIncorrect event msg"}, std::pair{unknown, "\tInvalid argument no 1 type 4"}}) {
    SCOPED_TRACE(line);
    Dispatch(event);
    EXPECT_TRUE(Logged(line));
    // The script function would set this global on any call, so "nil" shows that a refused event
    // is dropped whole and not fired with the arguments that could be read.
    EXPECT_EQ(Global("fired"), "nil");
  }
}

TEST_F(ClientScriptHandlersTest, DialoguesDecisionsAndTexts) {
  ASSERT_TRUE(DialogNameAdd(7, "smith_greeting"));
  auto* rules = new rpgCharacterInfo_c;
  m_pHero->m_pRpgData = rules;
  PartyAdd(m_pHero);
  // A decision with no running dialogue does nothing.
  Dispatch(NetMsgDialogDecision_t{NET_MSG_DIALOG_DECISION, 1, "f", -1, -1});
  EXPECT_EQ(m_pScripts->m_Dialogs.m_Queue.Count(), 0);

  // The flags and health are given to the hero before each dispatch; the guard is never in the
  // party. The last field tells whether the dialogue must be queued.
  struct Case_t {
    const char* m_pName;
    NetMsgPlayDialog_t m_Dialog;
    uint8_t m_uFlags;
    float m_fHealth;
    bool m_bPlays;
  };
  // A first id of -1 plays without looking at the party, which is why it works with no flags and
  // zero health. Otherwise one of the two must be a party member who is both selected and alive.
  // In the second case the hero comes second, so either place will do. Only the unknown name index
  // 8 leaves a warning; the other refusals are silent.
  const Case_t cases[] = {
      {"no first character", {NET_MSG_PLAY_DIALOG, -1, 2, 7}, 0, 0.0f, true},
      {"a selected living member", {NET_MSG_PLAY_DIALOG, 2, 1, 7}, NPC_PARTY_SELECTED, 50.0f, true},
      {"not selected", {NET_MSG_PLAY_DIALOG, 1, 2, 7}, 0, 50.0f, false},
      {"dead", {NET_MSG_PLAY_DIALOG, 1, 2, 7}, NPC_PARTY_SELECTED, 0.0f, false},
      {"neither id", {NET_MSG_PLAY_DIALOG, 5, 6, 7}, NPC_PARTY_SELECTED, 50.0f, false},
      {"an unknown name", {NET_MSG_PLAY_DIALOG, -1, 2, 8}, 0, 50.0f, false},
  };
  for (const Case_t& each : cases) {
    SCOPED_TRACE(each.m_pName);
    // Emptying the queue first makes the count after the dispatch either 0 or 1 and keeps the
    // dialogue under test at index 0.
    m_pScripts->m_Dialogs.Clear();
    m_pHero->m_uPartyFlags = each.m_uFlags;
    rules->m_fHealth = each.m_fHealth;
    Dispatch(each.m_Dialog);
    ASSERT_EQ(m_pScripts->m_Dialogs.m_Queue.Count(), each.m_bPlays ? 1 : 0);
    if (!each.m_bPlays) continue;
    const Dialog_t& dialog = m_pScripts->m_Dialogs.m_Queue[0];
    EXPECT_STREQ(dialog.m_szName.Get(), "smith_greeting");
    EXPECT_EQ(dialog.m_iFirst, each.m_Dialog.m_iFirst);
    EXPECT_EQ(dialog.m_iSecond, each.m_Dialog.m_iSecond);
  }
  EXPECT_EQ(g_Warnings, std::vector<std::string>{"NET_MSG_PLAY_DIALOG: can't restore name from index 8"});

  // The answer reaches the running dialogue's machine: 0 is no (4), 1 yes (3), others end it (1).
  m_pScripts->m_Dialogs.PlayDialog(2, -1, "smith_greeting");
  m_pScripts->m_Dialogs.GetRunning()->m_pMachine = new DialogInstance_c(new StateMachine_c);
  for (const auto& [decision, state] :
       {std::pair{0, 4}, std::pair{1, 3}, std::pair{-1, 1}, std::pair{7, 1}}) {
    Dispatch(NetMsgDialogDecision_t{NET_MSG_DIALOG_DECISION, decision, "f", -1, -1});
    EXPECT_EQ(m_pScripts->m_Dialogs.GetDecisionRequest(), state) << decision;
  }
  m_pScripts->m_Dialogs.Clear();

  // The text goes through the scripts' floating text (the game's links give it its colour).
  static std::vector<std::string> shown;
  // The list is static because the hook is a plain function pointer: a lambda converts to one only
  // when it captures nothing, and it can use a static local without capturing it. As it keeps its
  // contents between runs of the test, it is emptied first.
  shown.clear();
  const auto showText = g_GameClientHooks.m_pfnShowText;
  g_GameClientHooks.m_pfnShowText = [](const char* text) { shown.push_back(text); };
  NetMsgText_t text = {NET_MSG_SHOW_DIALOG_TEXT, "Halt!"};
  Dispatch(text);
  // The hook is global, so the former one is put back before the result is compared.
  g_GameClientHooks.m_pfnShowText = showText;
  EXPECT_EQ(shown, std::vector<std::string>{"Halt!"});
}

TEST_F(ClientScriptHandlersTest, AFillingDialogueIsSpokenWhenTheActiveMemberTakesPartOrItIsForced) {
  // The listener comes first (-1: to nobody, heard by everyone), the speaker second.
  FillingDialogAdd(3, "weather_talk");
  PartyAdd(m_pHero);
  PartySetActive(m_pHero);
  struct Case_t {
    NetMsgFillingDialog_t m_Dialog;
    int32_t m_iSpoken;
  };
  // The second value is the guard's running total after the case, not a count for that case alone,
  // so the order matters: 1, 1, 2, 3, 3, 3. A total that stays the same means the line was not
  // spoken. Even a forced line needs a known speaker, as the case with speaker 9 shows.
  const Case_t cases[] = {
      {{NET_MSG_PLAY_FILLINGDIALOG, 1, 2, 3, 0}, 1},   // to the active member
      {{NET_MSG_PLAY_FILLINGDIALOG, 9, 2, 3, 0}, 1},   // to strangers: not heard
      {{NET_MSG_PLAY_FILLINGDIALOG, 9, 2, 3, 1}, 2},   // forced
      {{NET_MSG_PLAY_FILLINGDIALOG, -1, 2, 3, 0}, 3},  // to nobody: heard
      {{NET_MSG_PLAY_FILLINGDIALOG, 1, 9, 3, 1}, 3},   // no speaker
      {{NET_MSG_PLAY_FILLINGDIALOG, 1, 2, 4, 0}, 3},   // no such filling dialogue
  };
  for (const Case_t& each : cases) {
    Dispatch(each.m_Dialog);
    EXPECT_EQ(m_pGuard->m_iFillingDialogs, each.m_iSpoken);
  }
  EXPECT_STREQ(m_pGuard->m_szFillingDialog.Get(), "weather_talk");
  // The last line spoken was the fourth case, addressed to nobody. The two refused cases after it,
  // both naming listener 1, must not have overwritten the listener.
  EXPECT_EQ(m_pGuard->m_iFillingListener, -1);
  EXPECT_EQ(g_Warnings, std::vector<std::string>{
                            "NET_MSG_PLAY_FILLINGDIALOG: can't restore filling dialog fron index '4'"});
}

TEST_F(ClientScriptHandlersTest, MarksChangeTheOwnersRecordForANameThatExists) {
  ASSERT_TRUE(UniqueNameAdd(40, "old_smith"));
  CharacterMarks_c* marks = test::GiveMarks(m_pHero);
  // Id -1 changes nothing; a name without a record is added by setting only.
  Dispatch(NetMsgCharacterMark_t{NET_MSG_SET_EXCLAMATION, 1, -1, 2});
  Dispatch(NetMsgCharacterUnmark_t{NET_MSG_RESET_EXCLAMATION, 1, 40});
  Dispatch(NetMsgCharacterUnmark_t{NET_MSG_UNMARK_CHARACTER, 1, 40});
  EXPECT_EQ(marks->m_Characters.First(), nullptr);
  Dispatch(NetMsgCharacterMark_t{NET_MSG_SET_EXCLAMATION, 1, 40, 2});
  Dispatch(NetMsgCharacterMark_t{NET_MSG_MARK_CHARACTER, 1, 40, 5});
  CharacterMark_t* mark = CharacterMarksFind(marks, "old_smith");
  ASSERT_NE(mark, nullptr);
  // The exclamation and the colour came in separate messages but must share one record, so nothing
  // may follow the first.
  EXPECT_EQ(marks->m_Characters.Next(marks->m_Characters.First()), nullptr);
  EXPECT_EQ(mark->m_iExclamation, 2);
  EXPECT_EQ(mark->m_uColour, 5u);
  Dispatch(NetMsgCharacterUnmark_t{NET_MSG_RESET_EXCLAMATION, 1, 40});
  Dispatch(NetMsgCharacterUnmark_t{NET_MSG_UNMARK_CHARACTER, 1, 40});
  // Resetting writes the neutral values, -1 for no exclamation and 0 for no colour, and keeps the
  // record in the list, so the pointer found earlier can still be read.
  EXPECT_EQ(mark->m_iExclamation, -1);
  EXPECT_EQ(mark->m_uColour, 0u);
  // An owner without marks, or no owner: nothing.
  Dispatch(NetMsgCharacterMark_t{NET_MSG_MARK_CHARACTER, 2, 40, 5});
  Dispatch(NetMsgCharacterMark_t{NET_MSG_MARK_CHARACTER, 99, 40, 5});
  // The guard exists but has no marks, and a mark message does not create them for it.
  EXPECT_EQ(test::MarksOf(m_pGuard), nullptr);

  // Places: the main character of "cl_character" marks; every member with marks unmarks.
  const std::string setting = g_EngineSettings.m_szClCharacter;
  std::strcpy(g_EngineSettings.m_szClCharacter, "victor");
  m_pHero->m_szCustomName = "victor";
  // The guard starts with a record of its own at colour 1. The mark message must go to the hero
  // alone, whose custom name equals the setting, while the later unmark must take both the hero's
  // 3 and the guard's 1 to 0.
  PlaceMarkSet(test::GiveMarks(m_pGuard), "old_mill", 1);
  PartyAdd(m_pHero);
  PartyAdd(m_pGuard);
  NetMsgMarkPlace_t place = {NET_MSG_MARK_PLACE, -1, "old_mill", 3, 0};
  Dispatch(place);
  ASSERT_EQ(marks->m_Places.Count(), 1);
  EXPECT_EQ(marks->m_Places[0]->m_uColour, 3u);
  // Unmarking keeps every member's record, at colour 0.
  NetMsgUnmarkPlace_t unmark = {NET_MSG_UNMARK_PLACE, -1, "old_mill"};
  Dispatch(unmark);
  for (NPC_c* member : {m_pHero, m_pGuard}) {
    ASSERT_EQ(test::MarksOf(member)->m_Places.Count(), 1);
    EXPECT_EQ(test::MarksOf(member)->m_Places[0]->m_uColour, 0u);
  }
  std::strcpy(g_EngineSettings.m_szClCharacter, setting.c_str());
}

TEST_F(ClientScriptHandlersTest, TheJournalOpensOnFirstUseAndClosingNeverChangesIt) {
  test::RpgDataOf(m_pHero);  // as the creation message gives it
  QuestNameAdd({4, String64_c("lost_ring"), false, {}});
  QuestDescriptionAdd({9, String64_c("desc_9"), {}, {}, String_T<1024>("Find the ring.")});
  QuestDescriptionAdd({10, String64_c("desc_10"), {}, {}, String_T<1024>("Ask the smith.")});
  // Without a journal, only opening makes one.
  UISetJournalChanged(false);
  // Quest 4 is known, so it is the missing journal and not a bad index that makes this message do
  // nothing.
  Dispatch(NetMsgQuestJournalState_t{NET_MSG_QUEST_JOURNAL_STATE, 1, 4, 2, 5.0});
  EXPECT_EQ(test::JournalOf(m_pHero), nullptr);
  Dispatch(NetMsgQuestJournal_t{NET_MSG_QUEST_JOURNAL_OPEN, 1, 4, 100.0});
  ASSERT_NE(test::JournalOf(m_pHero), nullptr);
  QuestJournal_c* journal = test::JournalOf(m_pHero);
  EXPECT_EQ(m_pHero->m_iJournalChanges, 1);
  EXPECT_FALSE(UIJournalChanged()) << "not a party member's journal";
  // A party member's new quest lights the journal button.
  PartyAdd(m_pHero);
  // The same quest is opened a second time, now with the hero in the party. The button lights up,
  // yet no second entry appears: the journal is still expected to hold one entry further down.
  Dispatch(NetMsgQuestJournal_t{NET_MSG_QUEST_JOURNAL_OPEN, 1, 4, 100.0});
  EXPECT_TRUE(UIJournalChanged());
  UISetJournalChanged(false);
  PartyRemove(m_pHero);
  Dispatch(NetMsgQuestJournalDesc_t{NET_MSG_QUEST_JOURNAL_DESC, 1, 4, 9, 0.0, 0});
  Dispatch(NetMsgQuestJournalDesc_t{NET_MSG_QUEST_JOURNAL_DESC, 1, 4, 10, 200.0, 1});
  Dispatch(NetMsgQuestJournalState_t{NET_MSG_QUEST_JOURNAL_STATE, 1, 4, 2, -1.0});
  Dispatch(NetMsgQuestJournal_t{NET_MSG_QUEST_JOURNAL_CLOSE, 1, 4, 300.0});
  ASSERT_EQ(journal->m_Entries.Count(), 1);
  const QuestJournalEntry_t* entry = journal->m_Entries[0];
  EXPECT_EQ(entry->m_iState, 2);
  // The entry was opened at 100.0 and took 200.0 from the second description. The state message
  // with -1.0 and the closing with 300.0 came later and did not replace it; closing also leaves
  // the state at 2.
  EXPECT_EQ(entry->m_dTime, 200.0);
  ASSERT_EQ(entry->m_Descriptions.Count(), 2);
  char text[kQuestJournalTextSize];
  QuestJournalDescText(entry, text);
  // The descriptions are joined in the order they were added, with a line break between them.
  EXPECT_STREQ(text, "Find the ring.\nAsk the smith.");

  // Each of these names something that is not registered: quest 5, description 11 or character 99.
  // Every one must leave its own log line, and the counts checked after the loop must be the same
  // as before.
  Dispatch(NetMsgQuestJournal_t{NET_MSG_QUEST_JOURNAL_OPEN, 1, 5, 1.0});
  Dispatch(NetMsgQuestJournal_t{NET_MSG_QUEST_JOURNAL_CLOSE, 1, 5, 1.0});
  Dispatch(NetMsgQuestJournalState_t{NET_MSG_QUEST_JOURNAL_STATE, 1, 5, 1, 1.0});
  Dispatch(NetMsgQuestJournalDesc_t{NET_MSG_QUEST_JOURNAL_DESC, 1, 4, 11, 1.0, 1});
  Dispatch(NetMsgQuestJournal_t{NET_MSG_QUEST_JOURNAL_OPEN, 99, 4, 1.0});
  for (const char* line :
       {"\t[NET_MSG_QUEST_JOURNAL_OPEN] Bad quest index [5]",
        "\t[NET_MSG_QUEST_JOURNAL_CLOSE] Bad quest index [5]",
        "\t[NET_MSG_QUEST_JOURNAL_STATE] Bad quest index [5]",
        "\t[NET_MSG_QUEST_JOURNAL_DESC] Bad quest index [4] or description index [11]", "\tno character"})
    EXPECT_TRUE(Logged(line)) << line;
  EXPECT_EQ(journal->m_Entries.Count(), 1);
  EXPECT_EQ(entry->m_Descriptions.Count(), 2);
}

TEST_F(ClientScriptHandlersTest, TheTrackedQuestsEndTurnsTheJournalToTheFinishedQuestsAndHidesIt) {
  test::RpgDataOf(m_pHero);  // as the creation message gives it
  QuestNameAdd({4, String64_c("lost_ring"), false, {}});
  QuestNameAdd({5, String64_c("old_debt"), false, {}});
  QuestNameAdd({6, String64_c("side_job"), false, {}});
  // Three open quests are needed: the cases below finish 5 and then 4, and quest 6 remains as the
  // first open one.
  Dispatch(NetMsgQuestJournal_t{NET_MSG_QUEST_JOURNAL_OPEN, 1, 4, 1.0});
  Dispatch(NetMsgQuestJournal_t{NET_MSG_QUEST_JOURNAL_OPEN, 1, 5, 1.0});
  Dispatch(NetMsgQuestJournal_t{NET_MSG_QUEST_JOURNAL_OPEN, 1, 6, 1.0});
  // The hero is the main character, whose journal the window lists.
  const std::string setting = g_EngineSettings.m_szClCharacter;
  std::strcpy(g_EngineSettings.m_szClCharacter, "hero");
  PartyAdd(m_pHero);
  UISetCurrentQuest(4);
  // Without the journal window (no play screen) nothing turns.
  Dispatch(NetMsgQuestJournalState_t{NET_MSG_QUEST_JOURNAL_STATE, 1, 4, 2, 2.0});
  UIJournal_c& journal = PlayScreenCreate()->m_Journal;
  struct Case_t {
    int32_t m_iQuest;
    int32_t m_iState;
    int32_t m_iTab;
  };
  // Each row is the quest, its new state and the tab expected afterwards. State 1 leaves the
  // journal on the open tab; states 2 and 3 turn it to the finished tab, but only for the tracked
  // quest 4.
  const Case_t cases[] = {{4, 1, JOURNAL_TAB_OPEN},
                          {5, 2, JOURNAL_TAB_OPEN},  // not the tracked quest
                          {4, 2, JOURNAL_TAB_FINISHED},
                          {4, 3, JOURNAL_TAB_FINISHED}};
  for (const Case_t& each : cases) {
    SCOPED_TRACE(each.m_iState);
    journal.SwitchTab(JOURNAL_TAB_OPEN);
    // The value 5 is chosen to differ from the outcome. When the tab turns, the remembered
    // selection must be 6, taken from the list made again, so a handler that merely saved the old
    // selection would be caught.
    journal.m_iSelection = 5;
    UISetCurrentQuest(4);  // the open tab's list followed its first quest
    Dispatch(NetMsgQuestJournalState_t{NET_MSG_QUEST_JOURNAL_STATE, 1, each.m_iQuest, each.m_iState, 2.0});
    EXPECT_EQ(journal.m_iTab, each.m_iTab);
    EXPECT_FALSE(journal.m_bShown);
    EXPECT_FALSE(journal.m_bInFront);
    // Turning remembers the open tab's selection, which its list made again: the finished quest
    // has left it, so its first open quest.
    EXPECT_EQ(journal.m_aiTabSelection[JOURNAL_TAB_OPEN], each.m_iTab == JOURNAL_TAB_OPEN ? -1 : 6);
    // Back to the untouched value, so that a case which does not turn the tab can be told by its
    // -1.
    journal.m_aiTabSelection[JOURNAL_TAB_OPEN] = -1;
  }
  // The tracked quest is held outside the fixture, so it is cleared by hand, like the setting
  // below.
  UISetCurrentQuest(-1);
  std::strcpy(g_EngineSettings.m_szClCharacter, setting.c_str());
}

TEST_F(ClientScriptHandlersTest, ANoteFillsItsPlaceholdersAndShowsOnceByItsPriority) {
  ASSERT_NE(PlayScreenCreate(), nullptr);
  static rpgItemClass_t sword;
  sword.m_szName = "sword";
  sword.m_szDisplayName = "Rusty sword";
  // The table is handed the address of the item class and is cleared only in TearDown, after the
  // test body has ended. The class is static so that this address stays valid until then.
  ASSERT_TRUE(rpgItemClassRegister(&sword));
  QuestNoteAdd({1, String_T<32>("found"), String_T<64>("You found %i coins"), 0, 0xFFFFFFFFu});
  QuestNoteAdd({2, String_T<32>("item"), String_T<64>("%n and %n, 100%% sure %i"), 2, 0xFFFFFFFFu});
  // Two party members have marks, yet each note is expected once in the notifier: it is not
  // repeated for every member.
  test::GiveMarks(m_pHero);
  test::GiveMarks(m_pGuard);
  PartyAdd(m_pGuard);
  PartyAdd(m_pHero);
  UINotifyer_c& notifier = GetPlayScreen()->m_Notifyer;
  struct Case_t {
    NetMsgPlayerNoteAdd_t m_Note;
    std::string m_Text;
  };
  // The numbers after the count fill the placeholders from left to right. In the second case "%n"
  // takes item 0, the sword, and the next "%n" takes 7, which gives an empty name. A placeholder
  // without an argument also becomes empty. "%%" stays as two characters, unlike in printf.
  const Case_t cases[] = {
      {{NET_MSG_PLAYER_NOTEADD, 0, 1, 1, {25}}, "You found 25 coins"},
      // The second item number lies outside the table; no argument is left for "%i".
      {{NET_MSG_PLAYER_NOTEADD, 0, 2, 2, {0, 7}}, "Rusty sword and , 100%% sure "},
      {{NET_MSG_PLAYER_NOTEADD, 0, 1, 0, {}}, "You found  coins"},
  };
  for (const Case_t& each : cases) {
    notifier.m_Messages.Empty();
    Dispatch(each.m_Note);
    ASSERT_EQ(notifier.m_Messages.Count(), 1);
    EXPECT_EQ(std::string(notifier.m_Messages[0].m_szText.Get()), each.m_Text);
  }
  // No note, or nobody with marks: nothing.
  notifier.m_Messages.Empty();
  Dispatch(NetMsgPlayerNoteAdd_t{NET_MSG_PLAYER_NOTEADD, 0, -1, 0, {}});
  // Note 1 was shown above, so taking the marks from both members leaves that as the only reason
  // for it not to appear.
  test::RpgDataOf(m_pHero)->m_pMarks.reset();
  test::RpgDataOf(m_pGuard)->m_pMarks.reset();
  Dispatch(NetMsgPlayerNoteAdd_t{NET_MSG_PLAYER_NOTEADD, 0, 1, 1, {25}});
  EXPECT_EQ(notifier.m_Messages.Count(), 0);
}

TEST_F(ClientScriptHandlersTest, ANoteTextEndsAfter4095CharactersEvenWithinAPlaceholder) {
  static rpgItemClass_t sword;
  sword.m_szName = "sword";
  sword.m_szDisplayName = "Rusty sword";
  ASSERT_TRUE(rpgItemClassRegister(&sword));
  const std::string a4090(4090, 'a'), a4093(4093, 'a'), a4094(4094, 'a'), a4095(4095, 'a');
  struct Case_t {
    const char* m_pWhat;
    std::string m_Text;
    std::vector<int32_t> m_Arguments;
    std::string m_Built;
  };
  // The limit holds for the built text, not for the template. 4090 letters leave room for 5
  // characters of -2147483648, giving "-2147"; 4094 leave room for the "R" of the name; 4093 plus
  // "25" is exactly 4095. The smallest integer is written as a subtraction because 2147483648 does
  // not fit an int.
  const Case_t cases[] = {
      {"a text longer than a note", std::string(5000, 'b'), {}, std::string(4095, 'b')},
      {"a number cut", a4090 + "%i", {-2147483647 - 1}, a4090 + "-2147"},
      {"a name cut", a4094 + "%n and more", {0}, a4094 + "R"},
      {"a number that just fits", a4093 + "%i", {25}, a4093 + "25"},
      {"a placeholder past the end", a4095 + "%i", {25}, a4095},
  };
  for (const Case_t& each : cases) {
    SCOPED_TRACE(each.m_pWhat);
    NetMsgPlayerNoteAdd_t note = {
        NET_MSG_PLAYER_NOTEADD, 0, 0, static_cast<int32_t>(each.m_Arguments.size()), {}};
    std::copy(each.m_Arguments.begin(), each.m_Arguments.end(), note.m_aiArguments);
    char built[kNoteTextSize];
    // Filling the buffer beforehand exposes a missing terminator: the string read back would run
    // on into the x characters.
    std::memset(built, 'x', sizeof(built));
    BuildNoteText(each.m_Text.c_str(), note, built);
    EXPECT_EQ(std::string(built), each.m_Built);
  }
}

TEST_F(ClientScriptHandlersTest, ANoteOfAnUnknownPriorityIsFatal) {
  QuestNoteAdd({3, String_T<32>("bad"), String_T<64>("never"), 3, 0xFFFFFFFFu});
  // A member with marks is needed here, since without one a note does nothing and the priority
  // would never be looked at.
  test::GiveMarks(m_pHero);
  PartyAdd(m_pHero);
  // The death test runs the dispatch in a child process, so the fatal error ends only that
  // process, and its error output is matched against the text.
  EXPECT_DEATH(Dispatch(NetMsgPlayerNoteAdd_t{NET_MSG_PLAYER_NOTEADD, 0, 3, 0, {}}),
               "Unknown note priority: 3");
}

TEST_F(ClientScriptHandlersTest, BrainOrdersFindTheBrainAndBehaviourByName) {
  ai::BrainSet_c* brains = BrainSetAdd("guards");
  auto* prototype = new ai::BrainFuzzy_c("guard_brain");
  ASSERT_TRUE(brains->Add(prototype));
  prototype->Add(new test::RecordingBehavior("walk_internal", "Walk"));
  prototype->Add(new test::RecordingBehavior("attack", "Fight"));
  // Each behaviour gets one term that accepts a character, so the custom character orders at the
  // end have somewhere to store it.
  for (int32_t i = 0; i < prototype->m_iBehaviorCount; ++i) {
    auto* term = new test::RecordingTerm();
    term->m_bTakesCharacter = true;
    ASSERT_TRUE(prototype->m_apBehaviors[i]->AddTerm(term));
  }
  m_pGuard->SetBrains(brains->m_apPrototypes, brains->m_iCount, true, false);
  // The orders reach the guard's own brain, a clone of the prototype with clones of its behaviours.
  ai::Brain_c* brain = CharacterFindBrain(m_pGuard, "guard_brain");
  ASSERT_NE(brain, nullptr);
  ASSERT_NE(brain, prototype);
  // The clones keep the order in which the behaviours were added, so index 0 is the walk and index
  // 1 the attack. The static casts rely on the clones being of the recording type too.
  auto* walk = static_cast<test::RecordingBehavior*>(brain->m_apBehaviors[0]);
  auto* attack = static_cast<test::RecordingBehavior*>(brain->m_apBehaviors[1]);
  ASSERT_TRUE(PlaceTagAdd("barracks", D3DXVECTOR4(5.0f, 0.0f, 7.0f, 1.0f)));

  // "WALK" matches the display name "Walk", not the exact name "walk_internal". The place "well"
  // was never added as a tag, and its name is still handed to the behaviour as it is.
  NetMsgScriptPlace_t place = {NET_MSG_SCRIPT_WALKTOPLACE, 2, "guard_brain", "WALK", "well"};
  Dispatch(place);  // the display name ignoring case
  EXPECT_EQ(walk->m_LastOrder, "place");
  EXPECT_EQ(walk->m_LastName, "well");
  NetMsgScriptTarget_t target = {NET_MSG_SCRIPT_ATTACK, 2, "guard_brain", "attack", 1};
  Dispatch(target);  // the exact name
  EXPECT_EQ(attack->m_LastOrder, "attack");
  EXPECT_EQ(attack->m_pLastCharacter, m_pHero);
  // The total so far; after all the misses it must be the same, so that no refused order reached a
  // behaviour.
  const int32_t orders = walk->m_iOrders + attack->m_iOrders;

  // Misses: only the talk order logs a missing brain or behaviour.
  struct Case_t {
    // The records differ in type, so they are packed to bytes to fit in one table.
    Bytes m_Packet;
    const char* m_pLine;
  };
  const auto pack = [](const auto& record) {
    Bytes packet = test::PackedMessage(&record);
    EXPECT_FALSE(packet.empty());
    return packet;
  };
  // In the rows with character 9 the brain and the behaviour exist ("walk" finds "Walk"), so the
  // unknown character is the only thing wrong. The last two rows have valid characters but a wrong
  // brain or behaviour and must log nothing.
  const Case_t cases[] = {
      {pack(NetMsgScriptPair_t{NET_MSG_SCRIPT_TALKTO, 2, 1, "guard_brain", "sing"}),
       "\tno such brain/behavior"},
      {pack(NetMsgScriptPair_t{NET_MSG_SCRIPT_TALKTO, 9, 1, "guard_brain", "walk"}),
       "\tno such talker character"},
      {pack(NetMsgScriptPair_t{NET_MSG_SCRIPT_TALKTO, 2, 9, "guard_brain", "walk"}),
       "\tno such listener character"},
      {pack(NetMsgScriptPlace_t{NET_MSG_SCRIPT_WALKTOPLACE, 9, "guard_brain", "walk", "well"}),
       "\tno such character"},
      {pack(NetMsgScriptPlace_t{NET_MSG_SCRIPT_WALKONROAD, 9, "guard_brain", "walk", "road"}),
       "\tno character"},
      {pack(NetMsgScriptTarget_t{NET_MSG_SCRIPT_FOLLOW, 9, "guard_brain", "walk", 1}),
       "\tno follower character"},
      {pack(NetMsgScriptTarget_t{NET_MSG_SCRIPT_FOLLOW, 2, "guard_brain", "walk", 9}),
       "\tno character to follow"},
      {pack(NetMsgScriptTarget_t{NET_MSG_SCRIPT_CHAT, 9, "guard_brain", "walk", 1}),
       "\tno chatting character"},
      {pack(NetMsgScriptTarget_t{NET_MSG_SCRIPT_CHAT, 2, "guard_brain", "walk", 9}),
       "\tno character to listen"},
      {pack(NetMsgScriptTarget_t{NET_MSG_SCRIPT_ATTACK, 9, "guard_brain", "walk", 1}),
       "\tno attacking character"},
      {pack(NetMsgScriptTarget_t{NET_MSG_SCRIPT_ATTACK, 2, "guard_brain", "walk", 9}),
       "\tno character to attack"},
      {pack(NetMsgScriptPair_t{NET_MSG_SCRIPT_CUSTOMCHARACTER, 2, 9, "guard_brain", ""}),
       "\tno such character"},
      {pack(NetMsgScriptHomePoint_t{NET_MSG_SCRIPT_SETHOMEPOINT, 9, "barracks"}), "\tno such character"},
      {pack(NetMsgScriptTarget_t{NET_MSG_SCRIPT_ATTACK, 2, "other_brain", "attack", 1}), nullptr},
      {pack(NetMsgScriptTarget_t{NET_MSG_SCRIPT_CHAT, 2, "guard_brain", "sing", 1}), nullptr},
  };
  for (const Case_t& each : cases) {
    SCOPED_TRACE(each.m_pLine ? each.m_pLine : "silent");
    // Lines still waiting from the previous case are written out first and then thrown away;
    // otherwise they would be counted for this one. The second drain brings out this case's own
    // lines before they are read.
    NetLogDrainAll();
    Lines().clear();
    // A miss still counts as a handled message: the dispatcher must return true even when the
    // order finds no target.
    ASSERT_TRUE(ClientDispatchMessage(each.m_Packet.data(), static_cast<int32_t>(each.m_Packet.size())));
    NetLogDrainAll();
    std::vector<std::string> own;
    // Only lines that start with a tab are compared, the form in which these handlers write their
    // complaints; other log lines are ignored. Comparing the whole list also catches an extra
    // line.
    for (const std::string& line : Lines())
      if (!line.empty() && line[0] == '\t') own.push_back(line);
    EXPECT_EQ(own, each.m_pLine ? std::vector<std::string>{each.m_pLine} : std::vector<std::string>{});
  }
  EXPECT_EQ(walk->m_iOrders + attack->m_iOrders, orders);

  // The custom character goes to the terms of the named behaviour, and without a name to those of
  // every behaviour; the home point moves.
  const auto termCharacter = [](ai::Behavior_c* behavior) {
    return static_cast<test::RecordingTerm*>(behavior->m_apTerms[0])->m_pCharacter;
  };
  // "Fight" is the display name of the second behaviour, so the walk's term must remain empty
  // until the nameless order below fills it as well.
  Dispatch(NetMsgScriptPair_t{NET_MSG_SCRIPT_CUSTOMCHARACTER, 2, 1, "guard_brain", "Fight"});
  EXPECT_EQ(termCharacter(walk), nullptr);
  EXPECT_EQ(termCharacter(attack), m_pHero);
  Dispatch(NetMsgScriptPair_t{NET_MSG_SCRIPT_CUSTOMCHARACTER, 2, 1, "guard_brain", ""});
  EXPECT_EQ(termCharacter(walk), m_pHero);
  Dispatch(NetMsgScriptHomePoint_t{NET_MSG_SCRIPT_SETHOMEPOINT, 2, "barracks"});
  EXPECT_EQ(m_pGuard->m_Home.x, 5.0f);
  EXPECT_EQ(m_pGuard->m_Home.z, 7.0f);
}
}  // namespace
