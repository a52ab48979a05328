// MessageBox.h -- the game's two shared message boxes (a question with yes and no, a notice with
// OK), their answer functions, and the one listener that a window registers to hear the answer
// to its question.
//
// Each box is a window of its layout ("mqmessagebox_yesno.ui", "mqmessagebox_yes.ui"), made by
// the user-interface module as it starts; until then, and on media without the layout, the box
// is an empty window of that name that keeps what it shows all the same. "btn_ok" hides the box
// and calls its answer function with 1, "btn_cancel" with 0. A modal box (every box at first)
// takes the active and input flags of the other visible windows while it shows and gives them
// back as it hides. Main thread only.
#pragma once
#include <cstdint>

#include "core/String.h"
#include "gameui/UIFrame.h"

class FrameText_c;

using UIMessageBoxAnswer_t = void (*)(int32_t answer);

class UIMessageBox_c : public UIFrame_i {
 public:
  // From the layout, or an empty window of its name.
  explicit UIMessageBox_c(const char* layout);
  UIMessageBox_c(UIFrameEmpty_t, const char* layout);
  ~UIMessageBox_c() override;

  using Frame_c::Show;
  // Shows the title and the text (both already localised) in front; answer may be null. The box
  // stays as modal as it is (it is again after every hide).
  void Show(const char* title, const char* text, UIMessageBoxAnswer_t answer);
  // The player's answer, as the buttons give it: nothing while the box is hidden.
  void Answer(int32_t answer) { OnCommand(answer ? "btn_ok" : "btn_cancel"); }
  // Hides the box without an answer and forgets what it showed.
  void Reset();

  bool OnCommand(const char* objectName) override;
  void OnShow() override;
  void OnHide() override;

  FrameText_c* m_pText = nullptr;   // "messagetext"
  FrameText_c* m_pTitle = nullptr;  // "title"
  UIMessageBoxAnswer_t m_pfnAnswer = nullptr;
  bool m_bModal = true;
  String256_c m_szTitle;
  String256_c m_szText;
  int32_t m_iShown = 0;  // times shown
};

// The notice: one button, "btn_ok".
class UIMessageBoxOk_c : public UIMessageBox_c {
 public:
  using UIMessageBox_c::UIMessageBox_c;
};

// The question: "btn_ok" answers yes (1), "btn_cancel" no (0).
class UIMessageBoxYesNo_c : public UIMessageBox_c {
 public:
  using UIMessageBox_c::UIMessageBox_c;
};

// Makes both boxes from their layouts, in place of the boxes that stood in before (the
// user-interface module's start).
void MessageBoxesCreate();
// The boxes; an empty one of each is made on first use before the module starts.
UIMessageBoxOk_c* GetCommonMessageBox();
UIMessageBoxYesNo_c* GetYesNoMessageBox();

enum MessageBoxKind_t : int32_t {
  MESSAGEBOX_YES_NO = 0,
  MESSAGEBOX_OK = 1,
};

// The box of the kind (other kinds do nothing) gets the answer function, the title and the text
// (already localised), becomes modal and shows in front.
void ShowMessageBox(const char* title, const char* text, UIMessageBoxAnswer_t answer, int32_t kind);
// The notice box with the texts of both keys, no answer function.
void ShowInfoBox(const char* headerKey, const char* textKey);

// A window that asks a question through the yes/no box with MessageBoxAnswerToListener as the
// answer function and registers itself to hear the answer.
class MessageBoxListener_i {
 public:
  MessageBoxListener_i() = default;
  MessageBoxListener_i(const MessageBoxListener_i&) = delete;
  MessageBoxListener_i& operator=(const MessageBoxListener_i&) = delete;
  // A listener that goes while its question is open is taken off, so the answer finds none.
  virtual ~MessageBoxListener_i();
  virtual void OnAnswerYes() = 0;
  virtual void OnAnswerNo() = 0;
};

// The listener the next answer goes to (a second question replaces the first); null clears it.
void MessageBoxRegisterListener(MessageBoxListener_i* listener);
MessageBoxListener_i* MessageBoxRegisteredListener();
// The answer function of the listeners' questions: the registered listener is cleared, then hears
// yes (answer not 0) or no; nothing when none is registered.
void MessageBoxAnswerToListener(int32_t answer);
