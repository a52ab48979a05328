// ConfigTest.cpp -- settings bound to console variables: defaults, the saved "setf"/"sets" lines,
// loading them back, the engine's settings list, the command-line switches and the language rule.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/CallbackLists.h"
#include "core/CommandLineSwitches.h"
#include "core/Config.h"
#include "core/ConsoleCoreCommands.h"
#include "core/FileTable.h"
#include "core/Language.h"
#include "core/ModuleQrnConfig.h"
#include "platform/win32/Win32Registry.h"
#include "tests/TestSupport.h"
#include "tests/core/ConsoleTestSupport.h"

namespace {
// Binds variables to settings, saves them as console lines and loads them back, first with small
// lists made in the test and then with the engine's own modules. A value exists in up to three
// places, the bound field, the console variable and the file, and the tests change one of them to
// see which others follow. Warnings are gathered in a global list through a callback. The engine
// settings, the switches and the installed language are global too, so the tests set or reset what
// they depend on.
std::vector<std::string> g_Warnings;
void CollectWarning(const char* text) { g_Warnings.emplace_back(text); }

class ConfigTest : public testing::Test, public test::ConsoleFixture {
 protected:
  void SetUp() override {
    FileSystemClear();
    ConsoleRegisterCoreCommands();
    m_dir = test::ScratchDir() + "/config";
    std::filesystem::create_directories(m_dir);
    g_Warnings.clear();
    g_WarningCallbacks.Add(CollectWarning);
  }
  void TearDown() override {
    // Must match the Add in SetUp. A callback left behind would be joined by a second one in the
    // next test, and each warning would be counted twice.
    g_WarningCallbacks.Unregister(CollectWarning);
    // The modules are shut down in the reverse of the order in which the tests start them. This
    // also runs after tests that never started them.
    GetModuleQrnNetConfig()->Shutdown();
    GetModuleQrnConfig()->Shutdown();
  }
  std::string m_dir;
};

// One field for each kind of setting. An instance may start uninitialised, because each Add call
// writes the default into its field.
struct Bound {
  float m_fSpeed;
  int32_t m_iCount;
  uint8_t m_bOn;
  char m_szName[16];
};
}  // namespace

TEST_F(ConfigTest, TheFourKindsSaveAsLinesAndLoadBackEqual) {
  Config_c config;
  Bound b;
  config.AddFloat("cl_speed", &b.m_fSpeed, 1.0f);
  config.AddInt("cl_count", &b.m_iCount, -3);
  config.AddBool("cl_on", &b.m_bOn, true);
  config.AddString("cl_name", b.m_szName, sizeof(b.m_szName), "victor");
  EXPECT_EQ(b.m_fSpeed, 1.0f);
  EXPECT_EQ(b.m_iCount, -3);
  EXPECT_EQ(b.m_bOn, 1);
  EXPECT_STREQ(b.m_szName, "victor");
  EXPECT_EQ(ConsoleFindVariable("cl_count")->GetFloat(), -3.0f);
  EXPECT_STREQ(ConsoleFindVariable("cl_name")->GetText(), "victor");

  std::string path = m_dir + "/zelt.ini";
  ASSERT_TRUE(config.Save(path.c_str()));
  EXPECT_EQ(test::ReadFile(path),
            "setf ~cl_speed 1.000000\r\n"
            "setf ~cl_count -3\r\n"
            "setf ~cl_on 1\r\n"
            "sets ~cl_name \"victor\"\r\n");
  // Save writes under this temporary name first and then renames, so nothing may remain here after
  // a success.
  EXPECT_TRUE(test::ReadFile(path + ".tmp").empty());

  // The fields are changed directly, without telling the console, and the next save must still
  // write the new values. The float is written with six decimals, so 0.1234567 becomes 0.123457.
  // The integer is written in full, which a trip through a float would not allow.
  b.m_fSpeed = 0.1234567f;
  b.m_iCount = 16777217;
  b.m_bOn = 0;
  std::strcpy(b.m_szName, "two words");
  ASSERT_TRUE(config.Save(path.c_str()));
  EXPECT_EQ(test::ReadFile(path),
            "setf ~cl_speed 0.123457\r\n"
            "setf ~cl_count 16777217\r\n"
            "setf ~cl_on 0\r\n"
            "sets ~cl_name \"two words\"\r\n");

  // Integers live in the console as floats: 2^24 + 1 does not survive.
  Bound c = b;
  // Different values go in first, so that a load that did nothing could not pass. The copy in c
  // keeps the saved name for the comparison at the end.
  b.m_fSpeed = 9;
  b.m_iCount = 9;
  b.m_bOn = 1;
  std::strcpy(b.m_szName, "changed");
  ASSERT_TRUE(config.Load(path.c_str()));
  EXPECT_EQ(b.m_fSpeed, 0.123457f);
  EXPECT_EQ(b.m_iCount, 16777216);
  EXPECT_EQ(b.m_bOn, 0);
  EXPECT_STREQ(b.m_szName, c.m_szName);
}

TEST_F(ConfigTest, LoadingKeepsWhatTheFileDoesNotSet) {
  Config_c config;
  float master = 0, music = 0;
  char name[4];
  config.AddFloat("cl_volume_master", &master, 0.5f);
  config.AddFloat("cl_volume_music", &music, 0.5f);
  config.AddString("cl_short", name, sizeof(name), "abcdef");
  // The size given includes the terminator, so 4 bytes hold three characters. Loading cuts in the
  // same way: "longer text" ends up as "lon" below.
  EXPECT_STREQ(name, "abc");
  // Only the field changes here, while the default of 0.5 went to the console. If loading simply
  // copied each variable back, master would fall to 0.5.
  master = 0.8f;
  std::string path = m_dir + "/partial.ini";
  // Only the first and last lines take effect. Text for a float setting is ignored, an unknown
  // name creates no variable, and a line that is no command is skipped. None of them makes the
  // load fail.
  ASSERT_TRUE(test::WriteFile(path,
                              "setf ~cl_volume_music 0.25\r\n"
                              "sets ~cl_volume_master \"text\"\r\n"
                              "setf ~cl_unknown 3\r\n"
                              "garbage line\r\n"
                              "sets ~cl_short \"longer text\"\r\n"));
  ASSERT_TRUE(config.Load(path.c_str()));
  EXPECT_EQ(master, 0.8f);
  EXPECT_EQ(music, 0.25f);
  EXPECT_STREQ(name, "lon");
  EXPECT_EQ(ConsoleFindVariable("cl_unknown"), nullptr);

  // A missing file: false, and nothing is pulled.
  master = 0.1f;
  EXPECT_FALSE(config.Load((m_dir + "/missing.ini").c_str()));
  EXPECT_EQ(master, 0.1f);
}

TEST_F(ConfigTest, AFailedSaveIsReportedAndLeavesTheOldFile) {
  Config_c config;
  float value = 2;
  config.AddFloat("cl_value", &value, 2.0f);
  // Save does not create missing folders. The failure gives false and exactly one warning, which
  // names the function.
  EXPECT_FALSE(config.Save((m_dir + "/no/such/folder/zelt.ini").c_str()));
  ASSERT_EQ(g_Warnings.size(), 1u);
  EXPECT_NE(g_Warnings[0].find("Config_c::Save"), std::string::npos);

  // A folder where the file should be: the rename fails, the folder stays as it was.
  std::string blocked = m_dir + "/blocked.ini";
  ASSERT_TRUE(test::WriteFile(blocked + "/keep.txt", "x"));
  EXPECT_FALSE(config.Save(blocked.c_str()));
  EXPECT_EQ(test::ReadFile(blocked + "/keep.txt"), "x");
  // The temporary file is gone after a failed rename as well.
  EXPECT_TRUE(test::ReadFile(blocked + ".tmp").empty());
}

TEST_F(ConfigTest, TheEngineSettingsAreWrittenInTheirOrder) {
  ASSERT_TRUE(GetModuleQrnConfig()->Init());
  ASSERT_TRUE(GetModuleQrnNetConfig()->Init());
  // The second list is three longer, which fits the three net_ names at its front. Adding or
  // removing a setting means changing both these counts and the last index checked below.
  EXPECT_EQ(GetModuleQrnConfig()->GetCount(), 106);
  ASSERT_EQ(GetModuleQrnNetConfig()->GetCount(), 109);
  const char* first[] = {"net_player_name", "net_debug_level", "net_debug_src", "cl_play_anim_damage_mult"};
  for (int i = 0; i < 4; ++i)
    EXPECT_STREQ(GetModuleQrnNetConfig()->GetBinding(i)->GetVariable()->GetName(), first[i]);
  EXPECT_STREQ(GetModuleQrnNetConfig()->GetBinding(108)->GetVariable()->GetName(), "cl_net_map_path");

  EXPECT_EQ(g_EngineSettings.m_fClCameraFov, 60.0f);
  EXPECT_EQ(g_EngineSettings.m_iClForceSoundcard, -1);
  EXPECT_EQ(g_EngineSettings.m_bRFullscreen, 1);
  EXPECT_STREQ(g_EngineSettings.m_szRPath, "auto");
  EXPECT_STREQ(g_EngineSettings.m_szNetPlayerName, "Morquist client");
  EXPECT_GT(g_EngineSettings.m_fRAspect, 0.5f);
  // The list of dependencies ends with a null pointer, so two names are followed by null.
  Module_c** dependencies = GetModuleQrnNetConfig()->GetDependencies();
  EXPECT_STREQ(dependencies[0]->GetName(), "ModuleFile_c");
  EXPECT_STREQ(dependencies[1]->GetName(), "ModuleConsole_c");
  EXPECT_EQ(dependencies[2], nullptr);
  EXPECT_STREQ(GetModuleQrnNetConfig()->GetName(), "ModuleQrnNetConfig_c");
  EXPECT_STREQ(GetModuleQrnConfig()->GetName(), "ModuleQrnConfig_c");

  std::string path = m_dir + "/engine.ini";
  g_EngineSettings.m_fClCameraFov = 75;
  ASSERT_TRUE(GetModuleQrnNetConfig()->Save(path.c_str()));
  std::string text = test::ReadFile(path);
  // rfind with position 0 can match only at the very start, so this tests how the file begins
  // without searching the rest.
  EXPECT_EQ(text.rfind("sets ~net_player_name \"Morquist client\"\r\nsetf ~net_debug_level 0\r\n", 0), 0u);
  EXPECT_NE(text.find("setf ~cl_camera_fov 75.000000\r\n"), std::string::npos);
  EXPECT_NE(text.find("setf ~r_fullscreen 1\r\nsetf ~cl_classic_controls 1\r\n"), std::string::npos);
  g_EngineSettings.m_fClCameraFov = 10;
  ASSERT_TRUE(GetModuleQrnNetConfig()->Load(path.c_str()));
  EXPECT_EQ(g_EngineSettings.m_fClCameraFov, 75.0f);
}

TEST_F(ConfigTest, TheLanguageRuleWithAndWithoutARegistryValue) {
  ASSERT_TRUE(GetModuleQrnNetConfig()->Init());
  std::string path = m_dir + "/lang.ini";
  // The file asks for "eng", but none of the loads below ends with that language, because the rule
  // is applied after the file has been read.
  ASSERT_TRUE(test::WriteFile(path, "sets ~cl_force_lang \"eng\"\r\n"));

  test::SetInstalledLanguage(nullptr);
  g_CommandLineSwitches.m_bAutoDetect = false;
  EXPECT_TRUE(GetModuleQrnNetConfig()->LoadPlayerSettings(path.c_str()));
  EXPECT_STREQ(GetLanguage(), "rus");
  EXPECT_STREQ(g_EngineSettings.m_szClForceLang, "rus");
  EXPECT_STREQ(ConsoleFindVariable("cl_force_lang")->GetText(), "rus");
  EXPECT_FALSE(g_CommandLineSwitches.m_bAutoDetect);

  // The installed language decides what GetLanguage returns, while the setting itself is still put
  // to "rus" over the file's "eng". The two can therefore differ after a load.
  test::SetInstalledLanguage("ger");
  EXPECT_TRUE(GetModuleQrnNetConfig()->LoadPlayerSettings(path.c_str()));
  EXPECT_STREQ(GetLanguage(), "ger");
  EXPECT_STREQ(g_EngineSettings.m_szClForceLang, "rus");

  // A failed load switches the render settings to detection and still applies the rule.
  test::SetInstalledLanguage("fra");
  EXPECT_FALSE(GetModuleQrnNetConfig()->LoadPlayerSettings((m_dir + "/none.ini").c_str()));
  EXPECT_TRUE(g_CommandLineSwitches.m_bAutoDetect);
  EXPECT_STREQ(GetLanguage(), "fra");
  // The language outlives the test, so the installed value is removed and read again; otherwise
  // later tests would start with "fra".
  test::SetInstalledLanguage(nullptr);
  LanguageReadInstalled();
}

TEST_F(ConfigTest, CommandLineSwitches) {
  // The cases fix the rules of the reader. Words are split at any run of spaces and tabs, the
  // first is skipped, and a switch must match whole and in lower case. After -map or -once, a word
  // that starts with a dash is not taken as the value and ends the reading: in "-map -batch
  // -safemode" neither of the later switches is set. Switches read before that point stay set.
  struct Case {
    const char* line;
    bool safe, autoDetect, batch, checkPers, smallDump;
    const char* once;
    const char* map;
  } cases[] = {
      {"game.exe", false, false, false, false, false, "", ""},
      {"-safemode", false, false, false, false, false, "", ""},  // the first word is the program
      {"game.exe -safemode -autodetect -batch -checkpers -smalldump", true, true, true, true, true, "", ""},
      {"game.exe\t\t-batch   -map m1 -once x", false, false, true, false, false, "x", "m1"},
      {"game.exe -safemode -map", true, false, false, false, false, "", ""},
      {"game.exe -map -batch -safemode", false, false, false, false, false, "", ""},
      {"game.exe -once -x -batch", false, false, false, false, false, "", ""},
      {"game.exe -SAFEMODE -safemode2 safemode", false, false, false, false, false, "", ""},
      {"game.exe -once z", false, false, false, false, false, "z", ""},
  };
  for (const Case& c : cases) {
    // Start from defaults for each line, so that no switch found in an earlier case can carry
    // over.
    g_CommandLineSwitches = CommandLineSwitches_t{};
    ConfigReadCommandLine(c.line);
    const CommandLineSwitches_t& s = g_CommandLineSwitches;
    EXPECT_EQ(s.m_bSafeMode, c.safe) << c.line;
    EXPECT_EQ(s.m_bAutoDetect, c.autoDetect) << c.line;
    EXPECT_EQ(s.m_bBatch, c.batch) << c.line;
    EXPECT_EQ(s.m_bCheckPers, c.checkPers) << c.line;
    EXPECT_EQ(s.m_bSmallDump, c.smallDump) << c.line;
    EXPECT_STREQ(s.m_szOnce, c.once) << c.line;
    EXPECT_STREQ(s.m_szMap, c.map) << c.line;
  }
  // Only the first 255 characters are read.
  g_CommandLineSwitches = CommandLineSwitches_t{};
  // The program name with its space is 9 characters and the filler 246, which makes 255. The text
  // " -batch" therefore begins just past the part that is read.
  std::string longLine = "game.exe " + std::string(246, 'x') + " -batch";
  ConfigReadCommandLine(longLine.c_str());
  EXPECT_FALSE(g_CommandLineSwitches.m_bBatch);
  g_CommandLineSwitches = CommandLineSwitches_t{};
}

TEST_F(ConfigTest, TheMediaDefaultsNameEveryBoundSettingOnceAndLoad) {
  ASSERT_TRUE(GetModuleQrnConfig()->Init());
  ASSERT_TRUE(GetModuleQrnNetConfig()->Init());
  const std::string path = std::string(MORQUIST_SOURCE_DIR) + "/media/default.ini";
  const std::string text = test::ReadFile(path);
  for (int i = 0; i < GetModuleQrnNetConfig()->GetCount(); ++i) {
    // The leading ~ and the trailing space make this match the whole name only, so a setting whose
    // name begins another's is not found inside the longer one.
    const std::string name =
        std::string("~") + GetModuleQrnNetConfig()->GetBinding(i)->GetVariable()->GetName() + " ";
    const size_t at = text.find(name);
    EXPECT_NE(at, std::string::npos) << name;
    // Searching again from one past the first match finds a duplicate. If the name was missing, at
    // + 1 wraps round to 0, the search starts over and finds nothing, so only the first check
    // fails.
    EXPECT_EQ(text.find(name, at + 1), std::string::npos) << name;
  }
  // A value other than the default of 60 goes in first, so the 60 expected below has to come from
  // the file.
  g_EngineSettings.m_fClCameraFov = 10;
  ASSERT_TRUE(GetModuleQrnNetConfig()->Load(path.c_str()));
  EXPECT_EQ(g_EngineSettings.m_fClCameraFov, 60.0f);
  EXPECT_STREQ(g_EngineSettings.m_szRPath, "auto");
}
