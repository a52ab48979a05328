// ParticleTestSupport.h -- the particle module started over a scratch media folder.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "HXParticles/ModuleParticles.h"
#include "HXParticles/Particles.h"
#include "core/ConsoleCommand.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "platform/crt/CrtRandom.h"
#include "tests/TestSupport.h"

namespace test {

class ParticleTest : public testing::Test {
 protected:
  void SetUp() override {
    m_sRoot = ScratchDir() + "/particles";
    std::filesystem::remove_all(m_sRoot);
    std::filesystem::create_directories(m_sRoot);
    FileSystemClear();
    ASSERT_TRUE(FileAddSearchPath(m_sRoot.c_str(), false, false));
    ASSERT_TRUE(GetModuleParticles()->Init());
    crt::srand(1);
  }
  void TearDown() override {
    GetModuleParticles()->Shutdown();
    FileSystemClear();
  }

  // Runs script lines; every line must succeed.
  static void Run(const std::string& script) {
    size_t start = 0;
    while (start <= script.size()) {
      size_t end = script.find('\n', start);
      if (end == std::string::npos) end = script.size();
      std::string line = script.substr(start, end - start);
      EXPECT_TRUE(ConsoleExecuteLine(line.c_str())) << line;
      start = end + 1;
    }
  }
  // Declares and selects an effect, then runs the lines for it.
  static Effect_t* Effect(const std::string& name, const std::string& script = "") {
    Run("particle_effect_declare " + name + "\nparticle_effect " + name + "\n" + script);
    return ParticleEffectFind(name.c_str());
  }
  // Re-reads the scratch folder after files were written into it.
  void Rescan() {
    FileSystemClear();
    ASSERT_TRUE(FileAddSearchPath(m_sRoot.c_str(), false, false));
  }

 public:
  // Steps every system once.
  static void Step() { ParticleUpdateAll(true, kParticleStep + 1e-9, nullptr); }

 protected:
  std::string m_sRoot;
};

}  // namespace test
