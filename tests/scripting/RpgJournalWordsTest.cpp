// RpgJournalWordsTest.cpp -- the "Rpg" words of the player's journal, notes, dialogue states,
// exclamations and marks on a played map: what the server's journal and marks keep, which messages
// the player's client hears, the "quests" set fired before a state is set, and conclusions that
// count only a non-zero number.
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "net/FillingDialogs.h"
#include "net/GameNetScriptMessages.h"
#include "rpg/CharacterMarks.h"
#include "rpg/CharacterQuestTable.h"
#include "rpg/DialogList.h"
#include "rpg/QuestJournal.h"
#include "tests/TestSupport.h"
#include "tests/scripting/RpgWordsTestSupport.h"

namespace {
// Fills the quest, description, note, dialogue and character tables with a few known entries, then
// runs journal, note, exclamation and mark calls from Lua. Checks look at the hero's journal and
// marks on the server and at the ids and fields of the messages sent to the client. Most of these
// words act on the player's own character whichever one is passed, which is why some calls that
// must succeed pass the null character nobody. Heard, ToClient and Said empty what they read, so
// each read covers just the calls since the last one.
class RpgJournalWordsTest : public RpgWordsTest {
 protected:
  void SetUp() override {
    RpgWordsTest::SetUp();
    FileSystemClear();
    const std::string media = test::ScratchDir() + "/rpg_journal_words";
    // Exclamations look characters up in this table. The tests use 'stranger' as a name that is
    // not in it.
    ASSERT_TRUE(test::WriteFile(media + "/character_quest.csv",
                                "@head,CharacterLiteraryName\nold_smith,Brom\nmiller,Anna\n"));
    // The file and its search path have to be in place before CharacterQuestTableLoad looks for
    // it.
    ASSERT_TRUE(FileAddSearchPath(media.c_str(), false, false));
    CharacterQuestTableLoad();
    QuestName_t quest = {};
    quest.m_iIndex = 7;
    quest.m_szName = "lost_cow";
    ASSERT_TRUE(QuestNameAdd(quest));
    // The third column names the Lua function that decides the conclusion. cow_seen has none, and
    // no_such_function is left undefined on purpose, to cover the missing case.
    const struct {
      int32_t m_iIndex;
      const char* m_pszName;
      const char* m_pszFunction;
    } descriptions[] = {{3, "cow_found", "cow_is_home"}, {4, "cow_seen", ""}, {5, "cow_true", "says_true"},
                        {6, "cow_missing", "no_such_function"}, {8, "cow_broken", "breaks"}};
    for (const auto& d : descriptions) {
      QuestDescription_t description = {};
      description.m_iIndex = d.m_iIndex;
      description.m_szName = d.m_pszName;
      description.m_szConclusionFunc = d.m_pszFunction;
      ASSERT_TRUE(QuestDescriptionAdd(description));
    }
    AddNote("reward", 9);
    ASSERT_TRUE(DialogNameAdd(2, "dialogs_smith"));
    ASSERT_TRUE(FillingDialogAdd(11, "weather"));
    SetCharacter("hero", m_pHero);
    SetCharacter("nobody", nullptr);
    SetEndedCharacter();
    ToClient();
    Said();
  }
  void TearDown() override {
    // These tables lie outside the map, so they are emptied here before the base class takes the
    // map down.
    CharacterQuestTableFree();
    DialogListFree();
    FillingDialogsFree();
    FileSystemClear();
    RpgWordsTest::TearDown();
  }
  // Gives the ids in sending order and empties the queue, so a second call in a row returns
  // nothing.
  static std::vector<int> Heard() { return MessageIds(ToClient()); }
};

TEST_F(RpgJournalWordsTest, EachWordChecksItsArgumentsAndNeedsThePlayersCharacter) {
  // Row order matters: the first two need a hero without a journal, so they come before the
  // OpenQuest rows. The answer alone does not show failure, as CloseQuest, AddQuestDesc and an
  // unknown quest all give true. AddQuestDesc logs as SetQuestDesc and GetQuestState as
  // SetQuestState. The long NoteAdd row passes nine values after the flag, which is too many.
  const struct {
    const char* m_pszCall;
    const char* m_pszResult;
    const char* m_pszSaid;
  } cases[] = {
      // Before any quest is opened the player's character has no journal.
      {"Rpg.CloseQuest(hero, 'lost_cow')", "true", "Lua Error: Lua CloseQuest: no character or it has no quest journal"},
      {"Rpg.AddQuestDesc(hero, 'lost_cow', 'cow_seen')", "true",
       "Lua Error: Lua SetQuestDesc: no character or it has no quest journal"},
      {"Rpg.OpenQuest(hero)", "false", "Lua Error: Lua OpenQuest: args error"},
      {"Rpg.OpenQuest(hero, 'no_quest')", "true", "Lua Error: Lua OpenQuest: no xls record found for quest no_quest"},
      {"Rpg.QuestOpened(hero, 5)", "false", "Lua Error: Lua QuestOpened: args error"},
      {"Rpg.SetQuestDesc(hero, 'lost_cow')", "false", "Lua Error: Lua SetQuestDesc: args error"},
      {"Rpg.SetQuestState(hero, 'lost_cow', '2')", "false", "Lua Error: Lua SetQuestState: args error"},
      {"Rpg.GetQuestState(hero)", "0", "Lua Error: Lua SetQuestState: args error"},
      {"Rpg.IsQuestConclusioned(hero, 3)", "false", "Lua Error: Lua IsQuestConclusioned: args error"},
      {"Rpg.GetDialogState(hero, 'dialogs_nothing')", "-1",
       "Lua Error: Lua GetDialogState: no xls record found for dialog dialogs_nothing"},
      {"Rpg.NoteAdd(hero, 'reward')", "false", "Lua Error: Lua NoteAdd: args error"},
      {"Rpg.NoteAdd(hero, 'reward', true, 1, 2, 3, 4, 5, 6, 7, 8, 9)", "false", "Lua Error: Lua NoteAdd: args error"},
      {"Rpg.NoteAdd(hero, 'nothing', true)", "false", "Lua Error: Lua NoteAdd: note 'nothing' not found"},
      {"Rpg.PlayFillingDialog(hero)", "nil", "Lua Error: Lua PlayFillingDialog: args error"},
      {"Rpg.PlayFillingDialog(nobody, 'weather')", "nil", "Lua Error: Lua PlayFillingDialog: no character"},
      {"Rpg.SetExclamation(hero, 'old_smith', 'x')", "false", "Lua Error: Lua SetExclamation: error"},
      {"Rpg.ResetExclamation(hero)", "false", "Lua Error: Lua ResetExclamation: args error"},
      {"Rpg.GetExclamation(nobody, 'old_smith')", "0", "Lua Error: Lua GetExclamation: no player"},
      {"Rpg.GetExclamation(ghost, 'old_smith')", "0", "Lua Error: Lua GetExclamation: no player"},
      {"Rpg.PlayFillingDialog(ghost, 'weather')", "nil", "Lua Error: Lua PlayFillingDialog: no character"},
      {"Rpg.MarkCharacter(ghost, 'miller', 'ff0000')", "false", "Lua Error: Lua MarkCharacter: error"},
      {"Rpg.UnmarkCharacter(hero, 'stranger')", "false", "Lua Error: Lua UnmarkCharacter: error"},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> said = CallTwice(c.m_pszCall, c.m_pszResult);
    ASSERT_FALSE(said.empty()) << c.m_pszCall;
    // The call ran twice, so the list can hold several lines; the last one is compared.
    EXPECT_EQ(said.back(), c.m_pszSaid) << c.m_pszCall;
  }
}

TEST_F(RpgJournalWordsTest, AQuestOpensOnceTellsEachTimeAndClosesOnlyOnTheClients) {
  // A quest that is not in the journal reads as state 0, without needing a journal at all.
  ASSERT_TRUE(Run("before = Rpg.GetQuestState(hero, 'lost_cow') held = Rpg.QuestOpened(hero, 'lost_cow')"));
  EXPECT_EQ(Global("before"), "0");
  EXPECT_EQ(Global("held"), "false");
  // The second call finds the quest already there: the journal keeps one entry, but the client is
  // told both times.
  ASSERT_TRUE(Run("a = Rpg.OpenQuest(nobody, 'lost_cow') b = Rpg.OpenQuest(hero, 'lost_cow')"));
  EXPECT_EQ(Global("a"), "true") << "the journal is the player's, whoever is passed";
  ASSERT_NE(m_pHero->m_pJournal, nullptr);
  EXPECT_EQ(m_pHero->m_pJournal->m_Entries.Count(), 1);
  // Kept in a variable because reading empties the queue, and both the ids and the fields are
  // checked.
  const std::vector<Bytes> opened = ToClient();
  EXPECT_EQ(MessageIds(opened), (std::vector<int>{NET_MSG_QUEST_JOURNAL_OPEN, NET_MSG_QUEST_JOURNAL_OPEN}));
  NetMsgQuestJournal_t open;
  ASSERT_TRUE(Unpack(opened, NET_MSG_QUEST_JOURNAL_OPEN, &open));
  EXPECT_EQ(open.m_iCharacter, HeroId());
  EXPECT_EQ(open.m_iQuest, 7);
  EXPECT_EQ(open.m_dTime, Game()->m_Clock.m_dTime);
  // Opening alone puts the quest at state 1. SetQuestDesc then AddQuestDesc leave two descriptions
  // on the entry, and each sends its own message.
  ASSERT_TRUE(Run("s = Rpg.GetQuestState(hero, 'lost_cow') held = Rpg.QuestOpened(hero, 'lost_cow') "
                  "d = Rpg.SetQuestDesc(hero, 'lost_cow', 'cow_seen') e = Rpg.AddQuestDesc(hero, 'lost_cow', 'cow_found') "
                  "c = Rpg.CloseQuest(hero, 'lost_cow')"));
  EXPECT_EQ(Global("s"), "1");
  EXPECT_EQ(Global("held"), "true");
  EXPECT_EQ(m_pHero->m_pJournal->m_Entries[0]->m_Descriptions.Count(), 2);
  const std::vector<Bytes> rest = ToClient();
  EXPECT_EQ(MessageIds(rest), (std::vector<int>{NET_MSG_QUEST_JOURNAL_DESC, NET_MSG_QUEST_JOURNAL_DESC,
                                                NET_MSG_QUEST_JOURNAL_CLOSE}));
  NetMsgQuestJournalDesc_t description;
  // Unpack yields the first of the two description messages, the one from SetQuestDesc: cow_seen
  // has index 4, and m_bAdd is 0.
  ASSERT_TRUE(Unpack(rest, NET_MSG_QUEST_JOURNAL_DESC, &description));
  EXPECT_EQ(description.m_iDescription, 4);
  EXPECT_EQ(description.m_bAdd, 0);
  EXPECT_EQ(m_pHero->m_pJournal->m_Entries.Count(), 1) << "closing leaves the server's journal";
}

TEST_F(RpgJournalWordsTest, AStateFiresTheQuestsSetFirstAndIsSetOnlyForAHeldQuest) {
  // Opening creates the journal that the next step needs. Closing does not remove the entry, so
  // the journal is cleared by hand to get a quest that is not held.
  ASSERT_TRUE(Run("Rpg.OpenQuest(hero, 'lost_cow') Rpg.CloseQuest(hero, 'lost_cow')"));
  ToClient();
  // Not held: the set's function runs, its result is pushed, no state is told.
  QuestJournalClear(m_pHero->m_pJournal.get());
  // The function packs the state it sees and the value it receives into one number. Here the state
  // is 0 and 2.7 arrives as 2, so seen is 0 * 10 + 2 = 2.
  ASSERT_TRUE(Run("quests.lost_cow = function(s) seen = Rpg.GetQuestState(hero, 'lost_cow') * 10 + s end "
                  "r = Rpg.SetQuestState(hero, 'lost_cow', 2.7)"));
  EXPECT_EQ(Global("r"), "true");
  EXPECT_EQ(Global("seen"), "2");
  EXPECT_TRUE(Heard().empty());
  // Now the quest is held at state 1, and seen becomes 1 * 10 + 3 = 13. Had the state been set
  // before the function ran, it would be 33.
  ASSERT_TRUE(Run("Rpg.OpenQuest(hero, 'lost_cow') r = Rpg.SetQuestState(hero, 'lost_cow', 3) "
                  "s = Rpg.GetQuestState(hero, 'lost_cow')"));
  EXPECT_EQ(Global("seen"), "13") << "fired before the state is set";
  EXPECT_EQ(Global("s"), "3");
  EXPECT_EQ(Heard(), (std::vector<int>{NET_MSG_QUEST_JOURNAL_OPEN, NET_MSG_QUEST_JOURNAL_STATE}));
  // Without a function in the set the fire fails and the state is set all the same.
  ASSERT_TRUE(Run("quests.lost_cow = nil r = Rpg.SetQuestState(hero, 'lost_cow', 4) "
                  "s = Rpg.GetQuestState(hero, 'lost_cow')"));
  EXPECT_EQ(Global("r"), "false");
  EXPECT_EQ(Global("s"), "4");
}

TEST_F(RpgJournalWordsTest, AConclusionCountsOnlyANonZeroNumberAndAMissingFunctionGivesNoValue) {
  // Three kinds of outcome: a non-zero number, a boolean and a raised error. Only the number
  // counts as a conclusion; true does not, and the error is turned into false.
  ASSERT_TRUE(Run("function cow_is_home() return 1 end function says_true() return true end "
                  "function breaks() error('broken') end"));
  const struct {
    const char* m_pszDescription;
    const char* m_pszCount;
    const char* m_pszResult;
  } cases[] = {{"cow_found", "1", "true"},  {"cow_true", "1", "false"},  {"cow_broken", "1", "false"},
               {"cow_seen", "1", "false"},  {"no_description", "1", "false"}, {"cow_missing", "0", "nil"}};
  for (const auto& c : cases) {
    // A call that returns nothing also leaves nil in r, so select('#') counts the results to tell
    // no value from a nil one. It is 0 just for cow_missing, whose function is named but not
    // defined.
    ASSERT_TRUE(Run(std::string("n = select('#', Rpg.IsQuestConclusioned(hero, '") + c.m_pszDescription +
                    "')) r = Rpg.IsQuestConclusioned(hero, '" + c.m_pszDescription + "')"));
    EXPECT_EQ(Global("n"), c.m_pszCount) << c.m_pszDescription;
    EXPECT_EQ(Global("r"), c.m_pszResult) << c.m_pszDescription;
  }
  // The state is read from the Lua table dialogs under the dialogue's name, so setting the field
  // there is enough.
  ASSERT_TRUE(Run("dialogs.dialogs_smith = 4 d = Rpg.GetDialogState(hero, 'dialogs_smith')"));
  EXPECT_EQ(Global("d"), "4");
}

TEST_F(RpgJournalWordsTest, ANoteGoesToThePlayersClientWithItsValuesWhileThereIsAWorld) {
  m_pHero->AllocLookupTables();
  // The values follow the flag: 3.9 is cut to 3, an item name becomes its number in the table, and
  // a negative number goes through unchanged.
  ASSERT_TRUE(Run("a = Rpg.NoteAdd(nobody, 'reward', false, 3.9, 'sword', -2)"));
  EXPECT_EQ(Global("a"), "true");
  NetMsgPlayerNoteAdd_t note;
  ASSERT_TRUE(Unpack(ToClient(), NET_MSG_PLAYER_NOTEADD, &note));
  EXPECT_EQ(note.m_iNote, 9);
  // Asserted because the array entries below mean something only up to this count.
  ASSERT_EQ(note.m_iArgumentCount, 3);
  EXPECT_EQ(note.m_aiArguments[0], 3);
  EXPECT_EQ(note.m_aiArguments[1], 2) << "the item's row";
  EXPECT_EQ(note.m_aiArguments[2], -2);
  // An unknown item name and a Lua table both count as wrong arguments, so no note goes out for
  // either.
  ASSERT_TRUE(Run("b = Rpg.NoteAdd(hero, 'reward', true, 'no_such_item') c = Rpg.NoteAdd(hero, 'reward', true, {})"));
  EXPECT_EQ(Global("b"), "false");
  EXPECT_EQ(Global("c"), "false");
  EXPECT_EQ(Said(), (std::vector<std::string>{"Lua Error: Lua NoteAdd: args error", "Lua Error: Lua NoteAdd: args error"}));
  // Without a world the arguments are still fine, so the text names the missing context. The empty
  // queue below also covers the two refused calls above.
  m_pScripts->SetCurrentWorld(-1);
  ASSERT_TRUE(Run("d = Rpg.NoteAdd(hero, 'reward', true, 1)"));
  EXPECT_EQ(Global("d"), "false");
  EXPECT_EQ(Said().back(), "Lua Error: Lua NoteAdd: adding note 'reward' when no world context is set");
  EXPECT_TRUE(Heard().empty());
}

TEST_F(RpgJournalWordsTest, ExclamationsAreToldOnlyWhenTheyChange) {
  m_pHero->m_pMarks.reset();  // a character made with its tables: none here
  // 0 means that there is nothing to look in, or that the character is unknown; a known character
  // without an exclamation gives -1, as the first step below shows.
  ASSERT_TRUE(Run("none = Rpg.GetExclamation(hero, 'old_smith')"));
  EXPECT_EQ(Global("none"), "0") << "no quest information";
  m_pHero->AllocLookupTables();
  // The steps build on each other, and m_pszValue is old_smith's value after the step. 'Old_Smith'
  // finds the same character, so case is ignored, and 2.5 is cut to 2. Setting 2 again changes
  // nothing and sends nothing, and so does a second reset.
  const struct {
    const char* m_pszCall;
    const char* m_pszResult;
    std::vector<int> m_Heard;
    const char* m_pszValue;
  } steps[] = {
      {"Rpg.GetExclamation(hero, 'old_smith')", "-1", {}, "-1"},
      {"Rpg.GetExclamation(hero, 'stranger')", "0", {}, "-1"},
      {"Rpg.SetExclamation(nobody, 'Old_Smith', 2.5)", "true", {NET_MSG_SET_EXCLAMATION}, "2"},
      {"Rpg.SetExclamation(hero, 'old_smith', 2)", "true", {}, "2"},
      {"Rpg.ResetExclamation(hero, 'old_smith')", "true", {NET_MSG_RESET_EXCLAMATION}, "-1"},
      {"Rpg.ResetExclamation(hero, 'old_smith')", "true", {}, "-1"},
  };
  for (const auto& s : steps) {
    // Reading v in the same script is harmless to the message check, because GetExclamation sends
    // nothing.
    ASSERT_TRUE(Run(std::string("r = ") + s.m_pszCall + " v = Rpg.GetExclamation(hero, 'old_smith')"));
    EXPECT_EQ(Global("r"), s.m_pszResult) << s.m_pszCall;
    EXPECT_EQ(Heard(), s.m_Heard) << s.m_pszCall;
    EXPECT_EQ(Global("v"), s.m_pszValue) << s.m_pszCall;
  }
  ASSERT_TRUE(Run("r = Rpg.ResetExclamation(hero, 'stranger')"));
  EXPECT_EQ(Said().back(), "Lua Error: Lua ResetExclamation: character [ stranger ], isn't found in characters table");
}

TEST_F(RpgJournalWordsTest, MarksKeepTheirRecordsAtColourZeroAndColoursAreOpaque) {
  m_pHero->AllocLookupTables();
  // Taken after AllocLookupTables, which provides the marks.
  CharacterMarks_c* marks = m_pHero->m_pMarks.get();
  // Six hex digits give red, green and blue, and the top byte is filled with FF: 'ff0000' becomes
  // 0xFFFF0000.
  ASSERT_TRUE(Run("a = Rpg.MarkCharacter(hero, 'miller', 'ff0000') b = Rpg.MarkPlace(nobody, 'well', '00ff00')"));
  EXPECT_EQ(Global("a"), "true");
  EXPECT_EQ(Global("b"), "true");
  ASSERT_NE(CharacterMarksFind(marks, "miller"), nullptr);
  EXPECT_EQ(CharacterMarksFind(marks, "miller")->m_uColour, 0xFFFF0000u);
  ASSERT_NE(PlaceMarkFind(marks, "well"), nullptr);
  EXPECT_EQ(PlaceMarkFind(marks, "well")->m_uColour, 0xFF00FF00u);
  EXPECT_EQ(Heard(), (std::vector<int>{NET_MSG_MARK_CHARACTER, NET_MSG_MARK_PLACE}));
  // Unmarking sets the colour to 0 and keeps the record, so a caller has to look at the colour,
  // not at whether a record is found, to know if something is marked.
  ASSERT_TRUE(Run("a = Rpg.UnmarkCharacter(hero, 'miller') b = Rpg.UnmarkPlace(hero, 'well')"));
  EXPECT_EQ(Global("a"), "true");
  EXPECT_EQ(Global("b"), "true");
  ASSERT_NE(PlaceMarkFind(marks, "well"), nullptr) << "the record stays";
  EXPECT_EQ(PlaceMarkFind(marks, "well")->m_uColour, 0u);
  EXPECT_EQ(CharacterMarksFind(marks, "miller")->m_uColour, 0u);
  EXPECT_EQ(Heard(), (std::vector<int>{NET_MSG_UNMARK_CHARACTER, NET_MSG_UNMARK_PLACE}));

  // A string gets the opaque top byte. The short 'abcd' is logged as bad, yet its value is still
  // stored, as 0xFF00ABCD. A number is rounded and stored as it is: 65280.6 becomes 65281, or
  // 0x0000FF01, with no opaque byte added.
  const struct {
    const char* m_pszColour;
    uint32_t m_uValue;
    bool m_bBad;
  } colours[] = {{"'00FF00'", 0xFF00FF00u, false}, {"'abcd'", 0xFF00ABCDu, true}, {"65280.6", 65281u, false}};
  for (const auto& c : colours) {
    // Empties the log first, so the front line checked below comes from this row's call.
    Said();
    ASSERT_TRUE(Run(std::string("n = select('#', Rpg.CharacterColor(hero, ") + c.m_pszColour + "))"));
    EXPECT_EQ(Global("n"), "1");
    EXPECT_EQ(m_pHero->m_uScriptColour, c.m_uValue) << c.m_pszColour;
    const std::vector<std::string> said = Said();
    // Compares two booleans, so a good colour fails the check if the line appears and a bad one
    // fails if it doesn't.
    EXPECT_EQ(!said.empty() && said.front() == "Lua CharacterColor: error - bad color parameter", c.m_bBad)
        << c.m_pszColour;
  }
  // Unlike the mark words, this one colours the character it is given, so a null one fails with
  // two log lines.
  ASSERT_TRUE(Run("Rpg.CharacterColor(nobody, '00FF00')"));
  EXPECT_EQ(Said(), (std::vector<std::string>{"Lua CharacterColor: no character", "Lua CharacterColor error"}));
}
}  // namespace
