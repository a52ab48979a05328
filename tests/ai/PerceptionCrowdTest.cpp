// PerceptionCrowdTest.cpp -- the crowd and sight terms on a flat world: the target's own enemy
// near the owner, hostile counts in the owner's gathering, friends' means read without gathering,
// items within reach, height above the land, the facing ramps and the sight of and by the target.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "ai/BrainRegistry.h"
#include "ai/PerceptionCrowd.h"
#include "characters/CharacterBrain.h"
#include "HXWorld/LandGrid.h"
#include "scene/ColMesh.h"
#include "scene/ColMeshClass.h"
#include "tests/TestSupport.h"
#include "tests/ai/PerceptionTestSupport.h"
#include "tools/CollisionMeshes.h"

namespace {
using namespace perceptiontest;

// An item lying free in the world, of the class "hx_item".
class Item_c : public SceneObject_c {
 public:
  // The sphere pointer is aimed at the item's own member, so both last equally long. z is 8, the
  // owner's row, so an item's distance from the owner is simply its x less 8.
  Item_c(SceneObjectClass_c* objectClass, float x) : SceneObject_c(objectClass) {
    m_pSphere = &m_Sphere;
    PlaceAt(D3DXVECTOR4(x, 0.0f, 8.0f, 1.0f));
  }
  void OnTransformChanged() override {
    // Row 4 of the matrix holds the position; taking the centre from it keeps the bounds on the
    // item wherever it is placed.
    const D3DXMATRIX& m = GetTransform();
    m_Sphere = BoundingSphere_t(D3DXVECTOR4(m._41, m._42, m._43, 1.0f), 0.2f);
  }
  BoundingSphere_t m_Sphere;
};

// A mesh standing in the world only as a box: the source of a collision wall.
class WallSource_c : public SceneObject_c {
 public:
  WallSource_c(SceneObjectClass_c* objectClass, const BoundingBox_t& box) : SceneObject_c(objectClass) {
    m_Box = box;
    m_pBox = &m_Box;
  }
  // Does nothing, so the box keeps the world corners given to the constructor whatever the
  // transform is.
  void OnTransformChanged() override {}
  BoundingBox_t m_Box;
};

// Adds items, a brain and a wall to the shared world. Scene classes are looked up by name in a
// global list and may already exist, so the fixture records in the m_pMade pointers which ones it
// created and deletes only those.
class PerceptionCrowdTest : public PerceptionWorldTest {
 protected:
  void SetUp() override {
    PerceptionWorldTest::SetUp();
    Words(g_PerceptionCrowdWords);
    // An earlier test may have left the class behind: the senses find items by the first of
    // the name.
    m_pItems = g_SceneObjectClasses.FindClass("hx_item");
    // m_pMadeItems stays null when the class was found, and deleting null does nothing, so
    // TearDown needs no test for it.
    if (!m_pItems)
      m_pMadeItems = m_pItems = new SceneObjectClass_Mesh_c("hx_item", 25, &g_SceneObjectClasses);
    AIInstallCharacterLinks();
    // The test's items lie free whatever owner link an earlier test installed.
    m_SavedItemOwner = g_CharacterBrainLinks.m_pfnItemOwnerId;
    // With a null link no item has an owner; the saved function goes back in TearDown.
    g_CharacterBrainLinks.m_pfnItemOwnerId = nullptr;
  }
  void TearDown() override {
    if (m_pWall) {
      // The collision object was built from the wall and its mesh, so it leaves the collision
      // world before either is released. The classes go last.
      m_pWorld->m_pColWorld->RemoveAllObjects();
      m_pWall->Release();
      m_pWallMesh->Release();
      delete m_pWallCol;
      delete m_pMadeMeshes;
    }
    // The owner's brains came from the set's prototypes, so they are cleared before the sets.
    m_pOwner->ClearBrains();
    BrainSetsClear();
    g_CharacterBrainLinks.m_pfnItemOwnerId = m_SavedItemOwner;
    PerceptionWorldTest::TearDown();
    // The references taken in AddItem keep the items valid through the base teardown. They are
    // released before their class is deleted, as each was constructed on it.
    for (Item_c* item : m_ItemObjects) item->Release();
    delete m_pMadeItems;
  }
  bool Holds(ai::Perception_c* term) { return static_cast<ai::PerceptionBinary_c*>(term)->Test(Context()); }
  // The owner gets a running brain, which the cached sight test asks.
  ai::Brain_c* GiveBrain() {
    ai::BrainSet_c* set = BrainSetAdd("watchers");
    set->Add(new ai::BrainFuzzy_c("watch"));
    // The set only supplies prototypes. The running brain is then looked up on the owner by name,
    // so callers change the caches of the one the owner uses.
    m_pOwner->SetBrains(set->m_apPrototypes, set->m_iCount, true, false);
    m_pOwner->ActivateTopBrain();
    return CharacterFindBrain(m_pOwner, "watch");
  }
  // 0 degrees points along +x and 90 along +z. A character at x 13 therefore looks straight at the
  // owner, at x 8 on the same row, when facing 180.
  static void Face(NPC_c* character, float degrees) {
    const float radians = degrees * 3.14159265f / 180.0f;
    character->SetDirection(D3DXVECTOR4(std::cos(radians), 0.0f, std::sin(radians), 0.0f));
  }
  Item_c* AddItem(float x) {
    auto* item = new Item_c(m_pItems, x);
    // The fixture's own reference, apart from whatever the world holds; TearDown gives it back.
    item->AddRef();
    m_pWorld->AddObject(item);
    m_ItemObjects.push_back(item);
    return item;
  }

  // A wall of the mesh class in the collision world, from min to max.
  void AddWall(const D3DXVECTOR3& min, const D3DXVECTOR3& max) {
    // Returns void because the ASSERT below needs it: a fatal gtest assertion leaves the function
    // with a plain return.
    SceneObjectClass_c* meshes = g_SceneObjectClasses.FindClass("mesh");
    if (!meshes) m_pMadeMeshes = meshes = new SceneObjectClass_c("mesh", 6, &g_SceneObjectClasses);
    m_pWallCol = new ColObjectClass_Mesh_c("colmesh", "mesh");
    // The mesh goes through a file in the scratch directory, so the wall is read the way a stored
    // collision mesh is.
    m_pWallMesh = CollisionMeshReadBack(test::ScratchDir() + "/sight_wall.cms",
                                        CollisionMeshBuild(kColMeshVersion, {{0, CollisionSoupBox(min, max)}}));
    ASSERT_NE(m_pWallMesh, nullptr);
    // The box repeats the corners used for the mesh, so the bounds and the triangles cover the
    // same space.
    m_pWall = new WallSource_c(meshes, BoundingBox_t(D3DXVECTOR4(min.x, min.y, min.z, 1), D3DXVECTOR4(max.x, max.y, max.z, 1)));
    m_pWorld->m_pColWorld->AddObject(new ColMeshObject_c(m_pWall, m_pWallMesh, nullptr, 1));
  }

  SceneObjectClass_c* m_pItems = nullptr;
  SceneObjectClass_c* m_pMadeItems = nullptr;
  SceneObjectClass_c* m_pMadeMeshes = nullptr;
  ColObjectClass_Mesh_c* m_pWallCol = nullptr;
  ColMesh_t* m_pWallMesh = nullptr;
  WallSource_c* m_pWall = nullptr;
  std::vector<Item_c*> m_ItemObjects;
  decltype(g_CharacterBrainLinks.m_pfnItemOwnerId) m_SavedItemOwner = nullptr;
};
}  // namespace

TEST_F(PerceptionCrowdTest, TheTargetsOwnNearestEnemyIsMeasuredFromTheOwner) {
  ai::Perception_c* near = Build("Perception.CharactersEnemyNear(1, 2, 10)");
  ASSERT_TRUE(near);
  EXPECT_EQ(Eval(near), 0.0f) << "no target";
  m_pOwner->m_iAlignment = GOOD;
  NPC_c* friendly = Add(GOOD, 10.0f);
  NPC_c* bandit = Add(EVIL, 14.0f);
  Select(friendly);
  // The ramp falls from 1 at distance 2 to 0 at distance 10. The bandit at 14 is 6 from the owner
  // at 8, so (10 - 6) / (10 - 2) = 0.5.
  EXPECT_FLOAT_EQ(Eval(near), 0.5f) << "its enemy stands 6 from the owner";
  MoveTo(bandit, 9.0f);
  // The target's own context keeps the enemy it found, so it is reset before the term reads it
  // again. At 9 the bandit is 1 away, under the near limit of 2, and the ramp is full.
  friendly->m_AIContext.SenseReset();
  EXPECT_EQ(Eval(near), 1.0f);
  // The target's nearest enemy is the owner itself.
  friendly->m_AIContext.SenseReset();
  friendly->m_iAlignment = EVIL;
  bandit->m_iAlignment = EVIL;
  // Both are evil now, which leaves the owner as the target's only enemy. Its distance of 0 would
  // give a full ramp, so the term has to treat this case apart.
  EXPECT_EQ(Eval(near), 0.0f);
  friendly->m_AIContext.SenseReset();
}

TEST_F(PerceptionCrowdTest, EnemiesAreCountedInTheOwnersGatheringOnlyWithATarget) {
  ai::Perception_c* count = Build("Perception.CharactersEnemiesNum(1, 2, 3)");
  ASSERT_TRUE(count);
  m_pOwner->m_iAlignment = GOOD;
  NPC_c* first = Add(EVIL, 10.0f);
  Add(EVIL, 12.0f);
  Add(EVIL, 4.0f);
  Add(EVIL, 40.0f);  // out of the vision range
  count->SelectTarget(Context());
  // The actors at 10, 12 and 4 are 2, 4 and 4 away; the one at 40 is 32 away, beyond the vision
  // range of 20.
  EXPECT_EQ(Context()->m_iHostileCount, 3);
  EXPECT_EQ(Eval(count), 0.0f) << "no target chosen";
  Select(first);
  // Both limits are inclusive: 3 passes for 2 to 3, and 4 does not.
  EXPECT_EQ(Eval(count), 1.0f);
  Add(EVIL, 6.0f);
  // A new sense step drops the old count and also the target, so the gathering and the Select both
  // have to be repeated after it.
  Sense();
  count->SelectTarget(Context());
  Select(first);
  EXPECT_EQ(Eval(count), 0.0f) << "four is more than three";
  // Counted by how the actors see the owner: a chatter owner is no enemy of evil actors.
  m_pOwner->m_iAlignment = CHATTER;
  Sense();
  count->SelectTarget(Context());
  Select(first);
  // The count is compared as well as the value, because 0 from Eval alone could also mean that no
  // target was chosen.
  EXPECT_EQ(Context()->m_iHostileCount, 0);
  EXPECT_EQ(Eval(count), 0.0f);
}

TEST_F(PerceptionCrowdTest, FriendsAndStrategyMeansAreReadAsTheContextHoldsThem) {
  ai::Perception_c* friends = Build("Perception.CharactersFriendsNear(1, 0.2)");
  ai::Perception_c* theirs = Build("Perception.CharactersFriendsStrategyNear(1, 0.2)");
  ai::Perception_c* mine = Build("Perception.SelfFriendsStrategyNear(1, 0.2)");
  ASSERT_TRUE(friends && theirs && mine);
  EXPECT_FALSE(Holds(friends)) << "no friends: a mean of 0";
  EXPECT_FALSE(Holds(mine));
  NPC_c* mate = Add(NEUTRAL, 9.0f);
  EXPECT_FALSE(Holds(friends)) << "reading does not gather";
  // These terms read means that are already in the context, so something else must have gathered
  // the actors first; until then the mean is 0.
  Context()->SenseGatherActors();
  EXPECT_FLOAT_EQ(Context()->m_fFriendsWeight, 0.5f);
  EXPECT_TRUE(Holds(friends));
  EXPECT_TRUE(Holds(mine));
  EXPECT_FALSE(Holds(theirs)) << "needs a target";
  // With a target, its own context's means count.
  Select(mate);
  // The term now reads the target's context, which has gathered nothing yet, although the owner's
  // still holds 0.5.
  EXPECT_FALSE(Holds(friends));
  mate->m_AIContext.SenseGatherActors();
  EXPECT_TRUE(Holds(friends));
  EXPECT_TRUE(Holds(theirs));
  Rpg(m_pOwner)->m_iStrategy = 2;
  // The strategy mean is formed while gathering, so the target's context must be reset and filled
  // again for the owner's new strategy to count.
  mate->m_AIContext.SenseReset();
  mate->m_AIContext.SenseGatherActors();
  EXPECT_FALSE(Holds(theirs)) << "the owner has another strategy than the target";
  mate->m_AIContext.SenseReset();
}

TEST_F(PerceptionCrowdTest, AnItemWithinRangeAndTheHeightAboveTheLand) {
  ai::Perception_c* item = Build("Perception.ItemInRange(1)");
  ai::Perception_c* wide = Build("Perception.ItemInRange(1, 10)");
  ai::Perception_c* extra = Build("Perception.ItemInRange(1, 10, 3)");
  ASSERT_TRUE(item && wide && extra);
  EXPECT_EQ(static_cast<ai::PerceptionItemInRange_c*>(item)->m_fRange, 7.0f);
  EXPECT_EQ(static_cast<ai::PerceptionItemInRange_c*>(wide)->m_fRange, 10.0f);
  // The range is taken only when exactly two arguments are given; with three, the 10 is dropped as
  // well and the default of 7 stays.
  EXPECT_EQ(static_cast<ai::PerceptionItemInRange_c*>(extra)->m_fRange, 7.0f) << "extras ignored";
  AddItem(15.5f);
  item->SelectTarget(Context());
  EXPECT_FALSE(Holds(item)) << "7.5 away";
  // Starts a new sense step, so that the second SelectTarget looks for items afresh and can find
  // the nearer one.
  Sense();
  AddItem(14.5f);
  item->SelectTarget(Context());
  EXPECT_TRUE(Holds(item)) << "6.5 away";

  ai::Perception_c* above = Build("Perception.CharacterAboveGround(1, 2)");
  ASSERT_TRUE(above);
  // The term stores the given height plus 0.1, so 2.05 above the ground is still too low for an
  // argument of 2, and 2.2 passes.
  EXPECT_FLOAT_EQ(static_cast<ai::PerceptionCharacterAboveGround_c*>(above)->m_fThreshold, 2.1f);
  NPC_c* flyer = Add(NEUTRAL, 12.0f);
  // Read from the land at the flyer's own spot, so the heights below are measured from the ground
  // there and not from 0.
  const float ground = LandGetHeight(12.0f, 8.0f);
  flyer->PlaceAt(D3DXVECTOR4(12.0f, ground + 2.05f, 8.0f, 1.0f));
  Select(flyer);
  EXPECT_FALSE(Holds(above));
  flyer->PlaceAt(D3DXVECTOR4(12.0f, ground + 2.2f, 8.0f, 1.0f));
  EXPECT_TRUE(Holds(above));
  Sense();
  EXPECT_FALSE(Holds(above)) << "without a target the owner, on the ground";
}

TEST_F(PerceptionCrowdTest, TheFacingRampsGiveNothingOnOneSpot) {
  ai::Perception_c* mine = Build("Perception.CharacterVisibility(1, 0.5, 1)");
  ai::Perception_c* theirs = Build("Perception.OwnVisibility(1, 0.5, 1)");
  ai::Perception_c* clamped = Build("Perception.CharacterVisibility(3, -1, 2)");
  ASSERT_TRUE(mine && theirs && clamped);
  auto* limits = static_cast<ai::PerceptionCharacterVisibility_c*>(clamped);
  // Given 3, -1 and 2: the weight and both limits are forced into 0 to 1, unlike LowHealth, which
  // keeps a weight of 2.
  EXPECT_EQ(limits->m_fWeight, 1.0f);
  EXPECT_EQ(limits->m_fLow, 0.0f);
  EXPECT_EQ(limits->m_fHigh, 1.0f);
  NPC_c* other = Add(NEUTRAL, 13.0f);
  Face(m_pOwner, 0.0f);
  Face(other, 180.0f);
  EXPECT_EQ(Eval(mine), 0.0f) << "no target";
  Select(other);
  // The value is (cosine of the angle between the owner's facing and the target - 0.5) / (1 -
  // 0.5), held at 0 below the low limit. Straight ahead the cosine is 1 and gives 1; at 90 degrees
  // it is 0 and gives 0; at 41.41 degrees it is 0.75 and gives 0.5. On the owner's own spot there
  // is no direction to measure, and the answer must be 0.
  const struct {
    float m_fX, m_fZ, m_fOwnerFacing;
    float m_fMine;
  } rows[] = {
      {13.0f, 8.0f, 0.0f, 1.0f},                          // straight ahead
      {8.0f, 13.0f, 0.0f, 0.0f},                          // 90 degrees to the side
      {8.0f, 8.0f, 0.0f, 0.0f},                           // on the owner
      {13.0f, 8.0f, 41.4096221f, (0.75f - 0.5f) / 0.5f},  // cos 0.75 between the limits
  };
  for (const auto& row : rows) {
    MoveTo(other, row.m_fX, row.m_fZ);
    Face(m_pOwner, row.m_fOwnerFacing);
    // A tolerance is needed because the facing goes through degrees, radians, cosine and sine.
    EXPECT_NEAR(Eval(mine), row.m_fMine, 1e-5f) << row.m_fX << "," << row.m_fZ;
  }
  // The target facing the owner squarely, then turned away.
  MoveTo(other, 13.0f, 8.0f);
  Face(other, 180.0f);
  EXPECT_FLOAT_EQ(Eval(theirs), 1.0f);
  // Facing along +z the target looks at a right angle to the line towards the owner, so its cosine
  // is 0.
  Face(other, 90.0f);
  EXPECT_EQ(Eval(theirs), 0.0f);
}

TEST_F(PerceptionCrowdTest, TheTargetIsSeenWithinRangeAndSeesTheOwnerWithinSixtyDegrees) {
  ai::Perception_c* seen = Build("Perception.CharacterSeen(1)");
  ai::Perception_c* seesMe = Build("Perception.SelfSeen(1)");
  ASSERT_TRUE(seen && seesMe);
  // Without a running brain on the owner there would be no sight caches to set below.
  ai::Brain_c* brain = GiveBrain();
  ASSERT_TRUE(brain);
  NPC_c* other = Add(NEUTRAL, 18.0f);
  EXPECT_EQ(Eval(seen), 0.0f) << "no target";
  Select(other);
  EXPECT_EQ(Eval(seen), 1.0f);
  // The caches hold network ids and -1 means none. The seen one is emptied first, since the Eval
  // before may have filled it; the id in the unseen one then makes the sight test answer blocked
  // with no wall in place.
  brain->m_iSeenCache = -1;
  brain->m_iUnseenCache = static_cast<int32_t>(other->GetNetworkId());
  EXPECT_EQ(Eval(seen), 0.0f) << "the owner's sight of it is blocked";
  // Emptied again so that distance alone decides the next case: 29 is 21 from the owner.
  brain->m_iUnseenCache = -1;
  MoveTo(other, 29.0f);
  EXPECT_EQ(Eval(seen), 0.0f) << "beyond the vision range of 20";

  MoveTo(other, 13.0f);
  // The limit is 60 degrees to either side of the line to the owner, so 59 and -59 pass and 61
  // fails.
  for (const auto& [degrees, value] : {std::pair{59.0f, 1.0f}, {61.0f, 0.0f}, {-59.0f, 1.0f}, {0.0f, 1.0f}}) {
    Face(other, 180.0f + degrees);
    EXPECT_EQ(Eval(seesMe), value) << degrees;
  }
  // A wall of the collision world between them: facing the owner squarely, the target does not
  // see it; standing beside the wall's end it does again.
  AddWall(D3DXVECTOR3(10.0f, -1.0f, 6.0f), D3DXVECTOR3(10.5f, 4.0f, 10.0f));
  // The wall covers x 10 to 10.5 and z 6 to 10, and the line between the two runs along z 8, right
  // through it.
  Face(other, 180.0f);
  EXPECT_EQ(Eval(seesMe), 0.0f) << "behind the wall";
  MoveTo(other, 13.0f, 14.0f);
  // From (13, 14) to (8, 8) the angle is atan(6 / 5) = 50.19 degrees, so the target still faces
  // the owner squarely. That line passes x 10 at z 8 + 2 * 6 / 5 = 10.4, just beyond the wall's
  // end at 10.
  Face(other, 180.0f + 50.19f);
  EXPECT_EQ(Eval(seesMe), 1.0f) << "past the wall's end";
}

TEST_F(PerceptionCrowdTest, WrongArgumentsReportTheWordsTextsAndAttachNothing) {
  // The four visibility and sight words leave two texts for wrong arguments, first one about the
  // arguments and then the word's own; the others leave one. The order counts in the comparison.
  const struct {
    const char* m_pLine;
    Errors_t m_Texts;
  } rows[] = {
      {"Perception.ItemInRange()", {"Perception_ItemInRange: error"}},
      {"Perception.ItemInRange('a')", {"Perception_ItemInRange: error"}},
      {"Perception.CharactersEnemyNear(1, 2)", {"Perception_CharactersEnemyNear: error"}},
      {"Perception.CharactersEnemiesNum(1, 2, 'x')", {"Perception_CharactersEnemyNum args error"}},
      {"Perception.CharactersFriendsNear(1)", {"Perception_CharactersFriendsNear: error"}},
      {"Perception.CharactersFriendsStrategyNear()", {"Perception_CharactersFriendsStrategyNear: error"}},
      {"Perception.SelfFriendsStrategyNear(1, 2, 3)", {"Perception_SelfFriendsStrategyNear: error"}},
      {"Perception.CharacterAboveGround(true, 2)", {"Perception_CharacterAboveGround: error"}},
      {"Perception.CharacterVisibility(1, 0.5)",
       {"Perception_CharacterVisibility args error", "Perception_CharacterVisibility error"}},
      {"Perception.OwnVisibility(1, 0.5, 'b')",
       {"Perception_OwnVisibility args error", "Perception_OwnVisibility error"}},
      {"Perception.CharacterSeen()",
       {"Perception_CharacterSeen args error", "Perception_CharacterSeen error"}},
      {"Perception.SelfSeen(1, 2)", {"Perception_SelfSeen args error", "Perception_SelfSeen error"}},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(Run(std::string("result = ") + row.m_pLine), "false") << row.m_pLine;
    EXPECT_EQ(Errors(), row.m_Texts) << row.m_pLine;
  }
  EXPECT_EQ(TermCount(), 0);
  delete m_Record.m_pBehavior;
  m_Record.m_pBehavior = nullptr;
  EXPECT_EQ(Run("result = Perception.SelfSeen(1)"), "false");
  // The argument is right here, so the text about arguments does not come and only the word's own
  // remains.
  EXPECT_EQ(Errors(), (Errors_t{"Perception_SelfSeen error"})) << "the error text alone out of place";
  m_Record.m_pBehavior = new test::RecordingBehavior("watch");
}
