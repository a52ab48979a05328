// ProbabilityTree.h -- emission trees of meshes (".ptm"): weighted picks by a walk of random draws.
//
// Node 0 is the root. An inner node sends a draw above its threshold to the child at offset 8 and
// the others to the child at offset 12; a leaf (offset 8 = 0xFFFFFFFF) holds the picked value. A
// tree read from a file is checked whole: a child index at or past the node count refuses it, and
// a walk takes at most one step per node, so neither a bad index nor a cycle reads outside it.
#pragma once
#include <cstddef>
#include <cstdint>

class Serializeable_c;

constexpr uint32_t kProbabilityTreeVersion = 0x00010000;  // 1.0
constexpr uint32_t kProbabilityTreeLeaf = 0xFFFFFFFFu;

struct ProbabilityTreeNode_t {
  uint32_t m_uUnused;
  uint32_t m_uValue;  // f32 threshold in inner nodes, the result in leaves
  uint32_t m_uAbove;  // child taken when the draw is above the threshold; kProbabilityTreeLeaf in leaves
  uint32_t m_uBelow;  // child taken when the draw is at or below it
};

class ProbabilityTree_c {
 public:
  ProbabilityTree_c() = default;
  ProbabilityTree_c(const ProbabilityTree_c&) = delete;
  ProbabilityTree_c& operator=(const ProbabilityTree_c&) = delete;
  virtual ~ProbabilityTree_c();

  // Label, count, nodes. Reading refuses (the stream's error) a count the bytes left cannot hold
  // and a child index outside the nodes; a refused tree is empty.
  bool Transfer(Serializeable_c& stream);
  // Takes over the nodes (allocated with MemAlloc).
  void SetNodes(ProbabilityTreeNode_t* nodes, uint32_t count);
  uint32_t GetCount() const { return m_uCount; }
  const ProbabilityTreeNode_t* GetNodes() const { return m_pNodes; }

  static void* operator new(size_t size);
  static void operator delete(void* block);

 private:
  [[maybe_unused]] uint32_t m_uWord = 0;
  uint32_t m_uCount = 0;
  ProbabilityTreeNode_t* m_pNodes = nullptr;
};

// The walk from the start node; 0 for an empty tree or a start outside it.
uint32_t ProbabilityTreePick(const ProbabilityTree_c* tree, uint32_t start);
// The tree of a ".ptm" file, or null when the file is missing (the trace names it), refused or
// empty.
ProbabilityTree_c* ProbabilityTreeLoad(const char* fileName);
