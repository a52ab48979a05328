// ParticleDrawTestSupport.h -- the render layer (null or OpenGL device) with the particle module
// started over a scratch media folder, and particles placed by hand.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "HXParticles/ModuleParticles.h"
#include "HXParticles/ParticleRender.h"
#include "HXParticles/Particles.h"
#include "HXRender/rdraw.h"
#include "HXRender/rmode.h"
#include "HXRender/rscreen.h"
#include "core/ConsoleCommand.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "core/SinCosTable.h"
#include "platform/crt/CrtRandom.h"
#include "platform/d3d9/D3D9Control.h"
#include "tests/HXRender/RenderTestSupport.h"
#include "tests/TestSupport.h"

namespace test {

class ParticleDrawFixture : public RenderNullTest {
 protected:
  explicit ParticleDrawFixture(bool gl, int edge = 64) : m_bGL(gl), m_iEdge(edge) {}

  void SetUp() override {
    RenderNullTest::SetUp();
    D3D9SetBackend(m_bGL ? D3D9_BACKEND_GL : D3D9_BACKEND_NULL);
    RenderSetPresetMode({m_iEdge, m_iEdge, 1});
    ASSERT_TRUE(RenderInit()) << RenderGetErrorText();
    DrawInit();
    ScreenInit();
    ScreenBeginFrame();
    SinCosTableInit();
    m_sRoot = ScratchDir() + "/particle_draw";
    std::filesystem::remove_all(m_sRoot);
    std::filesystem::create_directories(m_sRoot);
    FileSystemClear();
    ASSERT_TRUE(FileAddSearchPath(m_sRoot.c_str(), false, false));
    ASSERT_TRUE(GetModuleParticles()->Init());
    crt::srand(1);
  }
  void TearDown() override {
    GetModuleParticles()->Shutdown();
    ScreenEndFrame();
    ScreenSetBuffers(0);
    ScreenShutdown();
    DrawShutdown();
    RenderNullTest::TearDown();
    FileSystemClear();
    D3D9SetBackend(D3D9_BACKEND_NULL);
  }

  // Declares and selects an effect, then runs the lines for it; every line must succeed.
  static Effect_t* Effect(const std::string& name, const std::string& script) {
    std::string all = "particle_effect_declare " + name + "\nparticle_effect " + name + "\n" + script;
    size_t start = 0;
    while (start < all.size()) {
      size_t end = all.find('\n', start);
      if (end == std::string::npos) end = all.size();
      const std::string line = all.substr(start, end - start);
      if (!line.empty()) {
        EXPECT_TRUE(ConsoleExecuteLine(line.c_str())) << line;
      }
      start = end + 1;
    }
    return ParticleEffectFind(name.c_str());
  }
  // A system of the effect drawn in pass 1 at the transform (identity by default).
  static Emitter_t* System(Effect_t* effect, const D3DXMATRIX* transform = nullptr) {
    Emitter_t* system = ParticleSystemCreate();
    EXPECT_TRUE(ParticleSystemSetEffect(system, effect));
    ParticleSystemSetDrawMask(system, 1);
    if (transform) ParticleSystemSetTransform(system, *transform);
    return system;
  }
  // A started particle at the point, of size `size` (512 = 1.0) both ways, in a colour.
  static Particle_t* Put(Emitter_t* system, Effect_t* effect, float x, float y, float z, int size,
                         uint32_t argb = 0xFFFFFFFFu, uint16_t rotation = 0, uint8_t frame = 0) {
    Particle_t* p = ParticleAlloc(system, effect);
    EXPECT_NE(p, nullptr);
    if (!p) return nullptr;
    p->Position(0) = x, p->Position(1) = y, p->Position(2) = z;
    p->Velocity(0) = p->Velocity(1) = p->Velocity(2) = 0.0f;
    p->Age() = 0;
    p->Lifetime() = kParticleLifetime;
    p->Size() = p->SizeY() = static_cast<int16_t>(size);
    p->Rotation() = rotation;
    p->Frame() = frame;
    const float channels[4] = {((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f,
                               (argb & 0xFF) / 255.0f, (argb >> 24) / 255.0f};
    for (int i = 0; i < 4; ++i) p->Color(i) = channels[i];
    return p;
  }
  // One pass of every effect with the view, projection and fog (null: none).
  static void DrawPass(const D3DXMATRIX& view, const D3DXMATRIX& projection, const FogParams_t* fog = nullptr,
                       uint32_t pass = 1) {
    ParticleRequestViewUpdate(true);
    ParticleRenderBegin();
    ParticleSetRenderPass(pass);
    ParticleSetViewMatrix(&view);
    ParticleSetProjMatrix(&projection);
    ParticleSetFog(fog);
    ParticleRenderAll(pass);
    ParticleRenderEnd();
  }

  bool m_bGL;
  int m_iEdge;
  std::string m_sRoot;
};

}  // namespace test
