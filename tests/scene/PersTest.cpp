// PersTest.cpp -- character setups from ".per" files: locking and releasing, the blocks and their
// warnings, failing blocks, prefetching, the derived measures and the catalogue.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "scene/ModulePers.h"
#include "core/FileSystem.h"
#include "scene/Pers.h"
#include "sound/SoundTables.h"
#include "tests/scene/ActorTestSupport.h"

namespace {

constexpr uint32_t kWalk = AnimCode("walk");
constexpr uint32_t kIdle = AnimCode("idle");

// Holds the ".per" files that the tests lock. What a block does depends on the blocks before it,
// so the order within a file is part of the test.
class PersTest : public actortest::ActorTest {
 protected:
  void SetUp() override {
    actortest::ActorTest::SetUp();
    PersRegisterCommands();
  }
  void TearDown() override {
    // Goes first, so that setups a failed test left locked are dropped before the base class takes
    // down what they refer to.
    PersReleaseAll();
    actortest::ActorTest::TearDown();
  }
  void FillMedia() override {
    // Mixes good blocks with ones to be corrected or dropped: a walk speed above the run speed, an
    // unknown sound, an interrupt frame past the end and two animations that cannot be locked. The
    // sound block stands right behind the "left" single because it joins the single before it.
    // "idle" comes before "walk", which gives them the indices 0 and 1 used further down.
    Write("hero.per",
          "pers_version { major = 2 minor = 1 }\n"
          "pers_body { mesh = \"hero.msh\" }\n"
          "pers_physic { body_width = 0.8 walk_game_speed = 5 run_game_speed = 3 rotation_fast_speed = 0 }\n"
          "pers_sound { sound_name = \"step\" }\n"
          "pers_sound { sound_name = \"nosuch\" }\n"
          "pers_anim_state { state = \"idle\" fade_in = 0 flag_looping = 1 }\n"
          "pers_anim_single { anim = \"walk10.bsa\" }\n"
          "pers_anim_state { state = \"walk\" flag_looping = 1 rate = 25 }\n"
          "pers_anim_single { anim = \"walk40.bsa\" probability = 3 interrupt_frame = 500 sound_name = "
          "\"step\" "
          "sound_frame = 5 }\n"
          "pers_anim_single { anim = \"walk10.bsa\" probability = 1 tag = \"left\" }\n"
          "pers_anim_sound { sound_name = \"clank\" sound_frame = 7 chance = 0.5 }\n"
          "pers_anim_single { anim = \"missing.bsa\" }\n"
          "pers_anim_single { anim = \"walk40.txt\" }\n");
    // A single before any state block of its file joins the state named last, in any file.
    Write("follower.per", "pers_anim_single { anim = \"walk10.bsa\" }\n");
    // Four sounds fit, both in a setup and in a single. The fifth one has a name of its own in
    // each list, "flat" and "clank", so its warning can be told apart.
    Write("loud.per",
          "pers_sound { sound_name = \"step\" }\npers_sound { sound_name = \"step\" }\n"
          "pers_sound { sound_name = \"step\" }\npers_sound { sound_name = \"clank\" }\n"
          "pers_sound { sound_name = \"flat\" }\n"
          "pers_anim_state { state = \"walk\" }\npers_anim_single { anim = \"walk10.bsa\" }\n"
          "pers_anim_sound { sound_name = \"step\" }\npers_anim_sound { sound_name = \"step\" }\n"
          "pers_anim_sound { sound_name = \"step\" }\npers_anim_sound { sound_name = \"step\" }\n"
          "pers_anim_sound { sound_name = \"clank\" }\n");
    // The first physic block fails (a word for a number); the rest of the file still applies. A
    // mesh name past the 63 characters of its field fails its block too.
    Write("broken.per",
          "pers_physic { body_width = \"wide\" foot_step = 0.9 }\n"
          "pers_body { mesh = \"" +
              std::string(64, 'm') +
              "\" }\n"
              "pers_physic { body_width = 2.5 walk_anim_speed = 0 }\n"
              "pers_version { major = 3 minor = 4 }\n");
  }
};

TEST_F(PersTest, LockingTwiceSharesTheSetupAndTheLastReleaseDropsIt) {
  Pers_c* first = PersLock("hero");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(PersLock("hero"), first);
  EXPECT_EQ(first->GetRefCount(), 2u);
  first->Release();
  // One reference is left after the first release, so the name must still be found.
  EXPECT_EQ(PersFind("hero"), first);
  first->Release();
  EXPECT_EQ(PersFind("hero"), nullptr);
  Pers_c* again = PersLock("hero");
  ASSERT_NE(again, nullptr);
  // Both states are back after the drop, read from the file anew and not added to leftovers.
  EXPECT_EQ(again->GetAnimStorage()->GetCount(), 2);
  again->Release();
  EXPECT_EQ(PersLock(""), nullptr);
  EXPECT_EQ(PersLock("nobody"), nullptr);
  // A name without a file makes prefetching report failure, where locking gives null.
  EXPECT_FALSE(PersPrefetch("nobody"));
}

TEST_F(PersTest, TheBlocksFillTheSetup) {
  Pers_c* hero = PersLock("hero");
  ASSERT_NE(hero, nullptr);
  EXPECT_STREQ(hero->GetBodyMesh(), "hero.msh");
  // One warning each: the run speed takes the walk speed, the fast rotation speed its default.
  const PersPhysic_t* physic = hero->GetPhysic();
  EXPECT_FLOAT_EQ(physic->m_fWalkGameSpeed, 5.0f);
  EXPECT_FLOAT_EQ(physic->m_fRunGameSpeed, 5.0f);
  EXPECT_FLOAT_EQ(physic->m_fRotationFastSpeed, 4.0f);
  EXPECT_TRUE(Warned("[hero] walk game speed > run game speed"));
  EXPECT_TRUE(Warned("[hero] rotation fast speed is invalid: 0.000000"));
  // "nosuch" is not in the sound table, so its block adds no entry and the count stays at 1.
  ASSERT_EQ(hero->GetSoundCount(), 1);
  EXPECT_EQ(hero->GetSound(0).m_pSound, SoundInfoFind("step"));

  TesselAnimStorage_c* storage = hero->GetAnimStorage();
  TesselAnimState_c* idle = storage->Get(kIdle);
  TesselAnimState_c* walk = storage->Get(kWalk);
  ASSERT_TRUE(idle && walk);
  // A fade-in of 0 leaves the flag off; an omitted one gives 0.1.
  EXPECT_FALSE(idle->HasFlag(ANIM_STATE_FADE_IN));
  // The time reads 0.25 although the block gave 0, so it is the cleared flag that says there is no
  // fade. Code that uses the time has to look at the flag first.
  EXPECT_DOUBLE_EQ(idle->m_dFadeIn, 0.25);
  EXPECT_TRUE(idle->HasFlag(ANIM_STATE_FADE_OUT));
  // 0.1 has no exact binary form and a float widened to double is slightly off, hence a tolerance
  // here but not for 0.25.
  EXPECT_NEAR(idle->m_dFadeOut, 0.1, 1e-6);
  EXPECT_TRUE(walk->HasFlag(ANIM_STATE_FADE_IN));
  EXPECT_NEAR(walk->m_dFadeIn, 0.1, 1e-6);
  EXPECT_TRUE(walk->HasFlag(ANIM_STATE_LOOPING));
  EXPECT_FLOAT_EQ(walk->m_fRate, 25.0f);
  // The missing and the unknown animation kinds add nothing.
  ASSERT_EQ(walk->m_Singles.m_iCount, 2);
  EXPECT_TRUE(Warned("Declare: can't lock animation 'missing.bsa' for [walk]."));
  EXPECT_TRUE(Warned("Declare: can't lock animation 'walk40.txt' for [walk]."));
  const TesselAnimSingle_t& first = walk->m_Singles.m_aSingles[0];
  const TesselAnimSingle_t& second = walk->m_Singles.m_aSingles[1];
  // The weights 3 and 1 become shares of their sum: 3/4 = 0.75 and 1/4. The cumulative value of
  // the last single is therefore 1.
  EXPECT_FLOAT_EQ(first.m_fProbability, 0.75f);
  EXPECT_FLOAT_EQ(second.m_fCumulative, 1.0f);
  // The interrupt frame is kept within the animation.
  EXPECT_EQ(first.m_iInterruptFrame, 40);
  // This single gives no interrupt frame and gets 10, where the 500 of the first was brought down
  // to 40.
  EXPECT_EQ(second.m_iInterruptFrame, 10);
  EXPECT_EQ(second.m_uTag, AnimCode("left"));
  EXPECT_EQ(first.m_iAttach, kAnimNoAttach);
  // This sound was named within the single's own block; the "clank" of the second single came from
  // a separate sound block. Both ways fill the same array.
  ASSERT_EQ(first.m_iSoundCount, 1);
  EXPECT_EQ(first.m_aSounds[0].m_iFrame, 5);
  ASSERT_EQ(second.m_iSoundCount, 1);
  EXPECT_EQ(second.m_aSounds[0].m_pSound, SoundInfoFind("clank"));
  EXPECT_FLOAT_EQ(second.m_aSounds[0].m_fChance, 0.5f);
  hero->Release();
}

TEST_F(PersTest, SinglesGoToTheStateNamedLast) {
  // Before any state block was ever read: the state of code 0.
  Pers_c* orphan = PersLock("follower");
  ASSERT_NE(orphan, nullptr);
  ASSERT_NE(orphan->GetAnimStorage()->Get(0), nullptr);
  EXPECT_EQ(orphan->GetAnimStorage()->Get(0)->m_Singles.m_iCount, 1);
  orphan->Release();
  // Locks "hero" just to have its state blocks read. The setup goes at once, but "walk" stays the
  // state that the next single joins.
  PersLock("hero")->Release();
  // Reads the file again, since the release above dropped the first setup. Had it been kept, this
  // lock would return the old one with its state of code 0.
  Pers_c* follower = PersLock("follower");
  ASSERT_NE(follower, nullptr);
  EXPECT_EQ(follower->GetAnimStorage()->GetCount(), 1);
  ASSERT_NE(follower->GetAnimStorage()->Get(kWalk), nullptr);
  follower->Release();
}

TEST_F(PersTest, AFifthSoundIsIgnoredWithAWarning) {
  Pers_c* loud = PersLock("loud");
  ASSERT_NE(loud, nullptr);
  // "step" was given three times and takes three places: repeated names are not merged.
  EXPECT_EQ(loud->GetSoundCount(), 4);
  EXPECT_TRUE(Warned("'flat' ignored"));
  const TesselAnimSingle_t& single = loud->GetAnimStorage()->Get(kWalk)->m_Singles.m_aSingles[0];
  EXPECT_EQ(single.m_iSoundCount, 4);
  EXPECT_TRUE(Warned("'clank' ignored"));
  loud->Release();
}

TEST_F(PersTest, AFailingBlockLosesOnlyItsOwnFields) {
  Pers_c* broken = PersLock("broken");
  ASSERT_NE(broken, nullptr);
  EXPECT_STREQ(broken->GetBodyMesh(), "");
  const PersPhysic_t* physic = broken->GetPhysic();
  EXPECT_FLOAT_EQ(physic->m_fBodyWidth, 2.5f);
  // The 0.9 in the file is a valid number, but it stands in the block that failed on "wide", so
  // the step keeps its default of 0.4.
  EXPECT_FLOAT_EQ(physic->m_fFootStep, 0.4f);
  // A wrong version brings a warning and no more: the setup is still returned with its other
  // blocks applied.
  EXPECT_TRUE(Warned("Invalid pers version 3.4"));
  // An anim speed of 0 gives a factor of 1, not a division by it.
  EXPECT_FLOAT_EQ(physic->WalkFactor(), 1.0f);
  EXPECT_FLOAT_EQ(physic->RunFactor(), 1.0f);
  broken->Release();
}

TEST_F(PersTest, PrefetchingASetupAlreadyLoadedTakesNothing) {
  Pers_c* hero = PersLock("hero");
  ASSERT_NE(hero, nullptr);
  EXPECT_TRUE(PersPrefetch("hero"));
  EXPECT_EQ(PersPrefetchCount(), 0);
  // The lock above holds the one reference; prefetching must not add another, or the setup would
  // outlive its last user.
  EXPECT_EQ(hero->GetRefCount(), 1u);
  hero->Release();
  // Not loaded, and its body mesh is missing: no entry.
  EXPECT_FALSE(PersPrefetch("hero"));
  EXPECT_EQ(PersPrefetchCount(), 0);
  // The attempt failed over the mesh, so no setup may stay behind under the name.
  EXPECT_EQ(PersFind("hero"), nullptr);
}

// Every block of the setup written back, in the order that rebuilds it.
std::string SetupText(Pers_c* pers) {
  std::string text;
  // ASSERT_TRUE returns from the function it stands in and needs that one to return void, so it
  // works in this lambda but would not compile in SetupText itself. A block that fails is left out
  // and the text goes on with the next.
  auto block = [&](const char* command, const PersExportPick_t& pick) {
    char buffer[4096];
    ASSERT_TRUE(PersWriteBlockText(pers, command, pick, buffer, sizeof(buffer))) << command;
    text += buffer;
  };
  block("pers_version", {});
  block("pers_body", {});
  block("pers_physic", {});
  // The three indices of a pick are state, single and sound. For the setup's own sounds the first
  // two are not used to find the record and stay 0.
  for (int i = 0; i < pers->GetSoundCount(); ++i) block("pers_sound", {0, 0, i});
  TesselAnimStorage_c* storage = pers->GetAnimStorage();
  // States, singles and sounds are nested here as they must stand in the text: on reading, a
  // single joins the state before it and a sound the single before it.
  for (int s = 0; s < storage->GetCount(); ++s) {
    block("pers_anim_state", {s});
    const TesselAnimArray_c& singles = storage->GetByIndex(s)->m_Singles;
    for (int j = 0; j < singles.m_iCount; ++j) {
      block("pers_anim_single", {s, j});
      // Starts at 1 because sound 0 is written within the single's own block. A single with two
      // sounds gives one single block and one sound block.
      for (int k = 1; k < singles.m_aSingles[j].m_iSoundCount; ++k) block("pers_anim_sound", {s, j, k});
    }
  }
  return text;
}

void ExpectSameSound(const PersSound_t& a, const PersSound_t& b) {
  // Both setups look their sounds up in the same table, so equal pointers mean the same sound.
  EXPECT_EQ(a.m_pSound, b.m_pSound);
  EXPECT_EQ(a.m_iFrame, b.m_iFrame);
  EXPECT_FLOAT_EQ(a.m_fVolume, b.m_fVolume);
  EXPECT_FLOAT_EQ(a.m_fPitch, b.m_fPitch);
  EXPECT_FLOAT_EQ(a.m_fChance, b.m_fChance);
}

void ExpectSameSetup(Pers_c* a, Pers_c* b) {
  EXPECT_STREQ(a->GetBodyMesh(), b->GetBodyMesh());
  const PersPhysic_t &pa = *a->GetPhysic(), &pb = *b->GetPhysic();
  // Pointers to members let one loop compare these floats; a measure added to PersPhysic_t is
  // compared once it is listed here.
  const float PersPhysic_t::*measures[] = {
      &PersPhysic_t::m_fBodyWidth,         &PersPhysic_t::m_fWalkGameSpeed,
      &PersPhysic_t::m_fWalkAnimSpeed,     &PersPhysic_t::m_fRunGameSpeed,
      &PersPhysic_t::m_fRunAnimSpeed,      &PersPhysic_t::m_fRotationFastSpeed,
      &PersPhysic_t::m_fRotationGameSpeed, &PersPhysic_t::m_fRotationAnimSpeed,
      &PersPhysic_t::m_fFootStep,          &PersPhysic_t::m_fScale};
  for (const auto measure : measures) EXPECT_FLOAT_EQ(pa.*measure, pb.*measure);
  EXPECT_EQ(pa.m_bWeapon, pb.m_bWeapon);
  // Stops this function if the counts differ, so the loop below does not index past the shorter
  // list. The checks on states, singles and sounds further down do the same.
  ASSERT_EQ(a->GetSoundCount(), b->GetSoundCount());
  for (int i = 0; i < a->GetSoundCount(); ++i) ExpectSameSound(a->GetSound(i), b->GetSound(i));
  TesselAnimStorage_c *sa = a->GetAnimStorage(), *sb = b->GetAnimStorage();
  ASSERT_EQ(sa->GetCount(), sb->GetCount());
  for (int s = 0; s < sa->GetCount(); ++s) {
    const TesselAnimState_c &x = *sa->GetByIndex(s), &y = *sb->GetByIndex(s);
    EXPECT_EQ(x.m_uCode, y.m_uCode);
    EXPECT_EQ(x.m_uFlags, y.m_uFlags) << AnimStateToString(x.m_uCode);
    // Compares the time through FadeInTime() and not the raw field, and as a float, since a value
    // such as 0.3 need not come back from text as the same double.
    EXPECT_FLOAT_EQ(static_cast<float>(x.FadeInTime()), static_cast<float>(y.FadeInTime()));
    EXPECT_FLOAT_EQ(static_cast<float>(x.FadeOutTime()), static_cast<float>(y.FadeOutTime()));
    EXPECT_FLOAT_EQ(x.m_fRate, y.m_fRate);
    ASSERT_EQ(x.m_Singles.m_iCount, y.m_Singles.m_iCount);
    for (int j = 0; j < x.m_Singles.m_iCount; ++j) {
      const TesselAnimSingle_t &u = x.m_Singles.m_aSingles[j], &v = y.m_Singles.m_aSingles[j];
      EXPECT_STREQ(u.m_pAnimation->GetName(), v.m_pAnimation->GetName());
      EXPECT_FLOAT_EQ(u.m_fProbability, v.m_fProbability);
      EXPECT_FLOAT_EQ(u.m_fCumulative, v.m_fCumulative);
      EXPECT_EQ(u.m_uTag, v.m_uTag);
      EXPECT_EQ(u.m_iActionFrame, v.m_iActionFrame);
      EXPECT_EQ(u.m_iInterruptFrame, v.m_iInterruptFrame);
      EXPECT_EQ(u.m_iLoopStart, v.m_iLoopStart);
      EXPECT_EQ(u.m_iLoopEnd, v.m_iLoopEnd);
      EXPECT_EQ(u.m_iAttach, v.m_iAttach);
      ASSERT_EQ(u.m_iSoundCount, v.m_iSoundCount);
      for (int k = 0; k < u.m_iSoundCount; ++k) ExpectSameSound(u.m_aSounds[k], v.m_aSounds[k]);
    }
  }
}

TEST_F(PersTest, WrittenBlocksRebuildTheSetupWithItsCurrentValues) {
  struct Case_t {
    const char* name;
    // A plain function pointer is enough, as none of the lambdas below captures anything.
    void (*change)(Pers_c*);
  };
  const Case_t cases[] = {
      {"as loaded", [](Pers_c*) {}},
      {"physic",
       [](Pers_c* pers) {
         // The values have to pass the checks made on reading. A run speed below the walk speed of
         // 2.5 would come back raised to it, and the comparison would fail.
         PersPhysic_t* physic = pers->GetPhysic();
         physic->m_fBodyWidth = 1.5f;
         physic->m_fWalkGameSpeed = 2.5f;
         physic->m_fRunGameSpeed = 6.0f;
         physic->m_fRunAnimSpeed = 5.5f;
         physic->m_fRotationGameSpeed = 0.3f;
         physic->m_fFootStep = 0.55f;
         physic->m_fScale = 1.25f;
         physic->m_bWeapon = 1;
       }},
      {"body and setup sound",
       [](Pers_c* pers) {
         pers->m_szBodyMesh = "other.msh";
         pers->m_aSounds[0] = {SoundInfoFind("clank"), 3, 0.5f, 1.5f, 0.25f};
       }},
      // Cleared flags, a fade-out time set, a rate, and "idle" without its constant speed.
      {"states",
       [](Pers_c* pers) {
         // A cleared fade-in has to be written out as 0. Left out of the block, it would read back
         // as a fade of 0.1 seconds with its flag set.
         TesselAnimState_c* walk = pers->GetAnimStorage()->Get(kWalk);
         walk->SetFlag(ANIM_STATE_FADE_IN, false);
         walk->SetFlag(ANIM_STATE_LOOPING, false);
         walk->SetFlag(ANIM_STATE_IMMORTAL, true);
         walk->m_dFadeOut = 0.3;
         walk->m_fRate = 12.5f;
         TesselAnimState_c* idle = pers->GetAnimStorage()->Get(kIdle);
         idle->SetFlag(ANIM_STATE_CONST_SPEED, false);
         idle->SetFlag(ANIM_STATE_FADE_IN, true);
         idle->m_dFadeIn = 0.75;
       }},
      // Shares that still sum to 1, frames, a tag, and the sounds of both singles (the first
      // single's goes out in its own block, the second's in a sound block after it).
      {"singles",
       [](Pers_c* pers) {
         TesselAnimArray_c& singles = pers->GetAnimStorage()->Get(kWalk)->m_Singles;
         TesselAnimSingle_t& first = singles.m_aSingles[0];
         // With one single, share and cumulative value are equal. The second single keeps its
         // cumulative 1.0, which still fits 0.5 + 0.5. Reading divides weights by their sum, so
         // shares with another sum would come back changed.
         first.m_fProbability = first.m_fCumulative = 0.5f;
         singles.m_aSingles[1].m_fProbability = 0.5f;
         first.m_uTag = AnimCode("rght");
         first.m_iActionFrame = 4;
         first.m_iInterruptFrame = 8;
         first.m_iLoopStart = 2;
         first.m_iLoopEnd = 6;
         first.m_iAttach = 3;
         first.m_aSounds[0].m_fPitch = 0.75f;
         // Appends behind the sound from the file, as index 1 of the four places, and raises the
         // count in the same step.
         first.m_aSounds[first.m_iSoundCount++] = {SoundInfoFind("clank"), 9, 0.5f, 1.0f, 0.125f};
         singles.m_aSingles[1].m_aSounds[0].m_iFrame = 2;
       }},
  };
  std::string folder = m_Root + "/again";
  std::filesystem::create_directories(folder);
  int index = 0;
  for (const Case_t& c : cases) {
    SCOPED_TRACE(c.name);
    // Loads "hero" from its file in every round, since the release at the end of the last one
    // dropped the changed setup. The cases do not add up.
    Pers_c* hero = PersLock("hero");
    ASSERT_NE(hero, nullptr);
    c.change(hero);
    // A new name for each case, "copy0", "copy1" and so on, so that the lock below has to read the
    // text just written.
    const std::string name = "copy" + std::to_string(index++);
    Write("again/" + name + ".per", SetupText(hero));
    // Follows the write in each round, as the lock below must find the file that was just added to
    // the folder.
    ASSERT_TRUE(FileAddSearchPath(folder.c_str(), false, false));
    Pers_c* copy = PersLock(name.c_str());
    ASSERT_NE(copy, nullptr);
    // "hero" is still locked and holds the changes in memory, so the copy is compared with its
    // current values and not with those of hero.per.
    ExpectSameSetup(hero, copy);
    copy->Release();
    hero->Release();
  }
}

TEST_F(PersTest, WritingABlockNeedsItsRecordAndRoom) {
  Pers_c* hero = PersLock("hero");
  ASSERT_NE(hero, nullptr);
  struct Case_t {
    const char* command;
    PersExportPick_t pick;
    size_t capacity;
    bool written;
  };
  // "hero" has one sound, two states and two singles in state 1, so each refused index is the
  // first one past its list, apart from -1. The single of "idle" has no sound, which refuses {0,
  // 0, 0}. In 24 bytes there is no room for pers_body: its name, the field and "hero.msh" in
  // quotes take 23 characters before any brace or equals sign.
  const Case_t cases[] = {
      {"pers_sound", {0, 0, 0}, 4096, true},
      {"pers_sound", {0, 0, 1}, 4096, false},
      {"pers_anim_state", {1}, 4096, true},
      {"pers_anim_state", {2}, 4096, false},
      {"pers_anim_state", {-1}, 4096, false},
      {"pers_anim_single", {1, 1}, 4096, true},
      {"pers_anim_single", {1, 2}, 4096, false},
      {"pers_anim_sound", {1, 1, 0}, 4096, true},
      {"pers_anim_sound", {1, 1, 1}, 4096, false},
      {"pers_anim_sound", {0, 0, 0}, 4096, false},
      {"pers_body", {}, 24, false},
      {"fxmaterial_nosuch", {}, 4096, false},
  };
  for (const Case_t& c : cases) {
    // The buffer is the same size in each round; the capacity passed to the writer is what
    // changes.
    char buffer[4096] = {};
    EXPECT_EQ(PersWriteBlockText(hero, c.command, c.pick, buffer, c.capacity), c.written)
        << c.command << " " << c.pick.m_iState << " " << c.pick.m_iSingle << " " << c.pick.m_iSound;
  }
  char buffer[4096];
  ASSERT_TRUE(PersWriteBlockText(hero, "pers_anim_single", {1, 1}, buffer, sizeof(buffer)));
  EXPECT_NE(std::string(buffer).find("tag = \"left\""), std::string::npos) << buffer;
  // Writing the idle state leaves the state the next single block joins as the file left it.
  ASSERT_TRUE(PersWriteBlockText(hero, "pers_anim_state", {0}, buffer, sizeof(buffer)));
  EXPECT_NE(std::string(buffer).find("state = \"idle\""), std::string::npos) << buffer;
  // Expects "walk" although "idle" was written just before: exporting must not disturb the state
  // that reading goes by, or the next single would join the wrong one.
  EXPECT_STREQ(PersGetCurrentStateName(), "walk");
  hero->Release();
}

TEST(PersPhysicTest, DerivedMeasures) {
  struct Case_t {
    float width;
    int sizeClass;
  };
  // Each limit belongs to the lower class: up to 0.5 is class 0, up to 1.0 class 1, up to 2.0
  // class 2, and 2.01 is the first in class 3.
  for (const Case_t c : {Case_t{0.1f, 0}, {0.5f, 0}, {0.75f, 1}, {1.0f, 1}, {2.0f, 2}, {2.01f, 3}}) {
    PersPhysic_t physic;
    physic.m_fBodyWidth = c.width;
    EXPECT_EQ(physic.GetSizeClass(), c.sizeClass) << c.width;
  }
  PersPhysic_t physic;
  // A setup that gives no radius gets 2.0; once the field is set, its value is returned as it
  // stands.
  EXPECT_FLOAT_EQ(physic.GetCollisionRadius(), 2.0f);
  physic.m_fCollisionRadius = 2.5f;
  EXPECT_FLOAT_EQ(physic.GetCollisionRadius(), 2.5f);
  // The speed is kept in full turns, so the default of 0.2 is 0.2 * 2 pi, about 1.257 radians.
  EXPECT_FLOAT_EQ(physic.GetRotationGameSpeedRadians(), 0.2f * 6.2831855f);
  physic.m_fWalkGameSpeed = 3.0f;
  physic.m_fRotationAnimSpeed = -1.0f;
  // Game speed over anim speed: 3.0 over the default of 2.0. The negative anim speed in the next
  // check counts as unusable, as 0 does, and gives 1.
  EXPECT_FLOAT_EQ(physic.WalkFactor(), 1.5f);
  EXPECT_FLOAT_EQ(physic.RotationFactor(), 1.0f);
}

class PersCatalogueTest : public actortest::ActorTest {
 protected:
  void FillMedia() override {
    // Writes 769 files, one more than the catalogue holds, from the highest number down, so that
    // sorted names cannot simply follow from the order of writing. Three digits in each name make
    // text order and number order agree.
    for (int i = 768; i >= 0; --i) {
      char name[32];
      std::snprintf(name, sizeof(name), "kind%03d.per", i);
      Write(name, "");
    }
    // With its ending the name has 74 characters. Cut to 63 it is nothing but "z" and no longer
    // ends in ".per".
    Write(std::string(70, 'z') + ".per", "");
  }
};

TEST_F(PersCatalogueTest, KeepsTheFirst768NamesSorted) {
  PersCatalogueBuild();
  EXPECT_EQ(PersCatalogueCount(), 768);
  // One file is reported and not two: 769 "kind" names less the 768 kept. The long name is not
  // counted at all.
  EXPECT_TRUE(Warned("Too many pers files in media.\n1 files is not loaded, only 768 loaded."));
  // The file table keeps 63 characters of a name, so the long one lost its ending there.
  for (int i = 0; i < PersCatalogueCount(); ++i) EXPECT_EQ(PersCatalogueName(i)[0], 'k');
  // Strictly less, so this rules out double names as well as a wrong order.
  for (int i = 1; i < PersCatalogueCount(); ++i)
    EXPECT_LT(std::string(PersCatalogueName(i - 1)), std::string(PersCatalogueName(i)));
  PersCatalogueClear();
  EXPECT_EQ(PersCatalogueCount(), 0);
}

}  // namespace
