// CameraTracks.h -- ".ct" camera tracks written through the engine's stream writer (whose version
// word is the file's own), for the demo and the tests, and the fixtures of stored cameras.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "scene/CameraTrack.h"

// Writes a track: version 0x10001 keeps each key's field of view, 0x10000 leaves it out.
bool WriteCameraTrack(const std::string& path, uint32_t version, uint32_t frameRate,
                      const std::vector<CameraTrackKey_t>& keys);
// A key looking along the yaw (radians about y) from the position.
CameraTrackKey_t CameraTrackKeyAt(float x, float y, float z, float yaw, float pitch, float fov);
// The demo's flight: a circle of the radius around the centre at the height, looking in, over the
// seconds at 25 keys a second.
std::vector<CameraTrackKey_t> CameraTrackCircle(float cx, float cz, float radius, float height,
                                                float seconds);

// The stream version of stored cameras.
constexpr uint32_t kCameraStreamVersion = 0x10000;
// The ground function the stored game limits of the fixtures name: flat land at height 2.
float CameraFixtureGround(float x, float z);
// Binds the fixtures' ground function, the one registered object of their streams.
void CameraFixtureRegister();
// Stored cameras, each with a controller of another kind and some with limits, written after the
// registry transfer (with its list) as a count and the owning pointers: the seeds of the camera
// stream reader.
bool WriteCameraFixtures(const std::string& path);
// Stored cameras along a ".ct" track (the demo's flights): a free camera, a look-at camera and a
// turntable at up to eight of its keys, spread over the track, each at its key's position looking
// along its rotation with its field of view; false when the track cannot be read or has no keys.
bool WriteCameraTrackSeed(const std::string& path, const std::string& trackFile);
