// FrameButtons.h -- the clickable pictures: buttons with their resting look beneath, check boxes
// that toggle between two looks, and sliders that map a value range onto a track.
//
// A button owns its over picture (made by the object factory as a "picture"): the resting look of
// a button, the checked look of a check box, the thumb of a slider. The frame engine gives them
// hover, presses and releases; the frame's handler gets the object's name as its command and
// reads the state. Main thread only.
#pragma once
#include "ui/FramePictures.h"

class FrameButton_c : public virtual FramePicture_c {
 public:
  FrameButton_c();
  ~FrameButton_c() override;
  // The click sound on presses; handled only for a left press.
  bool OnClick(int mouseCode) override;
  void LoadResources() override;
  void ReleaseResources() override;
  void PrepareDraw(FrameObject_c* previous) override { FrameObject_c::PrepareDraw(previous); }
  void EndDraw() override;
  // The base properties, then the over picture takes the button's rectangle, angle and fit.
  void ApplyProperties() override;
  void Update(double dt) override;

  FramePicture_c* GetOverPicture() const { return m_pOver; }

 protected:
  // The over picture drawn in its own list: with the button's look first when asked.
  void DrawOver(double dt, bool takeButtonLook);
  // The object's own picture in a list of its own.
  void DrawOwn(double dt);

  FramePicture_c* m_pOver = nullptr;
};

class FrameCheckBox_c : public virtual FrameButton_c {
 public:
  FrameCheckBox_c();
  // A left press on an enabled box toggles it.
  bool OnClick(int mouseCode) override;
  void Update(double dt) override;
  void SetChecked(bool checked) { m_bChecked = checked; }
  bool IsChecked() const { return m_bChecked; }
  bool m_bChecked = false;
};

class FrameSlider_c : public virtual FrameButton_c {
 public:
  FrameSlider_c();
  // A left press starts dragging the thumb (from where it was grabbed, or its centre jumps to the
  // pointer); a disabled slider takes presses silently.
  bool OnClick(int mouseCode) override;
  // Any left release in the frame ends the drag.
  void OnMouseEvent(int mouseCode) override;
  void Update(double dt) override;
  void SetValue(float value);
  float GetValue() const { return m_fValue; }
  // The value's share of the range, 0..1 (0 for an empty range).
  float GetTrackShare() const;

  float m_fDragOffsetX = 0.0f, m_fDragOffsetY = 0.0f;
  float m_fThumbW = 0.2f, m_fThumbH = 0.2f;
  float m_fMinimum = 0.0f, m_fMaximum = 1.0f, m_fMargin = 0.0f;
  float m_fValue = 0.0f;
  bool m_bDragging = false;
  bool m_bVertical = false;
};
