// FramePictures.h -- the textured elements of a frame: pictures with texture coordinates,
// visible ranges and rotation, videos, tiled, scrolling and multi-set pictures, and filled
// rectangles in the object's colour.
//
// A picture holds one reference on its texture (the render's texture cache owns the texture)
// from its load to its ReleaseResources or its end. Pictures draw as quads through the render's
// immediate drawing under the interface's projection; consecutive pictures of one draw kind,
// texture and blend states go into one triangle list. Main thread only.
#pragma once
#include <cstdint>

#include "ui/FrameObject.h"

class RenderTextureObject_c;

struct FrameTexcoordSet_t {
  float m_fLeft, m_fTop, m_fRight, m_fBottom;
  char m_szTexture[64];
  char m_szName[32];
};

class FramePicture_c : public virtual FrameObject_c {
 public:
  FramePicture_c() { m_uDrawKind = 1; }
  ~FramePicture_c() override;
  int GetType() override { return FRAME_TYPE_PICTURE; }
  void LoadResources() override;
  void ReleaseResources() override;
  void PrepareDraw(FrameObject_c* previous) override;
  void BeginDraw() override;
  void EndDraw() override;
  void Update(double dt) override;

  // Keeps the name (63 characters) and, while frame loading is enabled, loads its texture; true
  // when a texture is held. The same name with a texture held changes nothing.
  bool SetTextureName(const char* name);
  // Holds the given texture (null allowed) in place of the loaded one.
  bool SetTexture(RenderTextureObject_c* texture);
  RenderTextureObject_c* GetTexture() const { return m_pTexture; }
  void SetAngle(float radians) { m_fAngle = radians; }
  // The horizontal and vertical shares of the rectangle and texture drawn, each within 0..1.
  void SetVisibleRange(float left, float right);
  void SetVerticalRange(float top, float bottom);

  RenderTextureObject_c* m_pTexture = nullptr;
  char m_szTexture[64] = "";
  float m_fTu0 = 0.0f, m_fTv0 = 0.0f, m_fTu1 = 1.0f, m_fTv1 = 1.0f;
  float m_fTop = 0.0f, m_fBottom = 1.0f;
  float m_fLeft = 0.0f, m_fRight = 1.0f;
  float m_fAngle = 0.0f;
  bool m_bRotOffset = false;
  float m_fRotOffsetX = 0.0f, m_fRotOffsetY = 0.0f;
  bool m_bFitRotation = true;

 protected:
  // The object update, then the quad of the visible ranges of these texture coordinates.
  void DrawPicture(double dt, float tu0, float tv0, float tu1, float tv1);
  // Opens a triangle list with the texture and blend states unless the previous object is a
  // picture of this one's kind, texture and blend states.
  void ContinueOrOpenList(FrameObject_c* previous);
};

// The two triangles of a picture's drawn rectangle under its rotation, fit and aspect rules, in
// the current colour, into the open list (exposed for tests of the transform).
void FramePictureQuad(const FramePicture_c& picture, float x0, float y0, float x1, float y1, float tu0,
                      float tv0, float tu1, float tv1);

// Opens a drawing section for untextured interface drawing (filled rectangles, the edit field's
// caret): the interface's projection, no culling, every pixel passing the alpha and depth tests,
// no depth writes.
void FrameBeginFlatDraw();

class FrameVideo_c : public virtual FramePicture_c {
 public:
  FrameVideo_c() { m_uDrawKind = 17; }
  void Resume() override;
  void Pause() override;
  // The looping of a video texture; the picture's opacity is not touched.
  void ApplyProperties() override;
  bool m_bCycled = false;
};

class FrameTiledPicture_c : public virtual FramePicture_c {
 public:
  FrameTiledPicture_c() { m_uDrawKind = 11; }
  void PrepareDraw(FrameObject_c* previous) override { FrameObject_c::PrepareDraw(previous); }
  void EndDraw() override;
  // Draws the tiles from the offsets across the rectangle, at most kMaxTiles of them; values that
  // are not finite draw nothing.
  void Update(double dt) override;
  // More tiles than a screen can show apart: a damaged description asks for billions.
  static constexpr int32_t kMaxTiles = 4096;
  float m_fTileScaleX = 1.0f, m_fTileScaleY = 1.0f, m_fTileOffsetX = 0.0f, m_fTileOffsetY = 0.0f;
  float m_fTexSizeX = 1.0f, m_fTexSizeY = 1.0f;
  uint8_t m_bTilesWarned = 0;
};

class FrameScrollingPicture_c : public virtual FramePicture_c {
 public:
  FrameScrollingPicture_c() { m_uDrawKind = 10; }
  // Starts the scroll from the picture's texture coordinates once a texture is held.
  void ApplyProperties() override;
  void Update(double dt) override;
  float m_fCurTu0 = 0.0f, m_fCurTv0 = 0.0f, m_fCurTu1 = 0.0f, m_fCurTv1 = 0.0f;
  float m_fSpeedU = 0.0f, m_fSpeedV = 0.0f;
};

class FrameMultiPicture_c : public virtual FramePicture_c {
 public:
  FrameMultiPicture_c() { m_uDrawKind = 12; }
  ~FrameMultiPicture_c() override;
  // Appends a set; the array starts at 16 sets and doubles.
  void AddTexcoords(const FrameTexcoordSet_t& set);
  // The first set of the name (none: no change), or the set of an index within the sets, becomes
  // current: its texture and coordinates.
  void SelectTexcoords(const char* name);
  void SetTexcoordsIndex(int index);
  FrameTexcoordSet_t* m_pSets = nullptr;
  int32_t m_iCapacity = 0;
  int32_t m_iCount = 0;
  int32_t m_iCurrent = 0;
};

class FrameFilledRect_c : public virtual FrameObject_c {
 public:
  FrameFilledRect_c() { m_uDrawKind = 18; }
  int GetType() override { return FRAME_TYPE_PICTURE; }
  void PrepareDraw(FrameObject_c* previous) override;
  void BeginDraw() override;
  void EndDraw() override;
  void Update(double dt) override;
};
