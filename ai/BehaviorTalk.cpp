// BehaviorTalk.cpp -- the talk behaviours: the phrases said, the talking position of one
// character and of two, and each behaviour's run.
#include "ai/BehaviorTalk.h"

#include "ai/Behavior.h"
#include "ai/BehaviorCasting.h"
#include "ai/BehaviorMoves.h"
#include "ai/BehaviorWaiting.h"
#include "ai/CharacterGeometry.h"
#include "ai/PerceptionReads.h"
#include "characters/CharacterRequests.h"
#include "characters/MoveController.h"
#include "characters/MoveTargets.h"
#include "characters/NPC.h"
#include "characters/ObjectIdTables.h"
#include "characters/Party.h"
#include "characters/SenseCache.h"
#include "characters/TurnRequests.h"
#include "core/FloatToInt.h"
#include "core/NamedRandomGenerators.h"
#include "core/RandomLcg.h"
#include "core/Serialize.h"
#include "net/FillingDialogs.h"
#include "net/GameClient.h"
#include "net/MapInfoTable.h"

namespace ai {
namespace {
// Lets characters talk: it picks a talk scheme for a pair, brings the two into distance and
// facing, and says the phrases one by one as filling dialogs. The behaviours with a scheme share a
// pattern: Start takes the scheme, Update counts a phrase timer down and returns true when the run
// is over, and Stop drops the scheme. TalkPositionStep moves the owner alone, while TalkDialog has
// a step of its own that moves both characters. TalkDialog and ListenDialog are the two ends of
// one talk, and the Stop of either calls EndTalk on the other character.
constexpr float kTalkWithGrace = 1.0f;
constexpr float kTalkLineTime = 5.0f;
constexpr float kRunawayStep = 5.0f;
const D3DXVECTOR4 kNoOffset(0.0f, 0.0f, 0.0f, 0.0f);

int32_t PhraseCount(const TalkContentRef_t& scheme) {
  const TalkContent_t* content = scheme.Get();
  return content ? content->m_iPhraseCount : 0;
}

// The partner may be gone with the tables' reload: a stale scheme counts as none.
bool HasPhrases(const TalkContentRef_t& scheme) { return PhraseCount(scheme) > 0; }

// The result is a point, so w is 1. From (1, 0, 2) with length 5 and way (0, 0, 1) it gives (1, 0,
// 7).
D3DXVECTOR4 Plus(const D3DXVECTOR4& at, float length, const D3DXVECTOR4& way) {
  return D3DXVECTOR4(at.x + length * way.x, at.y + length * way.y, at.z + length * way.z, 1.0f);
}

// The horizontal unit direction from one character to the other.
D3DXVECTOR4 Toward(NPC_c* from, NPC_c* to) {
  const D3DXVECTOR4& a = *from->GetPosition();
  const D3DXVECTOR4& b = *to->GetPosition();
  return HorizontalUnit(D3DXVECTOR4(b.x - a.x, 0.0f, b.z - a.z, 0.0f));
}

// Null is accepted, so Start and Stop can pass the owner on without a test.
void StopWalk(NPC_c* character) {
  if (character) MoveCtlStop(&character->m_MoveCtl);
}

// Free to turn: no action (turn) under way and no route to walk.
bool Free(NPC_c* character) { return !character->m_bTurnRequested && MoveIdle(character); }

// Away from the other by the distance, else to a point that far from it in a random direction.
bool GoAwayOrAside(NPC_c* owner, NPC_c* other, float distance) {
  const D3DXVECTOR4& from = *other->GetPosition();
  if (MoveCtlGoAway(&owner->m_MoveCtl, from, distance)) return true;
  // False comes back only when this second request is refused as well; TalkPositionStep then
  // returns to its check and chooses again.
  return MoveCtlGoTo(&owner->m_MoveCtl, Plus(from, distance, RandomHorizontalDirection()));
}

void SetWalkOnChange(NPC_c* character, bool walk) {
  // The stored flag is turned into a bool first, so that any non-zero value compares equal to true
  // and SetWalk is called only on a real change.
  if ((character->m_bWalk != 0) != walk) character->SetWalk(walk);
}

// -1 stands for nobody: ListenDialog writes it when it has no speaker, and FindPartner gets it
// when no actor is to be skipped.
int32_t IdOf(NPC_c* character) { return character ? NPC_c::IdOf(character) : -1; }

// The first of the actors (skipping the one of the id) for which a scheme suits the owner and
// that passes the test; the scheme goes with it.
template <typename Test>
NPC_c* FindPartner(AIContext* context, NPC_c* owner, const char* label, int32_t skip,
                   TalkContentRef_t* scheme, Test test) {
  for (int32_t i = 0; context && i < context->m_iActorCount; ++i) {
    NPC_c* actor = context->m_apActors[i];
    if (!actor || actor == owner || IdOf(actor) == skip || !test(actor)) continue;
    const TalkContent_t* content = TalkPickScheme(owner, actor, label);
    if (!content) continue;
    *scheme = TalkContentRef_t::Take(content);
    return actor;
  }
  *scheme = {};
  // The scheme has been emptied by now, so a caller gets both a partner and a scheme or neither.
  return nullptr;
}
}  // namespace

// For 3 entries a draw of 1.9 gives 1, a draw of 3.0 gives 2 and a negative draw gives 0. No
// entries give -1, which is not a valid index and must be tested by the caller.
int32_t TalkPhraseIndexOfDraw(float draw, int32_t count) {
  if (count <= 0) return -1;
  const int32_t index = FloatToInt(draw);
  // A draw rounded up past n - 1 still names the last.
  return index < 0 ? 0 : (index > count - 1 ? count - 1 : index);
}

// A single variant gives 0 without a draw, so the common generator does not advance. None gives
// -1, which TalkSayPhrase takes as nothing to say.
int32_t TalkPhraseVariant(int32_t count) {
  if (count <= 1) return count == 1 ? 0 : -1;
  return TalkPhraseIndexOfDraw(
      RandomLcgFloatRange(g_CommonRandom.State(), 0.0f, static_cast<float>(count - 1)), count);
}

void TalkSayPhrase(NPC_c* speaker, const TalkContent_t* scheme, int32_t phrase) {
  // The index is held against both the scheme's count and the array size, so a count larger than
  // the array cannot lead past its end. When nothing can be said the function just returns;
  // callers still move to the next phrase and start the pause.
  if (!speaker || !scheme || phrase < 0 || phrase >= scheme->m_iPhraseCount || phrase >= kTalkPhrases) return;
  const TalkPhrase_t& names = scheme->m_aPhrases[phrase];
  const int32_t variant = TalkPhraseVariant(names.Count());
  if (variant < 0 || !names[variant]) return;
  RequestFillingDialog(speaker, PartyGetActiveCharacter(), names[variant]->m_szName);
}

const TalkContent_t* TalkPickScheme(NPC_c* talker, NPC_c* listener, const char* label) {
  const char* map = g_GameClientHooks.m_pfnCurrentMapName ? g_GameClientHooks.m_pfnCurrentMapName() : nullptr;
  // The map's entry is looked up only for a non-empty name. Without the hook or a name the scheme
  // is picked with no map at all.
  return PickTalkScheme(RpgOf(talker), RpgOf(listener), label, map && map[0] ? FindMapInfo(map) : nullptr);
}

// Both distance limits are included, but the facing cosine must be strictly above kTalkFacing.
// That bound is fixed and separate from the facing threshold a behaviour hands to
// TalkPositionStep.
bool TalkInPosition(NPC_c* owner, NPC_c* partner, float minDistance, float maxDistance) {
  const float d = CharacterHorizontalDistance(owner, partner);
  return minDistance <= d && d <= maxDistance && CharacterFacingCosine(owner, partner) > kTalkFacing;
}

// Works one state per call and returns true only when the call began in the check state, even if
// it has just found something to correct and changed the state. A caller that needs the position
// itself must therefore ask TalkInPosition too. A range of 2 to 6 has its middle at 4: beyond 6
// the owner walks in until 4, below 2 it backs off until 4. Stopping at the middle keeps small
// moves of the partner from starting a new walk at once.
bool TalkPositionStep(NPC_c* owner, NPC_c* partner, TalkPosition_t* state, float minDistance,
                      float maxDistance, float facing) {
  if (!owner || !partner || !state) return false;
  const float d = CharacterHorizontalDistance(owner, partner);
  const float mid = (minDistance + maxDistance) * 0.5f;
  switch (*state) {
    case TALK_POSITION_CHECK:
      if (d > maxDistance)
        *state = TALK_POSITION_CLOSE_IN;
      else if (d < minDistance)
        *state = TALK_POSITION_BACK_OFF;
      else if (CharacterFacingCosine(owner, partner) < facing)
        *state = TALK_POSITION_FACE;
      return true;
    case TALK_POSITION_CLOSE_IN:
      if (d <= mid) {
        StopWalk(owner);
        *state = TALK_POSITION_CHECK;
      } else if (MoveIdle(owner)) {
        // Asked for only when no route is under way; otherwise the follow would be started anew on
        // every update.
        MoveCtlFollow(&owner->m_MoveCtl, partner, 0.0f, kNoOffset);
      }
      return false;
    case TALK_POSITION_BACK_OFF:
      // The retreat is requested with maxDistance, which lies beyond the middle, so the walk has
      // to be stopped here once the middle is reached.
      if (d >= mid) {
        StopWalk(owner);
        *state = TALK_POSITION_CHECK;
      } else if (MoveIdle(owner) && !GoAwayOrAside(owner, partner, maxDistance)) {
        *state = TALK_POSITION_CHECK;
      }
      return false;
    case TALK_POSITION_FACE:
      // A partner who leaves the range cancels the turn, because the distance is put right before
      // the facing.
      if (d < minDistance || d > maxDistance) {
        CharacterResetAction(owner);
        *state = TALK_POSITION_CHECK;
      } else if (Free(owner)) {
        // The facing is measured again after each finished turn, so a partner who moved meanwhile
        // gets a further turn instead of being taken as faced.
        if (CharacterFacingCosine(owner, partner) < facing)
          RequestTurnTo(owner, Toward(owner, partner));
        else
          *state = TALK_POSITION_CHECK;
      }
      return false;
    case TALK_POSITION_NONE:
      break;
  }
  return false;
}

// ---- TalkWith

BehaviorTalkPartner_c::BehaviorTalkPartner_c(const BehaviorTalkPartner_c& other) : Behavior_c(other) {
  // The copy takes a reference of its own, since the original and the clone each let the partner
  // go in their destructors.
  HoldCharacter(m_pPartner, other.m_pPartner);
}

BehaviorTalkPartner_c::~BehaviorTalkPartner_c() { HoldCharacter(m_pPartner, nullptr); }

// Letting go here keeps the pointer from outliving the object. TalkFollow, TalkRunaway and
// TalkDialog take the null partner as the end of their run.
void BehaviorTalkPartner_c::OnObjectRemoved(SceneObject_c* object) {
  Behavior_c::OnObjectRemoved(object);
  if (object && object == m_pPartner) HoldCharacter(m_pPartner, nullptr);
}

BehaviorTalkWith_c::BehaviorTalkWith_c(float minDistance, float maxDistance, float facing)
    : BehaviorTalkPartner_c("TalkWith"),
      m_fMinDistance(minDistance),
      m_fMaxDistance(maxDistance),
      m_fFacingThreshold(facing) {}

// A line sets the time back to the full 5 seconds and does not add to it: with 2 seconds left it
// becomes 5, not 7.
void BehaviorTalkWith_c::OnTalkAll(AIContext*, const CharacterBrainNotice_t&) {
  m_fTalkTimer = kTalkLineTime;
}
// While this flag is set the grace does not run, so a dialog keeps the behaviour going however
// long it lasts.
void BehaviorTalkWith_c::OnDialogBeginAll(AIContext*, const CharacterBrainNotice_t&) { m_bInDialog = true; }
void BehaviorTalkWith_c::OnDialogEndAll(AIContext*, const CharacterBrainNotice_t&) { m_bInDialog = false; }

bool BehaviorTalkWith_c::Start(AIContext* context) {
  m_fGrace = kTalkWithGrace;
  HoldCharacter(m_pPartner, SelectedCharacter(context));
  StopWalk(BehaviorOwner(context));
  m_ePositionState = TALK_POSITION_CHECK;
  return true;
}

bool BehaviorTalkWith_c::Stop(AIContext* context) {
  m_fTalkTimer = 0.0f;
  StopWalk(BehaviorOwner(context));
  HoldCharacter(m_pPartner, nullptr);
  return true;
}

bool BehaviorTalkWith_c::Update(double dt, AIContext* context) {
  // The grace of 1 second runs only outside a dialog and with no talk time left, and a line does
  // not refill it: 0.4 seconds of silence before a line leave 0.6 after it. The comparison with
  // exactly 0 holds because the timer is clamped to 0 below.
  if (!m_bInDialog && m_fTalkTimer == 0.0f) {
    m_fGrace -= static_cast<float>(dt);
    if (m_fGrace <= 0.0f) return true;
  }
  NPC_c* owner = BehaviorOwner(context);
  if (owner && m_pPartner && m_ePositionState != TALK_POSITION_NONE &&
      TalkPositionStep(owner, m_pPartner, &m_ePositionState, m_fMinDistance, m_fMaxDistance,
                       m_fFacingThreshold) &&
      TalkInPosition(owner, m_pPartner, m_fMinDistance, m_fMaxDistance)) {
    // The talk time runs down only while the two stand face to face.
    m_fTalkTimer -= static_cast<float>(dt);
    if (m_fTalkTimer < 0.0f) m_fTalkTimer = 0.0f;
  }
  return false;
}

// ---- TalkFollow

BehaviorTalkFollow_c::BehaviorTalkFollow_c(const char* scheme, float minDistance, float maxDistance,
                                           float facing, double pause, double keepTime)
    : BehaviorTalkPartner_c("TalkFollow"),
      m_fMinDistance(minDistance),
      m_fMaxDistance(maxDistance),
      m_fFacingThreshold(facing),
      m_dKeepTime(keepTime),
      m_dPause(pause),
      m_szSchemeName(scheme) {}

void BehaviorTalkFollow_c::SelectDefaultTarget(AIContext* context) {
  if (context) context->SenseGatherActors();
}

// Everything is cleared first, so an early return leaves no partner and the first Update ends the
// run. A selected character is taken even if it was the previous partner; only the search passes
// over that one.
bool BehaviorTalkFollow_c::Start(AIContext* context) {
  HoldCharacter(m_pPartner, nullptr);
  m_dPhraseTimer = m_dKeepTimer = 0.0;
  m_Scheme = {};
  m_iPhraseIndex = -1;
  NPC_c* owner = BehaviorOwner(context);
  if (!owner) return true;
  NPC_c* partner = SelectedCharacter(context);
  if (partner) {
    m_Scheme = TalkContentRef_t::Take(TalkPickScheme(owner, partner, m_szSchemeName.Get()));
  } else {
    partner = FindPartner(context, owner, m_szSchemeName.Get(), m_iPreviousPartner, &m_Scheme,
                          [](NPC_c*) { return true; });
  }
  if (!partner || !m_Scheme.Get()) {
    m_Scheme = {};
    return true;
  }
  HoldCharacter(m_pPartner, partner);
  m_dKeepTimer = m_dKeepTime;
  m_iPhraseIndex = 0;
  StopWalk(owner);
  m_ePositionState = TALK_POSITION_CHECK;
  return true;
}

bool BehaviorTalkFollow_c::Stop(AIContext* context) {
  // The id is kept instead of the pointer, so no reference is needed between runs. It must be read
  // before the partner is let go below.
  if (m_pPartner) m_iPreviousPartner = IdOf(m_pPartner);
  StopWalk(BehaviorOwner(context));
  HoldCharacter(m_pPartner, nullptr);
  m_iPhraseIndex = -1;
  m_dPhraseTimer = m_dKeepTimer = 0.0;
  m_Scheme = {};
  return true;
}

bool BehaviorTalkFollow_c::Update(double dt, AIContext* context) {
  NPC_c* owner = BehaviorOwner(context);
  if (!owner || !m_pPartner || !HasPhrases(m_Scheme)) return true;
  TalkPositionStep(owner, m_pPartner, &m_ePositionState, m_fMinDistance, m_fMaxDistance, m_fFacingThreshold);
  const bool inPosition = TalkInPosition(owner, m_pPartner, m_fMinDistance, m_fMaxDistance);
  // The keep time limits how long the first approach may hold up the talk: with 3 seconds, the
  // phrases begin after that much chasing even out of position. Being in position sets the timer
  // to 0, so after leaving it again the next dt takes it below 0 and the phrases go on without a
  // new wait. With a keep time of 0 the timer stays at 0 and phrases are said in position only.
  if (inPosition)
    m_dKeepTimer = 0.0;
  else if (m_dKeepTime > 0.0)
    m_dKeepTimer -= dt;
  if (!inPosition && m_dKeepTimer >= 0.0) return false;
  // The timer starts at 0, so the first phrase comes at once. The end is tested after the pause,
  // so the last phrase gets its pause too: 2 phrases with a pause of 2 are said at 0 and 2
  // seconds, and the run ends at 4.
  m_dPhraseTimer -= dt;
  if (m_dPhraseTimer > 0.0) return false;
  if (m_iPhraseIndex >= PhraseCount(m_Scheme)) return true;
  TalkSayPhrase(owner, m_Scheme.Get(), m_iPhraseIndex++);
  m_dPhraseTimer = m_dPause;
  return false;
}

// ---- TalkRunaway

BehaviorTalkRunaway_c::BehaviorTalkRunaway_c(const char* scheme, float fleeDistance, double pause)
    : BehaviorTalkPartner_c("TalkRunaway"),
      m_fFleeDistance(fleeDistance),
      m_dPause(pause),
      m_szSchemeName(scheme) {}

void BehaviorTalkRunaway_c::SelectDefaultTarget(AIContext* context) {
  if (context) context->SenseGatherActors();
}

bool BehaviorTalkRunaway_c::Start(AIContext* context) {
  HoldCharacter(m_pPartner, nullptr);
  m_dPhraseTimer = 0.0;
  m_Scheme = {};
  m_iPhraseIndex = -1;
  NPC_c* owner = BehaviorOwner(context);
  if (!owner) return true;
  // A selected character is taken without the test for hostility. The search below passes -1, so
  // the same enemy may be chosen run after run.
  NPC_c* partner = SelectedCharacter(context);
  if (partner) {
    m_Scheme = TalkContentRef_t::Take(TalkPickScheme(owner, partner, m_szSchemeName.Get()));
  } else {
    // Only a character hostile to the owner is run from.
    partner = FindPartner(context, owner, m_szSchemeName.Get(), -1, &m_Scheme,
                          [owner](NPC_c* actor) { return IsEnemy(owner, actor); });
  }
  if (!partner || !m_Scheme.Get()) {
    m_Scheme = {};
    return true;
  }
  HoldCharacter(m_pPartner, partner);
  m_iPhraseIndex = 0;
  StopWalk(owner);
  return true;
}

bool BehaviorTalkRunaway_c::Stop(AIContext* context) {
  StopWalk(BehaviorOwner(context));
  HoldCharacter(m_pPartner, nullptr);
  m_iPhraseIndex = -1;
  m_dPhraseTimer = 0.0;
  m_Scheme = {};
  return true;
}

bool BehaviorTalkRunaway_c::Update(double dt, AIContext* context) {
  NPC_c* owner = BehaviorOwner(context);
  if (!owner || !m_pPartner || !HasPhrases(m_Scheme)) return true;
  // Tested before the walk and the phrase, so an owner who is already far enough away ends the run
  // without a word.
  if (CharacterHorizontalDistance(owner, m_pPartner) >= m_fFleeDistance) return true;
  // The flight is made of short stretches, each asked for when the last one is over, so its
  // direction follows where the partner stands by then.
  if (MoveIdle(owner)) GoAwayOrAside(owner, m_pPartner, kRunawayStep);
  m_dPhraseTimer -= dt;
  if (m_dPhraseTimer <= 0.0) {
    // The phrases go round while the flight lasts.
    if (m_iPhraseIndex >= PhraseCount(m_Scheme) || m_iPhraseIndex < 0) m_iPhraseIndex = 0;
    TalkSayPhrase(owner, m_Scheme.Get(), m_iPhraseIndex++);
    m_dPhraseTimer = m_dPause;
  }
  return false;
}

// ---- TalkSimple and TalkWait

BehaviorTalkSimple_c::BehaviorTalkSimple_c(const char* scheme, double pause, double lastPause)
    : Behavior_c("TalkSimple"), m_dPause(pause), m_dLastPause(lastPause), m_szSchemeName(scheme) {}

bool BehaviorTalkSimple_c::Start(AIContext* context) {
  m_dPhraseTimer = 0.0;
  m_Scheme = TalkContentRef_t::Take(
      TalkPickScheme(BehaviorOwner(context), SelectedCharacter(context), m_szSchemeName.Get()));
  // The index -1 makes SayNext report the end on the first update when no scheme was found.
  m_iPhraseIndex = m_Scheme.Get() ? 0 : -1;
  return true;
}

bool BehaviorTalkSimple_c::Stop(AIContext*) {
  m_Scheme = {};
  m_dPhraseTimer = 0.0;
  m_iPhraseIndex = -1;
  return true;
}

// True means finished. A scheme that goes stale during the run counts 0 phrases and ends it at the
// next call.
bool BehaviorTalkSimple_c::SayNext(double dt, NPC_c* owner) {
  const int32_t count = PhraseCount(m_Scheme);
  if (count <= 0 || m_iPhraseIndex < 0) return true;
  m_dPhraseTimer -= dt;
  if (m_dPhraseTimer > 0.0) return false;
  if (m_iPhraseIndex >= count) return true;
  TalkSayPhrase(owner, m_Scheme.Get(), m_iPhraseIndex++);
  // The index has already moved on, so it equals the count after the last phrase. Two phrases with
  // a pause of 3 and a last pause of 1 are said at 0 and 3 seconds, and the run ends at 4.
  m_dPhraseTimer = m_iPhraseIndex < count ? m_dPause : m_dLastPause;
  return false;
}

bool BehaviorTalkSimple_c::Update(double dt, AIContext* context) {
  return SayNext(dt, BehaviorOwner(context));
}

BehaviorTalkWait_c::BehaviorTalkWait_c(const char* scheme, double pause, double lastPause, float wanderMin,
                                       float wanderMax, float stepMin, float stepMax, bool avoidBuildings)
    : BehaviorTalkSimple_c(scheme, pause, lastPause),
      m_fWanderTimeMin(wanderMin),
      m_fWanderTimeMax(wanderMax),
      m_fStepMin(stepMin),
      m_fStepMax(stepMax),
      m_bAvoidBuildings(avoidBuildings) {
  // The base constructor has set the name TalkSimple, so it is replaced here.
  m_szName = "TalkWait";
}

bool BehaviorTalkWait_c::Start(AIContext* context) {
  BehaviorTalkSimple_c::Start(context);
  m_dElapsed = 0.0;
  m_dWanderTime = RandomLcgFloatRange(g_BehaviorRandom.State(), m_fWanderTimeMin, m_fWanderTimeMax);
  NPC_c* owner = BehaviorOwner(context);
  StopWalk(owner);
  // The setting lives in the character's move controller and outlasts this run, so Stop has to set
  // it to 1 again; otherwise later walks would still be kept from building routes.
  if (owner) owner->m_MoveCtl.m_bAllowBuildingRoutes = m_bAvoidBuildings ? 0 : 1;
  return true;
}

bool BehaviorTalkWait_c::Stop(AIContext* context) {
  BehaviorTalkSimple_c::Stop(context);
  NPC_c* owner = BehaviorOwner(context);
  if (owner) owner->m_MoveCtl.m_bAllowBuildingRoutes = 1;
  StopWalk(owner);
  return true;
}

bool BehaviorTalkWait_c::Update(double dt, AIContext* context) {
  NPC_c* owner = BehaviorOwner(context);
  // The phrases alone decide the end. The wander step only fills the time between them, and none
  // is made on the closing update.
  if (SayNext(dt, owner)) return true;
  m_dElapsed += dt;
  WanderStep(owner, m_dElapsed, m_dWanderTime, m_fStepMin, m_fStepMax, dt);
  return false;
}

// ---- TalkDialog

BehaviorTalkDialog_c::BehaviorTalkDialog_c(const char* scheme, bool walk, float minDistance,
                                           float maxDistance, float facing, double pause)
    : BehaviorTalkPartner_c("TalkDialog"),
      m_bWalk(walk),
      m_fMinDistance(minDistance),
      m_fMaxDistance(maxDistance),
      m_fFacingThreshold(facing),
      m_dPause(pause),
      m_szSchemeName(scheme) {}

void BehaviorTalkDialog_c::OnTalkEnded(AIContext*, const CharacterBrainNotice_t& notice) {
  // The partner is only marked here, not let go, because Stop still has to halt its walk and
  // remember its id. A notice about another character is ignored.
  if (m_pPartner && notice.m_pFirst == m_pPartner) m_bPartnerEnded = true;
}

void BehaviorTalkDialog_c::SelectDefaultTarget(AIContext* context) {
  if (context) context->SenseGatherActors();
}

bool BehaviorTalkDialog_c::Start(AIContext* context) {
  HoldCharacter(m_pPartner, nullptr);
  m_dPhraseTimer = 0.0;
  m_Scheme = {};
  m_iPhraseIndex = -1;
  m_bPartnerEnded = false;
  NPC_c* owner = BehaviorOwner(context);
  if (!owner) return true;
  // The first actor with a scheme that agrees to listen.
  NPC_c* partner = FindPartner(context, owner, m_szSchemeName.Get(), m_iPreviousPartner, &m_Scheme,
                               [owner](NPC_c* actor) { return actor->RequestListen(owner); });
  if (!partner) return true;
  HoldCharacter(m_pPartner, partner);
  m_iPhraseIndex = 0;
  SetWalkOnChange(owner, m_bWalk);
  SetWalkOnChange(partner, m_bWalk);
  StopWalk(owner);
  // ListenDialog does nothing but wait, so this behaviour stops, moves and turns the partner as
  // well as the owner.
  StopWalk(partner);
  m_ePositionState = TALK_POSITION_CHECK;
  return true;
}

bool BehaviorTalkDialog_c::Stop(AIContext* context) {
  NPC_c* owner = BehaviorOwner(context);
  if (m_pPartner) {
    // Held through the call: the partner's brain may let go of it as it hears of the end.
    NPC_c* partner = m_pPartner;
    partner->AddRef();
    partner->EndTalk(owner);
    StopWalk(partner);
    // Read before the Release below, which may give up the last reference if the partner was let
    // go during EndTalk.
    m_iPreviousPartner = IdOf(partner);
    partner->Release();
  }
  StopWalk(owner);
  HoldCharacter(m_pPartner, nullptr);
  m_Scheme = {};
  m_dPhraseTimer = 0.0;
  m_iPhraseIndex = -1;
  m_bPartnerEnded = false;
  return true;
}

// Goes through the same states as TalkPositionStep, but both characters take part: with a range of
// 2 to 6 they approach each other until 4 apart, and the facing must hold both ways. The partner
// is used without a test, so Update checks it and the owner first.
void BehaviorTalkDialog_c::PositionStep(NPC_c* owner) {
  NPC_c* partner = m_pPartner;
  const float d = CharacterHorizontalDistance(owner, partner);
  const float mid = (m_fMinDistance + m_fMaxDistance) * 0.5f;
  switch (m_ePositionState) {
    case TALK_POSITION_CHECK:
      if (d > m_fMaxDistance)
        m_ePositionState = TALK_POSITION_CLOSE_IN;
      else if (d < m_fMinDistance)
        m_ePositionState = TALK_POSITION_BACK_OFF;
      else if (CharacterFacingCosine(owner, partner) < m_fFacingThreshold ||
               CharacterFacingCosine(partner, owner) < m_fFacingThreshold)
        m_ePositionState = TALK_POSITION_FACE;
      return;
    case TALK_POSITION_CLOSE_IN:
      if (d <= mid) {
        StopWalk(owner);
        StopWalk(partner);
        m_ePositionState = TALK_POSITION_CHECK;
        return;
      }
      if (MoveIdle(owner)) MoveCtlFollow(&owner->m_MoveCtl, partner, 0.0f, kNoOffset);
      if (MoveIdle(partner)) MoveCtlFollow(&partner->m_MoveCtl, owner, 0.0f, kNoOffset);
      return;
    case TALK_POSITION_BACK_OFF:
      // A refused retreat does not change the state here; it is asked for again on the next update
      // while the character is idle.
      if (d < mid) {
        if (MoveIdle(owner)) MoveCtlGoAway(&owner->m_MoveCtl, *partner->GetPosition(), m_fMaxDistance);
        if (MoveIdle(partner)) MoveCtlGoAway(&partner->m_MoveCtl, *owner->GetPosition(), m_fMaxDistance);
        return;
      }
      StopWalk(owner);
      StopWalk(partner);
      m_ePositionState = TALK_POSITION_CHECK;
      return;
    case TALK_POSITION_FACE: {
      if (d < m_fMinDistance || d > m_fMaxDistance) {
        CharacterResetAction(owner);
        CharacterResetAction(partner);
        m_ePositionState = TALK_POSITION_CHECK;
        return;
      }
      const bool ownerFree = Free(owner), partnerFree = Free(partner);
      const bool ownerFaces = CharacterFacingCosine(owner, partner) > m_fFacingThreshold;
      const bool partnerFaces = CharacterFacingCosine(partner, owner) > m_fFacingThreshold;
      const D3DXVECTOR4 way = Toward(owner, partner);
      if (ownerFree && !ownerFaces) RequestTurnTo(owner, way);
      // The partner has to look the opposite way, so the owner's direction is negated. It is a
      // direction, so w stays 0.
      if (partnerFree && !partnerFaces) RequestTurnTo(partner, D3DXVECTOR4(-way.x, -way.y, -way.z, 0.0f));
      // The check comes back only when both have finished turning and both face the other, so one
      // who is ready early waits for the other.
      if (ownerFree && partnerFree && ownerFaces && partnerFaces) m_ePositionState = TALK_POSITION_CHECK;
      return;
    }
    case TALK_POSITION_NONE:
      return;
  }
}

bool BehaviorTalkDialog_c::Update(double dt, AIContext* context) {
  NPC_c* owner = BehaviorOwner(context);
  if (!owner || !m_pPartner || m_bPartnerEnded || !HasPhrases(m_Scheme)) return true;
  PositionStep(owner);
  const float d = CharacterHorizontalDistance(owner, m_pPartner);
  // Measured after the position step. The phrase timer stands still while the two are out of
  // position, so an interruption lengthens the pause instead of skipping a phrase.
  if (d < m_fMinDistance || d > m_fMaxDistance || CharacterFacingCosine(owner, m_pPartner) <= kTalkFacing ||
      CharacterFacingCosine(m_pPartner, owner) <= kTalkFacing)
    return false;
  m_dPhraseTimer -= dt;
  if (m_dPhraseTimer > 0.0) return false;
  if (m_iPhraseIndex >= PhraseCount(m_Scheme)) return true;
  // The owner says the even phrases, the partner the odd ones.
  NPC_c* speaker = m_iPhraseIndex % 2 == 0 ? owner : m_pPartner;
  TalkSayPhrase(speaker, m_Scheme.Get(), m_iPhraseIndex++);
  m_dPhraseTimer = m_dPause;
  return false;
}

// ---- ListenDialog

BehaviorListenDialog_c::BehaviorListenDialog_c(const BehaviorListenDialog_c& other) : Behavior_c(other) {
  HoldCharacter(m_pSpeaker, other.m_pSpeaker);
}

BehaviorListenDialog_c::~BehaviorListenDialog_c() { HoldCharacter(m_pSpeaker, nullptr); }

bool BehaviorListenDialog_c::Serialize(Serializeable_c* stream) {
  if (!Behavior_c::Serialize(stream)) return false;
  int32_t id = IdOf(m_pSpeaker);
  // The same call serves both directions: writing sends the id taken above, and reading replaces
  // it with the one from the stream.
  if (!stream->TransferValue(id)) return false;
  if (stream->IsReading()) {
    // Another client's word for it: an id of no character known here names nobody.
    NPC_c* speaker =
        id < 0 ? nullptr
               : static_cast<NPC_c*>(ObjectIdFind(OBJECT_IDS_CHARACTERS, static_cast<uint32_t>(id)));
    HoldCharacter(m_pSpeaker, speaker);
  }
  return !stream->HasError();
}

void BehaviorListenDialog_c::OnTalkEnded(AIContext*, const CharacterBrainNotice_t& notice) {
  // The speaker has ended the talk itself, so it is let go without EndTalk. Update then finds no
  // speaker and finishes, and Stop has nobody left to tell.
  if (m_pSpeaker && notice.m_pFirst == m_pSpeaker) HoldCharacter(m_pSpeaker, nullptr);
}

void BehaviorListenDialog_c::OnObjectRemoved(SceneObject_c* object) {
  Behavior_c::OnObjectRemoved(object);
  if (object && object == m_pSpeaker) HoldCharacter(m_pSpeaker, nullptr);
}

void BehaviorListenDialog_c::OnTalkRequest(AIContext*, NPC_c* speaker, bool* accepted) {
  // The first speaker is kept. A later request returns with the flag untouched, so the caller must
  // set it to false beforehand.
  if (m_pSpeaker || !speaker) return;
  HoldCharacter(m_pSpeaker, speaker);
  if (accepted) *accepted = true;
}

bool BehaviorListenDialog_c::Stop(AIContext* context) {
  if (m_pSpeaker) {
    NPC_c* speaker = m_pSpeaker;
    // Cleared before the call, so if EndTalk leads back to OnTalkEnded here, that handler finds no
    // speaker and cannot release the reference a second time.
    m_pSpeaker = nullptr;
    // The reference this behaviour held keeps the speaker alive through the call.
    speaker->EndTalk(BehaviorOwner(context));
    speaker->Release();
  }
  return true;
}

// There is no time limit: the wait lasts until the speaker ends the talk or is removed. Without a
// speaker the first update already ends the run.
bool BehaviorListenDialog_c::Update(double, AIContext*) { return m_pSpeaker == nullptr; }

// ---- PlayFillingDialog

BehaviorPlayFillingDialog_c::BehaviorPlayFillingDialog_c(const char* dialog)
    : Behavior_c("PlayFillingDialog"), m_szDialogName(dialog) {}

bool BehaviorPlayFillingDialog_c::Start(AIContext* context) {
  // Cleared before the request goes out, so that a value set in the course of the request is not
  // overwritten. Without an owner nothing is requested, and the start still succeeds.
  m_bDone = false;
  if (NPC_c* owner = BehaviorOwner(context))
    RequestFillingDialog(owner, PartyGetActiveCharacter(), m_szDialogName.Get());
  return true;
}
}  // namespace ai
