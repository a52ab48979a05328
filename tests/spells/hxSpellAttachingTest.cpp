// hxSpellAttachingTest.cpp -- the client's attaching spell types: what each plays at the cast and
// at the effect's making, the effect it makes (hold, stop, cast block, stun, knock-down,
// transformation) and what that does to its character; the heals' and the resurrection's usable
// tests.
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "core/CurrentWorld.h"
#include "rpg/rpgVocabulary.h"
#include "spells/SpellTypes.h"
#include "spells/hxCast.h"
#include "spells/hxSpellAreas.h"
#include "spells/hxSpellAttaching.h"
#include "tests/spells/ClientCastObjectsSupport.h"

namespace {
// Passed where a call wants a point but the test looks at the target alone.
const D3DXVECTOR4 kNoPoint(0.0f, 0.0f, 0.0f, 1.0f);

// A spell type that notes where its effects play.
template <typename Type_t>
class Spy_T : public Type_t {
 public:
  explicit Spy_T(rpgSpellInfo_c* info) : Type_t(info) {}
  // Both overrides leave out the base's effects. Casts are counted and touches kept by target, so
  // a test can tell at which step an effect was played and on whom.
  void PlayCastEffects(hxCast_c*) override { ++m_iCasts; }
  void PlayTouchEffects(hxCast_c*, SceneObject_c* target) override { m_Touched.push_back(target); }

  int m_iCasts = 0;
  std::vector<SceneObject_c*> m_Touched;
};

class hxSpellAttachingTest : public test::ClientCastObjectsTest {
 protected:
  // Ids 1 and 2 are taken here for a GOOD caster and an EVIL target; tests that add characters
  // number them from 10 up.
  void SetUp() override {
    ClientCastObjectsTest::SetUp();
    m_pCaster = Character(1, RPG_ALIGNMENT_GOOD);
    m_pTarget = Character(2, RPG_ALIGNMENT_EVIL);
  }
  // The defaults give a character at full health, 50 of 50. A lower health alone makes it wounded,
  // and 0 makes it dead with a maximum still above it.
  NPC_Walker_c* Character(uint32_t id, int32_t alignment, float health = 50.0f, float maxHealth = 50.0f) {
    NPC_Walker_c* walker = Walker(id);
    rpgCharacterInfo_c* rpg = Rpg(walker);
    rpg->m_uNetworkId = id, rpg->m_iAlignment = alignment, rpg->m_fHealth = health;
    rpg->m_afCharacteristics[RPG_MAX_HP] = maxHealth;
    return walker;
  }
  // The time of day is -1, meaning none. The caller holds the cast and releases it at the end of
  // the test.
  hxCast_c* Cast(hxSpell_c* spell) {
    auto* cast = new hxCast_c(false);
    CastSetSpell(cast, m_pCaster, spell, -1);
    return cast;
  }
  // Makes the effect for the character and puts it into the world, so what the tests check
  // afterwards is the outcome of both steps. A spell that makes no effect gives null, which is
  // passed on without touching the world.
  template <typename Type_t>
  static hxAttachedCast_c* Made(Type_t& spell, hxCast_c* cast, NPC_c* character) {
    hxAttachedCast_c* effect = spell.CreateAttachedCast(cast, character);
    if (effect) WorldAddObject(effect);
    return effect;
  }

  NPC_Walker_c* m_pCaster = nullptr;
  NPC_Walker_c* m_pTarget = nullptr;
};

TEST_F(hxSpellAttachingTest, AHoldShowsItsCastAtOnceAndItsTouchOnlyWhenTheHoldAttaches) {
  Spy_T<hxSpell_Air_Hold_c> hold(new rpgSpellInfo_air_hold_c);
  hxCast_c* cast = Cast(&hold);
  hold.Apply(cast, m_pTarget, kNoPoint);
  EXPECT_EQ(hold.m_iCasts, 1);
  // Apply has already been given the target here, so the empty list shows that the touch waits for
  // the effect, which Made creates next.
  EXPECT_TRUE(hold.m_Touched.empty()) << "no touch at the cast";
  hxAttachedCast_c* effect = Made(hold, cast, m_pTarget);
  ASSERT_NE(dynamic_cast<hxAC_Hold_c*>(effect), nullptr);
  EXPECT_EQ(hold.m_Touched, std::vector<SceneObject_c*>{m_pTarget});
  // The block and the stop are counters, not flags, so several effects can hold one character.
  // Deleting the effect must take back exactly what it added, which the two zeros below confirm.
  EXPECT_EQ(Rpg(m_pTarget)->m_iCastBlock, 1);
  EXPECT_EQ(m_pTarget->m_iStops, 1);
  WorldDeleteObject(effect);
  EXPECT_EQ(Rpg(m_pTarget)->m_iCastBlock, 0);
  EXPECT_EQ(m_pTarget->m_iStops, 0);
  cast->Release();
}

TEST_F(hxSpellAttachingTest, StunsAndKnockDownsAskForTheHitReactionThatKnocksNothingDown) {
  Spy_T<hxSpell_Unofficial_Stun_c> stun(new rpgSpellInfo_Unofficial_Stun_c);
  Spy_T<hxSpell_SkillFighter_KnockDown_c> knock(new rpgSpellInfo_fighter_knock_down_c);
  hxCast_c* cast = Cast(&stun);
  // Both flags start at the opposite of what is expected, so the checks show that the effect wrote
  // them and did not just find them so.
  m_pTarget->m_bHitReaction = 0, m_pTarget->m_bKnockDown = 1;
  hxAttachedCast_c* stunned = Made(stun, cast, m_pTarget);
  EXPECT_NE(dynamic_cast<hxAC_Stun_c*>(stunned), nullptr);
  // The stun has to be a type of its own: were it a kind of knock-down, the check above would
  // still pass.
  EXPECT_EQ(dynamic_cast<hxAC_Knockdown_c*>(stunned), nullptr);
  EXPECT_EQ(m_pTarget->m_bHitReaction, 1);
  EXPECT_EQ(m_pTarget->m_bKnockDown, 0);
  m_pCaster->m_bHitReaction = 0;
  // Goes on the caster, whose reaction flag was just cleared, so the stun already on the target
  // cannot account for the result. The cast was set up with the stun spell; the type of the effect
  // comes from the spell asked to make it.
  hxAttachedCast_c* knocked = Made(knock, cast, m_pCaster);
  EXPECT_NE(dynamic_cast<hxAC_Knockdown_c*>(knocked), nullptr);
  EXPECT_EQ(m_pCaster->m_bHitReaction, 1);
  EXPECT_EQ(m_pCaster->m_bKnockDown, 0);
  // No character: the effect alone, with nobody to react.
  hxAttachedCast_c* alone = Made(stun, cast, nullptr);
  // A null character still yields an effect, and making it must not reach for a character's flags.
  EXPECT_NE(alone, nullptr);
  EXPECT_TRUE(stun.m_Touched.empty() && knock.m_Touched.empty()) << "no touch effects";
  for (hxAttachedCast_c* effect : {stunned, knocked, alone}) WorldDeleteObject(effect);
  cast->Release();
}

TEST_F(hxSpellAttachingTest, EntangleStopsAndTheCurseBlocksOncePerEffectUntilEachEnds) {
  Spy_T<hxSpell_Earth_Entangle_c> entangle(new rpgSpellInfo_earth_entangle_c);
  Spy_T<hxSpell_Air_NoAction_c<rpgSpellInfo_air_no_action_c>> curse(new rpgSpellInfo_air_no_action_c);
  hxCast_c* cast = Cast(&entangle);
  entangle.Apply(cast, m_pTarget, kNoPoint);
  EXPECT_EQ(entangle.m_iCasts, 1);
  EXPECT_TRUE(entangle.m_Touched.empty());
  hxAttachedCast_c* root = Made(entangle, cast, m_pTarget);
  // An ASSERT, because the effect is used through its pointer further down and a null one would
  // crash the test.
  ASSERT_NE(dynamic_cast<hxAC_Stop_c*>(root), nullptr);
  EXPECT_EQ(m_pTarget->m_iStops, 1);
  EXPECT_EQ(entangle.m_Touched, std::vector<SceneObject_c*>{m_pTarget});
  // Its one action and its end let the target go once.
  root->PerformAction(nullptr, kNoPoint);
  // The action has already let the target go, so the deletion must not do it again: the count goes
  // 1, 0 and stays at 0, where a second release would give -1.
  WorldDeleteObject(root);
  EXPECT_EQ(m_pTarget->m_iStops, 0);

  hxAttachedCast_c* first = Made(curse, cast, m_pTarget);
  // The same curse a second time adds its own block and its own touch, so the count stands at 2
  // and neither effect replaces the other.
  hxAttachedCast_c* second = Made(curse, cast, m_pTarget);
  ASSERT_NE(dynamic_cast<hxAC_CastsBlock_c*>(first), nullptr);
  EXPECT_EQ(Rpg(m_pTarget)->m_iCastBlock, 2);
  EXPECT_EQ(curse.m_Touched.size(), 2u);
  // The first effect gives its block back by its action, 2 to 1. Its deletion then changes
  // nothing, and the second effect's deletion brings the count to 0. A double release by the first
  // would end at -1.
  first->PerformAction(nullptr, kNoPoint);
  EXPECT_EQ(Rpg(m_pTarget)->m_iCastBlock, 1);
  WorldDeleteObject(first);
  WorldDeleteObject(second);
  EXPECT_EQ(Rpg(m_pTarget)->m_iCastBlock, 0);
  cast->Release();
}

TEST_F(hxSpellAttachingTest, PlainAttachSpellsAndPrisonsTouchAtTheAttachAndTransformationsTakeTheirForm) {
  Spy_T<hxSpell_Water_RainbowSplendor_c> rainbow(new rpgSpellInfo_water_rainbow_splendor_c);
  Spy_T<hxSpell_Water_Prison_c<rpgSpellInfo_water_prison_c>> prison(new rpgSpellInfo_water_prison_c);
  Spy_T<hxSpell_Transmutate_c<rpgSpellInfo_bear_dire_bear_transformation_c>> bear(
      new rpgSpellInfo_bear_dire_bear_transformation_c);
  hxCast_c* cast = Cast(&rainbow);
  rainbow.Apply(cast, m_pTarget, kNoPoint);
  EXPECT_TRUE(rainbow.m_Touched.empty());
  hxAttachedCast_c* plain = Made(rainbow, cast, m_pTarget);
  // Compares the exact type, since a dynamic_cast to the base would also accept a hold, a stop or
  // any other derived effect.
  EXPECT_EQ(typeid(*plain), typeid(hxAttachedCast_c));
  EXPECT_EQ(rainbow.m_Touched, std::vector<SceneObject_c*>{m_pTarget});
  hxAttachedCast_c* held = Made(prison, cast, m_pTarget);
  EXPECT_NE(dynamic_cast<hxAC_Hold_c*>(held), nullptr);
  EXPECT_EQ(prison.m_Touched, std::vector<SceneObject_c*>{m_pTarget});
  // The cast gives null both for a missing effect and for one of another type, so the ASSERT below
  // covers the two.
  auto* form = dynamic_cast<hxAC_Transmutate_c*>(Made(bear, cast, m_pTarget));
  ASSERT_NE(form, nullptr);
  EXPECT_STREQ(form->GetModel(), "bear_strong");
  // Unlike the rainbow and the prison, the transformation plays no touch effect when it attaches.
  EXPECT_TRUE(bear.m_Touched.empty());
  // The form cannot be had here: the character stays itself through attach and detach.
  const std::string before = m_pTarget->m_szPersName.Get();
  // Attach and detach are called by hand to take the failing path in both directions, with the
  // form still in the world until the loop below deletes it.
  form->OnAttached(m_pTarget);
  form->OnDetached(m_pTarget);
  EXPECT_EQ(m_pTarget->m_szPersName.Get(), before);
  // The form is cast back to the base because a braced list in a range-for needs all its elements
  // to have one type.
  for (hxAttachedCast_c* effect : {plain, held, static_cast<hxAttachedCast_c*>(form)})
    WorldDeleteObject(effect);
  cast->Release();
}

TEST_F(hxSpellAttachingTest, HealsWantAWoundOrForEvaAPoisonAndTheRaisingADeadFriend) {
  hxSpell_Water_KissOfEva_c kiss(new rpgSpellInfo_water_kiss_of_eva_c);
  hxSpell_Tel_EvasPraying_c praying(new rpgSpellInfo_tel_evas_praying_c);
  hxSpell_SkillCat_Heal_c heal(new rpgSpellInfo_cat_heal_c);
  hxSpell_Tel_MassHeal_c mass(new rpgSpellInfo_tel_mass_heal_c);
  NPC_Walker_c* whole = Character(10, RPG_ALIGNMENT_GOOD);
  NPC_Walker_c* poisoned = Character(11, RPG_ALIGNMENT_GOOD);
  // A spell is named by one number with its page in the upper 16 bits and its index in the lower
  // ones. The shift binds tighter than the OR, so no brackets are needed.
  poisoned->AttachCast(kPoisonSpellPage << 16 | kPoisonSpellIndex);
  NPC_Walker_c* wounded = Character(12, RPG_ALIGNMENT_GOOD, 20.0f);
  NPC_Walker_c* fallen = Character(13, RPG_ALIGNMENT_GOOD, 0.0f);
  struct Case {
    NPC_c* target;
    bool eva, other;
    // The eva column is for the kiss and the praying, the other one for the plain heals. They
    // differ in a single row: at full health, a poison makes the first two usable and leaves the
    // others refused.
    const char* why;
  } const heals[] = {
      {whole, false, false, "full health"}, {poisoned, true, false, "full health, poisoned"},
      {wounded, true, true, "wounded"},     {fallen, true, true, "at 0 with MAX_HP above it"},
      {nullptr, false, false, "no target"},
  };
  for (const Case& c : heals) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(kiss.IsUsableOn(m_pCaster, c.target), c.eva);
    // The praying is asked without a caster and must still give the same answers, so it may not
    // read one.
    EXPECT_EQ(praying.IsUsableOn(nullptr, c.target), c.eva);
    EXPECT_EQ(heal.IsUsableOn(m_pCaster, c.target), c.other);
    EXPECT_EQ(mass.IsUsableOn(m_pCaster, c.target), c.other);
  }

  hxSpell_Tel_Resurect_c raise(new rpgSpellInfo_tel_resurrect_c);
  NPC_Walker_c* evil = Character(20, RPG_ALIGNMENT_EVIL, 0.0f);
  NPC_Walker_c* good = Character(21, RPG_ALIGNMENT_GOOD, 0.0f);
  NPC_Walker_c* chatter = Character(22, RPG_ALIGNMENT_CHATTER, 0.0f);
  NPC_Walker_c* neutral = Character(23, RPG_ALIGNMENT_NEUTRAL, 0.0f);
  // NEUTRAL on purpose: the rows above let a GOOD caster raise a neutral, so its refusal below can
  // come from its health alone.
  NPC_Walker_c* living = Character(24, RPG_ALIGNMENT_NEUTRAL);
  struct Raise {
    NPC_c *caster, *target;
    bool usable;
    // The first row passes one character as both caster and target. Without a caster there is no
    // alignment to compare, and a dead target is enough.
    const char* why;
  } const raises[] = {
      {evil, evil, true, "itself"},
      {evil, neutral, true, "a neutral, EVIL caster"},
      {good, neutral, true, "a neutral, GOOD caster"},
      {evil, good, false, "EVIL on GOOD"},
      {evil, chatter, false, "EVIL on CHATTER"},
      {good, evil, false, "GOOD on EVIL"},
      {nullptr, evil, true, "no caster: the health alone"},
      {good, living, false, "alive"},
      {good, nullptr, false, "no target"},
  };
  for (const Raise& r : raises) {
    SCOPED_TRACE(r.why);
    EXPECT_EQ(raise.IsUsableOn(r.caster, r.target), r.usable);
  }
}

// Each place of these spells gets its type from the table of types (the pages' information is
// plain here: the type goes by the place).
TEST(SpellTypeRowsTest, TheAreaAttachingAndHealingPlacesMakeTheirTypes) {
  using Check_t = bool (*)(hxSpell_c*);
  struct Row {
    int32_t page, index;
    // A plain function pointer is enough, as the lambdas in the rows capture nothing. Several rows
    // test for a base class, so they accept any type derived from it and do not pin the exact one.
    Check_t is;
    const char* name;
  } const rows[] = {
      {4, 12, [](hxSpell_c* s) { return dynamic_cast<hxSpell_AreaTouchBase_c*>(s) != nullptr; }, "sun burst"},
      {7, 9, [](hxSpell_c* s) { return dynamic_cast<hxSpell_AreaTouchBase_c*>(s) != nullptr; },
       "hurricane spin"},
      {13, 14, [](hxSpell_c* s) { return dynamic_cast<hxSpell_AreaTouchBase_c*>(s) != nullptr; }, "shout"},
      {1, 11, [](hxSpell_c* s) { return dynamic_cast<hxSpell_Water_IceStorm_c*>(s) != nullptr; },
       "ice storm"},
      {14, 0, [](hxSpell_c* s) { return dynamic_cast<hxSpell_Victor_Ultima_c*>(s) != nullptr; }, "ultima"},
      {3, 11, [](hxSpell_c* s) { return dynamic_cast<hxSpell_Earth_StoneRain_c*>(s) != nullptr; },
       "stone rain"},
      {1, 5, [](hxSpell_c* s) { return dynamic_cast<hxSpell_Water_RainbowSplendor_c*>(s) != nullptr; },
       "rainbow"},
      {1, 17, [](hxSpell_c* s) { return dynamic_cast<hxSpell_HoldBase_c*>(s) != nullptr; }, "victor prison"},
      {2, 8, [](hxSpell_c* s) { return dynamic_cast<hxSpell_Air_Hold_c*>(s) != nullptr; }, "air hold"},
      {2, 15, [](hxSpell_c* s) { return dynamic_cast<hxSpell_NoActionBase_c*>(s) != nullptr; },
       "victor no action"},
      {3, 3, [](hxSpell_c* s) { return dynamic_cast<hxSpell_Earth_Entangle_c*>(s) != nullptr; }, "entangle"},
      {15, 1, [](hxSpell_c* s) { return dynamic_cast<hxSpell_Unofficial_Knockdown_c*>(s) != nullptr; },
       "knockdown"},
      {9, 9, [](hxSpell_c* s) { return dynamic_cast<hxSpell_TransmutateBase_c*>(s) != nullptr; },
       "dire wolf"},
      {1, 0, [](hxSpell_c* s) { return dynamic_cast<hxSpell_Water_KissOfEva_c*>(s) != nullptr; },
       "kiss of Eva"},
      {13, 11, [](hxSpell_c* s) { return dynamic_cast<hxSpell_Tel_MassHeal_c*>(s) != nullptr; }, "mass heal"},
      {13, 13, [](hxSpell_c* s) { return dynamic_cast<hxSpell_Tel_Resurect_c*>(s) != nullptr; }, "resurrect"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto* info = new rpgSpellInfo_c;
    // Page and index are the two values the test sets, and they alone have to lead SpellTypeMake
    // to the type.
    info->m_iPage = row.page, info->m_iIndex = row.index;
    hxSpell_c* spell = SpellTypeMake(info);
    // A dynamic_cast of a null pointer gives null, so a place for which no spell is made fails
    // here under its row's name and does not crash.
    EXPECT_TRUE(row.is(spell));
    delete spell;
  }
}

}  // namespace
