// DialogWindowGLTest.cpp -- the dialogue window on the game's layout and the OpenGL device (Mesa,
// off-screen): a speaker's phrase in the phrase list and a three-line choice, compared with a
// small reference image; the player's click on a line, which leaves the window open, Escape and a
// press beside the window as the dialogues read them; the choice frame of the same layout, which
// closes on a click on a line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HXRender/rdraw.h"
#include "HXRender/rmode_states.h"
#include "HXRender/rmode_textures.h"
#include "core/FileSystem.h"
#include "core/ConsoleCoreCommands.h"
#include "core/FileTable.h"
#include "gameui/ChooseAction.h"
#include "gameui/BackgroundFader.h"
#include "gameui/DialogWindow.h"
#include "input/ModuleInput.h"
#include "scripting/DialogStates.h"
#include "tests/HXRender/RenderTestSupport.h"
#include "tests/TestSupport.h"
#include "tests/ui/FrameTestSupport.h"
#include "tools/FontMedia.h"
#include "ui/FrameDescription.h"
#include "ui/FrameEngine.h"
#include "ui/FrameTextList.h"
#include "ui/ModuleFont.h"

namespace {
constexpr int kEdge = 128;
// Pixel-aligned quads and point-sampled glyphs: only the rounding of blends may differ.
constexpr int kTolerance = 2;

class DialogWindowGL : public test::RenderGLDrawTest {
 protected:
  DialogWindowGL() : test::RenderGLDrawTest(kEdge) {}
  void SetUp() override {
    test::RenderGLDrawTest::SetUp();
    const std::string media = test::ScratchDir() + "/dialogwindowgl";
    ASSERT_TRUE(test::WriteFile(media + "/mqdialog.ui",
                                test::ReadFile(std::string(MORQUIST_SOURCE_DIR) + "/media/ui/mqdialog.ui")));
    // The layout's font, in blocks.
    FontMediaSpec_t font = FontMediaBlockSpec(kEdge);
    font.sName = "courier_new";
    ASSERT_TRUE(FontMediaWrite(font, media));
    FileSystemClear();
    ASSERT_TRUE(FileAddSearchPath(media.c_str(), true, false));
    ASSERT_TRUE(GetModuleFont()->Init());
    FramesSetScreenSize(kEdge, kEdge);
    FramesInitProjection();
    g_pMouse = &m_Mouse;
    g_pKeyboard = &m_Keyboard;
    ConsoleRegisterCoreCommands();
    FrameDescriptionRegister();
    m_pWindow = UIDialogCreate();
    ASSERT_NE(m_pWindow, nullptr);
    ASSERT_EQ(g_pDialogWindow, m_pWindow);
  }
  void TearDown() override {
    while (FrameListNode_t* head = FramesGetListHead()) delete head->m_pFrame;
    EXPECT_EQ(g_pDialogWindow, nullptr);
    FrameDescriptionReset();
    g_pMouse = nullptr;
    g_pKeyboard = nullptr;
    GetModuleFont()->Shutdown();
    FileSystemClear();
    test::RenderGLDrawTest::TearDown();
  }
  // Passes with the mouse at the pixel and the button events, then the picture of the last.
  // The screen is cleared to the colour before each pass.
  std::vector<uint32_t> Draw(int x, int y, std::initializer_list<uint32_t> events = {}, int passes = 2,
                             uint32_t clear = 0xFF000000u) {
    for (int i = 0; i < passes; ++i) {
      RenderSetRenderTarget(RenderDefaultColorBufferObject(), RenderDefaultZBufferObject());
      RenderClear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, clear, 1.0f, 0);
      m_Mouse.At(x, y);
      m_Mouse.Events(i == passes - 1 ? events : std::initializer_list<uint32_t>{});
      FramesUpdate(0.5);
      m_Keyboard.Clear();
      m_Mouse.Events({});
    }
    return test::ReadRenderTarget(RenderDefaultColorBufferObject());
  }

  // The pixel of the middle of the list's line.
  static void LinePixel(const FrameTextList_c* list, int line, int* x, int* y) {
    *x = static_cast<int>((list->m_fX0 + list->m_fW * 0.5f) * kEdge);
    *y = static_cast<int>((list->m_fY0 + list->GetLineTop(line) + 1.0f / kEdge) * kEdge);
  }

  UIDialog_c* m_pWindow = nullptr;
  test::FrameTestMouse m_Mouse;
  test::FrameTestKeyboard m_Keyboard;
};

TEST_F(DialogWindowGL, ASpeakersPhraseOverAThreeLineChoice) {
  m_pWindow->Show(true);
  m_pWindow->AddText(DIALOG_SPEAKER_COLOR "Smith:" DIALOG_LINE_COLOR " Well met.");
  for (const char* line : {"1. Ore?", "2. Work?", "3. Bye."}) m_pWindow->AddChoice(line);
  const std::vector<uint32_t> pixels = Draw(0, 0);
  ASSERT_EQ(pixels.size(), size_t(kEdge * kEdge));
  std::string message;
  EXPECT_TRUE(
      test::MatchReference("gameui/reference/dialog_window.ppm", pixels, kEdge, kEdge, kTolerance, &message))
      << message;
}

// The scene behind an open dialogue (here a grey screen) is darkened by the background fader
// to half; the window stays bright above it.
TEST_F(DialogWindowGL, TheSceneBehindAnOpenDialogueIsDarkenedToHalf) {
  UIBackgroundFader_c* fader = BackgroundFaderCreate();
  m_pWindow->Show(true);
  m_pWindow->AddText(DIALOG_SPEAKER_COLOR "Smith:" DIALOG_LINE_COLOR " Well met.");
  const std::vector<uint32_t> pixels = Draw(0, 0, {}, 2, 0xFF808080u);
  EXPECT_EQ(fader->GetOpacity(), 128);
  ASSERT_EQ(pixels.size(), size_t(kEdge * kEdge));
  std::string message;
  EXPECT_TRUE(test::MatchReference("gameui/reference/dialog_window_fader.ppm", pixels, kEdge, kEdge,
                                   kTolerance, &message))
      << message;
  m_pWindow->Show(false);
  EXPECT_FALSE(fader->IsVisible());
}

TEST_F(DialogWindowGL, AClickOnALineAnswersAndLeavesTheWindowOpenEscapeCloses) {
  m_pWindow->Show(true);
  EXPECT_TRUE(m_pWindow->IsShown());
  EXPECT_EQ(m_pWindow->GetChoiceMode(), DIALOG_CHOICE_WAITING);
  for (const char* line : {"1. Ore?", "2. Work?", "3. Bye."}) m_pWindow->AddChoice(line);
  m_pWindow->SetChoiceSelected(-1);
  m_pWindow->SetChoiceMode(DIALOG_CHOICE_WAITING);
  Draw(0, 0, {}, 1);  // the just-shown frame's skipped input pass
  // A press on the second line of the choice list.
  int x = 0, y = 0;
  LinePixel(m_pWindow->m_pActions, 1, &x, &y);
  Draw(x, y, {1}, 1);
  EXPECT_EQ(m_pWindow->GetChoiceMode(), DIALOG_CHOICE_CLICKED);
  EXPECT_EQ(m_pWindow->GetChoiceSelected(), 1);
  EXPECT_TRUE(m_pWindow->IsShown()) << "the dialogue goes on in the window";
  m_pWindow->SetChoiceMode(DIALOG_CHOICE_WAITING);
  m_pWindow->OnKey(1, true, 0);  // Escape going down
  EXPECT_EQ(m_pWindow->GetChoiceMode(), DIALOG_CHOICE_CLOSED);
  EXPECT_FALSE(m_pWindow->IsShown());
}

TEST_F(DialogWindowGL, APressBesideTheWindowClosesItAndShowingItAgainStartsAfresh) {
  m_pWindow->Show(true);
  m_pWindow->AddText("Smith: Well met.");
  m_pWindow->AddChoice("1. Bye.");
  Draw(0, 0, {}, 1);
  // The panel takes a press on it; the top of the screen holds nothing of the window.
  Draw(kEdge / 2, kEdge * 3 / 4, {1}, 1);
  EXPECT_TRUE(m_pWindow->IsShown());
  EXPECT_EQ(m_pWindow->GetChoiceMode(), DIALOG_CHOICE_WAITING);
  Draw(kEdge / 2, 4, {1}, 1);
  EXPECT_FALSE(m_pWindow->IsShown());
  EXPECT_EQ(m_pWindow->GetChoiceMode(), DIALOG_CHOICE_CLOSED);
  m_pWindow->SetChoiceSelected(0);
  m_pWindow->Show(true);
  EXPECT_EQ(m_pWindow->GetChoiceMode(), DIALOG_CHOICE_WAITING);
  EXPECT_EQ(m_pWindow->GetChoiceSelected(), -1);
  EXPECT_EQ(m_pWindow->m_pActions->GetLineCount(), 0);
  EXPECT_EQ(m_pWindow->m_pPhrases->GetLineCount(), 0);
}

// The choice frame alone: a click on a line chooses it and closes the frame.
TEST_F(DialogWindowGL, TheChoiceFrameClosesOnTheLineClicked) {
  delete m_pWindow;
  m_pWindow = nullptr;
  auto* frame = new FrameChooseAction_c("mqdialog.ui");
  EXPECT_FALSE(frame->IsVisible());
  frame->Show(true, true);
  EXPECT_EQ(frame->m_iResult, CHOOSE_ACTION_OPEN);
  for (const char* line : {"Take", "Leave"}) frame->m_pActions->AddLine(line, 0, 0);
  Draw(0, 0, {}, 1);
  EXPECT_TRUE(frame->OnCommand("action_list"));  // no line selected
  EXPECT_TRUE(frame->IsVisible());
  EXPECT_EQ(frame->m_iResult, CHOOSE_ACTION_OPEN);
  int x = 0, y = 0;
  LinePixel(frame->m_pActions, 1, &x, &y);
  Draw(x, y, {1}, 1);
  EXPECT_FALSE(frame->IsVisible());
  EXPECT_EQ(frame->m_iResult, CHOOSE_ACTION_CHOSEN);
  EXPECT_EQ(frame->m_iChosen, 1);
  frame->Show(true, true);
  EXPECT_EQ(frame->m_iChosen, -1);
  EXPECT_EQ(frame->m_pActions->GetLineCount(), 0);
  frame->OnCommand("btn_cancel");
  EXPECT_EQ(frame->m_iResult, CHOOSE_ACTION_CANCELLED);
  EXPECT_FALSE(frame->IsVisible());
}
}  // namespace
