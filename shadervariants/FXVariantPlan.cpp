// FXVariantPlan.cpp -- the entry index of a shader key in a kind's variant table.
#include "shadervariants/FXVariantPlan.h"

int FXVariantIndex(const FXVariantLayout_t& layout, int path, int pass, uint32_t key) {
  if (path < 0 || path >= FX_VARIANT_PATHS || pass < 0) return -1;
  if (layout.iPassStride == 0 ? pass != 0 : (pass + 1) * layout.iPassStride > layout.iPathStride) return -1;
  int index = 0, bit = 0;
  for (int i = 0; i < layout.iFieldCount; ++i) {
    const FXVariantField_t& field = layout.aFields[i];
    index |= static_cast<int>((key >> field.iKeyBit) & ((1u << field.iWidth) - 1u)) << bit;
    bit += field.iWidth;
  }
  return path * layout.iPathStride + pass * layout.iPassStride + index;
}
