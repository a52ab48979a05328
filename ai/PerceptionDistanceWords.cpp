// PerceptionDistanceWords.cpp -- the "Perception" words of the distance terms.
//
// The place, character and enemy words clamp their weight to 0..1; the parent and home point
// words keep it as given.
#include "ai/PerceptionDistance.h"
#include "ai/PerceptionWordSupport.h"

namespace {
// Lets Lua scripts make the distance terms. Two templates hold the work: DistanceWord takes a
// weight and two distances, PlaceWord a weight, a place name and two distances. The macros stamp
// out one named function per term from them, and g_PerceptionDistanceWords lists those functions
// under their script names.
template <typename Term_t, bool Clamp>
int DistanceWord(lua_State* state, const char* message) {
  return ai::WordBuild(state, "nnn", message, [state] {
    const float weight = ai::WordNumber(state, 1);
    // Clamp is fixed per word at compile time: a weight of 1.5 becomes 1 for EnemyClose but stays
    // 1.5 for ParentClose.
    return new (std::nothrow) Term_t(Clamp ? ai::ClampedWeight(weight) : weight, ai::WordNumber(state, 2),
                                     ai::WordNumber(state, 3));
  });
}

// Constructing the term looks the place up at once, so a tag that cannot be found when the script
// runs leaves this term without a point until SetPlace or Serialize brings one.
template <typename Term_t>
int PlaceWord(lua_State* state, const char* message) {
  return ai::WordBuild(state, "nsnn", message, [state] {
    return new (std::nothrow) Term_t(ai::ClampedWeight(ai::WordNumber(state, 1)), lua_tostring(state, 2),
                                     ai::WordNumber(state, 3), ai::WordNumber(state, 4));
  });
}

// The word is pasted into both the function name and the class alias, so it must match an alias in
// the header exactly. The messages are passed in whole because their endings differ from word to
// word.
#define DISTANCE_WORD(word, clamp, message)                               \
  int Perception##word(lua_State* state) {                                \
    return DistanceWord<ai::Perception##word##_c, clamp>(state, message); \
  }
#define PLACE_WORD(word, message) \
  int Perception##word(lua_State* state) { return PlaceWord<ai::Perception##word##_c>(state, message); }

PLACE_WORD(PlaceInRange, "Perception_PlaceInRange args error")
PLACE_WORD(PlaceClose, "Perception_PlaceClose args error")
PLACE_WORD(PlaceFar, "Perception_PlaceFar args error")
DISTANCE_WORD(CharacterInRange, true, "Perception_CharacterInRange args error")
DISTANCE_WORD(CharacterNotInRange, true, "Perception_CharacterNotInRange args error")
DISTANCE_WORD(CharacterClose, true, "Perception_CharacterClose error")
DISTANCE_WORD(CharacterFar, true, "Perception_CharacterFar error")
DISTANCE_WORD(EnemyClose, true, "Perception_EnemyClose: error")
DISTANCE_WORD(EnemyFar, true, "Perception_EnemyFar: error")
DISTANCE_WORD(EnemySummonClose, true, "Perception_EnemySummonClose: error")
DISTANCE_WORD(EnemySummonFar, true, "Perception_EnemySummonFar: error")
DISTANCE_WORD(EnemyUndeadClose, true, "Perception_EnemyUndeadClose: error")
DISTANCE_WORD(EnemyUndeadFar, true, "Perception_EnemyUndeadFar: error")
DISTANCE_WORD(ParentClose, false, "Perception_ParentClose error")
DISTANCE_WORD(ParentFar, false, "Perception_ParentFar error")
DISTANCE_WORD(HomepointClose, false, "Perception_HomepointClose error")
DISTANCE_WORD(HomepointFar, false, "Perception_HomepointFar error")
}  // namespace

// A new word needs its alias in the header, a macro line above and a row here before the null
// pair; a new pair of subject and shape also needs its instantiation in PerceptionDistance.cpp.
const luaL_Reg g_PerceptionDistanceWords[] = {
    {"PlaceInRange", PerceptionPlaceInRange},
    {"PlaceClose", PerceptionPlaceClose},
    {"PlaceFar", PerceptionPlaceFar},
    {"CharacterInRange", PerceptionCharacterInRange},
    {"CharacterNotInRange", PerceptionCharacterNotInRange},
    {"CharacterClose", PerceptionCharacterClose},
    {"CharacterFar", PerceptionCharacterFar},
    {"EnemyClose", PerceptionEnemyClose},
    {"EnemyFar", PerceptionEnemyFar},
    {"EnemySummonClose", PerceptionEnemySummonClose},
    {"EnemySummonFar", PerceptionEnemySummonFar},
    {"EnemyUndeadClose", PerceptionEnemyUndeadClose},
    {"EnemyUndeadFar", PerceptionEnemyUndeadFar},
    {"ParentClose", PerceptionParentClose},
    {"ParentFar", PerceptionParentFar},
    {"HomepointClose", PerceptionHomepointClose},
    {"HomepointFar", PerceptionHomepointFar},
    {nullptr, nullptr},
};
