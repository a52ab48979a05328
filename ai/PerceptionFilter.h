// PerceptionFilter.h -- the target filters: terms whose work is to choose the character their
// behaviour acts on, in the sense step.
//
// Before a behaviour is judged or started, its terms propose targets in the order they were
// attached (AIContext::SenseSetTarget): the first proposal of somebody wins, an empty one marks
// the target selected but leaves the choice open, and the filters marked "untouched" propose
// nothing when they find nobody. Brawler, Hitman and Caster override any earlier choice while they
// remember somebody. Filters weigh 0 (the words make them so), scan at most the 32 actors of the
// sense context in their order (strict comparisons: the earliest of equals wins) and allocate
// nothing; the remembering filters hold their character with a counted reference, dropped when
// it is replaced, removed from the world or the filter goes. Main thread only.
#pragma once
#include "ai/Perception.h"
#include "ai/PerceptionLua.h"
#include "core/String.h"

class NPC_c;

namespace ai {
// A filter: a term of weight 0 at first (the operators still come from the script).
class PerceptionFilter_c : public Perception_c {
 public:
  PerceptionFilter_c() : Perception_c(0.0f) {}
  PerceptionFilter_c(const PerceptionFilter_c&) = default;
};

// The filters that propose a pick of the sense context, or the owner, or the party's character.
enum FilterPick_t : int32_t {
  FILTER_PLAYER,  // EnemyPlayer, else FriendlyPlayer; untouched when both are empty
  FILTER_MAIN_PLAYER,
  FILTER_SELECTED_PLAYER,
  FILTER_ENEMY_PLAYER,
  FILTER_FRIENDLY_PLAYER,
  FILTER_PARENT,
  FILTER_NEAREST_FRIEND,
  FILTER_NEAREST_PARTY_MEMBER,
  FILTER_WEAKEST_PARTY_MEMBER,
  FILTER_NEAREST_ENEMY,
  FILTER_NEAREST_ENEMY_ANY,  // EnemyPlayer, NearestEnemy, EnemySummon; untouched when all are empty
  FILTER_NEAREST_ENEMY_SUMMON,
  FILTER_NEAREST_FRIENDLY_SUMMON,
  FILTER_NEAREST_ENEMY_UNDEAD,
  FILTER_DEAD_BODY,
  FILTER_SELF,
};

template <FilterPick_t Pick>
class PerceptionFilterPick_T : public PerceptionFilter_c {
 public:
  void SelectTarget(AIContext* context) override;
  Perception_c* Clone() const override { return new PerceptionFilterPick_T(*this); }
};
using PerceptionFilter_Player_c = PerceptionFilterPick_T<FILTER_PLAYER>;
using PerceptionFilter_MainPlayer_c = PerceptionFilterPick_T<FILTER_MAIN_PLAYER>;
using PerceptionFilter_SelectedPlayer_c = PerceptionFilterPick_T<FILTER_SELECTED_PLAYER>;
using PerceptionFilter_EnemyPlayer_c = PerceptionFilterPick_T<FILTER_ENEMY_PLAYER>;
using PerceptionFilter_FriendlyPlayer_c = PerceptionFilterPick_T<FILTER_FRIENDLY_PLAYER>;
using PerceptionFilter_Parent_c = PerceptionFilterPick_T<FILTER_PARENT>;
using PerceptionFilter_NearestFriend_c = PerceptionFilterPick_T<FILTER_NEAREST_FRIEND>;
using PerceptionFilter_NearestPartyMember_c = PerceptionFilterPick_T<FILTER_NEAREST_PARTY_MEMBER>;
using PerceptionFilter_WeakestPartyMember_c = PerceptionFilterPick_T<FILTER_WEAKEST_PARTY_MEMBER>;
using PerceptionFilter_NearestEnemy_c = PerceptionFilterPick_T<FILTER_NEAREST_ENEMY>;
using PerceptionFilter_NearestEnemyAny_c = PerceptionFilterPick_T<FILTER_NEAREST_ENEMY_ANY>;
using PerceptionFilter_NearestEnemySummon_c = PerceptionFilterPick_T<FILTER_NEAREST_ENEMY_SUMMON>;
using PerceptionFilter_NearestFriendlySummon_c = PerceptionFilterPick_T<FILTER_NEAREST_FRIENDLY_SUMMON>;
using PerceptionFilter_NearestEnemyUndead_c = PerceptionFilterPick_T<FILTER_NEAREST_ENEMY_UNDEAD>;
using PerceptionFilter_DeadBody_c = PerceptionFilterPick_T<FILTER_DEAD_BODY>;
using PerceptionFilter_Self_c = PerceptionFilterPick_T<FILTER_SELF>;

// The filters that scan the actors with a criterion of their own.
enum FilterScan_t : int32_t {
  FILTER_SCARIEST_ENEMY,   // the most scary points, above -10
  FILTER_STRONGEST_ENEMY,  // the largest damage and health score
  FILTER_WEAKEST_ENEMY,    // the smallest maximum health
  FILTER_PARTY_MEMBER_FOR_SPELL,
  FILTER_SELF_FOR_SPELL,
  FILTER_FRIEND_FOR_SPELL,
  FILTER_ENEMY_FOR_SPELL,
  FILTER_PARENT_TARGET,
};

template <FilterScan_t Scan>
class PerceptionFilterScan_T : public PerceptionFilter_c {
 public:
  void SelectTarget(AIContext* context) override;
  Perception_c* Clone() const override { return new PerceptionFilterScan_T(*this); }
};
using PerceptionFilter_ScariestEnemy_c = PerceptionFilterScan_T<FILTER_SCARIEST_ENEMY>;
using PerceptionFilter_StrongestEnemy_c = PerceptionFilterScan_T<FILTER_STRONGEST_ENEMY>;
using PerceptionFilter_WeakestEnemy_c = PerceptionFilterScan_T<FILTER_WEAKEST_ENEMY>;
using PerceptionFilter_PartyMemberForSpell_c = PerceptionFilterScan_T<FILTER_PARTY_MEMBER_FOR_SPELL>;
using PerceptionFilter_SelfForSpell_c = PerceptionFilterScan_T<FILTER_SELF_FOR_SPELL>;
using PerceptionFilter_FriendForSpell_c = PerceptionFilterScan_T<FILTER_FRIEND_FOR_SPELL>;
using PerceptionFilter_EnemyForSpell_c = PerceptionFilterScan_T<FILTER_ENEMY_FOR_SPELL>;
// The owner's summoner's order target, when the summoner is a player character bashing a
// character; untouched when the owner has no summoner that resolves.
using PerceptionFilterParentTarget_c = PerceptionFilterScan_T<FILTER_PARENT_TARGET>;

// A health threshold in percent (a negative one reads 50): the weakest party member below it, or
// the weakest actor of the owner's alignment below it.
class PerceptionFilter_PartyMemberForHeal_c : public PerceptionFilter_c {
 public:
  explicit PerceptionFilter_PartyMemberForHeal_c(float threshold) : m_fThreshold(threshold) {}
  void SelectTarget(AIContext* context) override;
  Perception_c* Clone() const override { return new PerceptionFilter_PartyMemberForHeal_c(*this); }
  float Threshold() const { return m_fThreshold < 0.0f ? 50.0f : m_fThreshold; }
  float m_fThreshold;
};
class PerceptionFilter_FriendForHeal_c : public PerceptionFilter_PartyMemberForHeal_c {
 public:
  using PerceptionFilter_PartyMemberForHeal_c::PerceptionFilter_PartyMemberForHeal_c;
  void SelectTarget(AIContext* context) override;
  Perception_c* Clone() const override { return new PerceptionFilter_FriendForHeal_c(*this); }
};

// The filters of one name: a party character of the tech name (untouched when none), the first
// actor of the brain name ("0" for none), of the tech name, or of the display name whose order
// target (a player character bashing) is hostile to it.
enum FilterName_t : int32_t { FILTER_PLAYER_BY_NAME, FILTER_BRAIN, FILTER_TECHNAME, FILTER_CHAR_TARGET };

template <FilterName_t Kind>
class PerceptionFilterName_T : public PerceptionFilter_c {
 public:
  explicit PerceptionFilterName_T(const char* name) : m_szName(name) {}
  void SelectTarget(AIContext* context) override;
  Perception_c* Clone() const override { return new PerceptionFilterName_T(*this); }
  String_T<32> m_szName;
};
using PerceptionFilter_PlayerByName_c = PerceptionFilterName_T<FILTER_PLAYER_BY_NAME>;
using PerceptionFilter_Brain_c = PerceptionFilterName_T<FILTER_BRAIN>;
using PerceptionFilter_Techname_c = PerceptionFilterName_T<FILTER_TECHNAME>;
using PerceptionFilterCharTarget_c = PerceptionFilterName_T<FILTER_CHAR_TARGET>;

// The first actor whose tech name or custom name is the tech name and whose brain name is the
// brain name.
class PerceptionFilter_TechnameBrain_c : public PerceptionFilter_c {
 public:
  PerceptionFilter_TechnameBrain_c(const char* brain, const char* tech)
      : m_szBrainName(brain), m_szTechName(tech) {}
  void SelectTarget(AIContext* context) override;
  Perception_c* Clone() const override { return new PerceptionFilter_TechnameBrain_c(*this); }
  String_T<32> m_szBrainName;
  String_T<32> m_szTechName;
};

// The modes of the choosing filters.
enum FilterMode_t : int32_t {
  FILTER_MODE_ANY = 0,
  FILTER_MODE_CLOSEST,
  FILTER_MODE_FARTHEST,
  FILTER_MODE_WEAKEST
};
// The mode word lower-cased; "weakest" only where allowed; anything else (or none) any.
int32_t ParseFilterMode(const char* word, bool weakestAllowed);

// Among actors of the display name: the first, the closest or the farthest (horizontally).
class PerceptionFilter_SpecialTechname_c : public PerceptionFilter_c {
 public:
  PerceptionFilter_SpecialTechname_c(const char* name, int32_t mode) : m_szName(name), m_iMode(mode) {}
  void SelectTarget(AIContext* context) override;
  Perception_c* Clone() const override { return new PerceptionFilter_SpecialTechname_c(*this); }
  String_T<32> m_szName;
  int32_t m_iMode;
};

// Among actors of the owner's alignment (or hostile ones) with the strategy: random ("any", a
// shuffled copy drawn from "PerceptionFilterRandom"), closest, farthest or weakest.
class PerceptionFilter_FriendByStrategy_c : public PerceptionFilter_c {
 public:
  PerceptionFilter_FriendByStrategy_c(int32_t strategy, int32_t mode)
      : m_iStrategy(strategy), m_iMode(mode) {}
  void SelectTarget(AIContext* context) override;
  Perception_c* Clone() const override { return new PerceptionFilter_FriendByStrategy_c(*this); }
  virtual bool Matches(AIContext* context, NPC_c* actor) const;
  int32_t m_iStrategy;
  int32_t m_iMode;
};
class PerceptionFilter_EnemyByStrategy_c : public PerceptionFilter_FriendByStrategy_c {
 public:
  using PerceptionFilter_FriendByStrategy_c::PerceptionFilter_FriendByStrategy_c;
  Perception_c* Clone() const override { return new PerceptionFilter_EnemyByStrategy_c(*this); }
  bool Matches(AIContext* context, NPC_c* actor) const override;
};

// The remembering filters, by the event they keep a character of.
enum FilterMemory_t : int32_t {
  FILTER_CUSTOM,  // given by a server order or the stream
  FILTER_BRAWLER,
  FILTER_HITMAN,
  FILTER_CASTER,
  FILTER_CRY_INITIATOR,
  FILTER_CRY_MENACE,
  FILTER_COMBAT_VICTIM,
  FILTER_COMBAT_KILLER,
  FILTER_CLICKER,
};

class PerceptionFilterMemory_c : public PerceptionFilter_c {
 public:
  explicit PerceptionFilterMemory_c(FilterMemory_t kind) : m_eKind(kind) {}
  // A copy of its own reference.
  PerceptionFilterMemory_c(const PerceptionFilterMemory_c& other);
  ~PerceptionFilterMemory_c() override { Remember(nullptr); }

  void SelectTarget(AIContext* context) override;
  // The custom filter's character as its network id, -1 for none; read back through the client's
  // id table: an id without a live character there empties it. False on the stream's error.
  bool Serialize(Serializeable_c* stream) override;
  Perception_c* Clone() const override { return new PerceptionFilterMemory_c(*this); }
  bool SetCharacter(AIContext* context, SceneObject_c* character) override;
  void OnObjectRemoved(SceneObject_c* object) override;
  void OnCry(AIContext*, const CharacterBrainNotice_t& notice) override;
  void OnCombat(AIContext*, const CharacterBrainNotice_t& notice) override;
  void OnGeneratorAlert(AIContext*, const CharacterBrainNotice_t& notice) override;
  void OnContainerHit(AIContext*, const CharacterBrainNotice_t& notice) override;
  void OnClick(AIContext*, const CharacterBrainNotice_t& notice) override;
  void OnHit(AIContext*, const CharacterBrainNotice_t& notice) override;
  void OnCastReceived(AIContext*, const CharacterBrainNotice_t& notice) override;
  // Keeps the object when it is a character (a reference taken), dropping the old one; anything
  // else empties the filter.
  void Remember(SceneObject_c* object);

  FilterMemory_t m_eKind;
  NPC_c* m_pRemembered = nullptr;  // a reference
};

template <FilterMemory_t Kind>
class PerceptionFilterMemory_T : public PerceptionFilterMemory_c {
 public:
  PerceptionFilterMemory_T() : PerceptionFilterMemory_c(Kind) {}
  Perception_c* Clone() const override { return new PerceptionFilterMemory_T(*this); }
};
using PerceptionFilter_Custom_c = PerceptionFilterMemory_T<FILTER_CUSTOM>;
using PerceptionFilter_Brawler_c = PerceptionFilterMemory_T<FILTER_BRAWLER>;
using PerceptionFilter_Hitman_c = PerceptionFilterMemory_T<FILTER_HITMAN>;
using PerceptionFilter_Caster_c = PerceptionFilterMemory_T<FILTER_CASTER>;
using PerceptionFilter_CryInitiator_c = PerceptionFilterMemory_T<FILTER_CRY_INITIATOR>;
using PerceptionFilter_CryMenace_c = PerceptionFilterMemory_T<FILTER_CRY_MENACE>;
using PerceptionFilter_CombatVictim_c = PerceptionFilterMemory_T<FILTER_COMBAT_VICTIM>;
using PerceptionFilter_CombatKiller_c = PerceptionFilterMemory_T<FILTER_COMBAT_KILLER>;
using PerceptionFilter_Clicker_c = PerceptionFilterMemory_T<FILTER_CLICKER>;

// A Lua function of the client's script system chooses: the senses are made ready, the function
// called with their table, and the character it answered (a live one) proposed, else empty.
class PerceptionFilter_Lua_c : public PerceptionFilter_c, public PerceptionLuaBase_c {
 public:
  explicit PerceptionFilter_Lua_c(const char* function) : PerceptionLuaBase_c(function) {}
  PerceptionFilter_Lua_c(const PerceptionFilter_Lua_c&) = default;
  void SelectTarget(AIContext* context) override;
  Perception_c* Clone() const override { return new PerceptionFilter_Lua_c(*this); }
};

// No target: 1 while the play screen runs a dialogue (the game client's dialogue flag), else 0.
class PerceptionFilterDialog_c : public Perception_c {
 public:
  explicit PerceptionFilterDialog_c(float weight) : Perception_c(weight) {}
  Perception_c* Clone() const override { return new PerceptionFilterDialog_c(*this); }
  float Evaluate(AIContext* context) override;
};
}  // namespace ai

// The "Perception" words of the target filters ("FilterCustom" ... "FilterParentTarget"), ending
// with a null name.
struct luaL_Reg;
extern const luaL_Reg g_PerceptionFilterWords[];
