// DialogWindow.cpp -- the dialogue window's panel, its two lists and the player's clicks.
#include "gameui/DialogWindow.h"

#include <cstring>

#include "gameui/BackgroundFader.h"
#include "ui/FrameWidgets.h"

namespace {
// The panel's colour under black text, and the colour of a choice line under the pointer.
constexpr uint32_t kPanelColor = 0xF0E8DCC0u;
constexpr uint32_t kChoiceColor = 0xFF202020u;
constexpr uint32_t kHoverColor = 0xFF7B120Au;
// The background fader behind a talk: half dark, reached in half a second.
constexpr int32_t kBackgroundOpacity = 128;
constexpr double kBackgroundFadeSeconds = 0.5;

// The choice list: a left press on a line is the player's answer.
class DialogChoiceList_c : public FrameTextList_c {
 public:
  explicit DialogChoiceList_c(UIDialogWindow_c* window) : m_pWindow(window) {}
  bool OnClick(int mouseCode) override {
    const bool taken = FrameTextList_c::OnClick(mouseCode);
    if (taken && mouseCode == FRAME_MOUSE_LEFT_DOWN && GetSelected() >= 0)
      m_pWindow->SetChoiceMode(DIALOG_CHOICE_CLICKED);
    return taken;
  }

 private:
  UIDialogWindow_c* m_pWindow;
};

template <typename T>
T* Place(Frame_c* frame, T* object, const char* name, float x, float y, float w, float h) {
  object->SetName(name);
  object->SetPositionDirect(x, y);
  object->SetSize(w, h);
  object->m_uFlags |= FRAME_NO_SNAP;
  frame->AddObject(object, true);
  return object;
}

void SetListFont(FrameTextList_c* list, const char* font, int32_t lines) {
  list->SetFont(font, 0.0f, 0.0f);
  std::strncpy(list->m_szMenuFont, font, sizeof(list->m_szMenuFont) - 1);
  list->m_uListFlags |= FRAME_LIST_NO_TYPEAHEAD | FRAME_LIST_NO_KEYS | FRAME_LIST_LOOSE_END;
  // Lines of equal height: the rectangle holds this many.
  list->m_iVisibleLines = lines;
}
}  // namespace

UIDialogWindow_c::UIDialogWindow_c(const char* font) {
  SetName("dialog");
  Link();
  // In 128ths of the screen: a panel of 120 x 72 over four lines of what was said and four of
  // answers, each line 8 high.
  m_pPanel = Place(this, new FrameFilledRect_c(), "dialog_panel", 4.0f / 128, 52.0f / 128, 120.0f / 128,
                   72.0f / 128);
  m_pPanel->SetColor(kPanelColor);
  m_pText =
      Place(this, new FrameTextList_c(), "dialog_text", 8.0f / 128, 54.0f / 128, 112.0f / 128, 32.0f / 128);
  SetListFont(m_pText, font, 4);
  m_pText->m_uListFlags |= FRAME_LIST_NO_HOVER;
  m_pText->SetEnabled(false);
  m_pText->SetColor(0xFF000000u);
  m_pChoices = Place(this, new DialogChoiceList_c(this), "dialog_choices", 8.0f / 128, 88.0f / 128,
                     112.0f / 128, 32.0f / 128);
  SetListFont(m_pChoices, font, 4);
  m_pChoices->SetColor(kHoverColor);
  m_pChoices->m_uMenuColor = kChoiceColor;
  m_pChoices->m_uSelectedColor = kHoverColor;
  Frame_c::Show(false, false);
}

UIDialogWindow_c::~UIDialogWindow_c() {
  if (g_pDialogWindow == this) g_pDialogWindow = nullptr;
}

void UIDialogWindow_c::Show(bool visible) {
  if (visible == IsVisible()) return;
  Frame_c::Show(visible, visible);
}

void UIDialogWindow_c::OnShow() {
  UIBackgroundFader_c* fader = GetBackgroundFader();
  if (!fader) return;
  fader->FadeTo(kBackgroundOpacity, kBackgroundFadeSeconds);
  BringToFront();
}

void UIDialogWindow_c::OnHide() {
  if (UIBackgroundFader_c* fader = GetBackgroundFader()) fader->Reset();
}

void UIDialogWindow_c::AddText(const char* line) {
  m_pText->AddLine(line ? line : "", 0, 0);
  m_pText->SetScrollFraction(1.0f);
}

void UIDialogWindow_c::ClearChoices() { m_pChoices->Clear(); }

void UIDialogWindow_c::AddChoice(const char* line) { m_pChoices->AddLine(line ? line : "", 0, 0); }

int32_t UIDialogWindow_c::GetChoiceSelected() const { return m_pChoices->GetSelected(); }

void UIDialogWindow_c::SetChoiceSelected(int32_t index) { m_pChoices->SetSelected(index, false); }

bool UIDialogWindow_c::OnCommand(const char* objectName) {
  if (std::strcmp(objectName, "btn_cancel") != 0) return false;
  m_iChoiceMode = DIALOG_CHOICE_CLOSED;
  return true;
}

UIDialogWindow_c* UIDialogWindowCreate(const char* font) {
  auto* window = new UIDialogWindow_c(font);
  g_pDialogWindow = window;
  return window;
}
