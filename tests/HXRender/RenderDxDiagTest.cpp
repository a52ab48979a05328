// RenderDxDiagTest.cpp -- video memory and driver date from the DxDiag display properties.
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "HXRender/rmode_dxdiag.h"
#include "core/CallbackLists.h"
#include "platform/dxdiag/DxDiagControl.h"

namespace {

// Drives the display-property reader with replaceable DxDiag properties and checks the parsed
// value, the exact warning texts and what stays cached. KeepWarning is hooked into the global
// warning list and collects messages in g_Warnings, so a test can compare them by content and
// order. The reader keeps successful results from one call to the next, which is why the fixture
// resets the properties and drops the cached values both before and after a test.
std::vector<std::string> g_Warnings;
void KeepWarning(const char* text) { g_Warnings.push_back(text); }

class RenderDxDiagTest : public testing::Test {
 protected:
  void SetUp() override {
    DxDiagResetDisplayProperties();
    RenderDxDiagForget();  // what an earlier test's adapter gave is not this one's
    g_Warnings.clear();
    g_WarningCallbacks.Add(KeepWarning);
  }
  void TearDown() override {
    // The callback list outlives the fixture object, so the hook comes out here before the next
    // set-up adds it again.
    g_WarningCallbacks.Clear();
    DxDiagResetDisplayProperties();
    RenderDxDiagForget();
  }
};

// Builds the value that a parsed driver date must equal. 3/14/2004 becomes tm_mon 2, tm_mday 14
// and tm_year 104, with the time fields left at zero.
time_t LocalMidnight(int month, int day, int year) {
  std::tm date = {};
  date.tm_mon = month - 1;
  date.tm_mday = day;
  date.tm_year = year - 1900;
  // -1 makes mktime work out daylight saving for that date; a fixed 0 would be an hour off in
  // summer in many zones.
  date.tm_isdst = -1;
  return std::mktime(&date);
}

TEST_F(RenderDxDiagTest, DefaultsGiveTheMemoryAndTodaysDate) {
  EXPECT_EQ(RenderVideoMemoryMB(), 256);
  const time_t now = std::time(nullptr);
  std::tm local = {};
  localtime_r(&now, &local);
  EXPECT_EQ(RenderGetDeviceDriverDate(),
            LocalMidnight(local.tm_mon + 1, local.tm_mday, local.tm_year + 1900));
  EXPECT_TRUE(g_Warnings.empty());
  // Both are cached: a later change of the property is not seen.
  DxDiagSetDisplayProperty("szDisplayMemoryEnglish", "64 MB");
  EXPECT_EQ(RenderVideoMemoryMB(), 256);
}

TEST_F(RenderDxDiagTest, DriverDateIsMonthDayYear) {
  DxDiagSetDisplayProperty("szDriverDateEnglish", "3/14/2004");
  EXPECT_EQ(RenderGetDeviceDriverDate(), LocalMidnight(3, 14, 2004));
}

TEST_F(RenderDxDiagTest, UnreadableTextsWarnAndAreNotCached) {
  DxDiagSetDisplayProperty("szDisplayMemoryEnglish", "lots");
  EXPECT_EQ(RenderVideoMemoryMB(), -1);
  ASSERT_EQ(g_Warnings.size(), 1u);
  EXPECT_EQ(g_Warnings[0], "RenderVideoMemoryMB(): error scanning memory string description (str='lots').");
  DxDiagSetDisplayProperty("szDriverDateEnglish", "2004-03-14");
  EXPECT_EQ(RenderGetDeviceDriverDate(), -1);
  EXPECT_EQ(g_Warnings.back(), "RenderGetDeviceDriverDate: error scanning date (str='2004-03-14').");
  // The failed reading was not kept, so the new text is parsed now. The fraction is accepted and
  // the result is the whole number 128.
  DxDiagSetDisplayProperty("szDisplayMemoryEnglish", "128.0 MB");
  EXPECT_EQ(RenderVideoMemoryMB(), 128);

  g_Warnings.clear();
  DxDiagSetDisplayProperty("szDriverDateEnglish", nullptr);
  EXPECT_EQ(RenderGetDeviceDriverDate(), -1);
  // A missing property warns at three levels, innermost first, so the order of the vector matters.
  EXPECT_EQ(g_Warnings,
            std::vector<std::string>({"GetProperty(): couldn't get property 'szDriverDateEnglish'",
                                      "GetDisplayDeviceProp(): couldn't get the property string.",
                                      "RenderGetDeviceDriverDate: couldn't get the property string"}));
}

TEST_F(RenderDxDiagTest, EachFailedStepHasItsWarning) {
  struct Case {
    DxDiagFailure_e failure;
    std::vector<std::string> warnings;
  } cases[] = {
      {DXDIAG_FAIL_CREATE, {"Failed to create IDxDiagProvider."}},
      {DXDIAG_FAIL_INITIALIZE, {"Couldn't initialize IDxDiagProvider."}},
      {DXDIAG_FAIL_ROOT, {"Couldn't GetRootContainer from IDxDiagProvider."}},
      {DXDIAG_FAIL_DEVICES,
       {"GetChildContainer() failed.", "GetDisplayDeviceNode(): couldn't get devices node."}},
  };
  for (const Case& c : cases) {
    DxDiagSetFailure(c.failure);
    g_Warnings.clear();
    EXPECT_EQ(RenderVideoMemoryMB(), -1);
    std::vector<std::string> expected = c.warnings;
    // The caller adds its own message last, whichever step failed before it.
    expected.push_back("RenderVideoMemoryMB(): couldn't get the property string.");
    EXPECT_EQ(g_Warnings, expected);
  }
}

TEST_F(RenderDxDiagTest, NumbersAndSwitchesAreReadAsText) {
  char text[256];
  DxDiagSetDisplayPropertyInt("dwDDIVersion", -9);
  ASSERT_TRUE(RenderGetDisplayDeviceProp("dwDDIVersion", text, sizeof(text)));
  EXPECT_STREQ(text, "-9");
  DxDiagSetDisplayPropertyBool("bDriverSigned", true);
  ASSERT_TRUE(RenderGetDisplayDeviceProp("bDriverSigned", text, sizeof(text)));
  EXPECT_STREQ(text, "true");
  DxDiagSetDisplayProperty("szDescription", std::string(400, 'd').c_str());
  ASSERT_TRUE(RenderGetDisplayDeviceProp("szDescription", text, sizeof(text)));
  // 400 characters do not fit into 256 bytes: the text is cut to 255 and a terminator.
  EXPECT_EQ(std::string(text), std::string(255, 'd'));
}

}  // namespace
