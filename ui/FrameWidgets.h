// FrameWidgets.h -- the widget classes that description scripts create by type name, and the
// factory that makes them.
//
// Pictures, buttons, texts, lists and edit fields have headers of their own; the mesh and
// particle widgets, the clipper and the zone are here. The factory can be swapped (tests install their own).
#pragma once
#include <cstdint>

#include "collision/BoundingVolumes.h"
#include "platform/d3dx/D3DXMath.h"
#include "ui/FrameButtons.h"
#include "ui/FrameObject.h"
#include "ui/FramePictures.h"
#include "ui/FrameTextInput.h"
#include "ui/FrameTextList.h"
#include "ui/FrameTextScroll.h"
#include "ui/FrameTextWidgets.h"

class Animation_c;
class MeshInstance_c;
struct Emitter_t;
struct ParticleFileRecord_t;

// A mesh instance shown inside the rectangle, optionally animated and lit: fitted orthographic
// (projection kind 0) or in perspective (kind 2 turned about the box centre and scaled to the
// rectangle, other kinds about the mesh's origin).
class FrameMesh_c : public virtual FrameObject_c {
 public:
  FrameMesh_c() {
    m_uDrawKind = 13;
    m_uColor = 0x00FFFFFF;
    D3DXMatrixIdentity(&m_Projection);
    D3DXMatrixIdentity(&m_View);
  }
  ~FrameMesh_c() override;
  int GetType() override { return FRAME_TYPE_MESH; }
  void LoadResources() override;
  void ReleaseResources() override;
  void BeginDraw() override;
  void EndDraw() override;
  // The layout; nothing (the base included) without an instance.
  void ApplyProperties() override;
  // Draws the instance at once through the normal material path.
  void Update(double dt) override;

  // True when an instance of the name is held (made only while frame loading is enabled).
  bool SetMesh(const char* name);
  // True when an animation of the name is held; one of another skeleton is dropped silently.
  bool SetAnimation(const char* name, bool loop);
  // The mesh's local box under the instance's matrix, divided by w.
  BoundingBox_t ProjectBox() const;
  MeshInstance_c* GetInstance() const { return m_pInstance; }
  Animation_c* GetAnimation() const { return m_pAnimation; }
  // The offset the diffuse texture-coordinate generator ("tgDiffuse") of the mesh's materials gets
  // while this widget draws them: the materials are the mesh's, shared by every widget showing it,
  // so each draw adds its own and takes it off again.
  void SetDiffuseOffset(float u, float v) {
    m_fDiffuseOffsetU = u;
    m_fDiffuseOffsetV = v;
  }
  float m_fDiffuseOffsetU = 0.0f, m_fDiffuseOffsetV = 0.0f;

  bool m_bAnimationFinished = false;
  char m_szAnimation[64] = "";
  D3DXVECTOR4 m_Rotation = {0.0f, 0.0f, 0.0f, 0.0f};
  float m_fDepth = 0.0f;
  float m_fSavedDepth = 0.0f;
  bool m_bLightGiven = false;
  D3DXVECTOR4 m_LightDirection = {0.0f, 0.0f, 1.0f, 1.0f};
  float m_fCenterOffsetX = 0.0f, m_fCenterOffsetY = 0.0f;
  bool m_bCenterProjection = false;
  D3DXMATRIX m_Projection;
  D3DXMATRIX m_View;
  int32_t m_iProjectionKind = 0;
  float m_fFov = 90.0f, m_fNear = 0.1f, m_fFar = 500.0f;
  bool m_bUniform = false;
  bool m_bUseInstanceBox = false;
  uint32_t m_uAmbient = 0;
  char m_szMesh[64] = "";

 private:
  void DeleteAnimation();
  void LayoutOrthographic(D3DXMATRIX& m);
  void LayoutPerspective(D3DXMATRIX& m);
  // Moves the first materials' diffuse generators by the offset, keeping what they held in saved,
  // or (restore) puts that back; the number of materials walked.
  int32_t ApplyDiffuseOffset(float (*saved)[2], int32_t capacity, bool restore);

  MeshInstance_c* m_pInstance = nullptr;
  Animation_c* m_pAnimation = nullptr;
};

// A particle effect run and drawn inside the rectangle. Its system is off until the frame shows
// and steps at most 30 times a second, each time by the frame's own time.
class FrameParticle_c : public virtual FrameObject_c {
 public:
  FrameParticle_c();
  ~FrameParticle_c() override;
  int GetType() override { return FRAME_TYPE_PARTICLE; }
  FrameParticle_c* AsParticle() override { return this; }
  void BeginDraw() override;
  void EndDraw() override;
  // The layout; nothing past the base without an effect.
  void ApplyProperties() override;
  void Update(double dt) override;
  // Hiding the object stops and clears its particles, showing it starts them.
  void SetFlag(uint32_t bits, bool on) override;

  // False (and no effect) for a name no particle file defines.
  bool SetEffect(const char* name);
  // Started with a shown frame, stopped and cleared with a hidden one.
  void SetRunning(bool running);
  Emitter_t* GetSystem() const { return m_pSystem; }
  const BoundingBox_t& GetBox() const { return m_Box; }

  float m_fDepth = 0.0f;
  double m_dStepAccumulator = 0.0;
  D3DXVECTOR4 m_Rotation = {0.0f, 0.0f, 0.0f, 1.0f};
  D3DXVECTOR4 m_Scale = {1.0f, 1.0f, 1.0f, 1.0f};
  char m_szEffect[64] = "";

 private:
  // The box = the effect's box under the matrix, which the system takes as its transform.
  void ApplyTransform(const D3DXMATRIX& m);

  Emitter_t* m_pSystem = nullptr;
  ParticleFileRecord_t* m_pEffect = nullptr;
  BoundingBox_t m_Box;
};

// Draws nothing: the frame clips the one object drawn after it to the clipper's rectangle.
class FrameClipper_c : public virtual FrameObject_c {
 public:
  FrameClipper_c() { m_uDrawKind = 19; }
  int GetType() override { return FRAME_TYPE_CLIPPER; }
};

// Draws nothing: an area hit-tested like a button, whose presses reach the frame by its name.
class FrameZone_c : public virtual FrameObject_c {
 public:
  FrameZone_c() { m_uDrawKind = 20; }
  int GetType() override { return FRAME_TYPE_ZONE; }
};

// Makes an object for a type name ("picture", "button", ...), or null for any other name.
using FrameObjectFactory_t = FrameObject_c* (*)(const char* typeName);
FrameObject_c* FrameDefaultFactory(const char* typeName);
// The factory the description uses; tests swap it.
extern FrameObjectFactory_t g_pfnFrameObjectFactory;
