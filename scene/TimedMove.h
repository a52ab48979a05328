// TimedMove.h -- a 4-float value that moves linearly to a target over a time: the eye, look
// direction and up vector of the cameras, the followed point of the camera controllers and the
// characters' timed motion share it.
#pragma once
#include "platform/d3dx/D3DXMath.h"

struct alignas(16) TimedMove_t {
  D3DXVECTOR4 m_vCurrent;
  D3DXVECTOR4 m_vRate;  // per second
  D3DXVECTOR4 m_vTarget;
  double m_dTimeLeft;  // seconds
};

// A time above 0 heads for the target at the rate that reaches it when the time runs out (the
// time taken as a float for the division); otherwise current and target jump to the vector and
// no time is left.
void TimedMoveStart(TimedMove_t* move, const D3DXVECTOR4& target, double time);
// TimedMoveStart, but only for another target or a time shorter than the time left: a move
// already heading for the target keeps its pace.
void TimedMoveRetarget(TimedMove_t* move, const D3DXVECTOR4& target, double time);
// Moves on by dt (taken as a float for the step); a dt that reaches the time left lands exactly
// on the target. True while the move goes on.
bool TimedMoveStep(TimedMove_t* move, double dt);
// A move standing still at the vector.
void TimedMoveReset(TimedMove_t* move, const D3DXVECTOR4& value);
