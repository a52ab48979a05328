// SaveTimeTextTest.cpp -- the save lists' texts: the time of a save by its pattern, "---" for a
// time that cannot be converted or a text past 31 characters, and the interface's formats filled
// in their one conversion only.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "game/SaveTimeText.h"

TEST(SaveTimeTextTest, TheTimeShowsByItsPatternOrAsThreeHyphens) {
  struct Case {
    int64_t seconds;
    const char* pattern;
    const char* shown;
  } cases[] = {
      {86400 * 400, "%Y", "1971"},
      {86400 * 400, "year %Y, %%", "year 1971, %"},
      {0, "", "---"},
      {0, "%Y %Y %Y %Y %Y %Y %Y", "---"},  // 34 characters
      {std::numeric_limits<int64_t>::max(), "%Y", "---"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_STREQ(SaveTimeText(c.seconds, c.pattern).Get(), c.shown);
  }
}

TEST(SaveTimeTextTest, AFormatFillsItsOneConversionAndPrintsEveryOtherPercentAsItStands) {
  struct Case {
    const char* pattern;
    const char* text;
    const char* number;
  } cases[] = {
      {"Delete %s?", "Delete Anna?", "Delete %s?"},
      {"Slot %d", "Slot %d", "Slot 12"},
      {"%s and %s, %n %d%%", "Anna and %s, %n %d%%", "%s and %s, %n 12%%"},
      {"no conversion", "no conversion", "no conversion"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_STREQ(FormatTextOnce(c.pattern, "Anna").Get(), c.text);
    EXPECT_STREQ(FormatNumberOnce(c.pattern, 12).Get(), c.number);
  }
  EXPECT_STREQ(FormatTextOnce(nullptr, "x").Get(), "");
}
