// SavedFormChecks.h -- what the saved forms of the server's casts, projectiles and effects check
// as they read: floats that are numbers, and the world an object names.
#pragma once
#include <cmath>
#include <cstdint>

#include "core/Serialize.h"
#include "core/Serializer.h"
#include "objects/ServerWorld.h"

// Whether each of the count values is a finite number.
inline bool SavedFloatsFinite(const float* values, int32_t count) {
  for (int32_t i = 0; i < count; ++i)
    if (!std::isfinite(values[i])) return false;
  return true;
}

// The world an object names in a save: a pointer the stream carried or bound before.
inline bool SavedTransferWorld(Serializeable_c& stream, ServerWorld_c*& world) {
  SerializerTransferPointer(stream, world);
  return !stream.HasError();
}
