// OptionsScreensTest.cpp -- the options windows over the profiles module and the sound mixer: the
// stepped control's rounding and its one-text case, the audio screen's previews, Cancel and the
// restart question, the video screen's reading and the order of its OK, the game screen's round
// trip and the pause titles, the controls screen's capture, taken check, Cancel and OK, and a
// profile folder that cannot take the settings.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "HXParticles/ModuleParticles.h"
#include "HXRender/rmode.h"
#include "HXRender/rmode_display.h"
#include "characters/GameKey.h"
#include "characters/KeyBindings.h"
#include "characters/Party.h"
#include "characters/Player.h"
#include "core/ConsoleCoreCommands.h"
#include "core/Module.h"
#include "core/ModuleQrnConfig.h"
#include "core/WinEntry.h"
#include "game/Application.h"
#include "game/MenuFrameSet.h"
#include "game/OptionsControls.h"
#include "game/OptionsScreens.h"
#include "game/PlayerProfiles.h"
#include "gameui/MessageBox.h"
#include "input/InputDeviceMouse.h"
#include "input/ModuleInput.h"
#include "platform/d3d9/D3D9Control.h"
#include "platform/dinput/DInputKeys.h"
#include "platform/sound/FSoundControl.h"
#include "platform/win32/Win32Environment.h"
#include "sound/ModuleFMSound.h"
#include "sound/SoundMixer.h"
#include "tests/HXRender/RenderTestSupport.h"
#include "tests/TestSupport.h"
#include "tests/gameui/KeyTextsSupport.h"
#include "tests/sound/SoundTestSupport.h"
#include "ui/FrameButtons.h"
#include "ui/FrameDescription.h"
#include "ui/FrameEngine.h"
#include "ui/FrameTextList.h"
#include "ui/FrameTextWidgets.h"

namespace fs = std::filesystem;

namespace {

// The widgets of a layout, by kind.
std::string Object(const char* type, const std::string& name, const std::string& extra = "") {
  // All objects share one position, since the tests reach them by name and not by pointing at
  // them. The extra lines must end with a newline, or frame_object_end would run into the last of
  // them.
  return std::string("frame_object_begin ") + type + "\nframe_object_name \"" + name +
         "\"\nframe_object_position 0.1 0.1 0.2 0.2\n" + extra + "frame_object_end\n";
}
std::string Check(const std::string& name) {
  return Object("checkbox", name, "frame_object_picture grey.tga\nframe_object_overpicture grey.tga\n");
}
std::string Button(const std::string& name) { return Object("menu_text", name, "frame_object_text x\n"); }
// An empty text is written as "-", so the keyword has a value on its line.
std::string Text(const std::string& name, const char* text = "") {
  return Object("simple_text", name, std::string("frame_object_text ") + (text[0] ? text : "-") + "\n");
}
std::string Slider(const std::string& name, float low = 0.0f, float high = 1.0f) {
  return Object(
      "slider", name,
      "frame_object_picture grey.tga\nframe_object_overpicture grey.tga\nframe_object_slider_limits " +
          std::to_string(low) + " " + std::to_string(high) + " 0 0.02\n");
}
// A slider group or (with states) a stepped control of the name.
std::string Group(const std::string& name, const std::vector<std::string>& states = {}, float high = 1.0f) {
  // The four parts are tied together by name alone: for "gamma" they are gamma_value,
  // gamma_slider, gamma_up and gamma_down. A stepped control keeps the slider range 0 to 1, over
  // which its texts are spread evenly; a plain one takes its upper limit from the caller.
  std::string value = Text(name + "_value");
  if (!states.empty()) {
    std::string extra = "frame_object_texttrigger \"\"\n";
    for (const std::string& state : states) extra += "frame_object_texttrigger_addstate \"" + state + "\"\n";
    value = Object("trigger_text", name + "_value", extra);
  }
  return value + Slider(name + "_slider", 0.0f, high) + Button(name + "_up") + Button(name + "_down");
}
// Adds the OK and Cancel buttons that the options windows share, so callers pass just their own
// objects.
std::string Layout(const std::string& objects) {
  return "frame_begin\n" + objects + Button("btn_ok") + Button("btn_cancel") + "frame_end\n";
}

// Counted from 0, "hidehelmet_check" is 5 and "outofammo_check" is 12, the same indices the tests
// use in m_apChecks. Keep the order in step with the screen's array.
const char* const kGameChecks[] = {
    "hints_check",      "guide_check",       "autosave_check",   "showdamage_check", "showitems_check",
    "hidehelmet_check", "seetarget_check",   "targetdone_check", "needhelphp_check", "needhelpmp_check",
    "persdie_check",    "persdamaged_check", "outofammo_check"};

// A mouse whose buttons are held as the test says.
class HeldMouse : public InputDeviceMouse_c {
 public:
  HeldMouse() : InputDeviceMouse_c(nullptr) {}
  void Hold(uint32_t mask) {
    // Bit b of the mask stands for button b, and 0x80 is DirectInput's mark for a button that is
    // down. Hold(3u) therefore holds the first two buttons, and buttons outside the mask are
    // released.
    for (int b = 0; b < 8; ++b) m_State.rgbButtons[b] = (mask & (1u << b)) ? 0x80 : 0;
  }
};

// Runs the real menu frames over small layouts, with a started sound module and a profile named
// "tester" in a scratch folder. Tests open a screen, change its widgets, send commands by name and
// then look at the engine variables, the mixer or the saved file.
class OptionsScreensTest : public test::RenderMediaTest {
 protected:
  OptionsScreensTest() : RenderMediaTest("optionsscreens", true) {}
  // Must have run before SetUp passes m_Tables to the sound module, as the tables are filled at
  // its end.
  void FillMedia() override {
    Picture("grey.tga");
    Write("default.ini", "setf ~r_gamma 1.0\n");
    // The project's own bindings are copied, so the controls tests depend on them: key 1 on slot
    // one, the left button on GA_SELECT and the second button on GA_MOVE_DO.
    Write("default.pad", test::ReadFile(MORQUIST_SOURCE_DIR "/media/default.pad"));
    std::string audio = Check("3daudio_check");
    for (const char* name : {"master", "music", "voice", "sfx"}) audio += Group(name);
    Write("mqmenu_options_audio.ui", Layout(audio));
    // The resolution control gets one placeholder text; the screen is expected to replace it with
    // the device's video modes. The shadow and quality texts are in the order of the indices the
    // tests use.
    Write("mqmenu_options_video.ui",
          Layout(Check("4_sampled_shadows") + Check("fullscreen_check") + Check("antialiasing_check") +
                 Group("gamma", {}, 2.0f) + Group("resolution", {"none"}) +
                 Group("shadowmap", {"off", "512", "1024", "2048"}) +
                 Group("texquality", {"low", "mid", "high"}) +
                 Group("texfiltering", {"bilinear", "trilinear", "anisotropic"})));
    // The upper limits matter to the tests: the health limit runs to 100, so a value of 40 is
    // shown as 40. The titles have no threshold here, because the screen adds it, as in
    // "Low_health < 50%".
    std::string game = Group("mousesens", {}, 3.0f) + Group("healthlimit", {}, 100.0f) +
                       Group("zhighlight", {"off", "on", "always"}) + Text("needhelphp_title", "Low_health") +
                       Text("needhelphp_title_hl", "Low_health") + Text("needhelpmp_title", "Low_mana") +
                       Text("needhelpmp_title_hl", "Low_mana") + Text("seetarget_title", "Enemy_seen");
    for (const char* name : kGameChecks) game += Check(name);
    Write("mqmenu_options_game.ui", Layout(game));
    // One row for every action, in order, so a row number is also an action number. Edit relies on
    // that when it selects a row.
    std::string lines;
    for (int i = 0; i < kGameActionCount; ++i)
      lines += "frame_object_textlist_addline a" + std::to_string(i) + "\n";
    const std::string list = "frame_object_font courier_new 0 0 0 0\nframe_object_textlist_visible 10\n";
    Write("mqmenu_options_controls.ui",
          Layout(Object("list_text", "action_list", list + lines) + Object("list_text", "btns_list", list) +
                 Slider("slider") + Button("slider_up") + Button("slider_down") + Button("btn_default") +
                 Object("picture", "highlight_01", "frame_object_picture grey.tga\n") +
                 Object("picture", "highlight_02", "frame_object_picture grey.tga\n")));
    Write("mqmenu_keypress.ui", Layout(Text("press")));
    m_Tables = test::SoundDefaultTables();
  }
  void Write(const std::string& name, const std::string& text) {
    ASSERT_TRUE(test::WriteFile(m_sMedia + "/" + name, text));
  }
  // The data folder is chosen before the profiles module starts, and the console words and the
  // layout reader are registered before the menu frames are made from the layouts.
  void SetUp() override {
    RenderMediaTest::SetUp();
    m_Root = test::ScratchDir() + "/optionsscreens_data";
    // Removes what an earlier run left, so the profile is created in an empty folder.
    fs::remove_all(m_Root);
    SetEnvironmentVariableA("XDG_DATA_HOME", m_Root.c_str());
    // From here on m_Root is the program's own folder below the data home, which is where Settings
    // looks for the profile.
    m_Root += "/morquist";
    ConsoleRegisterCoreCommands();
    FrameDescriptionRegister();
    test::SoundTestSettings();
    // An ASSERT that fails inside a helper leaves just the helper; this wrapper makes SetUp stop
    // as well.
    ASSERT_NO_FATAL_FAILURE(test::SoundModuleStartIn(m_sMedia, m_Tables, {}));
    AddModule(mq::GetModulePlayerProfiles());
    ASSERT_TRUE(StartAllModules());
    ASSERT_TRUE(mq::CreateProfile("tester"));
    ApplicationCreate();
    MenuFrameSetCreate();
    // The boxes and the quit flag are shared by the whole process. They are reset before and after
    // a test, so a question left open by one test can't be taken for the next one's.
    GetYesNoMessageBox()->Reset();
    GetCommonMessageBox()->Reset();
    g_bQuitRequested = false;
  }
  void TearDown() override {
    // The menu frames go before the application, the reverse of SetUp. The loop below then deletes
    // the frames still listed, reading the head again on every turn because a deleted frame leaves
    // the list.
    MenuFrameSetDestroy();
    ApplicationDestroy();
    FrameDescriptionReset();
    while (FrameListNode_t* head = FramesGetListHead()) delete head->m_pFrame;
    StopAllModules();
    GetModuleFMSound()->Shutdown();
    FSoundControlReset();
    GetYesNoMessageBox()->Reset();
    GetCommonMessageBox()->Reset();
    g_bQuitRequested = false;
    // The controls tests point this at a member of the fixture, which is about to be destroyed.
    g_pMouse = nullptr;
    // An OK on the video screen can build the particles' buffers again, so they are freed before
    // the base class takes its own part down.
    ParticleFreeAll();
    // The variable belongs to the process; later tests must not go on writing into this fixture's
    // folder.
    SetEnvironmentVariableA("XDG_DATA_HOME", (test::ScratchDir() + "/data").c_str());
    RenderMediaTest::TearDown();
  }
  // Gives null for a frame of another class too, so a test's check for null also checks that the
  // index holds the expected kind of screen.
  template <class T>
  static T* Screen(int32_t index) {
    return dynamic_cast<T*>(GetMenuFrameSet()->Frame(index));
  }
  static void Open(int32_t index) { GetMenuFrameSet()->Show(index, true); }
  static bool Shown(int32_t index) { return GetMenuFrameSet()->IsShown(index); }
  // Reads the file from disk at the time of the call, so it shows what was saved and not just what
  // the variables hold.
  std::string Settings() const { return test::ReadFile(m_Root + "/profiles/tester/zelt.ini"); }

  std::map<std::string, std::string> m_Tables;
  std::string m_Root;
};

// A stepped control of n texts made in a frame of its own.
struct SteppedFrame {
  // Follows the naming that Group uses, with "step" as the common part and no down button. With n
  // = 0 the trigger has no text at all, which is the empty case of the tests.
  explicit SteppedFrame(int n) {
    frame = Frame_c::CreateEmpty(false);
    trigger = new FrameTextTrigger_c;
    trigger->SetName("step_value");
    for (int i = 0; i < n; ++i) trigger->AddState(std::to_string(i).c_str());
    slider = new FrameSlider_c;
    slider->SetName("step_slider");
    up = new FrameButton_c;
    up->SetName("step_up");
    for (FrameObject_c* object : {static_cast<FrameObject_c*>(trigger), static_cast<FrameObject_c*>(slider),
                                  static_cast<FrameObject_c*>(up)})
      frame->AddObject(object, true);
    // Comes after the objects are named and added, because the control finds its parts in the
    // frame by name.
    OptionsValueControlInit(&control, frame, "step");
  }
  ~SteppedFrame() { delete frame; }
  Frame_c* frame;
  FrameTextTrigger_c* trigger;
  FrameSlider_c* slider;
  FrameButton_c* up;
  OptionsValueControl control;
};

}  // namespace

// With n texts the slider position times n - 1, rounded, gives the index, and the slider then
// moves to index / (n - 1). For three texts at 0.25 that is 0.25 x 2 = 0.5, which rounds to 1, and
// the slider goes to 1 / 2.
TEST(OptionsValueControlTest, TheSliderSnapsToTheNearestTextRoundingHalfAwayFromZero) {
  struct Case {
    int count;
    float slider;
    int index;
    float snapped;
  } cases[] = {
      {4, 0.5f, 2, 2.0f / 3.0f},                       // 1.5 rounds up
      {4, 0.16f, 0, 0.0f},                             // 0.48
      {4, 0.17f, 1, 1.0f / 3.0f},                      // 0.51
      {3, 0.25f, 1, 0.5f},                             // exactly half
      {3, 1.0f, 2, 1.0f},         {1, 0.8f, 0, 0.0f},  // one text: always 0, never 0 / 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << " texts at " << c.slider);
    // A new control for every case, so no position from the case before affects which side the
    // sync follows.
    SteppedFrame stepped(c.count);
    stepped.slider->SetValue(c.slider);
    OptionsValueControlSync(&stepped.control);
    EXPECT_EQ(OptionsValueControlIndex(&stepped.control), c.index);
    EXPECT_NEAR(stepped.slider->GetValue(), c.snapped, 1e-5f);
    // Still: the slider follows the trigger (a click on the trigger moves it).
    stepped.trigger->SetState(0);
    // The other direction: now the trigger has moved and the slider has not, so the sync must take
    // the trigger's index 0 and not put the old one back.
    OptionsValueControlSync(&stepped.control);
    EXPECT_FLOAT_EQ(stepped.slider->GetValue(), 0.0f);
  }
}

TEST(OptionsValueControlTest, TheButtonsStepByOneTextAndShownValuesAreClamped) {
  SteppedFrame stepped(4);
  // Four texts have the indices 0 to 3, so 9 becomes 3 and the slider goes to its end; -1 below
  // becomes 0.
  OptionsValueControlSet(&stepped.control, 9);
  EXPECT_EQ(OptionsValueControlIndex(&stepped.control), 3);
  EXPECT_FLOAT_EQ(stepped.slider->GetValue(), 1.0f);
  OptionsValueControlSet(&stepped.control, -1);
  EXPECT_EQ(OptionsValueControlIndex(&stepped.control), 0);
  // 1 / 4 + 0.001 a press: the next sync rounds 0.251 x 3 = 0.753 to the next text.
  EXPECT_TRUE(OptionsValueControlCommand(&stepped.control, "step_up"));
  EXPECT_NEAR(stepped.slider->GetValue(), 0.251f, 1e-6f);
  // The press moved just the slider; the index changes at the sync. The added 0.001 matters with
  // two texts, where a bare 1 / 2 would lie exactly on the rounding limit.
  OptionsValueControlSync(&stepped.control);
  EXPECT_EQ(OptionsValueControlIndex(&stepped.control), 1);
  // False tells the caller that the command was not for this control, so it can be offered
  // elsewhere.
  EXPECT_FALSE(OptionsValueControlCommand(&stepped.control, "other"));
  // Without texts nothing moves.
  SteppedFrame empty(0);
  // With no texts there is no index to snap to, so the sync must leave the slider's value alone.
  empty.slider->SetValue(0.7f);
  OptionsValueControlSync(&empty.control);
  EXPECT_FLOAT_EQ(empty.slider->GetValue(), 0.7f);
}

TEST_F(OptionsScreensTest, TheOptionsMenusLeadOnAndBringTheirBackgrounds) {
  ASSERT_NE(Screen<UIOptions_c>(MENU_OPTIONS), nullptr);
  ASSERT_NE(Screen<UIOptions_c>(MENU_INGAME_OPTIONS), nullptr);
  // Both menus are the same class; this flag tells them apart, and the test expects a different
  // background for each.
  EXPECT_FALSE(Screen<UIOptions_c>(MENU_OPTIONS)->m_bInGame);
  EXPECT_TRUE(Screen<UIOptions_c>(MENU_INGAME_OPTIONS)->m_bInGame);
  struct Case {
    int32_t menu;
    const char* command;
    int32_t shown;
  } cases[] = {
      {MENU_OPTIONS, "btn_audio_options", MENU_OPTIONS_AUDIO},
      {MENU_OPTIONS, "btn_video_options", MENU_OPTIONS_VIDEO},
      {MENU_OPTIONS, "btn_game_options", MENU_OPTIONS_GAME},
      {MENU_INGAME_OPTIONS, "btn_controls_options", MENU_OPTIONS_CONTROLS},
      {MENU_OPTIONS, "btn_ok", MENU_MAIN},
      {MENU_OPTIONS, "btn_cancel", MENU_MAIN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    const int32_t background = c.menu == MENU_OPTIONS ? MENU_BACKGROUND : MENU_INGAME_BACKGROUND;
    Open(c.menu);
    EXPECT_TRUE(Shown(background));
    EXPECT_TRUE(GetMenuFrameSet()->Frame(c.menu)->OnCommand(c.command));
    EXPECT_FALSE(Shown(c.menu));
    // The main menu stands over the menu background again.
    EXPECT_EQ(Shown(background), c.shown == MENU_MAIN);
    EXPECT_TRUE(Shown(c.shown));
    // Closes the window the command led to, so the next case finds its target hidden until its own
    // command shows it.
    GetMenuFrameSet()->Show(c.shown, false);
  }
  EXPECT_FALSE(Screen<UIOptions_c>(MENU_OPTIONS)->OnCommand("btn_other"));
}

TEST_F(OptionsScreensTest, TheAudioScreenPreviewsAndCancelKeepsTheMixerButNotTheVariables) {
  UIOptionsAudio_c* audio = Screen<UIOptionsAudio_c>(MENU_OPTIONS_AUDIO);
  ASSERT_NE(audio, nullptr);
  SoundMixer_c* mixer = GetSoundMixer();
  ASSERT_NE(mixer, nullptr);
  // The mixer and the variable start equal at 0.4, so a later difference between them can only
  // come from the screen.
  mixer->SetSlotVolume("music", 0.4f, 0.0);
  mixer->SetMasterVolume(0.9f);
  g_EngineSettings.m_fClVolumeMusic = 0.4f;
  Open(MENU_OPTIONS_AUDIO);
  EXPECT_FLOAT_EQ(audio->m_aSliders[UIOptionsAudio_c::SLIDER_MUSIC].Get(), 0.4f);
  EXPECT_FLOAT_EQ(audio->m_aSliders[UIOptionsAudio_c::SLIDER_MASTER].Get(), 0.9f);
  // "cl_swsound" on: the hardware box is not ticked.
  EXPECT_FALSE(audio->m_p3DAudio->IsChecked());

  audio->m_aSliders[UIOptionsAudio_c::SLIDER_MUSIC].Set(0.75f);
  // Moving the slider by code changes nothing else; the frame's update passes the value to the
  // mixer and writes the text, 0.75 as "75%".
  audio->Update(0.0);
  EXPECT_FLOAT_EQ(mixer->GetSlotVolume("music"), 0.75f);
  // The one music slider drives two mixer slots, the game's music and the menus'.
  EXPECT_FLOAT_EQ(mixer->GetSlotVolume("ui_music"), 0.75f);
  EXPECT_STREQ(audio->m_aSliders[UIOptionsAudio_c::SLIDER_MUSIC].m_pValue->GetText(), "75%");
  EXPECT_TRUE(audio->OnCommand("btn_cancel"));
  EXPECT_FALSE(Shown(MENU_OPTIONS_AUDIO));
  EXPECT_TRUE(Shown(MENU_OPTIONS));
  EXPECT_FLOAT_EQ(mixer->GetSlotVolume("music"), 0.75f);
  EXPECT_FLOAT_EQ(g_EngineSettings.m_fClVolumeMusic, 0.4f);

  // OK stores the four and saves the profile's settings.
  Open(MENU_OPTIONS_AUDIO);
  audio->m_aSliders[UIOptionsAudio_c::SLIDER_VOICE].Set(0.25f);
  EXPECT_TRUE(audio->OnCommand("btn_ok"));
  EXPECT_FALSE(Shown(MENU_OPTIONS_AUDIO));
  // The music slider was not touched after reopening: it started from the mixer's 0.75, which
  // Cancel had left, so OK stores 0.75 and not the old 0.4.
  EXPECT_FLOAT_EQ(g_EngineSettings.m_fClVolumeMusic, 0.75f);
  EXPECT_FLOAT_EQ(g_EngineSettings.m_fClVolumeVoice, 0.25f);
  EXPECT_NE(Settings().find("cl_volume_voice 0.25"), std::string::npos) << Settings();
  // The 3D sound box was not changed, so there is nothing to restart for.
  EXPECT_FALSE(GetYesNoMessageBox()->IsVisible());
}

TEST_F(OptionsScreensTest, TheThreeDSoundSwitchAsksToRestart) {
  // Supplies the texts of the question, so the box's title can be compared with its key.
  test::KeyTexts_c texts({"restart_title", "restart_text"});
  ASSERT_TRUE(texts.Loaded());
  UIOptionsAudio_c* audio = Screen<UIOptionsAudio_c>(MENU_OPTIONS_AUDIO);
  // "No" has to come first: "yes" sets g_bQuitRequested, nothing in the loop clears it, and the
  // check for "no" would then fail.
  for (bool yes : {false, true}) {
    SCOPED_TRACE(yes ? "yes" : "no");
    g_EngineSettings.m_bClSwsound = 1;
    Open(MENU_OPTIONS_AUDIO);
    // The box and the variable are opposites: ticked means hardware sound, which is m_bClSwsound
    // 0.
    audio->m_p3DAudio->SetChecked(true);
    EXPECT_TRUE(audio->OnCommand("btn_ok"));
    // The question comes first; the screen stays.
    ASSERT_TRUE(GetYesNoMessageBox()->IsVisible());
    EXPECT_STREQ(GetYesNoMessageBox()->m_szTitle.Get(), "restart_title");
    EXPECT_TRUE(GetYesNoMessageBox()->m_bModal);
    EXPECT_TRUE(Shown(MENU_OPTIONS_AUDIO));
    GetYesNoMessageBox()->Answer(yes ? 1 : 0);
    // "No" keeps software sound on, and "yes" switches it off. The settings are saved either way,
    // as the file check below shows.
    EXPECT_EQ(g_EngineSettings.m_bClSwsound, yes ? 0 : 1);
    EXPECT_EQ(g_bQuitRequested, yes);
    EXPECT_NE(Settings().find(yes ? "cl_swsound 0" : "cl_swsound 1"), std::string::npos) << Settings();
    // After "yes" the screen stays up while the program is asked to quit; after "no" it closes as
    // with a plain OK.
    EXPECT_EQ(Shown(MENU_OPTIONS_AUDIO), yes);
    GetMenuFrameSet()->Show(MENU_OPTIONS_AUDIO, false);
  }
}

TEST_F(OptionsScreensTest, TheVideoScreenShowsTheVariablesClamped) {
  UIOptionsVideo_c* video = Screen<UIOptionsVideo_c>(MENU_OPTIONS_VIDEO);
  ASSERT_NE(video, nullptr);
  RenderVideoModeArray_t modes;
  RenderEnumVideoModes(&modes);
  // One case asks for resolution 1, which needs at least two modes.
  ASSERT_GT(modes.Count(), 1);
  // Shadow index 0 is "off", so size 1 is shown at 1 + 1 = 2 and size 7 stops at the last index,
  // 3. Quality runs against picmip: 2 - 0 = 2, while 5 stops at 0 and -3 at 2. A resolution
  // outside the list falls back to 0, not to the nearest end.
  struct Case {
    const char* name;
    bool shadowmap;
    int32_t size, picmip, resolution;
    int32_t shadowShown, qualityShown, resolutionShown;
  } cases[] = {
      {"defaults", true, 1, 0, 0, 2, 2, 0},
      {"shadows off", false, 2, 2, 1, 0, 0, 1},
      {"out of range", true, 7, 5, 999, 3, 0, 0},
      {"negative picmip", true, 0, -3, -7, 1, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_EngineSettings.m_bRShadowmap = c.shadowmap;
    g_EngineSettings.m_iRShadowmapSize = c.size;
    g_EngineSettings.m_iRPicmip = c.picmip;
    g_EngineSettings.m_iRScreenResolution = c.resolution;
    Open(MENU_OPTIONS_VIDEO);
    EXPECT_EQ(OptionsValueControlIndex(&video->m_Shadowmap), c.shadowShown);
    EXPECT_EQ(OptionsValueControlIndex(&video->m_TexQuality), c.qualityShown);
    EXPECT_EQ(OptionsValueControlCount(&video->m_Resolution), modes.Count());
    EXPECT_EQ(OptionsValueControlIndex(&video->m_Resolution), c.resolutionShown);
    // Closed so that the next case opens the screen anew and it reads the changed variables.
    GetMenuFrameSet()->Show(MENU_OPTIONS_VIDEO, false);
  }
  char first[32];
  std::snprintf(first, sizeof(first), "%d x %d", modes[0].m_iWidth, modes[0].m_iHeight);
  EXPECT_STREQ(video->m_Resolution.m_pTrigger->m_pStates[0].m_szText, first);
}

TEST_F(OptionsScreensTest, TheVideoScreensOkStoresShadowsQualityAndAntialiasing) {
  UIOptionsVideo_c* video = Screen<UIOptionsVideo_c>(MENU_OPTIONS_VIDEO);
  // Windowed, with the first mode and no anti-aliasing, so the cases change nothing except shadows
  // and quality.
  g_EngineSettings.m_bRFullscreen = 0;
  g_EngineSettings.m_iRScreenResolution = 0;
  g_EngineSettings.m_iRFsaa = 0;
  // The reverse of the reading: shadow index 3 gives size 3 - 1 = 2, index 0 turns shadows off and
  // stores size 0, and quality 0 gives picmip 2 - 0 = 2.
  struct Case {
    const char* name;
    int32_t shadow;
    bool shadowmap;
    int32_t size;
    int32_t quality, picmip;
    bool particlesRebuilt;
  } cases[] = {
      {"shadows off", 0, false, 0, 2, 0, false},
      {"first size", 1, true, 0, 2, 0, false},
      {"largest", 3, true, 2, 2, 0, false},
      {"only the quality, windowed", 1, true, 0, 0, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Picmip 0 is quality 2, so the first three cases leave the quality as it was and just the
    // last one changes it.
    g_EngineSettings.m_iRPicmip = 0;
    Open(MENU_OPTIONS_VIDEO);
    OptionsValueControlSet(&video->m_Shadowmap, c.shadow);
    OptionsValueControlSet(&video->m_TexQuality, c.quality);
    // Listens for the calls that render objects get from the device side. The log is cleared after
    // the watcher is made, so what OK causes is all that can be in it.
    test::LoggingRenderObject_c watcher("watcher");
    test::RenderLog().clear();
    // Taken just before OK; a higher count afterwards is the sign that the particles' buffers were
    // made again.
    const int buffers = Count(D3D9CALL_CreateVertexBuffer);
    EXPECT_TRUE(video->OnCommand("btn_ok"));
    EXPECT_FALSE(Shown(MENU_OPTIONS_VIDEO));
    EXPECT_TRUE(Shown(MENU_OPTIONS));
    EXPECT_EQ(g_EngineSettings.m_bRShadowmap, c.shadowmap);
    EXPECT_EQ(g_EngineSettings.m_bRShadowmapLandscape, c.shadowmap);
    EXPECT_EQ(g_EngineSettings.m_iRShadowmapSize, c.size);
    EXPECT_EQ(g_EngineSettings.m_iRPicmip, c.picmip);
    // Windowed, the mode stays; the particles are built again only for a new quality.
    EXPECT_TRUE(test::RenderLog().empty());
    EXPECT_EQ(Count(D3D9CALL_CreateVertexBuffer) > buffers, c.particlesRebuilt);
    GetMenuFrameSet()->Show(MENU_OPTIONS, false);
  }
  // Anti-aliasing ticked stores the device's multisampling and its sample factors.
  Open(MENU_OPTIONS_VIDEO);
  video->m_pAntialiasing->SetChecked(true);
  EXPECT_TRUE(video->OnCommand("btn_ok"));
  // The last case stored size 0, and opening and confirming the screen must bring it through
  // unchanged: it is shown as index 1 and stored as 0 again.
  EXPECT_NE(Settings().find("r_shadowmap_size 0"), std::string::npos);
  // Whether the setting is accepted depends on the device the test runs on, so both outcomes are
  // checked.
  if (g_EngineSettings.m_iRFsaa != 0) {
    EXPECT_EQ(g_EngineSettings.m_iRFsaa, 2);
    EXPECT_FLOAT_EQ(g_EngineSettings.m_fRFsaaHSample, 2.0f);
    EXPECT_FLOAT_EQ(g_EngineSettings.m_fRFsaaVSample, 2.0f);
    EXPECT_FALSE(GetCommonMessageBox()->IsVisible());
  } else {
    // A device without the depth buffer: told, and the box is off again.
    EXPECT_STREQ(GetCommonMessageBox()->m_szTitle.Get(), "fsaa_error");
    EXPECT_FALSE(video->m_pAntialiasing->IsChecked());
  }
}

TEST_F(OptionsScreensTest, TheVideoScreensGammaPreviewsAndCancelTakesItBack) {
  UIOptionsVideo_c* video = Screen<UIOptionsVideo_c>(MENU_OPTIONS_VIDEO);
  g_EngineSettings.m_fRGamma = 1.0f;
  Open(MENU_OPTIONS_VIDEO);
  video->m_Gamma.Set(1.6f);
  // The update applies the slider's value and keeps it in m_fGammaApplied, so Cancel has something
  // to compare with the variable.
  video->Update(0.0);
  EXPECT_FLOAT_EQ(video->m_fGammaApplied, 1.6f);
  EXPECT_STREQ(video->m_Gamma.m_pValue->GetText(), "1.60");
  EXPECT_TRUE(video->OnCommand("btn_cancel"));
  // Unlike the sound volumes, the gamma preview is undone by Cancel.
  EXPECT_FLOAT_EQ(video->m_fGammaApplied, 1.0f);
  EXPECT_FLOAT_EQ(g_EngineSettings.m_fRGamma, 1.0f);
  EXPECT_TRUE(Shown(MENU_OPTIONS));
}

TEST_F(OptionsScreensTest, TheGameScreenRoundTripsItsVariablesAndCancelKeepsThem) {
  test::KeyTexts_c texts({"autopause_need_hp"});
  ASSERT_TRUE(texts.Loaded());
  UIOptionsGame_c* game = Screen<UIOptionsGame_c>(MENU_OPTIONS_GAME);
  ASSERT_NE(game, nullptr);
  // The checks further down use these entries by index without looking for null, so a box missing
  // from the layout has to be caught here.
  for (FrameCheckBox_c* box : game->m_apChecks) ASSERT_NE(box, nullptr);
  // The thresholds' titles were completed when the screen was made.
  EXPECT_STREQ(game->FindWidget<FrameText_c>("needhelphp_title")->GetText(), "Low_health < 50%");
  EXPECT_STREQ(game->FindWidget<FrameText_c>("needhelpmp_title_hl")->GetText(), "Low_mana < 30%");
  // The number picks where the pause title comes from: 3 and 1 use widgets of this screen, 4 uses
  // a text looked up by key, and 0 and 9 have no title and give an empty text.
  EXPECT_STREQ(OptionsGameAutoPauseText(3).Get(), "Low_health < 50%");
  EXPECT_STREQ(OptionsGameAutoPauseText(1).Get(), "Enemy_seen");
  EXPECT_STREQ(OptionsGameAutoPauseText(4).Get(), "autopause_need_hp");
  EXPECT_STREQ(OptionsGameAutoPauseText(0).Get(), "");
  EXPECT_STREQ(OptionsGameAutoPauseText(9).Get(), "");

  g_EngineSettings.m_fClMouseSens = 1.5f;
  g_EngineSettings.m_fClHealHealthLimit = 40.0f;
  g_EngineSettings.m_iClZhighlight = 1;
  g_EngineSettings.m_bClHideHelmet = 0;
  g_EngineSettings.m_bClPauseOutofammo = 1;
  Open(MENU_OPTIONS_GAME);
  EXPECT_FLOAT_EQ(game->m_MouseSens.Get(), 1.5f);
  EXPECT_EQ(OptionsValueControlIndex(&game->m_ZHighlight), 1);
  // Entry 12 is "outofammo_check", whose variable was set to 1 above.
  EXPECT_TRUE(game->m_apChecks[12]->IsChecked());
  game->Update(0.0);
  EXPECT_STREQ(game->m_HealthLimit.m_pValue->GetText(), "40");
  // The health limit's buttons step by whole points.
  EXPECT_TRUE(game->OnCommand("healthlimit_up"));
  EXPECT_FLOAT_EQ(game->m_HealthLimit.Get(), 41.0f);
  // Entry 5 is "hidehelmet_check". Cancel must drop this tick as well as the 41 from the button.
  game->m_apChecks[5]->SetChecked(true);
  EXPECT_TRUE(game->OnCommand("btn_cancel"));
  EXPECT_EQ(g_EngineSettings.m_bClHideHelmet, 0);
  EXPECT_FLOAT_EQ(g_EngineSettings.m_fClHealHealthLimit, 40.0f);
  EXPECT_TRUE(Shown(MENU_OPTIONS));

  Open(MENU_OPTIONS_GAME);
  // Opening reads the variables again, so the tick dropped by Cancel is gone from the widget too.
  EXPECT_FALSE(game->m_apChecks[5]->IsChecked());
  game->m_apChecks[5]->SetChecked(true);
  game->m_apChecks[12]->SetChecked(false);
  OptionsValueControlSet(&game->m_ZHighlight, 2);
  // A party member whose part shows other than its equipment asked is refreshed by the OK.
  Player_c* member = new Player_c(41, "member");
  PartyAdd(member);
  // Part 3 gets three variants so that variant 2 is a valid choice. The shown variant is then put
  // back to 0 by hand, which leaves a difference for the OK to remove.
  member->m_aiPartVariantCounts[3] = 3;
  member->SetEquipPartVariant(3, 2, -1);
  member->m_aiPartVariants[3] = 0;
  EXPECT_TRUE(game->OnCommand("btn_ok"));
  EXPECT_EQ(member->m_aiPartVariants[3], 2);
  // Taken out of the party before the release, so the party never holds a freed member.
  PartyRemove(member);
  member->Release();
  EXPECT_EQ(g_EngineSettings.m_bClHideHelmet, 1);
  EXPECT_EQ(g_EngineSettings.m_bClPauseOutofammo, 0);
  EXPECT_EQ(g_EngineSettings.m_iClZhighlight, 2);
  EXPECT_NE(Settings().find("cl_hide_helmet 1"), std::string::npos);
  EXPECT_FALSE(Shown(MENU_OPTIONS_GAME));
  EXPECT_TRUE(Shown(MENU_OPTIONS));
}

// The settings go through a temporary file renamed over the old one: a folder that cannot take the
// temporary file keeps the old settings whole.
TEST_F(OptionsScreensTest, AProfileFolderThatCannotBeWrittenKeepsTheOldSettings) {
  UIOptionsGame_c* game = Screen<UIOptionsGame_c>(MENU_OPTIONS_GAME);
  const std::string settings = m_Root + "/profiles/tester/zelt.ini";
  // Makes sure there is a settings file to compare with before the failing save.
  mq::SaveCurrentProfileSettings();
  const std::string before = test::ReadFile(settings);
  ASSERT_FALSE(before.empty());
  // A folder with the temporary file's name stops that file from being opened for writing. This
  // works even for a user whom file permissions don't hold back.
  fs::create_directories(settings + ".tmp");
  Open(MENU_OPTIONS_GAME);
  // Flips the box so the new settings would differ from the old; with equal settings an unchanged
  // file would prove nothing.
  game->m_apChecks[5]->SetChecked(!game->m_apChecks[5]->IsChecked());
  EXPECT_TRUE(game->OnCommand("btn_ok"));
  EXPECT_EQ(test::ReadFile(settings), before);
  // The failed save does not keep the screen open.
  EXPECT_FALSE(Shown(MENU_OPTIONS_GAME));
  fs::remove_all(settings + ".tmp");
}

// Adds a mouse whose buttons the tests set, and starts with the controls screen open. A test calls
// Edit for an action, feeds the capture window a key or a button, and reads the result from the
// current pad with Bound.
class OptionsControlsTest : public OptionsScreensTest {
 protected:
  void SetUp() override {
    OptionsScreensTest::SetUp();
    // Set after the base SetUp has started the modules, so the test's mouse is the one in use; the
    // base TearDown clears the pointer again.
    g_pMouse = &m_Mouse;
    m_pControls = Screen<UIOptionsControls_c>(MENU_OPTIONS_CONTROLS);
    ASSERT_NE(m_pControls, nullptr);
    ASSERT_NE(GamePadCurrent(), nullptr);
    ASSERT_NE(m_pControls->m_pCapture, nullptr);
    Open(MENU_OPTIONS_CONTROLS);
  }
  // A double click on the action's row opens the capture window.
  void Edit(int32_t action) {
    m_pControls->m_pActions->SetSelected(action, false);
    ASSERT_TRUE(m_pControls->OnDoubleClick("action_list"));
    ASSERT_TRUE(m_pControls->m_pCapture->IsVisible());
    // The list is locked while a capture runs, so the action being edited can't change under it.
    EXPECT_TRUE(m_pControls->m_pActions->m_bDisabled);
  }
  // Looks at an action's first key and no other. It gives the names used in the file, such as
  // "keyboard:q" or "mouse:2", and an empty string for an unbound action.
  static std::string Bound(int32_t action) {
    const GameKey_c* key = GamePadCurrent()->m_aEntries[action].m_apKeys[0];
    if (!key) return "";
    char device[GameKey_c::kFileNameSize], button[GameKey_c::kFileNameSize];
    key->GetFileNames(device, button);
    return std::string(device) + ":" + button;
  }
  HeldMouse m_Mouse;
  UIOptionsControls_c* m_pControls = nullptr;
};

TEST_F(OptionsControlsTest, TheListShowsEveryFirstBindingAndAFreeKeyBindsAtOnce) {
  ASSERT_EQ(m_pControls->m_pBindings->GetLineCount(), kGameActionCount);
  EXPECT_STREQ(m_pControls->m_pBindings->GetLineText(GA_SELECT), "left mouse button");
  Edit(GA_REST);
  // Q is free in the default bindings, so no question comes up and the capture closes by itself.
  m_pControls->m_pCapture->OnKey(DIK_Q, true, 0);
  EXPECT_FALSE(GetYesNoMessageBox()->IsVisible());
  EXPECT_FALSE(m_pControls->m_pCapture->IsVisible());
  EXPECT_EQ(Bound(GA_REST), "keyboard:q");
  EXPECT_FALSE(m_pControls->m_pActions->m_bDisabled);
  EXPECT_EQ(m_pControls->m_iSelectedAction, UIOptionsControls_c::kNoAction);
  // The capture keeps the highlight off once the selection is gone.
  m_pControls->Update(0.0);
  EXPECT_TRUE(m_pControls->m_Highlights[0]->HasFlag(FRAME_HIDDEN));
}

TEST_F(OptionsControlsTest, ATakenBindingAsksFirstEvenForTheActionsOwnKey) {
  test::KeyTexts_c texts({"key_already_defined_title", "key_already_defined_text"});
  ASSERT_TRUE(texts.Loaded());
  // Read before any edit. The cases press key 1, which is slot one's own key by default, so these
  // two strings are what "no" has to leave in place.
  const std::string slotOne = Bound(GA_SLOT_ONE);
  const std::string slotTwo = Bound(GA_SLOT_ONE + 1);
  struct Case {
    const char* name;
    int32_t action;
    bool yes;
    std::string edited, other;  // the first bindings afterwards of the action and of slot one
  } cases[] = {
      {"the action's own key, no", GA_SLOT_ONE, false, slotOne, slotOne},
      {"another's key, no", GA_SLOT_ONE + 1, false, slotTwo, slotOne},
      {"another's key, yes: it moves", GA_SLOT_ONE + 1, true, slotOne, ""},
  };
  // The order counts: the last case takes the key from slot one, and the earlier two need it still
  // bound there.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Edit(c.action);
    m_pControls->m_pCapture->OnKey(DIK_1, true, 0);
    ASSERT_TRUE(GetYesNoMessageBox()->IsVisible());
    EXPECT_STREQ(GetYesNoMessageBox()->m_szTitle.Get(), "key_already_defined_title");
    // The capture window stays behind the question and closes with the answer, whichever it is.
    EXPECT_TRUE(m_pControls->m_pCapture->IsVisible());
    GetYesNoMessageBox()->Answer(c.yes ? 1 : 0);
    EXPECT_FALSE(m_pControls->m_pCapture->IsVisible());
    EXPECT_FALSE(m_pControls->m_pActions->m_bDisabled);
    EXPECT_EQ(Bound(c.action), c.edited);
    EXPECT_EQ(Bound(GA_SLOT_ONE), c.other);
  }
}

TEST_F(OptionsControlsTest, EscapeAndTheMiddleButtonLeaveTheBindingAndTheSecondButtonBindsIndexOne) {
  const std::string rest = Bound(GA_REST);
  Edit(GA_REST);
  m_pControls->m_pCapture->OnKey(DIK_ESCAPE, true, 0);
  EXPECT_FALSE(m_pControls->m_pCapture->IsVisible());
  EXPECT_FALSE(GetYesNoMessageBox()->IsVisible());
  EXPECT_EQ(Bound(GA_REST), rest);

  // A key release and the middle button propose nothing: the capture goes on.
  Edit(GA_REST);
  // The second argument says whether the key went down; false is a release, which must not bind Q.
  m_pControls->m_pCapture->OnKey(DIK_Q, false, 0);
  m_Mouse.Hold(1u << 2);
  // The event says that some button was pressed, but which one is read from the mouse's held
  // state. Here that is button index 2, although the event names the left button.
  m_pControls->m_pCapture->OnInputBegin(FRAME_MOUSE_LEFT_DOWN);
  EXPECT_TRUE(m_pControls->m_pCapture->IsVisible());
  // The second button is bound to "move_do": asked, and moved on yes.
  m_Mouse.Hold(1u << 1);
  // The second button is held, but no press is reported, so nothing may be proposed yet.
  m_pControls->m_pCapture->OnInputBegin(FRAME_MOUSE_NONE);
  EXPECT_FALSE(GetYesNoMessageBox()->IsVisible());
  m_pControls->m_pCapture->OnInputBegin(FRAME_MOUSE_RIGHT_DOWN);
  ASSERT_TRUE(GetYesNoMessageBox()->IsVisible());
  GetYesNoMessageBox()->Answer(1);
  // Button names in the file count from 1, so button index 1 is "mouse:2".
  EXPECT_EQ(Bound(GA_REST), "mouse:2");
  EXPECT_EQ(Bound(GA_MOVE_DO), "");
  // Both held: the lower one decides.
  Edit(GA_JOURNAL);
  m_Mouse.Hold(3u);
  // With indices 0 and 1 held, 0 wins even though it is not the only one down. The left button
  // belongs to GA_SELECT by default, so the question has to be answered here too.
  m_pControls->m_pCapture->OnInputBegin(FRAME_MOUSE_LEFT_DOWN);
  GetYesNoMessageBox()->Answer(1);
  EXPECT_EQ(Bound(GA_JOURNAL), "mouse:1");
}

TEST_F(OptionsControlsTest, CancelAfterTheDefaultsRebindsOnlyWhatWasBoundAtOpening) {
  // Opened with slot one unbound and the journal on Q.
  BindActionKeyboard(GamePadCurrent(), GA_JOURNAL, DIK_Q);
  // A reference to the pad's own pointer, so that setting it to null unbinds the action in the
  // pad. Without that the pad would keep a pointer to the deleted key.
  GameKey_c*& slotOne = GamePadCurrent()->m_aEntries[GA_SLOT_ONE].m_apKeys[0];
  delete slotOne;
  slotOne = nullptr;
  // SetUp has already opened the screen, and Cancel goes back to the bindings found at opening. It
  // is opened again so that it sees the two changes above.
  GetMenuFrameSet()->Show(MENU_OPTIONS_CONTROLS, false);
  Open(MENU_OPTIONS_CONTROLS);
  EXPECT_STREQ(m_pControls->m_pBindings->GetLineText(GA_SLOT_ONE), "----");
  EXPECT_TRUE(m_pControls->OnCommand("btn_default"));
  EXPECT_EQ(Bound(GA_SLOT_ONE), "keyboard:1");
  // Shows that the defaults really replaced the journal's key, so that Cancel has something to put
  // back.
  EXPECT_NE(Bound(GA_JOURNAL), "keyboard:q");
  EXPECT_TRUE(m_pControls->OnCommand("btn_cancel"));
  EXPECT_FALSE(Shown(MENU_OPTIONS_CONTROLS));
  EXPECT_TRUE(Shown(MENU_OPTIONS));
  EXPECT_EQ(Bound(GA_JOURNAL), "keyboard:q");
  // Unbound at opening: it keeps what the defaults gave it.
  EXPECT_EQ(Bound(GA_SLOT_ONE), "keyboard:1");
}

TEST_F(OptionsControlsTest, OkWritesOneGamePadBlockIntoTheProfilesBindings) {
  Edit(GA_REST);
  m_pControls->m_pCapture->OnKey(DIK_Q, true, 0);
  EXPECT_TRUE(m_pControls->OnCommand("btn_ok"));
  const std::string pad = test::ReadFile(m_Root + "/profiles/tester/game.pad");
  // The block must start at the first character; the search from position 1 below then shows that
  // there is no second one.
  EXPECT_EQ(pad.find("game_pad {"), 0u) << pad;
  EXPECT_EQ(pad.find("game_pad {", 1), std::string::npos);
  // The saved line carries the same device and button names that Bound gives, here for the key
  // just captured.
  EXPECT_NE(pad.find("rest1 = { device=\"keyboard\" button=\"q\" }"), std::string::npos) << pad;
  EXPECT_FALSE(Shown(MENU_OPTIONS_CONTROLS));
}
