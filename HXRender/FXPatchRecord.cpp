// FXPatchRecord.cpp -- material patch records, their array and the blend modes they give.
#include "HXRender/FXPatchRecord.h"

#include <cstring>
#include <new>

#include "HXRender/FXMaterialAnim.h"
#include "core/Memory.h"

namespace {
MaterialPatchArray_t g_PatchArray;

void SetColour(float* colour, float r, float g, float b, float a) {
  colour[0] = r;
  colour[1] = g;
  colour[2] = b;
  colour[3] = a;
}
}  // namespace

FXPatchRecord_t::FXPatchRecord_t() {
  // Every byte starts at zero, so records moved as raw memory compare equal field for field.
  std::memset(static_cast<void*>(this), 0, sizeof(*this));
  SetColour(m_cLuminosity, 0.0f, 0.0f, 0.0f, 0.0f);
  SetColour(m_cDiffuse, 1.0f, 1.0f, 1.0f, 1.0f);
  SetColour(m_cSpecular, 1.0f, 1.0f, 1.0f, 1.0f);
  SetColour(m_cEnv, 1.0f, 1.0f, 1.0f, 1.0f);
  FXTexGenInit(&m_tgDiffuse);
  FXTexGenInit(&m_tgExtra);
  m_fShadowTransp = 1.0f;
  m_uAlphaCut = 128;
  m_uSrcBlend = 2;
  m_uDestBlend = 2;
  m_fTranspMax = 1.0f;
  m_fTranspNoise = 0.2f;
  m_fTranspPeriodMin = 1.0f;
  m_fTranspPeriodMax = 2.0f;
}

void MaterialPatchArray_t::Reserve(int32_t n) {
  if (n <= m_iCapacity) return;
  // A block past 32 bits of bytes is the request the allocator refuses as fatal: it is never
  // made smaller than the records it must hold.
  uint64_t bytes = static_cast<uint64_t>(n) * sizeof(FXPatchRecord_t);
  if (bytes > 0xFFFFFFFFu) MemAllocFailed(0xFFFFFFFFu);
  auto* block = static_cast<FXPatchRecord_t*>(MemAlloc(static_cast<size_t>(bytes)));
  for (int32_t i = 0; i < n; ++i) new (&block[i]) FXPatchRecord_t();
  if (m_pRecords) {
    // The counted records, and never more than the old block holds.
    int32_t kept = m_iCount < m_iCapacity ? m_iCount : m_iCapacity;
    if (kept > 0) std::memcpy(static_cast<void*>(block), m_pRecords, sizeof(FXPatchRecord_t) * kept);
    MemFree(m_pRecords);
  }
  m_pRecords = block;
  m_iCapacity = n;
}

void MaterialPatchArray_t::ReserveFor(int32_t n) {
  if (n <= m_iCapacity) return;
  int64_t capacity = m_iCapacity > 0 ? m_iCapacity : 32;
  while (capacity < n) capacity *= 2;
  Reserve(capacity > INT32_MAX ? INT32_MAX : static_cast<int32_t>(capacity));
}

void MaterialPatchArray_t::Free() {
  MemFree(m_pRecords);
  m_pRecords = nullptr;
  m_iCapacity = 0;
  m_iCount = 0;
}

FXPatchRecord_t* MaterialPatchArray_t::Current() {
  if (m_iCount <= 0 || m_iCount > m_iCapacity || !m_pRecords) return nullptr;
  return &m_pRecords[m_iCount - 1];
}

MaterialPatchArray_t& FXGetPatchArray() { return g_PatchArray; }

int FXBlendModeFromRecord(const FXPatchRecord_t& record) {
  struct Row_t {
    uint32_t op, src, dst;
    int mode;
  };
  static constexpr Row_t kRows[] = {{1, 2, 2, 1}, {1, 5, 2, 2}, {1, 5, 6, 3}, {1, 3, 2, 2},
                                    {1, 5, 4, 2}, {1, 2, 5, 1}, {3, 5, 2, 5}, {3, 2, 2, 4}};
  for (const Row_t& row : kRows)
    if (record.m_uBlendOp == row.op && record.m_uSrcBlend == row.src && record.m_uDestBlend == row.dst)
      return row.mode;
  return 0;
}
