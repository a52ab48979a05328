// PersTest.cpp -- character setups from ".per" files: locking and releasing, the blocks and their
// warnings, failing blocks, prefetching, the derived measures and the catalogue.
#include <gtest/gtest.h>

#include <string>

#include "scene/ModulePers.h"
#include "scene/Pers.h"
#include "sound/SoundTables.h"
#include "tests/scene/ActorTestSupport.h"

namespace {

constexpr uint32_t kWalk = AnimCode("walk");
constexpr uint32_t kIdle = AnimCode("idle");

class PersTest : public actortest::ActorTest {
 protected:
  void SetUp() override {
    actortest::ActorTest::SetUp();
    PersRegisterCommands();
  }
  void TearDown() override {
    PersReleaseAll();
    actortest::ActorTest::TearDown();
  }
  void FillMedia() override {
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
  EXPECT_EQ(PersFind("hero"), first);
  first->Release();
  EXPECT_EQ(PersFind("hero"), nullptr);
  Pers_c* again = PersLock("hero");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->GetAnimStorage()->GetCount(), 2);
  again->Release();
  EXPECT_EQ(PersLock(""), nullptr);
  EXPECT_EQ(PersLock("nobody"), nullptr);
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
  ASSERT_EQ(hero->GetSoundCount(), 1);
  EXPECT_EQ(hero->GetSound(0).m_pSound, SoundInfoFind("step"));

  TesselAnimStorage_c* storage = hero->GetAnimStorage();
  TesselAnimState_c* idle = storage->Get(kIdle);
  TesselAnimState_c* walk = storage->Get(kWalk);
  ASSERT_TRUE(idle && walk);
  // A fade-in of 0 leaves the flag off; an omitted one gives 0.1.
  EXPECT_FALSE(idle->HasFlag(ANIM_STATE_FADE_IN));
  EXPECT_DOUBLE_EQ(idle->m_dFadeIn, 0.25);
  EXPECT_TRUE(idle->HasFlag(ANIM_STATE_FADE_OUT));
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
  EXPECT_FLOAT_EQ(first.m_fProbability, 0.75f);
  EXPECT_FLOAT_EQ(second.m_fCumulative, 1.0f);
  // The interrupt frame is kept within the animation.
  EXPECT_EQ(first.m_iInterruptFrame, 40);
  EXPECT_EQ(second.m_iInterruptFrame, 10);
  EXPECT_EQ(second.m_uTag, AnimCode("left"));
  EXPECT_EQ(first.m_iAttach, kAnimNoAttach);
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
  PersLock("hero")->Release();
  Pers_c* follower = PersLock("follower");
  ASSERT_NE(follower, nullptr);
  EXPECT_EQ(follower->GetAnimStorage()->GetCount(), 1);
  ASSERT_NE(follower->GetAnimStorage()->Get(kWalk), nullptr);
  follower->Release();
}

TEST_F(PersTest, AFifthSoundIsIgnoredWithAWarning) {
  Pers_c* loud = PersLock("loud");
  ASSERT_NE(loud, nullptr);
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
  EXPECT_FLOAT_EQ(physic->m_fFootStep, 0.4f);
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
  EXPECT_EQ(hero->GetRefCount(), 1u);
  hero->Release();
  // Not loaded, and its body mesh is missing: no entry.
  EXPECT_FALSE(PersPrefetch("hero"));
  EXPECT_EQ(PersPrefetchCount(), 0);
  EXPECT_EQ(PersFind("hero"), nullptr);
}

TEST(PersPhysicTest, DerivedMeasures) {
  struct Case_t {
    float width;
    int sizeClass;
  };
  for (const Case_t c : {Case_t{0.1f, 0}, {0.5f, 0}, {0.75f, 1}, {1.0f, 1}, {2.0f, 2}, {2.01f, 3}}) {
    PersPhysic_t physic;
    physic.m_fBodyWidth = c.width;
    EXPECT_EQ(physic.GetSizeClass(), c.sizeClass) << c.width;
  }
  PersPhysic_t physic;
  EXPECT_FLOAT_EQ(physic.GetCollisionRadius(), 2.0f);
  physic.m_fCollisionRadius = 2.5f;
  EXPECT_FLOAT_EQ(physic.GetCollisionRadius(), 2.5f);
  EXPECT_FLOAT_EQ(physic.GetRotationGameSpeedRadians(), 0.2f * 6.2831855f);
  physic.m_fWalkGameSpeed = 3.0f;
  physic.m_fRotationAnimSpeed = -1.0f;
  EXPECT_FLOAT_EQ(physic.WalkFactor(), 1.5f);
  EXPECT_FLOAT_EQ(physic.RotationFactor(), 1.0f);
}

class PersCatalogueTest : public actortest::ActorTest {
 protected:
  void FillMedia() override {
    for (int i = 768; i >= 0; --i) {
      char name[32];
      std::snprintf(name, sizeof(name), "kind%03d.per", i);
      Write(name, "");
    }
    Write(std::string(70, 'z') + ".per", "");
  }
};

TEST_F(PersCatalogueTest, KeepsTheFirst768NamesSorted) {
  PersCatalogueBuild();
  EXPECT_EQ(PersCatalogueCount(), 768);
  EXPECT_TRUE(Warned("Too many pers files in media.\n1 files is not loaded, only 768 loaded."));
  // The file table keeps 63 characters of a name, so the long one lost its ending there.
  for (int i = 0; i < PersCatalogueCount(); ++i) EXPECT_EQ(PersCatalogueName(i)[0], 'k');
  for (int i = 1; i < PersCatalogueCount(); ++i)
    EXPECT_LT(std::string(PersCatalogueName(i - 1)), std::string(PersCatalogueName(i)));
  PersCatalogueClear();
  EXPECT_EQ(PersCatalogueCount(), 0);
}

}  // namespace
