// LuaRandomTest.cpp -- scripts draw from the C runtime's 15-bit generator, scaled as Lua scales.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/crt/CrtRandom.h"
#include "platform/lua/Lua.h"

namespace {

// A state with the math library, opened through the stand-in or as the interpreter has it.
class State {
 public:
  explicit State(bool standIn) : m_pState(luaL_newstate()) {
    LuaOpenLibrary(m_pState, luaopen_base, "");
    if (standIn) {
      LuaOpenLibrary(m_pState, luaopen_math, LUA_MATHLIBNAME);
    } else {
      lua_pushcfunction(m_pState, luaopen_math);
      lua_pushstring(m_pState, LUA_MATHLIBNAME);
      lua_call(m_pState, 1, 0);
    }
  }
  ~State() { lua_close(m_pState); }

  // The text of the expression's value, or of the error that evaluating it raised.
  std::string Eval(const std::string& expression) {
    std::string chunk = "return tostring(" + expression + ")";
    std::string value;
    if (luaL_loadbuffer(m_pState, chunk.data(), chunk.size(), "=eval") != 0 ||
        lua_pcall(m_pState, 0, 1, 0) != 0)
      value = std::string("error: ") + lua_tostring(m_pState, -1);
    else
      value = lua_tostring(m_pState, -1);
    lua_pop(m_pState, 1);
    return value;
  }

 private:
  lua_State* m_pState;
};

std::string Text(double value) {
  char text[64];
  std::snprintf(text, sizeof(text), "%.14g", value);  // as tostring writes numbers
  return text;
}

double Unit(int value) { return static_cast<double>(value % CRT_RAND_MAX) / CRT_RAND_MAX; }

}  // namespace

TEST(LuaRandomTest, DrawsFollowTheEnginesSeedAndScaling) {
  State state(true);
  crt::srand(7);
  double a = Unit(crt::rand()), b = Unit(crt::rand()), c = Unit(crt::rand());
  EXPECT_EQ(state.Eval("math.randomseed(7) or 0"), "0");
  EXPECT_EQ(state.Eval("math.random()"), Text(a));
  EXPECT_EQ(state.Eval("math.random(6)"), Text(std::floor(b * 6) + 1));
  EXPECT_EQ(state.Eval("math.random(-3, 3)"), Text(std::floor(c * 7) - 3));

  // A script's draw is one draw of the engine's generator; a seed from the engine holds for scripts.
  crt::srand(99);
  int first = crt::rand(), second = crt::rand();
  crt::srand(99);
  EXPECT_EQ(state.Eval("math.random(1000)"), Text(std::floor(Unit(first) * 1000) + 1));
  EXPECT_EQ(crt::rand(), second);

  // Every draw stays in its interval, the bounds included.
  crt::srand(1);
  bool low = false, high = false;
  for (int i = 0; i < 2000; ++i) {
    double unit = std::stod(state.Eval("math.random()"));
    ASSERT_TRUE(unit >= 0 && unit < 1) << unit;
    int die = std::stoi(state.Eval("math.random(2, 4)"));
    ASSERT_TRUE(die >= 2 && die <= 4) << die;
    low |= die == 2;
    high |= die == 4;
  }
  EXPECT_TRUE(low && high);
}

TEST(LuaRandomTest, ArgumentErrorsAreTheInterpretersOwn) {
  State standIn(true), original(false);
  for (const char* call : {"math.random(0)", "math.random(3, 2)", "math.random(1, 2, 3)", "math.random('x')",
                           "math.random(1, {})", "math.randomseed()", "math.randomseed('seed')"}) {
    std::string expected = original.Eval(call);
    EXPECT_EQ(expected.rfind("error: ", 0), 0u) << call;
    EXPECT_EQ(standIn.Eval(call), expected) << call;
  }
  EXPECT_EQ(standIn.Eval("math.random(5, 5)"), "5");
}
