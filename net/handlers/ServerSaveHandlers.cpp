// ServerSaveHandlers.cpp -- the game server's save: the handlers of a save and of an auto-save
// (both sent back while the client's world is busy), and the save's preparation with its header.
#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "core/Path.h"
#include "game/SaveHeader.h"
#include "game/SaveSlots.h"
#include "net/GameNetLobbyMessages.h"
#include "net/GameServer.h"
#include "net/ModuleGameNet.h"
#include "net/NetLog.h"
#include "net/SharedBlock.h"
#include "net/handlers/ServerMessageHandlers.h"
#include "net/handlers/ServerSave.h"
#include "net/MapInfoTable.h"
#include "rpg/rpgCharacter.h"
#include "rpg/rpgCharacterTable.h"
#include "scripting/ServerScriptSystem.h"

namespace {
// A busy world sends a save back this many times at most, then it is saved anyway.
constexpr int32_t kSaveRetries = 32;

// The thumbnail the client published for the save, or null.
const uint8_t* SaveThumbnail(uint8_t present, int32_t serial, int32_t size) {
  if (!present || size != kThumbnailSize) return nullptr;
  return SharedBlockFind(SHARED_BLOCK_CLIENT_THUMBNAIL, serial, size);
}

// True when the sender's world is busy and the save goes back to it once more.
template <typename Record_t>
bool SendBackWhileBusy(GameServer_c* server, int32_t slot, const Record_t& record, int32_t* retries) {
  GameServerWorld_c* world = slot == 0 ? server->GetClientWorld(slot) : nullptr;
  if (world && world->IsAnyCharacterUnready() && *retries <= kSaveRetries) {
    server->CommonServer_c::SendMessageToClient(&record, slot);
    ++*retries;
    return true;
  }
  *retries = 0;
  return false;
}

class ServerMessage_NET_MSG_GAME_SAVE_c : public ServerMessage_c {
 public:
  ServerMessage_NET_MSG_GAME_SAVE_c() : ServerMessage_c(NET_MSG_GAME_SAVE) {}
  void Execute(void* record, int32_t slot, GameServer_c* server) override {
    const NetMsgGameSave_t& r = *static_cast<const NetMsgGameSave_t*>(record);
    if (SendBackWhileBusy(server, slot, r, &server->m_iSaveRetries)) return;
    const uint8_t* thumbnail = SaveThumbnail(r.m_bThumbnail, r.m_iThumbnailSerial, r.m_iThumbnailSize);
    int32_t state = PROFILE_SAVE_DONE;
    if (PrepareSaveGame(server, slot, r.m_szSaveName, thumbnail, r.m_bLogout != 0) > 0) {
      server->FinishSave(slot, r.m_bLogout != 0);
    } else {
      NetLogPrintf(NET_LOG_SERVER, 0, "%s: Unable to save player profile '%s' for client '%s'",
                   server->GetName(), r.m_szSaveName, server->GetClientName(slot).Get());
      state = PROFILE_SAVE_FAILED;
    }
    const NetMsgProfileSaveState_t answer = {NET_MSG_PROFILE_SAVE_STATE, state};
    server->CommonServer_c::SendMessageToClient(&answer, slot);
  }
};

class ServerMessage_NET_MSG_PROFILE_AUTOSAVE_c : public ServerMessage_c {
 public:
  ServerMessage_NET_MSG_PROFILE_AUTOSAVE_c() : ServerMessage_c(NET_MSG_PROFILE_AUTOSAVE) {}
  void Execute(void* record, int32_t slot, GameServer_c* server) override {
    const NetMsgProfileAutosave_t& r = *static_cast<const NetMsgProfileAutosave_t*>(record);
    if (r.m_bPlaceParty) {
      // The party is saved where it is placed: never off its map or at a point that is no number.
      const GameServerWorld_c* world = server->GetClientWorld(slot);
      const float* p = r.m_afPosition;
      if (!world || !world->HoldsPoint(p[0], p[1], p[2])) {
        NetLogHandlerPrintf(this, "auto-save position %f %f %f refused", p[0], p[1], p[2]);
        return;
      }
    }
    if (SendBackWhileBusy(server, slot, r, &server->m_iAutosaveRetries)) return;
    if (r.m_bPlaceParty) {
      GrowArray_T<GameServerCharacter_i*, 8> characters;
      server->CopyClientCharacters(slot, &characters);
      for (GameServerCharacter_i* character : characters)
        if (character)
          character->SetPosition(D3DXVECTOR4(r.m_afPosition[0], r.m_afPosition[1], r.m_afPosition[2], 1.0f));
    }
    // The slot written over: the first missing one, else the oldest.
    mq::QuickSaveList slots;
    QuickSavesReset(&slots);
    QuickSavesScan(&slots, r.m_bQuickSave ? QUICK_SAVES : AUTO_SAVES);
    QuickSavesSortByTime(&slots);
    const String256_c name = QuickSaveName(slots.m_aEntries[0]);
    const uint8_t* thumbnail = SaveThumbnail(r.m_bThumbnail, r.m_iThumbnailSerial, r.m_iThumbnailSize);
    int32_t state = PROFILE_SAVE_DONE | PROFILE_SAVE_QUICK_OR_AUTO;
    if (PrepareSaveGame(server, slot, name, thumbnail, false) > 0) {
      server->FinishSave(slot, false);
    } else {
      NetLogPrintf(NET_LOG_SERVER, 0, "%s: Unable to auto-save player profile '%s' for client '%s'",
                   server->GetName(), name.Get(), server->GetClientName(slot).Get());
      state = PROFILE_SAVE_FAILED | PROFILE_SAVE_QUICK_OR_AUTO;
    }
    const NetMsgProfileSaveState_t answer = {NET_MSG_PROFILE_SAVE_STATE, state};
    server->CommonServer_c::SendMessageToClient(&answer, slot);
  }
};
}  // namespace

int32_t PrepareSaveGame(GameServer_c* server, int32_t slot, const char* saveName, const uint8_t* thumbnail,
                        bool quit) {
  GrowArray_T<GameServerCharacter_i*, 8> characters;
  server->CopyClientCharacters(slot, &characters);
  if (slot != 0 || server->GetGameClient().m_OwnedIds.Count() == 0) return -1;
  // A character of an owned id no longer known is not saved.
  for (int i = characters.Count() - 1; i >= 0; --i)
    if (!characters[i]) characters.RemoveAt(i);
  if (characters.Count() == 0) return -1;
  for (GameServerCharacter_i* character : characters)
    server->FireEvent("player_character_save", character, 0, slot);
  // No projectile flies on in a save, and no change waits for its replicate in one.
  for (int32_t i = 0; i < server->GetWorldCount(); ++i)
    if (GameServerWorld_c* world = server->GetWorld(i)) {
      world->DestroyProjectiles();
      world->ClearReplicationDeltas();
    }
  auto header = std::make_unique<mq::FileHeader_Write>();
  // The save lists show the map by its title in the map table, which is keyed by level scripts.
  header->m_szMapName = server->GetGameClient().m_szName.Get();
  String256_c script(header->m_szMapName);
  PathSetExtension(script, ".ls");
  if (const MapInfo_t* map = FindMapInfo(script)) header->m_szMapTitle = map->m_szLitName.Get();
  header->m_Clock = server->m_Clock;
  if (thumbnail) {
    header->m_bThumbnail = 1;
    std::memcpy(header->m_abThumbnail, thumbnail, sizeof(header->m_abThumbnail));
  }
  for (int i = 0; i < characters.Count(); ++i) {
    GameServerCharacter_i* character = characters[i];
    // A ninth member and any later one take the eighth record in turn: the last one stays.
    mq::SavePartyRecord_t& entry =
        header->m_aParty[i < mq::kSavePartyRecords ? i : mq::kSavePartyRecords - 1];
    entry = mq::SavePartyRecord_t();
    entry.m_bPresent = 1;
    entry.m_bAlive = character->GetHealth() > 0.0f;
    entry.m_bOutOfPlay = character->IsDugIn();
    entry.m_szName = character->GetReplicateName();
    entry.m_uHealthLevel = SaveHealthLevel(character->GetHealth(), character->GetMaximumHealth());
    if (auto* rules = dynamic_cast<rpgCharacter_c*>(character)) {
      entry.m_fLevel = rules->m_fLevel;
      // A character without a name of its own is shown by its record's.
      const RpgCharacterRecord_t* record = RpgCharacterRecordAt(rules->m_iRecord);
      if (!entry.m_szName.Get()[0] && record) entry.m_szName = record->m_szTechName.Get();
    }
  }
  // The owned ids are set aside while the game is written; they come back unless the client quits.
  GameClient_t& client = server->GetGameClient();
  GrowArray_T<uint32_t, 8> owned;
  for (uint32_t id : client.m_OwnedIds) owned.Push(id);
  client.m_OwnedIds.Empty();
  // The saved characters leave their worlds for the time of the save, their items with them, so
  // that their bodies name no world (the file carries the worlds after them). Each is held by a
  // reference of its own meanwhile and goes back to its world after the save, quitting or not:
  // the server's tables still name it until the game ends. The zones keep them inside meanwhile,
  // and the worlds write them so: a trap does not strike again at a member standing in it.
  std::vector<std::pair<rpgCharacter_c*, int32_t>> away;
  for (GameServerCharacter_i* character : characters) {
    auto* rules = dynamic_cast<rpgCharacter_c*>(character);
    if (!rules || !rules->m_pWorld) continue;
    rules->AddRef();
    away.emplace_back(rules, rules->m_iWorld);
    rules->MoveToWorld(rules->m_pWorld, nullptr);
    rules->LeaveWorld(true);
  }
  // The scripts' values of the map the client is on go with its world, and only for the save: the
  // set keeps them meanwhile.
  GameServerWorld_c* current = server->GetClientWorld(slot);
  if (current) current->StoreMapValues(server->m_pScripts);
  const int32_t result = server->SaveGame(slot, saveName, header.get(), &characters);
  if (current) current->m_MapValues.Empty();
  for (auto& [rules, world] : away) {
    rules->SetWorld(world);
    rules->MoveToWorld(nullptr, rules->m_pWorld);
    rules->Release();
  }
  // Leaving: the frame sends the client its logout packet. A game that goes on reads the scripts
  // of its quests and dialogues again (no map table names a map's own script yet).
  if (quit) {
    server->SetClientFlags(slot, GAME_CLIENT_LEAVING);
    return result;
  }
  for (uint32_t id : owned) client.m_OwnedIds.Push(id);
  if (auto* scripts = dynamic_cast<ServerScriptSystem_c*>(server->m_pScripts)) {
    scripts->RunFolder("quests");
    scripts->RunFolder("dialogs");
  }
  return result;
}

bool WriteSaveHeader(Serializeable_c& stream, const void* header) {
  return header &&
         const_cast<mq::FileHeaderData*>(static_cast<const mq::FileHeaderData*>(header))->Serialize(stream);
}

void ServerRegisterSaveHandlers() {
  GameNetRegisterServerMessage(new ServerMessage_NET_MSG_GAME_SAVE_c);
  GameNetRegisterServerMessage(new ServerMessage_NET_MSG_PROFILE_AUTOSAVE_c);
}
