// AnimationCache.h -- what the raw and packed data caches share: their key and their removal.
//
// Each cache maps a file's bare lower-case name to its live data object and holds no reference;
// the key text lives in the data object, which leaves its cache when it is destroyed.
#pragma once
#include "core/HashTable.h"
#include "core/String.h"
#include "scene/Animation.h"

// The cache key of an animation name: lower case, without folders.
String256_c& AnimationCacheName(const char* name, String256_c& out);

// Removes the data's entry, when the entry under its name holds this very data object.
template <int N, typename Value_t>
void AnimationCacheRemove(StringHash_T<N, Value_t>& cache, const AnimationData_i* data) {
  if (!data->GetName()[0]) return;
  auto* entry = cache.Find(data->GetName());
  if (entry && entry->m_pValue == data) cache.Remove(entry);
}
