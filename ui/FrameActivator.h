// FrameActivator.h -- the activation state machine of interface elements: timed fades in and out
// and the alpha byte of the element's colour.
//
// Every frame object is an activator (a virtual base); the text list also keeps one per line for
// its hover highlight. The frame engine calls Activate on hover and Update when it draws. Main
// thread only.
#pragma once
#include <cstdint>

#include "core/FadeValue.h"

enum FrameActivatorFlag_e : uint32_t {
  FRAME_HIDDEN = 0x2,         // not drawn, not hit-tested, not a drop target
  FRAME_DRAGGABLE = 0x4,      // a left press starts a drag
  FRAME_ALPHA_FOLLOWS = 0x8,  // with FRAME_FADING: the alpha follows the fade continuously
  FRAME_FADING = 0x10,        // the alpha byte is driven by activation
  FRAME_NO_SNAP = 0x20,       // the per-frame update does not snap the position to the grid
  FRAME_OPAQUE = 0x40,        // while the mouse is over it, the interface owns the mouse
  FRAME_CLICKABLE = 0x80,     // the pointer shows its interface cursor over it
  FRAME_ALWAYS_ACTIVE = 0x100,
  FRAME_BLINKING = 0x200,
  FRAME_SILENT = 0x400,
};

enum FrameActivatorState_e : uint32_t {
  FRAME_STATE_ACTIVE = 0,
  FRAME_STATE_INACTIVE = 1,
  FRAME_STATE_ACTIVATING = 2,
  FRAME_STATE_DEACTIVATING = 3,
};

class FrameActivator_c {
 public:
  FrameActivator_c() = default;
  FrameActivator_c(const FrameActivator_c&) = delete;
  FrameActivator_c& operator=(const FrameActivator_c&) = delete;
  virtual ~FrameActivator_c() = default;

  // Starts a fade towards fully active (opacity / 255) or towards 0 from where the fade stands,
  // taking the share of the full fade time that is left; nothing when already heading there.
  // Notify(2) or Notify(3) only with notify.
  virtual void Activate(bool on, bool notify);
  // False when hidden; else true while active or activating.
  virtual bool IsActive();
  // Advances the fade and sets the colour's alpha byte.
  virtual void Update(double dt);
  // 2 activation started, 3 deactivation started, 0 activation finished, 1 deactivation finished.
  virtual void Notify(int newState) {}
  // Inactive, with the fade at 0.
  virtual void Reset();
  virtual void SetFlag(uint32_t bits, bool on);

  void SetColor(uint32_t argb) { m_uColor = argb; }
  uint32_t GetColor() const { return m_uColor; }
  uint32_t GetState() const { return m_uState; }
  void SetFadeTimes(float activation, float deactivation) {
    m_fActivationTime = activation;
    m_fDeactivationTime = deactivation;
  }
  // Stores the opacity and brings the fade and the alpha in line with it for the current state.
  void SetAlpha(int opacity);
  uint32_t GetOpacity() const { return m_uOpacity; }
  uint32_t GetFlags() const { return m_uFlags; }
  bool HasFlag(uint32_t bits) const { return (m_uFlags & bits) != 0; }
  const FadeValue& GetFade() const { return m_Fade; }

  uint32_t m_uFlags = 0;
  uint32_t m_uColor = 0xFFFFFFFF;
  uint32_t m_uOpacity = 255;
  FadeValue m_Fade = {0.0f, 0.0f, 0.0f, 0.0};
  float m_fActivationTime = 1.0f;
  float m_fDeactivationTime = 1.0f;
  uint32_t m_uState = FRAME_STATE_INACTIVE;

 protected:
  void SetAlphaByte(uint32_t alpha) { m_uColor = (m_uColor & 0x00FFFFFFu) | (alpha << 24); }
};
