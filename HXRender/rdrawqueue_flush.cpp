// rdrawqueue_flush.cpp -- sorting and drawing the draw queue's lists: the opaque list (also for
// the shadow and depth passes), the blend groups from far to near, the glow list.
#include <emmintrin.h>

#include <cstring>

#include "HXRender/FXGlobals.h"
#include "HXRender/FXMaterial.h"
#include "HXRender/RenderMesh.h"
#include "HXRender/rdrawqueue.h"
#include "HXRender/rdrawqueue_local.h"
#include "HXRender/rmeshdraw.h"
#include "HXRender/rmode_states.h"
#include "HXRender/rmode_textures.h"
#include "core/ModuleQrnConfig.h"

namespace {

// The opaque and glow lists are sorted by their items' keys, largest first: 39 bits, the texture id
// above the 28-bit sort word. A comparison sort of a full list mispredicts a branch at every other
// comparison; a radix sort of the keys (each above its item's place in the list) takes 11 bits a
// pass from the lowest and skips the passes whose digit no two keys differ in (usually most of the
// shader key and kind), then the items are copied in that order, those of one key by material.
constexpr int kPlaceBits = 13;
constexpr int kDigitBits = 11;
constexpr int kDigits = 4;
constexpr uint32_t kDigitMask = (1u << kDigitBits) - 1;
static_assert(DRAWQUEUE_OPAQUE_MAX <= 1 << kPlaceBits && DRAWQUEUE_GLOW_MAX <= 1 << kPlaceBits);

uint64_t ItemKey(const DrawItem_t& item) {
  return static_cast<uint64_t>(item.m_uTexture & 0x7FF) << 28 | (item.m_uSort & 0x0FFFFFFF);
}

// Items of equal keys may come in any order: those of one material are put together, so a
// material binds its constants and textures once for all of them. Runs of one key (told by the
// sorted entries) are short; a long one is sorted by the queue's sort.
void GroupByMaterial(DrawItem_t* items, const uint64_t* entries, int count) {
  auto materialGreater = [](const DrawItem_t& a, const DrawItem_t& b) {
    return reinterpret_cast<uintptr_t>(a.m_pMaterial) > reinterpret_cast<uintptr_t>(b.m_pMaterial);
  };
  for (int first = 0; first < count;) {
    const uint64_t key = entries[first] >> kPlaceBits;
    int end = first + 1;
    bool mixed = false;
    for (; end < count && entries[end] >> kPlaceBits == key; ++end)
      mixed |= items[end].m_pMaterial != items[first].m_pMaterial;
    if (mixed && end - first > 16) {
      DrawQueueSort(items + first, end - first, materialGreater);
    } else if (mixed) {
      for (int i = first + 1; i < end; ++i) {
        const DrawItem_t item = items[i];
        int j = i;
        for (; j > first && materialGreater(item, items[j - 1]); --j) items[j] = items[j - 1];
        items[j] = item;
      }
    }
    first = end;
  }
}

// Writes the items into `ordered` in their order.
void SortItemsByKey(const DrawItem_t* items, DrawItem_t* ordered, int count) {
  static uint64_t entries[2][DRAWQUEUE_OPAQUE_MAX];
  static uint32_t counts[kDigits][1 << kDigitBits];
  std::memset(counts, 0, sizeof(counts));
  const uint64_t firstKey = ItemKey(items[0]);
  uint64_t differ = 0;
  for (int i = 0; i < count; ++i) {
    const uint64_t key = ItemKey(items[i]);
    entries[0][i] = key << kPlaceBits | static_cast<uint64_t>(i);
    differ |= key ^ firstKey;
    for (int d = 0; d < kDigits; ++d) ++counts[d][(key >> (d * kDigitBits)) & kDigitMask];
  }
  int from = 0;
  for (int d = 0; d < kDigits; ++d) {
    if (((differ >> (d * kDigitBits)) & kDigitMask) == 0) continue;
    // Largest digit first; each pass keeps the order of the last among equal digits.
    uint32_t* slots = counts[d];
    uint32_t next = 0;
    for (int v = static_cast<int>(kDigitMask); v >= 0; --v) {
      const uint32_t n = slots[v];
      slots[v] = next;
      next += n;
    }
    const int shift = kPlaceBits + d * kDigitBits;
    const uint64_t* in = entries[from];
    uint64_t* out = entries[from ^ 1];
    for (int i = 0; i < count; ++i) out[slots[(in[i] >> shift) & kDigitMask]++] = in[i];
    from ^= 1;
  }
  constexpr uint64_t kPlaceMask = (uint64_t{1} << kPlaceBits) - 1;
  const uint64_t* sorted = entries[from];
  for (int i = 0; i < count; ++i) ordered[i] = items[sorted[i] & kPlaceMask];
  GroupByMaterial(ordered, sorted, count);
}

// Sorts a list of two arrays (the second `capacity` items after the first) into the one it is not
// in, which becomes the list.
void SortByKey(DrawItem_t** list, DrawItem_t* arrays, int capacity, int count, bool* sorted) {
  if (*sorted) return;
  *sorted = true;
  if (!g_DrawQueue.m_bSorting || count < 2) return;
  DrawItem_t* other = *list == arrays ? arrays + capacity : arrays;
  SortItemsByKey(*list, other, count);
  *list = other;
}

FXApplyParams_t ItemParams(const RenderMeshInstance_c* instance, uint32_t alpha) {
  FXApplyParams_t params = {};
  MeshInstanceColourFactors(instance, params.m_vColor);
  params.m_iAlpha = alpha;
  return params;
}

FXApplyParams_t PlainParams() {
  FXApplyParams_t params = {};
  for (float& c : params.m_vColor) c = 1.0f;
  params.m_iAlpha = 255;
  return params;
}

RenderTextureObject_c* MainTexture(FXMaterial_c* material) {
  FXMap_t* main = material->GetMainTexture();
  return main ? main->m_pTexture : nullptr;
}

// Sorted items visit their instances, meshes and materials in no memory order: what the items a
// few places ahead will read is fetched while this one draws, every cache line of it (an instance
// spans four). Inlined by force: a function that only prefetches has no effect the compiler must
// keep, and a call of it is dropped.
template <class Object_t>
[[gnu::always_inline]] inline void PrefetchWhole(const Object_t* object) {
  const char* bytes = reinterpret_cast<const char*>(object);
  for (size_t offset = 0; offset < sizeof(Object_t); offset += 64) __builtin_prefetch(bytes + offset);
  __builtin_prefetch(bytes + sizeof(Object_t) - 1);
}

[[gnu::always_inline]] inline void PrefetchAhead(const DrawItem_t* items, int count, int i) {
  if (i + 8 < count) {
    PrefetchWhole(items[i + 8].m_pInstance);
    PrefetchWhole(items[i + 8].m_pFragment);
  }
  if (i + 4 < count) {
    PrefetchWhole(items[i + 4].m_pInstance->m_pMesh);
    PrefetchWhole(items[i + 4].m_pInstance->m_pMatrices);
  }
}

// The instance bound for the items that follow; binding the same one again costs nothing.
class Binding_c {
 public:
  explicit Binding_c(bool shadowPass) : m_bShadowPass(shadowPass) {}
  void Bind(RenderMeshInstance_c* instance) {
    if (instance == m_pInstance) return;
    m_pInstance = instance;
    MeshBindInstance(instance, m_bShadowPass);
  }
  void End() { m_pInstance = nullptr; }

 private:
  bool m_bShadowPass;
  RenderMeshInstance_c* m_pInstance = nullptr;
};

// The material pass applied last, in full. An item that follows with the same material, pass, key
// and alpha finds the device as that Apply left it (binding an instance and drawing change only
// buffers and the object, light and bone registers): only its own object constants are set, and
// not even those when its parameters are the same as well.
class AppliedPass_c {
 public:
  bool Apply(FXMaterial_c* material, int pass, uint32_t key, const FXApplyParams_t& params) {
    if (material == m_pMaterial && pass == m_iPass && key == m_uKey && params.m_iAlpha == m_Params.m_iAlpha) {
      if (!SameBits(params, m_Params)) {
        material->SetObjectConstants(pass, params);
        m_Params = params;
      }
      return true;
    }
    m_pMaterial = nullptr;
    if (!material->Apply(pass, key, params)) return false;
    m_pMaterial = material;
    m_iPass = pass;
    m_uKey = key;
    m_Params = params;
    return true;
  }
  // Something else set states, shaders, textures or constants.
  void Forget() { m_pMaterial = nullptr; }
  // The material's pass count on the shading path, asked once for a run of its items.
  int PassCount(FXMaterial_c* material) {
    if (material != m_pCounted) {
      m_pCounted = material;
      m_iPassCount = material->GetPassCount();
    }
    return m_iPassCount;
  }

 private:
  // Bit for bit, 16 bytes at a time, as the fields were stored.
  static bool SameBits(const FXApplyParams_t& a, const FXApplyParams_t& b) {
    static_assert(sizeof(a.m_vCenter) == 16 && sizeof(a.m_vColor) == 16 && sizeof(a.m_afExtra) == 64);
    auto differ = [](const float* x, const float* y) {
      return _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(x)),
                           _mm_loadu_si128(reinterpret_cast<const __m128i*>(y)));
    };
    __m128i any = _mm_or_si128(differ(a.m_vCenter, b.m_vCenter), differ(a.m_vColor, b.m_vColor));
    for (int i = 0; i < 16; i += 4) any = _mm_or_si128(any, differ(a.m_afExtra + i, b.m_afExtra + i));
    return a.m_iAlpha == b.m_iAlpha && _mm_movemask_epi8(_mm_cmpeq_epi8(any, _mm_setzero_si128())) == 0xFFFF;
  }

  FXMaterial_c* m_pMaterial = nullptr;
  FXMaterial_c* m_pCounted = nullptr;
  int m_iPassCount = 0;
  int m_iPass = 0;
  uint32_t m_uKey = 0;
  FXApplyParams_t m_Params = {};
};

// The flat-colour override: the item material's main texture, cut-out and two-sidedness, the
// colour of bytes 2, 1, 0 of the mode word; false when it has no shader.
bool ApplySolid(const DrawItem_t& item, uint32_t modeWord) {
  FXMaterial_c* solid = MeshDrawGetMaterial(MESHDRAW_SOLID);
  if (!solid) return false;
  FXMaterial_c* material = item.m_pMaterial;
  solid->SetTextureAt(0, MainTexture(material));
  solid->m_iAlphaCut = material->m_iAlphaCut;
  solid->SetFlags((solid->GetFlags() & ~FX_FLAG_TWO_SIDED) | (material->GetFlags() & FX_FLAG_TWO_SIDED));
  const float colour[4] = {static_cast<float>((modeWord >> 16) & 0xFF) / 255.0f,
                           static_cast<float>((modeWord >> 8) & 0xFF) / 255.0f,
                           static_cast<float>(modeWord & 0xFF) / 255.0f, 1.0f};
  solid->SetColor("cColor", colour);
  return solid->Apply(0, item.ShaderKey(), PlainParams());
}

void DrawItemPasses(const DrawItem_t& item, const FXApplyParams_t& params, AppliedPass_c* applied = nullptr) {
  const int passes = applied ? applied->PassCount(item.m_pMaterial) : item.m_pMaterial->GetPassCount();
  for (int pass = 0; pass < passes; ++pass) {
    const bool ready = applied ? applied->Apply(item.m_pMaterial, pass, item.ShaderKey(), params)
                               : item.m_pMaterial->Apply(pass, item.ShaderKey(), params);
    if (ready) MeshDrawFragment(item.m_pInstance, *item.m_pFragment);
  }
}

void FlushShadowPass() {
  DrawQueue_t& q = g_DrawQueue;
  int filter = g_EngineSettings.m_iRFilter;
  g_EngineSettings.m_iRFilter = 0;
  FXMaterial_c* override = MeshDrawGetMaterial(q.m_bDepthOnly ? MESHDRAW_DEPTH : MESHDRAW_SHADOW);
  Binding_c binding(true);
  const FXApplyParams_t params = PlainParams();
  for (int i = 0; override && i < q.m_iOpaqueCount; ++i) {
    const DrawItem_t& item = q.m_aOpaque[i];
    FXMaterial_c* material = item.m_pMaterial;
    if (q.m_bDepthOnly && (item.m_pInstance->GetOpacity() != 255 || material->m_iBlend != 0)) continue;
    binding.Bind(item.m_pInstance);
    RenderTextureObject_c* texture = MainTexture(material);
    override->SetTextureAt(0, texture);
    override->m_iAlphaCut = material->m_iAlphaCut;
    uint32_t key = (item.ShaderKey() & ~8u) | (texture && texture->HasAlpha() ? 8u : 0u);
    if (!override->Apply(0, key, params)) continue;
    if (q.m_bDepthOnly)
      RenderSetRenderState(D3DRS_CULLMODE,
                           (material->GetFlags() & FX_FLAG_TWO_SIDED) ? D3DCULL_NONE : D3DCULL_CW);
    MeshDrawFragment(item.m_pInstance, *item.m_pFragment);
  }
  binding.End();
  g_EngineSettings.m_iRFilter = filter;
}

}  // namespace

void DrawQueueFlushFirstList() {
  DrawQueue_t& q = g_DrawQueue;
  SortByKey(&q.m_aOpaque, q.m_aOpaqueArrays[0], DRAWQUEUE_OPAQUE_MAX, q.m_iOpaqueCount, &q.m_bOpaqueSorted);
  FXSetGlobalConstants();
  FXBeginDraw(q.m_bShadowPass && !q.m_bDepthOnly);
  if (q.m_bShadowPass) {
    FlushShadowPass();
    return;
  }
  Binding_c binding(false);
  AppliedPass_c applied;
  // One parameter block for every item: only the colour changes from one to the next.
  FXApplyParams_t params = {};
  params.m_iAlpha = 255;
  for (int i = 0; i < q.m_iOpaqueCount; ++i) {
    const DrawItem_t& item = q.m_aOpaque[i];
    PrefetchAhead(q.m_aOpaque, q.m_iOpaqueCount, i);
    binding.Bind(item.m_pInstance);
    if (item.Mode() == DRAW_MODE_SOLID || item.Mode() == DRAW_MODE_SILHOUETTE) applied.Forget();
    switch (item.Mode()) {
      case DRAW_MODE_SOLID:
        if (ApplySolid(item, item.m_uMode)) MeshDrawFragment(item.m_pInstance, *item.m_pFragment);
        break;
      case DRAW_MODE_SILHOUETTE: {
        const FXApplyParams_t params = ItemParams(item.m_pInstance, 255);
        int passes = item.m_pMaterial->GetPassCount();
        for (int pass = 0; pass < passes; ++pass) {
          if (!item.m_pMaterial->Apply(pass, item.ShaderKey(), params)) continue;
          if (!ApplySolid(item, item.m_uMode)) continue;
          RenderSetRenderState(D3DRS_ZWRITEENABLE, FALSE);
          RenderSetRenderState(D3DRS_ZFUNC, D3DCMP_GREATER);
          RenderSetRenderState(D3DRS_FOGENABLE, FALSE);
          MeshDrawFragment(item.m_pInstance, *item.m_pFragment);
        }
        break;
      }
      default:
        MeshInstanceColourFactors(item.m_pInstance, params.m_vColor);
        DrawItemPasses(item, params, &applied);
        break;
    }
  }
  binding.End();
}

void DrawQueueFlushOtherLists(bool sortPerItem) {
  DrawQueue_t& q = g_DrawQueue;
  if (!q.m_bBlendSorted) {
    if (q.m_bSorting) {
      DrawQueueSort(q.m_aGroups, q.m_iGroupCount, [](const BlendGroup_t& a, const BlendGroup_t& b) {
        return a.m_fDistance > b.m_fDistance;
      });
      for (int g = 0; g < q.m_iGroupCount; ++g) {
        const BlendGroup_t& group = q.m_aGroups[g];
        DrawQueueSort(q.m_aBlend + group.m_iFirst, group.m_iFaded + group.m_iBlended,
                      [](const DrawItem_t& a, const DrawItem_t& b) { return a.Layer() < b.Layer(); });
      }
    }
    if (sortPerItem) {
      q.m_iBlendSortCount = 0;
      for (int g = 0; g < q.m_iGroupCount; ++g) {
        const BlendGroup_t& group = q.m_aGroups[g];
        for (int i = 0; i < group.m_iFaded + group.m_iBlended; ++i) {
          DrawItem_t& item = q.m_aBlend[group.m_iFirst + i];
          if (item.Layer() == DRAW_LAYER_FADED) continue;
          BlendSortEntry_t& entry = q.m_aBlendSort[q.m_iBlendSortCount++];
          entry.m_pItem = &item;
          entry.m_fDistance = DrawQueueCameraDistance(
              item.m_pFragment->m_vBoxMin, item.m_pFragment->m_vBoxMax, item.m_pInstance->m_pMatrices[0]);
        }
      }
      if (q.m_bSorting)
        DrawQueueSort(q.m_aBlendSort, q.m_iBlendSortCount,
                      [](const BlendSortEntry_t& a, const BlendSortEntry_t& b) {
                        return a.m_fDistance > b.m_fDistance;
                      });
    }
    q.m_bBlendSorted = true;
  }
  FXSetGlobalConstants();
  FXBeginDraw(false);
  for (int g = 0; g < q.m_iGroupCount; ++g) {
    const BlendGroup_t& group = q.m_aGroups[g];
    MeshBindInstance(group.m_pInstance, false);
    RenderSetRenderState(D3DRS_FOGENABLE, FALSE);
    RenderSetRenderState(D3DRS_COLORWRITEENABLE, 0);
    const DrawItem_t* items = q.m_aBlend + group.m_iFirst;
    const int count = group.m_iFaded + group.m_iBlended;
    // Faded items first fill the depth buffer, then draw their colour where the depth is equal.
    for (int i = 0; i < count; ++i) {
      const DrawItem_t& item = items[i];
      if (item.Layer() != DRAW_LAYER_FADED || !ApplySolid(item, item.Alpha())) continue;
      if (item.Alpha() != 255 && (item.m_pMaterial->GetFlags() & FX_FLAG_TWO_SIDED))
        RenderSetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
      MeshDrawFragment(item.m_pInstance, *item.m_pFragment);
    }
    RenderSetRenderState(D3DRS_COLORWRITEENABLE, 15);
    for (int i = 0; i < count; ++i) {
      const DrawItem_t& item = items[i];
      if (item.Layer() != DRAW_LAYER_FADED) continue;
      const FXApplyParams_t params = ItemParams(item.m_pInstance, item.Alpha());
      int passes = item.m_pMaterial->GetPassCount();
      for (int pass = 0; pass < passes; ++pass) {
        if (!item.m_pMaterial->Apply(pass, item.ShaderKey(), params)) continue;
        RenderSetRenderState(D3DRS_ZWRITEENABLE, FALSE);
        RenderSetRenderState(D3DRS_ZFUNC, D3DCMP_EQUAL);
        MeshDrawFragment(item.m_pInstance, *item.m_pFragment);
      }
    }
    if (!sortPerItem)
      for (int i = 0; i < count; ++i)
        if (items[i].Layer() != DRAW_LAYER_FADED)
          DrawItemPasses(items[i], ItemParams(items[i].m_pInstance, items[i].Alpha()));
  }
  if (sortPerItem) {
    for (int e = 0; e < q.m_iBlendSortCount; ++e) {
      const DrawItem_t& item = *q.m_aBlendSort[e].m_pItem;
      MeshBindInstance(item.m_pInstance, false);
      RenderSetRenderState(D3DRS_FOGENABLE, FALSE);
      DrawItemPasses(item, ItemParams(item.m_pInstance, item.Alpha()));
    }
  }
}

void DrawQueueFlushGlowList() {
  DrawQueue_t& q = g_DrawQueue;
  SortByKey(&q.m_aGlow, q.m_aGlowArrays[0], DRAWQUEUE_GLOW_MAX, q.m_iGlowCount, &q.m_bGlowSorted);
  FXSetGlobalConstants();
  FXBeginDraw(false);
  RenderSetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
  for (int i = 0; i < q.m_iGlowCount; ++i) {
    const DrawItem_t& item = q.m_aGlow[i];
    MeshBindInstance(item.m_pInstance, q.m_bShadowPass);
    if (item.Mode() == DRAW_MODE_HIGHLIGHT) {
      if (!ApplySolid(item, item.m_uMode)) continue;
      RenderSetRenderState(D3DRS_ZFUNC, D3DCMP_EQUAL);
      RenderSetRenderState(D3DRS_ZWRITEENABLE, FALSE);
      RenderSetRenderState(D3DRS_FOGENABLE, FALSE);
      MeshDrawFragment(item.m_pInstance, *item.m_pFragment);
      continue;
    }
    const FXApplyParams_t params = ItemParams(item.m_pInstance, item.Alpha());
    int passes = item.m_pMaterial->GetPassCount();
    for (int pass = 0; pass < passes; ++pass) {
      if (!item.m_pMaterial->Apply(pass, item.ShaderKey(), params)) continue;
      RenderSetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
      RenderSetRenderState(D3DRS_ZWRITEENABLE, FALSE);
      RenderSetRenderState(D3DRS_FOGENABLE, FALSE);
      MeshDrawFragment(item.m_pInstance, *item.m_pFragment);
    }
  }
}
