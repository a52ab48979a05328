// ParticleFiles.h -- the particle compiler, the ".ptm" writer and the demo's particle scripts.
//
// The compiler runs a particle script through the console (the particle module must be started)
// and writes the effects it declared as one effect group through the engine's own group body on a
// Writeable_c, of the current version or an older minor for fixtures. The ".ptm" writer builds a
// balanced probability tree over weighted values: each inner node's threshold is the weight under
// its offset-12 child over its own weight.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "HXParticles/ModuleParticles.h"

class SceneParticleSystem_c;

// Runs the script and writes its declared effects, in declaration order; the main effect is the
// named one (the first declared when empty). False when the script declares nothing, a line fails
// or the file cannot be written.
bool ParticleCompileScript(const std::string& script, const std::string& path,
                           const std::string& mainEffect = "", uint32_t version = kParticleFileVersion);

// A tree picking value i with probability weights[i] / sum; false when the lists differ in length,
// are empty, or the file cannot be written.
bool WriteProbabilityTree(const std::string& path, const std::vector<float>& weights,
                          const std::vector<uint32_t>& values);

// The tree of an indexed triangle list: triangle k (index-list position 3k) weighted by its area.
bool WriteMeshProbabilityTree(const std::string& path, const std::vector<float>& positions,
                              const std::vector<uint16_t>& indices);

// Stored particle objects as the particle-object fuzz target reads them, in a stream of this
// version: the serializer registry, a count, then each object through its factory. False when the
// file cannot be written.
constexpr uint32_t kParticleObjectStreamVersion = 0x00010000;
bool WriteParticleObjects(const std::string& path, const std::vector<SceneParticleSystem_c*>& objects);

// The demo's particle scripts by file name: smoke, sparks with children, a lightning and a text line.
struct ParticleDemoScript_t {
  const char* m_pFile;
  const char* m_pMain;
  const char* m_pScript;
};
const std::vector<ParticleDemoScript_t>& ParticleDemoScripts();
