// PerceptionLua.h -- the terms that bridge brain scripts and perceptions: a client variable as a
// term, and a global Lua function of the client's script system that computes a priority from a
// table describing the owner's senses.
//
// The Lua call hands the function one table: "this_id" (the owner), the picks of the sense
// context that are set ("enemy", "parent", "enemy_player", "enemy_summon", "enemy_undead",
// "friendly_player", "friendly_summon", "deadbody", "custom" when a target was selected),
// "visible_by_players" when it is true, "friends_croud_weight" always, and the actors at 1..n.
// Characters are their bare addresses. The answer is a boolean (1 or 0), a number, or a
// character (kept with a reference while it is a live character of the client); anything else,
// a missing function or an error gives 0 without a message. The value is clamped to 0..1 (not a
// number reads 0). Main thread only.
#pragma once
#include "ai/Perception.h"
#include "core/String.h"

class NPC_c;

namespace ai {
// The function name, the last call's value and character.
class PerceptionLuaBase_c {
 public:
  explicit PerceptionLuaBase_c(const char* function) : m_szFunction(function) {}
  // A copy of the name alone: the value and character start empty.
  PerceptionLuaBase_c(const PerceptionLuaBase_c& other) : m_szFunction(other.m_szFunction) {}
  PerceptionLuaBase_c& operator=(const PerceptionLuaBase_c&) = delete;
  ~PerceptionLuaBase_c();

  // Calls the function on the client script system's state and keeps what it answered.
  void Call(AIContext* context);
  // Drops the result character's reference.
  void DropCharacter();

  String_T<256> m_szFunction;
  float m_fResult = 0.0f;
  NPC_c* m_pResultCharacter = nullptr;  // a reference
};

// "LuaPriority": the function's value, called at every evaluation.
class PerceptionLuaPriority_c : public Perception_c, public PerceptionLuaBase_c {
 public:
  PerceptionLuaPriority_c(float weight, const char* function)
      : Perception_c(weight), PerceptionLuaBase_c(function) {}
  PerceptionLuaPriority_c(const PerceptionLuaPriority_c&) = default;

  // Lets the context compute what the table holds: its picks, the actors, the players' sight and
  // the parent.
  void SelectTarget(AIContext* context) override;
  Perception_c* Clone() const override { return new PerceptionLuaPriority_c(*this); }
  float Evaluate(AIContext* context) override;
};

// "Variable": the client variable's value (not clamped), 0 while it is not set.
class PerceptionVariable_c : public Perception_c {
 public:
  PerceptionVariable_c(float weight, const char* name) : Perception_c(weight), m_szName(name) {}
  PerceptionVariable_c(const PerceptionVariable_c&) = default;

  Perception_c* Clone() const override { return new PerceptionVariable_c(*this); }
  float Evaluate(AIContext* context) override;

  String_T<32> m_szName;
};

// The context's picks made before a Lua call: targets, actors, the players' sight and the parent.
void PerceptionLuaPrepare(AIContext* context);
}  // namespace ai

// The "Perception" words "Variable", "SetVariable", "GetVariable" and "LuaPriority", ending with a
// null name.
struct luaL_Reg;
extern const luaL_Reg g_PerceptionLuaWords[];
