// MessageBox.cpp -- the common message box.
#include "gameui/MessageBox.h"

namespace {
UIMessageBoxOk_c g_Box;
UIMessageBoxYesNo_c g_YesNoBox;
}  // namespace

void UIMessageBoxOk_c::Show(const char* title, const char* text, UIMessageBoxAnswer_t answer) {
  m_szTitle = title ? title : "";
  m_szText = text ? text : "";
  m_pfnAnswer = answer;
  m_bVisible = true;
  ++m_iShown;
}

void UIMessageBoxOk_c::Answer(int32_t answer) {
  if (!m_bVisible) return;
  m_bVisible = false;
  // The answer function may show the box again.
  const UIMessageBoxAnswer_t callback = m_pfnAnswer;
  m_pfnAnswer = nullptr;
  if (callback) callback(answer);
}

void UIMessageBoxOk_c::Reset() { *this = UIMessageBoxOk_c(); }

UIMessageBoxOk_c* GetCommonMessageBox() { return &g_Box; }
UIMessageBoxYesNo_c* GetYesNoMessageBox() { return &g_YesNoBox; }
