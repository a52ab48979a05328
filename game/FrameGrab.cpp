// FrameGrab.cpp -- the fixed frame time and the grab of one frame's back buffer.
#include "game/FrameGrab.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "HXRender/rmode.h"
#include "HXRender/rmode_capture.h"
#include "core/NamedRandomGenerators.h"
#include "core/Report.h"
#include "platform/movie/Bink.h"

namespace {
double g_dFixedFrameTime = 0.0;
// The movies' clock of a run at the fixed frame time: the frames' time so far.
double g_dFixedClock = 0.0;
double FixedClock() { return g_dFixedClock; }
int g_iGrabFrame = 0;
std::string g_sGrabFile;

// The word after "--name " at a word start, or an empty text.
std::string SwitchValue(const char* line, const char* name, int index) {
  const size_t length = std::strlen(name);
  for (const char* at = std::strstr(line, name); at; at = std::strstr(at + 1, name)) {
    if ((at != line && at[-1] != ' ' && at[-1] != '\t') || at[length] != ' ') continue;
    const char* word = at + length;
    for (int i = 0; i <= index; ++i) {
      while (*word == ' ' || *word == '\t') ++word;
      const char* end = word;
      while (*end && *end != ' ' && *end != '\t') ++end;
      if (i == index) return std::string(word, end);
      word = end;
    }
  }
  return {};
}

bool WritePpm(const std::string& path, const std::vector<uint32_t>& pixels, int width, int height) {
  const std::string temporary = path + ".tmp";
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (!file) return false;
  std::string bytes = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
  bytes.reserve(bytes.size() + pixels.size() * 3);
  for (uint32_t p : pixels) {
    bytes.push_back(static_cast<char>((p >> 16) & 0xFF));
    bytes.push_back(static_cast<char>((p >> 8) & 0xFF));
    bytes.push_back(static_cast<char>(p & 0xFF));
  }
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  if (std::fclose(file) != 0 || !written || std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}
}  // namespace

void FrameGrabReadSwitches(const char* commandLine) {
  FrameGrabReset();
  const char* line = commandLine ? commandLine : "";
  const std::string time = SwitchValue(line, "--frame-time", 0);
  char* end = nullptr;
  const double seconds = time.empty() ? 0.0 : std::strtod(time.c_str(), &end);
  if (!time.empty() && end && *end == 0 && seconds >= 0.001 && seconds <= 1.0) {
    g_dFixedFrameTime = seconds;
    BinkSetClock(FixedClock);
    // A run by the fixed clock is the same run every time: every generator otherwise seeded from
    // the time of day (the maps' seeds, the characters' draws, the items' and the server's) starts
    // from 0 as the others do.
    RandomSeedTimedGenerators(0);
  }
  const std::string frame = SwitchValue(line, "--grab", 0);
  const std::string file = SwitchValue(line, "--grab", 1);
  const long number = frame.empty() ? 0 : std::strtol(frame.c_str(), &end, 10);
  if (!frame.empty() && end && *end == 0 && number > 0 && number <= 1000000 && !file.empty()) {
    g_iGrabFrame = static_cast<int>(number);
    g_sGrabFile = file;
  }
}

double FrameGrabFrameTime(double measured) {
  if (g_dFixedFrameTime <= 0.0) return measured;
  g_dFixedClock += g_dFixedFrameTime;
  return g_dFixedFrameTime;
}

bool FrameGrabAfterDrawing(int frame) {
  if (frame != g_iGrabFrame || !g_pD3DDevice) return true;
  IDirect3DSurface9* backBuffer = nullptr;
  D3DSURFACE_DESC desc = {};
  if (g_pD3DDevice->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer) != D3D_OK) return false;
  const bool described = backBuffer->GetDesc(&desc) == D3D_OK;
  backBuffer->Release();
  const int width = static_cast<int>(desc.Width), height = static_cast<int>(desc.Height);
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
  if (!described || width <= 0 || height <= 0 || !RenderCopyBackBuffer(pixels.data(), width, height) ||
      !WritePpm(g_sGrabFile, pixels, width, height)) {
    Warning("The grab of frame %d could not be written to %s", frame, g_sGrabFile.c_str());
    return false;
  }
  return true;
}

void FrameGrabReset() {
  if (g_dFixedFrameTime > 0.0) BinkSetClock(nullptr);
  g_dFixedFrameTime = 0.0;
  g_dFixedClock = 0.0;
  g_iGrabFrame = 0;
  g_sGrabFile.clear();
}
