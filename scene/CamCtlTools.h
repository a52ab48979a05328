// CamCtlTools.h -- the camera controllers of the tools and of presentation shots: fly cameras
// driven by mouse and keys, a turntable, orbits around a point or behind a moving object, and
// the orbit, track and dolly cameras of two modelling programs' habits.
//
// These are made only by their factories, when a stream that holds a camera names the class.
// Each reads the current mouse, keyboard and game-controller devices and skips the input of one
// that is missing. Main thread only.
#pragma once
#include "core/FadeValue.h"
#include "scene/CamCtl.h"
#include "platform/d3dx/D3DXMath.h"

// The yaw and pitch of the camera's view: of its inverse (the camera's world matrix m),
// yaw = atan2(m31, m33) and pitch = asin(-m32), with the straight up and down cases from m11 and
// m21.
void CamCtlYawPitchOfView(Camera_c* camera, float* yaw, float* pitch);
// The C remainder by 2 pi (6.2831854820251465).
float CamCtlWrap(float angle);

// Flies where the mouse looks: the left button turns, the right flies forward, the middle back.
class CamCtl_FreeCamera_c : public CamCtl_c {
 public:
  void Update(double dt) override;
  // Takes the camera's eye and the yaw and pitch of its view.
  void Activate() override;
  Serializer_c* GetSerializer() override;

  alignas(16) D3DXVECTOR4 m_vPos = D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f);
  alignas(16) D3DXVECTOR4 m_vForward = D3DXVECTOR4(0.0f, 0.0f, 1.0f, 0.0f);
  float m_fYaw = 0.0f;
  float m_fPitch = 0.0f;

 protected:
  // The eye to the position and the rotation to yaw and pitch, over 0.1 seconds.
  void WriteCamera();
};

// Flies by keys (W, S, A, D, Q, E, the arrows; Shift faster, Ctrl slower, Alt turns slower) and
// turns while the right button is held.
class CamCtl_Utility_c : public CamCtl_FreeCamera_c {
 public:
  void Update(double dt) override;
  Serializer_c* GetSerializer() override;
  virtual bool IsRotateButtonDown();
};

// A turntable: turns around the centre at a yaw speed.
class CamCtl_Auto_Presentation_c : public CamCtl_c {
 public:
  void Update(double dt) override;
  bool GetTargetPoint(float* out) override;
  Serializer_c* GetSerializer() override;

  alignas(16) D3DXVECTOR4 m_vCenter = D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f);
  float m_fDistance = 0.0f;
  float m_fYaw = 0.0f;
  float m_fYawSpeed = 0.0f;
  float m_fPitch = 0.0f;
};

// An orbit around a point: the left button turns, the right drags the distance (never below 1).
class CamCtl_LookAt_c : public CamCtl_c {
 public:
  CamCtl_LookAt_c(const D3DXVECTOR4& center, float distance) : m_vCenter(center), m_fDistance(distance) {}
  CamCtl_LookAt_c() : CamCtl_LookAt_c(D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f), 0.0f) {}
  void Update(double dt) override;
  // The distance from the camera's eye to the centre.
  void Activate() override;
  bool GetTargetPoint(float* out) override;
  Serializer_c* GetSerializer() override;
  // Stores the camera and sets its distance at once.
  void SetCamera(Camera_c* camera) override;

  alignas(16) D3DXVECTOR4 m_vCenter;
  float m_fDistance;
  float m_fYaw = 0.0f;
  float m_fPitch = 0.0f;
};

// The pose of a followed object: a point (4 floats) and a heading; false leaves the target.
using CamCtlPoseQuery_t = bool (*)(void* user, float* pose);
struct CamCtlPoseQueryTag_t {};

// Behind a moving object: the right button swings the view aside (it swings back five seconds
// after the last swing), the wheel and the controller's buttons change the distance.
class CamCtl_LookAtObject_c : public CamCtl_c {
 public:
  void Update(double dt) override;
  void Activate() override;
  bool GetTargetPoint(float* out) override;
  Serializer_c* GetSerializer() override;

  alignas(16) D3DXVECTOR4 m_vTarget = D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f);
  float m_fHeading = 0.0f;
  float m_fPitch = 0.0f;
  float m_fDistance = 0.0f;
  void* m_pUser = nullptr;
  CamCtlPoseQuery_t m_pfnGetPose = nullptr;
  FadeValue m_YawOffset = {};
  double m_dReturnTime = 0.0;
  float m_fDistMin = 0.0f;
  float m_fDistMax = 0.0f;
};

// With Alt held: the left button tumbles around the pivot, the middle tracks it, both dolly, the
// wheel zooms.
class CamCtl_Maya_c : public CamCtl_FreeCamera_c {
 public:
  void Update(double dt) override;
  Serializer_c* GetSerializer() override;
  virtual bool IsRotateButtonDown();

  float m_fRoll = 0.0f;
  float m_fSign = 1.0f;
  float m_fOrbitYaw = 0.0f;
  float m_fOrbitPitch = 0.0f;
  float m_fDistance = 1.0f;
  float m_fPitchMin = -1.5707963f;
  float m_fPitchMax = 1.5707963f;
  float m_fRotateSpeed = 1.0f;
  float m_fPanSpeed = 1.0f;
  float m_fDollySpeed = 1.0f;
  alignas(16) D3DXVECTOR4 m_vPivot = D3DXVECTOR4(0.0f, 0.0f, 0.0f, 1.0f);
  float m_fCountdown = 0.0f;
};

// Alt and the middle button orbit, the middle pans, the right looks around, the wheel zooms, and
// the keys fly as the utility camera's, keeping the pivot in step.
class CamCtl_Max_c : public CamCtl_c {
 public:
  void Update(double dt) override;
  void Activate() override;
  Serializer_c* GetSerializer() override;
  virtual bool IsRotateButtonDown();

  alignas(16) D3DXVECTOR4 m_vPos = D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f);
  float m_fYaw = 0.0f;
  float m_fPitch = 0.0f;
  float m_fDistance = 1.0f;
  float m_fPanX = 0.0f;
  float m_fPanY = 0.0f;
  float m_afSpare[2] = {0.0f, 0.0f};
  float m_fRotateSpeed = 1.0f;
  float m_fZoomSpeed = 4.0f;

 private:
  // The pan offsets from the pivot in front of the position, as seen in the view's rotation.
  void DerivePans();
};
