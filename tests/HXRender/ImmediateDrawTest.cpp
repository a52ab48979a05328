// ImmediateDrawTest.cpp -- immediate-mode primitives and point sprites on the null device: what
// reaches the device, the buffer ring, sections, and batches larger than a buffer.
#include <gtest/gtest.h>

#include <vector>

#include "HXRender/rdraw.h"
#include "HXRender/rmode.h"
#include "HXRender/rmode_buffers.h"
#include "HXRender/rmode_states.h"
#include "HXRender/rshaders.h"
#include "HXRender/rmode_textures.h"
#include "tests/HXRender/RenderTestSupport.h"

namespace {

class ImmediateDraw : public test::RenderNullTest {
 protected:
  // The order matters: the device and renderer come first, then the draw module, then the texture.
  // The recording is reset last, so the calls made by this set-up don't count in a test.
  void SetUp() override {
    test::RenderNullTest::SetUp();
    ASSERT_TRUE(RenderInit());
    DrawInit();
    uint32_t white = 0xFFFFFFFFu;
    m_pTexture = RenderCreateTexture(1, 1, D3DFMT_A8R8G8B8, &white, D3DPOOL_MANAGED, 3, 1);
    Recording().Reset();
  }
  // Undoes SetUp in reverse, so the texture and the draw module's objects go while the device
  // still exists.
  void TearDown() override {
    RenderObjectRelease(m_pTexture);
    DrawShutdown();
    test::RenderNullTest::TearDown();
  }

  // Vertex i gets x = i * step, so with the default step a vertex's x is its index in the
  // submitted order. A count of 0 still opens and closes a primitive.
  static void Primitive(int type, int count, float step = 1.0f) {
    DrawPrimBegin(type);
    for (int i = 0; i < count; ++i) DrawVertex3(static_cast<float>(i) * step, 0.0f, 0.0f);
    DrawPrimEnd();
  }
  // The stage state the device holds now (through the state cache), -1 when none was set.
  static int64_t LastStage(int stage, D3DTEXTURESTAGESTATETYPE state) {
    // Reads the cache and not the recording, so a value set before the last Recording().Reset() is
    // still found.
    const RenderStateCache_c* cache = RenderGetStateCache();
    if (!cache->m_bTSSValid[stage][state]) return -1;
    return cache->m_iTSS[stage][state];
  }
  // Scans the recording and keeps the last match. Unlike LastStage it sees only what was set since
  // the last reset, and gives -1 when the state was not set in that time.
  static int64_t LastRenderState(D3DRENDERSTATETYPE state) {
    int64_t value = -1;
    for (const D3D9CallRecord_t& r : Recording().Calls(D3D9CALL_SetRenderState))
      if (r.a == static_cast<uint64_t>(state)) value = static_cast<int64_t>(r.b);
    return value;
  }
  // The x coordinates of the vertices a draw read, by a lock of its buffer in the draw observer.
  void WatchVertices() {
    D3D9SetDrawObserver(g_pD3DDevice, [this](const D3D9DrawRecord_t& draw) {
      std::vector<float> xs;
      void* bits = nullptr;
      // Turns the primitive count back into a vertex count: n points need n vertices, a strip or
      // fan n + 2, a line strip n + 1, a triangle list 3n and a line list 2n. Spare vertices that
      // form no whole primitive are therefore not read.
      UINT count = draw.eType == D3DPT_POINTLIST ? draw.uPrimitiveCount : 0;
      if (draw.eType == D3DPT_TRIANGLESTRIP || draw.eType == D3DPT_TRIANGLEFAN)
        count = draw.uPrimitiveCount + 2;
      if (draw.eType == D3DPT_LINESTRIP) count = draw.uPrimitiveCount + 1;
      if (draw.eType == D3DPT_TRIANGLELIST) count = draw.uPrimitiveCount * 3;
      if (draw.eType == D3DPT_LINELIST) count = draw.uPrimitiveCount * 2;
      auto* vb = static_cast<IDirect3DVertexBuffer9*>(draw.pStream0);
      if (vb->Lock(draw.uStart * draw.uStream0Stride, count * draw.uStream0Stride, &bits, D3DLOCK_READONLY) ==
          D3D_OK) {
        for (UINT i = 0; i < count; ++i)
          xs.push_back(
              *reinterpret_cast<const float*>(static_cast<const uint8_t*>(bits) + i * draw.uStream0Stride));
        vb->Unlock();
      }
      // Pushed even when the lock failed, so there is one entry per draw; an empty entry then
      // shows up as a failure in the test that reads it.
      m_Vertices.push_back(xs);
    });
  }

  RenderTexture_c* m_pTexture = nullptr;
  std::vector<std::vector<float>> m_Vertices;
};

TEST_F(ImmediateDraw, PrimitivesReachTheDeviceWithTheirCounts) {
  struct Case {
    int type;
    int vertices;
    int draws;
    UINT primitives;
  };
  // Left-over vertices are dropped: 5 list vertices give 5 / 3 = 1 triangle and 7 line vertices
  // give 3 lines. A fan of 2 vertices still reaches the device with 0 primitives, while a batch of
  // 0 vertices makes no draw at all.
  const Case cases[] = {
      {D3DPT_TRIANGLELIST, 5, 1, 1}, {D3DPT_TRIANGLEFAN, 2, 1, 0}, {D3DPT_LINELIST, 7, 1, 3},
      {D3DPT_LINESTRIP, 4, 1, 3},    {D3DPT_POINTLIST, 3, 1, 3},   {D3DPT_TRIANGLESTRIP, 6, 1, 4},
      {D3DPT_TRIANGLELIST, 0, 0, 0},
  };
  for (const Case& c : cases) {
    DrawBegin();
    DrawSetDefaults();
    Recording().Reset();
    Primitive(c.type, c.vertices);
    EXPECT_EQ(DrawGetOpenPrimitive(), DRAW_NO_PRIMITIVE);
    EXPECT_EQ(DrawGetVertexCount(), 0);
    ASSERT_EQ(static_cast<int>(Recording().Draws().size()), c.draws) << c.type << " " << c.vertices;
    if (c.draws) {
      const D3D9DrawRecord_t& d = Recording().Draws()[0];
      EXPECT_EQ(d.eType, c.type);
      EXPECT_EQ(d.uPrimitiveCount, c.primitives) << c.type << " " << c.vertices;
      EXPECT_EQ(d.uFVF, DRAW_FVF);
      EXPECT_EQ(d.uStream0Stride, sizeof(DrawVertex_t));
      EXPECT_EQ(d.pVertexShader, nullptr);
      EXPECT_EQ(d.pPixelShader, nullptr);
    }
    DrawEnd();
  }
}

TEST_F(ImmediateDraw, ColourAndTextureCoordinatesGoWithEachVertex) {
  WatchVertices();
  DrawBegin();
  DrawPrimBegin(D3DPT_LINELIST);
  DrawColorARGB(0x180, 0x11, 0x22, 0x33);  // a from its low byte
  DrawTexCoord(0.25f, 0.75f);
  DrawVertex3(1.0f, 2.0f, 3.0f);
  // The separate alpha replaces the one inside the packed colour: 0x40 with 0xFF445566 gives
  // 0x40445566.
  DrawColorAlphaRGB(0x40, 0xFF445566);
  const float xy[2] = {4.0f, 5.0f};
  DrawVertex2v(xy);
  Recording().Reset();
  // The observer can be set after the vertices are given, because they are only collected until
  // DrawPrimEnd draws them. It reads 48 bytes, two vertices of 24.
  D3D9SetDrawObserver(g_pD3DDevice, [](const D3D9DrawRecord_t& draw) {
    void* bits = nullptr;
    auto* vb = static_cast<IDirect3DVertexBuffer9*>(draw.pStream0);
    ASSERT_EQ(vb->Lock(draw.uStart * 24, 48, &bits, D3DLOCK_READONLY), D3D_OK);
    const auto* v = static_cast<const DrawVertex_t*>(bits);
    EXPECT_EQ(v[0].color, 0x80112233u);
    EXPECT_EQ(v[0].u, 0.25f);
    EXPECT_EQ(v[0].v, 0.75f);
    EXPECT_EQ(v[0].z, 3.0f);
    EXPECT_EQ(v[1].color, 0x40445566u);
    EXPECT_EQ(v[1].x, 4.0f);
    EXPECT_EQ(v[1].z, 0.0f);
    vb->Unlock();
  });
  DrawPrimEnd();
  // Also proves that the observer ran; with no draw, its checks would be skipped without a
  // failure.
  EXPECT_EQ(Recording().Draws().size(), 1u);
  DrawEnd();
}

TEST_F(ImmediateDraw, CombinersSetStageZero) {
  struct Case {
    bool texture;
    int combiner;
    int64_t colourOp, alphaOp;
  };
  // The doubled combiner doubles colour only and leaves alpha at a plain modulate. Without a
  // texture, both operations fall back to the second argument whatever combiner was chosen.
  const Case cases[] = {
      {true, DRAW_COMBINE_DIFFUSE, D3DTOP_SELECTARG2, D3DTOP_SELECTARG2},
      {true, DRAW_COMBINE_TEXTURE, D3DTOP_SELECTARG1, D3DTOP_SELECTARG1},
      {true, DRAW_COMBINE_MODULATE, D3DTOP_MODULATE, D3DTOP_MODULATE},
      {true, DRAW_COMBINE_MODULATE2X, D3DTOP_MODULATE2X, D3DTOP_MODULATE},
      {false, DRAW_COMBINE_MODULATE, D3DTOP_SELECTARG2, D3DTOP_SELECTARG2},  // no texture: diffuse only
      {false, DRAW_COMBINE_TEXTURE, D3DTOP_SELECTARG2, D3DTOP_SELECTARG2},
  };
  for (const Case& c : cases) {
    DrawBegin();
    DrawSetDefaults();
    DrawSetTexture(c.texture ? m_pTexture : nullptr);
    DrawSetTextureCombiner(c.combiner);
    Recording().Reset();
    Primitive(D3DPT_TRIANGLELIST, 3);
    // Successive cases may want the same value, as the last two do, so the check asks the state
    // cache and doesn't rely on a new device call.
    EXPECT_EQ(LastStage(0, D3DTSS_COLOROP), c.colourOp) << c.combiner << c.texture;
    EXPECT_EQ(LastStage(0, D3DTSS_ALPHAOP), c.alphaOp) << c.combiner << c.texture;
    EXPECT_EQ(LastStage(1, D3DTSS_COLOROP), D3DTOP_DISABLE);
    ASSERT_EQ(Recording().Draws().size(), 1u);
    if (c.texture) {
      EXPECT_EQ(Recording().Draws()[0].pTextures[0], m_pTexture->GetBaseTexture());
    }
    DrawEnd();
  }
}

TEST_F(ImmediateDraw, CallerCombinerLeavesTheStagesAlone) {
  DrawBegin();
  DrawSetDefaults();
  DrawSetTexture(m_pTexture);
  DrawSetTextureCombiner(DRAW_COMBINE_CALLER);
  // Reset after the section and its settings are made, so the zero counts below speak only of the
  // primitive. The texture given above must not be bound either.
  Recording().Reset();
  Primitive(D3DPT_TRIANGLELIST, 3);
  EXPECT_EQ(Count(D3D9CALL_SetTextureStageState), 0);
  EXPECT_EQ(Count(D3D9CALL_SetTexture), 0);
  EXPECT_EQ(Recording().Draws().size(), 1u);
  DrawEnd();
}

TEST_F(ImmediateDraw, UnknownTypeAndCombinerAreFatal) {
  DrawBegin();
  // EXPECT_EXIT runs its statement in a child process, so the primitive opened there doesn't exist
  // here and the section goes on unharmed. 7 lies just past the Direct3D primitive types, which
  // run from 1 to 6.
  EXPECT_EXIT(Primitive(7, 3), testing::ExitedWithCode(1), "Unknown primitive type '7' in DrawBuffer\\(\\)");
  // A texture has to be set for the bad combiner to matter, since drawing without one falls back
  // to diffuse only.
  DrawSetTexture(m_pTexture);
  DrawSetTextureCombiner(5);
  EXPECT_EXIT(Primitive(D3DPT_TRIANGLELIST, 3), testing::ExitedWithCode(1),
              "Unhandled draw texture combiner type in DrawBuffer\\(\\)\\.");
  // This combiner is valid for primitives, as the test above shows, but fatal for point sprites
  // while a texture is set.
  DrawSetTextureCombiner(DRAW_COMBINE_CALLER);
  EXPECT_EXIT(DrawPointSprite(), testing::ExitedWithCode(1),
              "Unhandled draw texture combiner type in DrawPointSprite\\(\\)\\.");
  DrawSetTexture(nullptr);
  DrawPointSprite();  // without a texture point sprites use combiner 0
  DrawEnd();
}

TEST_F(ImmediateDraw, TrianglesFillOneBufferThenSwitchWithADiscard) {
  DrawBegin();
  Recording().Reset();
  // With room for 4096 vertices, the first two batches end at 4000. The third would end at 6000,
  // so it moves to the start of another buffer.
  for (int i = 0; i < 3; ++i) Primitive(D3DPT_TRIANGLELIST, 2000);
  std::vector<D3D9CallRecord_t> locks = Recording().Calls(D3D9CALL_LockBuffer);
  ASSERT_EQ(locks.size(), 3u);
  // In a lock record, a is the byte offset, b the size in bytes and c the flags.
  EXPECT_EQ(locks[0].a, 0u);
  EXPECT_EQ(locks[1].a, 2000u * 24);
  EXPECT_FALSE(locks[1].c & D3DLOCK_DISCARD);
  EXPECT_TRUE(locks[1].c & D3DLOCK_NOOVERWRITE);
  EXPECT_EQ(locks[2].a, 0u);
  EXPECT_TRUE(locks[2].c & D3DLOCK_DISCARD);
  const std::vector<D3D9DrawRecord_t>& draws = Recording().Draws();
  ASSERT_EQ(draws.size(), 3u);
  EXPECT_EQ(draws[0].pStream0, draws[1].pStream0);
  EXPECT_NE(draws[1].pStream0, draws[2].pStream0);
  EXPECT_EQ(draws[1].uStart, 2000u);
  EXPECT_EQ(draws[2].uStart, 0u);
  DrawEnd();
}

// More than 4096 vertices in one primitive or one buffer call: drawn in pieces that keep the
// primitive's shape, nothing written past a buffer.
TEST_F(ImmediateDraw, LargeBatchesAreDrawnInPiecesThatKeepTheirShape) {
  struct Case {
    int type;
    int vertices;
    UINT primitives;  // in all pieces together
  };
  // Totals are those of one unbroken draw: a strip or fan of 9000 vertices has 8998 triangles and
  // a line strip of 5000 has 4999 lines, so a cut must neither lose nor repeat a primitive.
  const Case cases[] = {
      {D3DPT_TRIANGLELIST, 10000, 3333}, {D3DPT_LINELIST, 9001, 4500},    {D3DPT_POINTLIST, 8193, 8193},
      {D3DPT_TRIANGLESTRIP, 9000, 8998}, {D3DPT_TRIANGLEFAN, 9000, 8998}, {D3DPT_LINESTRIP, 5000, 4999},
  };
  WatchVertices();
  // Covers both ways in: vertices given one at a time between begin and end, and a finished array
  // handed to DrawBuffer.
  for (bool perVertex : {true, false}) {
    for (const Case& c : cases) {
      std::vector<DrawVertex_t> vertices(static_cast<size_t>(c.vertices));
      // x holds the vertex's index, which lets the pieces be joined and checked for gaps below.
      for (int i = 0; i < c.vertices; ++i)
        vertices[static_cast<size_t>(i)] = {static_cast<float>(i), 0, 0, 0, 0, 0};
      DrawBegin();
      Recording().Reset();
      // The observer stays set for all cases, so the pieces of the previous case must be dropped
      // first.
      m_Vertices.clear();
      if (perVertex)
        Primitive(c.type, c.vertices);
      else
        DrawBuffer(c.type, vertices.data(), c.vertices);
      UINT primitives = 0;
      for (const D3D9DrawRecord_t& d : Recording().Draws()) primitives += d.uPrimitiveCount;
      EXPECT_EQ(primitives, c.primitives) << c.type << (perVertex ? " by vertex" : " by buffer");
      for (const D3D9CallRecord_t& lock : Recording().Calls(D3D9CALL_LockBuffer))
        EXPECT_LE(lock.a + lock.b, 4096u * 24);
      // Every primitive of the whole is drawn once, with its own vertices.
      std::vector<float> all;
      for (size_t piece = 0; piece < m_Vertices.size(); ++piece) {
        const std::vector<float>& xs = m_Vertices[piece];
        ASSERT_FALSE(xs.empty());
        if (c.type == D3DPT_TRIANGLEFAN) {
          EXPECT_EQ(xs[0], 0.0f) << "every piece of a fan starts at its centre";
        }
        // Winding alternates along a strip, so a piece that started on an odd vertex would turn
        // its triangles round and have them culled on the wrong side.
        if (c.type == D3DPT_TRIANGLESTRIP && piece > 0) {
          EXPECT_EQ(static_cast<int>(xs[0]) % 2, 0) << "each strip piece starts on an even triangle";
        }
        // Counts the leading vertices that a later piece repeats from the one before: two for a
        // triangle strip, one for a line strip, none for lists and points.
        size_t skip = piece == 0 ? 0 : c.type == D3DPT_TRIANGLESTRIP ? 2 : c.type == D3DPT_LINESTRIP ? 1 : 0;
        // A later fan piece repeats the centre and the last rim vertex, so its first new vertex is
        // at index 2.
        if (c.type == D3DPT_TRIANGLEFAN && piece > 0) skip = 2;
        if (c.type == D3DPT_TRIANGLEFAN && piece > 0) {
          EXPECT_EQ(xs[1], all.back());
        }
        // The last repeated vertex must be the newest one collected so far: index 1 of a triangle
        // strip piece, index 0 of a line strip piece.
        if (skip && piece > 0 && c.type != D3DPT_TRIANGLEFAN) {
          EXPECT_EQ(xs[skip - 1], all.back());
        }
        all.insert(all.end(), xs.begin() + static_cast<std::ptrdiff_t>(skip), xs.end());
      }
      // With the repeats removed, the x values must run 0, 1, 2 and so on; a lost, doubled or
      // reordered vertex breaks the sequence.
      for (size_t i = 0; i < all.size(); ++i) ASSERT_EQ(all[i], static_cast<float>(i)) << c.type;
      DrawEnd();
    }
  }
}

TEST_F(ImmediateDraw, ReserveDrawsWhatWouldNotFit) {
  DrawBegin();
  Recording().Reset();
  DrawPrimBegin(D3DPT_TRIANGLELIST);
  for (int glyph = 0; glyph < 700; ++glyph) {
    // Reserving keeps the six vertices of a glyph in one batch: 682 glyphs take 4092 of 4096
    // places, and the next would need 4098, so the list is drawn first.
    DrawReserve(6);
    for (int i = 0; i < 6; ++i) DrawVertex3(0, 0, 0);
  }
  EXPECT_EQ(Recording().Draws().size(), 1u) << "682 glyphs fill the list; the next one draws them";
  EXPECT_EQ(Recording().Draws()[0].uPrimitiveCount, 682u * 2);
  // The 700 - 682 = 18 glyphs after that draw are still waiting in the list.
  EXPECT_EQ(DrawGetVertexCount(), 18 * 6);
  DrawPrimEnd();
  EXPECT_EQ(Recording().Draws().size(), 2u);
  DrawEnd();
}

TEST_F(ImmediateDraw, SectionsKeepTheirStatesAndEndOnce) {
  EXPECT_EQ(DrawGetOpenPrimitive(), DRAW_NO_SECTION);
  DrawBegin();
  EXPECT_EQ(DrawGetOpenPrimitive(), DRAW_NO_PRIMITIVE);
  EXPECT_EQ(LastRenderState(D3DRS_ALPHABLENDENABLE), TRUE);
  EXPECT_EQ(LastRenderState(D3DRS_ALPHATESTENABLE), TRUE);
  DrawSetAlphaRef(0.5f);
  // 0.5 * 255 = 127.5 is cut to 127, not rounded up.
  EXPECT_EQ(LastRenderState(D3DRS_ALPHAREF), 127);
  DrawSetBlendFunc(D3DBLEND_ONE, D3DBLEND_ONE);
  DrawSetZWrite(false);
  DrawPrimBegin(D3DPT_TRIANGLELIST);
  DrawVertex3(0, 0, 0);
  DrawEnd();
  // The second call finds no open section and must not end the scene again, as the count below
  // checks.
  DrawEnd();
  EXPECT_EQ(Count(D3D9CALL_EndScene), 1);
  EXPECT_EQ(Recording().Draws().size(), 0u) << "an open primitive is not drawn by DrawEnd";
  // Something else sets other values between the sections; the next section restores its own.
  RenderBeginScene();
  RenderSetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  RenderSetRenderState(D3DRS_ZWRITEENABLE, TRUE);
  RenderEndScene();
  // With the recording empty, the values found below must have been sent by DrawBegin itself. That
  // includes the alpha reference, which nothing changed between the sections.
  Recording().Reset();
  DrawBegin();
  EXPECT_EQ(LastRenderState(D3DRS_SRCBLEND), D3DBLEND_ONE);
  EXPECT_EQ(LastRenderState(D3DRS_DESTBLEND), D3DBLEND_ONE);
  EXPECT_EQ(LastRenderState(D3DRS_ZWRITEENABLE), FALSE);
  EXPECT_EQ(LastRenderState(D3DRS_ALPHAREF), 127);
  EXPECT_EQ(Count(D3D9CALL_SetPixelShader), 1);
  DrawEnd();
}

TEST_F(ImmediateDraw, KeptVertexFormatIsNotReplaced) {
  DrawBegin();
  DrawSetKeepVertexFormat(true);
  // Set before the reset, so that the caller's own format change isn't counted against the
  // primitive.
  RenderSetVertexFormat(14);
  Recording().Reset();
  Primitive(D3DPT_TRIANGLELIST, 3);
  EXPECT_EQ(Count(D3D9CALL_SetFVF), 0);
  DrawEnd();
  DrawBegin();  // every section starts with the flag cleared
  Recording().Reset();
  Primitive(D3DPT_TRIANGLELIST, 3);
  EXPECT_EQ(Count(D3D9CALL_SetFVF), 1);
  DrawEnd();
}

TEST_F(ImmediateDraw, PointSpritesRotateThroughSixteenBuffers) {
  DrawBegin();
  DrawSetDefaults();
  DrawSetTexture(m_pTexture);
  DrawSetTextureCombiner(DRAW_COMBINE_MODULATE);
  Recording().Reset();
  DrawPointSprite();
  EXPECT_EQ(LastStage(0, D3DTSS_COLOROP), D3DTOP_MODULATE);
  // Read from the cache, so -1 holds only because this test has drawn no primitive that set the
  // flag before.
  EXPECT_EQ(LastStage(0, D3DTSS_TEXTURETRANSFORMFLAGS), -1)
      << "point sprites leave the texture transform alone";
  std::vector<IDirect3DVertexBuffer9*> buffers;
  // Two batches of 3000 don't fit in 4096 places, so each lock has to move to another buffer and
  // the seventeenth comes round to the first.
  for (int i = 0; i < 17; ++i) {
    DrawPointVertex_t* points = DrawPointSpriteLock(3000);
    ASSERT_NE(points, nullptr);
    for (int k = 0; k < 3000; ++k) points[k] = {1, 2, 3, 4.0f, 0xFF00FF00u};
    // Draws and also closes the lock; without it the next DrawPointSpriteLock would return null.
    DrawPointSpriteDraw(points, 3000);
    buffers.push_back(static_cast<IDirect3DVertexBuffer9*>(Recording().Draws().back().pStream0));
  }
  for (int i = 1; i < 16; ++i)
    EXPECT_NE(buffers[static_cast<size_t>(i)], buffers[static_cast<size_t>(i - 1)]);
  EXPECT_EQ(buffers[16], buffers[0]) << "after the sixteenth buffer the first comes back";
  // The reference points into the list of draws, so it is read before the draws below add to that
  // list.
  const D3D9DrawRecord_t& d = Recording().Draws().back();
  EXPECT_EQ(d.eType, D3DPT_POINTLIST);
  EXPECT_EQ(d.uFVF, DRAW_POINT_FVF);
  EXPECT_EQ(d.uStream0Stride, 20u);
  EXPECT_EQ(d.uPrimitiveCount, 3000u);
  // Two small batches share a buffer, the second behind the first.
  DrawPointSpriteDraw(DrawPointSpriteLock(10), 10);
  // Keeps the start as a number to compare with the next draw. Another 20 points still fit behind
  // the 3000, so no buffer change comes between them.
  UINT first = Recording().Draws().back().uStart;
  DrawPointSpriteDraw(DrawPointSpriteLock(10), 10);
  EXPECT_EQ(Recording().Draws().back().uStart, first + 10);
  EXPECT_TRUE(Recording().Calls(D3D9CALL_LockBuffer).back().c & D3DLOCK_NOOVERWRITE);
  DrawEnd();
}

TEST_F(ImmediateDraw, PointSpriteLocksAreBounded) {
  DrawBegin();
  DrawPointSprite();
  // One more than the 4096 points a buffer holds, and then none: both are refused with null, and
  // neither leaves a lock open, as the next lock succeeds.
  EXPECT_EQ(DrawPointSpriteLock(4097), nullptr);
  EXPECT_EQ(DrawPointSpriteLock(0), nullptr);
  DrawPointVertex_t* points = DrawPointSpriteLock(4);
  ASSERT_NE(points, nullptr);
  EXPECT_EQ(DrawPointSpriteLock(4), nullptr) << "one lock at a time";
  Recording().Reset();
  // Asks for 100 points from a lock of 4, and the count is cut to the 4 that were locked.
  DrawPointSpriteDraw(points, 100);
  ASSERT_EQ(Recording().Draws().size(), 1u);
  EXPECT_EQ(Recording().Draws()[0].uPrimitiveCount, 4u) << "never more than the lock gave";
  points = DrawPointSpriteLock(4);
  ASSERT_NE(points, nullptr);
  DrawPointSpriteDraw(points, 0);  // nothing drawn, the lock closed
  // Succeeds only because the draw of 0 points closed the previous lock.
  EXPECT_NE(DrawPointSpriteLock(4), nullptr);
  DrawEnd();
}

}  // namespace
