// PerceptionFilterWords.cpp -- the "Perception" words of the target filters.
//
// A filter weighs 0 and takes the pending operators; "FilterDialog" alone takes a weight (a
// dialogue term of weight 0 would be of no use). A word without arguments takes exactly none,
// the others exactly theirs (optional ones may be left off); names keep 31 characters ("FilterLua"
// 255). Any refusal reports the word's text, typos of the old texts kept, and answers false.
#include "ai/PerceptionFilter.h"
#include "ai/PerceptionWordSupport.h"
#include "rpg/rpgVocabulary.h"

namespace {
// Turns script calls into target filter terms. Lua reaches each word as a C function through the
// table at the end, and a word supplies its argument pattern, its refusal text and a maker for its
// term. WordBuild receives all three and so controls whether the maker runs; only
// FilterParentTarget takes the definition, attach and answer steps by hand. The helper templates
// cover the argument shapes that several words share: none, one string, an optional number, and a
// string with an optional mode. Makers allocate with nothrow, so a failed allocation yields null
// instead of an exception thrown through Lua.
template <typename Term_t>
int PlainFilter(lua_State* state, const char* message) {
  return ai::WordBuild(state, "", message, [] { return new (std::nothrow) Term_t; });
}

// The maker reads slot 1 only when WordBuild calls it, so it relies on the "s" pattern having been
// matched by then. The text belongs to Lua and is sure to last only while it stays on the stack,
// so a term must copy it and not keep the pointer.
template <typename Term_t>
int NamedFilter(lua_State* state, const char* message) {
  return ai::WordBuild(state, "s", message,
                       [state] { return new (std::nothrow) Term_t(lua_tostring(state, 1)); });
}

// An optional health threshold, -1 when left off.
template <typename Term_t>
int HealFilter(lua_State* state, const char* message) {
  // The test only picks the pattern; it refuses nothing itself. One number selects "n", and every
  // other list falls back to the empty pattern, which accepts no arguments. So 40 gives a
  // threshold of 40, an empty call gives -1, and a lone string is refused.
  const bool given = ai::WordArgsAre(state, "n");
  return ai::WordBuild(state, given ? "n" : "", message, [state, given] {
    // Slot 1 is read only if the number was found, since without arguments there is nothing there
    // to read.
    return new (std::nothrow) Term_t(given ? ai::WordNumber(state, 1) : -1.0f);
  });
}

// A string and an optional mode word.
template <typename Make_t>
int ModeFilter(lua_State* state, const char* message, Make_t&& make) {
  // Two strings select "ss"; anything else is held to the one-string pattern, so a wrong second
  // argument is refused rather than dropped.
  const bool withMode = ai::WordArgsAre(state, "ss");
  // The maker captures locals by reference and is therefore usable only during this call. An
  // absent mode reaches it as null, and the makers pass that on to ParseFilterMode to settle.
  return ai::WordBuild(state, withMode ? "ss" : "s", message, [&] {
    return make(lua_tostring(state, 1), withMode ? lua_tostring(state, 2) : nullptr);
  });
}

// Pastes the word onto "Filter" to form the function's name and looks the kind up in namespace ai.
// The macro only defines the function; the word also needs a row in the table below before scripts
// can call it.
#define PLAIN_FILTER(word, kind, message) \
  int Filter##word(lua_State* state) { return PlainFilter<ai::kind>(state, message); }

// Word, class and text are given separately because they do not always agree: the word Victor
// builds PerceptionFilter_MainPlayer_c, for one. Do not derive one from another.
PLAIN_FILTER(Custom, PerceptionFilter_Custom_c, "PerceptionFilter_Custom: error")
PLAIN_FILTER(Brawler, PerceptionFilter_Brawler_c, "PerceptionFilter_Brawler: error")
PLAIN_FILTER(Hitman, PerceptionFilter_Hitman_c, "PerceptionFilter_Hitman: error")
PLAIN_FILTER(Caster, PerceptionFilter_Caster_c, "PerceptionFilter_Caster: error")
PLAIN_FILTER(CryInitiator, PerceptionFilter_CryInitiator_c, "PerceptionFilter_CryInitiator: error")
PLAIN_FILTER(CryMenace, PerceptionFilter_CryMenace_c, "PerceptionFilter_CryMenace: error")
PLAIN_FILTER(CombatVictim, PerceptionFilter_CombatVictim_c, "PerceptionFilter_CombatVictim: error")
PLAIN_FILTER(CombatKiller, PerceptionFilter_CombatKiller_c, "PerceptionFilter_CombatKiller: error")
PLAIN_FILTER(Clicker, PerceptionFilter_Clicker_c, "PerceptionFilter_Clicker: error")
PLAIN_FILTER(Player, PerceptionFilter_Player_c, "PerceptionFilter_Player: error")
PLAIN_FILTER(Victor, PerceptionFilter_MainPlayer_c, "PerceptionFilter_Victor: error")
PLAIN_FILTER(SelectedPlayer, PerceptionFilter_SelectedPlayer_c, "PerceptionFilter_SelectedPlayer: error")
PLAIN_FILTER(EnemyPlayer, PerceptionFilter_EnemyPlayer_c, "PerceptionFilter_EnemyPlayer: error")
PLAIN_FILTER(FriendlyPlayer, PerceptionFilter_FriendlyPlayer_c, "PerceptionFilter_FriendlyPlayer: error")
PLAIN_FILTER(Parent, PerceptionFilter_Parent_c, "PerceptionFilter_Parent: error")
PLAIN_FILTER(NearestFriend, PerceptionFilter_NearestFriend_c, "PerceptionFilter_NearestFriend: error")
PLAIN_FILTER(NearestPartyMember, PerceptionFilter_NearestPartyMember_c,
             "PerceptionFilter_NearestPartyMember: error")
PLAIN_FILTER(WeakestPartyMember, PerceptionFilter_WeakestPartyMember_c,
             "PerceptionFilter_WeakestPartyMember: error")
PLAIN_FILTER(ScariestEnemy, PerceptionFilter_ScariestEnemy_c, "PerceptionFilter_ScariestEnemy: error")
PLAIN_FILTER(NearestEnemy, PerceptionFilter_NearestEnemy_c, "PerceptionFilter_NearestEnemy: error")
PLAIN_FILTER(StrongestEnemy, PerceptionFilter_StrongestEnemy_c, "PerceptionFilter_StrongestEnemy: error")
PLAIN_FILTER(WeakestEnemy, PerceptionFilter_WeakestEnemy_c, "PerceptionFilter_WeakestEnemy_c: error")
PLAIN_FILTER(NearestEnemyAny, PerceptionFilter_NearestEnemyAny_c, "PerceptionFilter_NearestEnemyAny: error")
PLAIN_FILTER(NearestEnemySummon, PerceptionFilter_NearestEnemySummon_c,
             "PerceptionFilter_NearestEnemySummon: error")
PLAIN_FILTER(NearestFriendlySummon, PerceptionFilter_NearestFriendlySummon_c,
             "PerceptionFilter_NearestFriendlySummon: error")
PLAIN_FILTER(NearestEnemyUndead, PerceptionFilter_NearestEnemyUndead_c,
             "PerceptionFilter_NearestEnemyUndead: error")
PLAIN_FILTER(PartyMemberForSpell, PerceptionFilter_PartyMemberForSpell_c,
             "PerceptionFilter_PerceptionFilter_FriendForSpell: error")
PLAIN_FILTER(SelfForSpell, PerceptionFilter_SelfForSpell_c,
             "PerceptionFilter_PerceptionFilter_SelfForSpell: error")
PLAIN_FILTER(FriendForSpell, PerceptionFilter_FriendForSpell_c, "PerceptionFilter_FriendForSpell_c: error")
PLAIN_FILTER(EnemyForSpell, PerceptionFilter_EnemyForSpell_c,
             "PerceptionFilter_PerceptionFilter_EnemyForSpell: error")
PLAIN_FILTER(DeadBody, PerceptionFilter_DeadBody_c, "PerceptionFilter_DeadBody: error")
PLAIN_FILTER(Self, PerceptionFilter_Self_c, "PerceptionFilter_Self: error")

int FilterPlayerByName(lua_State* state) {
  return NamedFilter<ai::PerceptionFilter_PlayerByName_c>(state, "PerceptionFilter_PlayerByName: error");
}
int FilterBrain(lua_State* state) {
  return NamedFilter<ai::PerceptionFilter_Brain_c>(state, "PerceptionFilter_Brain: error");
}
int FilterTechname(lua_State* state) {
  return NamedFilter<ai::PerceptionFilter_Techname_c>(state, "PerceptionFilter_Techname: error");
}
int FilterCharTarget(lua_State* state) {
  // The class name has no underscore after PerceptionFilter, as with the dialogue and parent
  // target terms, and the text has no colon before "error", so a search for the usual pattern
  // misses them.
  return NamedFilter<ai::PerceptionFilterCharTarget_c>(state, "PerceptionFilter_CharTarget error");
}

// A script call with "Guard", "Patrol" means tech name Guard and brain Patrol, and reaches the
// constructor as "Patrol", "Guard". Both are plain strings, so the compiler would not notice if
// the order were changed.
int FilterTechnameBrain(lua_State* state) {
  // The word takes the tech name first; the term keeps the brain name first.
  return ai::WordBuild(state, "ss", "PerceptionFilter_TechnameBrain: error", [state] {
    return new (std::nothrow)
        ai::PerceptionFilter_TechnameBrain_c(lua_tostring(state, 2), lua_tostring(state, 1));
  });
}

int FilterPartyMemberForHeal(lua_State* state) {
  // The threshold goes to the term as the script gave it; neither this word nor HealFilter checks
  // its range.
  return HealFilter<ai::PerceptionFilter_PartyMemberForHeal_c>(state,
                                                               "PerceptionFilter_PartyMemberForHeal: error");
}
int FilterFriendForHeal(lua_State* state) {
  return HealFilter<ai::PerceptionFilter_FriendForHeal_c>(state, "PerceptionFilter_FriendForHeal: error");
}

// Built the same way as NamedFilter but written out separately, so a change to that helper does
// not reach this word. The script text is only handed to the term here, not run.
int FilterLua(lua_State* state) {
  return ai::WordBuild(state, "s", "PerceptionFilter_Lua: error", [state] {
    return new (std::nothrow) ai::PerceptionFilter_Lua_c(lua_tostring(state, 1));
  });
}

int FilterSpecialTechname(lua_State* state) {
  return ModeFilter(state, "PerceptionFilter_SpecialTechname: error", [](const char* name, const char* mode) {
    // The name stays text, and only the mode is parsed. The second argument of ParseFilterMode is
    // false here but true for both strategy words, so the three calls are not interchangeable.
    return new (std::nothrow) ai::PerceptionFilter_SpecialTechname_c(name, ai::ParseFilterMode(mode, false));
  });
}

int FilterFriendByStrategy(lua_State* state) {
  return ModeFilter(state, "PerceptionFilter_FriendByStrategy: error",
                    [](const char* strategy, const char* mode) {
                      // The strategy text becomes a number before the term is built, so the term
                      // never sees the script's string. The result is not checked here, which
                      // means that an unknown strategy name does not by itself refuse the word.
                      return new (std::nothrow) ai::PerceptionFilter_FriendByStrategy_c(
                          RpgStrToStrategy(strategy), ai::ParseFilterMode(mode, true));
                    });
}

int FilterEnemyByStrategy(lua_State* state) {
  // Differs from the friend word only in the class and the text; a change to how strategy or mode
  // is read belongs in both.
  return ModeFilter(state, "PerceptionFilter_EnemyByStrategy: error",
                    [](const char* strategy, const char* mode) {
                      return new (std::nothrow) ai::PerceptionFilter_EnemyByStrategy_c(
                          RpgStrToStrategy(strategy), ai::ParseFilterMode(mode, true));
                    });
}

int FilterDialog(lua_State* state) {
  return ai::WordBuild(state, "n", "PerceptionFilter_Dialog: error", [state] {
    // The one number is the term's weight, not a threshold as in the heal words, and it is
    // required: an empty call does not match "n".
    return new (std::nothrow) ai::PerceptionFilterDialog_c(ai::WordNumber(state, 1));
  });
}

// Extra arguments are ignored.
int FilterParentTarget(lua_State* state) {
  // No argument pattern is checked on this path, which is why surplus arguments pass. The
  // definition is tested before the allocation, so a call without one creates no term.
  if (!ai::WordDefinition(state)) return ai::WordFail(state, "PerceptionFilter_ParentTarget: error");
  // No copy of the pointer is kept, so the term is in WordAttach's hands from here on. A failed
  // allocation arrives there as null.
  if (!ai::WordAttach(state, new (std::nothrow) ai::PerceptionFilterParentTarget_c))
    return ai::WordFail(state, "PerceptionFilter_ParentTarget: error");
  // Lua takes a C function's return value as the number of results it left on the stack, so what
  // WordAnswer returns has to be passed on unchanged.
  return ai::WordAnswer(state, true);
}
}  // namespace

// The strings are the names scripts use. The functions have internal linkage, so other files can
// reach them only through this table. The null row ends it, as is usual for luaL_Reg arrays; new
// rows must go before it, or a reader that stops there will miss them.
const luaL_Reg g_PerceptionFilterWords[] = {
    {"FilterCustom", FilterCustom},
    {"FilterBrawler", FilterBrawler},
    {"FilterHitman", FilterHitman},
    {"FilterCaster", FilterCaster},
    {"FilterCryInitiator", FilterCryInitiator},
    {"FilterCryMenace", FilterCryMenace},
    {"FilterCombatVictim", FilterCombatVictim},
    {"FilterCombatKiller", FilterCombatKiller},
    {"FilterClicker", FilterClicker},
    {"FilterPlayer", FilterPlayer},
    {"FilterVictor", FilterVictor},
    {"FilterPlayerByName", FilterPlayerByName},
    {"FilterSelectedPlayer", FilterSelectedPlayer},
    {"FilterEnemyPlayer", FilterEnemyPlayer},
    {"FilterFriendlyPlayer", FilterFriendlyPlayer},
    {"FilterParent", FilterParent},
    {"FilterNearestFriend", FilterNearestFriend},
    {"FilterNearestPartyMember", FilterNearestPartyMember},
    {"FilterWeakestPartyMember", FilterWeakestPartyMember},
    {"FilterPartyMemberForHeal", FilterPartyMemberForHeal},
    {"FilterFriendForHeal", FilterFriendForHeal},
    {"FilterLua", FilterLua},
    {"FilterScariestEnemy", FilterScariestEnemy},
    {"FilterNearestEnemy", FilterNearestEnemy},
    {"FilterStrongestEnemy", FilterStrongestEnemy},
    {"FilterWeakestEnemy", FilterWeakestEnemy},
    {"FilterNearestEnemyAny", FilterNearestEnemyAny},
    {"FilterNearestEnemySummon", FilterNearestEnemySummon},
    {"FilterNearestFriendlySummon", FilterNearestFriendlySummon},
    {"FilterNearestEnemyUndead", FilterNearestEnemyUndead},
    {"FilterPartyMemberForSpell", FilterPartyMemberForSpell},
    {"FilterSelfForSpell", FilterSelfForSpell},
    {"FilterFriendForSpell", FilterFriendForSpell},
    {"FilterEnemyForSpell", FilterEnemyForSpell},
    {"FilterBrain", FilterBrain},
    {"FilterTechname", FilterTechname},
    {"FilterTechnameBrain", FilterTechnameBrain},
    {"FilterSpecialTechname", FilterSpecialTechname},
    {"FilterFriendByStrategy", FilterFriendByStrategy},
    {"FilterEnemyByStrategy", FilterEnemyByStrategy},
    {"FilterDeadBody", FilterDeadBody},
    {"FilterSelf", FilterSelf},
    {"FilterDialog", FilterDialog},
    {"FilterCharTarget", FilterCharTarget},
    {"FilterParentTarget", FilterParentTarget},
    {nullptr, nullptr},
};
