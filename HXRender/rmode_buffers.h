// rmode_buffers.h -- vertex buffers and 16-bit index buffers, and what the device has bound of them.
//
// A static buffer keeps its whole contents in system memory: Lock hands out that copy and Unlock
// copies exactly the locked range to the device buffer (nothing after a read-only lock), so the
// device buffer can be rebuilt from it after a device loss. A dynamic vertex buffer is written
// straight into the device buffer, with a discarding lock from item 0 and a no-overwrite lock
// behind it, and is refilled by its owner every frame (restore priority -1). Only one lock per
// buffer at a time, and only within its items. The layer remembers the buffer of each of the 4
// streams and the current index buffer, so binding one again costs nothing. Main thread only.
#pragma once
#include <cstdint>

#include "HXRender/rmode_objects.h"
#include "platform/d3d9/D3D9.h"

constexpr int RENDER_STREAMS = 4;

class RenderBuffer_c : public RenderObject_c {
 public:
  RenderBuffer_c(int itemCount, int itemSize, DWORD format, bool dynamic, DWORD usage);
  ~RenderBuffer_c() override;

  // A pointer to the first of `count` items after `skip`, or null for a range outside the
  // buffer or while it is locked already.
  virtual void* Lock(int skip, int count, DWORD flags) = 0;
  virtual void Unlock() = 0;

  bool IsDynamic() const { return m_bDynamic != 0; }
  bool IsLocked() const { return m_iLockOffset >= 0; }
  int GetItemCount() const { return m_iItemSize ? m_iDataLength / m_iItemSize : 0; }
  int GetItemSize() const { return m_iItemSize; }
  int GetDataLength() const { return m_iDataLength; }
  int GetLockOffset() const { return m_iLockOffset; }
  int GetLockLength() const { return m_iLockLength; }
  DWORD GetUsage() const { return m_uUsage; }
  const uint8_t* GetSystemCopy() const { return m_pData; }

 protected:
  // Whether skip and count name items of the buffer and no lock is open.
  bool CanLock(int skip, int count) const;
  // Copies the system copy's range into the device buffer under a lock with the flags.
  template <class Buffer_t>
  void CopyToDevice(Buffer_t* buffer, int offset, int length, DWORD flags);

  uint8_t* m_pData = nullptr;
  int32_t m_iDataLength = 0;
  int32_t m_iItemSize = 0;
  DWORD m_uFormat = 0;  // the FVF of a vertex buffer, D3DFMT_INDEX16 for an index buffer
  int32_t m_iLockOffset = -1;
  int32_t m_iLockLength = -1;
  DWORD m_uLockFlags = 0;
  D3DPOOL m_ePool = D3DPOOL_DEFAULT;
  DWORD m_uUsage = D3DUSAGE_WRITEONLY;
  uint8_t m_bDynamic = 0;
};

// The vertex-buffer interface the drawing code sees.
class RenderVertexBuffer_i {
 public:
  virtual ~RenderVertexBuffer_i() = default;
  virtual void Bind(int stream, int first) = 0;
};

class RenderVertexBuffer_c : public RenderVertexBuffer_i, public RenderBuffer_c {
 public:
  RenderVertexBuffer_c(int itemCount, int itemSize, DWORD fvf, bool dynamic, bool pointSprites);
  // Unbinds the buffer from every stream that holds it first.
  ~RenderVertexBuffer_c() override;

  void DeviceLost() override;
  void DeviceFound() override;
  void* Lock(int skip, int count, DWORD flags) override;
  void Unlock() override;
  // SetStreamSource unless the stream holds this buffer already (the first item is not compared).
  void Bind(int stream, int first) override;

  IDirect3DVertexBuffer9* GetBuffer() const { return m_pBuffer; }

 private:
  IDirect3DVertexBuffer9* m_pBuffer = nullptr;
};

class RenderIndexBuffer_c : public RenderBuffer_c {
 public:
  RenderIndexBuffer_c(int indexCount, bool dynamic);
  ~RenderIndexBuffer_c() override;

  void DeviceLost() override;
  void DeviceFound() override;
  void* Lock(int skip, int count, DWORD flags) override;
  void Unlock() override;
  // SetIndices unless this buffer is the current index input.
  void Bind();

  IDirect3DIndexBuffer9* GetBuffer() const { return m_pBuffer; }

 private:
  IDirect3DIndexBuffer9* m_pBuffer = nullptr;
};

// One reference each; the device buffer exists on return.
RenderVertexBuffer_c* RenderCreateVertexBuffer(int itemCount, int itemSize, DWORD fvf, bool dynamic,
                                               bool pointSprites);
RenderIndexBuffer_c* RenderCreateIndexBuffer(int indexCount, bool dynamic);

// The buffer last bound to the stream, and the current index buffer (null for none).
RenderVertexBuffer_c* RenderGetStreamBuffer(int stream);
RenderIndexBuffer_c* RenderGetIndexBuffer();
// Forgets the buffer of each of the 4 streams and the current index buffer.
void RenderForgetBufferBindings();
