// SenseCache.cpp -- the AI context's sense questions over the scene world's tiles, each answered
// once between two resets, and the vision range and target score they use.
#include "characters/SenseCache.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

#include "characters/CharacterBrain.h"
#include "characters/CharacterClasses.h"
#include "characters/NPC.h"
#include "characters/Party.h"
#include "collision/BoundingVolumes.h"
#include "core/ModuleQrnConfig.h"
#include "net/GameClient.h"
#include "scene/SceneFrame.h"
#include "scene/SceneObjectClass.h"
#include "scene/SceneTile.h"
#include "scene/SceneWorld.h"

namespace {
constexpr float kFloatMax = 3.4028235e38f;
constexpr int32_t kUndeadClass = 5;
enum Alignment_t : int32_t {
  ALIGNMENT_GOOD = 0,
  ALIGNMENT_EVIL = 1,
  ALIGNMENT_NEUTRAL = 2,
  ALIGNMENT_CHATTER = 3
};

// A character's alignment; a value from outside the four counts as neutral.
int32_t AlignmentOf(const NPC_c* character) {
  const int32_t alignment = character->m_iAlignment;
  return alignment >= ALIGNMENT_GOOD && alignment <= ALIGNMENT_CHATTER ? alignment : ALIGNMENT_NEUTRAL;
}

template <typename Object_t>
void Hold(Object_t*& field, Object_t* object) {
  // The new reference comes first, which makes holding the same object again harmless. The field
  // is changed before the old object is released, so code run by that release already sees the new
  // value.
  if (object) object->AddRef();
  Object_t* old = field;
  field = object;
  if (old) old->Release();
}

template <typename Object_t>
void Drop(Object_t*& field) {
  Object_t* old = field;
  // Cleared before the release, so the field never points to an object that may just have been
  // destroyed.
  field = nullptr;
  if (old) old->Release();
}

D3DXVECTOR4 PositionOf(const SceneObject_c* object) {
  const D3DXMATRIX& m = object->GetTransform();
  return D3DXVECTOR4(m._41, m._42, m._43, 1.0f);
}

float DistanceSquared(const SceneObject_c* a, const SceneObject_c* b) {
  const D3DXVECTOR4 pa = PositionOf(a), pb = PositionOf(b);
  const float dx = pa.x - pb.x, dy = pa.y - pb.y, dz = pa.z - pb.z;
  return dx * dx + dy * dy + dz * dz;
}

// The index of the scene class of the name, looked up once; -1 while it is not registered.
// The index is kept while the registry still holds the class there: a registry cleared and
// filled again (a new map's or a test's classes) may put it elsewhere.
int32_t ClassIndexOf(const char* name, int32_t* cached) {
  const SceneObjectClass_c* known = *cached >= 0 ? g_SceneObjectClasses.GetClassByIndex(*cached) : nullptr;
  // The cached index is trusted only while the class found there still has the right name;
  // otherwise it is looked up again.
  if (!known || std::strcmp(known->m_szName, name) != 0) {
    const SceneObjectClass_c* objectClass = g_SceneObjectClasses.FindClass(name);
    *cached = objectClass ? objectClass->m_iIndex : -1;
  }
  return *cached;
}
int32_t g_iActorClass = -1;
int32_t g_iItemClass = -1;

// Visits once each object of the class in the tiles the sphere touches (the first tile axis
// outermost), until visit answers false.
template <typename Visit_t>
void WalkTiles(const D3DXVECTOR4& centre, float radius, int32_t classIndex, Visit_t&& visit) {
  // The shared tile walk behind the actor and item questions. The visitor must not start another
  // walk, whose new stamp would make this one visit objects again, nor change the tile lists,
  // since the next entry is read after the visit.
  SceneWorld_c* world = g_pSceneWorld;
  if (!world || classIndex < 0 || classIndex >= SceneWorld_c::kClassCount || !world->GetTileIndex()) return;
  const BoundingSphere_t sphere(centre, radius);
  TileRange_t range;
  world->SphereToTileRange(&sphere, &range);
  world->ClampToGrid(&range);
  if (range.m_bEmpty) return;
  // An object can have entries in several tiles; a fresh stamp for each walk lets the loop
  // recognise those it has already visited.
  const uint32_t stamp = SceneAdvanceUpdateStamp();
  const SceneTileIndex_t* index = world->GetTileIndex();
  for (int32_t x = range.m_iMinX; x <= range.m_iMaxX; ++x) {
    for (int32_t y = range.m_iMinY; y <= range.m_iMaxY; ++y) {
      for (int32_t z = range.m_iMinZ; z <= range.m_iMaxZ; ++z) {
        SceneTile_c* tile = index->Get(x, y, z);
        if (!tile) continue;
        for (SceneTileEntry_t* entry = tile->FirstEntry(classIndex); entry;
             entry = SceneTile_c::NextEntry(entry)) {
          SceneObject_c* object = entry->m_pObject;
          if (object->m_uVisitStamp == stamp) continue;
          object->m_uVisitStamp = stamp;
          // Leaves all the loops at once, not just the current tile.
          if (!visit(object)) return;
        }
      }
    }
  }
}

const CharacterRpgData_i* DataOf(const NPC_c* character) { return character->m_pRpgData; }

float HealthPercent(const NPC_c* character) {
  const float maximum = CharacterMaxHealth(character);
  // A character without data or with no maximum counts as unhurt, so it is not picked as wounded.
  // The negated test also catches NaN.
  if (!(maximum > 0.0f)) return 100.0f;
  const float percent = CharacterHealth(character) / maximum * 100.0f;
  return percent < 0.0f ? 0.0f : percent > 100.0f ? 100.0f : percent;
}

int32_t RpgClassOf(const NPC_c* character) {
  return DataOf(character) ? DataOf(character)->GetRpgClass() : 0;
}
int32_t StrategyOf(const NPC_c* character) {
  return DataOf(character) ? DataOf(character)->GetStrategy() : 0;
}
bool IsRaised(const NPC_c* character) { return DataOf(character) && DataOf(character)->IsRaised(); }
bool IsPartyMember(const NPC_c* character) { return DataOf(character) && DataOf(character)->IsPartyMember(); }
bool HasSummoner(const NPC_c* character) { return character->m_iParentId != -1; }

// The wounded party members below the percentage (or at most 60 % and above 0 for the weakest):
// the lowest percentage, then the nearer one.
NPC_c* WeakestListed(AIContext* context, bool (*candidate)(const NPC_c*, float), float threshold) {
  NPC_c* best = nullptr;
  float bestPercent = 0.0f, bestDistance = 0.0f;
  for (int32_t i = 0; i < context->m_iActorCount; ++i) {
    NPC_c* actor = context->m_apActors[i];
    if (!IsPartyMember(actor) || !candidate(actor, threshold)) continue;
    const float percent = HealthPercent(actor);
    const float distance = DistanceSquared(actor, context->m_pOwner);
    if (!best || percent < bestPercent || (percent == bestPercent && distance < bestDistance)) {
      best = actor;
      bestPercent = percent;
      bestDistance = distance;
    }
  }
  return best;
}
}  // namespace

float CharacterHealth(const NPC_c* character) {
  return character && character->m_pRpgData ? character->m_pRpgData->GetHealth() : 0.0f;
}

float CharacterMaxHealth(const NPC_c* character) {
  return character && character->m_pRpgData ? character->m_pRpgData->GetMaxHealth() : 0.0f;
}

bool CharacterIsPlayer(const NPC_c* character) { return dynamic_cast<const Player_c*>(character) != nullptr; }

// Not symmetric: a chatter character regards an evil one as hostile, but not the other way round.
// The order of the arguments therefore matters to callers.
bool CharacterIsHostile(const NPC_c* looking, const NPC_c* other) {
  if (!looking || !other || looking == other) return false;
  const int32_t a = AlignmentOf(looking), b = AlignmentOf(other);
  return (a == ALIGNMENT_EVIL && b == ALIGNMENT_GOOD) || (a == ALIGNMENT_GOOD && b == ALIGNMENT_EVIL) ||
         (a == ALIGNMENT_CHATTER && b == ALIGNMENT_EVIL);
}

float VisionRangeNow(const NPC_c* character) {
  const CharacterRpgData_i* data = character ? character->m_pRpgData : nullptr;
  const float day = data ? data->GetVisionRange(false) : 0.0f;
  const float night = data ? data->GetVisionRange(true) : 0.0f;
  if (!g_pGameClient) return day;
  const double hour = g_pGameClient->m_Clock.GetHour();
  // The distance in hours from 15:00 around the clock; the second term serves the hours before
  // 3:00. At 0:00 the terms are 15 and 9, so d is 9.
  const double d = std::fmin(std::fabs(hour - 15.0), std::fabs(hour + 24.0 - 15.0));
  const float t = static_cast<float>((12.0 - d) / 12.0);
  // Blends the two ranges: 15:00 gives the day range, 3:00 the night range, 21:00 half of each,
  // and 0:00 a quarter of day and three quarters of night.
  return t * day + (1.0f - t) * night;
}

// Higher is better and nearness raises the score. A good character scores an evil one 10 units
// away 4 / 10 = 0.4, while a non-hostile one at 5 units gets 1 / 5 = 0.2.
float TargetScore(const NPC_c* character, const NPC_c* other) {
  static constexpr float kWeights[4][4] = {{1, 4, 2, 0}, {4, 1, 2, 0}, {2, 2, 1, 0}, {0, 0, 0, 0}};
  float distance = std::sqrt(DistanceSquared(character, other));
  // Keeps the division finite when both stand on the same spot; a plain score then peaks at 100.
  if (!(distance > 0.0f)) distance = 0.01f;
  if (character == other || !CharacterIsHostile(character, other)) return 1.0f / distance;
  // Only hostile pairs get this far. The chatter row is all zeros, so a chatter character scores
  // every enemy 0 whatever the distance.
  return kWeights[AlignmentOf(character)][AlignmentOf(other)] / distance;
}

// The reset releases what the fields hold, so the counts and pointers must already be zero and
// null when the constructor body runs.
AIContext::AIContext(NPC_c* owner) : m_pOwner(owner) { SenseReset(); }

// Gives back the references the answers hold and clears the computed bits, so that each question
// is worked out again when next asked.
void AIContext::SenseReset() {
  // The lists are released while their counts are still valid; the counts are zeroed afterwards.
  for (int32_t i = 0; i < m_iActorCount; ++i) Drop(m_apActors[i]);
  for (int32_t i = 0; i < m_iItemCount; ++i) Drop(m_apItems[i]);
  m_iActorCount = m_iItemCount = m_iPlayerCount = 0;
  for (NPC_c** field : {&m_pEnemy, &m_pNearestFriend, &m_pParent, &m_pEnemyPlayer, &m_pFriendlyPlayer,
                        &m_pWeakestPartyMember, &m_pPartyMemberForHeal, &m_pMainHero, &m_pEnemySummon,
                        &m_pFriendlySummon, &m_pEnemyUndead, &m_pDeadBody})
    Drop(*field);
  Drop(m_pCustom);
  Drop(m_pNearestItem);
  m_iFriendCount = m_iHostileCount = m_iStrategyCount = 0;
  m_fFriendsWeight = m_fStrategyWeight = 0.0f;
  m_bVisibleByPlayers = 0;
  m_fHealThreshold = m_fItemRange = 0.0f;
  m_Computed = m_Computed2 = 0;
}

// The base of the other actor questions: one walk fills the list, the counts, the weights and the
// first players met. The list stays as it is until the reset, even if characters move or die
// meanwhile.
void AIContext::SenseGatherActors() {
  if (m_Computed & SENSE_ACTORS) return;
  const float range = VisionRangeNow(m_pOwner);
  const D3DXVECTOR4 centre = PositionOf(m_pOwner);
  float friends = 0.0f, strategy = 0.0f;
  const int32_t ownStrategy = StrategyOf(m_pOwner);
  NPC_c* deadBody = nullptr;
  NPC_c* enemyPlayer = nullptr;
  NPC_c* friendlyPlayer = nullptr;
  WalkTiles(centre, range, ClassIndexOf("actor", &g_iActorClass), [&](SceneObject_c* object) {
    NPC_c* actor = dynamic_cast<NPC_c*>(object);
    if (!actor || actor == m_pOwner || DistanceSquared(actor, m_pOwner) > range * range) return true;
    const bool player = CharacterIsPlayer(actor);
    if (!(CharacterHealth(actor) > 0.0f)) {
      // The last body visited is kept, not the nearest. Players, raised characters and summoned
      // ones are passed over.
      if (!player && !IsRaised(actor) && !HasSummoner(actor)) deadBody = actor;
      return true;
    }
    if (!actor->m_bOnMinimap) return true;
    // Falls with distance: 1 on the spot, 0.25 at 3 units. The added 1 avoids a division by zero.
    const float w = 1.0f / (std::sqrt(DistanceSquared(actor, m_pOwner)) + 1.0f);
    if (!player) {
      if (m_iActorCount < kSenseActors) Hold(m_apActors[m_iActorCount++], actor);
    } else if (m_iPlayerCount < kSenseActors) {
      // Players form the front block: the first non-player entry makes way (to the end while
      // there is room, out of the list when it is full).
      if (m_iActorCount < kSenseActors) {
        // The reference moves with the pointer, without a count change. With one player in [P1, A,
        // B], a new P2 sends A to the end, giving [P1, P2, B, A].
        if (m_iPlayerCount < m_iActorCount) m_apActors[m_iActorCount] = m_apActors[m_iPlayerCount];
        ++m_iActorCount;
      } else {
        Drop(m_apActors[m_iPlayerCount]);
      }
      // The old occupant has been moved or dropped; without this Hold would release a reference
      // the moved entry now owns.
      m_apActors[m_iPlayerCount] = nullptr;
      Hold(m_apActors[m_iPlayerCount++], actor);
    }
    // Asks whether the actor is hostile to the owner, the reverse of the question SenseFindTargets
    // asks. The counts also include actors that found no room in the list.
    const bool hostile = CharacterIsHostile(actor, m_pOwner);
    if (hostile) {
      ++m_iHostileCount;
    } else {
      friends += w;
      ++m_iFriendCount;
    }
    // Hostile players are left out, but hostile non-players with the owner's strategy do count.
    if (!(player && hostile) && StrategyOf(actor) == ownStrategy) {
      strategy += w;
      ++m_iStrategyCount;
    }
    if (player && hostile && !enemyPlayer) enemyPlayer = actor;
    if (player && !hostile && !friendlyPlayer) friendlyPlayer = actor;
    return true;
  });
  // The mean weight per friend, not the sum; with no friends the sum is 0 and is stored without
  // dividing.
  m_fFriendsWeight = m_iFriendCount > 0 ? friends / static_cast<float>(m_iFriendCount) : friends;
  m_fStrategyWeight = m_iStrategyCount > 0 ? strategy / static_cast<float>(m_iStrategyCount) : strategy;
  Hold(m_pDeadBody, deadBody);
  Hold(m_pEnemyPlayer, enemyPlayer);
  Hold(m_pFriendlyPlayer, friendlyPlayer);
  m_Computed |= SENSE_ACTORS;
  m_Computed2 |= SENSE2_ACTORS;
  if (!m_pMainHero) Hold(m_pMainHero, PartyFindByName(g_EngineSettings.m_szClCharacter));
}

// Picks the best-scored living target of each kind from the gathered list, in a single pass.
void AIContext::SenseFindTargets() {
  if (m_Computed & SENSE_TARGETS) return;
  SenseGatherActors();
  // Starts below any score, so an enemy scored 0 can still be chosen. Comparisons are strict, so
  // the first of equals stays.
  float enemy = -kFloatMax, enemySummon = -kFloatMax, friendlySummon = -kFloatMax, undead = -kFloatMax;
  NPC_c *bestEnemy = nullptr, *bestEnemySummon = nullptr, *bestFriendlySummon = nullptr,
        *bestUndead = nullptr;
  for (int32_t i = 0; i < m_iActorCount; ++i) {
    NPC_c* actor = m_apActors[i];
    // Checked again because the list may be older than this question and an actor may have died
    // since it was gathered.
    if (!(CharacterHealth(actor) > 0.0f)) continue;
    const float s = TargetScore(m_pOwner, actor);
    if (CharacterIsHostile(m_pOwner, actor)) {
      // The three tests are independent: one summoned undead enemy can fill all three answers.
      if (s > enemy) enemy = s, bestEnemy = actor;
      if (HasSummoner(actor) && s > enemySummon) enemySummon = s, bestEnemySummon = actor;
      if (RpgClassOf(actor) == kUndeadClass && s > undead) undead = s, bestUndead = actor;
    } else if (HasSummoner(actor) && s > friendlySummon) {
      friendlySummon = s, bestFriendlySummon = actor;
    }
  }
  Hold(m_pEnemy, bestEnemy);
  Hold(m_pEnemySummon, bestEnemySummon);
  Hold(m_pFriendlySummon, bestFriendlySummon);
  Hold(m_pEnemyUndead, bestUndead);
  m_Computed |= SENSE_TARGETS;
}

void AIContext::SenseFindNearestFriend() {
  if (m_Computed & SENSE_NEAREST_FRIEND) return;
  SenseGatherActors();
  NPC_c* nearest = nullptr;
  float best = kFloatMax;
  for (int32_t i = 0; i < m_iActorCount; ++i) {
    NPC_c* actor = m_apActors[i];
    // Anyone the owner does not regard as hostile qualifies, neutral characters included.
    if (CharacterIsHostile(m_pOwner, actor)) continue;
    const float d = DistanceSquared(actor, m_pOwner);
    if (d < best) best = d, nearest = actor;
  }
  Hold(m_pNearestFriend, nearest);
  m_Computed |= SENSE_NEAREST_FRIEND;
}

void AIContext::SenseFindWeakestPartyMember() {
  if (m_Computed & SENSE_WEAKEST_PARTY_MEMBER) return;
  SenseGatherActors();
  // The threshold argument is unused here: the candidate test has its own fixed limits, above 0
  // and up to 60 %.
  Hold(m_pWeakestPartyMember, WeakestListed(
                                  this,
                                  [](const NPC_c* actor, float) {
                                    const float percent = HealthPercent(actor);
                                    return percent > 0.0f && percent <= 60.0f;
                                  },
                                  0.0f));
  m_Computed |= SENSE_WEAKEST_PARTY_MEMBER;
}

void AIContext::SenseFindPartyMemberForHeal(float threshold) {
  // The answer holds for one threshold only; a different one searches the list again.
  if ((m_Computed & SENSE_PARTY_MEMBER_FOR_HEAL) && m_fHealThreshold == threshold) return;
  SenseGatherActors();
  Hold(m_pPartyMemberForHeal,
       WeakestListed(
           this, [](const NPC_c* actor, float below) { return HealthPercent(actor) < below; }, threshold));
  m_fHealThreshold = threshold;
  m_Computed |= SENSE_PARTY_MEMBER_FOR_HEAL;
}

void AIContext::SenseFindParent() {
  if (m_Computed & SENSE_PARENT) return;
  NPC_c* parent = nullptr;
  const int32_t id = m_pOwner->m_iParentId;
  if (id != -1 && g_CharacterBrainLinks.m_pfnFindCharacter) {
    NPC_c* found = g_CharacterBrainLinks.m_pfnFindCharacter(id);
    // A summoner that is removed or dead counts as none. The bit is set below even then, so the
    // lookup is not repeated before the reset.
    if (found && !(found->m_uFlags & SCENE_OBJECT_REMOVED) && !found->m_bRemoved &&
        CharacterHealth(found) > 0.0f)
      parent = found;
  }
  Hold(m_pParent, parent);
  m_Computed |= SENSE_PARENT;
}

void AIContext::SenseCheckVisibleByPlayers() {
  if (m_Computed2 & SENSE2_VISIBLE_BY_PLAYERS) return;
  SenseGatherActors();
  m_bVisibleByPlayers = 0;
  for (int32_t i = 0; i < m_iActorCount; ++i) {
    NPC_c* actor = m_apActors[i];
    if (!CharacterIsPlayer(actor) || !(CharacterHealth(actor) > 0.0f)) continue;
    // The player's own vision range decides, not the owner's. Only listed actors are asked, so a
    // player beyond the owner's range does not count even if it could see further.
    const float range = VisionRangeNow(actor);
    if (range * range > DistanceSquared(actor, m_pOwner)) m_bVisibleByPlayers = 1;
  }
  m_Computed2 |= SENSE2_VISIBLE_BY_PLAYERS;
}

void AIContext::SenseSetTarget(SceneObject_c* target) {
  // The first target stays until SenseClearTarget or a reset; later calls are ignored. A null
  // target does not block the next one.
  if ((m_Computed2 & SENSE2_CUSTOM) && m_pCustom) return;
  Hold(m_pCustom, target);
  m_Computed2 |= SENSE2_CUSTOM;
}

void AIContext::SenseClearTarget() {
  Drop(m_pCustom);
  m_Computed2 &= static_cast<uint8_t>(~SENSE2_CUSTOM);
}

// Answers 1 when a is nearer than b, 0 when both are equally far and -1 when a is farther.
int32_t AIContext::SenseItemCloser(SceneObject_c* a, SceneObject_c* b) const {
  const float da = DistanceSquared(a, m_pOwner), db = DistanceSquared(b, m_pOwner);
  return da < db ? 1 : da == db ? 0 : -1;
}

void AIContext::SenseGatherItems(float range) {
  // A list gathered for a wider range also serves a narrower one, so callers must check distances
  // against their own range.
  if ((m_Computed & SENSE_ITEMS) && m_fItemRange >= range) return;
  SceneObject_c* found[kSenseItems];
  int32_t count = 0;
  const D3DXVECTOR4 centre = PositionOf(m_pOwner);
  auto ownerOf = g_CharacterBrainLinks.m_pfnItemOwnerId;
  WalkTiles(centre, range, ClassIndexOf("hx_item", &g_iItemClass), [&](SceneObject_c* item) {
    if (DistanceSquared(item, m_pOwner) > range * range) return true;
    // Only items whose owner id is -1 are taken; without the link no item is ruled out.
    if (ownerOf && ownerOf(item) != -1) return true;
    // A full list ends the walk, which keeps the array within bounds. The result is the first
    // items met, sorted by distance.
    if (count >= kSenseItems) return false;
    // Bisection: an item exactly as near as a listed one goes before it.
    int32_t low = 0, high = count;
    // With items at 2, 5 and 9 units, a new one at 6 is compared with 5, then with 9, and goes in
    // at index 2.
    while (low < high) {
      const int32_t middle = (low + high) / 2;
      if (SenseItemCloser(found[middle], item) > 0)
        low = middle + 1;
      else
        high = middle;
    }
    for (int32_t i = count; i > low; --i) found[i] = found[i - 1];
    found[low] = item;
    ++count;
    return true;
  });
  // Dropping empties the places, so the plain stores below overwrite no owned reference.
  for (int32_t i = 0; i < m_iItemCount; ++i) Drop(m_apItems[i]);
  for (int32_t i = 0; i < count; ++i) {
    found[i]->AddRef();
    m_apItems[i] = found[i];
  }
  m_iItemCount = count;
  m_fItemRange = range;
  m_Computed |= SENSE_ITEMS;
}

void AIContext::SenseFindItemInRange(float range) {
  SenseGatherItems(range);
  SceneObject_c* nearest = nullptr;
  // The list is sorted, so its first item decides. It may come from a wider search: after a gather
  // at 30, asking for 10 with the nearest item at 12 gives null.
  if (m_iItemCount > 0 && DistanceSquared(m_apItems[0], m_pOwner) <= range * range) nearest = m_apItems[0];
  Hold(m_pNearestItem, nearest);
}
