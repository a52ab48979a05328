// D3D9NullDeviceTest.cpp -- the null Direct3D device: recording, loss, failures, lock rules and counts.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/d3d9/D3D9Control.h"
#include "tests/platform/D3D9TestSupport.h"

namespace {

class D3D9Null : public testing::Test {
 protected:
  void SetUp() override {
    // The configuration and the injected failures belong to no device, so they outlive one. They
    // are cleared before the device is made, since creation itself reads the configuration and can
    // be made to fail.
    D3D9NullResetConfig();
    D3D9ClearFailures();
    m_pDevice = test::CreateD3D9Device(D3D9_BACKEND_NULL, 320, 240, &m_pD3D);
    ASSERT_NE(m_pDevice, nullptr);
  }
  // Both releases must reach 0, so a test has to release all it created, and undo bindings that
  // would keep an object alive. A test that destroys the device itself sets the pointer to null,
  // and the check here then passes over it.
  void TearDown() override {
    if (m_pDevice) {
      EXPECT_EQ(m_pDevice->Release(), 0u);
    }
    if (m_pD3D) {
      EXPECT_EQ(m_pD3D->Release(), 0u);
    }
    D3D9ClearFailures();
    D3D9NullResetConfig();
  }
  IDirect3D9* m_pD3D = nullptr;
  IDirect3DDevice9* m_pDevice = nullptr;
};

TEST_F(D3D9Null, RecordsStatesAndDrawsWithCounts) {
  D3D9Recording_c& rec = D3D9GetRecording(m_pDevice);
  // Emptying the recording first makes the counts below cover this test's calls alone.
  rec.Reset();
  EXPECT_EQ(m_pDevice->SetRenderState(D3DRS_ZENABLE, TRUE), D3D_OK);
  EXPECT_EQ(m_pDevice->SetRenderState(D3DRS_BLENDOPALPHA, D3DBLENDOP_MAX), D3D_OK);
  // D3DRS_BLENDOPALPHA, set just above, is 209 and the highest render state, so 210 is the first
  // value out of range.
  EXPECT_EQ(m_pDevice->SetRenderState(static_cast<D3DRENDERSTATETYPE>(210), 1), D3DERR_INVALIDCALL);
  EXPECT_EQ(m_pDevice->SetTextureStageState(3, D3DTSS_CONSTANT, 7), D3D_OK);
  // The same edge for texture stages: D3DTSS_CONSTANT is 32, so 33 is one too many.
  EXPECT_EQ(m_pDevice->SetTextureStageState(3, static_cast<D3DTEXTURESTAGESTATETYPE>(33), 7),
            D3DERR_INVALIDCALL);
  EXPECT_EQ(m_pDevice->SetSamplerState(15, D3DSAMP_MAXANISOTROPY, 8), D3D_OK);
  // Samplers run from 0 to 15 here, so 16 is refused with a state and value that were accepted for
  // 15.
  EXPECT_EQ(m_pDevice->SetSamplerState(16, D3DSAMP_MAXANISOTROPY, 8), D3DERR_INVALIDCALL);
  DWORD value = 0;
  m_pDevice->GetRenderState(D3DRS_BLENDOPALPHA, &value);
  EXPECT_EQ(value, static_cast<DWORD>(D3DBLENDOP_MAX));
  // Three calls are counted although one of them was refused: state calls are recorded whatever
  // they return.
  EXPECT_EQ(rec.Count(D3D9CALL_SetRenderState), 3);
  std::vector<D3D9CallRecord_t> states = rec.Calls(D3D9CALL_SetRenderState);
  ASSERT_EQ(states.size(), 3u);
  // For this call, field a carries the state and field b the value.
  EXPECT_EQ(states[0].a, static_cast<uint64_t>(D3DRS_ZENABLE));
  EXPECT_EQ(states[0].b, 1u);

  IDirect3DVertexBuffer9* vb = nullptr;
  // Room for six vertices of 24 bytes, which is exactly the two triangles drawn below.
  ASSERT_EQ(m_pDevice->CreateVertexBuffer(24 * 6, D3DUSAGE_WRITEONLY, 322, D3DPOOL_DEFAULT, &vb, nullptr),
            D3D_OK);
  EXPECT_EQ(m_pDevice->SetFVF(322), D3D_OK);
  EXPECT_EQ(m_pDevice->SetStreamSource(0, vb, 0, 24), D3D_OK);
  EXPECT_EQ(m_pDevice->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2), D3DERR_INVALIDCALL) << "outside a scene";
  ASSERT_EQ(m_pDevice->BeginScene(), D3D_OK);
  EXPECT_EQ(m_pDevice->BeginScene(), D3DERR_INVALIDCALL);
  EXPECT_EQ(m_pDevice->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2), D3D_OK);
  // Starting at vertex 1, two triangles read vertices 1 to 6, while the buffer ends with vertex 5.
  EXPECT_EQ(m_pDevice->DrawPrimitive(D3DPT_TRIANGLELIST, 1, 2), D3DERR_INVALIDCALL) << "past the buffer";
  EXPECT_EQ(m_pDevice->DrawPrimitive(D3DPT_TRIANGLEFAN, 0, 0), D3D_OK) << "nothing drawn, no failure";
  EXPECT_EQ(m_pDevice->EndScene(), D3D_OK);
  EXPECT_EQ(m_pDevice->EndScene(), D3DERR_INVALIDCALL);
  // Four draws were tried and two accepted, the second with no primitives. Unlike state calls,
  // refused draws do not show up in this list.
  ASSERT_EQ(rec.Draws().size(), 2u);
  const D3D9DrawRecord_t& draw = rec.Draws()[0];
  EXPECT_EQ(draw.eType, D3DPT_TRIANGLELIST);
  EXPECT_EQ(draw.uPrimitiveCount, 2u);
  EXPECT_EQ(draw.uFVF, 322u);
  EXPECT_EQ(draw.pStream0, vb);
  EXPECT_EQ(draw.uStream0Stride, 24u);
  DWORD fvf = 0;
  m_pDevice->GetFVF(&fvf);
  EXPECT_EQ(fvf, 322u);
  vb->Release();  // the device still holds the stream binding
  // The getter adds a reference of its own, which is why the returned buffer is released after the
  // comparison.
  IDirect3DVertexBuffer9* bound = nullptr;
  UINT offset = 1, stride = 0;
  m_pDevice->GetStreamSource(0, &bound, &offset, &stride);
  EXPECT_EQ(bound, vb);
  bound->Release();
  // The binding holds the last reference to the buffer, so it is cleared here to let the buffer go
  // before the device is released.
  m_pDevice->SetStreamSource(0, nullptr, 0, 0);
}

TEST_F(D3D9Null, DefaultStatesAreDirect3DsAndTargetsResetTheViewport) {
  DWORD v = 0;
  m_pDevice->GetRenderState(D3DRS_CULLMODE, &v);
  EXPECT_EQ(v, static_cast<DWORD>(D3DCULL_CCW));
  m_pDevice->GetRenderState(D3DRS_ZFUNC, &v);
  EXPECT_EQ(v, static_cast<DWORD>(D3DCMP_LESSEQUAL));
  // By default only stage 0 combines anything. Stage 1 starts disabled, and a stage's texture
  // coordinate index defaults to its own number, hence 5 for stage 5.
  m_pDevice->GetTextureStageState(0, D3DTSS_COLOROP, &v);
  EXPECT_EQ(v, static_cast<DWORD>(D3DTOP_MODULATE));
  m_pDevice->GetTextureStageState(1, D3DTSS_COLOROP, &v);
  EXPECT_EQ(v, static_cast<DWORD>(D3DTOP_DISABLE));
  m_pDevice->GetTextureStageState(5, D3DTSS_TEXCOORDINDEX, &v);
  EXPECT_EQ(v, 5u);
  D3DVIEWPORT9 vp;
  m_pDevice->GetViewport(&vp);
  EXPECT_EQ(vp.Width, 320u);
  EXPECT_EQ(vp.Height, 240u);
  // One pixel wider than the 320 pixel target, so the viewport would reach outside it.
  D3DVIEWPORT9 wide = {0, 0, 321, 240, 0.0f, 1.0f};
  EXPECT_EQ(m_pDevice->SetViewport(&wide), D3DERR_INVALIDCALL);
  IDirect3DTexture9* target = nullptr;
  ASSERT_EQ(m_pDevice->CreateTexture(64, 32, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                     &target, nullptr),
            D3D_OK);
  IDirect3DSurface9* level = nullptr;
  target->GetSurfaceLevel(0, &level);
  // Setting target 0 replaces the viewport with the full size of the new surface, 64 by 32. A
  // caller that wants another viewport has to set it after the target, not before.
  ASSERT_EQ(m_pDevice->SetRenderTarget(0, level), D3D_OK);
  m_pDevice->GetViewport(&vp);
  EXPECT_EQ(vp.Width, 64u);
  EXPECT_EQ(vp.Height, 32u);
  // Target 0 can be swapped for another surface but not removed.
  EXPECT_EQ(m_pDevice->SetRenderTarget(0, nullptr), D3DERR_INVALIDCALL);
  // The back buffer is put back so that the device lets go of the texture's level. Otherwise the
  // texture would live on past its release below and keep the device's count above 0.
  IDirect3DSurface9* back = nullptr;
  m_pDevice->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
  m_pDevice->SetRenderTarget(0, back);
  back->Release();
  level->Release();
  target->Release();
}

TEST_F(D3D9Null, LostDeviceAnswersOnlyAtCooperativeLevelAndPresent) {
  EXPECT_EQ(m_pDevice->TestCooperativeLevel(), D3D_OK);
  IDirect3DVertexBuffer9* vb = nullptr;
  ASSERT_EQ(m_pDevice->CreateVertexBuffer(240, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, 322, D3DPOOL_DEFAULT,
                                          &vb, nullptr),
            D3D_OK);
  // The 2 is the number of polls that answer "lost". From the third poll on, the device reports
  // that it can be reset, and it keeps saying so until a reset.
  D3D9LoseDevice(m_pDevice, 2);
  EXPECT_EQ(m_pDevice->TestCooperativeLevel(), D3DERR_DEVICELOST);
  EXPECT_EQ(m_pDevice->TestCooperativeLevel(), D3DERR_DEVICELOST);
  EXPECT_EQ(m_pDevice->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
  EXPECT_EQ(m_pDevice->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
  // Everything else carries on quietly.
  EXPECT_EQ(m_pDevice->SetRenderState(D3DRS_ZENABLE, FALSE), D3D_OK);
  EXPECT_EQ(m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0), D3D_OK);
  void* data = nullptr;
  // Offset 0 and size 0 lock the whole buffer. The pointer must be usable even on a lost device,
  // because callers write through it after seeing D3D_OK.
  EXPECT_EQ(vb->Lock(0, 0, &data, D3DLOCK_DISCARD), D3D_OK);
  EXPECT_NE(data, nullptr);
  EXPECT_EQ(vb->Unlock(), D3D_OK);
  EXPECT_EQ(m_pDevice->BeginScene(), D3D_OK);
  // No stream or vertex format was ever set on this device, yet the draw succeeds: while the
  // device is lost, a draw that would otherwise be refused is let through.
  EXPECT_EQ(m_pDevice->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2), D3D_OK);
  EXPECT_EQ(m_pDevice->EndScene(), D3D_OK);
  EXPECT_EQ(m_pDevice->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
  IDirect3DQuery9* query = nullptr;
  ASSERT_EQ(m_pDevice->CreateQuery(D3DQUERYTYPE_EVENT, &query), D3D_OK);
  EXPECT_EQ(query->Issue(D3DISSUE_END), D3D_OK);
  // Issuing the query succeeds but polling it reports the loss, so a loop that waits while the
  // answer is S_FALSE comes to an end.
  EXPECT_EQ(query->GetData(nullptr, 0, D3DGETDATA_FLUSH), D3DERR_DEVICELOST);
  query->Release();
  vb->Release();
}

TEST_F(D3D9Null, LossSeenAtPresentAndForeverLost) {
  // The loss is armed but stays hidden until the next Present, so the poll before it still answers
  // D3D_OK. The count of -1 never runs out, and the device does not become ready for a reset.
  D3D9LoseAtPresent(m_pDevice, -1);
  EXPECT_EQ(m_pDevice->TestCooperativeLevel(), D3D_OK);
  EXPECT_EQ(m_pDevice->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
  for (int i = 0; i < 30; ++i) EXPECT_EQ(m_pDevice->TestCooperativeLevel(), D3DERR_DEVICELOST);
}

TEST_F(D3D9Null, FailuresAreInjectedPerCall) {
  // The last two arguments are how many calls fail and how many are let through first. With 1 and
  // 1, the first creation works, the second fails and the third works again.
  D3D9FailNext(D3D9CALL_CreateTexture, D3DERR_OUTOFVIDEOMEMORY, 1, 1);
  IDirect3DTexture9* a = nullptr;
  IDirect3DTexture9* b = nullptr;
  EXPECT_EQ(m_pDevice->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &a, nullptr), D3D_OK);
  EXPECT_EQ(m_pDevice->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &b, nullptr),
            D3DERR_OUTOFVIDEOMEMORY);
  EXPECT_EQ(b, nullptr);
  EXPECT_EQ(m_pDevice->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &b, nullptr), D3D_OK);
  a->Release();
  b->Release();
  // Without the two counts, just the very next call fails. The same viewport is accepted straight
  // afterwards, which shows that the refusal came from the injection and not from the arguments.
  D3D9FailNext(D3D9CALL_SetViewport, D3DERR_INVALIDCALL);
  D3DVIEWPORT9 vp = {0, 0, 10, 10, 0.0f, 1.0f};
  EXPECT_EQ(m_pDevice->SetViewport(&vp), D3DERR_INVALIDCALL);
  EXPECT_EQ(m_pDevice->SetViewport(&vp), D3D_OK);
}

// This test does without the fixture, because creating the device is what it checks. It therefore
// resets the configuration itself, at the start and at the end.
TEST(D3D9NullCreation, Direct3DAndDeviceCreationFailures) {
  D3D9NullResetConfig();
  D3D9SetBackend(D3D9_BACKEND_NULL);
  // Any version number but the one of the headers in use is expected to give no object at all; 31
  // stands in for a mismatch.
  EXPECT_EQ(Direct3DCreate9(31), nullptr);
  D3D9FailNext(D3D9CALL_Direct3DCreate9, E_FAIL);
  EXPECT_EQ(Direct3DCreate9(D3D_SDK_VERSION), nullptr);
  IDirect3D9* d3d = nullptr;
  HRESULT hr = D3D_OK;
  // Two creations fail and the third succeeds. The helper hands back the Direct3D object even when
  // the device could not be made, so each attempt has to release it.
  D3D9FailNext(D3D9CALL_CreateDevice, D3DERR_DEVICELOST, 2);
  EXPECT_EQ(test::CreateD3D9Device(D3D9_BACKEND_NULL, 64, 64, &d3d, &hr), nullptr);
  EXPECT_EQ(hr, D3DERR_DEVICELOST);
  d3d->Release();
  EXPECT_EQ(test::CreateD3D9Device(D3D9_BACKEND_NULL, 64, 64, &d3d, &hr), nullptr);
  d3d->Release();
  IDirect3DDevice9* device = test::CreateD3D9Device(D3D9_BACKEND_NULL, 64, 64, &d3d, &hr);
  ASSERT_NE(device, nullptr);
  device->Release();
  d3d->Release();

  // A full-screen mode that the adapter does not list is refused; the back buffer must fit memory.
  d3d = Direct3DCreate9(D3D_SDK_VERSION);
  D3DPRESENT_PARAMETERS p = {};
  p.BackBufferWidth = 1000;
  p.BackBufferHeight = 700;
  p.BackBufferFormat = D3DFMT_X8R8G8B8;
  p.SwapEffect = D3DSWAPEFFECT_DISCARD;
  p.Windowed = FALSE;
  // The device is full-screen and 1000 by 700 is not among the adapter's modes, so the size is
  // refused before memory comes into it.
  EXPECT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &p, &device),
            D3DERR_INVALIDCALL);
  p.BackBufferWidth = 1024;
  p.BackBufferHeight = 768;
  // The budget becomes 1,048,576 bytes, while a back buffer of 1024 by 768 at four bytes a pixel
  // needs 3,145,728. The mode itself is a listed one, so the failure can only come from memory.
  D3D9NullConfig().uVideoMemory = 1 << 20;
  d3d->Release();
  d3d = Direct3DCreate9(D3D_SDK_VERSION);
  EXPECT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &p, &device),
            D3DERR_OUTOFVIDEOMEMORY);
  // The variable still held the address of the device released earlier, so null here shows that a
  // failed creation clears the output pointer.
  EXPECT_EQ(device, nullptr);
  EXPECT_EQ(d3d->Release(), 0u);
  D3D9NullResetConfig();
}

TEST_F(D3D9Null, VideoMemoryRunsOutInTheDefaultPoolOnly) {
  D3D9NullConfig().uVideoMemory = D3D9VideoMemoryUsed(m_pDevice) + 64 * 64 * 4;
  // The budget is read when the device is made: make a new one.
  m_pDevice->Release();
  m_pD3D->Release();
  // Three surfaces of 320 by 240 at four bytes a pixel take 921,600 bytes for the device itself.
  // The last term adds 16,384, enough for exactly one 64 by 64 texture.
  D3D9NullConfig().uVideoMemory = 320 * 240 * 4 * 2 + 320 * 240 * 4 + 64 * 64 * 4;
  m_pDevice = test::CreateD3D9Device(D3D9_BACKEND_NULL, 320, 240, &m_pD3D);
  ASSERT_NE(m_pDevice, nullptr);
  IDirect3DTexture9* a = nullptr;
  IDirect3DTexture9* b = nullptr;
  ASSERT_EQ(m_pDevice->CreateTexture(64, 64, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &a,
                                     nullptr),
            D3D_OK);
  // The first texture has used up what was left, so a second one in the default pool fails.
  EXPECT_EQ(m_pDevice->CreateTexture(64, 64, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &b, nullptr),
            D3DERR_OUTOFVIDEOMEMORY);
  // The same texture fits in the managed pool, which is not charged against the video memory
  // budget.
  EXPECT_EQ(m_pDevice->CreateTexture(64, 64, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &b, nullptr), D3D_OK);
  b->Release();
  a->Release();  // gives its memory back
  // The request that failed above now succeeds, since it needs just the 16,384 bytes that were
  // returned.
  EXPECT_EQ(m_pDevice->CreateTexture(64, 64, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &b, nullptr), D3D_OK);
  b->Release();
}

TEST_F(D3D9Null, LockRules) {
  IDirect3DTexture9* fixed = nullptr;
  IDirect3DTexture9* dynamic = nullptr;
  IDirect3DTexture9* managed = nullptr;
  // A level count of 0 asks for the full chain: 16, 8, 4, 2 and 1 make five levels.
  ASSERT_EQ(m_pDevice->CreateTexture(16, 16, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &fixed, nullptr),
            D3D_OK);
  ASSERT_EQ(m_pDevice->CreateTexture(16, 16, 1, D3DUSAGE_DYNAMIC, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &dynamic,
                                     nullptr),
            D3D_OK);
  // The longer side decides the length of the chain: 16x8, 8x4, 4x2, 2x1 and 1x1 are again five
  // levels.
  ASSERT_EQ(m_pDevice->CreateTexture(16, 8, 0, 0, D3DFMT_DXT1, D3DPOOL_MANAGED, &managed, nullptr), D3D_OK);
  EXPECT_EQ(fixed->GetLevelCount(), 5u);
  EXPECT_EQ(managed->GetLevelCount(), 5u);
  D3DLOCKED_RECT locked;
  // A texture in the default pool can be locked only if it was created as dynamic.
  EXPECT_EQ(fixed->LockRect(0, &locked, nullptr, 0), D3DERR_INVALIDCALL);
  ASSERT_EQ(dynamic->LockRect(0, &locked, nullptr, D3DLOCK_DISCARD), D3D_OK);
  // The pitch is in bytes: 16 pixels of four bytes.
  EXPECT_EQ(locked.Pitch, 64);
  EXPECT_EQ(dynamic->LockRect(0, &locked, nullptr, 0), D3DERR_INVALIDCALL) << "second lock";
  EXPECT_EQ(dynamic->UnlockRect(0), D3D_OK);
  // Locks and unlocks must pair up, so an unlock with no lock open is an error too.
  EXPECT_EQ(dynamic->UnlockRect(0), D3DERR_INVALIDCALL);
  // The right edge of 17 is one past the 16 pixel width. The texture is unlocked at this point, so
  // the rectangle alone causes the refusal.
  RECT outside = {8, 8, 17, 16};
  EXPECT_EQ(dynamic->LockRect(0, &locked, &outside, 0), D3DERR_INVALIDCALL);
  ASSERT_EQ(managed->LockRect(0, &locked, nullptr, 0), D3D_OK);
  EXPECT_EQ(locked.Pitch, 32) << "four DXT1 blocks of 8 bytes";
  managed->UnlockRect(0);
  D3DSURFACE_DESC desc;
  // Level 4 is the last of the five. Halving the height of 8 four times would give 0, but a side
  // never goes below 1.
  managed->GetLevelDesc(4, &desc);
  EXPECT_EQ(desc.Width, 1u);
  EXPECT_EQ(desc.Height, 1u);
  EXPECT_EQ(managed->GetLevelDesc(5, &desc), D3DERR_INVALIDCALL);

  IDirect3DIndexBuffer9* ib = nullptr;
  ASSERT_EQ(
      m_pDevice->CreateIndexBuffer(100, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_DEFAULT, &ib, nullptr),
      D3D_OK);
  void* data = nullptr;
  // 90 + 11 = 101 bytes overrun the buffer of 100, while 90 + 10 ends exactly at its end. The
  // second lock also shows that the refused one did not leave the buffer locked.
  EXPECT_EQ(ib->Lock(90, 11, &data, 0), D3DERR_INVALIDCALL);
  ASSERT_EQ(ib->Lock(90, 10, &data, 0), D3D_OK);
  // Offset 0 and size 0 would be a valid lock of the whole buffer, but the earlier lock is still
  // open.
  EXPECT_EQ(ib->Lock(0, 0, &data, 0), D3DERR_INVALIDCALL);
  ib->Unlock();
  ib->Release();
  fixed->Release();
  dynamic->Release();
  managed->Release();
}

// Textures of all three kinds bind to a stage; one in system memory is refused and the stage
// keeps what it held.
TEST_F(D3D9Null, TexturesOfEveryKindBindAndSystemMemoryOnesAreRefused) {
  IDirect3DTexture9* plain = nullptr;
  IDirect3DCubeTexture9* cube = nullptr;
  IDirect3DVolumeTexture9* volume = nullptr;
  IDirect3DTexture9* system = nullptr;
  ASSERT_EQ(m_pDevice->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &plain, nullptr), D3D_OK);
  ASSERT_EQ(m_pDevice->CreateCubeTexture(8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &cube, nullptr), D3D_OK);
  ASSERT_EQ(m_pDevice->CreateVolumeTexture(4, 4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &volume, nullptr),
            D3D_OK);
  ASSERT_EQ(m_pDevice->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &system, nullptr),
            D3D_OK);
  // The base interface lets one array hold the three kinds, with the index serving as the stage
  // number.
  IDirect3DBaseTexture9* const kinds[] = {plain, cube, volume};
  for (DWORD stage = 0; stage < 3; ++stage) EXPECT_EQ(m_pDevice->SetTexture(stage, kinds[stage]), D3D_OK);
  // Stage 1 holds the cube texture at this point, and the loop below expects to find it there
  // still.
  EXPECT_EQ(m_pDevice->SetTexture(1, system), D3DERR_INVALIDCALL);
  for (DWORD stage = 0; stage < 3; ++stage) {
    IDirect3DBaseTexture9* bound = nullptr;
    ASSERT_EQ(m_pDevice->GetTexture(stage, &bound), D3D_OK);
    EXPECT_EQ(bound, kinds[stage]) << stage;
    bound->Release();
  }
  // The stages are emptied first, so that the releases below drop the last references and the
  // textures give up their hold on the device.
  for (DWORD stage = 0; stage < 3; ++stage) m_pDevice->SetTexture(stage, nullptr);
  plain->Release();
  cube->Release();
  volume->Release();
  system->Release();
}

TEST_F(D3D9Null, ObjectsHoldTheirDeviceAndOutliveAForcedRelease) {
  IDirect3DTexture9* texture = nullptr;
  ASSERT_EQ(m_pDevice->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr),
            D3D_OK);
  m_pDevice->SetTexture(0, texture);
  // AddRef returns the new count, so calling it and releasing again is a way to read the count.
  // The binding to stage 0 adds nothing to the device's own count.
  EXPECT_EQ(m_pDevice->AddRef(), 3u) << "the application's, the texture's and this one";
  m_pDevice->Release();
  IDirect3DSurface9* level = nullptr;
  // A surface obtained from a texture level keeps the whole texture alive, so it shows up in the
  // texture's count.
  texture->GetSurfaceLevel(0, &level);
  EXPECT_EQ(texture->AddRef(), 4u) << "the creator's, the binding's, the level's and this one";
  texture->Release();
  // The device is left with two references, the application's and the texture's. The loop below
  // therefore takes away one that the application does not own, and the device goes while the
  // texture still exists.
  level->Release();
  // The engine's shutdown releases the device until nothing holds it.
  while (m_pDevice->Release() != 0) {
  }
  // TearDown must not touch the destroyed device; it still releases the Direct3D object.
  m_pDevice = nullptr;
  IDirect3DDevice9* owner = reinterpret_cast<IDirect3DDevice9*>(1);
  // The texture remains a valid object without its device: asking for the owner or for a lock
  // returns an error.
  EXPECT_EQ(texture->GetDevice(&owner), D3DERR_INVALIDCALL);
  D3DLOCKED_RECT locked;
  EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3DERR_INVALIDCALL);
  // A count of 0 shows that the device dropped the binding's reference when it was destroyed,
  // leaving only the creator's.
  EXPECT_EQ(texture->Release(), 0u);
}

TEST_F(D3D9Null, ClearsPresentsAndReadsTheFrontBuffer) {
  ASSERT_EQ(m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF102030, 1.0f, 0), D3D_OK);
  // Clear is confined to the viewport, so the next two clears touch only columns 10 to 109 of rows
  // 200 to 202.
  D3DVIEWPORT9 strip = {10, 200, 100, 3, 0.0f, 1.0f};
  ASSERT_EQ(m_pDevice->SetViewport(&strip), D3D_OK);
  ASSERT_EQ(m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFC87800, 1.0f, 0), D3D_OK);
  // Clearing the stencil together with the colour is accepted, and the colour part replaces the
  // 0xFFC87800 written just before with 0.
  EXPECT_EQ(m_pDevice->Clear(0, nullptr, D3DCLEAR_STENCIL | D3DCLEAR_TARGET, 0, 1.0f, 0), D3D_OK);
  ASSERT_EQ(m_pDevice->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  IDirect3DSurface9* shot = nullptr;
  // The front buffer is copied at the size of the desktop, 1024 by 768, and not at the back
  // buffer's 320 by 240.
  ASSERT_EQ(
      m_pDevice->CreateOffscreenPlainSurface(1024, 768, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &shot, nullptr),
      D3D_OK);
  ASSERT_EQ(m_pDevice->GetFrontBufferData(0, shot), D3D_OK);
  D3DLOCKED_RECT locked;
  ASSERT_EQ(shot->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
  // The pitch counts bytes, so the address is worked out on a byte pointer and only then read as a
  // 32-bit pixel.
  auto pixel = [&](int x, int y) {
    return *reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch + x * 4);
  };
  EXPECT_EQ(pixel(0, 0), 0xFF102030u);
  // Column 9 is the last one left of the strip and column 10 the first inside it, so this pair
  // pins down the edge.
  EXPECT_EQ(pixel(9, 200), 0xFF102030u);
  EXPECT_EQ(pixel(10, 200), 0u) << "the strip was cleared again, to 0";
  EXPECT_EQ(pixel(319, 239), 0xFF102030u);
  // The window is 320 pixels wide, which makes column 320 the first one outside it.
  EXPECT_EQ(pixel(320, 0), 0u) << "the desktop beside the window";
  shot->UnlockRect();
  IDirect3DSurface9* small = nullptr;
  m_pDevice->CreateOffscreenPlainSurface(320, 240, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &small, nullptr);
  EXPECT_EQ(m_pDevice->GetFrontBufferData(0, small), D3DERR_INVALIDCALL) << "the display's size is asked for";
  small->Release();
  shot->Release();
}

TEST_F(D3D9Null, EventQueriesAnswerAfterTheConfiguredLatency) {
  // Setting this after the device was made still works, unlike the video memory budget, which is
  // read at creation.
  D3D9NullConfig().iQueryLatency = 2;
  IDirect3DQuery9* query = nullptr;
  // A null output pointer only asks whether the query type is supported. Nothing is created, so
  // there is nothing to release.
  ASSERT_EQ(m_pDevice->CreateQuery(D3DQUERYTYPE_EVENT, nullptr), D3D_OK);
  EXPECT_EQ(m_pDevice->CreateQuery(D3DQUERYTYPE_TIMESTAMP, &query), D3DERR_NOTAVAILABLE);
  ASSERT_EQ(m_pDevice->CreateQuery(D3DQUERYTYPE_EVENT, &query), D3D_OK);
  // An event query marks a single point in the command stream, so it has an end but no beginning.
  EXPECT_EQ(query->Issue(D3DISSUE_BEGIN), D3DERR_INVALIDCALL);
  ASSERT_EQ(query->Issue(D3DISSUE_END), D3D_OK);
  BOOL done = FALSE;
  // With a latency of 2, the first two polls answer S_FALSE and the third delivers the result.
  EXPECT_EQ(query->GetData(&done, sizeof(done), D3DGETDATA_FLUSH), S_FALSE);
  EXPECT_EQ(query->GetData(&done, sizeof(done), D3DGETDATA_FLUSH), S_FALSE);
  EXPECT_EQ(query->GetData(&done, sizeof(done), D3DGETDATA_FLUSH), S_OK);
  EXPECT_EQ(done, TRUE);
  query->Release();
}

TEST_F(D3D9Null, AdapterModesFormatsAndCaps) {
  EXPECT_EQ(m_pD3D->GetAdapterModeCount(0, D3DFMT_X8R8G8B8), 8u);
  D3DDISPLAYMODE mode;
  // The eight modes have indices 0 to 7. Index 2 is the 1024 wide one, and index 8 is the first to
  // be refused.
  ASSERT_EQ(m_pD3D->EnumAdapterModes(0, D3DFMT_X8R8G8B8, 2, &mode), D3D_OK);
  EXPECT_EQ(mode.Width, 1024u);
  EXPECT_EQ(m_pD3D->EnumAdapterModes(0, D3DFMT_X8R8G8B8, 8, &mode), D3DERR_INVALIDCALL);
  EXPECT_EQ(m_pD3D->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DUSAGE_DEPTHSTENCIL,
                                      D3DRTYPE_SURFACE, D3DFMT_D24S8),
            D3D_OK);
  // The arguments match the previous call except for the device type, so it is the reference
  // device that is unavailable.
  EXPECT_EQ(m_pD3D->CheckDeviceFormat(0, D3DDEVTYPE_REF, D3DFMT_X8R8G8B8, D3DUSAGE_DEPTHSTENCIL,
                                      D3DRTYPE_SURFACE, D3DFMT_D24S8),
            D3DERR_NOTAVAILABLE);
  EXPECT_EQ(m_pD3D->CheckDepthStencilMatch(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_D15S1),
            D3DERR_NOTAVAILABLE);
  // The pointer for the number of quality levels is optional and may be null.
  EXPECT_EQ(m_pD3D->CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, TRUE,
                                               D3DMULTISAMPLE_4_SAMPLES, nullptr),
            D3D_OK);
  D3DCAPS9 caps;
  m_pDevice->GetDeviceCaps(&caps);
  EXPECT_EQ(caps.PixelShaderVersion, D3DPS_VERSION(3, 0));
  // With this bit clear, textures are not limited to sizes that are powers of two.
  EXPECT_EQ(caps.TextureCaps & D3DPTEXTURECAPS_POW2, 0u);
  D3DCAPS9 old = D3D9CapsForShaderModel(D3DVS_VERSION(1, 1), D3DPS_VERSION(1, 4));
  // The version macros also put a shader type tag in the high word, so only the low word, major
  // then minor, is compared. Version 1.4 gives 0x0104.
  EXPECT_EQ(old.VertexShaderVersion & 0xFFFF, 0x0101u);
  EXPECT_EQ(old.PixelShaderVersion & 0xFFFF, 0x0104u);
  // Version 0 describes an adapter that has no pixel shaders at all.
  EXPECT_EQ(D3D9CapsForShaderModel(0, 0).PixelShaderVersion & 0xFFFF, 0u);
}

// ---- Shader token streams --------------------------------------------------------------------

TEST_F(D3D9Null, ShaderStreamsAreCheckedWithinTheirLength) {
  const std::string source = "void main() { oPos = vec4(0.0); }";
  // A valid stream is the version token, a comment token at index 1 followed by the shader source
  // as its contents, and the end token. The damaged streams below are edited by these positions.
  std::vector<DWORD> good = test::ShaderStream(D3DVS_VERSION(1, 1), source);
  IDirect3DVertexShader9* vs = nullptr;
  ASSERT_EQ(m_pDevice->CreateVertexShader(good.data(), &vs, static_cast<UINT>(good.size())), D3D_OK);
  UINT size = 0;
  // A null buffer asks only for the size, which comes back in bytes: four for each token.
  vs->GetFunction(nullptr, &size);
  EXPECT_EQ(size, good.size() * 4);
  std::string log;
  EXPECT_TRUE(D3D9CompileShader(vs, &log));
  vs->Release();
  ASSERT_EQ(m_pDevice->CreateVertexShader(good.data(), &vs), D3D_OK)
      << "length unknown: walked to the end token";
  vs->Release();

  // One damaged stream. A count of 0 stands for the real number of tokens, and the pixel flag
  // chooses which of the two creation calls receives it.
  struct Case_t {
    const char* name;
    std::vector<DWORD> tokens;
    UINT count;
    bool pixel;
  };
  std::vector<DWORD> noEnd(good.begin(), good.end() - 1);
  std::vector<DWORD> longComment = good;
  // The comment now claims as many tokens as the whole stream has. Its contents start at index 2,
  // so they would run past the end.
  longComment[1] = D3DSHADER_COMMENT(static_cast<DWORD>(good.size()));
  std::vector<DWORD> instruction = good;
  instruction.insert(instruction.end() - 1, 0x00000001u);  // a Direct3D instruction token
  // The frame is well formed, with a version, a comment of one token and an end, but the comment
  // holds only a CTAB tag and no shader text.
  std::vector<DWORD> noSource = {D3DVS_VERSION(1, 1), D3DSHADER_COMMENT(1), MAKEFOURCC('C', 'T', 'A', 'B'),
                                 D3DSIO_END};
  std::vector<DWORD> twoSources = good;
  // Everything between the version and the end token is inserted a second time. The range is taken
  // from the untouched stream, because inserting a vector's own elements into itself is not
  // allowed.
  twoSources.insert(twoSources.end() - 1, good.begin() + 1, good.end() - 1);
  // The last row keeps its tokens intact but states one fewer, which puts the end token outside
  // the given length. It must be refused even though the token is there in memory.
  std::vector<Case_t> cases = {
      {"no end token", noEnd, static_cast<UINT>(noEnd.size()), false},
      {"comment longer than the stream", longComment, static_cast<UINT>(longComment.size()), false},
      {"unknown version", test::ShaderStream(D3DVS_VERSION(1, 2), source), 0, false},
      {"pixel version for a vertex shader", test::ShaderStream(D3DPS_VERSION(2, 0), source), 0, false},
      {"vertex version for a pixel shader", test::ShaderStream(D3DVS_VERSION(2, 0), source), 0, true},
      {"unknown pixel version", test::ShaderStream(D3DPS_VERSION(1, 5), source), 0, true},
      {"byte code", instruction, static_cast<UINT>(instruction.size()), false},
      {"no source", noSource, 4, false},
      {"two sources", twoSources, static_cast<UINT>(twoSources.size()), false},
      {"length shorter than the frame", good, static_cast<UINT>(good.size() - 1), false},
  };
  for (const Case_t& c : cases) {
    // Copy into an exact-size block so that a read past the end is caught by the sanitizer.
    std::unique_ptr<DWORD[]> exact(new DWORD[c.tokens.size()]);
    std::memcpy(exact.get(), c.tokens.data(), c.tokens.size() * 4);
    HRESULT hr;
    if (c.pixel) {
      IDirect3DPixelShader9* ps = nullptr;
      hr = m_pDevice->CreatePixelShader(exact.get(), &ps,
                                        c.count ? c.count : static_cast<UINT>(c.tokens.size()));
      EXPECT_EQ(ps, nullptr) << c.name;
    } else {
      // The pointer still holds the address of a shader released earlier, so it is cleared to make
      // the null check below meaningful.
      vs = nullptr;
      hr = m_pDevice->CreateVertexShader(exact.get(), &vs,
                                         c.count ? c.count : static_cast<UINT>(c.tokens.size()));
      EXPECT_EQ(vs, nullptr) << c.name;
    }
    // All the cases share one error code, so the name in the message is what identifies a failing
    // row.
    EXPECT_EQ(hr, D3DERR_INVALIDCALL) << c.name;
  }
}

TEST(D3D9NullShaders, ShaderModelAboveTheCapsIsRefused) {
  D3D9NullResetConfig();
  // The lower caps are set before the device is created, so that it is made with shader model 1
  // limits.
  D3D9NullConfig().caps = D3D9CapsForShaderModel(D3DVS_VERSION(1, 1), D3DPS_VERSION(1, 4));
  IDirect3D9* d3d = nullptr;
  IDirect3DDevice9* device = test::CreateD3D9Device(D3D9_BACKEND_NULL, 64, 64, &d3d);
  ASSERT_NE(device, nullptr);
  // Both streams carry the same source and differ only in the version token, so a different answer
  // can come only from the version check.
  std::vector<DWORD> ps14 = test::ShaderStream(D3DPS_VERSION(1, 4), "void main() { oC0 = vec4(1.0); }");
  std::vector<DWORD> ps20 = test::ShaderStream(D3DPS_VERSION(2, 0), "void main() { oC0 = vec4(1.0); }");
  IDirect3DPixelShader9* ps = nullptr;
  ASSERT_EQ(device->CreatePixelShader(ps14.data(), &ps, static_cast<UINT>(ps14.size())), D3D_OK);
  ps->Release();
  EXPECT_EQ(device->CreatePixelShader(ps20.data(), &ps, static_cast<UINT>(ps20.size())), D3DERR_INVALIDCALL);
  device->Release();
  d3d->Release();
  D3D9NullResetConfig();
}

TEST_F(D3D9Null, ConstantsAndDeclarations) {
  float c[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  // Registers 1022 and 1023 are the last two of 1024. Starting at 1023, two vectors would need a
  // register 1024, so the whole call is refused.
  EXPECT_EQ(m_pDevice->SetVertexShaderConstantF(1022, c, 2), D3D_OK);
  EXPECT_EQ(m_pDevice->SetVertexShaderConstantF(1023, c, 2), D3DERR_INVALIDCALL);
  EXPECT_EQ(m_pDevice->SetPixelShaderConstantF(95, c, 1), D3D_OK);
  float back[4] = {};
  m_pDevice->GetVertexShaderConstantF(1023, back, 1);
  // Register 1023 holds the second vector, which starts with 5. Had the refused call written its
  // first vector before failing, this would read 1.
  EXPECT_EQ(back[0], 5.0f);
  const D3DVERTEXELEMENT9 elements[] = {{0, 0, D3DDECLTYPE_SHORT4, 0, D3DDECLUSAGE_POSITION, 0},
                                        {0, 8, D3DDECLTYPE_D3DCOLOR, 0, D3DDECLUSAGE_NORMAL, 0},
                                        {0, 12, D3DDECLTYPE_SHORT2, 0, D3DDECLUSAGE_TEXCOORD, 0},
                                        D3DDECL_END()};
  IDirect3DVertexDeclaration9* decl = nullptr;
  ASSERT_EQ(m_pDevice->CreateVertexDeclaration(elements, &decl), D3D_OK);
  UINT count = 0;
  decl->GetDeclaration(nullptr, &count);
  // The count includes the closing element: three real ones and the end marker.
  EXPECT_EQ(count, 4u);
  m_pDevice->SetFVF(258);
  m_pDevice->SetVertexDeclaration(decl);
  // Starting from 1 ensures that the 0 below was written by the call.
  DWORD fvf = 1;
  m_pDevice->GetFVF(&fvf);
  EXPECT_EQ(fvf, 0u) << "an application declaration has no format";
  decl->Release();
  // The offsets differ, but both elements claim position with usage index 0, and a usage may
  // appear only once in a declaration.
  const D3DVERTEXELEMENT9 twice[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                     {0, 12, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                     D3DDECL_END()};
  EXPECT_EQ(m_pDevice->CreateVertexDeclaration(twice, &decl), D3DERR_INVALIDCALL);
  // The first format set here also takes the place of the declaration bound above, which the
  // device has been holding since its release.
  for (DWORD format : {322u, 98u, 1028u, 258u, 0x152u, 0x1C4u, 0x112u})
    EXPECT_EQ(m_pDevice->SetFVF(format), D3D_OK) << format;
}

// Each draw is checked against the buffers, offsets, declaration and indices bound when it is
// made: every change of them between two draws counts.
TEST_F(D3D9Null, DrawsAreCheckedAgainstWhatIsBoundNow) {
  IDirect3DVertexBuffer9* six = nullptr;
  IDirect3DVertexBuffer9* twelve = nullptr;
  IDirect3DIndexBuffer9* indices = nullptr;
  IDirect3DIndexBuffer9* moreIndices = nullptr;
  ASSERT_EQ(m_pDevice->CreateVertexBuffer(24 * 6, 0, 322, D3DPOOL_MANAGED, &six, nullptr), D3D_OK);
  ASSERT_EQ(m_pDevice->CreateVertexBuffer(24 * 12, 0, 322, D3DPOOL_MANAGED, &twelve, nullptr), D3D_OK);
  ASSERT_EQ(m_pDevice->CreateIndexBuffer(2 * 6, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &indices, nullptr),
            D3D_OK);
  ASSERT_EQ(m_pDevice->CreateIndexBuffer(2 * 12, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &moreIndices, nullptr),
            D3D_OK);
  // The colour sits at byte 20 and takes four bytes, so a vertex of this layout reads up to byte
  // 24.
  const D3DVERTEXELEMENT9 colourAt20[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                          {0, 20, D3DDECLTYPE_D3DCOLOR, 0, D3DDECLUSAGE_COLOR, 0},
                                          D3DDECL_END()};
  IDirect3DVertexDeclaration9* decl = nullptr;
  ASSERT_EQ(m_pDevice->CreateVertexDeclaration(colourAt20, &decl), D3D_OK);
  ASSERT_EQ(m_pDevice->BeginScene(), D3D_OK);
  // The helpers reduce a draw to accepted or refused, so each line below shows just the binding or
  // range that changed.
  auto lists = [&](UINT first, UINT triangles) {
    return m_pDevice->DrawPrimitive(D3DPT_TRIANGLELIST, first, triangles) == D3D_OK;
  };
  // The vertex range stays fixed at six vertices from 0; only the start index and the triangle
  // count vary.
  auto indexed = [&](UINT start, UINT triangles) {
    return m_pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 6, start, triangles) == D3D_OK;
  };
  m_pDevice->SetFVF(322);
  m_pDevice->SetStreamSource(0, six, 0, 24);
  EXPECT_TRUE(lists(0, 2));
  EXPECT_FALSE(lists(1, 2)) << "vertex 6 of six";
  // The offset is in bytes. Of the 144 in the buffer 120 remain, which is five vertices: too few
  // for two triangles but enough for one.
  m_pDevice->SetStreamSource(0, six, 24, 24);
  EXPECT_FALSE(lists(0, 2)) << "one vertex in: the sixth is past the end";
  EXPECT_TRUE(lists(0, 1));
  m_pDevice->SetStreamSource(0, twelve, 24, 24);
  // Twelve vertices less the one skipped leave eleven, and this draw needs the first nine of them.
  EXPECT_TRUE(lists(3, 2));
  m_pDevice->SetStreamSource(0, six, 0, 24);
  m_pDevice->SetVertexDeclaration(decl);
  // The sixth vertex starts at 5 * 24 = 120, so its colour takes bytes 140 to 143, the last four
  // of the buffer.
  EXPECT_TRUE(lists(0, 2)) << "the colour of the sixth vertex starts inside the buffer";
  // With a stride of 28 the sixth vertex starts at 140 and its colour at 160, beyond the 144
  // bytes.
  m_pDevice->SetStreamSource(0, six, 0, 28);
  EXPECT_FALSE(lists(0, 2)) << "a wider stride reaches past the end";
  m_pDevice->SetFVF(322);
  m_pDevice->SetStreamSource(0, six, 0, 24);

  EXPECT_FALSE(indexed(0, 2)) << "no index buffer";
  m_pDevice->SetIndices(indices);
  EXPECT_TRUE(indexed(0, 2));
  EXPECT_FALSE(indexed(3, 2)) << "indices 3 to 8 of six";
  m_pDevice->SetIndices(moreIndices);
  // Start 3 with two triangles needs nine indices counted from 0. The larger buffer has twelve, so
  // the call that just failed now passes.
  EXPECT_TRUE(indexed(3, 2));
  m_pDevice->SetIndices(nullptr);
  EXPECT_FALSE(indexed(0, 1));

  m_pDevice->SetStreamSource(0, nullptr, 0, 0);
  // The earlier test accepts a draw of no primitives, but there a vertex buffer was bound: the
  // binding is checked even when the count is 0.
  EXPECT_FALSE(lists(0, 0)) << "an unbound stream fails even a draw of nothing";
  m_pDevice->SetStreamSource(0, six, 0, 24);
  EXPECT_TRUE(lists(0, 2));
  // Eighteen floats are 72 bytes, which is three vertices at the stride of 24.
  const float vertices[3 * 6] = {};
  EXPECT_EQ(m_pDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, vertices, 24), D3D_OK);
  // One triangle would fit the buffer bound before, so code that mixes both kinds of draw has to
  // set stream 0 again after drawing from user memory.
  EXPECT_FALSE(lists(0, 1)) << "a draw from user memory unbinds stream 0";
  EXPECT_EQ(m_pDevice->EndScene(), D3D_OK);
  // By now the stream, the indices and the declaration are no longer bound, so these are the last
  // references, and the device's count can reach 0 in TearDown.
  for (IUnknown* object : std::initializer_list<IUnknown*>{six, twelve, indices, moreIndices, decl})
    object->Release();
}

}  // namespace
