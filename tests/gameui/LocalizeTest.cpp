// LocalizeTest.cpp -- a text of the text table used as a pattern takes its one number or text in
// its first conversion; every other "%" prints as it stands, so no text reads arguments that are
// not there.
#include <gtest/gtest.h>

#include <string>

#include "gameui/Localize.h"

TEST(LocalizeTest, APatternTextFillsItsFirstConversionOnlyAndPrintsEveryOtherPercent) {
  struct Case {
    const char* pattern;
    const char* number;  // with 12
    const char* text;    // with "Ann"
  } cases[] = {
      {"Slot %d", "Slot 12", "Slot %d"},
      {"Delete %s?", "Delete %s?", "Delete Ann?"},
      {"%d%% %d %s %n %x", "12%% %d %s %n %x", "%d%% %d Ann %n %x"},
      {"%", "%", "%"},
      {"", "", ""},
      {"no conversion", "no conversion", "no conversion"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_STREQ(FormatTextNumber(c.pattern, 12), c.number);
    EXPECT_STREQ(FormatTextString(c.pattern, "Ann"), c.text);
  }
  EXPECT_STREQ(FormatTextNumber("%d", -7), "-7");
  EXPECT_STREQ(FormatTextString(nullptr, "Ann"), "");
  EXPECT_STREQ(FormatTextString("<%s>", nullptr), "<>");
  // The result keeps 255 characters.
  const std::string longText(400, 'x');
  EXPECT_EQ(std::string(FormatTextString("%s!", longText.c_str()).Get()), std::string(255, 'x'));
}
