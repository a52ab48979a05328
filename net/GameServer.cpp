// GameServer.cpp -- the game server's frame, clock, packets, client queries, sends, maps and
// logout.
#include "net/GameServer.h"

#include <algorithm>
#include <cfloat>
#include <cstring>
#include <iterator>

#include "core/LinkList.h"
#include "core/MathUtil.h"
#include "core/Clock.h"
#include "core/NamedRandomGenerators.h"
#include "core/Profiler.h"
#include "core/ScriptSystem.h"
#include "net/GameNetCharacterMessages.h"
#include "net/GameNetMapMessages.h"
#include "net/GameReplicate.h"
#include "net/GameServerChat.h"
#include "net/ModuleGameNet.h"
#include "net/NetLink.h"
#include "net/NetLog.h"
#include "net/NetPacket.h"
#include "net/ServerReplicate.h"

// Runs the game for one client, in slot 0: it steps the clock and the worlds, takes packets in,
// sends messages out and carries the client from map to map. A map change starts in
// StartMapForClient, which puts the client on a world and marks it generating;
// SendWorldToJoinedClients later turns it to playing, and CheckGameStart then lets Frame run the
// clock and the scripts. The methods share m_GameClient (flags, world index, owned ids, party),
// the world list and the id tables, so the order in which these change matters. The game's rules
// are reached through the function pointers below, which start null and are tested before a call.
GameServerHooks_t g_GameServerHooks = {};

// What the game server asks of the game's rules, in the one list of links that the game's start is checked
// against.
namespace {
const Link_c kLinks[] = {
    LINK_ENTRY(g_GameServerHooks.m_pfnFireEvent),
    LINK_ENTRY(g_GameServerHooks.m_pfnFireWorldEvent),
    LINK_ENTRY(g_GameServerHooks.m_pfnCreatePlayerCharacter),
    LINK_ENTRY(g_GameServerHooks.m_pfnLoadScriptList),
    LINK_ENTRY(g_GameServerHooks.m_pfnRunMapScript),
    LINK_ENTRY(g_GameServerHooks.m_pfnSpawnAfterRest),
    LINK_ENTRY(g_GameServerHooks.m_pfnFindPortal),
    LINK_ENTRY(g_GameServerHooks.m_pfnFindPortalByName),
    LINK_ENTRY(g_GameServerHooks.m_pfnApplyReplicate),
    LINK_ENTRY(g_GameServerHooks.m_pfnProfileFilePath),
    LINK_ENTRY(g_GameServerHooks.m_pfnWriteSaveHeader),
    LINK_ENTRY(g_GameServerHooks.m_pfnWorldGenerated),
    LINK_ENTRY(g_GameServerHooks.m_pfnTakePendingObjects),
    LINK_ENTRY(g_GameServerHooks.m_pfnSendWorldInfo),
    LINK_ENTRY(g_GameServerHooks.m_pfnTransferCharacter),
    LINK_ENTRY(g_GameServerHooks.m_pfnReleaseRules),
    LINK_ENTRY(g_GameServerHooks.m_pfnCreateScriptSystem),
};
}  // namespace

// The base is constructed before m_ClientRecord, so at that moment it is handed an address and not
// yet a usable record. The last frame is dated one world step back, so the first measured frame is
// not zero long. The seed drawn here serves the first world; CreateWorld draws the one after it.
GameServer_c::GameServer_c(const char* name, int32_t id)
    : CommonServer_c(name, id, &m_ClientRecord),
      m_dActivityTime(TimeGetSeconds()),
      m_dLastFrameTime(TimeGetSeconds() - kGameServerWorldStep),
      m_uSeed(g_ServerMapsSeeds.Next()) {
  // The hook gets a server whose members exist but whose derived part does not: a virtual call it
  // makes on the server here lands in GameServer_c's own version.
  if (g_GameServerHooks.m_pfnCreateScriptSystem) m_pScripts = g_GameServerHooks.m_pfnCreateScriptSystem(this);
}

GameServer_c::~GameServer_c() {
  // No script runs while the game is taken apart.
  delete m_pScripts;
  // The releases below run code that can reach the server. A null pointer makes tests such as the
  // one in Frame skip the scripts, where the old value would pass them.
  m_pScripts = nullptr;
  ReleaseParty();
  // Kept characters are those the party gave up or KeepCharacter took in. The list holds a
  // reference on them, which ends here.
  for (GameServerCharacter_i* character : m_KeptCharacters) {
    RemoveCharacter(character);
    character->Release();
  }
  ReleaseGameEffects();
  if (g_GameServerHooks.m_pfnReleaseRules) g_GameServerHooks.m_pfnReleaseRules(this);
  // An entry may be null after Logout dropped a half-made world; deleting null does nothing.
  for (GameServerWorld_c* world : m_Worlds) delete world;
  ClearNamedCharacters();
}

// Client queries --------------------------------------------------------------------------------

bool GameServer_c::IsClientLoggedIn(int32_t slot) const {
  // Slot 0 is the one client there is. Other slots answer false, which makes the loops over
  // m_iSlotCount pass them by.
  return slot == 0 && m_ClientRecord.m_iState == SERVER_CLIENT_LOGGED_IN;
}

// True when at least one bit of the mask is set in the flags. A mask of -1 therefore means a
// client in whatever state, but one with flags 0 still fails it; a mask of 0 matches nobody.
bool GameServer_c::ClientHasFlags(int32_t slot, int32_t mask) const {
  return IsClientLoggedIn(slot) && (m_GameClient.m_iFlags & mask) != 0;
}

// Replaces the flags instead of adding to them, and refuses a client whose flags are 0. The world
// check that follows can move the client on at once: a world waiting to stop becomes stopped and
// its client is set to playing, so after a true result the flags may already differ from those
// passed in.
bool GameServer_c::SetClientFlags(int32_t slot, int32_t flags) {
  if (!IsClientLoggedIn(slot) || m_GameClient.m_iFlags == 0) return false;
  m_GameClient.m_iFlags = flags;
  if (GetWorld(m_GameClient.m_iWorld)) CheckWorldState(m_GameClient.m_iWorld);
  return true;
}

// Null for -1 (on no world), for an index past the end and for a place Logout emptied, so callers
// test the result instead of the index.
GameServerWorld_c* GameServer_c::GetWorld(int32_t index) const {
  return index >= 0 && index < m_Worlds.Count() ? m_Worlds[index] : nullptr;
}

// Compares the names exactly, case included, and gives the first match. Emptied places are
// skipped, so an index found here refers to a world that exists.
int32_t GameServer_c::FindWorld(const char* mapName) const {
  for (int32_t i = 0; i < m_Worlds.Count(); ++i)
    if (m_Worlds[i] && std::strcmp(m_Worlds[i]->GetMapName(), mapName) == 0) return i;
  return -1;
}

GameServerWorld_c* GameServer_c::GetClientWorld(int32_t slot) const {
  return slot == 0 ? GetWorld(m_GameClient.m_iWorld) : nullptr;
}

// A stopped world still counts because CheckWorldState sets that state before it calls
// SendWorldToJoinedClients, which has to tell the creator from a client that needs the whole world
// sent.
bool GameServer_c::IsCreatorOfGeneratingWorld(int32_t slot, const GameServerWorld_c* world) const {
  return world && ClientHasFlags(slot, GAME_CLIENT_GENERATING) && world->m_iCreator == slot &&
         (world->m_iState == SERVER_WORLD_GENERATING || world->m_iState == SERVER_WORLD_STOPPED);
}

GameServerWorld_c* GameServer_c::GetCreatorWorld(int32_t slot) const {
  GameServerWorld_c* world = GetClientWorld(slot);
  return IsCreatorOfGeneratingWorld(slot, world) ? world : nullptr;
}

// With one client there is no load to compare: the answer is slot 0 if it is in the game on that
// world, else -1. PickClientOnWorld applies the same test.
int32_t GameServer_c::FindLeastLoadedClient(int32_t world) const {
  if (ClientHasFlags(0, GAME_CLIENT_IN_GAME) && m_GameClient.m_iWorld == world) return 0;
  return -1;
}

int32_t GameServer_c::PickClientOnWorld(int32_t world) const {
  return ClientHasFlags(0, GAME_CLIENT_IN_GAME) && m_GameClient.m_iWorld == world ? 0 : -1;
}

// Both sides must agree: the character names slot 0 as its owner and the client's list holds its
// id. An owner set without the id being listed is not enough.
bool GameServer_c::IsCharacterOwnedByItsClient(GameServerCharacter_i* character) const {
  return character->GetOwner() == 0 && m_GameClient.m_OwnedIds.Find(character->GetNetworkId()) >= 0;
}

// Level 1 gives range[0] and level 99 gives range[1], with levels outside held to the ends. For
// the range 10 to 20, level 50 is (50 - 1) / 98 = 0.5 of the way, so 15.
float GameServer_c::LerpByLevel(float level, const float range[2]) {
  return LerpClamped(level, 1.0f, 99.0f, range[0], range[1]);
}

GameServerCharacter_i* GameServer_c::FindCharacter(uint32_t id) { return FindById(m_Characters, id); }

// A snapshot in the order of the id list, for callers whose work may change that list. An id no
// longer filed leaves a null in its place, so entries need a test; no reference is added. The
// output is emptied even for a slot other than 0.
void GameServer_c::CopyClientCharacters(int32_t slot, GrowArray_T<GameServerCharacter_i*, 8>* out) {
  out->Empty();
  if (slot != 0) return;
  for (uint32_t id : m_GameClient.m_OwnedIds) out->Push(FindCharacter(id));
}

void GameServer_c::AppendClientObject(int32_t slot, uint32_t id) {
  if (slot == 0) m_GameClient.m_OwnedIds.Push(id);
}

void GameServer_c::RemoveClientObject(int32_t slot, uint32_t id) {
  if (slot == 0) m_GameClient.m_OwnedIds.Remove(id);
}

// A party member owned by the slot counts before its id is in the owned list. Other characters
// count through that list alone.
bool GameServer_c::IsClientCharacter(int32_t slot, uint32_t id) {
  if (slot != 0) return false;
  for (GameServerCharacter_i* member : m_GameClient.m_Party)
    if (member->GetNetworkId() == id && member->GetOwner() == slot) return true;
  return m_GameClient.m_OwnedIds.Find(id) >= 0;
}

// The search goes through the owned ids, so a party member that IsClientCharacter accepts by its
// owner, but whose id is not listed yet, gives false here.
bool GameServer_c::IsPartyMemberFlagged(int32_t slot, uint32_t id) {
  if (slot != 0 || !IsClientCharacter(slot, id)) return false;
  GrowArray_T<GameServerCharacter_i*, 8> characters;
  CopyClientCharacters(slot, &characters);
  for (GameServerCharacter_i* character : characters)
    if (character && character->GetNetworkId() == id) return (character->GetSelectionFlags() & 2) != 0;
  return false;
}

uint32_t GameServer_c::AssignCharacterId(GameServerCharacter_i* character) {
  // The id is spent even when it cannot be filed: the clients count theirs in step.
  bool filed = false;
  const uint32_t id = AssignNetId(m_Characters, character, &filed);
  if (!filed)
    NetLogPrintf(NET_LOG_SERVER, 0,
                 "%s: Error: the character table is full, '%s' gets id %u that no one finds", GetName(),
                 character->GetReplicateName(), id);
  return id;
}

// Takes the character out of the id table and the name table but drops no reference. Callers that
// give up theirs call Release after this; the other way round, the tables could still point at a
// freed object.
void GameServer_c::RemoveCharacter(GameServerCharacter_i* character) {
  // Only the character's own filing: another filed under a stale id keeps its slot.
  if (FindById(m_Characters, character->GetNetworkId()) == character) {
    const uint32_t id = character->GetNetworkId();
    ReleaseNetId(m_Characters, id);
    // The character keeps the id it was known by, for the messages that tell of its going.
    character->SetNetworkId(id);
  }
  UnfileNamedCharacter(character);
}

// Takes over the caller's reference, as no AddRef is made here; the destructor releases it.
uint32_t GameServer_c::KeepCharacter(GameServerCharacter_i* character) {
  m_KeptCharacters.Push(character);
  return AssignCharacterId(character);
}

// Files a character under an id that was handed out before and is free now. With a next id of 12,
// id 7 passes if nobody holds it, while 12 is refused because AssignCharacterId would give it to
// someone else later.
bool GameServer_c::FileCharacterAt(uint32_t id, GameServerCharacter_i* character) {
  if (!character || id == kGameServerNoId || id >= m_Characters.m_uNextId || FindById(m_Characters, id))
    return false;
  // A free id does not mean a free slot: the insert can still fail. The character takes the id
  // after the insert succeeded, so a refused one keeps what it had.
  if (m_Characters.m_Table.Insert(id, character) != HASH_INSERTED) return false;
  character->SetNetworkId(id);
  return true;
}

// The loop variable is a reference to the list's own entry, so the new member takes the old one's
// place in the party order. The party adds its own reference on the new one; the caller's stays
// with the caller. Ids, owners and filed names are left as they are.
bool GameServer_c::ReplacePartyMember(GameServerCharacter_i* old, GameServerCharacter_i* fresh) {
  for (GameServerCharacter_i*& member : m_GameClient.m_Party)
    if (member == old) {
      fresh->AddRef();
      member = fresh;
      // The party's reference on the old one moves to the kept characters.
      m_KeptCharacters.Push(old);
      return true;
    }
  return false;
}

// The party flag is tested first, so the list is not touched for a character outside the party.
// Taking it off the list releases nothing: the party's reference passes to the kept characters,
// and the object stays valid for the steps below.
bool GameServer_c::RemoveFromParty(GameServerCharacter_i* character) {
  if (!character->IsPartyCharacter() || !m_GameClient.m_Party.Remove(character)) return false;
  m_KeptCharacters.Push(character);
  character->SetPartyCharacter(false);
  // Without an owner until one is decided again; the client's count follows.
  if (character->GetOwner() == 0 && m_GameClient.m_iOwnedCount > 0) --m_GameClient.m_iOwnedCount;
  // The count above reads the old owner, so this line has to come after it. The new owner is then
  // decided with both the party flag and the old owner gone.
  character->SetOwner(-1);
  DetermineCharacterOwner(character, character->GetWorld(), true);
  const NetMsgCharacter_t removed = {NET_MSG_CHARACTER_PARTY_REMOVE,
                                     static_cast<int32_t>(character->GetNetworkId())};
  SendMessageToClient(-1, &removed, 0);
  return true;
}

// Files under the cut name, so two names that share their first 31 characters collide. The first
// stays filed; the second entry is deleted and false returned. Null or empty names and null
// characters are refused before anything is allocated.
bool GameServer_c::FileNamedCharacter(const char* name, GameServerCharacter_i* character) {
  if (!name || !name[0] || !character) return false;
  auto* entry = new GameServerNamedCharacter_t{String32_c(name), character};
  if (m_NamedCharacters.Insert(entry, entry->m_szName.Get()) == HASH_INSERTED) return true;
  delete entry;
  return false;
}

// Goes on to the end after a match, because one character may be filed under several names. The
// value is fetched before the entry is removed, since it was allocated by FileNamedCharacter and
// must be deleted separately.
void GameServer_c::UnfileNamedCharacter(GameServerCharacter_i* character) {
  for (auto* entry = m_NamedCharacters.First(); entry; entry = m_NamedCharacters.Next(entry)) {
    GameServerNamedCharacter_t* named = entry->m_pValue;
    if (named->m_pCharacter != character) continue;
    m_NamedCharacters.Remove(entry);
    delete named;
  }
}

GameServerCharacter_i* GameServer_c::FindNamedCharacter(const char* name) {
  if (!name) return nullptr;
  // Filed names are cut to 31 characters; so is the one looked up.
  const String32_c key(name);
  GameServerNamedCharacter_t* named = m_NamedCharacters.Get(key.Get());
  return named ? named->m_pCharacter : nullptr;
}

// The table holds plain pointers to entries made with new, so they are deleted before the table
// forgets them.
void GameServer_c::ClearNamedCharacters() {
  for (auto* entry = m_NamedCharacters.First(); entry; entry = m_NamedCharacters.Next(entry))
    delete entry->m_pValue;
  m_NamedCharacters.Clear();
}

// BuildParty files the player under the name it is given, so this finds it when m_szPlayerName
// agrees with that name in the first 31 characters.
GameServerCharacter_i* FindCurrentPlayerData(GameServer_c* server) {
  return server ? server->FindNamedCharacter(server->m_szPlayerName.Get()) : nullptr;
}

// Sending ----------------------------------------------------------------------------------------

void GameServer_c::SendMessageToClient(int32_t mask, const void* record, int32_t slot) {
  // The mask guards against a message reaching a client in the wrong state: it is dropped without
  // a log line. The base class is named because this overload adds the filter to the base's plain
  // send.
  if (ClientHasFlags(slot, mask)) CommonServer_c::SendMessageToClient(record, slot);
}

// Packs the record once and sends the same bytes to the matching clients. A world of -1 means
// whatever world they are on, and an exceptSlot of -1 leaves nobody out.
void GameServer_c::SendMessageToAll(const void* record, int32_t mask, int32_t world, int32_t exceptSlot) {
  uint8_t packet[kNetMaxPacketSize];
  GameNetBuffer_t buffer = GameNetWriteBuffer(NET_LOG_SERVER, packet, kNetMaxPacketSize);
  if (!GameNetPackMessage(record, &buffer)) {
    uint32_t id;
    // A record starts with its four-byte message id. The copy reads it without assuming the
    // record's type or alignment.
    std::memcpy(&id, record, sizeof(id));
    NetLogPrintf(NET_LOG_SERVER, 0, "%s: Unable to pack circular message %s.", GetName(),
                 GameNetMessageName(static_cast<int32_t>(id)).Get());
    CountBadPacket(exceptSlot);
    return;
  }
  ForwardPacketToAll(mask, packet, buffer.m_iPosition, exceptSlot, true, world);
}

// The three filters are the excluded slot, the state mask and the world. For world 2, a client on
// world 1 is passed over; with -1 the world is not looked at.
void GameServer_c::ForwardPacketToAll(int32_t mask, const uint8_t* packet, int32_t length, int32_t exceptSlot,
                                      bool required, int32_t world) {
  for (int32_t slot = 0; slot < m_iSlotCount; ++slot) {
    if (slot == exceptSlot || !ClientHasFlags(slot, mask)) continue;
    if (world != -1 && m_GameClient.m_iWorld != world) continue;
    SendRaw(slot, packet, length, required);
  }
}

// The replicate cuts itself into pieces and calls the lambda with the bytes and length of a piece.
// The tag goes in front of each piece, so the receiver can tell what it is without the others.
void GameServer_c::SendReplicateToAll(GameReplicate_c* replicate, int32_t mask, int32_t world,
                                      int32_t exceptSlot) {
  const uint8_t tag = replicate->GetPacketTag();
  const bool sent =
      replicate->SendPieces(GetName(), NET_LOG_REPLICATE_SERVER, [&](const uint8_t* bytes, int32_t n) {
        for (int32_t slot = 0; slot < m_iSlotCount; ++slot) {
          if (slot == exceptSlot || !ClientHasFlags(slot, mask)) continue;
          if (world != -1 && m_GameClient.m_iWorld != world) continue;
          SendRawTwoParts(slot, tag, bytes, n, true);
        }
        // Reports success even when no client matched: having nobody to send to is not an error
        // and must not count as a bad packet.
        return true;
      });
  if (!sent) CountBadPacket(exceptSlot);
}

void GameServer_c::SendReplicateToClient(int32_t slot, GameReplicate_c* replicate) {
  if (!ClientHasFlags(slot, GAME_CLIENT_GENERATING | GAME_CLIENT_IN_GAME)) return;
  const int32_t size = static_cast<int32_t>(replicate->GetSize());
  // The tag takes one byte, so the data may be at most kNetMaxPacketSize - 1 bytes. Unlike
  // SendReplicateToAll, this path does not cut the data up and refuses what is larger.
  if (size + 1 > kNetMaxPacketSize) {
    NetLogPrintf(NET_LOG_SERVER, 0, "%s: Unable to send replicate message size=%d", GetName(), size);
    CountBadPacket(slot);
    return;
  }
  SendRawTwoParts(slot, replicate->GetPacketTag(), replicate->GetData(), size, replicate->IsFull());
}

// Sends once for each existing world, yet the client gets a single copy, because the other worlds
// fail the comparison with the one it is on. A client on no world gets none.
void GameServer_c::SendTimeOfDay(int32_t mask) {
  NetMsgGameTimeOfDay_t message = {NET_MSG_GAME_TIME_OF_DAY, m_Clock.m_dTime};
  for (int32_t i = 0; i < m_Worlds.Count(); ++i)
    if (m_Worlds[i]) SendMessageToAll(&message, mask, i, -1);
}

// The frame --------------------------------------------------------------------------------------

void GameServer_c::StepClock(double seconds) {
  // The time of day is compared before and after the step, so the message and the event go out
  // when its value changes and not on each frame. If it goes from 11 to 12, the event carries 12.
  const int32_t before = m_Clock.GetTimeOfDay();
  const double time = m_Clock.m_dTime;
  m_Clock.Update(seconds);
  const int32_t after = m_Clock.GetTimeOfDay();
  if (after != before) {
    SendTimeOfDay(GAME_CLIENT_IN_GAME);
    FireEvent("time_of_day", nullptr, after, -1);
  }
  // Timed scripts get the distance the clock moved, not the frame's length. If a frame of 0.02
  // seconds moves the clock by 0.5, they advance by 0.5; if the clock stands still, they do not
  // run.
  if (m_Clock.m_dTime != time) m_TimedScripts.Update(m_Clock.m_dTime - time, m_pScripts);
}

bool GameServer_c::TimeShift(double seconds, double hours) {
  if (!m_Clock.StartShift(seconds, hours)) return false;
  NetMsgTimeShift_t message = {NET_MSG_TIMESHIFT, seconds, hours, 0};
  for (int32_t i = 0; i < m_Worlds.Count(); ++i)
    if (m_Worlds[i]) SendMessageToAll(&message, GAME_CLIENT_IN_GAME, i, -1);
  return true;
}

// Clock, scripts and time limit run while the game is running and the client plays on an existing
// world. The worlds' updates, the replication and the packets go on without that, so a map can be
// made while the game's time waits.
void GameServer_c::Frame(double seconds) {
  ProfileBegin(PROFILER_CURRENT_SECTION, 0);
  if (m_iGameState == GAME_RUNNING && ClientHasFlags(0, GAME_CLIENT_PLAYING) &&
      GetWorld(m_GameClient.m_iWorld)) {
    StepClock(seconds);
    if (m_pScripts) m_pScripts->Update(seconds);
    // Zero means the time is up, a negative value means no limit. The countdown stops at exactly
    // 0.0, which makes this comparison reliable: with 0.01 left, a frame of 0.02 gives -0.01, set
    // to 0.0, and the next such frame ends the game. GameEnd changes the state, so it is not
    // called again from here.
    if (m_Game.m_dTimeLeft == 0.0) {
      GameEnd();
    } else if (m_Game.m_dTimeLeft > 0.0) {
      m_Game.m_dTimeLeft -= seconds;
      if (m_Game.m_dTimeLeft < 0.0) m_Game.m_dTimeLeft = 0.0;
    }
  }
  for (GameServerWorld_c* world : m_Worlds)
    if (world) world->Update(this, seconds);

  ProfileBegin(PROFILER_CURRENT_SECTION, 1);
  // One world's changes are sent per step, in turn, which spreads the traffic: with three worlds,
  // a given one has its turn every third step.
  m_dWorldStepTimer -= seconds;
  if (m_dWorldStepTimer < 0.0) m_dWorldStepTimer = 0.0;
  if (m_dWorldStepTimer == 0.0 && m_Worlds.Count() > 0) {
    // The list may have become shorter since the last step, as Reset empties it, so the index is
    // checked before use. An emptied place uses up its turn without sending.
    if (m_iWorldStepIndex >= m_Worlds.Count()) m_iWorldStepIndex = 0;
    if (GameServerWorld_c* world = m_Worlds[m_iWorldStepIndex])
      world->ReplicateChanges(this, m_iWorldStepIndex);
    m_iWorldStepIndex = (m_iWorldStepIndex + 1) % m_Worlds.Count();
    m_dWorldStepTimer = kGameServerWorldStep;
  }
  ProfileEnd(PROFILER_CURRENT_SECTION);

  // Sight is refreshed about once a second. The timer is set to 1.0 instead of added to, so one
  // long frame causes one refresh and not a series.
  m_dSecondTimer -= seconds;
  if (m_dSecondTimer <= 0.0) {
    m_dSecondTimer = 1.0;
    UpdateSight();
  }
  // Packets are taken after the worlds have stepped, so what they change is seen by the worlds'
  // next update.
  ReceiveLoop();
  // The logout waits until the client has no send state left, so it does not cut in on a send
  // still under way. The flags must equal the leaving state exactly.
  if (IsClientLoggedIn(0) && m_GameClient.m_iFlags == GAME_CLIENT_LEAVING && !m_ClientRecord.m_pSendState) {
    const uint8_t logout[2] = {NET_PACKET_LOGOUT, 20};
    SendRaw(0, logout, 2, true);
  }
  ProfileEnd(PROFILER_CURRENT_SECTION);
}

// The state changes before the event, so a script that handles it already finds the game ended,
// and AddTeamScore takes no more points from it.
void GameServer_c::GameEnd() {
  m_iGameState = GAME_ENDED;
  FireEvent("game_end");
}

void GameServer_c::FireEvent(const char* event, GameServerCharacter_i* character, int32_t value,
                             int32_t tellSlot, GameServerCharacter_i* other) {
  if (g_GameServerHooks.m_pfnFireEvent)
    g_GameServerHooks.m_pfnFireEvent(this, event, character, value, tellSlot, other);
}

void GameServer_c::FireWorldEvent(const char* event, uint32_t kind, int32_t world,
                                  GameServerCharacter_i* character, int32_t playerSlot,
                                  const D3DXVECTOR4* place) {
  if (g_GameServerHooks.m_pfnFireWorldEvent)
    g_GameServerHooks.m_pfnFireWorldEvent(this, event, kind, world, character, playerSlot, place);
}

// Packets ----------------------------------------------------------------------------------------

bool GameServer_c::HandlePacket(int32_t slot, const uint8_t* packet, int32_t length) {
  // True means the packet was this layer's, even if it was bad; false leaves an unknown tag to the
  // caller. In a game message byte 0 is the tag and byte 1 the message id, which is checked
  // against the number of ids before it is used.
  if (length < 1) return false;
  if (packet[0] == kGameNetMessageTag) {
    ProfileBegin(PROFILER_CURRENT_SECTION, 2);
    // Copied before the message runs, so the failure line below can still name the client if the
    // message changed its record.
    const String256_c client = GetClientName(slot);
    if (length < 2 || packet[1] >= kGameNetMessageIds) {
      NetLogPrintf(NET_LOG_SERVER, 0, "%s: Received invalid game message packet from client ID=%i '%s'",
                   GetName(), slot, client.Get());
      CountBadPacket(slot);
    } else {
      NetLogPrintf(NET_LOG_SERVER, 3, "%s: Message '%s' from '%s' received. Executing...", GetName(),
                   GameNetMessageName(packet[1]).Get(), client.Get());
      if (!GameServerDispatchMessage(packet, length, slot, this)) {
        NetLogPrintf(NET_LOG_SERVER, 0, "%s: Failed to execute network message from client ID=%i '%s'",
                     GetName(), slot, client.Get());
        CountBadPacket(slot);
      }
    }
    ProfileEnd(PROFILER_CURRENT_SECTION);
    return true;
  }
  if (packet[0] == NET_PACKET_CHARACTER_REPLICATE) return HandleReplicatePacket(slot, packet, length);
  return false;
}

bool GameServer_c::HandleReplicatePacket(int32_t slot, const uint8_t* packet, int32_t length) {
  const String256_c client = GetClientName(slot);
  if (length < 2) {
    NetLogPrintf(NET_LOG_SERVER, 0, "%s: Received invalid replicate packet from client ID=%i '%s'", GetName(),
                 slot, client.Get());
    CountBadPacket(slot);
    return true;
  }
  NetLogPrintf(NET_LOG_REPLICATE_SERVER, 3, "%s: Received replicate packet from client ID=%i '%s'", GetName(),
               slot, client.Get());
  GameServerWorld_c* world = GetClientWorld(slot);
  // A replicate counts from a client generating a world still being generated, or from one in the
  // game on a running world. In other pairings, such as a packet that was on its way during a map
  // change, it is dropped without being held against the client.
  const bool taken =
      world &&
      ((world->m_iState == SERVER_WORLD_GENERATING && ClientHasFlags(slot, GAME_CLIENT_GENERATING)) ||
       (world->m_iState == SERVER_WORLD_RUNNING && ClientHasFlags(slot, GAME_CLIENT_IN_GAME)));
  if (!taken) return true;
  const double now = TimeGetSeconds();
  NetLogPrintf(NET_LOG_REPLICATE_SERVER, 3, "%s: Applying replicate from %i (dt=%.2lf) and forwarding",
               GetName(), slot, (now - m_GameClient.m_dLastReplicateTime) * 1000.0);
  m_GameClient.m_dLastReplicateTime = now;
  // The hook gets the bytes after the tag. Without a hook the packet counts as failed.
  const bool applied =
      g_GameServerHooks.m_pfnApplyReplicate &&
      g_GameServerHooks.m_pfnApplyReplicate(this, slot, m_GameClient.m_iWorld, packet + 1, length - 1);
  if (applied) {
    // The packet goes on unchanged, tag included, to clients on the same world and not as a
    // required one. The sender is left out, so with a single client there is no receiver.
    ForwardPacketToAll(GAME_CLIENT_IN_GAME, packet, length, slot, false, m_GameClient.m_iWorld);
  } else {
    NetLogPrintf(NET_LOG_REPLICATE_CLIENT, 0, "%s: Failed to apply replicate packet from client ID=%i '%s'",
                 GetName(), slot, client.Get());
    CountBadPacket(slot);
  }
  return true;
}

// World states -----------------------------------------------------------------------------------

void GameServer_c::CheckWorldState(int32_t index) {
  GameServerWorld_c* world = GetWorld(index);
  NetLogPrintf(NET_LOG_SERVER, 1, "%s: Checking world %i state", GetName(), index);
  if (!world) return;
  const bool onWorld = IsClientLoggedIn(0) && m_GameClient.m_iWorld == index;
  // A stopping world waits for the client to leave the playing state, a starting one for it to
  // leave the paused state. If the client is elsewhere or logged out, there is nobody to wait for
  // and the step is taken at once. Other states are left alone.
  if (world->m_iState == SERVER_WORLD_STOPPING) {
    if (onWorld && m_GameClient.m_iFlags == GAME_CLIENT_PLAYING) return;
    // Set before the world is sent: the state is part of how the creator is recognised there.
    world->m_iState = SERVER_WORLD_STOPPED;
    NetLogPrintf(NET_LOG_SERVER, 1, "%s: World %i: game stopped for all clients", GetName(), index);
    SendWorldToJoinedClients(index);
  } else if (world->m_iState == SERVER_WORLD_STARTING) {
    if (onWorld && m_GameClient.m_iFlags == GAME_CLIENT_PAUSED) return;
    world->m_iState = SERVER_WORLD_RUNNING;
    NetLogPrintf(NET_LOG_SERVER, 1, "%s: World %i: game started for all clients", GetName(), index);
    CheckGameStart(index);
  }
}

// Starts the game once, when the client plays on the game's own map and that world runs. Another
// map, such as one reached first by a detour, does not start it.
void GameServer_c::CheckGameStart(int32_t index) {
  GameServerWorld_c* world = GetWorld(index);
  if (!world || world->m_iState != SERVER_WORLD_RUNNING || m_iGameState != GAME_NOT_STARTED) return;
  if (!ClientHasFlags(0, GAME_CLIENT_PLAYING) || m_GameClient.m_iWorld != index) return;
  if (std::strcmp(world->GetMapName(), m_Game.m_szMapName.Get()) != 0) return;
  m_iGameState = GAME_RUNNING;
  // The frame mark moves to now, so the wait before the start is not taken for game time. The
  // state is already running when the event fires, so points given by its scripts count.
  m_dLastFrameTime = TimeGetSeconds();
  FireEvent("game_start");
}

// Maps -------------------------------------------------------------------------------------------

GameServerWorld_c* GameServer_c::CreateWorld(int32_t slot, const char* mapName) {
  NetLogPrintf(NET_LOG_SERVER, 2, "Client %s starts map '%s' with seed %u, start event namespace %i",
               GetClientName(slot).Get(), mapName, m_uSeed, m_iEventNamespace);
  GameServerWorld_c* world = GameServerCreateWorld(mapName, m_uSeed, m_iEventNamespace, slot);
  // Its containers, levers and movers go into the game server's tables: their ids go on from there.
  world->m_iNextContainerId = static_cast<int32_t>(m_Containers.m_uNextId);
  world->m_iNextLeverId = static_cast<int32_t>(m_Levers.m_uNextId);
  world->m_iNextMoverId = static_cast<int32_t>(m_Movers.m_uNextId);
  // The world is told the index it is about to get: with two worlds in the list it is bound as 2
  // and then pushed to place 2. Nothing may be added to the list in between.
  world->BindToServer(this, m_Worlds.Count());
  m_Worlds.Push(world);
  // Drawn after use, so the next new world differs from this one.
  m_uSeed = g_ServerMapsSeeds.Next();
  return world;
}

// Puts the client on the world of that name, making it if there is none, so returning to a map
// finds it as it was left. The client has to be logged in.
GameServerWorld_c* GameServer_c::StartMapForClient(int32_t slot, const char* mapName) {
  if (!IsClientLoggedIn(slot)) {
    NetLogPrintf(NET_LOG_SERVER, 0, "%s: Can't find map creator ID=%d", GetName(), slot);
    return nullptr;
  }
  int32_t index = FindWorld(mapName);
  if (index < 0) {
    CreateWorld(slot, mapName);
    index = m_Worlds.Count() - 1;
  }
  GameServerWorld_c* world = m_Worlds[index];
  // The world index is set before the flags, because SetClientFlags checks the state of the world
  // the client is on and would otherwise look at the old one.
  m_GameClient.m_iWorld = index;
  m_GameClient.m_szName = world->GetMapName();
  SetClientFlags(slot, GAME_CLIENT_GENERATING);
  // The party is handed over when the client owns nothing yet. On later map changes the ids are
  // already listed, and going through this again would list them twice.
  if (m_GameClient.m_iOwnedCount == 0 && m_GameClient.m_OwnedIds.Count() == 0) {
    for (GameServerCharacter_i* member : m_GameClient.m_Party) {
      member->SetOwner(slot);
      // 0xFFFFFFFF marks a character without an id. A member that has one, from an earlier step or
      // a loaded game, keeps it.
      if (member->GetNetworkId() == 0xFFFFFFFFu) AssignCharacterId(member);
      AppendClientObject(slot, member->GetNetworkId());
      ++m_GameClient.m_iOwnedCount;
    }
  }
  return world;
}

// Tells the client where to go on counting, so both sides give a new object the same id: if the
// next item is 40 here, the client's first new item is 40 too. Containers, levers and movers are
// counted by the world, the other kinds by the server's tables.
void GameServer_c::FillIdSeeds(const GameServerWorld_c* world, NetMsgIdSeeds_t* seeds) const {
  seeds->m_iCharacter = static_cast<int32_t>(m_Characters.m_uNextId);
  seeds->m_iItem = static_cast<int32_t>(m_Items.m_uNextId);
  seeds->m_iProjectile = static_cast<int32_t>(m_Projectiles.m_uNextId);
  seeds->m_iAttachedCast = static_cast<int32_t>(m_AttachedCasts.m_uNextId);
  seeds->m_iContainer = world->m_iNextContainerId;
  seeds->m_iLever = world->m_iNextLeverId;
  seeds->m_iGameEffect = static_cast<int32_t>(m_GameEffects.m_uNextId);
  seeds->m_iMover = world->m_iNextMoverId;
}

bool GameServer_c::IsStaticOnlyFor(int32_t slot, const GameServerWorld_c* world) const {
  return !IsCreatorOfGeneratingWorld(slot, world);
}

// StartMapForClient has to come first: it sets the generating flag, which both the static-only
// test and the mask of the send below depend on.
bool GameServer_c::SendStartMap(const char* mapName) {
  GameServerWorld_c* world = StartMapForClient(0, mapName);
  if (!world) return false;
  // Zeroed first, so the bytes after the map name are not leftovers from the stack.
  NetMsgMap_t message = {};
  message.m_uId = NET_MSG_MAP;
  std::snprintf(message.m_szMapName, sizeof(message.m_szMapName), "%s", world->GetMapName());
  message.m_uSeed = world->m_uSeed;
  message.m_iEventNamespace = world->m_iEventNamespace;
  FillIdSeeds(world, &message.m_Seeds);
  message.m_bStaticOnly = IsStaticOnlyFor(0, world) ? 1 : 0;
  SendMessageToClient(GAME_CLIENT_GENERATING, &message, 0);
  NetLogPrintf(NET_LOG_SERVER, 2, "Client %s is generating map '%s' with seed %u, event namespace %i",
               GetClientName(0).Get(), world->GetMapName(), world->m_uSeed, world->m_iEventNamespace);
  return true;
}

bool GameServer_c::StartMapGeneration(int32_t slot, const char* mapName, int32_t portal) {
  if (!ClientHasFlags(slot, GAME_CLIENT_PLAYING) || slot != 0) return false;
  const int32_t index = FindWorld(mapName);
  // Travelling within the world the client is already on changes neither its flags nor its world;
  // the message just names the portal to go to. Another map goes through StartMapForClient.
  const bool sameWorld = index >= 0 && index == m_GameClient.m_iWorld;
  GameServerWorld_c* world = sameWorld ? m_Worlds[index] : StartMapForClient(slot, mapName);
  if (!world) return false;
  NetMsgNavigateMap_t message = {};
  message.m_uId = NET_MSG_NAVIGATE_MAP;
  std::snprintf(message.m_szMapName, sizeof(message.m_szMapName), "%s", world->GetMapName());
  message.m_iPortal = portal;
  message.m_uSeed = world->m_uSeed;
  message.m_iEventNamespace = world->m_iEventNamespace;
  FillIdSeeds(world, &message.m_Seeds);
  message.m_bStaticOnly = IsStaticOnlyFor(slot, world) ? 1 : 0;
  // The mask must fit the state the client is in by now: still playing if it stayed on its world,
  // generating if it was put on another.
  SendMessageToClient(sameWorld ? GAME_CLIENT_PLAYING : GAME_CLIENT_GENERATING, &message, slot);
  NetLogPrintf(NET_LOG_SERVER, 2, "Client %s is generating map '%s' with seed %u, event namespace %i",
               GetClientName(slot).Get(), world->GetMapName(), world->m_uSeed, world->m_iEventNamespace);
  return true;
}

// Visits are kept per party member. One whose VisitPortal returns false has nothing to report, so
// the client gets a message just for the others.
void GameServer_c::MarkPortalVisited(int32_t slot, const char* portalName) {
  int32_t portal = -1;
  bool locked = false;
  if (slot != 0 || !g_GameServerHooks.m_pfnFindPortalByName ||
      !g_GameServerHooks.m_pfnFindPortalByName(portalName, &portal, &locked))
    return;
  for (GameServerCharacter_i* member : m_GameClient.m_Party) {
    if (!member->VisitPortal(portal, locked)) continue;
    NetMsgPortalVisit_t visit = {NET_MSG_PORTAL_VISIT, portal, static_cast<int32_t>(member->GetNetworkId())};
    SendMessageToClient(GAME_CLIENT_GENERATING | GAME_CLIENT_PLAYING, &visit, slot);
  }
}

// The second half of a map change, run once the world has stopped. It brings the client the
// world's contents, turns it to playing, settles which characters it owns and moves them in, and
// sends the start message last. It does nothing unless the client is generating on this very
// world.
void GameServer_c::SendWorldToJoinedClients(int32_t index) {
  GameServerWorld_c* world = GetWorld(index);
  NetLogPrintf(NET_LOG_SERVER, 1, "%s: Send a whole new world '%s' = %i to joined clients", GetName(),
               world ? world->GetMapName() : "", index);
  if (!world || !ClientHasFlags(0, GAME_CLIENT_GENERATING) || m_GameClient.m_iWorld != index) return;
  NetLogPrintf(NET_LOG_SERVER, 1, "%s: Starting client %i that was generating", GetName(), 0);
  if (!IsCreatorOfGeneratingWorld(0, world)) {
    if (g_GameServerHooks.m_pfnSendWorldInfo && world->RunsCharacterFlow())
      g_GameServerHooks.m_pfnSendWorldInfo(this, index, 0);
    else
      world->SendWorldToClient(this, 0);
  } else {
    // The creator made the world's characters itself: it hears what the server changed since.
    ServerReplicateChar_c replicate(false);
    for (auto* entry = m_Characters.m_Table.First(); entry; entry = m_Characters.m_Table.Next())
      if (entry->m_Value->GetWorld() == index && entry->m_Value->WasReplicateChanged())
        ReplicateAppendEntry(&replicate, entry->m_Value);
    // Has to go out before the flags change below, since the mask asks for a generating client. An
    // empty replicate is not sent.
    if (replicate.Build() > 0) SendReplicateToAll(&replicate, GAME_CLIENT_GENERATING, index, -1);
    // The world is now an ordinary one: a client that comes to it later is not its creator and
    // gets its contents from the server.
    world->m_iCreator = -1;
  }
  // Written directly, not through SetClientFlags, which would check the world's state again from
  // inside that check.
  m_GameClient.m_iFlags = GAME_CLIENT_PLAYING;
  // A world of the world layer fires the party's enter events in its answer to the map, after
  // every character is in it; a plain world has them fired as the party enters.
  const bool layered = g_GameServerHooks.m_pfnWorldGenerated && world->RunsCharacterFlow();
  // A client that owns nothing takes over the party characters already on this world. Otherwise
  // its own characters are brought here: those on another world are moved, those on none enter by
  // the hook or by SetWorld.
  if (m_GameClient.m_iOwnedCount == 0) {
    // Collected first: the enter events run scripts.
    GrowArray_T<GameServerCharacter_i*, 8> players;
    for (auto* entry = m_Characters.m_Table.First(); entry; entry = m_Characters.m_Table.Next())
      if (entry->m_Value->GetWorld() == index && entry->m_Value->IsPartyCharacter())
        players.Push(entry->m_Value);
    for (GameServerCharacter_i* player : players) {
      AppendClientObject(0, player->GetNetworkId());
      GiveCharacterToClient(player, 0, false);
      if (!layered) player->FireEnterEvent(this, index);
    }
  } else {
    GrowArray_T<GameServerCharacter_i*, 8> owned;
    CopyClientCharacters(0, &owned);
    // The characters of another world move over.
    for (GameServerCharacter_i* character : owned)
      if (character && character->GetWorld() >= 0 && character->GetWorld() != index)
        MoveCharacterToWorld(character, index, !layered);
    // The party the client brings to its first world, new or loaded, enters it on a spawn place
    // and the client is told of each member; a plain world only takes them.
    const bool entered = g_GameServerHooks.m_pfnTakePendingObjects && world->RunsCharacterFlow() &&
                         g_GameServerHooks.m_pfnTakePendingObjects(this, index, 0);
    if (!entered)
      for (GameServerCharacter_i* character : owned)
        if (character && character->GetWorld() < 0) character->SetWorld(index);
  }
  if (layered) g_GameServerHooks.m_pfnWorldGenerated(this, index, 0);
  const uint32_t start = NET_MSG_START_GAME;
  SendMessageToClient(GAME_CLIENT_IN_GAME, &start, 0);
}

// Moves a character between two worlds and tells the clients on both. One that is on no world yet
// is refused, since there is no old world to leave; the caller brings those in another way.
bool GameServer_c::MoveCharacterToWorld(GameServerCharacter_i* character, int32_t index, bool fireEnter) {
  // Remembered for the message at the end, which goes to the old world after the character has
  // already been set to the new one.
  const int32_t old = character->GetWorld();
  const auto id = static_cast<int32_t>(character->GetNetworkId());
  if (old == index) {
    NetLogPrintf(NET_LOG_SERVER, 0, "%s: Can't move character %i - the same map", GetName(), id);
    return false;
  }
  if (old < 0 || !GetWorld(index)) return false;

  // Out of the old world: no client sees it there any more.
  if (const int32_t link = m_GameClient.m_Sight.Find(character->GetNetworkId()); link >= 0)
    m_GameClient.m_Sight.RemoveAt(link);
  character->SetWorld(index);
  if (fireEnter) character->FireEnterEvent(this, index);
  character->RecalcCharacteristics();

  // The clients playing the new world meet it. Its owner carried a party character through the
  // map change with the rest of its party and keeps that one: a second one would join its party.
  const bool carried = character->IsPartyCharacter() && character->GetOwner() == 0;
  if (ClientHasFlags(0, GAME_CLIENT_IN_GAME) && m_GameClient.m_iWorld == index && !carried) {
    NetMsgCharacterCreate_t create;
    character->FillCreateRecord(0, &create);
    SendMessageToClient(GAME_CLIENT_IN_GAME, &create, 0);
  }
  // Sent for a carried party member too: it was not created anew on the client, but its values
  // were just recalculated.
  ServerReplicateChar_c replicate(true);
  replicate.AppendEntry(character, 0);
  replicate.Build();
  SendReplicateToAll(&replicate, GAME_CLIENT_IN_GAME, index, -1);
  const int32_t* variations = nullptr;
  const int32_t variationCount = character->GetVariations(&variations);
  for (int32_t slot = 0; slot < variationCount; ++slot) {
    const NetMsgCharacterVariations_t variation = {NET_MSG_CHARACTER_VARIATIONS, id, slot, variations[slot],
                                                   -1};
    SendMessageToAll(&variation, GAME_CLIENT_IN_GAME, index, -1);
  }
  // Both the time remaining and the full length are sent, so that a delay can go on from where it
  // was instead of starting over.
  GrowArray_T<GameServerSpellDelay_t, 16> delays;
  character->GetRunningSpellDelays(&delays);
  for (const GameServerSpellDelay_t& delay : delays) {
    const NetMsgCharacterDelays_t message = {
        NET_MSG_CHARACTER_DELAYS, id, delay.m_iPage, delay.m_iIndex, delay.m_fRemaining, delay.m_fFull};
    SendMessageToAll(&message, GAME_CLIENT_IN_GAME, index, -1);
  }
  // Those still playing the old world see it go; on the new one it has just come.
  const NetMsgCharacter_t away = {NET_MSG_CHARACTER_MAP_GOAWAY, id};
  SendMessageToAll(&away, GAME_CLIENT_IN_GAME, old, -1);
  NetLogPrintf(NET_LOG_SERVER, 1, "%s: Character goaway: '%s', id=%i", GetName(),
               character->GetReplicateName(), id);
  return true;
}

// Teams ------------------------------------------------------------------------------------------

void GameServer_c::JoinTeam(GameServerCharacter_i* character, int32_t team) {
  if (team < 0 || team > 1) return;
  // A team's entry is made when its first member joins. If the pool is full it stays -1: the
  // character then has no entry, no member is counted, and the next to join tries again.
  if (m_aiTeamEntries[team] < 0) m_aiTeamEntries[team] = AddTeamScoreEntry(character, TeamSlot_t{0, 0});
  character->SetTeamEntry(m_aiTeamEntries[team]);
  if (TeamSlot_t* slot = m_TeamPool.Get(m_aiTeamEntries[team])) ++slot->m_iMembers;
}

// Party membership is tested first, so a party character of kind 1 still joins team 0. Kind 1
// joins team 1, and another non-zero kind gets an entry of its own that starts at 1, where
// JoinTeam starts at 0 and counts the joiner. Kind 0 is left without a change.
void GameServer_c::AssignCharacterTeam(GameServerCharacter_i* character) {
  const int32_t kind = character->GetTeamKind();
  if (character->IsPartyCharacter())
    JoinTeam(character, 0);
  else if (kind == 1)
    JoinTeam(character, 1);
  else if (kind != 0)
    character->SetTeamEntry(AddTeamScoreEntry(character, TeamSlot_t{1, 0}));
}

// Takes a free slot and overwrites what its last user left. With no slot free it returns -1, which
// callers store as having no entry.
int32_t GameServer_c::AddTeamScoreEntry(GameServerCharacter_i* character, const TeamSlot_t& entry) {
  int32_t index = -1;
  TeamSlot_t* slot = m_TeamPool.IndexPoolTakeFirst(&index);
  if (!slot) {
    NetLogPrintf(NET_LOG_SERVER, 1, "%s: the %i team slots are used, '%s' scores in none", GetName(),
                 kTeamSlots, character->GetReplicateName());
    return -1;
  }
  *slot = entry;
  return index;
}

void GameServer_c::AddTeamScore(int32_t team, int32_t points) {
  if (m_iGameState != GAME_RUNNING || team < 0 || team > 1) return;
  TeamSlot_t* slot = m_TeamPool.Get(m_aiTeamEntries[team]);
  if (!slot) return;
  // Added as unsigned because signed overflow is undefined, while this wraps: 2147483647 plus 1
  // becomes -2147483648. Negative points work too: 10 and -3 give 7.
  slot->m_iValue =
      static_cast<int32_t>(static_cast<uint32_t>(slot->m_iValue) + static_cast<uint32_t>(points));
  // Carries the points just added, while SendTeamScores sends the total in the same field.
  NetMsgTeamScore_t score = {NET_MSG_TEAM_SCORE, team, m_aiTeamEntries[team], static_cast<uint32_t>(points)};
  SendMessageToAll(&score, -1, -1, -1);
}

void GameServer_c::AddScoreForCharacter(GameServerCharacter_i* character, int32_t points) {
  const int32_t entry = character->GetTeamEntry();
  // A team not formed yet also holds -1, so a character without an entry would match it in the
  // comparison below. Characters with an entry of their own match neither team and add nothing.
  if (entry < 0) return;
  if (entry == m_aiTeamEntries[0])
    AddTeamScore(0, points);
  else if (entry == m_aiTeamEntries[1])
    AddTeamScore(1, points);
}

void GameServer_c::SendTeamScores() {
  for (int32_t team = 0; team < 2; ++team) {
    const TeamSlot_t* slot = m_TeamPool.Get(m_aiTeamEntries[team]);
    if (!slot) continue;
    NetMsgTeamScore_t score = {NET_MSG_TEAM_SCORE, team, m_aiTeamEntries[team],
                               static_cast<uint32_t>(slot->m_iValue)};
    SendMessageToClient(-1, &score, 0);
  }
}

// Party ------------------------------------------------------------------------------------------

bool GameServer_c::BuildParty(const char* playerName) {
  // The reference the hook returns passes to the party, and ReleaseParty gives it back.
  GameServerCharacter_i* player = g_GameServerHooks.m_pfnCreatePlayerCharacter
                                      ? g_GameServerHooks.m_pfnCreatePlayerCharacter(this, playerName)
                                      : nullptr;
  if (!player) return false;
  m_GameClient.m_Party.Push(player);
  FileNamedCharacter(playerName, player);
  // Team and id are settled before the events, so the scripts they run can look the character up
  // by its id.
  for (GameServerCharacter_i* member : m_GameClient.m_Party) {
    AssignCharacterTeam(member);
    if (member->GetNetworkId() == 0xFFFFFFFFu) AssignCharacterId(member);
    FireEvent("player_character_join", member, 0, member->GetOwner());
    FireEvent("player_character_init", member, 0, -1);
  }
  return true;
}

// The members leave the tables while they still exist. One that someone else holds lives on after
// the release.
void GameServer_c::ReleaseParty() {
  for (GameServerCharacter_i* member : m_GameClient.m_Party) {
    RemoveCharacter(member);
    member->Release();
  }
  m_GameClient.m_Party.Empty();
}

// Logout and reset -------------------------------------------------------------------------------

void GameServer_c::ClearGameClient() {
  m_GameClient.m_iFlags = 0;
  m_GameClient.m_iWorld = -1;
  m_GameClient.m_OwnedIds.Free();
  m_GameClient.m_iOwnedCount = 0;
  m_GameClient.m_szName = "";
  m_GameClient.m_bActive = 1;
  // A member in no world loses its id as well, because RemoveCharacter leaves the old one on it.
  // If it is held elsewhere and joins a party again, 0xFFFFFFFF makes StartMapForClient or
  // BuildParty give it a new one.
  for (GameServerCharacter_i* member : m_GameClient.m_Party)
    if (member->GetWorld() < 0) {
      RemoveCharacter(member);
      member->SetNetworkId(0xFFFFFFFFu);
    }
  ReleaseParty();
}

void GameServer_c::Logout(int32_t slot) {
  if (slot != 0) return;
  GameServerWorld_c* world = GetClientWorld(slot);
  // A world still being made by the leaving client is of no use to others. Its place becomes null
  // instead of being removed, so the indices of the later worlds stay right.
  if (world && world->m_iCreator == slot && world->m_iState == SERVER_WORLD_GENERATING) {
    world->Clear();
    delete world;
    m_Worlds[m_GameClient.m_iWorld] = nullptr;
  }
  // The characters it simulated in a world leave the game with it.
  GrowArray_T<GameServerCharacter_i*, 8> owned;
  CopyClientCharacters(slot, &owned);
  // The first owned character stands for the rest. If its world was deleted just above, GetWorld
  // gives null and no character is deleted through it.
  if (owned.Count() > 0 && owned[0] && GetWorld(owned[0]->GetWorld()))
    for (GameServerCharacter_i* character : owned)
      if (character) character->Delete(this);
  LogoutClient(slot);
  // Comes after the copy above, because it empties the id list that the copy was made from.
  ClearGameClient();
  DetachClientSight(slot);
  if (!IsClientLoggedIn(0)) {
    if (g_pGameServerChat) g_pGameServerChat->Printf("[%s] No more clients, the game is over", GetName());
    NetLogPrintf(NET_LOG_SERVER, 1, "%s: No more clients, the game is over", GetName());
    m_dActivityTime = 0.0;
    Reset();
    // Set after Reset, which leaves the game state as it is.
    m_iGameState = GAME_ENDED;
  }
}

namespace {
// Drops the table's reference on each object, then empties the table. The walk keeps its position
// inside the table, so nothing that runs during a Release may start another walk over the same
// one.
template <typename Table_t>
void ReleaseAll(Table_t& table) {
  for (auto* entry = table.First(); entry; entry = table.Next()) entry->m_Value->Release();
  table.Clear();
}
}  // namespace

// Covers more than effects: containers, levers and movers are released too. The next ids are left
// alone, so Reset sets them to 0 itself.
void GameServer_c::ReleaseGameEffects() {
  ReleaseAll(m_GameEffects.m_Table);
  ReleaseAll(m_Containers.m_Table);
  ReleaseAll(m_Levers.m_Table);
  ReleaseAll(m_Movers.m_Table);
}

void GameServer_c::Reset() {
  NetLogPrintf(NET_LOG_SERVER, 1, "%s: Server reset", GetName());
  // The common logout: the virtual Logout would come back here.
  if (m_ClientRecord.m_iState != SERVER_CLIENT_FREE) LogoutClient(0);
  ResetClientRecord(&m_ClientRecord);
  ClearGameClient();
  // The rest of the client's state as a new game has it; no profile gives other profile values.
  GameClient_t& client = m_GameClient;
  client.m_Sight.Empty();
  client.m_dLastReplicateTime = 0.0;
  client.m_UiState = {};
  std::fill(std::begin(client.m_afCamera), std::end(client.m_afCamera), 0.0f);
  client.m_fFarDistance = 0.0f;
  std::fill(std::begin(client.m_aiUiIds), std::end(client.m_aiUiIds), -1);
  std::fill(std::begin(client.m_aVariables), std::end(client.m_aVariables), GameClientVariable_t{});
  std::fill(std::begin(client.m_aPlayerUiStates), std::end(client.m_aPlayerUiStates),
            GameClientPlayerUiState_t{});
  // A loop of its own, so attached casts go while the worlds all still exist; the next loop
  // deletes the worlds.
  for (GameServerWorld_c* world : m_Worlds)
    if (world) world->DestroyAttachedCasts();
  for (GameServerWorld_c* world : m_Worlds) delete world;
  m_Worlds.Free();
  // A new game numbers every kind from 0 again.
  m_Characters.Reset();
  ClearNamedCharacters();
  if (g_GameServerHooks.m_pfnReleaseRules) g_GameServerHooks.m_pfnReleaseRules(this);
  m_Items.Reset();
  m_Projectiles.Reset();
  m_AttachedCasts.Reset();
  ReleaseGameEffects();
  m_GameEffects.m_uNextId = m_Containers.m_uNextId = m_Levers.m_uNextId = m_Movers.m_uNextId = 0;
  m_TimedScripts.Clear();
  // Cleared together with the pool: an old index would point at a slot that is free or soon
  // belongs to someone else. At -1, the first to join makes a new entry.
  m_aiTeamEntries[0] = m_aiTeamEntries[1] = -1;
  m_TeamPool.IndexPoolInit();
}
