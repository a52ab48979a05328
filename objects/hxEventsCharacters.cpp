// hxEventsCharacters.cpp -- what the special monsters' events objects stage, and their shake.
#include "objects/hxEventsCharacters.h"

#include <cmath>
#include <initializer_list>

#include "HXParticles/SceneFx.h"
#include "characters/NPC.h"
#include "net/GameClient.h"
#include "objects/ObjectLinks.h"
#include "scene/Camera.h"
#include "scene/CameraRegistry.h"
#include "scene/PartyActive.h"
#include "scene/TesselAnimStorage.h"

// Stages what special monsters do when they appear, collapse or produce a child, and drives the
// camera shake that goes with it. The Mullog polls its health in Update until a check requests
// "die1"; entering and leaving that animation then bring the turn, the shake and the fade. The
// other classes act once, in OnCreated. The two variables here carry a shake's source and strength
// to the curve, so a later shake replaces the values of an earlier one.
D3DXVECTOR4 g_vEventShakeSource(0.0f, 0.0f, 0.0f, 0.0f);
float g_fEventShakeStrength = kEventShakeStrengthDefault;

namespace {

// An actor is asked for its own position; for another object the place is the translation row of
// its transform, with w set to 1.
D3DXVECTOR4 ObjectPlace(SceneObject_c* object) {
  if (auto* actor = dynamic_cast<TesselActor_c*>(object)) return *actor->GetPosition();
  const D3DXMATRIX& m = object->GetTransform();
  return D3DXVECTOR4(m._41, m._42, m._43, 1.0f);
}

float Distance(const D3DXVECTOR4& a, const D3DXVECTOR4& b) {
  const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

void RequestBorn(NPC_c* character) {
  if (character) character->RequestAnimation(AnimStateFromString("born"), 1.0f, kEventsAnimRequest);
}

}  // namespace

float EventCharacterShakeCurve() {
  SceneObject_c* active = PartyGetActive();
  if (!active) return 0.0f;
  const D3DXVECTOR4 at = ObjectPlace(active);
  const Camera_c* camera = CameraGetCurrent();
  const float d1 = camera ? Distance(camera->GetPosition(), at) : 0.0f;
  const float d2 = Distance(g_vEventShakeSource, at);
  // Adding 1 to each distance keeps the divisor at 1 or more, so a zero distance is no problem. At
  // strength 100 with the camera 4 units and the source 9 units from the active character, the
  // result is 100 / (5 * 10) = 2.
  return g_fEventShakeStrength / ((d1 + 1.0f) * (d2 + 1.0f));
}

void EventCharacterShakeCamera(const D3DXVECTOR4& position, float strength, float amplitude) {
  Camera_c* camera = CameraGetCurrent();
  if (!camera) return;
  camera->UnlockShake();
  // The curve takes no arguments and learns of the shake only through these two variables, so they
  // are set before the shake starts and the curve is attached.
  g_vEventShakeSource = position;
  g_fEventShakeStrength = strength;
  camera->StartShake(1.0f, amplitude);
  camera->SetShakeCurve(EventCharacterShakeCurve);
  camera->LockShake();
}

hxEventsMullog_c::hxEventsMullog_c() : m_pfnHealthCheck(&hxEventsMullog_c::CheckHealth), m_pHealthCheckObject(this) {
  // Without a client the owner is null, so the constructor also works before one exists.
  m_Handlers.SetOwner(g_pGameClient ? g_pGameClient->m_pScripts : nullptr);
  auto* handler = new MetamethodEventHandler_c<hxEventsMullog_c>("mullog_vanishinsmoke", kScriptEventKind, this,
                                                                 &hxEventsMullog_c::VanishInSmoke);
  // A false result means the list did not take the handler, so it is still owned here and must be
  // freed.
  if (!m_Handlers.Add(handler)) delete handler;
}

void hxEventsMullog_c::Update(double dt) {
  // The check may disarm itself during this call, which clears both pointers and makes later
  // updates do nothing.
  if (m_pfnHealthCheck && m_pHealthCheckObject) (m_pHealthCheckObject->*m_pfnHealthCheck)(dt);
}

void hxEventsMullog_c::Disarm() {
  m_pfnHealthCheck = nullptr;
  m_pHealthCheckObject = nullptr;
}

void hxEventsMullog_c::CheckHealth(double) {
  NPC_c* character = m_pCharacter;
  if (!character || !character->m_pRpgData) return;
  // Exactly half does not count: with a maximum of 200, a health of 100 returns here and 99 goes
  // on to the collapse.
  if (!(character->GetHealth() < character->m_pRpgData->GetMaxHealth() * 0.5f)) return;
  character->RequestAnimation(AnimStateFromString("die1"), 1.0f, kEventsCollapseRequest);
  // Without this the next update would find the health still low and request the collapse again.
  Disarm();
}

void hxEventsMullog_c::OnAnimStateEnter(uint32_t code) {
  if (code != AnimStateFromString("die1")) return;
  if (NPC_c* character = m_pCharacter) {
    int32_t width = 0, height = 0;
    ObjectLandSize(&width, &height);
    const D3DXVECTOR4 at = *character->GetPosition();
    // The middle uses whole-number halves, so a width of 65 gives 32. On a 64 by 64 land a Mullog
    // at x 20, z 32 gets dx 12 and dz 0, and so faces (1, 0, 0).
    const float dx = static_cast<float>(width / 2) - at.x, dz = static_cast<float>(height / 2) - at.z;
    const float length = std::sqrt(dx * dx + dz * dz);
    // On the middle itself there is no way to face: the Mullog keeps its facing.
    if (length > 0.0f && std::isfinite(length))
      character->TurnTo(D3DXVECTOR4(dx / length, 0.0f, dz / length, 0.0f), 0.0);
    EventCharacterShakeCamera(at, 100.0f, 5.0f);
  }
  // Done again here, outside the character test, so that a "die1" that was not started by the
  // health check also ends the polling.
  Disarm();
}

void hxEventsMullog_c::OnAnimStateLeave(uint32_t code) {
  if (code != AnimStateFromString("die1")) return;
  if (m_pCharacter) m_pCharacter->FadeBetween(1.0f, 0.0f, 2.0f);
  Disarm();
}

void hxEventsMullog_c::OnNotify6(NPC_c*) {
  if (m_pCharacter) m_pCharacter->RequestAnimation(kMullogProduceAnim, 1.0f, kEventsAnimRequest);
}

void hxEventsBigMullog_c::OnCreated() {
  NPC_c* character = m_pCharacter;
  if (!character) return;
  character->FadeBetween(0.0f, 1.0f, 5.0f);
  for (const char* effect : {"BATTLE_ACT_I_0", "BATTLE_ACT_I_1", "BATTLE_ACT_I_2"})
    SceneFxNewAttached(effect, character, 0.0, nullptr, 0);
  EventCharacterShakeCamera(*character->GetPosition(), 200.0f, 7.0f);
}

void hxEventsBigMullog_c::OnNotify6(NPC_c*) {
  if (m_pCharacter) m_pCharacter->RequestAnimation(kBigMullogProduceAnim, 1.0f, kEventsAnimRequest);
}

void hxEventsGolem_c::OnCreated() {
  if (!m_pCharacter) return;
  RequestBorn(m_pCharacter);
  SceneFxNewAttached("EARTH_SPAWN_2", m_pCharacter, 0.0, nullptr, 0);
}

void hxEventsDarkElemental_c::OnCreated() { RequestBorn(m_pCharacter); }
void hxEventsRaisedUndead_c::OnCreated() { RequestBorn(m_pCharacter); }
void hxEventsZombie_c::OnCreated() { RequestBorn(m_pCharacter); }
void hxEventsChamion_c::OnCreated() { RequestBorn(m_pCharacter); }

// These keys are separate from the class labels: "zombie02" selects the class here, while
// "hxEventsZombie_c" marks its stored form.
void CharacterEventsRegisterAll() {
  CharacterEventsFactory_t& factory = CharacterEventsFactory();
  factory.Register<hxEventsGolem_c>("golem");
  factory.Register<hxEventsDarkElemental_c>("dark_elemental");
  factory.Register<hxEventsRaisedUndead_c>("summon_raise_undead");
  factory.Register<hxEventsZombie_c>("zombie02");
  factory.Register<hxEventsChamion_c>("champion");
}
