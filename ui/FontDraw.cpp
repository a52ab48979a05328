// FontDraw.cpp -- the current font, markup, measuring, wrapping, justification, clipping and the
// glyph quads of text.
#include <cctype>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "HXRender/rdraw.h"
#include "HXRender/rmode.h"
#include "HXRender/rmode_textures.h"
#include "core/FloatToInt.h"
#include "core/Report.h"
#include "platform/d3dx/D3DXMath.h"
#include "ui/Font.h"
#include "ui/FontText.h"
#include "ui/ModuleFont.h"
#include "ui/UIMousePointer.h"

namespace {
// A line's pen goes through a snap per glyph, one after the other: the table spares a division
// per glyph, most of a line's time.
FontSnapTable_c g_SnapTable;

constexpr int kTextCapacity = 4096;  // texts are cut at 4095 characters
constexpr int kLineCapacity = 1024;  // lines of one text
constexpr float kPenLimit = 2.0f;    // twice the screen width
constexpr int kNesting = 8;

struct TestFont_t {
  char m_szName[256];
  Font_c* m_pFont;
};

struct TextState_t {
  Font_c* m_pFont = nullptr;
  char m_szName[256] = "";
  bool m_bStates = false;  // this level opened the drawing section
  bool m_bExact = false;
};

// The open levels: [0] the outermost FontBegin2D.
TextState_t g_aLevels[kNesting];
int g_iDepth = 0;
TestFont_t g_aTestFonts[4];
FontTextObserver_t g_pfnObserver = nullptr;

bool g_bMarkup = true;
float g_fLineOffset = 0.0f;
int g_iMarkIndex = -1;
bool g_bSnap = true;
FontRect_t g_MarkRect = {0, 0, 0, 0};

TextState_t* Top() { return g_iDepth > 0 ? &g_aLevels[g_iDepth - 1] : nullptr; }

void ScreenSize(float* w, float* h) {
  const RenderVideoMode_t* mode = RenderGetVideoMode();
  *w = mode && mode->m_iWidth > 0 ? static_cast<float>(mode->m_iWidth) : 1024.0f;
  *h = mode && mode->m_iHeight > 0 ? static_cast<float>(mode->m_iHeight) : 768.0f;
}

float SnapX(float x) {
  if (!g_bSnap) return x;
  float y = 0.0f;
  FontSnapToPixel(&x, &y);
  return x;
}

void ResetLineSettings() {
  g_fLineOffset = 0.0f;
  g_bMarkup = true;
  g_iMarkIndex = -1;
  g_bSnap = true;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The markup at p (p[0] == '^'), with end the end of the text: its length, and the colour it
// sets when it sets one; 0 when it is not markup.
int ReadMarkup(const char* p, const char* end, uint32_t* color) {
  if (end - p >= 2 && p[1] == '^') return 1;
  if (end - p >= 10 && p[1] == '#') {
    uint32_t value = 0;
    for (int i = 2; i < 10; ++i) {
      int digit = HexValue(p[i]);
      if (digit < 0) return 0;
      value = (value << 4) | static_cast<uint32_t>(digit);
    }
    // RRGGBBAA into ARGB.
    *color = (value >> 8) | (value << 24);
    return 10;
  }
  if (end - p >= 4 && std::isdigit(static_cast<unsigned char>(p[1])) &&
      std::isdigit(static_cast<unsigned char>(p[2])) && std::isdigit(static_cast<unsigned char>(p[3]))) {
    uint32_t r = static_cast<uint32_t>(p[1] - '0') * 255 / 9, g = static_cast<uint32_t>(p[2] - '0') * 255 / 9,
             b = static_cast<uint32_t>(p[3] - '0') * 255 / 9;
    *color = (*color & 0xFF000000u) | (r << 16) | (g << 8) | b;
    return 4;
  }
  return 0;
}

// The font's glyphs as the loops read them, for its page as it stands (a font without a page
// reads texture coordinates in texels).
const FontGlyphQuad_t* QuadsOf(Font_c& font) {
  float pageW = 1.0f, pageH = 1.0f;
  if (font.m_pPage && font.m_pPage->GetWidth() > 0 && font.m_pPage->GetHeight() > 0) {
    pageW = static_cast<float>(font.m_pPage->GetWidth());
    pageH = static_cast<float>(font.m_pPage->GetHeight());
  }
  return font.GlyphQuads(pageW, pageH);
}

// The width of count characters (screen fractions); measuring adds the font's extra spacing.
float MeasureLine(Font_c& font, const char* text, int count, float kerning) {
  const FontGlyphQuad_t* quads = QuadsOf(font);
  const float extra = font.m_fExtraSpacing;
  float pen = 0.0f, boxEnd = 0.0f;
  uint32_t ignored = 0;
  const char* end = text + count;
  for (const char* p = text; p < end; ++p) {
    if (*p == '^' && g_bMarkup) {
      int length = ReadMarkup(p, end, &ignored);
      if (length) {
        p += length - 1;
        continue;
      }
    }
    if (*p == '\r') continue;
    const FontGlyphQuad_t& g = quads[static_cast<unsigned char>(*p)];
    pen += g.m_fLead;
    boxEnd = pen + g.m_fWidth;
    pen = boxEnd + g.m_fTrail + kerning + extra;
  }
  return SnapX(boxEnd);
}

struct Justify_t {
  int m_iBlanks = 0;
  int m_iSpare = 0;  // pixels; not spread when 0 or below, or without blanks
};

// One glyph's quad: two triangles at depth 0 with the current colour.
inline void EmitQuad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1) {
  DrawReserve(6);
  DrawTexCoord(u0, v0);
  DrawVertex3(x0, y0, 0.0f);
  DrawTexCoord(u1, v0);
  DrawVertex3(x1, y0, 0.0f);
  DrawTexCoord(u1, v1);
  DrawVertex3(x1, y1, 0.0f);
  DrawTexCoord(u0, v0);
  DrawVertex3(x0, y0, 0.0f);
  DrawTexCoord(u1, v1);
  DrawVertex3(x1, y1, 0.0f);
  DrawTexCoord(u0, v1);
  DrawVertex3(x0, y1, 0.0f);
}

// Cuts a glyph's box and page box to the widened clip; false when nothing of it is left.
inline bool ClipGlyph(FontRect_t* box, FontRect_t* tex, const FrameRect_t& widened) {
  FrameRect_t b = {box->x0, box->y0, box->x1, box->y1}, t = {tex->x0, tex->y0, tex->x1, tex->y1};
  if (!RectClipWithTexcoords(&b, &t, widened)) return false;
  *box = {b.x0, b.y0, b.x1, b.y1};
  *tex = {t.x0, t.y0, t.x1, t.y1};
  return true;
}

// What one line's loop reads, worked out before it.
struct LineSetup_t {
  const FontGlyphQuad_t* m_pQuads;
  float m_fTop, m_fBottom;  // the glyph boxes' top and bottom
  float m_fKerning;
  bool m_bSnap;  // the pen snaps through g_SnapTable, prepared for the screen's width
  bool m_bClip;  // glyphs are cut to m_Widened
  FrameRect_t m_Widened;
};

// The common line: no markup, no CR, no spread and no mark inside it, its boxes' top and bottom
// inside the clip. Each glyph is a table read, the pen's snap and its quad, the colour set once;
// the next glyph's pen is snapped before this glyph's quad is written, so the snap's wait overlaps
// the writing. Returns how many glyphs the pen limit let through, and the last one's pen before
// its lead-in (before) and after its snap (snapped).
template <bool kSnap, bool kClip>
int DrawCommonLine(const LineSetup_t& line, const unsigned char* text, int count, float pen, float* before,
                   float* snapped) {
  if (count <= 0) return 0;
  const FontGlyphQuad_t* quads = line.m_pQuads;
  const float top = line.m_fTop, bottom = line.m_fBottom, kerning = line.m_fKerning;
  const FrameRect_t widened = line.m_Widened;
  auto place = [](float at, const FontGlyphQuad_t& g) {
    return kSnap ? g_SnapTable.SnapPrepared(at + g.m_fLead) : at + g.m_fLead;
  };
  const FontGlyphQuad_t* g = &quads[text[0]];
  float x0 = place(pen, *g);
  int i = 0;
  for (;;) {
    const float x1 = x0 + g->m_fWidth;
    const float next = x1 + g->m_fTrail + kerning;
    const FontGlyphQuad_t* following = i + 1 < count ? &quads[text[i + 1]] : g;
    const float followingX0 = place(next, *following);
    // The boxes' top and bottom lie inside the clip: only a glyph crossing its sides is cut.
    if (kClip && !(x0 >= widened.x0 && x1 <= widened.x1 && x0 <= x1)) {
      FontRect_t box = {x0, top, x1, bottom}, tex = {g->m_fU0, g->m_fV0, g->m_fU1, g->m_fV1};
      if (ClipGlyph(&box, &tex, widened))
        EmitQuad(box.x0, box.y0, box.x1, box.y1, tex.x0, tex.y0, tex.x1, tex.y1);
    } else {
      EmitQuad(x0, top, x1, bottom, g->m_fU0, g->m_fV0, g->m_fU1, g->m_fV1);
    }
    ++i;
    if (i == count || next >= kPenLimit) break;
    pen = next;
    x0 = followingX0;
    g = following;
  }
  *before = pen;
  *snapped = x0;
  return i;
}

// Draws (or with measure only walks) one line with its top at top; clip null for no clipping.
void DrawLine(Font_c& font, float x, float top, const char* text, int count, uint32_t* color, bool measure,
              float kerning, float lineSpacing, const FontRect_t* clip, const Justify_t* justify) {
  float screenW, screenH;
  ScreenSize(&screenW, &screenH);
  float pen = x + g_fLineOffset;
  float snapY = top;
  if (g_bSnap) FontSnapToPixel(&pen, &snapY);
  LineSetup_t line;
  // The mode and the widened clip hold for the whole line: looked up and worked out once.
  const RenderVideoMode_t* snapMode = g_bSnap && g_bFontSnapToPixel ? RenderGetVideoMode() : nullptr;
  line.m_bSnap = snapMode != nullptr;
  if (line.m_bSnap) g_SnapTable.Prepare(static_cast<float>(snapMode->m_iWidth));
  line.m_bClip = clip != nullptr;
  line.m_Widened = {};
  if (clip)
    line.m_Widened = {clip->x0 - 1.0f / screenW, clip->y0 - 1.0f / screenH, clip->x1 + 1.0f / screenW,
                      clip->y1 + 1.0f / screenH};
  line.m_pQuads = QuadsOf(font);
  line.m_fTop = top;
  line.m_fBottom = top + font.m_iLineHeight * font.m_fPixelScaleY;
  line.m_fKerning = kerning;
  const FrameRect_t& widened = line.m_Widened;
  const bool spread = justify && justify->m_iBlanks > 0 && justify->m_iSpare > 0;
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);

  // What the line's scan settles for the whole line: a line without markup, CR, spread or mark
  // inside it, whose boxes lie between the clip's top and bottom, takes the common loop.
  bool rare = measure || spread || (g_iMarkIndex >= 0 && g_iMarkIndex < count);
  if (line.m_bClip)
    rare |= !(line.m_fTop >= widened.y0 && line.m_fBottom <= widened.y1 && line.m_fTop <= line.m_fBottom);
  if (!rare) {
    bool special = false;
    for (int i = 0; i < count; ++i) special |= (bytes[i] == '^') | (bytes[i] == '\r');
    rare = special;
  }
  if (!rare) {
    DrawColor(color);
    float before = pen, snapped = pen;
    int drawn =
        line.m_bSnap
            ? (line.m_bClip ? DrawCommonLine<true, true>(line, bytes, count, pen, &before, &snapped)
                            : DrawCommonLine<true, false>(line, bytes, count, pen, &before, &snapped))
            : (line.m_bClip ? DrawCommonLine<false, true>(line, bytes, count, pen, &before, &snapped)
                            : DrawCommonLine<false, false>(line, bytes, count, pen, &before, &snapped));
    // The last character records the mark box when the pen limit let it through.
    if (count > 0 && drawn == count) {
      const FontGlyphQuad_t& g = line.m_pQuads[bytes[count - 1]];
      g_MarkRect = {before - kerning, top - lineSpacing, snapped + g.m_fWidth + g.m_fTrail,
                    line.m_fBottom + lineSpacing};
    }
    ResetLineSettings();
    return;
  }

  int gap = 0;
  bool marked = false;
  const char* end = text + count;
  const char* last = nullptr;
  for (const char* p = text; p < end; ++p)
    if (*p != '\r') last = p;
  for (const char* p = text; p < end; ++p) {
    if (*p == '^' && g_bMarkup) {
      int length = ReadMarkup(p, end, color);
      if (length) {
        p += length - 1;
        continue;
      }
    }
    if (*p == '\r') continue;
    const FontGlyphQuad_t& g = line.m_pQuads[static_cast<unsigned char>(*p)];
    FontRect_t tex = {g.m_fU0, g.m_fV0, g.m_fU1, g.m_fV1};
    float before = pen;
    pen = line.m_bSnap ? g_SnapTable.SnapPrepared(pen + g.m_fLead) : pen + g.m_fLead;
    const float boxEnd = pen + g.m_fWidth;
    FontRect_t box = {pen, line.m_fTop, boxEnd, line.m_fBottom};
    bool draw = !measure;
    // A glyph inside the clip is drawn as it is; only one that crosses it is cut.
    const bool inside = box.x0 >= widened.x0 && box.x1 <= widened.x1 && box.y0 >= widened.y0 &&
                        box.y1 <= widened.y1 && box.x0 <= box.x1 && box.y0 <= box.y1;
    if (clip && !inside && !ClipGlyph(&box, &tex, widened)) draw = false;
    if (draw) {
      DrawColor(color);
      EmitQuad(box.x0, box.y0, box.x1, box.y1, tex.x0, tex.y0, tex.x1, tex.y1);
    }
    int index = static_cast<int>(p - text);
    if (!marked && (index == g_iMarkIndex || p == last)) {
      g_MarkRect = {before - kerning, top - lineSpacing, boxEnd + g.m_fTrail, line.m_fBottom + lineSpacing};
      marked = index == g_iMarkIndex;
    }
    pen = boxEnd + g.m_fTrail + kerning;
    if (spread && (*p == ' ' || *p == '\t')) {
      int q = justify->m_iSpare / justify->m_iBlanks, r = justify->m_iSpare % justify->m_iBlanks;
      pen += static_cast<float>(q + (gap < r ? 1 : 0)) / screenW;
      ++gap;
    }
    if (pen >= kPenLimit) break;
  }
  ResetLineSettings();
}

// Copies the text (cut at 4095 characters) and cuts it into lines at LF; the number of lines.
int SplitLines(char* copy, const char* text, const char** lines, int* lengths) {
  const size_t length = strnlen(text, kTextCapacity - 1);
  std::memcpy(copy, text, length);
  copy[length] = 0;
  int count = 0;
  const char* start = copy;
  for (const char* p = copy;; ++p) {
    if (*p == '\n' || !*p) {
      if (count < kLineCapacity) {
        lines[count] = start;
        lengths[count] = static_cast<int>(p - start);
        ++count;
      }
      if (!*p) break;
      start = p + 1;
    }
  }
  return count;
}

float BlockHeight(const Font_c& font, int lines, float lineSpacing) {
  return static_cast<float>(
      (static_cast<double>(font.m_iLineHeight) * font.m_fPixelScaleY + lineSpacing) * lines - lineSpacing);
}

// The wrap of one text into out: lines broken at the width, each break recorded with its blanks
// and spare pixels. Returns the breaks it inserted plus the text's own LFs.
int Wrap(Font_c& font, const char* text, float width, float kerning, char* out, int capacity,
         Justify_t* lines, int* lineCount, bool anySpace) {
  float screenW, screenH;
  ScreenSize(&screenW, &screenH);
  auto isSpace = [anySpace](char c) {
    return anySpace ? std::isspace(static_cast<unsigned char>(c)) != 0 : (c == ' ' || c == '\t' || c == '\r');
  };
  int used = 0, breaks = 0, count = 0, lineStart = 0, blanks = 0;
  auto put = [&](char c) {
    if (used < capacity - 1) out[used++] = c;
  };
  auto endLine = [&](bool spread) {
    if (lines && count < kLineCapacity) {
      lines[count].m_iBlanks = blanks;
      lines[count].m_iSpare = 0;
      if (spread) {
        float usedWidth = MeasureLine(font, out + lineStart, used - lineStart, kerning);
        // Widths from a file may be anything: checked conversions, and a sum that cannot overflow.
        int64_t spare = static_cast<int64_t>(DoubleToInt(std::floor(static_cast<double>(width) * screenW))) -
                        DoubleToInt(std::ceil(static_cast<double>(usedWidth) * screenW)) - 1;
        lines[count].m_iSpare = static_cast<int>(spare < INT32_MIN   ? INT32_MIN
                                                 : spare > INT32_MAX ? INT32_MAX
                                                                     : spare);
      }
    }
    ++count;
    blanks = 0;
  };
  const char* p = text;
  while (*p) {
    // Leading blanks of the line.
    while (*p && *p != '\n' && isSpace(*p)) ++p;
    bool first = true;
    while (*p && *p != '\n') {
      const char* word = p;
      while (*p && *p != '\n' && !isSpace(*p)) ++p;
      int wordLength = static_cast<int>(p - word);
      if (wordLength) {
        if (!first) {
          // Would the word still fit behind a blank?
          int mark = used;
          put(' ');
          for (int i = 0; i < wordLength; ++i) put(word[i]);
          float w = MeasureLine(font, out + lineStart, used - lineStart, kerning);
          used = mark;
          if (w > width) {
            endLine(true);
            put('\n');
            ++breaks;
            lineStart = used;
          } else {
            put(' ');
            ++blanks;
          }
        }
        for (int i = 0; i < wordLength; ++i) put(word[i]);
        first = false;
      }
      while (*p && *p != '\n' && isSpace(*p)) ++p;
    }
    if (*p == '\n') {
      endLine(false);
      put('\n');
      ++breaks;
      lineStart = used;
      ++p;
      if (!*p) endLine(false);
    } else {
      endLine(false);
    }
  }
  out[used] = 0;
  if (lineCount) *lineCount = count;
  return breaks;
}

void OpenStates(const Font_c& font, bool exact) {
  DrawBegin();
  DrawSetDefaults();
  D3DXMATRIX ortho, identity;
  D3DXMatrixOrthoOffCenterLH(&ortho, 0.0f, 1.0f, 1.0f, 0.0f, -1.0f, 1.0f);
  D3DXMatrixIdentity(&identity);
  DrawSetTransform(D3DTS_PROJECTION, &ortho);
  DrawSetTransform(D3DTS_VIEW, &identity);
  DrawSetTransform(D3DTS_WORLD, &identity);
  DrawSetCullMode(D3DCULL_NONE);
  DrawSetZFunc(D3DCMP_ALWAYS);
  DrawSetAlphaFunc(D3DCMP_ALWAYS);
  DrawSetZWrite(false);
  DrawSetTextureCombiner(2);
  DrawSetTextureAddress(D3DTADDRESS_WRAP, D3DTADDRESS_WRAP, D3DTADDRESS_WRAP);
  DrawSetBlendOp(D3DBLENDOP_ADD);
  DrawSetBlendFunc(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
  DrawSetTexture(font.m_pPage);
  DrawSetFiltering(!exact);
  DrawPrimBegin(D3DPT_TRIANGLELIST);
}
}  // namespace

void FontSetLoaded(const char* name, Font_c* font) {
  for (TestFont_t& entry : g_aTestFonts)
    if (entry.m_pFont && std::strcmp(entry.m_szName, name) == 0) {
      entry.m_pFont = font;
      return;
    }
  if (!font) return;
  for (TestFont_t& entry : g_aTestFonts)
    if (!entry.m_pFont) {
      std::snprintf(entry.m_szName, sizeof(entry.m_szName), "%s", name);
      entry.m_pFont = font;
      return;
    }
}

void FontSetTextObserver(FontTextObserver_t observer) { g_pfnObserver = observer; }
Font_c* FontGetCurrent() {
  TextState_t* top = Top();
  return top ? top->m_pFont : nullptr;
}

bool FontBegin2D(const char* name, bool setStates) {
  if (!name || g_iDepth >= kNesting) return false;
  Font_c* font = nullptr;
  bool exact = false;
  for (TestFont_t& entry : g_aTestFonts)
    if (entry.m_pFont && std::strcmp(entry.m_szName, name) == 0) font = entry.m_pFont;
  // A test's font may have changed its glyphs since it was last drawn.
  if (font) font->ForgetGlyphQuads();
  if (!font) {
    FontSet_t* set = FontFindSet(name);
    if (!set) return false;
    float w, h;
    ScreenSize(&w, &h);
    font = FontSelectSize(*set, static_cast<int>(w), static_cast<int>(h), &exact);
    if (!font) return false;
    font->m_fScreenWidth = w;
    font->m_fScreenHeight = h;
    font->LoadPage();
    font->m_fPixelScaleX = 1.0f / static_cast<float>(font->m_uRefWidth);
    font->m_fPixelScaleY = 1.0f / static_cast<float>(font->m_uRefHeight);
  }
  // A font begun inside an open section only replaces the current font until its end.
  bool insideSection = false;
  for (int i = 0; i < g_iDepth; ++i) insideSection |= g_aLevels[i].m_bStates;
  TextState_t& level = g_aLevels[g_iDepth++];
  level.m_pFont = font;
  std::snprintf(level.m_szName, sizeof(level.m_szName), "%s", name);
  level.m_bExact = exact;
  level.m_bStates = setStates && !insideSection;
  if (level.m_bStates) OpenStates(*font, exact);
  return true;
}

bool FontBeginDefault() {
  if (!FontBegin2D("courier_new", true)) return false;
  if (Top()->m_bStates) DrawSetFiltering(false);
  return true;
}

void FontEnd2D() {
  if (g_iDepth == 0) return;
  TextState_t& level = g_aLevels[--g_iDepth];
  if (level.m_bStates) {
    DrawPrimEnd();
    DrawEnd();
  }
  level = TextState_t();
}

void FontSetLineOffset(float dx) { g_fLineOffset = dx; }
void FontSetMarkupEnabled(bool on) { g_bMarkup = on; }
void FontSetMarkIndex(int index) { g_iMarkIndex = index; }
void FontSetSnapping(bool on) { g_bSnap = on; }
FontRect_t FontGetMarkRect() { return g_MarkRect; }

void FontDrawText(float x, float y, uint32_t argb, const char* text, uint32_t flags, float kerning,
                  float lineSpacing) {
  Font_c* font = FontGetCurrent();
  if (!font || !text) return;
  static char copy[kTextCapacity];
  static const char* lines[kLineCapacity];
  static int lengths[kLineCapacity];
  int count = SplitLines(copy, text, lines, lengths);
  float height = BlockHeight(*font, count, lineSpacing);
  float top = y;
  if (flags & JF_BOTTOM)
    top = y - height;
  else if (flags & JF_VCENTER)
    top = y - height / 2;
  uint32_t color = argb;
  for (int i = 0; i < count; ++i) {
    float lineX = x;
    if (flags & (JF_RIGHT | JF_HCENTER)) {
      float width = MeasureLine(*font, lines[i], lengths[i], kerning);
      lineX = flags & JF_RIGHT ? x - width : x - width / 2;
    }
    DrawLine(*font, lineX, top, lines[i], lengths[i], &color, false, kerning, lineSpacing, nullptr, nullptr);
    top += font->m_iLineHeight * font->m_fPixelScaleY + lineSpacing;
  }
}

void FontPrintf(float x, float y, uint32_t argb, const char* format, ...) {
  char text[kTextCapacity];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof(text), format, args);
  va_end(args);
  FontDrawText(x, y, argb, text, 0, 0.0f, 0.0f);
}

void FontDrawTextInRect(FontRect_t* rect, uint32_t argb, const char* text, uint32_t flags, float kerning,
                        float lineSpacing) {
  TextState_t* state = Top();
  if (!state || !state->m_pFont || !text || !rect) return;
  if (g_pfnObserver)
    g_pfnObserver(state->m_szName, rect->x0, rect->y0, rect->x1, rect->y1, argb, text, flags, kerning,
                  lineSpacing);
  Font_c& font = *state->m_pFont;
  if ((flags & JF_JUSTIFY) && !(flags & JF_FONTBREAK))
    FatalError("FontDraw(): JF_JUSTIFY is not supported (yet) without JF_FONTBREAK");
  static char copy[kTextCapacity];
  static Justify_t justify[kLineCapacity];
  static const char* lines[kLineCapacity];
  static int lengths[kLineCapacity];
  bool wrapped = (flags & JF_FONTBREAK) != 0;
  if (wrapped) {
    static char source[kTextCapacity];
    std::snprintf(source, sizeof(source), "%s", text);
    Wrap(font, source, rect->x1 - rect->x0, kerning, copy, kTextCapacity, justify, nullptr, false);
    text = copy;
  }
  static char split[kTextCapacity];
  int count = SplitLines(split, text, lines, lengths);
  float height = BlockHeight(font, count, lineSpacing);
  float anchorX = rect->x0, anchorY = rect->y0;
  if (flags & JF_RIGHT)
    anchorX = rect->x1;
  else if (flags & JF_HCENTER)
    anchorX = (rect->x0 + rect->x1) / 2;
  float top = anchorY;
  if (flags & JF_BOTTOM)
    top = rect->y1 - height;
  else if (flags & JF_VCENTER)
    top = (rect->y0 + rect->y1) / 2 - height / 2;
  bool measure = (flags & JF_MEASURE) != 0;
  FontRect_t clip = *rect;
  if (measure) *rect = {1e30f, top, -1e30f, top + height};
  uint32_t color = argb;
  for (int i = 0; i < count; ++i) {
    // A left-aligned line that is drawn needs no width.
    const bool placed = measure || (flags & (JF_RIGHT | JF_HCENTER));
    float width = placed ? MeasureLine(font, lines[i], lengths[i], kerning) : 0.0f;
    float lineX = anchorX;
    if (flags & JF_RIGHT)
      lineX = anchorX - width;
    else if (flags & JF_HCENTER)
      lineX = anchorX - width / 2;
    if (measure) {
      if (lineX < rect->x0) rect->x0 = lineX;
      if (lineX + width > rect->x1) rect->x1 = lineX + width;
      // The walk draws nothing but records the mark box, as a drawn line does.
      DrawLine(font, lineX, top, lines[i], lengths[i], &color, true, kerning, lineSpacing, nullptr, nullptr);
    } else {
      const Justify_t* j = wrapped && (flags & JF_JUSTIFY) && i < kLineCapacity ? &justify[i] : nullptr;
      DrawLine(font, lineX, top, lines[i], lengths[i], &color, false, kerning, lineSpacing,
               flags & JF_NOCLIP ? nullptr : &clip, j);
    }
    top += font.m_iLineHeight * font.m_fPixelScaleY + lineSpacing;
  }
  if (measure && rect->x0 > rect->x1) rect->x0 = rect->x1 = anchorX;
}

int FontWrapText(const FontRect_t& rect, const char* text, char* out, int capacity, float kerning,
                 float lineSpacing) {
  Font_c* font = FontGetCurrent();
  if (!font) return -1;
  if (!out || capacity <= 0) return 0;
  if (!text) {
    out[0] = 0;
    return 0;
  }
  static char source[kTextCapacity];
  std::snprintf(source, sizeof(source), "%s", text);
  return Wrap(*font, source, rect.x1 - rect.x0, kerning, out, capacity, nullptr, nullptr, true);
}

bool FontProjectPoint(const float* m, float x, float y, float* outX, float* outY) {
  float px = x * m[0] + y * m[4] + m[12];
  float py = x * m[1] + y * m[5] + m[13];
  float pz = x * m[2] + y * m[6] + m[14];
  float pw = x * m[3] + y * m[7] + m[15];
  if (pw == 0.0f) return false;
  px /= pw;
  py /= pw;
  pz /= pw;
  if (!(pz > 0.0f && pz < 1.0f)) return false;
  *outX = (px + 1.0f) * 0.5f;
  *outY = 0.5f * (1.0f - py);
  return true;
}
