// KeyBindingsTest.cpp -- the key bindings: how a "game_key" block reads, the exact text written,
// the media's defaults read and written back unchanged, rebinding, the fallback to the defaults,
// a broken block keeping the table, "joystick", and the action tests on scripted input.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "characters/CharacterLinks.h"
#include "characters/GameKey.h"
#include "characters/KeyBindings.h"
#include "characters/UserInput.h"
#include "core/ConsoleCoreCommands.h"
#include "core/ExtConCommand.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "core/ModuleExtCon.h"
#include "scene/CameraInputLinks.h"
#include "tests/ScriptedInput.h"
#include "tests/TestSupport.h"
#include "tests/core/ConsoleTestSupport.h"

namespace {
// Global because the controls' reset link is a plain function pointer: the lambda put there can
// capture nothing, not even the fixture.
std::vector<int> g_Resets;  // 1 for a reset at loading, 0 at unloading

// Runs the text as console script and returns whether the whole block was accepted. The length is
// passed without the closing null.
bool RunBlock(const std::string& text) { return ExtConExecuteBlock(text.c_str(), text.size()); }

// Makes a block that sets one field. OneKey("select1", "mouse", "1") gives game_pad { select1 = {
// device="mouse" button="1" } }. The texts are put between the quotes unchanged, so blanks,
// capitals and excess length reach the reader.
std::string OneKey(const char* field, const std::string& device, const std::string& button) {
  return std::string("game_pad { ") + field + " = { device=\"" + device + "\" button=\"" + button + "\" } }";
}

// Starts each test without a table and records the controls' resets in g_Resets instead of running
// the real handler.
class KeyBindingsTest : public testing::Test, public test::ConsoleFixture {
 protected:
  void SetUp() override {
    ConsoleRegisterCoreCommands();
    GetModuleExtCon()->Shutdown();
    GamePadRegisterCommands();
    GamePadUnload();
    // The previous test's TearDown unloads while the recorder is still installed, so entries may
    // be left over from it.
    g_Resets.clear();
    m_Saved = g_CharacterLinks.m_pfnControlsReset;
    g_CharacterLinks.m_pfnControlsReset = [](bool loaded) { g_Resets.push_back(loaded ? 1 : 0); };
    m_Root = test::ScratchDir() + "/bindings";
  }
  void TearDown() override {
    GamePadUnload();
    g_CharacterLinks.m_pfnControlsReset = m_Saved;
    GetModuleExtCon()->Shutdown();
    FileSystemClear();
  }

  // Null stands for two cases, no table loaded and an empty first slot. The action is used as an
  // index unchecked, so it must lie in 0 .. kGameActionCount - 1.
  static const GameKey_c* First(int32_t action) {
    return GamePadCurrent() ? GamePadCurrent()->m_aEntries[action].m_apKeys[0] : nullptr;
  }
  // Writes the current table into a zero-filled buffer of 32 KB. Returning c_str() rather than the
  // string cuts the result at the first null, otherwise the unused zeros would spoil every
  // comparison.
  static std::string Written() {
    std::string text(32 * 1024, '\0');
    EXPECT_TRUE(ExtConWriteBlockText(text.data(), text.size(), GamePadCurrent(), GamePadCommand()));
    return text.c_str();
  }

  void (*m_Saved)(bool) = nullptr;
  std::string m_Root;
};

// Mouse buttons are numbered from 1 in the text and from 0 in the code, so "8" gives 7 while "0"
// and "9" are out of range. "4294967297" is 2^32 + 1, which would pass for button 1 if the number
// wrapped at 32 bits.
TEST_F(KeyBindingsTest, AKeyBlockReadsTrimmedAndLowerCasedIntoOneBindingOrNone) {
  struct Case {
    const char* device;
    std::string button;
    int kind;  // -1: unbound
    uint32_t code;
  } cases[] = {
      {"mouse", "left", GameKey_c::KIND_MOUSE, 0},
      {"mouse", "1", GameKey_c::KIND_MOUSE, 0},
      {" Mouse\t", "  RIGHT ", GameKey_c::KIND_MOUSE, 1},
      {"mouse", "middle", GameKey_c::KIND_MOUSE, 2},
      {"mouse", "8", GameKey_c::KIND_MOUSE, 7},
      {"mouse", "0", -1, 0},
      {"mouse", "9", -1, 0},
      {"mouse", "1x", -1, 0},
      {"mouse", "01", -1, 0},
      {"mouse", "-1", -1, 0},
      {"mouse", "4294967297", -1, 0},
      {"mouse", "", -1, 0},
      {"keyboard", "escape", GameKey_c::KIND_KEYBOARD, 0x01},
      {"KEYBOARD", " Space ", GameKey_c::KIND_KEYBOARD, 0x39},
      {"keyboard", "numpadenter", GameKey_c::KIND_KEYBOARD, 0x9C},
      {"keyboard", "lbracket", GameKey_c::KIND_KEYBOARD, 0x1A},
      {"keyboard", "f1", GameKey_c::KIND_KEYBOARD, 0x3B},
      {"keyboard", "nosuchkey", -1, 0},
      {"", "", -1, 0},
      {"pad", "1", -1, 0},
      // The longest text a field holds parses; the key is unknown.
      {"keyboard", std::string(255, 'k'), -1, 0},
  };
  // An unknown device or button still lets the block succeed; it just leaves the action unbound.
  // The cases run on without a reset, so "nosuchkey" after "f1" also shows that the earlier
  // binding does not survive a new block.
  for (const Case& c : cases) {
    ASSERT_TRUE(RunBlock(OneKey("select1", c.device, c.button))) << c.device << " " << c.button;
    const GameKey_c* key = First(GA_SELECT);
    if (c.kind < 0) {
      EXPECT_EQ(key, nullptr) << c.device << " " << c.button;
      continue;
    }
    ASSERT_NE(key, nullptr) << c.device << " " << c.button;
    EXPECT_EQ(key->GetKind(), c.kind) << c.button;
    EXPECT_EQ(key->GetCode(), c.code) << c.button;
  }
}

TEST_F(KeyBindingsTest, TheTableIsWrittenFieldByFieldWithRestBeforeTheQuickSave) {
  // An empty block is valid and makes a table with nothing bound, so the two bindings below are
  // the only ones in the text.
  ASSERT_TRUE(RunBlock("game_pad { }"));
  BindActionMouse(GamePadCurrent(), GA_CAMERA_ROTATION, 1);
  BindActionKeyboard(GamePadCurrent(), GA_REST, 0x13);
  std::string expected = "game_pad {";
  std::vector<int32_t> order;
  // The file's order differs from the order of the action numbers in one place: GA_REST comes
  // before GA_QUICK_SAVE. An action missing from this list makes the comparison fail.
  for (int32_t a = 0; a < GA_QUICK_SAVE; ++a) order.push_back(a);
  order.insert(order.end(), {GA_REST, GA_QUICK_SAVE, GA_QUICK_LOAD});
  for (int32_t a : order) {
    // Unbound actions keep both texts empty but are still written, as device="" button="". Mouse
    // code 1 is written as "2", and key code 0x13 as "r".
    std::string device, button;
    if (a == GA_CAMERA_ROTATION) device = "mouse", button = "2";
    if (a == GA_REST) device = "keyboard", button = "r";
    expected += std::string("\n\t") + GameActionName(a) + "1 = { device=\"" + device + "\" button=\"" +
                button + "\" }";
  }
  expected += "\n}\n\n";
  EXPECT_EQ(Written(), expected);
}

TEST_F(KeyBindingsTest, TheMediaDefaultsReadBackAndWriteOutAsTheyStand) {
  const std::string text = test::ReadFile(std::string(MORQUIST_SOURCE_DIR) + "/media/default.pad");
  ASSERT_FALSE(text.empty());
  ASSERT_TRUE(RunBlock(text));
  // The defaults must bind every action, so a new action without a line in default.pad fails here.
  // It also makes the unchecked use of First below valid.
  for (int32_t a = 0; a < kGameActionCount; ++a) EXPECT_NE(First(a), nullptr) << GameActionName(a);
  EXPECT_EQ(First(GA_SELECT)->GetKind(), GameKey_c::KIND_MOUSE);
  EXPECT_EQ(First(GA_SELECT)->GetCode(), 0u);
  // Compares character by character, so default.pad has to keep the writer's own field order, tabs
  // and line ends.
  EXPECT_EQ(Written(), text);
  // Read again from what was written: the same text once more.
  ASSERT_TRUE(RunBlock(Written()));
  EXPECT_EQ(Written(), text);
}

TEST_F(KeyBindingsTest, NamesForThePlayerAndTheFile) {
  struct Case {
    GameKey_c* key;
    const char* display;
    const char* device;
    const char* button;
  } cases[] = {
      {new GameKeyMouse_c(0), "left mouse button", "mouse", "1"},
      {new GameKeyMouse_c(2), "middle mouse button", "mouse", "3"},
      {new GameKeyMouse_c(5), "mouse button 6", "mouse", "6"},
      {new GameKeyKeyboard_c(0x01), "ESC", "keyboard", "escape"},
      {new GameKeyKeyboard_c(0xFE), "???", "keyboard", ""},
  };
  // No table holds these keys, so the loop deletes each one itself after its checks.
  for (const Case& c : cases) {
    char display[64], device[GameKey_c::kFileNameSize], button[GameKey_c::kFileNameSize];
    c.key->GetDisplayName(display, sizeof(display));
    c.key->GetFileNames(device, button);
    EXPECT_STREQ(display, c.display);
    EXPECT_STREQ(device, c.device);
    EXPECT_STREQ(button, c.button);
    delete c.key;
  }
}

TEST_F(KeyBindingsTest, RebindingTakesTheKeyFromEveryOtherSlotOfItsKind) {
  ASSERT_TRUE(
      RunBlock("game_pad { select1 = { device=\"mouse\" button=\"1\" } gamepause1 = { device=\"keyboard\" "
               "button=\"escape\" } map1 = { device=\"keyboard\" button=\"m\" } }"));
  GamePadTable_t* table = GamePadCurrent();
  // The second slots are never written by the file, but rebinding clears them too.
  table->m_aEntries[GA_JOURNAL].m_apKeys[1] = new GameKeyMouse_c(0);
  table->m_aEntries[GA_MOVE_DO].m_apKeys[1] = new GameKeyMouse_c(0);
  // Mouse code 0 now sits in three places: the first slot of select and the second slots of
  // journal and move_do. All three are emptied, the target's own second slot included, and
  // move_do's first slot gets the key.
  BindActionMouse(table, GA_MOVE_DO, 0);
  EXPECT_EQ(table->m_aEntries[GA_SELECT].m_apKeys[0], nullptr);
  EXPECT_EQ(table->m_aEntries[GA_JOURNAL].m_apKeys[1], nullptr);
  EXPECT_EQ(table->m_aEntries[GA_MOVE_DO].m_apKeys[1], nullptr);
  ASSERT_NE(First(GA_MOVE_DO), nullptr);
  EXPECT_EQ(First(GA_MOVE_DO)->GetKind(), GameKey_c::KIND_MOUSE);
  // A keyboard key of code 1 is another binding than mouse button 1.
  BindActionMouse(table, GA_JOURNAL, 1);
  // Escape is key code 1, the same number as the mouse code just bound. It stays because a clash
  // needs both kind and code to match.
  EXPECT_EQ(First(GA_GAME_PAUSE)->GetCode(), 0x01u);
  // The target's first slot takes the new kind whatever it held.
  BindActionKeyboard(table, GA_MAP, 0x01);
  EXPECT_EQ(First(GA_GAME_PAUSE), nullptr);
  EXPECT_EQ(First(GA_MAP)->GetKind(), GameKey_c::KIND_KEYBOARD);
  EXPECT_EQ(First(GA_MAP)->GetCode(), 0x01u);
  BindActionMouse(table, GA_MAP, 4);
  EXPECT_EQ(First(GA_MAP)->GetKind(), GameKey_c::KIND_MOUSE);
}

// The first three texts give select1 a valid new button before they break off, so applying fields
// as they are read would show up. The last two are too long: 256 characters is one more than the
// longest text a field holds.
TEST_F(KeyBindingsTest, ABrokenBlockKeepsTheTable) {
  ASSERT_TRUE(RunBlock(OneKey("select1", "mouse", "1")));
  GamePadTable_t* table = GamePadCurrent();
  const GameKey_c* select = First(GA_SELECT);
  for (const std::string& broken : {
           std::string("game_pad { select1 = { device=\"mouse\" button=\"2\" } move_do1 = { device="),
           std::string("game_pad { select1 = { device=\"mouse\" button=\"2\" } move_do1 = 5 }"),
           std::string("game_pad { select1 = { device=\"mouse\" button=\"2\" "),
           OneKey("select1", "mouse", std::string(256, '1')),
           OneKey("move_do1", std::string(300, 'm'), "2"),
       }) {
    EXPECT_FALSE(RunBlock(broken)) << broken.substr(0, 80);
    // Table and key are compared by address, so a rebuilt table with equal contents would fail
    // too.
    EXPECT_EQ(GamePadCurrent(), table);
    EXPECT_EQ(First(GA_SELECT), select);
    EXPECT_EQ(First(GA_MOVE_DO), nullptr);
  }
}

TEST_F(KeyBindingsTest, AJoystickEndsTheProgram) {
  // The death test runs the block in a child process, so this one lives on. The blanks and the
  // capital show that the device is trimmed and lower-cased before it is recognised.
  EXPECT_DEATH(RunBlock(OneKey("select1", " Joystick ", "1")), "Not implemented yet!");
}

TEST_F(KeyBindingsTest, TheProfileFileRunsElseTheMediaDefaultsThenTheControlsReset) {
  ASSERT_TRUE(test::WriteFile(m_Root + "/media/default.pad", OneKey("select1", "mouse", "1")));
  FileSystemClear();
  ASSERT_TRUE(FileAddSearchPath((m_Root + "/media").c_str(), false, false));
  const std::string profile = m_Root + "/profile/game.pad";

  // The profile does not exist yet, so the load falls back to default.pad from the search path and
  // still reports success.
  EXPECT_TRUE(GamePadLoad(profile.c_str()));
  ASSERT_NE(First(GA_SELECT), nullptr);
  EXPECT_EQ(First(GA_MOVE_DO), nullptr);

  ASSERT_TRUE(test::WriteFile(profile, OneKey("move_do1", "mouse", "2")));
  EXPECT_TRUE(GamePadLoad(profile.c_str()));
  // The profile replaces the defaults and is not merged with them: select1, bound a moment ago, is
  // now empty.
  EXPECT_EQ(First(GA_SELECT), nullptr);
  ASSERT_NE(First(GA_MOVE_DO), nullptr);

  GamePadUnload();
  EXPECT_EQ(GamePadCurrent(), nullptr);
  // Two loads and one unload. The second load replaced a table without an unloading reset in
  // between.
  EXPECT_EQ(g_Resets, (std::vector<int>{1, 1, 0}));

  // Without search paths default.pad cannot be found either, so with no profile the load fails and
  // leaves no table.
  FileSystemClear();
  EXPECT_FALSE(GamePadLoad((profile + ".missing").c_str()));
  EXPECT_EQ(GamePadCurrent(), nullptr);
}

// Runs the failures first, with "old" in the file as a marker, then one successful write over it.
TEST_F(KeyBindingsTest, WritingGoesThroughATemporaryFileAndAFailureKeepsTheOldOne) {
  const std::string path = m_Root + "/write/game.pad";
  ASSERT_TRUE(test::WriteFile(path, "old"));
  EXPECT_FALSE(GamePadWrite(path.c_str()));  // no table loaded
  ASSERT_TRUE(RunBlock(OneKey("select1", "keyboard", "space")));
  EXPECT_FALSE(GamePadWrite((m_Root + "/no/such/folder/game.pad").c_str()));

  // The temporary file cannot be made: the old file stays as it was.
  ASSERT_TRUE(test::WriteFile(path + ".tmp/blocker", ""));
  EXPECT_FALSE(GamePadWrite(path.c_str()));
  EXPECT_EQ(test::ReadFile(path), "old");
  // The blocker made a folder where the temporary file belongs. It has to be emptied before the
  // folder itself can be removed, and the write below needs that name free.
  ASSERT_EQ(std::remove((path + ".tmp/blocker").c_str()), 0);
  ASSERT_EQ(std::remove((path + ".tmp").c_str()), 0);

  ASSERT_TRUE(GamePadWrite(path.c_str()));
  std::string expected = Written();
  // The file has CR LF line ends while the block text has LF alone. Each insert moves the LF one
  // place on, so the search resumes two further: in "a\nb" the LF is at 1, the CR goes in there
  // and the next search starts at 3. A smaller step would find the same LF again.
  for (size_t at = 0; (at = expected.find('\n', at)) != std::string::npos; at += 2) expected.insert(at, "\r");
  EXPECT_EQ(test::ReadFile(path), expected);
  // What was written reads back to the same bindings.
  ASSERT_TRUE(GamePadLoad(path.c_str()));
  EXPECT_EQ(First(GA_SELECT)->GetCode(), 0x39u);
}

// Adds scripted input and the user input object to the bindings. TearDown undoes this in reverse,
// so the link is restored and the user input deleted before the scripted input stops.
class KeyBindingsInputTest : public KeyBindingsTest {
 protected:
  void SetUp() override {
    KeyBindingsTest::SetUp();
    test::ScriptedInput::Start();
    SetUserInput(new AIUserInput_c);
    // Must come before KeyBindingsInstallLinks, which puts its own function into this link; saved
    // later, the old one would be lost.
    m_SavedLink = g_CameraInputLinks.m_pfnGameActionIsDown;
    KeyBindingsInstallLinks();
  }
  void TearDown() override {
    g_CameraInputLinks.m_pfnGameActionIsDown = m_SavedLink;
    DeleteUserInput();
    test::ScriptedInput::Stop();
    KeyBindingsTest::TearDown();
  }
  bool (*m_SavedLink)(int32_t) = nullptr;
};

TEST_F(KeyBindingsInputTest, ActionsAskBothSlotsAtTheMomentTheyAreAsked) {
  using test::ScriptedInput;
  // No table: nothing is held or pressed.
  ScriptedInput::Key(0x39, true);
  ScriptedInput::Frame();
  EXPECT_FALSE(GameActionIsDown(GA_GAME_PAUSE));
  EXPECT_FALSE(GameActionWasPressed(GA_GAME_PAUSE, false));
  // The key is let go and a frame passed before the table exists, so the steps below start with
  // space up and no release pending.
  ScriptedInput::Key(0x39, false);
  ScriptedInput::Frame();

  ASSERT_TRUE(
      RunBlock("game_pad { gamepause1 = { device=\"keyboard\" button=\"space\" } select1 = { "
               "device=\"mouse\" button=\"left\" } }"));
  // The file fills first slots only, so the second is set directly. 0x1C is the Enter key.
  GamePadCurrent()->m_aEntries[GA_SELECT].m_apKeys[1] = new GameKeyKeyboard_c(0x1C);

  struct Step {
    const char* what;
    void (*give)();
    bool down, pressed, released;
  } steps[] = {
      {"space down", [] { ScriptedInput::Key(0x39, true); }, true, true, false},
      {"space held", [] {}, true, false, false},
      {"space up", [] { ScriptedInput::Key(0x39, false); }, false, false, true},
      {"nothing", [] {}, false, false, false},
  };
  // Each step gives its input, then advances one frame. Pressed and released hold for the one
  // frame in which the key changes, while down lasts as long as it is held. With a single press,
  // both values of the flag give the same answer.
  for (const Step& step : steps) {
    step.give();
    ScriptedInput::Frame();
    EXPECT_EQ(GameActionIsDown(GA_GAME_PAUSE), step.down) << step.what;
    EXPECT_EQ(GameActionWasPressed(GA_GAME_PAUSE, false), step.pressed) << step.what;
    EXPECT_EQ(GameActionWasPressed(GA_GAME_PAUSE, true), step.pressed) << step.what;
    EXPECT_EQ(GameActionWasReleased(GA_GAME_PAUSE), step.released) << step.what;
  }

  // The left button in the first slot, Enter in the second.
  ScriptedInput::Button(0, true);
  ScriptedInput::Frame();
  EXPECT_TRUE(GameActionIsDown(GA_SELECT));
  EXPECT_TRUE(GameActionWasPressed(GA_SELECT, false));
  ScriptedInput::Button(0, false);
  ScriptedInput::Frame();
  EXPECT_TRUE(GameActionWasReleased(GA_SELECT));
  EXPECT_FALSE(GameActionIsDown(GA_SELECT));
  // The first slot's button is up again by now, so these answers can come from the second slot
  // alone.
  ScriptedInput::Key(0x1C, true);
  ScriptedInput::Frame();
  EXPECT_TRUE(GameActionWasPressed(GA_SELECT, false));
  EXPECT_TRUE(GameActionIsDown(GA_SELECT));
  ScriptedInput::Key(0x1C, false);
  ScriptedInput::Frame();
  // Out of range and unbound actions are never held.
  EXPECT_FALSE(GameActionIsDown(-1));
  // kGameActionCount is one past the last action, so together with -1 it tests both ends of the
  // range check.
  EXPECT_FALSE(GameActionIsDown(kGameActionCount));
  EXPECT_FALSE(GameActionWasPressed(GA_MAP, false));
}
}  // namespace
