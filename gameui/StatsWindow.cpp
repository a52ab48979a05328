// StatsWindow.cpp -- the statistics window's rows, pending points, strategies and damage texts.
#include "gameui/StatsWindow.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "characters/NPC.h"
#include "characters/NPC_Rpg.h"
#include "characters/Player.h"
#include "core/FileSystem.h"
#include "core/MathUtil.h"
#include "gameui/Localize.h"
#include "gameui/LocalizedFormat.h"
#include "gameui/PlayerInfoPanel.h"
#include "gameui/UINames.h"
#include "net/GameClient.h"
#include "net/GameNetCharacterMessages.h"
#include "rpg/RpgCharacteristics.h"
#include "rpg/rpgCharacterInfo.h"
#include "rpg/rpgCharacterStatsInfo.h"
#include "rpg/rpgVocabulary.h"
#include "spells/hxSpell.h"
#include "ui/FrameButtons.h"
#include "ui/FrameEngine.h"
#include "ui/FramePictures.h"
#include "ui/FrameTextWidgets.h"
#include "ui/FrameWidgets.h"

namespace {
// Shows the character's attributes, derived values, experience and attack damage, and lets the
// player plan how to spend free points. The add and sub buttons only move points between
// m_fRemainingPoints and m_aiPending; the apply button sends the planned raises to the server and
// closes the window. While the character lives, each update redraws the rows from its rules plus
// the pending points, so the command handler changes numbers and leaves the drawing to the next
// frame. ResetPending starts the plan over when the shown character changes and when
// StatsWindowAnswered opens the window again.
constexpr const char* kStatsLayout = "mqstatistics.ui";
// Attributes and free points are kept in quarters: one press moves 4 of them, and the texts
// multiply by 0.25 to show whole points.
constexpr float kQuarter = 4.0f;
// A selected attack of this page gets the weapon's damage lines as tooltip; attacks of other pages
// get the spell's own description.
constexpr int32_t kWeaponPage = 5;
// A bit of the spell's m_uFlags. Without it the damage field shows the "spell_effect" text and no
// numbers.
constexpr uint32_t kDamageSpell = 2;
// The tooltip kind of the damage text.
constexpr int32_t kDamageTooltipKind = 6;

// Set by StatsWindowCreate and emptied by the window's destructor.
UIStats_c* g_pStats = nullptr;

// Null for a missing character and for one whose rpg data is of another type, so callers test this
// one result for both.
rpgCharacterInfo_c* RulesOf(NPC_c* character) {
  return character ? dynamic_cast<rpgCharacterInfo_c*>(character->m_pRpgData) : nullptr;
}
bool Alive(NPC_c* character) { return character && character->GetHealth() > 0.0f; }
void ShowObject(FrameObject_c* object, bool show) {
  if (object) object->SetFlag(FRAME_HIDDEN, !show);
}
String256_c Lower(const char* text) {
  char buffer[256];
  std::snprintf(buffer, sizeof(buffer), "%s", text);
  // std::tolower is undefined for negative values, so each character goes through unsigned char
  // first.
  for (char* c = buffer; *c; ++c) *c = static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
  return String256_c(buffer);
}
// The selected attack's spell, or null.
const hxSpell_c* SelectedSpell(NPC_c* character, int32_t* page) {
  auto* rpg = dynamic_cast<NPC_Rpg_c*>(character);
  // The caller's page is left untouched on this path, which is why callers set it to -1
  // beforehand.
  if (!rpg || !rpg->HasSelectedSpell()) return nullptr;
  *page = rpg->m_aiSelectedSpell[0];
  return SpellTableGet(rpg->m_aiSelectedSpell[0], rpg->m_aiSelectedSpell[1]);
}
void ClearAssignNotice(NPC_c* character) {
  // The notice exists on Player_c only; other characters pass through without effect.
  if (auto* player = dynamic_cast<Player_c*>(character)) player->m_bLevelUpNotice = 0;
}
void ClearStatNotice(NPC_c* character) {
  if (auto* player = dynamic_cast<Player_c*>(character)) player->m_bNewStatPoints = 0;
}
}  // namespace

// For the three paired values, first is the present amount and v the maximum: health 80 of 120
// reads "80/120". The other cases ignore first.
String256_c FormatCharacteristic(int32_t stat, float v, float first) {
  char text[64] = "";
  switch (stat) {
    case RPG_MAX_HP:
    case RPG_MAX_MP:
    case RPG_CARRING_CAPACITY:
      std::snprintf(text, sizeof(text), "%d/%d", RoundToInt(first), RoundToInt(v));
      break;
    case RPG_HP_REGENERATION:
    case RPG_MP_REGENERATION:
      std::snprintf(text, sizeof(text), "%.2f", static_cast<double>(v));
      break;
    case RPG_PHYSICAL_DAMAGE_MIN:
    case RPG_MAGIC_DAMAGE_MIN:
      // The open dash is meant to be followed by the maximum, which has a row of its own and is
      // formatted as a plain number.
      std::snprintf(text, sizeof(text), "%d -", RoundToInt(v));
      break;
    case RPG_PHYSICAL_DEFENSE:
      // Defence from 0 to 135 is spread over 0 to 90 per cent and held at the ends: 27 reads
      // "18%", and 200 still reads "90%".
      std::snprintf(text, sizeof(text), "%d%%", RoundToInt(LerpClamped(v, 0.0f, 135.0f, 0.0f, 90.0f)));
      break;
    case RPG_CRITICAL_MULTIPLIER:
      // The value is the bonus on top of normal damage, so 0.5 reads "150%".
      std::snprintf(text, sizeof(text), "%d%%", RoundToInt(v * 100.0f + 100.0f));
      break;
    case RPG_ATTACK_SPEED:
    case RPG_CASTING_SPEED:
    case RPG_MOVEMENT_SPEED:
      // Speeds have no number and give an empty text; the movement row takes a word from
      // SpeedWordKey in RefreshDerivedRows.
      break;
    default:
      std::snprintf(text, sizeof(text), "%d", RoundToInt(v));
      break;
  }
  return String256_c(text);
}

// A limit belongs to the faster word: 0.8 is already "speed_normal" and 2.0 "speed_supernatural".
const char* SpeedWordKey(float w) {
  if (w < 0.4f) return "speed_very_slow";
  if (w < 0.8f) return "speed_slow";
  if (w < 1.2f) return "speed_normal";
  if (w < 1.6f) return "speed_fast";
  if (w < 2.0f) return "speed_very_fast";
  return "speed_supernatural";
}

uint32_t StatColour(float current, float base) {
  if (base > current) return 0xFFFF0000u;
  if (current > base) return 0xFF288F08u;
  return 0xFFFFFFFFu;
}

// The rules hold experience within the present level, while the text shows totals since level 1.
// At level 3, with table values of 100, 200 and 400 and 50 points gathered in the level, the
// finished levels add up to 300 and the text is "350/700". Without rules it is "0/0".
String256_c FormatExperience(const rpgCharacterInfo_c* rules) {
  const float level = rules ? rules->m_fLevel : 0.0f;
  // The table's values stop at level 100, below level 1 and without a table.
  const auto entry = [&](int32_t k) {
    int32_t value = 0;
    // The level test stands before the use of rules: without rules the level is 0, so the pointer
    // is not followed.
    if (level == 100.0f || level < 1.0f || !rules->GetLevelExperience(k, &value)) return int64_t{0};
    return int64_t{RoundToInt(static_cast<float>(value))};
  };
  int64_t gathered = 0;
  for (int32_t k = 1; rules && static_cast<float>(k) < level && k < kRpgLevelTableRows; ++k) gathered += entry(k);
  const int64_t whole = gathered + (rules ? entry(static_cast<int32_t>(level)) : 0);
  const int64_t own = gathered + (rules ? rules->m_iExperience : 0);
  // The sums run in 64 bits so that many large table values cannot overflow; only the shown
  // numbers are limited to the 32-bit range.
  const auto clip = [](int64_t v) { return static_cast<long long>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
  char text[64];
  std::snprintf(text, sizeof(text), "%lld/%lld", clip(own), clip(whole));
  return String256_c(text);
}

UIStats_c::UIStats_c(const char* layout) : mq::UIPlayerUse_t<UIFrame_i>(layout) {
  m_bFollowsActive = true;
  SetPassUnhandledKeys(true);
  m_pExperience = RequireWidget<FrameText_c>("exp_value");
  char name[64];
  for (int32_t i = 0; i < kStatsAttributes; ++i) {
    StatsPrimaryRow_t& row = m_aPrimary[i];
    row.m_iAttribute = i;
    // The lower-cased name is the stem of the row's four widget names, and OnCommand builds the
    // button names from it again. Layout, vocabulary and handler must therefore agree.
    row.m_szName = Lower(RpgStatToStr(i));
    std::snprintf(name, sizeof(name), "%s_text", row.m_szName.Get());
    row.m_pName = RequireWidget<FrameText_c>(name);
    std::snprintf(name, sizeof(name), "%s_value", row.m_szName.Get());
    row.m_pValue = RequireWidget<FrameText_c>(name);
    std::snprintf(name, sizeof(name), "%s_add", row.m_szName.Get());
    row.m_pAdd = RequireWidget<FrameButton_c>(name);
    std::snprintf(name, sizeof(name), "%s_sub", row.m_szName.Get());
    row.m_pSub = RequireWidget<FrameButton_c>(name);
  }
  for (int32_t i = 0; i < kStatsCharacteristics; ++i) {
    StatsDerivedRow_t& row = m_aDerived[i];
    row.m_iStat = i;
    row.m_szName = Lower(RpgCharacteristicToStr(i).Get());
    std::snprintf(name, sizeof(name), "%s_value", row.m_szName.Get());
    // Derived rows are optional: a layout may leave some out, and the refresh then skips them. The
    // widgets asked for with RequireWidget are used later without a null test.
    row.m_pValue = FindWidget<FrameText_c>(name);
    row.m_bPresent = row.m_pValue != nullptr;
  }
  for (int32_t i = 0; i < kStatsStrategies; ++i) {
    std::snprintf(name, sizeof(name), "radio_totem_%i", static_cast<int>(i));
    m_apStrategies[i] = RequireWidget<FrameMultiPicture_c>(name);
  }
  m_pFreePoints = RequireWidget<FrameText_c>("free_pts_value");
  m_pPointsMesh = RequireWidget<FrameMesh_c>("mesh_points");
  m_pApply = RequireWidget<FrameButton_c>("btn_apply");
  m_pDamage = RequireWidget<FrameText_c>("damage_text_value");
  m_pDamageBack = RequireWidget<FramePicture_c>("damage_text_back");
}

UIStats_c::~UIStats_c() {
  // Afterwards GetStatsWindow gives null instead of a dangling pointer, and StatsWindowCreate can
  // build a new window.
  if (g_pStats == this) g_pStats = nullptr;
}

void UIStats_c::ResetPending() {
  NPC_c* character = GetPlayer();
  const rpgCharacterInfo_c* rules = RulesOf(character);
  if (!Alive(character) || !rules) return;
  m_uPendingCharacter = GetPlayerId();
  // Planned raises live only in this array and were never written to the character, so clearing it
  // is enough to drop them.
  std::fill(std::begin(m_aiPending), std::end(m_aiPending), 0);
  m_fTotalPoints = m_fRemainingPoints = static_cast<float>(rules->m_iStatPoints);
}

void UIStats_c::Refresh() {
  NPC_c* character = GetPlayer();
  const rpgCharacterInfo_c* rules = RulesOf(character);
  if (!character || !rules) return;
  m_pExperience->SetText(FormatExperience(rules).Get());
  char text[64];
  // Eight quarters left read as 2 points.
  std::snprintf(text, sizeof(text), "%d", RoundToInt(m_fRemainingPoints * 0.25f));
  m_pFreePoints->SetText(text);
  for (const StatsPrimaryRow_t& row : m_aPrimary) RefreshPrimaryRow(row, rules);
  RefreshDerivedRows(character, rules);
  int32_t page = -1;
  const hxSpell_c* spell = SelectedSpell(character, &page);
  const rpgCharacterStatsInfo_c* statistics = rules->m_pStatistics;
  // No selected attack, no spell data or no statistics all leave the field empty.
  if (!spell || !spell->m_pInfo || !statistics) {
    m_pDamage->SetText("");
  } else if (!(spell->m_pInfo->m_uFlags & kDamageSpell)) {
    m_pDamage->SetText(LocalizeUIText("spell_effect").Get());
  } else {
    float low = 0.0f, high = 0.0f;
    // Group 0 holds the low and group 1 the high damage of each channel. Two channels of 5 to 9
    // and 2 to 4 give "7 - 13".
    for (int32_t channel = 0; channel < kStatsGroupValues; ++channel) {
      low += statistics->GetGroupValue(0, channel);
      high += statistics->GetGroupValue(1, channel);
    }
    std::snprintf(text, sizeof(text), "%d - %d", RoundToInt(low), RoundToInt(high));
    m_pDamage->SetText(text);
  }
}

void UIStats_c::RefreshPrimaryRow(const StatsPrimaryRow_t& row, const rpgCharacterInfo_c* rules) {
  const int32_t i = row.m_iAttribute;
  // Each button is visible only while a press would have an effect: add needs a whole point left,
  // sub a whole point planned on this row.
  ShowObject(row.m_pAdd, m_fRemainingPoints >= kQuarter);
  ShowObject(row.m_pSub, m_aiPending[i] >= 4);
  const int32_t effective = rules->m_aiStats[i], base = rules->m_aiLevelStats[i];
  // The colour compares the attribute with its base before the plan, so pressing add changes the
  // number but not the colour.
  row.m_pValue->SetColor(StatColour(static_cast<float>(effective), static_cast<float>(base)));
  char text[32];
  // 40 quarters with 4 pending read as 11. The sum is made in 64 bits, so it cannot overflow.
  std::snprintf(text, sizeof(text), "%d",
                RoundToInt(static_cast<float>(int64_t{effective} + m_aiPending[i]) * 0.25f));
  row.m_pValue->SetText(text);
}

void UIStats_c::RefreshDerivedRows(NPC_c* character, const rpgCharacterInfo_c* rules) {
  // The characteristics once per refresh, with the pending points added.
  int32_t stats[kStatsAttributes];
  // The sum is limited to the 32-bit range before the cast, which would otherwise be able to wrap.
  for (int32_t i = 0; i < kStatsAttributes; ++i)
    stats[i] = static_cast<int32_t>(std::clamp<int64_t>(int64_t{rules->m_aiStats[i]} + m_aiPending[i], INT32_MIN, INT32_MAX));
  float computed[kStatsCharacteristics];
  RpgComputeCharacteristics(rules, stats, computed);
  for (const StatsDerivedRow_t& row : m_aDerived) {
    if (!row.m_bPresent) continue;
    const int32_t s = row.m_iStat;
    const float current = rules->m_afCharacteristics[s], base = rules->m_afBaseCharacteristics[s];
    // The calculation knows only attributes, so what the character has beyond its base is added on
    // top. With 110 computed, 130 current and 100 base, the row shows 140.
    const float v = computed[s] + current - base;
    row.m_pValue->SetColor(StatColour(current, base));
    // Attack and casting speed take the colour set above, but their text is left alone.
    if (s == RPG_ATTACK_SPEED || s == RPG_CASTING_SPEED) continue;
    if (s == RPG_MOVEMENT_SPEED) {
      // Only the change that the plan brings is converted to a factor and added to the present
      // one: a gain of 20 on a factor of 1.0 gives 1.2. The sum is held within 0 to 2 before the
      // character turns it into a relative speed.
      const float f = std::clamp((v - current) / 100.0f + rules->m_fSpeedFactor, 0.0f, 2.0f);
      row.m_pValue->SetText(LocalizeUIText(SpeedWordKey(character->GetRelativeMoveSpeed(f))).Get());
      continue;
    }
    const float first = s == RPG_MAX_HP             ? rules->m_fHealth
                        : s == RPG_MAX_MP           ? rules->m_fMana
                        : s == RPG_CARRING_CAPACITY ? InventoryWeight(character)
                                                    : 0.0f;
    row.m_pValue->SetText(FormatCharacteristic(s, v, first).Get());
  }
}

void UIStats_c::Update(double dt) {
  UIPlayerUse_t::Update(dt);
  NPC_c* character = GetPlayer();
  // With a dead or missing character the last texts and button states stay as they are.
  if (!Alive(character)) return;
  Refresh();
  ShowObject(m_pPointsMesh, m_fRemainingPoints > 0.0f);
  bool pending = false;
  for (int32_t value : m_aiPending) pending = pending || value != 0;
  ShowObject(m_pApply, pending);
  const rpgCharacterInfo_c* rules = RulesOf(character);
  // Without rules the strategy is -1, which matches no picture, so all of them show "off".
  const int32_t strategy = rules ? rules->m_iStatStrategy : -1;
  for (int32_t i = 0; i < kStatsStrategies; ++i) m_apStrategies[i]->SelectTexcoords(i == strategy ? "on" : "off");
}

// The result is false on every path, also for commands that were handled here.
bool UIStats_c::OnCommand(const char* name) {
  NPC_c* character = GetPlayer();
  rpgCharacterInfo_c* rules = RulesOf(character);
  if (!character || !rules || !name) return false;
  if (std::strcmp(name, "btn_apply") == 0) {
    // One message goes out for each raised attribute and carries quarters, so two planned points
    // are sent as 8. The character's own values are not changed here.
    for (int32_t i = 0; i < kStatsAttributes; ++i) {
      if (m_aiPending[i] <= 0 || !g_pGameClient) continue;
      NetMsgStatIncrease_t message = {NET_MSG_STAT_INCREASE, NPC_c::IdOf(character), static_cast<uint32_t>(i),
                                      static_cast<float>(m_aiPending[i])};
      g_pGameClient->SendMessage(&message);
    }
    SetActive(false);
    ClearAssignNotice(character);
    return false;
  }
  char expected[300];
  for (StatsPrimaryRow_t& row : m_aPrimary) {
    std::snprintf(expected, sizeof(expected), "%s_add", row.m_szName.Get());
    if (std::strcmp(name, expected) == 0) {
      // Tested again although the button hides itself: that happens in the update, so a second
      // press can arrive before it.
      if (m_fRemainingPoints >= kQuarter) {
        m_aiPending[row.m_iAttribute] += 4;
        m_fRemainingPoints -= kQuarter;
      }
      return false;
    }
    std::snprintf(expected, sizeof(expected), "%s_sub", row.m_szName.Get());
    if (std::strcmp(name, expected) == 0) {
      // The same holds here, and the test keeps a pending value from falling below 0.
      if (m_aiPending[row.m_iAttribute] >= 4) {
        m_aiPending[row.m_iAttribute] -= 4;
        m_fRemainingPoints += kQuarter;
      }
      return false;
    }
  }
  if (std::strlen(name) >= 12 && std::strncmp(name, "radio_totem_", 12) == 0) {
    // The prefix just matched contains underscores, so the search cannot return null.
    const char* tail = std::strrchr(name, '_') + 1;
    // "radio_totem_" with nothing after it ends here, as its tail is the terminating zero.
    if (!std::isdigit(static_cast<unsigned char>(*tail))) return false;
    const int32_t strategy = NumberAfterLastUnderscore(name);
    if (strategy < 0 || strategy > kStatsStrategies - 1) return false;
    // Set locally at once, so the next update moves the mark without waiting for the server, which
    // is told below.
    rules->m_iStatStrategy = strategy;
    if (g_pGameClient) {
      NetMsgCharacterValue_t message = {NET_MSG_AUTOASSIGN_STATS, NPC_c::IdOf(character), strategy};
      g_pGameClient->SendMessage(&message);
    }
    // Strategy 0 leaves the level-up notice standing; choosing one of the others settles it.
    if (strategy != 0) ClearAssignNotice(character);
  }
  return false;
}

void UIStats_c::OnShow() {
  UIPlayerUse_t::OnShow();
  NPC_c* character = GetPlayer();
  if (Alive(character)) ClearStatNotice(character);
}

void UIStats_c::OnPlayerChanged(NPC_c* previous, uint32_t previousId) {
  NPC_c* character = GetPlayer();
  if (!character) return;
  ClearStatNotice(character);
  // A plan belongs to the character it was made for and must not be applied to the next one.
  ResetPending();
}

String1024_c UIStats_c::DamageTooltip() const {
  NPC_c* character = GetPlayer();
  const rpgCharacterInfo_c* rules = RulesOf(character);
  int32_t page = -1;
  const hxSpell_c* spell = SelectedSpell(character, &page);
  const rpgCharacterStatsInfo_c* statistics = rules ? rules->m_pStatistics : nullptr;
  // An empty text tells GetTooltip to show nothing.
  if (!spell || !spell->m_pInfo || !statistics) return String1024_c("");
  char text[1024] = "";
  if (page == kWeaponPage) {
    const String256_c format = LocalizedFormat("weapon_damage_format", "dd");
    // Channel 0 makes up the opening line; the loop below adds the remaining channels.
    std::snprintf(text, sizeof(text), format.Get(), RoundToInt(statistics->GetGroupValue(0, 0)),
                  RoundToInt(statistics->GetGroupValue(1, 0)));
    static constexpr const char* kKeys[6][2] = {
        {"weapon_damage_magic", "weapon_continious_damage_magic"},
        {"weapon_damage_air", "weapon_continious_damage_air"},
        {"weapon_damage_earth", "weapon_continious_damage_earth"},
        {"weapon_damage_fire", "weapon_continious_damage_fire"},
        {"weapon_damage_water", "weapon_continious_damage_water"},
        {"weapon_damage_poison", "weapon_continious_damage_poison"}};
    // Collected separately, so that the "damage_additional" heading is written only when at least
    // one line follows it.
    char lines[1024] = "";
    char line[256];
    // Channel 1 uses the first row of kKeys, so kStatsGroupValues must not exceed 7 or the index
    // runs past the table. A new channel needs a new row.
    for (int32_t channel = 1; channel < kStatsGroupValues; ++channel) {
      const float low = statistics->GetGroupValue(0, channel);
      // Group 2 decides whether there is a continuous line, and group 3 supplies its second
      // number. A channel can add both of its lines, one, or none.
      const float continuous = statistics->GetGroupValue(2, channel);
      if (low > 0.0f) {
        std::snprintf(line, sizeof(line), LocalizedFormat(kKeys[channel - 1][0], "d").Get(), RoundToInt(low));
        // The limit is the room left without the terminator; once the buffer is full, further text
        // is dropped.
        std::strncat(lines, "\n", sizeof(lines) - std::strlen(lines) - 1);
        std::strncat(lines, line, sizeof(lines) - std::strlen(lines) - 1);
      }
      if (continuous > 0.0f) {
        std::snprintf(line, sizeof(line), LocalizedFormat(kKeys[channel - 1][1], "dd").Get(), RoundToInt(continuous),
                      RoundToInt(statistics->GetGroupValue(3, channel)));
        std::strncat(lines, "\n", sizeof(lines) - std::strlen(lines) - 1);
        std::strncat(lines, line, sizeof(lines) - std::strlen(lines) - 1);
      }
    }
    if (lines[0]) {
      std::strncat(text, "\n", sizeof(text) - std::strlen(text) - 1);
      std::strncat(text, LocalizeUIText("damage_additional").Get(), sizeof(text) - std::strlen(text) - 1);
      std::strncat(text, lines, sizeof(text) - std::strlen(text) - 1);
    }
  } else if (rules->m_bHasSpellBook) {
    const int32_t dayPart = g_pGameClient ? g_pGameClient->m_Clock.GetDayPart() : -1;
    // The cast cannot fail here: SelectedSpell returned a spell, and it does so only after the
    // same cast succeeded.
    const int32_t index = dynamic_cast<NPC_Rpg_c*>(character)->m_aiSelectedSpell[1];
    char described[4096] = "";
    spell->m_pInfo->FormatDescription(described, dayPart, rules->m_SpellBook.Level(page, index),
                                      spell->m_pInfo->m_Record.m_szTooltipFormat.Get());
    // The description is written into a larger buffer first and cut to 1023 characters here.
    std::snprintf(text, sizeof(text), "%s", described);
  }
  return String1024_c(text);
}

bool UIStats_c::GetTooltip(FrameTooltip_t* record) {
  // The tooltip belongs to the damage field alone, and its text is built only while the field's
  // background is active.
  if (!record || !m_pDamageBack->IsActive()) return false;
  const String1024_c text = DamageTooltip();
  if (!text.Get()[0]) return false;
  record->m_iOwner = kDamageTooltipKind;
  std::snprintf(record->m_szText, sizeof(record->m_szText), "%s", text.Get());
  return true;
}

UIStats_c* GetStatsWindow() { return g_pStats; }

void StatsWindowCreate() {
  // A second call changes nothing, and without the layout file the window stays null, which
  // StatsWindowAnswered allows for.
  if (g_pStats || !FileExists(kStatsLayout)) return;
  g_pStats = new UIStats_c(kStatsLayout);
}

void StatsWindowAnswered(NPC_c* character) {
  if (!g_pStats || !dynamic_cast<Player_c*>(character)) return;
  // The points are taken over before the window opens, so it appears with the new total and an
  // empty plan.
  g_pStats->ResetPending();
  g_pStats->SetActive(true);
}
