// D3DXSurface.cpp -- loading rectangles of pixels into surfaces, with format conversion and
// filtering.
#include <cstring>
#include <vector>

#include "platform/d3d9/D3D9Formats.h"
#include "platform/d3dx/D3DXPixels.h"
#include "platform/d3dx/D3DXTexture.h"

namespace {

// The sign and order tests come first because the casts to UINT only hold for edges that are not
// negative: with left at least 0 and right above left, right is positive. An empty rectangle
// fails.
bool ValidRect(const RECT& r, UINT width, UINT height) {
  return r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom &&
         static_cast<UINT>(r.right) <= width && static_cast<UINT>(r.bottom) <= height;
}

// A DXT rectangle must start on a block corner and end on one or at the edge of the surface.
bool BlockAligned(const RECT& r, UINT width, UINT height) {
  // The low two bits of an edge are its place within a 4-texel block. On a surface 10 wide, right
  // = 8 and right = 10 pass, while right = 6 fails: 6 & 3 is 2, and 6 is not the width.
  return !(r.left & 3) && !(r.top & 3) && (!(r.right & 3) || static_cast<UINT>(r.right) == width) &&
         (!(r.bottom & 3) || static_cast<UINT>(r.bottom) == height);
}

// Reads the rectangle of a slice in memory as texels; DXT rectangles start on a block corner.
std::vector<D3DXCOLOR> ReadRect(D3DFORMAT format, const uint8_t* bits, UINT pitch, const RECT& r) {
  UINT w = static_cast<UINT>(r.right - r.left), h = static_cast<UINT>(r.bottom - r.top);
  std::vector<D3DXCOLOR> texels(static_cast<size_t>(w) * h);
  D3D9FormatInfo_t info = D3D9GetFormatInfo(format);
  UINT block = info.bCompressed ? 4 : 1;
  // Rows and columns are counted in blocks, so uBytes is the size of a block for DXT. With the
  // 8-byte blocks of DXT1, left 8 and top 4 give one pitch plus 16 bytes.
  const uint8_t* start =
      bits + static_cast<size_t>(r.top / block) * pitch + static_cast<size_t>(r.left / block) * info.uBytes;
  D3DXReadTexels(format, start, pitch, w, h, texels.data());
  return texels;
}

// Locks a surface for writing; a surface that cannot be locked is written through a copy in
// system memory of the rectangle's size, sent with UpdateSurface on Finish.
class SurfaceWriter_c {
 public:
  SurfaceWriter_c(IDirect3DSurface9* surface, const D3DSURFACE_DESC& desc, const RECT& rect)
      : m_pSurface(surface), m_Desc(desc), m_Rect(rect) {}
  ~SurfaceWriter_c() {
    if (m_pStaging) m_pStaging->Release();
  }

  // Bits and pitch of the destination's top-left texel of the rectangle's block row.
  HRESULT Begin(uint8_t** bits, UINT* pitch, RECT* local) {
    // A managed or system-memory surface is locked directly, and so is a dynamic one in the
    // default pool. A render target goes through the copy whatever its pool.
    bool lockable = !(m_Desc.Usage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL)) &&
                    (m_Desc.Pool != D3DPOOL_DEFAULT || (m_Desc.Usage & D3DUSAGE_DYNAMIC));
    IDirect3DSurface9* target = m_pSurface;
    *local = m_Rect;
    if (!lockable) {
      if (m_Desc.Usage & D3DUSAGE_DEPTHSTENCIL) return D3DERR_INVALIDCALL;
      IDirect3DDevice9* device = nullptr;
      if (HRESULT hr = m_pSurface->GetDevice(&device)) return hr;
      HRESULT hr = device->CreateOffscreenPlainSurface(
          static_cast<UINT>(m_Rect.right - m_Rect.left), static_cast<UINT>(m_Rect.bottom - m_Rect.top),
          m_Desc.Format, D3DPOOL_SYSTEMMEM, &m_pStaging, nullptr);
      // GetDevice added a reference, which is dropped before the result is tested so that neither
      // outcome leaks it.
      device->Release();
      if (hr) return hr;
      // From here the rectangle is relative to the copy: {8, 4, 24, 20} becomes {0, 0, 16, 16}.
      // Finish puts the offset back.
      target = m_pStaging;
      *local = {0, 0, m_Rect.right - m_Rect.left, m_Rect.bottom - m_Rect.top};
    }
    D3DLOCKED_RECT locked;
    // The whole surface is locked, so the pointer handed out is its first byte and the caller adds
    // the offset of the local rectangle itself.
    if (HRESULT hr = target->LockRect(&locked, nullptr, 0)) return hr;
    *bits = static_cast<uint8_t*>(locked.pBits);
    *pitch = static_cast<UINT>(locked.Pitch);
    m_pLocked = target;
    return D3D_OK;
  }

  // Needs a Begin that succeeded, since m_pLocked is null until then. The unlock comes first
  // because UpdateSurface does not take a locked source.
  HRESULT Finish() {
    HRESULT hr = m_pLocked->UnlockRect();
    if (hr || !m_pStaging) return hr;
    IDirect3DDevice9* device = nullptr;
    if (HRESULT h = m_pSurface->GetDevice(&device)) return h;
    // Only the top-left corner is needed, as the copy is exactly the rectangle's size and is sent
    // whole.
    POINT at = {m_Rect.left, m_Rect.top};
    hr = device->UpdateSurface(m_pStaging, nullptr, m_pSurface, &at);
    device->Release();
    return hr;
  }

  bool Staged() const { return m_pStaging != nullptr; }

 private:
  // Borrowed: no reference is taken, so the caller's surface must outlive the writer.
  IDirect3DSurface9* m_pSurface;
  D3DSURFACE_DESC m_Desc;
  RECT m_Rect;
  // Owned, and released by the destructor. Null means that the destination itself is locked.
  IDirect3DSurface9* m_pStaging = nullptr;
  // Points at either surface above and holds no reference of its own.
  IDirect3DSurface9* m_pLocked = nullptr;
};

}  // namespace

HRESULT D3DXLoadSurfaceFromMemory(IDirect3DSurface9* destSurface, const PALETTEENTRY*, const RECT* destRect,
                                  const void* srcMemory, D3DFORMAT srcFormat, UINT srcPitch,
                                  const PALETTEENTRY*, const RECT* srcRect, DWORD filter, D3DCOLOR colorKey) {
  // Bare memory carries no dimensions, so a null source rectangle cannot stand for the whole image
  // as a null destination rectangle does.
  if (!destSurface || !srcMemory || !srcRect) return D3DERR_INVALIDCALL;
  D3DSURFACE_DESC desc;
  if (HRESULT hr = destSurface->GetDesc(&desc)) return hr;
  RECT dr = destRect ? *destRect : RECT{0, 0, static_cast<LONG>(desc.Width), static_cast<LONG>(desc.Height)};
  const RECT& sr = *srcRect;
  // The source rectangle is only checked for sign and order. That it lies within the memory
  // passed, at the given pitch, is the caller's duty.
  if (!ValidRect(dr, desc.Width, desc.Height) || sr.left < 0 || sr.top < 0 || sr.left >= sr.right ||
      sr.top >= sr.bottom)
    return D3DERR_INVALIDCALL;
  if (!D3DXPixelsKnown(srcFormat) || !D3DXPixelsKnown(desc.Format)) return D3DERR_INVALIDCALL;
  bool srcBlocks = D3DXPixelsIsDXT(srcFormat), dstBlocks = D3DXPixelsIsDXT(desc.Format);
  // Only the start of a DXT source has to sit on a block corner, while the destination's end is
  // checked too, because whole blocks are written there.
  if ((srcBlocks && ((sr.left & 3) || (sr.top & 3))) ||
      (dstBlocks && !BlockAligned(dr, desc.Width, desc.Height)))
    return D3DERR_INVALIDCALL;
  filter = filter == D3DX_DEFAULT ? D3DX_FILTER_TRIANGLE | D3DX_FILTER_DITHER : filter;
  const uint8_t* src = static_cast<const uint8_t*>(srcMemory);
  UINT sw = static_cast<UINT>(sr.right - sr.left), sh = static_cast<UINT>(sr.bottom - sr.top);
  UINT dw = static_cast<UINT>(dr.right - dr.left), dh = static_cast<UINT>(dr.bottom - dr.top);

  SurfaceWriter_c writer(destSurface, desc, dr);
  uint8_t* bits;
  UINT pitch;
  RECT local;
  if (HRESULT hr = writer.Begin(&bits, &pitch, &local)) return hr;
  D3D9FormatInfo_t dstInfo = D3D9GetFormatInfo(desc.Format);
  UINT dstBlock = dstBlocks ? 4 : 1;
  // Through a system-memory copy the local corner is 0, 0 and this is simply the first byte; on a
  // direct lock it skips to the rectangle.
  uint8_t* dstStart = bits + static_cast<size_t>(local.top / dstBlock) * pitch +
                      static_cast<size_t>(local.left / dstBlock) * dstInfo.uBytes;
  // A colour key rules out the plain copy, because matching texels have to change. The filter
  // plays no part in it.
  if (srcFormat == desc.Format && sw == dw && sh == dh && !colorKey) {
    // Same format and size: the bytes as they are.
    D3D9FormatInfo_t srcInfo = D3D9GetFormatInfo(srcFormat);
    UINT block = srcBlocks ? 4 : 1;
    const uint8_t* from = src + static_cast<size_t>(sr.top / block) * srcPitch +
                          static_cast<size_t>(sr.left / block) * srcInfo.uBytes;
    UINT rowBytes = D3D9RowPitch(srcFormat, sw), rows = D3D9RowCount(srcFormat, sh);
    // Copied row by row, because the two pitches may differ and the destination's bytes beyond the
    // rectangle must stay untouched.
    for (UINT y = 0; y < rows; ++y)
      std::memcpy(dstStart + static_cast<size_t>(y) * pitch, from + static_cast<size_t>(y) * srcPitch,
                  rowBytes);
  } else {
    std::vector<D3DXCOLOR> source = ReadRect(srcFormat, src, srcPitch, sr);
    // The key is applied before resampling, while texels still have their source colours; blended
    // ones would no longer match it.
    if (colorKey) D3DXApplyColorKey(source.data(), source.size(), colorKey);
    std::vector<D3DXCOLOR> texels(static_cast<size_t>(dw) * dh);
    D3DXResampleTexels(source.data(), sw, sh, 1, texels.data(), dw, dh, 1, filter);
    D3DXWriteTexels(desc.Format, texels.data(), dw, dh, dstStart, pitch);
  }
  return writer.Finish();
}

HRESULT D3DXLoadSurfaceFromSurface(IDirect3DSurface9* destSurface, const PALETTEENTRY* destPalette,
                                   const RECT* destRect, IDirect3DSurface9* srcSurface,
                                   const PALETTEENTRY* srcPalette, const RECT* srcRect, DWORD filter,
                                   D3DCOLOR colorKey) {
  if (!destSurface || !srcSurface) return D3DERR_INVALIDCALL;
  D3DSURFACE_DESC desc;
  if (HRESULT hr = srcSurface->GetDesc(&desc)) return hr;
  RECT sr = srcRect ? *srcRect : RECT{0, 0, static_cast<LONG>(desc.Width), static_cast<LONG>(desc.Height)};
  if (!ValidRect(sr, desc.Width, desc.Height)) return D3DERR_INVALIDCALL;
  // The source is copied out first, so a surface may be loaded from itself; a render target is
  // read through a system-memory surface of its size.
  IDirect3DSurface9* readable = srcSurface;
  IDirect3DSurface9* copy = nullptr;
  if (desc.Usage & D3DUSAGE_RENDERTARGET) {
    IDirect3DDevice9* device = nullptr;
    if (HRESULT hr = srcSurface->GetDevice(&device)) return hr;
    // GetRenderTargetData needs a target of the same size and format, so the whole surface is
    // copied even when the source rectangle is small.
    HRESULT hr = device->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format, D3DPOOL_SYSTEMMEM,
                                                     &copy, nullptr);
    if (hr == D3D_OK) hr = device->GetRenderTargetData(srcSurface, copy);
    device->Release();
    if (hr) {
      // The copy exists here when its creation worked but reading the render target failed.
      if (copy) copy->Release();
      return hr;
    }
    readable = copy;
  }
  D3DLOCKED_RECT locked;
  HRESULT hr = readable->LockRect(&locked, nullptr, D3DLOCK_READONLY);
  std::vector<uint8_t> bytes;
  UINT pitch = 0;
  if (hr == D3D_OK) {
    pitch = static_cast<UINT>(locked.Pitch);
    // Rows are kept with their padding, so the locked pitch remains valid as the source pitch for
    // the load below.
    bytes.resize(static_cast<size_t>(pitch) * D3D9RowCount(desc.Format, desc.Height));
    std::memcpy(bytes.data(), locked.pBits, bytes.size());
    // Unlocked before the load, which may lock this same surface for writing.
    hr = readable->UnlockRect();
  }
  if (copy) copy->Release();
  if (hr) return hr;
  return D3DXLoadSurfaceFromMemory(destSurface, destPalette, destRect, bytes.data(), desc.Format, pitch,
                                   srcPalette, &sr, filter, colorKey);
}
