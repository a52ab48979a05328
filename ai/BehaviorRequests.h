// BehaviorRequests.h -- the small behaviours that change something and get out of the way: push
// or pop a brain, ask the server for experience, scary points, an alignment, immortality, an
// alert or a new character, fire a script event, select a spell, equip or unequip everything,
// and set the homepoint.
//
// Role-playing state is the server's: these behaviours only ask for it, and the alerts wait for
// the server's answer. Requests for an owner another client simulates are not sent where noted.
// Main thread only.
#pragma once
#include <cstdint>

#include "ai/BehaviorBase.h"
#include "core/String.h"

struct luaL_Reg;

namespace ai {
class BehaviorPushBrain_c : public Behavior_c {
 public:
  explicit BehaviorPushBrain_c(const char* brain) : Behavior_c("PushBrain"), m_szBrainName(brain) {}
  BehaviorPushBrain_c(const BehaviorPushBrain_c&) = default;
  Behavior_c* Clone() const override { return new BehaviorPushBrain_c(*this); }
  bool Start(AIContext*) override { return !(m_bPushed = false); }
  bool Stop(AIContext*) override { return !(m_bPushed = false); }
  // Pushes the brain once; finished when it runs again after the push.
  bool Update(double dt, AIContext* context) override;

  bool m_bPushed = false;
  String_T<32> m_szBrainName;
};

class BehaviorPopBrain_c : public Behavior_c {
 public:
  explicit BehaviorPopBrain_c(int32_t count) : Behavior_c("PopBrain"), m_iCount(count) {}
  BehaviorPopBrain_c(const BehaviorPopBrain_c&) = default;
  Behavior_c* Clone() const override { return new BehaviorPopBrain_c(*this); }
  bool Start(AIContext*) override { return !(m_bPushed = false); }
  bool Stop(AIContext*) override { return !(m_bPushed = false); }
  // Pops Count levels (0 or less: the depth less Count); finished.
  bool Update(double dt, AIContext* context) override;

  bool m_bPushed = false;
  int32_t m_iCount;
};

// NET_MSG_CHARACTER_EXP for the Target.
class BehaviorIncreaseExp_c : public Behavior_c {
 public:
  explicit BehaviorIncreaseExp_c(int32_t amount) : Behavior_c("IncreaseExp"), m_iAmount(amount) {}
  BehaviorIncreaseExp_c(const BehaviorIncreaseExp_c&) = default;
  Behavior_c* Clone() const override { return new BehaviorIncreaseExp_c(*this); }
  bool Update(double dt, AIContext* context) override;

  int32_t m_iAmount;
};

// NET_MSG_CHARACTER_SCARYPOINTS for the Target.
class BehaviorAddScaryPoints_c : public Behavior_c {
 public:
  explicit BehaviorAddScaryPoints_c(float points) : Behavior_c("AddScaryPoints"), m_fPoints(points) {}
  BehaviorAddScaryPoints_c(const BehaviorAddScaryPoints_c&) = default;
  Behavior_c* Clone() const override { return new BehaviorAddScaryPoints_c(*this); }
  bool Update(double dt, AIContext* context) override;

  float m_fPoints;
};

// NET_MSG_CHARACTER_ALIGNMENT for the Target, at most once per run.
class BehaviorSetAlignment_c : public Behavior_c {
 public:
  // The name lower-cased: "good", "evil", "neutral" or "chatter"; any other warns and leaves a
  // behaviour of weight 0 until its Stop.
  explicit BehaviorSetAlignment_c(const char* alignment);
  BehaviorSetAlignment_c(const BehaviorSetAlignment_c&) = default;
  Behavior_c* Clone() const override { return new BehaviorSetAlignment_c(*this); }
  bool Stop(AIContext*) override;
  bool Update(double dt, AIContext* context) override;
  float GetWeight(AIContext* context) override;

  int32_t m_iAlignment = 2;
  float m_fOwnWeight = 1.0f;
};

// NET_MSG_CHEAT_ON / NET_MSG_CHEAT_OFF for its character with immortality alone set, once per
// run.
class BehaviorSetImmortality_c : public Behavior_c {
 public:
  BehaviorSetImmortality_c(const char* name, bool on) : Behavior_c(name), m_bImmortal(on) {}
  BehaviorSetImmortality_c(const BehaviorSetImmortality_c&) = default;
  Behavior_c* Clone() const override { return new BehaviorSetImmortality_c(*this); }
  // Sends the request for the context's owner.
  void Run(AIContext* context);
  bool Start(AIContext* context) override;
  bool Stop(AIContext*) override { return !(m_bDone = false); }
  bool Update(double, AIContext*) override { return m_bDone; }
  float GetWeight(AIContext*) override { return m_bDone ? 0.0f : 1.0f; }

  bool m_bImmortal;
  bool m_bDone = false;
};

// The script event of its name goes up to the server with the owner and the Target.
class BehaviorGenerateEvent_c : public Behavior_c {
 public:
  explicit BehaviorGenerateEvent_c(const char* event) : Behavior_c("GenerateEvent"), m_szEventName(event) {}
  BehaviorGenerateEvent_c(const BehaviorGenerateEvent_c&) = default;
  Behavior_c* Clone() const override { return new BehaviorGenerateEvent_c(*this); }
  bool Start(AIContext* context) override;
  bool Stop(AIContext*) override { return !(m_bDone = false); }
  bool Update(double, AIContext*) override { return true; }
  float GetWeight(AIContext*) override { return m_bDone ? 0.0f : 1.0f; }

  String_T<32> m_szEventName;
  bool m_bDone = false;
};

// Raises an alert about the menace (the Target, else the nearest enemy) and waits for the
// server's answer; never starts twice without a Stop between. The generator's alert counts only
// the answer raised by its own owner.
class BehaviorCry_c : public Behavior_c {
 public:
  explicit BehaviorCry_c(bool generator = false)
      : Behavior_c(generator ? "RaiseGeneratorAlert" : "Cry"), m_bGenerator(generator) {}
  BehaviorCry_c(const BehaviorCry_c&) = default;
  void OnCryRaised(AIContext*, const CharacterBrainNotice_t&) override {
    if (!m_bGenerator) m_bDone = true;
  }
  void OnGeneratorAlert(AIContext* context, const CharacterBrainNotice_t& notice) override;
  Behavior_c* Clone() const override { return new BehaviorCry_c(*this); }
  bool Start(AIContext* context) override;
  bool Stop(AIContext*) override;
  bool Update(double, AIContext*) override { return !m_pRaiser || m_bDone; }
  void SelectDefaultTarget(AIContext* context) override;
  float GetWeight(AIContext*) override { return !m_pRaiser || !m_bDone ? 1.0f : 0.0f; }

  NPC_c* m_pRaiser = nullptr;  // the owner once it raised the alert; not held
  bool m_bDone = false;
  bool m_bGenerator;
};

// Asks the server for a character of the table's row, once no production of the owner's is
// pending.
// Asks the server for a character of the named kind near the owner (the quest name picks its
// appearance, the number and the flag go with it); the owner waits for it. False, with the warning
// "Request_ProduceCharacter: character %s isn't found in hash" for an unknown kind, and for an
// owner already waiting or no client.
bool RequestProduceCharacter(NPC_c* owner, const char* name, const char* quest, int32_t number, bool flag);

class BehaviorProduceCharacter_c : public Behavior_c {
 public:
  BehaviorProduceCharacter_c(const char* character, const char* quest, int32_t number, bool flag)
      : Behavior_c("ProduceCharacter"),
        m_szCharacterName(character),
        m_szQuestName(quest),
        m_iNumber(number),
        m_bFlag(flag) {}
  BehaviorProduceCharacter_c(const BehaviorProduceCharacter_c&) = default;
  Behavior_c* Clone() const override { return new BehaviorProduceCharacter_c(*this); }
  bool Start(AIContext* context) override;
  bool Update(double, AIContext*) override { return true; }

  String_T<32> m_szCharacterName;
  String_T<32> m_szQuestName;
  int32_t m_iNumber;
  bool m_bFlag;
};

// Selects the spell of the name (none for an empty or unknown name) for the owner.
class BehaviorSelectSpell_c : public Behavior_c {
 public:
  explicit BehaviorSelectSpell_c(const char* spell);
  BehaviorSelectSpell_c(const BehaviorSelectSpell_c&) = default;
  Behavior_c* Clone() const override { return new BehaviorSelectSpell_c(*this); }
  bool Update(double dt, AIContext* context) override;

  int32_t m_iPage = -1;
  int32_t m_iIndex = -1;
};

// Equips every item the owner carries (wear) or takes every equipped one off.
class BehaviorEquip_c : public Behavior_c {
 public:
  explicit BehaviorEquip_c(bool wear) : Behavior_c("Equip"), m_bWear(wear) {}
  BehaviorEquip_c(const BehaviorEquip_c&) = default;
  Behavior_c* Clone() const override { return new BehaviorEquip_c(*this); }
  bool Update(double dt, AIContext* context) override;

  bool m_bWear;
};

// The target or owner's homepoint becomes where it stands.
class BehaviorSetHomepoint_c : public Behavior_c {
 public:
  BehaviorSetHomepoint_c() : Behavior_c("SetHomepoint") {}
  BehaviorSetHomepoint_c(const BehaviorSetHomepoint_c&) = default;
  Behavior_c* Clone() const override { return new BehaviorSetHomepoint_c(*this); }
  bool Start(AIContext* context) override;
  bool Update(double, AIContext*) override { return true; }
};

// The equipment request of one inventory entry's item: worn in the slot (-1 any) or taken off.
bool EquipItem(NPC_c* character, SceneObject_c* item, int32_t slot, bool equip);
}  // namespace ai

// "PushBrain", "PopBrain", "IncreaseExp", "AddScaryPoints", "SetAlignment", "SetImmortality",
// "GenerateEvent", "Cry", "RaiseGeneratorAlert", "ProduceCharacter", "SelectPrimary",
// "SelectSecondary", "SetHomepoint", "Equip"; ends with a null name.
extern const luaL_Reg g_BehaviorRequestWords[];
