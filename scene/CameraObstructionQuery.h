// CameraObstructionQuery.h -- the player camera's obstruction query: whether something of the
// current collision world stands between the camera and the character it follows.
#pragma once
#include <cstdint>

class Camera_c;

// The user data is the followed character (a scene object). A sphere of radius 0.25 is swept
// from the camera's eye towards the point 1 above the character's position, stopping one unit
// short of it, through every collision class but "actor"; true when it hits something other than
// the character (false when the eye is within one unit of the point). The
// direction is never written, so the player camera does not turn. False without a character,
// a camera or a collision world.
bool CameraObstructionQuery(void* character, Camera_c* camera, int32_t* direction);
