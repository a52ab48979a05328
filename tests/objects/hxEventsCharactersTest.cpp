// hxEventsCharactersTest.cpp -- the special monsters' events objects on their characters: the
// Mullog collapses once strictly below half its MAX_HP, turns to the land's middle (keeping its
// facing on the middle itself), shakes the camera with the event curve and fades as it leaves
// "die1"; the Big Mullog fades in with its three effects in order and a stronger shake; the
// keyed creatures play "born"; the shake's curve and its end; the Mullog's handler comes and goes
// with it; and the stored forms, with the damaged ones each reader refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "HXParticles/SceneFx.h"
#include "HXParticles/SceneFxClasses.h"
#include "HXParticles/SceneFxTemplate.h"
#include "characters/CharacterLinks.h"
#include "characters/NPC.h"
#include "core/ConsoleCommand.h"
#include "core/CurrentWorld.h"
#include "core/EventManager.h"
#include "core/Serializer.h"
#include "net/GameClient.h"
#include "objects/ObjectLinks.h"
#include "objects/hxEventsCharacters.h"
#include "platform/win32/Win32Time.h"
#include "rpg/hxCharacterInfo.h"
#include "rpg/rpgCharacterTable.h"
#include "rpg/rpgVocabulary.h"
#include "scene/Camera.h"
#include "scene/CameraRegistry.h"
#include "scene/PartyActive.h"
#include "scene/TesselAnimStorage.h"
#include "tests/HXWorld/MotionWorldFixture.h"
#include "tests/core/ScriptTestSupport.h"

using namespace motiontest;

namespace {

// The clock and party hooks take plain functions, so what they report lives at file scope. Time
// stands still until a test calls SetClock, which counts a second as 1e9 units: 100.5 becomes
// 100,500,000,000.
ULONGLONG g_uNow = 0;
ULONGLONG Now() { return g_uNow; }
void SetClock(double seconds) { g_uNow = static_cast<ULONGLONG>(seconds * 1e9); }

// Null means there is no active party character, and the shake curve then gives 0. A test that
// points this at a character must clear it before releasing that character.
SceneObject_c* g_pActive = nullptr;
SceneObject_c* Active() { return g_pActive; }

// Packs a four-letter code with its first letter in the highest byte: "die1" gives 0x64696531. The
// array type admits only literals of four letters plus the terminator. Going through uint8_t first
// keeps a char above 0x7F from spreading its sign over the other bytes.
constexpr uint32_t Code(const char (&text)[5]) {
  return (uint32_t(uint8_t(text[0])) << 24) | (uint32_t(uint8_t(text[1])) << 16) |
         (uint32_t(uint8_t(text[2])) << 8) | uint32_t(uint8_t(text[3]));
}

// Fixture for events objects on bare characters. It replaces the clock, the active party
// character, the land size and the game client for each test, and puts back or clears each of them
// afterwards, because they are globals that outlive a test.
class EventsCharactersTest : public MotionWorldTest {
 protected:
  void SetUp() override {
    MotionWorldTest::SetUp();
    Win32SetClockHook(Now);
    SetClock(100.0);
    CameraClearAll();
    SetPartyGetActiveHook(Active);
    g_pActive = nullptr;
    // Saved before the next line replaces it, so that TearDown can hand the original link back.
    m_pfnSavedLandSize = g_ObjectLinks.m_pfnLandSize;
    // The odd width is deliberate: half of 101 is 50 in integers but 50.5 in floats, so the facing
    // test can tell the two apart.
    g_ObjectLinks.m_pfnLandSize = [](int32_t* width, int32_t* height) { *width = 101, *height = 60; };
    // Each shake writes these two globals, so they start from known values here and are reset
    // again in TearDown.
    g_vEventShakeSource = D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f);
    g_fEventShakeStrength = kEventShakeStrengthDefault;
    m_Client.m_pScripts = &m_Scripts;
    // This has to stand before a test makes a Mullog, whose handler is expected in the event
    // manager of m_Scripts.
    g_pGameClient = &m_Client;
  }
  void TearDown() override {
    // The characters go first, while the client, its scripts and the hooks are still in place for
    // whatever their events objects undo on the way out.
    for (NPC_c* character : m_Made) character->Release();
    m_Made.clear();
    g_pGameClient = nullptr;
    m_Client.m_pScripts = nullptr;
    g_vEventShakeSource = D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f);
    g_fEventShakeStrength = kEventShakeStrengthDefault;
    g_ObjectLinks.m_pfnLandSize = m_pfnSavedLandSize;
    g_pActive = nullptr;
    SetPartyGetActiveHook(nullptr);
    CameraClearAll();
    Win32SetClockHook(nullptr);
    MotionWorldTest::TearDown();
    // The effects close down last, after the base fixture's own teardown, and only in tests that
    // called StartEffects.
    if (m_bEffects) SceneFxShutdown();
  }
  void StartEffects(std::initializer_list<const char*> names) {
    // Both object classes are put into g_SceneObjectClasses before SceneFxInit, and the templates
    // come after it through the console command. A test must name here each effect that it expects
    // a creature to start.
    new hxObjectClass_SceneFxTemplate_c(23, &g_SceneObjectClasses);
    new hxObjectClass_SceneFxMesh_c(24, &g_SceneObjectClasses);
    SceneFxInit();
    m_bEffects = true;
    for (const char* name : names) EXPECT_TRUE(ConsoleExecuteLine((std::string("fx_new ") + name).c_str()));
  }
  // A character of the health and MAX_HP at (x, 0, z), carrying the events object.
  NPC_c* Make(hxEventsCharacter_c* events, float health, float maxHealth, float x = 10.0f, float z = 20.0f) {
    auto* character = new NPC_c(static_cast<uint32_t>(m_Made.size() + 1), "monster");
    character->m_pRpgData = hxCharacterInfoCreate();
    // The character holds its data by the interface type, and the characteristics array is reached
    // through the concrete one.
    auto* info = static_cast<hxCharacterInfo_c*>(character->m_pRpgData);
    info->m_afCharacteristics[RPG_MAX_HP] = maxHealth;
    info->SetHealthValue(health);
    character->SetPosition(D3DXVECTOR4(x, 0.0f, z, 1.0f));
    // The events object is attached last, to a character that already has its data and its place.
    // Null is accepted and leaves the character without one.
    character->SetEvents(events);
    // The fixture keeps this reference until TearDown, unless AddToWorld passes it on.
    m_Made.push_back(character);
    return character;
  }
  static Camera_c* CurrentCamera(const D3DXVECTOR4& eye) {
    auto* camera = new Camera_c("playercamera");
    // The position is set before the switch, so the camera is already at the eye when it becomes
    // current. The tests use the returned pointer only until CameraClearAll.
    camera->SetPosition(eye, 0.0);
    EXPECT_TRUE(CameraAdd(camera));
    EXPECT_TRUE(CameraSwitchTo("playercamera", 0.0));
    return camera;
  }
  // The world takes the test's reference.
  void AddToWorld(NPC_c* character) {
    // The character must have come from Make and be handed over just once, since erasing the end
    // iterator is undefined. Dropping it from m_Made keeps TearDown from releasing a reference
    // that now belongs to the world.
    m_Made.erase(std::find(m_Made.begin(), m_Made.end(), character));
    m_pWorld->AddObject(character);
  }
  // Writes the value straight into the data. The tests then call Update to have the Mullog's check
  // look at it.
  static void Health(NPC_c* character, float health) { character->m_pRpgData->SetHealthValue(health); }
  EventManager_c* Manager() { return m_Scripts.GetEventManager(); }

  // Characters whose reference the fixture still owns.
  std::vector<NPC_c*> m_Made;
  void (*m_pfnSavedLandSize)(int32_t*, int32_t*) = nullptr;
  bool m_bEffects = false;
  test::RecordingScriptSystem m_Scripts;
  GameClient_c m_Client;
};

TEST_F(EventsCharactersTest, AMullogCollapsesOnceStrictlyBelowHalfItsMaximumHealth) {
  struct Case {
    float health;
    bool collapses;
  };
  // The limit for 100 is 50, and 50 itself does not collapse. Each case makes a new Mullog,
  // because a check that has fired stays disarmed.
  for (const Case& c : {Case{100.0f, false}, Case{50.0f, false}, Case{49.99f, true}, Case{1.0f, true}}) {
    auto* mullog = new hxEventsMullog_c();
    NPC_c* character = Make(mullog, c.health, 100.0f);
    // Cleared so that the request read below can only come from this Update.
    character->m_iAnimRequest = 0;
    character->Update(0.05);
    if (!c.collapses) {
      EXPECT_EQ(character->m_iAnimRequest, 0u) << c.health;
      EXPECT_TRUE(mullog->IsArmed()) << c.health;
      continue;
    }
    EXPECT_EQ(character->m_iAnimRequest, Code("die1")) << c.health;
    EXPECT_EQ(character->m_AnimRequestFlags, kEventsCollapseRequest);
    EXPECT_FLOAT_EQ(character->m_fAnimParam, 1.0f);
    EXPECT_FALSE(mullog->IsArmed());
    // Further damage asks for nothing again.
    character->m_iAnimRequest = 0;
    Health(character, 0.5f);
    character->Update(0.05);
    EXPECT_EQ(character->m_iAnimRequest, 0u);
  }
}

TEST_F(EventsCharactersTest, EnteringDie1TurnsTheMullogToTheLandsMiddleAndShakesTheCameraWithTheCurve) {
  Camera_c* camera = CurrentCamera(D3DXVECTOR4(0.0f, 10.0f, 0.0f, 1.0f));
  auto* mullog = new hxEventsMullog_c();
  NPC_c* character = Make(mullog, 100.0f, 100.0f, 10.0f, 20.0f);
  // The first argument is the state being left and the second the one being entered. Health is
  // full here, so the turn, the shake and the disarming follow from the animation alone and not
  // from the health check.
  character->OnAnimStateChanged(0, Code("die1"));
  // The middle of 101 x 60 is (50, 30): the integer half.
  const float dx = 40.0f, dz = 10.0f, length = std::sqrt(dx * dx + dz * dz);
  D3DXVECTOR4 facing;
  character->GetTargetDirection(&facing);
  EXPECT_NEAR(facing.x, dx / length, 1e-5f);
  EXPECT_NEAR(facing.z, dz / length, 1e-5f);
  EXPECT_FALSE(mullog->IsArmed());
  EXPECT_EQ(camera->m_bShakeLocked, 1);
  EXPECT_EQ(camera->m_pfnShakeCurve, &EventCharacterShakeCurve);
  EXPECT_FLOAT_EQ(camera->m_fShakeDuration, 1.0f);
  EXPECT_FLOAT_EQ(camera->m_fShakeAmplitude, 5.0f);
  EXPECT_FLOAT_EQ(g_fEventShakeStrength, 100.0f);
  EXPECT_FLOAT_EQ(g_vEventShakeSource.x, 10.0f);
  EXPECT_FLOAT_EQ(g_vEventShakeSource.z, 20.0f);
  // A locked shake keeps its values against another.
  camera->StartShake(3.0f, 9.0f);
  EXPECT_FLOAT_EQ(camera->m_fShakeDuration, 1.0f);
  // It runs one second and then its end clears the lock and the curve.
  D3DXMATRIX view;
  // The shake began at 100.0 and lasts 1 second, so 100.5 falls inside it and 101.01 just past it.
  // The end is noticed while the view matrix is computed, hence a call after each move of the
  // clock.
  SetClock(100.5);
  camera->ComputeViewMatrix(&view);
  EXPECT_EQ(camera->m_bShakeLocked, 1);
  SetClock(101.01);
  camera->ComputeViewMatrix(&view);
  EXPECT_EQ(camera->m_bShakeLocked, 0);
  EXPECT_EQ(camera->m_pfnShakeCurve, nullptr);

  // On the middle itself it keeps its facing; without a camera the shake is skipped.
  CameraClearAll();
  // Standing at (50, 30) makes the offset to the middle zero, which has no direction to normalise.
  NPC_c* centred = Make(new hxEventsMullog_c(), 100.0f, 100.0f, 50.0f, 30.0f);
  D3DXVECTOR4 before, after;
  centred->GetTargetDirection(&before);
  centred->OnAnimStateChanged(0, Code("die1"));
  centred->GetTargetDirection(&after);
  EXPECT_EQ(after.x, before.x);
  EXPECT_EQ(after.z, before.z);
  // This Mullog stands at x = 50, so a value still at 10 is the first one's.
  EXPECT_FLOAT_EQ(g_vEventShakeSource.x, 10.0f) << "no camera: the shake's values stay";
}

TEST_F(EventsCharactersTest, OnlyLeavingDie1FadesTheMullogOutAndDisarmsItsCheck) {
  auto* mullog = new hxEventsMullog_c();
  NPC_c* character = Make(mullog, 100.0f, 100.0f);
  // The fades are compared with this count, so one made while the character was set up would not
  // matter.
  const int fades = character->m_iFades;
  // Leaving and entering another animation must neither fade nor disarm.
  character->OnAnimStateChanged(Code("wave"), 0);
  character->OnAnimStateChanged(0, Code("wave"));
  EXPECT_EQ(character->m_iFades, fades);
  EXPECT_TRUE(mullog->IsArmed());
  character->OnAnimStateChanged(Code("die1"), 0);
  EXPECT_EQ(character->m_iFades, fades + 1);
  // The fade starts at m_fFadeFrom and ends at m_fOpacity: here from 1 to 0 over 2 seconds, while
  // the Big Mullog goes from 0 to 1 over 5.
  EXPECT_FLOAT_EQ(character->m_fFadeFrom, 1.0f);
  EXPECT_FLOAT_EQ(character->m_fOpacity, 0.0f);
  EXPECT_FLOAT_EQ(character->m_fFadeSeconds, 2.0f);
  EXPECT_FALSE(mullog->IsArmed());
}

TEST_F(EventsCharactersTest, TheBigMullogFadesInWithItsThreeEffectsInOrderAndTheStrongerShake) {
  StartEffects({"BATTLE_ACT_I_0", "BATTLE_ACT_I_1", "BATTLE_ACT_I_2"});
  Camera_c* camera = CurrentCamera(D3DXVECTOR4(0.0f, 10.0f, 0.0f, 1.0f));
  NPC_c* character = Make(new hxEventsBigMullog_c(), 100.0f, 100.0f, 4.0f, 5.0f);
  AddToWorld(character);
  character->OnCreated();
  EXPECT_FLOAT_EQ(character->m_fFadeFrom, 0.0f);
  EXPECT_FLOAT_EQ(character->m_fOpacity, 1.0f);
  EXPECT_FLOAT_EQ(character->m_fFadeSeconds, 5.0f);
  std::vector<std::string> names;
  for (SceneFx_c* fx = SceneFxNext(nullptr); fx; fx = SceneFxNext(fx)) names.push_back(fx->GetTemplate()->m_sName.Get());
  // The live list runs from the newest effect.
  std::reverse(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"BATTLE_ACT_I_0", "BATTLE_ACT_I_1", "BATTLE_ACT_I_2"}));
  EXPECT_FLOAT_EQ(camera->m_fShakeAmplitude, 7.0f);
  EXPECT_FLOAT_EQ(g_fEventShakeStrength, 200.0f);
  // The curve reads the last shake's strength: a Mullog's after it.
  auto* active = new NPC_c(90, "hero");
  active->SetPosition(D3DXVECTOR4(4.0f, 0.0f, 8.0f, 1.0f));
  g_pActive = active;
  // d1 runs from the camera at (0, 10, 0) to the hero at (4, 0, 8), about 13.42, and d2 from the
  // hero to the shake's source at (4, 0, 5). The curve gives 200 / (14.42 * 4), about 3.47. Adding
  // 1 to each distance keeps the divisor from reaching zero.
  const float d1 = std::sqrt(4.0f * 4.0f + 10.0f * 10.0f + 8.0f * 8.0f), d2 = 3.0f;
  EXPECT_NEAR(EventCharacterShakeCurve(), 200.0f / ((d1 + 1.0f) * (d2 + 1.0f)), 1e-4f);
  // It stands where the Big Mullog does, so the distances stay the same and the result halves with
  // the strength, to about 1.73.
  NPC_c* mullog = Make(new hxEventsMullog_c(), 100.0f, 100.0f, 4.0f, 5.0f);
  mullog->OnAnimStateChanged(0, Code("die1"));
  EXPECT_NEAR(EventCharacterShakeCurve(), 100.0f / ((d1 + 1.0f) * (d2 + 1.0f)), 1e-4f);
  g_pActive = nullptr;
  EXPECT_EQ(EventCharacterShakeCurve(), 0.0f) << "no active party character";
  active->Release();
  // The effects ride the character: they go first.
  SceneFxRemoveAll();
  WorldDeleteObject(character);
}

TEST_F(EventsCharactersTest, TheKeyedCreaturesPlayBornAndTheGolemAddsItsEffect) {
  StartEffects({"EARTH_SPAWN_2"});
  CharacterEventsRegisterAll();
  // The order matters: GetKey(i) is compared by index, and index 0, the golem, is the one expected
  // to add an effect.
  const char* const keys[] = {"golem", "dark_elemental", "summon_raise_undead", "zombie02", "champion"};
  ASSERT_EQ(CharacterEventsFactory().Count(), 5);
  for (int i = 0; i < 5; ++i) {
    EXPECT_STREQ(CharacterEventsFactory().GetKey(i), keys[i]);
    NPC_c* character = Make(CharacterEventsFactory().Create(keys[i]), 10.0f, 10.0f);
    AddToWorld(character);
    // Counted before OnCreated, so the difference is what this creature alone started.
    const int before = SceneFxLiveCount();
    character->OnCreated();
    EXPECT_EQ(character->m_iAnimRequest, Code("born")) << keys[i];
    EXPECT_EQ(character->m_AnimRequestFlags, kEventsAnimRequest) << keys[i];
    EXPECT_FLOAT_EQ(character->m_fAnimParam, 1.0f);
    EXPECT_EQ(SceneFxLiveCount() - before, i == 0 ? 1 : 0) << keys[i];
    SceneFxRemoveAll();
    WorldDeleteObject(character);
  }
  // The factory is shared beyond this test, so the registered keys are taken out again.
  CharacterEventsFactory().Clear();
  EXPECT_EQ(CharacterEventsFactory().Count(), 0);
}

TEST_F(EventsCharactersTest, AProducedChildMakesTheMullogsPlayTheirOwnAnimations) {
  NPC_c* mullog = Make(new hxEventsMullog_c(), 100.0f, 100.0f);
  NPC_c* big = Make(new hxEventsBigMullog_c(), 100.0f, 100.0f);
  // The golem is the contrast: a produced child leaves its request at 0.
  NPC_c* golem = Make(new hxEventsGolem_c(), 100.0f, 100.0f);
  auto* child = new NPC_c(77, "child");
  for (NPC_c* parent : {mullog, big, golem}) {
    parent->m_iAnimRequest = 0;
    parent->OnChildCreated(child);
  }
  EXPECT_EQ(mullog->m_iAnimRequest, kMullogProduceAnim);
  EXPECT_EQ(big->m_iAnimRequest, kBigMullogProduceAnim);
  EXPECT_EQ(mullog->m_AnimRequestFlags, kEventsAnimRequest);
  EXPECT_EQ(golem->m_iAnimRequest, 0u);
  child->Release();
}

TEST_F(EventsCharactersTest, AMullogsHandlerConsumesItsEventAndLeavesTheManagerWithIt) {
  const int before = Manager()->GetCount();
  NPC_c* character = Make(new hxEventsMullog_c(), 100.0f, 100.0f);
  ASSERT_EQ(Manager()->GetCount(), before + 1);
  // Indices start at 0, so the old count is the index of the handler just added.
  EXPECT_STREQ(Manager()->GetHandler(before)->GetName(), "mullog_vanishinsmoke");
  EXPECT_TRUE(Manager()->Dispatch(ScriptEventMake("mullog_vanishinsmoke", kScriptEventKind), nullptr));
  // Dropping the events object is enough to remove the handler; the character itself lives on
  // until TearDown.
  character->SetEvents(nullptr);
  EXPECT_EQ(Manager()->GetCount(), before) << "the manager is as it was";
}

// Stored forms: each class through the character's own stream, and damaged Mullog checks.
class EventsStreamTest : public EventsCharactersTest {
 protected:
  void SetUp() override {
    EventsCharactersTest::SetUp();
    m_pfnSavedCreate = g_CharacterLinks.m_pfnCreateRpgData;
    // Gives characters read from a stream the same kind of data that Make gives its own.
    g_CharacterLinks.m_pfnCreateRpgData = hxCharacterInfoCreate;
    // A stored character's role-playing data names its record.
    static const char kTable[] = "@head;Class;Level\nmonster;CIVIL;3\ndefault;CIVIL;1\n";
    // The size leaves out the literal's terminating zero. The "monster" row matches the name Make
    // gives its characters.
    ASSERT_TRUE(RpgCharacterTableLoadMemory(kTable, sizeof(kTable) - 1));
  }
  void TearDown() override {
    RpgCharacterTableFree();
    g_CharacterLinks.m_pfnCreateRpgData = m_pfnSavedCreate;
    EventsCharactersTest::TearDown();
  }
  std::string Write(NPC_c* character, uint32_t version = kNpcEventsStreamVersion) {
    // Each call writes the same file, so a stream must be read before the next Write replaces it.
    const std::string path = m_sMedia + "/events.bin";
    Writeable_c out(path.c_str(), version);
    EXPECT_TRUE(out.Open());
    // The registry goes ahead of the object, and Read takes them in the same order.
    SerializerTransferRegistry(out, false);
    SerializerTransferObject(out, character);
    EXPECT_TRUE(out.Close());
    return path;
  }
  // The character read back (null when the stream failed).
  NPC_c* Read(const std::string& path, bool* failed) {
    // The reader is given the current version even for a stream written with an older one.
    Readable_c in(FileOpenPath(path.c_str()), kNpcEventsStreamVersion);
    in.SetRefusesDamage();
    NPC_c* character = nullptr;
    *failed = true;
    // The flag is already true here, so a file that cannot be opened counts as failed.
    if (in.Open()) {
      SerializerTransferRegistry(in, false);
      SerializerTransferObject(in, character);
      *failed = in.HasError();
    }
    // Runs after good and failed reads alike, so one read leaves nothing in the serializer for the
    // next.
    SerializerReset();
    // A character made before the stream failed is still kept for TearDown to release, although
    // the caller gets null.
    if (character) m_Made.push_back(character);
    return *failed ? nullptr : character;
  }
  decltype(g_CharacterLinks.m_pfnCreateRpgData) m_pfnSavedCreate = nullptr;
};

TEST_F(EventsStreamTest, EveryClassComesBackOnItsCharacterAndAnOlderStreamCarriesNone) {
  struct Case {
    // A function rather than an object, so each case makes its own. The lambdas spell out their
    // return type because one returning a derived pointer would not convert to this type.
    hxEventsCharacter_c* (*make)();
    const char* label;
  };
  const Case cases[] = {
      {[]() -> hxEventsCharacter_c* { return new hxEventsMullog_c(); }, "hxEventsMullog_c"},
      {[]() -> hxEventsCharacter_c* { return new hxEventsBigMullog_c(); }, "hxEventsBigMullog_c"},
      {[]() -> hxEventsCharacter_c* { return new hxEventsGolem_c(); }, "hxEventsGolem_c"},
      {[]() -> hxEventsCharacter_c* { return new hxEventsDarkElemental_c(); }, "hxEventsDarkElemental_c"},
      {[]() -> hxEventsCharacter_c* { return new hxEventsRaisedUndead_c(); }, "hxEventsRaisedUndead_c"},
      {[]() -> hxEventsCharacter_c* { return new hxEventsZombie_c(); }, "hxEventsZombie_c"},
      {[]() -> hxEventsCharacter_c* { return new hxEventsChamion_c(); }, "hxEventsChamion_c"},
      {[]() -> hxEventsCharacter_c* { return nullptr; }, nullptr},
  };
  for (const Case& c : cases) {
    NPC_c* character = Make(c.make(), 100.0f, 100.0f);
    bool failed = false;
    NPC_c* read = Read(Write(character), &failed);
    // The last case has no label, and a null string must not be streamed into the message.
    ASSERT_FALSE(failed) << (c.label ? c.label : "none");
    if (!c.label) {
      EXPECT_EQ(read->GetEvents(), nullptr);
      continue;
    }
    ASSERT_NE(read->GetEvents(), nullptr) << c.label;
    EXPECT_STREQ(read->GetEvents()->GetClassName(), c.label);
    // The link back to the owner must name the character that was read, not the one that was
    // written.
    EXPECT_EQ(read->GetEvents()->m_pCharacter, read);
    // An older stream has no place for it: the character comes back without one.
    NPC_c* older = Read(Write(character, kNpcEventsStreamVersion - 1), &failed);
    ASSERT_FALSE(failed) << c.label;
    EXPECT_EQ(older->GetEvents(), nullptr);
  }
}

TEST_F(EventsStreamTest, AMullogKeepsItsCheckArmedOrDisarmedAndRegistersItsHandlerAfresh) {
  for (bool armed : {true, false}) {
    auto* mullog = new hxEventsMullog_c();
    if (!armed) mullog->Disarm();
    NPC_c* character = Make(mullog, 100.0f, 100.0f);
    const std::string path = Write(character);
    // Taken while the written Mullog is still alive, so its handler is already counted and the one
    // more belongs to the Mullog read back.
    const int before = Manager()->GetCount();
    bool failed = false;
    NPC_c* read = Read(path, &failed);
    ASSERT_FALSE(failed);
    auto* back = dynamic_cast<hxEventsMullog_c*>(read->GetEvents());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->IsArmed(), armed);
    EXPECT_EQ(Manager()->GetCount(), before + 1) << "a handler of its own";
    // With health this low only the stored state decides: the armed check asks for "die1", the
    // disarmed one for nothing.
    Health(read, 10.0f);
    read->m_iAnimRequest = 0;
    read->Update(0.05);
    EXPECT_EQ(read->m_iAnimRequest, armed ? Code("die1") : 0u);
  }
}

// The demo's road: a stored Mullog without role-playing data read into a character the game made
// for it gives that character the Mullog, armed, and leaves its own values, which its check reads.
TEST_F(EventsStreamTest, AStoredMullogReadIntoAGameCharacterTakesItsEventsAndKeepsTheCharactersData) {
  // Built without Make, so that it has no role-playing data to store.
  auto* stored = new NPC_c(12, "mullog");
  stored->SetEvents(new hxEventsMullog_c());
  m_Made.push_back(stored);
  const std::string path = Write(stored);
  NPC_c* game = Make(nullptr, 90.0f, 100.0f);
  CharacterRpgData_i* data = game->m_pRpgData;
  // Read starts from a null pointer and would have a new character made, so the stream is opened
  // by hand here with the pointer already set.
  Readable_c in(FileOpenPath(path.c_str()), kNpcEventsStreamVersion);
  in.SetRefusesDamage();
  ASSERT_TRUE(in.Open());
  SerializerTransferRegistry(in, false);
  NPC_c* into = game;
  EXPECT_FALSE(SerializerTransferObject(in, into)) << "read into, not made";
  EXPECT_FALSE(in.HasError());
  SerializerReset();
  // The transfer takes the pointer by reference, so it is checked to still name the same
  // character.
  ASSERT_EQ(into, game);
  auto* events = dynamic_cast<hxEventsMullog_c*>(game->GetEvents());
  ASSERT_NE(events, nullptr);
  EXPECT_EQ(events->m_pCharacter, game);
  EXPECT_TRUE(events->IsArmed());
  EXPECT_EQ(game->m_pRpgData, data) << "its own data";
  EXPECT_EQ(game->GetHealth(), 90.0f);
  game->Update(0.05);
  EXPECT_EQ(game->m_iAnimRequest, 0u) << "above half";
  Health(game, 49.0f);
  game->Update(0.05);
  EXPECT_EQ(game->m_iAnimRequest, Code("die1"));
}

TEST_F(EventsStreamTest, DamagedMullogChecksAreTheStreamsError) {
  NPC_c* character = Make(new hxEventsMullog_c(), 100.0f, 100.0f);
  const std::string path = Write(character);
  std::string bytes = test::ReadFile(path);
  // The armed record {1, 0, 0, 0} follows the Mullog's label.
  const uint32_t label = LabelHash("hxEventsMullog_c");
  // From this offset the label takes 4 bytes, the record the next 16, and the id of the object it
  // is bound to starts at 20.
  const size_t at = bytes.find(std::string(reinterpret_cast<const char*>(&label), 4));
  ASSERT_NE(at, std::string::npos);
  struct Case {
    const char* what;
    int32_t record[4];
    // False replaces the bound id with the null id. That case keeps the valid armed record, so the
    // missing binding is its only damage.
    bool selfBound;
  };
  const Case cases[] = {
      {"a code address", {0x401000, 0, 0, 0}, true},
      {"disarmed but bound", {0, 0, 0, -1}, true},
      {"half a pattern", {1, 0, 0, -1}, true},
      {"armed but bound to nothing", {1, 0, 0, 0}, false},
  };
  for (const Case& c : cases) {
    // Each case starts from the intact bytes, and its replacements keep the length, so nothing
    // after them moves.
    std::string damaged = bytes;
    damaged.replace(at + 4, 16, reinterpret_cast<const char*>(c.record), 16);
    if (!c.selfBound) {
      const uint32_t none = kSerializerNullId;
      damaged.replace(at + 20, 4, reinterpret_cast<const char*>(&none), 4);
    }
    test::WriteFile(path, damaged);
    bool failed = false;
    EXPECT_EQ(Read(path, &failed), nullptr) << c.what;
    EXPECT_TRUE(failed) << c.what;
  }
}

}  // namespace
