// DemoWorld.h -- the demo landscape that the game shows until it loads maps: a level world of
// 8 x 8 tiles of hills made at start, seen from a camera that circles it slowly, drawn every
// frame through the world view. Main thread only.
#pragma once

// Makes the demo world current (its layer textures from the media) and installs the trails'
// camera; nothing without the world module.
void DemoWorldStart();
// One frame of the world view, then the frame's end and the fade's step by dt; false (nothing
// drawn) without the demo world.
bool DemoWorldFrame(double dt);
// The demo world is no longer current.
void DemoWorldStop();
