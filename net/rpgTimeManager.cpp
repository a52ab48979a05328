// rpgTimeManager.cpp -- the game clock.
#include "net/rpgTimeManager.h"

#include <cmath>

#include "core/Serialize.h"

namespace {
constexpr double kSecondsPerDay = 86400.0;
}  // namespace

void rpgTimeManager_c::Update(double dt) {
  if (!m_bRunning) return;
  if (m_dTemporaryLeft > 0.0) {
    m_dTime += m_dTemporarySpeed * dt;
    m_dTemporaryLeft -= dt;
    if (m_dTemporaryLeft < 0.0) m_dTemporaryLeft = 0.0;
    return;
  }
  m_dTime += m_dSpeed * dt;
}

void rpgTimeManager_c::SetTemporarySpeed(double speed, double seconds) {
  m_dTemporarySpeed = speed;
  m_dTemporaryLeft = seconds > 0.0 ? seconds : 0.0;
}

float rpgTimeManager_c::GetHourOfDay() const {
  const double days = m_dTime / kSecondsPerDay;
  return static_cast<float>((days - std::floor(days)) * 24.0);
}

int32_t rpgTimeManager_c::PeriodOf(double time) {
  if (!std::isfinite(time)) return 0;
  const double days = time / kSecondsPerDay;
  return static_cast<int32_t>(std::floor((days - std::floor(days)) * 24.0 * 0.25));
}

bool rpgTimeManager_c::StartShift(double seconds, double hours) {
  if (IsShifting() || !(seconds > 0.0) || !std::isfinite(seconds) || !std::isfinite(hours)) return false;
  // Hours that are finite may still give a rate that is not.
  const double speed = hours * 3600.0 / seconds;
  if (!std::isfinite(speed)) return false;
  SetTemporarySpeed(speed, seconds);
  return true;
}

bool rpgTimeManager_c::Transfer(Serializeable_c& stream) {
  // The stored speed is the one running now; during a shift the lasting one is kept beside it.
  const bool shifting = IsShifting();
  float speed = static_cast<float>(shifting ? m_dTemporarySpeed : m_dSpeed);
  uint8_t shift = shifting ? 1 : 0;
  float savedSpeed = static_cast<float>(shifting ? m_dSpeed : 0.0);
  double left = m_dTemporaryLeft;
  stream.TransferValue(m_dTime);
  stream.TransferValue(speed);
  stream.TransferValue(shift);
  stream.TransferValue(savedSpeed);
  stream.TransferValue(left);
  if (!stream.IsReading() || stream.HasError()) return !stream.HasError();
  if (!std::isfinite(m_dTime) || !std::isfinite(speed) || !std::isfinite(savedSpeed) ||
      !std::isfinite(left) || left < 0.0) {
    m_dTime = 32400.0;
    stream.SetError();
    return false;
  }
  m_dSpeed = shift ? savedSpeed : speed;
  m_dTemporarySpeed = shift ? speed : 0.0;
  m_dTemporaryLeft = shift ? left : 0.0;
  return true;
}
