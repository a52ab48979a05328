// PerceptionConditionWords.cpp -- the "Perception" words of the health, chi, casting and clock
// terms. Every word keeps its weight as given.
#include "ai/PerceptionCondition.h"
#include "ai/PerceptionWordSupport.h"

namespace {
// Turns script calls into condition terms. Each word checks its arguments, makes a term with the
// non-throwing pool allocation and passes it on to be attached, then answers the script or fails
// with its own message. Two templates serve the words whose constructors share a shape; words with
// optional arguments or separate messages do these steps themselves. The table at the end ties the
// script names to the functions.
template <typename Term_t>
int FractionWord(lua_State* state, const char* message) {
  return ai::WordBuild(state, "nn", message, [state] {
    return new (std::nothrow) Term_t(ai::WordNumber(state, 1), ai::WordNumber(state, 2));
  });
}

// Fits any term made from a weight and a text. The text belongs to Lua and is good only while it
// stays on the stack, so a term must use it up in its constructor, as the casting and day-part
// terms do. An unknown spell name does not fail the word here: the constructor warns and the term
// is made without a spell.
template <typename Term_t>
int SpellWord(lua_State* state, const char* message) {
  return ai::WordBuild(state, "ns", message, [state] {
    return new (std::nothrow) Term_t(ai::WordNumber(state, 1), lua_tostring(state, 2));
  });
}

int PerceptionLowHealth(lua_State* state) {
  return FractionWord<ai::PerceptionLowHealth_c>(state, "Perception_LowHealth error");
}
int PerceptionHighHealth(lua_State* state) {
  return FractionWord<ai::PerceptionHighHealth_c>(state, "Perception_HighHealth error");
}
int PerceptionLowChi(lua_State* state) {
  return FractionWord<ai::PerceptionLowChi_c>(state, "Perception_LowChi error");
}
int PerceptionHighChi(lua_State* state) {
  return FractionWord<ai::PerceptionHighChi_c>(state, "Perception_HighChi error");
}

// Weight and limit, then an on-self flag read only when it is the third and last argument; any
// further arguments are ignored.
int PerceptionHealthLimit(lua_State* state) {
  const char* message = "Perception_HealthLimit: error";
  const int count = lua_gettop(state);
  // lua_type looks at the real type, so a numeric string such as "5" is refused although Lua could
  // convert it.
  if (count < 2 || lua_type(state, 1) != LUA_TNUMBER || lua_type(state, 2) != LUA_TNUMBER ||
      !ai::WordDefinition(state))
    return ai::WordFail(state, message);
  // Only exactly three arguments ending in false select the target. Two arguments, a third that is
  // not a boolean, or four arguments all mean the owner.
  const bool onSelf = count == 3 && lua_type(state, 3) == LUA_TBOOLEAN ? lua_toboolean(state, 3) != 0 : true;
  if (!ai::WordAttach(state, new (std::nothrow) ai::PerceptionHealthLimit_c(
                                 ai::WordNumber(state, 1), ai::WordNumber(state, 2), onSelf)))
    return ai::WordFail(state, message);
  return ai::WordAnswer(state, true);
}

int PerceptionCanCast(lua_State* state) {
  const char* message = "Perception_CanCast error";
  // Remembers which of the two accepted forms matched, because the third argument may be read only
  // in the longer one.
  const bool withRange = ai::WordArgsAre(state, "nsb");
  if ((!withRange && !ai::WordArgsAre(state, "ns")) || !ai::WordDefinition(state))
    return ai::WordFail(state, message);
  const bool checkRange = withRange ? lua_toboolean(state, 3) != 0 : true;
  if (!ai::WordAttach(state, new (std::nothrow) ai::PerceptionCanCast_c(ai::WordNumber(state, 1),
                                                                        lua_tostring(state, 2), checkRange)))
    return ai::WordFail(state, message);
  return ai::WordAnswer(state, true);
}

// The range flag keeps its default, which has no effect: the self test does not read it.
int PerceptionCanCastSelf(lua_State* state) {
  return SpellWord<ai::PerceptionCanCastSelf_c>(state, "Perception_CanCastSelf error");
}
int PerceptionCannotCast(lua_State* state) {
  return SpellWord<ai::PerceptionCannotCast_c>(state, "Perception_CannotCast error");
}
int PerceptionCanCastHorizontal(lua_State* state) {
  return SpellWord<ai::PerceptionCanCastHorizontal_c>(state, "Perception_CanCastHorizontal error");
}
int PerceptionCannotCastHorizontal(lua_State* state) {
  return SpellWord<ai::PerceptionCannotCastHorizontal_c>(state, "Perception_CannotCastHorizontal error");
}
// A spell that is not a vertical attack still yields a term, with a warning from the constructor.
int PerceptionCanCastVertical(lua_State* state) {
  return SpellWord<ai::PerceptionCanCastVertical_c>(state, "Perception_CanCastVertical error");
}

// Shares the spell helper because the constructor has the same shape. A misspelt part of the day
// is not refused; it becomes night.
int PerceptionDayTime(lua_State* state) {
  return SpellWord<ai::PerceptionDayTime_c>(state, "Perception_DayTime error");
}

// Tells a wrong argument from a word out of place, and says nothing when only attaching fails.
int PerceptionTime(lua_State* state) {
  if (!ai::WordArgsAre(state, "nnn")) return ai::WordFail(state, "Perception_Time args error");
  if (!ai::WordDefinition(state)) return ai::WordFail(state, "Perception_Time unexpected here");
  // The result of attaching is itself the answer. The arguments are weight, from and to, so 1, 22,
  // 6 makes a window across midnight.
  return ai::WordAnswer(state, ai::WordAttach(state, new (std::nothrow) ai::PerceptionTime_c(
                                                         ai::WordNumber(state, 1), ai::WordNumber(state, 2),
                                                         ai::WordNumber(state, 3))));
}
}  // namespace

// Add new words before the null pair, since a reader of the table stops there.
const luaL_Reg g_PerceptionConditionWords[] = {
    {"LowHealth", PerceptionLowHealth},
    {"HighHealth", PerceptionHighHealth},
    {"LowChi", PerceptionLowChi},
    {"HighChi", PerceptionHighChi},
    {"HealthLimit", PerceptionHealthLimit},
    {"CanCast", PerceptionCanCast},
    {"CanCastSelf", PerceptionCanCastSelf},
    {"CannotCast", PerceptionCannotCast},
    {"CanCastHorizontal", PerceptionCanCastHorizontal},
    {"CannotCastHorizontal", PerceptionCannotCastHorizontal},
    {"CanCastVertical", PerceptionCanCastVertical},
    {"DayTime", PerceptionDayTime},
    {"Time", PerceptionTime},
    {nullptr, nullptr},
};
