// rpgCharacterSpawn.cpp -- server characters entering a world and the party.
#include "rpg/rpgCharacterSpawn.h"

#include <cstdio>

#include "core/Report.h"
#include "net/GameNetCharacterMessages.h"
#include "net/GameNetOrderMessages.h"
#include "net/GameServer.h"
#include "net/ServerReplicate.h"
#include "objects/ServerWorld.h"
#include "rpg/CharacterQuestTable.h"
#include "rpg/rpgCharacter.h"
#include "rpg/rpgCharacterTable.h"

namespace {
// The character's own event for the client of the slot (-1 every client).
void FireCharacterEvent(GameServer_c* server, rpgCharacter_c* character, const char* event, int32_t slot) {
  char name[96];
  std::snprintf(name, sizeof(name), "%s_%s", character->m_szName.Get(), event);
  server->FireEvent(name, character, -1, slot);
}

// The character joins the team of the other, when the other has one.
void JoinTeamOf(rpgCharacter_c* character, GameServerCharacter_i* other) {
  if (other->GetTeamEntry() >= 0) character->SetTeam(other->GetTeamEntry());
}
}  // namespace

void RegisterNewCharacter(GameServer_c* server, int32_t world, rpgCharacter_c* character, bool silent,
                          bool placed, float value, const D3DXVECTOR4& position) {
  if (!placed) character->SetPosition(D3DXVECTOR4(position.x, position.y, position.z, 1.0f));
  character->SetWorld(world);
  RegisterNamedCharacter(server, character);

  const int32_t owner = character->GetOwner();
  const int32_t receiver = owner >= 0 ? owner : server->PickClientOnWorld(world);
  if (receiver < 0) {
    Warning("ServerWorld_c::RegisterNewCharacter - no clients to get info about character :(");
  } else {
    NetMsgCharacterCreate_t record;
    character->FillCreateRecord(receiver, &record);
    record.m_bTransform = silent ? 1 : 0;
    record.m_bReplicate = 1;
    record.m_bSearch = placed ? 1 : 0;
    record.m_fSearchRadius = value;
    server->SendMessageToClient(GAME_CLIENT_IN_GAME, &record, receiver);
  }
  character->RecalcCharacteristics();

  ServerReplicateChar_c replicate(true);
  replicate.AppendEntry(character, 0);
  replicate.Build();
  server->SendReplicateToAll(&replicate, GAME_CLIENT_IN_GAME, world, -1);

  const GameServerWorld_c* entered = server->GetWorld(world);
  if (entered && entered->m_iState == SERVER_WORLD_RUNNING) {
    GameServerCharacter_i* summoner = server->FindCharacter(character->m_uSummoner);
    const int32_t player = summoner && summoner->IsPartyCharacter() ? summoner->GetOwner() : -1;
    FireCharacterEvent(server, character, "init", player);
  }
}

rpgCharacter_c* SpawnServerCharacter(GameServer_c* server, int32_t world, const char* techName,
                                     const D3DXVECTOR4& position, rpgCharacter_c* summoner, bool placed,
                                     float value, float lifetime, const char* name) {
  const int32_t index = RpgCharacterRecordFind(techName);
  if (index < 0) return nullptr;
  auto* character = new rpgCharacter_c(0xFFFFFFFFu, name && name[0] ? name : techName);
  character->m_pServer = server;
  character->SetUpFromRecord(index);
  // A story character's name gives it that character's literary name and quest data; a name the
  // story does not know is only its name.
  if (name && name[0])
    if (const CharacterQuestRecord_t* quest = CharacterQuestFind(name)) character->m_pQuestRecord = quest;
  // Its spells, change flags and geometry; a summoner's count rises below, with its team.
  SetupFromTables(nullptr, character);
  character->m_bPartyCharacter = 0;
  character->m_fLifetime = lifetime;
  character->SetPosition(D3DXVECTOR4(position.x, position.y, position.z, 1.0f));
  character->SetWorld(world);
  if (server->KeepCharacter(character) == kGameServerNoId) {
    // Kept until the game server goes, but never in the game: its spent id is given back.
    server->RemoveCharacter(character);
    character->LeaveWorld();
    return nullptr;
  }
  server->DetermineCharacterOwner(character, world, false);
  if (summoner) {
    character->m_iAlignment = summoner->m_iAlignment;
    JoinTeamOf(character, summoner);
    character->m_uSummoner = summoner->GetNetworkId();
    ++summoner->m_iSummoned;
  }
  RegisterNewCharacter(server, world, character, false, placed, value, position);
  character->FireEnterEvent(server, world);
  character->AddItem(server, -1, "", true, false);
  return character;
}

rpgCharacter_c* TransmutateServerCharacter(GameServer_c* server, int32_t world, const char* techName,
                                           rpgCharacter_c* character, const D3DXVECTOR4& position,
                                           const char* name) {
  const int32_t index = RpgCharacterRecordFind(techName);
  if (index < 0 || !character) return nullptr;
  auto* fresh = new rpgCharacter_c(kGameServerNoId, name && name[0] ? name : techName);
  fresh->m_pServer = server;
  fresh->m_fLifetime = character->m_fLifetime;
  fresh->m_bSetupFlag = character->m_bSetupFlag;
  fresh->SetUpFromRecord(index);
  fresh->SetPosition(D3DXVECTOR4(position.x, position.y, position.z, 1.0f));
  fresh->SetWorld(world);
  // Kept by the game server from here on, whatever follows.
  if (server->KeepCharacter(fresh) == kGameServerNoId) {
    server->RemoveCharacter(fresh);
    fresh->LeaveWorld();
    return nullptr;
  }
  // The old one's place in the game: owner, corpse list, team, party, role-playing state.
  fresh->m_iOwner = character->m_iOwner;
  fresh->m_bOwnerFixed = character->m_bOwnerFixed;
  if (auto* serverWorld = dynamic_cast<ServerWorld_c*>(server->GetWorld(character->GetWorld())))
    serverWorld->RemoveCorpse(character);
  fresh->CopyControlState(*character);
  fresh->m_bPartyCharacter = character->m_bPartyCharacter;
  fresh->m_fHealth = character->m_fHealth;
  fresh->m_fMana = character->m_fMana;
  fresh->m_iMoney = character->m_iMoney;
  fresh->m_iExperience = character->m_iExperience;
  fresh->m_uSelection = character->m_uSelection;
  fresh->m_iStatStrategy = character->m_iStatStrategy;
  if (character->m_bPartyCharacter) server->ReplacePartyMember(character, fresh);

  // The fresh id goes back first, so that no id is filed twice; then the old character leaves
  // the game and its id passes to the new one, which the clients go on addressing.
  const uint32_t id = character->GetNetworkId();
  server->RemoveCharacter(fresh);
  character->m_bDeleted = 1;
  server->RemoveCharacter(character);
  character->LeaveWorld();
  if (!server->FileCharacterAt(id, fresh))
    Warning("TransmutateServerCharacter: id %u of '%s' cannot be taken over", id, fresh->m_szName.Get());

  RegisterNewCharacter(server, world, fresh, true, true, 0.0f, position);
  const int32_t owner = fresh->GetOwner();
  if (owner >= 0) {
    const NetMsgObject_t activate = {NET_MSG_CHARACTER_BRAIN_ACTIVATE,
                                     static_cast<int32_t>(fresh->GetNetworkId())};
    server->SendMessageToClient(GAME_CLIENT_IN_GAME, &activate, owner);
  }
  return fresh;
}

PartyAddResult_t PartyAddServerCharacter(GameServer_c* server, rpgCharacter_c* character, rpgCharacter_c* purse,
                                         int32_t fallbackWorld) {
  if (character->IsPartyCharacter()) return PARTY_ADD_ALREADY_IN_PARTY;
  const RpgCharacterRecord_t* record = RpgCharacterRecordAt(character->m_iRecord);
  if (!record || (record->m_iClass != RPG_CLASS_STORYHERO && record->m_iClass != RPG_CLASS_HERO))
    return PARTY_ADD_NOT_A_HERO;
  character->m_bPartyCharacter = 1;

  GameClient_t& client = server->GetGameClient();
  GameServerCharacter_i* first =
      client.m_OwnedIds.Count() > 0 ? server->FindCharacter(client.m_OwnedIds[0]) : nullptr;
  int32_t partyClient = -1;
  if (first) {
    JoinTeamOf(character, first);
    partyClient = first->GetOwner();
  }
  const int32_t owner = character->GetOwner();
  if (owner >= 0 && owner != partyClient) server->TakeCharacterOffClient(character, true);
  if (partyClient >= 0 && partyClient != character->GetOwner())
    server->GiveCharacterToClient(character, partyClient, true);
  server->AppendClientObject(0, character->GetNetworkId());
  // Its own money, not the party's purse it now shares, goes to the purse holder.
  if (purse && purse != character) {
    const int32_t money = character->rpgCharacterInfo_c::GetMoney();
    if (money > 0 && character->rpgCharacterInfo_c::SpendMoney(money)) purse->rpgCharacterInfo_c::AddMoney(money);
  }

  const int32_t world = first && first->GetWorld() >= 0 ? first->GetWorld()
                        : fallbackWorld >= 0              ? fallbackWorld
                                                          : character->GetWorld();
  server->DetermineCharacterOwner(character, world, true);
  character->FireEnterEvent(server, world);
  const NetMsgCharacter_t add = {NET_MSG_CHARACTER_PARTY_ADD,
                                 static_cast<int32_t>(character->GetNetworkId())};
  server->SendMessageToClient(GAME_CLIENT_IN_GAME, &add, 0);
  character->RecalcCharacteristics();
  return PARTY_ADD_DONE;
}
