// CamCtlLookAtPlayer.h -- the game's main camera controller: a camera at a distance behind and
// above a followed point, turned around it by the mouse or the arrow keys, zoomed by the wheel,
// and turned away from obstacles by an obstruction query.
//
// The game's own player and spectator controllers derive from it and override its hook slots (the
// pitch bounds, the target and eye corrections, the keys). The callbacks and their user data
// belong to the caller. Main thread only.
#pragma once
#include <cstdint>

#include "core/FadeValue.h"
#include "scene/CamCtl.h"
#include "scene/TimedMove.h"

// Whether the view of the followed object is blocked; a query may write a direction to turn to
// (negative, zero or positive).
using CamCtlObstructionQuery_t = bool (*)(void* user, Camera_c* camera, int32_t* direction);
// The followed point; false leaves it as it is.
using CamCtlPositionQuery_t = bool (*)(void* user, D3DXVECTOR4* point);

// The classes that a stored controller's callbacks and user data must be bound as (with
// SerializerRegisterObject) for a stream to refer to them.
struct CamCtlObstructionQueryTag_t {};
struct CamCtlPositionQueryTag_t {};
struct CamCtlUserDataTag_t {};

class CamCtl_LookAtPlayer_c : public CamCtl_c {
 public:
  CamCtl_LookAtPlayer_c();
  // Distance limits 3 and 20; the followed point jumps to the query's answer when it gives one.
  CamCtl_LookAtPlayer_c(void* user, CamCtlPositionQuery_t position);

  void Update(double dt) override;
  // Takes distance, yaw and pitch from the camera's current view, within the bounds.
  void Activate() override;
  bool GetTargetPoint(float* out) override;
  Serializer_c* GetSerializer() override;

  // The lowest pitch at a distance, between the near pitch (smallest distance) and the far pitch.
  virtual float GetMinPitch(float distance);
  virtual float GetMaxPitch() { return 1.134464f; }
  // Corrects a new target point; false when it did nothing (nothing here).
  virtual bool AdjustTargetPoint(D3DXVECTOR4* point) { return false; }
  // The unit look direction of the current yaw and pitch, w = 0.
  virtual void GetViewDirection(D3DXVECTOR4* out);
  virtual bool WantsPitchRaise() { return false; }
  // While true, mouse movement turns the camera: the middle button here.
  virtual bool IsRotateButtonDown();
  // While false the wheel does not zoom.
  virtual bool IsWheelZoomEnabled() { return true; }
  // Corrects the eye; true when it stays as computed (the view then comes from yaw and pitch).
  virtual bool AdjustEye(D3DXVECTOR4* eye) { return true; }
  // 1 to 4: Left, Right, Up, Down arrow (the first held in that order); 5 and 6 zoom; 0 none.
  virtual int32_t GetKeyCommand();
  // 1 zooms in, any other nonzero value out; 0 here.
  virtual int32_t GetZoomKey() { return 0; }

  // Null switches the obstruction turn off.
  void SetCallback(CamCtlObstructionQuery_t query) { m_pfnObstruction = query; }
  // Stores the user data; a non-null one jumps the followed point to the position query's answer.
  void SetPlayer(void* user);
  void SetTargetPointImmediate(const D3DXVECTOR4& point) { TimedMoveStart(&m_Target, point, 0.0); }
  // The distance jumps to min(max, "cl_camera_dist_max").
  void SetDistanceLimits(float distMin, float distMax);
  void GetDistanceLimits(float* distMin, float* distMax) const {
    *distMin = m_fDistMin;
    *distMax = m_fDistMax;
  }
  // The pitch by delta, within [GetMinPitch(distance end), max] (the lower bound winning).
  void AddPitch(float delta);
  // The zoom factor: 0.15 at the smallest distance up to 1.0 at the largest.
  float ZoomFactor(float distance) const;

  // The stored body after the label, then the controller tail; the derived kinds store theirs
  // before it.
  static void SerializeBody(Serializeable_c& stream, CamCtl_LookAtPlayer_c* controller);

  float m_fDistMin = 0.0f;
  float m_fDistMax = 0.0f;
  float m_fPitchMin = 0.0f;
  float m_fPitchFar = 0.5890486f;
  float m_fPitchNear = 0.39269909f;
  float m_fPitchMax = 0.0f;
  float m_fPitchWanted = 0.5890486f;
  float m_fYawInput = 0.0f, m_fPitchInput = 0.0f;
  float m_fYawInputTime = 0.0f, m_fPitchInputTime = 0.0f;
  float m_fWheelInput = 0.0f;
  double m_dInputHold = 0.0;
  float m_fResetDistance = 0.0f;
  int32_t m_iNoObstruction = 0;
  int32_t m_iReserved = 14;
  FadeValue m_Yaw = {};
  FadeValue m_Pitch = {};
  FadeValue m_Distance = {};
  TimedMove_t m_Target = {};
  CamCtlObstructionQuery_t m_pfnObstruction = nullptr;
  void* m_pUser = nullptr;
  CamCtlPositionQuery_t m_pfnGetPosition = nullptr;
  int32_t m_iObstructionDir = 0;

 private:
  void PlayerInput(double dt);
  void Place();
};
