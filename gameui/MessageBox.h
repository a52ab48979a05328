// MessageBox.h -- the message boxes of the game: the common one with a title, a text and one
// button, whose answer function hears 1 for "btn_ok" and 0 for "btn_cancel", and the box with two.
//
// There is one box of each kind; showing it again replaces what it showed. Until its frame exists the box
// keeps what it shows and counts how often it was shown. Main thread only.
#pragma once
#include <cstdint>

#include "core/String.h"

using UIMessageBoxAnswer_t = void (*)(int32_t answer);

class UIMessageBoxOk_c {
 public:
  // Shows the title and the text (both already localised) in front; answer may be null.
  void Show(const char* title, const char* text, UIMessageBoxAnswer_t answer);
  // The player's answer: hides the box and calls its answer function, if any.
  void Answer(int32_t answer);
  void Reset();

  String256_c m_szTitle;
  String256_c m_szText;
  UIMessageBoxAnswer_t m_pfnAnswer = nullptr;
  bool m_bVisible = false;
  int32_t m_iShown = 0;  // times shown
};

// The two-button box: its answer function hears 1 for the first button, 0 for the other.
class UIMessageBoxYesNo_c : public UIMessageBoxOk_c {
 public:
  void Reset() { *this = UIMessageBoxYesNo_c(); }

  bool m_bModal = false;  // takes all input while shown
};

UIMessageBoxOk_c* GetCommonMessageBox();
UIMessageBoxYesNo_c* GetYesNoMessageBox();
