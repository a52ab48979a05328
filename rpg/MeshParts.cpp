// MeshParts.cpp -- the body-part list of meshparts.rpg.
#include "rpg/MeshParts.h"

#include <cctype>

#include "core/CsvReader.h"
#include "core/PointerArray.h"

namespace {
// Order matters: a part's position is its index. A pointer from MeshPartAt must not be kept past
// the next load or free.
GrowArray_T<MeshPart_t, 16> g_Parts;

bool SameIgnoringCase(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b)))
      return false;
  // True only when both names ended together: "arm" against "arms" stops at the terminator and the
  // s, which differ.
  return *a == *b;
}
}  // namespace

bool MeshPartsLoad(const char* fileName) {
  g_Parts.Free();
  CsvReader_c reader;
  if (!fileName || !reader.Open(fileName)) return false;
  reader.Rewind();
  char key[256];
  while (reader.NextRow(key, sizeof(key))) {
    int32_t bodyPart = 0;
    // Skipped rows take no index: with bodypart values 5, 0 and 7, the first and third rows become
    // parts 0 and 1. The value itself is not kept.
    if (!reader.GetInt("bodypart", &bodyPart) || bodyPart == 0 || MeshPartIndex(key) >= 0) continue;
    MeshPart_t part{String256_c(key), 0};
    reader.GetInt("magicslot", &part.m_iMagicSlot);
    g_Parts.Push(part);
  }
  return true;
}

int32_t MeshPartIndex(const char* name) {
  if (!name) return -1;
  for (int32_t i = 0; i < g_Parts.Count(); ++i)
    if (SameIgnoringCase(g_Parts[i].m_szName.Get(), name)) return i;
  return -1;
}

const MeshPart_t* MeshPartAt(int32_t index) {
  return index >= 0 && index < g_Parts.Count() ? &g_Parts[index] : nullptr;
}

int32_t MeshPartCount() { return g_Parts.Count(); }

void MeshPartsFree() { g_Parts.Free(); }
