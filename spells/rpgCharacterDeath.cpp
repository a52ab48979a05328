// rpgCharacterDeath.cpp -- a server character's death: the clients told, its ties let go, its
// events, its drops and corpse or its party's countdown; the casts it makes without checks; its
// first sights of characters and items.
#include <algorithm>
#include <cstdio>

#include "core/MathUtil.h"
#include "core/RandomLcg.h"
#include "net/GameNetCharacterMessages.h"
#include "net/GameNetItemMessages.h"
#include "net/GameNetMapMessages.h"
#include "net/GameNetWorldObjectMessages.h"
#include "net/GameServer.h"
#include "objects/ServerWorld.h"
#include "rpg/rpgCharacter.h"
#include "rpg/rpgCharacterTable.h"
#include "rpg/rpgGroundItems.h"
#include "rpg/rpgItemTable.h"
#include "rpg/rpgServerItem.h"
#include "spells/CharacterPasses.h"
#include "spells/ServerSpellTable.h"
#include "spells/rpgCast.h"
#include "spells/rpgSpell.h"

namespace {
// A victim's loot is told to the clients as dropped.
constexpr int32_t kDeathLootKind = 2;
constexpr float kDeathSecondsPartyAlive = 40.0f;
constexpr float kDeathSecondsAllDead = 5.0f;
// The skill a dead party member casts on itself while the others live.
constexpr int32_t kFakeDeathPage = 7;
constexpr int32_t kFakeDeathIndex = 10;

// The drops' own state: the rules' generator is not advanced by them.
uint32_t g_uDropState = 0;

int32_t IdOf(rpgCharacter_c* character) {
  return character ? static_cast<int32_t>(character->m_uNetworkId) : -1;
}

// These classes neither drop their inventory nor produce death loot; both death routines ask here
// first.
bool KeepsEverything(int32_t characterClass) {
  return characterClass == RPG_CLASS_HERO || characterClass == RPG_CLASS_STORYHERO;
}

// The character's own event: its name, an underscore and the event.
void FireOwnEvent(rpgCharacter_c* character, const char* event, GameServerCharacter_i* argument,
                  int32_t slot) {
  char name[96];
  std::snprintf(name, sizeof(name), "%s_%s", character->m_szName.Get(), event);
  character->m_pServer->FireEvent(name, argument, -1, slot);
}
}  // namespace

// Spends one step of the drop generator, which all characters share. Setting its state through
// SetDropRollState makes the following rolls repeatable.
float rpgCharacter_c::DropRoll() { return RandomLcgFloatRange(&g_uDropState, 0.0f, 1.0f); }

void rpgCharacter_c::SetDropRollState(uint32_t state) { g_uDropState = state; }

// Interpolates between the record's two probabilities over levels 1 to 99 and adds the bonus. With
// 0.1 and 0.5, level 50 gives 0.3, and a bonus of 0.2 makes it 0.5. Without a record only the
// bonus counts.
float rpgCharacter_c::DropChance(float bonus) const {
  float chance = bonus;
  if (m_pCharacterRecord) {
    const float* pair = m_pCharacterRecord->m_afDropProbability;
    chance += LerpClamped(m_fLevel, 1.0f, 99.0f, pair[0], pair[1]);
  }
  return std::clamp(chance, 0.0f, 1.0f);
}

// Settles ties first, then experience, events and loot, and at the end either starts the owner's
// countdown or resets the character. It does not check health itself; DamageDirect decides when a
// death is due.
void rpgCharacter_c::Die() {
  if (!m_pServer) return;
  GameServer_c* server = m_pServer;
  AddRef();
  // Raised before any event fires, so a DamageDirect still running further up the call chain sees
  // that this life has ended.
  ++m_uLife;
  // The killer is looked up by its number at this moment. If it has left the server meanwhile, the
  // death goes on without one.
  rpgCharacter_c* killer =
      m_iLastAttacker == -1
          ? nullptr
          : dynamic_cast<rpgCharacter_c*>(server->FindCharacter(static_cast<uint32_t>(m_iLastAttacker)));
  const NetMsgCharacterValue_t died = {NET_MSG_CHARACTER_DIE, IdOf(this), IdOf(killer)};
  server->SendMessageToAll(&died, GAME_CLIENT_IN_GAME, m_iWorld, -1);
  // Player characters stay in their team when dead; others leave it.
  if (GetTeam() != -1 && !m_bPartyCharacter) SetTeam(-1);
  if (m_uSummoner != 0xFFFFFFFFu) {
    if (auto* summoner = dynamic_cast<rpgCharacter_c*>(server->FindCharacter(m_uSummoner))) {
      if (summoner->m_iSummoned > 0) --summoner->m_iSummoned;
      m_uSummoner = 0xFFFFFFFFu;
    }
  }
  if (m_pGenerator) {
    ServerQueuedObject_c* generator = m_pGenerator;
    // The member is emptied before the call, so anything that comes back to this character from
    // there no longer finds the generator. The reference is released last, once the local pointer
    // is done with.
    m_pGenerator = nullptr;
    generator->CharacterLeaves(this);
    generator->Release();
  }
  if (killer) AwardKillExperience(killer, this);
  const int32_t killerSlot = killer && killer->m_bPartyCharacter ? killer->m_iOwner : -1;
  FireOwnEvent(this, "die", killer, killerSlot);
  // The victim, then its killer when there is one.
  if (m_bPartyCharacter) server->FireEvent("player_character_die", this, -1, m_iOwner, killer);
  if (!m_bPartyCharacter) {
    DropInventoryOnDeath(0.0f);
    GenerateDeathItems();
    if (m_pWorld) m_pWorld->AddCorpse(this);
  }
  if (m_bPartyCharacter && m_iOwner >= 0) {
    // Its client learns the dead character whole.
    InvalidateReplicatedState();
    GrowArray_T<GameServerCharacter_i*, 8> party;
    server->CopyClientCharacters(m_iOwner, &party);
    bool anyAlive = false;
    // The dead character itself, dug-in members and those without health do not count as
    // survivors.
    for (GameServerCharacter_i* member : party)
      if (member && member != this && !member->IsDugIn() && member->GetHealth() > 0.0f) anyAlive = true;
    if (anyAlive) {
      m_fDeathTimer = kDeathSecondsPartyAlive;
      m_bGameOver = 0;
      const float level = GetSpellLevel(kFakeDeathPage, kFakeDeathIndex);
      rpgSpell_c* fake = ServerSpellGet(kFakeDeathPage, kFakeDeathIndex);
      // The skill is cast only if the character has it at a level above zero.
      if (fake && level > 0.0f) {
        const D3DXVECTOR4 zero(0.0f, 0.0f, 0.0f, 0.0f);
        ProduceCast(fake, level, this, zero, zero);
      }
    } else {
      // Nobody is left: the short countdown runs with the game-over mark set, and the owning
      // client alone is told.
      m_fDeathTimer = kDeathSecondsAllDead;
      m_bGameOver = 1;
      const NetMsgFlag_t over = {NET_MSG_GAME_OVER_START, 0};
      server->SendMessageToClient(GAME_CLIENT_IN_GAME, &over, m_iOwner);
    }
  } else {
    // Also reached by a player character that has no owning client.
    Reset();
  }
  // The next life starts with the survival cut available again.
  m_fSurvivalTimer = 0.0f;
  Release();
}

// Every held item either falls to the ground or is destroyed, so nothing stays in the inventory.
// The bonus raises the chance for items but not for money.
void rpgCharacter_c::DropInventoryOnDeath(float bonus) {
  if (!m_pServer) return;
  if (KeepsEverything(m_iClass)) return;
  const float chance = DropChance(bonus);
  // Taken aside first: each drop or removal closes the inventory's slots up.
  rpgServerItem_c* held[kInventorySlots];
  std::copy(std::begin(m_apInventory), std::end(m_apInventory), held);
  for (rpgServerItem_c* item : held) {
    if (!item) continue;
    // The roll comes first in the condition, so a trader's items spend rolls too although none of
    // them drops. With a chance of 0.3, a roll of exactly 0.3 still drops.
    const bool drops = DropRoll() <= chance && m_iClass != RPG_CLASS_TRADER;
    if (drops)
      DropItem(m_pServer, item, false, item->m_iCount);
    else
      DestroyItem(m_pServer, item);
  }
  // Leaves before the money part, so a trader keeps its money.
  if (m_iClass == RPG_CLASS_TRADER) return;
  // DropMoney makes its own roll, and the purse is emptied whether or not the coins appear.
  DropMoney(m_iMoney, false);
  m_iMoney = 0;
}

// The whole amount falls as one item or not at all. With force set, no roll is spent.
void rpgCharacter_c::DropMoney(int32_t amount, bool force) {
  if (amount == 0 || !m_pServer) return;
  if (!force && DropRoll() > DropChance(0.0f)) return;
  const rpgItemClass_t* money = rpgItemClassFind("money");
  // If the item cannot be made, the clients are told nothing.
  rpgServerItem_c* item = money ? CreateServerItem(m_pServer, money, 0, amount) : nullptr;
  if (!item) return;
  item->m_iOwnerId = -1;
  item->MoveTo(m_Position);
  NetMsgDropSpecialItem_t told{};
  told.m_uId = NET_MSG_DROP_SPECIAL_ITEM;
  told.m_iCharacter = IdOf(this);
  told.m_iItem = static_cast<int32_t>(item->GetNetworkId());
  told.m_afPosition[0] = m_Position.x;
  told.m_afPosition[1] = m_Position.y;
  told.m_afPosition[2] = m_Position.z;
  told.m_iAmount = amount;
  m_pServer->SendMessageToAll(&told, GAME_CLIENT_IN_GAME, m_iWorld, -1);
}

void rpgCharacter_c::GenerateDeathItems() {
  // The mark is set before anything is generated, so a repeated call produces no second batch.
  if (m_bDeathItemsMade || KeepsEverything(m_iClass) || !m_pCharacterRecord) return;
  m_bDeathItemsMade = 1;
  // The loot lies where the victim fell, dropped by it.
  const char* list = m_pCharacterRecord->m_szDeathScript.Get();
  // A character with no world object of its own falls back to the server's world of its number;
  // without either no loot is made.
  ServerWorld_c* world =
      m_pWorld ? m_pWorld
               : (m_pServer ? dynamic_cast<ServerWorld_c*>(m_pServer->GetWorld(m_iWorld)) : nullptr);
  if (list[0] && world) GenerateItemsFromList(list, world, m_fLevel, GetPosition(), kDeathLootKind, this);
}

// Performs a spell at once for this character, at the given level and without checking that it may
// cast. Returns whether the cast was performed.
bool rpgCharacter_c::ProduceCast(rpgSpell_c* spell, float level, rpgCharacter_c* target,
                                 const D3DXVECTOR4& castPosition, const D3DXVECTOR4& targetPoint) {
  if (!spell) return false;
  auto* cast = new rpgCast_c(m_pWorld, false);
  cast->Setup(CharacterTimeOfDay(this), spell, this);
  cast->m_vPosition = D3DXVECTOR3(castPosition.x, castPosition.y, castPosition.z);
  cast->m_fLevel = level;
  cast->m_iParentPage = -1;
  cast->m_iParentIndex = -1;
  const bool performed = cast->Perform(target, targetPoint);
  // Gives up the reference held here; the cast must not be used after this line.
  cast->Release();
  return performed;
}

// True only on the first sight of this record row by a player character. Repeated, negative or
// out-of-range rows give false and send no message.
bool rpgCharacter_c::SeeCharacter(int32_t row) {
  if (!m_bPartyCharacter || row < 0) return false;
  // The set gets its size on first use, from the number of records in the table.
  if (m_SeenCharacters.GetSize() == 0) m_SeenCharacters.Resize(RpgCharacterRecordCount());
  if (row >= m_SeenCharacters.GetSize() || m_SeenCharacters.Get(row)) return false;
  m_SeenCharacters.Set(row, true);
  if (m_pServer) {
    const NetMsgSee_t seen = {NET_MSG_SEE_CHARACTER, IdOf(this), row};
    m_pServer->SendMessageToAll(&seen, GAME_CLIENT_IN_GAME, m_iWorld, -1);
  }
  return true;
}

// Works like SeeCharacter, but with tell false the sight is noted without a message, and it will
// not be announced later either.
bool rpgCharacter_c::SeeItem(int32_t row, bool tell) {
  if (!m_bPartyCharacter || row < 0) return false;
  if (m_SeenItems.GetSize() == 0) m_SeenItems.Resize(rpgItemClassCount());
  if (row >= m_SeenItems.GetSize() || m_SeenItems.Get(row)) return false;
  m_SeenItems.Set(row, true);
  if (tell && m_pServer) {
    const NetMsgSee_t seen = {NET_MSG_SEE_ITEM, IdOf(this), row};
    m_pServer->SendMessageToAll(&seen, GAME_CLIENT_IN_GAME, m_iWorld, -1);
  }
  return true;
}
