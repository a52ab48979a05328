// D3D9NullBackend.cpp -- the null backend: no GL; clears, copies and presents 32-bit targets in memory.
//
// Drawing is only recorded by the device. Clears, colour fills, StretchRect (nearest texel),
// Present and the read-backs work on the bytes of 32-bit colour surfaces, so tests of the frame's
// clears, screenshots and progress bars can read pixels without a display.
#include <algorithm>
#include <cstring>

#include "platform/d3d9/D3D9Device.h"
#include "platform/d3d9/D3D9Direct3D.h"
#include "platform/d3d9/D3D9Formats.h"

namespace {

// Fill and StretchRect read and write pixels as whole uint32_t values, so both ask this first.
// Unknown, block-compressed and depth formats fail even when their uBytes is 4.
bool Is32BitColor(D3DFORMAT format) {
  D3D9FormatInfo_t info = D3D9GetFormatInfo(format);
  return info.bKnown && !info.bCompressed && !info.bDepth && info.uBytes == 4;
}

// Right and bottom are exclusive, and the rectangle is not clipped here, so callers must pass one
// that lies inside the surface. A surface in another format is left untouched, without an error.
void Fill(D3D9Surface_c& surface, const RECT& rect, D3DCOLOR color) {
  if (!Is32BitColor(surface.m_Desc.Format)) return;
  uint8_t* bytes = surface.Bytes();
  UINT pitch = surface.Pitch();
  for (LONG y = rect.top; y < rect.bottom; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(bytes + static_cast<size_t>(y) * pitch);
    std::fill(row + rect.left, row + rect.right, color);
  }
}

class NullBackend_c : public D3D9Backend_i {
 public:
  HRESULT Start(D3D9Device_c& device) override {
    m_pDevice = &device;
    return D3D_OK;
  }
  void CreateTexture(D3D9TextureCore_c&) override {}
  void DestroyTexture(D3D9TextureCore_c&) override {}
  void CreateSurface(D3D9Surface_c&) override {}
  void DestroySurface(D3D9Surface_c&) override {}
  void UploadSurface(D3D9Surface_c&, const RECT&) override {}
  void UploadVolume(D3D9TextureCore_c&, UINT, const D3DBOX&) override {}
  void GenerateMips(D3D9TextureCore_c&) override {}
  void CreateBuffer(D3D9BufferCore_t&) override {}
  void DestroyBuffer(D3D9BufferCore_t&) override {}
  void UploadBuffer(D3D9BufferCore_t&, UINT, UINT, bool) override {}
  void DestroyQuery(D3D9Query_c&) override {}
  void IssueQuery(D3D9Query_c&) override {}
  // Counts down the polls that D3D9Query_c::Issue stored in m_iPendingPolls, whatever the flush
  // argument says. With a latency of 2, the first two calls return S_FALSE and the third returns
  // S_OK.
  HRESULT PollQuery(D3D9Query_c& query, bool) override {
    if (query.m_iPendingPolls > 0) {
      --query.m_iPendingPolls;
      return S_FALSE;
    }
    return S_OK;
  }

  // Only the colour target has bytes to clear; a clear of depth or stencil alone changes nothing.
  void Clear(DWORD flags, D3DCOLOR color, float, DWORD, const RECT& rect) override {
    auto* target = static_cast<D3D9Surface_c*>(m_pDevice->State().pRenderTarget);
    if ((flags & D3DCLEAR_TARGET) && target) Fill(*target, rect, color);
  }
  void Draw(const D3D9DrawRecord_t&, const void*, UINT, const void*, D3DFORMAT) override {}

  // The front copy takes over the back buffer's bytes and the back buffer keeps its own. If
  // nothing has ever touched the back buffer's bytes, the front copy is zeroed at its current size
  // instead.
  void Present() override {
    D3D9Surface_c* back = m_pDevice->BackBuffer();
    D3D9Surface_c* front = m_pDevice->FrontCopy();
    if (back->HasBytes())
      front->m_Bytes = back->m_Bytes;
    else
      front->m_Bytes.assign(front->m_Bytes.size(), 0);
  }

  void StretchRect(D3D9Surface_c& source, const RECT& s, D3D9Surface_c& dest, const RECT& d,
                   D3DTEXTUREFILTERTYPE) override {
    if (!Is32BitColor(source.m_Desc.Format) || !Is32BitColor(dest.m_Desc.Format)) return;
    const uint8_t* from = source.Bytes();
    uint8_t* to = dest.Bytes();
    LONG sw = s.right - s.left, sh = s.bottom - s.top, dw = d.right - d.left, dh = d.bottom - d.top;
    for (LONG y = 0; y < dh; ++y) {
      // Samples at the centre of each destination row: (2y + 1) * sh / (2 * dh). Shrinking 4 rows
      // to 2 picks rows 1 and 3; stretching 2 rows to 4 picks 0, 0, 1, 1. The quotient stays below
      // sh, so the read never leaves the source rectangle, and the 64-bit product cannot overflow
      // on large surfaces.
      LONG sy = s.top + static_cast<LONG>((static_cast<int64_t>(y) * 2 + 1) * sh / (2 * dh));
      const auto* srcRow = reinterpret_cast<const uint32_t*>(from + static_cast<size_t>(sy) * source.Pitch());
      auto* dstRow = reinterpret_cast<uint32_t*>(to + static_cast<size_t>(d.top + y) * dest.Pitch());
      for (LONG x = 0; x < dw; ++x) {
        LONG sx = s.left + static_cast<LONG>((static_cast<int64_t>(x) * 2 + 1) * sw / (2 * dw));
        dstRow[d.left + x] = srcRow[sx];
      }
    }
  }

  void ColorFill(D3D9Surface_c& surface, const RECT& rect, D3DCOLOR color) override {
    Fill(surface, rect, color);
  }

  void ReadRenderTarget(D3D9Surface_c& source, D3D9Surface_c& dest) override {
    // Bytes() has to run first: it allocates dest.m_Bytes, whose size bounds both branches below.
    // The copy is raw, so rows line up only when the two surfaces share format and width.
    uint8_t* to = dest.Bytes();
    if (source.HasBytes())
      std::memcpy(to, source.m_Bytes.data(), std::min(source.m_Bytes.size(), dest.m_Bytes.size()));
    else
      std::memset(to, 0, dest.m_Bytes.size());
  }

  // The origin is where the front copy's top-left pixel lands in dest. Pixels that fall outside
  // are skipped and uncovered parts of dest stay zero. With origin.x = -10, front columns 0 to 9
  // are dropped and column 10 goes to column 0.
  void ReadFrontBuffer(D3D9Surface_c& dest, POINT origin) override {
    uint8_t* to = dest.Bytes();
    std::memset(to, 0, dest.m_Bytes.size());
    D3D9Surface_c* front = m_pDevice->FrontCopy();
    if (!front->HasBytes()) return;
    for (UINT y = 0; y < front->m_Desc.Height; ++y) {
      LONG dy = origin.y + static_cast<LONG>(y);
      if (dy < 0 || dy >= static_cast<LONG>(dest.m_Desc.Height)) continue;
      for (UINT x = 0; x < front->m_Desc.Width; ++x) {
        LONG dx = origin.x + static_cast<LONG>(x);
        if (dx < 0 || dx >= static_cast<LONG>(dest.m_Desc.Width)) continue;
        std::memcpy(to + static_cast<size_t>(dy) * dest.Pitch() + static_cast<size_t>(dx) * 4,
                    front->m_Bytes.data() + static_cast<size_t>(y) * front->Pitch() + x * 4, 4);
      }
    }
  }

  void SetGammaRamp(const D3DGAMMARAMP&) override {}

  // Every shader counts as compiled, without a look at its tokens.
  bool CompileShader(D3D9ShaderCore_t& shader) override {
    shader.bCompileTried = shader.bCompiled = true;
    return true;
  }

 private:
  // Not owned. Start must set it before Clear, Present or ReadFrontBuffer runs, since they use it
  // unchecked.
  D3D9Device_c* m_pDevice = nullptr;
};

}  // namespace

std::unique_ptr<D3D9Backend_i> D3D9CreateNullBackend() { return std::make_unique<NullBackend_c>(); }
