// hxObjectClasses.cpp -- the registration of the client's game object classes and their drawing.
#include "objects/hxObjectClasses.h"

#include <cstdint>

#include "HXRender/rdrawqueue.h"
#include "HXRender/rmeshdraw.h"
#include "HXWorld/WorldRender.h"
#include "characters/KeyBindings.h"
#include "core/ModuleQrnConfig.h"
#include "objects/ObjectLinks.h"
#include "objects/hxItem.h"
#include "objects/hxContainer.h"
#include "objects/hxDirSign.h"
#include "objects/hxLever.h"
#include "objects/hxMover.h"
#include "scene/CameraInputLinks.h"
#include "scene/MeshInstance.h"
#include "scene/ModuleScene.h"
#include "scene/SceneMeshLinks.h"
#include "scene/SceneObjectClass.h"

// Registers the client's game object classes and queues their meshes for drawing, with a highlight
// word where one is due. Containers, signs, movers and levers share one DrawArray and differ in
// TakeHighlight, which uses up a flag on the object. Items go another way: in the main pass their
// DrawArray only collects them in a global list, and two world callbacks then draw the opaque ones
// and the translucent ones. The opaque callback has to come first, because the translucent one
// empties the list.
bool HighlightKeyDown() { return GameActionIsDown(GA_HIGHLIGHT); }

void hxObjectClass_Mesh_c::DrawArray(int pass, void* view, SceneObject_c** objects, int count) {
  // TakeHighlight clears the flag it reads, so it is called in the main pass alone; another pass
  // running earlier would use the highlight up before it showed.
  if (pass != kObjectMainPass) {
    SceneObjectClass_Mesh_c::DrawArray(pass, view, objects, count);
    return;
  }
  const bool keyDown = HighlightKeyDown();
  for (int i = 0; i < count; ++i) {
    auto* mesh = dynamic_cast<SceneStaticMesh_c*>(objects[i]);
    // A hidden object is skipped before its flag is taken, so a highlight set on it waits for the
    // next main pass that draws it.
    if (!mesh || (mesh->m_uFlags & SCENE_OBJECT_HIDDEN) || !mesh->GetInstance()) continue;
    if (g_SceneMeshLinks.m_pfnApplyLights) g_SceneMeshLinks.m_pfnApplyLights(mesh);
    DrawQueueAddMeshInstance(mesh->GetInstance(), TakeHighlight(mesh, keyDown), 0);
  }
}

namespace {

// The word of a highlight that shows, which is then cleared.
uint32_t Take(bool& highlight, uint32_t word) {
  const bool shown = highlight;
  // Clearing on reading makes a highlight last for one draw; to keep an object lit, the flag must
  // be set again before each main pass.
  highlight = false;
  return shown ? word : 0;
}

}  // namespace

uint32_t hxObjectClass_Container_c::TakeHighlight(SceneStaticMesh_c* object, bool keyDown) {
  auto* container = dynamic_cast<hxContainer_c*>(object);
  if (!container) return 0;
  // While the key is down this overwrites a flag set elsewhere, so a container in another state
  // goes unlit. With the key up, the flag is taken as it was left.
  if (keyDown) container->m_bHighlight = container->m_iState == CONTAINER_INTACT;
  return Take(container->m_bHighlight, kDrawHighlightContainer);
}

uint32_t hxObjectClass_DirSign_c::TakeHighlight(SceneStaticMesh_c* object, bool keyDown) {
  auto* sign = dynamic_cast<hxDirSign_c*>(object);
  if (!sign) return 0;
  if (keyDown) sign->m_bHighlight = true;
  return Take(sign->m_bHighlight, kDrawHighlightSign);
}

uint32_t hxObjectClass_Mover_c::TakeHighlight(SceneStaticMesh_c* object, bool keyDown) {
  auto* mover = dynamic_cast<hxMover_c*>(object);
  if (!mover) return 0;
  // Only a mover with a click event lights up under the key, since Click does nothing for one
  // without.
  if (keyDown) mover->m_bHighlight = !mover->m_szClickEvent.IsEmpty();
  return Take(mover->m_bHighlight, kDrawHighlightContainer);
}

uint32_t hxObjectClass_Lever_c::TakeHighlight(SceneStaticMesh_c* object, bool keyDown) {
  auto* lever = dynamic_cast<hxLever_c*>(object);
  if (!lever) return 0;
  if (keyDown) lever->m_bHighlight = true;
  return Take(lever->m_bHighlight, kDrawHighlightLever);
}

namespace {

// Each of the first g_iItemPass entries holds a reference, which ReleaseItemPass gives back.
hxItem_c* g_apItemPass[kItemPassMax];
int g_iItemPass = 0;

void DrawItemRound(bool translucent) {
  for (int i = 0; i < g_iItemPass; ++i) {
    hxItem_c* item = g_apItemPass[i];
    // The two rounds split the list by opacity: 1.0 is drawn in the opaque round, 0.4 in the
    // translucent one. The instance is tested again because drawing happens some time after
    // collecting.
    if ((item->m_fOpacity < 1.0f) != translucent || !item->GetInstance()) continue;
    if (g_SceneMeshLinks.m_pfnApplyLights) g_SceneMeshLinks.m_pfnApplyLights(item);
    DrawQueueAddMeshInstance(item->GetInstance(), item->m_bItemHighlight ? kDrawHighlightItem : 0, 0);
  }
}

void FlushFirstList() {
  MeshDrawBegin();
  DrawQueueFlushFirstList();
  MeshDrawEnd();
  // Emptying the list after the flush keeps these items from being drawn again by a later one.
  DrawQueueClearFirstList();
}

void ReleaseItemPass() {
  for (int i = 0; i < g_iItemPass; ++i) {
    // The flag is cleared only here, after both rounds, because either of them may need it.
    g_apItemPass[i]->m_bItemHighlight = false;
    g_apItemPass[i]->Release();
    g_apItemPass[i] = nullptr;
  }
  g_iItemPass = 0;
}

}  // namespace

void ItemPassDrawOpaque() {
  // The scene's own opaque list is drawn by now: the list holds the items alone.
  DrawQueueClearFirstList();
  DrawItemRound(false);
  FlushFirstList();
}

void ItemPassDrawTranslucent() {
  // Blended with the scene's blended list, drawn after it.
  DrawItemRound(true);
  // The list must be empty before items are collected again, or it would fill up to kItemPassMax
  // and new ones would be left out.
  ReleaseItemPass();
}

int ItemPassCount() { return g_iItemPass; }

hxObjectClass_Item_c::hxObjectClass_Item_c(const char* name, int index, ObjectClassRegistrator_c* registry)
    : SceneObjectClass_Mesh_c(name, index, registry) {
  // Both callbacks are removed before they are added, so building the class again leaves each
  // registered once, with the opaque round ahead of the translucent one.
  g_WorldOpaqueDoneCallbacks.Unregister(ItemPassDrawOpaque);
  g_WorldOpaqueDoneCallbacks.Unregister(ItemPassDrawTranslucent);
  g_WorldOpaqueDoneCallbacks.Add(ItemPassDrawOpaque);
  g_WorldOpaqueDoneCallbacks.Add(ItemPassDrawTranslucent);
}

hxObjectClass_Item_c::~hxObjectClass_Item_c() {
  g_WorldOpaqueDoneCallbacks.Unregister(ItemPassDrawOpaque);
  g_WorldOpaqueDoneCallbacks.Unregister(ItemPassDrawTranslucent);
  // Gives back the items that were collected but not yet drawn.
  ReleaseItemPass();
}

void hxObjectClass_Item_c::DrawArray(int pass, void* view, SceneObject_c** objects, int count) {
  const bool lit = HighlightKeyDown() || g_EngineSettings.m_bClAlwaysSeeItems;
  for (int i = 0; i < count; ++i) {
    auto* item = dynamic_cast<hxItem_c*>(objects[i]);
    if (!item || (item->m_uFlags & SCENE_OBJECT_HIDDEN) || !item->GetInstance()) continue;
    // Other passes queue the mesh at once and without a highlight; collecting here too would put
    // the item in the list twice.
    if (pass != kObjectMainPass) {
      DrawQueueAddMeshInstance(item->GetInstance(), 0, 0);
      continue;
    }
    const bool ground = item->m_iOwnerId == -1;
    if (lit || item->m_bItemHighlight) {
      // The label comes before the limit below, so an item left out of the drawing list still
      // shows its name.
      if (ground) ObjectShowItemLabel(item);
      // Under the key or the setting only items without an owner light up, and an owned one loses
      // its flag. Otherwise a flag set elsewhere stays as it is.
      if (lit) item->m_bItemHighlight = ground;
    }
    // Further items are left out of this frame's passes.
    if (g_iItemPass >= kItemPassMax) continue;
    // The item is drawn later, from the callbacks, so the reference keeps it alive if its other
    // holders let go in between.
    item->AddRef();
    g_apItemPass[g_iItemPass++] = item;
  }
}

namespace {

enum ClassKind_e { KIND_SPOTLIT, KIND_ITEM, KIND_MESH, KIND_CONTAINER, KIND_DIRSIGN, KIND_MOVER, KIND_LEVER };

SceneObjectClass_c* MakeClass(ClassKind_e kind, const char* name, ObjectClassRegistrator_c* registry) {
  const int index = registry->NextIndex();
  switch (kind) {
    case KIND_SPOTLIT: return new SceneSpotlitClass_c(name, index, registry);
    case KIND_ITEM: return new hxObjectClass_Item_c(name, index, registry);
    case KIND_MESH: return new SceneObjectClass_Mesh_c(name, index, registry);
    case KIND_CONTAINER: return new hxObjectClass_Container_c(name, index, registry);
    case KIND_DIRSIGN: return new hxObjectClass_DirSign_c(name, index, registry);
    case KIND_MOVER: return new hxObjectClass_Mover_c(name, index, registry);
    case KIND_LEVER: return new hxObjectClass_Lever_c(name, index, registry);
  }
  return nullptr;
}

}  // namespace

void RegisterGameObjectClasses() {
  ObjectClassRegistrator_c* registry = &g_SceneObjectClasses;
  struct Class_t {
    const char* m_pszName;
    uint32_t m_uFlags;
    ClassKind_e m_eKind;
  };
  static constexpr Class_t kClasses[] = {
      {"hx_projectile", 9, KIND_SPOTLIT},        {"hx_stuntman", 41, KIND_SPOTLIT},
      {"hx_attachedcast", 0x2108, KIND_SPOTLIT}, {"hx_item", 0x263, KIND_ITEM},
      {"hx_container", 0x269, KIND_CONTAINER},   {"hx_dirsign", 0x263, KIND_DIRSIGN},
      {"hx_mover", 0x26B, KIND_MOVER},           {"hx_lever", 0x263, KIND_LEVER},
  };
  // Indices are handed out in table order, so moving an entry changes the index its class gets.
  for (const Class_t& c : kClasses) {
    SceneObjectClass_c* objectClass = MakeClass(c.m_eKind, c.m_pszName, registry);
    // The classes' own constructors add bits of their own: the word stands as given.
    objectClass->m_uFlags = c.m_uFlags;
    // The spotlit classes are kept out of the mesh class mask; the other kinds join it by their
    // index.
    if (c.m_eKind != KIND_SPOTLIT) SceneMeshClassMaskAdd(objectClass->m_iIndex);
  }
}
