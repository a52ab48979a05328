// FramePassBench.cpp -- the interface pass on the null device.
//
// BM_FramePassOneTexture draws a frame of 1,000 pictures of one texture and blend, which batch
// into whole vertex lists; each iteration then draws the same frame with the pictures alternating
// between two textures, one list each. The "ratio" counter is the alternating pass's time divided
// by the batched one's (goal: at least 2). BM_FrameListLong draws a list of 10,000 lines, 20 of them
// shown; the "ratio" counter is its time divided by a list of 20 lines (goal: about 1, the draw
// walks only the shown lines).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <cstdio>
#include <string>
#include <vector>

#include "HXRender/rdraw.h"
#include "bench/BenchNullDevice.h"
#include "core/FileSystem.h"
#include "tools/FontMedia.h"
#include "tools/TextureMedia.h"
#include "ui/Frame.h"
#include "ui/FrameEngine.h"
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
