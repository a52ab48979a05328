// FloatingTextsTest.cpp -- the floating-text set: chat lines stacked and wrapped at the lower left,
// the message queue by priority, remarks of one owner apart in time, bubbles that replace each
// other, texts held until cut short, the cinema bars' fit, the kinds that show nothing, the
// request's defaults and fonts, and the camera sequences' depth.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HXWorld/TesselLandObject.h"
#include "HXWorld/TesselWorld.h"
#include "characters/NPC.h"
#include "characters/ObjectIdTables.h"
#include "core/CurrentWorld.h"
#include "gameui/FloatingText.h"
#include "gameui/FloatingTextBoxes.h"
#include "gameui/PlayScreen.h"
#include "gameui/UITables.h"
#include "scene/SceneMeshObject.h"
#include "scene/SceneObjectClass.h"
#include "tests/HXRender/RenderTestSupport.h"
#include "ui/Font.h"
#include "ui/FontText.h"
#include "ui/FrameEngine.h"

namespace {

// Every glyph 10 pixels wide, lines 20 pixels apart: 10 / 1024 of the screen a character.
void MakeBlockFont(Font_c* font) {
  for (FontGlyph_t& glyph : font->m_aGlyphs) glyph = {0, 0, 0, 10, 0, 1};
  font->m_iLineHeight = 20;
}

// Runs the floating texts without drawing, on a font of known measures, so that widths and heights
// can be worked out by hand. A world and characters exist only in tests that call Owner().
class FloatingTextsTest : public test::RenderNullTest {
 protected:
  void SetUp() override {
    test::RenderNullTest::SetUp();
    MakeBlockFont(&m_Font);
    // The table's rows name their font "block", which is found under this name. TearDown takes it
    // out again, because m_Font dies with the fixture.
    FontSetLoaded("block", &m_Font);
    // The size leaves out the string's closing zero.
    ASSERT_TRUE(UIFontTableLoadMemory(kFonts, sizeof(kFonts) - 1));
    FloatingTextsCreate();
    FloatingTextsShow(true);
  }
  void TearDown() override {
    FloatingTextsDestroy();
    EXPECT_FALSE(FloatingTextsExist());
    UIFontTableClear();
    FontSetLoaded("block", nullptr);
    // Order matters here: ids go first, then the world, which stops being the current one before
    // it is released. The characters follow with the test's own references, and their class goes
    // last, since they refer to it.
    for (NPC_c* character : m_Characters) IdTableRemoveCharacter(character->m_uNetworkId);
    if (m_pWorld) {
      SetCurrentTesselWorld(nullptr, false);
      m_pWorld->Release();
    }
    for (NPC_c* character : m_Characters) character->Release();
    delete m_pActors;
    ResetObjectIdTables();
    test::RenderNullTest::TearDown();
  }
  // Starts from the defaults, so a test sets only what it is about. Passing the text through "%s"
  // keeps a percent sign in it literal, and text too long for the buffer is cut.
  static FloatingTextRequest_t Request(int32_t kind, const char* text) {
    FloatingTextRequest_t request;
    FloatingTextInit(&request);
    request.m_iKind = kind;
    std::snprintf(request.m_szText, sizeof(request.m_szText), "%s", text);
    return request;
  }
  // Lists a frame's boxes in the frame's own order, which for chat is oldest first. An object that
  // is no text box would show up as null and still be counted.
  static std::vector<FrameTextBox_c*> Boxes(const char* frameName) {
    std::vector<FrameTextBox_c*> boxes;
    for (FrameObject_c* o = FloatingTextFrame(frameName)->GetFirstObject(); o; o = o->Next())
      boxes.push_back(dynamic_cast<FrameTextBox_c*>(o));
    return boxes;
  }
  // A character in the world under the id, so that texts over it stay.
  NPC_c* Owner(uint32_t id) {
    // The first call makes the world and the class; later ones reuse them.
    if (!m_pWorld) {
      m_pWorld = new TesselWorld_c(1, 1);
      SetCurrentTesselWorld(m_pWorld, false);
      m_pActors = new SceneObjectClass_Mesh_c("actor", 24, &g_SceneObjectClasses);
    }
    auto* character = new NPC_c(id, "owner");
    // EXPECT is used because ASSERT cannot stand in a function that returns a value.
    EXPECT_TRUE(character->SetClass(m_pActors));
    EXPECT_TRUE(character->EnterWorld());
    EXPECT_TRUE(IdTableAddCharacter(character, id));
    m_Characters.push_back(character);
    return character;
  }

  TesselObjectClass_LandObject_c m_LandClass{0, &g_SceneObjectClasses};
  static constexpr char kFonts[] = "@head,name,kerning,linespacing\ndefault,block,0,0\nlabels,block,0.5,2\n";
  Font_c m_Font;
  TesselWorld_c* m_pWorld = nullptr;
  SceneObjectClass_Mesh_c* m_pActors = nullptr;
  std::vector<NPC_c*> m_Characters;
};

TEST_F(FloatingTextsTest, TheRequestStartsAtItsDefaultsAndTakesAFontRow) {
  FloatingTextRequest_t request;
  FloatingTextInit(&request);
  EXPECT_EQ(request.m_iKind, 2);
  EXPECT_EQ(request.m_fFadeIn, 0.5f);
  EXPECT_EQ(request.m_fFadeOut, 0.5f);
  EXPECT_EQ(request.m_fDisplayTime, 3.0f);
  EXPECT_EQ(request.m_iOwnerId, 0);
  EXPECT_EQ(request.m_fSwayWavelength, 1.0f);
  EXPECT_EQ(request.m_uColour, 0xFFFFFFFFu);
  EXPECT_EQ(request.m_iPriority, -1);
  EXPECT_STREQ(request.m_szFont, "");
  CopyFloatingTextFont("labels", &request);
  EXPECT_STREQ(request.m_szFont, "block");
  EXPECT_EQ(request.m_fKerning, 0.5f);
  EXPECT_EQ(request.m_fLineSpacing, 2.0f);
  // Asked after a row that was found, so "unchanged" can be told from the empty default.
  CopyFloatingTextFont("no_such_row", &request);
  EXPECT_STREQ(request.m_szFont, "block") << "no row: unchanged";
}

TEST_F(FloatingTextsTest, ChatLinesStackAtTheLowerLeftAndTheThirtyFourthDropsTheOldest) {
  const FloatingTextRequest_t shortLine = Request(FLOATING_CHAT, "hello");
  FrameTextBox_c* first = ShowFloatingText(&shortLine);
  ASSERT_NE(first, nullptr);
  EXPECT_FLOAT_EQ(first->m_fX0, 0.04f);
  EXPECT_FLOAT_EQ(first->m_fY0 + first->m_fH, 0.81f);
  // 80 characters are 0.78 wide: wrapped within 0.5, bottom-aligned at 0.81.
  const FloatingTextRequest_t longLine = Request(FLOATING_CHAT, std::string(40, 'a').append(" ").append(39, 'b').c_str());
  // The halves of 40 and 39 characters are at most 400 / 1024 = 0.39 wide, so each fits within 0.5
  // and the text breaks once, at the space.
  FrameTextBox_c* wide = ShowFloatingText(&longLine);
  EXPECT_FLOAT_EQ(wide->m_fW, 0.5f);
  EXPECT_EQ(wide->m_uJustification, JF_BOTTOM | JF_FONTBREAK);
  EXPECT_GT(wide->m_fH, 2.0f * 20.0f / 768.0f - 1e-4f) << "two lines";
  EXPECT_FLOAT_EQ(wide->m_fY0 + wide->m_fH, 0.81f);
  EXPECT_FLOAT_EQ(first->m_fY0 + first->m_fH, 0.81f - wide->m_fH) << "the older line moved up";
  // Two lines are up already and i runs from 2 to 32, which adds 31 and makes 33, the most the
  // frame keeps.
  for (int i = 2; i < 33; ++i) ShowFloatingText(&shortLine);
  EXPECT_EQ(Boxes("chat_frame").size(), 33u);
  ShowFloatingText(&shortLine);
  const std::vector<FrameTextBox_c*> lines = Boxes("chat_frame");
  EXPECT_EQ(lines.size(), 33u);
  EXPECT_EQ(lines.front(), wide) << "the first line went";
}

TEST_F(FloatingTextsTest, MessagesWaitByPriorityAndOnlyTheFirstThreePriorityLevelsCutIn) {
  FloatingTextRequest_t message = Request(FLOATING_MESSAGE, "shown");
  message.m_iPriority = 1;
  // A message gets no box when it is asked for; it waits in the queue until an update shows it,
  // hence the null.
  EXPECT_EQ(ShowFloatingText(&message), nullptr);
  FloatingTextsUpdate(0.01);
  ASSERT_EQ(Boxes("message_frame").size(), 1u);
  FrameTextBox_c* shown = Boxes("message_frame")[0];
  EXPECT_FLOAT_EQ(shown->m_fX0, 0.5f);
  EXPECT_FLOAT_EQ(shown->m_fY0, 0.063f);
  EXPECT_EQ(shown->m_uJustification, 0x101u);
  const double full = shown->m_dRemaining;
  // Priorities -1 and 3 never cut in, even at the head of the queue.
  for (int priority : {-1, 3}) {
    // The -1 enters an empty queue and the 3 goes ahead of it, so both stand at the head when they
    // arrive and still leave the shown message its time.
    message.m_iPriority = priority;
    ShowFloatingText(&message);
    EXPECT_EQ(shown->m_dRemaining, full) << priority;
  }
  EXPECT_EQ(FloatingMessagesWaiting(), 2);
  // Two waiting messages of priority 0 are kept; a third queues behind them, a fourth takes its place.
  for (int i = 0; i < 4; ++i) {
    message.m_iPriority = 0;
    ShowFloatingText(&message);
  }
  // Two were waiting and the four zeros add three, as the last one replaces the third: 2 + 3 = 5.
  EXPECT_EQ(FloatingMessagesWaiting(), 5) << "3, 0, 0, 0 and -1";
  EXPECT_EQ(shown->m_dRemaining, full) << "behind the 3, a 0 does not cut in";
  // With nothing waiting a 0 cuts in; with a -1 waiting a 2 lands at the head and cuts in.
  for (int cutter : {0, 2}) {
    // This removes the shown box as well as the queue, so the old pointer is dead until it is read
    // again below.
    ReleaseFloatingTexts();
    message.m_iPriority = 5;
    ShowFloatingText(&message);
    FloatingTextsUpdate(0.01);
    shown = Boxes("message_frame")[0];
    if (cutter == 2) {
      message.m_iPriority = -1;
      ShowFloatingText(&message);
      EXPECT_GT(shown->m_dRemaining, 0.5);
    }
    // The message on screen has priority 5 and is cut short all the same: what counts is the
    // newcomer's own level and its place in the queue, not the priority of the one shown.
    message.m_iPriority = cutter;
    ShowFloatingText(&message);
    EXPECT_FLOAT_EQ(static_cast<float>(shown->m_dRemaining), 0.5f) << cutter;
  }
}

TEST_F(FloatingTextsTest, RemarksOfOneOwnerStartApartThoseOfOthersTogether) {
  Owner(11);
  Owner(12);
  FloatingTextRequest_t remark = Request(FLOATING_REMARK_QUEUED, "hm");
  remark.m_iOwnerId = 11;
  ShowFloatingText(&remark);
  ShowFloatingText(&remark);
  remark.m_iOwnerId = 12;
  ShowFloatingText(&remark);
  // A step of no time starts one remark for each owner; the second of owner 11 has to wait.
  FloatingTextsUpdate(0.0);
  EXPECT_EQ(Boxes("remark_frame").size(), 2u) << "one of each owner";
  EXPECT_EQ(FloatingRemarksWaiting(), 1);
  // Six steps make 0.18 s, which is too soon. The seventh makes 0.21 s, and after one more step of
  // no time the remark is up, so the gap lies between the two.
  for (int i = 0; i < 6; ++i) FloatingTextsUpdate(0.03);  // 0.18 s
  EXPECT_EQ(FloatingRemarksWaiting(), 1);
  FloatingTextsUpdate(0.03);
  FloatingTextsUpdate(0.0);
  EXPECT_EQ(FloatingRemarksWaiting(), 0);
  EXPECT_EQ(Boxes("remark_frame").size(), 3u);
  // The owner is no longer shown: its remarks go at once.
  m_Characters[0]->m_uFlags |= SCENE_OBJECT_HIDDEN;
  // Both remarks of owner 11 go, though their three seconds are far from over; the one left
  // belongs to owner 12.
  FloatingTextsUpdate(0.0);
  EXPECT_EQ(Boxes("remark_frame").size(), 1u);
}

TEST_F(FloatingTextsTest, ASecondBubbleOfTheSameOwnerFadesTheFirstOut) {
  Owner(5);
  FloatingTextRequest_t bubble = Request(FLOATING_BUBBLE, "first words");
  bubble.m_iOwnerId = 5;
  FrameTextBox_c* first = ShowFloatingText(&bubble);
  ASSERT_NE(first, nullptr);
  EXPECT_LE(first->m_fW, 0.3f);
  EXPECT_TRUE(FloatingNpcChatExists(5));
  EXPECT_FALSE(FloatingNpcChatExists(6));
  FloatingTextsUpdate(0.03);
  const FrameTextBox_c* second = ShowFloatingText(&bubble);
  // Cutting short leaves half a second of the three, while the new bubble has its full time.
  EXPECT_FLOAT_EQ(static_cast<float>(first->m_dRemaining), 0.5f) << "cut short";
  EXPECT_GT(second->m_dRemaining, 2.9);
  // The bubble stands on its anchor.
  float rect[4];
  // The rectangle is left, top, right, bottom. The anchor is the middle of the bottom edge, so the
  // bottom is 0.4 and left plus right is twice 0.5.
  first->SetPositionDirect(0.5f, 0.4f);
  first->GetRect(rect);
  EXPECT_FLOAT_EQ(rect[3], 0.4f);
  EXPECT_FLOAT_EQ(rect[0] + rect[2], 1.0f);
}

TEST_F(FloatingTextsTest, AHeldTextStaysUntilCutShortAndIsThenRemovedAtOnce) {
  FloatingTextRequest_t subtitle = Request(FLOATING_SUBTITLE, "a line of the dialogue");
  // A display time of 0 means the text has no end of its own: the 100 steps below make 3.3 s, more
  // than the default 3 s, and it is still there.
  subtitle.m_fDisplayTime = 0.0f;
  FrameTextBox_c* held = ShowFloatingText(&subtitle);
  ASSERT_NE(held, nullptr);
  float rect[4];
  held->GetRect(rect);
  EXPECT_FLOAT_EQ(rect[1], 0.841f) << "the subtitle band";
  for (int i = 0; i < 100; ++i) FloatingTextsUpdate(0.033);
  ASSERT_EQ(Boxes("dialog_frame").size(), 1u);
  // A new subtitle cuts the held one short; with no time left it goes at the next step.
  subtitle.m_fDisplayTime = 3.0f;
  ShowFloatingText(&subtitle);
  FloatingTextsUpdate(0.01);
  EXPECT_EQ(Boxes("dialog_frame").size(), 1u);
  // The old box is gone, so only its address is compared. The new one was made while the old still
  // existed and cannot have taken its place in memory.
  EXPECT_NE(Boxes("dialog_frame")[0], held);
}

TEST_F(FloatingTextsTest, TextsFadeInLiveTheirTimeAndFadeOut) {
  FloatingTextRequest_t chat = Request(FLOATING_CHAT, "fading");
  chat.m_fFadeIn = 0.5f;
  chat.m_fFadeOut = 1.0f;
  chat.m_fDisplayTime = 2.0f;
  FrameTextBox_c* box = ShowFloatingText(&chat);
  struct Moment {
    double dt;
    float opacity;
    size_t boxes;
  };
  // The opacity moves as the box is drawn; here each step draws once.
  // The closing fade begins with one second left and runs that second.
  const Moment moments[] = {{0.25, 0.5f, 1}, {0.25, 1.0f, 1}, {0.5, 0.5f, 1}, {0.25, 0.25f, 1}, {0.75, 0.0f, 0}};
  // The time run is 0.25, 0.5, 1.0, 1.25 and 2.0 s. At 1.0 s one second is left, so the closing
  // fade starts, and StepFade(0.5) takes it halfway to 0.5; the next 0.25 s brings 0.25. At 2.0 s
  // the box is removed.
  for (const Moment& m : moments) {
    FloatingTextsUpdate(m.dt);
    if (m.boxes == 0) {
      EXPECT_TRUE(Boxes("chat_frame").empty());
      // The box has been deleted by now and must not be touched.
      continue;
    }
    // The update comes first because it starts the closing fade, which this step then moves on.
    box->StepFade(m.dt);
    EXPECT_NEAR(box->GetOpacity01(), m.opacity, 0.02f) << m.dt;
  }
}

TEST_F(FloatingTextsTest, KindsEightAndBeyondShowNothing) {
  for (int kind : {8, 10, -1}) {
    const FloatingTextRequest_t request = Request(kind, "nothing");
    // Null alone proves little, as a queued message returns it too. So an update follows, and then
    // the frames and both queues must be empty.
    EXPECT_EQ(ShowFloatingText(&request), nullptr) << kind;
  }
  FloatingTextsUpdate(0.01);
  for (const char* frame : {"remark_frame", "floating_pos_frame", "dialog_frame", "chat_frame", "message_frame",
                            "npc_chat_frame", "announce_frame"})
    EXPECT_TRUE(Boxes(frame).empty()) << frame;
  EXPECT_EQ(FloatingMessagesWaiting() + FloatingRemarksWaiting(), 0);
}

TEST(FloatingTextFitTest, ABoxClearsTheCinemaBarsOrHides) {
  struct Case {
    float y, h, bars;
    bool fits;
  };
  // y is the box's lower edge and it reaches up by h: 0.12 - 0.05 = 0.07 lies under the upper bar
  // of 0.1, while 0.15 just clears it. The lower limit is 1 - 0.1 = 0.9, itself allowed. A
  // negative height counts by its size, and without bars everything fits, even a box reaching
  // above the screen.
  const Case cases[] = {{0.12f, 0.05f, 0.1f, false}, {0.15f, 0.05f, 0.1f, true}, {0.9f, 0.05f, 0.1f, true},
                        {0.91f, 0.05f, 0.1f, false}, {0.12f, -0.05f, 0.1f, false}, {0.01f, 0.5f, 0.0f, true}};
  for (const Case& c : cases) EXPECT_EQ(FloatingTextFits(c.y, c.h, c.bars), c.fits) << c.y << " " << c.h;
}

TEST(FloatingTextPoolDeathTest, ABoxThePoolDoesNotHoldIsFatal) {
  // The block runs in a child process, so the set created in it does not reach the other tests.
  // The volatile pointer keeps the compiler from seeing that a static array is handed to delete.
  EXPECT_DEATH(
      {
        FloatingTextsCreate();
        static char s_acNotPooled[64];
        void* volatile item = s_acNotPooled;
        FrameTextBox_c::operator delete(item);
      },
      "Not a StaticMemoryPool_T pointer");
}

TEST(FloatingTextSequenceTest, TheDepthCountsRunningSequencesAndNeverFallsBelowZero) {
  // The depth is shared by the whole program, so the test makes sure that it starts from zero.
  ASSERT_EQ(PlayScreenCameraSequenceDepth(), 0);
  PlayScreenCameraSequenceBegin();
  PlayScreenCameraSequenceBegin();
  EXPECT_EQ(FloatingTextsSequenceDepth(), 2);
  PlayScreenCameraSequenceEnd();
  PlayScreenCameraSequenceEnd();
  // This is a third end for two begins; the count stays at 0 and does not become -1, which would
  // swallow the next begin.
  PlayScreenCameraSequenceEnd();
  EXPECT_EQ(PlayScreenCameraSequenceDepth(), 0);
}

}  // namespace
