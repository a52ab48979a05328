// ParticleFiles.cpp -- the particle compiler, the ".ptm" writer and the demo's particle scripts.
#include "tools/ParticleFiles.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <sstream>

#include "HXParticles/ProbabilityTree.h"
#include "HXParticles/Particles_local.h"
#include "core/ConsoleCommand.h"
#include "core/Memory.h"
#include "core/Serialize.h"
#include "core/Serializer.h"
#include "HXParticles/SceneParticleSystem.h"

// Runs a script through the console, gathers the effects it declared and writes them as one group.
// Effects stay registered afterwards, so a later call must tell its own from the earlier ones.
bool ParticleCompileScript(const std::string& script, const std::string& path, const std::string& mainEffect,
                           uint32_t version) {
  // The list's head before the script runs marks where the older effects begin; null if there are
  // none.
  Effect_t* before = ParticleFirstEffect();
  std::istringstream lines(script);
  std::string line;
  bool ok = true;
  while (std::getline(lines, line)) ok &= ConsoleExecuteLine(line.c_str());
  // Tested only after the loop: a failed line does not stop the later ones from running, but no
  // file is written.
  if (!ok) return false;
  std::vector<Effect_t*> declared;
  // New effects stand ahead of the old head, newest first, and inserting at the front turns them
  // back into declaration order. For the sparks script the walk meets sparkle, then sparks, and
  // the result is sparks 0, sparkle 1.
  for (Effect_t* e = ParticleFirstEffect(); e && e != before; e = ParticleNextEffect(e))
    declared.insert(declared.begin(), e);
  // The count is checked before the loop below fills the group's array.
  if (declared.empty() || declared.size() > kParticleMaxDeclarations) return false;
  ParticleEffectGroup_t group;
  group.m_iCount = static_cast<int32_t>(declared.size());
  for (size_t i = 0; i < declared.size(); ++i) {
    // An effect's index equals its place in the group's array.
    declared[i]->m_iIndex = static_cast<int32_t>(i);
    group.m_apDeclarations[i] = declared[i];
  }
  // Without a name the first declared effect leads. An unknown name fails before the file is
  // opened.
  group.m_pMainEffect = mainEffect.empty() ? declared[0] : ParticleEffectFind(mainEffect.c_str());
  if (!group.m_pMainEffect) return false;
  // The bounds are a fixed cube from -1 to 1, not measured from the particles.
  for (int a = 0; a < 3; ++a) {
    group.m_afBoundsMin[a] = -1.0f;
    group.m_afBoundsMax[a] = 1.0f;
  }
  Writeable_c stream(path.c_str(), version);
  if (!stream.Open()) return false;
  ParticleEffectGroupTransfer(stream, group);
  return stream.Close();
}

bool WriteParticleObjects(const std::string& path, const std::vector<SceneParticleSystem_c*>& objects) {
  Writeable_c stream(path.c_str(), kParticleObjectStreamVersion);
  if (!stream.Open()) return false;
  // The registry precedes the count and the objects in the stream.
  SerializerTransferRegistry(stream, false);
  uint32_t count = static_cast<uint32_t>(objects.size());
  stream.TransferValue(count);
  for (SceneParticleSystem_c* object : objects) {
    // The transfer gets a variable of the base pointer type, which the derived pointer itself
    // could not stand in for.
    SceneObject_c* stored = object;
    SerializerTransferObject(stream, stored);
  }
  // The error state is read while the stream is still open, and the serializer is reset whether or
  // not there was an error.
  const bool ok = !stream.HasError();
  SerializerReset();
  // Close stands first in the condition so that it also runs after an error.
  return stream.Close() && ok;
}

bool WriteProbabilityTree(const std::string& path, const std::vector<float>& weights,
                          const std::vector<uint32_t>& values) {
  // Each weight needs its value, and an empty list has no root to build.
  if (weights.empty() || weights.size() != values.size()) return false;
  // The tree lies flat in one array, linked by indices; n weights make 2n - 1 nodes.
  std::vector<ProbabilityTreeNode_t> nodes;
  // Builds the node for the range [first, last) and returns its index and total weight.
  std::function<std::pair<uint32_t, double>(size_t, size_t)> build = [&](size_t first, size_t last) {
    // An index is kept instead of a reference, because the recursive calls push nodes and may move
    // the array. As a node is pushed before its children, the root is node 0.
    uint32_t index = static_cast<uint32_t>(nodes.size());
    nodes.push_back({0, 0, kProbabilityTreeLeaf, kProbabilityTreeLeaf});
    // A single weight ends the recursion: the node keeps the leaf marks it was pushed with and
    // holds the caller's value.
    if (last - first == 1) {
      nodes[index].m_uValue = values[first];
      return std::make_pair(index, static_cast<double>(weights[first]));
    }
    // With at least two weights neither half is empty, so the recursion ends; three split into one
    // and two.
    size_t middle = first + (last - first) / 2;
    auto above = build(first, middle);
    auto below = build(middle, last);
    double total = above.second + below.second;
    // The threshold is the lower half's share of the weight. Weights 1, 2, 1 give the root 3 / 4,
    // leaving 1 / 4 for the first weight above it. If all weights are zero, 0.5 avoids dividing
    // zero by zero.
    float threshold = total > 0.0 ? static_cast<float>(below.second / total) : 0.5f;
    // An inner node keeps its threshold as raw float bits in the field where a leaf has its value.
    std::memcpy(&nodes[index].m_uValue, &threshold, sizeof(threshold));
    nodes[index].m_uAbove = above.first;
    nodes[index].m_uBelow = below.first;
    return std::make_pair(index, total);
  };
  build(0, weights.size());
  // The tree gets a MemAlloc block instead of the vector's own memory, and this function does not
  // touch the block after SetNodes.
  auto* copy = static_cast<ProbabilityTreeNode_t*>(MemAlloc(nodes.size() * sizeof(ProbabilityTreeNode_t)));
  std::memcpy(copy, nodes.data(), nodes.size() * sizeof(ProbabilityTreeNode_t));
  ProbabilityTree_c tree;
  tree.SetNodes(copy, static_cast<uint32_t>(nodes.size()));
  Writeable_c stream(path.c_str(), kProbabilityTreeVersion);
  if (!stream.Open()) return false;
  tree.Transfer(stream);
  return stream.Close();
}

// Weights each triangle by its area, so that a draw by weight favours no part of the surface.
// Positions hold three floats per vertex, and each index must name a vertex within them.
bool WriteMeshProbabilityTree(const std::string& path, const std::vector<float>& positions,
                              const std::vector<uint16_t>& indices) {
  std::vector<float> weights;
  std::vector<uint32_t> values;
  // Leftover indices that make no whole triangle are ignored. Adding to k instead of subtracting
  // from the unsigned size keeps an empty list from wrapping around.
  for (size_t k = 0; k + 2 < indices.size(); k += 3) {
    const float* a = &positions[3 * indices[k]];
    const float* b = &positions[3 * indices[k + 1]];
    const float* c = &positions[3 * indices[k + 2]];
    float u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    float v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    float n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    // Half the cross product's length is the area: perpendicular edges of 3 and 4 give 12 / 2 = 6.
    // A degenerate triangle weighs 0 but still gets a leaf.
    weights.push_back(0.5f * std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]));
    // The value is the position of the triangle's first index, so the second triangle stores 3,
    // not 1.
    values.push_back(static_cast<uint32_t>(k));
  }
  return WriteProbabilityTree(path, weights, values);
}

const std::vector<ParticleDemoScript_t>& ParticleDemoScripts() {
  // Built on the first call and kept, so the returned reference stays valid. The sparks script
  // declares both effects up front and fills in sparkle before sparks names it as its spawn.
  static const std::vector<ParticleDemoScript_t> scripts = {
      {"smoke.prt", "smoke",
       "particle_effect_declare smoke\n"
       "particle_effect smoke\n"
       "particle_texture smoke.tga\n"
       "particle_blend 1 5 6\n"
       "particle_emissionrate 0.5\n"
       "particle_emissionlimit 200\n"
       "particle_spawn_cylindrycalposition 0.3 0.1\n"
       "particle_spawn_boxvelocity 0 0.03 0 0.005 0.01 0.005\n"
       "particle_spawn_randomsize 0.6 0.2\n"
       "particle_spawn_randomrotation 0 3.1415927\n"
       "particle_spawn_randomtime 70 20\n"
       "particle_exec_sizespeed 0.02 0 200\n"
       "particle_exec_rotationspeed 0.02 0 200\n"
       "particle_exec_colorspeed 0 0 0 -0.012 0 200\n"},
      {"sparks.prt", "sparks",
       "particle_effect_declare sparks\n"
       "particle_effect_declare sparkle\n"
       "particle_effect sparkle\n"
       "particle_layer 5\n"
       "particle_texture spark.tga\n"
       "particle_blend 1 2 2\n"
       "particle_emissionrate 2\n"
       "particle_spawn_randomsize 0.1 0.02\n"
       "particle_spawn_randomtime 10 4\n"
       "particle_exec_colorspeed 0 -0.05 -0.1 -0.08 0 30\n"
       "particle_effect sparks\n"
       "particle_layer 5\n"
       "particle_texture spark.tga\n"
       "particle_blend 1 2 2\n"
       "particle_emissionrate 1\n"
       "particle_spawn_boxvelocity 0 0.15 0 0.1 0.05 0.1\n"
       "particle_spawn_randomsize 0.15 0.05\n"
       "particle_spawn_randomtime 40 10\n"
       "particle_exec_acseleration 0 -0.01 0 0 0 0 0 100\n"
       "particle_exec_randomspawn 0.3 0 100 sparkle\n"
       "particle_exec_groundkill -2\n"},
      {"lightning.prt", "lightning",
       "particle_effect_declare lightning\n"
       "particle_effect lightning\n"
       "particle_type 3\n"
       "particle_texture lightning.tga\n"
       "particle_blend 1 2 2\n"
       "particle_emissionrate 12\n"
       "particle_emissionlimit 12\n"
       "particle_lightning_segments 2\n"
       "particle_lightning_width 0.2\n"
       "particle_lightning_scale 1\n"
       "particle_spawn_randomtime 3 0\n"
       "particle_exec_interpolation 0 6 0 0.2 0.2 0.2\n"},
      {"textline.prt", "textline",
       "particle_effect_declare textline\n"
       "particle_effect textline\n"
       "particle_layer 4097\n"
       "particle_texture letters.tga\n"
       "particle_frames_dim 16\n"
       "particle_letter_spacing 0.02\n"
       "particle_lifetime 1 0\n"
       "particle_emissionrate 0\n"},
  };
  return scripts;
}
