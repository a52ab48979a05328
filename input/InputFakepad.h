// InputFakepad.h -- the four virtual game pads and their bindings ("fakepad_bind").
//
// A pad is a small set of named controls: four analog stick values, two digital directions, six
// further analog values and two buttons. A binding ties one control of a pad to a source (a key,
// a mouse axis or button, a controller axis or button); its Update reads the source and writes the
// control: a digital source drives a float control towards full deflection with a lag, an analog
// source sets it in proportion. The input module makes the pads at Init and deletes them, with
// their bindings, at Shutdown. Nothing in the game runs the bindings or reads the pads: a caller
// that wants them calls every binding's Update once per frame, then reads the controls.
#pragma once
#include <cstdint>

#include "core/FadeValue.h"

class FakepadObject_c;

class InputDeviceFakepad_c {
 public:
  struct Node_t {
    FakepadObject_c* m_pBinding;
    Node_t* m_pNext;
    Node_t* m_pPrev;
  };

  InputDeviceFakepad_c() = default;
  InputDeviceFakepad_c(const InputDeviceFakepad_c&) = delete;
  InputDeviceFakepad_c& operator=(const InputDeviceFakepad_c&) = delete;
  // Frees every binding and every node.
  virtual ~InputDeviceFakepad_c();

  // The binding goes to the head of the list; the pad owns it.
  void AddBinding(FakepadObject_c* binding);
  Node_t* GetBindings() const { return m_pBindings; }

  // The control of a name ("fAnalog1X" ... "fZ", "iDigitX", "iDigitY", "bStart", "bStop"),
  // compared without regard to case; null when the name is not one of that kind.
  float* FindFloatControl(const char* name);
  int32_t* FindIntControl(const char* name);
  uint8_t* FindByteControl(const char* name);

  Node_t* m_pBindings = nullptr;
  float m_fAnalog1X = 0, m_fAnalog1Y = 0, m_fAnalog2X = 0, m_fAnalog2Y = 0;
  int32_t m_iDigitX = 0, m_iDigitY = 0;
  float m_fA = 0, m_fB = 0, m_fC = 0, m_fX = 0, m_fY = 0, m_fZ = 0;
  uint8_t m_bStart = 0, m_bStop = 0;
};

class FakepadObject_c {
 public:
  virtual ~FakepadObject_c() = default;
  // Reads the source and writes the bound control; nothing without the source's device or a
  // control.
  virtual void Update(double seconds) = 0;

  float* m_pFloatControl = nullptr;
  uint8_t* m_pByteControl = nullptr;
  int32_t* m_pIntControl = nullptr;
  InputDeviceFakepad_c* m_pPad = nullptr;
  int32_t m_iSource = 0;  // key code, axis, button or control number
  float m_fScale = 0;
  FadeValue m_Fader = {};

 protected:
  // A digital source: the byte control is 0 or 1, the int control 0 or the sign of the scale
  // (1 for a positive scale, -1 otherwise), the float control moves towards 32767 (positive scale)
  // or -32768 by dt / |scale| of the way (at once for a scale of 0), or towards 0 when released;
  // what it moves is added, so several bindings of one control add up.
  void UpdateDigital(bool pressed, double seconds);
  // An analog source: the int control 1 above 100, -1 below -100, else 0; the float control
  // scale times the value; the byte control 1 beyond 100 either way.
  void UpdateAnalog(float value);
};

// The pads (four, numbered 0 to 3); null before the input module made them.
InputDeviceFakepad_c* InputGetFakepad(int number);
// Made and registered by the input module's Init, deleted by its Shutdown.
void InputFakepadsCreate();
void InputFakepadsDelete();
