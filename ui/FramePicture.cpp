// FramePicture.cpp -- the picture: its texture, visible ranges, the rotated quad and batching.
#include "ui/FramePictures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "HXRender/rdraw.h"
#include "HXRender/rmode_texload.h"
#include "HXRender/rmode_textures.h"
#include "platform/d3dx/D3DXMath.h"
#include "ui/FrameEngine.h"

namespace {
// The single-precision 4/3 of the aspect correction.
constexpr float kAspect = 1.3333334f;

float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

// The factor acts after those already in the matrix, so the calls below read in the order they
// take effect.
void Append(D3DXMATRIX* m, const D3DXMATRIX& factor) { D3DXMatrixMultiply(m, m, &factor); }

void Translate(D3DXMATRIX* m, float x, float y) {
  D3DXMATRIX t;
  D3DXMatrixTranslation(&t, x, y, 0.0f);
  Append(m, t);
}

void Scale(D3DXMATRIX* m, float x, float y) {
  D3DXMATRIX s;
  D3DXMatrixScaling(&s, x, y, 1.0f);
  Append(m, s);
}

// Reads only the x and y terms, which is enough for the shifts, scales and Z turns built here.
void Transform(const D3DXMATRIX& m, float x, float y, float* outX, float* outY) {
  *outX = m._11 * x + m._21 * y + m._41;
  *outY = m._12 * x + m._22 * y + m._42;
}

void Vertex(const D3DXMATRIX& m, float x, float y, float u, float v) {
  float tx, ty;
  Transform(m, x, y, &tx, &ty);
  DrawTexCoord(u, v);
  DrawVertex3(tx, ty, 0.0f);
}
}  // namespace

// Turns and draws the given part of a picture. The pivot comes from the whole rectangle, not from
// x0..y1, so a partly visible picture turns as if it were complete. The caller must have a
// triangle list open.
void FramePictureQuad(const FramePicture_c& p, float x0, float y0, float x1, float y1, float tu0, float tv0,
                      float tu1, float tv1) {
  float cx = p.m_fX0 + p.m_fW * 0.5f, cy = p.m_fY0 + p.m_fH * 0.5f;
  if (p.m_bRotOffset && !p.m_bFitRotation) {
    cx += p.m_fRotOffsetX;
    cy += p.m_fRotOffsetY;
  }
  D3DXMATRIX m;
  D3DXMatrixIdentity(&m);
  // Stretches y by 4/3 about the point lying the offset back from the pivot, which is the
  // rectangle's centre when the pivot was moved. With an offset of 0.1, y = 0.2 becomes 0.3 * 4/3
  // - 0.1 = 0.3.
  auto aspect = [&]() {
    Translate(&m, p.m_fRotOffsetX, p.m_fRotOffsetY);
    Scale(&m, 1.0f, kAspect);
    Translate(&m, -p.m_fRotOffsetX, -p.m_fRotOffsetY);
  };
  // An unrotated picture still gets the stretch unless it is fitted; a fitted one keeps its
  // corners as given.
  if (p.m_fAngle == 0.0f) {
    if (!p.m_bFitRotation) {
      Translate(&m, -cx, -cy);
      aspect();
      Translate(&m, cx, cy);
    }
  } else {
    Translate(&m, -cx, -cy);
    D3DXMATRIX r;
    D3DXMatrixRotationZ(&r, p.m_fAngle);
    Append(&m, r);
    if (!p.m_bFitRotation) {
      aspect();
    } else {
      // Scales the turned quad until its bounding box has the original size. A 0.4 by 0.2
      // rectangle after a quarter turn measures 0.2 by 0.4, so the scales are 2 and 0.5.
      float xs[4], ys[4];
      Transform(m, x0, y0, &xs[0], &ys[0]);
      Transform(m, x0, y1, &xs[1], &ys[1]);
      Transform(m, x1, y1, &xs[2], &ys[2]);
      Transform(m, x1, y0, &xs[3], &ys[3]);
      float extentX = *std::max_element(xs, xs + 4) - *std::min_element(xs, xs + 4);
      float extentY = *std::max_element(ys, ys + 4) - *std::min_element(ys, ys + 4);
      // A rectangle of no width or height has nothing to fit: its axis keeps scale 1.
      Scale(&m, extentX > 0.0f ? std::fabs(x1 - x0) / extentX : 1.0f,
            extentY > 0.0f ? std::fabs(y1 - y0) / extentY : 1.0f);
    }
    Translate(&m, cx, cy);
  }
  // Two triangles of three vertices each; the reserved count must match the calls below.
  DrawReserve(6);
  DrawColor(&p.m_uColor);
  Vertex(m, x0, y0, tu0, tv0);
  Vertex(m, x0, y1, tu0, tv1);
  Vertex(m, x1, y1, tu1, tv1);
  Vertex(m, x0, y0, tu0, tv0);
  Vertex(m, x1, y1, tu1, tv1);
  Vertex(m, x1, y0, tu1, tv0);
}

FramePicture_c::~FramePicture_c() { FramePicture_c::ReleaseResources(); }

// Returns true only when a texture is held. With loading disabled the name is stored for
// LoadResources and the result is false.
bool FramePicture_c::SetTextureName(const char* name) {
  if (!name) name = "";
  if (m_pTexture && std::strcmp(name, m_szTexture) == 0) return true;
  std::snprintf(m_szTexture, sizeof(m_szTexture), "%s", name);
  // The qualified call drops only the texture held here, whatever a derived class overrides.
  FramePicture_c::ReleaseResources();
  if (FramesLoadingEnabled() && m_szTexture[0])
    m_pTexture = RenderTextureLoadNamed(m_szTexture, D3DPOOL_MANAGED);
  return m_pTexture != nullptr;
}

bool FramePicture_c::SetTexture(RenderTextureObject_c* texture) {
  ReleaseResources();
  m_pTexture = texture;
  if (m_pTexture) m_pTexture->AddRef();
  return true;
}

// The ends are fractions of the rectangle, clamped one by one; their order is not checked.
void FramePicture_c::SetVisibleRange(float left, float right) {
  m_fLeft = Clamp01(left);
  m_fRight = Clamp01(right);
}

void FramePicture_c::SetVerticalRange(float top, float bottom) {
  m_fTop = Clamp01(top);
  m_fBottom = Clamp01(bottom);
}

void FramePicture_c::LoadResources() {
  if (!m_pTexture && m_szTexture[0]) m_pTexture = RenderTextureLoadNamed(m_szTexture, D3DPOOL_MANAGED);
  ApplyProperties();
}

void FramePicture_c::ReleaseResources() {
  if (m_pTexture) m_pTexture->Release();
  m_pTexture = nullptr;
}

// Pictures alike in type, draw kind, texture and blending share one triangle list. Otherwise the
// list is closed before the state changes and a new one is opened. This also runs straight after
// BeginDraw, when no list is open yet.
void FramePicture_c::ContinueOrOpenList(FrameObject_c* previous) {
  FramePicture_c* before = previous ? dynamic_cast<FramePicture_c*>(previous) : nullptr;
  if (before && before->GetDrawKind() == GetDrawKind() && before->GetType() == GetType() &&
      before->m_pTexture == m_pTexture && before->m_uBlendOp == m_uBlendOp &&
      before->m_uSrcBlend == m_uSrcBlend && before->m_uDestBlend == m_uDestBlend)
    return;
  DrawPrimEnd();
  DrawSetTexture(m_pTexture);
  DrawSetBlendOp(m_uBlendOp);
  DrawSetBlendFunc(m_uSrcBlend, m_uDestBlend);
  DrawPrimBegin(D3DPT_TRIANGLELIST);
}

void FramePicture_c::PrepareDraw(FrameObject_c* previous) {
  // The base call must come first: it may end the previous batch and run BeginDraw, which sets the
  // defaults the new list builds on.
  FrameObject_c::PrepareDraw(previous);
  ContinueOrOpenList(previous);
}

void FramePicture_c::BeginDraw() {
  DrawBegin();
  DrawSetDefaults();
  DrawSetTransform(D3DTS_PROJECTION, &g_FrameOrtho);
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  DrawSetTransform(D3DTS_WORLD, &identity);
  DrawSetTextureCombiner(2);
  DrawSetTextureAddress(D3DTADDRESS_WRAP, D3DTADDRESS_WRAP, D3DTADDRESS_WRAP);
  DrawSetCullMode(D3DCULL_CW);
  DrawSetAlphaFunc(D3DCMP_ALWAYS);
  // With the depth test always passing and no depth writes, later pictures cover earlier ones.
  // Texture and blending are left to ContinueOrOpenList.
  DrawSetZFunc(D3DCMP_ALWAYS);
  DrawSetZWrite(false);
}

void FramePicture_c::EndDraw() {
  DrawPrimEnd();
  DrawEnd();
}

void FramePicture_c::DrawPicture(double dt, float tu0, float tv0, float tu1, float tv1) {
  // Runs first because it snaps the position the quad is built from, and it runs even without a
  // texture.
  FrameObject_c::Update(dt);
  if (!m_pTexture) return;
  float du = tu1 - tu0, dv = tv1 - tv0;
  // Position and texture are cut by the same fractions, so the picture is cropped, not squeezed: x
  // 0.1, width 0.4 and a range of 0.25 to 0.75 draw 0.2 to 0.4 with the middle half of the
  // texture.
  FramePictureQuad(*this, m_fX0 + m_fW * m_fLeft, m_fY0 + m_fH * m_fTop, m_fX0 + m_fW * m_fRight,
                   m_fY0 + m_fH * m_fBottom, tu0 + du * m_fLeft, tv0 + dv * m_fTop, tu0 + du * m_fRight,
                   tv0 + dv * m_fBottom);
}

void FramePicture_c::Update(double dt) { DrawPicture(dt, m_fTu0, m_fTv0, m_fTu1, m_fTv1); }
