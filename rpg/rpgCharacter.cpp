// rpgCharacter.cpp -- the server character's operations of the client's requests.
#include "rpg/rpgCharacter.h"

#include <cctype>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "core/MathUtil.h"
#include "core/Report.h"
#include "core/Serialize.h"
#include "core/Serializer.h"
#include "core/String.h"
#include "objects/ServerWorld.h"
#include "rpg/CharacterGeometryTable.h"
#include "rpg/CharacterQuestTable.h"
#include "rpg/RpgSpellLinks.h"
#include "rpg/SpellPages.h"

#include "net/GameNetCharacterMessages.h"
#include "net/GameNetClientStateMessages.h"
#include "net/GameNetMapMessages.h"
#include "net/GameNetOrderMessages.h"
#include "net/GameNetWorldObjectMessages.h"
#include "net/GameSave.h"
#include "net/GameServer.h"
#include "net/ModuleGameNet.h"
#include "rpg/rpgCharacterTable.h"
#include "rpg/rpgItemTable.h"

namespace {
// The character's own event: its name, an underscore and the event.
void FireOwnEvent(GameServer_c* server, rpgCharacter_c* character, const char* event,
                  GameServerCharacter_i* argument, int32_t slot) {
  // The buffer holds 95 characters and the end, and snprintf cuts a longer name instead of running
  // over. A character named "wolf" with the event "click" gives "wolf_click".
  char name[96];
  std::snprintf(name, sizeof(name), "%s_%s", character->m_szName.Get(), event);
  server->FireEvent(name, argument, -1, slot);
}
}  // namespace

rpgCharacter_c::~rpgCharacter_c() {
  // The script side is told first, while the character's links and cast effects are still in
  // place.
  ScriptCharacterLeave(SCRIPT_CHARACTERS_SERVER, this);
  // Its world holds a reference while it is in a class list: it is in none by now.
  ReleaseLinks();
  // An effect still bound to it forgets it.
  while (m_pCastIntersects) rpgCastIntersects_c::ReleaseToPool(m_pCastIntersects);
}

// A number that names no ServerWorld_c gives a null target: the character then leaves its old
// world and joins none, though m_iWorld still takes the number. Setting the world it already
// stands in neither removes nor adds it, so the list's reference is not taken twice.
void rpgCharacter_c::SetWorld(int32_t world) {
  ServerWorld_c* target = m_pServer ? dynamic_cast<ServerWorld_c*>(m_pServer->GetWorld(world)) : nullptr;
  if (m_pWorld && m_pWorld != target) LeaveWorld();
  m_iWorld = world;
  // A class list holds a reference of its own; before the classes are registered there is none.
  if (target && m_pWorld != target && GetClass()) {
    AddRef();
    target->AddObject(static_cast<ServerObject_c*>(this));
  }
}

void rpgCharacter_c::LeaveWorld(bool keepZones) {
  if (!m_pWorld) return;
  // Held over the removal: the world's reference may be the last.
  AddRef();
  m_pWorld->RemoveServerObject(this, keepZones);
  // This may drop the last reference and destroy the character, so no member is touched after it.
  // A caller that goes on using the character needs a reference of its own.
  Release();
}

void rpgCharacter_c::SetPosition(const D3DXVECTOR4& position) {
  m_Position = position;
  OnTransformChanged();
  // The world is told last, so it finds the new position and the refreshed transform.
  if (m_pWorld) m_pWorld->MoveObject(this);
}

// The position is the middle of the box's base: the width spreads evenly in x and z, the height
// goes up only. At (10, 0, 10) a width of 2 and a height of 3 give (9, 0, 9) to (11, 3, 11).
BoundingBox_t rpgCharacter_c::GetBox() {
  const auto* geometry = static_cast<const CharacterGeometry_t*>(m_pGeometry);
  const float width = geometry ? geometry->m_fWidth : kCharacterDefaultWidth;
  const float height = geometry ? geometry->m_fHeight : kCharacterDefaultHeight;
  return BoundingBox_t(
      D3DXVECTOR4(m_Position.x - 0.5f * width, m_Position.y, m_Position.z - 0.5f * width, 1.0f),
      D3DXVECTOR4(m_Position.x + 0.5f * width, m_Position.y + height, m_Position.z + 0.5f * width, 1.0f));
}

Serializer_c* rpgCharacter_c::GetSerializer() { return rpgCharacterSerializer(); }

void rpgCharacter_c::ReleaseLinks() {
  if (m_pGenerator) {
    ServerQueuedObject_c* generator = m_pGenerator;
    // Cleared before the generator is called, so a second run of ReleaseLinks, such as the
    // destructor's after Delete, finds no link and does not release the generator twice.
    m_pGenerator = nullptr;
    generator->CharacterLeaves(this);
    generator->Release();
  }
  // Its client's object list names it no more once it is out of the world.
  if (m_pWorld && m_pServer && m_iOwner >= 0 && m_pServer->IsClientCharacter(m_iOwner, m_uNetworkId))
    m_pServer->RemoveClientObject(m_iOwner, m_uNetworkId);
}

// The record is made for one receiving client, the slot: the party and ownership flags depend on
// it. For a party character owned by slot 2, slot 2 gets party 1 and elsewhere 0, slot 3 gets 0
// and 1.
void rpgCharacter_c::FillCreateRecord(int32_t slot, NetMsgCharacterCreate_t* record) {
  *record = {};
  record->m_uId = NET_MSG_CHARACTER_CREATE;
  record->m_iCharacter = static_cast<int32_t>(m_uNetworkId);
  record->m_iParent = static_cast<int32_t>(m_uSummoner);
  record->m_iGroup = m_iTeamEntry;
  record->m_iAlignment = m_iAlignment;
  record->m_iRecord = m_iRecord;
  record->m_iUniqueName = -1;  // no character of the table has a quest row
  const float position[3] = {m_Position.x, m_Position.y, m_Position.z};
  // The spawn point is the place where the character stands now, the same as its position, not
  // where it first appeared.
  std::copy(std::begin(position), std::end(position), record->m_afSpawnPoint);
  std::copy(std::begin(position), std::end(position), record->m_afPosition);
  record->m_afFacing[0] = m_Direction.x;
  record->m_afFacing[1] = m_Direction.y;
  record->m_afFacing[2] = m_Direction.z;
  record->m_iChildCount = m_iSummoned;
  record->m_bPartyMember = m_bPartyCharacter && m_iOwner == slot ? 1 : 0;
  record->m_bDugIn = m_bDugIn;
  record->m_bOwnedElsewhere = m_iOwner != slot ? 1 : 0;
  record->m_fSetupValue = m_fLifetime;
  record->m_bSetupFlag = m_bSetupFlag;
  record->m_bDead = m_fHealth > 0.0f ? 0 : 1;
  record->m_iSpellSlot = m_iCurrentSpellSlot;
  record->m_bOnMinimap = m_bOnMinimap;
}

bool rpgCharacter_c::SetUpFromRecord(int32_t index) {
  const RpgCharacterRecord_t* record = RpgCharacterRecordAt(index);
  // An unknown index leaves the character as it was; from here on its index and class are
  // overwritten.
  if (!record) return false;
  m_iRecord = index;
  m_iClass = record->m_iClass;
  // The role-playing set-up of its key: the record, its quest and level tables, level and alignment.
  // The game's difficulty shifts the level (0 in a single game, 0..4 in a lobby game).
  const float shift = m_pServer ? static_cast<float>(m_pServer->m_Game.m_iDifficulty) : 0.0f;
  SetupInfo(record->m_szTechName.Get(), "", shift, m_fLifetime, m_bSetupFlag != 0, 0.0f);
  // Only the two hero classes get stat points. The amount is read at m_fLevel, which the set-up
  // above settles, so this step has to follow it.
  if (m_iClass == RPG_CLASS_STORYHERO || m_iClass == RPG_CLASS_HERO)
    AddStatPoints(RoundToInt(RpgLevelPairAt(record->m_afStatPoints, m_fLevel)));
  return true;
}

void rpgCharacter_c::FireEnterEvent(GameServer_c* server, int32_t world) {
  const GameServerWorld_c* entered = server->GetWorld(world);
  // The skip flag is taken and cleared before any of the checks, so it holds back one entry at
  // most, even when that entry would have fired nothing. TransferCharacter sets it for a character
  // just read from a stream.
  const bool skip = m_bSkipEnterEvent != 0;
  m_bSkipEnterEvent = 0;
  if (!m_bPartyCharacter || !entered || skip) return;
  m_abChangeFlags[0] = 1;
  // The map's name with "_enter", in lower case: "Town" fires "town_enter". The visit is marked
  // under the name as the world gives it.
  String32_c name;
  name.Format("%s_enter", entered->GetMapName());
  server->FireEvent(name.ToLower(), this, -1, m_iOwner);
  MarkMapVisited(entered->GetMapName());
}

// Decides whose money counts: the current player's data when the server says the character is
// owned by its client, otherwise the character's own. The result is null when the player's data is
// no rpgCharacter_c, so callers have to check it.
rpgCharacterInfo_c* rpgCharacter_c::FindPurse() {
  if (!m_pServer || !m_pServer->IsCharacterOwnedByItsClient(this)) return this;
  auto* holder = dynamic_cast<rpgCharacter_c*>(FindCurrentPlayerData(m_pServer));
  return holder;
}

int32_t rpgCharacter_c::AddMoney(int32_t amount) {
  rpgCharacterInfo_c* purse = FindPurse();
  if (!purse) return amount;
  int32_t& money = purse->m_iMoney;
  // The upper bound is the larger of the limit and the present sum, so a purse already above the
  // limit is not cut down, only kept from growing. With 50 above the limit, adding 10 changes
  // nothing and adding -20 leaves 30 above. With 30 in the purse, adding -50 gives 0.
  money = std::clamp(RpgSaturatingAdd(money, amount), 0, std::max(money, kRpgMoneyLimit));
  // The amount asked for is returned, not the change made: the clamp above or a missing purse does
  // not show in it.
  return amount;
}

int32_t rpgCharacter_c::GetMoney() const {
  // FindPurse is not const because AddMoney and SpendMoney write through its result; here it is
  // only read, so the cast changes nothing.
  const rpgCharacterInfo_c* purse = const_cast<rpgCharacter_c*>(this)->FindPurse();
  return purse ? purse->m_iMoney : m_iMoney;
}

bool rpgCharacter_c::SpendMoney(int32_t amount) {
  rpgCharacterInfo_c* purse = FindPurse();
  int32_t& money = purse ? purse->m_iMoney : m_iMoney;
  // All or nothing: a sum that is not covered takes no money. With 100 in the purse, 100 succeeds
  // and leaves 0, while 101 fails. A negative amount is refused because subtracting it would add
  // money.
  if (amount < 0 || amount > money) return false;
  money -= amount;
  return true;
}

// Appends to the caller's list without emptying it, ordered by page and then by index. Both loops
// are bounded by the page table, so each place asked for names a spell.
void rpgCharacter_c::GetRunningSpellDelays(GrowArray_T<GameServerSpellDelay_t, 16>* delays) {
  for (int32_t page = 0; page < kSpellPageCount; ++page)
    for (int32_t index = 0; index < g_spellCountPerPage[page]; ++index) {
      const float remaining = m_SpellDelays.Get(page, index);
      if (remaining > 0.0f)
        delays->Push(GameServerSpellDelay_t{page, index, remaining, m_FullDelays.Get(page, index)});
    }
}

// Returns true only when a living character with an owner went through the full role-playing
// update. The dead and the unowned get just their timers and return false.
bool rpgCharacter_c::Tick(double dt) {
  // Negative, infinite and NaN steps count as no time. The test is written as not (dt >= 0)
  // because every comparison with NaN is false.
  if (!(dt >= 0.0) || !std::isfinite(dt)) dt = 0.0;
  m_dSinceReplicated = std::min(m_dSinceReplicated + dt, std::numeric_limits<double>::max());
  const float step = static_cast<float>(dt);
  if (!IsAlive()) {
    if (!m_bPartyCharacter) return false;
    m_fDeathTimer -= step;
    if (m_fDeathTimer > 0.0f) return false;
    // The tick that ends a game over does not revive the character. The timer is left at 0, so the
    // next tick, if the character is still dead, finds the flag clear and resurrects it.
    if (m_bGameOver) {
      m_bGameOver = 0;
      const uint32_t end = NET_MSG_GAME_OVER_END;
      if (m_pServer && m_iOwner >= 0) m_pServer->SendMessageToClient(GAME_CLIENT_IN_GAME, &end, m_iOwner);
    } else {
      // A tenth of the maximum: 250 gives 25 health.
      Resurrect(0.1f * GetMaxHealth());
    }
    m_fDeathTimer = 0.0f;
    return false;
  }
  if (m_fSurvivalTimer > 0.0f) m_fSurvivalTimer = std::max(0.0f, m_fSurvivalTimer - step);
  // The bound is 100 points of health, not a share of the maximum.
  if (m_fHealth >= 100.0f) m_fSurvivalTimer = 0.0f;
  if (m_iOwner < 0) {
    // Only a VUP's lifetime runs out while no client simulates it.
    if (m_pQuestRecord && m_pQuestRecord->m_bVup && m_fLifetime != kRpgTimerStopped) {
      // At most the remaining time is taken off, so the lifetime ends at exactly 0: 0.03 left and
      // a step of 0.05 give 0, not -0.02.
      m_fLifetime -= std::min(step, m_fLifetime);
      if (m_fLifetime <= 0.0f) TimerExpired();
    }
    return false;
  }
  // The characteristics are brought up to date before the update that runs on them. The change
  // flag is read only after it, so a level gained in this step is handled in the same tick.
  RecalcCharacteristics();
  rpgCharacterInfo_c::Update(step);
  if (m_bChanged) OnLevelUp();
  return true;
}

// Clears the flag first, so one raise gives one level-up. The count goes up for any character, but
// only a party character is refilled to full health and mana and announced to the clients in its
// world.
void rpgCharacter_c::OnLevelUp() {
  m_bChanged = 0;
  ++m_iLevelUps;
  if (!m_bPartyCharacter) return;
  m_fHealth = GetMaxHealth();
  m_fMana = GetMaxMana();
  const NetMsgCharacter_t levelUp = {NET_MSG_CHARACTER_LEVELUP, static_cast<int32_t>(m_uNetworkId)};
  if (m_pServer) m_pServer->SendMessageToAll(&levelUp, GAME_CLIENT_IN_GAME, m_iWorld, -1);
}

void rpgCharacter_c::HideCorpse(GameServer_c* server) {
  // HideCorpse, Delete and TimeOut share this flag: once one of them has finished, the others do
  // nothing. This one fires no event and leaves the summoner's count alone.
  if (m_bDeleted) return;
  const NetMsgCharacter_t hide = {NET_MSG_CHARACTER_HIDECORPSE, static_cast<int32_t>(m_uNetworkId)};
  server->SendMessageToAll(&hide, GAME_CLIENT_IN_GAME, m_iWorld, -1);
  m_bDeleted = 1;
  server->RemoveCharacter(this);
  LeaveWorld();
}

int32_t rpgCharacter_c::GetReplicationAge() {
  if (!WasReplicatedStateChanged()) return 0;
  // Compared before it is converted: the age starts at the largest double.
  const double milliseconds = m_dSinceReplicated * 1000.0;
  // The negated test also sends NaN here, and any age that does not fit an int32_t becomes
  // INT32_MAX. An age of 0.25 seconds passes and gives 250.
  if (!(milliseconds < 2147483647.0)) return INT32_MAX;
  return static_cast<int32_t>(milliseconds);
}

const char* rpgCharacter_c::GetReplicateLogName() {
  if (m_pQuestRecord && m_pQuestRecord->m_szLiteraryName[0]) return m_pQuestRecord->m_szLiteraryName;
  return m_szName.Get();
}

void rpgCharacter_c::PrepareReplicate() {
  // Recalculated first, so that what is sent next is current; the age then starts again from 0.
  RecalcCharacteristics();
  m_dSinceReplicated = 0.0;
}

// Makes a character from its table rows and, when asked, files it with the game server under an
// id. Null means that the server or name was missing, the set-up failed or no id was free.
rpgCharacter_c* CreateServerCharacter(GameServer_c* server, const char* techName, const char* questKey,
                                      rpgCharacter_c* summoner, bool assignId, float level, float lifetime,
                                      bool setupFlag) {
  if (!server || !techName) return nullptr;
  auto* character = new rpgCharacter_c(0xFFFFFFFFu, techName);
  character->m_pServer = server;
  const float shift = static_cast<float>(server->m_Game.m_iDifficulty);
  if (!character->SetupInfo(techName, questKey ? questKey : "", shift, lifetime, setupFlag, level)) {
    // Nobody else holds the character yet, so releasing it is enough. Once KeepCharacter has run,
    // it has to go through the server's RemoveCharacter instead.
    character->Release();
    return nullptr;
  }
  character->m_iRecord = RpgCharacterRecordFind(character->m_pCharacterRecord->m_szTechName.Get());
  character->m_iClass = character->m_pCharacterRecord->m_iClass;
  if (assignId && server->KeepCharacter(character) == kGameServerNoId) {
    // Kept by the game server from here on, but never in the game: its spent id is given back.
    server->RemoveCharacter(character);
    return nullptr;
  }
  // Runs after every step that can fail, because it raises the summoner's count: a failed creation
  // leaves that count unchanged.
  SetupFromTables(summoner, character);
  return character;
}

namespace {
// The record's "Spells": each name gives the spell that carries it, at the name's level.
void RecordInitialSpells(const RpgCharacterRecord_t* record,
                         GrowArray_T<rpgCharacterInfo_c::InitialSpell_t, 16>* spells) {
  // Names that no spell carries are skipped, so the result can be shorter than the record's list.
  // A spell named twice gives two entries. The spell links must be filled in before this runs,
  // since it calls through them.
  const RpgNamedIntList_t& names = record->m_Spells;
  for (int32_t i = 0; i < names.Count(); ++i) {
    String64_c name;
    int32_t level = 0;
    names.Get(i, &name, &level);
    const rpgSpellInfo_c* info = g_RpgSpellLinks.m_pfnFindByName(name.Get());
    if (!info) continue;
    int32_t page = -1, index = -1;
    g_RpgSpellLinks.m_pfnPlace(info, &page, &index);
    spells->Push(rpgCharacterInfo_c::InitialSpell_t{page, index, static_cast<float>(level)});
  }
}
}  // namespace

float rpgCharacter_c::GrantedSpellLevel(int32_t page, int32_t index) const {
  // Spells of the weapon, skill and unofficial pages start at level 1, all others at 0. Each
  // matching entry of the record is added and the sum capped at 20: a weapon spell listed at 3 and
  // at 18 goes from 1 to 4 and then, from 22, to 20.
  float level = page == SPELL_PAGE_WEAPON || page == SPELL_PAGE_SKILL || page == SPELL_PAGE_UNOFFICIAL ? 1.0f : 0.0f;
  if (!m_pCharacterRecord || m_pCharacterRecord->m_Spells.Count() == 0) return level;
  GrowArray_T<rpgCharacterInfo_c::InitialSpell_t, 16> spells;
  RecordInitialSpells(m_pCharacterRecord, &spells);
  for (const rpgCharacterInfo_c::InitialSpell_t& spell : spells)
    if (spell.m_iPage == page && spell.m_iIndex == index && std::isfinite(spell.m_fLevels))
      level = std::min(20.0f, level + spell.m_fLevels);
  return level;
}

bool SetupFromTables(rpgCharacter_c* summoner, rpgCharacter_c* character) {
  if (!character || !character->m_pCharacterRecord) return false;
  // Only the count goes up here; the link from the character to its summoner is not set by this
  // function.
  if (summoner) ++summoner->m_iSummoned;
  if (character->m_pCharacterRecord->m_Spells.Count() > 0) {
    GrowArray_T<rpgCharacterInfo_c::InitialSpell_t, 16> spells;
    RecordInitialSpells(character->m_pCharacterRecord, &spells);
    character->GrantInitialSpells(spells.Data(), spells.Count());
  }
  // Comes after the spells are granted, so the recalculation works with them in place.
  character->SetChangeFlags(1);
  character->RecalcCharacteristics();
  const CharacterGeometry_t* geometry =
      CharacterGeometryFind(character->m_pCharacterRecord->m_szTechName.Get());
  // A deleted row counts as no geometry, and GetBox then uses the default width and height. Set
  // before OnTransformChanged, so that anything worked out there has the right size.
  character->m_pGeometry = geometry && !geometry->m_bDeleted ? geometry : nullptr;
  character->OnTransformChanged();
  return true;
}

bool RegisterNamedCharacter(GameServer_c* server, rpgCharacter_c* character) {
  if (!server || !character || !character->m_pQuestRecord || !character->m_pQuestRecord->m_szKey[0])
    return false;
  if (server->FileNamedCharacter(character->m_pQuestRecord->m_szKey, character)) return true;
  // Filing fails for two reasons, told apart here: if the key is found, another character holds it
  // and the refusal is silent; if not, the table had no room, which is worth a warning.
  if (!server->FindNamedCharacter(character->m_pQuestRecord->m_szKey))
    Warning("RegisterNamedCharacter: the table of named characters is full, '%s' is not filed",
            character->m_pQuestRecord->m_szKey);
  return false;
}

// True only for the first visit to a portal. The locked state is stored when the portal is new to
// the list; for one already listed the argument is ignored and the stored value stays.
bool rpgCharacter_c::VisitPortal(int32_t portal, bool locked) {
  for (PortalState_t& state : m_PortalStates)
    if (state.m_iPortal == portal) {
      if (state.m_bVisited) return false;
      state.m_bVisited = 1;
      return true;
    }
  m_PortalStates.Push(PortalState_t{portal, 1, static_cast<uint8_t>(locked ? 1 : 0)});
  return true;
}

void rpgCharacter_c::Delete(GameServer_c* server) {
  if (m_bDeleted) return;
  // Set before the event is fired, so a handler that deletes the character again is stopped by the
  // test above.
  m_bDeleted = 1;
  // Fired while the server still knows the character, so a handler can look it up.
  FireOwnEvent(server, this, "del", this, -1);
  if (auto* summoner = dynamic_cast<rpgCharacter_c*>(server->FindCharacter(m_uSummoner)))
    if (summoner->m_iSummoned > 0) --summoner->m_iSummoned;
  // With the link cut, a later ReleaseChild by the old summoner is refused and the count is not
  // lowered a second time.
  m_uSummoner = 0xFFFFFFFFu;
  server->RemoveCharacter(this);
  const NetMsgCharacter_t remove = {NET_MSG_CHARACTER_REMOVE, static_cast<int32_t>(m_uNetworkId)};
  server->SendMessageToAll(&remove, GAME_CLIENT_IN_GAME, m_iWorld, -1);
  // Has to come before LeaveWorld: the client's object list is cleared only while the character
  // still has a world.
  ReleaseLinks();
  LeaveWorld();
}

// Ends a character with the timeout message instead of the remove message. The generator link is
// not cut here but stays until the destructor releases it.
void rpgCharacter_c::TimeOut(GameServer_c* server) {
  if (m_bDeleted) return;
  FireOwnEvent(server, this, "del", this, -1);
  if (auto* summoner = dynamic_cast<rpgCharacter_c*>(server->FindCharacter(m_uSummoner)))
    if (summoner->m_iSummoned > 0) --summoner->m_iSummoned;
  m_uSummoner = 0xFFFFFFFFu;
  server->RemoveCharacter(this);
  const NetMsgCharacter_t timeout = {NET_MSG_CHARACTER_TIMEOUT, static_cast<int32_t>(m_uNetworkId)};
  server->SendMessageToAll(&timeout, GAME_CLIENT_IN_GAME, m_iWorld, -1);
  m_bDeleted = 1;
  LeaveWorld();
}

void rpgCharacter_c::Click(GameServer_c* server, rpgCharacter_c* clicker) {
  // One bit for each class seen: class 3 sets bit 8, and further clicks on that class send
  // nothing. Classes outside 0..31 are left out because a shift by such a number is undefined.
  if (clicker->m_bPartyCharacter && m_iClass >= 0 && m_iClass < 32 &&
      !(clicker->m_uSeenKinds & (1u << m_iClass))) {
    clicker->m_uSeenKinds |= 1u << m_iClass;
    const NetMsgSee_t seen = {NET_MSG_SEE_CHARACTER, static_cast<int32_t>(clicker->m_uNetworkId), m_iClass};
    server->SendMessageToAll(&seen, GAME_CLIENT_IN_GAME, clicker->m_iWorld, -1);
  }
  // The event carries the clicked character's name and has the clicker as its argument. It fires
  // on every click, whether or not the class was new.
  FireOwnEvent(server, this, "click", clicker, clicker->m_iOwner);
}

void rpgCharacter_c::AlertCry(GameServer_c* server, rpgCharacter_c* target) {
  // Only a message: no state changes on the server. A cry without a target carries -1.
  const NetMsgObjectPair_t cry = {NET_MSG_ALERT_CRY, static_cast<int32_t>(m_uNetworkId),
                                  target ? static_cast<int32_t>(target->m_uNetworkId) : -1};
  server->SendMessageToAll(&cry, GAME_CLIENT_IN_GAME, m_iWorld, -1);
}

void rpgCharacter_c::AlertGenerator(GameServer_c* server, rpgCharacter_c* generated, rpgCharacter_c* target) {
  if (!server || !generated) return;
  const NetMsgAlertGenerator_t alert = {NET_MSG_ALERT_GENERATOR, static_cast<int32_t>(m_uNetworkId),
                                        static_cast<int32_t>(generated->m_uNetworkId),
                                        target ? static_cast<int32_t>(target->m_uNetworkId) : -1};
  server->SendMessageToAll(&alert, GAME_CLIENT_IN_GAME, m_iWorld, -1);
}

namespace {
// The client states a parent's owning client hears of its children in.
constexpr int32_t kChildMask = GAME_CLIENT_GENERATING | GAME_CLIENT_IN_GAME;

void TellChild(rpgCharacter_c* parent, const rpgCharacter_c* child, bool adopted) {
  // Only the client that owns the parent is told; for a parent without an owner or server the
  // change stays on the server.
  if (!parent->m_pServer || parent->m_iOwner < 0) return;
  const NetMsgSetChild_t told = {NET_MSG_SET_CHILD, static_cast<int32_t>(child->m_uNetworkId),
                                 static_cast<int32_t>(parent->m_uNetworkId),
                                 adopted ? uint8_t{1} : uint8_t{0}};
  parent->m_pServer->SendMessageToClient(kChildMask, &told, parent->m_iOwner);
}
}  // namespace

bool rpgCharacter_c::AdoptChild(rpgCharacter_c* child) {
  if (!child) return false;
  ++m_iSummoned;
  // Overwrites any earlier summoner without lowering that one's count. A child that changes
  // parents must first go through the old parent's ReleaseChild, which works only while the child
  // still names it.
  child->m_uSummoner = m_uNetworkId;
  TellChild(this, child, true);
  return true;
}

bool rpgCharacter_c::ReleaseChild(rpgCharacter_c* child) {
  // Only the present parent can release a child, so a repeated call returns false and changes
  // nothing.
  if (!child || child->m_uSummoner != m_uNetworkId) return false;
  if (m_iSummoned > 0) --m_iSummoned;
  child->m_uSummoner = 0xFFFFFFFFu;
  TellChild(this, child, false);
  return true;
}

// One routine both writes and reads, so the order and size of the transfers are the stored format:
// a field moved, added or dropped here makes existing streams unreadable unless the version is
// checked. A failed read returns false and leaves the character partly filled.
bool rpgCharacter_c::TransferCharacter(Serializeable_c& stream) {
  const bool reading = stream.IsReading();
  if (!stream.TransferLabel("rpgCharacter_c") || !Transfer(stream)) return false;
  if (!TransferInventory(stream)) return false;
  BoundingBox_t box = GetBox();  // follows the position: read only to be stepped over
  stream.Transfer(&box, sizeof(box));
  stream.TransferValue(m_bPartyCharacter);
  for (float& added : m_afAddedStats) stream.TransferValue(added);
  stream.TransferValue(m_dRestockMark);
  stream.TransferValue(m_bDeleted);
  stream.TransferValue(m_fSurvivalTimer);
  stream.TransferValue(m_bOwnerFixed);
  // The trigger-zone links and the generator link: no zone keeps characters and no generator
  // makes them yet, so both are written empty and a stored one is the stream's damage.
  uint32_t links[2] = {kSerializerNullId, kSerializerNullId};
  if (!stream.Transfer(links, sizeof(links))) return false;
  if (reading && (links[0] != kSerializerNullId || links[1] != kSerializerNullId)) {
    stream.SetError();
    return false;
  }
  if (!stream.TransferLabel("ServerObject_c")) return false;
  // Of the scene object part the transform: its tile filing and references are its world's.
  D3DXMATRIX transform = GetTransform();
  if (!stream.Transfer(&transform, sizeof(transform))) return false;
  if (reading) {
    const auto* values = reinterpret_cast<const float*>(&transform);
    // A transform with NaN or infinity fails the whole read before it is applied. The single
    // numbers further down are instead replaced by defaults.
    for (int32_t i = 0; i < 16; ++i)
      if (!std::isfinite(values[i])) {
        stream.SetError();
        return false;
      }
    SetTransform(transform);
  }
  uint32_t count = static_cast<uint32_t>(m_BehaviorStore.Count());
  if (!stream.TransferValue(count)) return false;
  if (reading) {
    // The count comes from the file: no more than the bytes that are left.
    if (!stream.CheckCount(count, 1)) return false;
    m_BehaviorStore.Resize(static_cast<int>(count));
  }
  if (count > 0) stream.Transfer(m_BehaviorStore.Data(), count);
  // Its own name (a player's character is named by its player, not by its row).
  const bool named = (stream.GetVersion() & 0xFFFFu) >= kSavedGameCharacterNameMinor;
  String_T<32> name = m_szName;
  if (named && !stream.TransferString(name)) return false;
  // Writing ends here. What follows repairs and resets values just read and must not touch a
  // character that is only being saved.
  if (!reading) return !stream.HasError();
  if (stream.HasError()) return false;
  // Flags come in as raw bytes and are brought back to 0 or 1: a stored 7 becomes 1.
  m_bPartyCharacter = m_bPartyCharacter ? 1 : 0;
  m_bDeleted = m_bDeleted ? 1 : 0;
  m_bOwnerFixed = m_bOwnerFixed ? 1 : 0;
  for (float& added : m_afAddedStats)
    if (!std::isfinite(added)) added = 0.0f;
  if (!std::isfinite(m_fSurvivalTimer)) m_fSurvivalTimer = 0.0f;
  if (!std::isfinite(m_dRestockMark)) m_dRestockMark = 1.0;
  if (!m_bPartyCharacter) m_fDeathTimer = 0.0f;
  m_dSinceReplicated = 0.0;
  // A character read in belongs to no client until one is given to it, and until then Tick treats
  // it as unowned.
  m_iOwner = -1;
  m_iLastAttacker = -1;
  m_bSkipEnterEvent = 1;
  m_szName = named && name.Get()[0] ? name.Get() : m_pCharacterRecord->m_szTechName.Get();
  // The index is looked up by name, so it fits the character table as loaded now.
  m_iRecord = RpgCharacterRecordFind(m_pCharacterRecord->m_szTechName.Get());
  m_iClass = m_pCharacterRecord->m_iClass;
  return true;
}

// The inventory stands between the character's base data and its own fields, under its own label.
// A false result ends the whole transfer.
bool rpgCharacter_c::TransferInventory(Serializeable_c& stream) {
  if (!stream.TransferLabel("rpgInventory_c")) return false;
  if (!SerializeInventory(stream, this, m_pServer)) return false;
  // The attached-effect binding records: no effect of a character is saved yet, so none is
  // written and a stored one is the stream's damage.
  uint32_t effects = 0;
  if (!stream.TransferValue(effects)) return false;
  if (stream.IsReading() && effects != 0) {
    stream.SetError();
    return false;
  }
  return true;
}

namespace {
void CharacterBody(Serializeable_c& stream, rpgCharacter_c*& character) {
  // The pointer is a reference to the caller's, so a character made for reading is handed back
  // through it. It starts with no id and an empty name, which the transfer fills. Writing a null
  // character stores nothing.
  if (!character && stream.IsReading()) character = new rpgCharacter_c(0xFFFFFFFFu, "");
  if (character) character->TransferCharacter(stream);
}
// The single instance that both GetSerializer and rpgCharacterSerializer hand out. The class name
// given here is the same text as the first label in TransferCharacter.
SerializerInstance_c<rpgCharacter_c> g_CharacterSerializer("rpgCharacter_c", CharacterBody);
}  // namespace

Serializer_c* rpgCharacterSerializer() { return &g_CharacterSerializer; }
