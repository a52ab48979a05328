// CharacterGeometry.cpp -- horizontal distance, facing cosine and midpoint of two characters.
#include "ai/CharacterGeometry.h"

#include <cmath>

#include "characters/MoveTargets.h"
#include "characters/NPC.h"

// Measures two characters by the x and z of their positions. The facing cosine is a dot product
// divided by both lengths: with the other 3 away along x and 4 along z, and a facing of (0, 0, 1),
// it is 4 / 5 = 0.8. Both pointers must be non-null, as they are dereferenced at once.
float CharacterFacingCosine(NPC_c* observer, NPC_c* other) {
  const D3DXVECTOR4& a = *observer->GetPosition();
  const D3DXVECTOR4& b = *other->GetPosition();
  const float dx = b.x - a.x, dz = b.z - a.z;
  const float lengthSq = dx * dx + dz * dz;
  // No direction between them: counted as straight ahead, never a division by zero.
  if (!(lengthSq > kFacingSameSpot)) return 1.0f;
  const float length = std::sqrt(lengthSq);
  D3DXVECTOR4 facing;
  observer->GetDirection(&facing);
  // The facing's height counts in its length, so looking up or down lowers the cosine even towards
  // a character straight ahead.
  const float facingLength = std::sqrt(facing.x * facing.x + facing.y * facing.y + facing.z * facing.z);
  if (!(facingLength > 0.0f)) return 1.0f;
  return (dx * facing.x + dz * facing.z) / (length * facingLength);
}

float CharacterHorizontalDistance(NPC_c* a, NPC_c* b) {
  const D3DXVECTOR4& pa = *a->GetPosition();
  const D3DXVECTOR4& pb = *b->GetPosition();
  const float dx = pb.x - pa.x, dz = pb.z - pa.z;
  return std::sqrt(dx * dx + dz * dz);
}

D3DXVECTOR4 CharacterMidpoint(NPC_c* a, NPC_c* b) {
  const D3DXVECTOR4& pa = *a->GetPosition();
  const D3DXVECTOR4& pb = *b->GetPosition();
  return D3DXVECTOR4((pa.x + pb.x) * 0.5f, 0.0f, (pa.z + pb.z) * 0.5f, 1.0f);
}
