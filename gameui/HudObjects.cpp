// HudObjects.cpp -- the HUD's lookups of its objects.
#include "gameui/HudObjects.h"

#include <cstdio>

#include "core/Report.h"
#include "ui/FrameObject.h"

// Formats an object's name and looks it up in the frame. A null frame gives null even for a
// required object, which HudFind then hands to HudWrongClass to stop the program.
FrameObject_c* HudFindObjectV(Frame_c* frame, bool required, const char* format, va_list args) {
  char name[64];
  std::vsnprintf(name, sizeof(name), format, args);
  return frame ? frame->FindObject(name, required) : nullptr;
}

void HudWrongClass(Frame_c* frame, FrameObject_c* object) {
  FatalError("UI: Frame object [%s] on the frame [%s] is not of the class it needs, please check your media",
             object ? object->GetName() : "", frame ? frame->GetName() : "");
}
