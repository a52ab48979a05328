// SceneObjectLightsTest.cpp -- the light ranking (twelve best, one entry per light, the preferred
// modes) and the eight lights a mesh object hands to its instance.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "scene/SceneFrame.h"
#include "scene/SceneLight.h"
#include "scene/SceneLightWorld.h"
#include "scene/SceneObjectLights.h"
#include "tests/scene/MeshObjectFixture.h"

namespace {

// Checks which lights a mesh object is lit by, and in what order. The fixture makes lights, hangs
// them on an object with hand-made link nodes and copies out the global ranking that
// LightRankingAdd fills. The first two tests feed that ranking directly; the last two let the
// apply functions fill it from the object's links and then look at the light pointers in the mesh
// instance. The ranking outlives a call, so it has to be cleared before a new list is added by
// hand.
class SceneObjectLights : public test::MeshObjectTest {
 protected:
  void SetUp() override {
    test::MeshObjectTest::SetUp();
    new SceneObjectClass_Light_c(4, &g_SceneObjectClasses);
    // The ranking is global and keeps light pointers; entries from an earlier test would point at
    // released lights.
    LightRankingClear();
  }
  void TearDown() override {
    // The nodes hold plain pointers to the lights, so they go before the references are given
    // back.
    m_Links.clear();
    for (SceneLight_c* light : m_Lights) light->Release();
    test::MeshObjectTest::TearDown();
  }
  // A white light at the position.
  SceneLight_c* Light(float x, float y, float z, uint32_t colour = 0xFFFFFFFFu) {
    auto* light = new SceneLight_c(D3DXVECTOR4(x, y, z, 1), 4.0f);
    light->m_Record.m_uColor = colour;
    m_Lights.push_back(light);
    return light;
  }
  // The light reaches the object as a light world links them (once per tile they share).
  void Link(SceneSpotlitObject_c& object, SceneLight_c* light) {
    // Each node is its own allocation: the object's list points at it, and a growing vector would
    // move nodes stored by value.
    m_Links.push_back(std::make_unique<SceneLightLink_t>());
    SceneLightLink_t* link = m_Links.back().get();
    link->m_pObject = &object;
    link->m_pLight = light;
    link->QLink_T<2>::PushFront(object.m_pLightLinks);
  }
  static std::vector<SceneLight_c*> Ranked() {
    int count = 0;
    const LightRankEntry_t* entries = LightRankingGet(&count);
    std::vector<SceneLight_c*> out;
    for (int i = 0; i < count; ++i) out.push_back(entries[i].m_pLight);
    return out;
  }

  std::vector<SceneLight_c*> m_Lights;
  std::vector<std::unique_ptr<SceneLightLink_t>> m_Links;
};

const D3DXVECTOR4 kOrigin(0, 0, 0, 1);

}  // namespace

TEST_F(SceneObjectLights, TheRankingKeepsTheTwelveBestOnceEach) {
  std::vector<SceneLight_c*> byDistance;
  // Made from 13 down to 1 and inserted in front, so byDistance[i] lies i + 1 away while m_Lights
  // runs farthest first. Each add then beats those before it, and the thirteenth has to push the
  // light at 13 out of a full ranking.
  for (int i = 13; i >= 1; --i) byDistance.insert(byDistance.begin(), Light(float(i), 0, 0));
  for (SceneLight_c* light : m_Lights) LightRankingAdd(light, false, kOrigin);
  std::vector<SceneLight_c*> twelve(byDistance.begin(), byDistance.begin() + 12);
  EXPECT_EQ(Ranked(), twelve);
  int count = 0;
  // Index 2 is the light 3 away: the score is the negated distance, weighed by 1 for white.
  EXPECT_FLOAT_EQ(LightRankingGet(&count)[2].m_fScore, -3.0f);

  // The same light again, and one of equal score ranked after its twin: one entry each.
  LightRankingAdd(byDistance[4], false, kOrigin);
  EXPECT_EQ(Ranked(), twelve);
  LightRankingClear();
  SceneLight_c* left = Light(-2, 0, 0);
  LightRankingAdd(byDistance[1], false, kOrigin);
  LightRankingAdd(left, false, kOrigin);  // goes before its twin
  // Both score -2 and left stands first, so the search for an existing entry has to look past an
  // equal score to find this light.
  LightRankingAdd(byDistance[1], false, kOrigin);
  EXPECT_EQ(Ranked(), (std::vector<SceneLight_c*>{left, byDistance[1]}));

  // Luminance weighs the distance: a dim red light ranks before a nearer white one.
  LightRankingClear();
  SceneLight_c* red = Light(10, 0, 0, 0xFFFF0000u);  // -10 x 0.3
  LightRankingAdd(byDistance[3], false, kOrigin);    // -4
  LightRankingAdd(red, false, kOrigin);
  EXPECT_EQ(Ranked(), (std::vector<SceneLight_c*>{red, byDistance[3]}));
  EXPECT_EQ(Ranked().size(), 2u);
}

TEST_F(SceneObjectLights, PreferredRankingFollowsTheModesOfLightsInTheCurrentQuery) {
  // At distance 3 the plain score is -3. A mode of 1 drops the light and each mode of 2 adds 1000,
  // so 2 and 2 give 1997; without the preferred flag or outside the query the modes count for
  // nothing.
  struct Case {
    int32_t modeA, modeB;
    bool preferred, inQuery;
    bool ranked;
    float score;
  } cases[] = {
      {1, 0, true, true, false, 0},   {0, 1, true, true, false, 0},  {2, 0, true, true, true, 997},
      {2, 2, true, true, true, 1997}, {1, 2, true, false, true, -3}, {2, 2, false, true, true, -3},
      {0, 0, true, true, true, -3},
  };
  for (const Case& c : cases) {
    LightRankingClear();
    SceneLight_c* light = Light(0, 3, 0);
    light->m_aiRankModes[0] = c.modeA;
    light->m_aiRankModes[1] = c.modeB;
    // A stamp one behind the current one stands for a light the running query has not visited.
    light->m_uVisitStamp = c.inQuery ? SceneGetUpdateStamp() : SceneGetUpdateStamp() - 1;
    LightRankingAdd(light, c.preferred, kOrigin);
    int count = 0;
    const LightRankEntry_t* entries = LightRankingGet(&count);
    ASSERT_EQ(count, c.ranked ? 1 : 0) << c.modeA << " " << c.modeB;
    if (c.ranked) {
      EXPECT_FLOAT_EQ(entries[0].m_fScore, c.score) << c.modeA << " " << c.modeB;
    }
  }
}

TEST_F(SceneObjectLights, AMeshObjectGetsItsEightNearestReachingLights) {
  SceneStaticMesh_c* mesh = SceneMeshCreate("crate.msh", 0, nullptr);
  ASSERT_NE(mesh, nullptr);
  mesh->PlaceAt(D3DXVECTOR4(0, 0, 0, 1));
  MeshInstance_c* instance = mesh->GetInstance();
  instance->ComputeExactBounds();  // (-0.5, 0, -0.5) to (0.5, 1, 0.5)
  SceneSpotlitObject_c& object = *mesh;

  std::vector<SceneLight_c*> nearest;
  for (int i = 1; i <= 13; ++i) {
    SceneLight_c* light = Light(0, 0, float(i) + 0.5f);
    Link(object, light);
    Link(object, light);  // the two share two tiles
    if (i <= 8) nearest.push_back(light);
  }
  // At 0.25 it would rank first if hidden lights were let in.
  SceneLight_c* hidden = Light(0, 0, 0.25f);
  hidden->m_uFlags |= SCENE_OBJECT_HIDDEN;
  Link(object, hidden);
  BoundingBox_t away(D3DXVECTOR4(5, 5, 5, 1), D3DXVECTOR4(6, 6, 6, 1));
  SceneLight_c* boxed = Light(0, 0, 0.5f);
  boxed->m_pBox = &away;
  Link(object, boxed);
  // A box that meets the bounds keeps the light in.
  BoundingBox_t near(D3DXVECTOR4(0, 0, 0, 1), D3DXVECTOR4(1, 1, 1, 1));
  SceneLight_c* touching = Light(0, 0, 0.75f);
  touching->m_pBox = &near;
  Link(object, touching);
  // Expected order: touching at 0.75, then 1.5 to 7.5; the light at 8.5 drops out as the ninth.
  nearest.insert(nearest.begin(), touching);
  nearest.pop_back();

  SceneObjectApplyLights(mesh);
  // Fourteen lights qualify, the thirteen and the touching one; the double links add nothing and
  // the ranking stops at twelve, of which eight go to the instance.
  EXPECT_EQ(Ranked().size(), 12u);
  for (int i = 0; i < 8; ++i) {
    ASSERT_EQ(instance->m_apLights[i], &nearest[i]->m_Record) << i;
    EXPECT_EQ(instance->m_apLights[i]->m_vPosition[2], nearest[i]->m_Sphere.centre.z);
    EXPECT_EQ(instance->m_apLights[i]->m_fFar, 4.0f);
  }
  // These two bits follow the lights handed over: 0x200 with eight, 0 with none.
  EXPECT_EQ(instance->m_uKeyWord & 0x300u, 0x200u);

  // No lights left: none handed over. Objects that are not mesh objects are left alone.
  object.m_pLightLinks = nullptr;
  SceneObjectApplyLights(mesh);
  EXPECT_EQ(instance->m_apLights[0], nullptr);
  EXPECT_EQ(instance->m_uKeyWord & 0x300u, 0u);
  SceneBoxObjectApplyLights(mesh);
  SceneObjectApplyLights(m_Lights[0]);
  mesh->Release();
}

TEST_F(SceneObjectLights, CopiesAreLitFromTheCentreOfTheirBox) {
  auto* copies = new SceneInstancedMesh_c;
  copies->AddInstance("bush.msh", Translation(0.5f, 0, 13), false);
  copies->AddInstance("bush.msh", Translation(0.5f, 0, 14), false);
  ASSERT_NE(copies->GetInstance(), nullptr);
  ASSERT_NE(copies->m_pBox, nullptr);
  const BoundingBox_t box = *copies->m_pBox;
  const float centreZ = (box.min.z + box.max.z) * 0.5f;  // 13.5
  SceneLight_c* at = Light(0.5f, 0, centreZ);
  SceneLight_c* next = Light(0.5f, 0, centreZ - 1.0f);
  BoundingBox_t away(D3DXVECTOR4(5, 5, 5, 1), D3DXVECTOR4(6, 6, 6, 1));
  // At the very centre, so only its box, which misses the copies, keeps it out.
  SceneLight_c* boxed = Light(0.5f, 0, centreZ);
  boxed->m_pBox = &away;
  Link(*copies, next);
  Link(*copies, at);
  Link(*copies, boxed);
  SceneBoxObjectApplyLights(copies);
  EXPECT_EQ(Ranked(), (std::vector<SceneLight_c*>{at, next}));
  EXPECT_EQ(copies->GetInstance()->m_apLights[0], &at->m_Record);
  EXPECT_EQ(copies->GetInstance()->m_apLights[2], nullptr);
  copies->m_pLightLinks = nullptr;
  copies->Release();
}
