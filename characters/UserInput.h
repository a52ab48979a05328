// UserInput.h -- the current user-input object: the one gate through which game code reads the
// player's mouse and keyboard in play, and the block count that holds them back.
//
// While the block count is not 0 (it is signed: an unpaired unblock makes it negative, which
// blocks too) every button and key question answers as if nothing were pressed; the pick ray
// under the cursor keeps working, so hover picking goes on. Without a current object every
// question answers "nothing pressed" and there is no pick ray. The AI module's start makes an
// AIUserInput_c; the user-interface module replaces it with one that caches the mouse once per
// frame. Main thread only.
#pragma once
#include <cstdint>

struct ScreenPickRay_t;

class AIUserInput_c {
 public:
  AIUserInput_c() = default;
  AIUserInput_c(const AIUserInput_c&) = delete;
  AIUserInput_c& operator=(const AIUserInput_c&) = delete;

  // The mouse's buttons held (button i in bit i); 0 while blocked or without a mouse.
  virtual uint32_t GetButtonMask();
  // This frame's mouse button events (press of button i: i + 1, release: i + 9), ended by 0; the
  // empty list while blocked or without a mouse.
  virtual const uint32_t* GetButtonEvents();
  // The world ray through the cursor for the frame's camera record, blocked or not (the cursor
  // counts as (0, 0) without a mouse); false without a camera record.
  virtual bool GetPickRay(ScreenPickRay_t* ray);
  // Whether this frame's button events hold the code; false while blocked or without a mouse.
  virtual bool HasButtonEvent(uint32_t code);
  // The keyboard's down state of the key, and whether this frame's key events hold a down or an
  // up event of it; false while blocked or without a keyboard.
  virtual bool IsKeyDown(int32_t key);
  virtual bool WasKeyPressed(int32_t key);
  virtual bool WasKeyReleased(int32_t key);
  // Adds 1 (on) or -1 (off) to the block count; returns the step. Callers pair every Block(true)
  // with one Block(false).
  virtual int32_t Block(bool on);
  // Once per frame: nothing here (a derived object caches what it reads).
  virtual void Update() {}
  virtual ~AIUserInput_c() = default;

  bool IsBlocked() const { return m_iBlockCount != 0; }
  int32_t GetBlockCount() const { return m_iBlockCount; }
  // Sets the count outright: a replacing object taking over its predecessor's, or a new game.
  void SetBlockCount(int32_t count) { m_iBlockCount = count; }

  // The empty event list.
  static const uint32_t* NoButtonEvents();

 protected:
  int32_t m_iBlockCount = 0;
};

// The current object, or null.
AIUserInput_c* GetUserInput();
// Makes the object current, deleting the one it replaces. The new one takes over the old one's
// block count: the blocks raised before the replacement are lowered through it, and a fresh
// count would otherwise go below 0 at the paired unblock and stay blocked for good.
void SetUserInput(AIUserInput_c* input);
// Deletes the current object; afterwards input reads as nothing pressed.
void DeleteUserInput();

// The current object's pick ray; false (the ray untouched) without an object or a camera record.
bool GetPickRay(ScreenPickRay_t* ray);
