// ParticleDrawTest.cpp -- particle drawing on the null device: colours, texture cells, the fog
// record, shader constants, the geometry of quads, chunks and write positions, boost and the fatal
// axis type.
#include <cmath>
#include <csetjmp>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "HXRender/FogParams.h"
#include "HXRender/rshaders.h"
#include "core/Report.h"
#include "tests/HXParticles/ParticleDrawTestSupport.h"

namespace {

// Drives particle passes on the null device and checks what reaches it. SetUp hooks a draw
// observer that turns each draw into a Draw_t in s_Draws, with a copy of the vertices for indexed
// draws of DrawVertex_t. Tests build effects from script lines, place particles by hand, call Draw
// and then read the records, the render state's write positions or the vertex shader shadow.
// s_Draws is static and shared by the tests, so it is cleared in SetUp and again wherever a test
// must look at one draw on its own.
class ParticleDrawTest : public test::ParticleDrawFixture {
 protected:
  ParticleDrawTest() : ParticleDrawFixture(false) {}

  void SetUp() override {
    ParticleDrawFixture::SetUp();
    D3DXMatrixIdentity(&m_Identity);
    s_Draws.clear();
    // The lambda captures nothing, so the records it fills have to be static members.
    D3D9SetDrawObserver(g_pD3DDevice, [](const D3D9DrawRecord_t& record) {
      Draw_t draw{record, {}};
      // Draws of another stride or without indices, point lists for example, are still recorded,
      // but with an empty vertex list.
      if (record.bIndexed && record.pStream0 && record.uStream0Stride == sizeof(DrawVertex_t)) {
        void* bits = nullptr;
        // The base vertex counts vertices while Lock wants bytes: base vertex 4096 with stream
        // offset 0 starts at byte 4096 * sizeof(DrawVertex_t).
        const UINT first =
            record.uStream0Offset + static_cast<UINT>(record.iBaseVertex) * sizeof(DrawVertex_t);
        if (record.pStream0->Lock(first, record.uNumVertices * sizeof(DrawVertex_t), &bits,
                                  D3DLOCK_READONLY) == D3D_OK) {
          // The vertices are copied during the draw because later chunks write into the same
          // buffer once its position wraps.
          draw.vertices.resize(record.uNumVertices);
          std::memcpy(draw.vertices.data(), bits, record.uNumVertices * sizeof(DrawVertex_t));
          record.pStream0->Unlock();
        }
      }
      s_Draws.push_back(draw);
    });
  }
  void TearDown() override {
    // Unhooked before the base class tears rendering down, while the device pointer is still the
    // one SetUp hooked.
    D3D9SetDrawObserver(g_pD3DDevice, nullptr);
    ParticleDrawFixture::TearDown();
  }

  struct Draw_t {
    D3D9DrawRecord_t record;
    std::vector<DrawVertex_t> vertices;
  };
  static std::vector<Draw_t> s_Draws;
  // Returns copies, so a result stays valid after s_Draws is cleared for the next draw.
  static std::vector<Draw_t> Draws(D3DPRIMITIVETYPE type) {
    std::vector<Draw_t> out;
    for (const Draw_t& d : s_Draws)
      if (d.record.eType == type) out.push_back(d);
    return out;
  }
  // With identity view and projection the positions given to Put are also the view space positions
  // that the expected vertices are written in.
  void Draw(const FogParams_t* fog = nullptr) { DrawPass(m_Identity, m_Identity, fog); }

  D3DXMATRIX m_Identity;
};
std::vector<ParticleDrawTest::Draw_t> ParticleDrawTest::s_Draws;

TEST_F(ParticleDrawTest, ColoursPackRoundedAndClamped) {
  struct Case {
    float rgba[4];
    uint32_t packed;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The packed order is alpha, red, green, blue. 0.5 * 255 = 127.5 rounds up to 0x80; 0.002 gives
  // 0.51 and so 1, while 0.0019 gives 0.48 and so 0. Values past either end clamp, and NaN becomes
  // 0.
  const Case cases[] = {
      {{1.0f, 0.5f, 0.0f, 1.0f}, 0xFFFF8000u},
      {{2.0f, -1.0f, nan, 0.5f}, 0x80FF0000u},
      {{0.002f, 0.0019f, 1.0f, 0.0f}, 0x000100FFu},
  };
  for (const Case& c : cases) EXPECT_EQ(ParticlePackColor(c.rgba), c.packed) << c.rgba[0];
}

TEST_F(ParticleDrawTest, TextureCellsByLayerAndGrid) {
  struct Case {
    const char* script;
    uint8_t frame;
    ParticleCell_t cell;
  };
  // Layers 65 and 1 differ by 64, which turns the grid on; without it the cell is the whole
  // texture whatever the frame. With a grid of 1, frame 3 is column 0 of row 3, so v is 3.0 and is
  // not wrapped back into 0..1.
  const Case cases[] = {
      // Frame 6 of a 4 x 4 grid: column 2, row 1.
      {"particle_layer 65\nparticle_frames_dim 4", 6, {0.5f, 0.25f, 0.25f, 0.25f}},
      // Text: frames in one row.
      {"particle_layer 4097\nparticle_frames_dim 4", 6, {0.5f, 0.0f, 0.25f, 1.0f}},
      {"particle_layer 1\nparticle_frames_dim 4", 6, {0.0f, 0.0f, 1.0f, 1.0f}},
      // A grid of 0 counts as 1.
      {"particle_layer 65\nparticle_frames_dim 0", 3, {0.0f, 3.0f, 1.0f, 1.0f}},
  };
  int n = 0;
  for (const Case& c : cases) {
    // A new name per case, because declaring a taken name makes no new effect and the settings of
    // the case before would carry over.
    Effect_t* effect = Effect("cell" + std::to_string(n++), c.script);
    ASSERT_NE(effect, nullptr);
    const ParticleCell_t cell = ParticleFrameCell(effect, c.frame);
    EXPECT_FLOAT_EQ(cell.u, c.cell.u) << c.script;
    EXPECT_FLOAT_EQ(cell.v, c.cell.v) << c.script;
    EXPECT_FLOAT_EQ(cell.w, c.cell.w) << c.script;
    EXPECT_FLOAT_EQ(cell.h, c.cell.h) << c.script;
  }
}

void TestLight(float* direction, float* ambient, float* diffuse) {
  // The direction has length 2 on purpose of the check below: red must be 0.5 + 0.1 = 0.6, where
  // an unnormalised direction would give 2 * 0.5 + 0.1 = 1.1.
  const float d[3] = {0.0f, -2.0f, 0.0f}, a[3] = {0.1f, 0.2f, 0.3f}, f[3] = {0.5f, 0.6f, 0.7f};
  std::memcpy(direction, d, sizeof(d));
  std::memcpy(ambient, a, sizeof(a));
  std::memcpy(diffuse, f, sizeof(f));
}

// The fog record (null and mode 4 give the defaults) and registers c8-c10.
TEST_F(ParticleDrawTest, FogRecordAndShaderConstants) {
  FogParams_t fog = {1, 0x00336699u, 10.0f, 20.0f, 0.25f, 0.0f};
  ParticleSetFog(&fog);
  EXPECT_EQ(ParticleGetFog().m_uMode, 1u);
  // Differs from the valid record in its mode alone, so the defaults that follow can come from
  // nothing else.
  FogParams_t four = fog;
  four.m_uMode = 4;
  for (const FogParams_t* record :
       {static_cast<const FogParams_t*>(nullptr), static_cast<const FogParams_t*>(&four)}) {
    ParticleSetFog(record);
    EXPECT_EQ(ParticleGetFog().m_uMode, 0u);
    EXPECT_EQ(ParticleGetFog().m_uColour, 0x00FFFFFFu);
    EXPECT_EQ(ParticleGetFog().m_fStart, 999.0f);
    EXPECT_EQ(ParticleGetFog().m_fEnd, 1000.0f);
    EXPECT_EQ(ParticleGetFog().m_fExtra, 50.0f);
  }
  // The shadow holds four floats a register, so c[9 * 4 + 2] is the z of c9. The pointer is taken
  // once and read again after each call that sets constants.
  const float* c = RenderGetVertexShaderShadow();
  // The loop above left the defaults with mode 0, so the real record has to be set again.
  ParticleSetFog(&fog);
  ParticleSetLightFunction(TestLight);
  ParticleSetShaderConstants(2.0f, true, true, true, false);
  EXPECT_FLOAT_EQ(c[8 * 4], 2.0f * 327.67f);
  // a d^2 + b is 1 at the start and the end factor at the end.
  EXPECT_NEAR(c[9 * 4] * 100.0f + c[9 * 4 + 1], 1.0f, 1e-5f);
  // The distances enter squared: 100a + b = 1 and 400a + b = 0.25 give a = -0.0025 and b = 1.25.
  EXPECT_NEAR(c[9 * 4] * 400.0f + c[9 * 4 + 1], 0.25f, 1e-5f);
  EXPECT_FLOAT_EQ(c[9 * 4 + 2], 0.25f);
  // The light points down: diffuse + ambient.
  EXPECT_FLOAT_EQ(c[10 * 4], 0.6f);
  EXPECT_FLOAT_EQ(c[10 * 4 + 2], 1.0f);
  EXPECT_FLOAT_EQ(c[10 * 4 + 3], 1.0f);
  EXPECT_EQ(RenderGetVertexFormat(), 13);
  EXPECT_EQ(RenderGetCurrentVertexShader(), RenderGetBuiltinVertexShader(2));
  // Unit size, no fog (blend or record), no light.
  ParticleSetShaderConstants(2.0f, false, false, false, true);
  EXPECT_FLOAT_EQ(c[8 * 4 + 3], 1.0f);
  EXPECT_FLOAT_EQ(c[9 * 4], 0.0f);
  EXPECT_FLOAT_EQ(c[9 * 4 + 2], 1.0f);
  EXPECT_FLOAT_EQ(c[10 * 4], 1.0f);
  EXPECT_EQ(RenderGetVertexFormat(), 14);
  // Equal start and end make the difference of squares that a is divided by zero, so this range
  // has to count as no fog.
  fog.m_fEnd = fog.m_fStart;
  ParticleSetFog(&fog);
  ParticleSetShaderConstants(0.0f, false, true, false, false);
  EXPECT_FLOAT_EQ(c[9 * 4 + 2], 1.0f) << "no fog without a range";
  // The light function is module state, not part of the fixture, so it is taken out again here.
  ParticleSetLightFunction(nullptr);
}

// Rotation 0 and size 512: a square of half-diagonal 1 around the centre, at the centre's depth;
// an effect of type 7 draws as billboards.
TEST_F(ParticleDrawTest, BillboardCornersAndUnknownTypes) {
  for (const char* type : {"0", "7"}) {
    s_Draws.clear();
    Effect_t* effect = Effect(std::string("quad") + type, std::string("particle_type ") + type);
    Emitter_t* system = System(effect);
    Put(system, effect, 1.0f, 2.0f, 3.0f, 512, 0x80FF0000u);
    Draw();
    const std::vector<Draw_t> draws = Draws(D3DPT_TRIANGLELIST);
    ASSERT_EQ(draws.size(), 1u) << type;
    ASSERT_EQ(draws[0].vertices.size(), 4u);
    EXPECT_EQ(draws[0].record.uPrimitiveCount, 2u);
    // Half the side of a square whose half-diagonal is 1, that is 1 / sqrt(2). Around the centre
    // (1, 2), x runs from 0.293 to 1.707 and y from 1.293 to 2.707.
    const float h = 0.70710677f;
    // Position, then u and v, in vertex order: lower left, upper left, upper right, lower right. u
    // is 1 on the left side and v is 1 at the bottom.
    const float corners[4][4] = {
        {1 - h, 2 - h, 1, 1}, {1 - h, 2 + h, 1, 0}, {1 + h, 2 + h, 0, 0}, {1 + h, 2 - h, 0, 1}};
    for (int i = 0; i < 4; ++i) {
      const DrawVertex_t& v = draws[0].vertices[static_cast<size_t>(i)];
      EXPECT_NEAR(v.x, corners[i][0], 1e-5f) << i;
      EXPECT_NEAR(v.y, corners[i][1], 1e-5f) << i;
      EXPECT_FLOAT_EQ(v.z, 3.0f);
      EXPECT_EQ(v.u, corners[i][2]);
      EXPECT_EQ(v.v, corners[i][3]);
      EXPECT_EQ(v.color, 0x80FF0000u);
    }
    // DrawPass renders all systems, so one left over from the first type would add its quad to the
    // second.
    ParticleSystemFree(system, true);
  }
}

// 1500 quads of one effect: a chunk of 1024 and one of 476, from the saved write position; the
// next frame starts one chunk further, and the positions wrap at the buffer's end.
TEST_F(ParticleDrawTest, QuadChunksAndWritePositions) {
  Effect_t* effect = Effect("many", "particle_emissionlimit 2000");
  Emitter_t* system = System(effect);
  for (int i = 0; i < 1500; ++i) Put(system, effect, 0.0f, 0.0f, 1.0f, 64);
  Draw();
  std::vector<Draw_t> draws = Draws(D3DPT_TRIANGLELIST);
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[0].record.iBaseVertex, 0);
  EXPECT_EQ(draws[0].record.uNumVertices, 4096u);
  EXPECT_EQ(draws[0].record.uPrimitiveCount, 2048u);
  EXPECT_EQ(draws[1].record.iBaseVertex, 4096);
  // 1500 - 1024 = 476 quads remain, four vertices each.
  EXPECT_EQ(draws[1].record.uNumVertices, 476u * 4);
  // The position moves by whole chunks: after 4096 + 1904 vertices it is 8192, not 6000.
  EXPECT_EQ(ParticleGetRenderState().m_iQuadPosition, 8192);
  EXPECT_EQ(ParticleGetManager().m_iDrawnParticles, 1500);
  // 16 chunks fill the buffer of 4 x 16384 vertices.
  for (int frame = 0; frame < 7; ++frame) Draw();
  // Eight frames of two chunks make 8 * 2 * 4096 = 65536. The position rests at the end of the
  // buffer, and it is the next write that goes back to 0.
  EXPECT_EQ(ParticleGetRenderState().m_iQuadPosition, 16 * 4096);
  s_Draws.clear();
  Draw();
  draws = Draws(D3DPT_TRIANGLELIST);
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[0].record.iBaseVertex, 0);
  EXPECT_EQ(ParticleGetRenderState().m_iQuadPosition, 8192);
  ParticleSystemFree(system, true);
}

// Triangles: a chunk is drawn at 4092 vertices (1364 triangles), through the list indices.
TEST_F(ParticleDrawTest, TriangleChunks) {
  Effect_t* effect = Effect("tris", "particle_type 1\nparticle_emissionlimit 2000");
  Emitter_t* system = System(effect);
  for (int i = 0; i < 1400; ++i) Put(system, effect, 0.0f, 0.0f, 1.0f, 64);
  Draw();
  const std::vector<Draw_t> draws = Draws(D3DPT_TRIANGLELIST);
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[0].record.uNumVertices, 4092u);
  EXPECT_EQ(draws[0].record.uPrimitiveCount, 1364u);
  // 1364 triangles use 4092 vertices, yet the second chunk starts at 4096: the four left over are
  // skipped. The other 1400 - 1364 = 36 triangles go there.
  EXPECT_EQ(draws[1].record.iBaseVertex, 4096);
  EXPECT_EQ(draws[1].record.uPrimitiveCount, 36u);
  EXPECT_EQ(ParticleGetRenderState().m_iTrianglePosition, 8192);
  ParticleSystemFree(system, true);
}

// Point sprites: boost 200 draws 128 points a particle, boost 0 nothing; the jitter repeats.
TEST_F(ParticleDrawTest, PointSpriteBoost) {
  struct Case {
    int boost;
    unsigned points;
  };
  // Three particles each time: 200 is cut to 128 and gives 384 points, while 5 is below the limit
  // and gives 3 * 5 = 15.
  for (const Case& c : {Case{200, 3 * 128}, Case{0, 0}, Case{5, 15}}) {
    s_Draws.clear();
    Effect_t* effect = Effect("sprites" + std::to_string(c.boost), "particle_type 2\nparticle_render_boost " +
                                                                       std::to_string(c.boost) +
                                                                       "\nparticle_render_pos_jitter 0.5");
    Emitter_t* system = System(effect);
    for (int i = 0; i < 3; ++i) Put(system, effect, static_cast<float>(i), 0.0f, 1.0f, 64);
    Draw();
    unsigned points = 0;
    // Points are summed over the draws, so the result does not depend on how they are split into
    // chunks.
    for (const Draw_t& d : Draws(D3DPT_POINTLIST)) points += d.record.uPrimitiveCount;
    EXPECT_EQ(points, c.points) << c.boost;
    ParticleSystemFree(system, true);
  }
}

// A lightning effect of one strip draws it; one of fewer than one segment (a damaged file's 0 or
// below) draws nothing at all.
TEST_F(ParticleDrawTest, LightningOfFewerThanOneStripDrawsNothing) {
  struct Case {
    int segments;
    bool draws;
  };
  int name = 0;
  for (const Case& c :
       {Case{1, true}, Case{0, false}, Case{-1, false}, Case{std::numeric_limits<int>::min(), false}}) {
    s_Draws.clear();
    Effect_t* effect =
        Effect("strips" + std::to_string(name++),
               "particle_type 3\nparticle_lightning_segments 1\nparticle_lightning_width 0.25\n"
               "particle_lightning_scale 1");
    // Written straight into the effect after the script has run with a valid 1, the way a count
    // read from a file would arrive. The smallest int is among the cases because subtracting from
    // it or negating it overflows.
    effect->m_iLightningSegments = c.segments;
    Emitter_t* system = System(effect);
    for (int i = 0; i < 5; ++i) Put(system, effect, -1.6f + 0.8f * static_cast<float>(i), 0.0f, 1.0f, 64);
    Draw();
    // Looks at draws of every primitive type, since nothing at all may reach the device.
    EXPECT_EQ(!s_Draws.empty(), c.draws) << c.segments;
    ParticleSystemFree(system, true);
  }
}

// Systems that are hidden, culled, outside the pass or not the selected one draw nothing; a
// system drawn alone draws its effects whatever the pass mask.
TEST_F(ParticleDrawTest, WhichSystemsDraw) {
  Effect_t* effect = Effect("which", "");
  Emitter_t* shown = System(effect);
  Emitter_t* hidden = System(effect);
  Emitter_t* other = System(effect);
  for (Emitter_t* s : {shown, hidden, other}) Put(s, effect, 0.0f, 0.0f, 1.0f, 64);
  hidden->m_uFlags |= PSYS_HIDDEN;
  // Draw runs pass 1, which a mask of 2 does not contain.
  ParticleSystemSetDrawMask(other, 2);
  Draw();
  EXPECT_EQ(ParticleGetManager().m_iDrawnParticles, 1);
  // Zeroed so that the next count of 1 can come only from the system drawn alone.
  ParticleGetManager().m_iDrawnParticles = 0;
  ParticleRenderBegin();
  ParticleSetRenderPass(2);
  ParticleSystemRender(other, 0xFFFFFFFFu);
  ParticleRenderEnd();
  EXPECT_EQ(ParticleGetManager().m_iDrawnParticles, 1);
  // ParticleRenderEnd has to put the pass back to 0 after the 2 set above.
  EXPECT_EQ(ParticleGetRenderState().m_uPass, 0u);
  for (Emitter_t* s : {shown, hidden, other}) ParticleSystemFree(s, true);
}

std::jmp_buf g_FatalJump;
std::string g_sFatalText;
// The text is copied first because longjmp does not return. The jump unwinds nothing, so the
// frames between the setjmp and this hook must not hold objects that need their destructors.
void JumpBack(const char* text) {
  g_sFatalText = text;
  std::longjmp(g_FatalJump, 1);
}

TEST_F(ParticleDrawTest, AxisQuadsOfAnUnknownAxisAreFatal) {
  Effect_t* effect = Effect("axis", "particle_type 4\nparticle_axis_type 5");
  // Makes sure that the command stored the unknown axis unchanged, as the fatal error depends on
  // it.
  ASSERT_EQ(effect->m_iAxisType, 5);
  Emitter_t* system = System(effect);
  Put(system, effect, 0.0f, 0.0f, 1.0f, 64);
  SetFatalErrorHook(JumpBack);
  // setjmp gives 0 on the first pass and 1 when JumpBack returns here. effect and system are set
  // before it and not changed afterwards, so both keep their values across the jump.
  if (setjmp(g_FatalJump) == 0) {
    Draw();
    ADD_FAILURE() << "drew";
  }
  // Cleared before anything else runs: once this test returns, g_FatalJump refers to a dead frame.
  SetFatalErrorHook(nullptr);
  EXPECT_EQ(g_sFatalText, "[HXParticles] I don't know how to render this");
  // The jump skipped the ParticleRenderEnd inside DrawPass, so the pass is closed here before the
  // system is freed.
  ParticleRenderEnd();
  ParticleSystemFree(system, true);
}

}  // namespace
