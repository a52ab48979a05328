// rpgCharacterExperience.cpp -- a server character's experience (kill awards and the bonus of its
// passive spells), its team, alignment and scary points, and what the clients are told of them.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "characters/RandomChance.h"
#include "core/MathUtil.h"
#include "core/NamedRandomGenerators.h"
#include "net/GameNetCharacterMessages.h"
#include "net/GameNetClientStateMessages.h"
#include "net/GameServer.h"
#include "net/MapInfoTable.h"
#include "platform/crt/CrtRandom.h"
#include "rpg/RpgExpTables.h"
#include "rpg/rpgCharacter.h"
#include "rpg/rpgCharacterTable.h"

namespace {
// The clients on the character's world that are generating, playing or paused.
constexpr int32_t kToWorld = GAME_CLIENT_GENERATING | GAME_CLIENT_IN_GAME;
// Party members nearer than this to the killer share in a kill.
constexpr float kPartyRange = 30.0f;
// Added for each member missing from the map's party size: with a size of 4 and 2 members near,
// experience grows by 2 * 0.15, so 100 becomes 130.
constexpr float kSmallPartyBonus = 0.15f;
constexpr float kExperienceVariation = 0.1f;
constexpr int32_t kExperienceColour = 0xFFCD28;

// Straight-line distance over x, y and z; the w component plays no part.
float Distance(const D3DXVECTOR4& a, const D3DXVECTOR4& b) {
  const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The factor of a level difference d = victim - killer, truncated toward zero.
float LevelDifferenceFactor(float victimLevel, float killerLevel) {
  // Truncation makes any gap under one whole level count as 0: a victim of 10.9 against a killer
  // of 10 gives 0 and so the full factor.
  const double difference = std::trunc(static_cast<double>(victimLevel) - static_cast<double>(killerLevel));
  // Has to come before the table lookup, since a NaN converted to an index is undefined.
  if (std::isnan(difference)) return 1.0f;
  if (difference <= 0.0) {
    // Indexed by how many levels the victim is below the killer, capped at 5: a level 7 victim and
    // a level 10 killer give index 3, so 0.25.
    static constexpr float kBelow[] = {1.0f, 0.75f, 0.5f, 0.25f, 0.1f, 0.05f};
    return kBelow[static_cast<int32_t>(std::min(-difference, 5.0))];
  }
  if (difference <= 10.0) return 1.0f;
  if (difference <= 20.0) return 0.5f;
  return 0.75f;
}

// A float amount of experience as whole points, held within an int32_t before it is cut.
int32_t ExperiencePoints(float amount) {
  if (std::isnan(amount)) return 0;
  // The clamp works in double because a float cannot hold INT32_MAX exactly; it would round up to
  // 2147483648 and overflow the cast.
  return static_cast<int32_t>(
      std::clamp<double>(std::trunc(static_cast<double>(amount)), INT32_MIN, INT32_MAX));
}
}  // namespace

// Calls visit for each living character of the killer's owner that is not dug in and is within
// range. The killer is not filtered out. A killer without a server or owner gets no visits at all.
void rpgCharacter_c::ForEachPartyMemberNear(const rpgCharacter_c* killer,
                                            void (*visit)(rpgCharacter_c*, void*), void* context) {
  if (!killer || !killer->m_pServer || killer->m_iOwner < 0) return;
  GrowArray_T<GameServerCharacter_i*, 8> owned;
  killer->m_pServer->CopyClientCharacters(killer->m_iOwner, &owned);
  for (GameServerCharacter_i* each : owned) {
    auto* member = dynamic_cast<rpgCharacter_c*>(each);
    if (!member || !member->IsAlive() || member->m_bDugIn) continue;
    // Written as a negated "nearer than", so a distance of exactly 30 is out and so is a NaN
    // position.
    if (!(Distance(member->m_Position, killer->m_Position) < kPartyRange)) continue;
    visit(member, context);
  }
}

int32_t rpgCharacter_c::GetExperienceWorth(const rpgCharacter_c* character) {
  const RpgCharacterRecord_t* record = character ? character->m_pCharacterRecord : nullptr;
  if (!record) return 0;
  // Rounded within the range of an int32_t: a worth past it is the largest, not the smallest.
  const double worth = RpgLevelPairAt(record->m_afExperience, character->m_fLevel);
  // std::clamp lets a NaN through, so it is caught before the cast.
  if (std::isnan(worth)) return 0;
  return static_cast<int32_t>(std::clamp(std::round(worth), double{INT32_MIN}, double{INT32_MAX}));
}

// The record's own worth counts only while the victim stands at exactly the record's level; at any
// other level the shared default table decides, with the record as the fallback.
int32_t rpgCharacter_c::GetKillExperienceBase(const rpgCharacter_c* victim) {
  if (!victim) return 0;
  const RpgCharacterRecord_t* record = victim->m_pCharacterRecord;
  if (record && victim->m_fLevel == record->m_fLevel) return GetExperienceWorth(victim);
  const rpgLevelTable_t* table = RpgLevelTableGet(kRpgDefaultLevelTable);
  // Row 0 belongs to level 1, and fractions are dropped: level 5.7 reads row 4. The range test
  // below also fails for a NaN level, which then takes the fallback.
  const double entry = std::trunc(static_cast<double>(victim->m_fLevel) - 1.0);
  // A level whose entry the table lacks is worth what its own record says.
  if (!table || !(entry >= 0.0 && entry < kRpgLevelTableRows)) return GetExperienceWorth(victim);
  return table->m_aiExperience[static_cast<int32_t>(entry)];
}

// Applies the level factor, then the small party bonus, then a random swing. A base of 100 with
// the victim three levels below gives 25, and two missing members raise that to 32.5 before the
// swing. The result is random, so a caller that needs one amount for several uses must keep it.
float rpgCharacter_c::GetKillExperience(const rpgCharacter_c* victim, const rpgCharacter_c* killer) {
  float experience = static_cast<float>(GetKillExperienceBase(victim));
  if (victim && killer) experience *= LevelDifferenceFactor(victim->m_fLevel, killer->m_fLevel);
  // Fewer members than the map's party size within range earn more each.
  const GameServerWorld_c* world = killer && killer->m_pServer && killer->m_iWorld >= 0
                                       ? killer->m_pServer->GetWorld(killer->m_iWorld)
                                       : nullptr;
  const MapInfo_t* map = world ? FindMapInfo(world->GetMapName()) : nullptr;
  if (map && map->m_iMapParty != -1) {
    int32_t near = 0;
    // Counts with the same filter that picks who is paid, so a dead, dug in or distant member
    // counts as missing and raises the share of the others.
    ForEachPartyMemberNear(
        killer, [](rpgCharacter_c*, void* count) { ++*static_cast<int32_t*>(count); }, &near);
    if (map->m_iMapParty > near)
      experience += experience * static_cast<float>(map->m_iMapParty - near) * kSmallPartyBonus;
  }
  const float variation = kExperienceVariation * static_cast<float>(crt::rand()) / 32767.0f;
  const float sign = RandomChance(g_CharacterRandom, 0.5f) ? -1.0f : 1.0f;
  experience += sign * variation * experience;
  // The negated test also catches NaN, so even a victim worth nothing yields 1 point.
  if (!(experience >= 1.0f)) return 1.0f;
  return std::min(experience, std::numeric_limits<float>::max());
}

// Every member in range gets the full amount; it is not divided among them. The amount is worked
// out once, so all start from the same random swing.
void rpgCharacter_c::AwardKillExperience(rpgCharacter_c* killer, rpgCharacter_c* victim) {
  if (!killer || !victim || !killer->m_bPartyCharacter || !RpgIsEnemy(killer, victim)) return;
  const float experience = GetKillExperience(victim, killer);
  // The visitor is a plain function pointer and its lambda can capture nothing, so what it needs
  // travels through the context pointer.
  struct Award_t {
    GameServer_c* m_pServer;
    int32_t m_iPoints;
  } award = {killer->m_pServer, ExperiencePoints(experience)};
  ForEachPartyMemberNear(
      killer,
      [](rpgCharacter_c* member, void* context) {
        const auto* a = static_cast<Award_t*>(context);
        // Passes false for show because a single text over the victim, sent below, stands for the
        // whole award. That text gives the amount before each member's own bonus.
        member->AddExperience(a->m_pServer, a->m_iPoints, false);
      },
      &award);
  if (!killer->m_pServer) return;
  NetMsgShowTextbox_t text = {};
  text.m_uId = NET_MSG_SHOW_TEXTBOX;
  text.m_iCharacter = static_cast<int32_t>(victim->m_uNetworkId);
  std::snprintf(text.m_szText, sizeof(text.m_szText), "%d", award.m_iPoints);
  std::snprintf(text.m_szFormatKey, sizeof(text.m_szFormatKey), "experience_text");
  text.m_iColour = kExperienceColour;
  killer->m_pServer->SendMessageToAll(&text, GAME_CLIENT_IN_GAME, victim->m_iWorld, -1);
}

// Returns the change really made after the bonus and the limits. With 100 held, 50 awarded and
// bonuses of 10 and 20 per cent, the gain is 50 + 15 and the total 165.
int32_t rpgCharacter_c::AddExperience(GameServer_c* server, int32_t experience, bool show) {
  // The passive spells' bonus with the character's own; a refusing hook leaves the plain amount.
  int32_t passive = 0;
  double gain = experience;
  if (GetExperienceBonus(&passive)) {
    const double percent = static_cast<double>(RpgSaturatingAdd(m_iExperienceBonus, passive));
    gain += std::round(percent * experience / 100.0);
  }
  const int32_t before = m_iExperience;
  // Summed in double so that large values cannot overflow before the clamp. A negative award can
  // take the total down to 0 but no further.
  const double total = std::clamp(static_cast<double>(before) + gain, 0.0, 2147483647.0);
  rpgCharacterInfo_c::AddExperience(static_cast<int32_t>(total - before));
  const int32_t added = static_cast<int32_t>(total) - before;
  // A loss, or a gain swallowed by the upper limit, shows no text.
  if (show && added > 0 && server) {
    NetMsgShowTextbox_t text = {};
    text.m_uId = NET_MSG_SHOW_TEXTBOX;
    text.m_iCharacter = static_cast<int32_t>(m_uNetworkId);
    std::snprintf(text.m_szText, sizeof(text.m_szText), "%d", added);
    std::snprintf(text.m_szFormatKey, sizeof(text.m_szFormatKey), "experience_text");
    text.m_iColour = kExperienceColour;
    server->SendMessageToAll(&text, GAME_CLIENT_IN_GAME, m_iWorld, -1);
  }
  return added;
}

bool rpgCharacter_c::SetTeam(int32_t team) {
  if (team < -1 || team >= kTeamSlots || !m_pServer) return false;
  TeamSlotPool& pool = m_pServer->m_TeamPool;
  if (!pool.IndexPoolIsUsed(team)) *pool.IndexPoolTake(team) = TeamSlot_t{0, 0};
  // Leaving here keeps a repeated call from counting the member twice or sending the message
  // again.
  if (team == m_iTeamEntry) return true;
  if (m_iTeamEntry != -1 && !pool.IndexPoolReleaseMember(m_iTeamEntry, this)) m_iTeamEntry = -1;
  if (team != -1) {
    m_iTeamEntry = team;
    ++pool.Get(team)->m_iMembers;
  }
  const NetMsgCharacterValue_t group = {NET_MSG_CHARACTER_GROUP, static_cast<int32_t>(m_uNetworkId), team};
  m_pServer->SendMessageToAll(&group, kToWorld, m_iWorld, -1);
  return true;
}

// The value is stored even without a server; only the message depends on one.
void rpgCharacter_c::SetAlignment(int32_t alignment) {
  m_iAlignment = alignment;
  if (!m_pServer) return;
  const NetMsgCharacterValue_t told = {NET_MSG_CHARACTER_ALIGNMENT, static_cast<int32_t>(m_uNetworkId),
                                       alignment};
  m_pServer->SendMessageToAll(&told, kToWorld, m_iWorld, -1);
}

void rpgCharacter_c::AddScaryPoints(float points) {
  if (m_pServer) {
    // The message carries the change, not the resulting total.
    const NetMsgCharacterFloat_t told = {NET_MSG_CHARACTER_SCARYPOINTS, static_cast<int32_t>(m_uNetworkId),
                                         points};
    m_pServer->SendMessageToAll(&told, kToWorld, m_iWorld, -1);
  }
  m_fScaryPoints += points;
  // Holds the total at 0 or above, and the negated test also resets a NaN: 20 points with -50
  // added end at 0.
  if (!(m_fScaryPoints >= 0.0f)) m_fScaryPoints = 0.0f;
}
