// TesselActorClass.cpp -- the class "actor" and its actor-list rounds.
#include "scene/TesselActorClass.h"

#include "HXRender/rdrawqueue.h"
#include "HXRender/rmeshdraw.h"
#include "scene/MeshInstance.h"
#include "scene/ModuleScene.h"
#include "scene/SceneFrame.h"
#include "scene/SceneMeshLinks.h"
#include "scene/TesselActor.h"

namespace {

// Borrowed pointer, null until the draw callbacks are handed over; while it is null,
// ActorClassSwitchRounds does nothing.
Callbacker_T<void>* g_pRounds = nullptr;
// Each entry holds a reference taken by DrawArray in pass 2 and given back by ReleaseListed, so a
// listed actor stays alive until the rounds have drawn it.
TesselActor_c* g_apListed[kActorListMax];
int g_iListed = 0;

constexpr uint32_t kOverlayCode = 0x3000000;
constexpr uint32_t kHighlightCode = 0x1000000;

// The highlight is cleared before Release, which may end the actor's life. The overlay colour is
// left alone, so it lasts across frames while a highlight has to be set again for each one.
void ReleaseListed() {
  for (int i = 0; i < g_iListed; ++i) {
    g_apListed[i]->m_uHighlightColour = 0;
    g_apListed[i]->Release();
    g_apListed[i] = nullptr;
  }
  g_iListed = 0;
}

void FlushLists() {
  MeshDrawBegin();
  DrawQueueFlushFirstList();
  MeshDrawEnd();
  DrawQueueClearFirstList();
}

void DrawRound(bool translucent) {
  for (int i = 0; i < g_iListed; ++i) {
    TesselActor_c* actor = g_apListed[i];
    // Opacity below 1 sends an actor to the translucent round and anything else to the opaque one,
    // so no actor is drawn in both.
    if ((actor->m_fOpacity < 1.0f) != translucent || !actor->GetInstance()) continue;
    if (g_SceneMeshLinks.m_pfnApplyLights) g_SceneMeshLinks.m_pfnApplyLights(actor);
    const uint32_t highlight = actor->m_uHighlightColour & 0xFFFFFF;
    // The code sits in the byte above the 24-bit colour: highlight 0xFF8000 is queued as
    // 0x1FF8000. Black means no highlight and queues a plain 0.
    DrawQueueAddMeshInstance(actor->GetInstance(), highlight ? (kHighlightCode | highlight) : 0, 0);
  }
  FlushLists();
}

}  // namespace

void ActorClassSetDrawCallbacks(Callbacker_T<void>* list) {
  // The rounds leave the old list before the pointer changes, since afterwards it could not be
  // reached. The new list stays without them until ActorClassSwitchRounds(true).
  ActorClassSwitchRounds(false);
  g_pRounds = list;
}

void ActorClassSwitchRounds(bool on) {
  if (!g_pRounds) return;
  // Unregistering first keeps a repeated switch-on from entering a round twice.
  g_pRounds->Unregister(ActorListDrawOpaque);
  g_pRounds->Unregister(ActorListDrawTranslucent);
  if (!on) return;
  g_pRounds->Add(ActorListDrawOpaque);
  g_pRounds->Add(ActorListDrawTranslucent);
}

int ActorListCount() { return g_iListed; }

void ActorListDrawOpaque() {
  bool overlays = false;
  for (int i = 0; i < g_iListed; ++i) {
    TesselActor_c* actor = g_apListed[i];
    if (actor->m_fOpacity != 1.0f || !actor->m_uOverlayColour || !actor->GetInstance()) continue;
    DrawQueueAddMeshInstance(actor->GetInstance(), kOverlayCode | (actor->m_uOverlayColour & 0xFFFFFF), 0);
    overlays = true;
  }
  if (overlays) FlushLists();
  DrawRound(false);
}

void ActorListDrawTranslucent() {
  DrawRound(true);
  // This empties the list, so the opaque round must have run before.
  ReleaseListed();
}

TesselObjectClass_Actor_c::TesselObjectClass_Actor_c(int index, ObjectClassRegistrator_c* registry)
    : TesselObjectClass_Mesh_c("actor", index, registry) {
  m_uFlags = kActorClassFlags;
  SceneMeshClassMaskAdd(m_iIndex);
  ActorClassSwitchRounds(true);
}

TesselObjectClass_Actor_c::~TesselObjectClass_Actor_c() {
  ActorClassSwitchRounds(false);
  ReleaseListed();
}

void TesselObjectClass_Actor_c::UpdateArray(double timeStep, SceneObject_c** objects, int count) {
  const uint32_t frame = SceneGetUpdateCounter();
  for (int i = 0; i < count; ++i) {
    auto* actor = dynamic_cast<TesselActor_c*>(objects[i]);
    if (!actor || actor->m_uFrameStamp == frame || (actor->m_uFlags & SCENE_OBJECT_NOT_UPDATED)) continue;
    if (!(actor->m_uFlags & SCENE_OBJECT_NOTIFY_NOW)) continue;
    if (timeStep == 0.0 && !(actor->m_uFlags & SCENE_OBJECT_ALWAYS_UPDATED)) continue;
    actor->AnimatedUpdate(timeStep);
  }
  TesselObjectClass_Mesh_c::UpdateArray(timeStep, objects, count);
}

void TesselObjectClass_Actor_c::DrawArray(int pass, void* view, SceneObject_c** objects, int count) {
  for (int i = 0; i < count; ++i) {
    auto* actor = dynamic_cast<TesselActor_c*>(objects[i]);
    if (!actor || (actor->m_uFlags & SCENE_OBJECT_HIDDEN) || !actor->GetInstance()) continue;
    if (pass == 2) {
      // Further actors are still drawn in their own passes, only not listed.
      if (g_iListed >= kActorListMax) continue;
      actor->AddRef();
      g_apListed[g_iListed++] = actor;
    } else if (static_cast<uint8_t>(actor->m_fOpacity * 255.0f) != 0) {
      // The opacity is cut to a byte: 0.003 gives 0 and is skipped, 0.004 gives 1 and is queued.
      DrawQueueAddMeshInstance(actor->GetInstance(), 0, 0);
    }
  }
}
