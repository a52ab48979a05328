// CameraLimits.h -- the limits a camera keeps its view within: each gets the camera's freshly
// built view matrix and may rewrite it, and each may adjust its field of view.
//
// Limits come into a camera only by reading a stored camera; the camera owns them. Main thread
// only.
#pragma once
#include "core/Memory.h"
#include "platform/d3dx/D3DXMath.h"

class Serializeable_c;
class Serializer_c;

class CameraLimits_c {
 public:
  virtual ~CameraLimits_c() = default;
  virtual void Apply(D3DXMATRIX* view) {}
  virtual void AdjustFov(float* fov) {}
  virtual Serializer_c* GetSerializer() = 0;

  static void* operator new(size_t size) { return MemAlloc(size); }
  static void operator delete(void* block) { MemFree(block); }
};

// Keeps the eye's distance from the centre within [min radius, max radius].
class CameraLimits_Sphere_c : public CameraLimits_c {
 public:
  // The eye (row 3) pushed along its direction from the centre onto the nearer bound it passes;
  // an eye within the shell, or exactly at the centre, leaves the matrix as it is.
  void Apply(D3DXMATRIX* view) override;
  Serializer_c* GetSerializer() override;

  alignas(16) D3DXVECTOR4 m_vCentre = D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f);
  float m_fMinRadius = 0.0f;
  float m_fMaxRadius = 0.0f;
};

// The ground height under a point, as the limits ask for it.
using CameraGroundFunction_t = float (*)(float x, float z);

// Keeps the eye between min and max height above the ground and the view looking down at least
// at the pitch.
class CameraLimits_Game_c : public CameraLimits_c {
 public:
  // The look direction pressed down to the pitch (same heading), the eye held to the height band
  // over the ground function's height (without a function the band is not applied), and the view
  // rebuilt from them with up (0, 1, 0). A view straight up or down keeps its direction and its
  // own up.
  void Apply(D3DXMATRIX* view) override;
  Serializer_c* GetSerializer() override;

  uint32_t m_uReserved = 0;
  float m_fPitch = 0.0f;
  float m_fMinHeight = 0.0f;
  float m_fMaxHeight = 0.0f;
  CameraGroundFunction_t m_pfnGround = nullptr;
};

// The pointer of a camera's limits list: null as -1 and "just a pointer", else the object through
// its class's factory; reading makes the object the stream names.
void CameraLimitsTransferPointer(Serializeable_c& stream, CameraLimits_c*& limits);
// Registers the land height query so that stored game limits can name it (the world module).
void CameraLimitsRegisterGround(CameraGroundFunction_t ground);
// The ground function as a reference to a registered object; one of another class is the
// stream's error and gives none.
void CameraLimitsTransferGround(Serializeable_c& stream, CameraGroundFunction_t& ground);
