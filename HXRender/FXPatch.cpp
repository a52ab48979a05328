// FXPatch.cpp -- the material patch commands. The patch files are not read yet: no command is
// registered.
#include "HXRender/FXPatch.h"

void FXRegisterPatchCommands() {}
