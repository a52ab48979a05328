// TimedMove.cpp -- the linear 4-float mover.
#include "scene/TimedMove.h"

void TimedMoveStart(TimedMove_t* move, const D3DXVECTOR4& target, double time) {
  // Written as a negated test so that NaN takes the jump too, like zero and negative times; the
  // division below then gets only times above 0.
  if (!(time > 0.0)) {
    move->m_vCurrent = target;
    move->m_vTarget = target;
    move->m_dTimeLeft = 0.0;
    return;
  }
  const float t = static_cast<float>(time);
  move->m_vTarget = target;
  move->m_dTimeLeft = time;
  // From 2 to 10 in 4 seconds gives a rate of 2 per second.
  for (int i = 0; i < 4; ++i) move->m_vRate[i] = (target[i] - move->m_vCurrent[i]) / t;
}

void TimedMoveRetarget(TimedMove_t* move, const D3DXVECTOR4& target, double time) {
  const bool sameTarget = move->m_vTarget.x == target.x && move->m_vTarget.y == target.y &&
                          move->m_vTarget.z == target.z && move->m_vTarget.w == target.w;
  // With 3 seconds left, asking for the same target in 5 changes nothing, while asking in 1
  // restarts from the current value at a faster rate.
  if (sameTarget && !(time < move->m_dTimeLeft)) return;
  TimedMoveStart(move, target, time);
}

bool TimedMoveStep(TimedMove_t* move, double dt) {
  if (move->m_dTimeLeft > 0.0) {
    if (dt >= move->m_dTimeLeft) {
      // Copying the target drops the rounding error the float steps have summed up.
      move->m_vCurrent = move->m_vTarget;
      move->m_dTimeLeft = 0.0;
    } else {
      move->m_dTimeLeft -= dt;
      const float step = static_cast<float>(dt);
      for (int i = 0; i < 4; ++i) move->m_vCurrent[i] += move->m_vRate[i] * step;
    }
  }
  return move->m_dTimeLeft > 0.0;
}

void TimedMoveReset(TimedMove_t* move, const D3DXVECTOR4& value) {
  move->m_vCurrent = value;
  move->m_vTarget = value;
  move->m_vRate = D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f);
  move->m_dTimeLeft = 0.0;
}
