// D3D9Device.cpp -- the stand-in device: argument checks, state, loss, memory and the hand-off to the
// backend.
#include "platform/d3d9/D3D9Device.h"

#include <algorithm>
#include <cstring>

#include "platform/d3d9/D3D9Direct3D.h"
#include "platform/d3d9/D3D9Formats.h"
#include "platform/d3d9/D3D9ShaderFrame.h"
#include "platform/d3d9/D3D9Window.h"

namespace {

// Implements a Direct3D 9 device that checks calls, keeps the pipeline state itself and hands the
// resulting work to a backend. As a rule a call is recorded, offered to the failure injector and
// validated before it changes m_State or creates an object; setters then mark bits in m_uDirty.
// Default-pool objects are charged to a video memory budget before they are allocated. On a lost
// device state calls still work, draws and clears succeed without effect, and Present reports the
// loss. Each binding owns a reference, and the final Release drops those before it orphans the
// remaining objects.
D3DMATRIX Identity() {
  D3DMATRIX m = {};
  m._11 = m._22 = m._33 = m._44 = 1.0f;
  return m;
}

// Float-valued render states travel as DWORDs with the same bits, so 1.0f is stored as 0x3F800000.
// Copying the bytes avoids the aliasing problem of a pointer cast.
DWORD FloatBits(float f) {
  DWORD d;
  std::memcpy(&d, &f, 4);
  return d;
}

// Each output field depends on the same field of the inputs, so out may alias a or b, as Clear
// does. Rectangles that merely touch count as empty: right 10 against left 10 gives false. After
// false, out may hold an inverted rectangle.
bool IntersectRect(RECT* out, const RECT& a, const RECT& b) {
  out->left = std::max(a.left, b.left);
  out->top = std::max(a.top, b.top);
  out->right = std::min(a.right, b.right);
  out->bottom = std::min(a.bottom, b.bottom);
  return out->left < out->right && out->top < out->bottom;
}

// For indexed draws the result is the number of indices. Four triangles need 12 in a list but 6 in
// a strip or fan. Zero primitives give 0 for strips and fans too, not the 1 or 2 that the plain
// sum would yield.
UINT VertexCount(D3DPRIMITIVETYPE type, UINT primitives) {
  switch (type) {
    case D3DPT_POINTLIST:
      return primitives;
    case D3DPT_LINELIST:
      return primitives * 2;
    case D3DPT_LINESTRIP:
      return primitives ? primitives + 1 : 0;
    case D3DPT_TRIANGLELIST:
      return primitives * 3;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN:
      return primitives ? primitives + 2 : 0;
  }
  return 0;
}

// An unchecked downcast: the surface must be one of this implementation's own. Null stays null,
// and callers test for it.
D3D9Surface_c* AsSurface(IDirect3DSurface9* surface) { return static_cast<D3D9Surface_c*>(surface); }

}  // namespace

D3D9Device_c::D3D9Device_c(D3D9Direct3D_c* direct3D, std::unique_ptr<D3D9Backend_i> backend, bool nullBackend,
                           const D3DPRESENT_PARAMETERS& parameters,
                           const D3DDEVICE_CREATION_PARAMETERS& creation, const D3DCAPS9& caps,
                           const D3DDISPLAYMODE& displayMode)
    : m_pDirect3D(direct3D),
      m_pBackend(std::move(backend)),
      m_bNull(nullBackend),
      m_Parameters(parameters),
      m_Creation(creation),
      m_Caps(caps),
      m_DisplayMode(displayMode) {
  // The device keeps its parent alive; the destructor gives this reference back.
  m_pDirect3D->AddRef();
  // Read once here, so changing bRecordCalls later affects only devices created afterwards.
  m_Recording.m_bLog = m_bNull && D3D9NullConfig().bRecordCalls;
  // With a real backend the budget is 2^40 bytes, large enough that ordinary use does not reach
  // it.
  m_uVideoBudget = m_bNull ? D3D9NullConfig().uVideoMemory : (1ull << 40);
  // Nulls the bindings and gives zero to the states that SetDefaultStates does not name. m_State
  // therefore has to stay a plain structure without constructors.
  std::memset(&m_State, 0, sizeof(m_State));
}

HRESULT D3D9Device_c::Init() {
  // Second step of construction, kept apart from the constructor because it can fail. On an early
  // return some surfaces may still be null, which Release allows for.
  D3DSURFACE_DESC desc = {};
  desc.Format = m_Parameters.BackBufferFormat;
  desc.Type = D3DRTYPE_SURFACE;
  desc.Usage = D3DUSAGE_RENDERTARGET;
  desc.Pool = D3DPOOL_DEFAULT;
  desc.MultiSampleType = m_Parameters.MultiSampleType;
  desc.Width = m_Parameters.BackBufferWidth;
  desc.Height = m_Parameters.BackBufferHeight;
  // Charges each back buffer and each sample. At 4 bytes a pixel, 1024 x 768 with one buffer and 4
  // samples comes to 12,582,912 bytes. The enumerator's value serves as the sample count, and 0
  // for either factor counts as 1.
  uint64_t backBytes = D3D9LevelBytes(desc.Format, desc.Width, desc.Height) *
                       std::max<UINT>(1, m_Parameters.BackBufferCount) *
                       std::max<UINT>(1, desc.MultiSampleType);
  // D3D_OK is zero, so the branch is taken for any other result and passes it on. The same form is
  // used throughout.
  if (HRESULT hr = ReserveVideoMemory(backBytes)) return hr;
  // One surface stands for the whole chain, whatever BackBufferCount says; GetBackBuffer hands it
  // out for each valid index.
  m_pBackBuffer = new D3D9Surface_c(
      this, desc, (m_Parameters.Flags & D3DPRESENTFLAG_LOCKABLE_BACKBUFFER) != 0, D3D9OWNED_BY_DEVICE);
  m_pBackBuffer->m_bBackBuffer = true;
  m_pBackBuffer->m_uVideoBytes = backBytes;
  // The front copy has single samples, and it is not charged to the budget.
  desc.MultiSampleType = D3DMULTISAMPLE_NONE;
  m_pFrontCopy = new D3D9Surface_c(this, desc, false, D3D9OWNED_BY_DEVICE);
  if (m_Parameters.EnableAutoDepthStencil) {
    // The descriptor is reused, so the depth surface takes its width and height from the back
    // buffer.
    desc.Format = m_Parameters.AutoDepthStencilFormat;
    desc.Usage = D3DUSAGE_DEPTHSTENCIL;
    desc.MultiSampleType = m_Parameters.MultiSampleType;
    uint64_t depthBytes = D3D9LevelBytes(desc.Format, desc.Width, desc.Height);
    if (HRESULT hr = ReserveVideoMemory(depthBytes)) return hr;
    m_pAutoDepth = new D3D9Surface_c(this, desc, false, D3D9OWNED_BY_DEVICE);
    m_pAutoDepth->m_uVideoBytes = depthBytes;
  }
  // Comes after the surfaces, because the defaults bind them, and before Start, so that the
  // backend finds a complete state.
  SetDefaultStates();
  if (HRESULT hr = m_pBackend->Start(*this)) return hr;
  return D3D_OK;
}

// Relies on the constructor having zeroed m_State. It overwrites the target and depth bindings
// without releasing what was there, so it suits only a fresh state.
void D3D9Device_c::SetDefaultStates() {
  DWORD* rs = m_State.aRenderStates;
  // Depth testing begins enabled only if the device made its own depth buffer.
  rs[D3DRS_ZENABLE] = m_Parameters.EnableAutoDepthStencil ? D3DZB_TRUE : D3DZB_FALSE;
  rs[D3DRS_FILLMODE] = D3DFILL_SOLID;
  rs[D3DRS_SHADEMODE] = D3DSHADE_GOURAUD;
  rs[D3DRS_ZWRITEENABLE] = TRUE;
  rs[D3DRS_LASTPIXEL] = TRUE;
  rs[D3DRS_SRCBLEND] = D3DBLEND_ONE;
  rs[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
  rs[D3DRS_CULLMODE] = D3DCULL_CCW;
  rs[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
  rs[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
  rs[D3DRS_FOGSTART] = FloatBits(0.0f);
  rs[D3DRS_FOGEND] = FloatBits(1.0f);
  rs[D3DRS_FOGDENSITY] = FloatBits(1.0f);
  rs[D3DRS_STENCILFAIL] = rs[D3DRS_STENCILZFAIL] = rs[D3DRS_STENCILPASS] = D3DSTENCILOP_KEEP;
  rs[D3DRS_CCW_STENCILFAIL] = rs[D3DRS_CCW_STENCILZFAIL] = rs[D3DRS_CCW_STENCILPASS] = D3DSTENCILOP_KEEP;
  rs[D3DRS_STENCILFUNC] = rs[D3DRS_CCW_STENCILFUNC] = D3DCMP_ALWAYS;
  rs[D3DRS_STENCILMASK] = rs[D3DRS_STENCILWRITEMASK] = 0xFFFFFFFFu;
  rs[D3DRS_TEXTUREFACTOR] = 0xFFFFFFFFu;
  rs[D3DRS_CLIPPING] = TRUE;
  rs[D3DRS_LIGHTING] = TRUE;
  rs[D3DRS_COLORVERTEX] = TRUE;
  rs[D3DRS_LOCALVIEWER] = TRUE;
  rs[D3DRS_DIFFUSEMATERIALSOURCE] = D3DMCS_COLOR1;
  rs[D3DRS_SPECULARMATERIALSOURCE] = D3DMCS_COLOR2;
  rs[D3DRS_POINTSIZE] = FloatBits(1.0f);
  rs[D3DRS_POINTSIZE_MIN] = FloatBits(1.0f);
  rs[D3DRS_POINTSCALE_A] = FloatBits(1.0f);
  rs[D3DRS_MULTISAMPLEANTIALIAS] = TRUE;
  rs[D3DRS_MULTISAMPLEMASK] = 0xFFFFFFFFu;
  rs[D3DRS_POINTSIZE_MAX] = FloatBits(64.0f);
  // One bit per colour channel, so 0xF writes all four.
  rs[D3DRS_COLORWRITEENABLE] = rs[D3DRS_COLORWRITEENABLE1] = rs[D3DRS_COLORWRITEENABLE2] =
      rs[D3DRS_COLORWRITEENABLE3] = 0xF;
  rs[D3DRS_BLENDOP] = rs[D3DRS_BLENDOPALPHA] = D3DBLENDOP_ADD;
  rs[D3DRS_BLENDFACTOR] = 0xFFFFFFFFu;
  rs[D3DRS_SRCBLENDALPHA] = D3DBLEND_ONE;
  rs[D3DRS_DESTBLENDALPHA] = D3DBLEND_ZERO;
  for (DWORD stage = 0; stage < D3D9_MAX_STAGES; ++stage) {
    DWORD* ts = m_State.aStageStates[stage];
    // Only stage 0 is active: it multiplies the texture with the current colour. The disabled
    // stage 1 ends the cascade.
    ts[D3DTSS_COLOROP] = stage == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
    ts[D3DTSS_ALPHAOP] = stage == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
    ts[D3DTSS_COLORARG1] = ts[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
    ts[D3DTSS_COLORARG2] = ts[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
    ts[D3DTSS_COLORARG0] = ts[D3DTSS_ALPHAARG0] = ts[D3DTSS_RESULTARG] = D3DTA_CURRENT;
    // Each stage starts with the texture coordinate set of its own number.
    ts[D3DTSS_TEXCOORDINDEX] = stage;
    DWORD* ss = m_State.aSamplerStates[stage];
    ss[D3DSAMP_ADDRESSU] = ss[D3DSAMP_ADDRESSV] = ss[D3DSAMP_ADDRESSW] = D3DTADDRESS_WRAP;
    ss[D3DSAMP_MAGFILTER] = ss[D3DSAMP_MINFILTER] = D3DTEXF_POINT;
    ss[D3DSAMP_MIPFILTER] = D3DTEXF_NONE;
    ss[D3DSAMP_MAXANISOTROPY] = 1;
  }
  m_State.mView = m_State.mProjection = m_State.mWorld = Identity();
  for (D3DMATRIX& m : m_State.aTextureMatrices) m = Identity();
  m_State.viewport = {0, 0, m_Parameters.BackBufferWidth, m_Parameters.BackBufferHeight, 0.0f, 1.0f};
  m_State.scissor = {0, 0, static_cast<LONG>(m_Parameters.BackBufferWidth),
                     static_cast<LONG>(m_Parameters.BackBufferHeight)};
  m_State.pRenderTarget = m_pBackBuffer;
  // A second reference, owned by the binding; the one from creation stays with the device. Release
  // gives them back separately.
  m_pBackBuffer->AddRef();
  m_State.pDepthStencil = m_pAutoDepth;
  if (m_pAutoDepth) m_pAutoDepth->AddRef();
  for (int i = 0; i < 256; ++i) {
    // 257 is 0x101, which spreads 8 bits evenly over 16: 0 stays 0, 128 becomes 0x8080 and 255
    // becomes 65535. The ramp is thus the identity.
    WORD v = static_cast<WORD>(i * 257);
    m_State.gammaRamp.red[i] = m_State.gammaRamp.green[i] = m_State.gammaRamp.blue[i] = v;
  }
  // Marks the whole state as changed, since nothing has been handed over yet.
  m_uDirty = D3D9DIRTY_ALL;
  m_bStreamLimitsStale = true;
}

D3D9Device_c::~D3D9Device_c() { m_pDirect3D->Release(); }

ULONG D3D9Device_c::Release() {
  // Covers a surplus Release, and one that arrives during teardown, when the count is already
  // zero.
  if (m_uRefCount == 0) return 0;
  ULONG count = --m_uRefCount;
  if (count != 0 || m_bDestroying) return count;
  // If something takes and drops a reference during teardown, the count reaches zero again; this
  // flag keeps the teardown from starting a second time.
  m_bDestroying = true;
  // Drop the device's own references first; objects that only the bindings kept die now.
  auto drop = [](auto*& p) {
    // The parameter is a reference to the pointer, so the binding itself is nulled and cannot be
    // released twice.
    if (p) p->Release();
    p = nullptr;
  };
  for (auto*& t : m_State.apTextures) drop(t);
  for (D3D9Stream_t& s : m_State.aStreams) drop(s.pBuffer);
  drop(m_State.pIndices);
  drop(m_State.pDeclaration);
  drop(m_State.pVertexShader);
  drop(m_State.pPixelShader);
  drop(m_State.pRenderTarget);
  drop(m_State.pDepthStencil);
  // The cache owns one reference to each declaration that DeclarationForFVF made. The binding's
  // own reference went above.
  for (auto& entry : m_FVFDeclarations) entry.second->Release();
  m_FVFDeclarations.clear();
  // These are the creation references, separate from the target and depth bindings dropped
  // earlier.
  if (m_pBackBuffer) m_pBackBuffer->Release();
  if (m_pFrontCopy) m_pFrontCopy->Release();
  if (m_pAutoDepth) m_pAutoDepth->Release();
  // What the application still holds outlives the device as empty shells.
  while (m_pObjects) {
    D3D9ObjectBase_c* object = m_pObjects;
    // Unlinking moves m_pObjects to the next entry, which is what ends the loop.
    UnregisterObject(object);
    object->Orphan();
  }
  // The backend goes after the objects, because its interface is what destroys their counterparts.
  // No member may be touched after the delete that follows.
  m_pBackend.reset();
  delete this;
  return 0;
}

// Pushes onto the head of a doubly linked list threaded through the objects. The list takes no
// reference; it exists so that Release can find what is left.
void D3D9Device_c::RegisterObject(D3D9ObjectBase_c* object) {
  object->m_pNextObject = m_pObjects;
  object->m_pPrevObject = nullptr;
  if (m_pObjects) m_pObjects->m_pPrevObject = object;
  m_pObjects = object;
}

// An object that is not on the list has null links and is not the head, so nothing changes.
// Clearing the links at the end makes a repeated call harmless.
void D3D9Device_c::UnregisterObject(D3D9ObjectBase_c* object) {
  if (object->m_pPrevObject)
    object->m_pPrevObject->m_pNextObject = object->m_pNextObject;
  else if (m_pObjects == object)
    m_pObjects = object->m_pNextObject;
  if (object->m_pNextObject) object->m_pNextObject->m_pPrevObject = object->m_pPrevObject;
  object->m_pNextObject = object->m_pPrevObject = nullptr;
}

// The window from the present parameters wins; the focus window from creation is the fallback. The
// result is null if both are.
HWND D3D9Device_c::Window() const {
  return m_Parameters.hDeviceWindow ? m_Parameters.hDeviceWindow : m_Creation.hFocusWindow;
}

// A refused request charges nothing, so callers have nothing to undo. With a budget of 256 and 200
// used, 56 still fits and 57 does not.
HRESULT D3D9Device_c::ReserveVideoMemory(uint64_t bytes) {
  if (m_uVideoUsed + bytes > m_uVideoBudget) return D3DERR_OUTOFVIDEOMEMORY;
  m_uVideoUsed += bytes;
  return D3D_OK;
}

// Stops at zero, since an unsigned counter would otherwise wrap to a huge amount in use.
void D3D9Device_c::FreeVideoMemory(uint64_t bytes) { m_uVideoUsed -= std::min(bytes, m_uVideoUsed); }

// A negative count means that the device never gets as far as D3DERR_DEVICENOTRESET. Zero makes
// the very next poll answer that.
void D3D9Device_c::Lose(int lostPolls) { m_iLostPolls = lostPolls < 0 ? kLostForever : lostPolls; }

// Only arms the loss; Present carries it out. The count is kept as given because Lose translates
// negative values.
void D3D9Device_c::LoseAtPresent(int lostPolls) {
  m_bLoseAtPresent = true;
  m_iLoseAtPresentPolls = lostPolls;
}

// ---- Device --------------------------------------------------------------------------------------

HRESULT D3D9Device_c::TestCooperativeLevel() {
  m_Recording.Add(D3D9CALL_TestCooperativeLevel);
  if (HRESULT hr = D3D9Inject(D3D9CALL_TestCooperativeLevel)) return hr;
  // Both special values are tested before the countdown, so neither is decremented. After Lose(2)
  // the answers are DEVICELOST, DEVICELOST, then DEVICENOTRESET on each later poll.
  if (m_iLostPolls == kNotLost) return D3D_OK;
  if (m_iLostPolls == kLostForever) return D3DERR_DEVICELOST;
  if (m_iLostPolls > 0) {
    --m_iLostPolls;
    return D3DERR_DEVICELOST;
  }
  return D3DERR_DEVICENOTRESET;
}

UINT D3D9Device_c::GetAvailableTextureMem() {
  uint64_t left = m_uVideoBudget - std::min(m_uVideoUsed, m_uVideoBudget);
  // Capped before the cast: a free amount of 2^40 bytes would otherwise truncate to 0. The largest
  // answer is 4,293,918,720.
  return static_cast<UINT>(std::min<uint64_t>(left, 0xFFF00000u));
}

HRESULT D3D9Device_c::GetDirect3D(IDirect3D9** direct3D) {
  if (!direct3D) return D3DERR_INVALIDCALL;
  *direct3D = m_pDirect3D;
  // The caller receives a reference of its own and must release it.
  m_pDirect3D->AddRef();
  return D3D_OK;
}

HRESULT D3D9Device_c::GetDeviceCaps(D3DCAPS9* caps) {
  if (!caps) return D3DERR_INVALIDCALL;
  *caps = m_Caps;
  return D3D_OK;
}

HRESULT D3D9Device_c::GetDisplayMode(UINT swapChain, D3DDISPLAYMODE* mode) {
  if (!mode || swapChain != 0) return D3DERR_INVALIDCALL;
  // A windowed device reports the display mode it was created with; a full-screen one reports the
  // mode its back buffer describes.
  if (m_Parameters.Windowed) {
    *mode = m_DisplayMode;
  } else {
    *mode = {m_Parameters.BackBufferWidth, m_Parameters.BackBufferHeight,
             m_Parameters.FullScreen_RefreshRateInHz, m_Parameters.BackBufferFormat};
  }
  return D3D_OK;
}

HRESULT D3D9Device_c::GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS* parameters) {
  if (!parameters) return D3DERR_INVALIDCALL;
  *parameters = m_Creation;
  return D3D_OK;
}

// Refuses whatever it is given, so a device that reports D3DERR_DEVICENOTRESET cannot be brought
// back through this call.
HRESULT D3D9Device_c::Reset(D3DPRESENT_PARAMETERS*) { return D3DERR_INVALIDCALL; }

// The rectangles, window override and dirty region are ignored; the whole back buffer goes to the
// device's window.
HRESULT D3D9Device_c::Present(const RECT*, const RECT*, HWND, const RGNDATA*) {
  m_Recording.Add(D3D9CALL_Present);
  if (HRESULT hr = D3D9Inject(D3D9CALL_Present)) return hr;
  // Disarmed before losing, so one request causes one loss. An injected failure returns earlier
  // and leaves it armed for the next Present. The test below then reports the loss in this same
  // call.
  if (m_bLoseAtPresent) {
    m_bLoseAtPresent = false;
    Lose(m_iLoseAtPresentPolls);
  }
  if (IsLost()) return D3DERR_DEVICELOST;
  // A scene left open blocks presenting until EndScene.
  if (m_State.bInScene) return D3DERR_INVALIDCALL;
  m_pBackend->Present();
  return D3D_OK;
}

HRESULT D3D9Device_c::GetBackBuffer(UINT swapChain, UINT backBuffer, D3DBACKBUFFER_TYPE,
                                    IDirect3DSurface9** surface) {
  m_Recording.Add(D3D9CALL_GetBackBuffer);
  if (HRESULT hr = D3D9Inject(D3D9CALL_GetBackBuffer)) return hr;
  // A BackBufferCount of 0 is treated as 1, so index 0 is accepted either way.
  if (!surface || swapChain != 0 || backBuffer >= std::max<UINT>(1, m_Parameters.BackBufferCount))
    return D3DERR_INVALIDCALL;
  *surface = m_pBackBuffer;
  m_pBackBuffer->AddRef();
  return D3D_OK;
}

void D3D9Device_c::SetGammaRamp(UINT, DWORD flags, const D3DGAMMARAMP* ramp) {
  // The call returns nothing, so there is no failure to inject here, only the count.
  m_Recording.Add(D3D9CALL_SetGammaRamp, flags);
  if (!ramp) return;
  // Kept even in a window or while lost, so GetGammaRamp returns it; only the hand-off below
  // depends on those conditions.
  m_State.gammaRamp = *ramp;
  if (!m_Parameters.Windowed && !IsLost()) m_pBackend->SetGammaRamp(*ramp);
}

void D3D9Device_c::GetGammaRamp(UINT, D3DGAMMARAMP* ramp) {
  if (ramp) *ramp = m_State.gammaRamp;
}

// ---- Creation ------------------------------------------------------------------------------------

HRESULT D3D9Device_c::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                                    D3DPOOL pool, IDirect3DTexture9** texture, HANDLE*) {
  m_Recording.Add(D3D9CALL_CreateTexture, width, height, format, pool);
  if (!texture) return D3DERR_INVALIDCALL;
  *texture = nullptr;
  // The out pointer is already null here, so an injected or later failure leaves the caller no
  // stale pointer.
  if (HRESULT hr = D3D9Inject(D3D9CALL_CreateTexture)) return hr;
  D3D9FormatInfo_t info = D3D9GetFormatInfo(format);
  if (!width || !height || !info.bKnown || width > m_Caps.MaxTextureWidth || height > m_Caps.MaxTextureHeight)
    return D3DERR_INVALIDCALL;
  // Together with the next test this confines render targets and depth textures to the default
  // pool, and keeps dynamic textures out of the managed one.
  if ((usage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL | D3DUSAGE_DYNAMIC)) && pool == D3DPOOL_MANAGED)
    return D3DERR_INVALIDCALL;
  if ((usage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL)) && pool != D3DPOOL_DEFAULT)
    return D3DERR_INVALIDCALL;
  // A depth format and depth usage must come together; either one alone is refused.
  if (info.bDepth != ((usage & D3DUSAGE_DEPTHSTENCIL) != 0)) return D3DERR_INVALIDCALL;
  UINT full = D3D9FullChainLevels(width, height);
  // The caller may ask for 0 or 1 levels. The texture exposes just the top one, so the generated
  // levels have no surfaces and are not charged.
  if (usage & D3DUSAGE_AUTOGENMIPMAP) {
    if (levels > 1 || pool == D3DPOOL_SYSTEMMEM) return D3DERR_INVALIDCALL;
    levels = 1;
  }
  // Zero asks for the whole chain down to 1 x 1, which for 256 x 64 is 9 levels.
  if (levels == 0) levels = full;
  if (levels > full) return D3DERR_INVALIDCALL;
  uint64_t bytes = 0;
  // Sums the chain: 4 x 4 with 3 levels at 4 bytes a pixel is 64 + 16 + 4 = 84 bytes.
  for (UINT l = 0; l < levels; ++l)
    bytes += D3D9LevelBytes(format, D3D9LevelSize(width, l), D3D9LevelSize(height, l));
  // Only default-pool memory counts against the budget. This is the last check that can fail, so
  // no reservation ever has to be rolled back.
  if (pool == D3DPOOL_DEFAULT) {
    if (HRESULT hr = ReserveVideoMemory(bytes)) return hr;
  }
  D3D9Texture_c* t = new D3D9Texture_c(this);
  t->m_eType = D3DRTYPE_TEXTURE;
  t->m_eFormat = format;
  t->m_uUsage = usage;
  t->m_ePool = pool;
  t->m_uWidth = width;
  t->m_uHeight = height;
  t->m_uLevels = levels;
  // Remembers what was charged; zero in other pools, where nothing was.
  t->m_uVideoBytes = pool == D3DPOOL_DEFAULT ? bytes : 0;
  // Levels are appended in order, so a level's number is its index in m_Surfaces.
  for (UINT l = 0; l < levels; ++l) {
    D3DSURFACE_DESC desc = {format,
                            D3DRTYPE_SURFACE,
                            usage,
                            pool,
                            D3DMULTISAMPLE_NONE,
                            0,
                            D3D9LevelSize(width, l),
                            D3D9LevelSize(height, l)};
    t->m_Surfaces.push_back(new D3D9Surface_c(this, t, t, desc, l, 0));
  }
  // The backend sees the texture once its fields and surfaces are complete, and before the caller
  // receives it.
  m_pBackend->CreateTexture(*t);
  *texture = t;
  return D3D_OK;
}

HRESULT D3D9Device_c::CreateCubeTexture(UINT edge, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                        IDirect3DCubeTexture9** texture, HANDLE*) {
  m_Recording.Add(D3D9CALL_CreateCubeTexture, edge, levels, format, pool);
  if (!texture) return D3DERR_INVALIDCALL;
  *texture = nullptr;
  if (HRESULT hr = D3D9Inject(D3D9CALL_CreateCubeTexture)) return hr;
  D3D9FormatInfo_t info = D3D9GetFormatInfo(format);
  // Depth formats are refused for cubes, and the edge is measured against the width limit of
  // ordinary textures.
  if (!edge || !info.bKnown || info.bDepth || edge > m_Caps.MaxTextureWidth) return D3DERR_INVALIDCALL;
  if ((usage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DYNAMIC)) && pool == D3DPOOL_MANAGED)
    return D3DERR_INVALIDCALL;
  UINT full = D3D9FullChainLevels(edge, edge);
  // The requested count is overridden here, whereas CreateTexture refuses more than one level.
  if (usage & D3DUSAGE_AUTOGENMIPMAP) levels = 1;
  if (levels == 0) levels = full;
  if (levels > full) return D3DERR_INVALIDCALL;
  uint64_t bytes = 0;
  for (UINT l = 0; l < levels; ++l)
    bytes += 6 * D3D9LevelBytes(format, D3D9LevelSize(edge, l), D3D9LevelSize(edge, l));
  if (pool == D3DPOOL_DEFAULT) {
    if (HRESULT hr = ReserveVideoMemory(bytes)) return hr;
  }
  D3D9CubeTexture_c* t = new D3D9CubeTexture_c(this);
  t->m_eType = D3DRTYPE_CUBETEXTURE;
  t->m_eFormat = format;
  t->m_uUsage = usage;
  t->m_ePool = pool;
  t->m_uWidth = t->m_uHeight = edge;
  t->m_uLevels = levels;
  t->m_uFaces = 6;
  t->m_uVideoBytes = pool == D3DPOOL_DEFAULT ? bytes : 0;
  // Face by face, with the levels inside: face f, level l sits at f * levels + l, so with 3 levels
  // face 2, level 1 is entry 7. A lookup by face and level has to match this order.
  for (UINT f = 0; f < 6; ++f) {
    for (UINT l = 0; l < levels; ++l) {
      UINT s = D3D9LevelSize(edge, l);
      D3DSURFACE_DESC desc = {format, D3DRTYPE_SURFACE, usage, pool, D3DMULTISAMPLE_NONE, 0, s, s};
      t->m_Surfaces.push_back(new D3D9Surface_c(this, t, t, desc, l, f));
    }
  }
  m_pBackend->CreateTexture(*t);
  *texture = t;
  return D3D_OK;
}

HRESULT D3D9Device_c::CreateVolumeTexture(UINT width, UINT height, UINT depth, UINT levels, DWORD usage,
                                          D3DFORMAT format, D3DPOOL pool, IDirect3DVolumeTexture9** texture,
                                          HANDLE*) {
  m_Recording.Add(D3D9CALL_CreateVolumeTexture, width, height, depth, format);
  if (!texture) return D3DERR_INVALIDCALL;
  *texture = nullptr;
  if (HRESULT hr = D3D9Inject(D3D9CALL_CreateVolumeTexture)) return hr;
  D3D9FormatInfo_t info = D3D9GetFormatInfo(format);
  // The largest of the three dimensions must fit the volume limit. Render target usage and depth
  // formats are refused.
  if (!width || !height || !depth || !info.bKnown || info.bDepth || (usage & D3DUSAGE_RENDERTARGET) ||
      std::max({width, height, depth}) > m_Caps.MaxVolumeExtent)
    return D3DERR_INVALIDCALL;
  if ((usage & D3DUSAGE_DYNAMIC) && pool == D3DPOOL_MANAGED) return D3DERR_INVALIDCALL;
  // Depth counts towards the chain, so a volume that is deeper than it is wide has levels until
  // the depth reaches 1 as well.
  UINT full = D3D9FullChainLevels(width, height, depth);
  if (levels == 0) levels = full;
  if (levels > full) return D3DERR_INVALIDCALL;
  uint64_t bytes = 0;
  for (UINT l = 0; l < levels; ++l)
    bytes +=
        D3D9LevelBytes(format, D3D9LevelSize(width, l), D3D9LevelSize(height, l), D3D9LevelSize(depth, l));
  if (pool == D3DPOOL_DEFAULT) {
    if (HRESULT hr = ReserveVideoMemory(bytes)) return hr;
  }
  D3D9VolumeTexture_c* t = new D3D9VolumeTexture_c(this);
  t->m_eType = D3DRTYPE_VOLUMETEXTURE;
  t->m_eFormat = format;
  t->m_uUsage = usage;
  t->m_ePool = pool;
  t->m_uWidth = width;
  t->m_uHeight = height;
  t->m_uDepth = depth;
  t->m_uLevels = levels;
  t->m_uVideoBytes = pool == D3DPOOL_DEFAULT ? bytes : 0;
  // Volumes get no surfaces: each level has a byte array and a lock record. The arrays start
  // empty, and UpdateTexture treats an empty one as having nothing to upload.
  t->m_VolumeBytes.resize(levels);
  t->m_VolumeLocks.resize(levels);
  m_pBackend->CreateTexture(*t);
  *texture = t;
  return D3D_OK;
}

HRESULT D3D9Device_c::CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                         IDirect3DVertexBuffer9** buffer, HANDLE*) {
  m_Recording.Add(D3D9CALL_CreateVertexBuffer, length, usage, fvf, pool);
  if (!buffer) return D3DERR_INVALIDCALL;
  *buffer = nullptr;
  if (HRESULT hr = D3D9Inject(D3D9CALL_CreateVertexBuffer)) return hr;
  // A zero length, a dynamic buffer in the managed pool and the scratch pool are refused.
  if (!length || ((usage & D3DUSAGE_DYNAMIC) && pool == D3DPOOL_MANAGED) || pool == D3DPOOL_SCRATCH)
    return D3DERR_INVALIDCALL;
  // A buffer declared with a vertex format must hold at least one vertex: position plus diffuse
  // colour takes 16 bytes, so a length of 12 fails.
  if (fvf && length < D3D9FVFStride(fvf)) return D3DERR_INVALIDCALL;
  if (pool == D3DPOOL_DEFAULT) {
    if (HRESULT hr = ReserveVideoMemory(length)) return hr;
  }
  D3D9VertexBuffer_c* b = new D3D9VertexBuffer_c(this);
  b->m_Core.uUsage = usage;
  b->m_Core.ePool = pool;
  b->m_Core.uFVF = fvf;
  // Contents begin as zeros, and the size is fixed before the backend is told of the buffer.
  b->m_Core.bytes.assign(length, 0);
  b->m_Core.uVideoBytes = pool == D3DPOOL_DEFAULT ? length : 0;
  m_pBackend->CreateBuffer(b->m_Core);
  *buffer = b;
  return D3D_OK;
}

HRESULT D3D9Device_c::CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                        IDirect3DIndexBuffer9** buffer, HANDLE*) {
  m_Recording.Add(D3D9CALL_CreateIndexBuffer, length, usage, format, pool);
  if (!buffer) return D3DERR_INVALIDCALL;
  *buffer = nullptr;
  if (HRESULT hr = D3D9Inject(D3D9CALL_CreateIndexBuffer)) return hr;
  // The format has to be one of the two index formats, because DrawCommon's limits derive the
  // index size from it.
  if (!length || (format != D3DFMT_INDEX16 && format != D3DFMT_INDEX32) ||
      ((usage & D3DUSAGE_DYNAMIC) && pool == D3DPOOL_MANAGED) || pool == D3DPOOL_SCRATCH)
    return D3DERR_INVALIDCALL;
  if (pool == D3DPOOL_DEFAULT) {
    if (HRESULT hr = ReserveVideoMemory(length)) return hr;
  }
  D3D9IndexBuffer_c* b = new D3D9IndexBuffer_c(this);
  // Vertex and index buffers share one core type; this flag tells the backend which of them it
  // has.
  b->m_Core.bIndex = true;
  b->m_Core.uUsage = usage;
  b->m_Core.ePool = pool;
  b->m_Core.eFormat = format;
  b->m_Core.bytes.assign(length, 0);
  b->m_Core.uVideoBytes = pool == D3DPOOL_DEFAULT ? length : 0;
  m_pBackend->CreateBuffer(b->m_Core);
  *buffer = b;
  return D3D_OK;
}

HRESULT D3D9Device_c::CreateRenderTarget(UINT width, UINT height, D3DFORMAT format,
                                         D3DMULTISAMPLE_TYPE samples, DWORD, BOOL lockable,
                                         IDirect3DSurface9** surface, HANDLE*) {
  m_Recording.Add(D3D9CALL_CreateRenderTarget, width, height, format, samples);
  if (!surface) return D3DERR_INVALIDCALL;
  *surface = nullptr;
  if (HRESULT hr = D3D9Inject(D3D9CALL_CreateRenderTarget)) return hr;
  D3D9FormatInfo_t info = D3D9GetFormatInfo(format);
  // Depth and block-compressed formats cannot be rendered to as colour here, and sample counts
  // stop at 16.
  if (!width || !height || !info.bKnown || info.bDepth || info.bCompressed ||
      samples > D3DMULTISAMPLE_16_SAMPLES)
    return D3DERR_INVALIDCALL;
  // Each sample is charged: 256 x 256 at 4 bytes with 4 samples is 1,048,576 bytes. There is no
  // pool argument, as these surfaces are always in the default pool.
  uint64_t bytes = D3D9LevelBytes(format, width, height) * std::max<UINT>(1, samples);
  if (HRESULT hr = ReserveVideoMemory(bytes)) return hr;
  D3DSURFACE_DESC desc = {format, D3DRTYPE_SURFACE, D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT, samples, 0, width,
                          height};
  D3D9Surface_c* s = new D3D9Surface_c(this, desc, lockable != 0);
  s->m_uVideoBytes = bytes;
  m_pBackend->CreateSurface(*s);
  *surface = s;
  return D3D_OK;
}

HRESULT D3D9Device_c::CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format,
                                                D3DMULTISAMPLE_TYPE samples, DWORD, BOOL,
                                                IDirect3DSurface9** surface, HANDLE*) {
  m_Recording.Add(D3D9CALL_CreateDepthStencilSurface, width, height, format, samples);
  if (!surface) return D3DERR_INVALIDCALL;
  *surface = nullptr;
  if (HRESULT hr = D3D9Inject(D3D9CALL_CreateDepthStencilSurface)) return hr;
  // Mirrors CreateRenderTarget, with the format test reversed: only depth formats pass.
  if (!width || !height || !D3D9GetFormatInfo(format).bDepth || samples > D3DMULTISAMPLE_16_SAMPLES)
    return D3DERR_INVALIDCALL;
  uint64_t bytes = D3D9LevelBytes(format, width, height) * std::max<UINT>(1, samples);
  if (HRESULT hr = ReserveVideoMemory(bytes)) return hr;
  D3DSURFACE_DESC desc = {format, D3DRTYPE_SURFACE, D3DUSAGE_DEPTHSTENCIL, D3DPOOL_DEFAULT, samples, 0, width,
                          height};
  // Made non-lockable whatever the caller asked, as the lockable format variants are not told
  // apart here.
  D3D9Surface_c* s = new D3D9Surface_c(this, desc, false);
  s->m_uVideoBytes = bytes;
  m_pBackend->CreateSurface(*s);
  *surface = s;
  return D3D_OK;
}

HRESULT D3D9Device_c::CreateOffscreenPlainSurface(UINT width, UINT height, D3DFORMAT format, D3DPOOL pool,
                                                  IDirect3DSurface9** surface, HANDLE*) {
  m_Recording.Add(D3D9CALL_CreateOffscreenPlainSurface, width, height, format, pool);
  if (!surface) return D3DERR_INVALIDCALL;
  *surface = nullptr;
  if (HRESULT hr = D3D9Inject(D3D9CALL_CreateOffscreenPlainSurface)) return hr;
  D3D9FormatInfo_t info = D3D9GetFormatInfo(format);
  // Managed memory is refused; the other pools pass, and only the default one is charged.
  if (!width || !height || !info.bKnown || info.bDepth || pool == D3DPOOL_MANAGED) return D3DERR_INVALIDCALL;
  uint64_t bytes = D3D9LevelBytes(format, width, height);
  if (pool == D3DPOOL_DEFAULT) {
    if (HRESULT hr = ReserveVideoMemory(bytes)) return hr;
  }
  D3DSURFACE_DESC desc = {format, D3DRTYPE_SURFACE, 0, pool, D3DMULTISAMPLE_NONE, 0, width, height};
  // Plain surfaces are created lockable in each pool they are allowed in.
  D3D9Surface_c* s = new D3D9Surface_c(this, desc, true);
  s->m_uVideoBytes = pool == D3DPOOL_DEFAULT ? bytes : 0;
  m_pBackend->CreateSurface(*s);
  *surface = s;
  return D3D_OK;
}

// ---- Copies between surfaces ---------------------------------------------------------------------

HRESULT D3D9Device_c::UpdateSurface(IDirect3DSurface9* source, const RECT* sourceRect,
                                    IDirect3DSurface9* dest, const POINT* destPoint) {
  m_Recording.Add(D3D9CALL_UpdateSurface);
  if (HRESULT hr = D3D9Inject(D3D9CALL_UpdateSurface)) return hr;
  D3D9Surface_c* src = AsSurface(source);
  D3D9Surface_c* dst = AsSurface(dest);
  // Copies run from system memory to a texture level in the default pool, with equal formats since
  // nothing is converted. A stand-alone destination has no m_pTexture and is refused.
  if (!src || !dst || src->m_Desc.Pool != D3DPOOL_SYSTEMMEM || dst->m_Desc.Pool != D3DPOOL_DEFAULT ||
      src->m_Desc.Format != dst->m_Desc.Format || !dst->m_pTexture)
    return D3DERR_INVALIDCALL;
  RECT s = sourceRect
               ? *sourceRect
               : RECT{0, 0, static_cast<LONG>(src->m_Desc.Width), static_cast<LONG>(src->m_Desc.Height)};
  POINT p = destPoint ? *destPoint : POINT{0, 0};
  LONG w = s.right - s.left, h = s.bottom - s.top;
  // Nothing is clipped: the source rectangle must be non-empty and inside its surface, and the
  // same size must fit at the destination point.
  if (s.left < 0 || s.top < 0 || w <= 0 || h <= 0 || s.right > static_cast<LONG>(src->m_Desc.Width) ||
      s.bottom > static_cast<LONG>(src->m_Desc.Height) || p.x < 0 || p.y < 0 ||
      p.x + w > static_cast<LONG>(dst->m_Desc.Width) || p.y + h > static_cast<LONG>(dst->m_Desc.Height))
    return D3DERR_INVALIDCALL;
  D3D9FormatInfo_t info = D3D9GetFormatInfo(src->m_Desc.Format);
  // Compressed formats are addressed in 4 x 4 blocks, so coordinates are divided by 4 and uBytes
  // counts a block instead of a pixel.
  UINT bx = info.bCompressed ? 4 : 1;
  UINT rowBytes = D3D9RowPitch(src->m_Desc.Format, static_cast<UINT>(w));
  UINT rows = D3D9RowCount(src->m_Desc.Format, static_cast<UINT>(h));
  uint8_t* from = src->Bytes();
  uint8_t* to = dst->Bytes();
  for (UINT r = 0; r < rows; ++r) {
    // Copied row by row because the two pitches may differ. For a format with 8-byte blocks, the
    // point (8, 4) means block row 1 and block column 2, which is 16 bytes into that row.
    std::memcpy(to + (p.y / bx + r) * dst->Pitch() + (p.x / bx) * info.uBytes,
                from + (s.top / bx + r) * src->Pitch() + (s.left / bx) * info.uBytes, rowBytes);
  }
  // Follows the copy, since the backend is told only which rectangle of the surface's bytes has
  // changed.
  m_pBackend->UploadSurface(*dst, RECT{p.x, p.y, p.x + w, p.y + h});
  return D3D_OK;
}

HRESULT D3D9Device_c::UpdateTexture(IDirect3DBaseTexture9* source, IDirect3DBaseTexture9* dest) {
  m_Recording.Add(D3D9CALL_UpdateTexture);
  if (HRESULT hr = D3D9Inject(D3D9CALL_UpdateTexture)) return hr;
  D3D9TextureCore_c* src = D3D9GetTextureCore(source);
  D3D9TextureCore_c* dst = D3D9GetTextureCore(dest);
  // The source may have more levels than the destination but not fewer; the extra small ones are
  // ignored, because both chains start at the same size.
  if (!src || !dst || src->m_ePool != D3DPOOL_SYSTEMMEM || dst->m_ePool != D3DPOOL_DEFAULT ||
      src->m_eType != dst->m_eType || src->m_eFormat != dst->m_eFormat || src->m_uWidth != dst->m_uWidth ||
      src->m_uHeight != dst->m_uHeight || src->m_uDepth != dst->m_uDepth || src->m_uLevels < dst->m_uLevels)
    return D3DERR_INVALIDCALL;
  for (UINT level = 0; level < dst->m_uLevels; ++level) {
    if (dst->m_eType == D3DRTYPE_VOLUMETEXTURE) {
      // For volumes the destination takes over the source's array even when that is empty; there
      // is then nothing to upload.
      dst->m_VolumeBytes[level] = src->m_VolumeBytes[level];
      if (dst->m_VolumeBytes[level].empty()) continue;
      m_pBackend->UploadVolume(
          *dst, level,
          D3DBOX{0, 0, D3D9LevelSize(dst->m_uWidth, level), D3D9LevelSize(dst->m_uHeight, level), 0,
                 D3D9LevelSize(dst->m_uDepth, level)});
      continue;
    }
    for (UINT face = 0; face < dst->m_uFaces; ++face) {
      D3D9Surface_c* s = src->Surface(face, level);
      D3D9Surface_c* d = dst->Surface(face, level);
      // A source face that has no bytes is skipped, and the destination keeps what it had.
      if (!s->HasBytes()) continue;
      d->m_Bytes = s->m_Bytes;
      m_pBackend->UploadSurface(
          *d, RECT{0, 0, static_cast<LONG>(d->m_Desc.Width), static_cast<LONG>(d->m_Desc.Height)});
    }
  }
  return D3D_OK;
}

HRESULT D3D9Device_c::GetRenderTargetData(IDirect3DSurface9* renderTarget, IDirect3DSurface9* dest) {
  m_Recording.Add(D3D9CALL_GetRenderTargetData);
  if (HRESULT hr = D3D9Inject(D3D9CALL_GetRenderTargetData)) return hr;
  D3D9Surface_c* src = AsSurface(renderTarget);
  D3D9Surface_c* dst = AsSurface(dest);
  // Size and format must match exactly, as this reads back without scaling or conversion. A
  // multisampled target has to be resolved first, for instance with StretchRect.
  if (!src || !dst || !(src->m_Desc.Usage & D3DUSAGE_RENDERTARGET) || src->m_Desc.MultiSampleType != 0 ||
      dst->m_Desc.Pool != D3DPOOL_SYSTEMMEM || src->m_Desc.Width != dst->m_Desc.Width ||
      src->m_Desc.Height != dst->m_Desc.Height || src->m_Desc.Format != dst->m_Desc.Format)
    return D3DERR_INVALIDCALL;
  // The loss is reported here, because the caller expects pixels back. StretchRect and ColorFill
  // return D3D_OK instead.
  if (IsLost()) return D3DERR_DEVICELOST;
  m_pBackend->ReadRenderTarget(*src, *dst);
  return D3D_OK;
}

HRESULT D3D9Device_c::GetFrontBufferData(UINT swapChain, IDirect3DSurface9* dest) {
  m_Recording.Add(D3D9CALL_GetFrontBufferData);
  if (HRESULT hr = D3D9Inject(D3D9CALL_GetFrontBufferData)) return hr;
  D3D9Surface_c* dst = AsSurface(dest);
  D3DDISPLAYMODE mode;
  // In a window this gives the display size rather than the back buffer size, so the destination
  // must cover the whole display.
  GetDisplayMode(0, &mode);
  if (swapChain != 0 || !dst || dst->m_Desc.Format != D3DFMT_A8R8G8B8 ||
      (dst->m_Desc.Pool != D3DPOOL_SYSTEMMEM && dst->m_Desc.Pool != D3DPOOL_SCRATCH) ||
      dst->m_Desc.Width != mode.Width || dst->m_Desc.Height != mode.Height)
    return D3DERR_INVALIDCALL;
  if (IsLost()) return D3DERR_DEVICELOST;
  POINT origin = {0, 0};
  // A windowed frame lands where the client area lies on the display; a full-screen one starts at
  // the corner.
  if (m_Parameters.Windowed) D3D9WindowClientOrigin(Window(), &origin);
  m_pBackend->ReadFrontBuffer(*dst, origin);
  return D3D_OK;
}

HRESULT D3D9Device_c::StretchRect(IDirect3DSurface9* source, const RECT* sourceRect, IDirect3DSurface9* dest,
                                  const RECT* destRect, D3DTEXTUREFILTERTYPE filter) {
  m_Recording.Add(D3D9CALL_StretchRect, filter);
  if (HRESULT hr = D3D9Inject(D3D9CALL_StretchRect)) return hr;
  D3D9Surface_c* src = AsSurface(source);
  D3D9Surface_c* dst = AsSurface(dest);
  // A multisampled source may be resolved into a plain target, but a plain source cannot fill a
  // multisampled one. Filters beyond linear are refused, and so is a surface copied onto itself.
  if (!src || !dst || src == dst || src->m_Desc.Pool != D3DPOOL_DEFAULT ||
      dst->m_Desc.Pool != D3DPOOL_DEFAULT || !(dst->m_Desc.Usage & D3DUSAGE_RENDERTARGET) ||
      D3D9GetFormatInfo(src->m_Desc.Format).bDepth || filter > D3DTEXF_LINEAR ||
      (dst->m_Desc.MultiSampleType != 0 && src->m_Desc.MultiSampleType == 0))
    return D3DERR_INVALIDCALL;
  RECT s = sourceRect
               ? *sourceRect
               : RECT{0, 0, static_cast<LONG>(src->m_Desc.Width), static_cast<LONG>(src->m_Desc.Height)};
  RECT d = destRect ? *destRect
                    : RECT{0, 0, static_cast<LONG>(dst->m_Desc.Width), static_cast<LONG>(dst->m_Desc.Height)};
  auto inside = [](const RECT& r, const D3DSURFACE_DESC& desc) {
    return r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom &&
           r.right <= static_cast<LONG>(desc.Width) && r.bottom <= static_cast<LONG>(desc.Height);
  };
  // Rectangles that are empty, flipped or partly outside are refused, not clipped.
  if (!inside(s, src->m_Desc) || !inside(d, dst->m_Desc)) return D3DERR_INVALIDCALL;
  // Placed after the checks, so invalid arguments are still reported while the device is lost.
  if (IsLost()) return D3D_OK;
  m_pBackend->StretchRect(*src, s, *dst, d, filter);
  return D3D_OK;
}

HRESULT D3D9Device_c::ColorFill(IDirect3DSurface9* surface, const RECT* rect, D3DCOLOR color) {
  m_Recording.Add(D3D9CALL_ColorFill, color);
  if (HRESULT hr = D3D9Inject(D3D9CALL_ColorFill)) return hr;
  D3D9Surface_c* s = AsSurface(surface);
  if (!s || s->m_Desc.Pool != D3DPOOL_DEFAULT || D3D9GetFormatInfo(s->m_Desc.Format).bDepth)
    return D3DERR_INVALIDCALL;
  RECT full = {0, 0, static_cast<LONG>(s->m_Desc.Width), static_cast<LONG>(s->m_Desc.Height)};
  RECT r = full;
  // The rectangle is clipped to the surface; one that lies outside succeeds without filling
  // anything.
  if (rect && !IntersectRect(&r, *rect, full)) return D3D_OK;
  if (IsLost()) return D3D_OK;
  m_pBackend->ColorFill(*s, r, color);
  return D3D_OK;
}

// ---- Targets, scenes, clears ---------------------------------------------------------------------

template <class T>
void D3D9Device_c::Bind(T*& slot, T* object) {
  // Rebinding the same object leaves its count unchanged.
  if (slot == object) return;
  // The new reference is taken first, and the slot is updated before the old object is released.
  // That Release may destroy the object, and by then the slot no longer points to it.
  if (object) object->AddRef();
  T* old = slot;
  slot = object;
  if (old) old->Release();
}

HRESULT D3D9Device_c::SetRenderTarget(DWORD index, IDirect3DSurface9* surface) {
  m_Recording.Add(D3D9CALL_SetRenderTarget, index, reinterpret_cast<uint64_t>(surface));
  if (HRESULT hr = D3D9Inject(D3D9CALL_SetRenderTarget)) return hr;
  D3D9Surface_c* s = AsSurface(surface);
  // Target 0 can be replaced but not removed, which is why the code below may use s without
  // testing it.
  if (index >= m_Caps.NumSimultaneousRTs || (index == 0 && !s)) return D3DERR_INVALIDCALL;
  if (s && !(s->m_Desc.Usage & D3DUSAGE_RENDERTARGET)) return D3DERR_INVALIDCALL;
  // Further targets accept only null, which changes nothing. With NumSimultaneousRTs at 1 these
  // indices are already refused above.
  if (index != 0) return s ? D3DERR_INVALIDCALL : D3D_OK;
  Bind(m_State.pRenderTarget, surface);
  // Direct3D 9 resets the viewport and the scissor rectangle to the new target.
  m_State.viewport = {0, 0, s->m_Desc.Width, s->m_Desc.Height, 0.0f, 1.0f};
  m_State.scissor = {0, 0, static_cast<LONG>(s->m_Desc.Width), static_cast<LONG>(s->m_Desc.Height)};
  m_uDirty |= D3D9DIRTY_TARGETS | D3D9DIRTY_VIEWPORT;
  return D3D_OK;
}

HRESULT D3D9Device_c::GetRenderTarget(DWORD index, IDirect3DSurface9** surface) {
  if (!surface || index >= m_Caps.NumSimultaneousRTs) return D3DERR_INVALIDCALL;
  *surface = index == 0 ? m_State.pRenderTarget : nullptr;
  // An empty slot is an error here, while GetTexture and the shader getters return D3D_OK with
  // null.
  if (!*surface) return D3DERR_NOTFOUND;
  (*surface)->AddRef();
  return D3D_OK;
}

HRESULT D3D9Device_c::SetDepthStencilSurface(IDirect3DSurface9* surface) {
  m_Recording.Add(D3D9CALL_SetDepthStencilSurface, reinterpret_cast<uint64_t>(surface));
  if (HRESULT hr = D3D9Inject(D3D9CALL_SetDepthStencilSurface)) return hr;
  D3D9Surface_c* s = AsSurface(surface);
  // Null is allowed and unbinds depth; Clear then refuses the depth and stencil flags.
  if (s && !(s->m_Desc.Usage & D3DUSAGE_DEPTHSTENCIL)) return D3DERR_INVALIDCALL;
  Bind(m_State.pDepthStencil, surface);
  m_uDirty |= D3D9DIRTY_TARGETS;
  return D3D_OK;
}

HRESULT D3D9Device_c::GetDepthStencilSurface(IDirect3DSurface9** surface) {
  if (!surface) return D3DERR_INVALIDCALL;
  *surface = m_State.pDepthStencil;
  if (!*surface) return D3DERR_NOTFOUND;
  (*surface)->AddRef();
  return D3D_OK;
}

HRESULT D3D9Device_c::BeginScene() {
  m_Recording.Add(D3D9CALL_BeginScene);
  if (HRESULT hr = D3D9Inject(D3D9CALL_BeginScene)) return hr;
  // Scenes do not nest. The flag also gates drawing, which needs an open scene, and Present, which
  // needs a closed one.
  if (m_State.bInScene) return D3DERR_INVALIDCALL;
  m_State.bInScene = true;
  return D3D_OK;
}

HRESULT D3D9Device_c::EndScene() {
  m_Recording.Add(D3D9CALL_EndScene);
  if (HRESULT hr = D3D9Inject(D3D9CALL_EndScene)) return hr;
  if (!m_State.bInScene) return D3DERR_INVALIDCALL;
  m_State.bInScene = false;
  return D3D_OK;
}

HRESULT D3D9Device_c::Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                            DWORD stencil) {
  const D3DVIEWPORT9& vp = m_State.viewport;
  // The viewport corner is packed into one value: X 8 and Y 4 are logged as 8 + 4 * 65536 =
  // 262152.
  m_Recording.Add(D3D9CALL_Clear, flags, color, count, vp.X | (static_cast<uint64_t>(vp.Y) << 16));
  if (HRESULT hr = D3D9Inject(D3D9CALL_Clear)) return hr;
  // Rectangles must be supplied if count says so, and at least one of the three buffers has to be
  // named.
  if ((count && !rects) || !(flags & (D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)))
    return D3DERR_INVALIDCALL;
  D3D9Surface_c* depth = AsSurface(m_State.pDepthStencil);
  if ((flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) && !depth) return D3DERR_INVALIDCALL;
  // Depth cannot be null here, because the test above covers the stencil flag too.
  if ((flags & D3DCLEAR_STENCIL) && !D3D9GetFormatInfo(depth->m_Desc.Format).bStencil)
    return D3DERR_INVALIDCALL;
  if (IsLost()) return D3D_OK;
  // The viewport holds a corner and a size, while a RECT holds edges, hence the sums.
  RECT area = {static_cast<LONG>(vp.X), static_cast<LONG>(vp.Y), static_cast<LONG>(vp.X + vp.Width),
               static_cast<LONG>(vp.Y + vp.Height)};
  // The scissor narrows the area only while its test is enabled. An empty overlap is a success
  // with nothing to clear.
  if (m_State.aRenderStates[D3DRS_SCISSORTESTENABLE] && !IntersectRect(&area, area, m_State.scissor))
    return D3D_OK;
  z = std::clamp(z, 0.0f, 1.0f);
  // No rectangles means the whole area, not nothing.
  if (count == 0) {
    m_pBackend->Clear(flags, color, z, stencil, area);
    return D3D_OK;
  }
  for (DWORD i = 0; i < count; ++i) {
    RECT r = {rects[i].x1, rects[i].y1, rects[i].x2, rects[i].y2};
    // Each rectangle is clipped by itself: x from 600 to 700 in an area that ends at 640 clears
    // 600 to 640. One that lies outside is skipped without an error.
    if (IntersectRect(&r, r, area)) m_pBackend->Clear(flags, color, z, stencil, r);
  }
  return D3D_OK;
}

// ---- States --------------------------------------------------------------------------------------

HRESULT D3D9Device_c::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) {
  m_Recording.Add(D3D9CALL_SetTransform, state);
  if (HRESULT hr = D3D9Inject(D3D9CALL_SetTransform)) return hr;
  if (!matrix) return D3DERR_INVALIDCALL;
  // D3DTS_WORLD is 256, so 257 to 511 are accepted without being stored, and GetTransform answers
  // the identity for them.
  if (state == D3DTS_VIEW)
    m_State.mView = *matrix;
  else if (state == D3DTS_PROJECTION)
    m_State.mProjection = *matrix;
  else if (state == D3DTS_WORLD)
    m_State.mWorld = *matrix;
  else if (state >= D3DTS_TEXTURE0 && state <= D3DTS_TEXTURE7)
    m_State.aTextureMatrices[state - D3DTS_TEXTURE0] = *matrix;
  else if (state < 257 || state > 511)
    return D3DERR_INVALIDCALL;  // other world matrices (vertex blending) are kept by nobody
  m_uDirty |= D3D9DIRTY_TRANSFORMS;
  return D3D_OK;
}

HRESULT D3D9Device_c::GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) {
  if (!matrix) return D3DERR_INVALIDCALL;
  if (state == D3DTS_VIEW)
    *matrix = m_State.mView;
  else if (state == D3DTS_PROJECTION)
    *matrix = m_State.mProjection;
  else if (state == D3DTS_WORLD)
    *matrix = m_State.mWorld;
  else if (state >= D3DTS_TEXTURE0 && state <= D3DTS_TEXTURE7)
    *matrix = m_State.aTextureMatrices[state - D3DTS_TEXTURE0];
  else
    *matrix = Identity();
  return D3D_OK;
}

HRESULT D3D9Device_c::SetViewport(const D3DVIEWPORT9* viewport) {
  // The call is recorded before the null test, so a null viewport is logged as zeros.
  m_Recording.Add(D3D9CALL_SetViewport, viewport ? viewport->X : 0, viewport ? viewport->Y : 0,
                  viewport ? viewport->Width : 0, viewport ? viewport->Height : 0);
  if (HRESULT hr = D3D9Inject(D3D9CALL_SetViewport)) return hr;
  if (!viewport) return D3DERR_INVALIDCALL;
  D3D9Surface_c* rt = AsSurface(m_State.pRenderTarget);
  // Added in 64 bits, because X = 0xFFFFFFFF with a width of 2 would wrap to 1 in 32 bits and pass
  // the size test.
  uint64_t right = static_cast<uint64_t>(viewport->X) + viewport->Width;
  uint64_t bottom = static_cast<uint64_t>(viewport->Y) + viewport->Height;
  // The depth range is tested by what must hold, so a NaN fails each comparison and is refused.
  // MinZ may be larger than MaxZ.
  if (!viewport->Width || !viewport->Height ||
      (rt && (right > rt->m_Desc.Width || bottom > rt->m_Desc.Height)) ||
      !(viewport->MinZ >= 0.0f && viewport->MinZ <= 1.0f && viewport->MaxZ >= 0.0f && viewport->MaxZ <= 1.0f))
    return D3DERR_INVALIDCALL;
  m_State.viewport = *viewport;
  m_uDirty |= D3D9DIRTY_VIEWPORT;
  return D3D_OK;
}

HRESULT D3D9Device_c::GetViewport(D3DVIEWPORT9* viewport) {
  if (!viewport) return D3DERR_INVALIDCALL;
  *viewport = m_State.viewport;
  return D3D_OK;
}

HRESULT D3D9Device_c::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
  m_Recording.Add(D3D9CALL_SetRenderState, state, value);
  if (HRESULT hr = D3D9Inject(D3D9CALL_SetRenderState)) return hr;
  // Only the index is checked; the value is stored as given. The dirty bit is set even when the
  // value does not change.
  if (state >= D3D9_RENDERSTATE_COUNT) return D3DERR_INVALIDCALL;
  m_State.aRenderStates[state] = value;
  m_uDirty |= D3D9DIRTY_RENDERSTATES;
  return D3D_OK;
}

HRESULT D3D9Device_c::GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) {
  if (!value || state >= D3D9_RENDERSTATE_COUNT) return D3DERR_INVALIDCALL;
  *value = m_State.aRenderStates[state];
  return D3D_OK;
}

HRESULT D3D9Device_c::SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) {
  m_Recording.Add(D3D9CALL_SetTexture, stage, reinterpret_cast<uint64_t>(texture));
  if (HRESULT hr = D3D9Inject(D3D9CALL_SetTexture)) return hr;
  // Textures and sampler states are limited by the sampler count, texture stage states by the
  // stage count.
  if (stage >= D3D9_MAX_SAMPLERS) return D3DERR_INVALIDCALL;
  if (texture) {
    const D3D9TextureCore_c* core = D3D9GetTextureCore(texture);
    // A system-memory texture serves as a source for UpdateTexture and cannot be bound for
    // drawing.
    if (!core || core->m_ePool == D3DPOOL_SYSTEMMEM) return D3DERR_INVALIDCALL;
  }
  Bind(m_State.apTextures[stage], texture);
  m_uDirty |= D3D9DIRTY_TEXTURES;
  return D3D_OK;
}

HRESULT D3D9Device_c::GetTexture(DWORD stage, IDirect3DBaseTexture9** texture) {
  if (!texture || stage >= D3D9_MAX_SAMPLERS) return D3DERR_INVALIDCALL;
  *texture = m_State.apTextures[stage];
  if (*texture) (*texture)->AddRef();
  return D3D_OK;
}

HRESULT D3D9Device_c::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) {
  m_Recording.Add(D3D9CALL_SetTextureStageState, stage, type, value);
  if (HRESULT hr = D3D9Inject(D3D9CALL_SetTextureStageState)) return hr;
  // Both indices go straight into a two-dimensional array, so both are bounded here.
  if (stage >= D3D9_MAX_STAGES || type >= D3D9_STAGESTATE_COUNT) return D3DERR_INVALIDCALL;
  m_State.aStageStates[stage][type] = value;
  m_uDirty |= D3D9DIRTY_STAGES;
  return D3D_OK;
}

HRESULT D3D9Device_c::GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) {
  if (!value || stage >= D3D9_MAX_STAGES || type >= D3D9_STAGESTATE_COUNT) return D3DERR_INVALIDCALL;
  *value = m_State.aStageStates[stage][type];
  return D3D_OK;
}

HRESULT D3D9Device_c::SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) {
  m_Recording.Add(D3D9CALL_SetSamplerState, sampler, type, value);
  if (HRESULT hr = D3D9Inject(D3D9CALL_SetSamplerState)) return hr;
  if (sampler >= D3D9_MAX_SAMPLERS || type >= D3D9_SAMPLERSTATE_COUNT) return D3DERR_INVALIDCALL;
  m_State.aSamplerStates[sampler][type] = value;
  m_uDirty |= D3D9DIRTY_SAMPLERS;
  return D3D_OK;
}

HRESULT D3D9Device_c::GetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD* value) {
  if (!value || sampler >= D3D9_MAX_SAMPLERS || type >= D3D9_SAMPLERSTATE_COUNT) return D3DERR_INVALIDCALL;
  *value = m_State.aSamplerStates[sampler][type];
  return D3D_OK;
}

HRESULT D3D9Device_c::SetScissorRect(const RECT* rect) {
  m_Recording.Add(D3D9CALL_SetScissorRect, rect ? rect->left : 0, rect ? rect->top : 0,
                  rect ? rect->right : 0, rect ? rect->bottom : 0);
  if (HRESULT hr = D3D9Inject(D3D9CALL_SetScissorRect)) return hr;
  // An empty rectangle is valid: with the scissor test on, Clear then does nothing. Only flipped
  // edges are refused.
  if (!rect || rect->left > rect->right || rect->top > rect->bottom) return D3DERR_INVALIDCALL;
  m_State.scissor = *rect;
  // The scissor shares its dirty bit with the viewport, so a change to either marks both.
  m_uDirty |= D3D9DIRTY_VIEWPORT;
  return D3D_OK;
}

HRESULT D3D9Device_c::GetScissorRect(RECT* rect) {
  if (!rect) return D3DERR_INVALIDCALL;
  *rect = m_State.scissor;
  return D3D_OK;
}

// ---- Drawing -------------------------------------------------------------------------------------

void D3D9Device_c::UpdateStreamLimits() {
  // Caches what the bound buffers can supply, so that a draw needs only a few comparisons.
  // DrawCommon runs it only while this flag is set, so code that changes a stream, the index
  // buffer or the declaration must mark the limits stale.
  m_bStreamLimitsStale = false;
  m_bStreamMissing = false;
  // The starting value means no limit; each element of the declaration can only lower it.
  m_iLastVertexLimit = INT64_MAX;
  if (auto* decl = static_cast<D3D9VertexDeclaration_c*>(m_State.pDeclaration)) {
    for (const D3DVERTEXELEMENT9& e : decl->m_Elements) {
      // Stream 0xFF marks the end of the element list.
      if (e.Stream == 0xFF) break;
      const D3D9Stream_t& s = m_State.aStreams[e.Stream];
      if (!s.pBuffer) {
        // One stream without a buffer is enough for DrawCommon to refuse the draw, so the search
        // stops.
        m_bStreamMissing = true;
        break;
      }
      // The last vertex v is in the buffer while offset + v * stride + element offset <= size.
      const uint64_t size = static_cast<D3D9VertexBuffer_c*>(s.pBuffer)->m_Core.bytes.size();
      const uint64_t base = static_cast<uint64_t>(s.uOffset) + e.Offset;
      int64_t limit = INT64_MAX;
      if (base > size) {
        // The element begins beyond the buffer; -1 is below vertex 0, so any non-empty draw is
        // refused.
        limit = -1;
      } else if (s.uStride != 0) {
        // With 1000 bytes, a base of 12 and a stride of 32 this gives 988 / 32 = 30. A stride of 0
        // skips the division and sets no limit, since each vertex then reads the same bytes.
        limit = static_cast<int64_t>((size - base) / s.uStride);
      }
      m_iLastVertexLimit = std::min(m_iLastVertexLimit, limit);
    }
  }
  // Stays 0 without an index buffer; otherwise it counts whole indices, so 24 bytes hold 12 of 16
  // bits or 6 of 32 bits.
  m_uIndexLimit = 0;
  if (m_State.pIndices) {
    const D3D9BufferCore_t& ib = static_cast<D3D9IndexBuffer_c*>(m_State.pIndices)->m_Core;
    m_uIndexLimit = ib.bytes.size() / (ib.eFormat == D3DFMT_INDEX32 ? 4 : 2);
  }
}

HRESULT D3D9Device_c::DrawCommon(D3DPRIMITIVETYPE type, bool indexed, bool userPointer, INT baseVertex,
                                 UINT minIndex, UINT numVertices, UINT start, UINT primitiveCount,
                                 const void* userVertices, UINT userStride, const void* userIndices,
                                 D3DFORMAT userIndexFormat) {
  // A bad primitive type is reported even on a lost device. The loss comes before the remaining
  // checks, so a lost device accepts draws that would otherwise be refused.
  if (type < D3DPT_POINTLIST || type > D3DPT_TRIANGLEFAN) return D3DERR_INVALIDCALL;
  if (IsLost()) return D3D_OK;
  if (!m_State.bInScene) return D3DERR_INVALIDCALL;
  if (!m_State.pDeclaration) return D3DERR_INVALIDCALL;
  UINT vertices = VertexCount(type, primitiveCount);
  // Data from user memory has no known size, so just its presence and a stride can be checked.
  if (userPointer) {
    if (!userVertices || !userStride || (indexed && !userIndices)) return D3DERR_INVALIDCALL;
  } else {
    // Every stream the declaration reads must hold the vertices the draw reaches.
    uint64_t first = indexed ? static_cast<uint64_t>(static_cast<int64_t>(baseVertex) + minIndex) : start;
    // One past the highest vertex. A list of 2 triangles from vertex 4 needs 6 vertices, so last
    // is 10 and vertex 9 is held against the limit.
    uint64_t last = indexed ? first + numVertices : first + vertices;
    // A negative base is fine as long as the lowest vertex is not: -10 with a minIndex of 12
    // starts at vertex 2, but with 4 it would start at -6.
    if (indexed && static_cast<int64_t>(baseVertex) + minIndex < 0) return D3DERR_INVALIDCALL;
    if (m_bStreamLimitsStale) UpdateStreamLimits();
    if (m_bStreamMissing) return D3DERR_INVALIDCALL;
    // The first test lets empty draws through, for which last - 1 would not name a vertex of the
    // draw.
    if (last != first && static_cast<int64_t>(last - 1) > m_iLastVertexLimit) return D3DERR_INVALIDCALL;
    if (indexed) {
      if (!m_State.pIndices) return D3DERR_INVALIDCALL;
      // Added in 64 bits so that the sum cannot wrap. With 12 indices, 2 listed triangles fit from
      // index 6 but not from 7.
      if (static_cast<uint64_t>(start) + vertices > m_uIndexLimit) return D3DERR_INVALIDCALL;
    }
  }
  // The null backend draws nothing: the record is made only for whoever reads it.
  if (m_bNull && !m_Recording.m_bLog && !m_DrawObserver) return D3D_OK;
  D3D9DrawRecord_t draw = {};
  draw.eType = type;
  draw.bIndexed = indexed;
  draw.bUserPointer = userPointer;
  draw.iBaseVertex = baseVertex;
  draw.uMinIndex = minIndex;
  draw.uNumVertices = numVertices;
  draw.uStart = start;
  draw.uPrimitiveCount = primitiveCount;
  draw.uFVF = m_State.uFVF;
  // The record borrows these pointers without taking references. A logged one may outlive its
  // object, so it serves for comparison, not for calls.
  draw.pDeclaration = m_State.pDeclaration;
  draw.pVertexShader = m_State.pVertexShader;
  draw.pPixelShader = m_State.pPixelShader;
  draw.pStream0 = m_State.aStreams[0].pBuffer;
  draw.uStream0Offset = m_State.aStreams[0].uOffset;
  // A user-memory draw records the stride of the call, because stream 0 does not supply its
  // vertices.
  draw.uStream0Stride = userPointer ? userStride : m_State.aStreams[0].uStride;
  draw.pIndices = m_State.pIndices;
  for (int i = 0; i < 8; ++i) draw.pTextures[i] = m_State.apTextures[i];
  m_Recording.AddDraw(draw);
  // A draw of zero primitives is still recorded and shown to the observer, but the backend does
  // not get it.
  if (vertices) m_pBackend->Draw(draw, userVertices, userStride, userIndices, userIndexFormat);
  if (m_DrawObserver) m_DrawObserver(draw);
  return D3D_OK;
}

HRESULT D3D9Device_c::DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount) {
  m_Recording.Add(D3D9CALL_DrawPrimitive, type, startVertex, primitiveCount);
  if (HRESULT hr = D3D9Inject(D3D9CALL_DrawPrimitive)) return hr;
  return DrawCommon(type, false, false, 0, 0, 0, startVertex, primitiveCount, nullptr, 0, nullptr,
                    D3DFMT_UNKNOWN);
}

HRESULT D3D9Device_c::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT baseVertex, UINT minIndex,
                                           UINT numVertices, UINT startIndex, UINT primitiveCount) {
  // The cast through 32 bits keeps a negative base vertex compact in the log: -1 appears as
  // 4294967295.
  m_Recording.Add(D3D9CALL_DrawIndexedPrimitive, type, startIndex, primitiveCount,
                  static_cast<uint32_t>(baseVertex));
  if (HRESULT hr = D3D9Inject(D3D9CALL_DrawIndexedPrimitive)) return hr;
  return DrawCommon(type, true, false, baseVertex, minIndex, numVertices, startIndex, primitiveCount, nullptr,
                    0, nullptr, D3DFMT_UNKNOWN);
}

HRESULT D3D9Device_c::DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertices,
                                      UINT stride) {
  m_Recording.Add(D3D9CALL_DrawPrimitiveUP, type, 0, primitiveCount, stride);
  if (HRESULT hr = D3D9Inject(D3D9CALL_DrawPrimitiveUP)) return hr;
  // The result is held back because stream 0 is cleared below even when DrawCommon refuses the
  // draw. An injected failure returns earlier and leaves the binding in place.
  HRESULT hr =
      DrawCommon(type, false, true, 0, 0, 0, 0, primitiveCount, vertices, stride, nullptr, D3DFMT_UNKNOWN);
  // Direct3D forgets stream 0 after drawing from user memory.
  Bind(m_State.aStreams[0].pBuffer, static_cast<IDirect3DVertexBuffer9*>(nullptr));
  m_State.aStreams[0].uOffset = m_State.aStreams[0].uStride = 0;
  StreamsChanged();
  return hr;
}

HRESULT D3D9Device_c::DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, UINT minIndex, UINT numVertices,
                                             UINT primitiveCount, const void* indices, D3DFORMAT indexFormat,
                                             const void* vertices, UINT stride) {
  m_Recording.Add(D3D9CALL_DrawIndexedPrimitiveUP, type, 0, primitiveCount, stride);
  if (HRESULT hr = D3D9Inject(D3D9CALL_DrawIndexedPrimitiveUP)) return hr;
  // Refused before the bindings are touched, unlike a failure inside DrawCommon.
  if (indexFormat != D3DFMT_INDEX16 && indexFormat != D3DFMT_INDEX32) return D3DERR_INVALIDCALL;
  HRESULT hr = DrawCommon(type, true, true, 0, minIndex, numVertices, 0, primitiveCount, vertices, stride,
                          indices, indexFormat);
  Bind(m_State.aStreams[0].pBuffer, static_cast<IDirect3DVertexBuffer9*>(nullptr));
  // An indexed draw from user memory clears the index buffer as well as stream 0, so both must be
  // set again before the next buffered draw.
  Bind(m_State.pIndices, static_cast<IDirect3DIndexBuffer9*>(nullptr));
  m_State.aStreams[0].uOffset = m_State.aStreams[0].uStride = 0;
  StreamsChanged();
  return hr;
}

// ---- Vertex input --------------------------------------------------------------------------------

HRESULT D3D9Device_c::CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements,
                                              IDirect3DVertexDeclaration9** declaration) {
  m_Recording.Add(D3D9CALL_CreateVertexDeclaration);
  if (!declaration) return D3DERR_INVALIDCALL;
  *declaration = nullptr;
  if (HRESULT hr = D3D9Inject(D3D9CALL_CreateVertexDeclaration)) return hr;
  if (!elements) return D3DERR_INVALIDCALL;
  std::vector<D3DVERTEXELEMENT9> list;
  for (UINT i = 0;; ++i) {
    // Bounds the search for the end marker: MAXD3DDECLLENGTH elements may precede it, and a longer
    // or unterminated list is refused.
    if (i > MAXD3DDECLLENGTH) return D3DERR_INVALIDCALL;
    const D3DVERTEXELEMENT9& e = elements[i];
    if (e.Stream == 0xFF) {
      // The marker is kept in the list, because UpdateStreamLimits stops at it.
      list.push_back(e);
      break;
    }
    // Streams must exist, types and usages must be known, and offsets have to be multiples of 4.
    if (e.Stream >= D3D9_MAX_STREAMS || e.Type >= D3DDECLTYPE_UNUSED || e.Usage > D3DDECLUSAGE_SAMPLE ||
        e.UsageIndex >= 16 || (e.Offset & 3))
      return D3DERR_INVALIDCALL;
    for (const D3DVERTEXELEMENT9& other : list) {
      // A usage with its index may appear once, since a shader input is found by that pair.
      if (other.Usage == e.Usage && other.UsageIndex == e.UsageIndex) return D3DERR_INVALIDCALL;
    }
    list.push_back(e);
  }
  // Made only after the whole list has passed, so a refused list leaves nothing to free.
  D3D9VertexDeclaration_c* d = new D3D9VertexDeclaration_c(this);
  d->m_Elements = std::move(list);
  *declaration = d;
  return D3D_OK;
}

HRESULT D3D9Device_c::SetVertexDeclaration(IDirect3DVertexDeclaration9* declaration) {
  m_Recording.Add(D3D9CALL_SetVertexDeclaration, reinterpret_cast<uint64_t>(declaration));
  if (HRESULT hr = D3D9Inject(D3D9CALL_SetVertexDeclaration)) return hr;
  Bind(m_State.pDeclaration, declaration);
  // Takes the code stored on the declaration, so binding one that SetFVF produced earlier brings
  // its vertex format back too.
  m_State.uFVF = declaration ? static_cast<D3D9VertexDeclaration_c*>(declaration)->m_uFVF : 0;
  StreamsChanged();
  return D3D_OK;
}

HRESULT D3D9Device_c::GetVertexDeclaration(IDirect3DVertexDeclaration9** declaration) {
  if (!declaration) return D3DERR_INVALIDCALL;
  *declaration = m_State.pDeclaration;
  if (*declaration) (*declaration)->AddRef();
  return D3D_OK;
}

D3D9VertexDeclaration_c* D3D9Device_c::DeclarationForFVF(DWORD fvf) {
  // Each vertex format is translated once and found here afterwards, so repeated SetFVF calls
  // share one declaration.
  auto found = m_FVFDeclarations.find(fvf);
  if (found != m_FVFDeclarations.end()) return found->second;
  std::vector<D3DVERTEXELEMENT9> elements;
  // A code that cannot be translated gives null and is not remembered.
  if (!D3D9DeclarationFromFVF(fvf, &elements)) return nullptr;
  D3D9VertexDeclaration_c* d = new D3D9VertexDeclaration_c(this, D3D9OWNED_BY_DEVICE);
  d->m_Elements = std::move(elements);
  d->m_uFVF = fvf;
  // The map keeps the creation reference until the device's final Release. The caller gets a
  // borrowed pointer and takes a reference by binding it.
  m_FVFDeclarations[fvf] = d;
  return d;
}

HRESULT D3D9Device_c::SetFVF(DWORD fvf) {
  m_Recording.Add(D3D9CALL_SetFVF, fvf);
  if (HRESULT hr = D3D9Inject(D3D9CALL_SetFVF)) return hr;
  // Zero succeeds and leaves both the current declaration and the stored code as they were.
  if (fvf == 0) return D3D_OK;
  D3D9VertexDeclaration_c* d = DeclarationForFVF(fvf);
  if (!d) return D3DERR_INVALIDCALL;
  // The cast gives both arguments the same interface type, which the template needs in order to
  // deduce T.
  Bind(m_State.pDeclaration, static_cast<IDirect3DVertexDeclaration9*>(d));
  m_State.uFVF = fvf;
  StreamsChanged();
  return D3D_OK;
}

HRESULT D3D9Device_c::GetFVF(DWORD* fvf) {
  if (!fvf) return D3DERR_INVALIDCALL;
  *fvf = m_State.uFVF;
  return D3D_OK;
}

HRESULT D3D9Device_c::SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset, UINT stride) {
  m_Recording.Add(D3D9CALL_SetStreamSource, stream, reinterpret_cast<uint64_t>(buffer), offset, stride);
  if (HRESULT hr = D3D9Inject(D3D9CALL_SetStreamSource)) return hr;
  // The offset must be a multiple of 4 and the stride within the caps, which is 255 for the caps
  // built by D3D9CapsForShaderModel.
  if (stream >= D3D9_MAX_STREAMS || (offset & 3) || stride > m_Caps.MaxStreamStride)
    return D3DERR_INVALIDCALL;
  Bind(m_State.aStreams[stream].pBuffer, buffer);
  // Without a buffer the offset and stride are stored as zero, so GetStreamSource does not return
  // leftovers.
  m_State.aStreams[stream].uOffset = buffer ? offset : 0;
  m_State.aStreams[stream].uStride = buffer ? stride : 0;
  StreamsChanged();
  return D3D_OK;
}

HRESULT D3D9Device_c::GetStreamSource(UINT stream, IDirect3DVertexBuffer9** buffer, UINT* offset,
                                      UINT* stride) {
  // All three outputs are required, as they are written without further tests.
  if (stream >= D3D9_MAX_STREAMS || !buffer || !offset || !stride) return D3DERR_INVALIDCALL;
  *buffer = m_State.aStreams[stream].pBuffer;
  if (*buffer) (*buffer)->AddRef();
  *offset = m_State.aStreams[stream].uOffset;
  *stride = m_State.aStreams[stream].uStride;
  return D3D_OK;
}

HRESULT D3D9Device_c::SetIndices(IDirect3DIndexBuffer9* buffer) {
  m_Recording.Add(D3D9CALL_SetIndices, reinterpret_cast<uint64_t>(buffer));
  if (HRESULT hr = D3D9Inject(D3D9CALL_SetIndices)) return hr;
  Bind(m_State.pIndices, buffer);
  // The index limit is cached together with the stream limits, so a new index buffer has to
  // refresh them as well.
  StreamsChanged();
  return D3D_OK;
}

HRESULT D3D9Device_c::GetIndices(IDirect3DIndexBuffer9** buffer) {
  if (!buffer) return D3DERR_INVALIDCALL;
  *buffer = m_State.pIndices;
  if (*buffer) (*buffer)->AddRef();
  return D3D_OK;
}

// ---- Shaders -------------------------------------------------------------------------------------

HRESULT D3D9Device_c::CreateShaderCommon(bool pixel, const DWORD* function, UINT tokenCount,
                                         D3D9ShaderCore_t& core) {
  D3D9ShaderFrame_t frame;
  // The frame check finds the real token count and the embedded source. Nothing is written to core
  // when it fails.
  if (!D3D9CheckShaderFrame(function, tokenCount, pixel, &frame)) return D3DERR_INVALIDCALL;
  core.bPixel = pixel;
  core.uVersion = frame.uVersion;
  // Copies as many tokens as the frame reports, not the caller's tokenCount, so the shader does
  // not depend on the caller's array afterwards.
  core.tokens.assign(function, function + frame.uTokenCount);
  core.source = std::move(frame.source);
  return D3D_OK;
}

HRESULT D3D9Device_c::CreateVertexShader(const DWORD* function, IDirect3DVertexShader9** shader,
                                         UINT tokenCount) {
  m_Recording.Add(D3D9CALL_CreateVertexShader, tokenCount);
  if (!shader) return D3DERR_INVALIDCALL;
  *shader = nullptr;
  if (HRESULT hr = D3D9Inject(D3D9CALL_CreateVertexShader)) return hr;
  // Filled on the stack first, so a refused shader never becomes an object.
  D3D9ShaderCore_t core;
  if (HRESULT hr = CreateShaderCommon(false, function, tokenCount, core)) return hr;
  // Version tokens compare as plain numbers: 3.0 is 0xFFFE0300 and exceeds 2.0 at 0xFFFE0200. The
  // second test refuses even a 0.0 shader when the caps offer none.
  if (core.uVersion > m_Caps.VertexShaderVersion || m_Caps.VertexShaderVersion == D3DVS_VERSION(0, 0))
    return D3DERR_INVALIDCALL;
  D3D9VertexShader_c* s = new D3D9VertexShader_c(this);
  s->m_Core = std::move(core);
  *shader = s;
  return D3D_OK;
}

HRESULT D3D9Device_c::CreatePixelShader(const DWORD* function, IDirect3DPixelShader9** shader,
                                        UINT tokenCount) {
  m_Recording.Add(D3D9CALL_CreatePixelShader, tokenCount);
  if (!shader) return D3DERR_INVALIDCALL;
  *shader = nullptr;
  if (HRESULT hr = D3D9Inject(D3D9CALL_CreatePixelShader)) return hr;
  D3D9ShaderCore_t core;
  if (HRESULT hr = CreateShaderCommon(true, function, tokenCount, core)) return hr;
  // Pixel versions carry the prefix 0xFFFF. CreateShaderCommon was told to expect a pixel shader,
  // so the numbers compared are of one kind.
  if (core.uVersion > m_Caps.PixelShaderVersion || m_Caps.PixelShaderVersion == D3DPS_VERSION(0, 0))
    return D3DERR_INVALIDCALL;
  D3D9PixelShader_c* s = new D3D9PixelShader_c(this);
  s->m_Core = std::move(core);
  *shader = s;
  return D3D_OK;
}

HRESULT D3D9Device_c::SetVertexShader(IDirect3DVertexShader9* shader) {
  m_Recording.Add(D3D9CALL_SetVertexShader, reinterpret_cast<uint64_t>(shader));
  if (HRESULT hr = D3D9Inject(D3D9CALL_SetVertexShader)) return hr;
  // Null is valid and unbinds the vertex shader; the dirty bit is shared with the pixel shader.
  Bind(m_State.pVertexShader, shader);
  m_uDirty |= D3D9DIRTY_SHADERS;
  return D3D_OK;
}

HRESULT D3D9Device_c::GetVertexShader(IDirect3DVertexShader9** shader) {
  if (!shader) return D3DERR_INVALIDCALL;
  *shader = m_State.pVertexShader;
  if (*shader) (*shader)->AddRef();
  return D3D_OK;
}

HRESULT D3D9Device_c::SetPixelShader(IDirect3DPixelShader9* shader) {
  m_Recording.Add(D3D9CALL_SetPixelShader, reinterpret_cast<uint64_t>(shader));
  if (HRESULT hr = D3D9Inject(D3D9CALL_SetPixelShader)) return hr;
  Bind(m_State.pPixelShader, shader);
  m_uDirty |= D3D9DIRTY_SHADERS;
  return D3D_OK;
}

HRESULT D3D9Device_c::GetPixelShader(IDirect3DPixelShader9** shader) {
  if (!shader) return D3DERR_INVALIDCALL;
  *shader = m_State.pPixelShader;
  if (*shader) (*shader)->AddRef();
  return D3D_OK;
}

HRESULT D3D9Device_c::SetVertexShaderConstantF(UINT start, const float* data, UINT count) {
  m_Recording.Add(D3D9CALL_SetVertexShaderConstantF, start, count);
  if (HRESULT hr = D3D9Inject(D3D9CALL_SetVertexShaderConstantF)) return hr;
  // The limit is the smaller of the array size and the caps, and the sum is taken in 64 bits so
  // that a large start cannot wrap past it.
  if (!data || static_cast<uint64_t>(start) + count >
                   std::min<UINT>(D3D9_VERTEX_CONSTANTS, m_Caps.MaxVertexShaderConst))
    return D3DERR_INVALIDCALL;
  // A register is four floats, 16 bytes, so a count of 3 copies 48 bytes.
  std::memcpy(m_State.aVertexConstants[start], data, count * 16u);
  // Widens one half-open range of changed registers. Setting 10 and 11 and then 4 to 6 gives 4 up
  // to 12, which includes the untouched 7 to 9. An empty upload must not stretch it.
  if (count) {
    m_uVSConstLow = std::min(m_uVSConstLow, start);
    m_uVSConstHigh = std::max(m_uVSConstHigh, start + count);
    m_uDirty |= D3D9DIRTY_VSCONSTANTS;
  }
  return D3D_OK;
}

HRESULT D3D9Device_c::GetVertexShaderConstantF(UINT start, float* data, UINT count) {
  // Reads are bounded by the array alone, so registers above the caps limit can be read though not
  // set.
  if (!data || static_cast<uint64_t>(start) + count > D3D9_VERTEX_CONSTANTS) return D3DERR_INVALIDCALL;
  std::memcpy(data, m_State.aVertexConstants[start], count * 16u);
  return D3D_OK;
}

HRESULT D3D9Device_c::SetPixelShaderConstantF(UINT start, const float* data, UINT count) {
  m_Recording.Add(D3D9CALL_SetPixelShaderConstantF, start, count);
  if (HRESULT hr = D3D9Inject(D3D9CALL_SetPixelShaderConstantF)) return hr;
  // The pixel limit is the size of the array; the caps are not consulted here.
  if (!data || static_cast<uint64_t>(start) + count > D3D9_PIXEL_CONSTANTS) return D3DERR_INVALIDCALL;
  std::memcpy(m_State.aPixelConstants[start], data, count * 16u);
  if (count) {
    // Tracked apart from the vertex range, with a dirty bit of its own.
    m_uPSConstLow = std::min(m_uPSConstLow, start);
    m_uPSConstHigh = std::max(m_uPSConstHigh, start + count);
    m_uDirty |= D3D9DIRTY_PSCONSTANTS;
  }
  return D3D_OK;
}

HRESULT D3D9Device_c::GetPixelShaderConstantF(UINT start, float* data, UINT count) {
  if (!data || static_cast<uint64_t>(start) + count > D3D9_PIXEL_CONSTANTS) return D3DERR_INVALIDCALL;
  std::memcpy(data, m_State.aPixelConstants[start], count * 16u);
  return D3D_OK;
}

HRESULT D3D9Device_c::CreateQuery(D3DQUERYTYPE type, IDirect3DQuery9** query) {
  m_Recording.Add(D3D9CALL_CreateQuery, type);
  if (HRESULT hr = D3D9Inject(D3D9CALL_CreateQuery)) return hr;
  // Other kinds are reported as unavailable, even to a caller that passes no pointer and merely
  // probes for support.
  if (type != D3DQUERYTYPE_EVENT && type != D3DQUERYTYPE_OCCLUSION) return D3DERR_NOTAVAILABLE;
  if (!query) return D3D_OK;  // asks whether the kind exists
  *query = new D3D9Query_c(this, type);
  return D3D_OK;
}
