// DemoOptionsFrame.h -- the demo's options frame ("demo_options.ui"): one of every widget kind,
// shown when the game starts; its buttons and Escape or Enter close it. Main thread only.
#pragma once
#include "ui/Frame.h"

class DemoOptionsFrame_c : public Frame_c {
 public:
  // Builds the frame from its description and shows it on top.
  DemoOptionsFrame_c();
  bool OnCommand(const char* name) override;
};

// The frame when the media has its description, else null; the frames module deletes it.
DemoOptionsFrame_c* DemoOptionsFrameCreate();
