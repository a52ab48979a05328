// SenseLineOfSight.cpp -- the owner's sight of a candidate through the active brain's cache.
#include "ai/SenseLineOfSight.h"

#include "ai/Brain.h"
#include "characters/MoveTargets.h"
#include "characters/NPC.h"
#include "characters/SenseCache.h"

namespace {
constexpr float kSightHeight = 0.4f;
constexpr uint32_t kNoId = 0xFFFFFFFFu;
}  // namespace

bool SenseLineOfSight(AIContext* context, NPC_c* candidate) {
  NPC_c* owner = context ? context->m_pOwner : nullptr;
  if (!owner || !owner->HasActiveBrain()) return false;
  ai::Brain_c* brain = CharacterFindBrain(owner, ActiveBrainName(owner));
  // The missing id is refused before the cast, so it never enters the cache as -1.
  if (!brain || !candidate || candidate->GetNetworkId() == kNoId) return false;
  const auto id = static_cast<int32_t>(candidate->GetNetworkId());
  if (brain->m_iSeenCache == id) return true;
  if (brain->m_iUnseenCache == id) return false;
  // Reached only when neither entry matches. One seen and one unseen id are held together: asking
  // for 7 (seen), 9 (unseen), then 7 casts two rays, and a newly seen 12 replaces 7 but leaves 9.
  const bool seen = CharacterLineOfSight(owner, candidate, kSightHeight, 0.0f);
  (seen ? brain->m_iSeenCache : brain->m_iUnseenCache) = id;
  return seen;
}
