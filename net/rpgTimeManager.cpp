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

double rpgTimeManager_c::HourOf(double time) {
  if (!std::isfinite(time)) return 0.0;
  // The seconds into the day rather than the fraction of a day: whole hours of whole seconds stay
  // exact (8:00 is 8, not a hair below it).
  double seconds = time - std::floor(time / kSecondsPerDay) * kSecondsPerDay;
  // A time a hair below a midnight rounds up to the whole day: it still belongs to the day before.
  if (!(seconds < kSecondsPerDay)) seconds = std::nextafter(kSecondsPerDay, 0.0);
  if (seconds < 0.0) seconds = 0.0;
  return seconds / 3600.0;
}

float rpgTimeManager_c::GetHour() const {
  // The float nearest to an hour just below 24 may be 24 itself.
  const float hour = static_cast<float>(HourOf(m_dTime));
  return hour < 24.0f ? hour : std::nextafter(24.0f, 0.0f);
}

int32_t rpgTimeManager_c::PeriodOf(double time) { return static_cast<int32_t>(HourOf(time) * 0.25); }

void rpgTimeManager_c::GetClockTime(int32_t* hour, int32_t* minute) const {
  const double h = HourOf(m_dTime);
  const int32_t whole = static_cast<int32_t>(h);
  if (hour) *hour = whole;
  if (minute) *minute = static_cast<int32_t>((h - whole) * 60.0);
}

bool rpgTimeManager_c::IsHourInRange(double from, double to) const {
  const double h = HourOf(m_dTime);
  if (to > from) return from <= h && h <= to;
  return h >= from || h <= to;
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
