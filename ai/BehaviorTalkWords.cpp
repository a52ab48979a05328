// BehaviorTalkWords.cpp -- the "Behavior" words that make the talk behaviours.
//
// A word with two messages reports the first for arguments of no accepted pattern and the second
// when no brain is being defined or a behaviour is still open; "ListenDialog" and
// "PlayFillingDialog" report their one message in both cases.
#include "ai/BehaviorTalk.h"
#include "ai/BehaviorWords.h"

namespace {
using namespace ai::words;

constexpr float kMinDistance = 2.0f;
constexpr float kMaxDistance = 4.0f;
constexpr float kFacing = 0.95f;
constexpr double kPause = 3.0;
constexpr double kKeepTime = 5.0;
constexpr float kWanderStepMin = 2.0f;
constexpr float kWanderStepMax = 5.0f;

// The arguments from first on are all finite numbers.
bool Numbers(lua_State* state, int first, int last) {
  for (int i = first; i <= last; ++i)
    if (!IsFinite(state, i)) return false;
  return true;
}

// Makes the behaviour once the arguments matched: the second message without a brain to put it in.
int Make(lua_State* state, const char* unexpected, ai::Behavior_c* (*make)(lua_State*, int32_t*)) {
  ai::DefinitionState_t* definition = Open(state);
  if (!definition) return Fail(state, unexpected);
  int32_t walk = -1;
  ai::Behavior_c* behavior = make(state, &walk);
  Define(definition, behavior, walk);
  return Answer(state, true);
}

// () | (walk) | (min, max, facing) | (min, max, facing, walk)
int BehaviorTalkWith(lua_State* state) {
  const int n = Count(state);
  const bool ok = n == 0 || (n == 1 && IsBoolean(state, 1)) || (n == 3 && Numbers(state, 1, 3)) ||
                  (n == 4 && Numbers(state, 1, 3) && IsBoolean(state, 4));
  if (!ok) return Fail(state, "Behavior_TalkWith args error");
  return Make(state, "Behavior_TalkWith unexpected here", [](lua_State* s, int32_t* walk) -> ai::Behavior_c* {
    const int count = Count(s);
    const bool numbers = count >= 3;
    *walk = (count == 1 || count == 4) ? (Flag(s, count) ? 1 : 0) : 1;
    return new ai::BehaviorTalkWith_c(numbers ? Number(s, 1) : kMinDistance, numbers ? Number(s, 2) : kMaxDistance,
                                      numbers ? Number(s, 3) : kFacing);
  });
}

// (scheme) | (scheme, walk) | (scheme, min, max, facing, pause, keep) | the same + (walk)
int BehaviorTalkFollow(lua_State* state) {
  const int n = Count(state);
  const bool ok = n >= 1 && IsString(state, 1) &&
                  (n == 1 || (n == 2 && IsBoolean(state, 2)) || (n == 6 && Numbers(state, 2, 6)) ||
                   (n == 7 && Numbers(state, 2, 6) && IsBoolean(state, 7)));
  if (!ok) return Fail(state, "Behavior_TalkFollow args error");
  return Make(state, "Behavior_TalkFollow unexpected here", [](lua_State* s, int32_t* walk) -> ai::Behavior_c* {
    const int count = Count(s);
    const bool numbers = count >= 6;
    *walk = (count == 2 || count == 7) ? (Flag(s, count) ? 1 : 0) : 1;
    return new ai::BehaviorTalkFollow_c(lua_tostring(s, 1), numbers ? Number(s, 2) : kMinDistance,
                                        numbers ? Number(s, 3) : kMaxDistance, numbers ? Number(s, 4) : kFacing,
                                        numbers ? Number(s, 5) : kPause, numbers ? Number(s, 6) : kKeepTime);
  });
}

// (scheme, distance, pause) | the same + (walk); runs by default
int BehaviorTalkRunaway(lua_State* state) {
  const int n = Count(state);
  const bool ok = (n == 3 || (n == 4 && IsBoolean(state, 4))) && IsString(state, 1) && Numbers(state, 2, 3);
  if (!ok) return Fail(state, "Behavior_TalkRunaway args error");
  return Make(state, "Behavior_TalkRunaway unexpected here", [](lua_State* s, int32_t* walk) -> ai::Behavior_c* {
    *walk = Count(s) == 4 && Flag(s, 4) ? 1 : 0;
    return new ai::BehaviorTalkRunaway_c(lua_tostring(s, 1), Number(s, 2), Number(s, 3));
  });
}

bool SchemePauses(lua_State* state, int n) { return n >= 3 && IsString(state, 1) && Numbers(state, 2, 3); }

// (scheme, pause, last)
int BehaviorTalkWait(lua_State* state) {
  if (Count(state) != 3 || !SchemePauses(state, 3)) return Fail(state, "Behavior_TalkWait args error");
  return Make(state, "Behavior_TalkWait unexpected here", [](lua_State* s, int32_t*) -> ai::Behavior_c* {
    return new ai::BehaviorTalkWait_c(lua_tostring(s, 1), Number(s, 2), Number(s, 3), 0.0f, 0.0f, 0.0f, 0.0f,
                                      false);
  });
}

// (scheme, pause, last) | the same + (avoidBuildings): a calm talker wanders for a third to two
// thirds of the pause and walks, an anxious one all of it and runs.
int MakeWanderingTalk(lua_State* state, const char* args, const char* unexpected, bool calm) {
  const int n = Count(state);
  if ((n != 3 && !(n == 4 && IsBoolean(state, 4))) || !SchemePauses(state, n)) return Fail(state, args);
  ai::DefinitionState_t* definition = Open(state);
  if (!definition) return Fail(state, unexpected);
  const float pause = Number(state, 2);
  const float wanderMin = calm ? pause / 3.0f : pause, wanderMax = calm ? 2.0f * pause / 3.0f : pause;
  Define(definition,
         new ai::BehaviorTalkWait_c(lua_tostring(state, 1), pause, Number(state, 3), wanderMin, wanderMax,
                                    kWanderStepMin, kWanderStepMax, n == 4 && Flag(state, 4)),
         calm ? 1 : 0);
  return Answer(state, true);
}

int BehaviorTalkWaitCalm(lua_State* state) {
  return MakeWanderingTalk(state, "Behavior_TalkWaitCalm args error", "Behavior_TalkWaitCalm unexpected here", true);
}
int BehaviorTalkWaitAnxious(lua_State* state) {
  return MakeWanderingTalk(state, "Behavior_TalkWaitAnxious args error", "Behavior_TalkWaitAnxious unexpected here",
                           false);
}

// (scheme, pause, last)
int BehaviorTalkSimple(lua_State* state) {
  if (Count(state) != 3 || !SchemePauses(state, 3)) return Fail(state, "Behavior_TalkSimple args error");
  return Make(state, "Behavior_TalkSimple unexpected here", [](lua_State* s, int32_t*) -> ai::Behavior_c* {
    return new ai::BehaviorTalkSimple_c(lua_tostring(s, 1), Number(s, 2), Number(s, 3));
  });
}

// (scheme) | (scheme, walk) | (scheme, min, max, facing, pause) | the same + (walk); the walk
// flag is the behaviour's own (it sets both talkers), the base walk setting stays.
int BehaviorTalkDialog(lua_State* state) {
  const int n = Count(state);
  const bool ok = n >= 1 && IsString(state, 1) &&
                  (n == 1 || (n == 2 && IsBoolean(state, 2)) || (n == 5 && Numbers(state, 2, 5)) ||
                   (n == 6 && Numbers(state, 2, 5) && IsBoolean(state, 6)));
  if (!ok) return Fail(state, "Behavior_TalkDialog args error");
  return Make(state, "Behavior_TalkDialog unexpected here", [](lua_State* s, int32_t*) -> ai::Behavior_c* {
    const int count = Count(s);
    const bool numbers = count >= 5;
    const bool walk = (count == 2 || count == 6) ? Flag(s, count) : true;
    return new ai::BehaviorTalkDialog_c(lua_tostring(s, 1), walk, numbers ? Number(s, 2) : kMinDistance,
                                        numbers ? Number(s, 3) : kMaxDistance, numbers ? Number(s, 4) : kFacing,
                                        numbers ? Number(s, 5) : kPause);
  });
}

int BehaviorListenDialog(lua_State* state) {
  ai::DefinitionState_t* definition = Open(state);
  if (!definition || Count(state) != 0) return Fail(state, "Behavior_ListenDialog error");
  Define(definition, new ai::BehaviorListenDialog_c(), -1);
  return Answer(state, true);
}

int BehaviorPlayFillingDialog(lua_State* state) {
  ai::DefinitionState_t* definition = Open(state);
  if (!definition || Count(state) != 1 || !IsString(state, 1)) return Fail(state, "Behavior_PlayFillingDialog error");
  Define(definition, new ai::BehaviorPlayFillingDialog_c(lua_tostring(state, 1)), -1);
  return Answer(state, true);
}
}  // namespace

const luaL_Reg g_BehaviorTalkWords[] = {
    {"TalkWith", BehaviorTalkWith},
    {"TalkFollow", BehaviorTalkFollow},
    {"TalkRunaway", BehaviorTalkRunaway},
    {"TalkWait", BehaviorTalkWait},
    {"TalkWaitCalm", BehaviorTalkWaitCalm},
    {"TalkWaitAnxious", BehaviorTalkWaitAnxious},
    {"TalkSimple", BehaviorTalkSimple},
    {"TalkDialog", BehaviorTalkDialog},
    {"ListenDialog", BehaviorListenDialog},
    {"PlayFillingDialog", BehaviorPlayFillingDialog},
    {nullptr, nullptr},
};
