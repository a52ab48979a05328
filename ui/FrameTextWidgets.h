// FrameTextWidgets.h -- the text elements of a frame: a text in one font inside its rectangle,
// menu texts drawn twice (the activation-coloured text under a menu look) and text triggers that
// step through their states on each left press.
//
// Texts are given literally or as a tech name between dollar signs, found in the frame's text
// table. Consecutive simple texts of one font share one open font section; the other text
// widgets open and close their fonts inside their draws. Main thread only.
#pragma once
#include <cstdint>

#include "HXRender/FMVServices.h"
#include "ui/FrameObject.h"

class FrameText_c : public virtual FrameObject_c {
 public:
  FrameText_c() { m_uDrawKind = 2; }
  int GetType() override { return FRAME_TYPE_TEXT; }
  // Null empties the text; 1023 characters are kept.
  virtual void SetText(const char* text);
  // A tech name between dollar signs is looked up in the frame's texts (true when found; not
  // found leaves the text); any other name becomes the text itself (false).
  virtual bool SetTextTechName(const char* frameName, const char* techName);
  virtual const char* GetText() { return m_szText; }

  bool OnClick(int mouseCode) override;
  // Warns when the font cannot be opened.
  void LoadResources() override;
  // Keeps a simple text's font open across simple texts of the same font.
  void PrepareDraw(FrameObject_c* previous) override;
  void BeginDraw() override {}
  void EndDraw() override;
  void Update(double dt) override;

  void SetJustification(uint32_t flags) { m_uJustification = flags; }
  void SetFont(const char* name, float kerning, float lineSpacing);
  // The text's extent in its font, measured in (0, 0, width, height) with the box flag, else in
  // an empty box; width and height are in and out.
  void MeasureText(float* width, float* height, bool useBox);

  char m_szFont[32] = "";
  uint32_t m_uJustification = 0x100;  // JF_NOCLIP
  float m_fKerning = 0.0f, m_fLineSpacing = 0.0f;
  char m_szText[1024] = "";

 protected:
  // The three blend states of the object and its rectangle.
  void SetBlendStates();
  FontRect_t Rect() const { return {m_fX0, m_fY0, m_fX0 + m_fW, m_fY0 + m_fH}; }
  // Warns when the named font cannot be opened.
  void CheckFont(const char* font);
  // The text in its rectangle, in the font (opened and closed here) and colour.
  void DrawInFont(const char* font, uint32_t color);
};

class FrameMenuText_c : public virtual FrameText_c {
 public:
  FrameMenuText_c() { m_uDrawKind = 4; }
  void LoadResources() override;
  void Update(double dt) override;
  char m_szMenuFont[32] = "";
  uint32_t m_uMenuColor = 0xFFFFFFFF;

 protected:
  // The object update, the text in the activation colour unless disabled, then the menu look.
  void DrawMenu(double dt);
};

struct FrameTriggerState_t {
  char m_szText[128];
};

class FrameTextTrigger_c : public virtual FrameMenuText_c {
 public:
  FrameTextTrigger_c() { m_uDrawKind = 5; }
  ~FrameTextTrigger_c() override;
  virtual bool SetHeaderTechName(const char* frameName, const char* techName);
  virtual bool AddStateTechName(const char* frameName, const char* techName);
  // A left press on an enabled trigger steps to the next state (within the limit).
  bool OnClick(int mouseCode) override;
  void Update(double dt) override;

  void AddState(const char* text);
  void SetState(int index);
  int GetState() const { return m_iCurrentState; }
  int GetStateCount() const { return m_iCount; }
  void ClearStates();
  // The text becomes the header followed by the current state (127 characters).
  void ComposeText();

  FrameTriggerState_t* m_pStates = nullptr;
  int32_t m_iCapacity = 0;
  int32_t m_iCount = 0;
  int32_t m_iCurrentState = 0;
  char m_szHeader[128] = "";
  int32_t m_iStateLimit = -1;
};
