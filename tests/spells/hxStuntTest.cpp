// hxStuntTest.cpp -- the client's stunts over a flat land with collision boxes for characters and
// walls, their reports read at the in-process link's server end: a ray through three enemies
// reports all three in its first frame, one that meets a wall first reports nobody, a copy's ray
// reports nothing; a stunt follows its caster and stays where it is once the caster has gone;
// an arrow leaves from its start, hits the first enemy on its path and fades its trail when it
// goes without a hit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HXParticles/SceneFx.h"
#include "HXParticles/SceneFxClasses.h"
#include "core/ConsoleCommand.h"
#include "core/ConsoleCoreCommands.h"
#include "core/CurrentWorld.h"
#include "net/GameNetSpellMessages.h"
#include "spells/hxStunt.h"
#include "spells/rpgSpellInfo.h"
#include "tests/net/handlers/ClientDispatchSupport.h"
#include "tests/spells/ClientCastObjectsSupport.h"

namespace {
using Bytes = std::vector<uint8_t>;
// Steps a ray, a caster-following stunt and an arrow through a client world of collision boxes,
// then reads what the client sent from the server end of the link. The fixture logs a client in,
// lays the land, defines a trail effect through console lines and places a caster. Each test adds
// its stunt with WorldAddObject, advances it with UpdateInList and removes it with
// WorldDeleteObject. Reading the packets also empties the queue, so Sent is sometimes called just
// to drop earlier traffic.
constexpr int32_t kGood = 0, kEvil = 1;
constexpr float kY = 2.0f, kZ = 30.0f;

class hxStuntTest : public test::ClientCastObjectsTest {
 protected:
  void SetUp() override {
    ClientCastObjectsTest::SetUp();
    ASSERT_TRUE(test::StartLoggedInClient());
    AddFlatLand();
    ConsoleRegisterCoreCommands();
    new hxObjectClass_SceneFxTemplate_c(g_SceneObjectClasses.NextIndex(), &g_SceneObjectClasses);
    new hxObjectClass_SceneFxMesh_c(g_SceneObjectClasses.NextIndex(), &g_SceneObjectClasses);
    SceneFxInit();
    // The effect defined here is named in m_Info's projectile effects just below; the arrow test
    // later expects its arrow to carry a trail.
    for (const char* line : {"fx_new \"trail\"", "fx_lifetime 20", "fx_light_color 1 1 1 0 0 0"})
      EXPECT_TRUE(ConsoleExecuteLine(line)) << line;
    m_Info.m_Record.m_aEffects[SPELL_EFFECTS_PROJECTILE].Push(String256_c("trail"));
    // No collision box for the caster: the rays start at its own position (30, 2, 30) and would
    // otherwise begin inside it.
    m_pCaster = Character(1, kGood, 30.0f, false);
    Sent();
  }
  void TearDown() override {
    test::StopLoggedInClient();
    ClientCastObjectsTest::TearDown();
    SceneFxShutdown();
  }
  // A walker of the alignment at (x, 2, 30), in the world, with a collision box around it.
  NPC_Walker_c* Character(uint32_t id, int32_t alignment, float x, bool box = true) {
    NPC_Walker_c* walker = Walker(id);
    Rpg(walker)->m_iAlignment = alignment;
    Rpg(walker)->m_uNetworkId = id;
    walker->PlaceAt(D3DXVECTOR4(x, kY, kZ, 1.0f));
    // The qualified call runs exactly the TesselActor_c update, and the zero step lets no time
    // pass before the walker enters the world.
    walker->TesselActor_c::Update(0.0);
    EXPECT_TRUE(walker->EnterWorld());
    if (box) AddBox(walker, D3DXVECTOR3(x - 0.4f, 1.0f, kZ - 0.4f), D3DXVECTOR3(x + 0.4f, 3.0f, kZ + 0.4f));
    return walker;
  }
  // The wall belongs to no character and is wide enough in y and z to cross the line at y 2, z 30.
  // A ray along +x meets its near face at x - 0.2.
  void Wall(float x) {
    AddBox(nullptr, D3DXVECTOR3(x - 0.2f, 1.0f, 20.0f), D3DXVECTOR3(x + 0.2f, 5.0f, 40.0f));
  }
  hxStunt_Ray_c* Ray(bool copy) {
    auto* ray = new hxStunt_Ray_c(&m_Info, nullptr, nullptr);
    // m_bDestroySent is what makes the ray a copy in these tests; it is set before the ray joins
    // the world and runs its first frame.
    ray->m_bDestroySent = copy ? 1 : 0;
    ray->SetCaster(m_pCaster);
    ray->SetRay(D3DXVECTOR4(30.0f, kY, kZ, 1.0f), D3DXVECTOR4(1.0f, 0.0f, 0.0f, 0.0f));
    WorldAddObject(ray);
    return ray;
  }
  static std::vector<Bytes> Sent() {
    std::vector<Bytes> packets;
    uint8_t buffer[12000];
    // Receive gives the size of one packet, and zero or less ends the loop, so a second call
    // returns nothing unless the client has sent more.
    for (int32_t n; (n = g_pNetServer->Receive(0, buffer, sizeof(buffer))) > 0;)
      packets.emplace_back(buffer, buffer + n);
    return packets;
  }
  // The targets of the reports of the ray's strike, in order.
  static std::vector<int32_t> StruckIds(const std::vector<Bytes>& sent, const std::vector<NPC_c*>& candidates,
                                        int32_t projectile) {
    std::vector<int32_t> ids;
    for (const Bytes& packet : sent)
      for (NPC_c* c : candidates) {
        // The hit point is the near face of the character's box: for one at x 35 it is 34.6.
        const float x = c->GetScenePosition().x - 0.4f;
        const NetMsgProjectileProduceCast_t report{
            NET_MSG_PROJECTILE_PRODUCECAST, projectile, NPC_c::IdOf(c), {30.0f, kY, kZ}, {x, kY, kZ}, 0};
        // The whole packed message is compared, so the projectile, the target and both points must
        // all agree; a report that differs in any of them yields no id.
        if (packet == test::PackedMessage(&report)) ids.push_back(NPC_c::IdOf(c));
      }
    return ids;
  }

  rpgSpellInfo_c m_Info;
  NPC_Walker_c* m_pCaster = nullptr;
};

TEST_F(hxStuntTest, ARayReportsEveryCharacterOnItsLineUpToAWallInItsFirstFrameAndACopyNone) {
  std::vector<NPC_c*> enemies = {Character(3, kEvil, 35.0f), Character(4, kEvil, 40.0f),
                                 Character(5, kEvil, 45.0f)};
  struct Case {
    float wall;  // 0: none
    bool copy;
    std::vector<int32_t> struck;
    const char* why;
  } const cases[] = {
      {0.0f, false, {3, 4, 5}, "three enemies in one frame, each from the ray's start"},
      {37.5f, false, {3}, "the wall ends the line after the first"},
      {32.0f, false, {}, "a wall first: nobody"},
      {0.0f, true, {}, "a copy's ray reports nothing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    if (c.wall > 0.0f) Wall(c.wall);
    hxStunt_Ray_c* ray = Ray(c.copy);
    ray->UpdateInList(0.1);
    EXPECT_EQ(StruckIds(Sent(), enemies, ray->m_iNetworkId), c.struck);
    EXPECT_DOUBLE_EQ(ray->m_dLife, 0.5 - 0.1) << "half a second from the strike, less the frame";
    if (c.wall > 0.0f) {
      EXPECT_NEAR(ray->m_vRayEnd.x, c.wall - 0.2f, 1e-3f);
    }
    ray->UpdateInList(0.1);
    EXPECT_TRUE(Sent().empty()) << "the strike runs once";
    WorldDeleteObject(ray);
    // The next case's walls start afresh.
    m_pWorld->RemoveCollisionEntries();
    // This clears the land and the enemies' boxes along with the wall, which is why both are added
    // again below.
    g_pCurrentColWorld->RemoveAllObjects();
    for (SceneObject_c* wall : m_Walls) wall->Release();
    m_Walls.clear();
    AddFlatLand();
    for (NPC_c* e : enemies) {
      const float x = e->GetScenePosition().x;
      AddBox(e, D3DXVECTOR3(x - 0.4f, 1.0f, kZ - 0.4f), D3DXVECTOR3(x + 0.4f, 3.0f, kZ + 0.4f));
    }
  }
}

TEST_F(hxStuntTest, AStuntFollowsItsCasterAndStaysWhereItIsOnceTheCasterHasGone) {
  auto* stunt = new hxStuntman_c(&m_Info);
  NPC_Walker_c* caster = Character(7, kGood, 20.0f, false);
  stunt->SetCaster(caster);
  WorldAddObject(stunt);
  stunt->UpdateInList(0.1);
  EXPECT_FLOAT_EQ(stunt->GetPosition().x, 20.0f);
  caster->PlaceAt(D3DXVECTOR4(22.0f, kY, kZ, 1.0f));
  caster->TesselActor_c::Update(0.0);
  stunt->UpdateInList(0.1);
  EXPECT_FLOAT_EQ(stunt->GetPosition().x, 22.0f);
  // Only the link is cut. The walker lives on and moves to 25, so a stunt that still followed it
  // would show 25 instead of 22.
  stunt->SetCaster(nullptr);
  caster->PlaceAt(D3DXVECTOR4(25.0f, kY, kZ, 1.0f));
  caster->TesselActor_c::Update(0.0);
  stunt->UpdateInList(0.1);
  EXPECT_FLOAT_EQ(stunt->GetPosition().x, 22.0f);
  Sent();
  stunt->UpdateInList(20.0);
  stunt->UpdateInList(1.0);
  // Exactly one destroy message after two long steps: the end is not reported a second time.
  EXPECT_EQ(Sent(), std::vector<Bytes>{test::PackedMessage(&static_cast<const NetMsgProjectileDestroy_t&>(
                        NetMsgProjectileDestroy_t{NET_MSG_PROJECTILE_DESTROY, stunt->m_iNetworkId, 0, 1}))});
  WorldDeleteObject(stunt);
}

TEST_F(hxStuntTest, AnArrowLeavesFromItsStartHitsTheFirstEnemyAndFadesItsTrailWithoutAHit) {
  NPC_c* friendly = Character(2, kGood, 35.0f);
  NPC_c* enemy = Character(3, kEvil, 40.0f);
  auto* arrow = new hxProjectile_Weapon_Bow_c(&m_Info);
  arrow->SetCaster(m_pCaster);
  arrow->m_iTargetKind = RPG_TARGET_ENEMY;
  arrow->SetVelocity(D3DXVECTOR4(20.0f, 0.0f, 0.0f, 0.0f));
  arrow->SetStart(D3DXVECTOR4(31.0f, kY, kZ, 1.0f));
  WorldAddObject(arrow);
  // Six frames of 0.1 at speed 20 cover 12 units, from x 31 to about 43, past the far face of the
  // enemy's box at 40.4.
  for (int frame = 0; frame < 6; ++frame) arrow->UpdateInList(0.1);
  EXPECT_GT(arrow->GetPosition().x, 40.0f) << "it flew: it does not go back to its caster";
  ASSERT_NE(arrow->m_pTrail, nullptr);
  const std::vector<Bytes> sent = Sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0][1], NET_MSG_PROJECTILE_HIT);
  EXPECT_EQ(sent[0].back(), static_cast<uint8_t>(NPC_c::IdOf(enemy))) << "the friend is flown through";
  (void)friendly;
  // Removed without a hit: its trail fades over 0.3 seconds.
  SceneFx_c* trail = arrow->m_pTrail;
  // The extra reference keeps the trail readable after the arrow is deleted and lets go of its
  // own.
  trail->AddRef();
  WorldDeleteObject(arrow);
  EXPECT_TRUE(trail->IsDying());
  EXPECT_DOUBLE_EQ(trail->m_dDyingTime, 0.3);
  trail->Release();
}
}  // namespace
