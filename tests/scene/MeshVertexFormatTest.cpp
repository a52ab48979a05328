// MeshVertexFormatTest.cpp -- file bits and engine formats, the vertex accessors, mesh ids and the
// attach point matrices.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "scene/Mesh.h"
#include "scene/MeshVertexFormat.h"

namespace {

// Checks the small helpers beneath the mesh code by feeding them values directly, without media or
// modules. File bits are turned into an engine format number, and that number then decides both
// the stride and how the bytes of a vertex are read. The id test fills the whole set of mesh ids,
// so it needs no other mesh alive when it starts and releases its own at the end. The matrix tests
// build an attach point's matrix and take rotations apart into angles again.
TEST(MeshVertexFormat, FileBitsAndEngineFormatsConvertBothWays) {
  struct Case_t {
    uint32_t bits;
    int engine;
    int stride;
  };
  // The bones bit is 2, and adding it lengthens a vertex by 8 bytes: bits 1 give format 0 with 16
  // bytes, bits 3 give format 5 with 24.
  const Case_t cases[] = {{0, 9, 20}, {1, 0, 16},  {3, 5, 24}, {5, 1, 24},
                          {7, 6, 32}, {8, 10, 24}, {9, 4, 20}, {11, 7, 28}};
  for (const Case_t& c : cases) {
    SCOPED_TRACE(c.bits);
    EXPECT_EQ(vfmtToEngine(0, c.bits), c.engine);
    EXPECT_EQ(vfmtStride(c.engine), c.stride);
    // The way back needs the skinned flag, because it adds the bones bit by itself: format 0 gives
    // 1 without the flag and 3 with it.
    const uint32_t skinned = (c.bits & MESH_VFMT_BONES) ? MESH_FLAG_SKINNED : 0;
    EXPECT_EQ(vfmtToFile(skinned, c.engine), c.bits);
  }
  EXPECT_EQ(vfmtToFile(MESH_FLAG_SKINNED, 0), 3u) << "a skinned mesh's formats carry bones";
  EXPECT_EQ(vfmtGet(11), nullptr);
  // The flags are known one by one, but their sum, 22, has no engine format. The message names the
  // bits it recognises, so the list stays empty for 64.
  EXPECT_EXIT(vfmtToEngine(0, MESH_VFMT_BONES | MESH_VFMT_BUMP | MESH_VFMT_UV2), testing::ExitedWithCode(1),
              "Unknown vertex format '22' \\(known flags: BONES,BUMP,UV2\\) in vfmtToEngine\\.");
  EXPECT_EXIT(vfmtToEngine(0, 0x40), testing::ExitedWithCode(1),
              "Unknown vertex format '64' \\(known flags: \\) in vfmtToEngine\\.");
  EXPECT_EXIT(vfmtToFile(0, 3), testing::ExitedWithCode(1),
              "INTERNAL ERROR: Unsupported format '3' in vfmtToFile\\.");
}

TEST(MeshVertexFormat, AccessorsDecodePositionsNormalsAndBones) {
  // Format 5 (packed, skinned): position, normal at 8, uv at 12, bones at 16, weights at 20.
  uint8_t vertex[24] = {};
  // With a scale of 512, the skinned reading gives 512 / 512 = 1 and -256 / 512 = -0.5; the static
  // one gives 2 * -0.5 - 1 = -2 for the same z.
  const int16_t position[4] = {512, 0, -256, 0};
  std::memcpy(vertex, position, sizeof(position));
  const uint8_t normal[4] = {0, 255, 128, 255};  // z, y, x
  std::memcpy(vertex + 8, normal, 4);
  const uint8_t bones[4] = {15, 3, 0, 45};  // slots times 3
  std::memcpy(vertex + 16, bones, 4);
  vertex[20] = 200;

  D3DXVECTOR4 p = vfmtPosition(5, vertex, 512.0f);
  EXPECT_EQ(p, D3DXVECTOR4(1.0f, 0.0f, -0.5f, 1.0f)) << "skinned: q / s";
  p = vfmtPosition(0, vertex, 512.0f);
  EXPECT_EQ(p, D3DXVECTOR4(1.0f, -1.0f, -2.0f, 1.0f)) << "static: 2 q / s - 1";
  D3DXVECTOR4 n = vfmtNormal(5, vertex);
  // A byte b stands for b / 255 * 2 - 1, so 0 is -1 and 255 is 1. The x value comes from the third
  // byte, 128, just above zero.
  EXPECT_NEAR(n.x, 128.0f / 255.0f * 2.0f - 1.0f, 1e-6f);
  EXPECT_FLOAT_EQ(n.y, 1.0f);
  EXPECT_FLOAT_EQ(n.z, -1.0f);
  uint8_t slots[4];
  ASSERT_TRUE(vfmtBoneIndices(5, vertex, slots));
  // The stored values are divided by 3 again: 15 / 3 = 5 and 45 / 3 = 15.
  EXPECT_EQ(slots[0], 5);
  EXPECT_EQ(slots[3], 15);
  EXPECT_EQ(vfmtBoneWeights(5, vertex)[0], 200);
  EXPECT_FALSE(vfmtBoneIndices(0, vertex, slots));
  EXPECT_EQ(vfmtBoneWeights(9, vertex), nullptr);
  const float floats[3] = {1.5f, -2.0f, 3.0f};
  // This overwrites the packed position, so it comes after the checks that read it. Format 9 holds
  // plain floats, and the scale has no effect on them.
  std::memcpy(vertex, floats, sizeof(floats));
  EXPECT_EQ(vfmtPosition(9, vertex, 512.0f), D3DXVECTOR4(1.5f, -2.0f, 3.0f, 1.0f));
}

TEST(MeshIds, TheSetHands2048IdsThenZeroWhichOwnsNoBit) {
  std::vector<Mesh_c*> meshes;
  for (int i = 0; i < MESH_MAX_IDS; ++i) meshes.push_back(new Mesh_c());
  EXPECT_EQ(meshes[0]->m_iMeshId, 0u);
  EXPECT_EQ(meshes[2047]->m_iMeshId, 2047u);
  auto* extra = new Mesh_c();
  EXPECT_EQ(extra->m_iMeshId, 0u) << "the 2049th shares id 0";
  // Destroying the one without a bit must not free the bit of mesh 0, which still holds it.
  extra->Release();
  auto* next = new Mesh_c();
  EXPECT_EQ(next->m_iMeshId, 0u) << "still full";
  next->Release();
  // Giving back one id in the middle shows that a freed id is handed out again.
  meshes[5]->Release();
  auto* reuse = new Mesh_c();
  EXPECT_EQ(reuse->m_iMeshId, 5u);
  reuse->Release();
  // Mesh 5 was released above, and a second release would touch an object that is already gone.
  for (size_t i = 0; i < meshes.size(); ++i)
    if (i != 5) meshes[i]->Release();
}

TEST(MeshAttachMatrix, ScaleThenRotationThenTranslation) {
  MeshAttachPoint_t point = {1, {1.0f, 2.0f, 3.0f}, {1.5707964f, 0.0f, 0.0f}, 2.0f};
  D3DXMATRIX m;
  // The point (1, 0, 0) is scaled to (2, 0, 0), turned to (0, 0, -2) and moved to (1, 2, 1).
  // Moving before scaling would double the offset as well.
  AttachPointMatrix(&m, point);
  // A yaw of 90 degrees takes x to -z; scaled by 2, then moved.
  D3DXVECTOR3 x(1, 0, 0), out;
  D3DXVec3TransformCoord(&out, &x, &m);
  EXPECT_NEAR(out.x, 1.0f, 1e-5f);
  EXPECT_NEAR(out.z, 3.0f - 2.0f, 1e-5f);
  EXPECT_NEAR(out.y, 2.0f, 1e-5f);

  struct Angles_t {
    float yaw, pitch, roll;
  };
  // Both pitches lie within 90 degrees either way; beyond that, the same rotation also has another
  // set of angles, and the comparison could fail.
  for (const Angles_t& a : {Angles_t{0.3f, -0.4f, 0.5f}, Angles_t{-2.0f, 1.2f, 0.1f}}) {
    D3DXMATRIX r;
    D3DXMatrixRotationYawPitchRoll(&r, a.yaw, a.pitch, a.roll);
    float yaw, pitch, roll;
    MatrixToYawPitchRoll(r, &yaw, &pitch, &roll);
    EXPECT_NEAR(yaw, a.yaw, 1e-5f);
    EXPECT_NEAR(pitch, a.pitch, 1e-5f);
    EXPECT_NEAR(roll, a.roll, 1e-5f);
  }
  D3DXMATRIX down;
  D3DXMatrixRotationYawPitchRoll(&down, 0.0f, 1.5707964f, 0.0f);
  // The element is minus the sine of the pitch. Setting it to exactly -1 makes sure the
  // straight-down case is met whatever the rounding.
  down._32 = -1.0f;  // straight down: the roll goes into the yaw
  float yaw, pitch, roll;
  MatrixToYawPitchRoll(down, &yaw, &pitch, &roll);
  EXPECT_FLOAT_EQ(pitch, 1.5707964f);
  EXPECT_EQ(roll, 0.0f);
}

}  // namespace
