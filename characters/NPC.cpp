// NPC.cpp -- the client character's field table, its replicated state, its brains' bytes and
// what the server's messages make it show.
#include "characters/NPC.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "HXParticles/SceneFx.h"
#include "HXWorld/TesselWorld.h"
#include "characters/KeptEffect.h"
#include "characters/Party.h"
#include "core/Clock.h"
#include "core/CurrentWorld.h"
#include "core/ScriptCharacters.h"
#include "core/RandomGenerator.h"
#include "core/Serializer.h"
#include "net/GameReplicate.h"
#include "scene/MeshInstance.h"
#include "scene/MeshParts.h"
#include "scene/Pers.h"
#include "scene/SceneObjectClass.h"

namespace {
// Read when the field table is built and set only by NpcRegisterNetDirectionField, so registration
// works whether it comes before or after the first character.
bool g_bNetDirectionField = false;
// Where the facing lies in a character, known once the field table is built.
uint32_t g_uNetDirectionOffset = 0;

// Pushes by stored offset instead of by member, because a late registration has a finished table
// but no character to measure from. The default flags leave this field without the volatile flag.
void PushNetDirection(GameNetDataTracker_T<NPC_c>& table) {
  table.m_uCurrentFlags = GAMENET_DATA_DEFAULT_FLAGS;
  table.Push(new GameNetDataClassFloat_c(1, -3.4028235e38f, 3.4028235e38f, 0.015625f), g_uNetDirectionOffset);
}

// The character serves only to measure member offsets, so whichever one is made first can describe
// the fields for them all. The facing's offset is recorded even while its field is off, since a
// later registration needs it.
void BuildFieldTable(GameNetDataTracker_T<NPC_c>& table, const NPC_c* npc) {
  g_uNetDirectionOffset = static_cast<uint32_t>(reinterpret_cast<const uint8_t*>(&npc->m_vNetDirection.x) -
                                                reinterpret_cast<const uint8_t*>(npc));
  // The flags stay in force for every push until they are assigned again: position, direction and
  // running are volatile, the fields after the next assignment are not.
  table.m_uCurrentFlags = GAMENET_DATA_DEFAULT_FLAGS | GAMENET_DATA_VOLATILE;
  table.PushMember(new GameNetDataClassFloat_c(3, -100000.0f, 100000.0f, 0.01f), npc, npc->m_afPosition);
  table.PushMember(new GameNetDataClassFloat_c(1, -7.0f, 7.0f, 0.001f), npc, &npc->m_fDirection);
  table.PushMember(GameNetDataClassBoolean_c::GetShared(), npc, &npc->m_bRunning);
  table.m_uCurrentFlags = GAMENET_DATA_DEFAULT_FLAGS;
  table.PushMember(new GameNetDataClassInt_c(1, 0, 1023), npc, &npc->m_iAnimationState);
  table.PushMember(new GameNetDataClassInt_c(1, -1, INT_MAX), npc, &npc->m_iTargetId);
  table.PushMember(new GameNetDataClassInt_c(10, 0, 65535), npc, npc->m_aiWaypoints);
  // The facing goes last here, and a late registration also appends it, so the field order is the
  // same either way.
  if (g_bNetDirectionField) PushNetDirection(table);
}
}  // namespace

namespace {
// A character made while no world's classes are registered (the message tests, the fixture
// writers) is of no class, as before its world exists: the actor chain wants a class to build on,
// which this stand-in gives and the constructor takes away again.
SceneObjectClass_c* ActorClassOrStandIn() {
  if (SceneObjectClass_c* actors = g_SceneObjectClasses.FindClass("actor")) return actors;
  static SceneObjectClass_c s_StandIn("actor", 0, nullptr);
  return &s_StandIn;
}
}  // namespace

extern SerializerInstance_c<NPC_c> g_NpcSerializer;

NPC_c::NPC_c(uint32_t networkId, const char* name, MeshInstance_c* instance)
    : NPC_Physic_c(instance, ActorClassOrStandIn()),
      RootBone_Pusher_c(1),
      m_uNetworkId(networkId),
      m_szName(name),
      m_dLastSendTime(TimeGetSeconds()) {
  if (!g_SceneObjectClasses.FindClass("actor")) SetClass(nullptr);
  MoveCtlInit(&m_MoveCtl, this);
  GameNetDataTracker_T<NPC_c>& table = GameNetDataTrackerOf<NPC_c>();
  // The table is shared by all characters, so only the first one constructed fills it.
  if (table.IsEmpty()) BuildFieldTable(table, this);
  ScriptCharacterEnter(SCRIPT_CHARACTERS_CLIENT, this);
}

void NpcRegisterNetDirectionField() {
  if (g_bNetDirectionField) return;
  g_bNetDirectionField = true;
  // A table built already (characters made before the client's start) takes the field now.
  GameNetDataTracker_T<NPC_c>& table = GameNetDataTrackerOf<NPC_c>();
  if (!table.IsEmpty()) PushNetDirection(table);
}
Serializer_c* NPC_c::GetSerializer() { return &g_NpcSerializer; }

const char* NPC_c::GetPersName() const { return m_szPersName.Get(); }

Pers_c* NPC_c::GetPers() const { return m_szPersName.Get()[0] ? PersFind(m_szPersName.Get()) : nullptr; }

void NPC_c::SetPers(Pers_c* pers) { m_szPersName = pers ? pers->GetName() : ""; }

bool NPC_c::NeedsReplicate() {
  GameNetDataStateObject_c& scratch = GameNetDataScratchOf<NPC_c>();
  if (m_NetState.WasChangedSinceSent(this, &scratch)) return true;
  return m_pRpgData && m_pRpgData->WasRpgChanged();
}

// The longer a change has waited, the higher the priority: changed state last sent 2.5 s ago gives
// 2500, unchanged state gives 0. The limit is tested before the cast because converting a double
// beyond the int range is undefined; a negative time counts as 0.
int32_t NPC_c::GetReplicatePriority() {
  if (!NeedsReplicate()) return 0;
  const double milliseconds = (TimeGetSeconds() - m_dLastSendTime) * 1000.0;
  return milliseconds >= INT_MAX ? INT_MAX : std::max(0, static_cast<int32_t>(milliseconds));
}

bool NPC_c::ReplicateRpgInfo(GameReplicate_c* replicate) {
  // Only a writer refreshes the place and facing; doing so while reading would put local values
  // into data that the message is about to fill.
  if (m_pRpgData && !replicate->IsReading())
    m_pRpgData->SetReplicatedPlace(D3DXVECTOR4(m_afPosition[0], m_afPosition[1], m_afPosition[2], 1.0f),
                                   m_Facing);
  return NPC_Rpg_c::ReplicateRpgInfo(replicate);
}

bool NPC_c::ReplicateState(GameReplicate_c* replicate) {
  GameNetDataStateObject_c& scratch = GameNetDataScratchOf<NPC_c>();
  if (!replicate->TransferDelta(&scratch, &m_NetState, this)) return false;
  // The clock restarts only when a delta was really written, so a pass that wrote nothing does not
  // cost a waiting character its priority.
  if (!replicate->IsReading() && replicate->WasDeltaChanged()) m_dLastSendTime = TimeGetSeconds();
  return true;
}

void NPC_c::DropTargets() {
  m_iTargetId = -1;
  std::fill(std::begin(m_aiWaypoints), std::end(m_aiWaypoints), 0);
}

// Stale targets go first, then the scene position and the replicated position are set together, so
// the brain is told when both already agree. The second argument has no effect here.
void NPC_c::Teleport(const D3DXVECTOR4& position, bool) {
  DropTargets();
  PlaceAt(D3DXVECTOR4(position.x, position.y, position.z, 1.0f));
  m_afPosition[0] = position.x;
  m_afPosition[1] = position.y;
  m_afPosition[2] = position.z;
  CharacterBrainNotice_t notice;
  // The notice borrows the caller's vector, so the record is good only for the duration of the
  // call.
  notice.m_pRecord = &position;
  NotifyRunningBrain(BRAIN_EVENT_42, notice);
}

D3DXVECTOR4 NPC_c::GetScenePosition() const {
  // D3DX matrices use row vectors, which puts the translation in the fourth row.
  const D3DXMATRIX& transform = GetTransform();
  return D3DXVECTOR4(transform._41, transform._42, transform._43, 1.0f);
}

// Sets the state only: unlike a death through Die, no brain, killer or summoner is notified.
void NPC_c::ShowDeadAtOnce() {
  m_bDead = 1;
  m_iAnimationState = NPC_ANIMATION_DEAD;
}

void NPC_c::FadeBetween(float from, float to, float seconds) {
  m_fFadeFrom = from;
  // The member takes the final value at once, not the value currently shown, so a following FadeTo
  // records this target as its starting point.
  m_fOpacity = to;
  m_fFadeSeconds = seconds > 0.0f ? seconds : 0.0f;
  ++m_iFades;
  // The scene object fades from where it shows now; its update steps the fade.
  SceneStaticMesh_c::FadeTo(to, m_fFadeSeconds);
}

void NPC_c::PlayAnimation(uint32_t code, bool first, bool second, float time) {
  m_fAnimParam = time;
  m_iAnimRequest = code;
  // The two switches are added to the base word: first alone gives 0xFFFFFFF5, both give
  // 0xFFFFFFFD, neither leaves 0xFFFFFFF1.
  m_AnimRequestFlags = kNpcAnimRequestBase | (first ? 0x4u : 0u) | (second ? 0x8u : 0u);
  m_uAnimation = code;
  m_abAnimationFlags[0] = first ? 1 : 0;
  m_abAnimationFlags[1] = second ? 1 : 0;
  m_fAnimationTime = time;
  ++m_iAnimations;
}

void NPC_c::OnAnimStateChanged(uint32_t left, uint32_t entered) {
  if (!m_pEvents || left == entered) return;
  if (left) m_pEvents->OnAnimStateLeave(left);
  // The events object is tested again because the leave handler may have removed it through
  // SetEvents.
  if (entered && m_pEvents) m_pEvents->OnAnimStateEnter(entered);
}

void NPC_c::SetEvents(hxEventsCharacter_c* events) {
  // Without this test, setting the object already held would delete it and then keep the dangling
  // pointer.
  if (events == m_pEvents) return;
  delete m_pEvents;
  m_pEvents = events;
  if (events) events->m_pCharacter = this;
}

void NPC_c::OnClicked(NPC_c* clicker) {
  if (!HasActiveBrain()) return;
  ++m_iClicks;
  m_iLastClicker = clicker ? IdOf(clicker) : -1;
  CharacterBrainNotice_t notice;
  notice.m_pFirst = clicker;
  NotifyRunningBrain(BRAIN_EVENT_CLICK, notice);
}

void NPC_c::AlertGenerator(NPC_c* initiator, NPC_c* third) {
  if (!HasActiveBrain()) return;
  ++m_iGeneratorAlerts;
  m_iLastAlertInitiator = initiator ? IdOf(initiator) : -1;
  m_iLastAlertThird = third ? IdOf(third) : -1;
  CharacterBrainNotice_t notice;
  notice.m_pFirst = initiator;
  notice.m_pSecond = third;
  NotifyRunningBrain(BRAIN_EVENT_ALERT_GENERATOR, notice);
}

void NPC_c::AttachEffect(const char* name) {
  m_szAttachedEffect = name;
  SceneFxNewAttached(name, this, 0.0, nullptr, 0);
}

void NPC_c::SetExclamation(int32_t value) {
  m_iShownExclamation = value;
  // Dropped before the range check, so a value outside 0 to 2 still clears the old mark.
  KeptEffectDrop(m_pExclamation);
  if (value < 0 || value > 2) return;
  // The range check above keeps the number to one digit: 13 characters and the terminator fit in
  // 16 bytes.
  char name[16];
  std::snprintf(name, sizeof(name), "EXCLAMATION_%d", value);
  KeptEffectKeep(m_pExclamation, SceneFxNewAttached(name, this, 0.0, nullptr, 0));
}

void NPC_c::ResetMotionState() {
  const D3DXVECTOR4 position = GetScenePosition();
  m_afPosition[0] = position.x;
  m_afPosition[1] = position.y;
  m_afPosition[2] = position.z;
}

void NPC_c::OnCharacterCreated() {
  if (m_iBrainCount > 0) {
    ActivateTopBrain();
    ++m_iBrainsStarted;
  }
}

// The seed is the network id, so the same id with the same parts gives the same look each time.
void NPC_c::ChooseMeshVariations() {
  RandomGenerator_c generator(m_uNetworkId);
  if (m_pInstance) {
    // The body's own parts, each with more than one variant.
    for (int part = 0; part < MeshPartGetCount(); ++part) {
      const int count = m_pInstance->GetPartVariantCount(part);
      // Skipped before a number is drawn: parts without a choice do not shift the sequence for
      // those after them.
      if (count <= 1) continue;
      const uint32_t x = generator.Next();
      // The low 8 bits are discarded first: x = 0x1234 with 4 variants gives 0x12 = 18, and 18 % 4
      // picks variant 2.
      const int variant = static_cast<int>((x >> 8) % static_cast<uint32_t>(count));
      m_pInstance->SetPartVariant(part, variant);
      // The mesh may have more parts than the arrays have entries; the surplus ones are varied but
      // not recorded.
      if (part < kCharacterMeshParts) m_aiMeshVariantCounts[part] = count, m_aiMeshVariants[part] = variant;
    }
    return;
  }
  // Without a mesh the choice rests on the counts already stored in the character.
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
  // The line is recorded for any character, but only an owned one with a non-empty dialogue name
  // answers a request and tells its brain.
  if (!IsOwner() || !dialog || !dialog[0]) return;
  // A line is the answer to one of the character's own requests while any is pending: decided
  // before the count goes down for it.
  CharacterBrainNotice_t notice;
  notice.m_pFirst = listener;
  notice.m_pszText = m_szFillingDialog.Get();
  notice.m_aiValues[0] = m_iPendingTalkRequests > 0 ? 1 : 0;
  if (m_iPendingTalkRequests > 0) --m_iPendingTalkRequests;
  NotifyRunningBrain(BRAIN_EVENT_FILLING_DIALOG, notice);
}

bool NPC_c::EnterWorld() {
  if (IsInWorld()) return true;
  // A refusal comes before the reference is taken, so a failed entry leaves the count unchanged.
  if (!g_pTesselWorld || !m_pClass || (m_uFlags & SCENE_OBJECT_REMOVED)) return false;
  AddRef();
  WorldAddObject(this);
  MoveCtlRegister(&m_MoveCtl);
  return true;
}

void NPC_c::LeaveWorldDugIn() {
  // Set even when the character is already out of the world and the rest is skipped.
  m_iDugId = IdOf(this);
  if (!IsInWorld() || m_bDugReference || !g_pTesselWorld) return;
  // Taken before the world lets go, as the world's reference could be the last one.
  AddRef();
  m_bDugReference = 1;
  HideAttachments(true);
  WorldRemoveObject(this);
}

void NPC_c::ReturnToWorld() {
  if (!m_bDugReference) return;
  m_bDugReference = 0;
  EnterWorld();
  HideAttachments(false);
  // Released last: the world has its own reference by now, but if entry failed this may delete the
  // character, so nothing may touch it afterwards.
  Release();
}

void NPC_c::DropDugReference() {
  if (!m_bDugReference) return;
  // Cleared before the release, which may delete the character; a second call then does nothing.
  m_bDugReference = 0;
  Release();
}
