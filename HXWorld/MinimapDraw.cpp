// MinimapDraw.cpp -- the minimap's state, layout, focus and icons, its release, and its drawing:
// the window of the map around the focus turned to the heading, shaded by the mask (and darkened
// by the fog of war), then the icons and the arrows at the rim for those outside.
#include <cmath>
#include <cstring>

#include "HXRender/rdraw.h"
#include "HXRender/rmode.h"
#include "HXRender/rmode_states.h"
#include "HXRender/rmode_textures.h"
#include "HXRender/rshaders.h"
#include "HXWorld/Minimap.h"
#include "HXWorld/Minimap_local.h"
#include "scene/LandLighting.h"

// Draws the minimap as one textured quad, then a quad for each icon or rim arrow that shows, with
// g_Minimap holding the textures, layout, focus and icon list between calls. The setters and
// MinimapAddIcon only store data; MinimapDraw turns it into a Window_t that DrawMap and DrawIcon
// both use, which keeps the icons aligned with the map. Drawing also writes back: DrawIcon stores
// a screen position and a clamped flag in the icons, and those of kind 1 reveal fog. Icons stay
// listed until MinimapIconsReset, so a caller that refills the list must reset it first.
MinimapState_t g_Minimap;

namespace {

constexpr int kMinimapShader = 5;
constexpr int kWarfogMinimapShader = 6;
constexpr float kMapBias = -0.5f;
constexpr float kArrowFrom = 0.8649f;  // 0.93 squared
constexpr float kArrowReach = 0.94f;
constexpr float kCellWidth = 0.0625f;
constexpr float kArrowCell = 0.125f;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

// The mipmap bias is passed as the bits of a float inside a DWORD; a numeric cast of -0.5f would
// give 0 instead.
DWORD AsDword(float value) {
  DWORD bits;
  static_assert(sizeof(bits) == sizeof(value));
  std::memcpy(&bits, &value, sizeof(bits));
  return bits;
}

// The left edge of an icon kind's cell in the icon strip.
float IconCell(int32_t kind) {
  // Kinds 3 to 8 sit at kind / 16, so kind 5 gives 0.3125; kind 10 uses the cell at 9 / 16, and
  // kinds without a case share the one at 1 / 16.
  switch (kind) {
    case 3:
      return 0.1875f;
    case 4:
      return 0.25f;
    case 5:
      return 0.3125f;
    case 6:
      return 0.375f;
    case 7:
      return 0.4375f;
    case 8:
      return 0.5f;
    case 10:
      return 0.5625f;
    default:
      return 0.0625f;
  }
}

// The window of the frame: screen rectangle, focus texel and the turned axes.
struct Window_t {
  float A, B, C, D, E, F;  // width, height, half width, half height, left, bottom (pixels)
  float S;                 // the map texture's edge
  float U, V;              // the focus in texture units
  // f runs right across the window and r runs down it; both are unit length and perpendicular, so
  // dot products with them take a texture offset into window axes.
  float f[2], r[2];        // the window's axes in the texture
};

// Corners must follow the outline in order, since the triangles 0-1-2 and 0-2-3 share the diagonal
// from 0 to 2.
void Quad(const float (*corners)[2], const float (*uv)[2], uint32_t colour) {
  static constexpr int kOrder[6] = {0, 1, 2, 0, 2, 3};
  DrawReserve(6);
  DrawColor(&colour);
  for (int i : kOrder) {
    DrawTexCoord(uv[i][0], uv[i][1]);
    DrawVertex3(corners[i][0], corners[i][1], 0.0f);
  }
}

void DrawMap(const Window_t& w, bool fog) {
  MinimapState_t& m = g_Minimap;
  D3DXMATRIX window;
  D3DXMatrixIdentity(&window);
  // At one texel per pixel, a 256 pixel wide window on a 1024 texel map spans 0.25 of the texture.
  const float across = w.A / w.S, down = w.B / w.S;
  window._11 = across * w.f[0];
  window._12 = across * w.f[1];
  window._21 = down * w.r[0];
  window._22 = down * w.r[1];
  // The third row is the translation for two-component coordinates. Subtracting half of each axis
  // makes uv (0.5, 0.5) land exactly on the focus (U, V).
  window._31 = w.U - 0.5f * across * w.f[0] - 0.5f * down * w.r[0];
  window._32 = w.V - 0.5f * across * w.f[1] - 0.5f * down * w.r[1];
  window._33 = 0.0f;
  RenderSetTransform(D3DTS_TEXTURE0, &window);
  RenderSetTransform(D3DTS_TEXTURE2, &window);

  m.m_pTexture->Bind(0);
  RenderSetSamplerState(0, D3DSAMP_MIPMAPLODBIAS, AsDword(kMapBias));
  if (m.m_pMask) m.m_pMask->Bind(1);
  for (DWORD stage = 0; stage < 2; ++stage) {
    RenderSetSamplerState(stage, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    RenderSetSamplerState(stage, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
    RenderSetTextureFilter(stage, 1);
  }
  // Only the map and the fog go through the window matrix. The mask on stage 1 takes the quad's
  // plain 0 to 1 coordinates, so it stays fixed on screen while the map turns beneath it.
  RenderSetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
  RenderSetTextureStageState(1, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
  RenderSetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 0);
  if (fog) {
    MinimapFogBindTexture();
    RenderSetTextureFilter(2, 1);
    RenderSetTextureStageState(2, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
    RenderSetTextureStageState(2, D3DTSS_TEXCOORDINDEX, 0);
  }
  RenderBindBuiltinPixelShader(fog ? kWarfogMinimapShader : kMinimapShader);
  const float p1 = m.m_afLayout[4], p2 = m.m_afLayout[5];
  const D3DXVECTOR4& sun = LandLightingGetCurrent()->m_vDiffuse;
  const float constants[12] = {0, 0, 0, p1, 0, 0, p1 * p2, p2, sun.x, sun.y, sun.z, sun.w};
  RenderSetPixelShaderConstants(0, constants, 3);
  DrawSetTextureCombiner(DRAW_COMBINE_CALLER);

  const float corners[4][2] = {{w.E, w.F}, {w.E, w.F + w.B}, {w.E + w.A, w.F + w.B}, {w.E + w.A, w.F}};
  const float uv[4][2] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
  DrawPrimBegin(D3DPT_TRIANGLELIST);
  Quad(corners, uv, kWhite);
  DrawPrimEnd();

  // The transforms, coordinate indices and bias outlive this quad, so they are put back before the
  // icons are drawn with ordinary coordinates.
  RenderResetPixelShader();
  for (DWORD stage = 0; stage < 3; ++stage) {
    RenderSetTextureStageState(stage, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
    RenderSetTextureStageState(stage, D3DTSS_TEXCOORDINDEX, stage);
  }
  RenderSetSamplerState(0, D3DSAMP_MIPMAPLODBIAS, 0);
  RenderSetTransform(D3DTS_TEXTURE0, nullptr);
  RenderSetTransform(D3DTS_TEXTURE2, nullptr);
}

// The alpha of a fog-bound icon under the fog display.
uint32_t FogAlpha(const D3DXVECTOR4& position) {
  // The ramp starts at fog value 10 and would reach full alpha at 157, as (157 - 10) / 245 / 0.6
  // is 1; lower values go negative and are clamped.
  float alpha = ((float(MinimapFogValueAt(position)) - 10.0f) / 245.0f) / 0.6f;
  alpha = alpha < 0.0f ? 0.0f : alpha > 1.0f ? 1.0f : alpha;
  // Near the table's border the fade keeps fog values low, so a floor of 0.4 (alpha 102) keeps
  // revealed icons visible there.
  if (MinimapFogEdgeFadeAt(position) < 1.0f && alpha < 0.4f) alpha = 0.4f;
  return uint32_t(std::lround(255.0f * alpha));
}

void DrawIcon(MinimapIcon_t& icon, const Window_t& w, bool fog) {
  const MinimapState_t& m = g_Minimap;
  if (icon.m_iKind == 3) icon.m_uColour = kWhite;
  // A hidden icon is flagged as clamped and left early: its stored screen position is not updated
  // and it reveals nothing.
  if (icon.m_bFogBound && fog && !MinimapFogIsRevealedAt(icon.m_vPosition)) {
    icon.m_bClamped = 1;
    return;
  }
  const float px = icon.m_vPosition.x / m.m_fWorldX - w.U,
              py = (1.0f - icon.m_vPosition.z / m.m_fWorldZ) - w.V;
  const float a = px * w.f[0] + py * w.f[1], b = px * w.r[0] + py * w.r[1];
  // Offsets are scaled by the half extents, so e2 is 1 on the ellipse that touches the window's
  // edges, whatever its proportions.
  const float ea = w.S * a / w.C, eb = w.S * b / w.D;
  const float e2 = ea * ea + eb * eb;
  if (e2 < kArrowFrom) {
    if (icon.m_iKind != 1) {
      // b grows downwards like the texture's v, but the projection has y growing upwards, hence
      // the minus sign.
      const float sx = w.E + w.C + w.S * a, sy = w.F + w.D - w.S * b;
      uint32_t colour = icon.m_uColour;
      if (icon.m_bFogBound && fog) colour = (colour & 0xFFFFFFu) | FogAlpha(icon.m_vPosition) << 24;
      const float u = IconCell(icon.m_iKind);
      const float corners[4][2] = {{sx - 9, sy + 8}, {sx - 9, sy - 9}, {sx + 8, sy - 9}, {sx + 8, sy + 8}};
      const float uv[4][2] = {{u, 0}, {u, 1}, {u + kCellWidth, 1}, {u + kCellWidth, 0}};
      Quad(corners, uv, colour);
    }
  } else if (!icon.m_bFogBound) {
    // Scaling by 0.94 / e puts the tip on an ellipse just inside the rim. With a half width of 100
    // pixels and an icon 200 pixels to the right, e is 2, k is 0.47 and the tip lies 94 pixels
    // from the centre.
    const float e = std::sqrt(e2), k = kArrowReach / e;
    const float d[2] = {a * k, -b * k};
    const float s = (w.S / w.A) * (icon.m_iKind == 1 ? 24.0f : 12.0f);
    const float reach = icon.m_iKind == 1 ? w.S + s * 0.5f : w.S;
    const float cx = w.E + w.C, cy = w.F + w.D;
    const float far[2] = {cx + reach * d[0], cy + reach * d[1]};
    const float near[2] = {cx + (reach - 2.0f * s) * d[0], cy + (reach - 2.0f * s) * d[1]};
    // This is perpendicular to d and a quarter of the arrow's length, so the arrow is twice as
    // long as it is wide.
    const float half[2] = {0.5f * s * -b * k, 0.5f * s * -a * k};
    const float corners[4][2] = {{far[0] - half[0], far[1] - half[1]},
                                 {near[0] - half[0], near[1] - half[1]},
                                 {near[0] + half[0], near[1] + half[1]},
                                 {far[0] + half[0], far[1] + half[1]}};
    const float uv[4][2] = {
        {kArrowCell, 1}, {kArrowCell, 0}, {kArrowCell + kCellWidth, 0}, {kArrowCell + kCellWidth, 1}};
    Quad(corners, uv, icon.m_uColour);
  }
  // Positions beyond the ellipse are pulled back onto it for the stored screen position. Between
  // 0.93 and 1 an arrow may be drawn, yet the icon still counts as unclamped.
  const float q = e2 >= 1.0f ? 1.0f / std::sqrt(e2) : 1.0f;
  icon.m_fScreenX = w.E + w.C + w.S * a * q;
  icon.m_fScreenY = w.F + w.D - w.S * b * q;
  icon.m_bClamped = e2 >= 1.0f ? 1 : 0;
  if (icon.m_iKind == 1) MinimapFogReveal(icon.m_vPosition);
}

}  // namespace

// Pointers are cleared after release, so a second call does nothing further to them; layout and
// focus are kept.
void MinimapRelease() {
  MinimapState_t& m = g_Minimap;
  if (m.m_pTexture) m.m_pTexture->Release();
  if (m.m_pMask) m.m_pMask->Release();
  if (m.m_pIcons) m.m_pIcons->Release();
  m.m_pTexture = nullptr;
  m.m_pMask = nullptr;
  m.m_pIcons = nullptr;
  MinimapFogReleaseTexture();
  m.m_bExists = false;
  m.m_iSize = 0;
  m.m_iIconCount = 0;
}

bool MinimapExists() { return g_Minimap.m_bExists; }
int MinimapGetSize() { return g_Minimap.m_iSize; }

void MinimapSetLayout(float x, float y, float width, float height, float shade1, float shade2) {
  float* layout = g_Minimap.m_afLayout;
  layout[0] = x;
  layout[1] = y;
  layout[2] = width;
  layout[3] = height;
  layout[4] = shade1;
  layout[5] = shade2;
}

void MinimapSetFocus(const D3DXVECTOR4& focus) { g_Minimap.m_vFocus = focus; }
const D3DXVECTOR4& MinimapGetFocus() { return g_Minimap.m_vFocus; }
void MinimapIconsReset() { g_Minimap.m_iIconCount = 0; }

// Returns false and drops the icon once the array is full. The clamped flag and screen position
// start at zero and mean nothing until a draw fills them in.
bool MinimapAddIcon(int32_t kind, uint32_t colour, bool fogBound, const D3DXVECTOR4& position) {
  MinimapState_t& m = g_Minimap;
  if (m.m_iIconCount >= MINIMAP_MAX_ICONS) return false;
  m.m_aIcons[m.m_iIconCount++] = {position, colour, kind, uint8_t(fogBound), 0, 0.0f, 0.0f};
  return true;
}

int MinimapGetIconCount() { return g_Minimap.m_iIconCount; }
// The pointer refers to the shared array, so a reset followed by new icons overwrites what it
// shows.
const MinimapIcon_t* MinimapGetIcon(int index) {
  return index >= 0 && index < g_Minimap.m_iIconCount ? &g_Minimap.m_aIcons[index] : nullptr;
}

uint32_t ColorLerp(uint32_t a, uint32_t b, float t) {
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    // t weights a, not b: t = 1 gives a and t = 0 gives b. Bytes of 200 in a and 100 in b at t =
    // 0.25 give 125.
    const float mixed = float((b >> shift) & 0xFF) * (1.0f - t) + float((a >> shift) & 0xFF) * t;
    const int byte = mixed <= 0.0f ? 0 : mixed >= 255.0f ? 255 : int(mixed);
    out |= uint32_t(byte) << shift;
  }
  return out;
}

void MinimapDraw(bool draw, const D3DXVECTOR4& heading) {
  MinimapState_t& m = g_Minimap;
  const RenderVideoMode_t* mode = RenderGetVideoMode();
  if (!draw || !m.m_bExists || !m.m_pTexture || !mode) return;
  const float W = float(mode->m_iWidth), H = float(mode->m_iHeight);
  const float* layout = m.m_afLayout;
  Window_t w;
  w.A = float(int32_t(W * layout[2]));
  w.B = float(int32_t(H * layout[3]));
  // At least 2 pixels each way keeps the halves at 1 or more, and DrawIcon divides by them.
  if (w.A < 2.0f || w.B < 2.0f) return;
  w.C = float(int32_t(w.A) / 2);
  w.D = float(int32_t(w.B) / 2);
  w.E = float(int32_t(W * layout[0]));
  // The layout measures y from the top, the projection from the bottom: height 800, y 0.5 and a
  // layout height of 0.25 put the bottom edge at 200.
  w.F = float(int32_t(H * (1.0f - layout[1] - layout[3])));
  w.S = float(m.m_iSize);
  w.U = m.m_vFocus.x / m.m_fWorldX;
  w.V = 1.0f - m.m_vFocus.z / m.m_fWorldZ;
  // One texel per pixel needs unit axes: the heading's length over x and z only.
  float hx = 0.0f, hz = 1.0f;
  const float length = std::sqrt(heading.x * heading.x + heading.z * heading.z);
  // A zero, infinite or NaN heading falls back to +z, which leaves the map unturned.
  if (length > 0.0f && std::isfinite(length)) {
    hx = heading.x / length;
    hz = heading.z / length;
  }
  w.f[0] = hz;
  w.f[1] = hx;
  w.r[0] = -hx;
  w.r[1] = hz;
  const bool fog = MinimapFogGetDisplay();

  DrawBegin();
  DrawSetDefaults();
  D3DXMATRIX projection;
  D3DXMatrixOrthoOffCenterLH(&projection, 0, W, 0, H, 0, 1);
  DrawSetTransform(D3DTS_PROJECTION, &projection);
  DrawSetCullMode(D3DCULL_NONE);
  DrawSetAlphaFunc(D3DCMP_ALWAYS);
  DrawSetZFunc(D3DCMP_ALWAYS);
  DrawSetZWrite(false);
  DrawSetBlendOp(D3DBLENDOP_ADD);
  DrawSetBlendFunc(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
  DrawMap(w, fog);

  DrawSetTexture(m.m_pIcons);
  DrawSetTextureCombiner(DRAW_COMBINE_MODULATE);
  DrawSetTextureAddress(D3DTADDRESS_CLAMP, D3DTADDRESS_CLAMP, D3DTADDRESS_CLAMP);
  // Kind 1 goes first so that the fog it reveals already counts when later passes test fog-bound
  // icons. The fog texture was filled before that, in DrawMap, so the map itself shows the change
  // at the next draw. Later passes also draw over earlier ones.
  for (int pass = 0; pass < 3; ++pass) {
    DrawPrimBegin(D3DPT_TRIANGLELIST);
    for (int i = 0; i < m.m_iIconCount; ++i) {
      MinimapIcon_t& icon = m.m_aIcons[i];
      const bool inPass = pass == 0   ? icon.m_iKind == 1
                          : pass == 1 ? icon.m_iKind == 0
                                      : icon.m_iKind != 0 && icon.m_iKind != 1;
      if (inPass) DrawIcon(icon, w, fog);
    }
    DrawPrimEnd();
  }
  DrawEnd();
  RenderSetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
}
