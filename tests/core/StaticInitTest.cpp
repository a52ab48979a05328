// StaticInitTest.cpp -- the fixed construction order of static objects and its reverse at exit.
//
// Two observers stand in groups before and after the random generators' group. This file is
// linked ahead of the engine's libraries, so link order alone would construct them first.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "core/RandomGenerator.h"
#include "core/Serializer.h"
#include "core/StaticInit.h"

namespace {
bool g_bReportAtExit = false;

// Factories of the serialization group and of the game Lua group.
const char* const kFactories[] = {"StateMachine_c", "StateMachineState_c", "StateMachineInstance_c",
                                  "LuaMetaTable_c", "LuaFunctions_c",      "ScriptSystem_c",
                                  "TriggerSet_c",   "LuaEventHandler_c",   "Demon_c"};

int FactoriesFound() {
  int found = 0;
  for (const char* name : kFactories) found += SerializerFind(name) != nullptr;
  return found;
}

struct Observer {
  const char* m_pName;
  int m_iGeneratorsAtConstruction;
  int m_iFactoriesAtConstruction;
  explicit Observer(const char* name)
      : m_pName(name),
        m_iGeneratorsAtConstruction(RandomGeneratorCount()),
        m_iFactoriesAtConstruction(FactoriesFound()) {}
  ~Observer() {
    if (g_bReportAtExit)
      std::fprintf(stderr, "%s sees %d generators and %d factories\n", m_pName, RandomGeneratorCount(),
                   FactoriesFound());
  }
};
}  // namespace

STATIC_INIT(STATIC_INIT_FILES) Observer g_beforeRandom("files");
STATIC_INIT(STATIC_INIT_RENDER) Observer g_afterRandom("render");
STATIC_INIT(STATIC_INIT_WINDOW_TITLE) Observer g_firstOfTheGame("game");

TEST(StaticInitTest, GroupsAreConstructedInTheirFixedOrder) {
  EXPECT_EQ(g_beforeRandom.m_iGeneratorsAtConstruction, 0);
  EXPECT_EQ(g_beforeRandom.m_iFactoriesAtConstruction, 0);
  EXPECT_EQ(g_afterRandom.m_iGeneratorsAtConstruction, 23);
  // Every engine registry is full before the first game object is constructed, and before main.
  EXPECT_EQ(g_firstOfTheGame.m_iGeneratorsAtConstruction, 23);
  EXPECT_EQ(g_firstOfTheGame.m_iFactoriesAtConstruction, static_cast<int>(std::size(kFactories)));
}

TEST(StaticInitDeathTest, ExitDestroysInReverseOrder) {
  // The later observer goes first and still sees every generator; then the generators remove
  // their nodes; the earlier observer goes last and sees none.
  EXPECT_EXIT(
      {
        g_bReportAtExit = true;
        std::exit(0);
      },
      testing::ExitedWithCode(0),
      "game sees 23 generators and 9 factories\nrender sees 23 generators and 9 factories\n"
      "files sees 0 generators and 0 factories");
}

TEST(StaticInitTest, EveryFileOfTheProgramHasAPlaceOfItsOwnInTheOrder) {
  // Within a priority the toolchain leaves the order of files to the linker, so two files never
  // name the same place: a group split over files numbers them (base, base + 1, ...).
  namespace fs = std::filesystem;
  const fs::path root = MORQUIST_SOURCE_DIR;
  std::map<std::string, std::set<std::string>> filesAt;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    const std::string relative = fs::relative(it->path(), root).generic_string();
    if (it->is_directory() && (relative == "build" || relative == "tests" || relative[0] == '.')) {
      it.disable_recursion_pending();
      continue;
    }
    if (it->path().extension() != ".cpp") continue;
    std::ifstream in(it->path());
    std::stringstream text;
    text << in.rdbuf();
    const std::string source = text.str();
    // Every "STATIC_INIT(place)", its place without blanks.
    const std::string macro = "STATIC_INIT(";
    for (size_t at = source.find(macro); at != std::string::npos; at = source.find(macro, at + 1)) {
      const size_t close = source.find(')', at + macro.size());
      if (close == std::string::npos) break;
      std::string place;
      for (char c : source.substr(at + macro.size(), close - at - macro.size()))
        if (!std::isspace(static_cast<unsigned char>(c))) place += c;
      if (place != "group") filesAt[place].insert(relative);  // the macro's own definition
    }
  }
  EXPECT_FALSE(filesAt.empty());
  for (const auto& [at, files] : filesAt) {
    std::string names;
    for (const std::string& file : files) names += " " + file;
    EXPECT_EQ(files.size(), 1u) << at << " is named by" << names;
  }
}
