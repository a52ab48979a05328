// rmeshdraw.h -- mesh drawing: binding a mesh instance's buffers and format, the per-draw
// constants of its lights and bone palettes, one indexed draw per fragment and material pass.
//
// Design: the draw queue sorts fragments of many instances and calls the fragment-level
// operations itself (bind an instance, apply a material pass, draw the fragment); the particle
// renderer draws whole instances at once with MeshDrawInstanceNow, which runs the opaque, the
// alpha-material and the fading passes in that order. Three shared materials serve the shadow
// map, the depth pass and flat-colour drawing. An instance's lights are uploaded at its first
// drawn fragment of a section; bones at every fragment, from the fragment's own palette. Main
// thread only, between MeshDrawBegin and MeshDrawEnd.
#pragma once
#include <cstdint>

#include "HXRender/RenderMesh.h"

class FXMaterial_c;
struct FXApplyParams_t;

// The three shared materials, by their use.
enum MeshDrawMaterial_e {
  MESHDRAW_SHADOW = 0,  // kind 17
  MESHDRAW_DEPTH = 1,   // kind 3
  MESHDRAW_SOLID = 2,   // kind 18
};

// Creates the three materials (a repeated call releases the previous ones first).
void MeshDrawInit();
// Releases them; RenderShutdown calls it before the final release of all render objects.
void MeshDrawShutdown();
// The shared material, or null.
FXMaterial_c* MeshDrawGetMaterial(int which);

// A section of mesh drawing: blending and alpha-test states, filtered and wrapped stages 0-3,
// stage 0 texture times diffuse, BeginScene ... EndScene.
void MeshDrawBegin();
void MeshDrawEnd();
// Index and vertex buffers, the vertex format of the first fragment and the object constants.
void MeshBindInstance(RenderMeshInstance_c* instance, bool shadowPass);
// Lights, bones and the indexed draw of one fragment; the caller applied the material pass.
void MeshDrawFragment(RenderMeshInstance_c* instance, const MeshFragment_t& fragment);
// The instance's shadow-casting fragments with the shared shadow material.
void MeshDrawShadowCasters(RenderMeshInstance_c* instance);
// Every fragment of a bound instance with its own material (or the shadow casters when it was
// bound for the shadow pass).
void MeshDrawInstance(RenderMeshInstance_c* instance);
// The global constants and draw set-up, then bind and draw the instance.
void MeshDrawInstanceNow(RenderMeshInstance_c* instance, bool shadowPass);

// (red, green, blue, 255) of the instance colour times 1/255, or times the scene colour scale for
// meshes whose colour follows it.
void MeshInstanceColourFactors(const RenderMeshInstance_c* instance, float* factors);
// (0.3 red + 0.59 green + 0.11 blue) / 255 of a packed colour.
float ColourLuminance(uint32_t color);
// The draw's shader key for a fragment: the material's key, with a skinned mesh's bits 0-2 taken
// from the fragment.
uint32_t MeshFragmentShaderKey(const FXMaterial_c* material, const RenderMeshInstance_c* instance,
                               const MeshFragment_t& fragment);
// Whether the instance is bound for the shadow pass.
bool MeshDrawIsShadowPass();
