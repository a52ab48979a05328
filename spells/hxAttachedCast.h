// hxAttachedCast.h -- the client's attached effects: the scene objects of the class
// "hx_attachedcast" that show the server's effects of a cast and act on the character they hold
// (stun, knock-down, transformation, strait-jacket, mover, tosser, stop, hold, don't-move, cast
// block, earthquake).
//
// Each effect takes the next id of the client's attached-cast table when it is made and is filed
// there under it, so its id is the server's twin's (both sides count from the seeds of the map
// and make effects in the same order); the id leaves the table when the effect goes. The world it
// is added to holds it; it leaves by WorldDeleteObject, whose OnDelete ends what it does to its
// character (once: a kind acts only while it holds its character). Main thread only.
#pragma once
#include <cstdint>

#include "core/String.h"
#include "platform/d3dx/D3DXMath.h"
#include "scene/SceneSpotlitObject.h"

class NPC_c;
class NPC_Walker_c;
class Serializer_c;
class hxCast_c;

class hxAttachedCast_c : public SceneSpotlitObject_c {
 public:
  // The class "hx_attachedcast"; the next id of the attached-cast table, filed there; the cast
  // held (none when null).
  explicit hxAttachedCast_c(hxCast_c* cast = nullptr);
  // The id leaves the table; the cast is released.
  ~hxAttachedCast_c() override;

  void OnTransformChanged() override { SceneSpotlitObject_c::OnTransformChanged(); }
  // The factory of the class's stored form (a transformation's is the base's: its model is not
  // stored; a mover's the strait-jacket's).
  Serializer_c* GetSerializer() override;
  // Leaving its world ends what it does: OnDestroy.
  void OnDelete() override { OnDestroy(); }
  // The class update of every effect: held for the visit, the cast's spell steps with the time,
  // then Update.
  void UpdateInList(double timeStep) override;

  // Ends the effect: the holding kinds release their character first, then the cast goes.
  virtual void OnDestroy();
  // The effect's own step; nothing in the base (the scene object's update of one in view is not
  // used: the class is never collected).
  void Update(double timeStep) override {}
  // The character may be none in each.
  virtual void OnExit(NPC_c* character) {}
  virtual void OnEnter(NPC_c* character) {}
  virtual void OnAttached(NPC_c* character) {}
  virtual void OnDetached(NPC_c* character) {}
  // The server's PERFORM_ACTION with the message's character (or none) and point.
  virtual void PerformAction(NPC_c* character, const D3DXVECTOR4& position) {}

  hxCast_c* GetCast() const { return m_pCast; }
  // The base body of the stored form: network id (a read one files the effect under it: the id
  // -1 or one the table holds is the stream's error), the cast as an object pointer, the spotlit
  // part. False on the stream's error.
  bool TransferBody(Serializeable_c& stream);
  // The key of its spell in a character's spell map, (page << 16) | index; -1 without a spell.
  int32_t SpellKey() const;

  int32_t m_iNetworkId = -1;

  // Made by a reader, which files it under the id it reads: no id taken.
  struct Unfiled_t {};
  explicit hxAttachedCast_c(Unfiled_t);

 protected:
  hxCast_c* m_pCast = nullptr;
};

// A kind made with its character, holding a reference to it until its action ends.
class hxAC_Holding_c : public hxAttachedCast_c {
 public:
  ~hxAC_Holding_c() override;
  void OnDestroy() override;
  NPC_c* GetCharacter() const { return m_pCharacter; }

  hxAC_Holding_c(Unfiled_t, NPC_c* character);

 protected:
  hxAC_Holding_c(hxCast_c* cast, NPC_c* character);
  // The character let go: its reference released, none held. The one it was, or null.
  NPC_c* TakeCharacter();
  // What the effect does to its character at its start and its end; End runs once.
  virtual void Begin() {}
  virtual void End(NPC_c* character) {}

 public:
  // Ends the effect on its character (once); the message's character and point are not used.
  void PerformAction(NPC_c* character, const D3DXVECTOR4& position) override;

 private:
  NPC_c* m_pCharacter = nullptr;
};

// Stun and knock-down of a walking character: the first of its kind interrupts and blocks the
// walker (its own stun and knock-down counts); the last lifts the block.
class hxAC_Stun_c : public hxAC_Holding_c {
 public:
  Serializer_c* GetSerializer() override;
  // Ends its effect when it goes without having left a world.
  ~hxAC_Stun_c() override { PerformAction(nullptr, D3DXVECTOR4(0.0f, 0.0f, 0.0f, 1.0f)); }
  hxAC_Stun_c(hxCast_c* cast, NPC_c* character);

  hxAC_Stun_c(Unfiled_t, NPC_c* character, bool knockdown = false);

 protected:
  hxAC_Stun_c(hxCast_c* cast, NPC_c* character, bool knockdown);
  void Begin() override;
  void End(NPC_c* character) override;

 private:
  uint8_t m_bKnockdown;
};

class hxAC_Knockdown_c : public hxAC_Stun_c {
 public:
  Serializer_c* GetSerializer() override;
  hxAC_Knockdown_c(hxCast_c* cast, NPC_c* character) : hxAC_Stun_c(cast, character, true) {}

  hxAC_Knockdown_c(Unfiled_t, NPC_c* character) : hxAC_Stun_c(Unfiled_t{}, character, true) {}
};

// The character takes another model while attached (the name cut to 63 characters, its equipment
// not kept) and its own back when detached, if it was transformed.
class hxAC_Transmutate_c : public hxAttachedCast_c {
 public:
  hxAC_Transmutate_c(hxCast_c* cast, const char* model);
  void OnAttached(NPC_c* character) override;
  void OnDetached(NPC_c* character) override;
  const char* GetModel() const { return m_szModel.Get(); }

 private:
  String256_c m_szModel;
};

// A walking character stopped for a duration (unlimited at first), taken at PerformAction.
class hxAC_StraitJacket_c : public hxAttachedCast_c {
 public:
  Serializer_c* GetSerializer() override;
  explicit hxAC_StraitJacket_c(hxCast_c* cast = nullptr);
  ~hxAC_StraitJacket_c() override;
  void OnDestroy() override;
  void Update(double timeStep) override;
  void PerformAction(NPC_c* character, const D3DXVECTOR4& position) override;
  // Ends the stop: the walker moves again, the state is 0 and the character released.
  virtual void Stop();

  int32_t m_iState = 0;  // 1 while holding
  NPC_c* m_pCharacter = nullptr;
  double m_dDuration;
  uint8_t m_bStopAnimation = 0;
  uint8_t m_bStopResult = 0;

  explicit hxAC_StraitJacket_c(Unfiled_t);

 protected:
  // Takes the walking character and stops it, when the duration is positive.
  void Hold(NPC_c* character);
};

// The strait-jacket as the character's current mover: it ends when another takes its place.
class hxAC_Mover_c : public hxAC_StraitJacket_c {
 public:
  using hxAC_StraitJacket_c::hxAC_StraitJacket_c;
  void Update(double timeStep) override;
  void PerformAction(NPC_c* character, const D3DXVECTOR4& position) override;
  void Stop() override;
};

// A mover that tosses the character with its vector under gravity.
class hxAC_Tosser_c : public hxAC_Mover_c {
 public:
  Serializer_c* GetSerializer() override;
  explicit hxAC_Tosser_c(hxCast_c* cast = nullptr) : hxAC_Mover_c(cast) {}
  void Update(double timeStep) override;
  void PerformAction(NPC_c* character, const D3DXVECTOR4& position) override;

  D3DXVECTOR4 m_vToss{0.0f, 0.0f, 0.0f, 0.0f};
  float m_fGravity = 9.8f;
  double m_dTossTimer = 0.0;

  explicit hxAC_Tosser_c(Unfiled_t u) : hxAC_Mover_c(u) {}
};

// The character stopped while it lasts.
class hxAC_Stop_c : public hxAC_Holding_c {
 public:
  Serializer_c* GetSerializer() override;
  // Ends its effect when it goes without having left a world.
  ~hxAC_Stop_c() override { PerformAction(nullptr, D3DXVECTOR4(0.0f, 0.0f, 0.0f, 1.0f)); }
  hxAC_Stop_c(hxCast_c* cast, NPC_c* character);

  hxAC_Stop_c(Unfiled_t, NPC_c* character);

 protected:
  void Begin() override;
  void End(NPC_c* character) override;
};

// A stop that also blocks the character's casts and movement.
class hxAC_Hold_c : public hxAC_Stop_c {
 public:
  Serializer_c* GetSerializer() override;
  // Ends its effect when it goes without having left a world.
  ~hxAC_Hold_c() override { PerformAction(nullptr, D3DXVECTOR4(0.0f, 0.0f, 0.0f, 1.0f)); }
  hxAC_Hold_c(hxCast_c* cast, NPC_c* character);

  hxAC_Hold_c(Unfiled_t, NPC_c* character);

 private:
  void Begin() override;
  void End(NPC_c* character) override;
};

// The character's no-move flag while it lasts.
class hxAC_DontMove_c : public hxAC_Holding_c {
 public:
  Serializer_c* GetSerializer() override;
  // Ends its effect when it goes without having left a world.
  ~hxAC_DontMove_c() override { PerformAction(nullptr, D3DXVECTOR4(0.0f, 0.0f, 0.0f, 1.0f)); }
  hxAC_DontMove_c(hxCast_c* cast, NPC_c* character);

  hxAC_DontMove_c(Unfiled_t, NPC_c* character);

 private:
  void Begin() override;
  void End(NPC_c* character) override;
};

// The character's casts blocked while it lasts.
class hxAC_CastsBlock_c : public hxAC_Holding_c {
 public:
  Serializer_c* GetSerializer() override;
  // Ends its effect when it goes without having left a world.
  ~hxAC_CastsBlock_c() override { PerformAction(nullptr, D3DXVECTOR4(0.0f, 0.0f, 0.0f, 1.0f)); }
  hxAC_CastsBlock_c(hxCast_c* cast, NPC_c* character);

  hxAC_CastsBlock_c(Unfiled_t, NPC_c* character);

 private:
  void Begin() override;
  void End(NPC_c* character) override;
};

// The ground quakes from the caster's position (the cast position without a caster) at its action.
class hxAC_Earth_Quake_c : public hxAttachedCast_c {
 public:
  Serializer_c* GetSerializer() override;
  explicit hxAC_Earth_Quake_c(hxCast_c* cast = nullptr) : hxAttachedCast_c(cast) {}
  void PerformAction(NPC_c* character, const D3DXVECTOR4& position) override;

  explicit hxAC_Earth_Quake_c(Unfiled_t u) : hxAttachedCast_c(u) {}
};

// The lifting of the block of the walker's last stun or knock-down: back to idle from the held
// state, its four block counters lowered (never below 0), the no-move flag cleared when the
// movement block reaches 0, the held tag 0.
void CharacterStatusLift(NPC_Walker_c* walker);
