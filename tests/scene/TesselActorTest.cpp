// TesselActorTest.cpp -- actors: the transform from facing, up and scale, turning, the up blend,
// the state sounds' triggers, and the stored forms of older and newer streams.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "core/FileSystem.h"
#include "core/Serialize.h"
#include "scene/SceneFrame.h"
#include "scene/TesselAnimSound.h"
#include "scene/TesselAnimatedActor.h"
#include "sound/SoundTables.h"
#include "tests/TestSupport.h"
#include "tests/scene/ActorTestSupport.h"

namespace {

constexpr uint32_t kWalk = AnimCode("walk");
constexpr uint32_t kWave = AnimCode("wave");

class ActorTest : public actortest::ActorTest {
 protected:
  // The objects go before the base class takes its own setup down, since they were made while that
  // setup was in place.
  void TearDown() override {
    for (SceneObject_c* object : m_Made) object->Release();
    actortest::ActorTest::TearDown();
  }
  template <typename T>
  T* Make() {
    // The actor is listed as soon as it exists, so a test that stops at a failed assertion still
    // has it released. The list holds one reference per object, and tests must not release what
    // Make returned.
    auto* actor = new T(nullptr, nullptr);
    m_Made.push_back(actor);
    return actor;
  }
  // Only x, y and z are compared; w is ignored, so callers may pass any value there.
  static void ExpectVector(const D3DXVECTOR4& v, float x, float y, float z, const char* what) {
    EXPECT_NEAR(v.x, x, 1e-4) << what;
    EXPECT_NEAR(v.y, y, 1e-4) << what;
    EXPECT_NEAR(v.z, z, 1e-4) << what;
  }
  std::vector<SceneObject_c*> m_Made;
};

TEST_F(ActorTest, TheTransformIsBuiltFromFacingUpAndScale) {
  TesselActor_c* actor = Make<TesselActor_c>();
  // One bit is masked out before the comparison, and what is left of the render flags must be
  // exactly 0x8.
  EXPECT_EQ(actor->m_uRenderFlags & ~SCENE_MESH_RENDER_UNLISTED, 0x8u);
  // The length of 2 is deliberate: the facing is normalised to (1, 0, 0), so the factor 2 in the
  // rows below comes from the scale alone.
  actor->SetDirection(D3DXVECTOR4(2, 0, 0, 1));
  actor->ScaleTo(2.0f, 0.0);
  actor->SetPosition(D3DXVECTOR4(3, 4, 5, 1));
  const D3DXMATRIX& m = actor->GetTransform();
  // f = -facing, r = up x f, v = f x r, each times the scale.
  ExpectVector(D3DXVECTOR4(m._11, m._12, m._13, 0), 0, 0, 2, "right");
  // Worked through: f is (-1, 0, 0), up x f is (0, 0, 1) and f x r is (0, 1, 0). Scaled by 2 these
  // become the three rows checked here, and the position row is not scaled.
  ExpectVector(D3DXVECTOR4(m._21, m._22, m._23, 0), 0, 2, 0, "up");
  ExpectVector(D3DXVECTOR4(m._31, m._32, m._33, 0), -2, 0, 0, "back");
  ExpectVector(D3DXVECTOR4(m._41, m._42, m._43, 0), 3, 4, 5, "position");
  // A zero facing keeps the last; a facing along the up vector keeps the last right axis.
  actor->SetDirection(D3DXVECTOR4(0, 0, 0, 0));
  D3DXVECTOR4 facing;
  actor->GetDirection(&facing);
  ExpectVector(facing, 1, 0, 0, "kept facing");
  actor->SetDirection(D3DXVECTOR4(0, 1, 0, 0));
  const D3DXMATRIX& straight = actor->GetTransform();
  // Facing along the up vector makes their cross product zero. Normalising that would give values
  // that are not finite, so the last usable right axis has to be kept.
  EXPECT_TRUE(std::isfinite(straight._11) && std::isfinite(straight._22));
  ExpectVector(D3DXVECTOR4(straight._11, straight._12, straight._13, 0), 0, 0, 2, "kept right");
}

// An actor that counts its animated updates and notes whether its update had run before them.
class CountingActor : public TesselActor_c {
 public:
  using TesselActor_c::TesselActor_c;
  // Records the call without passing it on to the base class, so these tests see the order and the
  // counts and not the effect of an animated update.
  void AnimatedUpdate(double timeStep) override {
    ++m_iAnimated;
    m_dLastStep = timeStep;
    // The counter has just been raised, so at the first animated update this asks whether
    // m_iUpdated is above 0. It is false when the animated update comes first and true when Update
    // ran before it.
    m_bUpdatedFirst = m_iUpdated > m_iAnimated - 1;
  }
  void Update(double timeStep) override {
    ++m_iUpdated;
    TesselActor_c::Update(timeStep);
  }
  int m_iAnimated = 0;
  int m_iUpdated = 0;
  // Starts at a value that no step in the tests uses, so a step of 0.0 can be told from no call at
  // all.
  double m_dLastStep = -1.0;
  bool m_bUpdatedFirst = false;
};

TEST_F(ActorTest, TheClassAnimatesOnlyTheActorsDrawnInViewBeforeTheirUpdate) {
  SceneObjectClass_c* actors = g_SceneObjectClasses.FindClass("actor");
  ASSERT_NE(actors, nullptr);
  struct Case {
    const char* m_pWhat;
    uint32_t m_uFlags;
    double m_dStep;
    int m_iAnimated, m_iUpdated;
  };
  // A step of 0 stands for a paused scene. Being in view gives an animated update only where the
  // actor is updated too: the paused and the never updated rows get neither, while the always
  // updated one gets both at step 0.
  const Case cases[] = {
      {"in view", SCENE_OBJECT_NOTIFY_NOW, 0.05, 1, 1},
      {"out of view", 0, 0.05, 0, 1},
      {"in view while paused", SCENE_OBJECT_NOTIFY_NOW, 0.0, 0, 0},
      {"in view, always updated, paused", SCENE_OBJECT_NOTIFY_NOW | SCENE_OBJECT_ALWAYS_UPDATED, 0.0, 1, 1},
      {"in view, never updated", SCENE_OBJECT_NOTIFY_NOW | SCENE_OBJECT_NOT_UPDATED, 0.05, 0, 0},
  };
  const double savedFrameTime = g_SceneFrameTime;
  for (const Case& c : cases) {
    // A new actor for each row, so the counters start at zero and no flags are left from the row
    // before.
    CountingActor* actor = Make<CountingActor>();
    // The row's flags are added to those the actor was made with, which stay in force.
    actor->m_uFlags |= c.m_uFlags;
    SceneObject_c* list[] = {actor};
    // A new frame of the scene's update counter, as the frame's update starts one.
    g_SceneFrameTime = 0.05;
    SceneUpdate(false, 0);
    actors->UpdateArray(c.m_dStep, list, 1);
    // The same frame again updates nothing twice.
    actors->UpdateArray(c.m_dStep, list, 1);
    EXPECT_EQ(actor->m_iAnimated, c.m_iAnimated) << c.m_pWhat;
    EXPECT_EQ(actor->m_iUpdated, c.m_iUpdated) << c.m_pWhat;
    // Without an animated update the step still holds its starting value, so it is checked only
    // for the rows that had one.
    if (c.m_iAnimated) {
      EXPECT_EQ(actor->m_dLastStep, c.m_dStep) << c.m_pWhat;
      EXPECT_FALSE(actor->m_bUpdatedFirst) << c.m_pWhat << ": the animated update comes first";
    }
  }
  // The frame time is global and has to be put back for later tests. The loop uses only non-fatal
  // checks, so this line is reached even when a row fails.
  g_SceneFrameTime = savedFrameTime;
}

// A new actor faces (0, 0, 1) and turns to (1, 0, 0). After 0.25 of 0.5 seconds it has gone
// halfway, 45 degrees, so x and z are both 0.7071. A time as short as 0.0005 turns at once without
// an update, and a step longer than the turn stops at the target.
TEST_F(ActorTest, TurningFollowsTheTime) {
  struct Case_t {
    double seconds;
    std::vector<double> steps;
    float x, z;  // the facing after the steps
    bool turning;
  };
  const float half = std::sqrt(0.5f);
  const Case_t cases[] = {
      {0.0005, {}, 1, 0, false},        {0.5, {0.25}, half, half, true},
      {0.5, {0.25, 0.25}, 1, 0, false}, {0.5, {0.25, 0.25, 1.0}, 1, 0, false},
      {0.5, {2.0}, 1, 0, false},
  };
  for (const Case_t& c : cases) {
    TesselActor_c* actor = Make<TesselActor_c>();
    actor->TurnTo(D3DXVECTOR4(1, 0, 0, 1), c.seconds);
    for (double dt : c.steps) actor->Update(dt);
    D3DXVECTOR4 facing;
    actor->GetDirection(&facing);
    ExpectVector(facing, c.x, 0, c.z, "facing");
    EXPECT_EQ(actor->IsTurning(), c.turning) << c.seconds << " " << c.steps.size();
  }
  // The other way round turns the other way.
  TesselActor_c* actor = Make<TesselActor_c>();
  actor->TurnTo(D3DXVECTOR4(-1, 0, 0, 1), 1.0);
  actor->Update(0.5);
  D3DXVECTOR4 facing;
  actor->GetDirection(&facing);
  ExpectVector(facing, -half, 0, half, "left");
  // A zero target is no turn.
  actor->TurnTo(D3DXVECTOR4(0, 0, 0, 1), 1.0);
  D3DXVECTOR4 target;
  actor->GetTargetDirection(&target);
  // The turn to (-1, 0, 0) was only half done, and the zero vector does not replace its target.
  ExpectVector(target, -1, 0, 0, "kept target");
}

TEST_F(ActorTest, TheUpBlendIgnoresTargetsCloseToItsOwn) {
  TesselActor_c* actor = Make<TesselActor_c>();
  actor->TurnAllTo(D3DXVECTOR4(0, 0, 1, 1), D3DXVECTOR4(1, 1, 0, 1), 1.0);
  // Half of the one-second blend has passed, which gives a progress of 0.5 that a restart would
  // visibly reset.
  actor->Update(0.5);
  const float progress = actor->GetUpBlend().m_fProgress;
  EXPECT_NEAR(progress, 0.5f, 1e-5);
  D3DXVECTOR4 close;
  // Normalised, this is about (0.711, 0.704, 0) against the present target of (0.707, 0.707, 0).
  // The difference is small enough for the blend to carry on where it was.
  ActorNormalize(D3DXVECTOR4(1.01f, 1, 0, 1), &close);
  actor->TurnAllTo(D3DXVECTOR4(0, 0, 1, 1), close, 1.0);
  EXPECT_FLOAT_EQ(actor->GetUpBlend().m_fProgress, progress);
  actor->TurnAllTo(D3DXVECTOR4(0, 0, 1, 1), D3DXVECTOR4(0, 1, 1, 1), 1.0);
  // The target (0, 1, 1) is far from the old one, so the blend starts again from 0.
  EXPECT_FLOAT_EQ(actor->GetUpBlend().m_fProgress, 0.0f);
  // Zero is no up vector.
  actor->TurnAllTo(D3DXVECTOR4(0, 0, 1, 1), D3DXVECTOR4(0, 0, 0, 1), 0.0);
  EXPECT_FLOAT_EQ(actor->GetUpBlend().m_fProgress, 0.0f);
  // The blend to (0, 1, 1) is still waiting with its full second, because the call with a zero up
  // vector did not touch it. This step completes it.
  actor->Update(1.0);
  const D3DXVECTOR4& up = actor->GetUpBlend().m_vCurrent;
  ExpectVector(up, 0, std::sqrt(0.5f), std::sqrt(0.5f), "up");
}

class ActorSoundTest : public ActorTest {
 protected:
  // An animated actor whose "walk" loops a 40-frame walk with triggers at the frames, at full
  // weight; "wave" (upper body) the same.
  TesselAnimatedActor_c* Walker(std::initializer_list<int> frames, float chance = 1.0f) {
    // Tests call this once per case, so the storage is emptied first; otherwise singles and
    // triggers would pile up from one case to the next.
    m_Storage.Clear();
    for (uint32_t code : {kWalk, kWave}) {
      m_Storage.Declare(code)->SetFlag(ANIM_STATE_LOOPING, true);
      m_Storage.AddSingle(code, Walk(40), 1, 0, 0, 0, -1, -1, 9);
      for (int frame : frames) m_Storage.AddSingleSound(code, "step", frame, 1, 1.5f, chance);
    }
    // Has to follow the last AddSingle and come before InitAnimations, because the choice of a
    // single depends on the shares worked out here.
    m_Storage.Normalize();
    auto* actor = Make<TesselAnimatedActor_c>();
    actor->InitAnimations(&m_Storage, 1, 1, 1);
    return actor;
  }
  // Sets the two ends of the frame span by hand. An Update(0.0) afterwards looks for triggers
  // between them without moving the animation, so the tests need no exact times.
  static void AtFrames(TesselAnimatedActor_c* actor, uint32_t code, int last, float now) {
    TesselAnimState_c* state = actor->GetInstance().Get(code);
    state->m_iLastSoundFrame = last;
    state->GetCurrentAnimation()->SetFrame(now);
  }
  TesselAnimStorage_c m_Storage;
};

// The span leaves out the last frame and includes the present one: from 1 to 5 both triggers fire,
// from 2 to 4 neither does. When the animation has wrapped, the span runs over the end and on from
// frame 0, so 28 to 3 takes in frame 2 but not 5.
TEST_F(ActorSoundTest, TriggersFireBetweenTheLastFrameAndThisOne) {
  struct Case_t {
    const char* what;
    int last;
    float now;
    float weight;
    float chance;
    std::vector<int> fired;  // trigger indices of frames {2, 5}
  };
  const Case_t cases[] = {
      {"wrapped from 28 to 3", 28, 3, 1.0f, 1.0f, {0}},
      {"from 1 to 5", 1, 5, 1.0f, 1.0f, {0, 1}},
      {"from 2 to 4", 2, 4, 1.0f, 1.0f, {}},
      {"weight 0.4", 1, 5, 0.4f, 1.0f, {}},
      {"chance 0", 1, 5, 1.0f, 0.0f, {}},
  };
  for (const Case_t& c : cases) {
    TesselAnimatedActor_c* actor = Walker({2, 5}, c.chance);
    ASSERT_TRUE(actor->PlayAnimState(kWalk, 0, 0));
    TesselAnimState_c* walk = actor->GetInstance().Get(kWalk);
    // Holds the weight at the value of the case, with no fade left to change it during the update.
    walk->m_Fader = {c.weight, 0.0f, c.weight, 0.0};
    // Has to come after PlayAnimState, which starts a fresh state with a last frame of -1.
    AtFrames(actor, kWalk, c.last, c.now);
    actor->Update(0.0);
    ASSERT_EQ(actor->GetStateSoundCount(), static_cast<int>(c.fired.size())) << c.what;
    for (size_t i = 0; i < c.fired.size(); ++i) {
      EXPECT_EQ(actor->GetStateSound(static_cast<int>(i))->m_iSound, c.fired[i]) << c.what;
      EXPECT_FLOAT_EQ(actor->GetStateSound(static_cast<int>(i))->GetPitch(), 1.5f);
    }
    // The last frame moves on even where the weight or chance kept the sounds silent, so triggers
    // that were passed over do not fire later.
    EXPECT_EQ(walk->m_iLastSoundFrame, static_cast<int>(c.now)) << c.what;
  }
}

TEST_F(ActorSoundTest, AFreshStateFiresItsFirstFrameAndAFifthSoundIsNotStarted) {
  TesselAnimatedActor_c* actor = Walker({0, 0, 0});
  ASSERT_TRUE(actor->PlayAnimState(kWalk, 0, 0));
  // -1 lies before frame 0, which is what lets triggers on the very first frame fire.
  EXPECT_EQ(actor->GetInstance().Get(kWalk)->m_iLastSoundFrame, -1);
  actor->Update(0.0);
  EXPECT_EQ(actor->GetStateSoundCount(), 3);
  ASSERT_TRUE(actor->PlayAnimState(kWave, 0, 1));
  actor->Update(0.0);
  // The walk does not fire again, since its last frame is now 0. The wave has three triggers of
  // its own, but there is room only up to kMaxStateSounds and the rest are dropped.
  EXPECT_EQ(actor->GetStateSoundCount(), TesselAnimatedActor_c::kMaxStateSounds);
  // Stopping a state stops its own sounds only.
  EXPECT_TRUE(actor->StopAnimState(kWave));
  EXPECT_EQ(actor->GetStateSoundCount(), 3);
  // Stopping puts the last frame back to -1, so a new start would fire the triggers of frame 0
  // again.
  EXPECT_EQ(actor->GetInstance().Get(kWave)->m_iLastSoundFrame, -1);
  EXPECT_FALSE(actor->PlayAnimState(AnimCode("none"), 0, 0));
  // An undeclared state has no animation to ask, and its frame reads as 0.
  EXPECT_EQ(actor->GetStateFrame(AnimCode("jump")), 0);
}

class ActorStore : public ActorTest {
 protected:
  // The registry goes out before the object, and Read takes them in the same order. The file is
  // closed before its bytes are fetched, so the returned string is the complete stream.
  std::string Write(SceneObject_c* object, uint32_t version) {
    const std::string path = m_Root + "/actor.bin";
    Writeable_c out(path.c_str(), version);
    EXPECT_TRUE(out.Open());
    SerializerTransferRegistry(out, false);
    SerializerTransferObject(out, object);
    EXPECT_FALSE(out.HasError());
    EXPECT_TRUE(out.Close());
    return test::ReadFile(path);
  }
  SceneObject_c* Read(const std::string& bytes, uint32_t version, bool* failed) {
    const std::string path = m_Root + "/actor_in.bin";
    EXPECT_TRUE(test::WriteFile(path, bytes));
    Readable_c in(FileOpenPath(path.c_str()), version);
    EXPECT_TRUE(in.Open());
    SerializerTransferRegistry(in, false);
    // The null pointer makes the reader create the object from the stream. What it creates is
    // added to m_Made and released with the actors the tests made themselves.
    SceneObject_c* object = nullptr;
    SerializerTransferObject(in, object);
    *failed = in.HasError();
    if (object) m_Made.push_back(object);
    return object;
  }
};

TEST_F(ActorStore, AnOlderStreamGivesTheScaleWithoutItsRamp) {
  TesselActor_c* actor = Make<TesselActor_c>();
  actor->SetPosition(D3DXVECTOR4(1, 2, 3, 1));
  actor->TurnTo(D3DXVECTOR4(1, 0, 0, 1), 2.0);
  actor->Update(0.5);
  actor->ScaleTo(1.5f, 0.0);
  // Leaves a scale ramp under way: the stream holds a present scale of 1.5 on its way to 3 over
  // two seconds.
  actor->ScaleTo(3.0f, 2.0);
  const std::string current = Write(actor, 0x20006);

  bool failed = true;
  auto* read = dynamic_cast<TesselActor_c*>(Read(current, 0x20006, &failed));
  ASSERT_FALSE(failed);
  ASSERT_NE(read, nullptr);
  EXPECT_FLOAT_EQ(read->GetScale(), 1.5f);
  read->Update(1.0);
  // One of the two seconds has passed, so the scale is 1.5 + 1.5 / 2 = 2.25. The turn has used 1.5
  // of its 2 seconds and is still going.
  EXPECT_FLOAT_EQ(read->GetScale(), 2.25f);
  EXPECT_TRUE(read->IsTurning());
  ExpectVector(*read->GetPosition(), 1, 2, 3, "position");

  // The same object as a 2.5 stream: one float where the ramp's 24 bytes were.
  std::string older = current;
  const uint32_t version = 0x20005;
  // The first four bytes of the file hold its version. This value decides how the object is read,
  // although Read still passes 0x20006 to the stream.
  std::memcpy(&older[0], &version, 4);
  const uint32_t label = LabelHash("TesselActor_c");
  const size_t at = older.find(std::string(reinterpret_cast<const char*>(&label), 4));
  // Without the label the offset below would be meaningless, so the test stops here.
  ASSERT_NE(at, std::string::npos);
  // The distance from the label to the ramp, 148 bytes with the label's own 4 included. It depends
  // on the fields stored ahead of the scale, and a change to those needs a change here.
  const size_t ramp = at + 4 + 64 + 3 * 16 + 8 + 8 + 16;
  // Keeps the first float of the ramp, the present scale, and removes the other 20 of its 24
  // bytes.
  older.erase(ramp + 4, 20);
  read = dynamic_cast<TesselActor_c*>(Read(older, 0x20006, &failed));
  ASSERT_FALSE(failed);
  ASSERT_NE(read, nullptr);
  EXPECT_FLOAT_EQ(read->GetScale(), 1.5f);
  read->Update(1.0);
  // The older form has no target or time for the scale, so a second later it is still 1.5.
  EXPECT_FLOAT_EQ(read->GetScale(), 1.5f);
}

TEST_F(ActorStore, AnAnimatedActorKeepsItsStatesSpeedAndSecondaryFacing) {
  TesselAnimStorage_c storage;
  storage.Declare(kWalk)->SetFlag(ANIM_STATE_LOOPING, true);
  storage.AddSingle(kWalk, Walk(40), 1, 0, 0, 0, -1, -1, 9);
  storage.Normalize();
  auto* actor = Make<TesselAnimatedActor_c>();
  actor->InitAnimations(&storage, 1, 1, 1);
  ASSERT_TRUE(actor->PlayAnimState(kWalk, 0, 0));
  actor->SetSpeedFactor(1.5f);
  actor->TurnSecondaryTo(D3DXVECTOR4(1, 0, 0, 1), 0.0);
  // Moves the walk on from its first frame. Otherwise the frame comparison at the end would also
  // hold for a copy that had read nothing.
  actor->Update(0.3);
  const std::string bytes = Write(actor, 0x20006);

  // Read into an actor of the same setup, as a loaded character is.
  auto* copy = Make<TesselAnimatedActor_c>();
  // The stream fills states that are already there, so the copy needs the same storage and setup
  // before it is read.
  copy->InitAnimations(&storage, 1, 1, 1);
  const std::string path = m_Root + "/animated.bin";
  ASSERT_TRUE(test::WriteFile(path, bytes));
  Readable_c in(FileOpenPath(path.c_str()), 0x20006);
  ASSERT_TRUE(in.Open());
  SerializerTransferRegistry(in, false);
  // Unlike Read above, this passes an existing object. The reader fills it in place, and the
  // pointer must still be the same afterwards.
  SceneObject_c* into = copy;
  SerializerTransferObject(in, into);
  ASSERT_FALSE(in.HasError());
  EXPECT_EQ(into, copy);
  EXPECT_FLOAT_EQ(copy->GetSpeedFactor(), 1.5f);
  D3DXVECTOR4 secondary;
  copy->GetSecondaryDirection(&secondary);
  ExpectVector(secondary, 1, 0, 0, "secondary");
  EXPECT_TRUE(copy->IsAnimStatePlaying(kWalk, false));
  EXPECT_FLOAT_EQ(copy->GetInstance().Get(kWalk)->GetCurrentAnimation()->GetFrame(),
                  actor->GetInstance().Get(kWalk)->GetCurrentAnimation()->GetFrame());
}

}  // namespace
