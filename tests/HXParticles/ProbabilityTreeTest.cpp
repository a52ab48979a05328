// ProbabilityTreeTest.cpp -- emission trees: the writer's weights, picks and malformed files.
#include <cstring>
#include <fstream>
#include <map>

#include "HXParticles/ProbabilityTree.h"
#include "core/Memory.h"
#include "tests/HXParticles/ParticleTestSupport.h"
#include "tools/ParticleFiles.h"

namespace {

using test::ParticleTest;

// Builds small emission trees in memory and in files, then checks which value a random pick ends
// on. Hand-made trees pin down how a threshold chooses between two children, while trees from the
// tools' writers pass through the scratch folder and the loader, which must refuse damaged ones.
// The fixture seeds crt::rand before each test, so the counted picks repeat from run to run.
class ProbabilityTreeTest : public ParticleTest {};

// The nodes are copied into a MemAlloc block because the tree keeps the array after the call, when
// the initializer list's storage is gone.
void Fill(ProbabilityTree_c& tree, std::initializer_list<ProbabilityTreeNode_t> nodes) {
  auto* copy = static_cast<ProbabilityTreeNode_t*>(MemAlloc(nodes.size() * sizeof(ProbabilityTreeNode_t)));
  std::memcpy(copy, nodes.begin(), nodes.size() * sizeof(ProbabilityTreeNode_t));
  tree.SetNodes(copy, static_cast<uint32_t>(nodes.size()));
}

// A node's second field holds the value in a leaf but the threshold's float bits in an inner node,
// so the bits are copied, not converted.
uint32_t Bits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, 4);
  return u;
}

TEST_F(ProbabilityTreeTest, PicksFollowTheThresholds) {
  ProbabilityTree_c* leaf = new ProbabilityTree_c();
  auto* node = static_cast<ProbabilityTreeNode_t*>(MemAlloc(sizeof(ProbabilityTreeNode_t)));
  *node = {0, 42, kProbabilityTreeLeaf, kProbabilityTreeLeaf};
  leaf->SetNodes(node, 1);
  crt::srand(5);
  int before = crt::rand();
  crt::srand(5);
  EXPECT_EQ(ProbabilityTreePick(leaf, 0), 42u);
  EXPECT_EQ(crt::rand(), before) << "a leaf draws nothing";
  delete leaf;

  auto make = [](float threshold) {
    auto* nodes = static_cast<ProbabilityTreeNode_t*>(MemAlloc(3 * sizeof(ProbabilityTreeNode_t)));
    nodes[0] = {0, Bits(threshold), 1, 2};
    nodes[1] = {0, 10, kProbabilityTreeLeaf, 0};
    nodes[2] = {0, 20, kProbabilityTreeLeaf, 0};
    auto* tree = new ProbabilityTree_c();
    tree->SetNodes(nodes, 3);
    return tree;
  };
  // At threshold 1 every draw must go to the second child, 20. At threshold 0 the draws go to the
  // first, 10, with one miss in 50 tolerated.
  ProbabilityTree_c* always = make(1.0f);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(ProbabilityTreePick(always, 0), 20u);
  delete always;
  ProbabilityTree_c* never = make(0.0f);
  int above = 0;
  for (int i = 0; i < 50; ++i) above += ProbabilityTreePick(never, 0) == 10u;
  EXPECT_GE(above, 49);
  delete never;
  EXPECT_EQ(ProbabilityTreePick(nullptr, 0), 0u);
}

TEST_F(ProbabilityTreeTest, WriterWeighsTrianglesByArea) {
  // Two triangles of areas 1 and 3.
  ASSERT_TRUE(WriteMeshProbabilityTree(
      m_sRoot + "/weights.ptm", {0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 1, 6, 0, 1, 0, 1, 1}, {0, 1, 2, 3, 4, 5}));
  Rescan();
  ProbabilityTree_c* tree = ProbabilityTreeLoad("weights.ptm");
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(tree->GetCount(), 3u);
  std::map<uint32_t, int> picks;
  for (int i = 0; i < 4000; ++i) picks[ProbabilityTreePick(tree, 0)]++;
  // Areas 1 and 3 split 4000 picks into 1000 and 3000. The standard deviation is about 27, so a
  // margin of 150 is wide.
  EXPECT_NEAR(picks[3], 3000, 150);
  EXPECT_NEAR(picks[0], 1000, 150);
  delete tree;
}

TEST_F(ProbabilityTreeTest, MalformedTreesAreRefused) {
  ASSERT_TRUE(WriteProbabilityTree(m_sRoot + "/good.ptm", {1, 1, 1}, {0, 3, 6}));
  std::ifstream in(m_sRoot + "/good.ptm", std::ios::binary);
  const std::string good((std::istreambuf_iterator<char>(in)), {});
  // Nodes take 16 bytes, with their children at +8 and +12. A count of 0x20000000 therefore needs
  // 2^33 bytes, which wraps to 0 in 32 bits.
  const size_t count = 8, nodes = 12;
  const struct {
    const char* name;
    size_t at;
    uint32_t value;
    size_t cut;
  } cases[] = {
      {"count past the bytes", count, 1000, 0},
      {"huge count", count, 0x20000000u, 0},
      {"child past the count", nodes + 8, 5, 0},
      {"second child past the count", nodes + 12, 0xFFFFFFF0u, 0},
      {"cut short", 0, 0, 20},
      {"empty", count, 0, 0},
  };
  for (const auto& c : cases) {
    std::string bytes = good;
    if (c.cut)
      bytes.resize(c.cut);
    else
      std::memcpy(&bytes[c.at], &c.value, 4);
    // Only the "empty" case gets here: without its nodes the file's length agrees with the count
    // of 0.
    if (c.value == 0 && !c.cut) bytes.resize(nodes);
    std::ofstream(m_sRoot + "/bad.ptm", std::ios::binary) << bytes;
    Rescan();
    EXPECT_EQ(ProbabilityTreeLoad("bad.ptm"), nullptr) << c.name;
  }
  Rescan();
  EXPECT_EQ(ProbabilityTreeLoad("missing.ptm"), nullptr);
  EXPECT_STREQ(ParticleLastTrace(), "missing.ptm");

  // A cycle ends after one step per node.
  ProbabilityTree_c cycle;
  // Both children of a node are the same, so the path 0, 1, 0 does not depend on the draws.
  Fill(cycle, {{0, Bits(0.5f), 1, 1}, {0, Bits(0.5f), 0, 0}});
  EXPECT_EQ(ProbabilityTreePick(&cycle, 0), 0u);
  EXPECT_EQ(ProbabilityTreePick(&cycle, 7), 0u);
}

}  // namespace
