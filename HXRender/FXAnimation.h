// FXAnimation.h -- the animated-material list: the live materials whose texture coordinates or
// opacity move, walked once per frame by the render module's update.
#pragma once

// Empties the list (FXInit, FXShutdown).
void FXAnimatedListClear();
int FXAnimatedListCount();
