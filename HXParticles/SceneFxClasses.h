// SceneFxClasses.h -- the two object classes through which the world draws scene effects: "hx_scenefx"
// (the effects themselves: it only turns billboard meshes to the camera) and "sfxmesh" (the effects'
// meshes, drawn at once or, in the main pass, deferred to the two callbacks that the world view
// runs after its opaque meshes: opaque ones first, then the blended ones).
#pragma once
#include "core/Callbacker.h"
#include "scene/SceneMeshObject.h"
#include "scene/SceneObjectClass.h"

class hxObjectClass_SceneFxTemplate_c : public SceneSpotlitClass_c {
 public:
  hxObjectClass_SceneFxTemplate_c(int index, ObjectClassRegistrator_c* registry);
  void DrawArray(int pass, void* view, SceneObject_c** objects, int count) override;
};

class hxObjectClass_SceneFxMesh_c : public SceneObjectClass_Mesh_c {
 public:
  // Puts the two deferred-draw callbacks on the list that g_pFxMeshDrawnCallbacks names.
  hxObjectClass_SceneFxMesh_c(int index, ObjectClassRegistrator_c* registry);
  ~hxObjectClass_SceneFxMesh_c() override;
  void DrawArray(int pass, void* view, SceneObject_c** objects, int count) override;
};

constexpr int kFxDeferredMeshes = 512;

// The world view's list of callbacks run after its opaque meshes; the world layer names it before
// the effects start (null: the deferred meshes are never drawn, and are let go each frame anyway).
extern Callbacker_T<void>* g_pFxMeshDrawnCallbacks;
// Draws the deferred meshes of one kind: blended (opacity below 1.0) or opaque; the blended call
// then lets every deferred mesh go.
void FxMeshDrawDeferred(bool blended);
int FxMeshDeferredCount();
