// FXAnimation.cpp -- the animated-material list. No material kind animates yet: the list stays empty.
#include "HXRender/FXAnimation.h"

namespace {
int g_iAnimatedCount = 0;
}  // namespace

void FXAnimatedListClear() { g_iAnimatedCount = 0; }
int FXAnimatedListCount() { return g_iAnimatedCount; }
