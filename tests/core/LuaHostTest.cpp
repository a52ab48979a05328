// LuaHostTest.cpp -- the Lua state wrapper: libraries, buffers, calls, numbers, errors, tables.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "core/LuaFuncArgs.h"
#include "core/LuaMetaTable.h"
#include "core/LuaStateMachine.h"
#include "tests/core/ScriptTestSupport.h"

namespace {

// Drives the Lua state wrapper directly, with no script files: chunks come from texts in memory,
// values cross in both directions, and errors are compared with the caught warnings. RunText and
// Eval do the script side of the tests and put the stack back to its former height, so they can be
// mixed with checks that count stack entries. Each test has its own state with the libraries
// opened, so globals made in one test are not seen in another. Named tables and the globals table
// are tested on that same state.
class LuaHostTest : public testing::Test {
 protected:
  LuaHostTest() { m_Machine.OpenLibraries(); }

  // Loading pushes the compiled chunk, and running replaces it with its results. The old top is
  // restored whether or not that worked, so results are dropped. In a chunk name, a leading "="
  // makes Lua show the rest as it is, and "@" marks a file name.
  bool RunText(const std::string& text, const char* chunk = "=test") {
    int top = m_Machine.GetTop();
    bool ok = m_Machine.LoadBuffer(text.data(), text.size(), chunk) && m_Machine.Run();
    lua_settop(m_Machine.GetState(), top);
    return ok;
  }
  // Wrapping the expression in tostring makes any kind of value comparable as text. If it yields
  // several values, the first one counts. "<failed>" keeps a script error apart from a real nil.
  std::string Eval(const std::string& expression) {
    std::string chunk = "return tostring(" + expression + ")";
    int top = m_Machine.GetTop();
    std::string value = "<failed>";
    if (m_Machine.LoadBuffer(chunk.data(), chunk.size(), "=eval") && m_Machine.Run())
      value = m_Machine.ToString(-1);
    // The text was copied into value first: Lua owns the characters and may free them once the
    // string has left the stack.
    lua_settop(m_Machine.GetState(), top);
    return value;
  }

  test::WarningCatcher m_Warnings;
  LuaStateMachine_c m_Machine;
};

TEST_F(LuaHostTest, BuffersCompileThenRunAndKeepTheirResults) {
  const char text[] = "x = 1 + 2 return 'a', 'b'";
  // The size leaves out the terminating zero of the array, which is not part of the script.
  ASSERT_TRUE(m_Machine.LoadBuffer(text, sizeof(text) - 1, "=chunk"));
  EXPECT_EQ(m_Machine.GetTop(), 1);  // compiled, not run yet
  // Eval runs above the compiled chunk and restores the top, so the chunk is still in place for
  // Run.
  EXPECT_EQ(Eval("x"), "nil");
  ASSERT_TRUE(m_Machine.Run());
  ASSERT_EQ(m_Machine.GetTop(), 2);
  EXPECT_STREQ(m_Machine.ToString(1), "a");
  EXPECT_STREQ(m_Machine.ToString(2), "b");
  m_Machine.Pop(2);
  EXPECT_EQ(Eval("x"), "3");
  EXPECT_TRUE(m_Warnings.Texts().empty());
}

TEST_F(LuaHostTest, OpensTheStandardLibrariesAndNoOthers) {
  for (const char* present :
       {"print", "pcall", "coroutine", "io", "os", "string", "math", "table", "loadstring"})
    EXPECT_NE(Eval(std::string("type(") + present + ")"), "nil") << present;
  // type() of a global that was never set gives "nil", so this shows absence without raising an
  // error.
  for (const char* absent : {"debug", "package", "require", "module", "loadlib"})
    EXPECT_EQ(Eval(std::string("type(") + absent + ")"), "nil") << absent;
}

TEST_F(LuaHostTest, ScriptsSeeTheInterpreterOfThisBuild) {
  // What a script written for the older interpreter meets here: the vararg table "arg" still
  // exists, table.getn counts like "#" (a field n does not count), math.mod and string.gfind
  // remain, table.setn is refused.
  ASSERT_TRUE(RunText("function count(...) return arg.n end"));
  EXPECT_EQ(Eval("count(4, 5, 6)"), "3");
  EXPECT_EQ(Eval("table.getn({1, 2, 3})"), "3");
  EXPECT_EQ(Eval("table.getn({n = 5})"), "0");
  EXPECT_EQ(Eval("#{1, 2}"), "2");
  EXPECT_EQ(Eval("math.mod(7, 3)"), "1");
  EXPECT_EQ(Eval("type(string.gfind)"), "function");
  // pcall returns false and a message; tostring takes the first of them.
  EXPECT_EQ(Eval("pcall(table.setn, {}, 1)"), "false");
}

TEST_F(LuaHostTest, NumbersCrossTheBoundaryAsFloats) {
  // Lua holds these as doubles. 1e300 is far beyond the largest float, so reading it as one gives
  // infinity.
  ASSERT_TRUE(RunText("tenth = 0.1 big = 1e300 small = -1e300 nan = 0/0"));
  lua_State* state = m_Machine.GetState();
  struct Case {
    const char* name;
    float expected;
  } cases[] = {{"tenth", 0.1f}, {"big", HUGE_VALF}, {"small", -HUGE_VALF}};
  for (const Case& c : cases) {
    lua_getglobal(state, c.name);
    EXPECT_EQ(m_Machine.ToNumber(-1), c.expected) << c.name;
    m_Machine.Pop(1);
  }
  // NaN is unequal even to itself, so it cannot join the table of cases above.
  lua_getglobal(state, "nan");
  EXPECT_TRUE(std::isnan(m_Machine.ToNumber(-1)));
  m_Machine.Pop(1);

  // What the host gives a script is a float too: the script's own 0.1 is a different number.
  m_Machine.CreateGlobalVariable("given", 0.1f);
  EXPECT_EQ(Eval("given == 0.1"), "false");
  EXPECT_EQ(Eval("given == tenth"), "false");
  // 16777217 is 2^24 + 1, which a float cannot hold; it rounds to the even neighbour 16777216.
  m_Machine.CreateGlobalVariable("count", 16777217);
  EXPECT_EQ(Eval("count"), "16777216");
}

TEST_F(LuaHostTest, IntegersSurviveExactlyUpTo2To24) {
  LuaMetaTable_c* globals = m_Machine.GetGlobals();
  struct Case {
    int stored;
    int read;
  } cases[] = {{0, 0},
               {1, 1},
               {-7, -7},
               {16777216, 16777216},
               {-16777216, -16777216},
               {16777217, 16777216},
               {2147483647, INT32_MIN}};  // beyond the integers: the truncation's "indefinite" value
  for (const Case& c : cases) {
    // The value passes through a float on its way in. 2147483647 becomes 2147483648, which no
    // longer fits an int when it is read back.
    globals->SetInt("value", c.stored);
    // No case expects 12345, so a GetInt that returned true without writing would be noticed.
    int read = 12345;
    ASSERT_TRUE(globals->GetInt("value", &read)) << c.stored;
    EXPECT_EQ(read, c.read) << c.stored;
  }
  ASSERT_TRUE(RunText("half = -2.75 text = '12'"));
  int read = 0;
  EXPECT_TRUE(globals->GetInt("half", &read));
  EXPECT_EQ(read, -2);  // toward zero
  // Lua itself would turn the text '12' into a number where arithmetic needs one; GetInt goes by
  // the stored kind and refuses.
  EXPECT_FALSE(globals->GetInt("text", &read));
  EXPECT_FALSE(globals->GetInt("missing", &read));
}

// Echo(...) gives back each argument as the host reads it, with its kind.
int Echo(lua_State* state) {
  LuaStateMachine_c word(state);
  // Taken before anything is pushed, because each answer raises the top. The arguments keep their
  // places 1 to count.
  int count = word.GetTop();
  for (int i = 1; i <= count; ++i) {
    // Texts are tested before numbers, yet the test expects 3 for 1.5 and not "1.5!". IsString
    // must therefore accept real texts only, unlike Lua's own lua_isstring, which also accepts
    // numbers.
    if (word.IsBoolean(i))
      word.PushBoolean(!word.ToBoolean(i));
    else if (word.IsString(i))
      word.PushString((std::string(word.ToString(i)) + "!").c_str());
    else if (word.IsNumber(i))
      word.PushNumber(word.ToNumber(i) * 2.0f);
    else if (word.IsLightUserData(i))
      word.PushLightUserData(static_cast<char*>(word.ToUserData(i)) + 1);
    else
      word.PushString(word.TypeName(i));
  }
  // One answer was pushed for each argument. Lua takes the topmost count values as the results and
  // drops the arguments below them.
  return count;
}
int Nothing(lua_State* state) { return 0; }

TEST_F(LuaHostTest, RegisteredFunctionsTakeAndGiveEveryKind) {
  // The pair of null pointers ends the list, as Lua's registration tables require.
  static const luaL_Reg functions[] = {{"Echo", Echo}, {"Nothing", Nothing}, {nullptr, nullptr}};
  m_Machine.RegisterLibrary("Host", functions);
  // Four bytes, so that the address plus one that Echo returns still lies inside the array.
  static char object[4];
  lua_State* state = m_Machine.GetState();
  lua_pushlightuserdata(state, object);
  lua_setglobal(state, "object");
  ASSERT_TRUE(RunText("a, b, c, d, e = Host.Echo(1.5, 'x', true, object, {})"));
  EXPECT_EQ(Eval("a"), "3");
  EXPECT_EQ(Eval("b"), "x!");
  EXPECT_EQ(Eval("c"), "false");
  EXPECT_EQ(Eval("e"), "table");
  lua_getglobal(state, "d");
  EXPECT_EQ(m_Machine.ToUserData(-1), object + 1);
  m_Machine.Pop(1);
  // select('#') counts results, which tells returning nothing apart from returning one nil.
  EXPECT_EQ(Eval("select('#', Host.Nothing())"), "0");
  // Registering again adds to the same table.
  static const luaL_Reg more[] = {{"Other", Nothing}, {nullptr, nullptr}};
  m_Machine.RegisterLibrary("Host", more);
  EXPECT_EQ(Eval("type(Host.Echo) .. type(Host.Other)"), "functionfunction");
}

TEST_F(LuaHostTest, ArgumentListsCarryEightTypedElements) {
  // Made-up addresses: the test only carries them and never follows them. Fixed values let the
  // expected text name them as 0x1000 and 0x2000.
  auto* character = reinterpret_cast<rpgCharacter_c*>(uintptr_t{0x1000});
  auto* npc = reinterpret_cast<NPC_c*>(uintptr_t{0x2000});
  LuaFuncArgs_c arguments;
  EXPECT_TRUE(arguments.AddInt(-5));
  EXPECT_TRUE(arguments.AddFloat(0.25f));
  EXPECT_TRUE(arguments.AddBool(true));
  EXPECT_TRUE(arguments.AddRpgCharacter(character));
  EXPECT_TRUE(arguments.AddNPC(npc));
  EXPECT_TRUE(arguments.AddInt(16777217));
  EXPECT_TRUE(arguments.AddFloat(0.1f));
  EXPECT_TRUE(arguments.AddBool(false));
  EXPECT_TRUE(arguments.IsFull());
  EXPECT_FALSE(arguments.AddInt(9));
  auto* refused = new ElementTyped_t<int>(10);
  EXPECT_FALSE(arguments.Add(refused));  // stays the caller's
  delete refused;
  ASSERT_EQ(arguments.GetCount(), 8);

  // The copy has elements of its own. The pointers differ at all eight places while the values
  // stay the same.
  LuaFuncArgs_c copy(arguments);
  ASSERT_EQ(copy.GetCount(), 8);
  for (int i = 0; i < 8; ++i) EXPECT_NE(copy.GetElement(i), arguments.GetElement(i)) << i;
  // The cast relies on element 1 being the float added second above; the element's kind is not
  // checked here.
  EXPECT_EQ(static_cast<ElementTyped_t<float>*>(copy.GetElement(1))->m_Value, 0.25f);
  EXPECT_EQ(copy.GetElement(8), nullptr);

  // take writes down the type and the text of each argument in order, so one comparison covers
  // kinds, values and count.
  ASSERT_TRUE(
      RunText("function take(...) got = '' for i = 1, select('#', ...) do local v = select(i, ...) "
              "got = got .. type(v) .. '=' .. tostring(v) .. ';' end end"));
  int top = m_Machine.GetTop();
  ASSERT_TRUE(m_Machine.CallFunction("take", &copy));
  EXPECT_EQ(m_Machine.GetTop(), top);
  // The float 0.1 as the script prints it.
  m_Machine.CreateGlobalVariable("given", 0.1f);
  // The integer 16777217 arrives rounded to 16777216. The text for 0.1f is taken from the script
  // itself, since the widened float prints according to Lua's own number format.
  std::string expected =
      "number=-5;number=0.25;boolean=true;userdata=userdata: 0x1000;userdata=userdata: 0x2000;"
      "number=16777216;number=" +
      Eval("given") + ";boolean=false;";
  EXPECT_EQ(Eval("got"), expected);

  copy = LuaFuncArgs_c();
  EXPECT_EQ(copy.GetCount(), 0);
  // A null list calls the function with no arguments, so its loop never runs and got stays empty.
  ASSERT_TRUE(m_Machine.CallFunction("take", nullptr));
  EXPECT_EQ(Eval("got"), "");
}

// Each row pairs a faulty script with the start of its warning. In the third row, "1 +" keeps the
// call from being a tail call; a tail call would use no stack and loop forever. The last row gives
// only the file and line, so the test does not depend on how Lua words that overflow.
TEST_F(LuaHostTest, ScriptErrorsAreReportedAndTheStateGoesOn) {
  struct Case {
    const char* script;
    const char* warning;
  } cases[] = {
      {"local a = 1\nerror('boom')", "LuaError: quest.lua:2: boom"},
      {"\n\nnothere()", "LuaError: quest.lua:3: attempt to call global 'nothere' (a nil value)"},
      {"function down(n) return 1 + down(n + 1) end\ndown(1)", "LuaError: quest.lua:1: stack overflow"},
      {"x = = 1", "LuaError: quest.lua:1: unexpected symbol near '='"},
      {"error({})", "LuaError: (error with no message)"},
      {"local t = setmetatable({}, {__index = function(t, k) return t[k] end}) local v = t.x",
       "LuaError: quest.lua:1: "},
  };
  for (const Case& c : cases) {
    m_Warnings.Clear();
    // A value below the failing script shows whether error handling pops too much, which the
    // height alone could hide.
    m_Machine.PushString("sentinel");
    int top = m_Machine.GetTop();
    EXPECT_FALSE(RunText(c.script, "@quest.lua")) << c.script;
    EXPECT_EQ(m_Machine.GetTop(), top) << c.script;
    ASSERT_EQ(m_Warnings.Texts().size(), 1u) << c.script;
    // rfind with position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(m_Warnings.Texts()[0].rfind(c.warning, 0), 0u) << m_Warnings.Texts()[0];
    EXPECT_STREQ(m_Machine.ToString(-1), "sentinel");
    m_Machine.Pop(1);
    // Adds one after each failure. With six rows, ok must end at 6, which shows that the same
    // state kept running.
    EXPECT_TRUE(RunText("ok = (ok or 0) + 1")) << c.script;
  }
  EXPECT_EQ(Eval("ok"), "6");
}

TEST_F(LuaHostTest, ErrorTextIsCutAt255Characters) {
  // Level 0 keeps Lua from putting a file and line in front, so all 255 characters kept are from
  // the 400 that were raised.
  ASSERT_FALSE(RunText("error(string.rep('e', 400), 0)"));
  EXPECT_EQ(std::string(m_Machine.GetErrorText()), std::string(255, 'e'));
}

TEST_F(LuaHostTest, CallFunctionOfAnythingButAFunctionLeavesTheStack) {
  ASSERT_TRUE(RunText("number = 5 function fails() error('inside') end"));
  m_Machine.PushString("below");
  // One global holds a number, one is not set and one is a library table: none can be called.
  for (const char* name : {"number", "missing", "string"}) {
    EXPECT_FALSE(m_Machine.CallFunction(name, nullptr)) << name;
    EXPECT_EQ(m_Machine.GetTop(), 1) << name;
  }
  // A name that is no function is reported by the return value alone; only an error inside a
  // script function gives a warning.
  EXPECT_TRUE(m_Warnings.Texts().empty());
  EXPECT_FALSE(m_Machine.CallFunction("fails", nullptr));
  EXPECT_EQ(m_Machine.GetTop(), 1);
  ASSERT_EQ(m_Warnings.Texts().size(), 1u);
  EXPECT_EQ(m_Warnings.Texts()[0], "LuaError: test:1: inside");
  // The function is pushed only on success, so the height stays at 1 here and becomes 2 for
  // "fails" below.
  EXPECT_FALSE(m_Machine.GetGlobalFunction("number"));
  EXPECT_EQ(m_Machine.GetTop(), 1);
  EXPECT_TRUE(m_Machine.GetGlobalFunction("fails"));
  EXPECT_EQ(m_Machine.GetTop(), 2);
}

TEST_F(LuaHostTest, AMetatableOnTheGlobalsRunsNoScriptOutsideAProtectedCall) {
  // An error raised with no protected call around it goes to Lua's panic handler, after which the
  // program ends. The host must therefore read and write globals without setting off these
  // handlers. "missing" would trigger __index, and the new keys "made" and "text" would trigger
  // __newindex.
  ASSERT_TRUE(
      RunText("setmetatable(_G, {__index = function() error('index') end, __newindex = function() "
              "error('set') end})"));
  EXPECT_FALSE(m_Machine.CallFunction("missing", nullptr));
  m_Machine.CreateGlobalVariable("made", 3);
  m_Machine.GetGlobals()->SetString("text", "t");
  int value = 0;
  EXPECT_TRUE(m_Machine.GetGlobals()->GetInt("made", &value));
  EXPECT_EQ(value, 3);
}

TEST_F(LuaHostTest, CompiledChunksAreRefused) {
  ASSERT_TRUE(RunText("dumped = string.dump(function() return 1 end)"));
  lua_getglobal(m_Machine.GetState(), "dumped");
  size_t size = 0;
  // Compiled code can contain zero bytes, so the length comes from Lua and not from a search for
  // the terminator.
  const char* bytes = lua_tolstring(m_Machine.GetState(), -1, &size);
  // Copied before the pop, after which Lua may free the bytes.
  std::string copy(bytes, size);
  m_Machine.Pop(1);
  EXPECT_FALSE(m_Machine.LoadBuffer(copy.data(), copy.size(), "@dumped.lua"));
  EXPECT_EQ(m_Machine.GetTop(), 0);
  ASSERT_EQ(m_Warnings.Texts().size(), 1u);
  EXPECT_EQ(m_Warnings.Texts()[0], "LuaError: dumped.lua: compiled chunks are not loaded");
}

TEST_F(LuaHostTest, UnloadingAFileRemovesOnlyItsScriptFunctions) {
  ASSERT_TRUE(RunText("function fa() end function shared() end keep = 1", "@a.lua"));
  // alias is a second global for the function from a.lua. A function remembers the chunk that
  // defined it, so this one goes with a.lua although b.lua made the assignment.
  ASSERT_TRUE(RunText("function fb() end alias = fa", "@b.lua"));
  // This chunk name begins with the name being unloaded, so it shows that the whole name must
  // match.
  ASSERT_TRUE(RunText("function fab() end", "@a.lua.bak"));
  m_Machine.UnloadFileFunctions("a.lua");
  EXPECT_EQ(Eval("type(fa)"), "nil");
  EXPECT_EQ(Eval("type(shared)"), "nil");
  EXPECT_EQ(Eval("type(alias)"), "nil");  // defined in a.lua, whatever its name
  EXPECT_EQ(Eval("type(fb)"), "function");
  EXPECT_EQ(Eval("type(fab)"), "function");
  // print is a C function and belongs to no script file.
  EXPECT_EQ(Eval("type(print)"), "function");
  EXPECT_EQ(Eval("keep"), "1");
}

TEST_F(LuaHostTest, NamedTablesAreGlobalsOfTheirName) {
  {
    LuaMetaTable_c quest("quest", &m_Machine);
    EXPECT_EQ(Eval("type(quest)"), "table");
    EXPECT_FALSE(quest.IsGlobals());
    quest.SetInt("stage", 3);
    quest.SetString("who", "smith");
    quest.SetBool("done", true);
    static char object;
    quest.SetPointer("object", &object);
    EXPECT_EQ(Eval("quest.stage .. quest.who .. tostring(quest.done)"), "3smithtrue");
    quest.SetNil("who");
    EXPECT_EQ(Eval("quest.who"), "nil");
    EXPECT_EQ(m_Machine.GetTop(), 0);
    EXPECT_TRUE(m_Warnings.Texts().empty());

    // A second object of the same name shares the table and says so.
    ASSERT_TRUE(RunText("quest.extra = 1"));
    // Created with new so that it can be destroyed while quest is still alive.
    auto* again = new LuaMetaTable_c("quest", &m_Machine);
    ASSERT_EQ(m_Warnings.Texts().size(), 1u);
    EXPECT_EQ(m_Warnings.Texts()[0], "LuaMetaTable_c ctor: Creating table quest. ALREADY EXISTS.");
    int value = 0;
    EXPECT_TRUE(again->GetInt("extra", &value));
    EXPECT_EQ(value, 1);
    delete again;
    // The shared global goes with the first of the two objects to be destroyed, even though quest
    // still exists.
    EXPECT_EQ(Eval("type(quest)"), "nil");
  }
  LuaMetaTable_c empty("", &m_Machine);
  EXPECT_TRUE(empty.IsGlobals());
}

TEST_F(LuaHostTest, ATableAScriptReplacedIsLeftAlone) {
  LuaMetaTable_c flags("flags", &m_Machine);
  ASSERT_TRUE(RunText("flags = 7"));
  // The global is now a number, so the write does nothing: it neither raises an error nor puts a
  // table back.
  flags.SetInt("a", 1);
  int value = 0;
  EXPECT_FALSE(flags.GetInt("a", &value));
  int entries = 0;
  // The lambda captures nothing; the counter reaches it through the context pointer.
  flags.ForEach([](const LuaMetaTable_c::Entry_t&, void* count) { ++*static_cast<int*>(count); }, &entries);
  EXPECT_EQ(entries, 0);
  EXPECT_EQ(Eval("flags"), "7");
  EXPECT_EQ(m_Machine.GetTop(), 0);
}

TEST_F(LuaHostTest, ForEachReportsStringKeyedTextsNumbersBooleansAndObjects) {
  LuaMetaTable_c table("t", &m_Machine);
  static char object;
  table.SetPointer("light", &object);
  lua_State* state = m_Machine.GetState();
  lua_getglobal(state, "t");
  // The new block lies above the table, which is why the table is at -2. Setting the field pops
  // the block, and the pop that follows removes the table.
  lua_newuserdata(state, 8);
  lua_setfield(state, -2, "full");
  lua_pop(state, 1);
  // The keys 1 and true are not texts, and a function and a table are not reported kinds, so all
  // four entries must be left out.
  ASSERT_TRUE(
      RunText("t.text = 'hello' t.number = -3.9 t.yes = false t[1] = 'by index' t.func = print t.sub = {} "
              "t[true] = 1"));
  std::string seen;
  table.ForEach(
      [](const LuaMetaTable_c::Entry_t& entry, void* context) {
        std::string& out = *static_cast<std::string*>(context);
        // The kind is written as its number: 1 text, 2 integer, 3 boolean, 4 object. The number
        // -3.9 is cut toward zero and appears as "number:2=-3".
        out += std::string(entry.m_pKey) + ":" + std::to_string(entry.m_uKind) + "=";
        if (entry.m_uKind == LuaMetaTable_c::ENTRY_TEXT) out += entry.m_pText;
        if (entry.m_uKind == LuaMetaTable_c::ENTRY_INTEGER) out += std::to_string(entry.m_iInteger);
        if (entry.m_uKind == LuaMetaTable_c::ENTRY_BOOLEAN) out += entry.m_bBoolean ? "true" : "false";
        if (entry.m_uKind == LuaMetaTable_c::ENTRY_OBJECT)
          out += entry.m_pObject == &object ? "object" : "other";
        out += " ";
      },
      &seen);
  // Lua promises no order when it walks a table, so each part is searched for separately.
  for (const char* part :
       {"text:1=hello ", "number:2=-3 ", "yes:3=false ", "light:4=object ", "full:4=other "})
    EXPECT_NE(seen.find(part), std::string::npos) << part << " in " << seen;
  EXPECT_EQ(seen.find("func"), std::string::npos);
  EXPECT_EQ(seen.find("sub"), std::string::npos);
  EXPECT_EQ(seen.find("by index"), std::string::npos);
  EXPECT_EQ(m_Machine.GetTop(), 0);
}

}  // namespace

namespace {

TEST_F(LuaHostTest, ScriptsCannotGiveUserDataAFinalizer) {
  // A failing finalizer could run where nothing catches its error; scripts cannot make one.
  EXPECT_EQ(Eval("type(newproxy)"), "nil");
  // Lua returns a metatable's __metatable field in place of the metatable itself, so scripts get
  // false and never the real table.
  EXPECT_EQ(Eval("getmetatable(io.stdout)"), "false");
  // Fails because it tries to set a field on that false value.
  EXPECT_FALSE(RunText("getmetatable(io.stdout).__gc = function() error('finalizer broke') end"));
  // setmetatable called from a script accepts only tables as its first argument.
  EXPECT_FALSE(RunText("setmetatable(io.stdout, {})"));
  // Files still work as files.
  EXPECT_EQ(Eval("io.type(io.stdout)"), "file");
  // The methods are still found through the hidden metatable.
  EXPECT_EQ(Eval("type(io.stdout.write)"), "function");
}

}  // namespace
