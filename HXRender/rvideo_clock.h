// rvideo_clock.h -- the render clock the video textures follow, which the render module keeps.
// Entry points: RenderGetTime.
#pragma once

// Seconds as a double: 0 at start, advanced by every update of the render module. Defined by the
// render module (HXWorld).
double RenderGetTime();
