// PlayerCamera.h -- the "playercamera" that shows the party: made on demand with its spectator
// controller, pointed at a member, its yaw aligned after a map change, and the view test its
// controllers are handed.
//
// The camera belongs to the camera registry once made (until the registry is cleared); each
// operation holds it with a lock while it works on it. Main thread only.
#pragma once
#include <cstdint>

class Camera_c;
class NPC_c;

// The registry's name of the player camera.
inline constexpr const char* kPlayerCameraName = "playercamera";

// Makes the player camera when none exists: looking along (0, -1, -1) at the world's centre,
// "cl_camera_fov" degrees wide, clipped at 0.6 and 70, driven by a spectator controller at
// "cl_camera_dist_max" (rate 16, no yaw speed), registered and cut to.
void EnsurePlayerCamera();
// Points the camera's controller at the character, or at the member with the focus for null;
// nothing for null while no member has the focus (no camera is made then).
void PlayerCameraFocus(NPC_c* character);
// The network id of the character the camera's controller follows; -1 without the camera.
uint32_t PlayerCameraFollowedId();
// Turns the controller's yaw (current and target, its rate stopped) so that the camera looks the
// way the character it follows faces, from behind it: asin of the facing's x, pi less that when
// its z is negative. Nothing without the camera, a followed character or a facing of no length.
void PlayerCameraResetYaw();
// Turns the controller's yaw (current and target, its rate stopped) towards the world's centre
// from the eye: asin of the direction's x, pi less that when its z is negative. A direction of
// no length keeps the yaw.
void PlayerCameraAlign();
// Whether something stands between the camera and the walker (the object): a sphere of radius
// 0.25 swept from the eye towards 1 above the walker, one unit short, every collision class but
// "actor" taking part, meets an object other than the walker. False for anything but a walker.
// The controllers' obstruction query; it gives no direction to turn to.
bool CameraViewBlocked(void* object, Camera_c* camera, int32_t* direction);
