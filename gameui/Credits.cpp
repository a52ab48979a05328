// Credits.cpp -- the credits window.
#include "gameui/Credits.h"

#include <cstring>

#include "core/CsvReader.h"
#include "core/FileSystem.h"
#include "core/Report.h"
#include "ui/FrameTextScroll.h"

UICreditsLinks_s g_UICreditsLinks = {};

namespace {
constexpr const char* kLayout = "mq_credits.ui";
constexpr const char* kTable = "ui_credits.csv";
constexpr uint8_t kKeyEscape = 1, kKeyEnter = 28, kKeySpace = 57;

UICredits_c* g_pCredits = nullptr;
}  // namespace

bool ReadCreditsText(const char* table, String_T<4048>* text) {
  text->Clear();
  CsvReader_c reader;
  // A null table skips Open and takes the same failure path; text is already empty by then.
  if (!table || !reader.Open(table, 0, nullptr, ";")) {
    // The message names the table as the credits always have.
    Warning("Unable to open [credits.csv] !");
    reader.Close();
    return false;
  }
  char key[256];
  char row[4048];
  int32_t length = 0;
  while (reader.NextRow(key, sizeof(key))) {
    // Emptied for each row, so a row that yields no text cannot append the previous row's again.
    row[0] = 0;
    reader.GetString("text", row, sizeof(row));
    const int32_t own = static_cast<int32_t>(std::strlen(row));
    // Keeps one character of the 4048 for the terminator: after 4000 characters a row of 47 is
    // taken, one of 48 ends the reading, even if a later row would be short enough.
    if (length + own >= 4048) break;
    length += own;
    text->Append(row);
  }
  reader.Close();
  return true;
}

UICredits_c::UICredits_c(const char* layout) : UIFrame_i(layout) {
  m_pText = dynamic_cast<FrameTextScroll_c*>(FindObject("credits_text", true));
  // The widget is required because Update and OnShow use m_pText without testing it.
  if (!m_pText) FatalError("Credits object [credits_text] is not a scrolling text");
  String_T<4048> text;
  // When the table cannot be read the widget's text is left as it was and the window still opens.
  if (ReadCreditsText(kTable, &text)) m_pText->SetText(text);
}

bool UICredits_c::OnCommand(const char* objectName) {
  if (std::strcmp(objectName, "credits_back") != 0) return false;
  Show(false, false);
  return true;
}

void UICredits_c::Update(double dt) {
  // Closes the window by itself once the text has run through; OnHide then leads to the menus, as
  // with every other way of closing.
  if (m_pText->IsFinished()) Show(false, false);
}

void UICredits_c::OnShow() {
  UIFrame_i::OnShow();
  if (g_UICreditsLinks.m_pfnPlayMusic) g_UICreditsLinks.m_pfnPlayMusic("ui_credits", 0.4);
  // Rewinds for each showing; a scroll still finished from the last time would make Update close
  // the window at once.
  m_pText->ResetScroll();
}

void UICredits_c::OnHide() {
  if (g_UICreditsLinks.m_pfnEnterMenuMode) g_UICreditsLinks.m_pfnEnterMenuMode(true);
  UIFrame_i::OnHide();
}

bool UICredits_c::OnKey(uint8_t key, bool down, uint32_t modifiers) {
  if (!down || (key != kKeySpace && key != kKeyEnter && key != kKeyEscape)) return true;
  Show(false, false);
  return false;
}

UICredits_c::~UICredits_c() {
  // Only the window currently registered clears the pointer, so GetCreditsWindow does not return a
  // deleted one.
  if (g_pCredits == this) g_pCredits = nullptr;
}

UICredits_c* GetCreditsWindow() { return g_pCredits; }

void CreditsWindowCreate() {
  // Without the layout no window is made and GetCreditsWindow goes on returning null.
  if (!FileExists(kLayout)) return;
  g_pCredits = new UICredits_c(kLayout);
}
