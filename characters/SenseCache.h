// SenseCache.h -- a character's AI context: the record its brains, perceptions and behaviours get,
// and the cache of what the character senses.
//
// Sensing scans the scene world's tiles, and within one AI step many perceptions ask the same
// questions; each is answered at most once between two resets: the first caller computes it, sets
// its computed flag and stores the result, with a reference on every stored object; later callers
// read it. The cache is reset by each sense step, by a brain restart, at construction and at the
// owner's release. Every non-null reference field and used list entry holds exactly one
// reference, released by SenseReset. Main thread only.
#pragma once
#include <cstdint>

class NPC_c;
class SceneObject_c;

// Flag bits of AIContext::m_Computed and m_Computed2.
enum SenseComputed_t : uint8_t {
  SENSE_ACTORS = 0x01,
  SENSE_ITEMS = 0x02,
  SENSE_TARGETS = 0x04,
  SENSE_NEAREST_FRIEND = 0x08,
  SENSE_WEAKEST_PARTY_MEMBER = 0x20,
  SENSE_PARTY_MEMBER_FOR_HEAL = 0x40,
  SENSE_PARENT = 0x80,
};
enum SenseComputed2_t : uint8_t {
  SENSE2_ACTORS = 0x01,
  SENSE2_CUSTOM = 0x02,
  SENSE2_VISIBLE_BY_PLAYERS = 0x04,
};

constexpr int32_t kSenseActors = 32;
constexpr int32_t kSenseItems = 64;

class AIContext {
 public:
  explicit AIContext(NPC_c* owner);
  // The owner's release resets the cache first; what is left is only released.
  ~AIContext() { SenseReset(); }
  AIContext(const AIContext&) = delete;
  AIContext& operator=(const AIContext&) = delete;

  // Releases every stored reference and clears the flags, counts, means, the visibility, the heal
  // threshold and the item range.
  void SenseReset();
  // The actors within the owner's vision range: the list (a front block of player characters in
  // the order met, then the others, 32 at most), the counts and means over all of them, the player
  // fields, the dead body and the main hero.
  void SenseGatherActors();
  // The best-scored hostile character, hostile summon, friendly summon and hostile undead.
  void SenseFindTargets();
  void SenseFindNearestFriend();
  void SenseFindWeakestPartyMember();
  // Valid for the threshold it was computed for (a health percentage).
  void SenseFindPartyMemberForHeal(float threshold);
  void SenseFindParent();
  void SenseCheckVisibleByPlayers();
  // The first non-null target proposed stays (m_pCustom, SENSE2_CUSTOM set) until the target is
  // cleared; a null proposal marks it selected but leaves the choice open.
  void SenseSetTarget(SceneObject_c* target);
  // Releases the target and clears its selected flag: the next proposal is taken.
  void SenseClearTarget();
  // Free items within the range, nearest first (64 at most); reused for any range not above the
  // one gathered.
  void SenseGatherItems(float range);
  void SenseFindItemInRange(float range);
  // 1 when a is nearer to the owner than b, 0 when equally near, -1 when farther.
  int32_t SenseItemCloser(SceneObject_c* a, SceneObject_c* b) const;

  NPC_c* const m_pOwner;
  NPC_c* m_apActors[kSenseActors] = {};
  int32_t m_iActorCount = 0;
  SceneObject_c* m_apItems[kSenseItems] = {};
  int32_t m_iItemCount = 0;
  NPC_c* m_pEnemy = nullptr;
  NPC_c* m_pNearestFriend = nullptr;
  NPC_c* m_pParent = nullptr;
  NPC_c* m_pEnemyPlayer = nullptr;
  NPC_c* m_pFriendlyPlayer = nullptr;
  NPC_c* m_pWeakestPartyMember = nullptr;
  NPC_c* m_pPartyMemberForHeal = nullptr;
  NPC_c* m_pMainHero = nullptr;
  NPC_c* m_pEnemySummon = nullptr;
  NPC_c* m_pFriendlySummon = nullptr;
  NPC_c* m_pEnemyUndead = nullptr;
  NPC_c* m_pDeadBody = nullptr;
  SceneObject_c* m_pCustom = nullptr;
  int32_t m_iFriendCount = 0;
  int32_t m_iHostileCount = 0;
  int32_t m_iStrategyCount = 0;
  float m_fFriendsWeight = 0.0f;
  float m_fStrategyWeight = 0.0f;
  uint8_t m_bVisibleByPlayers = 0;
  SceneObject_c* m_pNearestItem = nullptr;
  float m_fHealThreshold = 0.0f;
  float m_fItemRange = 0.0f;
  uint8_t m_Computed = 0;
  uint8_t m_Computed2 = 0;
  // The player characters at the front of m_apActors.
  int32_t m_iPlayerCount = 0;
};

// What the senses read of a character: its health and maximum (0 without role-playing data), the
// player flag, hostility by alignment (EVIL and GOOD each way, CHATTER looking at EVIL; never to
// itself), the vision range at the game clock's hour (the day range without a clock) and the
// target score (an alignment weight over the distance).
float CharacterHealth(const NPC_c* character);
float CharacterMaxHealth(const NPC_c* character);
bool CharacterIsPlayer(const NPC_c* character);
bool CharacterIsHostile(const NPC_c* looking, const NPC_c* other);
float VisionRangeNow(const NPC_c* character);
float TargetScore(const NPC_c* character, const NPC_c* other);
