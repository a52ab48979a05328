// rmode_buffers.cpp -- vertex and index buffers with their system-memory copies, and the stream
// and index bindings of the device.
#include "HXRender/rmode_buffers.h"

#include <cstring>

#include "HXRender/rmode.h"
#include "HXRender/rmode_check.h"
#include "HXRender/rmode_textures.h"

// Keeps a system-memory copy beside each vertex and index buffer of the device, and remembers
// which buffer each stream and the index input was last given. Constructors size the system copy
// and then call DeviceFound for the device buffer; DeviceLost drops that buffer and a later
// DeviceFound builds it again. Lock checks and records a byte range, Unlock uses that range and
// clears it, so the two must come in pairs. Dynamic vertex buffers bypass the system copy and are
// locked on the device directly. Bind compares with the remembered pointers, so whatever releases
// a buffer must clear them too.
static const char* const kRenderSourceName = "rmode";

namespace {

// Plain pointers that hold no reference: a buffer has to remove itself here before it goes away.
RenderVertexBuffer_c* g_apStreams[RENDER_STREAMS];
RenderIndexBuffer_c* g_pIndices = nullptr;

// Takes the pointer by reference and leaves it null, so a destructor that runs after DeviceLost
// does not release twice.
template <typename T>
void ReleaseInterface(T*& pointer) {
  if (pointer) pointer->Release();
  pointer = nullptr;
}

}  // namespace

// ---- The shared part -----------------------------------------------------------------------------

RenderBuffer_c::RenderBuffer_c(int itemCount, int itemSize, DWORD format, bool dynamic, DWORD usage)
    : m_iItemSize(itemSize), m_uFormat(format), m_uUsage(usage), m_bDynamic(dynamic) {
  // Negative counts and sizes become 0, and the product is formed in 64 bits. A length beyond
  // INT32_MAX makes the buffer empty: no device buffer is created for it and CanLock refuses every
  // range.
  int64_t length = static_cast<int64_t>(itemCount > 0 ? itemCount : 0) * (itemSize > 0 ? itemSize : 0);
  if (length > INT32_MAX) length = 0;
  m_iDataLength = static_cast<int32_t>(length);
  // An empty buffer still gets 16 bytes, so m_pData is a real block whatever the length. The zero
  // fill is what a static buffer uploads on its first DeviceFound.
  m_pData = static_cast<uint8_t*>(MemAlloc(m_iDataLength ? static_cast<size_t>(m_iDataLength) : 16));
  std::memset(m_pData, 0, m_iDataLength ? static_cast<size_t>(m_iDataLength) : 16);
}

RenderBuffer_c::~RenderBuffer_c() {
  MemFree(m_pData);
  m_pData = nullptr;
}

// Compares count with the items left after skip instead of adding the two, which could overflow.
// With 10 items, skip 8 allows count 2 and refuses count 3.
bool RenderBuffer_c::CanLock(int skip, int count) const {
  if (IsLocked() || skip < 0 || count <= 0 || !m_iItemSize) return false;
  int items = GetItemCount();
  return skip <= items && count <= items - skip;
}

// Both sides use the same byte offset. Without a device buffer nothing is copied; the bytes stay
// in the system copy, and DeviceFound uploads the whole of it later.
template <class Buffer_t>
void RenderBuffer_c::CopyToDevice(Buffer_t* buffer, int offset, int length, DWORD flags) {
  if (!buffer || length <= 0) return;
  void* bits = nullptr;
  RENDER_DX(buffer->Lock(static_cast<UINT>(offset), static_cast<UINT>(length), &bits, flags));
  std::memcpy(bits, m_pData + offset, static_cast<size_t>(length));
  RENDER_DX(buffer->Unlock());
}

// ---- Vertex buffers ------------------------------------------------------------------------------

RenderVertexBuffer_c::RenderVertexBuffer_c(int itemCount, int itemSize, DWORD fvf, bool dynamic,
                                           bool pointSprites)
    : RenderBuffer_c(
          itemCount, itemSize, fvf, dynamic,
          D3DUSAGE_WRITEONLY | (dynamic ? D3DUSAGE_DYNAMIC : 0) | (pointSprites ? D3DUSAGE_POINTS : 0)) {
  if (dynamic) m_iRestorePriority = -1;
  // Called from this constructor and not from the base, where a virtual call would not yet reach
  // this class.
  DeviceFound();
}

RenderVertexBuffer_c::~RenderVertexBuffer_c() {
  for (int stream = 0; stream < RENDER_STREAMS; ++stream) {
    // One buffer may sit in several streams, so the loop goes on after a match.
    if (g_apStreams[stream] != this) continue;
    if (g_pD3DDevice) RENDER_DX(g_pD3DDevice->SetStreamSource(stream, nullptr, 0, 0));
    g_apStreams[stream] = nullptr;
  }
  ReleaseInterface(m_pBuffer);
}

void RenderVertexBuffer_c::DeviceLost() {
  ReleaseInterface(m_pBuffer);
  // If the record stayed, the next Bind would take the buffer for bound and never hand the new
  // device buffer to the device.
  for (RenderVertexBuffer_c*& bound : g_apStreams)
    if (bound == this) bound = nullptr;
}

void RenderVertexBuffer_c::DeviceFound() {
  if (m_pBuffer || !g_pD3DDevice || !m_iDataLength) return;
  // Direct3D 9 does not allow dynamic usage in the managed pool, so only static vertex buffers
  // move there when memory is low.
  D3DPOOL pool = g_bRenderLowMem && !m_bDynamic ? D3DPOOL_MANAGED : m_ePool;
  HRESULT hr =
      g_pD3DDevice->CreateVertexBuffer(m_iDataLength, m_uUsage, m_uFormat, pool, &m_pBuffer, nullptr);
  // One retry, and only when low-memory mode was still off. The pool is chosen again because the
  // first choice was made for normal mode.
  if (hr == D3DERR_OUTOFVIDEOMEMORY && !g_bRenderLowMem) {
    RenderSetLowMemory();
    pool = m_bDynamic ? m_ePool : D3DPOOL_MANAGED;
    hr = g_pD3DDevice->CreateVertexBuffer(m_iDataLength, m_uUsage, m_uFormat, pool, &m_pBuffer, nullptr);
  }
  RENDER_DX(hr);
  // A dynamic vertex buffer has nothing to restore: its locks write to the device, never to
  // m_pData.
  if (!m_bDynamic) CopyToDevice(m_pBuffer, 0, m_iDataLength, D3DLOCK_NOSYSLOCK);
  m_iLockOffset = m_iLockLength = -1;
}

void* RenderVertexBuffer_c::Lock(int skip, int count, DWORD flags) {
  if (!CanLock(skip, count)) return nullptr;
  int offset = skip * m_iItemSize, length = count * m_iItemSize;
  if (m_bDynamic) {
    if (!m_pBuffer) return nullptr;
    void* bits = nullptr;
    // Item 0 starts a new round and lets the driver hand out fresh memory; a later start promises
    // not to touch vertices that earlier draws may still read. With 32-byte items, skip 10 and
    // count 4 lock 128 bytes at offset 320 without overwriting.
    DWORD lockFlags = flags | D3DLOCK_NOSYSLOCK | (skip > 0 ? D3DLOCK_NOOVERWRITE : D3DLOCK_DISCARD);
    RENDER_DX(m_pBuffer->Lock(static_cast<UINT>(offset), static_cast<UINT>(length), &bits, lockFlags));
    m_iLockOffset = offset;
    m_iLockLength = length;
    m_uLockFlags = flags;
    return bits;
  }
  // For a static buffer only the range is noted here; the device buffer is not touched until
  // Unlock.
  m_iLockOffset = offset;
  m_iLockLength = length;
  m_uLockFlags = flags;
  return m_pData + offset;
}

void RenderVertexBuffer_c::Unlock() {
  if (!IsLocked()) return;
  if (m_bDynamic) {
    if (m_pBuffer) RENDER_DX(m_pBuffer->Unlock());
  } else if (!(m_uLockFlags & D3DLOCK_READONLY)) {
    CopyToDevice(m_pBuffer, m_iLockOffset, m_iLockLength, m_uLockFlags | D3DLOCK_NOSYSLOCK);
  }
  // IsLocked tests the offset for 0 or more, so -1 marks the buffer as free.
  m_iLockOffset = m_iLockLength = -1;
}

void RenderVertexBuffer_c::Bind(int stream, int first) {
  if (stream < 0 || stream >= RENDER_STREAMS || g_apStreams[stream] == this || !g_pD3DDevice) return;
  RENDER_DX(g_pD3DDevice->SetStreamSource(stream, m_pBuffer, static_cast<UINT>(first * m_iItemSize),
                                          static_cast<UINT>(m_iItemSize)));
  g_apStreams[stream] = this;
}

RenderVertexBuffer_c* RenderCreateVertexBuffer(int itemCount, int itemSize, DWORD fvf, bool dynamic,
                                               bool pointSprites) {
  return new RenderVertexBuffer_c(itemCount, itemSize, fvf, dynamic, pointSprites);
}

// ---- Index buffers -------------------------------------------------------------------------------

RenderIndexBuffer_c::RenderIndexBuffer_c(int indexCount, bool dynamic)
    : RenderBuffer_c(indexCount, 2, D3DFMT_INDEX16, dynamic,
                     D3DUSAGE_WRITEONLY | (dynamic ? D3DUSAGE_DYNAMIC : 0)) {
  DeviceFound();
}

RenderIndexBuffer_c::~RenderIndexBuffer_c() {
  if (g_pIndices == this) g_pIndices = nullptr;
  ReleaseInterface(m_pBuffer);
}

void RenderIndexBuffer_c::DeviceLost() {
  ReleaseInterface(m_pBuffer);
  if (g_pIndices == this) g_pIndices = nullptr;
}

// Unlike dynamic vertex buffers, dynamic index buffers are filled from the system copy here,
// because their locks write to that copy too.
void RenderIndexBuffer_c::DeviceFound() {
  if (m_pBuffer || !g_pD3DDevice || !m_iDataLength) return;
  D3DPOOL pool = g_bRenderLowMem ? D3DPOOL_MANAGED : m_ePool;
  HRESULT hr =
      g_pD3DDevice->CreateIndexBuffer(m_iDataLength, m_uUsage, D3DFMT_INDEX16, pool, &m_pBuffer, nullptr);
  if (hr == D3DERR_OUTOFVIDEOMEMORY && !g_bRenderLowMem) {
    RenderSetLowMemory();
    hr = g_pD3DDevice->CreateIndexBuffer(m_iDataLength, m_uUsage, D3DFMT_INDEX16, D3DPOOL_MANAGED, &m_pBuffer,
                                         nullptr);
  }
  RENDER_DX(hr);
  CopyToDevice(m_pBuffer, 0, m_iDataLength,
               m_bDynamic ? D3DLOCK_DISCARD | D3DLOCK_NOSYSLOCK : D3DLOCK_NOSYSLOCK);
  m_iLockOffset = m_iLockLength = -1;
}

// Static and dynamic buffers both hand out the system copy. Indices take 2 bytes, so skip 6 and
// count 3 give offset 12 and length 6.
void* RenderIndexBuffer_c::Lock(int skip, int count, DWORD flags) {
  if (!CanLock(skip, count)) return nullptr;
  m_iLockOffset = skip * m_iItemSize;
  m_iLockLength = count * m_iItemSize;
  m_uLockFlags = flags;
  return m_pData + m_iLockOffset;
}

void RenderIndexBuffer_c::Unlock() {
  if (!IsLocked()) return;
  if (!(m_uLockFlags & D3DLOCK_READONLY)) {
    DWORD flags = m_uLockFlags | D3DLOCK_NOSYSLOCK;
    // The choice between discard and no-overwrite is made at Unlock, since that is when the device
    // buffer is really locked.
    if (m_bDynamic) flags |= m_iLockOffset > 0 ? D3DLOCK_NOOVERWRITE : D3DLOCK_DISCARD;
    CopyToDevice(m_pBuffer, m_iLockOffset, m_iLockLength, flags);
  }
  // The range is given back, so the next lock is taken.
  m_iLockOffset = m_iLockLength = -1;
}

void RenderIndexBuffer_c::Bind() {
  if (g_pIndices == this || !g_pD3DDevice) return;
  RENDER_DX(g_pD3DDevice->SetIndices(m_pBuffer));
  g_pIndices = this;
}

RenderIndexBuffer_c* RenderCreateIndexBuffer(int indexCount, bool dynamic) {
  return new RenderIndexBuffer_c(indexCount, dynamic);
}

// ---- Bindings ------------------------------------------------------------------------------------

RenderVertexBuffer_c* RenderGetStreamBuffer(int stream) {
  return stream >= 0 && stream < RENDER_STREAMS ? g_apStreams[stream] : nullptr;
}

RenderIndexBuffer_c* RenderGetIndexBuffer() { return g_pIndices; }

// Clears the records alone and makes no device call, so the next Bind of any buffer reaches the
// device again.
void RenderForgetBufferBindings() {
  for (RenderVertexBuffer_c*& bound : g_apStreams) bound = nullptr;
  g_pIndices = nullptr;
}
