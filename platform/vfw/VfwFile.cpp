// VfwFile.cpp -- the AVI file library's start and stop (it keeps no state yet).
#include "platform/vfw/Vfw.h"

void AVIFileInit() {}
void AVIFileExit() {}
