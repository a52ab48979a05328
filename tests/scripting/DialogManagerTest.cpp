// DialogManagerTest.cpp -- dialogues played from ".dmb" files through the client's dialogue
// manager: begins and ends between the same characters, the start delay, phrases with and without
// a speaker, choices by key, click and close, decisions, unreadable files, hooks that queue or
// clear dialogues, and the seeds and demo dialogue as the generator makes them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "characters/NPC.h"
#include "characters/Party.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "core/ModuleQrnConfig.h"
#include "core/StateMachine.h"
#include "characters/ObjectIdTables.h"
#include "net/GameClient.h"
#include "net/GameNetScriptMessages.h"
#include "net/ModuleGameNet.h"
#include "net/NetLink.h"
#include "net/NetLog.h"
#include "rpg/rpgCharacterInfo.h"
#include "scripting/ClientDialogManager.h"
#include "scripting/DialogStates.h"
#include "tests/TestSupport.h"
#include "tests/ai/TestBrain.h"
#include "tools/DialogFiles.h"

namespace {
// A window that keeps every line.
class RecordingWindow_c : public DialogWindow_i {
 public:
  // Counts hiding calls as well as showing ones, so a count of 0 proves that the manager never
  // touched the window at all.
  void Show(bool visible) override {
    m_bShown = visible;
    ++m_iShows;
  }
  bool IsShown() const override { return m_bShown; }
  void AddText(const char* line) override { m_Text.push_back(line); }
  void ClearChoices() override { m_Choices.clear(); }
  void AddChoice(const char* line) override { m_Choices.push_back(line); }
  int32_t GetChoiceSelected() const override { return m_iSelected; }
  void SetChoiceSelected(int32_t index) override { m_iSelected = index; }
  int32_t GetChoiceMode() const override { return m_iMode; }
  void SetChoiceMode(int32_t mode) override { m_iMode = mode; }

  bool m_bShown = false;
  int m_iShows = 0;
  std::vector<std::string> m_Text;
  std::vector<std::string> m_Choices;
  // Zero-based index of the clicked line; -1 means no selection.
  int32_t m_iSelected = -1;
  int32_t m_iMode = DIALOG_CHOICE_WAITING;
};

// The engine clock in seconds as the manager sees it through Now(). Time moves only when a test
// moves it, so frame counts are exact.
double g_dNow = 0.0;
std::vector<uint16_t> g_Keys;
double Now() { return g_dNow; }
// Hands the manager a zero-terminated copy of g_Keys. The static vector keeps the returned pointer
// valid until the next call; with no keys the list is just the terminator.
const uint16_t* Keys() {
  static std::vector<uint16_t> frame;
  frame = g_Keys;
  frame.push_back(0);
  return frame.data();
}

// What the manager told its owner, as text: "begin name", "step name", "end name result".
std::vector<std::string> Events(const ClientDialogManager_c& manager, bool steps = false) {
  std::vector<std::string> out;
  for (const DialogEvent_t& event : manager.m_Events) {
    if (event.m_iKind == DIALOG_EVENT_STEP && !steps) continue;
    // Indexed by m_iKind, so the order of these words must follow the values of the begin, step
    // and end event kinds.
    const char* kinds[] = {"begin ", "step ", "end "};
    std::string line = kinds[event.m_iKind] + std::string(event.m_szName.Get());
    // Only an end carries a result in the text, for example "end loop 5"; a dialogue that ends
    // without one reads "end name -1".
    if (event.m_iKind == DIALOG_EVENT_END) line += " " + std::to_string(event.m_iResult);
    out.push_back(line);
  }
  return out;
}

// Gives each test its own media directory holding the dialogue seeds, a recording window and a
// manager driven by a hand-moved clock. The settings and pointers it changes are global, so SetUp
// saves or installs them and TearDown puts them back; a new global needs the same pairing.
class DialogManagerTest : public testing::Test {
 protected:
  void SetUp() override {
    // The run number gives each test a new directory, so files written by one test are not found
    // by the next.
    m_sMedia = test::ScratchDir() + "/dialogs" + std::to_string(++s_iRun);
    ASSERT_TRUE(test::WriteFile(m_sMedia + "/readme.txt", ""));
    FileSystemClear();
    ASSERT_TRUE(FileAddSearchPath(m_sMedia.c_str(), true, false));
    for (const DialogSeed_t& seed : DialogSeeds())
      Add(seed.m_sName, std::string(seed.m_Bytes.begin(), seed.m_Bytes.end()));
    m_fShowTime = g_EngineSettings.m_fClDialogShowTime;
    std::memcpy(m_szCharacter, g_EngineSettings.m_szClCharacter, sizeof(m_szCharacter));
    // Shorter than one 0.033 s frame, so a phrase is already over by the frame after the one that
    // said it.
    g_EngineSettings.m_fClDialogShowTime = 0.01f;
    // The choice test names its hero the same and expects "victor: " before each answer.
    std::strcpy(g_EngineSettings.m_szClCharacter, "victor");
    g_pDialogWindow = &m_Window;
    m_Dialogs.m_pfnNow = Now;
    m_Dialogs.m_pfnKeyEvents = Keys;
    g_dNow = 100.0;
    g_Keys.clear();
  }
  void TearDown() override {
    m_Dialogs.Clear();
    // The pointer leads into this fixture, which is destroyed after TearDown, so it must not
    // outlive it.
    g_pDialogWindow = nullptr;
    g_EngineSettings.m_fClDialogShowTime = m_fShowTime;
    std::memcpy(g_EngineSettings.m_szClCharacter, m_szCharacter, sizeof(m_szCharacter));
    FileSystemClear();
  }
  // Writes the bytes as a dialogue file and registers it, so that PlayDialog finds it by its bare
  // name. A failed ASSERT here leaves only this helper; the calling test goes on.
  void Add(const std::string& name, const std::string& bytes) {
    const std::string path = m_sMedia + "/" + name + ".dmb";
    ASSERT_TRUE(test::WriteFile(path, bytes));
    ASSERT_TRUE(FileRegister(path.c_str()));
  }
  // Takes ownership of the machine: it is turned into file bytes and deleted, so the caller must
  // not touch it afterwards. What the test then plays has been through writing and reading.
  void Add(const std::string& name, StateMachine_c* machine) {
    const std::vector<uint8_t> bytes = DialogFilesBytes(machine);
    delete machine;
    Add(name, std::string(bytes.begin(), bytes.end()));
  }
  // One frame of dt seconds on the engine clock, with the keys released in it.
  void Frame(double dt = 0.033, std::vector<uint16_t> keys = {}) {
    // The keys last for a single update. The clock moves before Update and by the same dt, so the
    // manager's two sources of time agree.
    g_Keys = std::move(keys);
    g_dNow += dt;
    m_Dialogs.Update(dt);
    g_Keys.clear();
  }
  // Frames until the window shows (the start delay), at most the given number.
  int FramesUntilShown(double dt = 0.033, int most = 100) {
    // Returns 0 if the window is already shown. It also stops when nothing is running any more, so
    // a dialogue that ends early does not use up all the frames; callers that need the window must
    // check it themselves.
    int frames = 0;
    while (!m_Window.m_bShown && frames < most && m_Dialogs.GetRunning()) {
      Frame(dt);
      ++frames;
    }
    return frames;
  }

  static inline int s_iRun = 0;
  std::string m_sMedia;
  float m_fShowTime = 0.0f;
  char m_szCharacter[kSettingTextSize] = {};
  RecordingWindow_c m_Window;
  ClientDialogManager_c m_Dialogs;
};

// Runs the same delay with short and long frames. Since a step counts for 0.033 s at most, a frame
// of 1.0 s brings the window no sooner: 30 steps make 0.99 s, 31 make 1.023 s. The first frame is
// run by hand, which leaves 30 for the helper.
TEST_F(DialogManagerTest, TheWindowShowsAfterASecondCountedInSteps33msAtMost) {
  for (double dt : {0.033, 1.0}) {
    SCOPED_TRACE(dt);
    // Assigning over the member keeps its address, so g_pDialogWindow still points at it.
    m_Window = RecordingWindow_c();
    m_Dialogs.PlayDialog(2, 1, "phrase");
    Frame(dt);
    EXPECT_EQ(Events(m_Dialogs), std::vector<std::string>{"begin phrase"});
    EXPECT_FALSE(m_Window.m_bShown);
    // 1.0 s in steps of at most 0.033 s: the 31st frame shows the window and says the phrase.
    EXPECT_EQ(FramesUntilShown(dt), 30);
    EXPECT_EQ(m_Window.m_Text, std::vector<std::string>{DIALOG_LINE_COLOR "A line without a speaker"});
    m_Dialogs.Clear();
    // Events pile up until freed; the second round would otherwise find those of the first before
    // its own "begin phrase".
    m_Dialogs.m_Events.Free();
  }
}

// Queues two dialogues between 2 and 1, then one between 3 and 1. The first pair counts as one
// conversation: it begins under the name "phrase" and ends under the name "loop" with that
// dialogue's result. The change of participants brings the next begin.
TEST_F(DialogManagerTest, EqualParticipantsShareOneBeginAndOneEnd) {
  m_Dialogs.PlayDialog(2, 1, "phrase");
  m_Dialogs.PlayDialog(2, 1, "loop");
  m_Dialogs.PlayDialog(3, 1, "phrase");
  FramesUntilShown();
  for (int i = 0; i < 10; ++i) Frame();  // the phrase's 0.01 s pass: the dialogue ends
  // The window closes between two dialogues even when the participants stay the same.
  EXPECT_FALSE(m_Window.m_bShown);
  ASSERT_EQ(m_Dialogs.m_Queue.Count(), 2);
  // The next dialogue began in the same frame, unannounced, and waits for its start delay.
  EXPECT_STREQ(m_Dialogs.GetRunning()->m_szName.Get(), "loop");
  EXPECT_TRUE(m_Dialogs.GetRunning()->m_bBegun);
  FramesUntilShown();
  Frame(0.033, {3});  // "Stop"
  Frame();            // the end state writes the result
  FramesUntilShown();
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_EQ(Events(m_Dialogs),
            (std::vector<std::string>{"begin phrase", "end loop 5", "begin phrase", "end phrase 3"}));
  EXPECT_EQ(m_Dialogs.m_Queue.Count(), 0);
}

// The text splits at its first colon, which stays with the speaker: "a:b:c" gives "a:" and "b:c".
// Without a colon the whole text takes the line colour, and a lone ":" leaves an empty line after
// the speaker.
TEST_F(DialogManagerTest, APhraseShowsItsSpeakerInTheSpeakerColourAndPassesOnTime) {
  const struct {
    const char* m_pText;
    std::string m_sLine;
  } cases[] = {
      {"Smith: Hello there", DIALOG_SPEAKER_COLOR "Smith:" DIALOG_LINE_COLOR " Hello there"},
      {"No speaker here", DIALOG_LINE_COLOR "No speaker here"},
      {"a:b:c", DIALOG_SPEAKER_COLOR "a:" DIALOG_LINE_COLOR "b:c"},
      {":", DIALOG_SPEAKER_COLOR ":" DIALOG_LINE_COLOR ""},
  };
  int file = 0;
  for (const auto& each : cases) {
    SCOPED_TRACE(each.m_pText);
    // Each case needs a name of its own, because all the files stay registered until TearDown.
    const std::string name = "said" + std::to_string(++file);
    auto* machine = new StateMachine_c;
    auto* phrase = new DialogPhraseState_c;
    std::strcpy(phrase->m_szText, each.m_pText);
    machine->AddState(phrase);
    machine->SetInitialState(phrase);
    Add(name, machine);
    m_Window = RecordingWindow_c();
    m_Dialogs.PlayDialog(2, 1, name.c_str());
    FramesUntilShown();
    EXPECT_EQ(m_Window.m_Text, std::vector<std::string>{each.m_sLine});
    m_Dialogs.Clear();
  }
  // A text of 4095 characters with a speaker comes out cut at 4095.
  auto* machine = new StateMachine_c;
  auto* phrase = new DialogPhraseState_c;
  // 6 characters of "Smith:" and 4089 of filler make 4095; with the terminator, m_szText must hold
  // 4096. The colour codes added on output push the line past that length, which forces the cut.
  std::string text = "Smith:" + std::string(4089, 'x');
  std::strcpy(phrase->m_szText, text.c_str());
  machine->AddState(phrase);
  machine->SetInitialState(phrase);
  Add("long", machine);
  m_Window = RecordingWindow_c();
  m_Dialogs.PlayDialog(2, 1, "long");
  FramesUntilShown();
  ASSERT_EQ(m_Window.m_Text.size(), 1u);
  EXPECT_EQ(m_Window.m_Text[0].size(), 4095u);
}

TEST_F(DialogManagerTest, WithoutAShowTimeAPhraseStaysSeventyFiveMillisecondsACharacterUnlessSkipped) {
  // With 0 the time follows the length of the text: 40 characters at 0.075 s make the 3 s used
  // below.
  g_EngineSettings.m_fClDialogShowTime = 0.0f;
  auto* machine = new StateMachine_c;
  auto* first = new DialogPhraseState_c;
  auto* second = new DialogPhraseState_c;
  std::strcpy(first->m_szText, std::string(40, 'a').c_str());  // 3 s
  std::strcpy(second->m_szText, std::string(40, 'b').c_str());
  first->m_pNext = second;
  machine->AddState(first);
  machine->AddState(second);
  machine->SetInitialState(first);
  Add("slow", machine);
  m_Dialogs.PlayDialog(2, 1, "slow");
  FramesUntilShown();
  ASSERT_EQ(m_Window.m_Text.size(), 1u);
  // The long frame counts in full here, unlike in the start delay. Were it held to 0.033 s, the
  // second phrase could not appear by the end of the frames below.
  Frame(2.9);
  Frame();  // 2.933 s
  EXPECT_EQ(m_Window.m_Text.size(), 1u);
  Frame(0.1);  // past 3 s: the first phrase ends and the second begins a frame later
  Frame();
  EXPECT_EQ(m_Window.m_Text.size(), 2u);
  // Key code 1 released skips the second at once; key code 1 pressed does not.
  Frame(0.033, {0x8001});
  EXPECT_TRUE(m_Dialogs.GetRunning());
  Frame(0.033, {1});
  // The second phrase has no successor, so skipping it ends the whole dialogue.
  EXPECT_EQ(m_Dialogs.GetRunning(), nullptr);
}

TEST_F(DialogManagerTest, AChoiceTakesANumberKeyAClickOrAClose) {
  // The id must match the second participant given to PlayDialog below, and the name the one set
  // in SetUp.
  auto* hero = new NPC_c(7, "victor");
  hero->m_pRpgData = new rpgCharacterInfo_c;
  PartyAdd(hero);
  struct Case_t {
    const char* m_pName;
    std::vector<uint16_t> m_Keys;
    int32_t m_iMode, m_iSelected;
    const char* m_pAnswer;  // null: no answer
    const char* m_pNext;    // the line said next, null when the dialogue ended
  };
  const Case_t cases[] = {
      {"key 2 takes the second", {3}, DIALOG_CHOICE_WAITING, -1, "Have you any work for me?", nullptr},
      {"key 5 is past the lines", {6}, DIALOG_CHOICE_WAITING, -1, nullptr, nullptr},
      {"a pressed key is no answer", {0x8003}, DIALOG_CHOICE_WAITING, -1, nullptr, nullptr},
      {"key 3, before a click", {4, 2}, DIALOG_CHOICE_CLICKED, 0, "Farewell.", "Safe roads."},
      {"a click on the first", {}, DIALOG_CHOICE_CLICKED, 0, "What do you forge?", "Blades"},
      {"a click past the lines", {}, DIALOG_CHOICE_CLICKED, 3, nullptr, nullptr},
      {"key 5, then the click", {6}, DIALOG_CHOICE_CLICKED, 2, "Farewell.", "Safe roads."},
  };
  for (const Case_t& each : cases) {
    SCOPED_TRACE(each.m_pName);
    m_Window = RecordingWindow_c();
    m_Dialogs.PlayDialog(2, 7, "demo");
    FramesUntilShown();
    for (int i = 0; i < 3; ++i) Frame();  // the greeting passes, the question is offered
    ASSERT_EQ(m_Window.m_Choices, (std::vector<std::string>{"1. What do you forge?",
                                                            "2. Have you any work for me?", "3. Farewell."}));
    EXPECT_EQ(m_Window.m_iMode, DIALOG_CHOICE_WAITING);
    EXPECT_EQ(m_Window.m_iSelected, -1);
    // Plays the part of the user interface: the manager reads mode and selection from the window
    // in the next update.
    m_Window.m_iMode = each.m_iMode;
    m_Window.m_iSelected = each.m_iSelected;
    Frame(0.033, each.m_Keys);
    if (!each.m_pAnswer) {
      // Without an answer nothing moves: the greeting is still the only text and all three lines
      // stay on offer.
      EXPECT_EQ(m_Window.m_Text.size(), 1u);
      EXPECT_EQ(m_Window.m_Choices.size(), 3u);
      m_Dialogs.Clear();
      continue;
    }
    ASSERT_EQ(m_Window.m_Text.size(), 2u);
    EXPECT_EQ(m_Window.m_Text[1],
              DIALOG_SPEAKER_COLOR "victor: " DIALOG_ANSWER_COLOR + std::string(each.m_pAnswer));
    EXPECT_TRUE(m_Window.m_Choices.empty());
    // Mode and selection are reset with the answer, so one click cannot also answer a later
    // question.
    EXPECT_EQ(m_Window.m_iMode, DIALOG_CHOICE_WAITING);
    EXPECT_EQ(m_Window.m_iSelected, -1);
    Frame();
    if (each.m_pNext) {
      ASSERT_EQ(m_Window.m_Text.size(), 3u);
      EXPECT_NE(m_Window.m_Text[2].find(each.m_pNext), std::string::npos) << m_Window.m_Text[2];
    }
    m_Dialogs.Clear();
  }
  // Closing the window ends the dialogue without a result.
  m_Dialogs.m_Events.Free();
  m_Window = RecordingWindow_c();
  m_Dialogs.PlayDialog(2, 7, "demo");
  FramesUntilShown();
  for (int i = 0; i < 3; ++i) Frame();
  m_Window.m_iMode = DIALOG_CHOICE_CLOSED;
  Frame();
  EXPECT_EQ(Events(m_Dialogs), (std::vector<std::string>{"begin demo", "end demo -1"}));
  EXPECT_FALSE(m_Window.m_bShown);
  // The hero leaves the party before its reference is given up, so the party does not keep a
  // pointer to it.
  PartyRemove(hero);
  hero->Release();
}

// Lines may outnumber successors. The third line has none, so choosing it is no error but ends the
// dialogue with -1, as when there is no result.
TEST_F(DialogManagerTest, AnAnswerWithoutASuccessorEndsTheDialogue) {
  // The "decision" seed offers three lines over one successor.
  m_Dialogs.PlayDialog(2, 1, "decision");
  FramesUntilShown();
  Frame();
  ASSERT_EQ(m_Window.m_Choices.size(), 3u);
  Frame(0.033, {4});  // "3. MARK"
  EXPECT_EQ(m_Dialogs.GetRunning(), nullptr);
  EXPECT_EQ(Events(m_Dialogs), (std::vector<std::string>{"begin decision", "end decision -1"}));
}

// Answers reach the state in two ways with different numbers. Through OnDecision 1 means yes, 0
// means no, and 7 ends without a result. Written straight into the request, 0, 2 and 9 keep it
// waiting, 4 gives the no result 0, and 1 ends with -1.
TEST_F(DialogManagerTest, ADecisionWaitsForItsAnswer) {
  const struct {
    std::vector<int32_t> m_Answers;   // the server's answers, through the owner
    std::vector<int32_t> m_Requests;  // written straight into the request
    int32_t m_iResult;                // -2: still running
  } cases[] = {
      {{1}, {}, 1},         // yes
      {{0}, {}, 0},         // no
      {{7}, {}, -1},        // anything else: no answer, the dialogue ends
      {{}, {0, 2, 9}, -2},  // 0, 2 and others keep waiting
      {{}, {0, 4}, 0},      // the no state after waiting
      {{}, {1}, -1},
  };
  for (const auto& each : cases) {
    m_Dialogs.m_Events.Free();
    m_Window = RecordingWindow_c();
    m_Dialogs.PlayDialog(2, 1, "decision");
    FramesUntilShown();
    Frame();
    Frame(0.033, {2});  // "1. One": the decision
    Frame();
    // The client's manager asks the server once: the pending request returns to 0 and the state
    // waits for the answer.
    ASSERT_EQ(m_Dialogs.GetDecisionRequest(), 0);
    for (int32_t answer : each.m_Answers) m_Dialogs.OnDecision(answer);
    for (int32_t request : each.m_Requests) {
      m_Dialogs.SetDecisionRequest(request);
      Frame();
      // Each request but the last must leave the dialogue running; the outcome of the last is
      // judged by m_iResult below.
      if (request != each.m_Requests.back()) {
        EXPECT_TRUE(m_Dialogs.GetRunning()) << request;
      }
    }
    // The state passes on its answer and the end state writes the result in separate updates, so a
    // few frames are needed before the queue is empty.
    for (int i = 0; i < 3; ++i) Frame();
    if (each.m_iResult == -2) {
      ASSERT_TRUE(m_Dialogs.GetRunning());
      m_Dialogs.Clear();
      continue;
    }
    EXPECT_EQ(m_Dialogs.GetRunning(), nullptr);
    EXPECT_EQ(Events(m_Dialogs),
              (std::vector<std::string>{"begin decision", "end decision " + std::to_string(each.m_iResult)}));
  }
}

// An unreadable file still gives its begin and its end, both in the first frame without the start
// delay, so an owner waiting for the end is not left hanging. A name with no file behaves the
// same.
TEST_F(DialogManagerTest, EachSeedIsReadAsMadeAndAnUnreadableFileEndsAtOnce) {
  for (const DialogSeed_t& seed : DialogSeeds()) {
    SCOPED_TRACE(seed.m_sName);
    StateMachine_c* machine = DialogMachineLoad(seed.m_sName.c_str());
    EXPECT_EQ(machine != nullptr, seed.m_bReadable);
    // Null for an unreadable seed, which delete accepts.
    delete machine;
    if (seed.m_bReadable) continue;
    m_Dialogs.m_Events.Free();
    m_Window = RecordingWindow_c();
    m_Dialogs.PlayDialog(2, 1, seed.m_sName.c_str());
    Frame();
    EXPECT_EQ(Events(m_Dialogs),
              (std::vector<std::string>{"begin " + seed.m_sName, "end " + seed.m_sName + " -1"}));
    // Not even a hiding call may reach the window.
    EXPECT_EQ(m_Window.m_iShows, 0);
    EXPECT_EQ(m_Dialogs.m_Queue.Count(), 0);
  }
  m_Dialogs.m_Events.Free();
  m_Dialogs.PlayDialog(2, 1, "missing");
  Frame();
  EXPECT_EQ(Events(m_Dialogs), (std::vector<std::string>{"begin missing", "end missing -1"}));
}

TEST_F(DialogManagerTest, TheCorpusAndTheDemoDialogueReadAsTheGeneratorMadeThem) {
  // Object ids differ from run to run: the stored files are compared by what they read as.
  for (const DialogSeed_t& seed : DialogSeeds()) {
    SCOPED_TRACE(seed.m_sName);
    if (!seed.m_bInCorpus) continue;
    const std::string stored = test::ReadFile(test::DataPath("corpus/DialogFile/" + seed.m_sName + ".dmb"));
    ASSERT_FALSE(stored.empty());
    // The prefix keeps the stored copy apart from the seed of the same name that SetUp has already
    // added.
    Add("stored_" + seed.m_sName, stored);
    StateMachine_c* machine = DialogMachineLoad(("stored_" + seed.m_sName).c_str());
    EXPECT_EQ(machine != nullptr, seed.m_bReadable);
    delete machine;
  }
  Add("stored_demo_smith", test::ReadFile(std::string(MORQUIST_SOURCE_DIR) + "/media/demo_smith.dmb"));
  StateMachine_c* stored = DialogMachineLoad("stored_demo_smith");
  StateMachine_c* made = DialogFilesDemo();
  ASSERT_NE(stored, nullptr);
  ASSERT_EQ(stored->GetStateCount(), made->GetStateCount());
  for (int i = 0; i < made->GetStateCount(); ++i) {
    auto* a = dynamic_cast<DialogPhraseState_c*>(made->GetState(i));
    auto* b = dynamic_cast<DialogPhraseState_c*>(stored->GetState(i));
    // Both states must be phrases or both must not be. Texts are compared for phrases only; of
    // other states just the position in the machine is checked.
    ASSERT_EQ(a == nullptr, b == nullptr) << i;
    if (a) {
      EXPECT_STREQ(a->m_szText, b->m_szText);
    }
  }
  // The two machines hold different objects, so the initial states are compared by where they
  // stand in their own machine.
  EXPECT_EQ(stored->FindState(stored->GetInitialState()), made->FindState(made->GetInitialState()));
  delete stored;
  delete made;
}

// An owner whose hooks queue and clear dialogues.
class MeddlingOwner_c : public ClientDialogManager_c {
 public:
  // The base hook runs first because it needs the entry; after Clear() or the growing queue, entry
  // may dangle and must not be used. The queueing comes after the clearing, so the 20 new
  // dialogues survive it.
  void OnBegin(Dialog_t* entry) override {
    ClientDialogManager_c::OnBegin(entry);
    if (m_iClearAt == DIALOG_EVENT_BEGIN) Clear();
    // Once: the queue grows and moves under the entry that began.
    for (int i = 0; i < 20 && !m_bQueued; ++i) PlayDialog(9, 9, "phrase");
    m_bQueued = true;
  }
  void OnStep(Dialog_t* entry) override {
    ClientDialogManager_c::OnStep(entry);
    if (m_iClearAt == DIALOG_EVENT_STEP) Clear();
  }
  void OnEnd(Dialog_t* entry, int32_t result) override {
    ClientDialogManager_c::OnEnd(entry, result);
    if (m_iClearAt == DIALOG_EVENT_END) Clear();
    // Calls back into the manager from inside its own update, to show that this neither recurses
    // nor advances the queue.
    Update(0.033);  // does nothing while the manager updates
  }
  // -1 matches no event kind, so by default nothing is cleared.
  int32_t m_iClearAt = -1;
  bool m_bQueued = false;
};

// Clears at each of the three events in turn while dialogues are queued behind the running one.
// The main check is that the updates come through it; the limit of 200 frames keeps a queue that
// does not drain from hanging the test.
TEST_F(DialogManagerTest, HooksMayQueueAndClearDialogues) {
  for (int32_t at : {DIALOG_EVENT_BEGIN, DIALOG_EVENT_STEP, DIALOG_EVENT_END}) {
    SCOPED_TRACE(at);
    MeddlingOwner_c owner;
    owner.m_pfnNow = Now;
    owner.m_pfnKeyEvents = Keys;
    owner.m_iClearAt = at;
    owner.PlayDialog(2, 1, "phrase");
    owner.PlayDialog(2, 1, "cut");
    for (int i = 0; i < 200 && owner.m_Queue.Count(); ++i) {
      g_dNow += 0.033;
      owner.Update(0.033);
    }
    EXPECT_GE(owner.m_Events.Count(), 1);
  }
}
}  // namespace

namespace {
using Bytes = std::vector<uint8_t>;

// Builds the expected packet with the game's own packing, so a comparison covers each byte sent.
// Only the part up to m_iPosition is returned; the rest of the buffer is never written.
Bytes Packed(const void* record) {
  uint8_t packet[12000];
  GameNetBuffer_t buffer = GameNetWriteBuffer(NET_LOG_CLIENT, packet, sizeof(packet));
  EXPECT_TRUE(GameNetPackMessage(record, &buffer));
  return Bytes(packet, packet + buffer.m_iPosition);
}

// Drains what connection 0 has sent, one entry per packet, until Receive returns 0 or less. The
// packets are gone afterwards, so a call also serves to discard them.
std::vector<Bytes> AtServer() {
  std::vector<Bytes> packets;
  uint8_t buffer[12000];
  for (int32_t n; (n = g_pNetServer->Receive(0, buffer, sizeof(buffer))) > 0;)
    packets.emplace_back(buffer, buffer + n);
  return packets;
}
}  // namespace

// The client's manager tells the server of the decision once and of the end, also for characters
// it does not know, and raises the game client's dialogue flag while the dialogue runs; the
// characters it knows hear of the begin and the end.
TEST_F(DialogManagerTest, TheServerHearsTheDecisionOnceAndTheEndEvenOfUnknownCharacters) {
  ASSERT_TRUE(NetworkStartLocal());
  ASSERT_TRUE(GetModuleGameNet()->Init());
  g_GameClientHooks = {};
  CreateGameClient();
  GameClient_c* client = g_pGameClient;
  ASSERT_TRUE(client->ConnectToServer("hero"));
  ASSERT_EQ(g_pNetServer->Poll(0), 0);
  client->Pump();
  const Bytes welcome = {0, 1, 7, 'W', 'e', 'l', 'c', 'o', 'm', 'e'};
  ASSERT_TRUE(g_pNetServer->Send(0, welcome.data(), static_cast<int32_t>(welcome.size()), true));
  client->Pump();
  ASSERT_EQ(client->m_iConnectionState, GAME_CLIENT_LOGGED_IN);
  // Throws away the login traffic, so that the exact comparisons below see dialogue messages only.
  AtServer();

  EXPECT_FALSE(GameClientDialogRunning());
  m_Dialogs.PlayDialog(2, 1, "decision");  // neither character is known here
  FramesUntilShown();
  EXPECT_TRUE(GameClientDialogRunning());
  Frame();
  Frame(0.033, {2});  // "1. One": the decision
  for (int i = 0; i < 3; ++i) Frame();
  // Zeroed first, so that fields not set here do not carry stray values into the packed bytes.
  NetMsgDialogDecision_t ask = {};
  ask.m_uId = NET_MSG_DIALOG_DECISION;
  ask.m_iDecision = -1;
  std::snprintf(ask.m_szFunction, sizeof ask.m_szFunction, "has_key");
  ask.m_iCharacter = 2;
  ask.m_iAlternative = 1;
  // Sending waits for the client's pump; before it the server would find nothing.
  client->Pump();
  EXPECT_EQ(AtServer(), std::vector<Bytes>{Packed(&ask)}) << "asked once, though the state still waits";
  EXPECT_EQ(m_Dialogs.GetDecisionRequest(), 0);

  // Stands in for the server's reply. The 1 becomes the dialogue's result and returns to the
  // server as m_iValue.
  m_Dialogs.OnDecision(1);
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_EQ(m_Dialogs.GetRunning(), nullptr);
  NetMsgDialogFinished_t finished = {};
  finished.m_uId = NET_MSG_DIALOG_FINISHED;
  finished.m_iCharacter = 2;
  finished.m_iAlternative = 1;
  std::snprintf(finished.m_szDialog, sizeof finished.m_szDialog, "decision");
  finished.m_iValue = 1;
  client->Pump();
  EXPECT_EQ(AtServer(), std::vector<Bytes>{Packed(&finished)});
  EXPECT_FALSE(GameClientDialogRunning());

  client->Release();
  g_pGameClient = nullptr;
  // The client, its hooks and the network are global and must be gone before the next test; the
  // client is released while the module and the network are still up.
  g_GameClientHooks = {};
  GetModuleGameNet()->Shutdown();
  NetworkStop();
}

TEST_F(DialogManagerTest, TheTalkerAndTheListenerHearOfTheBeginAndTheEnd) {
  // Frees ids 1 and 2, which the characters below must get for PlayDialog(2, 1) to find them.
  ResetObjectIdTables();
  auto log = std::make_shared<test::BrainLog_t>();
  {
    test::TestBrain_c prototype("chat", 900, log, true, false);
    CharacterBrain_i* set[] = {&prototype};
    NPC_c listener(1, "smith"), talker(2, "guard");
    for (NPC_c* each : {&listener, &talker}) {
      ASSERT_TRUE(IdTableAddCharacter(each, NPC_c::IdOf(each)));
      each->SetBrains(set, 1, true, false);
      each->ActivateTopBrain();
    }
    // Drops what the brains logged while being set up, leaving only what the dialogue causes.
    log->m_Lines.clear();
    m_Dialogs.PlayDialog(2, 1, "phrase");
    FramesUntilShown();
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(m_Dialogs.GetRunning(), nullptr);
    const std::string begin = "notice " + std::to_string(BRAIN_EVENT_DIALOG_BEGIN) + " chat";
    const std::string end = "notice " + std::to_string(BRAIN_EVENT_DIALOG_END) + " chat";
    // One notice from each of the two brains; both share the prototype's name, so the lines read
    // alike and only their number tells.
    EXPECT_EQ(log->Count(begin), 2) << "the talker's and the listener's brains";
    EXPECT_EQ(log->Count(end), 2);
    // The tables still point at the two characters on the stack, so they are emptied before the
    // scope ends.
    ResetObjectIdTables();
  }
}
