// FrameText.cpp -- simple texts, menu texts and text triggers.
#include <cstdio>
#include <cstring>

#include "HXRender/rmode_states.h"
#include "core/Memory.h"
#include "core/Report.h"
#include "core/String.h"
#include "ui/Frame.h"
#include "ui/FrameDescription.h"
#include "ui/FrameTextWidgets.h"
#include "ui/FrameTexts.h"
#include "ui/FontText.h"

// Stores texts and draws them through the 2D font sections. Simple texts of draw kind 2 share a
// section: PrepareDraw opens it or carries it over from the previous text, Update draws in it, and
// EndDraw closes the last one. Menu texts and triggers instead open a section for each font they
// draw in, through DrawInFont. A trigger keeps a header and a growing array of states, steps
// through them on clicks, and uses the text buffer as working space while it draws.
void FrameText_c::SetText(const char* text) {
  std::snprintf(m_szText, sizeof(m_szText), "%s", text ? text : "");
}

bool FrameText_c::SetTextTechName(const char* frameName, const char* techName) {
  bool enclosed = false;
  // A found record supplies the text. On a miss the name itself becomes the text, unless the
  // lookup set enclosed, in which case the old text stays; both misses return false.
  const UITextRecord* record = FrameLookupTechName(frameName, techName, &enclosed);
  if (record) {
    SetText(UITextRecord::GetText(record));
    return true;
  }
  if (!enclosed) SetText(techName);
  return false;
}

bool FrameText_c::OnClick(int mouseCode) {
  FrameObject_c::OnClick(mouseCode);
  return mouseCode == FRAME_MOUSE_LEFT_DOWN;
}

// Only stores the settings; whether the font opens is tested in LoadResources and again at
// drawing.
void FrameText_c::SetFont(const char* name, float kerning, float lineSpacing) {
  std::snprintf(m_szFont, sizeof(m_szFont), "%s", name ? name : "");
  m_fKerning = kerning;
  m_fLineSpacing = lineSpacing;
}

void FrameText_c::CheckFont(const char* font) {
  // Opening is the test, and a successful begin is closed at once. A failed one is only reported,
  // so loading goes on.
  if (FontBegin2D(font, false)) {
    FontEnd2D();
    return;
  }
  const Frame_c* frame = FrameDescriptionGetFrame();
  Warning("Frame warning: can't open font '%s'!\nFrame  = '%s'\nObject = '%s'\nText   = '%s'\n", font,
          frame ? frame->GetName() : "[unknown]", GetName(), GetText());
}

void FrameText_c::LoadResources() { CheckFont(m_szFont); }

void FrameText_c::PrepareDraw(FrameObject_c* previous) {
  FrameObject_c::PrepareDraw(previous);
  FrameText_c* before = previous ? dynamic_cast<FrameText_c*>(previous) : nullptr;
  bool beforeKeepsFont = before && before->GetDrawKind() == 2;
  // Same font: the section of the previous text stays open, and this text draws in it without
  // another begin.
  if (beforeKeepsFont && std::strcmp(before->m_szFont, m_szFont) == 0) return;
  // Sections must not overlap, so the old font is closed before another is opened or a text of
  // another draw kind follows.
  if (beforeKeepsFont) FontEnd2D();
  if (GetDrawKind() == 2) FontBegin2D(m_szFont, true);
}

void FrameText_c::EndDraw() {
  if (GetDrawKind() == 2) FontEnd2D();
}

void FrameText_c::SetBlendStates() {
  // Set on every draw, because PrepareDraw compares fonts only and texts in one section may blend
  // differently.
  RenderSetRenderState(D3DRS_BLENDOP, m_uBlendOp);
  RenderSetRenderState(D3DRS_SRCBLEND, m_uSrcBlend);
  RenderSetRenderState(D3DRS_DESTBLEND, m_uDestBlend);
}

void FrameText_c::Update(double dt) {
  FrameObject_c::Update(dt);
  SetBlendStates();
  FontRect_t rect = Rect();
  // Needs a current font section, opened by PrepareDraw or by a derived class around this call.
  FontDrawTextInRect(&rect, m_uColor, GetText(), m_uJustification, m_fKerning, m_fLineSpacing);
}

void FrameText_c::MeasureText(float* width, float* height, bool useBox) {
  // With useBox the two arguments are also inputs, giving the box to measure in; otherwise their
  // old values are not read.
  FontRect_t rect = {0.0f, 0.0f, useBox ? *width : 0.0f, useBox ? *height : 0.0f};
  // Without its font the text has no extent; a failed begin must not end an outer font.
  if (FontBegin2D(m_szFont, false)) {
    FontDrawTextInRect(&rect, m_uColor, GetText(), m_uJustification | JF_MEASURE, m_fKerning, m_fLineSpacing);
    FontEnd2D();
  }
  *width = rect.x1 > rect.x0 ? rect.x1 - rect.x0 : rect.x0 - rect.x1;
  *height = rect.y1 > rect.y0 ? rect.y1 - rect.y0 : rect.y0 - rect.y1;
}

void FrameText_c::DrawInFont(const char* font, uint32_t color) {
  // A failed begin opened nothing, so it must return without the matching end.
  if (!FontBegin2D(font, true)) return;
  FontRect_t rect = Rect();
  FontDrawTextInRect(&rect, color, GetText(), m_uJustification, m_fKerning, m_fLineSpacing);
  FontEnd2D();
}

void FrameMenuText_c::LoadResources() {
  // DrawMenu uses both fonts, so each is tested and reported by itself.
  CheckFont(m_szFont);
  CheckFont(m_szMenuFont);
}

void FrameMenuText_c::DrawMenu(double dt) {
  FrameObject_c::Update(dt);
  SetBlendStates();
  // The menu font is drawn second and so lies over the first; a disabled text keeps only the menu
  // layer. Both layers use the blend states set above.
  if (!m_bDisabled) DrawInFont(m_szFont, m_uColor);
  DrawInFont(m_szMenuFont, m_uMenuColor);
}

void FrameMenuText_c::Update(double dt) { DrawMenu(dt); }

FrameTextTrigger_c::~FrameTextTrigger_c() { MemFree(m_pStates); }

bool FrameTextTrigger_c::SetHeaderTechName(const char* frameName, const char* techName) {
  bool enclosed = false;
  const UITextRecord* record = FrameLookupTechName(frameName, techName, &enclosed);
  if (record) {
    // Only the header changes here. Update reads it directly, while the composed text follows at
    // the next ComposeText.
    std::snprintf(m_szHeader, sizeof(m_szHeader), "%s", UITextRecord::GetText(record));
    return true;
  }
  if (!enclosed) std::snprintf(m_szHeader, sizeof(m_szHeader), "%s", techName ? techName : "");
  return false;
}

bool FrameTextTrigger_c::AddStateTechName(const char* frameName, const char* techName) {
  bool enclosed = false;
  const UITextRecord* record = FrameLookupTechName(frameName, techName, &enclosed);
  if (record) {
    AddState(UITextRecord::GetText(record));
    return true;
  }
  // A miss with enclosed set adds no state, so states added later get lower indices than their
  // place in the calls suggests.
  if (!enclosed) AddState(techName);
  return false;
}

void FrameTextTrigger_c::AddState(const char* text) {
  // Grows while one entry is still free: with 3 states and capacity 4 the array goes to 8.
  if (m_iCount + 1 >= m_iCapacity) {
    int32_t grown = m_iCapacity ? m_iCapacity * 2 : 4;
    auto* bigger =
        static_cast<FrameTriggerState_t*>(MemAlloc(sizeof(FrameTriggerState_t) * static_cast<size_t>(grown)));
    if (m_iCount) std::memcpy(bigger, m_pStates, sizeof(FrameTriggerState_t) * static_cast<size_t>(m_iCount));
    MemFree(m_pStates);
    m_pStates = bigger;
    m_iCapacity = grown;
  }
  std::snprintf(m_pStates[m_iCount++].m_szText, sizeof(FrameTriggerState_t::m_szText), "%s",
                text ? text : "");
  ComposeText();
}

void FrameTextTrigger_c::ComposeText() {
  const char* state =
      m_iCurrentState >= 0 && m_iCurrentState < m_iCount ? m_pStates[m_iCurrentState].m_szText : "";
  // Cut at 127 characters, as the text of a trigger has always been.
  String_T<128> composed(m_szHeader);
  // A current state outside the array appends nothing, leaving the header alone.
  composed.Append(state);
  SetText(composed.Get());
}

void FrameTextTrigger_c::SetState(int index) {
  // Without states there is no limit to clamp to: the state stays 0.
  if (m_iCount == 0) {
    m_iCurrentState = 0;
    return;
  }
  int limit = m_iCount - 1;
  // A negative limit means none. With 5 states and a limit of 2, index 9 becomes 2 and index -3
  // becomes 0.
  if (m_iStateLimit >= 0 && m_iStateLimit < limit) limit = m_iStateLimit;
  m_iCurrentState = index < 0 ? 0 : (index > limit ? limit : index);
}

void FrameTextTrigger_c::ClearStates() {
  MemFree(m_pStates);
  // The pointer must be cleared, since the destructor and the next AddState free it again.
  m_pStates = nullptr;
  m_iCapacity = m_iCount = m_iCurrentState = 0;
  m_iStateLimit = -1;
}

bool FrameTextTrigger_c::OnClick(int mouseCode) {
  FrameObject_c::OnClick(mouseCode);
  if (m_bDisabled || mouseCode != FRAME_MOUSE_LEFT_DOWN) return false;
  if (m_iCount == 0) return true;
  int n = m_iCount;
  // The limit is the last reachable index, so n is one more: with 5 states and a limit of 2,
  // clicks run 0, 1, 2, 0.
  if (m_iStateLimit >= 0 && m_iStateLimit + 1 < n) n = m_iStateLimit + 1;
  m_iCurrentState = (m_iCurrentState + 1) % n;
  ComposeText();
  return true;
}

void FrameTextTrigger_c::Update(double dt) {
  // DrawInFont draws the stored text, so header and state are put there in turn. Afterwards the
  // buffer holds the last one drawn, not the composed text.
  SetText(m_szHeader);
  SetBlendStates();
  DrawInFont(m_szMenuFont, m_uMenuColor);
  if (m_iCount == 0) return;
  uint32_t justification = m_uJustification;
  // States are centred whatever the object's own setting; the saved value is restored below so
  // that the header keeps its alignment in the next update.
  m_uJustification = (m_uJustification & ~(JF_HCENTER | JF_RIGHT)) | JF_HCENTER;
  SetText(m_iCurrentState >= 0 && m_iCurrentState < m_iCount ? m_pStates[m_iCurrentState].m_szText : "");
  DrawMenu(dt);
  m_uJustification = justification;
}
