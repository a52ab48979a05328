// MiniHealthBar.h -- the small bar over the character under the pointer: its name (and its level),
// in its relation colour over a dark plate, and its health as a front picture over a back one,
// from "healthbar_mini.ui" ("picture_back", "picture_front", "text_name", "text_name_hl",
// "text_back", all required).
//
// The bar keeps the character's id and follows it each frame at the point above its head (at most
// 3.0 over its feet), the bar's bottom centre there; off the screen, under the cinema bars or
// without its character it hides. Built once by the interface module; the frame list owns it.
// Main thread only.
#pragma once
#include <cstdint>

#include "ui/Frame.h"

class FrameFilledRect_c;
class FramePicture_c;
class FrameText_c;
class NPC_c;

class UIMiniHealthBar_c : public Frame_c {
 public:
  static constexpr const char* kLayout = "healthbar_mini.ui";

  UIMiniHealthBar_c();
  ~UIMiniHealthBar_c() override;
  // Placed over the kept character, or hidden.
  void Update(double dt) override;
  // The character's health and text; the two pictures shown with bars, hidden without.
  void Fill(const NPC_c* character, bool bars);

  struct Offset_t {
    float x = 0.0f, y = 0.0f;
  };
  FramePicture_c* m_pBack = nullptr;
  FramePicture_c* m_pFront = nullptr;
  FrameText_c* m_pName = nullptr;
  FrameText_c* m_pNameHighlight = nullptr;
  FrameFilledRect_c* m_pTextBack = nullptr;
  uint32_t m_uCharacter = 0xFFFFFFFFu;  // the shown character's network id
  // From the anchor (the bar's bottom centre) to each object's top-left corner.
  Offset_t m_Name, m_Front, m_BackOffset;
  float m_fFrontWidth = 0.0f;  // the front picture's whole width, at full health
};

UIMiniHealthBar_c* GetMiniHealthBar();
// Builds the bar, hidden, when the media has its layout: the interface module's start.
UIMiniHealthBar_c* MiniHealthBarCreate();
// From the controls while the pointer rests on a character: shown for it (not brought to the
// front) with its health and text when the pointer is over no frame object and the character is
// there and not being removed; hidden otherwise.
void ShowMiniHealthBar(uint32_t id, bool bars);
