// BehaviorLook.cpp -- the animation, effect and appearance behaviours, and their words.
#include "ai/BehaviorLook.h"

#include <cmath>
#include <cstring>

#include "ai/BehaviorMoves.h"
#include "ai/BehaviorWords.h"
#include "characters/CharacterRequests.h"
#include "characters/MoveTargets.h"
#include "characters/NPC.h"
#include "characters/Party.h"
#include "core/Report.h"
#include "net/GameClient.h"
#include "net/GameNetCharacterMessages.h"
#include "net/GameNetSpellMessages.h"
#include "scene/Camera.h"
#include "scene/CameraRegistry.h"
#include "scene/TesselAnimStorage.h"

namespace ai {
namespace {
// Passed to TurnCharacterTowardsIn for the turn that can come before an animation.
constexpr float kTurnSeconds = 0.5f;
constexpr float kShakeSeconds = 1.0f;
// BehaviorScaleCharacter_c weighs 0 once the scale is closer than this, because floats need not
// ever compare exactly equal.
constexpr float kScaleTolerance = 0.01f;

// The Target wins and the owner stands in when none is selected. The result is null when there is
// neither, so callers must test it.
NPC_c* TargetOrOwner(AIContext* context) {
  NPC_c* target = SelectedCharacter(context);
  return target ? target : BehaviorOwner(context);
}

// A true result also vouches for g_pGameClient, so the callers below send through it without a
// test of their own. A null character gives false.
bool SimulatedHere(const NPC_c* character) { return character && !character->m_bNetworkManaged && g_pGameClient; }
}  // namespace

BehaviorPlayAnimation_c::BehaviorPlayAnimation_c(const char* animation, bool flagA, bool flagB, bool turnFirst,
                                                 float speed, const char* name)
    : Behavior_c(name), m_bFlagA(flagA), m_bFlagB(flagB), m_bTurnFirst(turnFirst), m_fSpeed(speed) {
  // The null test must come before strlen. A rejected name leaves m_uAnimCode at 0, which Start
  // and Update both test before they do anything else.
  if (animation && std::strlen(animation) == 4)
    m_uAnimCode = AnimStateFromString(animation);
  else
    Warning("BehaviorPlayAnimation_c::BehaviorPlayAnimation_c: bad animation name: %s", animation ? animation : "");
}

// OnAnimationStarted counts a start only while m_bRequested is set, so an animation begun by
// something else before this request is not taken for this one.
void BehaviorPlayAnimation_c::Play(NPC_c* owner) {
  RequestPlayAnimation(owner, m_uAnimCode, m_bFlagA, m_bFlagB, m_fSpeed);
  m_bRequested = true;
}

// Hands the same four values straight to the owner instead of making a request. It sets
// m_bRequested as well, so the started and ended notices, Stop and GetWeight work the same for
// both classes.
void BehaviorPlayAnimationLocal_c::Play(NPC_c* owner) {
  owner->PlayAnimation(m_uAnimCode, m_bFlagA, m_bFlagB, m_fSpeed);
  m_bRequested = true;
}

// Busy: an animation of its own plays, or it may not act.
bool BehaviorPlayAnimation_c::Busy(NPC_c* owner) const { return owner->m_iAnimPlaying != 0 || !owner->CanAct(); }

// With a turn first, nothing is played and the busy test is put off: Start only raises m_bTurning,
// and Update does the rest. Without a turn the animation is asked for right here, and a busy owner
// makes Start fail before any request goes out.
bool BehaviorPlayAnimation_c::Start(AIContext* context) {
  NPC_c* owner = BehaviorOwner(context);
  if (!m_uAnimCode || !owner) return false;
  m_bStarted = m_bRequested = false;
  if (m_bTurnFirst) {
    m_bTurning = true;
    return true;
  }
  if (Busy(owner)) return false;
  Play(owner);
  return true;
}

// Runs the turn while m_bTurning is set, plays the animation in the same update in which the turn
// ends, then returns false until OnAnimationEnded sets m_bFinished. A missing code or owner ends
// the behaviour at once.
bool BehaviorPlayAnimation_c::Update(double, AIContext* context) {
  NPC_c* owner = BehaviorOwner(context);
  if (!m_uAnimCode || !owner) return true;
  if (m_bTurning) {
    NPC_c* target = SelectedCharacter(context);
    if (target) {
      const D3DXVECTOR4& a = *owner->GetPosition();
      const D3DXVECTOR4& b = *target->GetPosition();
      // The direction is the difference in x and z with the height left out, so a target above or
      // below does not tilt it: from (2, 0, 3) to (5, 1, 7) it is (3, 0, 4). The turn is asked for
      // again on each update until the call returns true.
      if (TurnCharacterTowardsIn(owner, target, D3DXVECTOR4(b.x - a.x, 0.0f, b.z - a.z, 0.0f), kTurnSeconds))
        m_bTurning = false;
    } else {
      // With no Target there is nothing to turn to, so the turn counts as done and the animation
      // follows in this same update.
      m_bTurning = false;
    }
    if (!m_bTurning) {
      // Turned: the animation now, unless the owner got busy meanwhile.
      if (Busy(owner)) return true;
      // Reached once per turn, since m_bTurning is now false and later updates skip the whole
      // block.
      Play(owner);
    }
  }
  return m_bFinished;
}

// An animation that was requested but has not started does not hold up the stop; only a started
// one or a turn does. OnAnimationEnded clears m_bStarted, so the stop goes through after it, and
// clearing m_bFinished here brings the weight back to 1.
bool BehaviorPlayAnimation_c::Stop(AIContext*) {
  if ((m_bStarted || m_bTurning) && !m_bFinished) return false;
  m_bFinished = m_bRequested = m_bStarted = false;
  return true;
}

// Stays at 1 from the turn or request to the end of the animation, so the behaviour does not lose
// its weight halfway. After the end it is 0 until Stop clears m_bFinished.
float BehaviorPlayAnimation_c::GetWeight(AIContext*) {
  if (m_bStarted || m_bRequested || m_bTurning) return 1.0f;
  return m_bFinished ? 0.0f : 1.0f;
}

// Changes the character's own flag and its render flag together, so the two agree. It finishes in
// one update, also when there is no character or the flag already has the wanted value.
bool BehaviorSetMinimapVisibility_c::Update(double, AIContext* context) {
  NPC_c* character = TargetOrOwner(context);
  if (!character || (character->m_bOnMinimap != 0) == m_bVisible) return true;
  character->m_bOnMinimap = m_bVisible ? 1 : 0;
  // The flags are read, changed in one bit and written back, so the other render flags survive.
  // Hiding turns 0x0003 into 0x1003, and showing turns 0x1003 back into 0x0003.
  uint32_t flags = 0;
  character->GetRenderFlags(&flags);
  character->SetRenderFlags(m_bVisible ? flags & ~kRenderHiddenOnMinimap : flags | kRenderHiddenOnMinimap);
  return true;
}

// Weighs 1 only while the flag differs from the wanted value, so the behaviour drops to 0 after
// its own update has done the work.
float BehaviorSetMinimapVisibility_c::GetWeight(AIContext* context) {
  NPC_c* character = TargetOrOwner(context);
  return character && (character->m_bOnMinimap != 0) != m_bVisible ? 1.0f : 0.0f;
}

// Returns true with or without a character, so it never holds up what follows.
bool BehaviorScaleCharacter_c::Update(double, AIContext* context) {
  if (NPC_c* character = TargetOrOwner(context)) character->ScaleTo(m_fScale, 0.0);
  return true;
}

// For a wanted scale of 1.5, a character at 1.4 gives weight 1 and one at 1.495 gives 0. No
// character also gives 0.
float BehaviorScaleCharacter_c::GetWeight(AIContext* context) {
  NPC_c* character = TargetOrOwner(context);
  return character && std::fabs(m_fScale - character->GetScale()) >= kScaleTolerance ? 1.0f : 0.0f;
}

// Needs both ends of the effect. When either is missing nothing plays, yet the start still
// succeeds and Update finishes at once.
bool BehaviorPlayEffect_c::Start(AIContext* context) {
  NPC_c* owner = BehaviorOwner(context);
  NPC_c* target = SelectedCharacter(context);
  if (!owner || !target) return true;
  // The name goes in a 256-byte field; the 31 characters kept always fit.
  if (m_bLocal)
    owner->PlayEffectOn(target, m_szEffectName.Get());
  else
    RequestPlayEffect(owner, target, m_szEffectName.Get());
  return true;
}

// Does not touch the camera: it sends the amplitude and the radius, and OnCameraShake acts when
// the notice comes in. Clearing m_bDone makes Update wait for that notice, also where the owner is
// not simulated here and nothing was sent.
bool BehaviorCameraShake_c::Start(AIContext* context) {
  NPC_c* owner = BehaviorOwner(context);
  if (SimulatedHere(owner)) {
    NetMsgCameraShake_t shake = {NET_MSG_CAMERA_SHAKE, NPC_c::IdOf(owner), m_fAmplitude, kCameraShakeRadius};
    g_pGameClient->SendMessage(&shake);
  }
  m_bDone = false;
  return true;
}

// Takes the amplitude from value 0 of the notice and the radius from value 1, not from this
// object's fields. The distance is measured to the active party character, not to the camera, and
// must be strictly less: at a radius of 16, standing exactly 16 away gives no shake.
void BehaviorCameraShake_c::OnCameraShake(AIContext* context, const CharacterBrainNotice_t& notice) {
  NPC_c* owner = BehaviorOwner(context);
  NPC_c* active = PartyGetActiveCharacter();
  Camera_c* camera = CameraGetCurrent();
  if (owner && active && camera && Distance3(*active->GetPosition(), *owner->GetPosition()) < notice.m_afValues[1]) {
    // The camera is left locked after each shake, so the unlock has to come before the next start.
    camera->UnlockShake();
    camera->StartShake(kShakeSeconds, notice.m_afValues[0]);
    camera->LockShake();
  }
  // Set outside the test, so the behaviour also finishes where the player is too far away or there
  // is no camera.
  m_bDone = true;
}

// With m_bWait unset, Update finishes straight away while the fade runs on. With it set, Update
// holds until OnMotionEventC or Stop clears m_bWaiting, and the weight is 0 for that time.
bool BehaviorFade_c::Start(AIContext* context) {
  if (NPC_c* owner = BehaviorOwner(context)) owner->FadeBetween(m_fFrom, m_fTo, static_cast<float>(m_dTime));
  m_bWaiting = m_bWait;
  return true;
}

BehaviorSetTransparency_c::BehaviorSetTransparency_c(float value, double time, bool local)
    : Behavior_c("SetTransparency"), m_fTransparency(value), m_dTime(time), m_bLocal(local) {
  // Written as a negated range test so that NaN, which fails both comparisons, lands here too. 1.5
  // becomes 1, while -0.2 and NaN become 0.
  if (!(value >= 0.0f && value <= 1.0f)) {
    Warning("BehaviorSetTransparency_c::BehaviorSetTransparency_c(): bad transparency: %.3f - clamped to 0-1",
            static_cast<double>(value));
    m_fTransparency = value > 1.0f ? 1.0f : 0.0f;
  }
}

// The local form fades the character directly; the other sends the value and time to the server
// and changes nothing here itself. Without a game client that request is skipped and the start
// still succeeds.
bool BehaviorSetTransparency_c::Start(AIContext* context) {
  NPC_c* character = TargetOrOwner(context);
  if (!character) return true;
  if (m_bLocal) {
    character->FadeTo(m_fTransparency, static_cast<float>(m_dTime));
  } else if (g_pGameClient) {
    NetMsgCharacterTransparency_t request = {NET_MSG_CHARACTER_SETTRANSPARENCY, NPC_c::IdOf(character),
                                             m_fTransparency, static_cast<float>(m_dTime)};
    g_pGameClient->SendMessage(&request);
  }
  return true;
}

// The owner is not removed here, only the request is sent. Start succeeds even when no request
// went out.
bool BehaviorDissolve_c::Start(AIContext* context) {
  NPC_c* owner = BehaviorOwner(context);
  if (SimulatedHere(owner)) {
    NetMsgCharacter_t remove = {NET_MSG_CHARACTER_REMOVE, NPC_c::IdOf(owner)};
    g_pGameClient->SendMessage(&remove);
  }
  return true;
}
}  // namespace ai

namespace {
using namespace ai::words;

// Both messages: the first for the arguments, the second for the brain.
template <typename Make>
int Two(lua_State* state, bool argumentsOk, const char* args, const char* brain, Make make) {
  // The arguments are tested before the definition is opened, and make runs only after both
  // succeed. A failed call therefore allocates nothing, and make can read the arguments without
  // testing their types again.
  if (!argumentsOk) return Fail(state, args);
  ai::DefinitionState_t* definition = Open(state);
  if (!definition) return Fail(state, brain);
  Define(definition, make(), -1);
  return Answer(state, true);
}

// (name, flagA, flagB) | + (turn) | + (turn, speed)
bool AnimationArguments(lua_State* state) {
  // An optional argument is tested only when the count says it is there, so three arguments pass
  // without a look at 4 and 5, while a number in place 4 fails the whole call.
  const int n = Count(state);
  return n >= 3 && n <= 5 && IsString(state, 1) && IsBoolean(state, 2) && IsBoolean(state, 3) &&
         (n < 4 || IsBoolean(state, 4)) && (n < 5 || IsFinite(state, 5));
}

// Serves both animation classes because their constructors take the same leading arguments. Left
// out, the turn is false and the speed 1.0. The length of the name is not tested here: a name of
// the wrong length still defines a behaviour and answers true, but that behaviour never starts.
template <typename T>
int MakeAnimation(lua_State* state, const char* args, const char* brain) {
  return Two(state, AnimationArguments(state), args, brain, [state] {
    const int n = Count(state);
    return new T(lua_tostring(state, 1), Flag(state, 2), Flag(state, 3), n >= 4 && Flag(state, 4),
                 n >= 5 ? Number(state, 5) : 1.0f);
  });
}

int BehaviorPlayAnimation(lua_State* state) {
  return MakeAnimation<ai::BehaviorPlayAnimation_c>(state, "Behavior_PlayAnimation args error",
                                                    "Behavior_PlayAnimation error");
}
int BehaviorPlayAnimationLocal(lua_State* state) {
  return MakeAnimation<ai::BehaviorPlayAnimationLocal_c>(state, "Behavior_PlayAnimationLocal args error",
                                                         "Behavior_PlayAnimationLocal error");
}

int BehaviorSetMinimapVisibility(lua_State* state) {
  return Two(state, Count(state) == 1 && IsBoolean(state, 1), "Behavior_SetMinimapVisibility args error",
             "Behavior_SetMinimapVisibility error",
             [state] { return new ai::BehaviorSetMinimapVisibility_c(Flag(state, 1)); });
}

// IsFinite keeps NaN out, which would fail the comparison in GetWeight and leave the weight at 0
// for good.
int BehaviorScaleCharacter(lua_State* state) {
  return Two(state, Count(state) == 1 && IsFinite(state, 1), "Behavior_ScaleCharacter: args error",
             "Behavior_ScaleCharacter: error", [state] { return new ai::BehaviorScaleCharacter_c(Number(state, 1)); });
}

// Both failures share one message here, unlike the animation words, which tell bad arguments from
// a missing brain.
int MakeEffect(lua_State* state, const char* message, bool local) {
  const bool ok = Count(state) == 1 && IsString(state, 1);
  return Two(state, ok, message, message,
             [state, local] { return new ai::BehaviorPlayEffect_c(lua_tostring(state, 1), local); });
}
int BehaviorPlayEffect(lua_State* state) { return MakeEffect(state, "Behavior_PlayEffect error", false); }
int BehaviorPlayEffectLocal(lua_State* state) { return MakeEffect(state, "Behavior_PlayEffectLocal: error", true); }

// (amplitude, second); the brain test logs why before its error.
int BehaviorCameraShake(lua_State* state) {
  if (Count(state) != 2 || !IsFinite(state, 1) || !IsFinite(state, 2)) return Fail(state, "Behavior_CameraShake error");
  ai::DefinitionState_t* definition = DefinitionStateOf(state);
  ScriptSystem_c* system = ScriptSystemFind(state);
  // A new behaviour needs a brain being defined and no other behaviour still open in it. The log
  // line is skipped when no script system is found, but the call fails either way.
  if (!definition || !definition->m_pBrain || definition->m_pBehavior) {
    if (system)
      system->Log("%s", !definition || !definition->m_pBrain ? "Brain not defined - cannot define behavior!"
                                                              : "Previous behavior not closed - cannot define new one!");
    return Fail(state, "Behavior_CameraShake error");
  }
  Define(definition, new ai::BehaviorCameraShake_c(Number(state, 1), Number(state, 2)), -1);
  return Answer(state, true);
}

// All four arguments are required, in the order from, to, time and wait.
int BehaviorFade(lua_State* state) {
  const bool ok = Count(state) == 4 && IsFinite(state, 1) && IsFinite(state, 2) && IsFinite(state, 3) &&
                  IsBoolean(state, 4);
  return Two(state, ok, "Behavior_Fade: error", "Behavior_Fade: error", [state] {
    return new ai::BehaviorFade_c(Number(state, 1), Number(state, 2), Number(state, 3), Flag(state, 4));
  });
}

// (value) | (value, time) | (value, time, local); time 1.0, local false
int BehaviorSetTransparency(lua_State* state) {
  // The range of the value is left to the constructor, so 1.5 is accepted here and defined as 1
  // with a warning.
  const int n = Count(state);
  const bool ok = n >= 1 && n <= 3 && IsFinite(state, 1) && (n < 2 || IsFinite(state, 2)) &&
                  (n < 3 || IsBoolean(state, 3));
  return Two(state, ok, "Behavior_SetTransparency: error", "Behavior_SetTransparency: error", [state, n] {
    return new ai::BehaviorSetTransparency_c(Number(state, 1), n >= 2 ? Number(state, 2) : 1.0f,
                                             n >= 3 && Flag(state, 3));
  });
}

// The argument test is a plain true, so extra arguments are ignored and only the definition can
// make this fail.
int BehaviorDissolve(lua_State* state) {
  return Two(state, true, "Behavior_Dissolve error", "Behavior_Dissolve error",
             [] { return new ai::BehaviorDissolve_c(); });
}
}  // namespace

// The list is read up to the null name, so a new word has to go before the last entry.
const luaL_Reg g_BehaviorLookWords[] = {
    {"PlayAnimation", BehaviorPlayAnimation},
    {"PlayAnimationLocal", BehaviorPlayAnimationLocal},
    {"SetMinimapVisibility", BehaviorSetMinimapVisibility},
    {"ScaleCharacter", BehaviorScaleCharacter},
    {"PlayEffect", BehaviorPlayEffect},
    {"PlayEffectLocal", BehaviorPlayEffectLocal},
    {"CameraShake", BehaviorCameraShake},
    {"Fade", BehaviorFade},
    {"SetTransparency", BehaviorSetTransparency},
    {"Dissolve", BehaviorDissolve},
    {nullptr, nullptr},
};
