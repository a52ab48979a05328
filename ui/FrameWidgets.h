// FrameWidgets.h -- the widget classes that description scripts create by type name: their
// bases, drawing family, draw kind and the properties the description commands set.
//
// These are the classes as the description language sees them; how each one draws itself and
// answers input is the widgets' own work, still to come: until then they draw nothing and take
// the base object's input. The factory that makes them can be swapped (tests install their own).
#pragma once
#include <cstdint>

#include "platform/d3dx/D3DXMath.h"
#include "ui/FrameObject.h"

struct FrameTriggerState_t {
  char m_szText[128];
};

struct FrameListLine_t {
  char m_szText[1024];
};

struct FrameTexcoordSet_t {
  float m_fLeft, m_fTop, m_fRight, m_fBottom;
  char m_szTexture[64];
  char m_szName[32];
};

class FramePicture_c : public virtual FrameObject_c {
 public:
  FramePicture_c() { m_uDrawKind = 1; }
  int GetType() override { return FRAME_TYPE_PICTURE; }
  char m_szTexture[64] = "";
  float m_fTu0 = 0.0f, m_fTv0 = 0.0f, m_fTu1 = 1.0f, m_fTv1 = 1.0f;
  float m_fTop = 0.0f, m_fBottom = 1.0f;
  float m_fLeft = 0.0f, m_fRight = 1.0f;
  float m_fAngle = 0.0f;
  bool m_bFitRotation = false;
  bool m_bRotOffset = false;
  float m_fRotOffsetX = 0.0f, m_fRotOffsetY = 0.0f;
};

class FrameVideo_c : public virtual FramePicture_c {
 public:
  FrameVideo_c() { m_uDrawKind = 17; }
  bool m_bCycled = false;
};

class FrameTiledPicture_c : public virtual FramePicture_c {
 public:
  FrameTiledPicture_c() { m_uDrawKind = 11; }
  float m_fTileScaleX = 1.0f, m_fTileScaleY = 1.0f, m_fTileOffsetX = 0.0f, m_fTileOffsetY = 0.0f;
  float m_fTexSizeX = 0.0f, m_fTexSizeY = 0.0f;
};

class FrameMultiPicture_c : public virtual FramePicture_c {
 public:
  FrameMultiPicture_c() { m_uDrawKind = 12; }
  ~FrameMultiPicture_c() override;
  // Appends a set; the array starts at 16 sets and doubles.
  void AddTexcoords(const FrameTexcoordSet_t& set);
  // Selects a set by index (out of range: none).
  void SelectTexcoords(int index) { m_iCurrent = index; }
  FrameTexcoordSet_t* m_pSets = nullptr;
  int32_t m_iCapacity = 0;
  int32_t m_iCount = 0;
  int32_t m_iCurrent = 0;
};

class FrameScrollingPicture_c : public virtual FramePicture_c {
 public:
  FrameScrollingPicture_c() { m_uDrawKind = 10; }
  float m_fSpeedU = 0.0f, m_fSpeedV = 0.0f;
};

class FrameFilledRect_c : public virtual FrameObject_c {
 public:
  FrameFilledRect_c() { m_uDrawKind = 18; }
  int GetType() override { return FRAME_TYPE_PICTURE; }
};

class FrameButton_c : public virtual FramePicture_c {
 public:
  FrameButton_c() {
    m_uDrawKind = 9;
    m_uFlags |= FRAME_FADING;
  }
  char m_szOverTexture[64] = "";
  float m_fOverTu0 = 0.0f, m_fOverTv0 = 0.0f, m_fOverTu1 = 1.0f, m_fOverTv1 = 1.0f;
};

class FrameCheckBox_c : public virtual FrameButton_c {
 public:
  FrameCheckBox_c() {
    m_uDrawKind = 14;
    m_uFlags &= ~FRAME_FADING;
  }
  bool m_bChecked = false;
};

class FrameSlider_c : public virtual FrameButton_c {
 public:
  FrameSlider_c() {
    m_uDrawKind = 6;
    m_uFlags &= ~FRAME_FADING;
  }
  float m_fMinimum = 0.0f, m_fMaximum = 1.0f, m_fMargin = 0.0f;
  bool m_bVertical = false;
  float m_fThumbW = 0.0f, m_fThumbH = 0.0f;
};

class FrameText_c : public virtual FrameObject_c {
 public:
  FrameText_c() { m_uDrawKind = 2; }
  int GetType() override { return FRAME_TYPE_TEXT; }
  // Null empties the text; 1023 characters are kept.
  virtual void SetText(const char* text);
  // A tech name between dollar signs is looked up in the frame's texts (true when found); any
  // other name becomes the text itself (false).
  virtual bool SetTextTechName(const char* frameName, const char* techName);
  virtual const char* GetText() { return m_szText; }
  char m_szText[1024] = "";
  char m_szFont[32] = "";
  float m_fKerning = 0.0f, m_fLineSpacing = 0.0f;
  uint32_t m_uJustification = 0;
};

class FrameMenuText_c : public virtual FrameText_c {
 public:
  FrameMenuText_c() { m_uDrawKind = 4; }
  char m_szMenuFont[32] = "";
  uint32_t m_uMenuColor = 0xFFFFFFFF;
};

class FrameTextTrigger_c : public virtual FrameMenuText_c {
 public:
  FrameTextTrigger_c() { m_uDrawKind = 5; }
  virtual void SetHeaderTechName(const char* frameName, const char* techName);
  virtual void AddStateTechName(const char* frameName, const char* techName);
  ~FrameTextTrigger_c() override;
  FrameTriggerState_t* m_pStates = nullptr;
  int32_t m_iCapacity = 0;
  int32_t m_iCount = 0;
  int32_t m_iCurrentState = 0;
  char m_szHeader[128] = "";
  int32_t m_iStateLimit = -1;
};

class FrameTextScroll_c : public virtual FrameText_c {
 public:
  FrameTextScroll_c() { m_uDrawKind = 3; }
  float m_fSpeedX = 0.0f, m_fSpeedY = 0.0f, m_fStartX = 0.0f, m_fStartY = 0.0f;
};

class FrameTextList_c : public virtual FrameMenuText_c {
 public:
  FrameTextList_c() { m_uDrawKind = 7; }
  ~FrameTextList_c() override;
  virtual void AddStringTechName(const char* frameName, const char* techName);
  FrameListLine_t* m_pLines = nullptr;
  int32_t m_iCapacity = 0;
  int32_t m_iCount = 0;
  int32_t m_iVisibleLines = 0;
  float m_fInterval = 0.0f;
  uint32_t m_uSelectedColor = 0xFFFFFFFF;
  uint32_t m_uListFlags = 0;
};

class FrameTextInput_c : public virtual FrameText_c {
 public:
  FrameTextInput_c() { m_uDrawKind = 8; }
  int32_t m_iMaxChars = 0;
  uint32_t m_uInputFlags = 0;
  uint32_t m_uCursorColor = 0xFFFFFFFF;
};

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

class FrameClipper_c : public virtual FrameObject_c {
 public:
  FrameClipper_c() { m_uDrawKind = 19; }
  int GetType() override { return FRAME_TYPE_CLIPPER; }
};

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
