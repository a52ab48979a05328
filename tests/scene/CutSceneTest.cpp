// CutSceneTest.cpp -- cut scenes: the definition commands and their warnings, the placing of
// actions on the time line, scenes made from templates, scene actions with and without the
// camera, the scene sound, the stop and the reload.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/ConsoleCommand.h"
#include "scene/CameraRegistry.h"
#include "scene/CameraTrack.h"
#include "scene/CutScene.h"
#include "scene/CutSceneObjects.h"
#include "scene/TesselMeshClasses.h"
#include "sound/FMSound.h"
#include "sound/SoundTables.h"
#include "tests/scene/ActorTestSupport.h"
#include "tools/CutSceneMedia.h"

namespace {

// The script lambdas in the tests capture nothing, so they record through these two lists: source
// texts offered for compiling here, names of functions asked to run in the next one. Both outlive
// a test, which is why SetUp empties them.
std::vector<std::string> g_Compiled;
std::vector<std::string> g_Ran;

// A 1.1 track of three keys at 10 keys a second.
std::string Track() {
  const float from[3] = {0, 2, 0}, to[3] = {2, 2, 0};
  return CutSceneTrackBytes(kCameraTrackVersion11, 10, CutSceneTrackLine(3, from, to));
}

// Fixture that drives cut scenes through console lines, as a script file would, and then reads the
// resulting templates, movies and play state directly. No driver runs here: a test calls Begin,
// executes actions itself and moves the action index by hand before it stops the movie.
class CutSceneTest : public actortest::ActorTest {
 protected:
  void SetUp() override {
    actortest::ActorTest::SetUp();
    new SceneObjectClass_Locator_c(5, &g_SceneObjectClasses);
    new SceneObjectClass_CutMesh_c(6, &g_SceneObjectClasses);
    CameraFreezeReset();
    CutSceneRegisterCommands();
    CutSceneSetSoundTemplate("cutscene_2d");
    g_Compiled.clear();
    g_Ran.clear();
  }
  // Puts back what would leak into the next test. The script callbacks are cleared, the cut scenes
  // go before the camera tracks they play from, and csnc returns to 0 because one test leaves it
  // at 1.
  void TearDown() override {
    g_CutSceneScript = {nullptr, nullptr};
    CutSceneReset();
    CameraTrackFreeAll();
    ConsoleExecuteLine("csnc 0");
    actortest::ActorTest::TearDown();
  }
  // The sound test depends on which files are written: intro has the name with the trailing
  // underscore, outro has the plain name, and mute has neither. No nocam, nopath or ghost.msh is
  // written either, so the creation test can count on those loads failing. _autoexec.cs is the
  // script that the cs command runs.
  void FillMedia() override {
    Write("cam.ct", Track());
    Write("path.ct", Track());
    Write("intro_.ogg", "");
    WriteTone(test::SoundTestTone("intro_.ogg", 0.25f));
    WriteTone(test::SoundTestTone("outro.ogg", 0.25f));
    Write("_autoexec.cs",
          "scene_new \"hall\" \"cam\"\nscene_time 4\nscene_locator \"door\" \"path\"\n"
          "movie_new \"opening\"\nmovie_scene 0 \"hall\"\nmovie_event 2 \"print(1)\"\n");
  }
  // Feeds the text to the console one line at a time, without the newline. The last line needs no
  // newline of its own: end then becomes the size of the text, and at moves past it, which ends
  // the loop.
  void Run(const std::string& lines) {
    size_t at = 0;
    while (at < lines.size()) {
      size_t end = lines.find('\n', at);
      if (end == std::string::npos) end = lines.size();
      ConsoleExecuteLine(lines.substr(at, end - at).c_str());
      at = end + 1;
    }
  }
  // The times of the movie's actions in order.
  static std::vector<double> Times(const CutMovie_t* movie) {
    std::vector<double> out;
    for (int i = 0; i < movie->m_Actions.Count(); ++i) out.push_back(movie->m_Actions[i]->m_dTime);
    return out;
  }
  // Makes the movie the running one, as a driver would.
  static void Begin(const char* movie) {
    // Sets only the movie and the index; nothing is executed and no scene is made. The movie must
    // already be defined, as the lookup is not checked.
    CutScenePlayState_t* play = CutSceneGetPlayState();
    play->m_pMovie = CutSceneFindMovie(movie);
    play->m_iActionIndex = 0;
  }
};

TEST_F(CutSceneTest, CommandsWithoutWhatTheyNeedWarn) {
  struct Case_t {
    const char* line;
    const char* warning;
  };
  // The warning does not always carry the name of the command typed: movie_prefetch_tag warns as
  // movie_prefetch, and the relative commands share the text of the absolute ones.
  const Case_t cases[] = {
      {"scene_time 3", "scene_time : no scene defined yet!"},
      {"scene_mesh \"a.msh\" \"a.bsa\"", "scene_mesh : no scene defined yet!"},
      {"scene_rotate 0 1 0 1", "scene_rotate : no scene defined yet!"},
      {"scene_freeze", "scene_freeze : no scene defined yet!"},
      {"movie_prefetch_tag \"x\"", "movie_prefetch : no movie defined yet!"},
      {"movie_scene 1 \"hall\"", "CutScene_MovieScene : no movie defined yet!"},
      {"movie_scene_rel 1 \"hall\"", "CutScene_MovieScene : no movie defined yet!"},
      {"movie_event 1 \"x = 1\"", "CutSceneCmd_MovieEvent : no movie defined yet!"},
      {"movie_event_rel 1 \"x = 1\"", "CutSceneCmd_MovieEvent : no movie defined yet!"},
  };
  for (const Case_t& c : cases) {
    // Cleared for every case because neighbouring rows expect the same text; a warning left by
    // movie_scene would otherwise satisfy the row for movie_scene_rel.
    m_Warnings.clear();
    Run(c.line);
    EXPECT_TRUE(Warned(c.warning)) << c.line;
  }
  // A template that cannot be entered leaves none current: the next commands warn.
  Run("scene_new \"hall\" \"cam\"\nscene_time 5\nscene_new \"hall\" \"other\"\nscene_time 7");
  EXPECT_TRUE(Warned("scene_new : can't add template 'hall' to hash. duplicate"));
  EXPECT_TRUE(Warned("scene_time : no scene defined yet!"));
  EXPECT_EQ(CutSceneGetCurrentTemplate(), nullptr);
  // The refused scene_new leaves the first hall as it was: its track is still cam and not other,
  // and its duration is still 5 because the later 7 had no template to go to.
  EXPECT_FLOAT_EQ(CutSceneFindTemplate("hall")->m_fDuration, 5.0f);
  EXPECT_STREQ(CutSceneFindTemplate("hall")->m_szTrack, "cam");

  m_Warnings.clear();
  // No script callbacks are set in this test, so both event commands warn, and the scene command
  // warns about its unknown template. A warning does not stop the action from being placed, hence
  // the count of three below.
  Run("movie_new \"m\"\nmovie_scene 1 \"nowhere\"\nmovie_event 2 \"x = 1\"\nmovie_event_rel 3 \"x = 2\"");
  EXPECT_TRUE(Warned("CutSceneCmd_MovieScene : no template for scene 'nowhere'. movie is fucked up"));
  EXPECT_TRUE(Warned("movie_event : no run lua callback"));
  EXPECT_TRUE(Warned("movie_event_rel : no run lua callback"));
  // The actions are there all the same.
  EXPECT_EQ(CutSceneFindMovie("m")->m_Actions.Count(), 3);
}

TEST_F(CutSceneTest, EventsCompileThroughTheScriptCallback) {
  // The compile callback stands in for the script engine: it records each text and reports failure
  // for one that contains "bad". The run callback records only the function name.
  g_CutSceneScript = {[](const char* text) {
                        g_Compiled.push_back(text);
                        return std::string(text).find("bad") == std::string::npos;
                      },
                      [](const char* function) { g_Ran.push_back(function); }};
  Run("movie_new \"m\"\nmovie_event 1 \"x = 1\"\nmovie_event 2 \"bad\"");
  ASSERT_EQ(g_Compiled.size(), 2u);
  // The event text is wrapped in a function named after the movie and a running number, so the
  // first event of m gets 0 and the second gets 1.
  EXPECT_EQ(g_Compiled[0], "function CutSceneEvent_m_0\nx = 1\nend\n");
  EXPECT_TRUE(Warned("movie_event : can't compile lua function:\nbad"));
  // Action 1 is the event whose text failed to compile. It was placed all the same, and executing
  // it still passes its function name to the run callback.
  CutSceneFindMovie("m")->m_Actions[1]->Execute();
  ASSERT_EQ(g_Ran.size(), 1u);
  EXPECT_EQ(g_Ran[0], "CutSceneEvent_m_1");
  // A long movie name cuts the function's name, never the buffer.
  Run("movie_new \"" + std::string(250, 'n') + "\"\nmovie_event 1 \"y = 1\"");
  // Only the beginning of the name is checked, so the test does not fix the length at which it is
  // cut.
  EXPECT_EQ(g_Compiled.back().find("function CutSceneEvent_nnn"), 0u);
}

TEST_F(CutSceneTest, RelativeTimesFollowTheLastRelativeScene) {
  struct Case_t {
    const char* line;
    double time;
    bool clamped;
  };
  // After a relative scene of 10 seconds placed at 5 (so from 5 to 15).
  const Case_t cases[] = {
      {"movie_scene_rel -2 \"ten\"", 13, false},  {"movie_scene_rel 2 \"ten\"", 7, false},
      {"movie_scene_rel -20 \"ten\"", 0, true},   {"movie_event_rel -1 \"x = 1\"", 14, false},
      {"movie_event_rel -16 \"x = 1\"", 0, true},
  };
  // The template is made once, outside the loop, since a second scene_new of the same name is
  // refused. The movie is made anew in each round, and the count of 2 below shows that movie_new
  // on a used name starts with no actions.
  Run("scene_new \"ten\" \"cam\"\nscene_time 10");
  for (const Case_t& c : cases) {
    m_Warnings.clear();
    Run(std::string("movie_new \"m\"\nmovie_scene_rel 5 \"ten\"\n") + c.line);
    const CutMovie_t* movie = CutSceneFindMovie("m");
    ASSERT_EQ(movie->m_Actions.Count(), 2) << c.line;
    // A positive offset counts from the start of the last relative scene and a negative one from
    // its end: 2 gives 5 + 2 = 7, while -2 gives 15 - 2 = 13. An offset of -20 would give -5, so
    // it is clamped to 0 and lands before the first scene, which is why the wanted times are
    // sorted.
    std::vector<double> want = {5, c.time};
    std::sort(want.begin(), want.end());
    EXPECT_EQ(Times(movie), want) << c.line;
    // The fragment contains the base, 15.000000, so it also proves that the negative offset was
    // taken from the end of the scene and not from its start.
    const bool warned = Warned("negative absolute time (15.000000-");
    EXPECT_EQ(warned, c.clamped) << c.line;
  }
  // Absolute actions leave the bases alone.
  Run("movie_new \"m\"\nmovie_scene_rel 5 \"ten\"\nmovie_scene 40 \"ten\"\nmovie_scene_rel -2 \"ten\"");
  // The absolute scene at 40 ends at 50, yet the last offset of -2 still gives 13 and not 48,
  // because only relative scenes move the bases.
  EXPECT_EQ(Times(CutSceneFindMovie("m")), (std::vector<double>{5, 13, 40}));
}

TEST_F(CutSceneTest, EqualTimesKeepTheirOrderAndSkipLabelsMarkTheLastAction) {
  Run("scene_new \"a\" \"cam\"\nscene_new \"b\" \"cam\"\nscene_new \"c\" \"cam\"\n"
      "movie_new \"m\"\nmovie_scene 5 \"a\"\nmovie_scene 1 \"b\"\nmovie_skip_label\nmovie_scene 3 \"c\"\n"
      "movie_scene 5 \"b\"");
  const CutMovie_t* movie = CutSceneFindMovie("m");
  ASSERT_EQ(movie->m_Actions.Count(), 4);
  // Both a and the second b are placed at 5. The one placed later goes behind the other, so script
  // order decides between equal times.
  const char* order[] = {"b", "c", "a", "b"};
  for (int i = 0; i < 4; ++i) EXPECT_STREQ(movie->m_Actions[i]->m_szName, order[i]) << i;
  // "c" went to index 1, but the label is the count less one.
  ASSERT_EQ(movie->m_SkipLabels.Count(), 1);
  // The label takes its value when the next action is placed: with c in, there are three actions,
  // which gives 2. That index holds a at this point, and the later b goes in behind it, so the
  // stored number still points to a.
  EXPECT_EQ(movie->m_SkipLabels[0], 2);
}

TEST_F(CutSceneTest, MeshTagsAndRootBoneSwitchesHaveTheirScopes) {
  Run("scene_new \"s\" \"cam\"\n"
      "scene_mesh_tag \"v\"\nscene_mesh \"m1\" \"a.bsa\"\nscene_mesh \"m2\" \"a.bsa\"\n"
      "scene_mesh_rba 0\nscene_mesh \"m3\" \"a.bsa\"\nscene_mesh \"m4\" \"a.bsa\"\n"
      "scene_rba 0\nscene_mesh \"m5\" \"a.bsa\"\nscene_mesh \"m6\" \"a.bsa\"\n"
      "scene_mesh_rba 1\nscene_mesh \"m7\" \"a.bsa\"\nscene_mesh \"m8\" \"a.bsa\"\n"
      "scene_mesh_tag \"" +
      std::string(40, 't') + "\"\nscene_mesh \"m9\" \"a.bsa\"");
  const CutSceneTemplate_t* scene = CutSceneFindTemplate("s");
  ASSERT_EQ(scene->m_Meshes.Count(), 9);
  // A mesh tag is used up by the next mesh: m1 gets v and m2 gets none. The tag of 40 letters for
  // m9 is cut to the length in the last entry.
  const char* tags[] = {"v", "", "", "", "", "", "", "", "ttttttttttttttttttttttttttttttt"};
  // scene_mesh_rba holds for one mesh and scene_rba for all that follow. The 0 before m3 is gone
  // again at m4; the scene switch then gives m5 and m6 a 0, m7 alone is lifted to 1, and m8 falls
  // back to the scene's 0.
  const int rba[] = {1, 1, 0, 1, 0, 0, 1, 0, 0};
  for (int i = 0; i < 9; ++i) {
    const CutSceneMeshEntry_t& entry = scene->m_Meshes.Data()[i];
    EXPECT_STREQ(entry.m_szTag, tags[i]) << i;
    EXPECT_EQ(entry.m_bRootBone, rba[i]) << i;
  }
}

TEST_F(CutSceneTest, CreatingAScene) {
  Run("scene_new \"ok\" \"cam\"\nscene_locator \"door\" \"path\"\nscene_locator \"gate\" \"nopath\"\n"
      "scene_mesh_tag \"variant\"\nscene_mesh \"never.msh\" \"a.bsa\"\nscene_mesh \"ghost.msh\" \"a.bsa\"\n"
      "scene_new \"blind\" \"nocam\"");
  struct Case_t {
    const char* name;
    bool made;
    const char* warning;
  };
  // A missing template or camera track makes Create return null, whereas a missing locator
  // animation or mesh only costs that one object. ok appears twice because each row looks for one
  // warning, and each round makes and destroys a scene of its own.
  const Case_t cases[] = {
      {"nothing", false, "CutScene_c::Create : Can't create scene from unexisting template 'nothing'"},
      {"blind", false, "CutScene_c::Create : Can't load camera track 'nocam'"},
      {"ok", true, "CutScene_c::Create : Can't load locator animation 'nopath'"},
      {"ok", true, "CutScene_c::Create : Can't spawn mesh 'ghost.msh'"},
  };
  for (const Case_t& c : cases) {
    m_Warnings.clear();
    CutScene_c* scene = CutScene_c::Create(c.name, true);
    EXPECT_EQ(scene != nullptr, c.made) << c.name;
    EXPECT_TRUE(Warned(c.warning)) << c.warning;
    if (!scene) continue;
    // The tagged mesh is left out without a word; one locator is left.
    EXPECT_FALSE(Warned("never.msh"));
    EXPECT_EQ(scene->m_Locators.Count(), 1);
    EXPECT_TRUE(scene->m_Track.IsPlaying());
    EXPECT_TRUE(scene->m_Locators[0]->IsPlaying());
    scene->Destroy();
  }
}

TEST_F(CutSceneTest, ASceneActionTakesTheCameraUnlessCsnc) {
  Run("scene_new \"hall\" \"cam\"\nmovie_new \"m\"\nmovie_scene 0 \"hall\"");
  for (bool noCamera : {false, true}) {
    Run(noCamera ? "csnc 1" : "csnc 0");
    Begin("m");
    // SetOccluderFading returns the previous setting, so each call in this test both reads and
    // writes it. Here it checks that fading was on before the scene starts, in the second round
    // also after the first stop.
    ASSERT_TRUE(SetOccluderFading(true));
    CutSceneFindMovie("m")->m_Actions[0]->Execute();
    CutScenePlayState_t* play = CutSceneGetPlayState();
    ASSERT_NE(play->m_pScene, nullptr);
    // Occluder fading is off while the scene runs; the frozen record is the scene's.
    EXPECT_FALSE(SetOccluderFading(false));
    EXPECT_EQ(play->m_pCameraToken != nullptr, !noCamera) << noCamera;
    // CameraFreeze gives null while somebody else holds the freeze. With csnc 0 the scene holds
    // it. With csnc 1 the call succeeds and takes the freeze itself, so the next line has to reset
    // it before the scene is stopped.
    EXPECT_EQ(CameraFreeze() == nullptr, !noCamera) << noCamera;
    if (noCamera) CameraFreezeReset();
    // The movie has one action, so an index of 1 means that all have run, and the stop does not
    // execute the last one again.
    play->m_iActionIndex = 1;
    CutSceneStop();
    EXPECT_EQ(play->m_pScene, nullptr);
    EXPECT_EQ(play->m_pMovie, nullptr);
    EXPECT_TRUE(SetOccluderFading(true));
    // The lock was given back.
    CameraView_t* record = CameraFreeze();
    EXPECT_NE(record, nullptr) << noCamera;
    CameraUnfreeze(record);
  }
}

TEST_F(CutSceneTest, TheSceneSoundIsTheVariantFileElseThePlainOne) {
  Run("scene_new \"intro\" \"cam\"\nscene_new \"outro\" \"cam\"\nscene_new \"mute\" \"cam\"\n"
      "movie_new \"m\"\nmovie_scene 0 \"intro\"\nmovie_scene 1 \"outro\"\nmovie_scene 2 \"mute\"");
  struct Case_t {
    int action;
    const char* record;  // the instance made for the file, or null for no sound
  };
  // The action numbers match the script order because the scenes are placed at 0, 1 and 2 seconds.
  // The record made for a sound bears the file name without its extension, which is how the test
  // tells intro_.ogg from a plain intro.ogg.
  for (const Case_t c : {Case_t{0, "intro_"}, Case_t{1, "outro"}, Case_t{2, nullptr}}) {
    Begin("m");
    CutSceneFindMovie("m")->m_Actions[c.action]->Execute();
    CutScenePlayState_t* play = CutSceneGetPlayState();
    ASSERT_EQ(play->m_Sounds.Count(), c.record ? 1 : 0) << c.action;
    if (c.record) {
      EXPECT_NE(SoundInfoFind(c.record), nullptr) << c.record;
      EXPECT_EQ(play->m_Sounds[0]->GetInfo(), SoundInfoFind(c.record));
    }
    play->m_iActionIndex = 3;
    CutSceneStop();
    EXPECT_EQ(play->m_Sounds.Count(), 0);
  }
  // Outside a movie, and from records that are no 2D templates.
  EXPECT_EQ(CutSceneSndPlay2d("outro.ogg", "cutscene_2d", 1, 1), -1);
  EXPECT_TRUE(Warned("CutSceneSndPlay2d : no cutscene to play sound 'outro.ogg'"));
  Begin("m");
  EXPECT_EQ(CutSceneSndPlay2d("outro.ogg", "nosuch", 1, 1), -1);
  EXPECT_TRUE(Warned("CutSceneSndPlay2d : no sound info found for [nosuch]"));
  EXPECT_EQ(CutSceneSndPlay2d("outro.ogg", "step", 1, 1), -1);
  EXPECT_TRUE(Warned("CutSceneSndPlay2d : trying to spawn a non-template sound [step]"));
  EXPECT_EQ(CutSceneSndPlay2d("other.ogg", "template_3d", 1, 1), -1);
  EXPECT_TRUE(Warned("CutSceneSndPlay2d : trying to spawn a 3D sound [other.ogg]"));
  // Takes the movie away by hand instead of calling CutSceneStop, which at index 0 would execute
  // the last action.
  CutSceneGetPlayState()->m_pMovie = nullptr;
}

TEST_F(CutSceneTest, StoppingShortRunsTheLastAction) {
  g_CutSceneScript = {[](const char*) { return true; },
                      [](const char* function) { g_Ran.push_back(function); }};
  Run("scene_new \"hall\" \"cam\"\nmovie_new \"m\"\nmovie_scene 0 \"hall\"\nmovie_event 5 \"x = 1\"");
  struct Case_t {
    int index;
    size_t ran;
  };
  // The movie has two actions. Index 1 means that the event at 5 seconds has not come up yet, so
  // the stop runs it once; index 2 equals the count, so nothing is left to run. The scene action
  // does not show in g_Ran.
  for (const Case_t c : {Case_t{1, 1}, Case_t{2, 0}}) {
    g_Ran.clear();
    Begin("m");
    CutSceneFindMovie("m")->m_Actions[0]->Execute();
    CutSceneGetPlayState()->m_iActionIndex = c.index;
    CutSceneStop();
    EXPECT_EQ(g_Ran.size(), c.ran) << c.index;
  }
}

TEST_F(CutSceneTest, PrefetchedScenesKeepTheirObjectsOutOfTheWorld) {
  Run("scene_new \"hall\" \"cam\"\nscene_locator \"door\" \"path\"\nmovie_new \"m\"\nmovie_scene 0 \"hall\"");
  CutAction_c* action = CutSceneFindMovie("m")->m_Actions[0];
  action->Prefetch();
  CutScene_c* kept = CutSceneFindPrefetched("hall");
  ASSERT_NE(kept, nullptr);
  // The second prefetch finds the scene already kept under its name and leaves it alone, so the
  // pointer stays the same. The kept scene is not started and its locator does not play.
  action->Prefetch();
  EXPECT_EQ(CutSceneFindPrefetched("hall"), kept);
  EXPECT_FALSE(kept->m_bStarted);
  EXPECT_FALSE(kept->m_Locators[0]->IsPlaying());
  action->Release();
  EXPECT_EQ(CutSceneFindPrefetched("hall"), nullptr);
}

TEST_F(CutSceneTest, ReloadingFreesTracksAndScenesAndRunsTheScript) {
  Run("scene_new \"old\" \"cam\"\nscene_locator \"door\" \"path\"\nmovie_new \"m\"\nmovie_scene 0 \"old\"\n"
      "movie_scene 1 \"old\"");
  // A prefetched and a running scene hold tracks while the store lets them go.
  CutSceneFindMovie("m")->m_Actions[1]->Prefetch();
  Begin("m");
  CutSceneFindMovie("m")->m_Actions[0]->Execute();
  ASSERT_NE(CutSceneGetPlayState()->m_pScene, nullptr);
  Run("cs");
  EXPECT_EQ(CutSceneFindTemplate("old"), nullptr);
  EXPECT_EQ(CutSceneFindMovie("m"), nullptr);
  EXPECT_EQ(CutSceneGetPlayState()->m_pScene, nullptr);
  const CutSceneTemplate_t* hall = CutSceneFindTemplate("hall");
  ASSERT_NE(hall, nullptr);
  EXPECT_FLOAT_EQ(hall->m_fDuration, 4.0f);
  ASSERT_NE(CutSceneFindMovie("opening"), nullptr);
  // The event is counted although no script callback is set in this test, as a warning does not
  // keep it out of the movie.
  EXPECT_EQ(CutSceneFindMovie("opening")->m_Actions.Count(), 2);
}

TEST_F(CutSceneTest, ReloadingFromTheScriptItselfEndsAtTheExecDepth) {
  // Each run of the script adds deep and then calls cs, which empties the store and runs the
  // script again. The nesting ends only at the exec limit, after that level's reset. No line
  // follows cs, so nothing adds the template again on the way back.
  Write("_autoexec.cs", "scene_new \"deep\" \"cam\"\ncs\n");
  Run("cs");
  EXPECT_TRUE(Warned("scripts nested deeper than 16"));
  // The deepest run reset the store once more before its script could not run.
  EXPECT_EQ(CutSceneFindTemplate("deep"), nullptr);
  Run("scene_time 1");
  EXPECT_TRUE(Warned("scene_time : no scene defined yet!"));
}

}  // namespace
