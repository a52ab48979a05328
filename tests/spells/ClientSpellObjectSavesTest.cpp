// ClientSpellObjectSavesTest.cpp -- the stored forms of the client's attached effects, projectiles
// and stunts: a world of every kind written and read back keeps each object's class, id and
// fields, and files each under its own id; a world whose objects cannot be filed or whose flown-by
// count passes the bytes left is the stream's error, and nothing it made is left filed.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "HXWorld/TesselWorld.h"
#include "characters/NPC.h"
#include "characters/ObjectIdTables.h"
#include "core/CurrentWorld.h"
#include "core/FileSystem.h"
#include "core/Serializer.h"
#include "scene/ModuleScene.h"
#include "scene/SceneObjectClass.h"
#include "spells/hxAttachedCast.h"
#include "spells/hxProjectile.h"
#include "spells/hxStunt.h"
#include "tests/TestSupport.h"
#include "tools/ClientSpellObjectFixtures.h"
#include "tools/WorldFixtures.h"

namespace {
class ClientSpellObjectSavesTest : public testing::Test {
 protected:
  void SetUp() override {
    g_SceneObjectClasses.Clear();
    ClientSpellObjectFixtureStart();
    ResetObjectIdTables();
  }
  void TearDown() override {
    SetCurrentTesselWorld(nullptr, false);
    ResetObjectIdTables();
    g_SceneObjectClasses.Clear();
  }
  // The objects of the world's three classes by their class names and ids.
  static std::map<std::string, SceneObject_c*> Objects(TesselWorld_c* world) {
    std::map<std::string, SceneObject_c*> objects;
    for (const char* name : {"hx_projectile", "hx_stuntman", "hx_attachedcast"})
      for (QLink_T<0>* link = world->m_apClassLists[g_SceneObjectClasses.GetClass(name)->m_iIndex]; link;
           link = link->m_pNext) {
        SceneObject_c* object = SceneObjectFromClassLink(link);
        int32_t id = -1;
        if (auto* p = dynamic_cast<hxProjectile_c*>(object)) id = p->m_iNetworkId;
        if (auto* a = dynamic_cast<hxAttachedCast_c*>(object)) id = a->m_iNetworkId;
        objects[std::string(object->GetSerializer()->GetClassName()) + " " + std::to_string(id)] = object;
      }
    return objects;
  }
};

TEST_F(ClientSpellObjectSavesTest, EveryKindComesBackWithItsClassIdAndFieldsFiledUnderItsId) {
  TesselWorld_c* written = ClientSpellObjectFixtureBuild();
  const std::map<std::string, SceneObject_c*> before = Objects(written);
  ASSERT_EQ(before.size(), 13u);
  const std::string path = test::ScratchDir() + "/client_spell_objects.bin";
  ASSERT_TRUE(WorldFixtureWrite(path, written));
  // Copies of what is compared, before the written world goes.
  std::map<std::string, std::string> fields;
  auto Describe = [](SceneObject_c* object) {
    std::string text;
    if (auto* p = dynamic_cast<hxProjectile_c*>(object)) {
      text += std::to_string(p->m_fSpeed) + " " + std::to_string(p->m_dLife) + " " +
              std::to_string(p->m_vVelocity.y) + " " + std::to_string(p->m_vAcceleration.y) + " " +
              std::to_string(p->m_fFlyByRadius) + " " + std::to_string(p->m_iTargetKind) + " " +
              std::to_string(p->m_bFirstFrame) + " flown";
      for (int32_t i = 0; i < p->m_FlownBy.Count(); ++i) text += " " + std::to_string(p->m_FlownBy[i]);
      text += " at " + std::to_string(p->GetPosition().x);
    }
    if (auto* s = dynamic_cast<hxProjectileSplashDamage_c*>(object))
      text += " splash " + std::to_string(s->m_fSplashRadius);
    if (auto* b = dynamic_cast<hxProjectile_Weapon_Bow_c*>(object))
      text += " arrow " + std::to_string(b->m_vArrowVelocity.x);
    if (auto* j = dynamic_cast<hxAC_StraitJacket_c*>(object))
      text += " jacket " + std::to_string(j->m_dDuration) + " " + std::to_string(j->m_bStopAnimation);
    if (auto* h = dynamic_cast<hxAC_Holding_c*>(object)) {
      // Its character comes back with it, the one the world lists.
      NPC_c* character = h->GetCharacter();
      text += " holds " + std::string(character ? character->GetSerializer()->GetClassName() : "none");
      if (character) text += " at " + std::to_string(character->GetScenePosition().x);
    }
    if (auto* t = dynamic_cast<hxAC_Tosser_c*>(object))
      text += " toss " + std::to_string(t->m_vToss.y) + " " + std::to_string(t->m_fGravity) + " " +
              std::to_string(t->m_dTossTimer);
    return text;
  };
  for (const auto& [name, object] : before) fields[name] = Describe(object);
  EXPECT_EQ(fields["hxAC_Stop_c 65"], " holds NPC_c at 9.000000");
  EXPECT_EQ(fields["hxAC_CastsBlock_c 66"], " holds NPC_c at 10.000000");
  SetCurrentTesselWorld(nullptr, false);
  written->Release();
  EXPECT_EQ(ObjectIdCount(OBJECT_IDS_PROJECTILES), 0);
  EXPECT_EQ(ObjectIdCount(OBJECT_IDS_ATTACHED_CASTS), 0);

  TesselWorld_c* read = WorldFixtureRead(path);
  ASSERT_NE(read, nullptr);
  const std::map<std::string, SceneObject_c*> after = Objects(read);
  ASSERT_EQ(after.size(), before.size());
  for (const auto& [name, object] : after) {
    SCOPED_TRACE(name);
    ASSERT_EQ(fields.count(name), 1u);
    EXPECT_EQ(Describe(object), fields[name]);
  }
  EXPECT_EQ(ObjectIdCount(OBJECT_IDS_PROJECTILES), 6);
  EXPECT_EQ(ObjectIdCount(OBJECT_IDS_ATTACHED_CASTS), 7);
  auto* first = static_cast<hxProjectile_c*>(ObjectIdFind(OBJECT_IDS_PROJECTILES, 40));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->m_iNetworkId, 40);
  // A read takes no id of its own: the counter stands where the written world's makes left it.
  EXPECT_EQ(ObjectIdNext(OBJECT_IDS_PROJECTILES), 46u);
  SetCurrentTesselWorld(nullptr, false);
  read->Release();
  EXPECT_EQ(ObjectIdCount(OBJECT_IDS_PROJECTILES), 0);
}

TEST_F(ClientSpellObjectSavesTest, AnIdTheTableHoldsIsTheStreamsErrorAndLeavesNothingFiled) {
  TesselWorld_c* written = ClientSpellObjectFixtureBuild();
  const std::string path = test::ScratchDir() + "/client_spell_objects_taken.bin";
  ASSERT_TRUE(WorldFixtureWrite(path, written));
  SetCurrentTesselWorld(nullptr, false);
  // The written world still holds its objects under their ids: the read cannot file them.
  TesselWorld_c* read = WorldFixtureRead(path);
  EXPECT_EQ(read, nullptr);
  SetCurrentTesselWorld(nullptr, false);
  if (read) read->Release();
  EXPECT_EQ(ObjectIdCount(OBJECT_IDS_PROJECTILES), 6);
  written->Release();
  EXPECT_EQ(ObjectIdCount(OBJECT_IDS_PROJECTILES), 0);
  EXPECT_EQ(ObjectIdCount(OBJECT_IDS_ATTACHED_CASTS), 0);
}
}  // namespace
