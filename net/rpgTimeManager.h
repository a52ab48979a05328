// rpgTimeManager.h -- a game clock: the game's time of day running at a speed of its own.
//
// The client keeps one (its copy of the game time); the game-time messages set it. Main thread
// only.
#pragma once
#include <cstdint>

class Serializeable_c;

class rpgTimeManager_c {
 public:
  // While running: time += speed * dt; a temporary speed holds until its time has run out.
  void Update(double dt);
  // Speed for the next seconds of real time, then the lasting speed again.
  void SetTemporarySpeed(double speed, double seconds);
  // The hour of the day: the fractional part of time / 86400 s, times 24, in [0, 24) (0 for a
  // time that is not finite). A time just below a midnight stays in the hour before it.
  float GetHour() const;
  // The four-hour part of the day, 0 (0:00-3:59) .. 5 (20:00-23:59).
  int32_t GetDayPart() const { return PeriodOf(m_dTime); }
  // The whole hour and its whole minute.
  void GetClockTime(int32_t* hour, int32_t* minute) const;
  // Whether the hour lies in [from, to]; a range with to <= from runs over midnight (h >= from or
  // h <= to), so equal ends hold every hour.
  bool IsHourInRange(double from, double to) const;
  // The older names of GetHour and GetDayPart.
  float GetHourOfDay() const { return GetHour(); }
  int32_t GetTimeOfDay() const { return GetDayPart(); }
  // The day part and the hour of any time.
  static int32_t PeriodOf(double time);
  static double HourOf(double time);
  // A time shift runs while the temporary speed holds.
  bool IsShifting() const { return m_dTemporaryLeft > 0.0; }
  // The game hours pass in the real seconds; refused (false) while a shift runs, and for a
  // duration that is not above 0 or values (or a rate) that are not finite.
  bool StartShift(double seconds, double hours);
  // Time, speed, the shift's flag, its lasting speed and its seconds left (25 bytes; the running
  // flag is not stored). A read value that is not finite, or a negative shift, is the stream's
  // error; true without error.
  bool Transfer(Serializeable_c& stream);

  double m_dTime = 32400.0;  // seconds since the start of the first day: 9 hours
  double m_dSpeed = 24.0;
  double m_dTemporarySpeed = 0.0;
  double m_dTemporaryLeft = 0.0;  // real seconds the temporary speed still holds
  bool m_bRunning = true;
};
