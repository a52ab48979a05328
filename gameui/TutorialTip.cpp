// TutorialTip.cpp -- the tutorial tip window.
#include "gameui/TutorialTip.h"

#include <cstring>

#include "characters/CharacterLinks.h"
#include "core/FileSystem.h"
#include "core/LuaFuncArgs.h"
#include "core/Report.h"
#include "gameui/GamePause.h"
#include "gameui/InputBlock.h"
#include "gameui/UINames.h"
#include "gameui/UITables.h"
#include "ui/FrameTextWidgets.h"

namespace {
// Runs one tip window kept in g_pTip. A request fixes the time and flags before SetTip looks up
// the text, because SetTip reads those flags to show or hide the continue objects. From then on
// the tip ends by its close button, by its countdown in Update, or by a continue press that finds
// no further row, and these three paths meet in Hide.
constexpr const char* kLayout = "mqtutorialtip.ui";
UITextTip* g_pTip = nullptr;
}  // namespace

uint32_t TipFlagsOfLetters(const char* letters) {
  uint32_t flags = 0;
  for (const char* c = letters ? letters : ""; *c; ++c) {
    if (*c == 'c') flags |= TIP_CONTINUE_BUTTON;
    if (*c == 'm') flags |= TIP_MODAL;
    if (*c == 'x') flags |= TIP_CLOSE_BUTTON;
  }
  return flags;
}

// Keeps what precedes the last underscore and prints the raised number after it, so "tip_9" gives
// "tip_10". Leading zeros are lost ("tip_09" also gives "tip_10"), and so is text behind the
// digits.
String256_c NextTipName(const char* name) {
  const char* last = name ? std::strrchr(name, '_') : nullptr;
  const int32_t number = NumberAfterLastUnderscore(name);
  if (!last || number < 0 || number == INT32_MAX) return String256_c("");
  String256_c next;
  next.Format("%.*s_%d", static_cast<int>(last - name), name, number + 1);
  return next;
}

UITextTip::UITextTip(const char* layout) : UIFrame_i(layout) {
  m_pText = dynamic_cast<FrameText_c*>(FindObject("text", true));
  if (!m_pText) FatalError("Tip object [text] is not a text");
  const char* const continues[3] = {"btn_tip_continue", "btn_tip_continue_bg", "btn_tip_continue_hl"};
  for (int i = 0; i < 3; ++i) m_apContinue[i] = FindObject(continues[i], true);
  m_pClose = FindObject("btn_tip_close", true);
}

// A name without a row still becomes the current name and shows empty text.
void UITextTip::SetTip(const char* name) {
  m_szName = name ? name : "";
  const UITooltipRec_t* record = UITooltipTableFind(m_szName);
  m_pText->SetText(record ? record->m_szTooltip : "");
  for (FrameObject_c* object : m_apContinue) object->SetFlag(FRAME_HIDDEN, !(m_uFlags & TIP_CONTINUE_BUTTON));
}

void UITextTip::Show(const char* letters, const char* name, double time) {
  m_dTime = time;
  m_uFlags = TipFlagsOfLetters(letters);
  SetTip(name);
  m_pClose->SetFlag(FRAME_HIDDEN, !(m_uFlags & TIP_CLOSE_BUTTON));
  // A tip already on screen stops here, so the pause and input block below are not taken a second
  // time.
  if (IsVisible()) return;
  if ((m_uFlags & TIP_MODAL) && GamePause(true, "UITextTip::Show")) SetInputBlock(true);
  Frame_c::Show(true, true);
}

void UITextTip::Hide() {
  if (!IsVisible()) return;
  // The base class is named because this class's own Show, with other parameters, hides the
  // inherited one.
  Frame_c::Show(false, false);
  if ((m_uFlags & TIP_MODAL) && GamePause(false, "UITextTip::Hide") && InputBlockCount() > 0)
    SetInputBlock(false);
  if (g_CharacterLinks.m_pfnClientRaiseEvent) {
    LuaFuncArgs_c arguments;
    arguments.AddBool(m_dTime == 0.0);
    g_CharacterLinks.m_pfnClientRaiseEvent("tip_close", &arguments);
  }
  m_dTime = 0.0;
}

bool UITextTip::OnCommand(const char* objectName) {
  if (std::strcmp(objectName, "btn_tip_close") == 0) {
    Hide();
    return true;
  }
  if (std::strcmp(objectName, "btn_tip_continue") != 0) return false;
  // The press counts as handled even when the tip offers no continue button.
  if (!(m_uFlags & TIP_CONTINUE_BUTTON)) return true;
  const String256_c next = NextTipName(m_szName);
  // The next tip reuses the open window and keeps the running time and flags. With rows "tip_1"
  // and "tip_2", a press on "tip_2" finds no "tip_3" and closes.
  if (!next.IsEmpty() && UITooltipTableFind(next))
    SetTip(next);
  else
    Hide();
  return true;
}

void UITextTip::Update(double dt) {
  // Both 0 and kNoEnd mean no countdown, so such tips stay until a button or a caller hides them.
  if (m_dTime == kNoEnd || m_dTime <= 0.0) return;
  m_dTime -= dt;
  if (m_dTime > 0.0) return;
  Hide();
  // Hide returns early for a window that is not visible and leaves the time as it was, so the
  // countdown is ended here as well.
  m_dTime = 0.0;
}

UITextTip* GetTutorialTip() { return g_pTip; }

void TutorialTipCreate() {
  // Without the layout g_pTip stays null, so callers of GetTutorialTip must check for it.
  if (!FileExists(kLayout)) return;
  g_pTip = new UITextTip(kLayout);
}
