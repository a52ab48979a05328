// ContainerDestroyedTest.cpp -- the client's container messages over a level world: a destroyed
// container lets its idle effects go, takes its number, gives up its collision mesh, shows its
// broken mesh where it stood and the items that lay inside; a second destruction only lets idle
// effects go; a silent destruction frees the id, and messages for it afterwards find nothing.
#include <gtest/gtest.h>

#include <string>

#include "characters/NPC.h"
#include "game/ContainerEffects.h"
#include "game/ObjectIdTables.h"
#include "net/GameNetWorldObjectMessages.h"
#include "net/ModuleGameNet.h"
#include "net/handlers/ClientMessageHandlers.h"
#include "objects/hxContainer.h"
#include "objects/hxItem.h"
#include "scene/MeshInstance.h"
#include "tests/HXWorld/MotionWorldFixture.h"

using namespace motiontest;

namespace {
// An object that counts its end.
template <typename Base_t>
class Counted_c : public Base_t {
 public:
  template <typename... Args>
  Counted_c(int* ended, Args... args) : Base_t(args...), m_pEnded(ended) {}
  ~Counted_c() override { ++*m_pEnded; }
  int* m_pEnded;
};

class IdleEffect_c : public SceneStaticMesh_c {
 public:
  IdleEffect_c(int* ended, MeshInstance_c* instance)
      : SceneStaticMesh_c(instance, g_SceneObjectClasses.GetClass("staticmesh")), m_pEnded(ended) {}
  ~IdleEffect_c() override { ++*m_pEnded; }
  int* m_pEnded;
};

constexpr char kEffects[] =
    "@head;sound\n"
    "barrel;barrel_break\n";

class ContainerDestroyedTest : public MotionWorldTest {
 protected:
  void SetUp() override {
    MotionWorldTest::SetUp();
    ASSERT_TRUE(GetModuleGameNet()->Init());
    ClientRegisterMessageHandlers();
    ResetObjectIdTables();
    ASSERT_TRUE(ContainerEffectsLoadMemory(kEffects, sizeof(kEffects) - 1));
    WriteBox("barrel_broken.msh", 1.6f, 0.4f, 1.6f);
    WriteBox("purse.msh", 0.3f, 0.1f, 0.25f);
    m_pHero = new NPC_c(3, "hero");
    ASSERT_TRUE(ObjectIdRegister(OBJECT_IDS_CHARACTERS, 3, m_pHero));
  }
  void TearDown() override {
    ResetObjectIdTables();
    m_pHero->Release();
    ContainerEffectsFree();
    GetModuleGameNet()->Shutdown();
    MotionWorldTest::TearDown();
  }
  template <typename R>
  static void Dispatch(const R& record) {
    uint8_t packet[12000];
    GameNetBuffer_t buffer = GameNetWriteBuffer(1, packet, sizeof(packet));
    ASSERT_TRUE(GameNetPackMessage(&record, &buffer));
    ASSERT_TRUE(ClientDispatchMessage(packet, buffer.m_iPosition));
  }
  // A barrel filed under the id at (x, 1, z) in the world, with its broken mesh.
  hxContainer_c* AddBarrel(uint32_t id, float x, float z, int* ended) {
    auto* barrel = new Counted_c<hxContainer_c>(ended, MeshInstanceCreate("crate.msh", 0));
    barrel->m_szEffectName = "barrel";
    barrel->SetBroken(MeshInstanceCreate("barrel_broken.msh", 0), nullptr);
    barrel->SetTransform(Translation(x, kLandY, z));
    m_pWorld->AddObject(barrel);
    EXPECT_TRUE(ObjectIdRegister(OBJECT_IDS_CONTAINERS, id, barrel));
    return barrel;
  }
  hxItem_c* AddItem(float x, float z, int32_t owner) {
    auto* item = new hxItem_c(MeshInstanceCreate("purse.msh", 0));
    item->SetTransform(Translation(x, kLandY, z));
    item->m_iOwnerId = owner;
    item->SetHiddenInContainer(true);
    m_pWorld->AddObject(item);
    return item;
  }
  IdleEffect_c* AddIdleEffect(hxContainer_c* container, int* ended) {
    auto* effect = new IdleEffect_c(ended, MeshInstanceCreate("purse.msh", 0));
    effect->SetTransform(Translation(8, kLandY + 2, 8));
    m_pWorld->AddObject(effect);
    container->AddIdleEffect(effect);
    return effect;
  }

  NPC_c* m_pHero = nullptr;
};

TEST_F(ContainerDestroyedTest, ADestroyedContainerShowsItsBrokenMeshAndTheGroundItemsInside) {
  int barrelEnded = 0;
  int effectsEnded = 0;
  hxContainer_c* barrel = AddBarrel(12, 8, 8, &barrelEnded);
  const CollisionSoup_t soup = CollisionSoupBox(D3DXVECTOR3(-0.5f, 0, -0.5f), D3DXVECTOR3(0.5f, 1, 0.5f));
  const std::string path = m_sMedia + "/barrel.cms";
  ASSERT_TRUE(CollisionMeshWrite(path, CollisionMeshBuild(kColMeshVersion, {{0, soup}})));
  ASSERT_TRUE(FileRegister(path.c_str()));
  barrel->SetCollisionMesh("barrel.cms", false);
  ASSERT_NE(barrel->GetCollisionMesh(), nullptr);
  MeshInstance_c* broken = barrel->GetBrokenInstance();
  AddIdleEffect(barrel, &effectsEnded);
  AddIdleEffect(barrel, &effectsEnded);
  hxItem_c* inside = AddItem(8.1f, 8.1f, -1);
  hxItem_c* carried = AddItem(8.0f, 7.9f, 3);
  hxItem_c* far = AddItem(20.0f, 20.0f, -1);

  Dispatch(NetMsgContainerDestroyed_t{NET_MSG_CONTAINER_DESTROYED, 12, 3});
  EXPECT_EQ(effectsEnded, 2) << "the idle effects deleted and released";
  EXPECT_EQ(barrel->GetIdleEffectCount(), 0);
  EXPECT_TRUE(barrel->m_bDestroyed);
  EXPECT_EQ(barrel->m_iDestructionNumber, 1);
  EXPECT_EQ(m_pHero->m_iContainersBroken, 1);
  EXPECT_EQ(barrel->GetCollisionMesh(), nullptr);
  EXPECT_EQ(barrel->m_iFootprintUpdates, 1);
  EXPECT_EQ(barrel->GetInstance(), broken);
  EXPECT_EQ(barrel->GetBrokenInstance(), nullptr) << "the broken mesh moved, held once";
  EXPECT_NEAR(barrel->GetBox().min.x, 8.0f - 0.8f, 1e-4f) << "the broken mesh where the barrel stood";
  EXPECT_NEAR(barrel->GetBox().max.y, kLandY + 0.4f, 1e-4f);
  EXPECT_FALSE(inside->IsHiddenInContainer());
  EXPECT_FALSE(inside->m_uFlags & SCENE_OBJECT_HIDDEN);
  EXPECT_TRUE(carried->IsHiddenInContainer()) << "a character's item stays hidden";
  EXPECT_TRUE(far->IsHiddenInContainer());

  // Again: only new idle effects go; no number, no destroyer, no mesh change.
  AddIdleEffect(barrel, &effectsEnded);
  Dispatch(NetMsgContainerDestroyed_t{NET_MSG_CONTAINER_DESTROYED, 12, 3});
  EXPECT_EQ(effectsEnded, 3);
  EXPECT_EQ(barrel->m_iDestructionNumber, 1);
  EXPECT_EQ(m_pHero->m_iContainersBroken, 1);
  EXPECT_EQ(barrel->GetInstance(), broken);
  EXPECT_EQ(barrel->m_iFootprintUpdates, 1);

  // The next container takes the next number; one without a broken mesh keeps its own.
  int crateEnded = 0;
  hxContainer_c* crate = AddBarrel(13, 20, 8, &crateEnded);
  crate->SetBroken(nullptr, nullptr);
  MeshInstance_c* whole = crate->GetInstance();
  Dispatch(NetMsgContainerDestroyed_t{NET_MSG_CONTAINER_DESTROYED, 13, -1});
  EXPECT_EQ(crate->m_iDestructionNumber, 2);
  EXPECT_EQ(crate->GetInstance(), whole);
  EXPECT_EQ(m_pHero->m_iContainersBroken, 1);
  EXPECT_EQ(barrelEnded + crateEnded, 0);
}

TEST_F(ContainerDestroyedTest, ASilentDestructionFreesTheIdAndLaterMessagesFindNothing) {
  int ended = 0;
  int effectsEnded = 0;
  hxContainer_c* barrel = AddBarrel(12, 8, 8, &ended);
  AddIdleEffect(barrel, &effectsEnded);
  Dispatch(NetMsgContainerDestroyed_t{NET_MSG_CONTAINER_DESTROYED, 12, 3});
  Dispatch(NetMsgContainerDestroySilent_t{NET_MSG_CONTAINER_DESTROY_SILENT, 12});
  EXPECT_EQ(ended, 1) << "deleted from the world, which held the last reference";
  EXPECT_EQ(ObjectIdFind(OBJECT_IDS_CONTAINERS, 12), nullptr);
  EXPECT_EQ(ObjectIdCount(OBJECT_IDS_CONTAINERS), 0);
  Dispatch(NetMsgContainerDestroyed_t{NET_MSG_CONTAINER_DESTROYED, 12, 3});
  Dispatch(NetMsgContainerDestroySilent_t{NET_MSG_CONTAINER_DESTROY_SILENT, 12});
  Dispatch(NetMsgContainerDestroyed_t{NET_MSG_CONTAINER_DESTROYED, -1, 3});
  EXPECT_EQ(m_pHero->m_iContainersBroken, 1);
  // Silently at once, never broken.
  hxContainer_c* crate = AddBarrel(14, 20, 20, &ended);
  AddIdleEffect(crate, &effectsEnded);
  Dispatch(NetMsgContainerDestroySilent_t{NET_MSG_CONTAINER_DESTROY_SILENT, 14});
  EXPECT_EQ(ended, 2);
  EXPECT_EQ(effectsEnded, 1) << "the world keeps the idle effect the crate let go of";
  EXPECT_EQ(ObjectIdFind(OBJECT_IDS_CONTAINERS, 14), nullptr);
}
}  // namespace
