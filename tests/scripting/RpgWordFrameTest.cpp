// RpgWordFrameTest.cpp -- the "Rpg" words' frame reads a number as text the way Lua writes it and
// leaves the argument a number, so that a test of its kind after the read still sees a number.
#include <gtest/gtest.h>

#include <string>

#include "core/LuaStateMachine.h"
#include "scripting/RpgWordFrame.h"

namespace {
TEST(RpgWordFrameTest, ANumberReadAsTextStaysANumber) {
  lua_State* state = luaL_newstate();
  ASSERT_NE(state, nullptr);
  const struct {
    double m_dNumber;
    const char* m_pszText;
  } cases[] = {{3.0, "3"},   {2.5, "2.5"},     {-7.0, "-7"}, {1e10, "10000000000"},
               {0.1, "0.1"}, {1e300, "1e+300"}};
  for (const auto& c : cases) {
    lua_settop(state, 0);
    lua_pushnumber(state, c.m_dNumber);
    lua_pushstring(state, "ring");
    const RpgWord_c word(state);
    EXPECT_EQ(std::string(word.Text<64>(1).Get()), c.m_pszText);
    EXPECT_EQ(std::string(word.Text<4>(1).Get()), std::string(c.m_pszText).substr(0, 3))
        << "cut to the buffer";
    char field[8];
    word.CopyText(1, field);
    EXPECT_EQ(std::string(field), std::string(c.m_pszText).substr(0, 7));
    EXPECT_EQ(word.TextLength(1), std::string(c.m_pszText).size());
    EXPECT_TRUE(word.Is("ns")) << c.m_dNumber << ": the slot is still a number";
    EXPECT_EQ(lua_type(state, 1), LUA_TNUMBER);
    EXPECT_EQ(std::string(word.Text<64>(2).Get()), "ring");
  }
  lua_close(state);
}
}  // namespace
