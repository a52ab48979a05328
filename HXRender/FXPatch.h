// FXPatch.h -- the material patch commands ("patch_mat_" console commands of the patch files).
#pragma once

// Creates and registers the patch commands; run by FXInit.
void FXRegisterPatchCommands();
