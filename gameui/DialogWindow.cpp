// DialogWindow.cpp -- the dialogue window's two lists, its scrollers and the player's answer.
#include "gameui/DialogWindow.h"

#include <cstring>

#include "core/FileSystem.h"
#include "gameui/BackgroundFader.h"
#include "gameui/ControlsInput.h"
#include "gameui/GameControls.h"
#include "ui/FrameButtons.h"

namespace {
constexpr const char* kLayout = "mqdialog.ui";
// The background fader behind a talk: half dark, reached in half a second.
constexpr int32_t kBackgroundOpacity = 128;
constexpr double kBackgroundFadeSeconds = 0.5;
}  // namespace

// The base class sets up the answer list; this adds the phrase list with a scroller of its own, so
// the two lists scroll independently.
UIDialog_c::UIDialog_c(const char* layout) : FrameChooseAction_c(layout) {
  m_pPhrases = RequireWidget<FrameTextList_c>("phrase_list");
  m_PhraseScroller.InitList();
  m_PhraseScroller.SetSliderAndList(RequireWidget<FrameSlider_c>("phrase_slider"), m_pPhrases);
  // Each button is its own highlight, with the highlight object beside it.
  FrameObject_c* up = FindObject("btn_phrase_up", true);
  m_PhraseScroller.SetUpButtons(up, up, FindObject("btn_function_phrase_up_hl", true));
  FrameObject_c* down = FindObject("btn_phrase_down", true);
  m_PhraseScroller.SetDownButtons(down, down, FindObject("btn_function_phrase_down_hl", true));
}

UIDialog_c::~UIDialog_c() {
  // Clears the dialogues' pointer only if it still names this window, so deleting an older one
  // leaves a newer one installed.
  if (g_pDialogWindow == this) g_pDialogWindow = nullptr;
}

void UIDialog_c::Show(bool visible) {
  // A repeated Show(true) stops here, so it cannot run OnShow again and wipe the phrases in the
  // middle of a talk.
  if (visible == IsVisible()) return;
  Frame_c::Show(visible, visible);
}

void UIDialog_c::OnShow() {
  FrameChooseAction_c::OnShow();
  SetChoiceMode(DIALOG_CHOICE_WAITING);
  m_pPhrases->Clear();
  ControlsSetPointer(POINTER_NORMAL);
  if (UIBackgroundFader_c* fader = GetBackgroundFader()) {
    fader->FadeTo(kBackgroundOpacity, kBackgroundFadeSeconds);
    // The fader may already be up, in which case only its target changes. It is shown before
    // BringToFront so that this window ends above it.
    if (!fader->IsVisible()) fader->Show(true, false);
  }
  BringToFront();
}

void UIDialog_c::OnHide() {
  if (UIBackgroundFader_c* fader = GetBackgroundFader()) fader->Reset();
  FrameChooseAction_c::OnHide();
}

void UIDialog_c::AddText(const char* line) {
  // A null line is added as an empty one, here and in AddChoice.
  m_pPhrases->AddLine(line ? line : "", 0, 0);
  m_pPhrases->SetScrollFraction(1.0f);
}

void UIDialog_c::ClearChoices() { m_pActions->Clear(); }

void UIDialog_c::AddChoice(const char* line) { m_pActions->AddLine(line ? line : "", 0, 0); }

// Sets the remembered index and the list's highlight together, so GetChoiceSelected agrees with
// what is shown; the choice mode is not touched.
void UIDialog_c::SetChoiceSelected(int32_t index) {
  m_iChosen = index;
  m_pActions->SetSelected(index, false);
}

bool UIDialog_c::OnCommand(const char* objectName) {
  if (std::strcmp(objectName, "action_list") == 0) {
    m_iChosen = m_pActions->GetSelected();
    // With no line selected the index is negative and the mode stays as it was, so the dialogue
    // does not take the click for an answer; the command still counts as handled.
    if (m_iChosen >= 0) SetChoiceMode(DIALOG_CHOICE_CLICKED);
    return true;
  }
  if (m_Scroller.OnListCommand(objectName) || m_PhraseScroller.OnListCommand(objectName)) return true;
  // Of the remaining names only the cancel button is passed to the choice frame; the rest are
  // reported as unhandled.
  if (std::strcmp(objectName, "btn_cancel") == 0) return FrameChooseAction_c::OnCommand(objectName);
  return false;
}

void UIDialog_c::Update(double dt) {
  FrameChooseAction_c::Update(dt);
  // The base update knows nothing of the second scroller, so it is driven here.
  m_PhraseScroller.UpdateList();
}

UIDialog_c* UIDialogCreate() {
  if (!FileExists(kLayout)) return nullptr;
  auto* window = new UIDialog_c(kLayout);
  g_pDialogWindow = window;
  return window;
}
