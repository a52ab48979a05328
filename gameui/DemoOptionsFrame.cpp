// DemoOptionsFrame.cpp -- the demo's options frame.
#include "gameui/DemoOptionsFrame.h"

#include <cstring>

#include "core/FileSystem.h"

namespace {
constexpr const char* kDescription = "demo_options.ui";
}  // namespace

DemoOptionsFrame_c::DemoOptionsFrame_c() : Frame_c(kDescription, true) { Show(true, true); }

bool DemoOptionsFrame_c::OnCommand(const char* name) {
  // Both buttons only hide the frame; no choice is stored or undone here. Other names return
  // false, leaving them unhandled.
  if (std::strcmp(name, "btn_ok") == 0 || std::strcmp(name, "btn_cancel") == 0) {
    Show(false, false);
    return true;
  }
  return false;
}

DemoOptionsFrame_c* DemoOptionsFrameCreate() {
  // Tests for the description first, so the constructor never runs without its file.
  return FileExists(kDescription) ? new DemoOptionsFrame_c() : nullptr;
}
