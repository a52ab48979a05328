// ConsoleScriptTest.cpp -- text and compiled scripts: line cutting, raw text, definition blocks,
// the length limits, the compiled form, and exec chains that run themselves.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/CallbackLists.h"
#include "core/ConsoleCoreCommands.h"
#include "core/ConsoleScript.h"
#include "core/ExtConCommand.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "core/ModuleExtCon.h"
#include "tests/TestSupport.h"
#include "tests/core/ConsoleTestSupport.h"

using test::ConsoleValue;

namespace {
// Scripts are written to a scratch folder, run through exec, execdirect or ConsoleExecCompiled,
// and judged by what reaches two recording commands and a box definition block. exec tries a file
// as a compiled script first and otherwise runs it as text, where single lines go to console
// commands and brace blocks to the box command. That command fills one global Box_t by member
// offsets, and warnings gather in a global list. SetUp resets this shared state for each test, but
// a test that runs several scripts has to clear the recorders between them itself.
struct Box_t {
  float m_fSize;
  float m_afCorner[2];
};

// "box { size = .. corner = { x y } }" fills g_Box.
Box_t g_Box;
// The offsets registered here count from the address ConstructObject returns, so both must refer
// to the same struct. A member added to the struct is not filled until it is registered too.
class BoxCommand_c : public ExtConCommand_c {
 public:
  BoxCommand_c() : ExtConCommand_c("box") {
    AddFloat("size", offsetof(Box_t, m_fSize));
    AddFloatArray("corner", offsetof(Box_t, m_afCorner), 2);
  }
  // A block with a bad value or no closing brace never gets this far, so the counter tells how
  // many blocks were accepted. Each block writes to the same object, so a member keeps its value
  // until a later block sets it.
  void* ConstructObject() override {
    ++m_iBlocks;
    return &g_Box;
  }
  int m_iBlocks = 0;
};

std::vector<std::string> g_Warnings;
// The callback is a free function without access to the fixture, hence the global list. It copies
// the text, so the entry does not depend on the caller's buffer.
void CollectWarning(const char* text) { g_Warnings.emplace_back(text); }

// The console tables are emptied in the constructor and destructor of the fixture base, thus
// before SetUp and after TearDown. Commands registered in SetUp need no removal of their own.
class ConsoleScriptTest : public testing::Test, public test::ConsoleFixture {
 protected:
  void SetUp() override {
    FileSystemClear();
    m_root = test::ScratchDir() + "/scripts";
    // The tests take exec, execdirect, setf, sets, help and list from here. The fixture has just
    // emptied the tables, so this has to be done again for each test.
    ConsoleRegisterCoreCommands();
    m_pRec = test::AddRecordingCommand("rec", "s");
    m_pNum = test::AddRecordingCommand("num", "n");
    // The module is not part of the console tables, so the fixture base does not empty it.
    // Shutting it down first keeps a box command left by earlier code from standing in the way of
    // the new one.
    GetModuleExtCon()->Shutdown();
    m_pBox = new BoxCommand_c;
    GetModuleExtCon()->RegisterCommand(m_pBox);
    g_Box = Box_t{};
    g_Warnings.clear();
    g_WarningCallbacks.Add(CollectWarning);
  }
  void TearDown() override {
    // Without this the global callback list would keep the function after the test, and the next
    // SetUp would add it once more, which could upset the tests that count exactly one warning.
    g_WarningCallbacks.Unregister(CollectWarning);
    GetModuleExtCon()->Shutdown();
    FileSystemClear();
  }

  // Writes the files and enters the folder into the file table.
  void Files(std::initializer_list<std::pair<std::string, std::string>> files) {
    // A failed ASSERT leaves only this helper, not the test that called it; the test then runs on
    // with files missing.
    for (const auto& [name, bytes] : files) ASSERT_TRUE(test::WriteFile(m_root + "/" + name, bytes));
    // The table is emptied and the folder entered again after writing, so a file rewritten under
    // the same name is found in its new form.
    FileSystemClear();
    ASSERT_TRUE(FileAddSearchPath(m_root.c_str(), false, false));
  }

  std::vector<std::string> Recorded() const {
    std::vector<std::string> out;
    // The signature of rec is a single s, so each recorded call has exactly one element and it is
    // a string; std::get would throw on a number.
    for (const auto& call : m_pRec->m_Calls) out.push_back(std::get<std::string>(call[0]));
    return out;
  }

  std::string m_root;
  test::RecordingCommand_c* m_pRec = nullptr;
  test::RecordingCommand_c* m_pNum = nullptr;
  BoxCommand_c* m_pBox = nullptr;
};

// A compiled script: the version, "binf", then the records.
struct Compiled {
  std::string bytes;
  Compiled() {
    U32(kConsoleCompiledVersion);
    bytes += "binf";
  }
  // The bytes go out in the order of the machine, which is little-endian on Windows.
  void U32(uint32_t v) { bytes.append(reinterpret_cast<const char*>(&v), 4); }
  void U16(uint16_t v) { bytes.append(reinterpret_cast<const char*>(&v), 2); }
  void Float(float v) { bytes.append(reinterpret_cast<const char*>(&v), 4); }
  // The length leaves out the closing zero, but the zero is written: "alpha" takes 4 + 5 + 1 = 10
  // bytes.
  void String(const std::string& s) {
    U32(static_cast<uint32_t>(s.size()));
    bytes += s;
    bytes += '\0';
  }
  Compiled& Rec(const std::string& text) {
    U32(NameHash("rec@s"));
    // The size counts only the argument bytes, not the key or itself: 4 for the length, the text,
    // and 1 for the zero. For "alpha" that is 10, and the whole record takes 16 bytes.
    U16(static_cast<uint16_t>(text.size() + 5));
    String(text);
    return *this;
  }
  // A number has no length in front, so its argument is just the 4 bytes of the float.
  Compiled& Num(float value) {
    U32(NameHash("num@n"));
    U16(4);
    Float(value);
    return *this;
  }
};
}  // namespace

TEST_F(ConsoleScriptTest, TextScriptsAreCutIntoLinesAndBlocks) {
  // A line break ends an open quote, so in that row the first line fails and the second passes the
  // bare token next" with its quote. A block must start its own line: with rec x in front of it,
  // neither the rec nor the box runs. A failing line is passed over, but an unbalanced block ends
  // the script because no end can be found for it.
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> recorded;
    int blocks;
  } cases[] = {
      {"crlf", "rec one\r\n\r\n   \r\nrec two\r\n", {"one", "two"}, 0},
      {"lf", "rec one\nrec two", {"one", "two"}, 0},
      {"cr", "rec one\rrec two\r", {"one", "two"}, 0},
      {"failing lines are passed over", "missing x\nrec 12\nREC no\nrec ok\n", {"ok"}, 0},
      {"raw text spans lines", "rec {{line1\r\nline2}}\r\nrec after\r\n", {"line1\r\nline2", "after"}, 0},
      {"a brace in quotes is a line", "rec \"a { b\"\nrec next\n", {"a { b", "next"}, 0},
      {"a quote cannot span lines", "rec \"open\nrec next\"\n", {"next\""}, 0},
      {"high bytes are skipped between commands", "\xff\xfe rec x\n\x80\x81", {"x"}, 0},
      {"a block with CR LF", "box {\r\n size = 2\r\n corner = { 1 2 }\r\n}\r\nrec after\r\n", {"after"}, 1},
      {"a block with LF only", "box { size = 2 }\nrec after\n", {"after"}, 1},
      {"a block nests braces", "box { corner = {\n3\n4\n} }\r\nrec after\r\n", {"after"}, 1},
      {"a block at the very end", "rec before\nbox { size = 5 }", {"before"}, 1},
      {"a rejected block is passed over", "box { size = x }\r\nrec after\r\n", {"after"}, 0},
      {"an unbalanced block stops the run", "rec before\nbox { size = 1\nrec never\n", {"before"}, 0},
      {"a line then a block on one line", "rec x box { size = 3 }\r\nrec y\r\n", {"y"}, 0},
  };
  for (const Case& c : cases) {
    m_pRec->m_Calls.clear();
    m_pBox->m_iBlocks = 0;
    Files({{"test.txt", c.text}});
    // The result tells that the file was found and run, not that its lines succeeded; it is true
    // even for the row whose block never closes.
    EXPECT_TRUE(ConsoleCommandCall("exec", "test.txt")) << c.name;
    EXPECT_EQ(Recorded(), c.recorded) << c.name;
    EXPECT_EQ(m_pBox->m_iBlocks, c.blocks) << c.name;
  }
  Files({{"box.txt", "box {\r\n\tsize = 7\r\n\tcorner = { 1, 2 }\r\n}\r\n"}});
  EXPECT_TRUE(ConsoleCommandCall("exec", "box.txt"));
  EXPECT_EQ(g_Box.m_fSize, 7.0f);
  EXPECT_EQ(g_Box.m_afCorner[1], 2.0f);
}

TEST_F(ConsoleScriptTest, LengthLimitsStopTheRun) {
  // The command text of a line is its bytes before the line end; a line of 16381 bytes runs.
  std::string fits = "rec \"" + std::string(16381 - 6, 'a') + "\"";
  // The command, blank and two quotes take 6 characters, so 16375 letters make the 16381 bytes
  // that fit, and this line has one more.
  std::string tooLong = "rec \"" + std::string(16382 - 6, 'a') + "\"";
  ASSERT_EQ(fits.size(), 16381u);
  Files({{"fits.txt", fits + "\r\nrec after\r\n"}, {"long.txt", tooLong + "\r\nrec after\r\n"}});
  EXPECT_TRUE(ConsoleCommandCall("exec", "fits.txt"));
  ASSERT_EQ(m_pRec->m_Calls.size(), 2u);
  // The line limit and the argument limit are separate: the line runs, but its argument is still
  // cut at 1023 characters.
  EXPECT_EQ(std::get<std::string>(m_pRec->m_Calls[0][0]).size(), 1023u);
  m_pRec->m_Calls.clear();
  EXPECT_TRUE(ConsoleCommandCall("exec", "long.txt"));
  // The line after the long one is missing as well, so the script stopped there instead of passing
  // over the line.
  EXPECT_TRUE(m_pRec->m_Calls.empty());

  // A block of 16381 bytes through its brace runs; one of 16382 stops the run.
  auto block = [](size_t total) {
    std::string head = "box { size = 1 ";
    // The head has 15 characters and the brace is one more, so a total of 16381 needs 16365
    // blanks. A total below 16 would wrap around, as size_t is unsigned.
    return head + std::string(total - head.size() - 1, ' ') + "}";
  };
  Files({{"b1.txt", block(16381) + "\r\nrec after\r\n"}, {"b2.txt", block(16382) + "\r\nrec after\r\n"}});
  EXPECT_TRUE(ConsoleCommandCall("exec", "b1.txt"));
  EXPECT_EQ(m_pBox->m_iBlocks, 1);
  EXPECT_EQ(Recorded(), std::vector<std::string>{"after"});
  m_pRec->m_Calls.clear();
  EXPECT_TRUE(ConsoleCommandCall("exec", "b2.txt"));
  // The counter was not reset after the first file, so a one here means that the second block did
  // not run.
  EXPECT_EQ(m_pBox->m_iBlocks, 1);
  EXPECT_TRUE(m_pRec->m_Calls.empty());
}

TEST_F(ConsoleScriptTest, CompiledAndTextScriptsGiveTheSameEffect) {
  Compiled compiled;
  compiled.Rec("alpha").Num(2.5f).Rec("with blanks");
  // A record of a key no command has is skipped by its size.
  compiled.U32(NameHash("nothing@s"));
  // Four bytes of length, four of "skip" and the closing zero make 9. With a wrong size the reader
  // would not land on the num record that follows.
  compiled.U16(9);
  compiled.String("skip");
  compiled.Num(-1);
  Files({{"script.bin", compiled.bytes},
         {"script.txt", "rec alpha\r\nnum 2.5\r\nrec \"with blanks\"\r\nnothing skip\r\nnum -1\r\n"}});

  EXPECT_TRUE(ConsoleExecCompiled("script.bin"));
  // These are copies, as the recorders are cleared before the text run they are compared with.
  auto compiledRec = m_pRec->m_Calls;
  auto compiledNum = m_pNum->m_Calls;
  m_pRec->m_Calls.clear();
  m_pNum->m_Calls.clear();
  // A refused file must have no effect: anything run here would add calls and break the comparison
  // below.
  EXPECT_FALSE(ConsoleExecCompiled("script.txt"));
  EXPECT_TRUE(ConsoleCommandCall("exec", "script.txt"));
  EXPECT_EQ(m_pRec->m_Calls, compiledRec);
  EXPECT_EQ(m_pNum->m_Calls, compiledNum);
  // Two empty lists would also compare equal, so the counts prove that the scripts really ran.
  EXPECT_EQ(compiledNum.size(), 2u);
  EXPECT_EQ(compiledRec.size(), 2u);
  // exec finds the compiled form first.
  m_pRec->m_Calls.clear();
  EXPECT_TRUE(ConsoleCommandCall("exec", "script.bin"));
  EXPECT_EQ(m_pRec->m_Calls, compiledRec);
}

TEST_F(ConsoleScriptTest, BrokenCompiledScripts) {
  std::string version(4, '\0');
  uint32_t v = kConsoleCompiledVersion;
  std::memcpy(version.data(), &v, 4);
  // The version word without "binf" is run as text (its bytes are not visible characters).
  Compiled truncated;
  truncated.Rec("first");
  truncated.U32(NameHash("rec@s"));
  // The record claims 20 bytes and its string 100, while only 5 follow the length. The reader has
  // to notice this at the end of the file and not trust either number.
  truncated.U16(20);
  truncated.U32(100);  // a string of 100 bytes that the file does not hold
  truncated.bytes += "short";
  Compiled newerMinor;
  newerMinor.bytes[0] = 1;  // version 1.1
  // The two-byte file is built with an explicit length, because a plain literal would end at its
  // first zero.
  Files({{"notbinf.txt", version + "\nrec text\n"},
         {"truncated.bin", truncated.bytes},
         {"tiny.bin", std::string("\x00\x00", 2)},
         {"newer.bin", newerMinor.bytes + "\nrec newer\n"}});
  EXPECT_FALSE(ConsoleExecCompiled("notbinf.txt"));
  EXPECT_TRUE(ConsoleCommandCall("exec", "notbinf.txt"));
  EXPECT_EQ(Recorded(), std::vector<std::string>{"text"});

  m_pRec->m_Calls.clear();
  EXPECT_FALSE(ConsoleExecCompiled("truncated.bin"));
  // Records run as they are read, so those before the broken one have taken effect even though the
  // result is false.
  EXPECT_EQ(Recorded(), std::vector<std::string>{"first"});
  // exec does not run a failed compiled script again as text.
  m_pRec->m_Calls.clear();
  EXPECT_TRUE(ConsoleCommandCall("exec", "truncated.bin"));
  EXPECT_EQ(Recorded(), std::vector<std::string>{"first"});

  // Two bytes are too few even for the version word.
  EXPECT_FALSE(ConsoleExecCompiled("tiny.bin"));
  EXPECT_FALSE(ConsoleExecCompiled("missing.bin"));
  // A newer minor version is refused as compiled and run as text.
  m_pRec->m_Calls.clear();
  EXPECT_FALSE(ConsoleExecCompiled("newer.bin"));
  EXPECT_TRUE(ConsoleCommandCall("exec", "newer.bin"));
  // As text, the version bytes are skipped and binf is an unknown command, which is passed over.
  // The line break written after it puts rec on a line of its own.
  EXPECT_EQ(Recorded(), std::vector<std::string>{"newer"});
}

TEST_F(ConsoleScriptTest, ExecAndExecDirect) {
  Files({{"inner.txt", "rec inner\n"}, {"outer.txt", "rec outer1\nexec inner.txt\nrec outer2\n"}});
  EXPECT_TRUE(ConsoleCommandCall("exec", "outer.txt"));
  // The inner script runs to its end at the place of its exec line, then the outer one goes on.
  EXPECT_EQ(Recorded(), (std::vector<std::string>{"outer1", "inner", "outer2"}));
  EXPECT_FALSE(ConsoleCommandCall("exec", "missing.txt"));
  EXPECT_FALSE(ConsoleExecuteLine("exec missing.txt"));

  // execdirect reads a path outside the file table.
  std::string path = test::ScratchDir() + "/elsewhere/own.ini";
  ASSERT_TRUE(test::WriteFile(path, "rec direct\r\n"));
  m_pRec->m_Calls.clear();
  // The file lies beside the scripts folder, not in it, so exec cannot find it even by its full
  // path.
  EXPECT_FALSE(ConsoleCommandCall("exec", path.c_str()));
  EXPECT_TRUE(ConsoleCommandCall("execdirect", path.c_str()));
  EXPECT_EQ(Recorded(), std::vector<std::string>{"direct"});
  EXPECT_FALSE(ConsoleCommandCall("execdirect", (path + ".missing").c_str()));
}

TEST_F(ConsoleScriptTest, ScriptsThatRunThemselvesStopWithOneWarning) {
  // Two exec lines in self.txt matter: if the cut ended only the deepest script, each level would
  // go on to its second exec and the runs would double per level. The missing "end" shows that the
  // whole chain stops.
  Files({{"self.txt", "rec self\nexec self.txt\nexec self.txt\nrec end\n"},
         {"a.txt", "exec b.txt\n"},
         {"b.txt", "rec b\nexec a.txt\n"},
         {"ok.txt", "rec ok\n"}});
  EXPECT_TRUE(ConsoleCommandCall("exec", "self.txt"));
  // Each level ran its first line; the chain was cut at the depth limit, and nothing after.
  EXPECT_EQ(m_pRec->m_Calls.size(), static_cast<size_t>(kConsoleScriptMaxDepth));
  ASSERT_EQ(g_Warnings.size(), 1u);
  EXPECT_NE(g_Warnings[0].find("nested deeper than 16"), std::string::npos) << g_Warnings[0];

  g_Warnings.clear();
  m_pRec->m_Calls.clear();
  EXPECT_TRUE(ConsoleCommandCall("exec", "a.txt"));
  // The two files take turns and only b.txt records, so 16 levels give 8 calls.
  EXPECT_EQ(m_pRec->m_Calls.size(), static_cast<size_t>(kConsoleScriptMaxDepth / 2));
  EXPECT_EQ(g_Warnings.size(), 1u);

  // After the chain unwound, scripts run normally again.
  m_pRec->m_Calls.clear();
  // This fails if the depth count or the stop of the chain is not undone on the way out.
  EXPECT_TRUE(ConsoleCommandCall("exec", "ok.txt"));
  EXPECT_EQ(Recorded(), std::vector<std::string>{"ok"});
}

TEST_F(ConsoleScriptTest, SetfAndSetsFromScripts) {
  ConsoleVariable_c* number = ConsoleRegisterVariable("cl_num", CONARG_NUMBER);
  ConsoleVariable_c* text = ConsoleRegisterVariable("cl_text", CONARG_STRING);
  number->SetFloat(1);
  text->SetText("old");
  // The rows build on each other: each expects the values left by the rows before it. The ~ passes
  // the name of a variable instead of its value. A name that does not exist, or a variable of the
  // other kind, changes nothing and still gives true; false comes only from arguments that do not
  // fit the signature, as in `help me`.
  struct Case {
    const char* line;
    bool result;
    float number;
    const char* text;
  } cases[] = {
      {"setf ~cl_num 5", true, 5, "old"},
      {"setf ~CL_NUM 6", true, 6, "old"},
      {"setf cl_num 7", false, 6, "old"},  // the bare name passes the value, a number
      {"setf nothere 7", true, 6, "old"},
      {"setf ~nothere 7", true, 6, "old"},
      {"setf ~cl_text 8", true, 6, "old"},
      {"sets ~cl_text \"new text\"", true, 6, "new text"},
      {"sets ~cl_num \"9\"", true, 6, "new text"},
      {"sets ~cl_text word", true, 6, "word"},
      {"help", true, 6, "word"},
      {"list", true, 6, "word"},
      {"help me", false, 6, "word"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ConsoleExecuteLine(c.line), c.result) << c.line;
    // Both variables are checked after every row, so a write to the wrong one shows up too.
    EXPECT_EQ(number->GetFloat(), c.number) << c.line;
    EXPECT_STREQ(text->GetText(), c.text) << c.line;
  }
  // setf creates no variable.
  EXPECT_EQ(ConsoleFindVariable("nothere"), nullptr);
}
