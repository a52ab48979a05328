// GameCameraControllers.h -- the game's two camera controllers over the player camera base:
// the object-following camera of the watch and dialogue views, and the spectator camera of the
// "playercamera", whose target slides over the map by keys and window edges and stays inside the
// map and above land, water and buildings.
//
// Both read the land of the current world; without one they leave their points alone. Main
// thread only.
#pragma once
#include <cstdint>

#include "core/FadeValue.h"
#include "scene/CamCtlLookAtPlayer.h"

class SceneObject_c;

// The followed object's position raised by 1.5 in y, then the yaw, pitch and roll of its
// transform; false for a null owner.
bool ObjectCameraTargetPoint(void* owner, D3DXVECTOR4* point);

// Each raises the point's y to the height there plus the margin when that is above it; true when
// it did. Land: the land height; water: the water level, only while water is active; ground: the
// standing height with buildings and meshes.
bool PointKeepAboveLand(D3DXVECTOR4* point, float margin);
bool PointKeepAboveWater(D3DXVECTOR4* point, float margin);
bool PointKeepAboveGround(D3DXVECTOR4* point, float margin);

// Follows a scene object, raises its near pitch when the target stands high above the land, turns
// when the mouse touches the window's edges ("cl_mouse_camera"), keeps the eye above the land.
class hxCamCtl_LookAtPlayer_c : public CamCtl_LookAtPlayer_c {
 public:
  explicit hxCamCtl_LookAtPlayer_c(SceneObject_c* owner);
  // The reading constructor: no owner, near pitch 0.
  hxCamCtl_LookAtPlayer_c();

  void Update(double dt) override;
  Serializer_c* GetSerializer() override;
  float GetMinPitch(float distance) override;
  bool IsRotateButtonDown() override;
  bool IsWheelZoomEnabled() override;
  // Lifts an eye below the land to 1 above it (false then).
  bool AdjustEye(D3DXVECTOR4* eye) override;
  // Game actions 1 to 4 while a party character is active and play input is free.
  int32_t GetKeyCommand() override;

  float m_fNearPitch;
};

// The spectator camera of the "playercamera".
class mqCamCtl_Spectator_c : public CamCtl_LookAtPlayer_c {
 public:
  // The target at the land's centre when a world is loaded; distance limits from the camera
  // options; no obstruction query.
  mqCamCtl_Spectator_c();

  void Update(double dt) override;
  float GetMinPitch(float distance) override;
  float GetMaxPitch() override;
  // Four samples around the point (inside the map, above land and water, and the ground): the
  // point itself, or the mean height where the point lies lower. Nothing under "-batch" or
  // without a world.
  bool AdjustTargetPoint(D3DXVECTOR4* point) override;
  bool IsRotateButtonDown() override;
  bool IsWheelZoomEnabled() override;
  // Inside the map, not below the target, above land, water and ground, within the height band
  // over the target, at least 3 above the land; false when it moved the eye.
  bool AdjustEye(D3DXVECTOR4* eye) override;
  // With Ctrl held, game actions 1 to 4 turn and pitch; actions 5 and 6 zoom.
  int32_t GetKeyCommand() override;

  // Corrects the point, smooths its height over "cl_camera_sense_height" and makes it the target.
  void SetTargetPoint(D3DXVECTOR4 point);
  void FocusOnActor(const D3DXVECTOR4& actorPosition);
  // The viewing distance moves to the value over the time, at once for a time not above 0.
  void SetBlendTarget(float value, double time) { FadeValueStart(&m_Distance, value, time); }

  uint32_t m_uFollowedId = 0xFFFFFFFFu;
  FadeValue m_Height = {};
};

// The stored body of the following camera (for its factory).
void hxCamCtlLookAtPlayerSerialize(Serializeable_c& stream, hxCamCtl_LookAtPlayer_c*& controller);
