// MissingFileTest.cpp -- a missing file is reported once per kind and name, with the innermost file
// that asked for it, and a script that runs another which is missing names itself as the asker.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CallbackLists.h"
#include "core/ConsoleCoreCommands.h"
#include "core/ConsoleScript.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "core/MissingFile.h"
#include "tests/TestSupport.h"

namespace {

std::vector<std::string> g_Lines;
void Collect(const char* text) { g_Lines.push_back(text); }

class MissingFileTest : public testing::Test {
 protected:
  void SetUp() override {
    MissingFilesReset();
    g_Lines.clear();
    g_WarningCallbacks.Add(Collect);
  }
  void TearDown() override {
    g_WarningCallbacks.Unregister(Collect);
    MissingFilesReset();
    FileSystemClear();
  }
};

TEST_F(MissingFileTest, EachNameIsReportedOnceWithTheInnermostAsker) {
  {
    MissingFileAsker_c outer("particles/smoke.prt");
    WarnMissingFile(MISSING_TEXTURE, "smoke.tga");
    {
      MissingFileAsker_c inner("meshes/crate.msh");
      WarnMissingFile(MISSING_TEXTURE, "crate.dds");
      MissingFileAsker_c unnamed("");  // asks as the scope around it
      WarnMissingFile(MISSING_MESH, "crate_lid.msh");
    }
    WarnMissingFile(MISSING_TEXTURE, "SMOKE.TGA");  // the same name: said already
    WarnMissingFile(MISSING_SOUND, "smoke.tga");    // another kind: said anew
  }
  WarnMissingFile(MISSING_SCRIPT, "level.ls");
  WarnMissingFile(MISSING_SCRIPT, "");
  WarnMissingFile(MISSING_SCRIPT, nullptr);
  EXPECT_EQ(g_Lines, (std::vector<std::string>{
                         "Missing texture \"smoke.tga\" (asked for by \"particles/smoke.prt\")",
                         "Missing texture \"crate.dds\" (asked for by \"meshes/crate.msh\")",
                         "Missing mesh \"crate_lid.msh\" (asked for by \"meshes/crate.msh\")",
                         "Missing sound \"smoke.tga\" (asked for by \"particles/smoke.prt\")",
                         "Missing script \"level.ls\" (asked for by \"[unknown]\")",
                     }));
  // Forgotten names are reported again.
  MissingFilesReset();
  WarnMissingFile(MISSING_SCRIPT, "level.ls");
  EXPECT_EQ(g_Lines.size(), 6u);
}

TEST_F(MissingFileTest, AScriptThatRunsAMissingOneIsNamedAsItsAsker) {
  const std::string root = test::ScratchDir() + "/missing";
  ASSERT_TRUE(test::WriteFile(root + "/start.cs", "exec later.cs\n"));
  FileSystemClear();
  ASSERT_TRUE(FileAddSearchPath(root.c_str(), false, false));
  ConsoleRegisterCoreCommands();
  EXPECT_TRUE(ConsoleRunScript("start.cs", false));
  EXPECT_FALSE(ConsoleRunScript("later.cs", false));
  EXPECT_EQ(g_Lines, (std::vector<std::string>{"Missing script \"later.cs\" (asked for by \"start.cs\")"}));
}

}  // namespace
