// ScriptSaveTest.cpp -- saving and loading a script state: what comes back, and only that.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "core/LuaMetaTable.h"
#include "core/Serializer.h"
#include "tests/TestSupport.h"
#include "tests/core/ScriptTestSupport.h"

namespace {

// A demon of the game's kind: its own factory writes the base fields and one of its own.
class TestDemon : public Demon_c {
 public:
  bool Fire(ScriptSystem_c* system) override { return true; }
  // Defined out of the class, below the factory object: it returns that object's address, and the
  // factory in turn needs the complete class.
  Serializer_c* GetSerializer() override;
  // Tells the two demons of a test apart once they have been loaded.
  uint32_t m_uTag = 0;
};

// One body serves saving and loading, so the order of its three transfers is the layout in the
// stream. Moving one changes the format, and a label that does not match ends the program on
// reading.
void TestDemonBody(Serializeable_c& stream, TestDemon*& demon) {
  stream.TransferLabel("TestDemon_c");
  demon->TransferBase(stream);
  stream.TransferValue(demon->m_uTag);
}
SerializerInstance_c<TestDemon> g_TestDemonSerializer("TestDemon_c", TestDemonBody);
Serializer_c* TestDemon::GetSerializer() { return &g_TestDemonSerializer; }

// A handler of the engine without a factory: it is not saved.
class UnsavedHandler : public EventHandler_c {
 public:
  // Listens to the same event as the handler of quest.lua. Were it saved, a load would bring back
  // three handlers and not two.
  UnsavedHandler() : EventHandler_c("door", kScriptEventKind) {}
  bool Run(const ScriptEvent_s& event, const LuaFuncArgs_c* arguments) override { return true; }
};

// Only the address matters. Saving and loading both register it at the same place of the stream,
// so the id stored for it leads back to this very object.
char g_SavedObject;    // an object the save carries
char g_OutsideObject;  // one it does not

// Gives each test a fresh scratch folder with two scripts and a place for the saved state. A test
// fills one script system, passes it through Save, and loads the file into a second system that
// has run nothing yet.
class ScriptSaveTest : public testing::Test {
 protected:
  void SetUp() override {
    FileSystemClear();
    m_Root = test::ScratchDir() + "/ScriptSave";
    // A state left by an earlier test would otherwise let a load succeed on old bytes.
    std::filesystem::remove_all(m_Root);
    // Running this file has effects of its own: it sets three globals and adds a handler. A load
    // that runs it again must therefore put the saved values over the fresh ones and must not end
    // up with the handler twice.
    ASSERT_TRUE(test::WriteFile(m_Root + "/media/quest.lua",
                                "runs = (runs or 0) + 1 greeting = 'hi' stage = 1\n"
                                "function on_door() end\nGame.SetEventHandler('door', 'on_door')\n"));
    ASSERT_TRUE(test::WriteFile(m_Root + "/media/tools.lua", "function tool() return 'tool' end"));
    // With the folder as a search path, scripts go by their bare names, and those are the names
    // the loaded system reports.
    ASSERT_TRUE(FileAddSearchPath((m_Root + "/media").c_str(), true, false));
    m_Path = m_Root + "/state.sav";
  }
  void TearDown() override { FileSystemClear(); }

  // The ASSERT macros need a void function and return only from it, so a failure here is recorded
  // but does not stop the calling test.
  void Save(ScriptSystem_c& system) {
    Writeable_c out(m_Path.c_str(), 0x10000);
    ASSERT_TRUE(out.Open());
    SerializerTransferRegistry(out, false);
    // Comes before the state, because a script global that points to an object can be saved only
    // as the id of an object already registered.
    SerializerTransferRegistered(out, &g_SavedObject);
    system.TransferState(out);
    ASSERT_FALSE(out.HasError());
    ASSERT_TRUE(out.Close());
  }
  // Returns false both for a file that does not open and for a stream that breaks on the way. It
  // uses no assertions, so tests of damaged files can expect the failure.
  bool Load(ScriptSystem_c& system) {
    Readable_c in(FileOpenPath(m_Path.c_str()), 0x10000);
    if (!in.Open()) return false;
    // These three transfers must match those of Save in kind and order, as ids and labels are read
    // back in sequence.
    SerializerTransferRegistry(in, false);
    SerializerTransferRegistered(in, &g_SavedObject);
    system.TransferState(in);
    bool ok = !in.HasError();
    in.Close();
    return ok;
  }

  std::string m_Root;
  std::string m_Path;
  // As a member it is built before SetUp runs, so warnings raised there count as well.
  test::WarningCatcher m_Warnings;
};

TEST_F(ScriptSaveTest, ALoadedStateKeepsItsTextsIntegersBooleansAndObjectsOnly) {
  test::RecordingScriptSystem saved;
  ASSERT_TRUE(saved.RunFile("quest.lua"));
  ASSERT_TRUE(saved.RunFile("tools.lua"));
  LuaStateMachine_c* machine = saved.GetStateMachine();
  lua_State* state = machine->GetState();
  // Light userdata is a bare address to Lua. This one is registered with the stream and survives;
  // the next one is not, and its global comes back as nil.
  lua_pushlightuserdata(state, &g_SavedObject);
  lua_setglobal(state, "carried");
  lua_pushlightuserdata(state, &g_OutsideObject);
  lua_setglobal(state, "outside");
  // Runs after the files, so greeting and stage differ from what quest.lua sets and a load that
  // merely ran the files would show. The table and the function are there to be left out.
  ASSERT_TRUE(
      saved.RunText("greeting = 'hello' stage = 5.7 below = -2.5 big = 16777217 flag = true off = false "
                    "list = {1, 2} made = function() end runs_seen = runs"));
  Save(saved);

  test::RecordingScriptSystem loaded;
  ASSERT_TRUE(Load(loaded));
  EXPECT_TRUE(m_Warnings.Texts().empty()) << m_Warnings.All();
  // The files ran again, in their order, before the values came back.
  ASSERT_EQ(loaded.GetFileCount(), 2);
  EXPECT_STREQ(loaded.GetFileName(0), "quest.lua");
  EXPECT_STREQ(loaded.GetFileName(1), "tools.lua");
  // The function itself is not among the saved values, as made shows below; it works here because
  // tools.lua was run again.
  ASSERT_TRUE(loaded.RunText("tool_result = tool()"));
  EXPECT_EQ(loaded.Global("tool_result"), "tool");
  EXPECT_EQ(loaded.Global("runs"), "1");  // the saved count, not the count after the file ran
  EXPECT_EQ(loaded.Global("greeting"), "hello");
  // Fractions are cut toward zero: 5.7 becomes 5 and -2.5 becomes -2.
  EXPECT_EQ(loaded.Global("stage"), "5");
  EXPECT_EQ(loaded.Global("below"), "-2");
  // 16777217 is 2^24 + 1, the first whole number a 32-bit float cannot hold; it rounds to 2^24.
  EXPECT_EQ(loaded.Global("big"), "16777216");
  EXPECT_EQ(loaded.Global("flag"), "true");
  EXPECT_EQ(loaded.Global("off"), "false");
  EXPECT_EQ(loaded.Global("list"), "nil");
  EXPECT_EQ(loaded.Global("made"), "nil");
  EXPECT_EQ(loaded.Global("outside"), "nil");
  lua_State* loadedState = loaded.GetStateMachine()->GetState();
  // Goes through the Lua API because Global() gives only text, and the pointer itself has to be
  // compared.
  lua_getglobal(loadedState, "carried");
  EXPECT_EQ(lua_touserdata(loadedState, -1), &g_SavedObject);
  lua_pop(loadedState, 1);
}

TEST_F(ScriptSaveTest, TriggersHandlersAndDemonsComeBack) {
  test::RecordingScriptSystem saved;
  ASSERT_TRUE(saved.RunFile("quest.lua"));
  TriggerManager_c* triggers = saved.GetTriggerManager();
  // The manager owns a set it has accepted and puts it at the front of its list, so dialogs stands
  // before quests.
  triggers->AddSet(new TriggerSet_c("quests", saved.GetStateMachine()));
  triggers->AddSet(new TriggerSet_c("dialogs", saved.GetStateMachine()));
  // CreateTriggers takes full names of set and key and starts each trigger at 0. The assignments
  // then write straight into the tables of the sets. No function on_gate exists here: a handler
  // holds only the function's name.
  ASSERT_TRUE(saved.RunText(
      "Game.CreateTriggers('quests.door', 'dialogs.smith') quests.stage = 3 quests.who = 'smith' "
      "dialogs.done = true Game.SetEventHandler('gate', 'on_gate')"));
  saved.GetEventManager()->AddHandler(new UnsavedHandler);
  // Sets every base field the test compares, while the other demon keeps its defaults. 4.5 and 6.0
  // are exact in binary, so they can be compared with plain equality.
  auto* slow = new TestDemon;
  slow->m_dTimeLeft = 4.5;
  slow->m_dPeriod = 6.0;
  slow->m_uCount = 3;
  slow->m_uTag = 1;
  auto* fast = new TestDemon;
  fast->m_uTag = 2;
  saved.GetDemonManager()->Add(slow);
  saved.GetDemonManager()->Add(fast);
  Save(saved);

  test::RecordingScriptSystem loaded;
  ASSERT_TRUE(Load(loaded));
  EXPECT_TRUE(m_Warnings.Texts().empty()) << m_Warnings.All();

  TriggerManager_c* restored = loaded.GetTriggerManager();
  ASSERT_EQ(restored->GetCount(), 2);
  EXPECT_STREQ(restored->GetFirst()->GetName(), "dialogs");  // the order of the list is kept
  // Starts at -1 so that a trigger read as 0 differs from a value never written.
  int value = -1;
  EXPECT_TRUE(restored->GetValue("quests", "door", &value));
  EXPECT_EQ(value, 0);
  EXPECT_TRUE(restored->GetValue("quests", "stage", &value));
  EXPECT_EQ(value, 3);
  // Text and boolean triggers are checked in the script, since GetValue hands out integers. The
  // parts are smith, true and the 0 of a trigger never assigned.
  ASSERT_TRUE(loaded.RunText("check = quests.who .. tostring(dialogs.done) .. dialogs.smith"));
  EXPECT_EQ(loaded.Global("check"), "smithtrue0");

  // The handlers: the file's own (once, although the file ran again) and the later one; the
  // engine handler without a factory is not saved.
  EventManager_c* events = loaded.GetEventManager();
  ASSERT_EQ(events->GetCount(), 2);
  auto* door = dynamic_cast<LuaEventHandler_c*>(events->GetHandler(0));
  auto* gate = dynamic_cast<LuaEventHandler_c*>(events->GetHandler(1));
  ASSERT_TRUE(door && gate);
  EXPECT_STREQ(door->GetName(), "door");
  EXPECT_STREQ(door->GetFunctionName(), "on_door");
  EXPECT_STREQ(gate->GetFunctionName(), "on_gate");
  // The first system is still alive, so a handler bound to the old state machine would not crash;
  // only this comparison shows it.
  EXPECT_EQ(gate->GetStateMachine(), loaded.GetStateMachine());

  DemonManager_c* demons = loaded.GetDemonManager();
  ASSERT_EQ(demons->GetCount(), 2);
  // The cast holds because both demons were made by the TestDemon factory.
  auto* first = static_cast<TestDemon*>(demons->GetFirst());
  auto* second = static_cast<TestDemon*>(DemonManager_c::GetNext(first));
  EXPECT_EQ(first->m_uTag, 2u);
  EXPECT_EQ(second->m_uTag, 1u);
  EXPECT_EQ(second->m_dTimeLeft, 4.5);
  EXPECT_EQ(second->m_dPeriod, 6.0);
  EXPECT_EQ(second->m_uCount, 3u);
  EXPECT_EQ(first->m_uCount, Demon_c::kForever);
}

// Here the stream creates the object itself: writing passes the pointer to its factory, and
// reading through the same operator builds a new object and sets the pointer.
TEST_F(ScriptSaveTest, AStateOwnerAloneIsSavedThroughItsFactory) {
  auto* saved = new LuaFunctions_c;
  saved->GetStateMachine()->OpenLibraries();
  ASSERT_TRUE(saved->RunFile("tools.lua"));
  saved->GetStateMachine()->GetGlobals()->SetString("note", "kept");
  {
    Writeable_c out(m_Path.c_str(), 0x10000);
    ASSERT_TRUE(out.Open());
    SerializerTransferRegistry(out, false);
    out << saved;
    ASSERT_TRUE(out.Close());
  }
  // Gone before the load, so the loaded object cannot lean on anything of the first one.
  delete saved;

  LuaFunctions_c* loaded = nullptr;
  {
    Readable_c in(FileOpenPath(m_Path.c_str()), 0x10000);
    ASSERT_TRUE(in.Open());
    SerializerTransferRegistry(in, false);
    in << loaded;
    EXPECT_FALSE(in.HasError());
  }
  ASSERT_NE(loaded, nullptr);
  EXPECT_TRUE(loaded->IsFileLoaded("tools.lua"));
  // On success the function is left on the Lua stack, hence the Pop that follows.
  EXPECT_TRUE(loaded->GetStateMachine()->GetGlobalFunction("tool"));
  loaded->GetStateMachine()->Pop(1);
  lua_getglobal(loaded->GetStateMachine()->GetState(), "note");
  EXPECT_STREQ(loaded->GetStateMachine()->ToString(-1), "kept");
  delete loaded;
}

// Stream bytes of a saved state, built by hand.
std::string Word(uint32_t value) { return std::string(reinterpret_cast<const char*>(&value), 4); }
std::string Label(const char* text) { return Word(LabelHash(text)); }
// The length leaves out the terminator, which is written all the same: "door" is the word 4, four
// letters and a zero, 9 bytes in all.
std::string Text(const std::string& text) { return Word(static_cast<uint32_t>(text.size())) + text + '\0'; }
std::string Registered(uint32_t id) { return Label("Registered pointer") + Word(id); }
// Refers to an object the stream already knows. A new object has its id followed by a begin label,
// its class name, its body and an end label instead.
std::string Known(uint32_t id) { return Word(id) + Label("just a pointer"); }

TEST_F(ScriptSaveTest, AnIdOfAnObjectOfAnotherClassFailsTheLoad) {
  // Ids: 1 the state machine, 2 to 4 the managers, 5 a handler, 6 a trigger set, 7 the object the
  // save carries.
  enum : uint32_t { kMachine = 1, kEvents, kDemons, kTriggers, kHandler, kSet, kCarried };
  // Version, registry and carried object as Load reads them, then the start of the system's own
  // part. The count of handlers comes next.
  const std::string head = Word(0x10000) + Label("Serializer_c") + Registered(kCarried) +
                           Label("ScriptSystem_c") + Registered(kMachine) + Registered(kEvents);
  const std::string handler = Word(kHandler) + Label("composite object begin") + Text("LuaEventHandler_c") +
                              Text("door") + Word(kScriptEventKind) + Text("on_door") +
                              Label("composite object end");
  // A state section without content. The parts follow one another as events, demons, functions and
  // triggers, so a trigger case has to supply all those before it.
  const std::string functions = Label("LuaFunctions_c") + Registered(kMachine) + Word(0) +
                                Label("LuaMetaTable_c") + Word(kMachine) + Text("_G") + Word(0);
  const std::string oneHandler = head + Word(1) + handler;
  const std::string noDemon = Registered(kDemons) + Word(0);
  // The bytes are sound up to the wrong id, where each case ends.
  struct Case_t {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"a handler that is the state machine", head + Word(1) + Known(kMachine)},
      {"a demon that is a handler", oneHandler + Registered(kDemons) + Word(1) + Known(kHandler)},
      {"a trigger set that is a handler",
       oneHandler + noDemon + functions + Registered(kTriggers) + Word(1) + Known(kHandler)},
      {"a trigger table whose state machine is a handler",
       oneHandler + noDemon + functions + Registered(kTriggers) + Word(1) + Word(kSet) +
           Label("composite object begin") + Text("TriggerSet_c") + Text("quests") + Label("LuaMetaTable_c") +
           Word(kHandler)},
  };
  for (const Case_t& c : cases) {
    ASSERT_TRUE(test::WriteFile(m_Path, c.bytes));
    // A new system for each case, because a failed load can leave behind what it read before the
    // break.
    test::RecordingScriptSystem loaded;
    EXPECT_FALSE(Load(loaded)) << c.what;
    // Nothing of another class joined a manager, and the state still runs.
    for (int i = 0; i < loaded.GetEventManager()->GetCount(); ++i)
      EXPECT_NE(dynamic_cast<LuaEventHandler_c*>(loaded.GetEventManager()->GetHandler(i)), nullptr) << c.what;
    EXPECT_EQ(loaded.GetDemonManager()->GetCount(), 0) << c.what;
    // A set whose table broke off stays empty: its table is bound to no state machine.
    int value = 0;
    EXPECT_FALSE(loaded.GetTriggerManager()->GetValue("quests", "door", &value)) << c.what;
    EXPECT_TRUE(loaded.RunText("alive = 1")) << c.what;
    // An object of a wrong class would be called through the wrong type here, so the event and the
    // update exercise the managers after the failure.
    loaded.HandleEvent(ScriptEventMake("door", kScriptEventKind), nullptr);
    loaded.Update(1.0);
  }
}

TEST_F(ScriptSaveTest, DamagedStatesFailWithoutHarm) {
  test::RecordingScriptSystem saved;
  ASSERT_TRUE(saved.RunFile("quest.lua"));
  // The long text makes the file large enough for many cuts, some of them inside a string.
  ASSERT_TRUE(saved.RunText("greeting = string.rep('g', 100)"));
  Save(saved);
  std::string whole = test::ReadFile(m_Path);
  ASSERT_GT(whole.size(), 64u);

  // Every cut of the file after its version word fails as a stream error, and the state stays
  // usable.
  for (size_t size = 4; size < whole.size(); size += 7) {
    ASSERT_TRUE(test::WriteFile(m_Path, whole.substr(0, size)));
    test::RecordingScriptSystem loaded;
    EXPECT_FALSE(Load(loaded)) << size;
    EXPECT_TRUE(loaded.RunText("alive = 1")) << size;
  }

  // An entry kind the format does not have.
  std::string damaged = whole;
  // Finds the key, as the value holds nothing but the letter g. The key has 8 letters, so its
  // terminator is at + 8 and the kind begins at + 9.
  size_t at = damaged.find(std::string("greeting"));
  ASSERT_NE(at, std::string::npos);
  damaged[at + 9] = 9;  // the kind's low byte, after the key's terminator
  ASSERT_TRUE(test::WriteFile(m_Path, damaged));
  test::RecordingScriptSystem loaded;
  EXPECT_FALSE(Load(loaded));
}

}  // namespace
