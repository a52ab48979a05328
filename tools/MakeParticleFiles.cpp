// MakeParticleFiles.cpp -- make_particle_files MEDIA [CORPUS]: the demo's particle files and, with a
// corpus folder, the seeds of the particle file, ".ptm" and particle-object fuzz targets (a
// building's particle system among the objects).
#include <cstdio>
#include <filesystem>
#include <string>

#include "HXParticles/ModuleParticles.h"
#include "HXParticles/SceneParticleSystem.h"
#include "core/FileSystem.h"
#include "objects/hxBuildingDecorations.h"
#include "tools/ParticleFiles.h"

namespace {
// Stored objects of every demo file, alone and together, in a spread of states.
bool WriteObjectSeeds(const std::string& media, const std::string& folder) {
  static SceneObjectClass_ParticleSystem_c s_Class(nullptr, 3, &g_SceneObjectClasses);
  if (!FileAddSearchPath(media.c_str(), false, false)) return false;
  ParticleObjectsCreate();
  std::vector<SceneParticleSystem_c*> all;
  bool ok = true;
  int n = 0;
  for (const ParticleDemoScript_t& demo : ParticleDemoScripts()) {
    SceneParticleSystem_c* object = SceneParticleSystemCreate(demo.m_pFile);
    if (!object) return false;
    D3DXMATRIX at;
    object->SetTransform(*D3DXMatrixTranslation(&at, 1.0f + n, 2.0f, -3.0f * n));
    ParticleSystemSetScale(object->GetSystem(), 0.5f + n);
    object->m_bClearOnStop = static_cast<uint8_t>(n & 1);
    if (n == 2) object->GetSystem()->m_uFlags |= PSYS_NEVER_CULLED | PSYS_KEPT;
    ok &= WriteParticleObjects(folder + "/" + demo.m_pFile + ".bin", {object});
    all.push_back(object);
    ++n;
  }
  ok &= WriteParticleObjects(folder + "/all.bin", all);
  // A building's fire, stopped while its roof is hidden.
  hxParticleSystem_c* fire = hxParticleSystem_c::Create(ParticleDemoScripts().front().m_pFile);
  if (!fire) return false;
  fire->m_bRunning = false;
  ParticleSystemStopEmission(fire->GetSystem());
  ok &= WriteParticleObjects(folder + "/building_fire.bin", {fire});
  fire->Release();
  for (SceneParticleSystem_c* object : all) object->Release();
  ParticleObjectsFree();
  return ok;
}
}  // namespace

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
    std::filesystem::create_directories(corpus + "/ParticleObject");
    ok &= WriteObjectSeeds(media, corpus + "/ParticleObject");
  }
  GetModuleParticles()->Shutdown();
  return ok ? 0 : 1;
}
