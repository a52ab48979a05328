// D3D9Backend.h -- what a device asks of its backend: the null one or the OpenGL one.
//
// The device checks every call, keeps every state and owns the objects; the backend only makes
// pixels happen. The device calls these on its own thread, never while it is lost (apart from
// object creation and destruction, which stay valid).
#pragma once
#include <string>

#include "platform/d3d9/D3D9Objects.h"

struct D3D9DrawRecord_t;

class D3D9Backend_i {
 public:
  virtual ~D3D9Backend_i() = default;

  // The device's back buffer, front copy and automatic depth buffer exist as surfaces.
  virtual HRESULT Start(D3D9Device_c& device) = 0;

  virtual void CreateTexture(D3D9TextureCore_c& texture) = 0;
  virtual void DestroyTexture(D3D9TextureCore_c& texture) = 0;
  virtual void CreateSurface(D3D9Surface_c& surface) = 0;  // stand-alone surfaces only
  virtual void DestroySurface(D3D9Surface_c& surface) = 0;
  // The bytes of a rectangle of a texture level changed (unlock, update).
  virtual void UploadSurface(D3D9Surface_c& surface, const RECT& rect) = 0;
  virtual void UploadVolume(D3D9TextureCore_c& texture, UINT level, const D3DBOX& box) = 0;
  virtual void GenerateMips(D3D9TextureCore_c& texture) = 0;

  virtual void CreateBuffer(D3D9BufferCore_t& buffer) = 0;
  virtual void DestroyBuffer(D3D9BufferCore_t& buffer) = 0;
  virtual void UploadBuffer(D3D9BufferCore_t& buffer, UINT offset, UINT size, bool discard) = 0;

  virtual void DestroyQuery(D3D9Query_c& query) = 0;
  virtual void IssueQuery(D3D9Query_c& query) = 0;
  // S_OK when done, S_FALSE while pending.
  virtual HRESULT PollQuery(D3D9Query_c& query, bool flush) = 0;

  // Clears the rectangle of the current targets (already clipped to the viewport and scissor).
  virtual void Clear(DWORD flags, D3DCOLOR color, float z, DWORD stencil, const RECT& rect) = 0;
  virtual void Draw(const D3D9DrawRecord_t& draw, const void* userVertices, UINT userStride,
                    const void* userIndices, D3DFORMAT userIndexFormat) = 0;
  // Copies the back buffer into the front copy and shows it.
  virtual void Present() = 0;
  virtual void StretchRect(D3D9Surface_c& source, const RECT& sourceRect, D3D9Surface_c& dest,
                           const RECT& destRect, D3DTEXTUREFILTERTYPE filter) = 0;
  virtual void ColorFill(D3D9Surface_c& surface, const RECT& rect, D3DCOLOR color) = 0;
  // Copies a render target's pixels into the bytes of a system-memory surface of its size.
  virtual void ReadRenderTarget(D3D9Surface_c& source, D3D9Surface_c& dest) = 0;
  // Copies the last presented frame into dest (A8R8G8B8, display size) with its top-left at origin.
  virtual void ReadFrontBuffer(D3D9Surface_c& dest, POINT origin) = 0;

  // The device's gamma ramp changed (it reaches the screen in full-screen modes).
  virtual void SetGammaRamp(const D3DGAMMARAMP& ramp) = 0;

  // Compiles a shader's source; false with the log when that fails.
  virtual bool CompileShader(D3D9ShaderCore_t& shader) = 0;
};
