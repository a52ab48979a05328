// OptionsControls.cpp -- the controls screen and its capture window.
#include "game/OptionsControls.h"

#include <cstdio>
#include <cstring>

#include "characters/GameKey.h"
#include "core/ConsoleCommand.h"
#include "core/FileSystem.h"
#include "game/MenuFrameSet.h"
#include "game/OptionsScreens.h"
#include "game/PlayerProfiles.h"
#include "input/InputDeviceMouse.h"
#include "input/ModuleInput.h"
#include "platform/dinput/DInputKeys.h"
#include "ui/FrameButtons.h"

namespace {
// Rebinds actions through a small conversation between two windows. A double click on a row
// disables the screen and opens the capture window, which hands the pressed key or button to
// Propose. A free one is applied at once, while a taken one waits in the pending fields until the
// player's answer reaches AnswerTaken. List rows, snapshot and key table all use the action number
// as index. m_iSelectedAction holds the row being edited until RefillBindings resets it.
constexpr const char* kLayout = "mqmenu_options_controls.ui";
constexpr const char* kCaptureLayout = "mqmenu_keypress.ui";
constexpr const char* kButtonNames[3] = {"btn_default", "btn_ok", "btn_cancel"};
constexpr const char* kUnbound = "----";

// Null means either that there is no current table or that the action's first slot is empty. The
// action is not range-checked here.
GameKey_c* FirstBinding(int32_t action) {
  GamePadTable_t* table = GamePadCurrent();
  return table ? table->m_aEntries[action].m_apKeys[0] : nullptr;
}

// The key must not be null; OnShow tests it before calling.
bool IsKeyboard(const GameKey_c* key) {
  char device[GameKey_c::kFileNameSize] = "", button[GameKey_c::kFileNameSize] = "";
  key->GetFileNames(device, button);
  return std::strcmp(device, "keyboard") == 0;
}
}  // namespace

UIOptionsControlsKeyPress_c::UIOptionsControlsKeyPress_c(UIOptionsControls_c* owner, const char* layout)
    : UIFrame_i(layout), m_pOwner(owner) {}

UIOptionsControlsKeyPress_c::UIOptionsControlsKeyPress_c(UIOptionsControls_c* owner, UIFrameEmpty_t,
                                                         const char* layout)
    : UIFrame_i(UIFrameEmpty_t{}, layout), m_pOwner(owner) {}

UIOptionsControlsKeyPress_c::~UIOptionsControlsKeyPress_c() {
  // Clears the owner's pointer only if it still names this window, so a different capture window
  // would stay linked.
  if (m_pOwner && m_pOwner->m_pCapture == this) m_pOwner->m_pCapture = nullptr;
}

void UIOptionsControlsKeyPress_c::OnShow() {
  UIFrame_i::OnShow();
  if (m_pOwner) {
    // Forgets the choice of an earlier capture, so a late answer cannot apply it.
    m_pOwner->m_uPendingKey = 0;
    m_pOwner->m_iPendingButton = -1;
  }
}

bool UIOptionsControlsKeyPress_c::OnKey(uint8_t key, bool down, uint32_t) {
  // Releases propose nothing, so letting go of a key held since before the window opened is not
  // taken as a choice.
  if (!down || !m_pOwner) return true;
  // Escape travels on as key 0, for which Apply binds nothing: the old binding stays, and Escape
  // itself cannot be chosen.
  m_pOwner->Propose(key == DIK_ESCAPE ? 0u : key, -1);
  return true;
}

void UIOptionsControlsKeyPress_c::OnInputBegin(int mouseCode) {
  if (mouseCode != FRAME_MOUSE_LEFT_DOWN && mouseCode != FRAME_MOUSE_RIGHT_DOWN) return;
  if (!m_pOwner || !g_pMouse) return;
  const uint32_t mask = g_pMouse->GetButtonMask();
  const int32_t count = g_pMouse->GetButtonCount();
  // The limit of 32 keeps the shift within the mask's width. Mask 6 means buttons 1 and 2 are down
  // and proposes 1; mask 4 means button 2 alone and proposes nothing.
  for (int32_t button = 0; button < count && button < 32; ++button) {
    if (!(mask & (1u << button))) continue;
    // Only the first two buttons can be bound here; a lower one held down decides.
    if (button <= 1) m_pOwner->Propose(0, button);
    return;
  }
}

UIOptionsControls_c::UIOptionsControls_c() : UIFrame_i(kLayout) { Bind(); }

UIOptionsControls_c::UIOptionsControls_c(UIFrameEmpty_t) : UIFrame_i(UIFrameEmpty_t{}, kLayout) { Bind(); }

UIOptionsControls_c::~UIOptionsControls_c() {
  if (m_pCapture) {
    // Cuts the link first, so the window's destructor does not reach back into a screen that is
    // being destroyed.
    m_pCapture->m_pOwner = nullptr;
    delete m_pCapture;
  }
}

void UIOptionsControls_c::Bind() {
  m_pActions = FindWidget<FrameTextList_c>("action_list");
  m_pBindings = FindWidget<FrameTextList_c>("btns_list");
  for (int32_t i = 0; i < 3; ++i) m_apButtons[i] = FindObject(kButtonNames[i], false);
  m_Scroller.InitList();
  m_Scroller.SetUpButtons(FindObject("slider_up", false), nullptr, nullptr);
  m_Scroller.SetDownButtons(FindObject("slider_down", false), nullptr, nullptr);
  m_Scroller.SetSliderAndList(FindWidget<FrameSlider_c>("slider"), m_pActions);
  // The layout decides how many marks there are: the numbers run from 01 until the first one not
  // found, so a gap in the numbering hides the marks after it.
  for (int32_t line = 1;; ++line) {
    char name[32];
    std::snprintf(name, sizeof(name), "highlight_%.2d", line);
    FrameObject_c* mark = FindObject(name, false);
    if (!mark) break;
    m_Highlights.Push(mark);
  }
  // Without the layout file the window is built from an empty frame, so the screen has a capture
  // window either way.
  m_pCapture = FileExists(kCaptureLayout)
                   ? new UIOptionsControlsKeyPress_c(this, kCaptureLayout)
                   : new UIOptionsControlsKeyPress_c(this, UIFrameEmpty_t{}, kCaptureLayout);
}

void UIOptionsControls_c::OnShow() {
  UIFrame_i::OnShow();
  // Taken anew at each show, so Cancel goes back to this opening and not to an earlier one.
  m_iSnapshotCount = kGameActionCount;
  for (int32_t action = 0; action < kGameActionCount; ++action) {
    const GameKey_c* key = FirstBinding(action);
    m_aSnapshot[action].m_iCode = key ? static_cast<int32_t>(key->GetCode()) : -1;
    m_aSnapshot[action].m_bKeyboard = key && IsKeyboard(key) ? 1 : 0;
  }
  RefillBindings();
}

void UIOptionsControls_c::RefillBindings() {
  if (m_pBindings) {
    m_pBindings->Clear();
    m_pBindings->SetSelected(-1, false);
  }
  if (m_pActions) m_pActions->SetSelected(-1, false);
  // The edited action is forgotten here, so callers that still need it must use it before
  // refilling.
  m_iSelectedAction = kNoAction;
  if (!m_pBindings) return;
  for (int32_t action = 0; action < kGameActionCount; ++action) {
    char name[256] = "";
    if (const GameKey_c* key = FirstBinding(action))
      key->GetDisplayName(name, sizeof(name));
    else
      std::snprintf(name, sizeof(name), "%s", kUnbound);
    // Unbound actions get a line too, which keeps row number and action number equal and the two
    // lists side by side.
    m_pBindings->AddLine(name, action, 0);
  }
}

void UIOptionsControls_c::Update(double) {
  const int32_t first = m_pActions ? m_pActions->GetFirstVisible() : 0;
  // With 5 as the first visible row and action 7 selected, the mark at index 2 shows; if the row
  // is scrolled out of view, none does. kNoAction needs its own test because it is the number just
  // past the last row, which first + line can reach.
  for (int32_t line = 0; line < m_Highlights.Count(); ++line)
    m_Highlights[line]->SetFlag(FRAME_HIDDEN,
                                m_iSelectedAction == kNoAction || first + line != m_iSelectedAction);
  // Runs before the comparison below, so the binding list follows a scroll in the same update.
  m_Scroller.UpdateList();
  if (m_pActions && m_pBindings && m_pBindings->GetFirstVisible() != m_pActions->GetFirstVisible())
    m_pBindings->SetFirstVisible(m_pActions->GetFirstVisible());
}

void UIOptionsControls_c::SetControlsActive(bool on) {
  for (FrameObject_c* object :
       {static_cast<FrameObject_c*>(m_pActions), static_cast<FrameObject_c*>(m_pBindings), m_apButtons[0],
        m_apButtons[1], m_apButtons[2]})
    if (object) object->SetEnabled(on);
}

bool UIOptionsControls_c::OnDoubleClick(const char* object) {
  // Only the action list starts a capture; a double click on the binding list is turned down.
  if (!m_pActions || std::strcmp(object, m_pActions->GetName()) != 0) return false;
  const int32_t row = m_pActions->GetSelected();
  if (row < 0 || row >= kGameActionCount) return false;
  // The lists and buttons stay off until Apply, or a No in AnswerTaken, turns them on again.
  SetControlsActive(false);
  m_iSelectedAction = row;
  if (m_pCapture) m_pCapture->Show(true, true);
  return true;
}

bool UIOptionsControls_c::OnCommand(const char* command) {
  if (m_Scroller.OnListCommand(command)) return true;
  if (std::strcmp(command, "btn_default") == 0) {
    // The media's defaults replace the live table; nothing is saved before OK.
    ConsoleCommandCall("exec", "default.pad");
    RefillBindings();
    return true;
  }
  const bool ok = std::strcmp(command, "btn_ok") == 0;
  // Past this point the command is OK or Cancel, and both end by closing the screen and bringing
  // back the options menu.
  if (!ok && std::strcmp(command, "btn_cancel") != 0) return false;
  if (ok) {
    // A file that cannot be written keeps the old one; the live table stays as edited.
    GamePadWrite(mq::GetCurrentProfile()->m_szBindingsPath.Get());
  } else if (GamePadTable_t* table = GamePadCurrent()) {
    for (int32_t action = 0; action < m_iSnapshotCount; ++action) {
      const ControlsSnapshot_t& shot = m_aSnapshot[action];
      if (shot.m_iCode == -1) continue;
      if (shot.m_bKeyboard)
        BindActionKeyboard(table, action, static_cast<uint32_t>(shot.m_iCode));
      else
        BindActionMouse(table, action, static_cast<uint32_t>(shot.m_iCode));
    }
  }
  Show(false, false);
  ShowOptionsMenu();
  return true;
}

bool UIOptionsControls_c::IsTaken(uint32_t key, int32_t button) {
  if (!GamePadCurrent()) return false;
  // A button takes precedence over a key. With neither, the device is empty and the code -1.
  const char* device = button != -1 ? "mouse" : (key != 0 ? "keyboard" : "");
  const int32_t code = button != -1 ? button : (key != 0 ? static_cast<int32_t>(key) : -1);
  for (int32_t action = 0; action < kGameActionCount; ++action) {
    const GameKey_c* bound = FirstBinding(action);
    if (!bound) continue;
    char boundDevice[GameKey_c::kFileNameSize] = "", boundButton[GameKey_c::kFileNameSize] = "";
    bound->GetFileNames(boundDevice, boundButton);
    // Device and code must both match, since a key and a mouse button can share a number: key code
    // 1 is not mouse button 1.
    if (std::strcmp(boundDevice, device) == 0 && static_cast<int32_t>(bound->GetCode()) == code) return true;
  }
  return false;
}

void UIOptionsControls_c::Propose(uint32_t key, int32_t button) {
  if (!IsTaken(key, button)) {
    EndCapture();
    Apply(key, button);
    return;
  }
  // The capture window stays open behind the question; AnswerTaken closes it whichever way the
  // player answers.
  m_uPendingKey = key;
  m_iPendingButton = button;
  OptionsAsk(this, "key_already_defined_title", "key_already_defined_text");
}

void UIOptionsControls_c::AnswerTaken(bool yes) {
  EndCapture();
  // Apply turns the controls on and refills the list itself. A No does both by hand and leaves the
  // bindings alone.
  if (yes) {
    Apply(m_uPendingKey, m_iPendingButton);
  } else if (m_iSelectedAction != kNoAction) {
    SetControlsActive(true);
    RefillBindings();
  }
  // Reset only after Apply has read them.
  m_uPendingKey = 0;
  m_iPendingButton = -1;
}

void UIOptionsControls_c::EndCapture() {
  if (m_pCapture) m_pCapture->Show(false, false);
}

void UIOptionsControls_c::Apply(uint32_t key, int32_t button) {
  if (m_iSelectedAction == kNoAction) return;
  SetControlsActive(true);
  if (GamePadTable_t* table = GamePadCurrent()) {
    // When neither a button nor a key is given, the table stays as it is, but the controls are
    // back on and the list is still refilled.
    if (button >= 0)
      BindActionMouse(table, m_iSelectedAction, static_cast<uint32_t>(button));
    else if (key != 0)
      BindActionKeyboard(table, m_iSelectedAction, key);
  }
  // Comes last because it resets m_iSelectedAction, which the binding calls above need.
  RefillBindings();
}
