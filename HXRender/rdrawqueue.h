// rdrawqueue.h -- the draw queue: the visible fragments of mesh instances collected during a
// scene pass, sorted and drawn with the fewest material and mesh changes.
//
// Design: one global queue with five fixed-capacity lists; nothing is allocated while a frame is
// drawn. Each visible fragment of an added instance becomes one draw item. Opaque fragments go to
// the opaque list, sorted by a 64-bit state key (texture, then kind, shader key and mesh), so an
// instance stays bound across its consecutive items; fragments that need blending go to the
// blend list, grouped per instance, the groups drawn from the farthest to the nearest; fragments
// that glow or carry a highlight colour are copied into the glow list, which the world renderer
// draws into the glow buffer. A shadow pass and a depth pass reuse the opaque list with the
// shared override materials of mesh drawing. Every sort is an unstable quicksort on an explicit
// stack whose depth is bounded by the logarithm of the list's length. Each list is sorted at most
// once between two clears. Main thread only.
//
// A pass: DrawQueueBegin; optionally DrawQueueSetCullVolume (and in a shadow pass
// DrawQueueSetDepthOnly); DrawQueueAddMeshInstance for every instance; MeshDrawBegin,
// DrawQueueFlushFirstList, MeshDrawEnd; for the main pass later the glow list into the glow
// buffer and the blend lists; DrawQueueClear.
#pragma once
#include <cstdint>

#include "collision/ViewFrustum.h"

class RenderMeshInstance_c;
class FXMaterial_c;
struct MeshFragment_t;
struct D3DXMATRIX;

constexpr int DRAWQUEUE_OPAQUE_MAX = 8192;
constexpr int DRAWQUEUE_BLEND_MAX = 2048;
constexpr int DRAWQUEUE_GLOW_MAX = 2048;

// Draw modes, in byte 3 of the draw-mode word; for modes 1-3 bytes 2, 1, 0 are the red, green and
// blue of the flat colour.
enum DrawMode_e {
  DRAW_MODE_NORMAL = 0,
  DRAW_MODE_HIGHLIGHT = 1,   // also drawn in the glow list in the flat colour
  DRAW_MODE_SOLID = 2,       // drawn in the flat colour instead of its material
  DRAW_MODE_SILHOUETTE = 3,  // drawn in the flat colour where it lies behind other geometry
};
// In the blend list byte 0 is the item's blending layer, this one for faded items.
constexpr uint32_t DRAW_LAYER_FADED = 4;

struct DrawItem_t {
  // Bits 0-10 the mesh id, 11-23 the shader key, 24-27 the material kind (0 in a shadow pass).
  uint32_t m_uSort;
  // Bits 0-10 the id of the material's main texture.
  uint32_t m_uTexture;
  RenderMeshInstance_c* m_pInstance;
  const MeshFragment_t* m_pFragment;
  FXMaterial_c* m_pMaterial;
  uint32_t m_uMode;

  // The sort key of the opaque and glow lists: the texture word above the sort word.
  uint64_t Key() const { return static_cast<uint64_t>(m_uTexture) << 32 | m_uSort; }
  uint32_t ShaderKey() const { return (m_uSort >> 11) & 0x1FFF; }
  uint32_t Mode() const { return m_uMode >> 24; }
  uint32_t Alpha() const { return (m_uMode >> 8) & 0xFF; }
  uint32_t Layer() const { return m_uMode & 0xFF; }
};

struct BlendGroup_t {
  RenderMeshInstance_c* m_pInstance;
  float m_fDistance;   // squared distance from the camera, or the caller's distance
  int32_t m_iFirst;    // the group's first item in the blend list
  int32_t m_iFaded;    // items of opaque materials faded by the instance or its mesh part
  int32_t m_iBlended;  // items whose material blends by itself
};

struct BlendSortEntry_t {
  DrawItem_t* m_pItem;
  float m_fDistance;  // squared distance from the camera to the fragment's centre
};

// Empties all lists, clears the sorted flags and culling, stores the shadow-pass flag.
void DrawQueueBegin(bool shadowPass);
// Culling against the frustum from now on (and the sphere: centre floats 0-2, radius float 4, of
// eight). Returns the queue's copy of the frustum.
const ViewFrustum_t& DrawQueueSetCullVolume(const ViewFrustum_t& frustum, bool sphereTest,
                                            const float* sphere);
// Only matters in a shadow pass: the depth variant with the depth material.
void DrawQueueSetDepthOnly(bool on);
// Adds the visible fragments of the instance. A distance of 0 lets the queue compute it.
void DrawQueueAddMeshInstance(RenderMeshInstance_c* instance, uint32_t drawMode, int32_t distance);
void DrawQueueFlushFirstList();
void DrawQueueFlushOtherLists(bool sortPerItem);
void DrawQueueFlushGlowList();
// Empties all lists and clears the sorted flags and culling; the shadow-pass flag stays.
void DrawQueueClear();
// Empties the opaque list and clears its sorted flag.
void DrawQueueClearFirstList();

// True when the box is empty or all eight corners, transformed by the matrix, lie behind one and
// the same plane of the frustum.
bool BoxOutsideViewVolume(const float* boxMin, const float* boxMax, const ViewFrustum_t& frustum,
                          const D3DXMATRIX& matrix);
// True when the sphere (its centre moved into the box's space by the inverse matrix) misses the box.
bool BoxOutsideSphere(const float* boxMin, const float* boxMax, const float* sphere,
                      const D3DXMATRIX& inverse);

// ---- What the queue holds (tests, benchmarks and the drawing code's own checks) ------------------
enum DrawQueueList_e { DRAWQUEUE_OPAQUE, DRAWQUEUE_BLEND, DRAWQUEUE_GLOW };
// A flush that sorts the opaque or glow list moves its items: ask again after one.
const DrawItem_t* DrawQueueGetItems(DrawQueueList_e list, int* count);
const BlendGroup_t* DrawQueueGetBlendGroups(int* count);
const BlendSortEntry_t* DrawQueueGetBlendSortList(int* count);
// Off: the flushes draw the lists in the order they were filled (the baseline of the sort's
// benchmark). On by default.
void DrawQueueSetSorting(bool on);

// The queue's unstable quicksort, for its lists and their tests: largest first by `Greater`.
// Explicit stack, middle pivot, two-sided partitioning; the larger part is kept for later and the
// smaller sorted first, so the stack never holds more than log2(count) entries. While the unscanned
// middle is long, each side is scanned a block at a time: the places of its items that stand on
// the wrong side are collected without a branch, and swapped in pairs with the other side's, so
// the scans mispredict no branch per item; the rest goes one item at a time.
template <class Item_t, class Greater_t>
void DrawQueueSort(Item_t* items, int count, Greater_t greater) {
  constexpr int kBlock = 64;
  struct Range_t {
    int first, last;
  };
  Range_t stack[64];
  int depth = 0;
  int first = 0;
  int last = count - 1;
  for (;;) {
    while (first < last) {
      const Item_t pivot = items[first + (last - first) / 2];
      // [first, i) holds no item below the pivot, (j, last] none above it.
      int i = first;
      int j = last;
      uint8_t left[kBlock], right[kBlock];
      int leftCount = 0, rightCount = 0, leftStart = 0, rightStart = 0;
      while (j - i + 1 > 2 * kBlock) {
        if (leftCount == 0) {
          leftStart = 0;
          for (int k = 0; k < kBlock; ++k) {
            left[leftCount] = static_cast<uint8_t>(k);
            leftCount += !greater(items[i + k], pivot);
          }
        }
        if (rightCount == 0) {
          rightStart = 0;
          for (int k = 0; k < kBlock; ++k) {
            right[rightCount] = static_cast<uint8_t>(k);
            rightCount += !greater(pivot, items[j - k]);
          }
        }
        const int pairs = leftCount < rightCount ? leftCount : rightCount;
        for (int k = 0; k < pairs; ++k) {
          Item_t& a = items[i + left[leftStart + k]];
          Item_t& b = items[j - right[rightStart + k]];
          Item_t swap = a;
          a = b;
          b = swap;
        }
        leftCount -= pairs;
        rightCount -= pairs;
        leftStart += pairs;
        rightStart += pairs;
        if (leftCount == 0) i += kBlock;
        if (rightCount == 0) j -= kBlock;
      }
      for (;;) {
        while (i <= j && greater(items[i], pivot)) ++i;
        while (i <= j && greater(pivot, items[j])) --j;
        if (i >= j) break;
        Item_t swap = items[i];
        items[i] = items[j];
        items[j] = swap;
        ++i;
        --j;
      }
      // With i == j the item there equals the pivot and is in its place.
      const int leftLast = i - 1;
      const int rightFirst = i == j ? i + 1 : j + 1;
      if (leftLast - first < last - rightFirst) {
        if (rightFirst < last) stack[depth++] = {rightFirst, last};
        last = leftLast;
      } else {
        if (first < leftLast) stack[depth++] = {first, leftLast};
        first = rightFirst;
      }
    }
    if (depth == 0) return;
    --depth;
    first = stack[depth].first;
    last = stack[depth].last;
  }
}
