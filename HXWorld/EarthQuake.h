// EarthQuake.h -- one global ring-shaped ground wave that travels out from a centre and dies away.
//
// It changes only the picture: the landscape's vertex shader lifts the vertices inside the ring
// (EarthQuakeSetShaderConstants), and the meshes standing there are lifted by their world
// matrices for the duration of the frame's drawing (EarthQuakeApply with 1 after each view's
// visible set, with 0 for every view at the frame's end), so no offset outlives a frame.
// Collision, heights and positions are untouched. Its clock is the game's (GamePipeGetTime), so a
// played-back demo replays it. Process-wide state, main thread only; nothing is saved.
#pragma once
#include "collision/BoundingVolumes.h"
#include "platform/d3dx/D3DXMath.h"

class FXMaterial_c;
struct SceneCameraInfo_t;

struct EarthQuake_t {
  bool m_bActive;
  D3DXVECTOR4 m_vCentre;  // x and z are used
  float m_fK;             // radians of phase per unit of scaled distance
  float m_fAmplitude;
  float m_fPhase;
  float m_fStartTime;  // seconds of the game's clock
  float m_fAmplitude0;
  float m_fSpeed;  // radians per second
  float m_fRate;   // amplitude per second, negative for a dying quake
};

extern EarthQuake_t g_EarthQuake;

// Object flag: the quake's offset is applied to the object's world matrix now.
constexpr uint32_t kEarthQuakeAppliedFlag = 0x80;  // SCENE_OBJECT_DRAW_SWITCH
// Mesh flag: the mesh takes part in the quake.
constexpr uint32_t kEarthQuakeMeshFlag = 0x80;

// Starts (or replaces) the quake at the phase 0 and the game's time now.
void EarthQuakeStart(const D3DXVECTOR4& centre, float amplitude, float k, float speed, float rate);
// Once per frame at its start: the amplitude and phase of the time since the start; the quake
// ends when the amplitude falls below 0.
void EarthQuakeUpdate();
// The bump profile: the eighth-order series of cos x raised by 0.976, flat beyond |x| = pi.
float EarthQuakeBump(float x);
// The height offset at a ground position.
float EarthQuakeOffsetAt(const D3DXVECTOR4& position);
// Whether the ring (where the offset is not 0) meets the box on the ground plane.
bool EarthQuakeTouchesBox(const BoundingBox_t& box);
// While active: adds (apply) or removes the offsets of the quake meshes in the view's visible
// tiles that the ring touches; the applied mark keeps either from happening twice.
void EarthQuakeApply(SceneCameraInfo_t* camera, bool apply);
// While active: "vGeo1", "vGeo2", "vGeo3" of a landscape material, with the centre taken to the
// material's frame by the scale and offset.
void EarthQuakeSetShaderConstants(FXMaterial_c* material, const D3DXVECTOR4& scale,
                                  const D3DXVECTOR4& offset);
