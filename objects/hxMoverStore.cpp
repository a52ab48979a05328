// hxMoverStore.cpp -- the stored form of the client's movers.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/Serializer.h"
#include "objects/hxMover.h"
#include "scene/MeshInstance.h"
#include "sound/FMSample.h"
#include "sound/SoundTables.h"

// Writes or reads a mover through one function, with the stream's direction deciding which way the
// values go. The order of the transfers and the sizes of the records are the format, so both
// directions must pass through the same calls. State records go into the mover one at a time as
// they pass their check, while the motion, poses and click event are gathered in locals and
// assigned only after all of them have been checked. The sounds and the animated mesh part come
// last.
extern SerializerInstance_c<hxMover_c> g_hxMoverSerializer;

Serializer_c* hxMover_c::GetSerializer() { return &g_hxMoverSerializer; }

namespace {

// A state as it is stored: 64 bytes, the places of its two sounds kept and written empty (the
// sounds follow by name: an address is never read back).
struct StoredState_t {
  float m_afRotation[4];
  float m_afPosition[4];
  double m_dMoveTime;
  uint64_t m_uArrivalSound;
  uint64_t m_uDepartureSound;
  uint8_t m_bCollision;
  // Named padding brings the 57 bytes before it to 64, and the zeroed record in Serialize keeps
  // stray memory out of the stream.
  uint8_t m_abPad[7];
};
static_assert(sizeof(StoredState_t) == 64);

// The motion of a move, 24 bytes.
struct StoredMotion_t {
  float m_fProgress;
  float m_fSpeed;
  float m_fProgressTarget;
  // Fills the 12 bytes of floats to 16, where the double is aligned.
  uint32_t m_uPad;
  double m_dMoveTime;
};
static_assert(sizeof(StoredMotion_t) == 24);

// Callers pass the address of a first component, which relies on quaternions, vectors and matrices
// holding their floats in a row.
bool Finite(const float* values, int count) {
  for (int i = 0; i < count; ++i)
    if (!std::isfinite(values[i])) return false;
  return true;
}

bool FiniteMatrix(const D3DXMATRIX& m) { return Finite(&m._11, 16); }

// The sound of a state by name in the stream's direction; reading takes the sound the tables hold
// under the name (its samples held for the mover), letting go of the one it had.
void TransferSound(Serializeable_c& stream, SoundInfoTable_c*& sound) {
  char name[64] = {};
  if (!stream.IsReading() && sound) std::snprintf(name, sizeof(name), "%s", sound->GetName());
  // Writing ends here. A failed read does too, before the release below, so the state keeps the
  // sound and the sample reference it had.
  if (!stream.TransferString(name, sizeof(name)) || !stream.IsReading()) return;
  if (sound) SoundInfoReleaseSamples(sound);
  // A name the tables do not know leaves the state silent and is not a stream error.
  sound = name[0] ? SoundInfoFind(name) : nullptr;
  // This reference is given back by the destructor, or by the release above when the sound is read
  // again.
  if (sound) SoundInfoAcquireSamples(sound);
}

}  // namespace

void hxMover_c::Serialize(Serializeable_c& stream, hxMover_c*& object) {
  const bool reading = stream.IsReading();
  char name[256] = {};
  if (!reading && object && object->GetInstance())
    std::snprintf(name, sizeof(name), "%s", object->GetInstance()->GetMeshName());
  stream.TransferString(name, sizeof(name));
  if (reading && !object) {
    if (stream.HasError()) return;
    object = CreateByName(name);
    // A mesh that cannot be had leaves nothing to read the rest into.
    if (!object) {
      stream.SetError();
      return;
    }
  }
  if (!object || stream.HasError()) return;
  hxMover_c& m = *object;
  for (hxMoverState_t& state : m.m_aStates) {
    StoredState_t stored = {};
    if (!reading) {
      std::memcpy(stored.m_afRotation, &state.m_qRotation, sizeof(stored.m_afRotation));
      std::memcpy(stored.m_afPosition, &state.m_vPosition, sizeof(stored.m_afPosition));
      stored.m_dMoveTime = state.m_dMoveTime;
      stored.m_bCollision = state.m_bCollision;
    }
    if (!stream.TransferValue(stored)) return;
    if (reading) {
      if (!Finite(stored.m_afRotation, 4) || !Finite(stored.m_afPosition, 4)) {
        stream.SetError();
        return;
      }
      std::memcpy(&state.m_qRotation, stored.m_afRotation, sizeof(stored.m_afRotation));
      std::memcpy(&state.m_vPosition, stored.m_afPosition, sizeof(stored.m_afPosition));
      // A time that is negative or no number may pass, because GoToState turns it into a move that
      // ends at the next update.
      state.m_dMoveTime = stored.m_dMoveTime;
      state.m_bCollision = stored.m_bCollision ? 1 : 0;
    }
  }
  // The locals start with the mover's own values, so the same transfer calls serve writing and
  // reading.
  StoredMotion_t motion = {m.m_fProgress, m.m_fSpeed, m.m_fProgressTarget, 0, m.m_dMoveTime};
  uint8_t moving = m.m_bMoving ? 1 : 0;
  int32_t counts[3] = {m.m_iCurrentState, m.m_iTargetState, m.m_iStateCount};
  stream.TransferValue(motion);
  stream.TransferValue(moving);
  stream.TransferValue(counts);
  D3DXQUATERNION from = m.m_qFrom, current = m.m_qCurrent;
  D3DXVECTOR4 fromPosition = m.m_vFrom, currentPosition = m.m_vCurrent;
  D3DXMATRIX state = m.m_mState, base = m.m_mBase;
  stream.TransferValue(from);
  stream.TransferValue(fromPosition);
  stream.TransferValue(current);
  stream.TransferValue(currentPosition);
  stream.TransferValue(state);
  stream.TransferValue(base);
  char event[32] = {};
  int32_t scope = m.m_iClickEventScope;
  if (!reading) std::snprintf(event, sizeof(event), "%s", m.m_szClickEvent.Get());
  stream.TransferValue(event);
  stream.TransferValue(scope);
  // One check covers the transfers since the state records, before any local reaches the mover.
  if (stream.HasError()) return;
  if (reading) {
    const float motionValues[3] = {motion.m_fProgress, motion.m_fSpeed, motion.m_fProgressTarget};
    // The current and target states index m_aStates directly in Update and GoToState, so they must
    // lie in 0 to 7. The count may also be 8, for a full mover.
    const bool inRange = counts[0] >= 0 && counts[0] < kMoverMaxStates && counts[1] >= 0 &&
                         counts[1] < kMoverMaxStates && counts[2] >= 0 && counts[2] <= kMoverMaxStates;
    const bool finite = Finite(motionValues, 3) && std::isfinite(motion.m_dMoveTime) && Finite(&from.x, 4) &&
                        Finite(&current.x, 4) && Finite(&fromPosition.x, 4) && Finite(&currentPosition.x, 4) &&
                        FiniteMatrix(state) && FiniteMatrix(base);
    if (!inRange || !finite) {
      stream.SetError();
      return;
    }
    m.m_fProgress = motion.m_fProgress;
    m.m_fSpeed = motion.m_fSpeed;
    m.m_fProgressTarget = motion.m_fProgressTarget;
    m.m_dMoveTime = motion.m_dMoveTime;
    m.m_bMoving = moving != 0;
    m.m_iCurrentState = counts[0];
    m.m_iTargetState = counts[1];
    m.m_iStateCount = counts[2];
    m.m_qFrom = from;
    m.m_vFrom = fromPosition;
    m.m_qCurrent = current;
    m.m_vCurrent = currentPosition;
    m.m_mState = state;
    m.m_mBase = base;
    // The 32 bytes are read raw and may hold no terminator, so one is set before the array is used
    // as a string.
    event[sizeof(event) - 1] = '\0';
    m.m_szClickEvent = event;
    m.m_iClickEventScope = scope;
  }
  // All eight slots are transferred, used or not, the arrival sound before the departure sound, so
  // m_iStateCount has no effect on the layout.
  for (hxMoverState_t& s : m.m_aStates) {
    TransferSound(stream, s.m_pArrivalSound);
    TransferSound(stream, s.m_pDepartureSound);
  }
  if (stream.HasError()) return;
  SceneAnimMesh_c* animated = object;
  SceneAnimMesh_c::Serialize(stream, animated, false);
}
