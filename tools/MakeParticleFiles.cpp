// MakeParticleFiles.cpp -- make_particle_files MEDIA [CORPUS]: the demo's particle files and, with a
// corpus folder, the seeds of the particle file and ".ptm" fuzz targets.
#include <cstdio>
#include <filesystem>
#include <string>

#include "HXParticles/ModuleParticles.h"
#include "tools/ParticleFiles.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: make_particle_files MEDIA [CORPUS]\n");
    return 2;
  }
  const std::string media = std::string(argv[1]) + "/particles";
  std::filesystem::create_directories(media);
  GetModuleParticles()->Init();
  bool ok = true;
  for (const ParticleDemoScript_t& demo : ParticleDemoScripts())
    ok &= ParticleCompileScript(demo.m_pScript, media + "/" + demo.m_pFile, demo.m_pMain);
  if (argc > 2) {
    const std::string corpus = argv[2];
    std::filesystem::create_directories(corpus + "/ParticleFile");
    std::filesystem::create_directories(corpus + "/ProbabilityTree");
    // Fresh names each time: a compiled script declares its effects anew.
    const uint32_t minors[] = {0, 2, 6, 8, 15, 17};
    int n = 0;
    for (const ParticleDemoScript_t& demo : ParticleDemoScripts()) {
      for (uint32_t minor : minors) {
        const std::string prefix = std::to_string(n++) + "_";
        ParticleSetNamePrefix(prefix.c_str());
        ok &= ParticleCompileScript(demo.m_pScript, corpus + "/ParticleFile/" + prefix + demo.m_pFile,
                                    prefix + demo.m_pMain, 0x00020000 | minor);
      }
    }
    ParticleSetNamePrefix("");
    ok &= WriteProbabilityTree(corpus + "/ProbabilityTree/leaf.ptm", {1.0f}, {7});
    ok &= WriteMeshProbabilityTree(corpus + "/ProbabilityTree/quad.ptm", {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 2, 0},
                                   {0, 1, 2, 0, 2, 3});
  }
  GetModuleParticles()->Shutdown();
  return ok ? 0 : 1;
}
