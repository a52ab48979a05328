// FrameWidgets.h -- the widget classes that description scripts create by type name, and the
// factory that makes them.
//
// Pictures, buttons, texts, lists and edit fields have headers of their own; the mesh and
// particle widgets (their fields as the description sets them; they draw nothing yet), the
// clipper and the zone are here. The factory can be swapped (tests install their own).
#pragma once
#include <cstdint>

#include "platform/d3dx/D3DXMath.h"
#include "ui/FrameButtons.h"
#include "ui/FrameObject.h"
#include "ui/FramePictures.h"
#include "ui/FrameTextInput.h"
#include "ui/FrameTextList.h"
#include "ui/FrameTextScroll.h"
#include "ui/FrameTextWidgets.h"

class FrameMesh_c : public virtual FrameObject_c {
 public:
  FrameMesh_c() {
    m_uDrawKind = 13;
    m_uColor = 0x00FFFFFF;
  }
  int GetType() override { return FRAME_TYPE_MESH; }
  char m_szAnimation[64] = "";
  D3DXVECTOR4 m_Rotation = {0.0f, 0.0f, 0.0f, 0.0f};
  float m_fDepth = 0.0f;
  float m_fSavedDepth = 0.0f;
  bool m_bLightGiven = false;
  D3DXVECTOR4 m_LightDirection = {0.0f, 0.0f, 1.0f, 1.0f};
  float m_fCenterOffsetX = 0.0f, m_fCenterOffsetY = 0.0f;
  bool m_bCenterProjection = false;
  int32_t m_iProjectionKind = 0;
  float m_fFov = 90.0f, m_fNear = 0.1f, m_fFar = 500.0f;
  bool m_bUniform = false;
  bool m_bUseInstanceBox = false;
  uint32_t m_uAmbient = 0;
  char m_szMesh[64] = "";
};

class FrameParticle_c : public virtual FrameObject_c {
 public:
  FrameParticle_c() { m_uDrawKind = 15; }
  int GetType() override { return FRAME_TYPE_PARTICLE; }
  FrameParticle_c* AsParticle() override { return this; }
  // Started with a shown frame, stopped with a hidden one.
  void SetRunning(bool running) { m_bRunning = running; }
  float m_fDepth = 0.0f;
  D3DXVECTOR4 m_Rotation = {0.0f, 0.0f, 0.0f, 1.0f};
  D3DXVECTOR4 m_Scale = {1.0f, 1.0f, 1.0f, 1.0f};
  char m_szEffect[64] = "";
  bool m_bRunning = false;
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
