// PerceptionDistanceTest.cpp -- the distance terms: their ramps over the band, equal ends, the
// weights they clamp or keep, the subjects they measure to (none reads 0), and the place terms'
// own copy of their place: looked up per clone, taken from a chosen place, streamed and mended.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "ai/PerceptionDistance.h"
#include "core/RandomLcg.h"
#include "objects/PlaceTags.h"
#include "tests/ai/PerceptionTestSupport.h"

namespace {
using perceptiontest::Errors_t;
using perceptiontest::EVIL;
using perceptiontest::GOOD;

class PerceptionDistanceTest : public perceptiontest::PerceptionWorldTest {
 protected:
  void SetUp() override {
    PerceptionWorldTest::SetUp();
    Words(g_PerceptionDistanceWords);
    PlaceTagsClear();
    g_PlaceTagRandom.SetSeed(0);
  }
  void TearDown() override {
    PlaceTagsClear();
    PerceptionWorldTest::TearDown();
  }
};

TEST_F(PerceptionDistanceTest, TheRampsFollowTheTargetAcrossTheBand) {
  NPC_c* target = Add(GOOD, 9.0f);
  ai::Perception_c* close = Build("Perception.CharacterClose(1, 2, 10)");
  ai::Perception_c* inRange = Build("Perception.CharacterInRange(1, 2, 10)");
  ai::Perception_c* notInRange = Build("Perception.CharacterNotInRange(1, 2, 10)");
  ai::Perception_c* far = Build("Perception.CharacterFar(1, 2, 10)");
  ASSERT_TRUE(close && inRange && notInRange && far);
  const struct {
    float m_fDistance, m_fClose, m_fInRange, m_fNotInRange, m_fFar;
  } rows[] = {
      {1, 1, 0, 1, 0},
      {2, 1, 0, 1, 0},
      {4, 0.75f, 0.5f, 0.5f, 0.25f},
      {6, 0.5f, 1, 0, 0.5f},
      {8, 0.25f, 0.5f, 0.5f, 0.75f},
      {10, 0, 0, 1, 1},
      {12, 0, 0, 1, 1},
      {20, 0, 0, 1, 1},
  };
  Select(target);
  for (const auto& row : rows) {
    // Measured in 3D: the target stands above and to the side.
    target->PlaceAt(D3DXVECTOR4(8.0f + row.m_fDistance * 0.6f, row.m_fDistance * 0.8f, 8.0f, 1.0f));
    EXPECT_NEAR(Eval(close), row.m_fClose, 1e-5f) << row.m_fDistance;
    EXPECT_NEAR(Eval(inRange), row.m_fInRange, 1e-5f) << row.m_fDistance;
    EXPECT_NEAR(Eval(notInRange), row.m_fNotInRange, 1e-5f) << row.m_fDistance;
    EXPECT_NEAR(Eval(far), row.m_fFar, 1e-5f) << row.m_fDistance;
  }
  // No target selected, or a null one: every character term reads 0.
  Sense();
  for (ai::Perception_c* term : {close, inRange, notInRange, far}) EXPECT_EQ(Eval(term), 0.0f);
  Select(nullptr);
  for (ai::Perception_c* term : {close, inRange, notInRange, far}) EXPECT_EQ(Eval(term), 0.0f);
}

TEST_F(PerceptionDistanceTest, EqualEndsMakeAStepAndTheEnemyIsAskedForInTheSenseStep) {
  m_pOwner->m_iAlignment = GOOD;
  NPC_c* enemy = Add(EVIL, 12.0f);
  ai::Perception_c* close = Build("Perception.EnemyClose(3, 5, 5)");
  ai::Perception_c* far = Build("Perception.EnemyFar(1, 5, 5)");
  ASSERT_TRUE(close && far);
  EXPECT_EQ(close->m_fWeight, 1.0f) << "the enemy words clamp their weight";
  Sense();
  EXPECT_EQ(Eval(close), 0.0f) << "no enemy picked before the sense step asks for it";
  close->SelectTarget(Context());
  EXPECT_EQ(Context()->m_pEnemy, enemy);
  EXPECT_EQ(Context()->m_pCustom, nullptr) << "it selects no target";
  for (const float x : {11.0f, 13.0f, 13.5f}) {
    MoveTo(enemy, x);
    const bool below = x - 8.0f < 5.0f;
    EXPECT_EQ(Eval(close), below ? 1.0f : 0.0f) << x;
    EXPECT_EQ(Eval(far), below ? 0.0f : 1.0f) << x;
  }
}

TEST_F(PerceptionDistanceTest, TheParentAndHomeWordsKeepTheirWeight) {
  ai::Perception_c* home = Build("Perception.HomepointClose(3, 2, 10)");
  ai::Perception_c* parent = Build("Perception.ParentFar(-2, 2, 10)");
  ASSERT_TRUE(home && parent);
  EXPECT_EQ(home->m_fWeight, 3.0f);
  EXPECT_EQ(parent->m_fWeight, -2.0f);
  m_pOwner->m_Home = D3DXVECTOR4(8.0f, 0.0f, 14.0f, 1.0f);
  EXPECT_FLOAT_EQ(Eval(home), 0.5f);
  // Without a living parent the parent term reads 0.
  parent->SelectTarget(Context());
  EXPECT_EQ(Eval(parent), 0.0f);
}

TEST_F(PerceptionDistanceTest, APlaceTermCopiesItsPointAndTakesAChosenPlaceOfItsName) {
  ASSERT_TRUE(PlaceTagAdd("well", D3DXVECTOR4(14.0f, 0.0f, 8.0f, 1.0f)));
  ASSERT_TRUE(PlaceTagAdd("origin", D3DXVECTOR4(0.0f, 0.0f, 0.0f, 1.0f)));
  auto* well = static_cast<ai::PerceptionPlace_c*>(Build("Perception.PlaceClose(2, 'well', 2, 10)"));
  ai::Perception_c* origin = Build("Perception.PlaceFar(1, 'origin', 0, 1)");
  auto* later = static_cast<ai::PerceptionPlace_c*>(Build("Perception.PlaceInRange(1, 'market', 2, 10)"));
  ASSERT_TRUE(well && origin && later);
  EXPECT_EQ(well->m_fWeight, 1.0f) << "the place words clamp their weight";
  EXPECT_FLOAT_EQ(Eval(well), 0.5f);
  EXPECT_EQ(Eval(origin), 0.0f) << "a point at the origin is no place";
  EXPECT_EQ(Eval(later), 0.0f) << "no tag of the name yet";
  // A chosen place of another name changes nothing; one of its own name is taken.
  PlaceTagPick_t pick;
  pick.m_Current = D3DXVECTOR4(14.0f, 0.0f, 8.0f, 1.0f);
  pick.m_szName = "marketplace";
  EXPECT_TRUE(later->SetPlace(Context(), &pick));
  EXPECT_EQ(Eval(later), 0.0f);
  pick.m_szName = "market";
  EXPECT_TRUE(later->SetPlace(Context(), &pick));
  EXPECT_FLOAT_EQ(Eval(later), 1.0f);
}

TEST_F(PerceptionDistanceTest, EveryCloneDrawsItsOwnPointOfATagWithSeveral) {
  for (int i = 0; i < 8; ++i) ASSERT_TRUE(PlaceTagAdd("camp", D3DXVECTOR4(10.0f + i, 0.0f, 8.0f, 1.0f)));
  auto* prototype = static_cast<ai::PerceptionPlace_c*>(Build("Perception.PlaceClose(1, 'camp', 0, 100)"));
  ASSERT_TRUE(prototype);
  // Each lookup is one shifted draw of the place tags' generator, the one the tag table uses.
  uint32_t state = 0;
  const auto expected = [&state] { return 10.0f + float(RandomLcgIndex(&state, 8)); };
  EXPECT_EQ(prototype->m_Place.m_Current.x, expected());
  std::unique_ptr<ai::Perception_c> first(prototype->Clone()), second(prototype->Clone());
  const float a = static_cast<ai::PerceptionPlace_c*>(first.get())->m_Place.m_Current.x;
  const float b = static_cast<ai::PerceptionPlace_c*>(second.get())->m_Place.m_Current.x;
  EXPECT_EQ(a, expected());
  EXPECT_EQ(b, expected());
  EXPECT_NE(a, b) << "the two clones took different points";
}

TEST_F(PerceptionDistanceTest, APlaceStreamsWithItsBehaviourAndBadBytesAreMended) {
  ASSERT_TRUE(PlaceTagAdd("gate", D3DXVECTOR4(11.0f, 2.0f, 3.0f, 1.0f)));
  auto* gate = static_cast<ai::PerceptionPlace_c*>(Build("Perception.PlaceClose(1, 'gate', 0, 10)"));
  ASSERT_TRUE(gate);
  // A chosen place moved the gate's term to another point; a clone of the behaviour (which looks
  // the tag up afresh) takes the streamed point instead.
  PlaceTagPick_t chosen;
  chosen.m_Current = D3DXVECTOR4(13.0f, 0.0f, 8.0f, 1.0f);
  chosen.m_szName = "gate";
  gate->SetPlace(Context(), &chosen);
  test::MemoryStream out;
  ASSERT_TRUE(m_Record.m_pBehavior->Serialize(&out));
  std::unique_ptr<ai::Behavior_c> copy(BehaviorClone(m_Record.m_pBehavior));
  auto* copied = static_cast<ai::PerceptionPlace_c*>(copy->m_apTerms[0]);
  EXPECT_EQ(copied->m_Place.m_Current.x, 11.0f) << "the clone's own lookup";
  test::MemoryStream in(out.m_Bytes);
  ASSERT_TRUE(copy->Serialize(&in));
  EXPECT_EQ(copied->m_Place.m_Current.x, 13.0f);
  EXPECT_EQ(copied->m_Place.m_Current.z, 8.0f);
  EXPECT_FLOAT_EQ(Eval(copied), 0.5f);
  // The term's own 48 bytes, read by a term of another place: the point and the name it had.
  ai::PerceptionPlaceClose_c other(1.0f, "gate", 0.0f, 10.0f);
  other.m_Place.m_Current = D3DXVECTOR4(0, 0, 0, 0);
  ASSERT_EQ(out.m_Bytes.size() >= 48, true);
  const std::vector<uint8_t> place(out.m_Bytes.end() - 48, out.m_Bytes.end());
  test::MemoryStream alone(place);
  ASSERT_TRUE(other.Serialize(&alone));
  EXPECT_EQ(other.m_Place.m_Current.x, 13.0f);
  EXPECT_EQ(other.m_Place.m_Current.z, 8.0f);
  EXPECT_STREQ(other.m_Place.m_szName.Get(), "gate");

  // A name of 32 bytes without an end is cut at 31; a point that is no number is no place; a
  // short stream is the stream's error.
  std::vector<uint8_t> bad(48, 'x');
  const float nan = __builtin_nanf("");
  std::memcpy(bad.data(), &nan, sizeof nan);
  test::MemoryStream damaged(bad);
  ASSERT_TRUE(other.Serialize(&damaged));
  EXPECT_EQ(std::strlen(other.m_Place.m_szName.Get()), 31u);
  EXPECT_EQ(Eval(&other), 0.0f);
  test::MemoryStream shortStream(std::vector<uint8_t>(20, 0));
  EXPECT_FALSE(other.Serialize(&shortStream));
  EXPECT_TRUE(shortStream.HasError());
}

TEST_F(PerceptionDistanceTest, TheWordsRefuseWrongArgumentsWithTheirTexts) {
  const struct {
    const char* m_pLine;
    const char* m_pError;
  } lines[] = {
      {"Perception.PlaceInRange(1, 'well', 2)", "Perception_PlaceInRange args error"},
      {"Perception.PlaceClose(1, 2, 3, 4)", "Perception_PlaceClose args error"},
      {"Perception.CharacterInRange(1, 2)", "Perception_CharacterInRange args error"},
      {"Perception.CharacterNotInRange('1', 2, 3)", "Perception_CharacterNotInRange args error"},
      {"Perception.CharacterClose(1, 2, 3, 4)", "Perception_CharacterClose error"},
      {"Perception.EnemyFar(1, nil, 3)", "Perception_EnemyFar: error"},
      {"Perception.EnemyUndeadClose()", "Perception_EnemyUndeadClose: error"},
      {"Perception.HomepointFar(1, 2, true)", "Perception_HomepointFar error"},
  };
  for (const auto& line : lines) {
    m_Record.m_iPendingUnary = 1;
    m_Record.m_iPendingBinary = 1;
    EXPECT_EQ(Run(std::string("result = ") + line.m_pLine), "false") << line.m_pLine;
    EXPECT_EQ(Errors(), Errors_t{line.m_pError}) << line.m_pLine;
    // The operators meant for the refused term do not wait for the next one.
    EXPECT_EQ(m_Record.m_iPendingUnary, 0) << line.m_pLine;
    EXPECT_EQ(m_Record.m_iPendingBinary, 0) << line.m_pLine;
  }
  EXPECT_EQ(TermCount(), 0);
  // An attached term takes them, and attaching resets them.
  m_Record.m_iPendingUnary = 1;
  m_Record.m_iPendingBinary = 1;
  ai::Perception_c* term = Build("Perception.EnemyClose(1, 2, 3)");
  ASSERT_TRUE(term);
  EXPECT_EQ(term->m_iUnaryOp, 1);
  EXPECT_EQ(term->m_iBinaryOp, 1);
  EXPECT_EQ(m_Record.m_iPendingUnary, 0) << "attaching resets them";
  // No behaviour being defined.
  delete m_Record.m_pBehavior;
  m_Record.m_pBehavior = nullptr;
  EXPECT_EQ(Run("result = Perception.ParentClose(1, 2, 3)"), "false");
  EXPECT_EQ(Errors(), Errors_t{"Perception_ParentClose error"});
  m_Record.m_pBehavior = new test::RecordingBehavior("watch");
}

TEST_F(PerceptionDistanceTest, ASeventeenthTermIsRefusedAndDestroyed) {
  for (int i = 0; i < 16; ++i) ASSERT_TRUE(Build("Perception.CharacterFar(1, 2, 3)")) << i;
  const int64_t before = PoolAllocations();
  EXPECT_EQ(Run("result = Perception.PlaceFar(1, 'well', 2, 3)"), "false");
  EXPECT_EQ(Errors(), Errors_t{"Perception_PlaceFar args error"});
  EXPECT_EQ(PoolAllocations(), before) << "the refused term went back to the pools";
}
}  // namespace
