// AnimationBoxes.cpp -- the animation boxes of animation data, over a skinned figure.
#include "core/Memory.h"
#include "core/Report.h"
#include "scene/Animation.h"
#include "scene/Skeleton.h"

// The data plays itself through a temporary instance, so no user's frame or flags are disturbed.
// Each box replays its frames, skins the vertices on the processor and grows around the results.
void AnimationData_i::CalcBoxes(const AnimSkinSource_t& skin) {
  Animation_c* animation = CreateAnimation();
  if (!animation) return;
  const int bones = skin.m_pSkeleton->GetBoneCount();
  // Capacity doubles until the skeleton fits: 1500 bones get 2048 matrices.
  int capacity = 1024;
  while (capacity < bones) capacity *= 2;
  auto* matrices = static_cast<D3DXMATRIX*>(MemAlloc(sizeof(D3DXMATRIX) * static_cast<size_t>(capacity)));
  m_uBoxCount = 3;
  const int last = animation->GetFrameCount() - 1;
  for (int k = 0; k < kMaxBoxes; ++k) {
    int start = 0;
    uint32_t flags = 0;
    switch (k) {
      case 0:
        break;
      case 1:
        flags = ANIM_MOTION_NO_ROOT_TRANSLATION;
        break;
      case 2:
        // Starting at the last frame makes the loop below run once.
        start = last;
        break;
      default:
        FatalError("INTERNAL ERROR: unknown anim box id=%d in AnimationData_i::CalcBoxes", k);
    }
    BoundingBox_t& box = m_aBoxes[k];
    box = BoundingBox_t{};
    // The instance is reused for all three boxes, so the flags are set anew for each, before any
    // pose is taken.
    animation->SetMotionFlags(flags);
    for (int frame = start; frame <= last; ++frame) {
      animation->SetFrame(static_cast<float>(frame));
      skin.m_pSkeleton->ComputeBoneMatrices(animation, matrices);
      // The other matrices are already computed, so this changes only the part of a vertex
      // weighted to bone 0.
      D3DXMatrixIdentity(&matrices[0]);
      for (int v = 1; v < skin.m_iVertexCount; ++v) {
        const AnimSkinVertex_t& vertex = skin.m_pVertices[v];
        const D3DXVECTOR3 position(vertex.m_afPosition[0], vertex.m_afPosition[1], vertex.m_afPosition[2]);
        D3DXVECTOR3 skinned(0.0f, 0.0f, 0.0f);
        for (int j = 0; j < 4; ++j) {
          // Indices past the skeleton name no matrix.
          if (vertex.m_auBones[j] >= static_cast<uint32_t>(bones)) continue;
          D3DXVECTOR4 moved;
          D3DXVec3Transform(&moved, &position, &matrices[vertex.m_auBones[j]]);
          skinned.x += vertex.m_afWeights[j] * moved.x;
          skinned.y += vertex.m_afWeights[j] * moved.y;
          skinned.z += vertex.m_afWeights[j] * moved.z;
        }
        BoxAddPoint(&box, skinned.x, skinned.y, skinned.z);
      }
    }
  }
  // The weights run to 255.
  for (BoundingBox_t& box : m_aBoxes) {
    // One division at the end suffices, since a positive scale keeps minimum and maximum: weights
    // 155 and 100 on x = 2 sum to 510, which becomes 2.
    box.min /= 255.0f;
    box.max /= 255.0f;
  }
  animation->Destroy();
  MemFree(matrices);
}
