// D3D9Objects.cpp -- the resource objects: reference counts, descriptions and Direct3D 9's lock rules.
#include "platform/d3d9/D3D9Objects.h"

#include <cstring>

#include "platform/d3d9/D3D9Device.h"
#include "platform/d3d9/D3D9Formats.h"

// Ownership decides the ties to the device. A level owned by its texture is neither registered nor
// counted; other objects are registered; only those owned by the application also hold a reference
// that keeps the device alive.
template <class Interface>
D3D9Com_T<Interface>::D3D9Com_T(D3D9Device_c* device, D3D9Ownership_e ownership) : m_eOwnership(ownership) {
  m_pDevice = device;
  if (ownership == D3D9OWNED_BY_CONTAINER) return;
  device->RegisterObject(this);
  if (ownership == D3D9OWNED_BY_APPLICATION) device->AddRef();
}

// Undoes the constructor's steps. An object whose device pointer was cleared has nothing left to
// undo. Unregistering comes before Release, because that Release may drop the last reference and
// destroy the device. While the device is already being destroyed, its count is left alone.
template <class Interface>
D3D9Com_T<Interface>::~D3D9Com_T() {
  if (!m_pDevice || m_eOwnership == D3D9OWNED_BY_CONTAINER) return;
  D3D9Device_c* device = m_pDevice;
  device->UnregisterObject(this);
  if (m_eOwnership == D3D9OWNED_BY_APPLICATION && !device->IsDestroying()) device->Release();
}

// The caller receives a counted reference and must release it. Once the object has been cut off
// from its device, the call fails.
template <class Interface>
HRESULT D3D9Com_T<Interface>::GetDevice(IDirect3DDevice9** device) {
  if (!device || !m_pDevice) return D3DERR_INVALIDCALL;
  *device = m_pDevice;
  m_pDevice->AddRef();
  return D3D_OK;
}

// The template's member bodies live in this source file, so other files can link only against the
// instantiations listed here. A further interface type needs its own line.
template class D3D9Com_T<IDirect3DSurface9>;
template class D3D9Com_T<IDirect3DTexture9>;
template class D3D9Com_T<IDirect3DCubeTexture9>;
template class D3D9Com_T<IDirect3DVolumeTexture9>;
template class D3D9Com_T<IDirect3DVertexBuffer9>;
template class D3D9Com_T<IDirect3DIndexBuffer9>;
template class D3D9Com_T<IDirect3DVertexShader9>;
template class D3D9Com_T<IDirect3DPixelShader9>;
template class D3D9Com_T<IDirect3DVertexDeclaration9>;
template class D3D9Com_T<IDirect3DQuery9>;

D3D9TextureCore_c* D3D9GetTextureCore(IDirect3DBaseTexture9* texture) {
  // Every texture of the process is one of the stand-in's three kinds: its type names the class,
  // so binding a texture costs no search of the class hierarchy.
  if (!texture) return nullptr;
  // The casts go down through the concrete interface to the class, and the return then converts up
  // to its D3D9TextureCore_c base. Each step may adjust the address, so a single reinterpret_cast
  // from the interface would not do.
  switch (texture->GetType()) {
    case D3DRTYPE_TEXTURE:
      return static_cast<D3D9Texture_c*>(static_cast<IDirect3DTexture9*>(texture));
    case D3DRTYPE_CUBETEXTURE:
      return static_cast<D3D9CubeTexture_c*>(static_cast<IDirect3DCubeTexture9*>(texture));
    case D3DRTYPE_VOLUMETEXTURE:
      return static_cast<D3D9VolumeTexture_c*>(static_cast<IDirect3DVolumeTexture9*>(texture));
    default:
      return nullptr;
  }
}

namespace {

// Checks a lock rectangle against a level; null means the whole level.
bool LockRectangle(const D3DSURFACE_DESC& desc, const RECT* rect, RECT* out) {
  RECT full = {0, 0, static_cast<LONG>(desc.Width), static_cast<LONG>(desc.Height)};
  if (!rect) {
    *out = full;
    return true;
  }
  // Right and bottom are exclusive, so an empty rectangle (left == right) is refused along with
  // inverted and out-of-range ones. On failure the output is not written.
  if (rect->left < 0 || rect->top < 0 || rect->left >= rect->right || rect->top >= rect->bottom ||
      rect->right > full.right || rect->bottom > full.bottom)
    return false;
  *out = *rect;
  return true;
}

}  // namespace

// ---- Surfaces ------------------------------------------------------------------------------------

D3D9Surface_c::D3D9Surface_c(D3D9Device_c* device, const D3DSURFACE_DESC& desc, bool lockable,
                             D3D9Ownership_e ownership)
    : D3D9Com_T(device, ownership), m_Desc(desc), m_bLockable(lockable) {}

// Builds one level of a texture. It belongs to the texture, takes no device reference of its own,
// and passes AddRef and Release on to the container.
D3D9Surface_c::D3D9Surface_c(D3D9Device_c* device, D3D9TextureCore_c* texture,
                             IDirect3DBaseTexture9* container, const D3DSURFACE_DESC& desc, UINT level,
                             UINT face)
    : D3D9Com_T(device, D3D9OWNED_BY_CONTAINER),
      m_Desc(desc),
      m_pTexture(texture),
      m_pContainer(container),
      m_uLevel(level),
      m_uFace(face) {
  // Render targets and depth surfaces cannot be locked as texture levels. Other levels can, unless
  // they sit in the default pool without D3DUSAGE_DYNAMIC: a managed level is lockable, a static
  // default-pool level is not.
  m_bLockable = !(desc.Usage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL)) &&
                (desc.Pool != D3DPOOL_DEFAULT || (desc.Usage & D3DUSAGE_DYNAMIC));
}

// Only standalone surfaces give back a backend object and video memory here. For a level, the
// owning texture's destructor does both, so doing it here too would count the memory twice.
D3D9Surface_c::~D3D9Surface_c() {
  if (m_pDevice && !m_pTexture) {
    ReleaseBackend();
    m_pDevice->FreeVideoMemory(m_uVideoBytes);
  }
}

void D3D9Surface_c::ReleaseBackend() {
  if (m_pDevice && !m_pTexture) m_pDevice->Backend().DestroySurface(*this);
}

// A level shares its texture's reference count, so holding a level keeps the whole texture alive.
ULONG D3D9Surface_c::AddRef() {
  if (m_pContainer) return m_pContainer->AddRef();
  return D3D9Com_T::AddRef();
}

// For a level this may drop the texture's last reference, which deletes the texture and this
// surface with it. Nothing may touch the members after the call.
ULONG D3D9Surface_c::Release() {
  if (m_pContainer) return m_pContainer->Release();
  return D3D9Com_T::Release();
}

HRESULT D3D9Surface_c::GetDesc(D3DSURFACE_DESC* desc) {
  if (!desc) return D3DERR_INVALIDCALL;
  *desc = m_Desc;
  return D3D_OK;
}

UINT D3D9Surface_c::Pitch() const { return D3D9RowPitch(m_Desc.Format, m_Desc.Width); }

// The memory copy is allocated on first use and zero-filled, so surfaces that are never read or
// locked cost no bytes. An empty m_Bytes therefore means that nothing has asked for the contents
// yet.
uint8_t* D3D9Surface_c::Bytes() {
  if (m_Bytes.empty())
    m_Bytes.assign(static_cast<size_t>(D3D9LevelBytes(m_Desc.Format, m_Desc.Width, m_Desc.Height)), 0);
  return m_Bytes.data();
}

HRESULT D3D9Surface_c::LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) {
  if (!m_pDevice || !locked) return D3DERR_INVALIDCALL;
  // Recorded before the validity checks, so refused locks show up in the recording too. An
  // injected error then returns before any lock state changes.
  m_pDevice->Recording().Add(D3D9CALL_LockRect, m_uLevel, m_uFace, flags);
  if (HRESULT hr = D3D9Inject(D3D9CALL_LockRect)) return hr;
  bool renderTarget = (m_Desc.Usage & D3DUSAGE_RENDERTARGET) != 0;
  // A render target can be locked only on the null device, and only if it was created lockable. A
  // second lock fails until UnlockRect has ended the first.
  if (!m_bLockable || (renderTarget && !m_pDevice->IsNull()) || m_Lock.bLocked) return D3DERR_INVALIDCALL;
  RECT r;
  if (!LockRectangle(m_Desc, rect, &r)) return D3DERR_INVALIDCALL;
  D3D9FormatInfo_t info = D3D9GetFormatInfo(m_Desc.Format);
  UINT block = info.bCompressed ? 4 : 1;
  // Compressed formats are addressed in 4x4 blocks, so the lock must start on a block corner.
  // Right and bottom need no such alignment, which lets a 2x2 mip level be locked whole.
  if (info.bCompressed && ((r.left & 3) || (r.top & 3))) return D3DERR_INVALIDCALL;
  uint8_t* bits = Bytes();
  locked->Pitch = static_cast<INT>(Pitch());
  // For compressed formats uBytes is the size of a block, and rows and columns are counted in
  // blocks. With 8-byte blocks, left = 8 and top = 4 give one pitch plus 2 * 8 = 16 bytes.
  locked->pBits =
      bits + static_cast<size_t>(r.top / block) * Pitch() + static_cast<size_t>(r.left / block) * info.uBytes;
  // UnlockRect takes no rectangle or flags, so what it needs for the upload is kept here.
  m_Lock.bLocked = true;
  m_Lock.uFlags = flags;
  m_Lock.rect = r;
  return D3D_OK;
}

HRESULT D3D9Surface_c::UnlockRect() {
  if (!m_pDevice) return D3DERR_INVALIDCALL;
  m_pDevice->Recording().Add(D3D9CALL_UnlockRect, m_uLevel, m_uFace);
  if (!m_Lock.bLocked) return D3DERR_INVALIDCALL;
  m_Lock.bLocked = false;
  // Only texture levels are uploaded; a standalone surface just keeps the new bytes in m_Bytes. A
  // read-only lock promises no changes, so it skips the upload.
  if (!(m_Lock.uFlags & D3DLOCK_READONLY) && m_pTexture) {
    m_pDevice->Backend().UploadSurface(*this, m_Lock.rect);
    // The smaller levels no longer match. The flag only notes this; GenerateMips clears it once
    // the backend has rebuilt them.
    if (m_pTexture->m_uUsage & D3DUSAGE_AUTOGENMIPMAP) m_pTexture->m_bMipsDirty = true;
  }
  return D3D_OK;
}

// ---- Textures ------------------------------------------------------------------------------------

namespace {

// Levels are not dropped through Release, because that would be passed on to the texture, which is
// already being destroyed.
void DeleteLevels(D3D9TextureCore_c& core) {
  for (D3D9Surface_c* s : core.m_Surfaces) s->DeleteLevel();
  core.m_Surfaces.clear();
}

// Levels hold their own copy of the device pointer. Clearing it makes a later LockRect or
// UnlockRect fail instead of reaching a device that is gone.
void OrphanLevels(D3D9TextureCore_c& core) {
  for (D3D9Surface_c* s : core.m_Surfaces) s->m_pDevice = nullptr;
}

// Face 0 stands for all faces, so a cube texture's faces are expected to share one description per
// level.
HRESULT LevelDesc(D3D9TextureCore_c& core, UINT level, D3DSURFACE_DESC* desc) {
  D3D9Surface_c* s = core.Surface(0, level);
  if (!s || !desc) return D3DERR_INVALIDCALL;
  *desc = s->m_Desc;
  return D3D_OK;
}

// Returns the previous value, as Direct3D does. Only managed textures take the new one, clamped to
// the last level: with 5 levels, a request for 9 stores 4. In other pools the value stays as it
// was.
DWORD SetTextureLOD(D3D9TextureCore_c& core, DWORD lod) {
  DWORD old = core.m_uLOD;
  if (core.m_ePool == D3DPOOL_MANAGED) core.m_uLOD = lod < core.m_uLevels ? lod : core.m_uLevels - 1;
  return old;
}

// Does nothing for a texture without D3DUSAGE_AUTOGENMIPMAP or one cut off from its device, and
// then nothing is recorded either.
void GenerateMips(D3D9Device_c* device, D3D9TextureCore_c& core) {
  if (!device || !(core.m_uUsage & D3DUSAGE_AUTOGENMIPMAP)) return;
  device->Recording().Add(D3D9CALL_GenerateMipSubLevels);
  device->Backend().GenerateMips(core);
  core.m_bMipsDirty = false;
}

}  // namespace

D3D9Texture_c::D3D9Texture_c(D3D9Device_c* device) : D3D9Com_T(device) { m_pInterface = this; }

// The body runs before the D3D9Com_T destructor, which may release the last device reference, so
// all work that needs the device belongs here. The levels are deleted even when the device is
// already gone, because the texture owns them.
D3D9Texture_c::~D3D9Texture_c() {
  if (m_pDevice) {
    ReleaseBackend();
    m_pDevice->FreeVideoMemory(m_uVideoBytes);
  }
  DeleteLevels(*this);
}

// Drops only the backend's object. The levels and their bytes in memory stay.
void D3D9Texture_c::ReleaseBackend() {
  if (m_pDevice) m_pDevice->Backend().DestroyTexture(*this);
}

// The levels must be cut off together with the texture, since each one uses its own device
// pointer.
void D3D9Texture_c::Orphan() {
  D3D9Com_T::Orphan();
  OrphanLevels(*this);
}

DWORD D3D9Texture_c::SetLOD(DWORD lod) { return SetTextureLOD(*this, lod); }

// The filter is only stored: mips that already exist are not marked dirty.
HRESULT D3D9Texture_c::SetAutoGenFilterType(D3DTEXTUREFILTERTYPE filter) {
  if (filter != D3DTEXF_POINT && filter != D3DTEXF_LINEAR) return D3DERR_INVALIDCALL;
  m_eAutoGenFilter = filter;
  return D3D_OK;
}

void D3D9Texture_c::GenerateMipSubLevels() { GenerateMips(m_pDevice, *this); }

HRESULT D3D9Texture_c::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) {
  return LevelDesc(*this, level, desc);
}

// The AddRef on the level lands on the texture, so the caller's Release of the surface balances
// the texture's count. The surface object itself remains the texture's.
HRESULT D3D9Texture_c::GetSurfaceLevel(UINT level, IDirect3DSurface9** surface) {
  if (!surface || level >= m_uLevels) return D3DERR_INVALIDCALL;
  *surface = Surface(0, level);
  (*surface)->AddRef();
  return D3D_OK;
}

// A bad level is refused here, before the surface records the call, so it leaves no trace in the
// recording.
HRESULT D3D9Texture_c::LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) {
  if (level >= m_uLevels) return D3DERR_INVALIDCALL;
  return Surface(0, level)->LockRect(locked, rect, flags);
}

HRESULT D3D9Texture_c::UnlockRect(UINT level) {
  if (level >= m_uLevels) return D3DERR_INVALIDCALL;
  return Surface(0, level)->UnlockRect();
}

D3D9CubeTexture_c::D3D9CubeTexture_c(D3D9Device_c* device) : D3D9Com_T(device) { m_pInterface = this; }

// Works like the 2D texture: the device-bound parts go first, while the device is certain to
// exist, then the levels of all faces.
D3D9CubeTexture_c::~D3D9CubeTexture_c() {
  if (m_pDevice) {
    ReleaseBackend();
    m_pDevice->FreeVideoMemory(m_uVideoBytes);
  }
  DeleteLevels(*this);
}

void D3D9CubeTexture_c::ReleaseBackend() {
  if (m_pDevice) m_pDevice->Backend().DestroyTexture(*this);
}

// Every face's levels sit in the one m_Surfaces list, so a single pass cuts them all off.
void D3D9CubeTexture_c::Orphan() {
  D3D9Com_T::Orphan();
  OrphanLevels(*this);
}

DWORD D3D9CubeTexture_c::SetLOD(DWORD lod) { return SetTextureLOD(*this, lod); }

HRESULT D3D9CubeTexture_c::SetAutoGenFilterType(D3DTEXTUREFILTERTYPE filter) {
  if (filter != D3DTEXF_POINT && filter != D3DTEXF_LINEAR) return D3DERR_INVALIDCALL;
  m_eAutoGenFilter = filter;
  return D3D_OK;
}

void D3D9CubeTexture_c::GenerateMipSubLevels() { GenerateMips(m_pDevice, *this); }

HRESULT D3D9CubeTexture_c::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) {
  return LevelDesc(*this, level, desc);
}

// The faces run from 0 (positive X) to 5 (negative Z), so one upper bound checks the argument. As
// with 2D textures, the returned surface holds a reference on the whole cube texture.
HRESULT D3D9CubeTexture_c::GetCubeMapSurface(D3DCUBEMAP_FACES face, UINT level, IDirect3DSurface9** surface) {
  if (!surface || face > D3DCUBEMAP_FACE_NEGATIVE_Z || level >= m_uLevels) return D3DERR_INVALIDCALL;
  *surface = Surface(face, level);
  (*surface)->AddRef();
  return D3D_OK;
}

HRESULT D3D9CubeTexture_c::LockRect(D3DCUBEMAP_FACES face, UINT level, D3DLOCKED_RECT* locked,
                                    const RECT* rect, DWORD flags) {
  if (face > D3DCUBEMAP_FACE_NEGATIVE_Z || level >= m_uLevels) return D3DERR_INVALIDCALL;
  return Surface(face, level)->LockRect(locked, rect, flags);
}

HRESULT D3D9CubeTexture_c::UnlockRect(D3DCUBEMAP_FACES face, UINT level) {
  if (face > D3DCUBEMAP_FACE_NEGATIVE_Z || level >= m_uLevels) return D3DERR_INVALIDCALL;
  return Surface(face, level)->UnlockRect();
}

D3D9VolumeTexture_c::D3D9VolumeTexture_c(D3D9Device_c* device) : D3D9Com_T(device) { m_pInterface = this; }

// There are no level surfaces to delete: a volume keeps its bytes and locks in per-level
// containers, which free themselves.
D3D9VolumeTexture_c::~D3D9VolumeTexture_c() {
  if (m_pDevice) {
    ReleaseBackend();
    m_pDevice->FreeVideoMemory(m_uVideoBytes);
  }
}

void D3D9VolumeTexture_c::ReleaseBackend() {
  if (m_pDevice) m_pDevice->Backend().DestroyTexture(*this);
}

void D3D9VolumeTexture_c::Orphan() { D3D9Com_T::Orphan(); }

DWORD D3D9VolumeTexture_c::SetLOD(DWORD lod) { return SetTextureLOD(*this, lod); }

HRESULT D3D9VolumeTexture_c::SetAutoGenFilterType(D3DTEXTUREFILTERTYPE filter) {
  if (filter != D3DTEXF_POINT && filter != D3DTEXF_LINEAR) return D3DERR_INVALIDCALL;
  m_eAutoGenFilter = filter;
  return D3D_OK;
}

HRESULT D3D9VolumeTexture_c::GetLevelDesc(UINT level, D3DVOLUME_DESC* desc) {
  if (!desc || level >= m_uLevels) return D3DERR_INVALIDCALL;
  *desc = {m_eFormat,
           D3DRTYPE_VOLUME,
           m_uUsage,
           m_ePool,
           D3D9LevelSize(m_uWidth, level),
           D3D9LevelSize(m_uHeight, level),
           D3D9LevelSize(m_uDepth, level)};
  return D3D_OK;
}

// The volume counterpart of the surface lock, but the texture does the work itself because its
// levels are not objects. The level is checked before recording, as it indexes m_VolumeLocks and
// m_VolumeBytes below.
HRESULT D3D9VolumeTexture_c::LockBox(UINT level, D3DLOCKED_BOX* locked, const D3DBOX* box, DWORD flags) {
  if (!m_pDevice || !locked || level >= m_uLevels) return D3DERR_INVALIDCALL;
  m_pDevice->Recording().Add(D3D9CALL_LockBox, level, flags);
  if (HRESULT hr = D3D9Inject(D3D9CALL_LockBox)) return hr;
  D3D9Lock_t& lock = m_VolumeLocks[level];
  // Each level has its own lock, so different levels may be locked at once. A default-pool volume
  // needs D3DUSAGE_DYNAMIC, the same rule as for texture surfaces.
  if (lock.bLocked || (m_ePool == D3DPOOL_DEFAULT && !(m_uUsage & D3DUSAGE_DYNAMIC)))
    return D3DERR_INVALIDCALL;
  UINT w = D3D9LevelSize(m_uWidth, level), h = D3D9LevelSize(m_uHeight, level),
       d = D3D9LevelSize(m_uDepth, level);
  D3DBOX b = box ? *box : D3DBOX{0, 0, w, h, 0, d};
  // Right, Bottom and Back are exclusive, so a box with no extent along some axis is refused.
  if (b.Left >= b.Right || b.Top >= b.Bottom || b.Front >= b.Back || b.Right > w || b.Bottom > h ||
      b.Back > d)
    return D3DERR_INVALIDCALL;
  D3D9FormatInfo_t info = D3D9GetFormatInfo(m_eFormat);
  UINT block = info.bCompressed ? 4 : 1;
  UINT rowPitch = D3D9RowPitch(m_eFormat, w);
  // D3D9RowCount gives the number of stored rows, which for compressed formats differs from the
  // height in texels.
  UINT slicePitch = rowPitch * D3D9RowCount(m_eFormat, h);
  std::vector<uint8_t>& bytes = m_VolumeBytes[level];
  // Storage for a level appears at its first lock, zero-filled and always for the full level, even
  // if the box is small. Later locks find the earlier contents.
  if (bytes.empty()) bytes.assign(static_cast<size_t>(slicePitch) * d, 0);
  locked->RowPitch = static_cast<INT>(rowPitch);
  locked->SlicePitch = static_cast<INT>(slicePitch);
  // Whole slices, then rows, then texels or blocks. With slicePitch 256, rowPitch 32 and 4-byte
  // texels, Front 2, Top 1, Left 3 give 512 + 32 + 12 = 556.
  locked->pBits = bytes.data() + static_cast<size_t>(b.Front) * slicePitch +
                  static_cast<size_t>(b.Top / block) * rowPitch +
                  static_cast<size_t>(b.Left / block) * info.uBytes;
  lock.bLocked = true;
  lock.uFlags = flags;
  lock.box = b;
  return D3D_OK;
}

HRESULT D3D9VolumeTexture_c::UnlockBox(UINT level) {
  if (!m_pDevice || level >= m_uLevels) return D3DERR_INVALIDCALL;
  m_pDevice->Recording().Add(D3D9CALL_UnlockBox, level);
  D3D9Lock_t& lock = m_VolumeLocks[level];
  if (!lock.bLocked) return D3DERR_INVALIDCALL;
  lock.bLocked = false;
  // Only the box saved by LockBox is sent, and nothing at all after a read-only lock.
  if (!(lock.uFlags & D3DLOCK_READONLY)) m_pDevice->Backend().UploadVolume(*this, level, lock.box);
  return D3D_OK;
}

// ---- Buffers -------------------------------------------------------------------------------------

namespace {

// Shared by vertex and index buffers. The pointer handed out leads straight into core.bytes, so
// that vector must not be resized while a lock is open.
HRESULT LockBuffer(D3D9Device_c* device, D3D9BufferCore_t& core, UINT offset, UINT size, void** data,
                   DWORD flags) {
  if (!device || !data) return D3DERR_INVALIDCALL;
  device->Recording().Add(D3D9CALL_LockBuffer, offset, size, flags, core.bIndex);
  if (HRESULT hr = D3D9Inject(D3D9CALL_LockBuffer)) return hr;
  uint64_t length = core.bytes.size();
  // A size of 0 means everything from the offset on: offset 40 in a 100-byte buffer locks 60
  // bytes. An offset past the end keeps size 0 and is refused by the next check.
  if (size == 0 && offset <= length) size = static_cast<UINT>(length - offset);
  // The sum is taken in 64 bits. In 32 bits, offset 0xFFFFFFF0 plus size 0x20 would wrap to 0x10
  // and pass.
  if (core.lock.bLocked || static_cast<uint64_t>(offset) + size > length) return D3DERR_INVALIDCALL;
  core.lock.bLocked = true;
  core.lock.uFlags = flags;
  core.lock.uOffset = offset;
  core.lock.uSize = size;
  *data = core.bytes.data() + offset;
  return D3D_OK;
}

HRESULT UnlockBuffer(D3D9Device_c* device, D3D9BufferCore_t& core) {
  if (!device) return D3DERR_INVALIDCALL;
  // Records the range and flags of the latest lock. This happens before the locked check, so an
  // unlock without a lock is recorded as well, with the older values.
  device->Recording().Add(D3D9CALL_UnlockBuffer, core.lock.uOffset, core.lock.uSize, core.lock.uFlags,
                          core.bIndex);
  if (!core.lock.bLocked) return D3DERR_INVALIDCALL;
  core.lock.bLocked = false;
  // The size can be 0 when the lock began exactly at the buffer's end; there is nothing to upload
  // then.
  if (!(core.lock.uFlags & D3DLOCK_READONLY) && core.lock.uSize) {
    // Discarding is passed on only for dynamic buffers. On a static one the flag is ignored and
    // the upload replaces just the locked range.
    bool discard = (core.lock.uFlags & D3DLOCK_DISCARD) && (core.uUsage & D3DUSAGE_DYNAMIC);
    device->Backend().UploadBuffer(core, core.lock.uOffset, core.lock.uSize, discard);
  }
  return D3D_OK;
}

}  // namespace

// Like the textures, gives up the backend buffer and the video memory before the base destructor
// can release the device.
D3D9VertexBuffer_c::~D3D9VertexBuffer_c() {
  if (m_pDevice) {
    ReleaseBackend();
    m_pDevice->FreeVideoMemory(m_Core.uVideoBytes);
  }
}

void D3D9VertexBuffer_c::ReleaseBackend() {
  if (m_pDevice) m_pDevice->Backend().DestroyBuffer(m_Core);
}

// Offset and size are in bytes, not vertices.
HRESULT D3D9VertexBuffer_c::Lock(UINT offset, UINT size, void** data, DWORD flags) {
  return LockBuffer(m_pDevice, m_Core, offset, size, data, flags);
}

HRESULT D3D9VertexBuffer_c::Unlock() { return UnlockBuffer(m_pDevice, m_Core); }

// The reported size is the length of the copy in memory, which holds the whole buffer from end to
// end.
HRESULT D3D9VertexBuffer_c::GetDesc(D3DVERTEXBUFFER_DESC* desc) {
  if (!desc) return D3DERR_INVALIDCALL;
  *desc = {D3DFMT_VERTEXDATA,
           D3DRTYPE_VERTEXBUFFER,
           m_Core.uUsage,
           m_Core.ePool,
           static_cast<UINT>(m_Core.bytes.size()),
           m_Core.uFVF};
  return D3D_OK;
}

D3D9IndexBuffer_c::~D3D9IndexBuffer_c() {
  if (m_pDevice) {
    ReleaseBackend();
    m_pDevice->FreeVideoMemory(m_Core.uVideoBytes);
  }
}

void D3D9IndexBuffer_c::ReleaseBackend() {
  if (m_pDevice) m_pDevice->Backend().DestroyBuffer(m_Core);
}

HRESULT D3D9IndexBuffer_c::Lock(UINT offset, UINT size, void** data, DWORD flags) {
  return LockBuffer(m_pDevice, m_Core, offset, size, data, flags);
}

HRESULT D3D9IndexBuffer_c::Unlock() { return UnlockBuffer(m_pDevice, m_Core); }

HRESULT D3D9IndexBuffer_c::GetDesc(D3DINDEXBUFFER_DESC* desc) {
  if (!desc) return D3DERR_INVALIDCALL;
  *desc = {m_Core.eFormat, D3DRTYPE_INDEXBUFFER, m_Core.uUsage, m_Core.ePool,
           static_cast<UINT>(m_Core.bytes.size())};
  return D3D_OK;
}

// ---- Shaders, declarations, queries --------------------------------------------------------------

namespace {

// Follows the usual two-call pattern: with null data it only reports the size in bytes, so 10
// tokens give 40. If the caller's buffer is too small, the call fails and leaves *size unchanged.
HRESULT ShaderFunction(const D3D9ShaderCore_t& core, void* data, UINT* size) {
  if (!size) return D3DERR_INVALIDCALL;
  UINT bytes = static_cast<UINT>(core.tokens.size() * sizeof(DWORD));
  if (data) {
    if (*size < bytes) return D3DERR_INVALIDCALL;
    std::memcpy(data, core.tokens.data(), bytes);
  }
  *size = bytes;
  return D3D_OK;
}

}  // namespace

HRESULT D3D9VertexShader_c::GetFunction(void* data, UINT* size) { return ShaderFunction(m_Core, data, size); }
HRESULT D3D9PixelShader_c::GetFunction(void* data, UINT* size) { return ShaderFunction(m_Core, data, size); }

// The count is in elements, not bytes, and its incoming value is not read. The array must
// therefore have room for the whole declaration; a first call with null elements tells how much.
HRESULT D3D9VertexDeclaration_c::GetDeclaration(D3DVERTEXELEMENT9* elements, UINT* count) {
  if (!count) return D3DERR_INVALIDCALL;
  if (elements) std::memcpy(elements, m_Elements.data(), m_Elements.size() * sizeof(D3DVERTEXELEMENT9));
  *count = static_cast<UINT>(m_Elements.size());
  return D3D_OK;
}

// The backend's query has to go while the device is still there, before the base destructor may
// release it.
D3D9Query_c::~D3D9Query_c() { ReleaseBackend(); }

void D3D9Query_c::ReleaseBackend() {
  if (m_pDevice) m_pDevice->Backend().DestroyQuery(*this);
}

// BOOL and DWORD are both 4 bytes, which is why GetData can copy sizeof(DWORD) for every query
// type.
DWORD D3D9Query_c::GetDataSize() { return m_eType == D3DQUERYTYPE_EVENT ? sizeof(BOOL) : sizeof(DWORD); }

HRESULT D3D9Query_c::Issue(DWORD flags) {
  if (!m_pDevice) return D3DERR_INVALIDCALL;
  m_pDevice->Recording().Add(D3D9CALL_QueryIssue, m_eType, flags);
  if (HRESULT hr = D3D9Inject(D3D9CALL_QueryIssue)) return hr;
  // An event query has no beginning, only the end mark, so any other flags are refused.
  if (m_eType == D3DQUERYTYPE_EVENT && flags != D3DISSUE_END) return D3DERR_INVALIDCALL;
  // On a lost device the call succeeds but leaves the query state as it was and does not reach the
  // backend.
  if (m_pDevice->IsLost()) return D3D_OK;
  if (flags & D3DISSUE_END) {
    m_bIssued = true;
    // The null backend has no GPU to wait for, so the configured latency imitates one: that many
    // polls will answer S_FALSE. Other backends start at 0.
    m_iPendingPolls = m_pDevice->IsNull() ? D3D9NullConfig().iQueryLatency : 0;
  }
  m_pDevice->Backend().IssueQuery(*this);
  return D3D_OK;
}

HRESULT D3D9Query_c::GetData(void* data, DWORD size, DWORD flags) {
  if (!m_pDevice) return D3DERR_INVALIDCALL;
  m_pDevice->Recording().Add(D3D9CALL_QueryGetData, m_eType, flags);
  if (HRESULT hr = D3D9Inject(D3D9CALL_QueryGetData)) return hr;
  if (m_pDevice->IsLost()) return D3DERR_DEVICELOST;
  // A size of 0 is allowed and just asks whether the result is ready. A buffer that is too small
  // is refused before polling, so it uses up none of the pending polls.
  if (data && size != 0 && size < GetDataSize()) return D3DERR_INVALIDCALL;
  // A query that was never ended counts as finished, so a caller that loops until S_OK cannot hang
  // on it.
  HRESULT hr = m_bIssued ? m_pDevice->Backend().PollQuery(*this, (flags & D3DGETDATA_FLUSH) != 0) : S_OK;
  if (hr == S_OK && data && size) {
    // An event carries no number: once it has been reached, its result is TRUE. While the answer
    // is S_FALSE, the caller's buffer stays untouched.
    DWORD result = m_eType == D3DQUERYTYPE_EVENT ? TRUE : m_uResult;
    std::memcpy(data, &result, sizeof(DWORD));
  }
  return hr;
}
