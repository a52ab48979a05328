// ConsoleLineParserTest.cpp -- the line parser on quoting, escapes, comments, variables, limits,
// and commands run from lines and from code with their signatures checked.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/core/ConsoleTestSupport.h"

using test::ConsoleValue;

namespace {
// The tests feed lines and direct calls to the console and compare what reaches recording commands
// with what each line should pass. A line goes through ConsoleExecuteLine, which finds the
// command, converts the arguments to the signature and runs it; the recorder keeps typed copies of
// them. The fixture base empties the command and variable tables before and after each test, so a
// name is free again in the next one. Recorders registered with false belong to the console, so
// the raw pointers held here are good only while they stay registered.
class ConsoleLineTest : public testing::Test, public test::ConsoleFixture {};

// A count of zero or less gives an empty string.
std::string Repeat(const std::string& part, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += part;
  return out;
}
}  // namespace

TEST_F(ConsoleLineTest, LinesAndTheArgumentsTheyPass) {
  test::AddRecordingCommand("one_s", "s");
  test::AddRecordingCommand("one_n", "n");
  test::AddRecordingCommand("sn", "sn");
  test::AddRecordingCommand("ss", "ss");
  test::AddRecordingCommand("none", nullptr);
  // The result is used without a check. Registering returns null for a name already taken, so this
  // relies on the fixture having emptied the variable table.
  ConsoleRegisterVariable("g_speed", CONARG_NUMBER)->SetFloat(2.5f);
  ConsoleRegisterVariable("g_word", CONARG_STRING)->SetText("hello there");

  // A row with result true and no command is a line with nothing to run; a row with result false
  // must be refused before Execute. The kind of a token matters: `one_s 12` fails because a bare
  // 12 is a number, while `one_s "12"` passes a string. Number text is read as far as it makes
  // sense, so 12abc gives 12 and 0x10 gives 0. Text stuck to a closing quote is dropped: `ss "a"b
  // c` passes a and c.
  struct Case {
    const char* line;
    bool result;
    const char* command;  // the command that records a call, or null
    // The variant compares the kind as well as the value, so 12.0f never equals the string 12.
    std::vector<ConsoleValue> args;
  } cases[] = {
      {"", true, nullptr, {}},
      {"   \t  ", true, nullptr, {}},
      {"# a comment", true, nullptr, {}},
      {"#one_s x", true, nullptr, {}},
      {"none", true, "none", {}},
      {"none extra", false, nullptr, {}},
      {"NONE", false, nullptr, {}},
      {"missing 1", false, nullptr, {}},
      {"one_n 12", true, "one_n", {12.0f}},
      {"one_n -1.5e2", true, "one_n", {-150.0f}},
      {"one_n 12abc", true, "one_n", {12.0f}},
      {"one_n -", true, "one_n", {0.0f}},
      {"one_n +.5", true, "one_n", {0.5f}},
      {"one_n .", true, "one_n", {0.0f}},
      {"one_n 0x10", true, "one_n", {0.0f}},
      {"one_n 1e", true, "one_n", {1.0f}},
      {"one_n 1e400", true, "one_n", {INFINITY}},
      {"one_n 3\r", true, "one_n", {3.0f}},
      {"one_s 12", false, nullptr, {}},
      {"one_s \"12\"", true, "one_s", {std::string("12")}},
      {"one_s word", true, "one_s", {std::string("word")}},
      {"one_s {single", true, "one_s", {std::string("{single")}},
      {"one_s @odd", true, "one_s", {std::string("@odd")}},
      {"one_s word #note", false, nullptr, {}},
      {"one_n g_speed", true, "one_n", {2.5f}},
      {"one_n G_SPEED", true, "one_n", {2.5f}},
      {"one_s g_word", true, "one_s", {std::string("hello there")}},
      {"one_s ~g_word", true, "one_s", {std::string("~g_word")}},
      {"one_s g_speed", false, nullptr, {}},
      {"one_s \"a b  c\"", true, "one_s", {std::string("a b  c")}},
      {"ss \"a b\" c", true, "ss", {std::string("a b"), std::string("c")}},
      {"ss \"a\"b c", true, "ss", {std::string("a"), std::string("c")}},
      {"one_s \"say \\\"hi\\\" now\"", true, "one_s", {std::string("say \\\"hi\\\" now")}},
      {"one_s \"back\\\\\"", true, "one_s", {std::string("back\\\\")}},
      {"one_s \"open", false, nullptr, {}},
      {"one_s \"ends in a backslash\\", false, nullptr, {}},
      {"one_s \"\"", true, "one_s", {std::string("")}},
      {"one_s {{ a b }}", true, "one_s", {std::string(" a b ")}},
      {"one_s {{x\ty\nz}}", true, "one_s", {std::string("x\ty\nz")}},
      {"one_s {{a \\}} b}}", true, "one_s", {std::string("a \\}} b")}},
      {"ss {{a}} b", true, "ss", {std::string("a"), std::string("b")}},
      {"one_s {{", false, nullptr, {}},
      {"one_s {{ open", false, nullptr, {}},
      {"sn \"1 2\" 3", true, "sn", {std::string("1 2"), 3.0f}},
  };
  for (const Case& c : cases) {
    // The recorders add to their lists and outlive the row, so a call left from the row before
    // would break the count of one below. The cast holds because all five names were registered as
    // recorders above.
    for (const char* name : {"one_s", "one_n", "sn", "ss", "none"})
      static_cast<test::RecordingCommand_c*>(ConsoleFindCommand(name))->m_Calls.clear();
    EXPECT_EQ(ConsoleExecuteLine(c.line), c.result) << c.line;
    // All five are checked, not just the expected one, so a line that reaches the wrong command
    // fails as well.
    for (const char* name : {"one_s", "one_n", "sn", "ss", "none"}) {
      auto* command = static_cast<test::RecordingCommand_c*>(ConsoleFindCommand(name));
      // The null test must come first: building a std::string from a null pointer is undefined.
      if (c.command && std::string(c.command) == name) {
        // This has to be an ASSERT, as the next line indexes the first call and would read past an
        // empty list.
        ASSERT_EQ(command->m_Calls.size(), 1u) << c.line;
        EXPECT_EQ(command->m_Calls[0], c.args) << c.line;
      } else {
        EXPECT_TRUE(command->m_Calls.empty()) << c.line << " ran " << name;
      }
    }
  }
}

TEST_F(ConsoleLineTest, ArgumentCountAndLongLines) {
  std::string signature(64, 'n');
  auto* many = test::AddRecordingCommand("many", signature.c_str());
  auto* text = test::AddRecordingCommand("text", "s");

  // The line is 4 + 64 * 2 = 132 characters, far below the length of the line copy, so the next
  // checks meet only the limit on arguments.
  std::string sixtyFour = "many" + Repeat(" 1", 64);
  EXPECT_TRUE(ConsoleExecuteLine(sixtyFour.c_str()));
  ASSERT_EQ(many->m_Calls.size(), 1u);
  EXPECT_EQ(many->m_Calls[0].size(), 64u);
  // The 65th argument has no letter in the signature. The line is refused as a whole, and the call
  // count below stays at one.
  EXPECT_FALSE(ConsoleExecuteLine((sixtyFour + " 1").c_str()));
  EXPECT_EQ(many->m_Calls.size(), 1u);

  // A quoted argument is read from the whole line, past the 1023 characters of the copy, and is
  // cut at 1023 characters.
  std::string longText(3000, 'q');
  EXPECT_TRUE(ConsoleExecuteLine(("text \"" + longText + "\"").c_str()));
  ASSERT_EQ(text->m_Calls.size(), 1u);
  EXPECT_EQ(std::get<std::string>(text->m_Calls[0][0]), std::string(1023, 'q'));
  EXPECT_TRUE(ConsoleExecuteLine(("text {{" + longText + "}}").c_str()));
  EXPECT_EQ(std::get<std::string>(text->m_Calls[1][0]), std::string(1023, 'q'));
  // A bare token is cut with the line copy.
  EXPECT_TRUE(ConsoleExecuteLine(("text " + longText).c_str()));
  // The copy holds 1023 characters and "text " takes 5 of them, which leaves 1018 for the token.
  EXPECT_EQ(std::get<std::string>(text->m_Calls[2][0]), std::string(1018, 'q'));
}

TEST_F(ConsoleLineTest, NamesSignaturesAndTables) {
  // Names are lower-cased and cut at 63 characters; signatures read only n and s.
  std::string longName(70, 'C');
  auto* command = test::AddRecordingCommand(longName.c_str(), "xSnN-s");
  EXPECT_EQ(std::string(command->GetName()), std::string(63, 'c'));
  // The x and the dash are dropped without taking a place, so "xSnN-s" becomes s, n, n, s and the
  // last s has index 3.
  ASSERT_EQ(command->GetArgCount(), 4);
  EXPECT_EQ(command->GetArgKind(0), CONARG_STRING);
  EXPECT_EQ(command->GetArgKind(1), CONARG_NUMBER);
  EXPECT_EQ(command->GetArgKind(3), CONARG_STRING);

  // The key of compiled scripts: NameHash of name, "@" and the letters.
  auto* setf = test::AddRecordingCommand("SetX", "sn");
  // The key is built from the lower-cased name, so a script compiled with setx finds a command
  // registered as SetX.
  EXPECT_EQ(setf->GetKey(), NameHash("setx@sn"));
  EXPECT_EQ(ConsoleGetKeyTable().Find(NameHash("setx@sn")), setf);

  // The first command of a name stays; a second of the same name but another signature still
  // enters the key table under its own key.
  auto* second = test::AddRecordingCommand("setx", "s");
  EXPECT_EQ(ConsoleFindCommand("setx"), setf);
  EXPECT_EQ(ConsoleGetKeyTable().Find(NameHash("setx@s")), second);
  // One whose name and key are both taken is held by neither table: registering it deletes it
  // (the leak check at exit sees any that stays).
  ConsoleCommand_c::Register(new test::RecordingCommand_c("SETX", "sn"), false);
  EXPECT_EQ(ConsoleFindCommand("setx"), setf);
  EXPECT_EQ(ConsoleGetKeyTable().Find(NameHash("setx@sn")), setf);

  // Removal takes a command out of both tables; a static command stays.
  ConsoleRemoveCommand("setx");
  // The name is now unknown although a second setx still exists. That one never entered the name
  // table, so removal by name does not reach it and lookup does not fall back to it.
  EXPECT_EQ(ConsoleFindCommand("setx"), nullptr);
  EXPECT_EQ(ConsoleGetKeyTable().Find(NameHash("setx@sn")), nullptr);
  EXPECT_EQ(ConsoleGetKeyTable().Find(NameHash("setx@s")), second);

  // Static storage keeps the object alive after the tables let go of it. It must be registered
  // with true, since the console deletes the others and deleting a static object is undefined.
  static test::RecordingCommand_c s_static("staticcmd", "n");
  ConsoleCommand_c::Register(&s_static, true);
  ConsoleRemoveCommand("staticcmd");
  EXPECT_EQ(ConsoleFindCommand("staticcmd"), &s_static);
  ConsoleRemoveAllCommands();  // keeps the static object alive, deletes the rest
  EXPECT_EQ(ConsoleFindCommand("staticcmd"), nullptr);
  // A count of zero also covers the second setx, which only the key table held.
  EXPECT_EQ(ConsoleGetKeyTable().Count(), 0);
}

TEST_F(ConsoleLineTest, CallsFromCodeAndFailingCommands) {
  auto* sn = test::AddRecordingCommand("sn", "sn");
  // A call from code ignores the case of the name, unlike a line, where NONE does not find none.
  EXPECT_TRUE(ConsoleCommandCall("SN", "text", 4.5f));
  ASSERT_EQ(sn->m_Calls.size(), 1u);
  EXPECT_EQ(sn->m_Calls[0], (std::vector<ConsoleValue>{std::string("text"), 4.5f}));
  EXPECT_FALSE(ConsoleCommandCall("nothing"));
  // The cast makes the null a string argument, which arrives as an empty string. The double shows
  // that a number need not be passed as a float.
  EXPECT_TRUE(ConsoleCommandCall("sn", static_cast<const char*>(nullptr), 1.0));
  EXPECT_EQ(sn->m_Calls[1][0], ConsoleValue(std::string()));

  // The recorder still stores the call and then reports failure, so both ways of calling must hand
  // that failure back.
  sn->m_bResult = false;
  EXPECT_FALSE(ConsoleCommandCall("sn", "x", 1.0f));
  EXPECT_FALSE(ConsoleExecuteLine("sn x 1"));
  // Two calls succeeded and two failed; the call to the unknown name recorded nothing.
  EXPECT_EQ(sn->m_Calls.size(), 4u);
}

TEST_F(ConsoleLineTest, ArgumentGetters) {
  ConArgs_c args;
  // Indexes 0 to 4 serve the integer and bool checks, 5 to 7 the vectors. Integers are cut toward
  // zero, and 0.5 counts as false. 4278190080 is above the int range and, like NAN, must give
  // INT32_MIN; a plain C++ cast would leave both undefined.
  const float values[] = {2.9f, -2.9f, 0.5f, 4278190080.0f, NAN, 1.0f, 2.0f, 3.0f};
  for (float v : values) args.AddFloat(v);
  args.AddString("text");
  EXPECT_EQ(args.GetInt(0), 2);
  EXPECT_EQ(args.GetInt(1), -2);
  EXPECT_FALSE(args.GetBool(2));
  EXPECT_TRUE(args.GetBool(0));
  EXPECT_EQ(args.GetInt(3), INT32_MIN);
  EXPECT_EQ(args.GetInt(4), INT32_MIN);
  EXPECT_EQ(args.GetVector2(5), D3DXVECTOR2(1, 2));
  EXPECT_EQ(args.GetVector3(5), D3DXVECTOR4(1, 2, 3, 1));
  // Elements 5, 6 and 7 give 1, 2, 3. The fourth is the string at index 8, which reads as 0,
  // whereas GetVector3 sets its fourth component to 1 itself.
  EXPECT_EQ(args.GetVector4(4 + 1), D3DXVECTOR4(1, 2, 3, 0));
  EXPECT_STREQ(args.GetString(8), "text");
  // An index outside the list, above or below, gives an empty string or zero.
  EXPECT_STREQ(args.GetString(40), "");
  EXPECT_EQ(args.GetFloat(-1), 0.0f);
}

TEST_F(ConsoleLineTest, Variables) {
  ConsoleVariable_c* v = ConsoleRegisterVariable("Cl_Thing", CONARG_STRING);
  ASSERT_NE(v, nullptr);
  EXPECT_STREQ(v->GetName(), "cl_thing");
  EXPECT_STREQ(v->GetText(), "");
  // A name can be registered only once, whatever its case or kind; the first variable stays as it
  // was.
  EXPECT_EQ(ConsoleRegisterVariable("CL_THING", CONARG_NUMBER), nullptr);
  EXPECT_EQ(ConsoleFindVariable("cl_THING"), v);
  v->SetText(std::string(2000, 'x').c_str());
  // Text longer than 1023 characters is cut rather than refused.
  EXPECT_EQ(std::string(v->GetText()).size(), 1023u);
  ConsoleVariable_c* n = ConsoleRegisterVariable("cl_n", CONARG_NUMBER);
  EXPECT_EQ(n->GetFloat(), 0.0f);
  EXPECT_EQ(n->GetKind(), CONARG_NUMBER);
}
