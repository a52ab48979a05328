// hxProjectileTest.cpp -- the client's projectiles over a flat land at y = 1 with its collision,
// their reports read at the in-process link's server end: one quiet destroy when the life runs
// out, a loud one outside every world, the land always a hit, friends passed over under the
// ENEMY kind, copies that report nothing, a character flown past reported once, and the hits,
// splashes and ends the server's messages bring.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <string>
#include <vector>

#include "HXWorld/ColLand.h"
#include "HXWorld/LandGrid.h"
#include "HXWorld/TesselLandObject.h"
#include "core/CurrentWorld.h"
#include "net/GameNetSpellMessages.h"
#include "rpg/rpgCharacterInfo.h"
#include "spells/hxProjectile.h"
#include "tests/net/handlers/ClientDispatchSupport.h"
#include "tests/spells/ClientCastObjectsSupport.h"

namespace {
using Bytes = std::vector<uint8_t>;
// Two alignments are enough here: the caster is kGood, so a kGood character is its friend and a
// kEvil one its enemy.
constexpr int32_t kGood = 0, kEvil = 1;

// A global, so it outlives a test; SetUp empties it to keep one test's touches out of the next.
std::vector<std::string> g_touched;

// A damage projectile that tells whom its touch effects reach, and lets the test run its hit test.
template <typename Base_t>
class Seen_T : public Base_t {
 public:
  explicit Seen_T(const rpgSpellInfo_c* info = nullptr) : Base_t(info) {}
  // Replaces the base's effects with a note of the character's id as text, so a test can compare
  // both who was reached and in what order.
  void PlayHitEffects(NPC_c* character) override {
    g_touched.push_back(std::to_string(NPC_c::IdOf(character)));
  }
  using Base_t::HitTest;
};
using Projectile_c = Seen_T<hxProjectile_Damage_c>;
using Splash_c = Seen_T<hxProjectileSplashDamage_c>;

class hxProjectileTest : public test::ClientCastObjectsTest {
 protected:
  // The logged-in client must exist before anything can be sent, and the caster comes after the
  // land it stands over. The final Sent() throws away whatever the setup put on the link, so a
  // test reads its own packets alone.
  void SetUp() override {
    ClientCastObjectsTest::SetUp();
    ASSERT_TRUE(test::StartLoggedInClient());
    g_touched.clear();
    AddFlatLand();
    m_pCaster = Character(1, kGood, 30.0f);
    Sent();
  }
  void TearDown() override {
    test::StopLoggedInClient();
    ClientCastObjectsTest::TearDown();
  }
  // A walker of the alignment standing at (x, 2, 30) in the world.
  NPC_Walker_c* Character(uint32_t id, int32_t alignment, float x) {
    NPC_Walker_c* walker = Walker(id);
    Rpg(walker)->m_iAlignment = alignment;
    Rpg(walker)->m_uNetworkId = id;
    walker->PlaceAt(D3DXVECTOR4(x, 2.0f, 30.0f, 1.0f));
    // A character without a body: a sphere of its own gives it bounds in the world.
    m_Spheres.emplace_back(D3DXVECTOR4(x, 2.0f, 30.0f, 1.0f), 0.5f);
    // The walker keeps a bare pointer into m_Spheres. That list is a deque because emplace_back on
    // a deque leaves references to earlier elements valid; a vector could move them and leave
    // earlier walkers pointing at freed memory.
    walker->m_pSphere = &m_Spheres.back();
    walker->m_pBox = nullptr;
    EXPECT_TRUE(walker->EnterWorld());
    return walker;
  }
  // Puts the projectile in the world and launches it, then writes the velocity over what Launch
  // computed. Without that last step a zero velocity would become the caster's forward axis at
  // speed 1, and the tests that need a projectile standing still would have a moving one.
  template <typename T>
  T* Launched(T* projectile, const D3DXVECTOR4& at, const D3DXVECTOR4& velocity) {
    projectile->SetCaster(m_pCaster);
    WorldAddObject(projectile);
    projectile->m_fSpeed = 1.0f;
    projectile->Launch(at, velocity);
    projectile->m_vVelocity = velocity;
    return projectile;
  }
  // Reading empties the link: a second call returns just what was sent since the first. The tests
  // rely on this to show that nothing more followed.
  static std::vector<Bytes> Sent() {
    std::vector<Bytes> packets;
    uint8_t buffer[12000];
    for (int32_t n; (n = g_pNetServer->Receive(0, buffer, sizeof(buffer))) > 0;)
      packets.emplace_back(buffer, buffer + n);
    return packets;
  }
  // Packs the expected record into message bytes, so a comparison covers the whole packet and not
  // single fields.
  template <typename R>
  static Bytes Packed(const R& record) {
    return test::PackedMessage(&record);
  }
  template <typename R>
  static void Dispatch(const R& record) {
    // A failed ASSERT in a helper leaves the helper, not the test that called it, so the checks
    // after a failed dispatch still run.
    ASSERT_TRUE(test::DispatchToClient(&record));
  }

  NPC_Walker_c* m_pCaster = nullptr;
  std::deque<BoundingSphere_t> m_Spheres;
};

TEST_F(hxProjectileTest, ALifeThatRunsOutSendsOneQuietDestroyAndAProjectileOutOfEveryWorldALoudOne) {
  auto* projectile = Launched(new Projectile_c, D3DXVECTOR4(8, 5, 8, 1), D3DXVECTOR4(0, 0, 0, 0));
  // The life outlasts the first 6 seconds and is over by 18 at the latest. The updates run on past
  // its end to show that the destroy is not repeated.
  projectile->UpdateInList(6.0);
  EXPECT_TRUE(Sent().empty());
  projectile->UpdateInList(6.0);
  projectile->UpdateInList(6.0);
  // The last two fields are the loud and quiet flags: 0, 1 for a life that ran out, and 1, 0
  // further down for the projectile outside every world.
  const Bytes quiet =
      Packed(NetMsgProjectileDestroy_t{NET_MSG_PROJECTILE_DESTROY, projectile->m_iNetworkId, 0, 1});
  EXPECT_EQ(Sent(), std::vector<Bytes>{quiet});
  WorldDeleteObject(projectile);

  // Never in a world (or taken from it): loud, once.
  auto* lost = new Projectile_c;
  lost->UpdateInList(0.1);
  lost->UpdateInList(0.1);
  EXPECT_EQ(Sent(), std::vector<Bytes>{Packed(
                        NetMsgProjectileDestroy_t{NET_MSG_PROJECTILE_DESTROY, lost->m_iNetworkId, 1, 0})});
  // It was not added to a world, so its own reference is dropped here instead of going through
  // WorldDeleteObject. The count of 0 then shows that both projectiles gave their ids back.
  lost->Release();
  EXPECT_EQ(ObjectIdCount(OBJECT_IDS_PROJECTILES), 0);
}

TEST_F(hxProjectileTest, TheLandIsAlwaysAHitReportedOnceAndACopyReportsNothing) {
  // Falling at 10 from y = 3, a step of 0.5 covers 5 units and ends at y = -2, so the land at y =
  // 1 is crossed in the first frame. The later frames would show a second report.
  auto* copy = Launched(new Projectile_c, D3DXVECTOR4(20, 3, 8, 1), D3DXVECTOR4(0, -10, 0, 0));
  copy->m_bDestroySent = 1;  // the copy flag of its cast
  auto* shot = Launched(new Projectile_c, D3DXVECTOR4(8, 3, 8, 1), D3DXVECTOR4(0, -10, 0, 0));
  shot->m_iTargetKind = RPG_TARGET_ENEMY;
  for (int frame = 0; frame < 3; ++frame) {
    copy->UpdateInList(0.5);
    shot->UpdateInList(0.5);
  }
  // Far longer than a life lasts, so the copy's silence covers its destroy as well as its hit.
  copy->UpdateInList(20.0);
  const std::vector<Bytes> sent = Sent();
  ASSERT_EQ(sent.size(), 1u);
  // A hit of the shot on no character.
  ASSERT_GT(sent[0].size(), 3u);
  EXPECT_EQ(sent[0][1], NET_MSG_PROJECTILE_HIT);
  // The character's id closes the record and is -1 for the land; every byte of -1 is 0xFF.
  EXPECT_EQ(sent[0].back(), 0xFF);
  EXPECT_EQ(shot->m_bHitSent, 1);
  WorldDeleteObject(copy);
  WorldDeleteObject(shot);
}

TEST_F(hxProjectileTest, TheTargetKindPassesOverFriendsAndTheDeadAndHitsEnemiesAndAnyoneUnderNone) {
  NPC_Walker_c* fellow = Character(2, kGood, 35.0f);
  NPC_Walker_c* enemy = Character(3, kEvil, 40.0f);
  NPC_Walker_c* corpse = Character(4, kEvil, 45.0f);
  Rpg(corpse)->m_fHealth = 0.0f;
  struct Case {
    int32_t kind;
    NPC_Walker_c* met;
    bool hit;
    const char* why;
  } const cases[] = {
      {RPG_TARGET_ENEMY, fellow, false, "a friend under ENEMY is flown through"},
      {RPG_TARGET_ENEMY, corpse, false, "so is a dead enemy"},
      {RPG_TARGET_ENEMY, enemy, true, "a living enemy is hit"},
      {0, fellow, true, "NONE lets every character be hit"},
      {RPG_TARGET_ENEMY, nullptr, true, "what is no character is always a hit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Every case needs a new projectile, because one that has sent its hit stays silent
    // afterwards. HitTest is called directly with a handmade hit, so no flight or collision query
    // takes part.
    auto* projectile = Launched(new Projectile_c, D3DXVECTOR4(8, 5, 8, 1), D3DXVECTOR4(1, 0, 0, 0));
    projectile->m_iTargetKind = c.kind;
    ColHit_t hit = {};
    hit.point = D3DXVECTOR4(1, 2, 3, 1);
    hit.normal = D3DXVECTOR4(0, 0, 1, 0);
    TesselLandObject_c* land = m_pWorld->GetLandObjectAt(0, 0);
    // The land is given back at once and used below as the hit's owner, which relies on the world
    // keeping it loaded.
    m_pWorld->ReleaseLandObject(land, false);
    hit.owner = c.met ? static_cast<SceneObject_c*>(c.met) : land;
    EXPECT_EQ(projectile->HitTest(hit), c.hit);
    const std::vector<Bytes> sent = Sent();
    if (c.hit) {
      ASSERT_EQ(sent.size(), 1u);
      const int32_t id = c.met ? NPC_c::IdOf(c.met) : -1;
      EXPECT_EQ(sent[0], Packed(NetMsgProjectileHit_t{
                             NET_MSG_PROJECTILE_HIT, projectile->m_iNetworkId, {1, 2, 3}, {0, 0, 1}, id}));
      // A repeated hit still returns true, so the flight is stopped as before, but no second
      // packet goes out.
      EXPECT_TRUE(projectile->HitTest(hit)) << "nothing more once a hit is sent";
      EXPECT_TRUE(Sent().empty());
    } else {
      EXPECT_TRUE(sent.empty());
    }
    WorldDeleteObject(projectile);
  }
}

TEST_F(hxProjectileTest, ACharacterFlownPastTwiceIsReportedOnceAndTheCasterNever) {
  NPC_Walker_c* enemy = Character(3, kEvil, 33.0f);
  // It stands at x = 31, 2 from the enemy at 33 and 1 from the caster at 30. Both are inside the
  // radius of 4, so the caster's absence from the report is not a matter of distance.
  auto* projectile = Launched(new Projectile_c, D3DXVECTOR4(31, 2, 30, 1), D3DXVECTOR4(0, 0, 0, 0));
  projectile->m_bFlyBy = 1;
  projectile->m_fFlyByRadius = 4.0f;
  for (int frame = 0; frame < 3; ++frame) projectile->UpdateInList(0.1);
  EXPECT_EQ(Sent(), std::vector<Bytes>{Packed(NetMsgProjectileFlyBy_t{
                        NET_MSG_PROJECTILE_FLYBY, projectile->m_iNetworkId, NPC_c::IdOf(enemy)})});
  // The enemy is remembered in this list, which keeps the second and third update from reporting
  // it again.
  EXPECT_EQ(projectile->m_FlownBy.Count(), 1);
  WorldDeleteObject(projectile);
}

TEST_F(hxProjectileTest, TheServersAnswersHitSplashOverLivingEnemiesAndEnd) {
  NPC_Walker_c* target = Character(3, kEvil, 40.0f);
  NPC_Walker_c* near = Character(4, kEvil, 41.0f);
  NPC_Walker_c* dead = Character(5, kEvil, 40.5f);
  Rpg(dead)->m_fHealth = 0.0f;
  Character(6, kGood, 41.5f);  // the caster's friend
  Character(7, kEvil, 55.0f);  // out of the splash
  // The projectile stands at (8, 5, 8), far from everyone, and the message's point is left at
  // zero. Reaching character 4 therefore shows that the splash is measured from the character hit:
  // 41 - 40 = 1 is within 3, while 55 - 40 = 15 is not.
  auto* splash = Launched(new Splash_c, D3DXVECTOR4(8, 5, 8, 1), D3DXVECTOR4(0, 0, 0, 0));
  // Read from a fresh object, since Launched has set the speed of the other one to 1.
  EXPECT_FLOAT_EQ(Splash_c(nullptr).m_fSpeed, 7.0f);
  splash->m_fSplashRadius = 3.0f;
  // Copied before the dispatch, which ends the projectile and clears its entry in the id table.
  const int32_t id = splash->m_iNetworkId;
  Dispatch(NetMsgProjectileHit_t{NET_MSG_PROJECTILE_HIT, id, {}, {}, NPC_c::IdOf(target)});
  EXPECT_EQ(g_touched, (std::vector<std::string>{"3", "4"}));
  EXPECT_FALSE(InWorld(splash));
  EXPECT_EQ(ObjectIdFind(OBJECT_IDS_PROJECTILES, static_cast<uint32_t>(id)), nullptr);
  (void)near;

  // The end of a life, loud or quiet, takes the projectile away.
  for (const uint8_t loud : {uint8_t{1}, uint8_t{0}}) {
    auto* projectile = Launched(new Projectile_c, D3DXVECTOR4(8, 5, 8, 1), D3DXVECTOR4(0, 0, 0, 0));
    Dispatch(NetMsgProjectileDestroy_t{NET_MSG_PROJECTILE_DESTROY, projectile->m_iNetworkId, loud,
                                       static_cast<uint8_t>(1 - loud)});
    EXPECT_FALSE(InWorld(projectile));
  }
  EXPECT_EQ(ObjectIdCount(OBJECT_IDS_PROJECTILES), 0);
}

TEST_F(hxProjectileTest, ALaunchWithoutADirectionTakesTheCastersForwardAxisAndNothingBecomesNaN) {
  auto* projectile = Launched(new Projectile_c, D3DXVECTOR4(8, 5, 8, 1), D3DXVECTOR4(0, 0, 0, 0));
  projectile->m_fSpeed = 2.0f;
  // Launched wrote a zero velocity over the first launch's result, so what is read below comes
  // from this second launch: the third row of the caster's matrix, its forward axis, times the
  // speed of 2.
  projectile->Launch(D3DXVECTOR4(8, 5, 8, 1), D3DXVECTOR4(0, 0, 0, 0));
  const D3DXMATRIX& facing = m_pCaster->GetTransform();
  EXPECT_FLOAT_EQ(projectile->m_vVelocity.x, 2.0f * facing._31);
  EXPECT_FLOAT_EQ(projectile->m_vVelocity.z, 2.0f * facing._33);
  projectile->m_bOrient = 1;
  // Orienting along a velocity of length zero has no direction to work with, and a plain
  // normalization would divide by zero. All 16 matrix elements are checked for the NaN this would
  // leave.
  projectile->m_vVelocity = D3DXVECTOR4(0, 0, 0, 0);
  projectile->UpdateInList(0.1);
  const D3DXMATRIX& m = projectile->GetTransform();
  for (int i = 0; i < 16; ++i) EXPECT_FALSE(std::isnan((&m._11)[i]));
  WorldDeleteObject(projectile);
}
}  // namespace
