// CamCtlTools_local.h -- what the tool controllers share: keys, rotations and the fly keys.
#pragma once
#include <cmath>

#include "core/ModuleQrnConfig.h"
#include "input/ModuleInput.h"
#include "scene/CamCtlTools.h"

namespace camctl {
// DirectInput key codes.
constexpr int kW = 0x11, kS = 0x1F, kA = 0x1E, kD = 0x20, kQ = 0x10, kE = 0x12, kZ = 0x2C;
constexpr int kComma = 0x33, kPeriod = 0x34;
constexpr int kUp = 0xC8, kDown = 0xD0, kLeft = 0xCB, kRight = 0xCD;
constexpr double kFollowTime = static_cast<double>(0.1f);

inline float Sens() { return g_EngineSettings.m_fClMouseSens; }
inline bool Key(int code) { return g_pKeyboard && g_pKeyboard->IsKeyDown(code); }
inline bool Shift() { return Key(0x2A) || Key(0x36); }
inline bool Ctrl() { return Key(0x1D) || Key(0x9D); }
inline bool Alt() { return Key(0x38) || Key(0xB8); }
inline uint32_t Buttons() { return g_pMouse ? g_pMouse->GetButtonMask() : 0; }

inline D3DXMATRIX Rotation(float yaw, float pitch) {
  D3DXMATRIX m;
  D3DXMatrixRotationYawPitchRoll(&m, yaw, pitch, 0.0f);
  return m;
}
inline D3DXVECTOR4 Row(const D3DXMATRIX& m, int r, float w = 0.0f) {
  return D3DXVECTOR4(m.m[r][0], m.m[r][1], m.m[r][2], w);
}
// A vector shorter than a millionth (the flat forward of a camera looking straight up or down,
// which rounding leaves a little off zero) has no direction: it comes out zero.
inline D3DXVECTOR4 Normalised(const D3DXVECTOR4& v) {
  const float l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  return l > 1e-6f ? D3DXVECTOR4(v.x / l, v.y / l, v.z / l, v.w) : D3DXVECTOR4(0.0f, 0.0f, 0.0f, v.w);
}
inline D3DXVECTOR4 Cross(const D3DXVECTOR4& a, const D3DXVECTOR4& b) {
  return D3DXVECTOR4(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f);
}
inline D3DXVECTOR4 Scaled(const D3DXVECTOR4& v, float s) {
  return D3DXVECTOR4(v.x * s, v.y * s, v.z * s, v.w * s);
}

// The fly keys' factors: Shift 4, else Ctrl 0.1, else 1; Alt slows turning to 0.15.
inline float MoveFactor() { return Shift() ? 4.0f : (Ctrl() ? 0.1f : 1.0f); }
inline float TurnFactor() { return Alt() ? 0.15f : 1.0f; }
// +1, -1 or 0 for a pair of keys, the first winning.
inline int Pair(bool plus, bool minus) { return plus ? 1 : (minus ? -1 : 0); }
// The fly cameras' mouse turn: yaw and pitch by the movement times dt and "cl_mouse_sens", wrapped.
inline void MouseTurn(float* yaw, float* pitch, float dx, float dy, float t) {
  *yaw = CamCtlWrap(*yaw + dx * t * Sens());
  *pitch = CamCtlWrap(*pitch + dy * t * Sens());
}
// The camera's current up vector.
D3DXVECTOR4 CameraUp(const Camera_c* camera);
}  // namespace camctl
