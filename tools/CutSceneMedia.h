// CutSceneMedia.h -- camera tracks (".ct" files) for the demo's cut scene and the tests, written
// key by key.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct CutSceneTrackKey_t {
  float m_afRotation[4];  // quaternion x, y, z, w
  float m_afPosition[3];
  float m_fFov;  // radians; not written in a 1.0 file
};

// The bytes of a track of the version (0x10001 or 0x10000) at the frame rate.
std::string CutSceneTrackBytes(uint32_t version, uint32_t frameRate,
                               const std::vector<CutSceneTrackKey_t>& keys);
// A flight of the key count at the frame rate along a line from the start to the end, looking
// along +z, at 60 degrees.
std::vector<CutSceneTrackKey_t> CutSceneTrackLine(int keys, const float start[3], const float end[3]);
bool CutSceneTrackWrite(const std::string& path, uint32_t frameRate,
                        const std::vector<CutSceneTrackKey_t>& keys);

// The demo's cut-scene media into the media root: "scene/demo_intro.ct" and "scene/demo_door.ct".
bool CutSceneMediaWrite(const std::string& mediaRoot);
