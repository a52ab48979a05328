// ProbabilityTree.cpp -- reading, checking and walking emission trees.
#include "HXParticles/ProbabilityTree.h"

#include <cstring>

#include "HXParticles/ModuleParticles.h"
#include "core/FileSystem.h"
#include "core/Memory.h"
#include "core/Serialize.h"
#include "platform/crt/CrtRandom.h"

ProbabilityTree_c::~ProbabilityTree_c() {
  MemFree(m_pNodes);
  m_pNodes = nullptr;
  m_uCount = 0;
}

void* ProbabilityTree_c::operator new(size_t size) { return MemAlloc(size); }
void ProbabilityTree_c::operator delete(void* block) { MemFree(block); }

// The array held so far is freed first, so the new one must be a different allocation. A null
// array forces the count to 0, so a nonzero count means there are nodes to read.
void ProbabilityTree_c::SetNodes(ProbabilityTreeNode_t* nodes, uint32_t count) {
  MemFree(m_pNodes);
  m_pNodes = nodes;
  m_uCount = nodes ? count : 0;
}

bool ProbabilityTree_c::Transfer(Serializeable_c& stream) {
  stream.TransferLabel("ProbabilityTree_c");
  uint32_t count = m_uCount;
  stream.TransferValue(count);
  if (!stream.IsReading()) {
    if (count) stream.Transfer(m_pNodes, count * sizeof(ProbabilityTreeNode_t));
    return !stream.HasError();
  }
  // Emptied before the checks, so a refused or failed read leaves no old nodes behind.
  SetNodes(nullptr, 0);
  // The count is checked against the stream before it sizes the allocation.
  if (stream.HasError() || !stream.CheckCount(count, sizeof(ProbabilityTreeNode_t))) return false;
  if (count == 0) return true;
  auto* nodes = static_cast<ProbabilityTreeNode_t*>(
      MemAlloc(static_cast<size_t>(count) * sizeof(ProbabilityTreeNode_t)));
  if (!stream.Transfer(nodes, count * sizeof(ProbabilityTreeNode_t))) {
    MemFree(nodes);
    return false;
  }
  for (uint32_t i = 0; i < count; ++i) {
    const ProbabilityTreeNode_t& n = nodes[i];
    // With 3 nodes the children may be 0 to 2. A leaf's m_uBelow is not checked, since the walk
    // stops before reading it.
    if (n.m_uAbove != kProbabilityTreeLeaf && (n.m_uAbove >= count || n.m_uBelow >= count)) {
      MemFree(nodes);
      stream.SetError();
      return false;
    }
  }
  SetNodes(nodes, count);
  return true;
}

uint32_t ProbabilityTreePick(const ProbabilityTree_c* tree, uint32_t start) {
  if (!tree || start >= tree->GetCount()) return 0;
  const ProbabilityTreeNode_t* nodes = tree->GetNodes();
  uint32_t i = start;
  // A checked tree has its children inside it; a cycle ends after one step per node.
  for (uint32_t steps = 0; nodes[i].m_uAbove != kProbabilityTreeLeaf; ++steps) {
    // Three nodes allow at most two steps without a repeat, so an inner node met at step 3 proves
    // a cycle and yields 0.
    if (steps >= tree->GetCount()) return 0;
    float threshold;
    // m_uValue holds the float's bits, so they are copied; a cast would convert the integer
    // instead.
    std::memcpy(&threshold, &nodes[i].m_uValue, sizeof(threshold));
    float r = static_cast<float>(crt::rand()) / CRT_RAND_MAX;
    // A threshold of 0.25 sends about three quarters of the draws to m_uAbove.
    i = r > threshold ? nodes[i].m_uAbove : nodes[i].m_uBelow;
  }
  return nodes[i].m_uValue;
}

ProbabilityTree_c* ProbabilityTreeLoad(const char* fileName) {
  File_c* file = FileOpen(fileName);
  if (!file) {
    ParticleTrace("%s", fileName);
    return nullptr;
  }
  Readable_c stream(file, kProbabilityTreeVersion);
  auto* tree = new ProbabilityTree_c();
  bool ok = stream.Open() && tree->Transfer(stream) && !stream.HasError();
  stream.Close();
  if (!ok || tree->GetCount() == 0) {
    delete tree;
    return nullptr;
  }
  return tree;
}
