// NPC.cpp -- the client character's field table, its replicated state, its brains' bytes and
// what the server's messages make it show.
#include "characters/NPC.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <iterator>

#include "HXParticles/SceneFx.h"
#include "HXWorld/TesselWorld.h"
#include "characters/Party.h"
#include "core/Clock.h"
#include "core/CurrentWorld.h"
#include "core/RandomGenerator.h"
#include "net/GameReplicate.h"
#include "scene/SceneObjectClass.h"

namespace {
void BuildFieldTable(GameNetDataTracker_T<NPC_c>& table, const NPC_c* npc) {
  table.m_uCurrentFlags = GAMENET_DATA_DEFAULT_FLAGS | GAMENET_DATA_VOLATILE;
  table.PushMember(new GameNetDataClassFloat_c(3, -100000.0f, 100000.0f, 0.01f), npc, npc->m_afPosition);
  table.PushMember(new GameNetDataClassFloat_c(1, -7.0f, 7.0f, 0.001f), npc, &npc->m_fDirection);
  table.PushMember(GameNetDataClassBoolean_c::GetShared(), npc, &npc->m_bRunning);
  table.m_uCurrentFlags = GAMENET_DATA_DEFAULT_FLAGS;
  table.PushMember(new GameNetDataClassInt_c(1, 0, 1023), npc, &npc->m_iAnimationState);
  table.PushMember(new GameNetDataClassInt_c(1, -1, INT_MAX), npc, &npc->m_iTargetId);
  table.PushMember(new GameNetDataClassInt_c(10, 0, 65535), npc, npc->m_aiWaypoints);
}
}  // namespace

NPC_c::NPC_c(uint32_t networkId, const char* name)
    : SceneObject_c(g_SceneObjectClasses.FindClass("actor")),
      m_uNetworkId(networkId),
      m_szName(name),
      m_dLastSendTime(TimeGetSeconds()) {
  GameNetDataTracker_T<NPC_c>& table = GameNetDataTrackerOf<NPC_c>();
  if (table.IsEmpty()) BuildFieldTable(table, this);
}

bool NPC_c::NeedsReplicate() {
  GameNetDataStateObject_c& scratch = GameNetDataScratchOf<NPC_c>();
  if (m_NetState.WasChangedSinceSent(this, &scratch)) return true;
  return m_pRpgData && m_pRpgData->WasRpgChanged();
}

int32_t NPC_c::GetReplicatePriority() {
  if (!NeedsReplicate()) return 0;
  const double milliseconds = (TimeGetSeconds() - m_dLastSendTime) * 1000.0;
  return milliseconds >= INT_MAX ? INT_MAX : std::max(0, static_cast<int32_t>(milliseconds));
}

bool NPC_c::ReplicateState(GameReplicate_c* replicate) {
  GameNetDataStateObject_c& scratch = GameNetDataScratchOf<NPC_c>();
  if (!replicate->TransferDelta(&scratch, &m_NetState, this)) return false;
  if (!replicate->IsReading() && replicate->WasDeltaChanged()) m_dLastSendTime = TimeGetSeconds();
  return true;
}

bool NPC_c::ReplicateBrains(GameReplicate_c* replicate) {
  if (replicate->IsReading()) {
    const int32_t body = replicate->GetChunkBodySize();
    m_Brains.Resize(body);
    return body == 0 || replicate->Transfer(m_Brains.Data(), static_cast<uint32_t>(body));
  }
  return m_Brains.Count() == 0 ||
         replicate->Transfer(m_Brains.Data(), static_cast<uint32_t>(m_Brains.Count()));
}

void NPC_c::Die(NPC_c* killer) {
  m_bDead = 1;
  m_iKillerId = killer ? IdOf(killer) : -1;
  m_iAnimationState = NPC_ANIMATION_DEAD;
}

void NPC_c::Resurrect(NPC_c* resurrector) {
  m_bDead = 0;
  m_iResurrectorId = resurrector ? IdOf(resurrector) : -1;
  m_iAnimationState = NPC_ANIMATION_WALK;
}

void NPC_c::Timeout() {
  m_bTimedOut = 1;
  FadeTo(0.0f, 0.5f);
  m_iAnimationState = NPC_ANIMATION_TIMEOUT;
}

void NPC_c::Teleport(const D3DXVECTOR4& position) {
  m_iTargetId = -1;
  std::fill(std::begin(m_aiWaypoints), std::end(m_aiWaypoints), 0);
  PlaceAt(D3DXVECTOR4(position.x, position.y, position.z, 1.0f));
  m_afPosition[0] = position.x;
  m_afPosition[1] = position.y;
  m_afPosition[2] = position.z;
}

D3DXVECTOR4 NPC_c::GetScenePosition() const {
  const D3DXMATRIX& transform = GetTransform();
  return D3DXVECTOR4(transform._41, transform._42, transform._43, 1.0f);
}

void NPC_c::ShowDeadAtOnce() {
  m_bDead = 1;
  m_iAnimationState = NPC_ANIMATION_DEAD;
}

void NPC_c::FadeBetween(float from, float to, float seconds) {
  m_fFadeFrom = from;
  m_fOpacity = to;
  m_fFadeSeconds = seconds > 0.0f ? seconds : 0.0f;
  ++m_iFades;
}

void NPC_c::PlayAnimation(uint32_t code, bool first, bool second, float time) {
  m_uAnimation = code;
  m_abAnimationFlags[0] = first ? 1 : 0;
  m_abAnimationFlags[1] = second ? 1 : 0;
  m_fAnimationTime = time;
  ++m_iAnimations;
}

void NPC_c::TakeDamage(float total, NPC_c* attacker) {
  ++m_iDamageTaken;
  m_fLastDamage = total;
  m_iLastAttacker = attacker ? IdOf(attacker) : -1;
}

void NPC_c::PushBrain(const char* name) {
  if (m_iBrainDepth >= kCharacterBrainStack) return;
  String_T<32> brain(name ? name : "");
  std::memcpy(m_aszBrains[m_iBrainDepth++], brain.Get(), sizeof(m_aszBrains[0]));
}

void NPC_c::PopBrain(int32_t count) {
  const int64_t wanted = count < 1 ? static_cast<int64_t>(m_iBrainDepth) - count : count;
  const int32_t popped = static_cast<int32_t>(std::min<int64_t>(wanted, m_iBrainDepth));
  m_iBrainDepth -= popped;
  for (int32_t i = m_iBrainDepth; i < m_iBrainDepth + popped; ++i) m_aszBrains[i][0] = 0;
  if (m_iActiveBrain >= m_iBrainDepth) m_iActiveBrain = -1;
}

void NPC_c::OnClicked(NPC_c* clicker) {
  if (!HasActiveBrain()) return;
  ++m_iClicks;
  m_iLastClicker = clicker ? IdOf(clicker) : -1;
}

void NPC_c::AlertGenerator(NPC_c* initiator, NPC_c* third) {
  if (!HasActiveBrain()) return;
  ++m_iGeneratorAlerts;
  m_iLastAlertInitiator = initiator ? IdOf(initiator) : -1;
  m_iLastAlertThird = third ? IdOf(third) : -1;
}

void NPC_c::AttachEffect(const char* name) {
  m_szAttachedEffect = name;
  SceneFxNewAttached(name, this, 0.0, nullptr, 0);
}

void NPC_c::ResetMotionState() {
  const D3DXVECTOR4 position = GetScenePosition();
  m_afPosition[0] = position.x;
  m_afPosition[1] = position.y;
  m_afPosition[2] = position.z;
}

void NPC_c::OnCharacterCreated() {
  if (m_iBrainDepth > 0) {
    ActivateBrain();
    ++m_iBrainsStarted;
  }
}

void NPC_c::ChooseMeshVariations() {
  RandomGenerator_c generator(m_uNetworkId);
  for (int32_t part = 0; part < kCharacterMeshParts; ++part) {
    if (m_aiMeshVariantCounts[part] <= 1) continue;
    const uint32_t x = generator.Next();
    m_aiMeshVariants[part] =
        static_cast<int32_t>((x >> 8) % static_cast<uint32_t>(m_aiMeshVariantCounts[part]));
  }
}

void NPC_c::PlayFillingDialog(const char* dialog, NPC_c* listener) {
  m_szFillingDialog = dialog ? dialog : "";
  m_iFillingListener = listener ? IdOf(listener) : -1;
  ++m_iFillingDialogs;
}

bool NPC_c::EnterWorld() {
  if (IsInWorld()) return true;
  if (!g_pTesselWorld || !m_pClass || (m_uFlags & SCENE_OBJECT_REMOVED)) return false;
  AddRef();
  WorldAddObject(this);
  return true;
}

void NPC_c::LeaveWorldDugIn() {
  m_iDugId = IdOf(this);
  if (!IsInWorld() || m_bDugReference || !g_pTesselWorld) return;
  AddRef();
  m_bDugReference = 1;
  WorldRemoveObject(this);
}

void NPC_c::ReturnToWorld() {
  if (!m_bDugReference) return;
  m_bDugReference = 0;
  EnterWorld();
  Release();
}

void NPC_c::DropDugReference() {
  if (!m_bDugReference) return;
  m_bDugReference = 0;
  Release();
}
