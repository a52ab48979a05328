// hxObjectClasses.h -- the client's game object classes: the scene classes of projectiles,
// stunts, attached effects, items, containers, direction signs, movers and levers.
//
// The game's misc module registers them once the world's own classes are in, each taking the
// next index of the scene's class registry; the world module's stop deletes them with the rest.
// The mesh classes update their objects as the scene's mesh class does; in the main pass they
// draw each object lit up while the "highlight" key is held or the controls point at it. Main
// thread only.
#pragma once
#include <cstdint>

#include "scene/SceneMeshObject.h"

// The scene pass whose drawing shows highlights (the others draw every object plain).
constexpr int kObjectMainPass = 2;
// The draw words of lit-up objects: the highlight mode with its colour.
constexpr uint32_t kDrawHighlightSign = 0x1204030;
constexpr uint32_t kDrawHighlightContainer = 0x1202040;  // containers and movers
constexpr uint32_t kDrawHighlightLever = 0x12040FF;
constexpr uint32_t kDrawHighlightItem = 0x14040FF;

// Whether the "highlight" game action key is held.
bool HighlightKeyDown();

// A mesh class of the game's objects: in the main pass each object not hidden is lit and queued
// with the word its highlight gives, which also clears the highlight for the next frame; other
// passes queue it plain.
class hxObjectClass_Mesh_c : public SceneObjectClass_Mesh_c {
 public:
  using SceneObjectClass_Mesh_c::SceneObjectClass_Mesh_c;
  void DrawArray(int pass, void* view, SceneObject_c** objects, int count) override;

 protected:
  // The object's draw word in the main pass, the key held or not; 0 draws it plain.
  virtual uint32_t TakeHighlight(SceneStaticMesh_c* object, bool keyDown) { return 0; }
};

// "hx_container": intact containers light up while the key is held.
class hxObjectClass_Container_c : public hxObjectClass_Mesh_c {
 public:
  using hxObjectClass_Mesh_c::hxObjectClass_Mesh_c;

 protected:
  uint32_t TakeHighlight(SceneStaticMesh_c* object, bool keyDown) override;
};

// "hx_dirsign": a sign lights up while the key is held or the controls point at it.
class hxObjectClass_DirSign_c : public hxObjectClass_Mesh_c {
 public:
  using hxObjectClass_Mesh_c::hxObjectClass_Mesh_c;

 protected:
  uint32_t TakeHighlight(SceneStaticMesh_c* object, bool keyDown) override;
};

// "hx_mover": movers with a click event light up while the key is held.
class hxObjectClass_Mover_c : public hxObjectClass_Mesh_c {
 public:
  using hxObjectClass_Mesh_c::hxObjectClass_Mesh_c;

 protected:
  uint32_t TakeHighlight(SceneStaticMesh_c* object, bool keyDown) override;
};

// "hx_lever": every lever lights up while the key is held.
class hxObjectClass_Lever_c : public hxObjectClass_Mesh_c {
 public:
  using hxObjectClass_Mesh_c::hxObjectClass_Mesh_c;

 protected:
  uint32_t TakeHighlight(SceneStaticMesh_c* object, bool keyDown) override;
};

// The items the item passes of one frame draw at most.
constexpr int kItemPassMax = 256;

// "hx_item": the main pass collects the items in view (lighting up ground items while the key is
// held or the option keeps them lit, naming on the play screen each lit or pointed-at ground item)
// and the two item passes, which the class puts on the world's list of passes after the opaque
// scene, draw them: the opaque items first, then the translucent ones, after which the frame's
// highlights are cleared and the items let go. Other passes draw them plain.
class hxObjectClass_Item_c : public SceneObjectClass_Mesh_c {
 public:
  hxObjectClass_Item_c(const char* name, int index, ObjectClassRegistrator_c* registry);
  // Its passes leave the list; the collected items are let go.
  ~hxObjectClass_Item_c() override;
  void DrawArray(int pass, void* view, SceneObject_c** objects, int count) override;
};

// The item passes: the collected items of opacity 1, then those below it.
void ItemPassDrawOpaque();
void ItemPassDrawTranslucent();
// The items collected for this frame's passes.
int ItemPassCount();

// "hx_projectile", "hx_stuntman" and "hx_attachedcast" (drawable classes), then "hx_item",
// "hx_container", "hx_dirsign", "hx_mover" and "hx_lever" (mesh classes, entered in the
// mesh-class mask), in that order, each with its flags word as given.
void RegisterGameObjectClasses();
