// ModuleTest.cpp -- the module manager: dependency closure, start passes and order, hooks, stop.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/CallbackLists.h"
#include "core/Module.h"

namespace {
// One log shared by all test modules, so a single comparison checks both which hooks ran and their
// order across modules. Tests clear it between phases, so that an expected list covers only the
// phase under test.
std::vector<std::string> g_trace;
std::vector<std::string> g_warnings;

void CollectWarning(const char* text) { g_warnings.push_back(text); }

// Holds the name text so that it is built before the module base stores a pointer to it.
struct NameHolder_s {
  std::string m_name;
};

// A module with no behaviour of its own that writes each hook call to g_trace. The base keeps a
// pointer into m_name, so an instance must stay at its address for as long as the manager may use
// its name; the tests keep instances behind unique_ptr for that reason.
class TestModule_c : private NameHolder_s, public Module_c {
 public:
  // The two flags pick the path through Init: by default it succeeds through the base, fails makes
  // it report failure, and callsBase = false makes it succeed without running the base version.
  TestModule_c(std::string name, std::vector<TestModule_c*> dependencies, bool fails = false,
               bool callsBase = true)
      : NameHolder_s{std::move(name)},
        Module_c(m_name.c_str()),
        m_dependencies(std::move(dependencies)),
        m_bFails(fails),
        m_bCallsBase(callsBase) {}
  bool Init() override {
    // Traced before the failure check, so a failed start still leaves its "init" entry and a test
    // can see that it was tried.
    g_trace.push_back("init " + m_name);
    if (m_bFails) return false;
    // With m_bCallsBase false the manager gets true although Module_c::Init never ran, so whatever
    // the base does there is left undone.
    return m_bCallsBase ? Module_c::Init() : true;
  }
  void AfterAllStarted() override { g_trace.push_back("after " + m_name); }
  void Shutdown() override {
    g_trace.push_back("stop " + m_name);
    Module_c::Shutdown();
  }
  void Update(double seconds) override { g_trace.push_back("update " + m_name); }
  void Idle() override { g_trace.push_back("idle " + m_name); }
  // Gives the list in the form the manager reads: null when there are no dependencies, otherwise
  // an array ended by a null pointer. A separate array is needed because a TestModule_c** does not
  // convert to a Module_c**.
  Module_c** GetDependencies() override {
    if (m_dependencies.empty()) return nullptr;
    // Built on the first call that finds dependencies and kept, so the returned pointer stays
    // valid. The array is not rebuilt later: a dependency added after that call would not show up
    // in it.
    if (m_array.empty()) {
      for (TestModule_c* m : m_dependencies) m_array.push_back(m);
      m_array.push_back(nullptr);
    }
    return m_array.data();
  }
  // Lets a test link modules that could not be named at construction, as in a cycle. Call it
  // before the module goes to AddModule, which reads the list and so fixes m_array.
  void AddDependency(TestModule_c* m) { m_dependencies.push_back(m); }

 private:
  std::vector<TestModule_c*> m_dependencies;
  std::vector<Module_c*> m_array;
  bool m_bFails;
  bool m_bCallsBase;
};

class ModuleTest : public testing::Test {
 protected:
  void SetUp() override {
    // The module list is global, so anything still in it is stopped first; the trace is cleared
    // after that, so that stop entries do not leak into the test.
    StopAllModules();
    g_trace.clear();
    g_warnings.clear();
    g_WarningCallbacks.Add(CollectWarning);
  }
  void TearDown() override {
    // Must come before the fixture is destroyed: the list holds plain pointers to modules that
    // m_modules owns, and Shutdown is called through them.
    StopAllModules();
    g_WarningCallbacks.Unregister(CollectWarning);
  }
  // The fixture owns the module and the test gets a plain pointer. It stays valid while m_modules
  // grows, because only the unique_ptr moves and not the module.
  TestModule_c* Make(const std::string& name, std::vector<TestModule_c*> dependencies = {}) {
    m_modules.push_back(std::make_unique<TestModule_c>(name, std::move(dependencies)));
    return m_modules.back().get();
  }
  // Names in list order, from index 0. Before a start that is the order of entry; after a
  // successful one it is the reverse of the start order.
  std::vector<std::string> ListNames() {
    std::vector<std::string> names;
    for (int i = 0; i < GetModuleList().Count(); ++i) names.push_back(GetModuleList()[i]->GetName());
    return names;
  }
  std::vector<std::unique_ptr<TestModule_c>> m_modules;
};

// The program's modules: registered name and the dependency list in its order.
struct ProgramModule_t {
  const char* name;
  std::vector<const char*> dependencies;
};
// The rows stand in the expected start order, so a row's index is also its module's start number
// counted from the first row. Each dependency therefore stands above the modules that need it. The
// order of names within a row matters too, since it decides the order in which they enter the
// list.
const std::vector<ProgramModule_t> kProgramModules = {
    {"ModuleLog_c", {}},
    {"ModuleExtCon_c", {}},
    {"ModuleFile_c", {"ModuleLog_c"}},
    {"ModuleConsole_c", {"ModuleExtCon_c"}},
    {"ModuleQrnNetConfig_c", {"ModuleFile_c", "ModuleConsole_c"}},
    {"ModuleQrnConfig_c", {"ModuleFile_c", "ModuleConsole_c"}},
    {"ModulePlayerProfiles_c", {"ModuleQrnConfig_c", "ModuleQrnNetConfig_c", "ModuleFile_c"}},
    {"ModuleTimer_c", {}},
    {"ModuleArchive_c", {"ModuleFile_c"}},
    {"ModuleInput_c", {"ModuleTimer_c"}},
    {"ModuleSerialize_c", {"ModuleFile_c"}},
    {"ModuleSinCos_c", {}},
    {"ModuleGeom_c", {"ModuleSerialize_c"}},
    {"ModulePerlin_c", {}},
    {"ModuleRandom_c", {}},
    {"ModuleGameLua", {}},
    {"ModuleGamePipes_c",
     {"ModuleTimer_c", "ModuleSerialize_c", "ModuleRandom_c", "ModuleInput_c", "ModuleConsole_c"}},
    {"ModuleRpg_c", {"ModuleFile_c", "ModuleQrnConfig_c"}},
    {"ModuleCamera_c", {}},
    {"ModuleCrypt_c", {}},
    {"ModuleCryptRandom_c", {}},
    {"ModuleTcpIpSocket_c", {"ModuleTimer_c"}},
    {"ModuleGameNet_c", {}},
    {"ModuleClientData_c", {}},
    {"ModuleGameTimeTrackers_c", {}},
    {"ModuleScripter", {}},
    {"ModuleGameChat_c", {}},
    {"ModuleRpgServer_c", {"ModuleLog_c"}},
    {"ModuleProfiler_c", {"ModuleTimer_c"}},
    {"ModuleRender_c",
     {"ModuleFile_c", "ModuleSerialize_c", "ModuleProfiler_c", "ModuleConsole_c", "ModuleSinCos_c",
      "ModuleQrnConfig_c"}},
    {"ModuleFont_c", {"ModuleFile_c", "ModuleRender_c"}},
    {"ModuleNetwork_c",
     {"ModuleCryptRandom_c", "ModuleTcpIpSocket_c", "ModuleConsole_c", "ModuleTimer_c", "ModuleLog_c"}},
    {"ModuleServer_c",
     {"ModuleRpg_c", "ModuleCrypt_c", "ModuleConsole_c", "ModuleNetwork_c", "ModuleGameNet_c",
      "ModuleGameChat_c", "ModuleRpgServer_c", "ModuleSerialize_c"}},
    {"ModuleDebugDraw_c",
     {"ModuleRender_c", "ModuleGeom_c", "ModuleProfiler_c", "ModuleInput_c", "ModuleFont_c"}},
    {"FMSound", {"ModuleFile_c", "ModuleLog_c", "ModuleConsole_c", "ModuleDebugDraw_c"}},
    {"ModuleClient_c",
     {"ModuleRpg_c", "ModuleCrypt_c", "ModuleTimer_c", "ModuleConsole_c", "ModuleNetwork_c",
      "ModuleGameNet_c", "ModuleClientData_c"}},
    {"ModuleParticles_c",
     {"ModuleTimer_c", "ModuleConsole_c", "ModuleGeom_c", "ModuleRender_c", "ModulePerlin_c",
      "ModuleRandom_c", "ModuleProfiler_c", "ModuleSinCos_c", "ModuleDebugDraw_c"}},
    {"ModuleScene_c", {"FMSound", "ModuleFile_c", "ModuleRender_c", "ModuleParticles_c", "ModuleCamera_c"}},
    {"ModuleFrames_c",
     {"ModuleConsole_c", "ModuleInput_c", "ModuleRender_c", "ModuleParticles_c", "FMSound", "ModuleFont_c"}},
    {"ModuleTessel_c",
     {"ModuleFile_c", "ModuleProfiler_c", "ModuleRender_c", "ModuleParticles_c", "ModuleCamera_c",
      "ModuleInput_c", "ModuleScene_c", "ModuleDebugDraw_c"}},
    {"ModulePers_c", {"ModuleFile_c", "ModuleConsole_c", "ModuleExtCon_c", "ModuleTessel_c"}},
    {"ModuleAI_c", {"ModuleConsole_c", "ModuleTessel_c", "ModuleGameLua"}},
    {"ModuleUI_c", {"ModuleFrames_c"}},
    {"ModuleGameMisc_c",
     {"ModuleRpg_c", "FMSound", "ModuleTessel_c", "ModuleClient_c", "ModulePers_c", "ModuleAI_c"}},
    {"ModuleGame_c", {"ModuleTessel_c", "ModuleClient_c", "ModuleGameMisc_c"}},
    {"ModuleLand_c",
     {"ModuleFile_c", "ModulePerlin_c", "ModuleSerialize_c", "ModuleSinCos_c", "ModuleTimer_c",
      "ModuleRandom_c", "ModuleConsole_c", "ModuleDebugDraw_c", "ModuleGameMisc_c", "ModuleGeom_c",
      "ModuleInput_c", "ModuleParticles_c", "ModuleTessel_c", "ModuleRender_c", "ModuleGame_c",
      "ModuleScene_c"}},
};
}  // namespace

TEST_F(ModuleTest, TheProgramsModulesStartInItsOrder) {
  std::map<std::string, TestModule_c*> byName;
  // All modules are created before any is linked, so that byName.at finds each dependency whatever
  // the row order.
  for (const ProgramModule_t& m : kProgramModules) byName[m.name] = Make(m.name);
  for (const ProgramModule_t& m : kProgramModules)
    for (const char* d : m.dependencies) byName[m.name]->AddDependency(byName.at(d));
  // These two have dependencies in the program's set, but no module depends on them and they are
  // never added. They show that the closure runs from a module to what it needs and not the other
  // way.
  TestModule_c* socks = Make("ModuleSocks_c", {byName["ModuleTcpIpSocket_c"], byName["ModuleConsole_c"]});
  TestModule_c* netMsg = Make("ModuleNetMsg_c", {byName["ModuleLog_c"]});

  // One module brings in its whole closure: the two config modules, file, console, log and extcon,
  // which with itself makes the 7 counted below.
  AddModule(byName["ModulePlayerProfiles_c"]);
  ASSERT_TRUE(StartAllModules());
  EXPECT_EQ(GetModuleList().Count(), 7);
  // Start numbers are compared relative to the first module's, so the test does not rely on where
  // the counter stood when it began.
  const int base = byName["ModuleLog_c"]->GetStartIndex();
  // Fourteen explicit adds lead to the remaining 39 modules; the others enter as dependencies.
  // Some of the fourteen, such as ModuleSerialize_c, are already in the list by their turn, having
  // come in through ModuleFrames_c. The order here shapes the list and with it the start order, so
  // it cannot be rearranged freely.
  for (const char* late :
       {"ModuleProfiler_c", "ModuleArchive_c", "ModuleFrames_c", "ModuleGameLua", "ModuleSerialize_c",
        "ModuleGamePipes_c", "ModuleGameMisc_c", "ModuleGameTimeTrackers_c", "ModuleScripter",
        "ModuleClient_c", "ModuleLand_c", "ModuleUI_c", "ModuleServer_c", "ModuleFont_c"})
    AddModule(byName[late]);
  g_trace.clear();
  ASSERT_TRUE(StartAllModules());

  ASSERT_EQ(GetModuleList().Count(), 46);
  // Numbering runs on across the two starts: ModulePlayerProfiles_c ends the first at offset 6 and
  // ModuleTimer_c opens the second at offset 7.
  for (size_t i = 0; i < kProgramModules.size(); ++i)
    EXPECT_EQ(byName[kProgramModules[i].name]->GetStartIndex() - base, static_cast<int>(i))
        << kProgramModules[i].name;
  EXPECT_FALSE(socks->IsStarted());
  EXPECT_FALSE(netMsg->IsStarted());
  EXPECT_EQ(socks->GetStartIndex(), -1);

  // The list is the reverse of the start order; AfterAllStarted ran for all 46 in start order.
  std::vector<std::string> expectedList, expectedAfter;
  for (auto it = kProgramModules.rbegin(); it != kProgramModules.rend(); ++it)
    expectedList.push_back(it->name);
  for (const ProgramModule_t& m : kProgramModules) expectedAfter.push_back(std::string("after ") + m.name);
  EXPECT_EQ(ListNames(), expectedList);
  // The second start traces 39 "init" entries and then 46 "after" entries, since the seven modules
  // already running get the second hook again; the last 46 entries are the ones wanted.
  std::vector<std::string> after(g_trace.end() - 46, g_trace.end());
  EXPECT_EQ(after, expectedAfter);

  g_trace.clear();
  // Updates walk the list from its head, so the module started last is updated first. Stopping
  // goes the same way, which shuts a module down before the ones it depends on.
  UpdateAllModules(0.03);
  ASSERT_EQ(g_trace.size(), 46u);
  EXPECT_EQ(g_trace.front(), "update ModuleLand_c");
  EXPECT_EQ(g_trace.back(), "update ModuleLog_c");
  g_trace.clear();
  StopAllModules();
  ASSERT_EQ(g_trace.size(), 46u);
  EXPECT_EQ(g_trace.front(), "stop ModuleLand_c");
  EXPECT_EQ(g_trace.back(), "stop ModuleLog_c");
  EXPECT_EQ(GetModuleList().Count(), 0);
  // Stopping releases the list's storage as well as emptying it.
  EXPECT_EQ(GetModuleList().Capacity(), 0);
  EXPECT_FALSE(byName["ModuleLog_c"]->IsStarted());
}

// A module enters ahead of its dependencies, and each dependency is followed to its end before the
// next one. Here app enters, then file, then file's log, then console; console's log and the
// second file are already present and are skipped, as are the two later adds.
TEST_F(ModuleTest, AddingEntersTheDependencyClosureOnce) {
  TestModule_c* log = Make("log");
  TestModule_c* file = Make("file", {log});
  TestModule_c* console = Make("console", {log});
  TestModule_c* app = Make("app", {file, console, file});
  AddModule(app);
  AddModule(file);
  AddModule(log);
  EXPECT_EQ(ListNames(), (std::vector<std::string>{"app", "file", "log", "console"}));
}

TEST_F(ModuleTest, PassesStartWhatIsReadyInListOrder) {
  // A dependency behind its dependant in the list lets the dependant start only in the next
  // pass, after modules further down; one ahead of it starts in the same pass.
  TestModule_c* b = Make("b");
  TestModule_c* a = Make("a", {b});
  TestModule_c* c = Make("c");
  AddModule(a);
  AddModule(c);
  // The list is a, b, c. The first pass skips a, whose b has not started yet, and starts b and c;
  // the second pass starts a.
  ASSERT_TRUE(StartAllModules());
  EXPECT_EQ(g_trace,
            (std::vector<std::string>{"init b", "init c", "init a", "after b", "after c", "after a"}));
  StopAllModules();

  g_trace.clear();
  TestModule_c* e = Make("e");
  TestModule_c* d = Make("d", {e});
  TestModule_c* f = Make("f");
  // Adding e first puts it ahead of d, so the list is e, d, f and one pass starts all three with
  // consecutive numbers.
  AddModule(e);
  AddModule(d);
  AddModule(f);
  ASSERT_TRUE(StartAllModules());
  EXPECT_EQ(g_trace,
            (std::vector<std::string>{"init e", "init d", "init f", "after e", "after d", "after f"}));
  EXPECT_EQ(d->GetStartIndex(), e->GetStartIndex() + 1);
  EXPECT_EQ(f->GetStartIndex(), e->GetStartIndex() + 2);
}

TEST_F(ModuleTest, ASecondStartNumbersOnAndRepeatsAfterAllStarted) {
  TestModule_c* a = Make("a");
  AddModule(a);
  ASSERT_TRUE(StartAllModules());
  TestModule_c* b = Make("b", {a});
  AddModule(b);
  g_trace.clear();
  ASSERT_TRUE(StartAllModules());
  EXPECT_EQ(b->GetStartIndex(), a->GetStartIndex() + 1);
  // There is no second "init a": a running module is not initialised again, but it does hear that
  // all have started once more.
  EXPECT_EQ(g_trace, (std::vector<std::string>{"init b", "after a", "after b"}));
  g_trace.clear();
  IdleAllModules();
  EXPECT_EQ(g_trace, (std::vector<std::string>{"idle b", "idle a"}));
}

TEST_F(ModuleTest, AFailingInitWarnsAndStopsTheStart) {
  TestModule_c* ok = Make("ok");
  // Make offers no way to set the failure flag, so this module is built directly and handed to
  // m_modules, which must own it like the others.
  m_modules.push_back(std::make_unique<TestModule_c>("broken", std::vector<TestModule_c*>{ok}, true));
  TestModule_c* broken = m_modules.back().get();
  TestModule_c* later = Make("later", {broken});
  TestModule_c* other = Make("other");
  AddModule(later);
  AddModule(other);
  // The list is later, broken, ok, other. Both later and broken must wait in the first pass,
  // because what they need stands behind them.
  EXPECT_FALSE(StartAllModules());
  EXPECT_EQ(g_warnings, (std::vector<std::string>{"Module [broken] failed to initialize"}));
  EXPECT_TRUE(ok->IsStarted());
  EXPECT_FALSE(broken->IsStarted());
  // A start number is given only to a module whose Init succeeded; -1 marks one that never
  // started.
  EXPECT_EQ(broken->GetStartIndex(), -1);
  EXPECT_FALSE(later->IsStarted());
  // The first pass started ok and other; the second stopped at the failure, and no
  // AfterAllStarted ran.
  EXPECT_EQ(g_trace, (std::vector<std::string>{"init ok", "init other", "init broken"}));
  EXPECT_TRUE(other->IsStarted());
}

TEST_F(ModuleTest, ADependencyCycleGivesFalseWithoutAMessage) {
  TestModule_c* a = Make("a");
  TestModule_c* b = Make("b", {a});
  // Closes the cycle, which the constructor cannot do because b did not exist when a was made.
  a->AddDependency(b);
  TestModule_c* free = Make("free");
  TestModule_c* self = Make("self");
  self->AddDependency(self);
  // Adding has to end despite the cycle: a is already in the list when b names it as a dependency,
  // so the walk does not enter it again.
  AddModule(a);
  AddModule(free);
  AddModule(self);
  // Only free can start. The modules a and b wait for each other and self waits for itself, so the
  // start must give up rather than run passes forever. No Init failed, hence no warning.
  EXPECT_FALSE(StartAllModules());
  EXPECT_TRUE(g_warnings.empty());
  EXPECT_TRUE(free->IsStarted());
  EXPECT_FALSE(a->IsStarted());
  EXPECT_FALSE(b->IsStarted());
  EXPECT_FALSE(self->IsStarted());
  EXPECT_EQ(g_trace, (std::vector<std::string>{"init free"}));
}

TEST_F(ModuleTest, AnInitThatSkipsTheBaseStillCountsOnce) {
  m_modules.push_back(
      std::make_unique<TestModule_c>("forgetful", std::vector<TestModule_c*>{}, false, false));
  AddModule(m_modules.back().get());
  EXPECT_TRUE(StartAllModules());
  // A single "init" entry is the point: if only the base Init could mark a module as started, a
  // later pass would find this one still waiting and initialise it again.
  EXPECT_EQ(g_trace, (std::vector<std::string>{"init forgetful", "after forgetful"}));
}

TEST_F(ModuleTest, StoppingAnEmptyListLeavesItEmpty) {
  StopAllModules();
  EXPECT_EQ(GetModuleList().Count(), 0);
  // With nothing to start there is nothing that can fail, so an empty list counts as success.
  EXPECT_TRUE(StartAllModules());
  UpdateAllModules(1.0);
  IdleAllModules();
  EXPECT_TRUE(g_trace.empty());
}
