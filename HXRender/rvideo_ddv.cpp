// rvideo_ddv.cpp -- frame sequences: ".ddv" text files that list frame textures under a rate.
#include <cmath>
#include <cstring>

#include "HXRender/rmode_texload.h"
#include "HXRender/rvideo.h"
#include "HXRender/rvideo_clock.h"
#include "core/File.h"
#include "core/FileSystem.h"
#include "core/FloatToInt.h"
#include "core/Path.h"
#include "core/Report.h"
#include "core/StrNoCase.h"

namespace {
constexpr uint32_t kNameCapacity = 255;
constexpr float kDefaultRate = 30.0f;

bool IsLineBreak(uint8_t c) { return c == '\r' || c == '\n'; }
bool IsSpace(uint8_t c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

// Whether the file is a frame sequence, by the extension the texture loader goes by.
bool IsSequence(const File_c* file) {
  if (!file) return false;
  String256_c extension;
  PathGetExtension(file->GetName(), extension);
  const char* ext = extension.Get()[0] == '.' ? extension.Get() + 1 : extension.Get();
  return StrEqualNoCase(ext, "ddv");
}
}  // namespace

void RenderDDVParse(const uint8_t* text, uint32_t size, RenderDDVList_t* out) {
  uint32_t at = 0;
  while (at < size) {
    // Any run of CR and LF separates lines.
    while (at < size && IsLineBreak(text[at])) ++at;
    if (at >= size) break;
    uint32_t end = at;
    while (end < size && !IsLineBreak(text[end])) ++end;
    if (size - at > 4 && std::memcmp(text + at, "fps=", 4) == 0) {
      uint32_t p = at + 4;
      while (p < end && IsSpace(text[p])) ++p;
      int64_t value = 0;
      for (; p < end && text[p] >= '0' && text[p] <= '9'; ++p) {
        value = value * 10 + (text[p] - '0');
        if (value > INT32_MAX) value = INT32_MAX;  // saturates rather than overflows
      }
      out->m_iFramesPerSecond = static_cast<int32_t>(value);
      out->m_bBadRate = value < 1;
      if (value < 1) out->m_iFramesPerSecond = 0;
    } else {
      uint32_t length = end - at < kNameCapacity ? end - at : kNameCapacity;
      std::vector<char> name(text + at, text + at + length);
      name.push_back(0);
      out->m_aNames.push_back(std::move(name));
    }
    at = end;
  }
}

RenderDDVTexture_c::RenderDDVTexture_c() {
  m_eFormat = D3DFMT_X8R8G8B8;
  m_apFrames.reserve(32);
}

RenderDDVTexture_c::~RenderDDVTexture_c() { RenderDDVTexture_c::Unload(); }

void RenderDDVTexture_c::Unload() {
  for (RenderTextureObject_c* frame : m_apFrames) frame->Release();
  m_apFrames.clear();
}

bool RenderDDVTexture_c::LoadFile(File_c* file) {
  m_pFile = file;
  if (!FileAddRef(file)) return false;
  RenderDDVList_t list;
  RenderDDVParse(file->m_pData, file->m_pData ? file->m_uSize : 0, &list);
  FileClose(file);
  if (list.m_bBadRate)
    Warning("RenderDDVTexture_c::LoadFile(): bad fps (ddv=%s), setting 30.0", file->GetName());
  m_fFramesPerSecond =
      list.m_iFramesPerSecond >= 1 ? static_cast<float>(list.m_iFramesPerSecond) : kDefaultRate;
  for (const std::vector<char>& name : list.m_aNames) {
    // A sequence being built loads no other sequence: one that lists itself, or two that list
    // each other, would recurse until the stack runs out.
    if (IsSequence(RenderFindTextureFile(name.data()))) {
      Warning("RenderDDVTexture_c::LoadFile(): frame '%s' is a frame sequence, skipped (ddv='%s')",
              name.data(), file->GetName());
      continue;
    }
    RenderTextureObject_c* frame = RenderTextureLoad(name.data(), false, D3DPOOL_MANAGED);
    if (!frame) {
      Warning("RenderDDVTexture_c::LoadFile(): failed to lock texture '%s' (ddv='%s')", name.data(),
              file->GetName());
      continue;
    }
    // The load looks the listed name up in the cache before it resolves a file: a sequence loaded
    // under that name comes back though the file checked above is a picture of the same base.
    if (dynamic_cast<RenderDDVTexture_c*>(frame)) {
      Warning("RenderDDVTexture_c::LoadFile(): frame '%s' is a frame sequence, skipped (ddv='%s')",
              name.data(), file->GetName());
      frame->Release();
      continue;
    }
    m_apFrames.push_back(frame);
  }
  return !m_apFrames.empty();
}

int RenderDDVTexture_c::FrameAt(double seconds) const {
  if (m_apFrames.empty()) return -1;
  int64_t count = static_cast<int64_t>(m_apFrames.size());
  int64_t frame = DoubleToInt64(std::floor(seconds * m_fFramesPerSecond)) % count;
  return static_cast<int>(frame < 0 ? frame + count : frame);
}

void RenderDDVTexture_c::Bind(DWORD stage) {
  int frame = FrameAt(RenderGetTime());
  if (frame >= 0) m_apFrames[frame]->Bind(stage);
}

IDirect3DBaseTexture9* RenderDDVTexture_c::GetBaseTexture() const {
  int frame = FrameAt(RenderGetTime());
  return frame >= 0 ? m_apFrames[frame]->GetBaseTexture() : nullptr;
}

RenderTextureObject_c* RenderCreateDDVTexture(File_c* file) {
  auto* texture = new RenderDDVTexture_c();
  if (texture->LoadFile(file)) return texture;
  texture->Release();
  return nullptr;
}
