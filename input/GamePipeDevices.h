// GamePipeDevices.h -- the mouse and keyboard that a demo pipe feeds, and window messages too.
//
// While a demo plays, each frame is applied to these devices (BeginFrame, the frame's events,
// EndFrame). In window-message mode they are also the input module's own devices: messages are
// queued as they arrive and the frame's poll (Update) applies the queue the same way, so the
// game reads recorded and live input through one path.
#pragma once
#include "input/InputDevice.h"

class Serializeable_c;

class GamePipeMouse_c : public InputDeviceMouse_c {
 public:
  // Copies the axes into the previous axes and remembers the current button mask.
  void BeginFrame();
  void SetCursorPos(uint32_t x, uint32_t y) {
    m_uCursorX = x;
    m_uCursorY = y;
  }
  void SetAxesXY(float x, float y) {
    m_fAxes[0] = x;
    m_fAxes[1] = y;
  }
  void SetAxisZ(float z) { m_fAxes[2] = z; }
  // Button i held (128) when bit i is set, released (0) otherwise, for the 8 buttons.
  void SetButtons(uint32_t mask);
  // One press or release event for every button that changed since BeginFrame.
  void EndFrame();

  // The label "Initial mouse state", the button bytes, the event buffer, the remembered mask,
  // the axes and previous axes, the cursor position; the same sequence in both directions.
  void TransferInitialState(Serializeable_c* stream);

  // Window messages, applied by the next Update: a cursor position in client coordinates, a
  // button going down or up, a wheel turn.
  void QueueCursor(int32_t x, int32_t y);
  void QueueButton(int button, bool down);
  void QueueWheel(float delta);
  // Applies what was queued as one frame: axes x and y are the cursor's movement, z the wheel.
  void Update() override;

 private:
  int32_t m_iQueuedX = 0;
  int32_t m_iQueuedY = 0;
  int32_t m_iPolledX = 0;
  int32_t m_iPolledY = 0;
  uint32_t m_uQueuedButtons = 0;
  float m_fQueuedWheel = 0.0f;
};

class GamePipeKeyboard_c : public InputDeviceKeyboard_c {
 public:
  // Empties this frame's key events and text input.
  void BeginFrame();
  // Appends the event (keeping the 0 terminator; a full list drops it), sets the key's state
  // byte to event >> 8 and feeds the event to the frame's text input.
  void PushKeyEvent(uint16_t event);

  // The label "Initial keyboard state", the 256 key states and the three flags.
  void TransferInitialState(Serializeable_c* stream);

  // A key message, applied by the next Update.
  void QueueKeyEvent(uint16_t event);
  void Update() override;

 private:
  uint16_t m_uQueued[kMaxEvents];
  int m_iQueuedCount = 0;
};

// Makes the pipe devices the input module's current mouse and keyboard (in window-message mode
// its own devices already are); GamePipeDevicesForget lets the pipe forget them again.
void GamePipeDevicesCreate();
void GamePipeDevicesForget();
// The pipe devices, or null while none are made.
GamePipeMouse_c* GamePipeGetMouse();
GamePipeKeyboard_c* GamePipeGetKeyboard();
