// MessageBox.cpp -- the shared message boxes and the answer listener.
#include "gameui/MessageBox.h"

#include <cstring>

#include "core/FileSystem.h"
#include "gameui/Localize.h"
#include "ui/FrameEngine.h"
#include "ui/FrameTextWidgets.h"

namespace {
// Shows a title and text in one of two shared boxes and hands the player's button back through a
// plain function. ShowMessageBox picks the box, Show stores the texts and the answer function, and
// OnCommand hides the box and calls that function once. A window that wants the answer as a method
// registers as the listener and passes MessageBoxAnswerToListener. The destructor empties the box
// pointers, so the getters can make a new box after an old one is deleted.
constexpr const char* kYesNoLayout = "mqmessagebox_yesno.ui";
constexpr const char* kOkLayout = "mqmessagebox_yes.ui";

UIMessageBoxOk_c* g_pOkBox = nullptr;
UIMessageBoxYesNo_c* g_pYesNoBox = nullptr;
MessageBoxListener_i* g_pListener = nullptr;

FrameText_c* FindText(UIMessageBox_c* box, const char* name) {
  return dynamic_cast<FrameText_c*>(box->FindObject(name, false));
}

template <typename Box_T>
Box_T* MakeBox(const char* layout, bool fromLayout) {
  return fromLayout && FileExists(layout) ? new Box_T(layout) : new Box_T(UIFrameEmpty_t{}, layout);
}
}  // namespace

UIMessageBox_c::UIMessageBox_c(const char* layout) : UIFrame_i(layout) {
  m_pText = FindText(this, "messagetext");
  m_pTitle = FindText(this, "title");
}

// m_pText and m_pTitle stay null, so Show keeps the texts in the box without a widget to put them
// in.
UIMessageBox_c::UIMessageBox_c(UIFrameEmpty_t, const char* layout) : UIFrame_i(UIFrameEmpty_t{}, layout) {}

UIMessageBox_c::~UIMessageBox_c() {
  // The frames module deletes the boxes with every other window: the next use makes new ones.
  if (this == g_pOkBox) g_pOkBox = nullptr;
  if (this == g_pYesNoBox) g_pYesNoBox = nullptr;
}

void UIMessageBox_c::Show(const char* title, const char* text, UIMessageBoxAnswer_t answer) {
  m_szTitle = title ? title : "";
  m_szText = text ? text : "";
  if (m_pTitle) m_pTitle->SetText(m_szTitle.Get());
  if (m_pText) m_pText->SetText(m_szText.Get());
  m_pfnAnswer = answer;
  ++m_iShown;
  Frame_c::Show(true, true);
}

void UIMessageBox_c::Reset() {
  m_pfnAnswer = nullptr;
  // Hidden while m_bModal still has its old value, which OnHide needs to decide whether the other
  // windows get their flags back.
  Frame_c::Show(false, false);
  m_bModal = true;
  m_szTitle = "";
  m_szText = "";
  m_iShown = 0;
}

bool UIMessageBox_c::OnCommand(const char* objectName) {
  const bool ok = std::strcmp(objectName, "btn_ok") == 0;
  if (!ok && std::strcmp(objectName, "btn_cancel") != 0) return false;
  // A hidden box takes the command but answers nothing, so a second press cannot answer twice.
  if (!IsVisible()) return true;
  Frame_c::Show(false, false);
  // The answer function may show the box again with a function of its own.
  const UIMessageBoxAnswer_t answer = m_pfnAnswer;
  m_pfnAnswer = nullptr;
  if (answer) answer(ok ? 1 : 0);
  return true;
}

void UIMessageBox_c::OnShow() {
  UIFrame_i::OnShow();
  if (m_bModal) FramesSetActiveExcept(false, this);
}

void UIMessageBox_c::OnHide() {
  if (m_bModal) FramesSetActiveExcept(true, this);
  // A box made not modal is so for one showing. Clearing m_bModal while a modal box shows would
  // leave the other windows without their flags.
  m_bModal = true;
  UIFrame_i::OnHide();
}

void MessageBoxesCreate() {
  // Each destructor nulls its pointer, and deleting null does nothing, so this works whether or
  // not a box exists.
  delete g_pOkBox;
  delete g_pYesNoBox;
  g_pYesNoBox = MakeBox<UIMessageBoxYesNo_c>(kYesNoLayout, true);
  g_pOkBox = MakeBox<UIMessageBoxOk_c>(kOkLayout, true);
}

UIMessageBoxOk_c* GetCommonMessageBox() {
  if (!g_pOkBox) g_pOkBox = MakeBox<UIMessageBoxOk_c>(kOkLayout, false);
  return g_pOkBox;
}

UIMessageBoxYesNo_c* GetYesNoMessageBox() {
  if (!g_pYesNoBox) g_pYesNoBox = MakeBox<UIMessageBoxYesNo_c>(kYesNoLayout, false);
  return g_pYesNoBox;
}

void ShowMessageBox(const char* title, const char* text, UIMessageBoxAnswer_t answer, int32_t kind) {
  UIMessageBox_c* box = nullptr;
  if (kind == MESSAGEBOX_YES_NO) box = GetYesNoMessageBox();
  if (kind == MESSAGEBOX_OK) box = GetCommonMessageBox();
  if (!box) return;
  box->m_bModal = true;
  box->Show(title, text, answer);
}

void ShowInfoBox(const char* headerKey, const char* textKey) {
  // Both localised texts are temporaries that last to the end of this statement; Show stores its
  // own copies.
  ShowMessageBox(LocalizeUIText(headerKey).Get(), LocalizeUIText(textKey).Get(), nullptr, MESSAGEBOX_OK);
}

MessageBoxListener_i::~MessageBoxListener_i() {
  if (g_pListener == this) g_pListener = nullptr;
}

void MessageBoxRegisterListener(MessageBoxListener_i* listener) { g_pListener = listener; }
MessageBoxListener_i* MessageBoxRegisteredListener() { return g_pListener; }

void MessageBoxAnswerToListener(int32_t answer) {
  MessageBoxListener_i* listener = g_pListener;
  // Cleared first: the answer may ask the next question.
  g_pListener = nullptr;
  if (!listener) return;
  if (answer)
    listener->OnAnswerYes();
  else
    listener->OnAnswerNo();
}
