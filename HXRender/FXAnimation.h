// FXAnimation.h -- the animated-material list: the live materials whose texture coordinates or
// opacity move, walked once per frame by the render module's update.
//
// SetFlags, copying and destruction keep the list equal to the live materials with flag 0x20 or
// 0x400; it holds no references. It starts with room for 768 materials and grows when more are
// animated. Main thread only.
#pragma once

class FXMaterial_c;

// Empties the list (FXInit, FXShutdown).
void FXAnimatedListClear();
int FXAnimatedListCount();
// The material at place i, or null.
FXMaterial_c* FXAnimatedListGet(int i);
// Appends the material.
void FXAnimatedListAdd(FXMaterial_c* material);
// Takes the material out; the later ones move down one place.
void FXAnimatedListRemove(FXMaterial_c* material);
// Update on every listed material in list order, with the frame time in seconds.
void FXUpdateAnimatedMaterials(float dt);
