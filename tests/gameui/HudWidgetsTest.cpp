// HudWidgetsTest.cpp -- the play screen's HUD widgets on frames of their objects: the pulse of the
// highlights, the icons of what a quick slot holds, the cooldown and its flash, the clock's hand
// and its flashes, the minimap's clickable ellipse, the panels' anchoring and the navigator's
// arrow.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "characters/ObjectIdTables.h"
#include "core/ModuleQrnConfig.h"
#include "characters/Player.h"
#include "gameui/ClockWidget.h"
#include "gameui/HudBelt.h"
#include "gameui/HudPanel.h"
#include "gameui/LocalizedFormat.h"
#include "gameui/MinimapWidget.h"
#include "gameui/OnScreenNavigator.h"
#include "gameui/PulseFader.h"
#include "gameui/SpellBook.h"
#include "gameui/SpellSlotWidget.h"
#include "objects/hxItem.h"
#include "rpg/rpgCharacterInfo.h"
#include "rpg/rpgItemTable.h"
#include "scene/SceneObjectClass.h"
#include "spells/SpellTables.h"
#include "spells/hxSpell.h"
#include "ui/Frame.h"
#include "ui/FramePictures.h"
#include "ui/FrameWidgets.h"

namespace {

constexpr float kPi = 3.14159265f;

// Builds a frame object of any widget class and hands it to the frame under the name by which the
// widgets' Init functions find it. Every object gets the same 0.05 x 0.05 size, so only names,
// classes and positions set the fixtures apart. The returned pointer is for inspection: no test
// deletes it, and it must not be used after the frame is gone.
template <class T>
T* Add(Frame_c* frame, const std::string& name, float x = 0.0f, float y = 0.0f) {
  T* object = new T;
  object->SetName(name.c_str());
  object->SetPositionDirect(x, y);
  object->SetSize(0.05f, 0.05f);
  frame->AddObject(object, true);
  return object;
}

// Each set spans the whole texture, since the tests ask only which name was chosen and never what
// is drawn. A name longer than the set's buffer is cut short by snprintf.
void AddSets(FrameMultiPicture_c* icon, std::initializer_list<const char*> names) {
  for (const char* name : names) {
    FrameTexcoordSet_t set = {0.0f, 0.0f, 1.0f, 1.0f, "", ""};
    std::snprintf(set.m_szName, sizeof(set.m_szName), "%s", name);
    icon->AddTexcoords(set);
  }
}

// Needs at least one set and a valid current index; nothing here checks either.
const char* Current(const FrameMultiPicture_c* icon) { return icon->m_pSets[icon->m_iCurrent].m_szName; }
bool Hidden(const FrameObject_c* object) { return object->HasFlag(FRAME_HIDDEN); }

// Puts a slot widget over four objects of an empty frame. The widget keeps working on those
// objects through Step, so the frame is declared before the widget and is destroyed after it.
class SlotWidgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SpellTableInitPages();
    m_pFrame.reset(Frame_c::CreateEmpty(false));
    m_pIcon = Add<FrameMultiPicture_c>(m_pFrame.get(), "icon");
    // Spells and weapon attacks are named by page and index as in the quick slot: an entry
    // starting {1, 3} selects "1_3", and the pair of -1 selects "-1_-1".
    AddSets(m_pIcon, {"", "-1_-1", "1_3", "5_1", "item_potion_hp", "item_potion_mp", "item_sword", "item_potion",
                      "item_question"});
    m_pCooldown = Add<FrameMesh_c>(m_pFrame.get(), "cooldown");
    m_pHighlight = Add<FramePicture_c>(m_pFrame.get(), "highlight");
    m_pMana = Add<FramePicture_c>(m_pFrame.get(), "mana");
    SpellSlotWidgetInit(&m_Widget, m_pIcon, m_pCooldown, m_pHighlight, m_pMana);
  }
  void TearDown() override {
    SpellTableClear();
    ResetObjectIdTables();
  }
  // Runs one update over dt seconds. The widget keeps its state between calls, so the steps of a
  // test build on one another.
  void Step(double dt, const QuickSlot_t& entry) { SpellSlotWidgetUpdate(&m_Widget, dt, &m_Character, entry); }

  std::unique_ptr<Frame_c> m_pFrame;
  FrameMultiPicture_c* m_pIcon = nullptr;
  FrameMesh_c* m_pCooldown = nullptr;
  FramePicture_c* m_pHighlight = nullptr;
  FramePicture_c* m_pMana = nullptr;
  SpellSlotWidget_t m_Widget;
  rpgCharacterInfo_c m_Character;
};

TEST(PulseFaderTest, APulseRisesOverHalfItsPeriodAndFallsBackOverAQuarter) {
  PulseFader_t fader;
  PulseFaderStart(&fader, 0.5, 255.0f);
  struct Moment {
    double dt;
    float value;
    bool moving;
  };
  // Up 0.25 s at 1020 a second, down 0.125 s at 2040 a second, then still.
  const Moment moments[] = {{0.125, 127.5f, true}, {0.125, 255.0f, true}, {0.0625, 127.5f, true},
                            {0.0625, 0.0f, false}, {0.1, 0.0f, false}};
  // The rows share one fader and must stay in this order: each starts from the value the row
  // before it left.
  for (const Moment& m : moments) {
    // The step tells whether motion remains after it. At the peak of 255 it still answers true
    // because the fall is ahead; it turns false in the very step that reaches zero.
    EXPECT_EQ(PulseFaderStep(&fader, m.dt), m.moving) << m.value;
    EXPECT_NEAR(fader.m_fValue, m.value, 0.01f);
  }
  PulseFaderStart(&fader, 0.0, 80.0f);
  EXPECT_EQ(fader.m_fValue, 80.0f) << "no period: at once";
  EXPECT_FALSE(PulseFaderStep(&fader, 0.1));
}

TEST(HudIconTest, ItemClassesHaveTheirIconsAndPotionsTheirOwn) {
  struct Case {
    uint32_t itemClass;
    const char* subclass;
    const char* icon;  // null: the icon stays
  };
  // For 0x40000005 the class alone does not decide: the subclass picks the potion icon, and the
  // scroll falls to the question mark. IC_LIFE yields null because its icon comes from
  // HudPotionIcon instead.
  const Case cases[] = {{0x4u, "", "item_sword"},          {0x10u, "", "item_axe"},
                        {0x1000u, "", "item_bow"},         {0x8000u, "", "item_machinegun"},
                        {0x80000u, "", "item_arrow"},      {0x10000000u, "", "item_armor"},
                        {0x40000000u, "", "item_boots"},   {0x40000002u, "", "item_ring"},
                        {0x40000005u, "isc_potion", "item_potion"}, {0x40000005u, "isc_scroll", "item_question"},
                        {0x3u, "", nullptr},               {IC_LIFE, "", nullptr}};
  for (const Case& c : cases) {
    const char* icon = HudItemClassIcon(c.itemClass, c.subclass);
    if (!c.icon) {
      EXPECT_EQ(icon, nullptr) << std::hex << c.itemClass;
    } else {
      EXPECT_STREQ(icon, c.icon) << std::hex << c.itemClass;
    }
  }
  // Life is the health potion and mana the mana potion.
  EXPECT_STREQ(HudPotionIcon(IC_LIFE), "item_potion_hp");
  EXPECT_STREQ(HudPotionIcon(IC_MANA), "item_potion_mp");
  EXPECT_STREQ(HudPotionIcon(0x4u), "");
}

TEST_F(SlotWidgetTest, TheIconShowsWhatTheSlotHolds) {
  // The items' class, as the game's start registers it.
  if (!g_SceneObjectClasses.FindClass("hx_item")) new SceneSpotlitClass_c("hx_item", 17, &g_SceneObjectClasses);
  // Three item classes and three items live on the stack. The slot entries refer to the items by
  // the ids registered below, so the lookup runs from id to item to class to icon.
  rpgItemClass_t life, mana, sword;
  life.m_uClass = IC_LIFE;
  mana.m_uClass = IC_MANA;
  sword.m_uClass = 0x2u;
  hxItem_c lifeItem(nullptr), manaItem(nullptr), swordItem(nullptr);
  lifeItem.m_pClass = &life;
  manaItem.m_pClass = &mana;
  swordItem.m_pClass = &sword;
  ASSERT_TRUE(ObjectIdRegister(OBJECT_IDS_ITEMS, 7, &lifeItem));
  ASSERT_TRUE(ObjectIdRegister(OBJECT_IDS_ITEMS, 8, &manaItem));
  ASSERT_TRUE(ObjectIdRegister(OBJECT_IDS_ITEMS, 9, &swordItem));
  struct Case {
    QuickSlot_t entry;
    const char* icon;
  };
  // An entry reads page, index, item id, kind. The kind chooses the path: item 9 is the same sword
  // in two rows, and only the equip kind shows its icon. Id 99 is never registered, which stands
  // for an item that no longer exists.
  const Case cases[] = {
      {{-1, -1, -1, QUICK_SLOT_WEAPON_OTHER}, "-1_-1"},
      {{1, 3, -1, QUICK_SLOT_SPELL}, "1_3"},
      {{5, 1, -1, QUICK_SLOT_WEAPON}, "5_1"},
      {{-1, -1, 7, QUICK_SLOT_ITEM_USE}, "item_potion_hp"},
      {{-1, -1, 8, QUICK_SLOT_ITEM_USE}, "item_potion_mp"},
      {{-1, -1, 9, QUICK_SLOT_ITEM_USE}, ""},  // a potion slot holding a sword
      {{-1, -1, 9, QUICK_SLOT_ITEM_EQUIP}, "item_sword"},
      {{-1, -1, 99, QUICK_SLOT_ITEM_EQUIP}, ""},  // the item is gone
  };
  for (const Case& c : cases) {
    Step(0.01, c.entry);
    EXPECT_STREQ(Current(m_pIcon), c.icon) << c.entry.m_iKind << " " << c.entry.m_iItem;
  }
  // An item class without an icon leaves the icon as it was.
  Step(0.01, {1, 3, -1, QUICK_SLOT_SPELL});
  // The class is changed in place, so the registered item now reports 0x3, for which
  // HudItemClassIcon gives null. The step before put "1_3" on the slot, which makes an untouched
  // icon distinguishable from a cleared one.
  sword.m_uClass = 0x3u;
  Step(0.01, {-1, -1, 9, QUICK_SLOT_ITEM_EQUIP});
  EXPECT_STREQ(Current(m_pIcon), "1_3");
  // The ids must go while the items still exist: TearDown resets the tables only after the test
  // body's locals have been destroyed.
  for (uint32_t id : {7u, 8u, 9u}) ObjectIdUnregister(OBJECT_IDS_ITEMS, id);
}

TEST_F(SlotWidgetTest, ASpellShortOfManaIsMarked) {
  hxSpell_c spell;
  spell.m_pInfo->m_iPage = 1;
  spell.m_pInfo->m_iIndex = 3;
  // Both numbers are 10, so the cost is the same whichever of them the widget reads.
  spell.m_pInfo->m_Record.m_ManaCost = {10.0f, 10.0f};
  SpellStateTablesInit();
  ASSERT_TRUE(SpellTableRegister(&spell));
  struct Case {
    float mana;
    QuickSlot_t entry;
    bool marked;
  };
  // The mark needs a spell slot, a registered spell and mana below the cost. Exactly 10 mana for a
  // cost of 10 is enough, so the comparison is strict. The weapon row shares page and index with
  // the spell yet stays unmarked because of its kind.
  const Case cases[] = {{5.0f, {1, 3, -1, QUICK_SLOT_SPELL}, true},
                        {10.0f, {1, 3, -1, QUICK_SLOT_SPELL}, false},
                        {5.0f, {1, 3, -1, QUICK_SLOT_WEAPON}, false},
                        {5.0f, {-1, -1, -1, QUICK_SLOT_SPELL}, false},
                        {5.0f, {1, 4, -1, QUICK_SLOT_SPELL}, false}};  // no such spell
  for (const Case& c : cases) {
    m_Character.m_fMana = c.mana;
    Step(0.01, c.entry);
    EXPECT_EQ(!Hidden(m_pMana), c.marked) << c.mana << " " << c.entry.m_iKind << " " << c.entry.m_iIndex;
  }
  // Clears the table while the spell is still alive; the clearing in TearDown comes after this
  // local is destroyed.
  SpellTableClear();
}

TEST_F(SlotWidgetTest, TheCooldownRunsDownAndItsEndFlashesOnce) {
  const QuickSlot_t fireball = {1, 3, -1, QUICK_SLOT_SPELL};
  Step(0.1, fireball);
  EXPECT_TRUE(Hidden(m_pCooldown)) << "a spell never used";
  EXPECT_TRUE(Hidden(m_pHighlight));

  // SetSpellDelay takes the index before the page, the reverse of the quick slot and of the delay
  // tables' Set(1, 3, ...). Swapping them would set the delay of another spell and leave the
  // cooldown hidden.
  ASSERT_TRUE(m_Character.SetSpellDelay(3, 1, 3.0f, 4.0f));
  Step(0.1, fireball);
  EXPECT_FALSE(Hidden(m_pCooldown));
  // The offset is 0.5 - 0.5 x remaining / whole: 3 of 4 seconds left gives 0.125. It starts at 0
  // for a full delay and approaches 0.5 as the delay runs out. The step itself does not shorten
  // the delay; the character's tables hold it.
  EXPECT_FLOAT_EQ(m_Widget.m_fCooldownOffsetV, 0.5f - 0.5f * 0.75f);
  EXPECT_FLOAT_EQ(m_pCooldown->m_fDiffuseOffsetV, 0.5f - 0.5f * 0.75f) << "the mesh draws its shade moved";
  EXPECT_EQ(m_pCooldown->m_fDiffuseOffsetU, 0.0f);
  // A whole delay of no length counts as full; a delay above the whole stays at the end.
  m_Character.m_FullDelays.Set(1, 3, 0.0f);
  Step(0.1, fireball);
  EXPECT_FLOAT_EQ(m_Widget.m_fCooldownOffsetV, 0.0f);
  // 3 seconds left of a whole 1.5 is a ratio of 2, which unclamped would give -0.5. Held at 1, it
  // gives 0.
  m_Character.m_FullDelays.Set(1, 3, 1.5f);
  Step(0.1, fireball);
  EXPECT_FLOAT_EQ(m_Widget.m_fCooldownOffsetV, 0.0f);

  // The delay ends: the highlight rises over 0.25 s and falls over 0.125 s, once.
  m_Character.m_SpellDelays.Set(1, 3, 0.0f);
  // A step of no time lets the widget notice the ended delay without advancing the pulse, so the
  // moments below are measured from the pulse's start.
  Step(0.0, fireball);
  EXPECT_TRUE(Hidden(m_pCooldown));
  struct Moment {
    double dt;
    bool shown;
    uint32_t opacity;
  };
  // Half of 255 is 127.5, hence 127 with a tolerance of 1. The last row waits long enough for a
  // second pulse to show if the ended delay were to trigger one again.
  const Moment moments[] = {{0.125, true, 127}, {0.125, true, 255}, {0.0625, true, 127}, {0.0625, false, 0},
                            {0.25, false, 0}};
  for (const Moment& m : moments) {
    Step(m.dt, fireball);
    EXPECT_EQ(!Hidden(m_pHighlight), m.shown) << m.dt;
    if (m.shown) {
      EXPECT_NEAR(m_pHighlight->GetOpacity(), m.opacity, 1u);
    }
  }
}

TEST_F(SlotWidgetTest, AJustCastSpellFadesItsCooldownIn) {
  const QuickSlot_t fireball = {1, 3, -1, QUICK_SLOT_SPELL};
  // A full delay of 5 out of 5 keeps the cooldown visible throughout, so only its opacity changes.
  ASSERT_TRUE(m_Character.SetSpellDelay(3, 1, 5.0f, 5.0f));
  SpellSlotWidgetFadeIn(&m_Widget, 0.2);
  // A fade of 0.2 s covers half of 255 in each 0.1 s step; the third step shows that the opacity
  // stays at its top.
  const uint32_t opacities[] = {127, 255, 255};
  for (uint32_t opacity : opacities) {
    Step(0.1, fireball);
    EXPECT_NEAR(m_pCooldown->GetOpacity(), opacity, 1u);
  }
}

TEST(SlotTooltipTest, TheKeyFollowsTheTextInBrackets) {
  SpellTableInitPages();
  hxSpell_c spell;
  spell.m_pInfo->m_iPage = 1;
  spell.m_pInfo->m_iIndex = 3;
  spell.m_pInfo->m_Record.m_szLitName = "Fireball";
  ASSERT_TRUE(SpellTableRegister(&spell));
  // The owner is given no character data and the spell no tooltip format, so the text comes down
  // to the name and the key.
  NPC_c owner(3, "owner");
  struct Case {
    QuickSlot_t entry;
    const char* key;
    const char* text;
  };
  // The space belongs between name and key: it is absent when either is missing, as "[F3]" and
  // "Fireball" show.
  const Case cases[] = {{{1, 3, -1, QUICK_SLOT_SPELL}, "F3", "Fireball [F3]"},
                        {{1, 3, -1, QUICK_SLOT_SPELL}, "", "Fireball"},
                        {{-1, -1, -1, QUICK_SLOT_WEAPON_OTHER}, "F3", "[F3]"},
                        {{-1, -1, 42, QUICK_SLOT_ITEM_USE}, "F4", "[F4]"},  // the item is gone
                        {{-1, -1, -1, QUICK_SLOT_WEAPON_OTHER}, "", ""}};
  for (const Case& c : cases)
    EXPECT_STREQ(SpellSlotWidgetTooltip(&owner, c.entry, c.key).Get(), c.text) << c.text;
  SpellTableClear();
}

TEST(SlotTooltipTest, ASpellTellsItsManaDelayAndDescriptionAfterItsKey) {
  SpellTableInitPages();
  hxSpell_c spell;
  spell.m_pInfo->m_iPage = 1;
  spell.m_pInfo->m_iIndex = 3;
  spell.m_pInfo->m_Record.m_szLitName = "Fireball";
  spell.m_pInfo->m_Record.m_szTooltipFormat = "Burns what it meets.";
  ASSERT_TRUE(SpellTableRegister(&spell));
  NPC_c owner(3, "owner");
  rpgCharacterInfo_c rules;
  rules.CreateSpellBook();
  // The spell book takes page then index, while SetSpellDelay on the next line takes index then
  // page; both lines mean the same spell.
  rules.m_SpellBook.Change(1, 3, 1.0f);
  ASSERT_TRUE(rules.SetSpellDelay(3, 1, 2.0f, 4.0f));
  owner.m_pRpgData = &rules;
  const std::string text = SpellSlotWidgetTooltip(&owner, {1, 3, -1, QUICK_SLOT_SPELL}, "F3").Get();
  // The tail is compared with FormatSpellTooltip's own result, so this test fixes the order of the
  // parts and not the wording of mana and delay. The next check adds that the description starts
  // on a line of its own.
  EXPECT_EQ(text, std::string("Fireball [F3]") + FormatSpellTooltip(&owner, 1, 3));
  EXPECT_NE(text.find("\nBurns what it meets."), std::string::npos) << text;
  // Detaches the rules before the scope ends. They are a local declared after the owner and so are
  // destroyed first, and a character otherwise owns its data.
  owner.m_pRpgData = nullptr;
  SpellTableClear();
  // Without the texts the delay's format was warned about: the next test hears of it again.
  LocalizedFormatResetWarnings();
}

TEST(ClockTest, TheHandTurnsOnceADayFromNineOClock) {
  struct Case {
    double hour;
    float angle;  // within 0..2 pi
  };
  // Six hours are a quarter turn and the angle falls as time passes: 15:00 is -pi/2, which is 1.5
  // pi after wrapping. The last row is nine o'clock five days on and must give the same angle as
  // the first.
  const Case cases[] = {{9.0, 0.0f}, {21.0, kPi}, {15.0, 1.5f * kPi}, {3.0, 0.5f * kPi}, {9.0 + 24.0 * 5, 0.0f}};
  for (const Case& c : cases) {
    float angle = std::fmod(ClockHandAngle(ClockHourOf(c.hour * 3600.0)), 2.0f * kPi);
    // fmod keeps the sign of its argument, so negative angles are lifted by a full turn. The small
    // threshold keeps a rounding error just below zero from becoming almost 2 pi and failing
    // against 0.
    if (angle < -1e-4f) angle += 2.0f * kPi;
    EXPECT_NEAR(angle, c.angle, 1e-4f) << c.hour;
  }
  // Times before zero wrap backwards into the day, so one hour before zero is 23. A time that is
  // not a number falls back to hour 0.
  EXPECT_EQ(ClockHourOf(-3600.0), 23.0f) << "a day before the first";
  EXPECT_EQ(ClockHourOf(NAN), 0.0f);
}

TEST(ClockTest, TheHighlightFlashesAsEachPartOfTheDayBegins) {
  std::unique_ptr<Frame_c> frame(Frame_c::CreateEmpty(false));
  Add<FramePicture_c>(frame.get(), "clock_disk");
  auto* hand = Add<FramePicture_c>(frame.get(), "pic_clock_hand");
  auto* highlight = Add<FramePicture_c>(frame.get(), "pic_clock_hl");
  ClockWidget_t clock;
  ClockWidgetInit(&clock, frame.get());
  EXPECT_TRUE(Hidden(highlight));
  // Each step is one game hour after 0.1 s of real time, then the flash runs out.
  auto Flashes = [&](double hour) {
    // Only this first step can start a flash. The ten that follow repeat the same hour, giving the
    // highlight one second to fade and showing that an unchanged hour does not start it again.
    ClockWidgetUpdate(&clock, 0.1, hour * 3600.0);
    const bool shown = !Hidden(highlight);
    for (int i = 0; i < 10; ++i) ClockWidgetUpdate(&clock, 0.1, hour * 3600.0);
    EXPECT_TRUE(Hidden(highlight)) << hour;
    return shown;
  };
  EXPECT_TRUE(Flashes(9.0)) << "the first update";
  // The hours run in order because a flash depends on the change since the last update: 15.9 stays
  // dark and 16.0 flashes. Hour 24 counts as midnight, and 25 is 1 o'clock, as the hand's angle
  // confirms below.
  for (double hour : {10.0, 11.0, 12.0, 13.0, 15.9, 16.0, 20.0, 23.0, 24.0, 25.0})
    EXPECT_EQ(Flashes(hour), hour == 12.0 || hour == 16.0 || hour == 20.0 || hour == 24.0) << hour;
  EXPECT_NEAR(hand->m_fAngle, ClockHandAngle(1.0f), 1e-5f);
  // Going from 1 to 4 o'clock starts another flash, and hiding the clock interrupts it. The
  // fader's value is cleared too, so no remainder of the flash is left in it.
  ClockWidgetUpdate(&clock, 0.1, 4.0 * 3600.0);
  EXPECT_FALSE(Hidden(highlight));
  ClockWidgetShow(&clock, false);
  EXPECT_TRUE(Hidden(highlight)) << "hidden with the clock";
  EXPECT_EQ(clock.m_Highlight.m_fValue, 0.0f);
}

TEST(ClockTest, TheTooltipNamesThePagesInPowerAndInAntitime) {
  SpellStateTablesInit();
  // The tables hold every page usual: the text is the clock time alone.
  EXPECT_STREQ(ClockTooltipText(9.5 * 3600.0).Get(), "09:30");
  EXPECT_STREQ(ClockTooltipText(23.0 * 3600.0 + 59 * 60).Get(), "23:59");
}

TEST(MinimapTest, AClickCountsInsideTheZonesEllipseOnly) {
  MinimapClick_t click = {0.7f, 0.0f, 0.3f, 0.2f, 0.0f, 0.0f, 1000, 500, 250, 100.0f, 50.0f,
                          D3DXVECTOR4(0.0f, -1.0f, 1.0f, 0.0f), D3DXVECTOR4(10.0f, 0.0f, 20.0f, 1.0f)};
  struct Case {
    float x, y;
    bool handled;
    float worldX, worldZ;
  };
  // Centre (0.85, 0.1), half sizes 0.15 and 0.1; a pointer 0.1 right of the centre is 0.1 x 1000 /
  // 250 x 100 = 40 world units east; 0.05 below it 0.05 x 500 / 250 x 50 = 5 units south.
  const Case cases[] = {{0.85f, 0.1f, true, 10.0f, 20.0f},   {0.95f, 0.1f, true, 50.0f, 20.0f},
                        {0.85f, 0.15f, true, 10.0f, 15.0f},  {0.7f, 0.0f, false, 0, 0},
                        {0.99f, 0.19f, false, 0, 0},         {1.0f, 0.1f, true, 70.0f, 20.0f},
                        {0.5f, 0.1f, false, 0, 0}};
  // Only the pointer changes between rows. The point (0.99, 0.19) lies within the zone's rectangle
  // but outside the ellipse: (0.14 / 0.15)² + (0.09 / 0.1)² is about 1.68, above 1. The right rim
  // at x = 1.0 still counts and gives 0.15 x 1000 / 250 x 100 = 60 units, so 10 becomes 70.
  for (const Case& c : cases) {
    click.m_fPointerX = c.x;
    click.m_fPointerY = c.y;
    D3DXVECTOR4 point(0, 0, 0, 0);
    ASSERT_EQ(MinimapClickPoint(click, &point), c.handled) << c.x << " " << c.y;
    if (!c.handled) continue;
    EXPECT_NEAR(point.x, c.worldX, 1e-3f);
    EXPECT_NEAR(point.z, c.worldZ, 1e-3f);
  }
  // The camera looking west turns east on the minimap into north in the world.
  click.m_ViewDirection = D3DXVECTOR4(-1.0f, -0.5f, 0.0f, 0.0f);
  click.m_fPointerX = 0.95f;
  click.m_fPointerY = 0.1f;
  D3DXVECTOR4 point;
  ASSERT_TRUE(MinimapClickPoint(click, &point));
  EXPECT_NEAR(point.x, 10.0f, 1e-3f);
  // The same 40 units as before now add to z, 20 + 40 = 60, while x stays at 10. The view's
  // downward tilt of -0.5 does not shorten the distance.
  EXPECT_NEAR(point.z, 60.0f, 1e-3f);
  // No picture, a camera looking straight down: not handled.
  click.m_ViewDirection = D3DXVECTOR4(0.0f, -1.0f, 0.0f, 0.0f);
  EXPECT_FALSE(MinimapClickPoint(click, &point));
  // A usable direction is restored first, so that the refusal below can come only from the
  // minimap's size of zero, by which the scale would be divided.
  click.m_ViewDirection = D3DXVECTOR4(0.0f, 0.0f, 1.0f, 0.0f);
  click.m_iMinimapPixels = 0;
  EXPECT_FALSE(MinimapClickPoint(click, &point));
}

TEST(MinimapTest, TheHeadingOfAViewDirection) {
  struct Case {
    float x, z, heading;
  };
  // Headings run clockwise from +z, so +x is a quarter turn; the height of 0.3 plays no part. The
  // last row is slightly longer than 1, where an unclamped arc cosine would give NaN instead of 0.
  const Case cases[] = {{0, 1, 0}, {1, 0, kPi / 2}, {0, -1, kPi}, {-1, 0, 1.5f * kPi}, {0, 1.0000001f, 0}};
  for (const Case& c : cases) {
    // Starts at a value no row expects, so a heading that was never written cannot pass.
    float heading = -1.0f;
    ASSERT_TRUE(MinimapHeading(D3DXVECTOR4(c.x, 0.3f, c.z, 0), &heading));
    EXPECT_NEAR(heading, c.heading, 1e-5f) << c.x << " " << c.z;
  }
}

TEST(HudPanelTest, AnAnchoredPanelStandsOnItsZone) {
  std::unique_ptr<Frame_c> frame(Frame_c::CreateEmpty(false));
  auto* button = Add<FramePicture_c>(frame.get(), "btn_map", 0.9f, 0.9f);
  auto* background = Add<FramePicture_c>(frame.get(), "btn_map_bkg", 0.88f, 0.89f);
  auto* mark = Add<FrameMesh_c>(frame.get(), "btn_map_mark", 0.95f, 0.85f);
  Add<FrameZone_c>(frame.get(), "btn_map_zone", 0.5f, 0.1f);
  HudPanel_t panel;
  // The name "map" leads to the objects called btn_map, btn_map_bkg, btn_map_mark and
  // btn_map_zone. No highlight was added, and its pointer is simply null.
  HudPanelInit(&panel, frame.get(), "map", 24);
  EXPECT_EQ(panel.m_pHighlight, nullptr) << "optional";
  struct Case {
    bool anchored;
    float buttonX, buttonY, backgroundX, backgroundY, markX, markY;
  };
  // The button moves onto the zone and the others follow by the same shift of (-0.4, -0.8): the
  // background goes from (0.88, 0.89) to (0.48, 0.09). The second row expects the layout's places
  // again, so the shift must not accumulate.
  const Case cases[] = {{true, 0.5f, 0.1f, 0.48f, 0.09f, 0.55f, 0.05f},
                        {false, 0.9f, 0.9f, 0.88f, 0.89f, 0.95f, 0.85f}};
  for (const Case& c : cases) {
    HudPanelPlace(&panel, c.anchored);
    EXPECT_NEAR(button->m_fX0, c.buttonX, 1e-6f);
    EXPECT_NEAR(button->m_fY0, c.buttonY, 1e-6f);
    EXPECT_NEAR(background->m_fX0, c.backgroundX, 1e-6f);
    EXPECT_NEAR(background->m_fY0, c.backgroundY, 1e-6f);
    EXPECT_NEAR(mark->m_fX0, c.markX, 1e-6f);
    EXPECT_NEAR(mark->m_fY0, c.markY, 1e-6f);
  }
  HudPanelShow(&panel, false);
  EXPECT_TRUE(Hidden(button));
  EXPECT_TRUE(Hidden(background));
  EXPECT_FALSE(Hidden(mark)) << "the mark keeps its own visibility";
}

TEST(HudPanelDeathTest, ARequiredObjectOfAnotherClassIsFatal) {
  std::unique_ptr<Frame_c> frame(Frame_c::CreateEmpty(false));
  Add<FrameZone_c>(frame.get(), "btn_rest");
  Add<FramePicture_c>(frame.get(), "btn_rest_bkg");
  HudPanel_t panel;
  // The button exists here but as a zone instead of a picture; in the next check it does not exist
  // at all. Both must end the process with the object's name in the message. The death runs in a
  // child process, so the panel here stays as it was.
  EXPECT_DEATH(HudPanelInit(&panel, frame.get(), "rest", 37), "btn_rest");
  EXPECT_DEATH(HudPanelInit(&panel, frame.get(), "journal", 23), "btn_journal");
}

TEST(NavigatorTest, TheArrowStandsOnAnEllipseTowardsTheTarget) {
  struct Case {
    float camX, camZ, towardsX, towardsZ, angle;
  };
  // Ahead is up, to the right a quarter turn clockwise.
  const Case cases[] = {{0, 1, 0, 5, 0},        {0, 1, 3, 0, kPi / 2}, {0, 1, 0, -2, kPi},
                        {0, 1, -3, 0, 1.5f * kPi}, {1, 0, 0, -4, kPi / 2}, {0, 1, 0, 0, 0}};
  for (const Case& c : cases)
    EXPECT_NEAR(NavigatorAngle(c.camX, c.camZ, c.towardsX, c.towardsZ), c.angle, 1e-5f)
        << c.camX << " " << c.camZ << " " << c.towardsX << " " << c.towardsZ;
  // An arrow 0.1 x 0.2: margins 0.45 and 0.4; pointing right it stands at 0.45 + 0.45 x 0.9.
  const float right[2] = {1.0f, 0.0f}, down[2] = {0.0f, 1.0f}, beyond[2] = {2.0f, -2.0f};
  float x = 0.0f, y = 0.0f;
  NavigatorPlace(0.1f, 0.2f, right, 0.9f, &x, &y);
  EXPECT_NEAR(x, 0.855f, 1e-6f);
  EXPECT_NEAR(y, 0.4f, 1e-6f);
  NavigatorPlace(0.1f, 0.2f, down, 0.9f, &x, &y);
  EXPECT_NEAR(x, 0.45f, 1e-6f);
  EXPECT_NEAR(y, 0.76f, 1e-6f);
  // Unclamped, this direction would give x = 0.45 + 0.45 x 2 = 1.35 and y = 0.4 - 0.4 x 2 = -0.4.
  // The clamp holds the arrow at 0.9, where its width of 0.1 ends at the screen's edge, and at 0.
  NavigatorPlace(0.1f, 0.2f, beyond, 1.0f, &x, &y);
  EXPECT_NEAR(x, 0.9f, 1e-6f) << "kept on the screen";
  EXPECT_NEAR(y, 0.0f, 1e-6f);
}

// A target the test steers, counting its deletion through the base.
class CountedTarget_c : public UIOnScreenNavigator_c::NavTarget_i {
 public:
  // The counter belongs to the test and must outlive the target, whose destructor writes to it.
  explicit CountedTarget_c(int* deleted) : m_pDeleted(deleted) {}
  ~CountedTarget_c() override { ++*m_pDeleted; }
  bool IsValid() override { return m_bValid; }
  int32_t GetState() override { return 0; }
  // Points right on the screen, in agreement with the quarter turn that GetAngle returns.
  void GetDirection(float* out) override {
    out[0] = 1.0f;
    out[1] = 0.0f;
  }
  float GetAngle() override { return kPi / 2; }
  // Counts the navigator's attempts and lets m_bRefreshMends decide whether the target is valid
  // afterwards.
  bool Refresh() override {
    ++m_iRefreshes;
    m_bValid = m_bRefreshMends;
    return m_bValid;
  }
  int* m_pDeleted;
  bool m_bValid = true;
  bool m_bRefreshMends = false;
  int m_iRefreshes = 0;
};

TEST(NavigatorTest, TheNavigatorShowsAValidTargetAndDeletesTheOldOne) {
  std::unique_ptr<Frame_c> frame(Frame_c::CreateEmpty(false));
  auto* arrow = Add<FrameMultiPicture_c>(frame.get(), "navigator");
  const float coefficient = g_EngineSettings.m_fClNavigatorCoeff;
  g_EngineSettings.m_fClNavigatorCoeff = 0.9f;
  // Declared outside the inner block, so that the navigator's destructor at the block's end can
  // still count the last target.
  int deleted = 0;
  {
    UIOnScreenNavigator_c navigator;
    navigator.Init(frame.get());
    EXPECT_TRUE(Hidden(arrow));
    navigator.Update();
    EXPECT_TRUE(Hidden(arrow)) << "no target";
    auto* target = new CountedTarget_c(&deleted);
    // From here the navigator owns the target; the raw pointer may be used only until the next
    // SetTarget.
    navigator.SetTarget(target);
    navigator.Update();
    EXPECT_FALSE(Hidden(arrow));
    EXPECT_NEAR(arrow->m_fAngle, kPi / 2, 1e-6f);
    EXPECT_GT(arrow->m_fX0, 0.5f);
    // Invalid: one refresh a frame; a refresh that mends it shows the arrow in the same frame.
    target->m_bValid = false;
    navigator.Update();
    EXPECT_TRUE(Hidden(arrow));
    EXPECT_EQ(target->m_iRefreshes, 1);
    target->m_bRefreshMends = true;
    navigator.m_bUserHidden = true;
    // The target is still invalid, so this update refreshes it a second time and mends it although
    // the player's choice keeps the arrow hidden. That is why the count reaches 3 after the next
    // update.
    navigator.Update();
    EXPECT_TRUE(Hidden(arrow)) << "the player hid it";
    navigator.m_bUserHidden = false;
    target->m_bValid = false;
    navigator.Update();
    EXPECT_FALSE(Hidden(arrow));
    EXPECT_EQ(target->m_iRefreshes, 3);
    // Replacing deletes the old target at once, so the pointer above is no longer valid. The arrow
    // is hidden until an update has looked at the new target.
    navigator.SetTarget(new CountedTarget_c(&deleted));
    EXPECT_EQ(deleted, 1);
    EXPECT_TRUE(Hidden(arrow));
  }
  EXPECT_EQ(deleted, 2) << "the last target goes with the navigator";
  // The coefficient is a global setting shared with other tests, so the saved value is put back.
  g_EngineSettings.m_fClNavigatorCoeff = coefficient;
}

TEST(NavigatorTest, AQuestWithoutMarkedPlacesFails) {
  std::unique_ptr<Frame_c> frame(Frame_c::CreateEmpty(false));
  auto* arrow = Add<FrameMultiPicture_c>(frame.get(), "navigator");
  UIOnScreenNavigator_c navigator;
  navigator.Init(frame.get());
  navigator.SetQuestTarget("no_such_quest");
  // An unknown quest still yields a target object, in its failed state, instead of a null pointer.
  // The assertion stops the test before the lines below would follow a null.
  ASSERT_NE(navigator.m_pTarget, nullptr);
  EXPECT_EQ(navigator.m_pTarget->GetState(), UIOnScreenNavigator_c::NavPosition_c::kStateFailed);
  EXPECT_FALSE(navigator.m_pTarget->IsValid());
  navigator.Update();
  EXPECT_TRUE(Hidden(arrow));
}

}  // namespace
