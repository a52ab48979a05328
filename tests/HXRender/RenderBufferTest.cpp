// RenderBufferTest.cpp -- vertex and index buffers on the null device: locks and the bytes they copy,
// bindings, device loss and running out of video memory.
#include <cstring>

#include "HXRender/rmode.h"
#include "HXRender/rmode_buffers.h"
#include "HXRender/rmode_textures.h"
#include "tests/HXRender/RenderTestSupport.h"

namespace {

// Checks vertex and index buffers by what reaches the null device: the tests lock, bind or create,
// then look at the recorded calls, the buffer's description or its bytes. The fixture starts the
// renderer for each test and clears the low memory flag and notice both before and after it,
// because they are global and a flag left set would send the static buffers of a later test to the
// managed pool.
class RenderBufferTest : public test::RenderNullTest {
 protected:
  void SetUp() override {
    test::RenderNullTest::SetUp();
    g_bRenderLowMem = 0;
    RenderClearLowMemNotice();
    ASSERT_TRUE(RenderInit());
  }
  void TearDown() override {
    test::RenderNullTest::TearDown();
    g_bRenderLowMem = 0;
    RenderClearLowMemNotice();
  }

  // The device buffer's bytes.
  static std::vector<uint8_t> DeviceBytes(IDirect3DVertexBuffer9* buffer, int length) {
    void* bits = nullptr;
    std::vector<uint8_t> bytes;
    // Locks the device's own buffer, not the system copy, so the bytes show what was really
    // uploaded. A failed lock gives an empty vector.
    if (buffer->Lock(0, static_cast<UINT>(length), &bits, D3DLOCK_READONLY) != D3D_OK) return bytes;
    bytes.assign(static_cast<uint8_t*>(bits), static_cast<uint8_t*>(bits) + length);
    buffer->Unlock();
    return bytes;
  }
};

constexpr DWORD kFvf = 322;  // position, colour, one texture set
// 12 bytes of position, 4 of colour and 8 of texture coordinates.
constexpr int kSize = 24;

}  // namespace

TEST_F(RenderBufferTest, StaticUnlockCopiesExactlyTheLockedItems) {
  RenderVertexBuffer_c* vb = RenderCreateVertexBuffer(40, kSize, kFvf, false, false);
  ASSERT_NE(vb->GetBuffer(), nullptr);
  EXPECT_EQ(vb->GetUsage(), D3DUSAGE_WRITEONLY);
  EXPECT_EQ(vb->GetRestorePriority(), 0);
  // Drops the calls made while creating the buffer, so the counts below belong to the lock and
  // unlock alone.
  Recording().Reset();
  auto* items = static_cast<uint8_t*>(vb->Lock(10, 10, 0));
  ASSERT_EQ(items, vb->GetSystemCopy() + 10 * kSize) << "a static lock hands out the system copy";
  EXPECT_EQ(Count(D3D9CALL_LockBuffer), 0);
  std::memset(items, 0xAB, 10 * kSize);
  EXPECT_EQ(vb->Lock(0, 1, 0), nullptr) << "one lock at a time";
  vb->Unlock();
  std::vector<D3D9CallRecord_t> locks = Recording().Calls(D3D9CALL_LockBuffer);
  ASSERT_EQ(locks.size(), 1u);
  // The device lock takes bytes where Lock takes items: items 10 to 19 become offset 240, length
  // 240.
  EXPECT_EQ(locks[0].a, 10u * kSize);
  EXPECT_EQ(locks[0].b, 10u * kSize);
  EXPECT_EQ(locks[0].c, D3DLOCK_NOSYSLOCK);
  std::vector<uint8_t> device = DeviceBytes(vb->GetBuffer(), 40 * kSize);
  for (int i = 0; i < 40 * kSize; ++i)
    ASSERT_EQ(device[i], i >= 10 * kSize && i < 20 * kSize ? 0xAB : 0) << i;

  // A read-only lock copies nothing back; locks outside the items are refused.
  Recording().Reset();
  ASSERT_NE(vb->Lock(0, 40, D3DLOCK_READONLY), nullptr);
  vb->Unlock();
  EXPECT_EQ(Count(D3D9CALL_LockBuffer), 0);
  // Item 39 is the last of 40, so two items from there run one past the end. A negative start and
  // a count of zero are refused as well.
  EXPECT_EQ(vb->Lock(39, 2, 0), nullptr);
  EXPECT_EQ(vb->Lock(-1, 2, 0), nullptr);
  EXPECT_EQ(vb->Lock(0, 0, 0), nullptr);

  // A re-created device gets the same contents.
  RenderRecreateDevice();
  // GetBuffer is asked again because the old device's buffer is gone. Bytes 240 and 480 are the
  // first one written and the first one behind the written range.
  device = DeviceBytes(vb->GetBuffer(), 40 * kSize);
  EXPECT_EQ(device[10 * kSize], 0xAB);
  EXPECT_EQ(device[20 * kSize], 0);
  vb->Release();
}

TEST_F(RenderBufferTest, DynamicLocksDiscardFromTheStartAndAppendBehind) {
  RenderVertexBuffer_c* vb = RenderCreateVertexBuffer(16, kSize, kFvf, true, true);
  EXPECT_EQ(vb->GetUsage(), D3DUSAGE_WRITEONLY | D3DUSAGE_DYNAMIC | D3DUSAGE_POINTS);
  EXPECT_EQ(vb->GetRestorePriority(), -1);
  Recording().Reset();
  ASSERT_NE(vb->Lock(0, 4, 0), nullptr);
  vb->Unlock();
  ASSERT_NE(vb->Lock(4, 4, 0), nullptr);
  vb->Unlock();
  std::vector<D3D9CallRecord_t> locks = Recording().Calls(D3D9CALL_LockBuffer);
  ASSERT_EQ(locks.size(), 2u);
  // No flags were passed in: the start of the range decides. A lock at item 0 gives up the old
  // contents, while one further on promises to leave alone what the device may still be reading.
  EXPECT_EQ(locks[0].c, D3DLOCK_DISCARD | D3DLOCK_NOSYSLOCK);
  EXPECT_EQ(locks[1].a, 4u * kSize);
  EXPECT_EQ(locks[1].c, D3DLOCK_NOOVERWRITE | D3DLOCK_NOSYSLOCK);
  vb->Release();
}

TEST_F(RenderBufferTest, BindingsAreSentOnceAndDroppedWithTheBuffer) {
  RenderVertexBuffer_c* a = RenderCreateVertexBuffer(200, kSize, kFvf, false, false);
  RenderIndexBuffer_c* ib = RenderCreateIndexBuffer(30, false);
  Recording().Reset();
  a->Bind(0, 0);
  a->Bind(0, 100);
  a->Bind(2, 0);
  // Three binds give two calls: the buffer is already on stream 0 at the second bind, and a
  // different second argument alone sends nothing.
  EXPECT_EQ(Count(D3D9CALL_SetStreamSource), 2);
  EXPECT_EQ(RenderGetStreamBuffer(0), a);
  ib->Bind();
  ib->Bind();
  EXPECT_EQ(Count(D3D9CALL_SetIndices), 1);
  EXPECT_EQ(RenderGetIndexBuffer(), ib);
  // After a re-creation every binding is sent again.
  RenderRecreateDevice();
  EXPECT_EQ(RenderGetStreamBuffer(0), nullptr);
  Recording().Reset();
  a->Bind(0, 0);
  EXPECT_EQ(Count(D3D9CALL_SetStreamSource), 1);
  // The destroyed buffer leaves no stream naming it.
  a->Bind(3, 0);
  Recording().Reset();
  a->Release();
  // One call for stream 0 and one for stream 3. Stream 2 was bound before the re-creation, which
  // forgot it, so it needs no clearing.
  EXPECT_EQ(Count(D3D9CALL_SetStreamSource), 2);
  EXPECT_EQ(RenderGetStreamBuffer(0), nullptr);
  EXPECT_EQ(RenderGetStreamBuffer(3), nullptr);
  ib->Release();
  EXPECT_EQ(RenderGetIndexBuffer(), nullptr);
}

TEST_F(RenderBufferTest, IndexBuffersCopyTheirRangeAndComeBackAfterLoss) {
  RenderIndexBuffer_c* ib = RenderCreateIndexBuffer(12, true);
  auto* indices = static_cast<uint16_t*>(ib->Lock(3, 3, 0));
  ASSERT_NE(indices, nullptr);
  indices[0] = 7;
  indices[2] = 9;
  Recording().Reset();
  ib->Unlock();
  std::vector<D3D9CallRecord_t> locks = Recording().Calls(D3D9CALL_LockBuffer);
  ASSERT_EQ(locks.size(), 1u);
  // Indices are 16 bits wide: three of them from index 3 are 6 bytes at offset 6.
  EXPECT_EQ(locks[0].a, 6u);
  EXPECT_EQ(locks[0].b, 6u);
  EXPECT_EQ(locks[0].c, D3DLOCK_NOOVERWRITE | D3DLOCK_NOSYSLOCK);
  EXPECT_NE(ib->Lock(0, 12, D3DLOCK_READONLY), nullptr) << "the range is given back at unlock";
  ib->Unlock();
  EXPECT_EQ(ib->Lock(11, 2, 0), nullptr);
  // Even a dynamic index buffer keeps its system copy, so it comes back whole.
  RenderRecreateDevice();
  void* bits = nullptr;
  // The 24 bytes are all 12 indices; the values written through the lock at 3 sit at positions 3
  // and 5.
  ASSERT_EQ(ib->GetBuffer()->Lock(0, 24, &bits, D3DLOCK_READONLY), D3D_OK);
  EXPECT_EQ(static_cast<uint16_t*>(bits)[3], 7);
  EXPECT_EQ(static_cast<uint16_t*>(bits)[5], 9);
  ib->GetBuffer()->Unlock();
  ib->Release();
}

TEST_F(RenderBufferTest, OutOfVideoMemoryMovesStaticBuffersToTheManagedPool) {
  // Only the next creation fails, so the second try, in the managed pool, goes through and the
  // caller still gets a buffer.
  D3D9FailNext(D3D9CALL_CreateVertexBuffer, D3DERR_OUTOFVIDEOMEMORY);
  RenderVertexBuffer_c* vb = RenderCreateVertexBuffer(8, kSize, kFvf, false, false);
  ASSERT_NE(vb->GetBuffer(), nullptr);
  D3DVERTEXBUFFER_DESC desc;
  vb->GetBuffer()->GetDesc(&desc);
  EXPECT_EQ(desc.Pool, D3DPOOL_MANAGED);
  EXPECT_EQ(g_bRenderLowMem, 1);
  EXPECT_TRUE(RenderGetLowMemNotice());
  // Later movable resources go to the managed pool straight away; dynamic ones stay in the default.
  RenderIndexBuffer_c* ib = RenderCreateIndexBuffer(6, false);
  D3DINDEXBUFFER_DESC indexDesc;
  ib->GetBuffer()->GetDesc(&indexDesc);
  EXPECT_EQ(indexDesc.Pool, D3DPOOL_MANAGED);
  // Direct3D 9 does not allow dynamic usage in the managed pool, so the flag must not move this
  // buffer.
  RenderVertexBuffer_c* dynamic = RenderCreateVertexBuffer(8, kSize, kFvf, true, false);
  dynamic->GetBuffer()->GetDesc(&desc);
  EXPECT_EQ(desc.Pool, D3DPOOL_DEFAULT);
  dynamic->Release();
  ib->Release();
  vb->Release();
}
