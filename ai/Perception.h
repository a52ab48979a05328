// Perception.h -- a perception: one term of a behaviour's priority, the two-state term that moves
// smoothly between 0 and 1, the constant term, and the folding of terms into a priority.
//
// A term looks at one aspect of the world for the character that owns the brain and turns it into
// a number, 0..1 by convention. A behaviour folds its terms in the order they were attached, each
// weighted, maybe negated, then added to or multiplied into the running value, with no precedence
// between the connectives. Terms also choose targets for their behaviour (filters), remember the
// events the brain forwards to them and keep their own state through replication. Main thread only.
#pragma once
#include <cstdint>

#include "ai/MemPoolObject.h"
#include "characters/CharacterBrain.h"

class AIContext;
class SceneObject_c;
class Serializeable_c;

namespace ai {
// The operators a term takes from the script's pending ones when it is attached.
enum PerceptionUnaryOp_t : int32_t { PERCEPTION_UNARY_NONE = 0, PERCEPTION_UNARY_NOT = 1 };
enum PerceptionBinaryOp_t : int32_t { PERCEPTION_BINARY_ADD = 0, PERCEPTION_BINARY_MULTIPLY = 1 };

class Perception_c : public MemPoolObject_c {
 public:
  Perception_c() = default;
  explicit Perception_c(float weight) : m_fWeight(weight) {}
  Perception_c(const Perception_c&) = default;
  Perception_c& operator=(const Perception_c&) = delete;

  void GetTypeName(char* buffer, size_t size) const override;
  // A target filter, or a term that needs a target, proposes one (AIContext::SenseSetTarget).
  virtual void SelectTarget(AIContext*) {}
  // Once per brain run, for every term of the ticked behaviours.
  virtual void Update(double, AIContext*) {}
  // The brain's behaviours are reset.
  virtual void Reset() {}
  virtual void OnBrainRestart() {}
  // Its behaviour was just started (whether or not the start succeeded), or stopped.
  virtual void OnBehaviorStart() {}
  virtual void OnBehaviorStop() {}
  // The term's own state, with its behaviour's (brain replication); false when it failed.
  virtual bool Serialize(Serializeable_c*) { return true; }
  // A new term of the same class with the same fields.
  virtual Perception_c* Clone() const = 0;
  // A character handed over by a server order; true when the term keeps it.
  virtual bool SetCharacter(AIContext*, SceneObject_c*) { return false; }
  // The object is leaving the world: a term that remembers it forgets it.
  virtual void OnObjectRemoved(SceneObject_c*) {}
  // A named place was chosen for the character; true when the term took the record.
  virtual bool SetPlace(AIContext*, const void*) { return false; }
  // The events the brain fans out to every term of its behaviours, each with the event's notice.
  virtual void OnCry(AIContext*, const CharacterBrainNotice_t&) {}
  virtual void OnCombat(AIContext*, const CharacterBrainNotice_t&) {}
  virtual void OnItemPickDrop(AIContext*, const CharacterBrainNotice_t&) {}
  virtual void OnGeneratorAlert(AIContext*, const CharacterBrainNotice_t&) {}
  virtual void OnContainerHit(AIContext*, const CharacterBrainNotice_t&) {}
  virtual void OnContainerEvent(AIContext*, const CharacterBrainNotice_t&) {}
  virtual void OnClick(AIContext*, const CharacterBrainNotice_t&) {}
  virtual void OnDialogBegin(AIContext*, const CharacterBrainNotice_t&) {}
  virtual void OnDialogEnd(AIContext*, const CharacterBrainNotice_t&) {}
  virtual void OnUserCommand(AIContext*, const CharacterBrainNotice_t&) {}
  virtual void OnHit(AIContext*, const CharacterBrainNotice_t&) {}
  virtual void OnPartyMemberHit(AIContext*, const CharacterBrainNotice_t&) {}
  virtual void OnSpellUsed(AIContext*, const CharacterBrainNotice_t&) {}
  virtual void OnCastReceived(AIContext*, const CharacterBrainNotice_t&) {}
  // The term's current value.
  virtual float Evaluate(AIContext*) { return 1.0f; }

  float m_fWeight = 1.0f;
  int32_t m_iUnaryOp = PERCEPTION_UNARY_NONE;
  int32_t m_iBinaryOp = PERCEPTION_BINARY_ADD;
};

// A condition smoothed over time: Value follows Test at 1 / TimeConstant per second, -1 while it
// has not been computed since the last reset or stop (then a reading is the bare condition).
class PerceptionBinary_c : public Perception_c {
 public:
  PerceptionBinary_c(float weight, float timeConstant)
      : Perception_c(weight), m_fTimeConstant(timeConstant) {}
  PerceptionBinary_c(const PerceptionBinary_c&) = default;

  // The first update after a reset starts from the condition; then each steps toward it by
  // dt / TimeConstant, clamped to 0..1. A time constant of 0 or less (or not a number) follows
  // the bare condition at once.
  void Update(double dt, AIContext* context) override;
  void Reset() override { m_fValue = -1.0f; }
  void OnBehaviorStop() override { m_fValue = -1.0f; }
  float Evaluate(AIContext* context) override;
  // The condition the concrete term checks.
  virtual bool Test(AIContext*) { return false; }

  float m_fValue = -1.0f;
  float m_fTimeConstant;
};

// A constant term: it is worth its weight (a weight above 1 or below 0 is kept as it is).
class PerceptionPriority_c : public Perception_c {
 public:
  explicit PerceptionPriority_c(float weight) : Perception_c(weight) {}
  PerceptionPriority_c(const PerceptionPriority_c&) = default;
  Perception_c* Clone() const override { return new PerceptionPriority_c(*this); }
};
}  // namespace ai

// Folds one term into the running value: x = Weight x Evaluate, 1 - x with NOT, then acc + x or
// acc x x. An operator outside those is a fatal error ("unknown unary op", "unknown binary op").
float PerceptionTermApply(ai::Perception_c* term, AIContext* context, float accumulator);
