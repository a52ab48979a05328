// hxItemTest.cpp -- dropping an item: its flags, the body started for it at 3.5 units a second
// along the drop, the throw's turn, lift and spread, a tiny item's simple body, the placed kinds,
// an unknown kind, and the resting transform it reports when its body settles; an item going into
// an inventory and back, the position it tells the server, a character's throw through its link,
// and the modifier keys.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "characters/CharacterLinks.h"
#include "characters/NPC.h"
#include "core/NamedRandomGenerators.h"
#include "input/InputDeviceKeyboard.h"
#include "input/ModuleInput.h"
#include "net/GameClient.h"
#include "net/GameNetDescriptor.h"
#include "net/GameNetItemMessages.h"
#include "tests/net/handlers/ClientDispatchSupport.h"
#include "objects/hxItem.h"
#include "scene/MeshInstance.h"
#include "tests/HXWorld/MotionWorldFixture.h"

using namespace motiontest;

namespace {

// Drops, throws and stores items in a small motion world and checks the flags, the body and the
// transform that result. The fixture saves the shared random generator's seed around each test,
// because the throw test reseeds it, and BodyOf finds an item's body by walking the world's class
// lists. Several tests clear SCENE_MOTION_SIMULATED and step the bodies before they delete the
// item, so that no body is left aimed at an object that has gone. The later tests stand in for a
// server, a character's drop link and a keyboard, and put back the globals they replace.
class hxItemTest : public MotionWorldTest {
 protected:
  void SetUp() override {
    MotionWorldTest::SetUp();
    m_uSeed = g_RpgRandom.GetSeed();
  }
  void TearDown() override {
    // The seed goes back before the base tear-down, so a test that reseeds does not change the
    // numbers later tests draw.
    g_RpgRandom.SetSeed(m_uSeed);
    MotionWorldTest::TearDown();
  }
  // The body that carries the object, or null.
  SceneMotion_c* BodyOf(SceneObject_c* object) {
    // Each link in the class lists is taken to be a SceneObject_c, which static_cast does not
    // check; dynamic_cast then passes over the objects that are no bodies. The first body aimed at
    // the object is the answer.
    for (QLink_T<0>* head : m_pWorld->m_apClassLists)
      for (QLink_T<0>* link = head; link; link = link->m_pNext) {
        auto* body = dynamic_cast<SceneMotion_c*>(static_cast<SceneObject_c*>(link));
        if (body && body->GetTarget() == object) return body;
      }
    return nullptr;
  }
  uint32_t m_uSeed = 0;
};

// The settle hook's lambda captures nothing, so what it is given reaches the test through these
// two globals.
hxItem_c* g_pReported = nullptr;
D3DXMATRIX g_Reported;

TEST_F(hxItemTest, ADropSetsTheFlagsAndStartsABoxOrASphereAlongTheDirection) {
  for (bool box : {true, false}) {
    SCOPED_TRACE(box ? "box" : "sphere");
    auto* item = new hxItem_c(MeshInstanceCreate("crate.msh", 0));
    // Raised beforehand, so that the check below shows the drop clearing it and not merely finding
    // it clear.
    item->m_uFlags |= SCENE_MOTION_SETTLED;
    D3DXMATRIX place;
    D3DXMatrixRotationY(&place, 0.5f);
    place._41 = 10;
    place._42 = 200;
    place._43 = 12;
    // The direction has length 2, yet the body must leave at kItemDropSpeed: only where the vector
    // points counts, not how long it is.
    SceneMotion_c* body = DropItemObject(item, place, V(0, 0, -2), box);
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(item->IsLinked()) << "placed in the world";
    EXPECT_EQ(item->GetTransform(), place);
    EXPECT_FALSE(item->m_uFlags & SCENE_MOTION_SETTLED);
    EXPECT_TRUE(item->m_uFlags & SCENE_MOTION_SIMULATED);
    EXPECT_EQ(body->GetTarget(), item);
    if (box) {
      auto* motion = dynamic_cast<SceneMotionBox_c*>(body);
      ASSERT_NE(motion, nullptr);
      EXPECT_EQ(motion->Current().velocity, V(0, 0, -kItemDropSpeed));
      EXPECT_EQ(motion->Current().angularMomentum, V(0, 0, 0));
      // The rotation is rebuilt without a translation, because the box body keeps orientation and
      // position apart though both come from the one matrix.
      D3DXMATRIX turn;
      D3DXMatrixRotationY(&turn, 0.5f);
      EXPECT_EQ(motion->Current().orientation, turn) << "the placement's rotation";
      EXPECT_EQ(motion->Current().position, P(10, 200, 12));
    } else {
      auto* motion = dynamic_cast<SceneMotionSphere_c*>(body);
      ASSERT_NE(motion, nullptr);
      EXPECT_EQ(motion->m_vVelocity, V(0, 0, -kItemDropSpeed));
    }
    // Once the flag is clear, a single step does away with the body, as the count of 0 shows. Only
    // then is the item deleted, with nothing aimed at it.
    item->m_uFlags &= ~SCENE_MOTION_SIMULATED;
    StepBodies(0.02);
    EXPECT_EQ(CountBodies(), 0);
    m_pWorld->DeleteObject(item);
  }
}

TEST_F(hxItemTest, AThrowTurnsAndLiftsTheItemAndSendsItOutOverTheDisc) {
  WriteBox("purse.msh", 0.3f, 0.1f, 0.25f);
  const D3DXVECTOR4 at = P(8, kLandY + 0.5f, 8);
  float smallestLean = 1.0f, largestLean = 0.0f;
  float firstYaw = 0.0f;
  bool yawsDiffer = false;
  // One throw says little about a random spread, so 64 are made, with seeds 7919, 15838 and on to
  // 506816, and the least and greatest lean are kept.
  for (uint32_t seed = 1; seed <= 64; ++seed) {
    SCOPED_TRACE(seed);
    g_RpgRandom.SetSeed(seed * 7919u);
    auto* item = new hxItem_c(MeshInstanceCreate("purse.msh", 0));
    // Hidden first, so that the throw has to bring it back into view.
    item->SetHiddenInContainer(true);
    DropItemObject(item, at, ITEM_DROP_THROWN);
    const D3DXMATRIX& t = item->GetTransform();
    EXPECT_FLOAT_EQ(t._41, at.x);
    EXPECT_FLOAT_EQ(t._42, at.y + kItemThrowLift);
    EXPECT_FLOAT_EQ(t._43, at.z);
    EXPECT_NEAR(t._12, 0.0f, 1e-6f) << "a turn about the vertical only";
    // In a turn about Y, _11 is the cosine and _31 the sine, so atan2 gives the angle over the
    // whole circle.
    const float yaw = std::atan2(t._31, t._11);
    if (seed == 1) firstYaw = yaw;
    yawsDiffer = yawsDiffer || std::fabs(yaw - firstYaw) > 0.01f;
    EXPECT_FALSE(item->IsHiddenInContainer());
    EXPECT_TRUE(item->m_uFlags & SCENE_MOTION_SIMULATED);
    auto* body = dynamic_cast<SceneMotionBox_c*>(BodyOf(item));
    ASSERT_NE(body, nullptr) << "a box body for an item of some size";
    const D3DXVECTOR4 v = body->Current().velocity;
    // The speed is the same however far the throw leans; only its direction is random.
    EXPECT_NEAR(std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z), kItemDropSpeed, 1e-4f);
    EXPECT_EQ(body->Current().angularMomentum, V(0, 0, 0));
    // (dx, 2, dz) with dx² + dz² <= 1.5²: the horizontal part at most 0.75 of the upward one.
    const float lean = std::sqrt(v.x * v.x + v.z * v.z) / v.y;
    // Scaling a vector keeps the ratio of its parts, so the bound can be tested on the finished
    // velocity. The 1e-4 takes up rounding.
    EXPECT_LE(lean, kItemThrowRadius / 2.0f + 1e-4f);
    smallestLean = std::min(smallestLean, lean);
    largestLean = std::max(largestLean, lean);
    item->m_uFlags &= ~SCENE_MOTION_SIMULATED;
    StepBodies(0.02);
    m_pWorld->DeleteObject(item);
  }
  EXPECT_TRUE(yawsDiffer);
  // With 2 as the upward part, a lean of 0.3 is a throw 0.6 from the disc's centre and 0.5 one at
  // 1.0. Some throw must fall inside the first and some beyond the second.
  EXPECT_LT(smallestLean, 0.3f) << "the spread covers the disc";
  EXPECT_GT(largestLean, 0.5f);
}

TEST_F(hxItemTest, ATinyItemFallsAsASimpleBodyAndThePlacedKindsStayPut) {
  WriteBox("ring.msh", 0.08f, 0.04f, 0.08f);
  auto* ring = new hxItem_c(MeshInstanceCreate("ring.msh", 0));
  // Holds the premise of the test: above this radius the throw would pick a box body, and the
  // sphere check would fail for the wrong reason.
  ASSERT_LE(ring->GetRadius(), kItemTinyRadius);
  DropItemObject(ring, P(8, kLandY + 0.5f, 8), ITEM_DROP_THROWN);
  EXPECT_NE(dynamic_cast<SceneMotionSphere_c*>(BodyOf(ring)), nullptr);
  ring->m_uFlags &= ~SCENE_MOTION_SIMULATED;
  StepBodies(0.02);
  m_pWorld->DeleteObject(ring);

  for (int32_t kind : {ITEM_DROP_PLACED, ITEM_DROP_AT_REST}) {
    SCOPED_TRACE(kind);
    auto* item = new hxItem_c(MeshInstanceCreate("crate.msh", 0));
    DropItemObject(item, P(4, kLandY + 2.0f, 6), kind);
    // A pure translation to the given point: these kinds add neither the throw's lift nor its
    // turn, and the item hangs 2 above the land because no body moves it.
    EXPECT_EQ(item->GetTransform(), Translation(4, kLandY + 2.0f, 6));
    EXPECT_TRUE(item->IsLinked());
    EXPECT_EQ(BodyOf(item), nullptr);
    EXPECT_FALSE(item->m_uFlags & SCENE_MOTION_SIMULATED);
    m_pWorld->DeleteObject(item);
  }
  EXPECT_FALSE(ItemDropKindKnown(3));
  EXPECT_FALSE(ItemDropKindKnown(-1));
}

TEST_F(hxItemTest, AnUnknownDropKindIsFatal) {
  auto* item = new hxItem_c(MeshInstanceCreate("crate.msh", 0));
  // The death test runs the drop in a child process, so in this one the item never enters the
  // world and is given up with Release, not DeleteObject.
  EXPECT_DEATH(DropItemObject(item, P(4, kLandY, 6), 3), "Unknown drop type");
  item->Release();
}

TEST_F(hxItemTest, ASettledItemReportsItsRestingTransform) {
  g_pfnItemSettled = [](hxItem_c* item, const D3DXMATRIX& transform) {
    g_pReported = item;
    g_Reported = transform;
  };
  WriteBox("purse.msh", 0.3f, 0.1f, 0.25f);
  auto* item = new hxItem_c(MeshInstanceCreate("purse.msh", 0));
  DropItemObject(item, Translation(8, kLandY + 1.0f, 8), V(1, 0, 0), true);
  // At most 900 steps of a thirtieth, 30 seconds, are allowed for coming to rest. Running out of
  // them leaves the item unsettled, which the next check reports.
  for (int frame = 0; frame < 900 && (item->m_uFlags & SCENE_MOTION_SIMULATED); ++frame)
    StepBodies(1.0 / 30.0);
  EXPECT_TRUE(item->m_uFlags & SCENE_MOTION_SETTLED);
  EXPECT_EQ(g_pReported, item);
  EXPECT_EQ(g_Reported, item->GetTransform());
  EXPECT_NEAR(item->GetBox().min.y, kLandY, 0.05f);
  // The hook is global and would go on being called by later tests. The checks above are EXPECTs,
  // so this line is reached even when one fails.
  g_pfnItemSettled = nullptr;
}

}  // namespace

namespace {

TEST_F(hxItemTest, AnItemGoesIntoAnInventoryAndBackAndTellsTheServerWhereItLies) {
  ASSERT_TRUE(test::StartLoggedInClient());
  auto* item = new hxItem_c(MeshInstanceCreate("crate.msh", 0));
  EXPECT_TRUE(item->m_bInWorld);
  EXPECT_FALSE(item->m_bItemHighlight);
  auto* owner = new NPC_c(31, "owner", nullptr);
  // Lying in the world and having an owner exclude each other: put away, the item carries the
  // owner's id 31; put down, it carries -1.
  item->PutIntoInventory(owner);
  EXPECT_FALSE(item->m_bInWorld);
  EXPECT_EQ(item->m_iOwnerId, 31);
  item->PutOnGround();
  EXPECT_TRUE(item->m_bInWorld);
  EXPECT_EQ(item->m_iOwnerId, -1);
  owner->Release();

  item->m_iNetworkId = 77;
  D3DXMATRIX place;
  D3DXMatrixRotationY(&place, 0.25f);
  place._41 = 3.0f;
  place._42 = 4.0f;
  place._43 = 5.0f;
  item->SetTransform(place);
  item->SendPosition();
  uint8_t packet[512];
  // The message id is the second byte and the body starts at the third, so a packet must be longer
  // than 2 bytes to hold anything.
  const int32_t n = g_pNetServer->Receive(0, packet, sizeof(packet));
  ASSERT_GT(n, 2);
  ASSERT_EQ(packet[1], NET_MSG_ITEM_POSITION);
  NetMsgItemPosition_t told = {};
  GameNetBuffer_t buffer = GameNetReadBuffer(0, packet + 2, n - 2);
  ASSERT_TRUE(GameNetGetDescriptor(packet[1])->Read(&told, sizeof(told), &buffer));
  EXPECT_EQ(told.m_iItem, 77);
  EXPECT_EQ(told.m_iValueCount, kItemPositionValues);
  // The values must arrive bit for bit, hence a comparison of the matrix's 64 bytes and no
  // tolerance.
  EXPECT_EQ(std::memcmp(told.m_afValues, &place, sizeof(place)), 0);
  item->Release();
  test::StopLoggedInClient();
}

TEST_F(hxItemTest, ACharacterThrowsWhatItLetsGoOfThroughItsLink) {
  auto* character = new NPC_c(8, "dropper", nullptr);
  character->m_afPosition[0] = 20.0f;
  character->m_afPosition[1] = kLandY;
  character->m_afPosition[2] = 22.0f;
  auto* item = new hxItem_c(MeshInstanceCreate("crate.msh", 0));
  ASSERT_GE(character->AddToInventory(item), 0);
  item->Release();  // the inventory holds it
  // Static, because a lambda without captures can write to a static local but not to an ordinary
  // one.
  static int32_t s_iKind = -1;
  auto* saved = g_CharacterLinks.m_pfnDropItem;
  g_CharacterLinks.m_pfnDropItem = [](SceneObject_c* object, const float* at, int32_t kind) {
    s_iKind = kind;
    // The cast relies on the character handing back the very item added above. The link passes
    // three floats, and w = 1 makes a point of them.
    DropItemObject(static_cast<hxItem_c*>(object), D3DXVECTOR4(at[0], at[1], at[2], 1.0f), kind);
  };
  EXPECT_TRUE(character->DropFromInventory(item, false));
  g_CharacterLinks.m_pfnDropItem = saved;
  EXPECT_EQ(s_iKind, ITEM_DROP_THROWN);
  EXPECT_TRUE(item->IsLinked()) << "on the ground, the world holding it";
  EXPECT_NEAR(item->GetTransform()._42, kLandY + kItemThrowLift, 1e-4f) << "thrown from above the character";
  EXPECT_NE(BodyOf(item), nullptr);
  character->Release();
}

TEST_F(hxItemTest, AnyModifierKeyIsCtrlShiftOrAlt) {
  EXPECT_FALSE(AnyModifierKeyDown()) << "no keyboard";
  InputDeviceKeyboard_c keyboard(nullptr);
  InputDeviceKeyboard_c* saved = g_pKeyboard;
  // The global points at a local from here on, so it must be put back before the test returns.
  g_pKeyboard = &keyboard;
  struct Case_t {
    uint8_t m_bCtrl, m_bShift, m_bAlt;
    bool m_bDown;
  };
  for (const Case_t& c : {Case_t{0, 0, 0, false}, Case_t{1, 0, 0, true}, Case_t{0, 1, 0, true},
                          Case_t{0, 0, 1, true}, Case_t{1, 1, 1, true}}) {
    keyboard.m_bCtrl = c.m_bCtrl;
    keyboard.m_bShift = c.m_bShift;
    keyboard.m_bAlt = c.m_bAlt;
    EXPECT_EQ(AnyModifierKeyDown(), c.m_bDown) << int(c.m_bCtrl) << int(c.m_bShift) << int(c.m_bAlt);
  }
  g_pKeyboard = saved;
}

}  // namespace
