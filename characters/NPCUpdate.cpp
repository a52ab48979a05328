// NPCUpdate.cpp -- a client character's frame: its speeds and walk state, voice cooldown, push,
// published state, controller and AI queues.
#include <cmath>

#include "characters/AIScheduler.h"
#include "characters/NPC.h"
#include "scene/Pers.h"

namespace {
// How long a character keeps quiet while it senses a hostile one.
constexpr float kVoiceCooldownWhileHostile = 30.0f;
// The movement controller's flags of a push: done, and its two running states.
constexpr uint32_t kMovePushDone = 0x4u;
// ReadyForAttack in the walker tests the same two bits, so an attack waits until they are cleared.
constexpr uint32_t kMovePushStates = 0x8u | 0x10u;
}  // namespace

void NPC_c::AdvanceSpellDelays(double dt) {
  if (!(dt > 0.0)) return;
  // The cap keeps a huge or infinite step within float range, where the narrowing cast is defined.
  const float step = static_cast<float>(std::fmin(dt, 3.4028235e38));
  for (int32_t page = 0; page < kCharacterSpellPages; ++page)
    for (int32_t index = 0; index < kCharacterSpellsPerPage; ++index) {
      float& delay = m_aafSpellDelays[0][page][index];
      if (!(delay > 0.0f)) continue;
      delay -= step;
      // A delay that runs out clears its partner in the second table too, so the two never
      // disagree about a finished spell.
      if (delay <= 0.0f) delay = m_aafSpellDelays[1][page][index] = 0.0f;
    }
}

// The walk or run speed of the pers, scaled by the multiplier and the role-playing factor: 4 with
// a multiplier of 1.5 and a factor of 1 gives 6. Without physics it is 0.
float NPC_c::GroundSpeed() const {
  const Pers_c* pers = GetPers();
  const PersPhysic_t* physic = pers ? const_cast<Pers_c*>(pers)->GetPhysic() : nullptr;
  if (!physic) return 0.0f;
  const float factor = m_pRpgData ? m_pRpgData->GetSpeedFactor() : 1.0f;
  return (m_bWalk ? physic->m_fWalkGameSpeed : physic->m_fRunGameSpeed) * m_fSpeedMultiplier * factor;
}

void NPC_c::Update(double dt) {
  Pers_c* pers = GetPers();
  if (const PersPhysic_t* physic = pers ? pers->GetPhysic() : nullptr) {
    const float v = GroundSpeed();
    const float walk = physic->m_fWalkGameSpeed, run = physic->m_fRunGameSpeed;
    // The nearer of the two speeds sets the rate; a tie goes to running.
    const bool walking = std::fabs(walk - v) < std::fabs(run - v);
    const float nearer = walking ? walk : run;
    // With walk 2 and run 6, a speed of 3 is nearer to walking and gives 1.5, while 4 is a tie and
    // gives 4 / 6 of running. A zero or non-finite speed falls back to 1, so no animation gets a
    // broken rate.
    SetSpeedFactor(nearer > 0.0f && std::isfinite(v) ? v / nearer : 1.0f);
    m_bCharacterSwitch = walking ? 0 : 1;
    if ((walking ? 1 : 0) != m_bLastWalk) {
      m_bLastWalk = walking ? 1 : 0;
      OnWalkModeChanged(walking);
    }
  }
  if (m_pRpgData) {
    const float cooldown = m_pRpgData->GetVoiceCooldown();
    if (cooldown != 0.0f) {
      if (CountSensedHostiles() > 0) {
        // Rearmed every frame while a hostile is sensed, so it stays at exactly 30, the value the
        // walker's SetIdle compares with to choose the battle idle.
        m_pRpgData->SetVoiceCooldown(kVoiceCooldownWhileHostile);
      } else {
        const float left = cooldown - static_cast<float>(dt);
        m_pRpgData->SetVoiceCooldown(left > 0.0f ? left : 0.0f);
        // Reached once per cooldown: the stored 0 skips this whole block from the next frame on.
        if (!(left > 0.0f)) OnVoiceCooldownOver();
      }
    }
  }
  if (!HasNoPush() && (m_uMoveStateFlags & kMovePushDone)) {
    m_vPush = D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f);
    m_uMoveStateFlags &= ~kMovePushStates;
  }
  // Published before the movement controller runs, so the position is the one this frame began
  // with. A network-managed character's fields are left alone.
  if (!m_bNetworkManaged) SyncNetState();
  if (IsLiving()) MoveCtlUpdate(&m_MoveCtl, dt);
  if (!m_bNetworkManaged) {
    if (HasActiveBrain())
      EnterAIQueues(true, dt);
    else if (m_bPlayer)
      EnterAIQueues(false, dt);
  }
  NPC_Rpg_c::Update(dt);
  if (m_pEvents) m_pEvents->Update(dt);
}

void NPC_c::SyncNetState() {
  m_vNetPosition = *GetPosition();
  GetTargetDirection(&m_vNetDirection);
  m_vNetDirection.w = 1.0f;
}

void NPC_c::SetNetworkManaged(bool managed) {
  m_bNetworkManaged = managed ? 1 : 0;
  if (managed) return;
  // Back under local control, the brain is activated and the published state refreshed at once
  // rather than at the next frame.
  ActivateTopBrain();
  SyncNetState();
}

void NPC_c::EnterAIQueues(bool all, double dt) {
  ++(all ? m_iAIQueueEntries : m_iAISenseMoveEntries);
  AIQueueSenseAdd(this, dt);
  AIQueueMoveAdd(this, dt);
  if (!all) return;
  AIQueueBrainAdd(this, dt);
  AIQueueThinkAdd(this, dt);
}

// The gathering refreshes the context first, so the count is never one left from an earlier frame.
int32_t NPC_c::CountSensedHostiles() {
  m_AIContext.SenseGatherActors();
  return m_AIContext.m_iHostileCount;
}
