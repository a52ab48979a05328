// SavedCastObjectsTest.cpp -- the saved forms of the server's projectiles, stunts, attached
// effects, game effects and a world's pool of binding records: the seeds read back whole (every
// class, the shared casts, the bindings), the classes that come back as damage projectiles, and
// the damage each reader refuses.
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "core/Serialize.h"
#include "core/Serializer.h"
#include "objects/ServerWorld.h"
#include "objects/rpgGameEffect.h"
#include "rpg/rpgCharacter.h"
#include "rpg/rpgCharacterTable.h"
#include "spells/ServerSpellTable.h"
#include "spells/rpgSpellInfo.h"
#include "spells/rpgAttachedCast.h"
#include "spells/rpgCast.h"
#include "spells/rpgProjectile.h"
#include "spells/rpgStunt.h"
#include "tests/TestSupport.h"
#include "tests/fuzz/FuzzInputFile.h"
#include "tools/CharacterInfoFiles.h"
#include "tools/SavedCastObjects.h"

namespace {
class SavedCastObjectsTest : public testing::Test {
 protected:
  void SetUp() override {
    // What the fixtures' start makes once, made for each test and undone after it.
    ServerObjectClassesRegister();
    ASSERT_GT(SpellServerRegisterAll(), 0);
    ASSERT_TRUE(CharacterInfoTableLoad());
    m_pWorld = new ServerWorld_c();
  }
  void TearDown() override {
    Free(m_Read);
    m_pWorld->m_CastIntersects.ReleaseAll();
    delete m_pWorld;
    ServerSpellTableDelete();
    SpellInfoInstallGetter(nullptr);
    RpgCharacterTableFree();
  }
  static void Free(std::vector<ServerObject_c*>& objects) {
    for (ServerObject_c* object : objects) object->Release();
    objects.clear();
  }
  // The bytes of the objects and the world's pool as a fixture.
  std::string Write(std::vector<ServerObject_c*>& objects, ServerWorld_c* world) {
    static int files = 0;
    const std::string path = test::ScratchDir() + "/castobjects" + std::to_string(++files) + ".bin";
    EXPECT_TRUE(SavedCastObjectsWrite(path, world, objects));
    return test::ReadFile(path);
  }
  // Whether the bytes read whole into m_pWorld and m_Read.
  bool Read(const std::string& bytes) {
    Free(m_Read);
    auto* file =
        new FuzzInputFile_c("castobjects.bin", reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    bool read;
    {
      Readable_c in(file, kSavedCastObjectVersion);
      in.SetRefusesDamage();
      SerializerTableClear();
      read = in.Open() && SavedCastObjectsTransfer(in, m_pWorld, m_Read) && !in.HasError();
      SerializerTableClear();
    }
    delete file;
    return read;
  }
  // The seed of the name, as the generator writes it.
  std::string Seed(const char* name) {
    EXPECT_TRUE(WriteCastObjectSeedsForTest());
    return test::ReadFile(test::ScratchDir() + "/seeds/" + name);
  }
  static bool WriteCastObjectSeedsForTest() {
    const std::string folder = test::ScratchDir() + "/seeds";
    std::filesystem::create_directories(folder);
    return WriteSavedCastObjects(folder);
  }
  template <typename T>
  std::vector<T*> ReadOf() const {
    std::vector<T*> found;
    for (ServerObject_c* object : m_Read)
      if (auto* typed = dynamic_cast<T*>(object)) found.push_back(typed);
    return found;
  }

  ServerWorld_c* m_pWorld = nullptr;
  std::vector<ServerObject_c*> m_Read;
};

TEST_F(SavedCastObjectsTest, EveryProjectileAndStuntClassComesBackOnItsSharedCasts) {
  ASSERT_TRUE(Read(Seed("projectiles.bin")));
  const std::vector<rpgProjectile_c*> projectiles = ReadOf<rpgProjectile_c>();
  ASSERT_EQ(projectiles.size(), 14u);
  // The freezing, stunning and attaching projectiles come back as damage projectiles.
  const char* const classes[] = {
      typeid(rpgProjectile_c).name(),
      typeid(rpgProjectile_Damage_c).name(),
      typeid(rpgProjectile_GustOfWind_c).name(),
      typeid(rpgProjectileWeapon_Damage_c).name(),
      typeid(rpgProjectileWeaponBullet_Damage_c).name(),
      typeid(rpgProjectile_Tel_SoulEater_c).name(),
      typeid(rpgProjectile_ExplosiveDamage_c).name(),
      typeid(rpgProjectileWeapon_ExplosiveDamage_c).name(),
      typeid(rpgProjectile_Damage_c).name(),
      typeid(rpgProjectile_Damage_c).name(),
      typeid(rpgProjectile_Damage_c).name(),
      typeid(rpgStuntman_c).name(),
      typeid(rpgStunt_Damage_c).name(),
      typeid(rpgStunt_Rail_c).name(),
  };
  for (size_t i = 0; i < projectiles.size(); ++i) {
    rpgProjectile_c* projectile = projectiles[i];
    EXPECT_STREQ(typeid(*projectile).name(), classes[i]) << i;
    EXPECT_EQ(projectile->m_iNetworkId, 10 + static_cast<int32_t>(i)) << i;
    EXPECT_EQ(projectile->m_iOwner, 0) << i;
    EXPECT_FLOAT_EQ(projectile->m_Box.min.x, 1.0f + static_cast<float>(i) - 0.5f) << i;
    EXPECT_FLOAT_EQ(projectile->m_Box.max.y, 1.5f) << i;
    ASSERT_NE(projectile->m_pCast, nullptr) << i;
    EXPECT_EQ(projectile->m_pCast->m_pWorld, m_pWorld) << i;
  }
  // The fire cast is shared by eight of them and comes back once, with their eight references.
  rpgCast_c* fire = projectiles[0]->m_pCast;
  EXPECT_EQ(projectiles[1]->m_pCast, fire);
  EXPECT_EQ(fire->GetRefCount(), 8u);
  EXPECT_FLOAT_EQ(fire->m_fLevel, 7.0f);
  EXPECT_STREQ(fire->m_szWeapon, "bow");
  EXPECT_EQ(fire->m_pSpell, ServerSpellFindByName("fire_ball"));
  const std::vector<rpgCharacter_c*> casters = ReadOf<rpgCharacter_c>();
  ASSERT_EQ(casters.size(), 1u);
  EXPECT_EQ(fire->m_pCaster, casters[0]);
  EXPECT_EQ(projectiles[11]->m_pCast->m_pCaster, nullptr);  // the trap's ray
}

TEST_F(SavedCastObjectsTest, EffectsOnSharedCastsAndThePoolsThreeBindingsComeBack) {
  ASSERT_TRUE(Read(Seed("effects.bin")));
  const std::vector<rpgAttachedCast_c*> effects = ReadOf<rpgAttachedCast_c>();
  ASSERT_EQ(effects.size(), 10u);
  EXPECT_EQ(effects[0]->m_dRemaining, kAttachedCastUnlimited);
  EXPECT_EQ(effects[0]->GetHome(), m_pWorld);
  EXPECT_DOUBLE_EQ(effects[2]->m_dRemaining, 4.5);
  EXPECT_EQ(effects[4]->m_pCast, nullptr);
  // The poison's cast is shared by four effects and comes back once with their references.
  rpgCast_c* poison = effects[0]->m_pCast;
  ASSERT_NE(poison, nullptr);
  EXPECT_EQ(effects[2]->m_pCast, poison);
  EXPECT_EQ(poison->GetRefCount(), 4u);
  EXPECT_EQ(poison->m_pSpell, ServerSpellFindByName("unofficial_poison"));
  EXPECT_FLOAT_EQ(poison->m_fLevel, 7.0f);
  EXPECT_EQ(effects[1]->m_pCast->m_pCaster, nullptr);  // a cast nobody cast
  // Count 3 stays 3, each record binding the wolf to its effect.
  EXPECT_EQ(m_pWorld->m_CastIntersects.GetUsedCount(), 3);
  const std::vector<rpgCharacter_c*> wolves = ReadOf<rpgCharacter_c>();
  ASSERT_EQ(wolves.size(), 1u);
  rpgCharacter_c* wolf = wolves[0];
  EXPECT_EQ(poison->m_pCaster, wolf);
  for (int32_t i : {0, 2, 3}) EXPECT_NE(rpgCastIntersects_c::Find(wolf, effects[i]), nullptr) << i;
  EXPECT_EQ(rpgCastIntersects_c::Find(wolf, effects[1]), nullptr);
  EXPECT_EQ(effects[2]->GetFirstCharacter(), wolf);
  // Each kind comes back as itself with what it keeps; the periodic kinds with their timing afresh.
  auto* dot = dynamic_cast<rpgAC_Unofficial_DOT_c*>(effects[2]);
  auto* kill = dynamic_cast<rpgAC_Unofficial_Kill_c*>(effects[3]);
  auto* quake = dynamic_cast<rpgAC_Earth_Quake_c*>(effects[6]);
  auto* tosser = dynamic_cast<rpgAC_Tosser_c*>(effects[9]);
  ASSERT_TRUE(dot && kill && quake && tosser);
  EXPECT_DOUBLE_EQ(dot->m_dLastTime, 5.0);
  EXPECT_DOUBLE_EQ(kill->m_dLastTime, 4.0);
  EXPECT_EQ(tosser->m_bTossPending, 0);
  EXPECT_EQ(quake->m_dLastTime, 0.0);
  EXPECT_EQ(quake->m_dPeriod, 1.0);
  EXPECT_NE(dynamic_cast<rpgAC_Earth_StoneRain_c*>(effects[5]), nullptr);
  EXPECT_NE(dynamic_cast<rpgAC_Victor_StormOfVengeance_c*>(effects[7]), nullptr);
  EXPECT_NE(dynamic_cast<rpgAC_DOT_c*>(effects[8]), nullptr);
}

TEST_F(SavedCastObjectsTest, GameEffectsComeBackWithTheirIdAndNames) {
  ASSERT_TRUE(Read(Seed("game_effects.bin")));
  const std::vector<rpgGameEffect_c*> effects = ReadOf<rpgGameEffect_c>();
  ASSERT_EQ(effects.size(), 2u);
  EXPECT_EQ(effects[0]->m_iId, 41);
  EXPECT_STREQ(effects[0]->m_szEffectName.Get(), "fx_torch");
  EXPECT_STREQ(effects[0]->m_szTagName.Get(), "torches");
  EXPECT_EQ(effects[1]->m_iId, 42);
  ASSERT_TRUE(Read(Seed("empty.bin")));
  EXPECT_TRUE(m_Read.empty());
  EXPECT_EQ(m_pWorld->m_CastIntersects.GetUsedCount(), 0);
}

TEST_F(SavedCastObjectsTest, DamagedStreamsAreRefused) {
  // A count of binding records past the free records.
  std::string empty = Seed("empty.bin");
  uint32_t tooMany = rpgCastIntersects_c::kRecords + 1;
  std::memcpy(&empty[empty.size() - 4], &tooMany, 4);
  EXPECT_FALSE(Read(empty));
  // A game effect's name without its end.
  std::string names = Seed("game_effects.bin");
  const size_t at = names.find("fx_torch");
  ASSERT_NE(at, std::string::npos);
  std::memset(&names[at], 'x', 256);
  EXPECT_FALSE(Read(names));
  // An effect whose duration is no number, a cast whose count its holders do not account for.
  auto* cast = new rpgCast_c(m_pWorld, false);
  cast->Setup(2, ServerSpellGet(4, 0), nullptr);
  auto* effect = new rpgAttachedCast_c(m_pWorld);
  effect->Begin(cast);
  effect->m_dRemaining = std::numeric_limits<double>::quiet_NaN();
  std::vector<ServerObject_c*> objects = {effect};
  const std::string nan = Write(objects, m_pWorld);
  EXPECT_FALSE(Read(nan));
  effect->m_dRemaining = 1.0;
  cast->AddRef();  // two references, one holder
  const std::string counted = Write(objects, m_pWorld);
  EXPECT_FALSE(Read(counted));
  const std::vector<rpgAttachedCast_c*> read = ReadOf<rpgAttachedCast_c>();
  ASSERT_EQ(read.size(), 1u);
  ASSERT_NE(read[0]->m_pCast, nullptr);
  EXPECT_EQ(read[0]->m_pCast->GetRefCount(), 1u);  // mended to its one holder
  cast->Release();
  cast->Release();
  Free(objects);
}
}  // namespace
