// UIUserInput.h -- the user-input object of the play screen: it reads the mouse once per frame and
// holds the game's clicks back while the interface's frames hold the mouse.
//
// A press that began over a frame belongs to the interface until it is let go: meanwhile the
// frame's button events are empty to the game (the mask keeps its last value) and HasButtonEvent
// answers false. Main thread only.
#pragma once
#include <cstdint>

#include "characters/UserInput.h"

class UIUserInput_c : public AIUserInput_c {
 public:
  static constexpr int kMaxEvents = 1024;

  // The cached mask and events of this frame.
  uint32_t GetButtonMask() override { return m_uButtonMask; }
  const uint32_t* GetButtonEvents() override { return m_auButtonEvents; }
  bool HasButtonEvent(uint32_t code) override;
  // Caches this frame's mouse events and mask (none while blocked or without a mouse).
  void Update() override;

 private:
  uint32_t m_auButtonEvents[kMaxEvents + 1] = {};
  uint32_t m_uButtonMask = 0;
};

// Deletes the current user-input object, if any, and makes a new UIUserInput_c current (with no
// events and mask 0; it takes over the block count, SetUserInput).
void CreateUserInput();
