// TutorialTip.h -- the tutorial tip ("mqtutorialtip.ui"): the text of a named row of the tutorial
// tooltip table ("ui_tooltips.csv"), shown on the server's request for a time (0: until closed),
// with a close button ("x"), a continue button that shows the next tip of its series ("c") and a
// pause of the game while it shows ("m"). Closing it tells the client's scripts ("tip_close",
// true when it had no time left to run).
//
// Objects: "text", "btn_tip_continue", "btn_tip_continue_bg", "btn_tip_continue_hl" and
// "btn_tip_close". Main thread only.
#pragma once
#include <cstdint>

#include "core/String.h"
#include "gameui/UIFrame.h"

class FrameObject_c;
class FrameText_c;

enum UITextTipFlag_e : uint32_t {
  TIP_CLOSE_BUTTON = 1,
  TIP_CONTINUE_BUTTON = 2,
  TIP_MODAL = 4,
};

// The flags of the letters "x", "c" and "m"; other letters are ignored.
uint32_t TipFlagsOfLetters(const char* letters);
// The name of the series' next tip: the number after the last "_" plus one ("tip_3" gives
// "tip_4"); empty for a name without "_" or without a number after it.
String256_c NextTipName(const char* name);

class UITextTip : public UIFrame_i {
 public:
  static constexpr double kNoEnd = 3.40282347e38;

  explicit UITextTip(const char* layout);

  // The tip of the name for time seconds (0: until closed); a tip already shown only takes the new
  // name, text, buttons, flags and time. A modal tip pauses the game as it appears.
  void Show(const char* letters, const char* name, double time);
  // Hides a shown tip: a modal one releases its pause; the scripts hear "tip_close".
  void Hide();
  // "btn_tip_close" hides; "btn_tip_continue" (with its button) shows the next tip or hides.
  bool OnCommand(const char* objectName) override;
  void Update(double dt) override;

  String256_c m_szName;
  double m_dTime = 0.0;
  uint32_t m_uFlags = 0;
  FrameText_c* m_pText = nullptr;
  FrameObject_c* m_apContinue[3] = {};  // the text, its background, its highlight
  FrameObject_c* m_pClose = nullptr;

 private:
  // The name's text and the buttons of the flags.
  void SetTip(const char* name);
};

// The tip window, made by the user-interface module (null before and on media without its layout).
UITextTip* GetTutorialTip();
void TutorialTipCreate();
