// FXMaterialBlocks.cpp -- the material definition blocks. Materials are not read from blocks yet:
// no block command is registered.
#include "HXRender/FXMaterialBlocks.h"

void FXRegisterParamBlocks() {}
void FXRegisterMaterialBlocks() {}
