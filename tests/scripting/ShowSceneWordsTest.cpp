// ShowSceneWordsTest.cpp -- the "Show" words of effects and tagged scene objects: the three forms
// of an effect, effects riding on effects, tagged effects told to the server one message each,
// deletions by class, a new mesh turned and placed, animations that always answer false (a real
// one played on a tagged figure, looped or once, and cleared), sounds' arguments and a sound
// played where it is asked, the fog reset and the weather.
#include <cmath>
#include <cstring>
#include <set>

#include "net/GameNetSpellMessages.h"
#include "scene/Animation.h"
#include "scene/LandLighting.h"
#include "scene/PackedAnimationKeys.h"
#include "scene/SceneSound.h"
#include "scene/SceneSpotlitObject.h"
#include "sound/SoundTables.h"
#include "tests/net/handlers/ClientDispatchSupport.h"
#include "tests/scripting/ShowWordsSupport.h"
#include "tools/AnimationFiles.h"
#include "tools/MeshFiles.h"

namespace {
using showtest::ShowWordsTest;

// Fixture for effects, tagged objects and sounds. It describes two effect templates, a hero, an
// ended character and a place to put things at. Tests reach the results through the world's tags,
// through the list of live effects and through the messages sent. Objects that a test inspects
// after a word may have removed them are kept alive by references in m_Held.
class ShowSceneWordsTest : public ShowWordsTest {
 protected:
  void SetUp() override {
    ShowWordsTest::SetUp();
    // The two templates differ on purpose: glow carries an animated mesh that another effect can
    // ride on, while spark has none but has a lifetime of 9 that a script can override.
    Describe("fx_new glow\nfx_animmesh \"crate.msh\" \"\" 30\nfx_new spark\nfx_lifetime 9");
    m_pHero = Character(7, "hero", D3DXVECTOR4(1, 0, 1, 1));
    EndedCharacter("ghost");
    ASSERT_TRUE(PlaceTagAdd("gate", D3DXVECTOR4(4, 0, 6, 1)));
  }
  void TearDown() override {
    // The test's own references go before the base tears down, one for each entry of the list.
    for (SceneObject_c* object : m_Held) object->Release();
    ShowWordsTest::TearDown();
  }
  // A tagged crate of the class "mesh", held by the test too.
  SceneAnimMesh_c* Crate(const char* tag, float x) {
    // The one number serves as both x and z. Several crates may share a tag, as the tests of
    // tagged words need.
    SceneAnimMesh_c* crate = Attacher(x, 0, x);
    m_pWorld->AddTag(crate, tag);
    m_Held.push_back(crate);
    return crate;
  }
  // The live effects attached to the object.
  static std::vector<SceneFx_c*> EffectsOn(const SceneObject_c* object) {
    std::vector<SceneFx_c*> found;
    // Walks the live effects from the head of the list and matches by pointer, so an effect counts
    // only for the very object it is attached to, not for that object's mesh or children.
    for (SceneFx_c* fx = SceneFxNext(nullptr); fx; fx = SceneFxNext(fx))
      if (fx->GetAttacher() == object) found.push_back(fx);
    return found;
  }
  // Relies on the list starting with the effect spawned last, so call it before anything else is
  // spawned.
  static SceneFx_c* Newest() { return SceneFxNext(nullptr); }

  NPC_c* m_pHero = nullptr;
  // Each entry stands for one reference that TearDown releases. A test that makes its own object
  // calls AddRef before adding it here.
  std::vector<SceneObject_c*> m_Held;
};

// The type of the first argument picks the form: three numbers are a point, a character carries
// the effect and a string names a place. An optional number at the end is the lifetime.
TEST_F(ShowSceneWordsTest, AnEffectAtAPointOnACharacterOrAtAPlace) {
  EXPECT_SHOW("Show.GameEffect(1, 2, 3, 'spark')", "true");
  ASSERT_EQ(SceneFxLiveCount(), 1);
  // In a Direct3D matrix the fourth row is the position, so _42 is the y of the point and _43
  // below is the z of the gate.
  EXPECT_FLOAT_EQ(Newest()->GetTransform()._42, 2.0f);
  EXPECT_SHOW("Show.GameEffect(hero, 'glow')", "true");
  EXPECT_EQ(EffectsOn(m_pHero).size(), 1u);
  EXPECT_SHOW("Show.GameEffect('gate', 'spark', 4)", "true");
  EXPECT_FLOAT_EQ(Newest()->GetTransform()._43, 6.0f);
  EXPECT_DOUBLE_EQ(Newest()->m_dLifetimeLeft, 4.0) << "the number is the effect's lifetime";
  // A NaN lifetime is dropped and the call succeeds, while a coordinate that is not finite, 1/0 in
  // the last refused row, fails the whole call.
  EXPECT_SHOW("Show.GameEffect(hero, 'spark', 0/0)", "true");
  EXPECT_DOUBLE_EQ(Newest()->m_dLifetimeLeft, 9.0) << "no finite number: the template's";
  // Taken before the missing template is tried, so the equal count at the end shows that neither
  // it nor a refused call left an effect behind.
  const int live = SceneFxLiveCount();
  // A template that is missing: asked for all the same, and only the spawner warns.
  EXPECT_SHOW("Show.GameEffect(1, 2, 3, 'missing')", "true");
  const struct {
    const char* m_pszCall;
    const char* m_pszReport;
  } refused[] = {
      {"Show.GameEffect('nowhere', 'glow')", "LUA_GameEffect: place nowhere not found"},
      {"Show.GameEffect(ghost, 'glow')", "LUA_GameEffect: no character"},
      {"Show.GameEffect(nobody, 'glow', 1)", "LUA_GameEffect: no character"},
      {"Show.GameEffect('gate')", "LUA_GameEffect: args error"},
      {"Show.GameEffect('gate', 'glow', 'x')", "LUA_GameEffect: args error"},
      {"Show.GameEffect(1, 2, 'glow')", "LUA_GameEffect: args error"},
      {"Show.GameEffect(1, 2, 3, 'glow', 1, 2)", "LUA_GameEffect: args error"},
      {"Show.GameEffect(1/0, 2, 3, 'glow')", "LUA_GameEffect: args error"},
  };
  for (const auto& c : refused) EXPECT_SHOW(c.m_pszCall, "false", c.m_pszReport);
  EXPECT_EQ(SceneFxLiveCount(), live);
}

TEST_F(ShowSceneWordsTest, ASecondEffectRidesOnTheFirstsMesh) {
  // The first effect is attached to the hero, the second to the mesh of the first. So the hero has
  // one effect and not two, and the spark is found on glow's mesh.
  EXPECT_SHOW("Show.GameEffectEffect(hero, 'glow', 'spark')", "true");
  std::vector<SceneFx_c*> primary = EffectsOn(m_pHero);
  ASSERT_EQ(primary.size(), 1u);
  ASSERT_NE(primary[0]->GetMesh(), nullptr);
  EXPECT_EQ(EffectsOn(primary[0]->GetMesh()).size(), 1u);
  // Only the first effect decides the answer. When the second is missing, or the first has no mesh
  // to carry it, the first stays, the word reports and still answers true.
  EXPECT_SHOW("Show.GameEffectEffect(hero, 'glow', 'missing')", "true",
              "LUA_GameEffectEffect: can't create secodary effect [missing]");
  EXPECT_SHOW("Show.GameEffectEffect(hero, 'spark', 'glow')", "true",
              "LUA_GameEffectEffect: could not get animated mesh on primary effect [spark]");
  EXPECT_SHOW("Show.GameEffectEffect(hero, 'missing', 'glow')", "false",
              "LUA_GameEffectEffect: can't create primary effect [missing]");
  EXPECT_SHOW("Show.GameEffectEffect(ghost, 'glow', 'spark')", "false", "LUA_GameEffectEffect: no character");
  EXPECT_SHOW("Show.GameEffectEffect(hero, 'glow')", "false", "LUA_GameEffectEffect: args error");
}

TEST_F(ShowSceneWordsTest, TaggedEffectsAreToldToTheServerAndStoppedTogether) {
  // Two crates under one tag, so one call has to serve both, with an effect, an id and a message
  // for each.
  SceneAnimMesh_c* crates[] = {Crate("crates", 4), Crate("crates", 8)};
  // One crate starts out stopped, to show that the word clears the flag before it adds the effect.
  crates[1]->m_uFlags |= SCENE_OBJECT_STOPPED;
  EXPECT_SHOW("Show.GameEffectOnTagged('crates', 'glow')", "true");
  EXPECT_FALSE(crates[1]->m_uFlags & SCENE_OBJECT_STOPPED) << "the stop flag cleared first";
  // Compared as sets, because the order in which tagged objects are visited is not part of the
  // rule.
  std::set<std::vector<uint8_t>> expected;
  std::set<int32_t> ids;
  for (SceneAnimMesh_c* crate : crates) {
    std::vector<SceneFx_c*> effects = EffectsOn(crate);
    ASSERT_EQ(effects.size(), 1u);
    SceneFx_c* fx = effects[0];
    ASSERT_NE(fx->m_iNetworkId, -1);
    // The id must lead back to this very effect, since the id is what the message carries to name
    // it.
    EXPECT_EQ(EffectIdTableGet().Lookup(fx->m_iNetworkId)->m_Value, fx);
    ids.insert(fx->m_iNetworkId);
    // Zeroed first, because the packed bytes are compared whole and an unset field would make them
    // differ at random.
    NetMsgGameEffectCreate_t r = {};
    r.m_uId = NET_MSG_GAME_EFFECT_CREATE;
    r.m_iEffect = fx->m_iNetworkId;
    std::strcpy(r.m_szEffectName, "glow");
    std::strcpy(r.m_szTagName, "crates");
    // The start delay is read back from the effect, so the test need not know its value, only that
    // the message agrees with it.
    r.m_fOwn = static_cast<float>(fx->m_dStartDelayLeft);
    expected.insert(test::PackedMessage(&r));
  }
  EXPECT_EQ(ids.size(), 2u) << "one id each";
  const std::vector<std::vector<uint8_t>> sent = Sent();
  EXPECT_EQ(std::set<std::vector<uint8_t>>(sent.begin(), sent.end()), expected);
  // The set would hide a message sent twice, so the number is checked on its own.
  EXPECT_EQ(sent.size(), 2u);

  EXPECT_SHOW("Show.GameEffectOnTagged('nowhere', 'glow')", "false",
              "ClientScriptSystem_c::GameEffectOnTagged error");
  EXPECT_SHOW("Show.GameEffectOnTagged('crates', 'missing')", "false",
              "ClientScriptSystem_c::GameEffectOnTagged error");
  EXPECT_SHOW("Show.GameEffectOnTagged('crates')", "false", "ClientScriptSystem_c::GameEffectOnTagged error");
  // Sent hands over the messages and forgets them, so the two checked above are gone and this sees
  // only what the refused calls sent.
  EXPECT_TRUE(Sent().empty());

  EXPECT_SHOW("Show.GameEffectCleanTagged('crates')", "true");
  // Cleaning marks the crates as stopped, the flag that the next GameEffectOnTagged clears again.
  for (SceneAnimMesh_c* crate : crates) EXPECT_TRUE(crate->m_uFlags & SCENE_OBJECT_STOPPED);
  EXPECT_SHOW("Show.GameEffectCleanTagged('nowhere')", "false",
              "ClientScriptSystem_c::GameEffectCleanTagged error");
  EXPECT_SHOW("Show.GameEffectCleanTagged(3)", "false", "ClientScriptSystem_c::GameEffectCleanTagged error");
}

// The two words share the tags but not the classes: KillTaggedObject leaves particles alone and
// KillTaggedParticles leaves meshes alone. A tag that holds only the other class counts as not
// found.
TEST_F(ShowSceneWordsTest, TaggedObjectsAreDeletedByTheirClass) {
  auto* sparks = new SceneSpotlitObject_c(g_SceneObjectClasses.GetClass("particles"));
  m_pWorld->AddObject(sparks);
  m_pWorld->AddTag(sparks, "sparks");
  // The extra reference keeps the object valid after the word has removed it, so its flags can
  // still be read.
  sparks->AddRef();
  m_Held.push_back(sparks);
  SceneAnimMesh_c* crate = Crate("crates", 4);
  EXPECT_SHOW("Show.KillTaggedObject('sparks')", "false", "ClientScriptSystem_c::KillTaggedObject error");
  EXPECT_FALSE(sparks->m_uFlags & SCENE_OBJECT_REMOVED);
  EXPECT_SHOW("Show.KillTaggedParticles('crates')", "false",
              "ClientScriptSystem_c::KillTaggedParticles error");
  EXPECT_SHOW("Show.KillTaggedParticles('sparks')", "true");
  EXPECT_TRUE(sparks->m_uFlags & SCENE_OBJECT_REMOVED);
  // The removed particles no longer count, so a second call finds nothing and fails.
  EXPECT_SHOW("Show.KillTaggedParticles('sparks')", "false",
              "ClientScriptSystem_c::KillTaggedParticles error");
  EXPECT_SHOW("Show.KillTaggedObject('crates')", "true");
  EXPECT_TRUE(crate->m_uFlags & SCENE_OBJECT_REMOVED);
  EXPECT_SHOW("Show.KillTaggedObject()", "false", "ClientScriptSystem_c::KillTaggedObject error");
}

// The order of the steps shows in the position. Turning by 90 degrees after moving to 4, 0, 6
// would swing the mesh round the origin, to 6, 0, -4 or the opposite point. Turned first, it ends
// exactly at the gate.
TEST_F(ShowSceneWordsTest, ANewMeshIsTurnedThenMovedToThePlace) {
  EXPECT_SHOW("Show.AddObject('crate.msh', '', 'gate', 'added', 90)", "true");
  SceneTagNode_t* node = m_pWorld->FindTagged("added");
  ASSERT_NE(node, nullptr);
  const D3DXMATRIX& at = node->m_pObject->GetTransform();
  EXPECT_NEAR(at._11, 0.0f, 1e-5f) << "a quarter turn about the vertical axis";
  // The sine of 90 degrees is 1 or -1 here depending on the sense of the turn, which the test
  // leaves open.
  EXPECT_NEAR(std::fabs(at._13), 1.0f, 1e-5f);
  EXPECT_FLOAT_EQ(at._41, 4.0f);
  EXPECT_FLOAT_EQ(at._43, 6.0f);
  EXPECT_FALSE(node->m_pObject->m_uFlags & SCENE_OBJECT_HIDDEN);
  EXPECT_SHOW("Show.AddObject('crate.msh', '', 'gate', 'plain')", "true");
  // Without an angle the mesh isn't turned, so the cosine in _11 is 1.
  EXPECT_NEAR(m_pWorld->FindTagged("plain")->m_pObject->GetTransform()._11, 1.0f, 1e-5f);
  for (const char* wrong :
       {"Show.AddObject('crate.msh', '', 'nowhere', 'x')", "Show.AddObject('none.msh', '', 'gate', 'x')",
        "Show.AddObject('crate.msh', '', 'gate')", "Show.AddObject('crate.msh', '', 'gate', 'x', 'y')",
        "Show.AddObject('crate.msh', '', 'gate', 'x', 0/0)"})
    EXPECT_SHOW(wrong, "false", "ClientScriptSystem_c::Show_AddObject error");
  // The refused calls that named the tag x must not leave a half-made object under it.
  EXPECT_EQ(m_pWorld->FindTagged("x"), nullptr);
}

TEST_F(ShowSceneWordsTest, VariantsCollisionsAndAnimationsOfTaggedMeshes) {
  Crate("crates", 4);
  // A part may be given by number or by name. The tag alone decides the answer: an unknown part
  // and numbers at or beyond the range of a 32-bit integer, such as 1e30, are still answered with
  // true.
  EXPECT_SHOW("Show.ChangeVariationOnTagged('crates', 0, 0)", "true");
  EXPECT_SHOW("Show.ChangeVariationOnTagged('crates', 'no_such_part', 3)", "true");
  EXPECT_SHOW("Show.ChangeVariationOnTagged('crates', -2147483648, 1e30)", "true");
  EXPECT_SHOW("Show.ChangeVariationOnTagged('nowhere', 0, 0)", "false",
              "ClientScriptSystem_c::Show_ChangeVariationOnTagged error");
  EXPECT_SHOW("Show.ChangeVariationOnTagged('crates', 0)", "false",
              "ClientScriptSystem_c::Show_ChangeVariationOnTagged error");
  EXPECT_SHOW("Show.ChangeCollisionOnTagged('crates', '')", "true");
  EXPECT_SHOW("Show.ChangeCollisionOnTagged('crates')", "false", "Show.ChangeCollisionOnTagged: error");
  // Every form answers false.
  EXPECT_SHOW("Show.PlayAnimOnTagged('crates', 'x')", "false");
  EXPECT_SHOW("Show.PlayAnimOnTagged('crates', 'walk.bca', 'LOOP')", "false",
              "Show.PlayAnimOnTagged: can't spawn animation walk.bca");
  EXPECT_SHOW("Show.PlayAnimOnTagged('crates', 'walk', 'Once')", "false",
              "Show.PlayAnimOnTagged: can't spawn animation walk");
  EXPECT_SHOW("Show.PlayAnimOnTagged('crates')", "false", "Show.PlayAnimOnTagged: error");
  EXPECT_SHOW("Show.PlayAnimOnTagged('crates', 'x', 1)", "false", "Show.PlayAnimOnTagged: error");
}

TEST_F(ShowSceneWordsTest, SoundsFogAndWeather) {
  for (const char* wrong : {"Show.PlaySound3D('zap', 1, 2, 3, 'x')", "Show.PlaySound3D('zap', 1, 2)",
                            "Show.PlaySound3D('zap', 1, 2, 3, 1, 1, 1)",
                            "Show.PlaySound3D('no_sound', 1, 2, 3)", "Show.PlaySound3D('zap', 0/0, 2, 3)"})
    EXPECT_SHOW(wrong, "false", "Show.PlaySound3D: error");

  // A copy, not a pointer, since the parameters are global and the test changes them before it
  // puts them back.
  const LandLighting_c before = *LandLightingGetParams();
  LandLighting_c foggy = before;
  // One fog entry is changed to values the reset has to replace, so the loop below can't pass just
  // because nothing was set.
  foggy.m_aSets[2].m_aFog[3].m_fStart = 5.0f;
  foggy.m_aSets[2].m_aFog[3].m_uMode = 3;
  LandLightingSetParams(&foggy, false);
  EXPECT_SHOW("Show.ResetFog()", "true");
  for (const LandLightingSet_t& set : LandLightingGetParams()->m_aSets)
    for (const FogParams_t& fog : set.m_aFog) {
      EXPECT_EQ(fog.m_uMode, 0u);
      // The reset fog has mode 0 and a range of 999 to 1000.
      EXPECT_FLOAT_EQ(fog.m_fStart, 999.0f);
      EXPECT_FLOAT_EQ(fog.m_fEnd, 1000.0f);
    }
  // Other tests use the same global lighting, so the saved values are restored.
  LandLightingSetParams(&before, true);

  EXPECT_SHOW("Show.Weather(true)", "true");
  EXPECT_SHOW("Show.Weather(false)", "true");
  // Only a boolean will do; the number 1 isn't taken for true.
  EXPECT_SHOW("Show.Weather(1)", "false", "ClientScriptSystem_c::Weather error");
}
TEST_F(ShowSceneWordsTest, ARealAnimationPlaysOnATaggedFigureLoopedOrOnceAndAShortNameClearsIt) {
  // The generated figure and its walk, whose bones match.
  WriteMesh("figure.msh", MeshFilesFigure("figure", "checker.tga"));
  AnimationFigure_t figure;
  AnimationFilesMakeFigure(&figure);
  // The walk is packed against the figure's own skin, so its bones match those of the mesh written
  // above.
  const AnimSkinSource_t skin = figure.Skin();
  AnimationData_i* walk = AnimationFilesMakePacked(AnimationFilesFigureWalk(40), AnimKey56_t::kType, &skin);
  ASSERT_TRUE(AnimationFilesWrite(m_sMedia + "/walk.bca", 0x00020002, walk));
  // From here on the word loads the walk from the file, so the data in memory can go.
  walk->Release();
  ASSERT_TRUE(FileRegister((m_sMedia + "/walk.bca").c_str()));
  // Made with the class "mesh", the same class as the crates the tagged words work on.
  SceneAnimMesh_c* dancer = SceneAnimMeshCreate("figure.msh", 0, g_SceneObjectClasses.GetClass("mesh"));
  ASSERT_NE(dancer, nullptr);
  m_pWorld->AddObject(dancer);
  m_pWorld->AddTag(dancer, "dancers");
  dancer->AddRef();
  m_Held.push_back(dancer);
  // The order of the rows matters. The last one must find an animation still set by the row before
  // it, or its null result would prove nothing. With no mode given, the animation plays once.
  const struct {
    const char* m_pszCall;
    bool m_bPlays;
    uint32_t m_uMode;
  } cases[] = {
      {"Show.PlayAnimOnTagged('dancers', 'walk.bca', 'LOOP')", true, ANIM_PLAY_LOOP},
      {"Show.PlayAnimOnTagged('dancers', 'walk.bca', 'Once')", true, ANIM_PLAY_ONCE},
      {"Show.PlayAnimOnTagged('dancers', 'walk.bca')", true, ANIM_PLAY_ONCE},
      {"Show.PlayAnimOnTagged('dancers', 'w')", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.m_pszCall);
    EXPECT_SHOW(c.m_pszCall, "false");  // no report: the word answers false all the same
    Animation_c* playing = dancer->GetAnimation();
    // Fatal on a mismatch, because the lines below use the pointer whenever the row says it plays.
    ASSERT_EQ(playing != nullptr, c.m_bPlays);
    if (!playing) continue;
    EXPECT_EQ(playing->GetPlaybackMode(), c.m_uMode);
    EXPECT_FLOAT_EQ(playing->GetFPS(), 30.0f);
  }
}

TEST_F(ShowSceneWordsTest, ASoundPlaysWhereItIsAskedAtItsVolumeAndPitchAndGoesWhenDone) {
  // The tables build on each other: sound_tables.txt names sounds.csv, and the zap row there names
  // the slot "effects" from slots.csv. The row's own volume is 1, so a call without a volume
  // expects 1 and a call with 0.5 expects 0.5.
  const std::pair<const char*, const char*> tables[] = {
      {"slots.csv", "@head,limit,prefer_hw,3d,always_play,priority\neffects,8,0,1,0,0.5\n"},
      {"sound_tables.txt", "sounds.csv\n"},
      {"sounds.csv", "@head,file_name,type,looped,volume,slot,min_dist,max_dist\nzap,zap.wav,sound,0,1,effects,1,20\n"},
  };
  for (const auto& [name, text] : tables) {
    ASSERT_TRUE(test::WriteFile(m_sMedia + "/" + name, text));
    ASSERT_TRUE(FileRegister((m_sMedia + "/" + name).c_str()));
  }
  // Loaded only after the three files are written and registered, since the load reads them by
  // name.
  SoundTablesLoad();
  auto* sounds = new SceneObjectClass_Sound_c(26, &g_SceneObjectClasses);
  const struct {
    const char* m_pszCall;
    // The x differs from row to row and doubles as the key by which the row's sound is found
    // again.
    float m_fX, m_fVolume, m_fPitch;
  } cases[] = {
      {"Show.PlaySound3D('zap', 1, 2, 3)", 1.0f, 1.0f, 1.0f},
      {"Show.PlaySound3D('zap', 4, 2, 3, 0.5)", 4.0f, 0.5f, 1.0f},
      {"Show.PlaySound3D('zap', 5, 2, 3, 0.25, 2)", 5.0f, 0.25f, 2.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.m_pszCall);
    EXPECT_SHOW(c.m_pszCall, "true");
    // The world keeps a list of objects per class, indexed by the class's number, and the new
    // sound is linked into the list of the class made above.
    QLink_T<0>* newest = m_pWorld->m_apClassLists[sounds->m_iIndex];
    SceneSound_c* sound = nullptr;
    for (QLink_T<0>* link = newest; link; link = link->m_pNext) {
      auto* each = static_cast<SceneSound_c*>(SceneObjectFromClassLink(link));
      // Sounds of earlier rows may still be in the list, so the position picks the right one: 4
      // for the second row, 5 for the third.
      if (each->GetTransform()._41 == c.m_fX) sound = each;
    }
    ASSERT_NE(sound, nullptr);
    EXPECT_FLOAT_EQ(sound->GetTransform()._42, 2.0f);
    EXPECT_FLOAT_EQ(sound->GetTransform()._43, 3.0f);
    EXPECT_FLOAT_EQ(sound->GetVolume(), c.m_fVolume) << "at once";
    EXPECT_FLOAT_EQ(sound->m_fPitch, c.m_fPitch);
    // The script gets no handle to the sound, so this switch is what makes it go away by itself.
    EXPECT_TRUE(sound->m_uSwitches & SCENE_SOUND_DELETE_WHEN_DONE);
    // Played: without a mixer a sound that does not loop gives up at once.
    EXPECT_EQ(sound->GetState(), SCENE_SOUND_GIVEN_UP);
  }
  // The sounds go before their records.
  while (QLink_T<0>* link = m_pWorld->m_apClassLists[sounds->m_iIndex])
    m_pWorld->RemoveObject(SceneObjectFromClassLink(link));
  SoundTablesFree();
}

}  // namespace
