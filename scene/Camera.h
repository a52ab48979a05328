// Camera.h -- a named camera: field of view, clip distances, eye, look direction, up vector and
// orthographic zoom, each movable to a new value over a time; an own controller, a list of
// limits that bend its view, and a short vertical shake.
//
// Cameras are made with new and handed to the registry (CameraAdd, CameraRegistry.h), which owns
// and deletes them; the camera owns its controller and its limits. Main thread only.
#pragma once
#include <cstdint>

#include "core/FadeValue.h"
#include "core/Memory.h"
#include "scene/TimedMove.h"

class CamCtl_c;
class CameraLimits_c;
class Serializeable_c;
class Serializer_c;

// One node of a camera's limits list, applied from the head.
struct CameraLimitsNode_t {
  CameraLimits_c* m_pLimits;  // owned
  CameraLimitsNode_t* m_pNext;
  CameraLimitsNode_t* m_pPrev;
};

// A scalar of a camera moved over a time. A time not above 0 sets value and target at once and
// keeps that time as the time left; a step covering the time left lands on the target.
void CameraScalarSet(FadeValue* mover, float value, double time);
void CameraScalarStep(FadeValue* mover, double dt);

class Camera_c {
 public:
  // The name is cut at 31 characters; null gives an empty name.
  explicit Camera_c(const char* name);
  // Deletes the controller, then every limit.
  virtual ~Camera_c();
  // Steps the fov, eye, direction, up and zoom; then, when this is the current camera, runs its
  // controller.
  virtual void Update(double dt);
  virtual Serializer_c* GetSerializer();

  void SetFov(float fov, double time) { CameraScalarSet(&m_Fov, fov, time); }
  void SetPosition(const D3DXVECTOR4& eye, double time) { TimedMoveStart(&m_Eye, eye, time); }
  void SetDirection(const D3DXVECTOR4& direction, double time) {
    TimedMoveStart(&m_Direction, direction, time);
  }
  void SetUp(const D3DXVECTOR4& up, double time) { TimedMoveStart(&m_Up, up, time); }
  // The orthographic width; the look-at controllers keep their distance in it too.
  void SetZoom(float zoom, double time) { CameraScalarSet(&m_Zoom, zoom, time); }
  // Direction to the third row and up to the second row of the yaw-pitch-roll rotation (w = 1).
  void SetRotation(float yaw, float pitch, float roll, double time);
  void SetClipPlanes(float nearClip, float farClip) {
    m_fNear = nearClip;
    m_fFar = farClip;
  }
  // Deletes the old controller, keeps the new one and tells it its camera.
  void SetController(CamCtl_c* controller);
  CamCtl_c* GetController() const { return m_pController; }
  // The current fov, adjusted by each limit from the head.
  float GetFov() const;
  // The look-at matrix of the current eye, direction and up, tilted by a running shake and then
  // bent by each limit from the head. A shake that is over clears the shake lock and curve.
  void ComputeViewMatrix(D3DXMATRIX* out);
  // Unless locked: a shake of the duration and amplitude from now on, without a curve.
  void StartShake(float duration, float amplitude);
  // Unless locked: the amplitude comes from the curve.
  void SetShakeCurve(float (*curve)());
  void LockShake() { m_bShakeLocked = 1; }
  void UnlockShake() { m_bShakeLocked = 0; }
  void GetScreenOffset(float* out) const {
    out[0] = m_afScreenOffset[0];
    out[1] = m_afScreenOffset[1];
  }
  void SetScreenOffset(float x, float y) {
    m_afScreenOffset[0] = x;
    m_afScreenOffset[1] = y;
  }
  // Pushes a limit at the head of the list; the camera owns it from now on.
  void AddLimits(CameraLimits_c* limits);
  const CameraLimitsNode_t* GetLimits() const { return m_pLimits; }

  const char* GetName() const { return m_szName; }
  const D3DXVECTOR4& GetPosition() const { return m_Eye.m_vCurrent; }
  const D3DXVECTOR4& GetDirection() const { return m_Direction.m_vCurrent; }
  float GetZoom() const { return m_Zoom.m_fValue; }

  static void* operator new(size_t size) { return MemAlloc(size); }
  static void operator delete(void* block) { MemFree(block); }

  // The stored body (label, name, movers, clip planes, lock count, controller, limits); reading
  // into null makes the camera with the stored name.
  static void Serialize(Serializeable_c& stream, Camera_c*& camera);

  char m_szName[32];
  FadeValue m_Fov;
  TimedMove_t m_Eye;
  TimedMove_t m_Direction;
  TimedMove_t m_Up;
  FadeValue m_Zoom;
  float m_fNear = 0.15f;
  float m_fFar = 150.0f;
  float m_fAspect;
  int32_t m_iLockCount = 0;
  CamCtl_c* m_pController = nullptr;
  CameraLimitsNode_t* m_pLimits = nullptr;
  uint8_t m_bOrthographic = 0;
  float m_fShakeDuration = 0.0f;
  double m_dShakeStart = 0.0;
  float (*m_pfnShakeCurve)() = nullptr;
  float m_fShakeAmplitude = 1.0f;
  uint8_t m_bShakeLocked = 0;
  float m_afScreenOffset[2] = {0.0f, 0.0f};
};
