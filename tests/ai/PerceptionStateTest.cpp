// PerceptionStateTest.cpp -- the state and spell questions: self and alive after the filters'
// picks, the level range and its stream form, a spell carried and a spell never found, worn
// against carried items, the mass-cast counts by sight and by hostility, the selected spell's
// kind with its lag, "ControlLag" and the words' texts.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "ai/BrainRegistry.h"
#include "ai/PerceptionFilter.h"
#include "ai/PerceptionReads.h"
#include "ai/PerceptionState.h"
#include "core/Report.h"
#include "net/GameClient.h"
#include "objects/hxItem.h"
#include "rpg/RpgSpellLinks.h"
#include "rpg/rpgItemTable.h"
#include "scene/SceneObjectClass.h"
#include "spells/hxSpell.h"
#include "tests/ai/PerceptionTestSupport.h"

namespace {
using namespace perceptiontest;

// Runs script words that build condition terms and checks what each term answers about the owner,
// its chosen target or its selected spell. Build runs one line of script, the word attaches a term
// to the behaviour in m_Record, and the test reads that term with Eval or, for two-state terms,
// with Test and Update. Terms about a target need Select or SelectTarget first, since they read
// the pick kept in the owner's context. Spells are registered before the terms that name them are
// built, because a name with no spell leaves the term without a valid key.
class PerceptionStateTest : public PerceptionWorldTest {
 protected:
  // The base runs first: it creates the owner and the behaviour that the words attach to.
  void SetUp() override {
    PerceptionWorldTest::SetUp();
    Words(g_PerceptionStateWords);
    Words(g_PerceptionFilterWords);
    // Saved before the install replaces the links, so that TearDown can put the earlier ones back.
    m_SavedSpellLinks = g_RpgSpellLinks;
    RpgSpellLinksInstall();
    AIInstallCharacterLinks();
  }
  // Undoes SetUp from the top down. The brains go before the base's TearDown, which releases the
  // characters and then the AI pools, by which time no AI object may be left. The spell table is
  // emptied while m_Spells still owns the registered spells, so it never holds a dead pointer.
  void TearDown() override {
    m_pOwner->ClearBrains();
    BrainSetsClear();
    SpellTableClear();
    g_RpgSpellLinks = m_SavedSpellLinks;
    PerceptionWorldTest::TearDown();
  }
  // A castable spell of the kind at (4, index), learned by the owner.
  hxSpell_c* Spell(const char* name, int32_t index, int32_t kind) {
    // The fixture owns the spell and the table is handed a plain pointer. Growing the vector moves
    // only the unique_ptrs, so the registered addresses stay good.
    m_Spells.emplace_back(std::make_unique<hxSpell_c>());
    rpgSpellInfo_c* info = m_Spells.back()->m_pInfo;
    info->m_iPage = 4;
    info->m_iIndex = index;
    info->m_iKind = kind;
    info->m_uFlags = kSpellInfoCastable;
    info->m_szName = name;
    info->m_Record.m_Range = {10.0f, 10.0f};
    EXPECT_TRUE(SpellTableRegister(m_Spells.back().get()));
    Rpg(m_pOwner)->CreateSpellBook();
    // Level 1 counts as learnt. The mass-cast test sets the level to 0 to have the same spell
    // refused.
    Rpg(m_pOwner)->SetSpellLevel(info, 1.0f);
    return m_Spells.back().get();
  }
  // The cast is unchecked, so pass only terms known to be two-state; Build answers the base type.
  ai::PerceptionBinary_c* Binary(ai::Perception_c* term) {
    return static_cast<ai::PerceptionBinary_c*>(term);
  }
  // Gives the owner an active brain, which the sight test needs: without one SenseLineOfSight
  // answers false for everybody. The brain returned is looked up on the character, so a cache id
  // written to it is the one the sight test reads.
  ai::Brain_c* GiveBrain() {
    ai::BrainSet_c* set = BrainSetAdd("watchers");
    set->Add(new ai::BrainFuzzy_c("watch"));
    m_pOwner->SetBrains(set->m_apPrototypes, set->m_iCount, true, false);
    m_pOwner->ActivateTopBrain();
    return CharacterFindBrain(m_pOwner, "watch");
  }

  RpgSpellLinks_t m_SavedSpellLinks = {};
  std::vector<std::unique_ptr<hxSpell_c>> m_Spells;
};
}  // namespace

TEST_F(PerceptionStateTest, SelfAndAliveReadTheFiltersPicks) {
  ai::Perception_c* self = Build("Perception.FilterSelf()");
  ai::Perception_c* isSelf = Build("Perception.IsSelf(1)");
  ai::Perception_c* alive = Build("Perception.IsAlive(1)");
  ai::Perception_c* party = Build("Perception.IsPartyMember(1)");
  ASSERT_TRUE(self && isSelf && alive && party);
  EXPECT_EQ(Eval(isSelf), 0.0f) << "no target";
  self->SelectTarget(Context());
  EXPECT_EQ(Eval(isSelf), 1.0f);
  EXPECT_EQ(Eval(alive), 1.0f);
  EXPECT_EQ(Eval(party), 0.0f);
  Rpg(m_pOwner)->m_bParty = true;
  EXPECT_EQ(Eval(party), 1.0f);

  NPC_c* body = Add(NEUTRAL, 10.0f);
  // Zero health is what makes this character a body for the filter; it stands 2 units from the
  // owner at x = 8.
  Rpg(body)->m_fHealth = 0.0f;
  // The four terms above go with the old behaviour, so their pointers must not be used from here
  // on.
  ClearTerms();
  ai::Perception_c* dead = Build("Perception.FilterDeadBody()");
  ai::Perception_c* bodyAlive = Build("Perception.IsAlive(1)");
  ai::Perception_c* bodySelf = Build("Perception.IsSelf(1)");
  // Forgets the owner as target and whatever was gathered before the body was added, so the filter
  // looks afresh.
  Sense();
  dead->SelectTarget(Context());
  ASSERT_EQ(ai::SenseTargetOf(Context()), body);
  EXPECT_EQ(Eval(bodyAlive), 0.0f);
  EXPECT_EQ(Eval(bodySelf), 0.0f);
}

TEST_F(PerceptionStateTest, TheLevelRangeHoldsItsEndsAndComesThroughAStreamWhole) {
  ai::Perception_c* five = Build("Perception.LevelInRange(1, 5, 5)");
  ASSERT_TRUE(five);
  // With both ends at 5 only a level of exactly 5 holds, which shows that the ends belong to the
  // range. The 5.5 below would pass too if the level were cut to a whole number.
  Rpg(m_pOwner)->m_fLevel = 5.0f;
  EXPECT_EQ(Eval(five), 1.0f) << "no target needed";
  Rpg(m_pOwner)->m_fLevel = 5.5f;
  EXPECT_EQ(Eval(five), 0.0f);

  test::MemoryStream writer;
  auto* range = static_cast<ai::PerceptionLevelInRange_c*>(Build("Perception.LevelInRange(1, 2, 9)"));
  ASSERT_TRUE(range->Serialize(&writer));
  // Two floats of 4 bytes, the minimum and the maximum; the weight is not streamed.
  EXPECT_EQ(writer.m_Bytes.size(), 8u);
  // Starts with other bounds than 2 and 9, so the values checked below can only have come from the
  // stream.
  ai::PerceptionLevelInRange_c copy(1.0f, 0.0f, 0.0f);
  test::MemoryStream reader(writer.m_Bytes);
  EXPECT_TRUE(copy.Serialize(&reader));
  EXPECT_EQ(copy.m_fMinimum, 2.0f);
  EXPECT_EQ(copy.m_fMaximum, 9.0f);
  // Another client's data that ends early: the error, and neither field touched.
  for (size_t length : {0u, 3u, 4u, 7u}) {
    // Lengths 0 and 3 end within the minimum, 4 between the two floats and 7 within the maximum.
    // At 4 the minimum could be read whole, so an unchanged 6 shows that nothing is stored until
    // both have arrived.
    ai::PerceptionLevelInRange_c kept(1.0f, 6.0f, 7.0f);
    test::MemoryStream shortStream(
        std::vector<uint8_t>(writer.m_Bytes.begin(), writer.m_Bytes.begin() + length));
    EXPECT_FALSE(kept.Serialize(&shortStream)) << length;
    EXPECT_TRUE(shortStream.HasError()) << length;
    EXPECT_EQ(kept.m_fMinimum, 6.0f) << length;
    EXPECT_EQ(kept.m_fMaximum, 7.0f) << length;
  }
}

TEST_F(PerceptionStateTest, ASpellCarriedByTheTargetAndOneThatWasNeverFound) {
  hxSpell_c* poison = Spell("unofficial_poison", 3, SPELL_TYPE_OTHER);
  ai::Perception_c* poisoned = Build("Perception.IsPoisoned(1)");
  ai::Perception_c* under = Build("Perception.IsUnderCast(1, 'unofficial_poison')");
  ai::Perception_c* missing = Build("Perception.IsUnderCast(1, 'no_such_spell')");
  ASSERT_TRUE(poisoned && under && missing);
  auto* lookup = static_cast<ai::PerceptionIsUnderSpell_c*>(missing);
  // A name that is not found leaves -1 in both halves of the key, and the term must treat that as
  // no spell.
  EXPECT_EQ(lookup->m_iPage, -1);
  EXPECT_EQ(lookup->m_iIndex, -1);
  NPC_c* victim = Add(NEUTRAL, 10.0f);
  Select(victim);
  EXPECT_EQ(Eval(poisoned), 0.0f);
  // A carried cast is keyed by page and index in one word, the page in the upper 16 bits: page 4
  // and index 3 give 4 * 65536 + 3 = 262147.
  victim->AttachCast((poison->m_pInfo->m_iPage << 16) | poison->m_pInfo->m_iIndex);
  EXPECT_EQ(Eval(poisoned), 1.0f);
  EXPECT_EQ(Eval(under), 1.0f);
  EXPECT_EQ(Eval(missing), 0.0f);
  // A carried key of -1 must not be read as the missing spell's.
  victim->AttachCast(-1);
  // Page 0xFFFF and index 0xFFFF pack to the same bits as -1, which is also what packing the
  // missing spell's -1 and -1 would give. Comparing keys alone would therefore report a match.
  victim->AttachCast(static_cast<int32_t>(0xFFFF0000u | 0xFFFFu));
  EXPECT_EQ(Eval(missing), 0.0f);
  victim->DetachCast((poison->m_pInfo->m_iPage << 16) | poison->m_pInfo->m_iIndex);
  EXPECT_EQ(Eval(poisoned), 0.0f) << "the effect removed";
}

TEST_F(PerceptionStateTest, AnItemCountsOnlyWhenWornAndNamesAreCut) {
  ai::Perception_c* worn = Build("Perception.CharacterItem(1, 'amulet')");
  ASSERT_TRUE(worn);
  SceneObjectClass_c* made = nullptr;
  // The class is made only if none is registered. Otherwise made stays null and the delete at the
  // end does nothing.
  if (!g_SceneObjectClasses.FindClass("hx_item"))
    made = new SceneObjectClass_Mesh_c("hx_item", 25, &g_SceneObjectClasses);
  rpgItemClass_t amulet;
  amulet.m_szName = "amulet";
  NPC_c* wearer = Add(NEUTRAL, 10.0f);
  auto* item = new hxItem_c(nullptr);
  item->m_pClass = &amulet;
  // The slot's value tells where the item is: -1 is carried but not worn, and the 2 set below is
  // worn.
  wearer->m_aInventory[7] = {-1, item};
  Select(wearer);
  EXPECT_EQ(Eval(worn), 0.0f) << "in the bag";
  wearer->m_aInventory[7].m_iValue = 2;
  EXPECT_EQ(Eval(worn), 1.0f);
  // The new name begins with the one asked for, so a comparison of the first letters only would
  // still match.
  amulet.m_szName = "amulet2";
  EXPECT_EQ(Eval(worn), 0.0f) << "names compare exactly";
  // Of 80 letters the term keeps the first 63.
  ai::PerceptionCharacterItem_c longName(1.0f, std::string(80, 'n').c_str());
  EXPECT_EQ(std::string(longName.m_szItem.Get()), std::string(63, 'n'));
  // The wearer lives until TearDown, so its slot is emptied before the item is released. The class
  // goes last, after the item.
  wearer->m_aInventory[7] = {};
  item->Release();
  delete made;
}

TEST_F(PerceptionStateTest, AMassCastCountsHostileActorsBySightOrAll) {
  rpgSpellInfo_c* storm = Spell("fire_storm", 5, SPELL_TYPE_OTHER)->m_pInfo;
  ai::Brain_c* brain = GiveBrain();
  ai::Perception_c* horizontal = Build("Perception.CanCastMassHorizontal(1, 'fire_storm', 3)");
  ai::Perception_c* vertical = Build("Perception.CanCastMassVertical(1, 'fire_storm', 3)");
  ASSERT_TRUE(horizontal && vertical);
  // -1 marks a term that has not been updated yet, so it holds no smoothed value.
  EXPECT_EQ(Binary(vertical)->m_fValue, -1.0f);
  // The lag a two-state term gets when no ControlLag follows it.
  EXPECT_EQ(Binary(vertical)->m_fTimeConstant, 0.125f);
  m_pOwner->m_iAlignment = GOOD;
  Add(EVIL, 10.0f);
  Add(EVIL, 11.0f);
  NPC_c* hidden = Add(EVIL, 12.0f);
  // The neutral actor must not count. If it did, the horizontal term would reach 3 with the two
  // evil actors in sight and hold.
  Add(NEUTRAL, 9.0f);
  // Gathers the actors into the context, where both terms' tests count them. All three evil actors
  // reach the vertical term's minimum of 3, while the horizontal term leaves out the hidden one
  // and stops at 2.
  vertical->SelectTarget(Context());
  // The cache answers for this id before any ray is cast, so no wall has to be built.
  brain->m_iUnseenCache = static_cast<int32_t>(hidden->GetNetworkId());  // behind a wall
  EXPECT_TRUE(Binary(vertical)->Test(Context()));
  EXPECT_FALSE(Binary(horizontal)->Test(Context()));
  Rpg(m_pOwner)->SetSpellLevel(storm, 0.0f);
  EXPECT_FALSE(Binary(vertical)->Test(Context())) << "the rules refuse a spell not learnt";
  Rpg(m_pOwner)->SetSpellLevel(storm, 1.0f);

  // Counted by how the owner sees them: a chatter owner counts evil actors as enemies.
  m_pOwner->m_iAlignment = CHATTER;
  EXPECT_TRUE(Binary(vertical)->Test(Context()));
  // A target chosen first: nothing gathered, nothing counted.
  Sense();
  Select(hidden);
  vertical->SelectTarget(Context());
  EXPECT_EQ(Context()->m_iActorCount, 0);
  EXPECT_FALSE(Binary(vertical)->Test(Context()));

  // A spell that does not exist is warned of by name and never castable.
  test::WarningCatcher warnings;
  // With a minimum of 0 any count is enough, so the refusal below comes from the missing spell
  // alone.
  ai::Perception_c* none = Build("Perception.CanCastMassVertical(1, 'no_storm', 0)");
  ASSERT_TRUE(none);
  EXPECT_NE(warnings.All().find("PerceptionCanCastMass_c: No such spell 'no_storm'"), std::string::npos);
  EXPECT_FALSE(Binary(none)->Test(Context()));
  // A minimum that is no number becomes INT32_MIN, never undefined: every count reaches it.
  ai::Perception_c* huge = Build("Perception.CanCastMassVertical(1, 'fire_storm', 0/0)");
  ASSERT_TRUE(huge);
  EXPECT_EQ(static_cast<ai::PerceptionCanCastMassVertical_c*>(huge)->m_iMinimum, INT32_MIN);
}

TEST_F(PerceptionStateTest, TheSelectedSpellsKindFollowsWithItsLagAndControlLagTunesIt) {
  hxSpell_c* attack = Spell("fire_arrow", 1, SPELL_TYPE_CONTACT);
  hxSpell_c* blessing = Spell("blessing", 2, 9);
  ai::Perception_c* slot = Build("Perception.HasSpellInSlot(1, 9)");
  ASSERT_TRUE(slot);
  Rpg(m_pOwner)->m_iSelectedPage = 4;
  // The selection is a page and an index. Both spells lie on page 4, so only the index changes
  // from here on.
  Rpg(m_pOwner)->m_iSelectedSpell = attack->m_pInfo->m_iIndex;
  slot->Update(0.01, Context());
  EXPECT_EQ(Eval(slot), 0.0f) << "the first update takes the test at once";
  Rpg(m_pOwner)->m_iSelectedSpell = blessing->m_pInfo->m_iIndex;
  // The value moves by dt over the time constant: 0.0625 / 0.125 = 0.5, so two such steps go from
  // 0 to 1.
  slot->Update(0.0625, Context());
  EXPECT_FLOAT_EQ(Eval(slot), 0.5f);
  slot->Update(0.0625, Context());
  EXPECT_FLOAT_EQ(Eval(slot), 1.0f);

  ClearTerms();
  ai::Perception_c* slow = Build("Perception.HasSpellInSlot(1, 9)");
  // ControlLag acts on the term attached last, here slow.
  EXPECT_EQ(Run("result = Perception.ControlLag(2)"), "true");
  EXPECT_EQ(Binary(slow)->m_fTimeConstant, 2.0f);
  Rpg(m_pOwner)->m_iSelectedSpell = attack->m_pInfo->m_iIndex;
  // The first update stores the bare test, 0 for the attack spell. The second then rises by 1.0 /
  // 2 = 0.5.
  slow->Update(0.01, Context());
  Rpg(m_pOwner)->m_iSelectedSpell = blessing->m_pInfo->m_iIndex;
  slow->Update(1.0, Context());
  EXPECT_FLOAT_EQ(Eval(slow), 0.5f) << "two seconds to swing";
  // A lag of 0, below 0 or no number follows the bare test.
  for (const char* lag : {"0", "-1", "0/0"}) {
    EXPECT_EQ(Run(std::string("result = Perception.ControlLag(") + lag + ")"), "true") << lag;
    Rpg(m_pOwner)->m_iSelectedSpell = attack->m_pInfo->m_iIndex;
    slow->Update(0.01, Context());
    EXPECT_EQ(Eval(slow), 0.0f) << lag;
    Rpg(m_pOwner)->m_iSelectedSpell = blessing->m_pInfo->m_iIndex;
    slow->Update(0.01, Context());
    EXPECT_EQ(Eval(slow), 1.0f) << lag;
  }
  // After a term that is not two-state, or before any term: refused.
  ASSERT_TRUE(Build("Perception.IsSelf(1)"));
  // The last term decides: IsSelf is not two-state, so the word is refused although slow is still
  // attached before it.
  EXPECT_EQ(Run("result = Perception.ControlLag(2)"), "false");
  EXPECT_EQ(Errors(), (Errors_t{"Perception_ControlLag error"}));
  ClearTerms();
  EXPECT_EQ(Run("result = Perception.ControlLag(2)"), "false");

  // A kind outside 0..15 never holds and never indexes; no selected spell neither.
  for (const char* kind : {"16", "-1", "0/0", "1e12"}) {
    ClearTerms();
    ai::Perception_c* odd = Build(std::string("Perception.HasSpellInSlot(1, ") + kind + ")");
    ASSERT_TRUE(odd) << kind;
    EXPECT_FALSE(Binary(odd)->Test(Context())) << kind;
  }
  // The index still points to the blessing, whose kind is 9, so the page of -1 alone makes the
  // test fail.
  Rpg(m_pOwner)->m_iSelectedPage = -1;
  ClearTerms();
  EXPECT_FALSE(Binary(Build("Perception.HasSpellInSlot(1, 9)"))->Test(Context()));
}

TEST_F(PerceptionStateTest, UnsummonSelfDamageAsksForThePicksAndReadsNothing) {
  auto* term =
      static_cast<ai::PerceptionUnsummonSelfDamage_c*>(Build("Perception.UnsummonSelfDamage(1, 0.3)"));
  ASSERT_TRUE(term);
  EXPECT_FLOAT_EQ(term->m_fParameter, 0.3f);
  term->SelectTarget(Context());
  // SelectTarget requests the targets although the term's value stays 0 without reading them.
  EXPECT_TRUE(Context()->m_Computed & SENSE_TARGETS);
  EXPECT_EQ(Eval(term), 0.0f);
  // The caller owns a clone. This one is freed at the end of the test, before TearDown releases
  // the pools.
  std::unique_ptr<ai::Perception_c> copy(term->Clone());
  EXPECT_FLOAT_EQ(static_cast<ai::PerceptionUnsummonSelfDamage_c*>(copy.get())->m_fParameter, 0.3f);
}

TEST_F(PerceptionStateTest, WrongArgumentsReportTheWordsTextsAndAttachNothing) {
  // Too few, too many and wrongly typed arguments are all refused. A number given for a name, as
  // in CharacterItem(1, 2), is not turned into text.
  const struct {
    const char* m_pLine;
    const char* m_pText;
  } rows[] = {
      {"Perception.IsSelf()", "Perception_IsSelf: args error"},
      {"Perception.IsAlive('a')", "Perception_IsAlive: args error"},
      {"Perception.IsPartyMember(1, 2)", "Perception_IsPartyMember: args error"},
      {"Perception.LevelInRange(1, 2)", "PerceptionLevelInRange: args error"},
      {"Perception.IsUnderCast(1)", "Perception_IsUnderSpell: error"},
      {"Perception.IsPoisoned('x')", "PerceptionIsPoisoned_c error"},
      {"Perception.CharacterItem(1, 2)", "Perception_CharacterItem: error"},
      {"Perception.HasSpellInSlot(1)", "Perception_HasSpellInSlot: error"},
      {"Perception.CanCastMassHorizontal(1, 'a')", "Perception_CanCastMassHorizontal error"},
      {"Perception.CanCastMassVertical(1, 2, 3)", "Perception_CanCastMassVertical error"},
      {"Perception.UnsummonSelfDamage(1)", "Perception_UnsummonSelfDamage: error"},
      {"Perception.ControlLag('a')", "Perception_ControlLag error"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(Run(std::string("result = ") + row.m_pLine), "false") << row.m_pLine;
    // Run clears the log first, so each row must leave exactly its own report and no other.
    EXPECT_EQ(Errors(), (Errors_t{row.m_pText})) << row.m_pLine;
  }
  EXPECT_EQ(TermCount(), 0);
  // With no behaviour being defined, correct arguments get as far as the check of the place.
  // TermCount and Build read through this pointer, so neither may be called until a new behaviour
  // is set below.
  delete m_Record.m_pBehavior;
  m_Record.m_pBehavior = nullptr;
  // IsPoisoned gives the same text here as for wrong arguments; the other words listed have a text
  // of their own for each case.
  const struct {
    const char* m_pLine;
    const char* m_pText;
  } outOfPlace[] = {
      {"Perception.IsSelf(1)", "Perception_IsSelf: unexpected here"},
      {"Perception.IsAlive(1)", "Perception_IsAlive: unexpected here"},
      {"Perception.IsPartyMember(1)", "Perception_IsPartyMember: unexpected here"},
      {"Perception.LevelInRange(1, 2, 3)", "PerceptionLevelInRange: unexpected here"},
      {"Perception.IsPoisoned(1)", "PerceptionIsPoisoned_c error"},
  };
  for (const auto& row : outOfPlace) {
    EXPECT_EQ(Run(std::string("result = ") + row.m_pLine), "false") << row.m_pLine;
    EXPECT_EQ(Errors(), (Errors_t{row.m_pText})) << row.m_pLine;
  }
  m_Record.m_pBehavior = new test::RecordingBehavior("watch");
}
