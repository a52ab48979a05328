// PerceptionIdentity.cpp -- the presence, relation and identity tests.
#include "ai/PerceptionIdentity.h"

#include <cctype>
#include <cstring>

#include "ai/PerceptionReads.h"
#include "ai/SenseLineOfSight.h"
#include "characters/NPC.h"
#include "characters/Party.h"
#include "characters/SenseCache.h"
#include "core/FloatToInt.h"
#include "core/Report.h"
#include "rpg/rpgVocabulary.h"
#include "scene/SceneObject.h"

namespace ai {
namespace {
// Tests facts about an AI's owner, its target and the actors around it. In the sense step
// SelectTarget asks the context for the gather a term needs, and Test or Evaluate then reads the
// picks left there, so the gather has to come first. The tests without parameters share one
// template, with GatherOf choosing the gather and a switch on the kind choosing the answer.
// Two-state terms answer through Test, while the three direct ones return a number from Evaluate.
constexpr IdentityGather_t GatherOf(IdentityTest_t kind) {
  switch (kind) {
    case IDENTITY_DEAD_BODY:
    case IDENTITY_NO_DEAD_BODY:
      return IDENTITY_GATHER_ACTORS;
    case IDENTITY_NEAREST_ENEMY_VISIBLE:
    case IDENTITY_PLAYER_IN_VISION_RANGE:
      return IDENTITY_GATHER_TARGETS;
    case IDENTITY_PARENT_EXISTS:
      return IDENTITY_GATHER_PARENT;
    case IDENTITY_VISIBLE_BY_PLAYERS:
      return IDENTITY_GATHER_VISIBLE_BY_PLAYERS;
    // A kind that reads a cached pick must be listed above; otherwise it lands here without any
    // complaint and its pick is not requested.
    default:
      return IDENTITY_GATHER_NONE;
  }
}

// The dead body lies dead and hidden from the minimap (a corpse leaves the minimap as it dies).
bool DeadBodyHidden(const NPC_c* body) { return body && !(HealthOf(body) > 0.0f) && !body->m_bOnMinimap; }

// Returns the first match in array order, or null for no context or no match. Empty slots are
// skipped, so the matcher may use its actor unchecked.
template <typename Match_t>
NPC_c* FirstActor(AIContext* context, Match_t&& match) {
  if (!context) return nullptr;
  for (int32_t i = 0; i < context->m_iActorCount; ++i)
    if (context->m_apActors[i] && match(context->m_apActors[i])) return context->m_apActors[i];
  return nullptr;
}

// Neither pointer may be null, as strcmp does not accept that.
bool Same(const char* a, const char* b) { return std::strcmp(a, b) == 0; }
}  // namespace

void PerceptionIdentityBinary_c::SelectTarget(AIContext* context) {
  if (!context) return;
  switch (m_eGather) {
    case IDENTITY_GATHER_NONE:
      break;
    case IDENTITY_GATHER_ACTORS:
      context->SenseGatherActors();
      break;
    case IDENTITY_GATHER_TARGETS:
      context->SenseFindTargets();
      break;
    case IDENTITY_GATHER_PARENT:
      context->SenseFindParent();
      break;
    case IDENTITY_GATHER_VISIBLE_BY_PLAYERS:
      context->SenseCheckVisibleByPlayers();
      break;
  }
}

template <IdentityTest_t Kind>
PerceptionIdentity_T<Kind>::PerceptionIdentity_T(float weight)
    : PerceptionIdentityBinary_c(weight, GatherOf(Kind)) {}

template <IdentityTest_t Kind>
bool PerceptionIdentity_T<Kind>::Test(AIContext* context) {
  NPC_c* owner = SenseOwnerOf(context);
  // Without an owner there is no body to report, so the no-body test holds and every other kind
  // fails.
  if (!owner) return Kind == IDENTITY_NO_DEAD_BODY;
  NPC_c* target = SenseTargetOf(context);
  switch (Kind) {
    case IDENTITY_CHARACTER_FRIENDLY:
      return target && !IsEnemy(owner, target);
    case IDENTITY_CHARACTER_HOSTILE:
      return target && IsEnemy(owner, target);
    case IDENTITY_DEAD_BODY:
      return DeadBodyHidden(context->m_pDeadBody);
    case IDENTITY_NO_DEAD_BODY:
      // The exact opposite of the case above: no body at all, one with health left, or one still
      // on the minimap all count as no dead body.
      return !DeadBodyHidden(context->m_pDeadBody);
    case IDENTITY_NEAREST_ENEMY_VISIBLE:
      return context->m_pEnemy && SenseLineOfSight(context, context->m_pEnemy);
    case IDENTITY_PLAYER_IN_VISION_RANGE:
      return context->m_pEnemyPlayer != nullptr;
    case IDENTITY_CUSTOM_IN_VISION_RANGE: {
      if (!target) return false;
      const float range = VisionRangeNow(owner);
      // Comparing squares avoids a root, and the edge counts as inside: with range 10, a squared
      // distance of 100 passes and 101 fails.
      return DistanceSquared(owner, target) <= range * range;
    }
    case IDENTITY_PARENT_EXISTS:
      return context->m_pParent != nullptr;
    case IDENTITY_VISIBLE_FRUSTUM:
      // In view this frame or the one before.
      return (owner->m_uFlags & (SCENE_OBJECT_NOTIFY_NOW | SCENE_OBJECT_NOTIFY_PREVIOUS)) != 0;
    case IDENTITY_VISIBLE_BY_PLAYERS:
      return context->m_bVisibleByPlayers != 0;
    // The active character is fetched at test time, so this kind needs no gather. An owner who is
    // the active character is never hostile to itself.
    case IDENTITY_PLAYER_HOSTILE: {
      NPC_c* active = PartyGetActiveCharacter();
      return active && active != owner && IsEnemy(owner, active);
    }
  }
  return false;
}

// The template's members are defined in this file, so other files can link only the kinds
// instantiated here. A new kind needs a line here as well as its case in Test.
template class PerceptionIdentity_T<IDENTITY_CHARACTER_FRIENDLY>;
template class PerceptionIdentity_T<IDENTITY_CHARACTER_HOSTILE>;
template class PerceptionIdentity_T<IDENTITY_DEAD_BODY>;
template class PerceptionIdentity_T<IDENTITY_NO_DEAD_BODY>;
template class PerceptionIdentity_T<IDENTITY_NEAREST_ENEMY_VISIBLE>;
template class PerceptionIdentity_T<IDENTITY_PLAYER_IN_VISION_RANGE>;
template class PerceptionIdentity_T<IDENTITY_CUSTOM_IN_VISION_RANGE>;
template class PerceptionIdentity_T<IDENTITY_PARENT_EXISTS>;
template class PerceptionIdentity_T<IDENTITY_VISIBLE_FRUSTUM>;
template class PerceptionIdentity_T<IDENTITY_VISIBLE_BY_PLAYERS>;
template class PerceptionIdentity_T<IDENTITY_PLAYER_HOSTILE>;

PerceptionSelfAlignment_c::PerceptionSelfAlignment_c(float weight, const char* alignment)
    : PerceptionIdentityBinary_c(weight, IDENTITY_GATHER_NONE), m_iAlignment(RpgStrToAlignment(alignment)) {}

bool PerceptionSelfAlignment_c::Test(AIContext* context) {
  NPC_c* owner = SenseOwnerOf(context);
  return owner && owner->m_iAlignment == m_iAlignment;
}

// Uses the alignment parsed by the inherited constructor but compares the target's; without a
// target it fails.
bool PerceptionCharacterAlignment_c::Test(AIContext* context) {
  NPC_c* target = SenseTargetOf(context);
  return target && target->m_iAlignment == m_iAlignment;
}

PerceptionSelfStrategy_c::PerceptionSelfStrategy_c(float weight, const char* strategy)
    : PerceptionSelfStrategy_c(weight, RpgStrToStrategy(strategy)) {}

bool PerceptionSelfStrategy_c::Test(AIContext* context) {
  NPC_c* owner = SenseOwnerOf(context);
  return owner && StrategyOf(owner) == m_iStrategy;
}

// The position in the name list is the strategy number, so the order must not change. "Cleric" is
// lowered and gives 1, while "cleric " with a trailing space matches nothing and gives 3. Null is
// treated as empty text and also warns.
int32_t ParseCharacterStrategy(const char* text) {
  String_T<256> lowered(text ? text : "");
  lowered.ToLower();
  static constexpr const char* kNames[] = {"dealer", "cleric", "beast", "undefined"};
  for (int32_t i = 0; i < 4; ++i)
    if (std::strcmp(lowered.Get(), kNames[i]) == 0) return i;
  Warning("PerceptionSelfStrategy_c: bad strategy '%s', treating as UNDEFINED", text ? text : "");
  return 3;
}

// Parses the text itself and passes the number on, bypassing the base's text constructor and its
// RpgStrToStrategy.
PerceptionCharacterStrategy_c::PerceptionCharacterStrategy_c(float weight, const char* strategy)
    : PerceptionSelfStrategy_c(weight, ParseCharacterStrategy(strategy)) {}

bool PerceptionCharacterStrategy_c::Test(AIContext* context) {
  NPC_c* target = SenseTargetOf(context);
  return target && StrategyOf(target) == m_iStrategy;
}

PerceptionNumChildrenLow_c::PerceptionNumChildrenLow_c(float weight, float limit)
    : PerceptionIdentityBinary_c(weight, IDENTITY_GATHER_NONE), m_iLimit(FloatToInt(limit)) {}

// A limit of 2.9 is stored as 2, so one child passes and two do not.
bool PerceptionNumChildrenLow_c::Test(AIContext* context) {
  NPC_c* owner = SenseOwnerOf(context);
  return owner && owner->m_iChildCount < m_iLimit;
}

bool PerceptionSpecialBrain_c::Test(AIContext* context) {
  return FirstActor(context, [this](NPC_c* actor) { return Same(BrainNameOf(actor), m_szName.Get()); });
}

bool PerceptionSpecialTechname_c::Test(AIContext* context) {
  return FirstActor(context, [this](NPC_c* actor) { return Same(TechNameOf(actor), m_szName.Get()); });
}

// Both names must belong to the same actor; one actor with the special name and another with the
// brain do not add up to a match.
bool PerceptionSpecialCharacterBrain_c::Test(AIContext* context) {
  return FirstActor(context, [this](NPC_c* actor) {
    return Same(SpecialNameOf(actor), m_szName.Get()) && Same(BrainNameOf(actor), m_szBrainName.Get());
  });
}

// This class does not derive from PerceptionIdentityBinary_c, so it has to request the actors
// itself.
void PerceptionSpecialCharacter_c::SelectTarget(AIContext* context) {
  if (context) context->SenseGatherActors();
}

float PerceptionSpecialCharacter_c::Evaluate(AIContext* context) {
  return FirstActor(context, [this](NPC_c* actor) { return Same(SpecialNameOf(actor), m_szName.Get()); })
             ? 1.0f
             : 0.0f;
}

// Compares the special name, not the tech name, despite the class name.
float PerceptionCharacterSpecialTechname_c::Evaluate(AIContext* context) {
  NPC_c* target = SenseTargetOf(context);
  return target && Same(SpecialNameOf(target), m_szName.Get()) ? 1.0f : 0.0f;
}

float PerceptionCharacterScary_c::Evaluate(AIContext* context) {
  NPC_c* target = SenseTargetOf(context);
  if (!target) return 0.0f;
  const float points = ScaryPointsOf(target);
  if (m_fScale == 0.0f) return points > 0.0f ? 1.0f : 0.0f;
  // With a scale of 50, 20 points give 0.4, and 80 give 1.6, which is cut to 1. Negative results
  // become 0.
  const float value = points / m_fScale;
  return value > 1.0f ? 1.0f : value > 0.0f ? value : 0.0f;
}
}  // namespace ai
