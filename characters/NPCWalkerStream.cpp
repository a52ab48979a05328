// NPCWalkerStream.cpp -- the stored form of a walking character: its mesh name, its own fields,
// its state machine by state numbers, then the character's part.
#include <cstring>

#include "characters/NPCWalker.h"
#include "core/Serializer.h"
#include "scene/MeshInstance.h"

namespace {
template <typename T>
void Raw(Serializeable_c& stream, T& value) {
  stream.Transfer(&value, sizeof(T));
}

// A state is stored in 16 bytes: its number, then 12 zero bytes. A number outside the slot's
// states (main or secondary) is the stream's error.
void TransferState(Serializeable_c& stream, int32_t& state, bool main) {
  uint8_t bytes[16] = {};
  if (!stream.IsReading()) std::memcpy(bytes, &state, sizeof(state));
  if (!stream.Transfer(bytes, sizeof(bytes)) || !stream.IsReading()) return;
  int32_t number = 0;
  std::memcpy(&number, bytes, sizeof(number));
  const bool fits =
      number == WALKER_STATE_NONE || (main ? WalkerStateIsMain(number) : WalkerStateIsSub(number));
  if (!fits) {
    stream.SetError();
    return;
  }
  state = number;
}
}  // namespace

extern SerializerInstance_c<NPC_Walker_c> g_NpcWalkerSerializer;

Serializer_c* NPC_Walker_c::GetSerializer() { return &g_NpcWalkerSerializer; }

void NPC_Walker_c::Serialize(Serializeable_c& stream, NPC_Walker_c*& object) {
  const bool reading = stream.IsReading();
  stream.TransferLabel("NPC_Walker_c");
  char name[256] = {};
  bool made = false;
  if (!reading && object && object->GetBody())
    std::strncpy(name, object->GetBody()->GetMeshName(), sizeof(name) - 1);
  if (!stream.TransferString(name, sizeof(name)) || stream.HasError()) return;
  if (reading && !object) {
    // The body comes first: a mesh that cannot be had makes no walker.
    MeshInstance_c* body = MeshInstanceCreate(name, 0);
    if (!body) {
      stream.SetError();
      return;
    }
    object = new NPC_Walker_c(0xFFFFFFFFu, "", body);
    made = true;
  }
  // Read into a copy first: a stream that fails half-way leaves the walker as it was.
  NPC_Walker_c* walker = object;
  double alertTimer = walker->m_dAlertTimer, idleDelay = walker->m_dIdleAnimDelay;
  uint8_t resetPose = walker->m_bResetPose, relaxPlayed = walker->m_bRelaxPlayed;
  int32_t idleKind = walker->m_iIdleKind;
  D3DXVECTOR4 teleport = walker->m_vTeleportTarget;
  int32_t holdCount = walker->m_iHoldCount;
  uint8_t holdWithHit = walker->m_bHoldWithHit;
  uint32_t attackAnim = walker->m_iAttackAnim;
  uint8_t drivePose = walker->m_bDrivePose, pushPending = walker->m_bPushPending;
  int32_t main = walker->m_MainState, sub = walker->m_SubState;
  uint8_t changed = walker->m_bStateChanged;
  int32_t prevMain = walker->m_PrevMainState, prevSub = walker->m_PrevSubState;
  Raw(stream, alertTimer);
  Raw(stream, idleDelay);
  Raw(stream, resetPose);
  Raw(stream, relaxPlayed);
  Raw(stream, idleKind);
  Raw(stream, teleport);
  Raw(stream, holdCount);
  Raw(stream, holdWithHit);
  Raw(stream, attackAnim);
  Raw(stream, drivePose);
  Raw(stream, pushPending);
  TransferState(stream, main, true);
  TransferState(stream, sub, false);
  Raw(stream, changed);
  TransferState(stream, prevMain, true);
  TransferState(stream, prevSub, false);
  if (stream.HasError()) {
    // A walker this read made goes again: a rejected stream makes none.
    if (made) {
      object->Release();
      object = nullptr;
    }
    return;
  }
  if (reading) {
    // Values outside their ranges are taken as a new walker's.
    if (idleKind < WALKER_IDLE_BATTLE || idleKind > WALKER_IDLE_NORMAL) idleKind = WALKER_IDLE_NORMAL;
    if (holdCount < 0) holdCount = 0;
    if (!(alertTimer >= 0.0 && alertTimer < 1e9)) alertTimer = 0.0;
    if (!(idleDelay >= -1e9 && idleDelay < 1e9)) idleDelay = 0.0;
    walker->m_dAlertTimer = alertTimer, walker->m_dIdleAnimDelay = idleDelay;
    walker->m_bResetPose = resetPose ? 1 : 0, walker->m_bRelaxPlayed = relaxPlayed ? 1 : 0;
    walker->m_iIdleKind = idleKind;
    walker->m_vTeleportTarget = teleport;
    walker->m_iHoldCount = holdCount;
    walker->m_bHoldWithHit = holdWithHit ? 1 : 0;
    walker->m_iAttackAnim = attackAnim;
    walker->m_bDrivePose = drivePose ? 1 : 0, walker->m_bPushPending = pushPending ? 1 : 0;
    walker->m_MainState = main, walker->m_SubState = sub, walker->m_bStateChanged = changed ? 1 : 0;
    walker->m_PrevMainState = prevMain, walker->m_PrevSubState = prevSub;
  }
  NPC_c* character = walker;
  NPC_c::Serialize(stream, character);
  if (reading && !stream.HasError() && !(walker->GetHealth() > 0.0f) && walker->m_pRpgData)
    walker->OnAfterLoad();
}

SerializerInstance_c<NPC_Walker_c> g_NpcWalkerSerializer("NPC_Walker_c", NPC_Walker_c::Serialize);
