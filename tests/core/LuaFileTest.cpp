// LuaFileTest.cpp -- script files run through the file system: errors, re-runs and reloading.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/ArchiveWriter.h"
#include "core/CallbackLists.h"
#include "core/FileArchive.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "core/LuaFuncArgs.h"
#include "core/LuaMetaTable.h"
#include "platform/win32/Win32Beep.h"
#include "tests/TestSupport.h"
#include "tests/core/ScriptTestSupport.h"

namespace {

// Runs script files by name through the shared file table into a recording script system, and
// checks which files run, what a second run replaces and which warnings come out. SetUp empties
// the table, writes a fresh tree of scripts and then adds that tree as a search path. A test that
// writes files under new names clears the table and adds the path again before it runs them.
// Results are read back as the text of a global, as the list of loaded files, or from the caught
// warnings.
class LuaFileTest : public testing::Test {
 protected:
  void SetUp() override {
    FileSystemClear();
    m_Root = test::ScratchDir() + "/LuaFiles";
    std::filesystem::remove_all(m_Root);
    // The mixed case and the nested folders are deliberate: tests ask for plain "start.lua". The
    // global started shows that the body of the file ran.
    Write("Scripts/Quests/Start.lua", "function start() return 1 end started = true");
    Write("broken.lua", "function broken(\n");
    // The first line takes effect before the second one raises, so a test can see how far the file
    // got.
    Write("fails.lua", "ran_before_error = 1\nlocal x = nil + 1\n");
    // Added last, when the files are already on the disk.
    ASSERT_TRUE(FileAddSearchPath(m_Root.c_str(), true, false));
  }
  void TearDown() override { FileSystemClear(); }
  // ASSERT_TRUE returns only from Write itself. After a failure in SetUp the framework skips the
  // test body, but a test body that calls Write carries on past it.
  void Write(const std::string& relative, const std::string& text) {
    ASSERT_TRUE(test::WriteFile(m_Root + "/" + relative, text));
  }

  std::string m_Root;
  // Declared before m_System, so it is built first and destroyed last and spans the system's whole
  // life.
  test::WarningCatcher m_Warnings;
  test::RecordingScriptSystem m_System;
};

TEST_F(LuaFileTest, FilesAreFoundByBareNameAndRun) {
  EXPECT_TRUE(m_System.RunFile("start.lua"));
  EXPECT_EQ(m_System.Global("started"), "true");
  EXPECT_TRUE(m_System.IsFileLoaded("start.lua"));
  // The loaded name is kept in lower case and the query is compared with case, so the spelling
  // used on the disk does not match.
  EXPECT_FALSE(m_System.IsFileLoaded("Start.lua"));
  ASSERT_EQ(m_System.GetFileCount(), 1);
  EXPECT_STREQ(m_System.GetFileName(0), "start.lua");
  EXPECT_EQ(m_System.GetStateMachine()->GetTop(), 0);
  EXPECT_TRUE(m_Warnings.Texts().empty()) << m_Warnings.All();

  // A file on the disk that the file system does not hold is not run, even by its full path.
  std::string outside = test::ScratchDir() + "/outside.lua";
  // This file lies beside m_Root, not below it, so the search path does not cover it.
  ASSERT_TRUE(test::WriteFile(outside, "outside = true"));
  EXPECT_FALSE(m_System.RunFile(outside.c_str()));
  EXPECT_EQ(m_System.Global("outside"), "nil");
  EXPECT_FALSE(m_System.RunFile("missing.lua"));
  EXPECT_FALSE(m_System.RunFile(nullptr));
  // Refused names add no entry to the list of loaded files.
  EXPECT_EQ(m_System.GetFileCount(), 1);
}

TEST_F(LuaFileTest, CompileAndRunErrorsNameTheFileAndLine) {
  // True means that the file was found and taken up, not that it compiled or ran to its end.
  EXPECT_TRUE(m_System.RunFile("broken.lua"));
  EXPECT_TRUE(m_System.RunFile("fails.lua"));
  ASSERT_EQ(m_Warnings.Texts().size(), 2u);
  EXPECT_EQ(m_Warnings.Texts()[0],
            "LUA FILE broken.lua LOAD ERROR!\nbroken.lua:2: <name> or '...' expected near '<eof>'");
  EXPECT_EQ(m_Warnings.Texts()[1],
            "LUA FILE fails.lua EXECUTE ERROR!\nfails.lua:2: attempt to perform arithmetic on a nil value");
  // Failed files still count as loaded; the state goes on.
  EXPECT_TRUE(m_System.IsFileLoaded("broken.lua"));
  EXPECT_TRUE(m_System.IsFileLoaded("fails.lua"));
  EXPECT_EQ(m_System.Global("ran_before_error"), "1");
  EXPECT_EQ(m_System.GetStateMachine()->GetTop(), 0);
  EXPECT_TRUE(m_System.RunFile("start.lua"));
  EXPECT_EQ(m_System.GetFileCount(), 3);
}

TEST_F(LuaFileTest, RunningAFileAgainDropsTheFunctionsItNoLongerDefines) {
  Write("quest.lua", "function keep() return 'old' end function dropped() end");
  // quest.lua is a new name, so the path is added again to bring it into the file table.
  FileSystemClear();
  ASSERT_TRUE(FileAddSearchPath(m_Root.c_str(), true, false));
  ASSERT_TRUE(m_System.RunFile("quest.lua"));
  // A function's text contains an address, so the test can only say that it is not nil.
  EXPECT_NE(m_System.Global("dropped"), "nil");
  // The name is already known, so the path is not added again. The second run must read the disk
  // anew for keep() to return 'new'.
  Write("quest.lua", "function keep() return 'new' end");
  ASSERT_TRUE(m_System.RunFile("quest.lua"));
  EXPECT_EQ(m_System.Global("dropped"), "nil");
  ASSERT_TRUE(m_System.RunText("result = keep()"));
  EXPECT_EQ(m_System.Global("result"), "new");
  // The second run reuses the entry of the first.
  EXPECT_EQ(m_System.GetFileCount(), 1);
}

TEST_F(LuaFileTest, AChangedLuaFileIsRunAgainInEverySystemThatLoadedIt) {
  // This system never loads start.lua, so the reload must pass it by.
  test::RecordingScriptSystem other;
  ASSERT_TRUE(m_System.RunFile("start.lua"));
  // Without this reset, started would be true whether or not the reload ran the file again.
  ASSERT_TRUE(m_System.RunText("started = false"));
  // The count belongs to the whole process, so the test compares against its value here and not
  // against zero.
  int beeps = Win32GetBeepCount();

  // One name has another extension and the other was loaded by no system: neither may run anything
  // or beep.
  g_FileReloadCallbacks.Run("start.txt");
  g_FileReloadCallbacks.Run("other.lua");
  EXPECT_EQ(Win32GetBeepCount(), beeps);
  EXPECT_EQ(m_System.Global("started"), "false");

  g_FileReloadCallbacks.Run("start.lua");
  EXPECT_EQ(m_System.Global("started"), "true");
  EXPECT_EQ(m_System.m_Calls, (std::vector<std::string>{"Reloaded:start.lua"}));
  EXPECT_TRUE(other.m_Calls.empty());
  EXPECT_EQ(other.Global("started"), "nil");
  EXPECT_EQ(Win32GetBeepCount(), beeps + 1);
}

}  // namespace

namespace {

// The item generator's way of using the host: a bare state that runs one file and calls its
// functions by name.
class ItemGenerator : public LuaFunctions_c {
 public:
  ItemGenerator() { GetStateMachine()->OpenLibraries(); }
  // The result says only whether the call went through; what the script computed stays in its
  // globals.
  bool Generate(int level) {
    LuaFuncArgs_c arguments;
    arguments.AddInt(level);
    return GetStateMachine()->CallFunction("generate", &arguments);
  }
};

TEST_F(LuaFileTest, ABareOwnerRunsItsFileAndCallsItsFunctionsByName) {
  // made adds up over the calls and starts at 0 when the file runs: 0 + 3 + 4 = 7.
  Write("item_generation.lua", "made = 0 function generate(level) made = made + level end");
  FileSystemClear();
  ASSERT_TRUE(FileAddSearchPath(m_Root.c_str(), true, false));
  ItemGenerator generator;
  ASSERT_TRUE(generator.RunFile("item_generation.lua"));
  EXPECT_TRUE(generator.Generate(3));
  EXPECT_TRUE(generator.Generate(4));
  EXPECT_FALSE(generator.GetStateMachine()->CallFunction("missing", nullptr));
  int made = 0;
  EXPECT_TRUE(generator.GetStateMachine()->GetGlobals()->GetInt("made", &made));
  EXPECT_EQ(made, 7);
  // A bare owner is no script system: the game's words are not there.
  EXPECT_EQ(ScriptSystemFind(generator.GetStateMachine()->GetState()), nullptr);
}

}  // namespace

namespace {

TEST_F(LuaFileTest, AScriptListRunsItsLuaFilesInOrder) {
  // The first file to run finds order unset and starts from an empty text, so the letters record
  // the running order.
  Write("a.lua", "order = (order or '') .. 'a'");
  Write("b.lua", "order = (order or '') .. 'b'");
  // Two rows here run a file: a.lua, and B.LUA despite its capitals and extra blanks. The remark,
  // the unknown word, the missing file and the row without a name are passed over.
  Write("scriptlist",
        "# the server's scripts\nlua_file a.lua\nother c.lua\n  LUA_FILE   B.LUA\nlua_file "
        "missing.lua\nlua_file\n");
  // Semicolons and commas both separate fields, blanks around a name are dropped and a third field
  // is ignored.
  Write("scripts.csv", "lua_file;b.lua\nlua_file, a.lua ; extra\n");
  Write("nothing.csv", "lua_file;missing.lua\n");
  FileSystemClear();
  ASSERT_TRUE(FileAddSearchPath(m_Root.c_str(), true, false));

  // True although missing.lua was not run: one row that runs is enough. A list with only missing
  // files gives false below.
  EXPECT_TRUE(m_System.RunFileList("scriptlist"));
  EXPECT_EQ(m_System.Global("order"), "ab");
  ASSERT_EQ(m_System.GetFileCount(), 2);
  EXPECT_STREQ(m_System.GetFileName(1), "b.lua");  // names are lower-cased like the file table's

  EXPECT_TRUE(m_System.RunFileList("scripts.csv"));
  // The list appends "ba" to the "ab" left by the first one, so files already loaded are run
  // again.
  EXPECT_EQ(m_System.Global("order"), "abba");
  EXPECT_FALSE(m_System.RunFileList("nothing.csv"));
  EXPECT_FALSE(m_System.RunFileList("start.lua"));  // no "lua_file" rows
  EXPECT_FALSE(m_System.RunFileList("missing_list"));
  EXPECT_FALSE(m_System.RunFileList(nullptr));
  EXPECT_EQ(m_System.GetFileCount(), 2);
}

}  // namespace

namespace {

TEST_F(LuaFileTest, ScriptsInArchivesRunLikeLooseFiles) {
  // A line that starts with two dashes is a Lua comment, so the 2000 dashes make the file longer
  // without changing what it does.
  const std::string packed = "function from_archive() return 'packed' end\n" + std::string(2000, '-') + "\n";
  const std::string broken = "\n\nlocal = 1";
  const std::string list = "lua_file packed.lua\nlua_file broken_packed.lua\n";
  // The entries point into the three strings above, which must therefore live until the archive is
  // written.
  ArchiveSource_t sources[] = {
      {"packed.lua", packed.data(), static_cast<uint32_t>(packed.size()), 7, true},
      {"broken_packed.lua", broken.data(), static_cast<uint32_t>(broken.size()), 7, false},
      {"packedlist", list.data(), static_cast<uint32_t>(list.size()), 7, true},
  };
  std::string archive = m_Root + "/media.pk";
  ASSERT_TRUE(ArchiveWrite(archive.c_str(), sources, 3, 6));
  ASSERT_TRUE(ArchiveAttach(archive.c_str(), ArchiveInsert));

  EXPECT_TRUE(m_System.RunFileList("packedlist"));
  ASSERT_TRUE(m_System.RunText("result = from_archive()"));
  EXPECT_EQ(m_System.Global("result"), "packed");
  ASSERT_EQ(m_Warnings.Texts().size(), 1u);
  EXPECT_EQ(m_Warnings.Texts()[0],
            "LUA FILE broken_packed.lua LOAD ERROR!\nbroken_packed.lua:3: '<name>' expected near '='");
  // TearDown calls only FileSystemClear, so the test detaches its archive itself.
  ArchiveDetachAll();
}

}  // namespace
