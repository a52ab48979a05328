// hxEventsCharacters.h -- the events classes of the special monsters: the Mullog that collapses
// at half its health, turns to the middle of the land and shakes the camera, the Big Mullog that
// fades in with three battle effects and a stronger shake, and the creatures that play their
// "born" animation as they appear; the camera shake they share and its curve.
//
// Each object belongs to the client character it serves (characters/CharacterEvents.h). The
// Mullog's handler of "mullog_vanishinsmoke" lives in the client's script system while the Mullog
// does. The shake's source point and strength are one pair for the process: the curve reads what
// the last shake set. Main thread only.
#pragma once
#include <cstdint>

#include "characters/CharacterEvents.h"
#include "core/EventHandler.h"
#include "platform/d3dx/D3DXMath.h"

class Camera_c;

// The request word of the events classes' animations, and of the Mullog's collapse.
constexpr uint32_t kEventsAnimRequest = 0xFFFFFFF3u;
constexpr uint32_t kEventsCollapseRequest = 0xFFFFFFF0u;
// The animations the Mullogs ask for after a child was produced ('r', 'e', 'p', 'r' and
// 'r', 'e', 'p', '1').
constexpr uint32_t kMullogProduceAnim = 0x72657072u;
constexpr uint32_t kBigMullogProduceAnim = 0x72657031u;

// The shake's source (the event character's position when it shook the camera) and the strength
// of the curve; (0, 0, 0, 0) and 100.0 until a shake sets them.
extern D3DXVECTOR4 g_vEventShakeSource;
extern float g_fEventShakeStrength;
constexpr float kEventShakeStrengthDefault = 100.0f;

// The curve the event characters give the camera's shake: 0 without an active party character,
// else strength / ((d1 + 1) (d2 + 1)), d1 the current camera's distance to the active character
// and d2 the shake source's.
float EventCharacterShakeCurve();
// The event character at the position shakes the camera, when there is one: the camera's lock
// is lifted, the source and strength are set, a shake of 1.0 s at the amplitude starts with the
// curve, and the lock is set again so no other shake replaces it until it is over.
void EventCharacterShakeCamera(const D3DXVECTOR4& position, float strength, float amplitude);

// A script event handler that calls an operation of an object and reports the event handled. It
// has no stored form.
template <typename T>
class MetamethodEventHandler_c : public EventHandler_c {
 public:
  using Operation_t = void (T::*)();
  MetamethodEventHandler_c(const char* name, uint32_t kind, T* object, Operation_t operation)
      : EventHandler_c(name, kind), m_pObject(object), m_pfnOperation(operation) {}
  bool Run(const ScriptEvent_s&, const LuaFuncArgs_c*) override {
    if (m_pObject && m_pfnOperation) (m_pObject->*m_pfnOperation)();
    return true;
  }

 private:
  T* m_pObject;
  Operation_t m_pfnOperation;
};

class hxEventsMullog_c : public hxEventsCharacter_c {
 public:
  // The health check armed, and a handler of "mullog_vanishinsmoke" that does nothing registered
  // in the client's script system (kept in the list without one).
  hxEventsMullog_c();
  // Runs the armed health check.
  void Update(double dt) override;
  // Entering "die1": the Mullog turns to the middle of the land (a Mullog on it keeps its
  // facing), shakes the camera at strength 100.0 and amplitude 5.0, and its check is disarmed.
  void OnAnimStateEnter(uint32_t code) override;
  // Leaving "die1": it fades out over 2.0 s; the check is disarmed.
  void OnAnimStateLeave(uint32_t code) override;
  void OnNotify6(NPC_c* child) override;
  Serializer_c* GetSerializer() override;

  // Strictly below half of its MAX_HP the character plays "die1" and the check is disarmed.
  void CheckHealth(double dt);
  void Disarm();
  bool IsArmed() const { return m_pfnHealthCheck != nullptr; }
  void VanishInSmoke() {}

  // The stored form: the label, the check's 16-byte record (an armed or a disarmed pattern; any
  // other is the stream's error), the object the check is bound to (itself while armed, none
  // when disarmed), then the base part.
  static void Serialize(Serializeable_c& stream, hxEventsMullog_c*& object);

  void (hxEventsMullog_c::*m_pfnHealthCheck)(double) = nullptr;
  hxEventsMullog_c* m_pHealthCheckObject = nullptr;
};

class hxEventsBigMullog_c : public hxEventsCharacter_c {
 public:
  static constexpr const char* kLabel = "hxEventsBigMullog_c";
  // It fades in over 5.0 s with "BATTLE_ACT_I_0", "_1" and "_2" on it, and shakes the camera at
  // strength 200.0 and amplitude 7.0.
  void OnCreated() override;
  void OnNotify6(NPC_c* child) override;
  Serializer_c* GetSerializer() override;
};

class hxEventsGolem_c : public hxEventsCharacter_c {
 public:
  static constexpr const char* kLabel = "hxEventsGolem_c";
  // "born", then the effect "EARTH_SPAWN_2" on it.
  void OnCreated() override;
  Serializer_c* GetSerializer() override;
};

// The creatures that only play "born" (speed 1.0) as they appear.
class hxEventsDarkElemental_c : public hxEventsCharacter_c {
 public:
  static constexpr const char* kLabel = "hxEventsDarkElemental_c";
  void OnCreated() override;
  Serializer_c* GetSerializer() override;
};
class hxEventsRaisedUndead_c : public hxEventsCharacter_c {
 public:
  static constexpr const char* kLabel = "hxEventsRaisedUndead_c";
  void OnCreated() override;
  Serializer_c* GetSerializer() override;
};
class hxEventsZombie_c : public hxEventsCharacter_c {
 public:
  static constexpr const char* kLabel = "hxEventsZombie_c";
  void OnCreated() override;
  Serializer_c* GetSerializer() override;
};
class hxEventsChamion_c : public hxEventsCharacter_c {
 public:
  static constexpr const char* kLabel = "hxEventsChamion_c";
  void OnCreated() override;
  Serializer_c* GetSerializer() override;
};

// The five keyed classes under "golem", "dark_elemental", "summon_raise_undead", "zombie02" and
// "champion", in that order (the Mullogs are made by their stored forms only).
void CharacterEventsRegisterAll();
