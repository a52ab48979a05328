// FramePassBench.cpp -- the interface pass on the null device.
//
// BM_FramePassOneTexture draws a frame of 1,000 pictures of one texture and blend, which batch
// into whole vertex lists; each iteration then draws the same frame with the pictures alternating
// between two textures, one list each. The "ratio" counter is the alternating pass's time divided
// by the batched one's (goal: at least 2). BM_FrameListLong draws a list of 10,000 lines, 20 of them
// shown; the "ratio" counter is its time divided by a list of 20 lines (goal: about 1, the draw
// walks only the shown lines). BM_FramePassOneKind draws 1,000 objects of one draw kind (pictures)
// against 1,000 alternating between two kinds (a picture, a text of two letters); the "ratio" is
// the alternating pass's time over the single kind's (goal: at least 2). BM_TextInRectVsPlainQuads
// draws a line of text through FontDrawTextInRect against its glyph quads drawn in a plain loop
// (the boxes worked out once); the "ratio" is the text's processor time over the quads' (goal: at
// most 1.5).
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <cstdio>
#include <string>
#include <vector>

#include "HXRender/rdraw.h"
#include "bench/BenchNullDevice.h"
#include "core/FileSystem.h"
#include "tools/FontMedia.h"
#include "tools/TextureMedia.h"
#include "HXRender/FMVServices.h"
#include "HXRender/rmode_textures.h"
#include "ui/Font.h"
#include "ui/FontText.h"
#include "ui/Frame.h"
#include "ui/FrameEngine.h"
#include "ui/FrameTextWidgets.h"
#include "ui/FrameWidgets.h"
#include "ui/ModuleFont.h"

namespace {
constexpr int kPictures = 1000;

bool WriteMedia(const std::string& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return false;
  for (const char* name : {"one.dds", "two.dds"}) {
    TextureMediaSpec_t spec;
    spec.pszName = name;
    spec.ePattern = TEXPATTERN_CHECKER;
    std::vector<uint8_t> bytes;
    if (!TextureMediaBuild(spec, &bytes)) return false;
    FILE* file = std::fopen((folder + "/" + name).c_str(), "wb");
    if (!file) return false;
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
  }
  FontMediaSpec_t font;
  font.sName = "block";
  return FontMediaWrite(font, folder);
}

// The render layer, the font module and the bench's media, made once.
bool Start() {
  static bool started = [] {
    std::string folder = "/tmp/morquist-bench-frames";
    if (!WriteMedia(folder) || !BenchStartNullDevice(1024, 768)) return false;
    FileAddSearchPath(folder.c_str(), true, false);
    GetModuleFont()->Init();
    DrawInit();
    FramesSetScreenSize(1024, 768);
    FramesInitProjection();
    return true;
  }();
  return started;
}

Frame_c* PictureFrame(bool alternate) {
  Frame_c* frame = Frame_c::CreateEmpty(true);
  for (int i = 0; i < kPictures; ++i) {
    auto* picture = new FramePicture_c();
    picture->SetTextureName(alternate && (i & 1) ? "two.dds" : "one.dds");
    picture->SetPositionDirect(0.001f * i, 0.0005f * i);
    picture->SetSize(0.01f, 0.01f);
    frame->AddObject(picture, true);
  }
  frame->Show(true, true);
  return frame;
}

// Pictures of one texture, every other object a short text when mixed.
Frame_c* KindsFrame(bool mixed) {
  Frame_c* frame = Frame_c::CreateEmpty(true);
  for (int i = 0; i < kPictures; ++i) {
    const float x = 0.001f * i, y = 0.0005f * i;
    if (mixed && (i & 1)) {
      auto* text = new FrameText_c();
      text->SetFont("block", 0.0f, 0.0f);
      text->SetText("ab");
      text->SetPositionDirect(x, y);
      text->SetSize(0.05f, 0.02f);
      frame->AddObject(text, true);
      continue;
    }
    auto* picture = new FramePicture_c();
    picture->SetTextureName("one.dds");
    picture->SetPositionDirect(x, y);
    picture->SetSize(0.01f, 0.01f);
    frame->AddObject(picture, true);
  }
  frame->Show(true, true);
  return frame;
}

Frame_c* ListFrame(int lines) {
  Frame_c* frame = Frame_c::CreateEmpty(true);
  auto* list = new FrameTextList_c();
  list->SetFont("block", 0.0f, 0.0f);
  std::snprintf(list->m_szMenuFont, sizeof(list->m_szMenuFont), "block");
  list->SetPositionDirect(0.1f, 0.1f);
  list->SetSize(0.5f, 0.5f);
  list->m_iVisibleLines = 20;
  char text[32];
  for (int i = 0; i < lines; ++i) {
    std::snprintf(text, sizeof(text), "line number %d", i);
    list->AddLine(text, i, 0);
  }
  list->SetScrollFraction(0.5f);
  frame->AddObject(list, true);
  frame->Show(true, true);
  return frame;
}

double PassSeconds(Frame_c* shown, Frame_c* hidden) {
  hidden->Show(false, false);
  shown->Show(true, true);
  auto start = std::chrono::steady_clock::now();
  FramesUpdate(0.01);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Times the first frame's pass, then the second's; the ratio is second / first.
void RunPair(benchmark::State& state, Frame_c* first, Frame_c* second) {
  double baseline = 0.0, other = 0.0;
  for (auto _ : state) {
    double t = PassSeconds(first, second);
    other += PassSeconds(second, first);
    baseline += t;
    state.SetIterationTime(t);
  }
  state.counters["ratio"] = baseline > 0.0 ? other / baseline : 0.0;
  delete first;
  delete second;
}

void BM_FramePassOneTexture(benchmark::State& state) {
  if (!Start()) {
    state.SkipWithError("the render layer did not start");
    return;
  }
  RunPair(state, PictureFrame(false), PictureFrame(true));
}
BENCHMARK(BM_FramePassOneTexture)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_FramePassOneKind(benchmark::State& state) {
  if (!Start()) {
    state.SkipWithError("the render layer did not start");
    return;
  }
  RunPair(state, KindsFrame(false), KindsFrame(true));
}
BENCHMARK(BM_FramePassOneKind)->UseManualTime()->Unit(benchmark::kMicrosecond);

// One glyph quad as the font code draws it: its screen box and page coordinates.
struct GlyphQuad_t {
  float m_afBox[4];
  float m_afTex[4];
};

// The pen's snap to the middle of its pixel, as the font code does it.
float Snapped(float x) {
  float y = 0.0f;
  FontSnapToPixel(&x, &y);
  return x;
}

// The quads of one line of text at the rectangle's top left, as the font code lays them out
// without clipping: the same boxes, the pen snapped to pixel middles.
std::vector<GlyphQuad_t> LayOut(const Font_c& font, const char* text, float x, float y) {
  std::vector<GlyphQuad_t> quads;
  float pageW = 1.0f, pageH = 1.0f;
  if (font.m_pPage && font.m_pPage->GetWidth() > 0 && font.m_pPage->GetHeight() > 0) {
    pageW = static_cast<float>(font.m_pPage->GetWidth());
    pageH = static_cast<float>(font.m_pPage->GetHeight());
  }
  float pen = Snapped(x);
  for (const char* p = text; *p; ++p) {
    const FontGlyph_t* g = &font.m_aGlyphs[static_cast<unsigned char>(*p)];
    if (!g->present) g = &font.m_aGlyphs[' '];
    pen = Snapped(pen + g->a * font.m_fPixelScaleX);
    const float tx = g->x / pageW, ty = g->y / pageH;
    quads.push_back({{pen, y, pen + g->b * font.m_fPixelScaleX, y + font.m_iLineHeight * font.m_fPixelScaleY},
                     {tx, ty, tx + g->b / pageW, ty + font.m_iLineHeight / pageH}});
    pen = pen + g->b * font.m_fPixelScaleX + g->c * font.m_fPixelScaleX;
  }
  return quads;
}

void BM_TextInRectVsPlainQuads(benchmark::State& state) {
  if (!Start() || !FontBegin2D("block", true)) {
    state.SkipWithError("the render layer or the font did not start");
    return;
  }
  const char* text = "The quick brown fox jumps over the lazy dog, 0123456789 times";
  const FontRect_t rect = {0.05f, 0.1f, 0.95f, 0.2f};
  const std::vector<GlyphQuad_t> quads = LayOut(*FontGetCurrent(), text, rect.x0, rect.y0);
  FontEnd2D();
  constexpr int kTexts = 100;
  // The ratio is taken over processor time, which a loaded machine does not stretch.
  std::clock_t textTicks = 0, quadTicks = 0;
  for (auto _ : state) {
    const std::clock_t ticks0 = std::clock();
    auto start = std::chrono::steady_clock::now();
    FontBegin2D("block", true);
    for (int k = 0; k < kTexts; ++k) {
      FontRect_t r = rect;
      FontDrawTextInRect(&r, 0xFFFFFFFFu, text, 0, 0.0f, 0.0f);
    }
    FontEnd2D();
    auto middle = std::chrono::steady_clock::now();
    const std::clock_t ticks1 = std::clock();
    FontBegin2D("block", true);
    for (int k = 0; k < kTexts; ++k) {
      const uint32_t color = 0xFFFFFFFFu;
      for (const GlyphQuad_t& q : quads) {
        DrawReserve(6);
        DrawColor(&color);
        const float corners[6][4] = {{q.m_afBox[0], q.m_afBox[1], q.m_afTex[0], q.m_afTex[1]},
                                     {q.m_afBox[2], q.m_afBox[1], q.m_afTex[2], q.m_afTex[1]},
                                     {q.m_afBox[2], q.m_afBox[3], q.m_afTex[2], q.m_afTex[3]},
                                     {q.m_afBox[0], q.m_afBox[1], q.m_afTex[0], q.m_afTex[1]},
                                     {q.m_afBox[2], q.m_afBox[3], q.m_afTex[2], q.m_afTex[3]},
                                     {q.m_afBox[0], q.m_afBox[3], q.m_afTex[0], q.m_afTex[3]}};
        for (const auto& v : corners) {
          DrawTexCoord(v[2], v[3]);
          DrawVertex3(v[0], v[1], 0.0f);
        }
      }
    }
    FontEnd2D();
    textTicks += ticks1 - ticks0;
    quadTicks += std::clock() - ticks1;
    state.SetIterationTime(std::chrono::duration<double>(middle - start).count());
  }
  state.counters["ratio"] =
      quadTicks > 0 ? static_cast<double>(textTicks) / static_cast<double>(quadTicks) : 0.0;
}
BENCHMARK(BM_TextInRectVsPlainQuads)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_FrameListLong(benchmark::State& state) {
  if (!Start()) {
    state.SkipWithError("the render layer did not start");
    return;
  }
  // The short list is the baseline here: the ratio is the long list's time over it.
  RunPair(state, ListFrame(20), ListFrame(10000));
}
BENCHMARK(BM_FrameListLong)->UseManualTime()->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
