// HudObjects.h -- the play screen's objects as the HUD widgets find them: by a printf name, of
// the widget class they need, either required (a missing one stops the program with the frame
// engine's message) or optional.
#pragma once
#include <cstdarg>

#include "ui/Frame.h"

// The object of the formatted name (at most 63 characters) when it is of the class.
FrameObject_c* HudFindObjectV(Frame_c* frame, bool required, const char* format, va_list args);
// A required object of another class: fatal, as a missing one.
[[noreturn]] void HudWrongClass(Frame_c* frame, FrameObject_c* object);

template <class T>
T* HudFind(Frame_c* frame, bool required, const char* format, ...) __attribute__((format(printf, 3, 4)));
template <class T>
T* HudFind(Frame_c* frame, bool required, const char* format, ...) {
  va_list args;
  va_start(args, format);
  FrameObject_c* object = HudFindObjectV(frame, required, format, args);
  va_end(args);
  T* widget = dynamic_cast<T*>(object);
  if (required && !widget) HudWrongClass(frame, object);
  return widget;
}
