// FrameTextInputTest.cpp -- the edit field on the null device with a block font: focus, a table
// of editing keys and typed characters, paste, the filter, passwords, the caret's place and the
// text's offset in left, right and centred fields.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/Win32Clipboard.h"
#include "tests/ui/WidgetTestSupport.h"

namespace test {
namespace {
constexpr uint16_t kBackspace = 0x0E, kV = 0x2F, kDecimal = 0x53, kHome = 0xC7, kLeft = 0xCB, kRight = 0xCD,
                   kEnd = 0xCF, kInsert = 0xD2, kDelete = 0xD3;

int g_iRefusals = 0;
bool NoDigits(char c) { return c < '0' || c > '9'; }
void Refused() { ++g_iRefusals; }

class FrameTextInputTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    g_iRefusals = 0;
    Win32SetClipboardText(nullptr);
    m_pInput = Add(new FrameTextInput_c(), "name", 0.1f, 0.1f, 0.3f, 0.05f);
    m_pInput->SetFont("block", 0.0f, 0.0f);
    Pass(0, 0);  // the just-shown frame's skipped pass
  }
  void TearDown() override {
    Win32SetClipboardText(nullptr);
    WidgetTest::TearDown();
  }
  // One pass over the field with these presses (repeats included) and typed characters.
  void Edit(std::initializer_list<uint16_t> keys, const char* typed = "") {
    m_Keyboard.Presses(keys);
    m_Keyboard.Typed(typed);
    Pass(200, 120);
  }
  FrameTextInput_c* m_pInput = nullptr;
};

TEST_F(FrameTextInputTest, AClickFocusesAndAPressAnywhereInTheFrameUnfocuses) {
  EXPECT_FALSE(m_pInput->IsActive());
  Edit({}, "ignored");
  EXPECT_STREQ(m_pInput->GetText(), "");
  Pass(200, 120, {1});
  EXPECT_FALSE(m_pInput->IsFocused());
  Pass(200, 120, {9});
  EXPECT_TRUE(m_pInput->IsFocused());
  EXPECT_TRUE(m_pInput->OnKey(0x1E));
  EXPECT_FALSE(m_pInput->OnKey(28));  // Enter stays the window's
  EXPECT_FALSE(m_pInput->OnKey(1));
  EXPECT_FALSE(m_pInput->OnKey(62));
  Pass(900, 900, {1});
  EXPECT_FALSE(m_pInput->IsFocused());
  EXPECT_FALSE(m_pInput->OnKey(0x1E));
  // Always active: edits without focus.
  m_pInput->m_uInputFlags = FRAME_INPUT_ALWAYS_ACTIVE;
  Edit({}, "ok");
  EXPECT_STREQ(m_pInput->GetText(), "ok");
  // Hiding the frame resets the field.
  m_pInput->m_uInputFlags = 0;
  m_pInput->SetFocused(true);
  m_pFrame->Show(false, false);
  EXPECT_FALSE(m_pInput->IsFocused());
}

TEST_F(FrameTextInputTest, EditingKeysAndTypedCharacters) {
  const struct {
    const char* start;
    int maximum;
    std::vector<uint16_t> keys;
    const char* typed;
    const char* text;
    int caret;
  } cases[] = {
      {"abcd", 5, {}, "xy", "abcdx", 5},                             // the maximum keeps the first
      {"ab", 128, {kHome, kBackspace}, "", "ab", 0},                 // Backspace at the start
      {"ab", 128, {kDelete}, "", "ab", 2},                           // Delete at the end
      {"ab", 128, {kHome, kLeft}, "", "ab", 0},                      // Left at the start
      {"abcd", 128, {kLeft, kLeft}, "X", "abXcd", 3},                // typing mid-text
      {"abcd", 128, {kLeft, kLeft, kBackspace}, "", "acd", 1},       // deleting mid-text
      {"abcd", 128, {kHome, kRight, kDelete}, "", "acd", 1},         // Delete at the caret
      {"ab", 128, {kBackspace, kBackspace, kBackspace}, "", "", 0},  // held: repeats delete on
      {"1",
       128,
       {kDecimal},
       "\x01"
       "5",
       "1.5",
       3},                                                  // control bytes are skipped
      {"", 128, {kHome, kEnd}, "\xC3\xA9", "\xC3\xA9", 2},  // each byte is a character
      {"abc", 3, {kDecimal}, "", "abc", 3},                 // the decimal point minds the limit
  };
  for (const auto& c : cases) {
    m_pInput->m_iMaxChars = c.maximum;
    m_pInput->SetText(c.start);
    m_pInput->SetFocused(true);
    m_Keyboard.Presses(c.keys);
    m_Keyboard.Typed(c.typed);
    Pass(200, 120);
    EXPECT_STREQ(m_pInput->GetText(), c.text) << c.start << " + " << c.typed;
    EXPECT_EQ(m_pInput->GetCaret(), c.caret) << c.start << " + " << c.typed;
  }
  // A maximum above 1023 acts as 1023.
  m_pInput->m_iMaxChars = 5000;
  m_pInput->SetText(std::string(1023, 'a').c_str());
  Edit({}, "b");
  EXPECT_EQ(std::string(m_pInput->GetText()).size(), 1023u);
  // Read-only: nothing changes.
  m_pInput->m_uInputFlags = FRAME_INPUT_READ_ONLY;
  m_pInput->SetText("fixed");
  Edit({kBackspace}, "x");
  EXPECT_STREQ(m_pInput->GetText(), "fixed");
}

TEST_F(FrameTextInputTest, PasteStopsAtTheLineEndAndTheFilterRefuses) {
  m_pInput->SetFocused(true);
  Win32SetClipboardText("word\nsecond");
  m_Keyboard.m_bCtrl = 1;
  Edit({kV});
  m_Keyboard.m_bCtrl = 0;
  EXPECT_STREQ(m_pInput->GetText(), "word");
  Edit({kV});  // V without Ctrl pastes nothing (and types nothing here)
  EXPECT_STREQ(m_pInput->GetText(), "word");
  Win32SetClipboardText("x1\r2y");
  m_Keyboard.m_bShift = 1;
  Edit({kHome, kInsert});
  m_Keyboard.m_bShift = 0;
  EXPECT_STREQ(m_pInput->GetText(), "x1word");
  Win32SetClipboardText(nullptr);
  Edit({kV});
  EXPECT_STREQ(m_pInput->GetText(), "x1word");

  m_pInput->SetCharFilter(NoDigits, Refused);
  m_pInput->SetText("a1b22");
  EXPECT_STREQ(m_pInput->GetText(), "ab");
  EXPECT_EQ(g_iRefusals, 3);
  Edit({}, "c3");
  EXPECT_STREQ(m_pInput->GetText(), "abc");
  EXPECT_EQ(g_iRefusals, 4);
  Edit({kDecimal});  // the decimal point is not filtered
  EXPECT_STREQ(m_pInput->GetText(), "abc.");
}

TEST_F(FrameTextInputTest, PasswordsDrawStarsAndTheCaretStandsAfterTheCharacterBox) {
  m_pInput->m_uInputFlags = FRAME_INPUT_PASSWORD;
  m_pInput->SetFocused(true);
  m_pInput->SetText("abc");
  int draws = 0, triangles = 0;
  Measure([&] { Pass(200, 120); }, &draws, &triangles);
  EXPECT_STREQ(m_pInput->GetText(), "abc");  // the real text is back after the draw
  EXPECT_EQ(triangles % 2, 0);
  EXPECT_GE(triangles, 6);  // three stars (and the caret when it is in its shown phase)
  const float glyph = 8.0f / 1024;
  // A left-aligned text that fits is shifted back by the left edge of a blank's box (the pen at 0
  // snaps half a pixel left) and 0.001; the caret after the third character.
  EXPECT_NEAR(m_pInput->GetTextOffset(), 0.5f / 1024 - 0.001f, 1e-6);
  FontRect_t caret = m_pInput->GetCaretBox();
  EXPECT_NEAR((caret.x0 + caret.x1) / 2, 0.1f - 0.001f + 3 * glyph, 1.5f / 1024);
  EXPECT_NEAR(caret.x1 - caret.x0, 0.002f, 1e-6);
  // An empty field puts its caret after a blank's box.
  m_pInput->SetText("");
  Pass(200, 120);
  caret = m_pInput->GetCaretBox();
  EXPECT_NEAR((caret.x0 + caret.x1) / 2, 0.1f - 0.001f + glyph, 1.5f / 1024);
  // A text wider than the field moves left so that the caret stays inside.
  m_pInput->SetText(std::string(60, 'w').c_str());
  Pass(200, 120);
  EXPECT_LT(m_pInput->GetTextOffset(), -0.1f);
  caret = m_pInput->GetCaretBox();
  EXPECT_LE(caret.x1, 0.1f + 0.3f + 0.002f);
}
// Right-aligned and centred fields keep the caret inside as the left-aligned one does: a text
// measured to the left of 0 (right) or about it (centred) moves by what the caret box passes the
// field's edge, or its half; a text that fits moves back by a blank's right edge and 0.001.
TEST_F(FrameTextInputTest, RightAndCentredTextsKeepTheCaretInside) {
  const float glyph = 8.0f / 1024, w = 0.3f;
  struct Case {
    uint32_t justification;
    int length;
    bool home;  // the caret at the start, else at the end
    float offset;
  };
  const Case cases[] = {
      {JF_RIGHT, 3, false, -0.001f},                         // fits
      {JF_RIGHT, 60, false, -0.001f},                        // the caret at the right end fits too
      {JF_RIGHT, 60, true, 60 * glyph + 0.001f - w},         // the first character comes into view
      {JF_HCENTER, 3, false, -glyph / 2 - 0.001f},           // fits
      {JF_HCENTER, 60, false, w / 2 - 30 * glyph - 0.001f},  // past the right half
      {JF_HCENTER, 60, true, -w / 2 + 30 * glyph + 0.001f},  // past the left half
  };
  m_pInput->SetFocused(true);
  for (const Case& c : cases) {
    m_pInput->m_uJustification = c.justification;
    m_pInput->SetText(std::string(static_cast<size_t>(c.length), 'w').c_str());
    Pass(200, 120);
    if (c.home) Edit({kHome});
    EXPECT_NEAR(m_pInput->GetTextOffset(), c.offset, 1.5f / 1024)
        << std::hex << c.justification << std::dec << " " << c.length << (c.home ? " home" : " end");
  }
}
}  // namespace
}  // namespace test
