// ContainerDestroyedTest.cpp -- the client's container messages over a level world: a destroyed
// container lets its idle effects go, takes its number, gives up its collision mesh, shows its
// broken mesh where it stood and the items that lay inside; a second destruction only lets idle
// effects go; a break ends the container's boss effect and plays its broken animation once from
// its start; a silent destruction frees the id, and messages for it afterwards find nothing; a
// container destroyed while its breaking sound plays leaves the sound to end alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "HXParticles/SceneFx.h"
#include "HXParticles/SceneFxClasses.h"
#include "HXParticles/SceneFxTemplate.h"
#include "characters/NPC.h"
#include "core/CurrentWorld.h"
#include "core/ConsoleCommand.h"
#include "core/CallbackLists.h"
#include "objects/ContainerEffects.h"
#include "characters/ObjectIdTables.h"
#include "net/GameNetWorldObjectMessages.h"
#include "net/ModuleGameNet.h"
#include "net/handlers/ClientMessageHandlers.h"
#include "objects/hxContainer.h"
#include "objects/hxItem.h"
#include "platform/sound/FSoundControl.h"
#include "scene/MeshInstance.h"
#include "scene/SceneSound.h"
#include "sound/ModuleFMSound.h"
#include "sound/SoundMixer.h"
#include "tests/HXWorld/MotionWorldFixture.h"
#include "tests/scene/MeshObjectFixture.h"
#include "tests/sound/SoundTestSupport.h"
#include "tests/net/handlers/ClientDispatchSupport.h"

using namespace motiontest;

namespace {
// An object that counts its end.
template <typename Base_t>
class Counted_c : public Base_t {
 public:
  // The arguments are taken by value and handed straight to the base constructor, so the wrapper
  // fits a class with any constructor parameters. The count goes up in the destructor, not at a
  // Release, and so tells a real deletion from a dropped reference.
  template <typename... Args>
  Counted_c(int* ended, Args... args) : Base_t(args...), m_pEnded(ended) {}
  ~Counted_c() override { ++*m_pEnded; }
  int* m_pEnded;
};

// A static mesh object that counts its deletion. Its scene class is looked up by name at
// construction, so "staticmesh" has to be in g_SceneObjectClasses before one is made.
class IdleEffect_c : public SceneStaticMesh_c {
 public:
  IdleEffect_c(int* ended, MeshInstance_c* instance)
      : SceneStaticMesh_c(instance, g_SceneObjectClasses.GetClass("staticmesh")), m_pEnded(ended) {}
  ~IdleEffect_c() override { ++*m_pEnded; }
  int* m_pEnded;
};

// The barrel row leaves its effect name empty and names only a sound, so a barrel's break in these
// tests spawns no scene effect from the table.
constexpr char kEffects[] =
    "@head;GameEffectName;SoundTechName\n"
    "barrel;;barrel_break\n";

// Gives each test a level world with one character, the client's handlers registered and the
// container effects loaded. Tests send message records through Dispatch and then read the state of
// the containers directly.
class ContainerDestroyedTest : public MotionWorldTest {
 protected:
  void SetUp() override {
    MotionWorldTest::SetUp();
    ASSERT_TRUE(GetModuleGameNet()->Init());
    ClientRegisterMessageHandlers();
    ResetObjectIdTables();
    // The break counter is a global that outlives a test. From zero, the first container broken
    // gets order 1, which the tests compare against.
    g_iContainerBreakCounter = 0;
    // The size leaves out the literal's terminating zero, so the loader sees the text alone.
    ASSERT_TRUE(ContainerEffectsLoadMemory(kEffects, sizeof(kEffects) - 1));
    // The broken mesh is 1.6 wide and 0.4 high. A barrel at x = 8 then reaches from 7.2 to 8.8
    // once broken, and its top lies 0.4 above the land.
    WriteBox("barrel_broken.msh", 1.6f, 0.4f, 1.6f);
    WriteBox("purse.msh", 0.3f, 0.1f, 0.25f);
    // Id 3 is the destroyer and the item owner that the tests name. The fixture keeps the
    // reference from new and gives it back in TearDown.
    m_pHero = new NPC_c(3, "hero");
    ASSERT_TRUE(ObjectIdRegister(OBJECT_IDS_CHARACTERS, 3, m_pHero));
  }
  void TearDown() override {
    // The tables are emptied before the hero is released, so id 3 no longer leads to him when his
    // reference goes.
    ResetObjectIdTables();
    g_iContainerBreakCounter = 0;
    m_pHero->Release();
    ContainerEffectsFree();
    GetModuleGameNet()->Shutdown();
    MotionWorldTest::TearDown();
    // The effects' pools go once the world has deleted its effects.
    if (m_bEffects) SceneFxShutdown();
  }
  // The scene effects' classes and start; the templates come from the description lines.
  void StartEffects(std::initializer_list<const char*> lines) {
    // ContainerDestroyedSoundTest gives the number 23 to its sound class, so a test there that
    // called this function would use the number twice.
    new hxObjectClass_SceneFxTemplate_c(23, &g_SceneObjectClasses);
    new hxObjectClass_SceneFxMesh_c(24, &g_SceneObjectClasses);
    SceneFxInit();
    m_bEffects = true;
    // The lines run in the order given, and that order matters: fx_slot names no template and
    // applies to the one begun by the fx_new before it.
    for (const char* line : lines) {
      EXPECT_TRUE(ConsoleExecuteLine(line)) << line;
    }
  }
  template <typename R>
  static void Dispatch(const R& record) {
    // A failing ASSERT leaves only this helper, not the test that called it, so the test's later
    // checks still run.
    ASSERT_TRUE(test::DispatchToClient(&record));
  }
  // A barrel filed under the id at (x, 1, z) in the world, with its broken mesh.
  hxContainer_c* AddBarrel(uint32_t id, float x, float z, int* ended) {
    // The returned pointer is borrowed. Once the barrel is added, the world holds the last
    // reference, so a test that reads a container after its removal has to take a reference first.
    auto* barrel = new Counted_c<hxContainer_c>(ended, MeshInstanceCreate("crate.msh", 0));
    // The name is the key to the effects table: it matches the "barrel" row and so gives the
    // container its breaking sound.
    barrel->SetName("barrel");
    // There is no animation beside the broken mesh, so a break of this barrel is over at its next
    // update.
    barrel->SetBroken(MeshInstanceCreate("barrel_broken.msh", 0), nullptr);
    barrel->SetTransform(Translation(x, kLandY, z));
    m_pWorld->AddObject(barrel);
    EXPECT_TRUE(ObjectIdRegister(OBJECT_IDS_CONTAINERS, id, barrel));
    return barrel;
  }
  // Adds an item already hidden as if it lay in a container. An owner of -1 means that no
  // character carries it, which decides whether a break nearby shows it.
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
    // The place is fixed and does not follow the container, so the effect of a crate at (20, 20)
    // still stands at (8, 8).
    effect->SetTransform(Translation(8, kLandY + 2, 8));
    m_pWorld->AddObject(effect);
    container->AddIdleEffect(effect);
    return effect;
  }

  NPC_c* m_pHero = nullptr;
  // Set only by StartEffects, so that TearDown shuts the scene effects down just for the tests
  // that started them.
  bool m_bEffects = false;
};

// One barrel is destroyed twice and then a second container once, so the checks separate what
// happens at the first break from what happens at each message.
TEST_F(ContainerDestroyedTest, ADestroyedContainerShowsItsBrokenMeshAndTheGroundItemsInside) {
  int barrelEnded = 0;
  int effectsEnded = 0;
  hxContainer_c* barrel = AddBarrel(12, 8, 8, &barrelEnded);
  const CollisionSoup_t soup = CollisionSoupBox(D3DXVECTOR3(-0.5f, 0, -0.5f), D3DXVECTOR3(0.5f, 1, 0.5f));
  // The collision mesh is set by its bare file name, so the file has to be written and registered
  // before SetCollisionMesh can find it.
  const std::string path = m_sMedia + "/barrel.cms";
  ASSERT_TRUE(CollisionMeshWrite(path, CollisionMeshBuild(kColMeshVersion, {{0, soup}})));
  ASSERT_TRUE(FileRegister(path.c_str()));
  barrel->SetCollisionMesh("barrel.cms", false);
  ASSERT_NE(barrel->GetCollisionMesh(), nullptr);
  // Taken before the break, because afterwards GetBrokenInstance returns null and the same
  // instance is expected from GetInstance.
  MeshInstance_c* broken = barrel->GetBrokenInstance();
  AddIdleEffect(barrel, &effectsEnded);
  AddIdleEffect(barrel, &effectsEnded);
  // The first two items both lie about 0.1 from the barrel's centre and differ in owner, -1
  // against 3. The third has no owner but lies far away. Each hidden item therefore fails just one
  // of the two conditions.
  hxItem_c* inside = AddItem(8.1f, 8.1f, -1);
  hxItem_c* carried = AddItem(8.0f, 7.9f, 3);
  hxItem_c* far = AddItem(20.0f, 20.0f, -1);

  Dispatch(NetMsgContainerDestroyed_t{NET_MSG_CONTAINER_DESTROYED, 12, 3});
  EXPECT_EQ(effectsEnded, 2) << "the idle effects deleted and released";
  EXPECT_EQ(barrel->GetIdleEffectCount(), 0);
  EXPECT_EQ(barrel->m_iState, CONTAINER_BREAKING);
  EXPECT_EQ(barrel->m_iBreakOrder, 1);
  EXPECT_EQ(m_pHero->m_iContainersBroken, 1);
  EXPECT_EQ(barrel->GetCollisionMesh(), nullptr);
  EXPECT_EQ(barrel->m_iFootprintUpdates, 1);
  EXPECT_EQ(barrel->GetInstance(), broken);
  EXPECT_EQ(barrel->GetBrokenInstance(), nullptr) << "the broken mesh moved, held once";
  EXPECT_NEAR(barrel->GetBox().min.x, 8.0f - 0.8f, 1e-4f) << "the broken mesh where the barrel stood";
  EXPECT_NEAR(barrel->GetBox().max.y, kLandY + 0.4f, 1e-4f);
  EXPECT_FALSE(inside->IsHiddenInContainer());
  // The item's own mark and the scene object's hidden flag are separate, and both have to clear
  // for the item to be drawn.
  EXPECT_FALSE(inside->m_uFlags & SCENE_OBJECT_HIDDEN);
  EXPECT_TRUE(carried->IsHiddenInContainer()) << "a character's item stays hidden";
  EXPECT_TRUE(far->IsHiddenInContainer());

  // Again: only new idle effects go; no number, no destroyer, no mesh change.
  AddIdleEffect(barrel, &effectsEnded);
  // The barrel is already breaking, so this message must not reach the counters: the order stays 1
  // and the hero's count stays 1, while the effect count goes from 2 to 3.
  Dispatch(NetMsgContainerDestroyed_t{NET_MSG_CONTAINER_DESTROYED, 12, 3});
  EXPECT_EQ(effectsEnded, 3);
  EXPECT_EQ(barrel->m_iBreakOrder, 1);
  EXPECT_EQ(m_pHero->m_iContainersBroken, 1);
  EXPECT_EQ(barrel->GetInstance(), broken);
  EXPECT_EQ(barrel->m_iFootprintUpdates, 1);

  // The next container takes the next number; one without a broken mesh keeps its own.
  int crateEnded = 0;
  hxContainer_c* crate = AddBarrel(13, 20, 8, &crateEnded);
  crate->SetBroken(nullptr, nullptr);
  MeshInstance_c* whole = crate->GetInstance();
  // A destroyer of -1 credits no character, which is why the hero's count stays at 1 although the
  // break order goes on to 2.
  Dispatch(NetMsgContainerDestroyed_t{NET_MSG_CONTAINER_DESTROYED, 13, -1});
  EXPECT_EQ(crate->m_iBreakOrder, 2);
  EXPECT_EQ(crate->GetInstance(), whole);
  EXPECT_EQ(m_pHero->m_iContainersBroken, 1);
  // A break alone deletes no container: both remain in the world in their broken state.
  EXPECT_EQ(barrelEnded + crateEnded, 0);
}

TEST_F(ContainerDestroyedTest, ASilentDestructionFreesTheIdAndLaterMessagesFindNothing) {
  int ended = 0;
  int effectsEnded = 0;
  hxContainer_c* barrel = AddBarrel(12, 8, 8, &ended);
  AddIdleEffect(barrel, &effectsEnded);
  // Breaking the barrel first deletes its idle effect and credits the hero, so the silent message
  // that follows meets a container already broken.
  Dispatch(NetMsgContainerDestroyed_t{NET_MSG_CONTAINER_DESTROYED, 12, 3});
  Dispatch(NetMsgContainerDestroySilent_t{NET_MSG_CONTAINER_DESTROY_SILENT, 12});
  EXPECT_EQ(ended, 1) << "deleted from the world, which held the last reference";
  EXPECT_EQ(ObjectIdFind(OBJECT_IDS_CONTAINERS, 12), nullptr);
  EXPECT_EQ(ObjectIdCount(OBJECT_IDS_CONTAINERS), 0);
  Dispatch(NetMsgContainerDestroyed_t{NET_MSG_CONTAINER_DESTROYED, 12, 3});
  Dispatch(NetMsgContainerDestroySilent_t{NET_MSG_CONTAINER_DESTROY_SILENT, 12});
  // An id of -1 is looked up like a freed one and finds no container, so the hero's count still
  // shows the first break alone.
  Dispatch(NetMsgContainerDestroyed_t{NET_MSG_CONTAINER_DESTROYED, -1, 3});
  EXPECT_EQ(m_pHero->m_iContainersBroken, 1);
  // Silently at once, never broken.
  hxContainer_c* crate = AddBarrel(14, 20, 20, &ended);
  AddIdleEffect(crate, &effectsEnded);
  // Unlike a break, a silent destruction does not delete the idle effects. The counter stays at
  // the 1 left by the barrel, while the container count, shared by both, reaches 2.
  Dispatch(NetMsgContainerDestroySilent_t{NET_MSG_CONTAINER_DESTROY_SILENT, 14});
  EXPECT_EQ(ended, 2);
  EXPECT_EQ(effectsEnded, 1) << "the world keeps the idle effect the crate let go of";
  EXPECT_EQ(ObjectIdFind(OBJECT_IDS_CONTAINERS, 14), nullptr);
}

TEST_F(ContainerDestroyedTest, ABreakEndsTheBossEffectAndPlaysTheBrokenAnimationOnceFromItsStart) {
  // The slot line stands between the two templates, so boss_glow goes to the slot BOSS_CONTAINER
  // and sparks does not.
  StartEffects({"fx_new boss_glow", "fx_slot \"BOSS_CONTAINER\"", "fx_new sparks"});
  int ended = 0;
  hxContainer_c* chest = AddBarrel(12, 8, 8, &ended);
  int animationsEnded = 0;
  // The animation is built for the bone count of the broken mesh, since that is the mesh it will
  // move.
  auto* animation =
      new test::CountingAnimation_c(chest->GetBrokenInstance()->GetBoneCount(), &animationsEnded);
  // Looping at frame 6 is the opposite of what the break should leave, so the checks for play once
  // and frame 0 cannot pass by default.
  animation->SetPlaybackMode(ANIM_PLAY_LOOP);
  animation->SetFrame(6.0f);
  chest->SetBroken(chest->GetBrokenInstance(), animation);
  SceneFx_c* boss = SceneFxNewAttached("boss_glow", chest, 0.0, nullptr, 0);
  SceneFx_c* sparks = SceneFxNewAttached("sparks", chest, 0.0, nullptr, 0);
  ASSERT_NE(boss, nullptr);
  ASSERT_NE(sparks, nullptr);
  // These references keep both effects readable after the break, when the boss effect has left the
  // scene. They are given back at the end of the test.
  boss->AddRef();
  sparks->AddRef();
  const int32_t slot = FxSlotGetIndex("BOSS_CONTAINER", true);
  ASSERT_GT(slot, 0);
  ASSERT_EQ(chest->m_apEffectSlots[slot], boss);

  Dispatch(NetMsgContainerDestroyed_t{NET_MSG_CONTAINER_DESTROYED, 12, 3});
  EXPECT_TRUE(boss->m_uFlags & SCENE_OBJECT_REMOVED) << "the boss effect left the scene";
  EXPECT_EQ(chest->m_apEffectSlots[slot], nullptr);
  EXPECT_FALSE(sparks->m_uFlags & SCENE_OBJECT_REMOVED) << "an effect of another slot stays";
  EXPECT_EQ(chest->GetAnimation(), animation) << "the broken mesh plays the animation";
  EXPECT_EQ(animation->GetPlaybackMode(), static_cast<uint32_t>(ANIM_PLAY_ONCE));
  EXPECT_EQ(animation->GetFrame(), 0.0f);
  // The rate is the container's own m_fAnimFps, which is 30 unless it is changed.
  EXPECT_FLOAT_EQ(animation->GetFPS(), 30.0f);
  EXPECT_EQ(animationsEnded, 0);

  // Without a boss effect the break goes on as before.
  hxContainer_c* crate = AddBarrel(13, 20, 8, &ended);
  Dispatch(NetMsgContainerDestroyed_t{NET_MSG_CONTAINER_DESTROYED, 13, 3});
  EXPECT_EQ(crate->m_iState, CONTAINER_BREAKING);
  EXPECT_EQ(m_pHero->m_iContainersBroken, 2);
  boss->Release();
  sparks->Release();
}

// The containers' own life: made from their files, their effect, their breaking animation, the
// debris' wait for sixteen later breaks, the fade and the deletion.
class ContainerLifeTest : public ContainerDestroyedTest {
 protected:
  void SetUp() override {
    ContainerDestroyedTest::SetUp();
    // The listener is added after the base setup, and the clear that follows leaves each test an
    // empty list.
    g_WarningCallbacks.Add(OnWarning);
    Warnings().clear();
  }
  void TearDown() override {
    // The callback goes before the list is cleared and the base shuts down, so warnings from that
    // shutdown are not collected.
    g_WarningCallbacks.Unregister(OnWarning);
    Warnings().clear();
    ContainerDestroyedTest::TearDown();
  }
  // The callback is a plain function without a fixture pointer, so the list is static. It outlives
  // a test, and for that reason SetUp and TearDown both clear it.
  static std::vector<std::string>& Warnings() {
    static std::vector<std::string> warnings;
    return warnings;
  }
  static void OnWarning(const char* text) { Warnings().push_back(text); }
  // The scene effects in the world that have not ended.
  int LiveEffects() const {
    int count = 0;
    // StartEffects has to run first: it makes the effects' classes, and the index of the class
    // found here picks the world's list to walk.
    const SceneObjectClass_c* effects = g_SceneObjectClasses.GetClass("hx_scenefx");
    for (QLink_T<0>* link = m_pWorld->m_apClassLists[effects->m_iIndex]; link; link = link->m_pNext)
      if (!(SceneObjectFromClassLink(link)->m_uFlags & SCENE_OBJECT_REMOVED)) ++count;
    return count;
  }
  // The warnings that start with the text.
  static int WarningsStartingWith(const char* text) {
    // Searching backwards from position 0 can match only at the very start of the line, so rfind
    // serves as a prefix test.
    return static_cast<int>(std::count_if(Warnings().begin(), Warnings().end(),
                                          [&](const std::string& line) { return line.rfind(text, 0) == 0; }));
  }
};

TEST_F(ContainerLifeTest, ASpawnTakesItsFilesByBareNameAndAFailureKeepsNothing) {
  struct Case_t {
    const char* what;
    std::vector<std::string> files;  // written before the spawn
    bool made;
    const char* warning;  // the start of the one warning
  };
  // The rows build on one another. Files written for one row stay for the next, so the first has
  // to run with no chest file at all and each later one goes one step further into the spawn.
  const Case_t cases[] = {
      {"no intact mesh", {}, false, "Can't spawn container in cause of static mesh \"chest.hxs\""},
      {"no broken mesh",
       {"chest.hxs"},
       false,
       "Can't spawn container in cause of anim mesh \"chest_crack.hxa\""},
      {"no animation",
       {"chest.hxs", "chest_crack.hxa"},
       true,
       "Can't spawn animation instance for container"},
  };
  for (const Case_t& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::string& file : c.files) WriteBox(file, 1.0f, 1.0f, 1.0f);
    Warnings().clear();
    // The count before the spawn is the baseline. In the second row the intact mesh has already
    // loaded when the broken one fails, and the count shows that it was let go again.
    const int live = MeshInstanceGetLiveCount();
    // The folder and the extension are dropped: "models/chest.msh" becomes "chest", which leads to
    // "chest.hxs" and "chest_crack.hxa".
    hxContainer_c* chest = hxContainer::Spawn("models/chest.msh", false);
    EXPECT_EQ(chest != nullptr, c.made);
    EXPECT_EQ(WarningsStartingWith(c.warning), 1);
    if (!chest) {
      EXPECT_EQ(MeshInstanceGetLiveCount(), live) << "no instance kept";
      continue;
    }
    EXPECT_STREQ(chest->GetName(), "chest");
    EXPECT_NE(chest->GetBrokenInstance(), nullptr);
    EXPECT_EQ(chest->GetCollisionMesh(), nullptr) << "no collision file";
    EXPECT_EQ(chest->m_iState, CONTAINER_INTACT);
    EXPECT_EQ(chest->m_fAnimFps, 30.0f);
    EXPECT_EQ(chest->m_dFadeTime, 5.0);
    EXPECT_EQ(chest->m_dStayTime, 10.0);
    EXPECT_EQ(chest->m_dEffectDelay, 0.1);
    // A spawned container is in no world yet, so the caller owns it and this Release deletes it
    // with its meshes.
    chest->Release();
    EXPECT_EQ(MeshInstanceGetLiveCount(), live);
  }
  // With its collision file the collision mesh is taken; a row's sound is the container's own.
  const CollisionSoup_t soup = CollisionSoupBox(D3DXVECTOR3(-0.5f, 0, -0.5f), D3DXVECTOR3(0.5f, 1, 0.5f));
  // The spawn puts "collision_" before the bare name to find this file. It is optional: the chest
  // above was made without one.
  const std::string path = m_sMedia + "/collision_barrel.cms";
  ASSERT_TRUE(CollisionMeshWrite(path, CollisionMeshBuild(kColMeshVersion, {{0, soup}})));
  ASSERT_TRUE(FileRegister(path.c_str()));
  WriteBox("barrel.hxs", 1.0f, 1.0f, 1.0f);
  WriteBox("barrel_crack.hxa", 1.0f, 0.3f, 1.0f);
  hxContainer_c* barrel = hxContainer::Spawn("barrel", false);
  ASSERT_NE(barrel, nullptr);
  EXPECT_NE(barrel->GetCollisionMesh(), nullptr);
  EXPECT_STREQ(barrel->GetSoundName(), "barrel_break");
  ContainerEffectsFree();
  EXPECT_STREQ(barrel->GetSoundName(), "barrel_break") << "kept over the table's reload";
  barrel->Release();
}

// A container's debris may fade once sixteen later breaks have been counted, that is when the
// global counter is at least 16 past its own break order.
TEST_F(ContainerLifeTest, DebrisWaitsForSixteenLaterBreaksThenFadesAndGoes) {
  int ended = 0;
  std::vector<hxContainer_c*> crates;
  // Seventeen crates get the ids 40 to 56, so that one break can be held back until the other
  // sixteen are done.
  for (int i = 0; i < 17; ++i)
    crates.push_back(AddBarrel(40 + static_cast<uint32_t>(i), 4.0f + i, 8, &ended));
  // Only the first crate gets its own times, 2 s to fade and 7.5 s to stay, which the checks below
  // follow.
  crates[0]->SetFadeTime(2.0);
  crates[0]->SetStayTime(7.5);
  for (int i = 0; i < 16; ++i) {
    Dispatch(NetMsgContainerDestroyed_t{NET_MSG_CONTAINER_DESTROYED, 40 + i, -1});
    EXPECT_EQ(crates[static_cast<size_t>(i)]->m_iBreakOrder, i + 1);
  }
  // Without an animation a break is over at the next update.
  crates[0]->Update(0.05);
  EXPECT_EQ(crates[0]->m_iState, CONTAINER_DEBRIS);
  EXPECT_EQ(crates[0]->m_dStayLeft, 7.5);
  // 100 s is far more than the 7.5 s stay, yet the debris remains: the counter is at 16 and this
  // crate's order is 1, so only 15 breaks came later.
  crates[0]->Update(100.0);
  EXPECT_EQ(crates[0]->m_iState, CONTAINER_DEBRIS) << "fifteen later breaks keep it";

  // Id 56 takes order 17, and 17 - 1 = 16 later breaks now let the first crate go.
  Dispatch(NetMsgContainerDestroyed_t{NET_MSG_CONTAINER_DESTROYED, 56, -1});
  for (hxContainer_c* crate : crates) crate->Update(0.05);
  EXPECT_EQ(crates[0]->m_iState, CONTAINER_FADING) << "the seventeenth break starts the first one's fade";
  // The last update was only 0.05 s long, so the fade began without a new wait of 7.5 s.
  EXPECT_EQ(crates[0]->m_dStayLeft, 0.0);
  // The second crate has order 2, and 17 - 2 = 15 still holds it back.
  for (size_t i = 1; i < crates.size(); ++i) EXPECT_NE(crates[i]->m_iState, CONTAINER_FADING) << i;

  // One second of a 2 s fade leaves an opacity of 0.5, and the next second ends it.
  crates[0]->Update(1.0);
  EXPECT_EQ(crates[0]->m_iState, CONTAINER_FADING);
  EXPECT_NEAR(crates[0]->m_fOpacity, 0.5f, 1e-5f);
  crates[0]->Update(1.0);
  EXPECT_EQ(crates[0]->m_iState, CONTAINER_GONE);
  // Reaching the gone state does not delete the crate. That happens in the following update, so
  // the state can still be read here.
  EXPECT_EQ(ended, 0);
  // The next update removes the crate from its world, and without this reference its flags could
  // not be read afterwards.
  crates[0]->AddRef();
  crates[0]->Update(0.05);
  EXPECT_TRUE(crates[0]->m_uFlags & SCENE_OBJECT_REMOVED) << "deleted from its world";
  crates[0]->Release();
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(ObjectIdFind(OBJECT_IDS_CONTAINERS, 40), nullptr) << "it left the container table";
}

TEST_F(ContainerLifeTest, TheEffectSpawnsOnceAfterItsDelayOrForTheIntactContainersLifetime) {
  StartEffects({"fx_new sparks", "fx_new smoke"});
  struct Case_t {
    const char* what;
    const char* row;     // the container's "container_effects.csv" name
    const char* effect;  // its own effect name, null for the row's
    bool lifetime;
    int beforeBreak;  // effects after the intact container's updates
    int atBreak;      // right after the break
    int afterDelay;   // after updates past the delay
  };
  const Case_t cases[] = {
      {"the row's effect after 0.1 s", "chest", nullptr, false, 0, 0, 1},
      {"its own effect", "nothing", "smoke", false, 0, 0, 1},
      {"no effect and no row", "nothing", nullptr, false, 0, 0, 0},
      {"the lifetime effect", "chest", nullptr, true, 1, 0, 0},
  };
  // The chest row names an effect and no sound. "nothing" has no row here, so a container of that
  // name gets an effect only from its own effect name.
  constexpr char kRows[] = "@head;GameEffectName;SoundTechName\nchest;sparks;\n";
  ASSERT_TRUE(ContainerEffectsLoadMemory(kRows, sizeof(kRows) - 1));
  uint32_t id = 60;
  for (const Case_t& c : cases) {
    SCOPED_TRACE(c.what);
    int ended = 0;
    hxContainer_c* chest = AddBarrel(id, 20, 20, &ended);
    // This replaces the name "barrel" given by AddBarrel, so the effect is found under the name of
    // the case.
    chest->SetName(c.row);
    chest->SetEffectName(c.effect);
    chest->m_bLifetimeEffect = c.lifetime;
    // Counting from a baseline keeps effects left by an earlier case out of the sums.
    const int base = LiveEffects();
    // Two updates of 0.05 s make up the full delay while the container is whole. Only the lifetime
    // effect appears, which shows that the delay runs from the break.
    chest->Update(0.05);
    chest->Update(0.05);
    EXPECT_EQ(LiveEffects() - base, c.beforeBreak);
    Dispatch(NetMsgContainerDestroyed_t{NET_MSG_CONTAINER_DESTROYED, static_cast<int32_t>(id), -1});
    EXPECT_EQ(LiveEffects() - base, c.atBreak) << "a lifetime effect goes with the intact container";
    // 0.06 s is still short of the 0.1 s delay, and the next update brings the sum to 0.11 s.
    chest->Update(0.06);
    EXPECT_EQ(LiveEffects() - base, c.atBreak) << "not before 0.1 s";
    chest->Update(0.05);
    EXPECT_EQ(LiveEffects() - base, c.afterDelay);
    chest->Update(0.5);
    EXPECT_EQ(LiveEffects() - base, c.afterDelay) << "once";
    // The container goes at the end of its case, so the next one is added at the same place
    // without it.
    Dispatch(NetMsgContainerDestroySilent_t{NET_MSG_CONTAINER_DESTROY_SILENT, static_cast<int32_t>(id)});
    ++id;
  }
}

// The containers' messages with the sound module started on the loopback output and the
// listener by the containers, so that a breaking sound plays.
class ContainerDestroyedSoundTest : public ContainerDestroyedTest {
 protected:
  // One frame is 512 samples at 44100 Hz, about 11.6 ms, so the game's clock and the rendered
  // sound advance by the same amount.
  static constexpr double kFrame = 512.0 / 44100.0;

  void SetUp() override {
    ContainerDestroyedTest::SetUp();
    // The attachment pool comes before the first sound that follows a container. TearDown frees it
    // last, after the base has taken down the world and its objects.
    SceneAttachPoolCreate();
    std::map<std::string, std::string> tables = test::SoundDefaultTables();
    // Only this table is replaced and the others keep their defaults. Its row has the name that
    // the barrel takes from the effects table.
    tables["sounds.csv"] =
        "@head,file_name,type,looped,volume,slot,min_dist,max_dist,audible_dist\n"
        "barrel_break,crack.wav,sound,0,1,effects,1,20,10\n";
    ASSERT_NO_FATAL_FAILURE(
        test::SoundModuleStartIn(m_sMedia, tables, {test::SoundTestTone("crack.wav", 0.5f)}));
    m_pSoundClass = new SceneObjectClass_Sound_c(23, &g_SceneObjectClasses);
    // The listener stands where the barrels are placed, at (8, 8), well within the audible
    // distance of 10 in the row above.
    const float position[4] = {8, kLandY, 8, 1}, forward[3] = {0, 0, 1}, up[3] = {0, 1, 0}, velocity[3] = {};
    GetSoundMixer()->SetListener(position, forward, up, velocity);
  }
  void TearDown() override {
    // The emitters go while the mixer still exists.
    for (SceneSound_c* sound : Sounds()) WorldDeleteObject(sound);
    GetModuleFMSound()->Shutdown();
    FSoundControlReset();
    ContainerDestroyedTest::TearDown();
    SceneAttachPoolFree();
  }
  // The emitters in the world, first added first.
  std::vector<SceneSound_c*> Sounds() const {
    std::vector<SceneSound_c*> sounds;
    // Inserting at the front reverses the walk, because the world's list begins with the newest
    // object.
    for (QLink_T<0>* link = m_pWorld->m_apClassLists[m_pSoundClass->m_iIndex]; link; link = link->m_pNext)
      sounds.insert(sounds.begin(), static_cast<SceneSound_c*>(SceneObjectFromClassLink(link)));
    return sounds;
  }
  // Frames of the emitters' class and the sound module, the output rendered between them.
  void Frames(int count) {
    // Adding 0.5 before the cut to an integer gives 512 even if the product comes out a little
    // below it. The buffer holds two floats for each sample frame, 1024 in all.
    const int frames = static_cast<int>(kFrame * 44100.0 + 0.5);
    std::vector<float> chunk(static_cast<size_t>(frames) * 2);
    for (int i = 0; i < count; ++i) {
      // Emitters update first, then the module, then the output is rendered. The sound moves
      // forward only through the render, so without it a playing sound would never reach its end.
      m_pSoundClass->UpdateList(kFrame, m_pWorld->m_apClassLists[m_pSoundClass->m_iIndex]);
      GetModuleFMSound()->Update(kFrame);
      ASSERT_TRUE(FSoundControlRender(chunk.data(), frames));
    }
  }

  SceneObjectClass_Sound_c* m_pSoundClass = nullptr;
};

TEST_F(ContainerDestroyedSoundTest, AContainerDestroyedWhileItsSoundPlaysLeavesTheSoundToEndAlone) {
  int ended = 0;
  hxContainer_c* barrel = AddBarrel(12, 8, 8, &ended);
  Dispatch(NetMsgContainerDestroyed_t{NET_MSG_CONTAINER_DESTROYED, 12, 3});
  ASSERT_EQ(Sounds().size(), 1u);
  SceneSound_c* sound = Sounds()[0];
  // The sound deletes itself when it ends, and this reference lets the last checks still read it.
  sound->AddRef();
  EXPECT_TRUE(sound->IsPlaying());
  EXPECT_NE(barrel->m_pAttachedEmitters, nullptr) << "the sound follows the barrel";
  ASSERT_NO_FATAL_FAILURE(Frames(4));

  // While it plays: destroyed again, silently, then once more after it is gone.
  Dispatch(NetMsgContainerDestroyed_t{NET_MSG_CONTAINER_DESTROYED, 12, 3});
  EXPECT_EQ(Sounds().size(), 1u) << "no second sound";
  ASSERT_NO_FATAL_FAILURE(Frames(4));
  Dispatch(NetMsgContainerDestroySilent_t{NET_MSG_CONTAINER_DESTROY_SILENT, 12});
  EXPECT_EQ(ended, 1);
  Dispatch(NetMsgContainerDestroyed_t{NET_MSG_CONTAINER_DESTROYED, 12, 3});
  EXPECT_EQ(m_pHero->m_iContainersBroken, 1);
  EXPECT_TRUE(sound->IsPlaying()) << "the sound plays on without the barrel";
  EXPECT_FALSE(sound->m_uFlags & SCENE_OBJECT_REMOVED);

  // It follows nothing now, and deletes itself when it ends.
  ASSERT_NO_FATAL_FAILURE(Frames(100));
  EXPECT_FALSE(sound->IsPlaying());
  EXPECT_TRUE(sound->m_uFlags & SCENE_OBJECT_REMOVED);
  EXPECT_TRUE(Sounds().empty());
  sound->Release();
}
}  // namespace

namespace {
TEST_F(ContainerDestroyedSoundTest, AContainerKeepsItsSoundOverAReloadOfTheEffectsTable) {
  int ended = 0;
  AddBarrel(12, 8, 8, &ended);
  // The table's rows go (as a reload frees them): the barrel plays the sound it took.
  ContainerEffectsFree();
  // The sound name was copied into the container when it was named, so the break needs no row from
  // the table.
  Dispatch(NetMsgContainerDestroyed_t{NET_MSG_CONTAINER_DESTROYED, 12, 3});
  ASSERT_EQ(Sounds().size(), 1u);
  EXPECT_TRUE(Sounds()[0]->IsPlaying());
  // Running the frames to the end also shows that a sound started without the table still cleans
  // up after itself.
  ASSERT_NO_FATAL_FAILURE(Frames(100));
  EXPECT_TRUE(Sounds().empty()) << "it ended and went";
}
}  // namespace
