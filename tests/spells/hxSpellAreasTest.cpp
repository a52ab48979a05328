// hxSpellAreasTest.cpp -- the client's area spells: the instant area Apply's touch effects on the
// target and the living enemies around the caster (alignment order, the 128-actor bound, plain
// actors, casts without target or caster), and the storms' effects at the target for the spell's
// duration with the plain attached effect at the target point.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "core/CurrentWorld.h"
#include "rpg/rpgCharacterInfo.h"
#include "rpg/rpgVocabulary.h"
#include "spells/SpellTables.h"
#include "spells/hxCast.h"
#include "spells/hxSpellAreas.h"
#include "tests/HXParticles/SceneFxTestSupport.h"

#include "characters/NPCWalker.h"
#include "characters/ObjectIdTables.h"
#include "objects/hxObjectClasses.h"

namespace {
// An area spell that notes where its effects play.
class AreaSpy_c : public hxSpell_AreaInstantDamage_c<rpgSpellInfo_fire_sun_burst_c> {
 public:
  explicit AreaSpy_c(float radius) : hxSpell_AreaInstantDamage_c(new rpgSpellInfo_fire_sun_burst_c) {
    m_pInfo->m_iPage = 4, m_pInfo->m_iIndex = 12;
    m_pInfo->m_Record.m_Radius = {radius, radius};
  }
  void PlayCastEffects(hxCast_c*) override { ++m_iCasts; }
  void PlayTouchEffects(hxCast_c*, SceneObject_c* target) override { m_Touched.push_back(target); }

  int m_iCasts = 0;
  std::vector<SceneObject_c*> m_Touched;
};

class hxSpellAreasTest : public fxtest::SceneFxTest {
 protected:
  void SetUp() override {
    SceneFxTest::SetUp();
    // The effects' fixture files its classes at fixed places (0, 2, 20-23): the ones made here
    // take the places from 3 on.
    while (g_SceneObjectClasses.NextIndex() < 2) {
    }
    new SceneSpotlitClass_c("actor", g_SceneObjectClasses.NextIndex(), &g_SceneObjectClasses);
    RegisterGameObjectClasses();
    ResetObjectIdTables();
  }
  void TearDown() override {
    SceneFxRemoveAll();
    for (NPC_c* character : m_Characters) {
      m_pWorld->RemoveObject(character);
      character->Release();
    }
    ResetObjectIdTables();
    SceneFxTest::TearDown();
    SpellStateTablesInit();
  }
  // A walker of the alignment and health at (x, 0, 10) in the world, bounded by a sphere of its
  // own (it has no body).
  NPC_Walker_c* Character(int32_t alignment, float x, float health = 50.0f) {
    const auto id = static_cast<uint32_t>(m_Characters.size() + 1);
    auto* walker = new NPC_Walker_c(id, "walker");
    auto* rpg = new rpgCharacterInfo_c;
    rpg->m_iAlignment = alignment, rpg->m_uNetworkId = id, rpg->m_fHealth = health;
    walker->m_pRpgData = rpg;
    walker->PlaceAt(D3DXVECTOR4(x, 0.0f, 10.0f, 1.0f));
    m_Spheres.emplace_back(D3DXVECTOR4(x, 0.0f, 10.0f, 1.0f), 0.5f);
    walker->m_pSphere = &m_Spheres.back();
    walker->m_pBox = nullptr;
    walker->AddRef();  // the fixture's, besides the world's
    EXPECT_TRUE(walker->EnterWorld());
    m_Characters.push_back(walker);
    return walker;
  }
  static hxCast_c* Cast(hxSpell_c* spell, NPC_c* caster, int32_t timeOfDay = -1) {
    auto* cast = new hxCast_c(false);
    CastSetSpell(cast, caster, spell, timeOfDay);
    cast->m_fFirst = 1.0f;
    return cast;
  }

  std::vector<NPC_c*> m_Characters;
  std::deque<BoundingSphere_t> m_Spheres;
};

TEST_F(hxSpellAreasTest, TheAreaTouchesTheTargetAndEachLivingEnemyAroundTheCasterOnce) {
  NPC_Walker_c* caster = Character(RPG_ALIGNMENT_GOOD, 10.0f);
  NPC_Walker_c* target = Character(RPG_ALIGNMENT_EVIL, 11.0f);
  NPC_Walker_c* first = Character(RPG_ALIGNMENT_EVIL, 12.0f);
  NPC_Walker_c* second = Character(RPG_ALIGNMENT_EVIL, 8.0f);
  Character(RPG_ALIGNMENT_GOOD, 9.0f);         // a friend
  Character(RPG_ALIGNMENT_EVIL, 10.5f, 0.0f);  // dead
  Character(RPG_ALIGNMENT_EVIL, 20.0f);        // out of reach
  // A plain actor that is no character: nothing to read, passed over.
  SceneAnimMesh_c* prop = SceneAnimMeshCreate("crate.msh", 0, g_SceneObjectClasses.GetClass("actor"));
  ASSERT_NE(prop, nullptr);
  D3DXMATRIX m;
  prop->SetTransform(*D3DXMatrixTranslation(&m, 10.0f, 0.0f, 10.5f));
  m_pWorld->AddObject(prop);
  AreaSpy_c burst(3.0f);
  hxCast_c* cast = Cast(&burst, caster);
  burst.Apply(cast, target, D3DXVECTOR4(0, 0, 0, 1));
  EXPECT_EQ(burst.m_iCasts, 1);
  ASSERT_FALSE(burst.m_Touched.empty());
  EXPECT_EQ(burst.m_Touched[0], target) << "the target first, once";
  std::vector<SceneObject_c*> around(burst.m_Touched.begin() + 1, burst.m_Touched.end());
  std::sort(around.begin(), around.end());
  std::vector<SceneObject_c*> enemies = {first, second};
  std::sort(enemies.begin(), enemies.end());
  EXPECT_EQ(around, enemies);
  cast->Release();
}

TEST_F(hxSpellAreasTest, AnEnemyIsTheActorsHostilityToTheCasterNotTheOtherWayRound) {
  struct Case {
    int32_t caster, other;
    bool touched;
  } const cases[] = {
      {RPG_ALIGNMENT_EVIL, RPG_ALIGNMENT_CHATTER, true},
      {RPG_ALIGNMENT_CHATTER, RPG_ALIGNMENT_EVIL, false},
      {RPG_ALIGNMENT_GOOD, RPG_ALIGNMENT_NEUTRAL, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caster * 10 + c.other);
    NPC_Walker_c* caster = Character(c.caster, 30.0f + 10.0f * static_cast<float>(&c - cases));
    NPC_Walker_c* other = Character(c.other, caster->GetScenePosition().x + 1.0f);
    NPC_Walker_c* target = Character(RPG_ALIGNMENT_NEUTRAL, caster->GetScenePosition().x + 5.0f);
    AreaSpy_c burst(2.0f);
    hxCast_c* cast = Cast(&burst, caster);
    burst.Apply(cast, target, D3DXVECTOR4(0, 0, 0, 1));
    cast->Release();
    EXPECT_EQ(burst.m_Touched.size(), c.touched ? 2u : 1u);
    if (c.touched && burst.m_Touched.size() == 2u) {
      EXPECT_EQ(burst.m_Touched[1], other);
    }
  }
}

TEST_F(hxSpellAreasTest, OnlyTheFirst128ActorsCountAndNoTargetOrCasterSearchesNothing) {
  NPC_Walker_c* caster = Character(RPG_ALIGNMENT_GOOD, 30.0f);
  NPC_Walker_c* target = Character(RPG_ALIGNMENT_EVIL, 50.0f);  // out of the sphere
  for (int i = 0; i < 130; ++i) Character(RPG_ALIGNMENT_EVIL, 30.5f + 0.01f * static_cast<float>(i));
  AreaSpy_c burst(2.0f);
  hxCast_c* cast = Cast(&burst, caster);
  burst.Apply(cast, target, D3DXVECTOR4(0, 0, 0, 1));
  // The query gives 128 of the 131 actors, the caster perhaps among them: 127 or 128 enemies
  // besides the target, never all 130.
  EXPECT_GE(burst.m_Touched.size(), 1u + 127u);
  EXPECT_LE(burst.m_Touched.size(), 1u + 128u);

  burst.m_Touched.clear(), burst.m_iCasts = 0;
  burst.Apply(cast, nullptr, D3DXVECTOR4(0, 0, 0, 1));
  EXPECT_EQ(burst.m_Touched, std::vector<SceneObject_c*>{nullptr}) << "no target: the touch on none only";
  CastSetSpell(cast, nullptr, &burst, -1);
  burst.Apply(cast, target, D3DXVECTOR4(0, 0, 0, 1));
  EXPECT_EQ(burst.m_Touched.size(), 2u) << "a trap's burst touches only its target";
  EXPECT_EQ(burst.m_iCasts, 2);
  cast->Release();
}

// The storm's touch names stand at the target for the duration of the level times the effect
// coefficient: a water storm at dawn, whose state halves effects, lasts half as long.
class hxStormTest : public hxSpellAreasTest {
 protected:
  void SetUp() override {
    hxSpellAreasTest::SetUp();
    for (int i = 0; i < 7; ++i)
      Describe("fx_new fx_" + std::to_string(i) +
               "\nfx_light_color 1 1 1 0 0 0\nfx_light_brightness 1 1 0 0 1 0\nfx_light_range 5 5 0 0 1 0");
    WriteText("spellscoef.csv", "@head,mana,effect\nsleepy,1.5,0.5\n");
    WriteText("spellstates.csv",
              "@head,night,dawn,morning,day,sunset,evening,lit_name\n"
              "water,usual,sleepy,usual,usual,usual,usual,Water school\n");
    SpellStateTablesInit();
  }
  static void Fill(hxSpell_c& spell, int count) {
    for (int i = 0; i < count; ++i)
      spell.m_pInfo->m_Record.m_aEffects[SPELL_EFFECTS_TOUCH].Push(
          String256_c(("fx_" + std::to_string(i)).c_str()));
  }
  // The effects living: where they stand, their lifetimes, and whether any rides on an object.
  static std::vector<SceneFx_c*> Effects() {
    std::vector<SceneFx_c*> effects;
    for (SceneFx_c* fx = SceneFxNext(nullptr); fx; fx = SceneFxNext(fx)) effects.push_back(fx);
    return effects;
  }
};

TEST_F(hxStormTest, FiveEffectsStandAtTheTargetForTheScaledDurationAndAnAttachedEffectAtThePoint) {
  NPC_Walker_c* caster = Character(RPG_ALIGNMENT_GOOD, 10.0f);
  NPC_Walker_c* target = Character(RPG_ALIGNMENT_EVIL, 14.0f);
  hxSpell_Water_IceStorm_c storm(new rpgSpellInfo_water_ice_storm_c);
  storm.m_pInfo->m_iPage = 1, storm.m_pInfo->m_iIndex = 11;
  Fill(storm, 7);
  struct Case {
    int32_t timeOfDay;
    float duration;
    double lifetime;
    bool target;
  } const cases[] = {
      {-1, 8.0f, 8.0, true},  // no time of day: the coefficient 1
      {1, 8.0f, 4.0, true},   // dawn halves it
      {1, -3.0f, 0.0, true},  // a negative duration is none
      {3, 6.0f, 6.0, false},  // no target: at the point
  };
  const D3DXVECTOR4 point(20.0f, 1.0f, 12.0f, 1.0f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.timeOfDay * 100 + static_cast<int>(c.duration));
    storm.m_pInfo->m_Record.m_Duration = {c.duration, c.duration};
    hxCast_c* cast = Cast(&storm, caster, c.timeOfDay);
    storm.Apply(cast, c.target ? target : nullptr, point);
    const std::vector<SceneFx_c*> effects = Effects();
    ASSERT_EQ(effects.size(), 5u) << "the sixth and seventh names are empty";
    const float x = c.target ? 14.0f : point.x;
    for (SceneFx_c* fx : effects) {
      EXPECT_EQ(fx->GetAttacher(), nullptr) << "not attached to the target";
      EXPECT_DOUBLE_EQ(fx->m_dLifetimeLeft, c.lifetime);
      EXPECT_FLOAT_EQ(fx->GetTransform()._41, x);
    }
    // The plain attached effect of the cast stands at the point in the world.
    const int attachedClass = g_SceneObjectClasses.GetClass("hx_attachedcast")->m_iIndex;
    QLink_T<0>* link = m_pWorld->m_apClassLists[attachedClass];
    ASSERT_NE(link, nullptr);
    auto* attached = dynamic_cast<hxAttachedCast_c*>(SceneObjectFromClassLink(link));
    ASSERT_NE(attached, nullptr);
    EXPECT_EQ(attached->GetCast(), cast);
    EXPECT_FLOAT_EQ(attached->GetTransform()._41, point.x);
    EXPECT_FLOAT_EQ(attached->GetTransform()._43, point.z);
    EXPECT_EQ(link->m_pNext, nullptr);
    WorldDeleteObject(attached);
    cast->Release();
    SceneFxRemoveAll();
  }
}

}  // namespace
