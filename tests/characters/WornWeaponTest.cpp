// WornWeaponTest.cpp -- the worn weapon on a character's body: it rides the home point of its
// class (0 for a bow, else 1), moves to the point a played animation names and back, leaves with
// the equipment, the inventory and a body without the point, and goes out of the world and back
// with the character's attachments.
#include <gtest/gtest.h>

#include <map>

#include "HXWorld/TesselLandObject.h"
#include "HXWorld/TesselWorld.h"
#include "characters/CharacterClasses.h"
#include "core/CurrentWorld.h"
#include "scene/RawAnimation.h"
#include "scene/SceneFrame.h"
#include "scene/TesselMeshClasses.h"
#include "tests/characters/CharacterTestSupport.h"
#include "tools/AnimationFiles.h"

namespace {

constexpr uint32_t kIdle = AnimCode("idle"), kWalk = AnimCode("walk"), kDraw = AnimCode("draw");
constexpr uint32_t kBowClass = 0x800;
constexpr int32_t kWeaponSlot = 1;  // worn in an odd slot

std::map<const SceneObject_c*, uint32_t> g_ClassFlags;

Animation_c* Frames(int frames) {
  RawAnimationData_c* raw = AnimationFilesMakeRaw(AnimationFilesFigureWalk(frames), nullptr);
  Animation_c* animation = raw->CreateAnimation();
  raw->Release();
  return animation;
}

class WornWeaponTest : public chartest::CharacterTest {
 protected:
  void FillMedia() override {
    CharacterTest::FillMedia();
    // A body with three attach points: the left hand (0), the right hand (1) and the back (2).
    MeshSource_t armed = MeshFilesBox(D3DXVECTOR3(0, 0.9f, 0), D3DXVECTOR3(0.3f, 0.9f, 0.2f), "body", "");
    armed.m_Attach = {{1, {-0.35f, 1.0f, 0.0f}, {0, 0, 0}, 1},
                      {1, {0.35f, 1.0f, 0.0f}, {0, 0, 0}, 1},
                      {1, {0.0f, 1.4f, -0.25f}, {0, 0, 0}, 1}};
    const MeshWriteSections_t sections = {{MESH_SECTION_ATTACH}, 1};
    ASSERT_TRUE(MeshFilesWrite(m_sMedia + "/armed.msh", kMeshFileVersion, armed, &sections));
    test::WriteFile(m_sMedia + "/armed.per", chartest::Per("armed.msh", "body_width = 0.8 scale = 1", ""));
  }
  void SetUp() override {
    CharacterTest::SetUp();
    static const char kTable[] =
        "@head;Class;level;StatPoints1;StatPoints99;IgnorePushes\n"
        "villager;INSECT;3;0;0;0\narmed;INSECT;3;0;0;0\n";
    ASSERT_TRUE(RpgCharacterTableLoadMemory(kTable, sizeof(kTable) - 1));
    new TesselObjectClass_LandObject_c(0, &g_SceneObjectClasses);
    new TesselObjectClass_StaticMesh_c(nullptr, 11, &g_SceneObjectClasses);
    m_pWorld = new TesselWorld_c(2, 2);
    SetCurrentTesselWorld(m_pWorld, false);
    g_ClassFlags.clear();
    g_CharacterLinks.m_pfnItemClassFlags = [](SceneObject_c* item) {
      const auto found = g_ClassFlags.find(item);
      return found == g_ClassFlags.end() ? 0u : found->second;
    };
    // The idle and the walk name no point; drawing holds the weapon on the back.
    m_Storage.AddSingle(kIdle, Frames(10), 1, 0, 0, 10, -1, -1, kNoWornWeaponPoint);
    m_Storage.AddSingle(kWalk, Frames(10), 1, 0, 0, 10, -1, -1, kNoWornWeaponPoint);
    m_Storage.AddSingle(kDraw, Frames(10), 1, 0, 0, 10, -1, -1, 2);
    m_Storage.Normalize();
  }
  void TearDown() override {
    for (NPC_c* character : m_Made) character->Release();
    m_Made.clear();
    for (SceneObject_c* item : m_Items) item->Release();
    m_Items.clear();
    SetCurrentTesselWorld(nullptr, false);
    m_pWorld->Release();
    g_ClassFlags.clear();
    CharacterTest::TearDown();
  }

  NPC_Walker_c* Make(const char* pers) {
    auto* walker = dynamic_cast<NPC_Walker_c*>(CreateCharacter(pers, "", 2, 0.0f, false));
    EXPECT_NE(walker, nullptr) << pers;
    if (!walker) return nullptr;
    m_Made.push_back(walker);
    walker->InitAnimations(&m_Storage, 1.0f, 1.0f, 1.0f);
    walker->ScaleTo(1.0f, 0.0);
    walker->SetPosition(D3DXVECTOR4(4, 0, 4, 1));
    walker->OnTransformChanged();
    EXPECT_TRUE(walker->EnterWorld());
    return walker;
  }
  // An item of the class bits, held by the test; the character's inventory takes it from the world.
  SceneStaticMesh_c* Item(uint32_t classFlags) {
    auto* item = new SceneStaticMesh_c(nullptr, nullptr);
    g_ClassFlags[item] = classFlags;
    m_Items.push_back(item);
    return item;
  }
  static int32_t Wear(NPC_c* character, SceneObject_c* item, int32_t slot = kWeaponSlot) {
    const int32_t index = character->AddToInventory(item);
    EXPECT_GE(index, 0);
    character->Equip(index, slot);
    return index;
  }
  // Where the point of the body is in the world.
  static D3DXVECTOR4 PointOf(NPC_c* character, int32_t point) {
    D3DXVECTOR4 at;
    character->SceneStaticMesh_c::GetInstance()->GetAttachPosition(&at, point);
    return at;
  }
  static D3DXVECTOR4 ItemAt(SceneObject_c* item) {
    const D3DXMATRIX& m = item->GetTransform();
    return D3DXVECTOR4(m._41, m._42, m._43, 1.0f);
  }

  TesselWorld_c* m_pWorld = nullptr;
  TesselAnimStorage_c m_Storage;
  std::vector<NPC_c*> m_Made;
  std::vector<SceneObject_c*> m_Items;
};

TEST_F(WornWeaponTest, AWornWeaponRidesItsClassesHomePointAndMovesWithTheAnimationsThatNameAnother) {
  struct Case {
    const char* what;
    uint32_t classFlags;
    int32_t home;
  };
  const Case cases[] = {
      {"a sword", 0x2, 1},
      {"a bow", kBowClass, 0},
      {"a bow with other bits", kBowClass | 0x2, 1},
  };
  for (const Case& c : cases) {
    NPC_Walker_c* walker = Make("armed");
    ASSERT_NE(walker, nullptr);
    SceneStaticMesh_c* weapon = Item(c.classFlags);
    Wear(walker, weapon);
    EXPECT_EQ(walker->EquippedWeapon(), weapon) << c.what;
    EXPECT_EQ(walker->GetWornWeapon(), weapon) << c.what;
    EXPECT_EQ(walker->GetWornWeaponPoint(), c.home) << c.what;
    EXPECT_EQ(walker->GetAttached(c.home), weapon) << c.what;
    EXPECT_TRUE(weapon->IsLinked()) << c.what << ": drawn in the character's world";
    // The test's, the inventory's, the attach slot's and the world's.
    EXPECT_EQ(weapon->GetRefCount(), 4u) << c.what;
    const D3DXVECTOR4 home = PointOf(walker, c.home);
    EXPECT_NEAR(ItemAt(weapon).x, home.x, 1e-4f) << c.what;
    EXPECT_NEAR(ItemAt(weapon).y, home.y, 1e-4f) << c.what;

    // Drawing names the back; the walk names none, which takes it home again.
    ASSERT_TRUE(walker->PlayAnimState(kDraw, 0, 0));
    EXPECT_EQ(walker->GetWornWeaponPoint(), 2) << c.what;
    EXPECT_EQ(walker->GetAttached(c.home), nullptr) << c.what;
    EXPECT_EQ(walker->GetAttached(2), weapon) << c.what;
    EXPECT_NEAR(ItemAt(weapon).z, PointOf(walker, 2).z, 1e-4f) << c.what;
    ASSERT_TRUE(walker->PlayAnimState(kWalk, 0, 0));
    EXPECT_EQ(walker->GetWornWeaponPoint(), c.home) << c.what;
    EXPECT_EQ(weapon->GetRefCount(), 4u) << c.what << ": the move keeps one slot's reference";

    // The character moves: the weapon follows its point.
    walker->SetPosition(D3DXVECTOR4(6, 0, 5, 1));
    walker->OnTransformChanged();
    EXPECT_NEAR(ItemAt(weapon).x, PointOf(walker, c.home).x, 1e-4f) << c.what;
    EXPECT_NEAR(ItemAt(weapon).z, PointOf(walker, c.home).z, 1e-4f) << c.what;
  }
}

TEST_F(WornWeaponTest, TheWeaponLeavesWithItsEquipmentItsInventoryAndABodyWithoutThePoint) {
  NPC_Walker_c* walker = Make("armed");
  ASSERT_NE(walker, nullptr);
  SceneStaticMesh_c* sword = Item(0x2);
  SceneStaticMesh_c* bow = Item(kBowClass);
  const int32_t swordAt = Wear(walker, sword);
  // A second weapon worn after the first leaves the first in its place.
  const int32_t bowAt = Wear(walker, bow, 3);
  EXPECT_EQ(walker->GetWornWeapon(), sword);
  // Taken off, the sword leaves the body and the world, and the bow takes its own home point.
  walker->Unequip(swordAt);
  EXPECT_FALSE(sword->IsLinked());
  EXPECT_EQ(walker->GetAttached(1), nullptr);
  EXPECT_EQ(sword->GetRefCount(), 2u) << "the test's and the inventory's";
  EXPECT_EQ(walker->GetWornWeapon(), bow);
  EXPECT_EQ(walker->GetWornWeaponPoint(), 0);
  // Worn in a slot that is no weapon's, an item rides nowhere.
  walker->Equip(swordAt, 2);
  EXPECT_EQ(walker->GetWornWeapon(), bow);
  EXPECT_FALSE(sword->IsLinked());
  // Dropped while worn, the bow leaves the body and lies in the world at the character's feet.
  EXPECT_TRUE(walker->DropFromInventory(bow, false));
  EXPECT_EQ(walker->GetWornWeapon(), nullptr);
  EXPECT_EQ(walker->GetWornWeaponPoint(), kNoWornWeaponPoint);
  EXPECT_EQ(walker->GetAttached(0), nullptr);
  EXPECT_TRUE(bow->IsLinked());
  EXPECT_EQ(bow->GetRefCount(), 2u) << "the test's and the world's";
  WorldRemoveObject(bow);
  // Taken from the inventory while worn, the sword goes with it.
  walker->Equip(swordAt, kWeaponSlot);
  ASSERT_EQ(walker->GetWornWeapon(), sword);
  walker->RemoveFromInventory(sword, swordAt);
  EXPECT_EQ(walker->GetWornWeapon(), nullptr);
  EXPECT_FALSE(sword->IsLinked());
  EXPECT_EQ(sword->GetRefCount(), 1u);
  (void)bowAt;

  // A body without attach points wears nothing: the weapon stays out of the world.
  NPC_Walker_c* plain = Make("villager");
  ASSERT_NE(plain, nullptr);
  SceneStaticMesh_c* axe = Item(0x8);
  Wear(plain, axe);
  EXPECT_EQ(plain->EquippedWeapon(), axe);
  EXPECT_EQ(plain->GetWornWeapon(), nullptr);
  EXPECT_FALSE(axe->IsLinked());
  ASSERT_TRUE(plain->PlayAnimState(kDraw, 0, 0));
  EXPECT_EQ(plain->GetWornWeapon(), nullptr);
  EXPECT_EQ(axe->GetRefCount(), 2u);
}

TEST_F(WornWeaponTest, HiddenAttachmentsLeaveTheWorldAndComeBackWithTheCharacter) {
  NPC_Walker_c* walker = Make("armed");
  ASSERT_NE(walker, nullptr);
  SceneStaticMesh_c* sword = Item(0x2);
  Wear(walker, sword);
  ASSERT_TRUE(sword->IsLinked());
  walker->HideAttachments(true);
  EXPECT_TRUE(walker->AttachmentsHidden());
  EXPECT_FALSE(sword->IsLinked());
  EXPECT_EQ(walker->GetAttached(1), sword) << "hidden, it keeps its point";
  EXPECT_EQ(sword->GetRefCount(), 3u);
  // A weapon worn while hidden stays out of the world too.
  walker->PlayAnimState(kDraw, 0, 0);
  EXPECT_EQ(walker->GetAttached(2), sword);
  EXPECT_FALSE(sword->IsLinked());
  walker->HideAttachments(false);
  EXPECT_TRUE(sword->IsLinked());
  EXPECT_EQ(sword->GetRefCount(), 4u);
  // Taking the character out of play takes the weapon out; its return brings it back.
  walker->LeaveWorldDugIn();
  EXPECT_FALSE(walker->IsInWorld());
  EXPECT_FALSE(sword->IsLinked());
  walker->ReturnToWorld();
  EXPECT_TRUE(walker->IsInWorld());
  EXPECT_TRUE(sword->IsLinked());
  // Removed from the world for good, it leaves its weapon nowhere behind.
  walker->RemoveFromWorldDeferred();
  EXPECT_FALSE(sword->IsLinked());
  DeferredReleaseFlush();
}

}  // namespace
