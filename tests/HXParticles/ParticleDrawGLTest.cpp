// ParticleDrawGLTest.cpp -- particles drawn on the OpenGL device (Mesa, off-screen), compared with
// small reference images: billboards turned and from a frame grid, triangles, jittered point
// sprites, a lightning strip, axis quads of the four axis types, a line of text, fog, and mesh
// particles.
#include <string>
#include <vector>

#include "HXRender/FogParams.h"
#include "HXRender/rmode_states.h"
#include "HXRender/rmode_texload.h"
#include "HXRender/rmode_textures.h"
#include "core/ConsoleCoreCommands.h"
#include "core/FileTable.h"
#include "core/ModuleQrnConfig.h"
#include "scene/MeshInstance.h"
#include "scene/MeshModule.h"
#include "tests/HXParticles/ParticleDrawTestSupport.h"
#include "tools/MeshFiles.h"
#include "tools/TextureMedia.h"

namespace {

constexpr int kEdge = 64;
// Rasterisation and filtering may differ a little between GL drivers: 4 of 255 per channel.
constexpr int kTolerance = 4;

class ParticleDrawGL : public test::ParticleDrawFixture {
 protected:
  ParticleDrawGL() : ParticleDrawFixture(true, kEdge) {}

  void SetUp() override {
    ParticleDrawFixture::SetUp();
    // 4 x 4 world units across the 64 pixels, looking down +z from the origin.
    D3DXMatrixIdentity(&m_View);
    D3DXMatrixOrthoLH(&m_Proj, 4.0f, 4.0f, 0.5f, 50.0f);
    g_EngineSettings.m_bRFullscreen = 0;
    RenderSetRenderTarget(RenderDefaultColorBufferObject(), RenderDefaultZBufferObject());
    RenderClear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
  }

  // A texture of four coloured quadrants (red, green / blue, white), or a row of them.
  static RenderTextureObject_c* Quadrants() {
    const uint32_t pixels[16] = {0xFFFF0000u, 0xFFFF0000u, 0xFF00FF00u, 0xFF00FF00u, 0xFFFF0000u, 0xFFFF0000u,
                                 0xFF00FF00u, 0xFF00FF00u, 0xFF0000FFu, 0xFF0000FFu, 0xFFFFFFFFu, 0xFFFFFFFFu,
                                 0xFF0000FFu, 0xFF0000FFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    return RenderCreateTexture(4, 4, D3DFMT_A8R8G8B8, pixels, D3DPOOL_MANAGED, 3, 1);
  }
  static RenderTextureObject_c* Row() {
    const uint32_t pixels[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
    return RenderCreateTexture(4, 1, D3DFMT_A8R8G8B8, pixels, D3DPOOL_MANAGED, 3, 1);
  }
  void Draw(const FogParams_t* fog = nullptr) { DrawPass(m_View, m_Proj, fog); }

  static std::vector<uint32_t> Pixels() { return test::ReadRenderTarget(RenderDefaultColorBufferObject()); }
  static void ExpectReference(const std::vector<uint32_t>& pixels, const char* name) {
    ASSERT_EQ(pixels.size(), static_cast<size_t>(kEdge * kEdge));
    std::string message;
    EXPECT_TRUE(test::MatchReference(std::string("HXParticles/reference/") + name, pixels, kEdge, kEdge,
                                     kTolerance, &message))
        << message;
  }
  static uint32_t At(const std::vector<uint32_t>& pixels, int x, int y) {
    return pixels[y * kEdge + x] & 0xFFFFFF;
  }

  D3DXMATRIX m_View;
  D3DXMATRIX m_Proj;
};

// Upper left a plain billboard, upper right one turned by 45 degrees and tinted yellow, lower left
// frame 1 of a 2 x 2 grid (the green quadrant), lower right a cyan triangle.
TEST_F(ParticleDrawGL, BillboardsAndTriangles) {
  Effect_t* plain = Effect("plain", "particle_blend 1 5 6");
  plain->m_pTexture = Quadrants();
  Effect_t* grid = Effect("grid", "particle_blend 1 5 6\nparticle_layer 65\nparticle_frames_dim 2");
  grid->m_pTexture = Quadrants();
  Effect_t* triangles = Effect("triangles", "particle_blend 1 5 6\nparticle_type 1");
  Emitter_t* a = System(plain);
  Put(a, plain, -1.0f, 1.0f, 10.0f, 512);
  Put(a, plain, 1.0f, 1.0f, 10.0f, 512, 0xFFFFFF00u, 8192);
  Emitter_t* b = System(grid);
  Put(b, grid, -1.0f, -1.0f, 10.0f, 512, 0xFFFFFFFFu, 0, 1);
  Emitter_t* c = System(triangles);
  Put(c, triangles, 1.0f, -1.0f, 10.0f, 256, 0xFF00FFFFu);
  Draw();
  const std::vector<uint32_t> pixels = Pixels();
  EXPECT_EQ(At(pixels, 16, 48), 0x00FF00u) << "the grid's cell is one colour";
  EXPECT_EQ(At(pixels, 48, 48), 0x00FFFFu) << "the triangle's centre";
  EXPECT_EQ(At(pixels, 2, 2), 0u);
  ExpectReference(pixels, "particles_quads.ppm");
  for (Emitter_t* s : {a, b, c}) ParticleSystemFree(s, true);
}

// Three particles of three jittered point sprites each across the top (added, untextured), and a
// lightning strip through five particles across the bottom.
TEST_F(ParticleDrawGL, PointSpritesAndLightning) {
  Effect_t* sprites = Effect("sprites",
                             "particle_blend 1 2 2\nparticle_type 2\nparticle_render_boost 3\n"
                             "particle_render_pos_jitter 0.25");
  Effect_t* lightning = Effect("lightning",
                               "particle_blend 1 5 6\nparticle_type 3\nparticle_lightning_segments 1\n"
                               "particle_lightning_width 0.25\nparticle_lightning_scale 1");
  Emitter_t* a = System(sprites);
  for (int i = 0; i < 3; ++i) Put(a, sprites, -1.0f + i, 1.0f, 10.0f, 8, 0xFF806040u);
  Emitter_t* b = System(lightning);
  const float ys[5] = {-1.0f, -0.5f, -1.2f, -0.6f, -1.0f};
  for (int i = 0; i < 5; ++i) Put(b, lightning, -1.6f + 0.8f * i, ys[i], 10.0f, 64, 0xFFFFFF40u);
  Draw();
  const std::vector<uint32_t> first = Pixels();
  ExpectReference(first, "particles_sprites_lightning.ppm");
  // The jitter is seeded by the particle's place in the pool: the next frame looks the same.
  RenderClear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
  Draw();
  EXPECT_EQ(Pixels(), first);
  for (Emitter_t* s : {a, b}) ParticleSystemFree(s, true);
}

// Axis quads of types 0-3 in systems turned by a yaw and a pitch: the quads of 0, 1 and 2 lie
// across the system's x, y and z axes, type 3 stands upright facing the camera, turned by 30
// degrees about its facing axis.
TEST_F(ParticleDrawGL, AxisQuads) {
  const float places[4][2] = {{-1.0f, 1.0f}, {1.0f, 1.0f}, {-1.0f, -1.0f}, {1.0f, -1.0f}};
  std::vector<Emitter_t*> systems;
  for (int axis = 0; axis < 4; ++axis) {
    Effect_t* effect = Effect("axis" + std::to_string(axis),
                              "particle_blend 1 5 6\nparticle_type 4\n"
                              "particle_axis_type " +
                                  std::to_string(axis));
    effect->m_pTexture = Quadrants();
    D3DXMATRIX turn, at, world;
    D3DXMatrixRotationYawPitchRoll(&turn, 0.6f, 0.5f, 0.0f);
    D3DXMatrixTranslation(&at, places[axis][0], places[axis][1], 10.0f);
    D3DXMatrixMultiply(&world, &turn, &at);
    Emitter_t* system = System(effect, &world);
    Put(system, effect, 0.0f, 0.0f, 0.0f, 512, 0xFFFFFFFFu, axis == 3 ? 5461 : 0);
    systems.push_back(system);
  }
  Draw();
  ExpectReference(Pixels(), "particles_axis.ppm");
  for (Emitter_t* s : systems) ParticleSystemFree(s, true);
}

// Four glyphs placed at one point run to the right, each its frame of a one-row texture.
TEST_F(ParticleDrawGL, TextLine) {
  Effect_t* text = Effect("text",
                          "particle_blend 1 5 6\nparticle_layer 4097\nparticle_frames_dim 4\n"
                          "particle_letter_spacing 0.05");
  text->m_pTexture = Row();
  Emitter_t* system = System(text);
  for (int frame = 0; frame < 4; ++frame)
    Put(system, text, -1.5f, 0.0f, 10.0f, 128, 0xFFFFFFFFu, 0, static_cast<uint8_t>(frame));
  Draw();
  const std::vector<uint32_t> pixels = Pixels();
  // Glyph 0 spans 0.25 x 4/3 of the screen's half width from x = -0.75: pixels 8 to 18.
  EXPECT_EQ(At(pixels, 12, 32) >> 16, 0xFFu);
  EXPECT_EQ(At(pixels, 12, 20), 0u) << "above the glyph";
  ExpectReference(pixels, "particles_text.ppm");
  ParticleSystemFree(system, true);
}

// White billboards at depths 5 and 15 through a fog from 4 to 16 (upper row, added, so fogged)
// and the same without fog (lower row, alpha blended: never fogged).
TEST_F(ParticleDrawGL, Fog) {
  Effect_t* fogged = Effect("fogged", "particle_blend 1 5 2");
  Effect_t* clear = Effect("clear", "particle_blend 1 5 6");
  Emitter_t* a = System(fogged);
  Put(a, fogged, -1.0f, 1.0f, 5.0f, 512);
  Put(a, fogged, 1.0f, 1.0f, 15.0f, 512);
  Emitter_t* b = System(clear);
  Put(b, clear, -1.0f, -1.0f, 5.0f, 512);
  Put(b, clear, 1.0f, -1.0f, 15.0f, 512);
  const FogParams_t fog = {1, 0xFF2040A0u, 4.0f, 16.0f, 0.0f, 0.0f};
  Draw(&fog);
  const std::vector<uint32_t> pixels = Pixels();
  EXPECT_GT(At(pixels, 16, 16) >> 16, At(pixels, 48, 16) >> 16) << "the far one is fogged more";
  EXPECT_EQ(At(pixels, 48, 48), 0xFFFFFFu);
  ExpectReference(pixels, "particles_fog.ppm");
  for (Emitter_t* s : {a, b}) ParticleSystemFree(s, true);
}

class ParticleMeshGL : public ParticleDrawGL {
 protected:
  void SetUp() override {
    ParticleDrawGL::SetUp();
    RenderTextureInfoClear();
    ConsoleRegisterCoreCommands();
    MeshModuleInit();
    WriteTexture("red.tga", 0xFFE04030u);
    WriteTexture("green.tga", 0xFF40C050u);
    WriteMesh("crate.msh", MeshFilesBox(D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(1, 1, 1), "crate", "red.tga"));
    MeshSource_t bush = MeshFilesBox(D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(1, 1, 1), "bush", "green.tga");
    bush.m_uFlags = MESH_FLAG_WANTS_INSTANCING;
    WriteMesh("bush.msh", bush);
    ParticleSetLightFunction(Light);
  }
  void TearDown() override {
    ParticleSetLightFunction(nullptr);
    // The effects hold mesh instances: they go before the mesh system.
    ParticleEffectFreeAll();
    MeshModuleShutdown();
    ParticleDrawGL::TearDown();
    MeshInstancePoolsShutdown();
    RenderTextureInfoClear();
  }
  static void Light(float* direction, float* ambient, float* diffuse) {
    const float d[3] = {0.3f, -0.5f, 1.0f};
    for (int i = 0; i < 3; ++i) direction[i] = d[i], ambient[i] = 0.3f, diffuse[i] = 0.8f;
  }
  void WriteTexture(const char* name, uint32_t colour) {
    TextureMediaSpec_t spec;
    spec.pszName = name;
    spec.eType = D3DRTYPE_TEXTURE;
    spec.eFormat = D3DFMT_A8R8G8B8;
    spec.uWidth = spec.uHeight = 4;
    spec.uDepth = 1;
    spec.uLevels = 1;
    spec.ePattern = TEXPATTERN_SOLID;
    spec.uColourA = colour;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(TextureMediaBuild(spec, &bytes));
    const std::string path = m_sRoot + "/" + name;
    ASSERT_TRUE(test::WriteFile(path, std::string(bytes.begin(), bytes.end())));
    ASSERT_TRUE(FileRegister(path.c_str()));
  }
  void WriteMesh(const char* name, const MeshSource_t& source) {
    const std::string path = m_sRoot + "/" + name;
    ASSERT_TRUE(MeshFilesWrite(path, kMeshFileVersion, source)) << name;
    ASSERT_TRUE(FileRegister(path.c_str()));
  }
};

// Crates of a plain mesh along the top (turned about z by their rotations, the right one half
// transparent and tinted), and copies of an instanced mesh along the bottom in one draw.
TEST_F(ParticleMeshGL, MeshParticles) {
  Effect_t* crates = Effect("crates",
                            "particle_blend 1 5 6\nparticle_type 5\nparticle_axis_type 2\n"
                            "particle_effect_rotation 0.5 0.4 0 0\nparticle_effect_mesh crate.msh");
  Effect_t* bushes = Effect("bushes",
                            "particle_blend 1 5 6\nparticle_type 5\nparticle_axis_type 2\n"
                            "particle_effect_mesh bush.msh");
  ASSERT_NE(crates->m_pMesh, nullptr);
  ASSERT_NE(bushes->m_pMesh, nullptr);
  ASSERT_TRUE(bushes->m_pMesh->m_bInstanced);
  Emitter_t* a = System(crates);
  Put(a, crates, -1.2f, 1.0f, 10.0f, 200);
  Put(a, crates, 0.0f, 1.0f, 10.0f, 200, 0xFFFFFFFFu, 8192);
  Put(a, crates, 1.2f, 1.0f, 10.0f, 200, 0x8080FFFFu, 16384);
  Emitter_t* b = System(bushes);
  for (int i = 0; i < 3; ++i) Put(b, bushes, -1.2f + 1.2f * i, -1.0f, 10.0f, 150);
  const int before = D3D9GetRecording(g_pD3DDevice).Count(D3D9CALL_DrawIndexedPrimitive);
  Draw();
  EXPECT_EQ(D3D9GetRecording(g_pD3DDevice).Count(D3D9CALL_DrawIndexedPrimitive) - before, 5)
      << "a draw per crate (the faded one its depth, then its colour), one for the copies";
  ExpectReference(Pixels(), "particles_meshes.ppm");
  for (Emitter_t* s : {a, b}) ParticleSystemFree(s, true);
}

}  // namespace
