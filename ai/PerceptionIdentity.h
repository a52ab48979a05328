// PerceptionIdentity.h -- the presence, relation and identity tests: is the target friendly or
// hostile, does a dead body lie in view, is the nearest enemy in sight, a hostile player near, the
// owner on screen or seen by players, do the owner or the target have an alignment or strategy,
// and does a character of a name or brain stand among the actors.
//
// Most are two-state terms whose value swings over 0.125 s; "SpecialCharacter",
// "CharacterSpecialTechname" and "CharacterScary" read directly. They read cached picks of the
// sense context, which their SelectTarget asks for once per sense step; none selects a target.
// Names compare exactly. Main thread only.
#pragma once
#include "ai/Perception.h"
#include "core/String.h"

namespace ai {
constexpr float kIdentityTimeConstant = 0.125f;

// What a two-state identity test asks of the context in the sense step.
enum IdentityGather_t : int32_t {
  IDENTITY_GATHER_NONE,
  IDENTITY_GATHER_ACTORS,
  IDENTITY_GATHER_TARGETS,
  IDENTITY_GATHER_PARENT,
  IDENTITY_GATHER_VISIBLE_BY_PLAYERS,
};

// The tests without parameters, by kind.
enum IdentityTest_t : int32_t {
  IDENTITY_CHARACTER_FRIENDLY,
  IDENTITY_CHARACTER_HOSTILE,
  IDENTITY_DEAD_BODY,
  IDENTITY_NO_DEAD_BODY,
  IDENTITY_NEAREST_ENEMY_VISIBLE,
  IDENTITY_PLAYER_IN_VISION_RANGE,
  IDENTITY_CUSTOM_IN_VISION_RANGE,
  IDENTITY_PARENT_EXISTS,
  IDENTITY_VISIBLE_FRUSTUM,
  IDENTITY_VISIBLE_BY_PLAYERS,
  IDENTITY_PLAYER_HOSTILE,
};

// A two-state term of an identity test, with what it asks of the context first.
class PerceptionIdentityBinary_c : public PerceptionBinary_c {
 public:
  PerceptionIdentityBinary_c(float weight, IdentityGather_t gather)
      : PerceptionBinary_c(weight, kIdentityTimeConstant), m_eGather(gather) {}
  PerceptionIdentityBinary_c(const PerceptionIdentityBinary_c&) = default;
  void SelectTarget(AIContext* context) override;

  IdentityGather_t m_eGather;
};

template <IdentityTest_t Kind>
class PerceptionIdentity_T : public PerceptionIdentityBinary_c {
 public:
  explicit PerceptionIdentity_T(float weight);
  PerceptionIdentity_T(const PerceptionIdentity_T&) = default;
  Perception_c* Clone() const override { return new PerceptionIdentity_T(*this); }
  bool Test(AIContext* context) override;
};

using PerceptionCharacterFriendly_c = PerceptionIdentity_T<IDENTITY_CHARACTER_FRIENDLY>;
using PerceptionCharacterHostile_c = PerceptionIdentity_T<IDENTITY_CHARACTER_HOSTILE>;
using PerceptionDeadBody_c = PerceptionIdentity_T<IDENTITY_DEAD_BODY>;
using PerceptionNoDeadBody_c = PerceptionIdentity_T<IDENTITY_NO_DEAD_BODY>;
using PerceptionNearestEnemyVisible_c = PerceptionIdentity_T<IDENTITY_NEAREST_ENEMY_VISIBLE>;
using PerceptionPlayerInVisionRange_c = PerceptionIdentity_T<IDENTITY_PLAYER_IN_VISION_RANGE>;
using PerceptionCustomInVisionRange_c = PerceptionIdentity_T<IDENTITY_CUSTOM_IN_VISION_RANGE>;
using PerceptionParentExists_c = PerceptionIdentity_T<IDENTITY_PARENT_EXISTS>;
using PerceptionVisibleFrustum_c = PerceptionIdentity_T<IDENTITY_VISIBLE_FRUSTUM>;
using PerceptionVisibleByPlayers_c = PerceptionIdentity_T<IDENTITY_VISIBLE_BY_PLAYERS>;
using PerceptionPlayerHostile_c = PerceptionIdentity_T<IDENTITY_PLAYER_HOSTILE>;

// The owner's (or the target's) alignment equals the parsed one (RpgStrToAlignment).
class PerceptionSelfAlignment_c : public PerceptionIdentityBinary_c {
 public:
  PerceptionSelfAlignment_c(float weight, const char* alignment);
  Perception_c* Clone() const override { return new PerceptionSelfAlignment_c(*this); }
  bool Test(AIContext* context) override;
  int32_t m_iAlignment;
};
class PerceptionCharacterAlignment_c : public PerceptionSelfAlignment_c {
 public:
  using PerceptionSelfAlignment_c::PerceptionSelfAlignment_c;
  Perception_c* Clone() const override { return new PerceptionCharacterAlignment_c(*this); }
  bool Test(AIContext* context) override;
};

// The owner's strategy equals RpgStrToStrategy's (trimmed, never a warning).
class PerceptionSelfStrategy_c : public PerceptionIdentityBinary_c {
 public:
  PerceptionSelfStrategy_c(float weight, int32_t strategy)
      : PerceptionIdentityBinary_c(weight, IDENTITY_GATHER_NONE), m_iStrategy(strategy) {}
  PerceptionSelfStrategy_c(float weight, const char* strategy);
  Perception_c* Clone() const override { return new PerceptionSelfStrategy_c(*this); }
  bool Test(AIContext* context) override;
  int32_t m_iStrategy;
};
// The target's strategy equals the text lower-cased as it stands ("dealer", "cleric", "beast",
// "undefined"); any other text is 3 after a warning.
class PerceptionCharacterStrategy_c : public PerceptionSelfStrategy_c {
 public:
  PerceptionCharacterStrategy_c(float weight, const char* strategy);
  Perception_c* Clone() const override { return new PerceptionCharacterStrategy_c(*this); }
  bool Test(AIContext* context) override;
};

// The owner's summoned children are fewer than the limit (the script's number truncated).
class PerceptionNumChildrenLow_c : public PerceptionIdentityBinary_c {
 public:
  PerceptionNumChildrenLow_c(float weight, float limit);
  Perception_c* Clone() const override { return new PerceptionNumChildrenLow_c(*this); }
  bool Test(AIContext* context) override;
  int32_t m_iLimit;
};

// Some actor has the brain name ("0" without an active brain), the tech name, or both the special
// name and the brain name.
class PerceptionSpecialBrain_c : public PerceptionIdentityBinary_c {
 public:
  PerceptionSpecialBrain_c(float weight, const char* name)
      : PerceptionIdentityBinary_c(weight, IDENTITY_GATHER_ACTORS), m_szName(name) {}
  Perception_c* Clone() const override { return new PerceptionSpecialBrain_c(*this); }
  bool Test(AIContext* context) override;
  String_T<32> m_szName;
};
class PerceptionSpecialTechname_c : public PerceptionSpecialBrain_c {
 public:
  using PerceptionSpecialBrain_c::PerceptionSpecialBrain_c;
  Perception_c* Clone() const override { return new PerceptionSpecialTechname_c(*this); }
  bool Test(AIContext* context) override;
};
class PerceptionSpecialCharacterBrain_c : public PerceptionSpecialBrain_c {
 public:
  PerceptionSpecialCharacterBrain_c(float weight, const char* name, const char* brain)
      : PerceptionSpecialBrain_c(weight, name), m_szBrainName(brain) {}
  Perception_c* Clone() const override { return new PerceptionSpecialCharacterBrain_c(*this); }
  bool Test(AIContext* context) override;
  String_T<32> m_szBrainName;
};

// 1 when some actor has the special name, else 0.
class PerceptionSpecialCharacter_c : public Perception_c {
 public:
  PerceptionSpecialCharacter_c(float weight, const char* name) : Perception_c(weight), m_szName(name) {}
  void SelectTarget(AIContext* context) override;
  Perception_c* Clone() const override { return new PerceptionSpecialCharacter_c(*this); }
  float Evaluate(AIContext* context) override;
  String_T<32> m_szName;
};
// 1 when the target's special name is the name, else 0.
class PerceptionCharacterSpecialTechname_c : public Perception_c {
 public:
  PerceptionCharacterSpecialTechname_c(float weight, const char* name)
      : Perception_c(weight), m_szName(name) {}
  Perception_c* Clone() const override { return new PerceptionCharacterSpecialTechname_c(*this); }
  float Evaluate(AIContext* context) override;
  String_T<32> m_szName;
};
// The target's scary points over the scale, within 0..1; 0 without a target. A scale of 0 reads 1
// for any points above 0, else 0 (no division by zero reaches the priority).
class PerceptionCharacterScary_c : public Perception_c {
 public:
  PerceptionCharacterScary_c(float weight, float scale) : Perception_c(weight), m_fScale(scale) {}
  Perception_c* Clone() const override { return new PerceptionCharacterScary_c(*this); }
  float Evaluate(AIContext* context) override;
  float m_fScale;
};

// "CharacterStrategy"'s parsing: the text lower-cased as it stands; 3 with a warning for others.
int32_t ParseCharacterStrategy(const char* text);
}  // namespace ai

// The "Perception" words of the identity tests ("CharacterFriendly" ... "CharacterScary"), ending
// with a null name.
struct luaL_Reg;
extern const luaL_Reg g_PerceptionIdentityWords[];
