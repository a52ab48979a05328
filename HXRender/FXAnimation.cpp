// FXAnimation.cpp -- the animated-material list.
#include "HXRender/FXAnimation.h"

#include <cstring>

#include "HXRender/FXMaterial.h"
#include "core/Memory.h"

namespace {

// Keeps a growable array of material pointers, filled at the end and closed up in order on
// removal, and walks it to advance each material's animation. Clearing resets the count but keeps
// the array for reuse.
constexpr int kInitialCapacity = 768;
FXMaterial_c** g_ppAnimated = nullptr;
int g_iAnimatedCount = 0;
int g_iAnimatedCapacity = 0;

}  // namespace

void FXAnimatedListClear() { g_iAnimatedCount = 0; }

int FXAnimatedListCount() { return g_iAnimatedCount; }

FXMaterial_c* FXAnimatedListGet(int i) { return i >= 0 && i < g_iAnimatedCount ? g_ppAnimated[i] : nullptr; }

void FXAnimatedListAdd(FXMaterial_c* material) {
  if (g_iAnimatedCount == g_iAnimatedCapacity) {
    // Room goes 768, 1536, 3072 as the list fills.
    int capacity = g_iAnimatedCapacity ? g_iAnimatedCapacity * 2 : kInitialCapacity;
    g_ppAnimated = static_cast<FXMaterial_c**>(MemRealloc(g_ppAnimated, sizeof(FXMaterial_c*) * capacity));
    g_iAnimatedCapacity = capacity;
  }
  g_ppAnimated[g_iAnimatedCount++] = material;
}

void FXAnimatedListRemove(FXMaterial_c* material) {
  for (int i = 0; i < g_iAnimatedCount; ++i) {
    if (g_ppAnimated[i] != material) continue;
    // Only the first match goes. Source and destination overlap, hence memmove: taking place 1 out
    // of 4 moves two pointers.
    std::memmove(&g_ppAnimated[i], &g_ppAnimated[i + 1], sizeof(FXMaterial_c*) * (g_iAnimatedCount - i - 1));
    --g_iAnimatedCount;
    return;
  }
}

void FXUpdateAnimatedMaterials(float dt) {
  for (int i = 0; i < g_iAnimatedCount; ++i) g_ppAnimated[i]->Update(dt);
}
