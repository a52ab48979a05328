// ParticleOperatorTest.cpp -- the operators on particles, their commands and their text forms.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "HXParticles/ParticleOperators.h"
#include "HXParticles/ParticleTickForms.h"
#include "tests/HXParticles/ParticleTestSupport.h"

namespace {

using test::ParticleTest;

// Runs one operator at a time on one hand-made particle, outside the normal step. Entry builds an
// effect whose list holds a single operator line and remembers that effect, Fresh takes a particle
// from it with known field values, and Apply calls the operator directly. Entry therefore has to
// come before Fresh, and a later Entry moves later particles to its own effect.
class ParticleOperatorTest : public ParticleTest {
 protected:
  void SetUp() override {
    ParticleTest::SetUp();
    m_pSystem = ParticleSystemCreate();
  }
  void TearDown() override {
    // Tests may leave particles alive, so the system is freed with true; with false it would
    // linger until its last particle is gone. It goes before the base class tears down what it was
    // created in.
    ParticleSystemFree(m_pSystem, true);
    ParticleTest::TearDown();
  }

  // A fresh effect holding the one operator line; its entry.
  Update_t* Entry(const std::string& line, bool spawn) {
    // The counter gives every line an effect name of its own. Under a repeated name the second
    // line would join the first one's list, and the count of 1 expected below would fail.
    Effect_t* effect = Effect("op" + std::to_string(m_iEffects++), line);
    m_pEffect = effect;
    // Catches a line that the console refused or that landed in the other list. EXPECT does not
    // stop the test, so the entry at index 0 is returned either way.
    EXPECT_EQ(spawn ? effect->m_iSpawnCount : effect->m_iTickCount, 1) << line;
    // The pointer leads into the effect's own array, so a test can overwrite m_afParam or
    // m_pReference after parsing and the operator sees the new value at its next Apply.
    return spawn ? &effect->m_aSpawn[0] : &effect->m_aTick[0];
  }
  // A particle of the last effect as the core emits it, then given the setup.
  Particle_t* Fresh(const std::function<void(Particle_t*)>& setup = nullptr) {
    // ParticleAlloc is used rather than ParticleSpawn, which would run the effect's spawn list; a
    // spawn operator under test would then act twice, once here and once in Apply. The fields
    // below are set by hand for the same reason.
    Particle_t* p = ParticleAlloc(m_pSystem, m_pEffect);
    p->Position(0) = p->Position(1) = p->Position(2) = 0;
    p->Velocity(0) = p->Velocity(1) = p->Velocity(2) = 0;
    // Sizes are whole numbers with 512 standing for 1.0, so a size parameter of 1.5 shows up as
    // 768.
    p->Size() = p->SizeY() = 512;
    p->Rotation() = 0;
    for (int i = 0; i < 4; ++i) p->Color(i) = 1.0f;
    // Age 0 lies inside windows such as 0 to 10 and outside 5 to 10, which is how the tick rows
    // choose whether their operator acts. A row that needs another age sets it in its setup.
    p->Age() = 0;
    p->Lifetime() = 60;
    p->Frame() = 0;
    // The setup runs last so that its values replace the defaults above.
    if (setup) setup(p);
    return p;
  }
  // Calls the operator alone: no time passes, the age stays as it is, and the other entries of the
  // list do not run.
  static void Apply(Particle_t* p, Update_t* e) { e->m_pOperator->Apply(p, e); }

  Emitter_t* m_pSystem = nullptr;
  // The effect of the latest Entry, null until the first one. Fresh allocates from it, and some
  // tests change its lifetime or frame grid through it.
  Effect_t* m_pEffect = nullptr;
  int m_iEffects = 0;
};

// One table row. The spawn flag tells Entry which list the line must land in, setup may be null to
// keep Fresh's defaults, and check reads the particle after a single Apply.
struct Case {
  const char* line;
  bool spawn;
  std::function<void(Particle_t*)> setup;
  std::function<void(const Particle_t*)> check;
};

// Most rows set the random spread to 0, so the result is exactly the base value and can be
// compared directly; rows that stay random check bounds instead.
TEST_F(ParticleOperatorTest, SpawnOperatorsByTable) {
  const Case cases[] = {
      {"particle_spawn_boxposition 1 2 3 0 0 0", true, nullptr,
       [](const Particle_t* p) {
         EXPECT_EQ(p->Position(1), 2.0f);
         EXPECT_EQ(p->Position(2), 3.0f);
       }},
      {"particle_spawn_sphericalposition 2 0", true, nullptr,
       [](const Particle_t* p) {
         // The radius is 2 and the place inside it is random, so only the distance from the centre
         // can be checked.
         EXPECT_LE(std::hypot(p->Position(0), p->Position(1), p->Position(2)), 2.0f);
       }},
      {"particle_spawn_cylindrycalposition 1 0", true, nullptr,
       [](const Particle_t* p) {
         // With the second parameter at 0 the particle stays in the plane y = 0, and the radius of
         // 1 applies to x and z alone.
         EXPECT_EQ(p->Position(1), 0.0f);
         EXPECT_LE(std::hypot(p->Position(0), p->Position(2)), 1.0f);
       }},
      {"particle_spawn_randomsize 1.5 0", true, nullptr,
       [](const Particle_t* p) {
         // 1.5 times 512 is 768, and the one parameter sets both axes.
         EXPECT_EQ(p->Size(), 768);
         EXPECT_EQ(p->SizeY(), 768);
       }},
      {"particle_spawn_randomsizeaxis 1 0 2 0", true, nullptr,
       [](const Particle_t* p) {
         // The axes have separate base values here: 1 gives 512 for the width and 2 gives 1024 for
         // the height.
         EXPECT_EQ(p->Size(), 512);
         EXPECT_EQ(p->SizeY(), 1024);
       }},
      {"particle_spawn_boxvelocity 0 1 0 0 0 0", true, nullptr,
       [](const Particle_t* p) { EXPECT_EQ(p->Velocity(1), 1.0f); }},
      {"particle_spawn_starvelocity 0 0 0 2 0", true, [](Particle_t* p) { p->Position(0) = 5; },
       [](const Particle_t* p) { EXPECT_FLOAT_EQ(p->Velocity(0), 2.0f); }},
      // At the centre the velocity stays as it is.
      {"particle_spawn_starvelocity 0 0 0 2 0", true, nullptr,
       [](const Particle_t* p) { EXPECT_EQ(p->Velocity(0), 0.0f); }},
      {"particle_spawn_randomrotation 3.1415927 0", true, nullptr,
       [](const Particle_t* p) { EXPECT_EQ(p->Rotation(), 32768); }},
      {"particle_spawn_randomrotation 1.5707964 0", true,
       [](Particle_t* p) { p->m_uFlags |= PARTICLE_REVERSE_SPIN; },
       [](const Particle_t* p) { EXPECT_EQ(p->Rotation(), 65536 - 16384); }},
      {"particle_spawn_boxcolor 0.1 0.2 0.3 0.4 0 0 0 0", true, nullptr,
       [](const Particle_t* p) {
         EXPECT_FLOAT_EQ(p->Color(0), 0.1f);
         EXPECT_FLOAT_EQ(p->Color(3), 0.4f);
       }},
      {"particle_spawn_perlinalpha 0 0 0 0 0.25", true, nullptr,
       [](const Particle_t* p) { EXPECT_FLOAT_EQ(p->Color(3), 0.25f); }},
      {"particle_spawn_randomtime -5 0", true, nullptr,
       [](const Particle_t* p) { EXPECT_EQ(p->Lifetime(), 1); }},
      {"particle_spawn_randomtime 100000 0", true, nullptr,
       [](const Particle_t* p) { EXPECT_EQ(p->Lifetime(), 1); }},
      {"particle_spawn_delaytime -10 0", true, nullptr,
       [](const Particle_t* p) { EXPECT_EQ(p->Age(), -10); }},
      {"particle_spawn_resetposition", true,
       [](Particle_t* p) { p->Position(0) = 4, p->m_uFlags |= PARTICLE_WORLD; },
       [](const Particle_t* p) {
         // Place and flag have to be reset together: with PARTICLE_WORLD left set, the zero would
         // be read as the world's origin instead of the system's.
         EXPECT_EQ(p->Position(0), 0.0f);
         EXPECT_FALSE(p->m_uFlags & PARTICLE_WORLD);
       }},
      {"particle_spawn_resetvelocity", true, [](Particle_t* p) { p->Velocity(2) = 4; },
       [](const Particle_t* p) { EXPECT_EQ(p->Velocity(2), 0.0f); }},
      {"particle_spawn_resetrotation", true, [](Particle_t* p) { p->Rotation() = 9; },
       [](const Particle_t* p) { EXPECT_EQ(p->Rotation(), 0); }},
      // The mesh operators leave a particle of a system without mesh as it is.
      {"particle_spawn_meshemission 1", true, [](Particle_t* p) { p->Position(0) = 4; },
       [](const Particle_t* p) { EXPECT_EQ(p->Position(0), 4.0f); }},
      {"particle_spawn_meshposition", true, nullptr,
       [](const Particle_t* p) { EXPECT_EQ(p->Position(0), 0.0f); }},
      {"particle_spawn_meshattachemission 0", true, nullptr,
       [](const Particle_t* p) { EXPECT_EQ(p->Position(0), 0.0f); }},
      {"particle_spawn_meshattachdirectionemission 0 1", true, nullptr,
       [](const Particle_t* p) { EXPECT_EQ(p->Velocity(0), 0.0f); }},
      {"particle_spawn_meshboneemission 0 1", true, nullptr,
       [](const Particle_t* p) { EXPECT_EQ(p->Velocity(1), 0.0f); }},
      {"particle_spawn_texturestartframe 3 3", true, nullptr,
       [](const Particle_t* p) { EXPECT_EQ(p->Frame(), 3); }},
      {"particle_spawn_texturestartframe 2 6", true, nullptr,
       [](const Particle_t* p) {
         // The end frame is excluded, so 2 and 6 give frames 2 to 5. Equal bounds such as 3 and 3
         // would leave an empty range, which is why the operator raises the end to 4 first.
         EXPECT_GE(p->Frame(), 2);
         EXPECT_LT(p->Frame(), 6);
       }},
  };
  for (const Case& c : cases) {
    Update_t* e = Entry(c.line, c.spawn);
    Particle_t* p = Fresh(c.setup);
    Apply(p, e);
    // A failure inside a check lambda names only the lambda's place in the source; the trace adds
    // the operator line of the row that failed.
    SCOPED_TRACE(c.line);
    c.check(p);
  }
}

TEST_F(ParticleOperatorTest, NumbersThatAreNotFinite) {
  // The rejection loops end for such radii and the 16-bit conversions are defined for them.
  const std::pair<const char*, float> cases[] = {
      {"particle_spawn_sphericalposition 0 0", NAN},   {"particle_spawn_sphericalposition 0 0", INFINITY},
      {"particle_spawn_cylindrycalposition 0 0", NAN}, {"particle_spawn_cylindrycalposition 0 0", -INFINITY},
      {"particle_spawn_randomsize 0 0", NAN},          {"particle_spawn_randomtime 0 0", INFINITY},
      {"particle_spawn_delaytime 0 0", NAN},
  };
  for (const auto& [line, value] : cases) {
    Update_t* e = Entry(line, true);
    // The command line only builds the entry with zeros. The special value is written over its
    // first parameter afterwards, so the test does not depend on how the console parses such
    // numbers.
    e->m_afParam[0] = value;
    Particle_t* p = Fresh();
    Apply(p, e);
    // A radius that is not finite must leave the particle at the centre where Fresh put it, rather
    // than give it a place that is not a number.
    EXPECT_EQ(p->Position(0), 0.0f) << line;
    // One check serves all rows: 512 is the untouched size in the rows about other fields, and 0
    // is what a size that is not a number may become.
    EXPECT_TRUE(p->Size() == 512 || p->Size() == 0) << line;
    EXPECT_TRUE(p->Age() == 0) << line;
    ParticleFree(p);
  }
}

// Angles too large for a turn wrap as the 16-bit rotation does, both ways round: adding one to a
// rotation near the top overflowed the integer sum.
TEST_F(ParticleOperatorTest, HugeAnglesWrapTheRotation) {
  // Rotations count 65536 units to the turn. 205884 radians are about 32767.46 turns, or some
  // 2147448000 units, roughly 35600 short of 2^31. Adding the start value 59367 would therefore
  // leave the range of a signed 32-bit sum. The 1e9 rows go far beyond that range by themselves.
  for (const char* line :
       {"particle_spawn_randomrotation 205884 0", "particle_spawn_randomrotation -205884 0",
        "particle_exec_rotationspeed 205884 0 100", "particle_exec_rotationspeed -205884 0 100",
        "particle_spawn_randomrotation 1e9 0", "particle_exec_rotationspeed -1e9 0 100"}) {
    const bool spawn = std::strstr(line, "spawn") != nullptr;
    Update_t* e = Entry(line, spawn);
    // The same line runs with and without PARTICLE_REVERSE_SPIN, so the sum is tried in both
    // directions for positive and for negative angles.
    for (const bool reverse : {false, true}) {
      Particle_t* p = Fresh([&](Particle_t* q) {
        q->Rotation() = 59367;
        if (reverse) q->m_uFlags |= PARTICLE_REVERSE_SPIN;
      });
      Apply(p, e);
      // The expected turn comes from ParticleAngle itself, so this test covers the wrap and the
      // sign, not the conversion from radians. As an unsigned number it can be added or negated
      // without overflow.
      const uint32_t turn = static_cast<uint32_t>(ParticleAngle(e->m_afParam[0]));
      // Unsigned sums wrap at 2^32 and the cast keeps the low 16 bits, which equals wrapping at
      // 65536. For a turn of 16384 units the reverse case would give 59367 - 16384 = 42983.
      EXPECT_EQ(p->Rotation(), static_cast<uint16_t>(59367u + (reverse ? 0u - turn : turn)))
          << line << reverse;
      ParticleFree(p);
    }
  }
}

TEST_F(ParticleOperatorTest, SpawnListStateAndSpin) {
  // TextureStartFrame raises its equal end frame once.
  Update_t* e = Entry("particle_spawn_texturestartframe 3 3", true);
  Apply(Fresh(), e);
  // The change is stored in the entry, not the particle: the end parameter goes from 3 to 4, and a
  // second Apply finds the bounds already different.
  EXPECT_EQ(e->m_aiParam[1], 4);
  // RandomSpin never clears: two entries leave about three in four spinning the other way.
  Effect_t* effect = Effect("spin", "particle_spawn_randomspin\nparticle_spawn_randomspin");
  int spinning = 0;
  for (int i = 0; i < 400; ++i) {
    // ParticleSpawn runs the whole spawn list, so both entries get their chance at the flag, which
    // a single Apply could not show.
    Particle_t* p = ParticleSpawn(m_pSystem, effect);
    spinning += (p->m_uFlags & PARTICLE_REVERSE_SPIN) != 0;
    ParticleFree(p);
  }
  // Each entry sets the flag about half the time, so it stays clear in 1/2 x 1/2 = 1/4 of the
  // cases and 300 of 400 spin in reverse. The standard deviation is about 8.7, so 40 leaves ample
  // room for chance, while an entry that cleared the flag again would give about 200.
  EXPECT_NEAR(spinning, 300, 40);
}

// The windows in these lines are compared with the particle's age, which Fresh leaves at 0. For
// the size rows, 512 less 1.0 ends at exactly 0, while 512 less 2.0 would fall below 0 and clears
// PARTICLE_ALIVE instead.
TEST_F(ParticleOperatorTest, TickOperatorsByTable) {
  const Case cases[] = {
      {"particle_exec_sinwave 0 1 2 3", false, nullptr,
       [](const Particle_t* p) { EXPECT_EQ(p->Position(0), 0.0f); }},
      {"particle_exec_sinwave 1.5707964 1 2 3", false, [](Particle_t* p) { p->Age() = 1; },
       [](const Particle_t* p) { EXPECT_FLOAT_EQ(p->Position(2), 3.0f); }},
      // Lower bound above the upper: the lower wins.
      {"particle_exec_speedlimit 2 -1 -1 1 1 1", false,
       [](Particle_t* p) { p->Velocity(0) = 5, p->Velocity(1) = -3; },
       [](const Particle_t* p) {
         // The x bounds are 2 below and 1 above, so 5 first comes down to 1 and is then raised to
         // 2. In y the bounds are -1 and 1, and -3 is raised to -1.
         EXPECT_EQ(p->Velocity(0), 2.0f);
         EXPECT_EQ(p->Velocity(1), -1.0f);
       }},
      {"particle_exec_corkscrew 0 0 0 3.1415927 0 0", false, [](Particle_t* p) { p->Position(0) = 1; },
       [](const Particle_t* p) { EXPECT_NEAR(p->Position(0), -1.0f, 1e-5f); }},
      {"particle_exec_sizespeed -1 0 10", false, nullptr,
       [](const Particle_t* p) { EXPECT_EQ(p->Size(), 0); }},
      {"particle_exec_sizespeed -2 0 10", false, nullptr,
       [](const Particle_t* p) { EXPECT_FALSE(p->m_uFlags & PARTICLE_ALIVE); }},
      {"particle_exec_sizespeed -2 5 10", false, nullptr,
       [](const Particle_t* p) { EXPECT_EQ(p->Size(), 512); }},
      // Steps past the integers' range wrap in 16 bits like any other, without overflowing.
      {"particle_exec_sizespeed -4194304 0 10", false, [](Particle_t* p) { p->Size() = -16; },
       [](const Particle_t* p) { EXPECT_TRUE(!(p->m_uFlags & PARTICLE_ALIVE) || p->Size() >= 0); }},
      {"particle_exec_sizespeedxy -4194304 -4194304 0 10 0 10", false,
       [](Particle_t* p) { p->Size() = p->SizeY() = -16; },
       [](const Particle_t* p) { EXPECT_TRUE(!(p->m_uFlags & PARTICLE_ALIVE) || p->SizeY() >= 0); }},
      {"particle_exec_sizespeedxy 1 -2 0 10 0 10", false, nullptr,
       [](const Particle_t* p) { EXPECT_FALSE(p->m_uFlags & PARTICLE_ALIVE); }},
      {"particle_exec_sizespeedxy 1 0.5 0 10 20 30", false, nullptr,
       [](const Particle_t* p) {
         // Each axis has its own window. Age 0 lies in the first, 0 to 10, so the width grows from
         // 512 to 1024; it lies outside the second, 20 to 30, so the height keeps 512.
         EXPECT_EQ(p->Size(), 1024);
         EXPECT_EQ(p->SizeY(), 512);
       }},
      {"particle_exec_acseleration 0 -1 0 0 0 0 0 5", false, nullptr,
       [](const Particle_t* p) { EXPECT_EQ(p->Velocity(1), -1.0f); }},
      {"particle_exec_rotationspeed 3.1415927 0 1", false, nullptr,
       [](const Particle_t* p) { EXPECT_EQ(p->Rotation(), 32768); }},
      {"particle_exec_colorspeed 0 0 0 -0.5 0 1", false, nullptr,
       [](const Particle_t* p) { EXPECT_EQ(p->Color(3), 0.5f); }},
      {"particle_exec_perlinalphanoise 0 0 0 0 0.75", false, nullptr,
       [](const Particle_t* p) { EXPECT_EQ(p->Color(3), 0.75f); }},
      {"particle_exec_groundkill 0", false, [](Particle_t* p) { p->Position(1) = -0.1f; },
       [](const Particle_t* p) { EXPECT_FALSE(p->m_uFlags & PARTICLE_ALIVE); }},
      {"particle_exec_groundkill 0", false, nullptr,
       [](const Particle_t* p) { EXPECT_TRUE(p->m_uFlags & PARTICLE_ALIVE); }},
      {"particle_exec_everywhere 0 0 0 10 10 0", false,
       [](Particle_t* p) { p->Position(0) = 3, p->Position(1) = -7, p->Position(2) = 4; },
       [](const Particle_t* p) {
         // Both coordinates move by one box size of 10: 3 - 10 = -7 and -7 + 10 = 3. The next row
         // shows that a particle on the centre stays there.
         EXPECT_FLOAT_EQ(p->Position(0), -7.0f);
         EXPECT_FLOAT_EQ(p->Position(1), 3.0f);
         EXPECT_EQ(p->Position(2), 4.0f);  // size 0: unchanged
       }},
      {"particle_exec_everywhere 0 0 0 10 10 10", false, nullptr,
       [](const Particle_t* p) { EXPECT_EQ(p->Position(0), 0.0f); }},
      {"particle_exec_slowing 2 0", false, [](Particle_t* p) { p->Velocity(0) = 1; },
       [](const Particle_t* p) { EXPECT_EQ(p->Velocity(0), 0.0f); }},
      {"particle_exec_slowing -1 0", false, [](Particle_t* p) { p->Velocity(0) = 1; },
       [](const Particle_t* p) { EXPECT_FLOAT_EQ(p->Velocity(0), 0.5f); }},
      {"particle_exec_timekill 0", false, nullptr,
       [](const Particle_t* p) { EXPECT_TRUE(p->m_uFlags & PARTICLE_ALIVE); }},
      {"particle_exec_randomalpha 0 1 0.5 0.5", false, nullptr,
       [](const Particle_t* p) { EXPECT_EQ(p->Color(3), 0.5f); }},
      {"particle_exec_texturenextframe 5 5 0", false, nullptr,
       [](const Particle_t* p) { EXPECT_EQ(p->Frame(), 5); }},
      {"particle_exec_texturenextframe 5 5 1", false, nullptr,
       [](const Particle_t* p) { EXPECT_EQ(p->Frame(), 0); }},
      // Without a frames dimension or with a step of -1 the animation stands still.
      {"particle_exec_textureanimation 0 0 10", false, nullptr,
       [](const Particle_t* p) { EXPECT_EQ(p->Frame(), 0); }},
      {"particle_exec_perlinvelocitynoise 0 0 0", false, nullptr,
       [](const Particle_t* p) { EXPECT_EQ(p->Position(0), 0.0f); }},
      // No collision callback: no hit.
      {"particle_collision_killoncollision", false, nullptr,
       [](const Particle_t* p) { EXPECT_TRUE(p->m_uFlags & PARTICLE_ALIVE); }},
      {"particle_collision_bounce 0 1 0", false, [](Particle_t* p) { p->Velocity(1) = -1; },
       [](const Particle_t* p) { EXPECT_EQ(p->Velocity(1), -1.0f); }},
      // Spawning without a known effect spawns nothing.
      {"particle_exec_randomspawn 1 0 10 nothing", false, nullptr,
       [](const Particle_t* p) { EXPECT_EQ(p->Next(), kParticleNone); }},
  };
  for (const Case& c : cases) {
    Update_t* e = Entry(c.line, c.spawn);
    Particle_t* p = Fresh(c.setup);
    Apply(p, e);
    SCOPED_TRACE(c.line);
    c.check(p);
    // Particles whose operator cleared PARTICLE_ALIVE are still read by their check and then freed
    // here like the others.
    ParticleFree(p);
  }
}

TEST_F(ParticleOperatorTest, TextureAnimationWithAGrid) {
  Update_t* e = Entry("particle_exec_textureanimation 1 0 100", false);
  // A dimension of 2 makes a grid of 2 by 2 frames, numbered 0 to 3, so the step on from frame 3
  // leads back to 0.
  m_pEffect->m_iFramesDim = 2;
  Particle_t* p = Fresh([](Particle_t* q) { q->Frame() = 3; });
  Apply(p, e);  // age 0: every second age
  EXPECT_EQ(p->Frame(), 0);
  p->Age() = 1;
  Apply(p, e);
  // Age 1 falls between two steps of the animation, so the frame stays at 0 and does not move on
  // to 1.
  EXPECT_EQ(p->Frame(), 0);
}

TEST_F(ParticleOperatorTest, CollisionsAskTheSystemsCallback) {
  // Stands in for the scene: it ignores the path it is given, reports a hit every time and puts
  // the contact at (1, 2, 3).
  m_pSystem->m_pCollision = [](const float*, float* contact, bool* hit) {
    contact[0] = 1, contact[1] = 2, contact[2] = 3;
    *hit = true;
  };
  Update_t* bounce = Entry("particle_collision_bounce 0 1 0", false);
  Particle_t* p = Fresh([](Particle_t* q) { q->Velocity(1) = -1; });
  Apply(p, bounce);
  // Reflection on the normal (0, 1, 0): the speed along it is -1, and taking away twice that part
  // gives -1 + 2 = 1. The particle itself is also moved to the contact point.
  EXPECT_EQ(p->Velocity(1), 1.0f);
  EXPECT_EQ(p->Position(2), 3.0f);

  // SpawnOnCollision: the new slot gets a fresh particle's fields, not what a former one left.
  Update_t* spawn = Entry("particle_collision_spawnoncollision", false);
  Particle_t* old = Fresh([](Particle_t* q) { q->Velocity(0) = 9, q->Age() = 30, q->Color(0) = 0.1f; });
  ParticleFree(old);
  Particle_t* q = Fresh();
  Apply(q, spawn);
  // Next holds a list position, not a pointer; ParticleAt turns it into one. The spawned child is
  // expected directly behind the particle that hit.
  Particle_t* child = ParticleAt(q->Next());
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->Velocity(0), 0.0f);
  EXPECT_EQ(child->Age(), 0);
  EXPECT_EQ(child->Color(0), 1.0f);
  // The child starts at the contact point, where y is 2, and not at its parent's place, where y is
  // 0.
  EXPECT_EQ(child->Position(1), 2.0f);

  Update_t* kill = Entry("particle_collision_killoncollision", false);
  Particle_t* r = Fresh();
  Apply(r, kill);
  EXPECT_FALSE(r->m_uFlags & PARTICLE_ALIVE);
}

// On a hit both collision spawns add a copy of the particle at the contact point: the copy keeps
// the particle's velocity, size and age; the bounce spawn reflects the velocity on its entry's
// normal, which no command sets, so the copy keeps it unless the entry is given one. No hit, no copy.
TEST_F(ParticleOperatorTest, CollisionSpawnsCopyTheParticleAtTheContact) {
  // Static, so that the lambda can read it without a capture and each row can switch the hit on or
  // off.
  static bool hit;
  m_pSystem->m_pCollision = [](const float*, float* contact, bool* h) {
    contact[0] = 1, contact[1] = 2, contact[2] = 3;
    *h = hit;
  };
  struct Row {
    const char* line;
    bool hit;
    float normal[3];
    float velocity[3];  // the copy's; none when the copy must not exist
  };
  const Row rows[] = {
      {"particle_collision_spawncopyoncollision", false, {0, 0, 0}, {}},
      {"particle_collision_spawncopyoncollision", true, {0, 0, 0}, {0, -3, 1}},
      {"particle_collision_spawnbounceoncollision", false, {0, 0, 0}, {}},
      {"particle_collision_spawnbounceoncollision", true, {0, 0, 0}, {0, -3, 1}},
      {"particle_collision_spawnbounceoncollision", true, {0, 1, 0}, {0, 3, 1}},
  };
  for (const Row& r : rows) {
    hit = r.hit;
    Update_t* e = Entry(r.line, false);
    // Writes the normal straight into the first three parameters. In the copy rows it is all zero.
    std::copy(r.normal, r.normal + 3, e->m_afParam);
    // These values differ from Fresh's defaults and from the contact point, so a child filled with
    // fresh values or left at the particle's place would fail the checks below.
    Particle_t* p = Fresh([](Particle_t* q) {
      q->Position(0) = q->Position(1) = q->Position(2) = 7;
      q->Velocity(1) = -3, q->Velocity(2) = 1;
      q->Size() = 300;
      q->Age() = 5;
    });
    Apply(p, e);
    // Every row has an effect of its own, so the count starts from nothing: 1 is the particle
    // alone, 2 the particle with its copy.
    EXPECT_EQ(m_pEffect->m_iLiveCount, r.hit ? 2 : 1) << r.line;
    EXPECT_EQ(p->Position(0), 7.0f) << "the particle itself stays";
    EXPECT_EQ(p->Velocity(1), -3.0f);
    Particle_t* copy = ParticleAt(p->Next());
    if (!r.hit) continue;
    ASSERT_NE(copy, nullptr) << r.line;
    EXPECT_EQ(ParticleGetEffect(copy), m_pEffect);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(copy->Position(i), static_cast<float>(i + 1)) << r.line;
      // With the normal (0, 1, 0) the y speed of -3 becomes -3 + 6 = 3 and z keeps 1. With a zero
      // normal nothing is taken away, so the velocity stays (0, -3, 1).
      EXPECT_EQ(copy->Velocity(i), r.velocity[i]) << r.line << " " << i;
    }
    EXPECT_EQ(copy->Size(), 300);
    EXPECT_EQ(copy->Age(), 5);
  }
}

// The exit node spawns its effect's rate of fresh children per step once the system has outlived
// the particle's effect, keeping the fraction in the entry; without its effect the amount is 0.
TEST_F(ParticleOperatorTest, ExitNodeSpawnsOnlyPastTheLifetime) {
  // The child has to be declared before the line that names it, since the name is looked up when
  // the command runs and kept as m_pReference.
  Effect_t* child = Effect("exitchild", "particle_emissionrate 2.5");
  Update_t* e = Entry("particle_exec_exitnode exitchild", false);
  ASSERT_EQ(e->m_pReference, child);
  // Entry has made the exit node's effect the current one, so this sets the lifetime of the
  // particle's effect and not the child's.
  m_pEffect->m_iLifetime = 10;
  Particle_t* p = Fresh([](Particle_t* q) { q->Position(0) = 4; });
  struct Step {
    int age;
    int children;  // alive after the step
    float amount;  // the running amount left in the entry
  };
  // At age 10 the lifetime is reached but not passed, so nothing happens. At 11 the amount is 2.5:
  // two children, 0.5 kept. At 12 it is 0.5 + 2.5 = 3: five in all, nothing kept. At 13 it is 2.5
  // again: seven, with 0.5 kept.
  const Step steps[] = {{10, 0, 0.0f}, {11, 2, 0.5f}, {12, 5, 0.0f}, {13, 7, 0.5f}};
  for (const Step& s : steps) {
    // Apply does not advance the system, so its age is set by hand for every step.
    m_pSystem->m_iAge = s.age;
    Apply(p, e);
    EXPECT_EQ(child->m_iLiveCount, s.children) << "age " << s.age;
    EXPECT_FLOAT_EQ(e->m_afParam[0], s.amount) << "age " << s.age;
  }
  Particle_t* fresh = ParticleAt(p->Next());
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(ParticleGetEffect(fresh), child);
  EXPECT_EQ(fresh->Position(0), 0.0f) << "a fresh child, not a copy";
  // Without its effect the running amount goes back to 0 and nothing is spawned.
  e->m_pReference = nullptr;
  e->m_afParam[0] = 0.7f;
  Apply(p, e);
  EXPECT_EQ(e->m_afParam[0], 0.0f);
  // The count stays at the seven children from the loop above.
  EXPECT_EQ(child->m_iLiveCount, 7);
}

TEST_F(ParticleOperatorTest, SpawningChildrenCountsAgainstTheirLimit) {
  Effect_t* child = Effect("child", "particle_emissionrate 2.5\nparticle_spawn_boxcolor 0 0 0 0 0 0 0 0");
  Update_t* e = Entry("particle_exec_randomspawn 1 0 10 child", false);
  Particle_t* p = Fresh([](Particle_t* q) { q->Position(0) = 4; });
  Apply(p, e);
  // The system's count covers the particle as well as its children: 1 + 2 = 3. A rate of 2.5 is
  // cut to 2 and the remainder is not carried over.
  EXPECT_EQ(m_pSystem->m_aiEffectCounts[0], 3) << "two copies, the half dropped";
  Particle_t* copy = ParticleAt(p->Next());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(ParticleGetEffect(copy), child);
  // Unlike the exit node's fresh children, this one is a copy and keeps its parent's place; the
  // child effect's spawn list then runs on it and turns the colour black.
  EXPECT_EQ(copy->Position(0), 4.0f);
  EXPECT_EQ(copy->Color(0), 0.0f) << "the child effect's spawn list ran";

  child->m_fEmissionRate = 0.5f;
  Apply(p, e);
  EXPECT_EQ(child->m_iLiveCount, 2) << "a rate below 1 spawns nothing";

  // AttachedSpawn keeps the fraction in its entry.
  child->m_fEmissionRate = 0.5f;
  Update_t* attached = Entry("particle_exec_attachedspawn 0 10 child", false);
  Particle_t* a = Fresh();
  Apply(a, attached);
  // The running amount sits in parameter 2, behind the two ends of the window. The first call
  // leaves 0.5 and spawns nothing; the second reaches 1.0, spawns one child and leaves 0.
  EXPECT_EQ(attached->m_afParam[2], 0.5f);
  Apply(a, attached);
  EXPECT_EQ(child->m_iLiveCount, 3);
  EXPECT_EQ(attached->m_afParam[2], 0.0f);

  // Three children are alive by now, two from the random spawn and one from the attached spawn, so
  // this limit leaves no room for another.
  child->m_iEmissionLimit = 3;
  child->m_fEmissionRate = 5.0f;
  Update_t* ground = Entry("particle_exec_groundspawn 0 child", false);
  Apply(Fresh(), ground);
  EXPECT_EQ(child->m_iLiveCount, 3) << "the limit is reached";
}

// Each particle gets a single Apply and is then freed, so the count cannot be kept in the
// particles. With the last parameter at 2 every third call moves its particle, and nine calls in a
// row contain three of those wherever the count starts.
TEST_F(ParticleOperatorTest, JitteringCountsOverAllParticles) {
  Update_t* e = Entry("particle_exec_jittering 1 1 1 2", false);
  int moved = 0;
  for (int i = 0; i < 9; ++i) {
    Particle_t* p = Fresh();
    Apply(p, e);
    moved += p->Position(0) != 0.0f;
    ParticleFree(p);
  }
  EXPECT_EQ(moved, 3);
}

TEST_F(ParticleOperatorTest, InterpolationLaysParticlesOnALine) {
  Update_t* e = Entry("particle_exec_interpolation 0 8 0 0 0 0", false);
  Particle_t* a = Fresh();
  Particle_t* b = Fresh();
  Particle_t* c = Fresh();
  Particle_t* d = Fresh();
  // The newest sets the frame: step (target - position) / 4.
  Apply(d, e);
  Apply(a, e);
  Apply(b, e);
  Apply(c, e);
  EXPECT_FLOAT_EQ(a->Position(1), 2.0f);
  EXPECT_FLOAT_EQ(b->Position(1), 4.0f);
  EXPECT_FLOAT_EQ(c->Position(1), 6.0f);
  // On its target the newest leaves everything as it was.
  d->Position(1) = 8.0f;
  // The distance to the target is now 0, so this call must not pass on a step that is not a number
  // to the particles applied after it.
  Apply(d, e);
  Apply(a, e);
  EXPECT_TRUE(std::isfinite(a->Position(0)));
}

TEST_F(ParticleOperatorTest, ChainFollowsNeighboursOfTheSameSpace) {
  Update_t* e = Entry("particle_exec_chain 0.5 0.5", false);
  Particle_t* a = Fresh([](Particle_t* p) { p->Position(0) = -2; });
  Particle_t* b = Fresh();
  Particle_t* c = Fresh([](Particle_t* p) { p->Position(0) = 4; });
  Apply(b, e);
  // Both neighbours weigh 0.5: 0.5 x -2 + 0.5 x 4 = 1.
  EXPECT_FLOAT_EQ(b->Position(0), 1.0f);
  c->m_uFlags |= PARTICLE_WORLD;
  // The first Apply moved the particle to 1. It goes back to 0 because its own place now replaces
  // that of the neighbour in world space: 0.5 x -2 + 0.5 x 0 = -1.
  b->Position(0) = 0;
  Apply(b, e);
  EXPECT_FLOAT_EQ(b->Position(0), -1.0f) << "a neighbour in another space counts as itself";
  (void)a;
}

TEST_F(ParticleOperatorTest, AKilledParticleRunsNoFurtherEntries) {
  Effect_t* effect = Effect("killed",
                            "particle_emissionrate 1\nparticle_emissionlimit 1\n"
                            "particle_exec_sizespeed -2 0 100\nparticle_exec_colorspeed 0 0 0 -0.5 0 100");
  ParticleSystemSetEffect(m_pSystem, effect);
  // One step emits the single particle allowed, runs its list and removes it: the size entry takes
  // 1024 from 512, which kills it before the colour entry's turn.
  Step();
  EXPECT_EQ(m_pSystem->m_iLiveCount, 0);
  // A held-back particle ages without running its list.
  Effect_t* held =
      Effect("held", "particle_spawn_delaytime -3 0\nparticle_exec_colorspeed 0 0 0 -0.25 0 100");
  Particle_t* p = ParticleSpawn(m_pSystem, held);
  ASSERT_NE(p, nullptr);
  // Three steps take the age from -3 to 0. Only the step that reaches 0 runs the list, so the
  // alpha drops once by 0.25 to 0.75; running it on all three steps would leave 0.25.
  for (int i = 0; i < 3; ++i) Step();
  EXPECT_EQ(p->Age(), 0);
  EXPECT_EQ(p->Color(3), 0.75f);
}

TEST_F(ParticleOperatorTest, CommandsNeedACurrentEffectAndRoomInTheList) {
  // No effect has this name, so the spawn and type commands that follow have no current effect to
  // change and must simply do nothing.
  ParticleTest::Run("particle_effect unknown");
  ParticleTest::Run("particle_spawn_resetposition\nparticle_type 3");
  Effect_t* effect = Effect("full");
  // The list holds 32 entries. The numbers 0 to 31 fill it and the 33rd line, with the value 32,
  // is dropped without replacing the last entry.
  for (int i = 0; i < 33; ++i) ParticleTest::Run("particle_spawn_randomsize " + std::to_string(i) + " 0");
  EXPECT_EQ(effect->m_iSpawnCount, 32);
  EXPECT_EQ(effect->m_aSpawn[31].m_afParam[0], 31.0f);
  // Declaring again neither changes nor selects; selecting by name does.
  ParticleTest::Run(
      "particle_effect_declare other\nparticle_type 4\nparticle_effect_declare full\nparticle_type 5");
  // Declaring other does not select it, so type 4 and then type 5 both go to full, which is still
  // current, and the type of other stays 0.
  EXPECT_EQ(effect->m_iType, 5);
  EXPECT_EQ(ParticleEffectFind("other")->m_iType, 0);
  ParticleTest::Run("particle_restarttime 30\nparticle_restartrandtime 30 60\nparticle_layer 4294967297");
  EXPECT_EQ(effect->m_iRestartTime, 30);
  // The two numbers of particle_restartrandtime are the fixed time and the random part, so this
  // single command sets both fields.
  EXPECT_EQ(effect->m_iRestartRandTime, 60);
  EXPECT_EQ(effect->m_uLayer, 0u) << "the low 32 bits of the number (a float: 2^32 + 1 is 2^32)";
}

TEST_F(ParticleOperatorTest, TextForms) {
  // Declared so that the lines below can refer to it. A line naming an effect that does not exist
  // is written out with "default" instead.
  Effect_t* target = Effect("target");
  (void)target;
  const std::pair<const char*, const char*> cases[] = {
      {"particle_spawn_boxposition 1 2 3 4 5 6",
       "particle_spawn_boxposition 1.000000 2.000000 3.000000 4.000000 5.000000 6.000000\n"},
      {"particle_exec_randomspawn 0.5 1 2 target",
       "particle_exec_randomspawn 0.500000 1.000000 2.000000 \"target\"\n"},
      {"particle_exec_groundspawn 1 nothing", "particle_exec_groundspawn 1.000000 \"default\"\n"},
      {"particle_spawn_texturestartframe 3.7 -2.2", "particle_spawn_texturestartframe 3 -2\n"},
      {"particle_exec_interpolation 1 2 3 4 5 6",
       "particle_exec_interpolation 1.000000 2.000000 3.000000 4.000000 5.000000 6.000000\n"},
      {"particle_collision_bounce 0 1 0", "particle_collision_bounce 0.000000 1.000000 0.000000\n"},
      {"particle_collision_spawnoncollision", ""},
      {"particle_exec_exitnode target", "particle_exec_exitnode \"target\"\n"},
      {"particle_spawn_resetposition", "particle_spawn_resetposition\n"},
  };
  for (const auto& [line, text] : cases) {
    // The prefix tells which of the two lists the command fills; the particle_exec_ and
    // particle_collision_ lines both go to the tick list.
    bool spawn = std::string(line).find("particle_spawn_") == 0;
    Update_t* e = Entry(line, spawn);
    char buffer[512] = {};
    // An in-memory stream lets Write use an ordinary FILE while the test reads the result from the
    // buffer. The buffer starts as zeros, so an operator that writes nothing compares equal to an
    // empty text.
    FILE* file = fmemopen(buffer, sizeof(buffer), "w");
    e->m_pOperator->Write(file, e);
    // Closing flushes the stream; before that the text may not have reached the buffer yet.
    std::fclose(file);
    // Floats come out with six decimals, and whole-number parameters are cut towards zero when the
    // line is read: 3.7 becomes 3 and -2.2 becomes -2.
    EXPECT_STREQ(buffer, text) << line;
  }
}

TEST_F(ParticleOperatorTest, CodesAndHelpTexts) {
  // Codes start at 1 and have no gaps, and code and operator must lead to each other in both
  // directions.
  for (int code = 1; code <= kParticleOperatorCount; ++code) {
    SpawnUpdateOperator_c* op = UpdateFromCode(code);
    ASSERT_NE(op, nullptr);
    EXPECT_EQ(UpdateCodeOf(op), code);
    // The operator is its own console command: looking up its name gives back the same object.
    EXPECT_EQ(ConsoleFindCommand(op->GetName()), op) << op->GetName();
    EXPECT_TRUE(std::string(op->GetHelp()).find(" /// ") != std::string::npos);
  }
  EXPECT_EQ(UpdateFromCode(0), nullptr);
  // 53 lies past the last operator and 0 stands for no operator, so both give null, and null gives
  // 0 in return.
  EXPECT_EQ(UpdateFromCode(53), nullptr);
  EXPECT_EQ(UpdateCodeOf(nullptr), 0);
}

}  // namespace
