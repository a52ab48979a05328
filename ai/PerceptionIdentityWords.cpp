// PerceptionIdentityWords.cpp -- the "Perception" words of the presence, relation and identity
// tests. Every word keeps its weight as given.
#include "ai/PerceptionIdentity.h"
#include "ai/PerceptionWordSupport.h"

namespace {
// Turns calls from Lua scripts into perception terms. A word's C function gives WordBuild a
// signature string, an error text and a callback that allocates the term from the script's
// arguments. Two templates serve the words taking a weight alone or a weight and a name, macros
// stamp out their functions, and three words with other arguments are written by hand. The closing
// table ties script names to functions, so a new word needs both a function and a row.
template <typename Term_t>
int WeightWord(lua_State* state, const char* message) {
  // The callback reads index 1, which the single letter of the signature covers; the two must
  // change together. With std::nothrow a failed allocation gives WordBuild a null instead of
  // throwing through Lua's frames.
  return ai::WordBuild(state, "n", message,
                       [state] { return new (std::nothrow) Term_t(ai::WordNumber(state, 1)); });
}

template <typename Term_t>
int NameWord(lua_State* state, const char* message) {
  // lua_tostring returns memory that Lua owns, so a Term_t used here must copy the name in its
  // constructor.
  return ai::WordBuild(state, "ns", message, [state] {
    return new (std::nothrow) Term_t(ai::WordNumber(state, 1), lua_tostring(state, 2));
  });
}

// The word is pasted into both names: DeadBody defines PerceptionDeadBody, which builds
// ai::PerceptionDeadBody_c. A word must therefore match its class exactly.
#define WEIGHT_WORD(word, message) \
  int Perception##word(lua_State* state) { return WeightWord<ai::Perception##word##_c>(state, message); }
#define NAME_WORD(word, message) \
  int Perception##word(lua_State* state) { return NameWord<ai::Perception##word##_c>(state, message); }

WEIGHT_WORD(CharacterFriendly, "Perception_CharacterFriendly error")
WEIGHT_WORD(CharacterHostile, "Perception_CharacterHostile error")
WEIGHT_WORD(DeadBody, "Perception_DeadBody error")
WEIGHT_WORD(NoDeadBody, "Perception_NoDeadBody error")
WEIGHT_WORD(NearestEnemyVisible, "Perception_NearestEnemyVisible error")
WEIGHT_WORD(PlayerInVisionRange, "Perception_PlayerInVisionRange: error")
// The word reports its neighbour's text.
WEIGHT_WORD(CustomInVisionRange, "Perception_PlayerInVisionRange: error")
WEIGHT_WORD(ParentExists, "Perception_ParentExists error")
WEIGHT_WORD(VisibleFrustum, "Perception_VisibleFrustum error")
WEIGHT_WORD(VisibleByPlayers, "Perception_VisiblePlayers error")
WEIGHT_WORD(PlayerHostile, "Perception_PlayerHostile: error")
NAME_WORD(SelfAlignment, "Perception_SelfAlignment: error")
NAME_WORD(CharacterAlignment, "Perception_CharacterAlignment: error")
NAME_WORD(SelfStrategy, "Perception_SelfStrategy: error")
NAME_WORD(CharacterStrategy, "Perception_CharacterStrategy: error")
NAME_WORD(SpecialBrain, "Perception_SpecialBrain: error")
NAME_WORD(SpecialTechname, "Perception_SpecialTechname: error")
NAME_WORD(SpecialCharacter, "Perception_SpecialCharacter: error")
NAME_WORD(CharacterSpecialTechname, "Perception_CharacterSpecialTechname: error")

int PerceptionNumChildrenLow(lua_State* state) {
  // The name is checked as a string and not used.
  return ai::WordBuild(state, "nsn", "Perception_NumChildrenLow error", [state] {
    // The signature's string sits at index 2, so the two numbers are at 1 and 3.
    return new (std::nothrow)
        ai::PerceptionNumChildrenLow_c(ai::WordNumber(state, 1), ai::WordNumber(state, 3));
  });
}

int PerceptionSpecialCharacterBrain(lua_State* state) {
  return ai::WordBuild(state, "nss", "Perception_SpecialCharacterBrain: error", [state] {
    // Both names are strings, so the signature cannot catch a script that swaps them.
    return new (std::nothrow) ai::PerceptionSpecialCharacterBrain_c(
        ai::WordNumber(state, 1), lua_tostring(state, 2), lua_tostring(state, 3));
  });
}

int PerceptionCharacterScary(lua_State* state) {
  return ai::WordBuild(state, "nn", "Perception_CharacterScary: error", [state] {
    return new (std::nothrow)
        ai::PerceptionCharacterScary_c(ai::WordNumber(state, 1), ai::WordNumber(state, 2));
  });
}
}  // namespace

// The functions above have internal linkage and are reached through this table. The null pair must
// stay last, because it is what ends a walk over the rows.
const luaL_Reg g_PerceptionIdentityWords[] = {
    {"CharacterFriendly", PerceptionCharacterFriendly},
    {"CharacterHostile", PerceptionCharacterHostile},
    {"DeadBody", PerceptionDeadBody},
    {"NoDeadBody", PerceptionNoDeadBody},
    {"NearestEnemyVisible", PerceptionNearestEnemyVisible},
    {"PlayerInVisionRange", PerceptionPlayerInVisionRange},
    {"CustomInVisionRange", PerceptionCustomInVisionRange},
    {"ParentExists", PerceptionParentExists},
    {"VisibleFrustum", PerceptionVisibleFrustum},
    {"VisibleByPlayers", PerceptionVisibleByPlayers},
    {"PlayerHostile", PerceptionPlayerHostile},
    {"SelfAlignment", PerceptionSelfAlignment},
    {"CharacterAlignment", PerceptionCharacterAlignment},
    {"SelfStrategy", PerceptionSelfStrategy},
    {"CharacterStrategy", PerceptionCharacterStrategy},
    {"NumChildrenLow", PerceptionNumChildrenLow},
    {"SpecialBrain", PerceptionSpecialBrain},
    {"SpecialTechname", PerceptionSpecialTechname},
    {"SpecialCharacterBrain", PerceptionSpecialCharacterBrain},
    {"SpecialCharacter", PerceptionSpecialCharacter},
    {"CharacterSpecialTechname", PerceptionCharacterSpecialTechname},
    {"CharacterScary", PerceptionCharacterScary},
    {nullptr, nullptr},
};
