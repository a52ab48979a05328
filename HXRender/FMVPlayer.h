// FMVPlayer.h -- full-screen movies: a video texture over the whole screen, with subtitles.
//
// ScenePlayFMV plays one movie at a time: the movie is an ordinary video texture drawn as one
// rectangle that keeps its aspect inside a black screen, with optional subtitles from a
// semicolon-separated table whose rows name the frames they show on. While it plays its frame
// callback sits at the front of the frame callback list and begins, draws and presents a frame
// of its own; the movie pauses while the application is inactive. It ends by itself at its last
// frame, or early when the caller's keep-playing test says no once the minimum time has run
// down; warning message boxes stay off meanwhile. Main thread only.
#pragma once
#include <cstdint>

class RenderVideoTexture_c;

using FMVKeepPlaying_t = bool (*)();
using FMVEndNotify_t = void (*)();

// Starts the movie; false when it cannot be loaded as a video texture, or while another movie
// plays (nothing changes then).
bool ScenePlayFMV(const char* movie, const char* subtitles, FMVKeepPlaying_t keepPlaying, float minimumTime,
                  FMVEndNotify_t onEnd);
// The activation listener: pauses the movie while the application is inactive.
void FMVSetActive(bool active);
// The frame callback while a movie plays.
void FMVRenderFrame();
// False when this frame's key events release Escape or a mouse button is down.
bool FMVNoSkipKey();

// Lets a movie that still plays go without its end notice (the render layer's shutdown, which
// frees every render object: no frame or activation callback may reach the movie afterwards).
void FMVAbandon();
// For tests: the next movie routes the movie sound to the sound library's output again.
void FMVForgetSoundRouting();
// The movie playing, or null.
RenderVideoTexture_c* FMVGetMovie();
// The half extents of the movie's rectangle in clip space for the movie's and the screen's
// width-to-height ratios.
void FMVMovieExtents(float movieAspect, float screenAspect, float* x, float* y);
