// PerceptionCrowd.cpp -- the crowd, item, height and sight readings of the sense context.
#include "ai/PerceptionCrowd.h"

#include <cmath>

#include "ai/CharacterGeometry.h"
#include "ai/PerceptionReads.h"
#include "ai/SenseLineOfSight.h"
#include "characters/CharacterSight.h"
#include "characters/NPC.h"
#include "characters/SenseCache.h"
#include "HXWorld/LandGrid.h"

namespace {
// Answers questions about nearby characters, items, height and sight from the data kept in AI
// contexts. The SelectTarget overrides start a search, and Test or Evaluate then reads what the
// context holds, such as the nearest item or the hostile count. Several terms read the target's
// own context instead of the owner's. The sight ramps compare facing cosines, where a larger value
// means looking more directly at the other.
constexpr float kSpotDistance = 0.000001f;
constexpr float kCosineSlack = 0.000001f;
// A cosine above 0.5 is an angle of less than 60 degrees off the facing direction.
constexpr float kSeenCosine = 0.5f;
}  // namespace

namespace ai {
void PerceptionItemInRange_c::SelectTarget(AIContext* context) {
  if (context) context->SenseFindItemInRange(m_fRange);
}

bool PerceptionItemInRange_c::Test(AIContext* context) { return context && context->m_pNearestItem; }

float PerceptionCharactersEnemyNear_c::Evaluate(AIContext* context) {
  NPC_c* target = SenseTargetOf(context);
  if (!target) return 0.0f;
  AIContext& theirs = target->m_AIContext;
  // Runs the search in the target's context, so the enemy found is the target's, and the result
  // stays there.
  theirs.SenseFindTargets();
  NPC_c* enemy = theirs.m_pEnemy;
  // The owner does not count as the target's enemy here; the term looks for a third character.
  if (!enemy || enemy == context->m_pOwner) return 0.0f;
  const float d = std::sqrt(DistanceSquared(context->m_pOwner, enemy));
  if (d < m_fNear) return 1.0f;
  // Reached only with near <= d < far, so the divisor is positive. With near 5 and far 15, a
  // distance of 10 reads 0.5.
  if (d < m_fFar) return (m_fFar - d) / (m_fFar - m_fNear);
  return 0.0f;
}

void PerceptionCharactersEnemyNum_c::SelectTarget(AIContext* context) {
  if (context) context->SenseGatherActors();
}

float PerceptionCharactersEnemyNum_c::Evaluate(AIContext* context) {
  if (!SenseTargetOf(context)) return 0.0f;
  const auto count = static_cast<float>(context->m_iHostileCount);
  // Both limits are inclusive, so equal ones ask for an exact count.
  return m_fMinimum <= count && count <= m_fMaximum ? 1.0f : 0.0f;
}

template <CrowdFriends_t Kind>
bool PerceptionFriends_T<Kind>::Test(AIContext* context) {
  NPC_c* target = SenseTargetOf(context);
  NPC_c* owner = SenseOwnerOf(context);
  float mean = 0.0f;
  switch (Kind) {
    case CROWD_FRIENDS_OF_TARGET_OR_OWNER:
      // The target comes first and the owner stands in for it. With neither, the mean stays 0 and
      // passes only a negative threshold.
      if (NPC_c* c = target ? target : owner) mean = c->m_AIContext.m_fFriendsWeight;
      break;
    case CROWD_STRATEGY_OF_TARGET:
      if (!target) return false;
      mean = target->m_AIContext.m_fStrategyWeight;
      break;
    case CROWD_STRATEGY_OF_OWNER:
      if (!owner) return false;
      mean = owner->m_AIContext.m_fStrategyWeight;
      break;
  }
  return mean > m_fThreshold;
}
template class PerceptionFriends_T<CROWD_FRIENDS_OF_TARGET_OR_OWNER>;
template class PerceptionFriends_T<CROWD_STRATEGY_OF_TARGET>;
template class PerceptionFriends_T<CROWD_STRATEGY_OF_OWNER>;

bool PerceptionCharacterAboveGround_c::Test(AIContext* context) {
  NPC_c* target = SenseTargetOf(context);
  NPC_c* c = target ? target : SenseOwnerOf(context);
  if (!c) return false;
  const D3DXVECTOR4 at = PositionOf(c);
  // Measures from the land under the same x and z: y 12 over land at 10 is 2, which passes a
  // threshold of 1.5.
  return at.y - LandGetHeight(at.x, at.z) > m_fThreshold;
}

float VisibilityRamp(NPC_c* observer, NPC_c* other, float low, float high) {
  // Two characters on one spot have no direction between them. The negated comparison also turns
  // away a NaN distance.
  if (!observer || !other || !(CharacterHorizontalDistance(observer, other) >= kSpotDistance)) return 0.0f;
  const float cosine = CharacterFacingCosine(observer, other);
  if (cosine <= low + kCosineSlack) return 0.0f;
  // Together with the test above, the slack keeps equal low and high ends from reaching the
  // division by zero below.
  if (cosine >= high - kCosineSlack) return 1.0f;
  // With low 0.5 and high 1, a cosine of 0.75 reads 0.5.
  return (cosine - low) / (high - low);
}

template <bool Self>
float PerceptionVisibility_T<Self>::Evaluate(AIContext* context) {
  NPC_c* target = SenseTargetOf(context);
  if (!target) return 0.0f;
  // Self swaps the roles: the target becomes the observer and the owner the one looked at.
  return Self ? VisibilityRamp(target, context->m_pOwner, m_fLow, m_fHigh)
              : VisibilityRamp(context->m_pOwner, target, m_fLow, m_fHigh);
}
template class PerceptionVisibility_T<false>;
template class PerceptionVisibility_T<true>;

float PerceptionCharacterSeen_c::Evaluate(AIContext* context) {
  NPC_c* target = SenseTargetOf(context);
  if (!target) return 0.0f;
  const float range = VisionRangeNow(context->m_pOwner);
  // Compares squares to spare a root, and rules out distant targets before the line of sight is
  // asked for.
  if (!(DistanceSquared(context->m_pOwner, target) <= range * range)) return 0.0f;
  return SenseLineOfSight(context, target) ? 1.0f : 0.0f;
}

float PerceptionSelfSeen_c::Evaluate(AIContext* context) {
  NPC_c* target = SenseTargetOf(context);
  if (!target) return 0.0f;
  return SelfSeenTest(target, context) && CharacterFacingCosine(target, context->m_pOwner) > kSeenCosine
             ? 1.0f
             : 0.0f;
}
}  // namespace ai
