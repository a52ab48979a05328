// ServerWorldCharacters.cpp -- the server world's operations on its characters: the spawn place a
// party character enters on, what a client is told of a character and of the world, the world's
// answer to its map being generated, and the removal of the oldest summons.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "characters/PortalTable.h"
#include "core/NamedRandomGenerators.h"
#include "core/RandomLcg.h"
#include "net/GameNetCharacterMessages.h"
#include "net/GameNetClientStateMessages.h"
#include "net/GameNetMapMessages.h"
#include "net/GameNetOrderMessages.h"
#include "net/GameNetScriptMessages.h"
#include "net/GameNetSpellMessages.h"
#include "net/GameNetWorldObjectMessages.h"
#include "net/GameServer.h"
#include "net/NetLog.h"
#include "net/ProfileLinks.h"
#include "net/ServerReplicate.h"
#include "objects/rpgGameEffect.h"
#include "objects/ServerMapObjects.h"
#include "objects/ServerObjectClasses.h"
#include "objects/ServerTrigger.h"
#include "objects/ServerWorld.h"
#include "rpg/CharacterQuestTable.h"
#include "rpg/QuestTables.h"
#include "rpg/RpgSpellLinks.h"
#include "rpg/rpgCharacter.h"
#include "rpg/rpgCharacterTable.h"
#include "rpg/rpgContainer.h"
#include "rpg/rpgServerItem.h"

namespace {
// The spawn place flags that make a place a candidate at all: one of the low ten.
constexpr int32_t kSpawnplaceKinds = 0x3FF;

// The characters of the world's character class in list order, each held until Release.
class HeldCharacters_c {
 public:
  // The list is copied before anyone works on it, so a loop over this object does not depend on
  // the links of the class list while its body fires events or kills characters. The references
  // keep each pointer valid until the destructor runs, even if the character leaves the world
  // meanwhile.
  explicit HeldCharacters_c(ServerWorld_c* world) {
    for (QLink_T<0>* link = world->m_apClassLists[SERVER_CLASS_CHARACTER]; link; link = link->m_pNext) {
      auto* character =
          dynamic_cast<rpgCharacter_c*>(static_cast<ServerObject_c*>(SceneObjectFromClassLink(link)));
      if (!character) continue;
      character->AddRef();
      m_Characters.Push(character);
    }
  }
  ~HeldCharacters_c() {
    for (rpgCharacter_c* character : m_Characters) character->Release();
  }
  // A copy would hold the same pointers without references of its own, and both destructors would
  // release them.
  HeldCharacters_c(const HeldCharacters_c&) = delete;
  HeldCharacters_c& operator=(const HeldCharacters_c&) = delete;
  rpgCharacter_c** begin() { return m_Characters.begin(); }
  rpgCharacter_c** end() { return m_Characters.end(); }

 private:
  GrowArray_T<rpgCharacter_c*, 64> m_Characters;
};

// The character's own script event: its name, an underscore and the event.
void FireOwnEvent(GameServer_c* server, rpgCharacter_c* character, const char* event, int32_t player) {
  // A character named "guard" with the event "init" fires "guard_init". snprintf cuts a longer
  // result to 95 characters and still ends it.
  char name[96];
  std::snprintf(name, sizeof(name), "%s_%s", character->m_szName.Get(), event);
  server->FireEvent(name, character, -1, player);
}

// The centre of the spawn place's box where its placement puts it.
D3DXVECTOR4 SpawnplaceCentre(const ServerSpawnplace_c* place) {
  const BoundingBox_t& box = place->m_Box;
  const float x = 0.5f * (box.min.x + box.max.x), y = 0.5f * (box.min.y + box.max.y),
              z = 0.5f * (box.min.z + box.max.z);
  // The centre is multiplied as a row vector, with the translation in the fourth row. A box from
  // (0,0,0) to (2,2,2) has the centre (1,1,1); a placement that only moves by (10,0,5) puts it at
  // (11,1,6).
  const D3DXMATRIX& m = place->GetTransform();
  return D3DXVECTOR4(x * m._11 + y * m._21 + z * m._31 + m._41, x * m._12 + y * m._22 + z * m._32 + m._42,
                     x * m._13 + y * m._23 + z * m._33 + m._43, 1.0f);
}
}  // namespace

// Takes the first match in array order, so the order of m_Spawnplaces decides between several. The
// tutorial looks for one fixed attached name; otherwise the name must be that of a portal marked
// as initial. Returns -1 when nothing matches, which PlaceEnteringCharacter answers with a random
// place.
int32_t ServerWorld_c::ChooseSpawnplace(bool tutorial) const {
  for (int32_t index = 0; index < m_Spawnplaces.Count(); ++index) {
    const ServerSpawnplace_c* place = m_Spawnplaces[index];
    if (!place) continue;
    const char* name = place->m_szAttached.Get();
    if (tutorial) {
      if (std::strcmp(name, "spawnplace_for_tutorial") == 0) return index;
    } else if (const PortalRecord_t* portal = PortalInfoFind(name); portal && portal->m_bInitial) {
      return index;
    }
  }
  return -1;
}

int32_t ServerWorld_c::PickRandomSpawnplace(int32_t excludedFlags) {
  GrowArray_T<int32_t, 16> candidates;
  for (int32_t index = 0; index < m_Spawnplaces.Count(); ++index) {
    const ServerSpawnplace_c* place = m_Spawnplaces[index];
    // A place needs at least one of the low ten flags and none of the excluded ones. Flags 0x400
    // alone fail the first test, because 0x400 & 0x3FF is 0. Flags 0x401 pass it, but fail the
    // second if 0x400 is excluded.
    if (place && (place->m_iFlags & kSpawnplaceKinds) != 0 && (place->m_iFlags & excludedFlags) == 0)
      candidates.Push(index);
  }
  // No candidate draws nothing: there is nothing to take a remainder by.
  if (candidates.Count() == 0) return -1;
  // The draw advances the server's shared random state, so an extra or missing call changes the
  // draws that follow it.
  return candidates[static_cast<int32_t>(
      RandomLcgIndex(g_ServerRandom.State(), static_cast<uint32_t>(candidates.Count())))];
}

void ServerWorld_c::PlaceEnteringCharacter(rpgCharacter_c* character) {
  if (!character) return;
  // Only a character still marked as unchosen gets a place picked for it; an index set beforehand
  // is used as it is. The choice loosens in steps: the fixed place, then a random one without the
  // flags kept from random use, then any candidate at all. The index can still be -1 after that.
  if (character->m_iSpawnplace == kSpawnplaceUnchosen) {
    int32_t index = ChooseSpawnplace(ProfileTutorial());
    if (index < 0) index = PickRandomSpawnplace(kSpawnplaceNotAtRandom);
    if (index < 0) index = PickRandomSpawnplace(0);
    character->m_iSpawnplace = index;
  }
  // An index past the array, or of a place that has gone, places nothing: it stays where it is.
  if (const ServerSpawnplace_c* place = GetSpawnplace(character->m_iSpawnplace)) {
    character->SetPosition(SpawnplaceCentre(place));
    RevealFog(character);
  }
  // The mark is set even when no place was found, so the search is not repeated on a later call.
  character->m_iSpawnplace = kSpawnplacePlaced;
}

// Brings a character into this world in a fixed order: its world id, its name with the server, its
// place, then its items and its derived values. It sends nothing about the character itself;
// TakePendingObjects does that afterwards. Without a server or a character it does nothing.
void ServerWorld_c::EnterObject(rpgCharacter_c* character, int32_t slot) {
  GameServer_c* server = m_pServer;
  if (!server || !character) return;
  character->SetWorld(m_iWorldId);
  RegisterNamedCharacter(server, character);
  PlaceEnteringCharacter(character);
  const auto owner = static_cast<int32_t>(character->GetNetworkId());
  for (rpgServerItem_c* item : character->m_apInventory) {
    if (!item) continue;
    // The owner id also tells carried items from those on the ground: SendWorldInfo treats an item
    // with the owner -1 as lying in the world.
    item->m_iOwnerId = owner;
    // An item read before its server was known keeps the id it was saved with, which the
    // server's table may not hold: it is filed now, under a new id where that one is taken.
    FileServerItem(server, item);
    // The world's class list holds a reference of its own.
    if (!item->m_pWorld) {
      item->AddRef();
      AddObject(static_cast<ServerObject_c*>(item));
    }
  }
  character->SetChangeFlags(1);
  character->RecalcCharacteristics();
  // The check keeps a character that the client already owns from being appended to its list a
  // second time.
  if (!server->IsClientCharacter(slot, character->GetNetworkId()))
    server->AppendClientObject(slot, character->GetNetworkId());
}

// A character is pending while its world id is below 0. EnterObject sets that id, so a second call
// does not pick the same character again. Returns true if at least one character entered, and
// false when there was none or no server.
bool ServerWorld_c::TakePendingObjects(int32_t slot) {
  GameServer_c* server = m_pServer;
  if (!server) return false;
  // Collected first, each held: entering files and places, telling sends.
  GrowArray_T<GameServerCharacter_i*, 8> owned;
  server->CopyClientCharacters(slot, &owned);
  GrowArray_T<rpgCharacter_c*, 8> pending;
  for (GameServerCharacter_i* member : owned)
    if (auto* character = dynamic_cast<rpgCharacter_c*>(member); character && character->GetWorld() < 0) {
      character->AddRef();
      pending.Push(character);
    }
  // All pending characters enter before the first is told to the client, so what is sent about one
  // already reflects the entry of the others. The references taken above last until each has been
  // sent.
  for (rpgCharacter_c* character : pending) EnterObject(character, slot);
  for (rpgCharacter_c* character : pending) {
    SendCharacterInfo(slot, character);
    character->Release();
  }
  return pending.Count() > 0;
}

namespace {
// What a party character's owner keeps of its story: the exclamations and colours of the
// characters it marked, its marked places and its quest journal, told as the scripts told them.
// A client that loads a game starts from none of them.
void SendStoryRecords(GameServer_c* server, int32_t slot, rpgCharacter_c* character) {
  const auto id = static_cast<int32_t>(character->GetNetworkId());
  if (CharacterMarks_c* marks = character->m_pMarks.get()) {
    for (auto* entry = marks->m_Characters.First(); entry; entry = marks->m_Characters.Next(entry)) {
      const CharacterMark_t* mark = entry->m_pValue;
      // Marks are stored under the name of a character, while the client is told a row. A name
      // without a record cannot be told and is skipped.
      const CharacterQuestRecord_t* record = CharacterQuestIdByName(mark->m_szName);
      if (!record) continue;
      // An exclamation of -1 and a colour of 0 each mean that nothing is set. The two are tested
      // apart, so one mark can lead to two messages, one or none.
      if (mark->m_iExclamation != -1) {
        const NetMsgCharacterMark_t told = {NET_MSG_SET_EXCLAMATION, id, record->m_iRow, mark->m_iExclamation};
        server->SendMessageToClient(GAME_CLIENT_IN_GAME, &told, slot);
      }
      if (mark->m_uColour != 0) {
        const NetMsgCharacterMark_t told = {NET_MSG_MARK_CHARACTER, id, record->m_iRow,
                                            static_cast<int32_t>(mark->m_uColour)};
        server->SendMessageToClient(GAME_CLIENT_IN_GAME, &told, slot);
      }
    }
    for (const PlaceMark_t* place : marks->m_Places) {
      if (place->m_uColour == 0) continue;
      NetMsgMarkPlace_t told = {};
      told.m_uId = NET_MSG_MARK_PLACE;
      told.m_iOwner = id;
      std::snprintf(told.m_szPlace, sizeof(told.m_szPlace), "%s", place->m_szName);
      told.m_iValue = static_cast<int32_t>(place->m_uColour);
      told.m_bEffect = 1;  // the place shows its quest effect again
      server->SendMessageToClient(GAME_CLIENT_IN_GAME, &told, slot);
    }
  }
  const QuestJournal_c* journal = character->m_pJournal.get();
  if (!journal) return;
  for (const QuestJournalEntry_t* entry : journal->m_Entries) {
    // An entry whose quest no row has any more is kept by the server and passed over here.
    if (!QuestJournalEntryQuest(entry)) continue;
    // The entry is opened first, and its state and descriptions follow. State 1 needs no message
    // of its own; any other value is sent right after the opening.
    const NetMsgQuestJournal_t open = {NET_MSG_QUEST_JOURNAL_OPEN, id, entry->m_iQuest, entry->m_dTime};
    server->SendMessageToClient(GAME_CLIENT_IN_GAME, &open, slot);
    if (entry->m_iState != 1) {
      const NetMsgQuestJournalState_t state = {NET_MSG_QUEST_JOURNAL_STATE, id, entry->m_iQuest, entry->m_iState,
                                               entry->m_dTime};
      server->SendMessageToClient(GAME_CLIENT_IN_GAME, &state, slot);
    }
    // The first replaces what the client may hold of the quest, the others follow it.
    bool first = true;
    for (const int32_t description : entry->m_Descriptions) {
      if (!QuestDescFindByIndex(description)) continue;
      const NetMsgQuestJournalDesc_t told = {NET_MSG_QUEST_JOURNAL_DESC, id, entry->m_iQuest, description,
                                             entry->m_dTime, static_cast<uint8_t>(first ? 0 : 1)};
      server->SendMessageToClient(GAME_CLIENT_IN_GAME, &told, slot);
      // The flag is cleared only after a description was really sent. If the first of three is
      // unknown and skipped, the second goes out with 0 and replaces, and the third goes out with
      // 1 and is added.
      first = false;
    }
  }
}
}  // namespace

// Tells one client all it needs of one character. The creation record goes first, since the
// messages after it refer to the character by its id. It may also go to a client still generating
// its map, while most of the later messages ask for one in the game. Both EnterObject's characters
// and those found by SendWorldInfo are told through here.
void ServerWorld_c::SendCharacterInfo(int32_t slot, rpgCharacter_c* character) {
  GameServer_c* server = m_pServer;
  if (!server || !character) return;
  const auto id = static_cast<int32_t>(character->GetNetworkId());
  NetLogPrintf(NET_LOG_SERVER, 1, "Sending object '%s'=%i info to client %i, belong to client %i",
               character->GetReplicateName(), id, slot, character->GetOwner());
  NetMsgCharacterCreate_t create;
  character->FillCreateRecord(slot, &create);
  create.m_bUnused = 1;  // the character's information, not its registration
  server->SendMessageToClient(GAME_CLIENT_GENERATING | GAME_CLIENT_IN_GAME, &create, slot);

  // A replication message is built with this character as its single entry and sent to this client
  // alone, so the others receive nothing.
  ServerReplicateChar_c replicate(true);
  replicate.AppendEntry(character, 0);
  replicate.Build();
  server->SendReplicateToClient(slot, &replicate);
  character->SendSpellBook(server, slot);

  const int32_t* variations = nullptr;
  const int32_t variationCount = character->GetVariations(&variations);
  for (int32_t part = 0; part < variationCount; ++part) {
    const NetMsgCharacterVariations_t variation = {NET_MSG_CHARACTER_VARIATIONS, id, part, variations[part],
                                                   -1};
    server->SendMessageToClient(GAME_CLIENT_IN_GAME, &variation, slot);
  }
  GrowArray_T<GameServerSpellDelay_t, 16> delays;
  character->GetRunningSpellDelays(&delays);
  for (const GameServerSpellDelay_t& delay : delays) {
    const NetMsgCharacterDelays_t message = {
        NET_MSG_CHARACTER_DELAYS, id, delay.m_iPage, delay.m_iIndex, delay.m_fRemaining, delay.m_fFull};
    server->SendMessageToClient(GAME_CLIENT_IN_GAME, &message, slot);
  }
  // The three bit arrays differ only in the message they use, so one loop serves them. The index
  // of a set bit is the value sent: with bits 2 and 5 set, two messages go out, carrying 2 and 5.
  const struct {
    const BitArray_c* bits;
    uint32_t message;
  } seen[] = {{&character->m_SeenItems, NET_MSG_SEE_ITEM},
              {&character->m_SeenCharacters, NET_MSG_SEE_CHARACTER},
              {&character->m_VisitedMaps, NET_MSG_SEE_MAP}};
  for (const auto& kind : seen)
    for (int32_t bit = 0; bit < kind.bits->GetSize(); ++bit)
      if (kind.bits->Get(bit)) {
        const NetMsgSee_t see = {kind.message, id, bit};
        server->SendMessageToClient(GAME_CLIENT_IN_GAME, &see, slot);
      }
  // Every belt slot is sent, empty ones included, and the selected attacks follow the belt.
  if (character->m_bHasQuickSlots) {
    for (int32_t belt = 0; belt < kSpellBeltSlots; ++belt) {
      const int32_t(&entry)[kSpellBeltValues] = character->m_aaiSpellBelt[belt];
      const NetMsgSpellComboSet_t combo = {
          NET_MSG_SPELL_COMBO_SET, id, belt, entry[0], entry[1], entry[2], entry[3]};
      server->SendMessageToClient(GAME_CLIENT_IN_GAME, &combo, slot);
    }
    const NetMsgSpellFlag_t select = {NET_MSG_SELECT_SPELL, id, character->m_aiSelectedAttack[0],
                                      character->m_aiSelectedAttack[1], 1};
    server->SendMessageToClient(GAME_CLIENT_IN_GAME, &select, slot);
  }
  // Empty inventory slots are passed over. The last argument is false because the item is carried;
  // SendWorldInfo passes true for items on the ground.
  for (int32_t held = 0; held < kInventorySlots; ++held)
    if (rpgServerItem_c* item = character->m_apInventory[held])
      SendItemInfo(server, item, slot, character->m_auEquipBits[held] != 0, character->m_aiPlace[held],
                   false);
  // A score of 0 is not sent, while the group below is sent whatever its value.
  if (character->m_iAuxiliary2 != 0) {
    const NetMsgCharacterValue_t score = {NET_MSG_CHARACTER_SCORE, id, character->m_iAuxiliary2};
    server->SendMessageToClient(GAME_CLIENT_IN_GAME, &score, slot);
  }
  const NetMsgCharacterValue_t group = {NET_MSG_CHARACTER_GROUP, id, character->GetTeamEntry()};
  server->SendMessageToClient(GAME_CLIENT_IN_GAME, &group, slot);
  // Story, visited portals and locks go only to the client that owns this party character. Other
  // clients get the character without them.
  if (character->IsPartyCharacter() && character->GetOwner() == slot) {
    SendStoryRecords(server, slot, character);
    for (const PortalState_t& state : character->m_PortalStates)
      if (state.m_bVisited) {
        const NetMsgPortalVisit_t visit = {NET_MSG_PORTAL_VISIT, state.m_iPortal, id};
        server->SendMessageToClient(GAME_CLIENT_IN_GAME, &visit, slot);
      }
    // Only the locks the party changed: the client starts from the table's defaults. Shown at
    // once, not animated: the portal was like that before the client came.
    for (const PortalState_t& state : character->m_PortalStates) {
      const PortalRecord_t* portal = PortalInfoFindById(state.m_iPortal);
      // Both sides are turned into plain yes or no before they are compared. A portal locked in
      // the table but opened by the party is sent with 0; one that is locked in both is not sent.
      if (!portal || (state.m_bLocked != 0) == (portal->m_bLocked != 0)) continue;
      const NetMsgPortalSetLock_t lock = {NET_MSG_PORTAL_SET_LOCK, state.m_iPortal,
                                          state.m_bLocked ? uint8_t{1} : uint8_t{0}, 0};
      server->SendMessageToClient(GAME_CLIENT_IN_GAME, &lock, slot);
    }
  }
}

namespace {
// The interface state the client left with the game server: its flags and tracked quest, and for
// a loaded game its camera, portraits and party members' states; then its named variables.
void SendClientUiState(GameServer_c* server, int32_t slot, bool loaded) {
  const GameClient_t& client = server->GetGameClient();
  const GameClientUiState_t& stored = client.m_UiState;
  // The message starts zeroed, so without a loaded game the camera fields and the portrait count
  // go out as 0, and only the two flags and the tracked quest carry stored values.
  NetMsgClientUiState_t ui = {};
  ui.m_uId = NET_MSG_CLIENT_UI_STATE;
  ui.m_bFirstFlag = stored.m_abFlags[0];
  ui.m_bSecondFlag = stored.m_abFlags[1];
  ui.m_iTrackedQuest = stored.m_iTrackedQuest;
  if (loaded) {
    std::copy(std::begin(stored.m_afCameraTarget), std::end(stored.m_afCameraTarget), ui.m_afCameraTarget);
    ui.m_fCameraFirst = stored.m_afCameraView[0];
    ui.m_fCameraSecond = stored.m_afCameraView[1];
    ui.m_fCameraBlend = stored.m_fCameraBlend;
    ui.m_iPortraitCount = kNetMsgPortraits;
    std::copy(std::begin(client.m_aiUiIds), std::end(client.m_aiUiIds), ui.m_aiPortraits);
  }
  server->SendMessageToClient(GAME_CLIENT_IN_GAME, &ui, slot);
  for (const GameClientVariable_t& variable : client.m_aVariables) {
    if (!variable.m_szName[0]) continue;
    NetMsgClientVariables_t message = {};
    message.m_uId = NET_MSG_CLIENT_VARIABLES;
    message.m_fValue = variable.m_fValue;
    // The precision limits the read to one byte less than the stored array, so a name that fills
    // it without an end does not lead past it.
    std::snprintf(message.m_szName, sizeof(message.m_szName), "%.*s",
                  static_cast<int>(sizeof(variable.m_szName) - 1), variable.m_szName);
    server->SendMessageToClient(GAME_CLIENT_IN_GAME, &message, slot);
  }
  // The named variables above go out in either case; the states of the party members follow only
  // for a loaded game.
  if (!loaded) return;
  for (const GameClientPlayerUiState_t& state : client.m_aPlayerUiStates) {
    NetMsgPlayerUiState_t message = {
        NET_MSG_PLAYER_UI_STATE, state.m_iCharacter, state.m_aiValues[0], state.m_aiValues[1], {}};
    std::copy(std::begin(state.m_abFlags), std::end(state.m_abFlags), message.m_abFlags);
    server->SendMessageToClient(GAME_CLIENT_IN_GAME, &message, slot);
  }
}
}  // namespace

// Gives a client the present state of the world: time of day, characters with what they carry,
// items on the ground, trigger zones and broken containers. Nothing here changes the world. Each
// group is collected and held before it is sent, except the containers, which are walked directly.
void ServerWorld_c::SendWorldInfo(int32_t slot) {
  if (!m_pServer) return;
  NetLogPrintf(NET_LOG_SERVER, 1, "World %i: Sending world info to client %i", m_iWorldId, slot);
  const NetMsgGameTimeOfDay_t time = {NET_MSG_GAME_TIME_OF_DAY, m_pServer->m_Clock.m_dTime};
  m_pServer->SendMessageToClient(GAME_CLIENT_GENERATING | GAME_CLIENT_IN_GAME, &time, slot);
  HeldCharacters_c characters(this);
  // Characters marked as deleted can still stand in the class list, so they are filtered out here
  // and not when the list is collected.
  for (rpgCharacter_c* character : characters)
    if (!character->m_bDeleted) SendCharacterInfo(slot, character);
  // The items lying in the world, each as created on the ground.
  GrowArray_T<rpgServerItem_c*, 16> items;
  // Carried items are in this class list as well, because EnterObject adds them. The owner test
  // leaves them out, since SendCharacterInfo has already sent them with their character.
  for (QLink_T<0>* link = m_apClassLists[SERVER_CLASS_ITEM]; link; link = link->m_pNext)
    if (auto* item = dynamic_cast<rpgServerItem_c*>(SceneObjectFromClassLink(link)); item && item->m_iOwnerId == -1) {
      item->AddRef();
      items.Push(item);
    }
  for (rpgServerItem_c* item : items) {
    SendItemInfo(m_pServer, item, slot, false, -1, true);
    item->Release();
  }
  // The references are gone by now, so the list is emptied and no pointer in it can be used by
  // mistake.
  items.Free();
  // Each trigger zone shows the joining client what it holds.
  GrowArray_T<ServerTrigger_c*, 16> zones;
  for (QLink_T<0>* link = m_apClassLists[SERVER_CLASS_TRIGGER]; link; link = link->m_pNext)
    if (auto* zone = dynamic_cast<ServerTrigger_c*>(SceneObjectFromClassLink(link))) {
      zone->AddRef();
      zones.Push(zone);
    }
  for (ServerTrigger_c* zone : zones) {
    zone->SendState(slot);
    zone->Release();
  }
  zones.Free();
  SendContainerStates(slot);
}

void ServerWorld_c::SendContainerStates(int32_t slot) {
  if (!m_pServer) return;
  for (QLink_T<0>* link = m_apClassLists[SERVER_CLASS_CONTAINER]; link; link = link->m_pNext) {
    auto* container = dynamic_cast<rpgContainer_c*>(SceneObjectFromClassLink(link));
    // Only containers that are no longer alive are told. An intact one needs no message.
    if (!container || container->m_bAlive) continue;
    const NetMsgContainerDestroySilent_t broken = {NET_MSG_CONTAINER_DESTROY_SILENT,
                                                   static_cast<int32_t>(container->m_uId)};
    m_pServer->SendMessageToClient(GAME_CLIENT_GENERATING | GAME_CLIENT_IN_GAME, &broken, slot);
  }
}

// Answers a client whose map is ready. The two flags of the world give three cases: just created,
// loaded from a save, or neither, when it already existed. They decide which events fire and which
// states are sent. Created is tested first and wins if both are set.
void ServerWorld_c::OnMapGenerated(int32_t slot) {
  GameServer_c* server = m_pServer;
  if (!server) return;
  // The flags are copied at the start and cleared at the end, so the whole call works with one
  // answer even if an event fired below touches them.
  const bool created = m_bNewlyCreated != 0, loaded = m_bLoaded != 0;
  HeldCharacters_c characters(this);
  for (rpgCharacter_c* character : characters) {
    if (character->m_bDeleted) continue;
    // Its attached effects came back with it; each takes a new id and is announced again.
    character->m_bPendingAnnounce = 0;
    g_RpgSpellLinks.m_pfnReissueAttachedCasts(character);
    const auto id = static_cast<int32_t>(character->GetNetworkId());
    const NetMsgObject_t activate = {NET_MSG_CHARACTER_BRAIN_ACTIVATE, id};
    if (created) {
      FireOwnEvent(server, character, "init", slot);
      // In a new world the init event comes first for every character. Then the others have their
      // brain activated, while a party character fires its enter event instead.
      if (!character->IsPartyCharacter())
        server->SendMessageToClient(GAME_CLIENT_IN_GAME, &activate, slot);
      else
        character->FireEnterEvent(server, m_iWorldId);
    } else if (!loaded) {
      // In a world that already existed there is no init event. Every character is activated, and
      // party characters still fire their enter event.
      server->SendMessageToClient(GAME_CLIENT_IN_GAME, &activate, slot);
      if (character->IsPartyCharacter()) character->FireEnterEvent(server, m_iWorldId);
    } else {
      // After a load neither the init nor the enter event fires here. Party characters get their
      // saved selection flags back instead.
      server->SendMessageToClient(GAME_CLIENT_IN_GAME, &activate, slot);
      if (character->IsPartyCharacter()) {
        const NetMsgCharacterSelection_t selection = {NET_MSG_CHARACTER_SELECTION, id,
                                                      character->GetSelectionFlags()};
        server->SendMessageToClient(GAME_CLIENT_GENERATING | GAME_CLIENT_IN_GAME, &selection, slot);
      }
    }
  }
  // Effects, movers and interface state are told only for a world that was not just created.
  if (!created) {
    for (auto* entry = server->m_GameEffects.m_Table.First(); entry;
         entry = server->m_GameEffects.m_Table.Next()) {
      auto* effect = dynamic_cast<rpgGameEffect_c*>(entry->m_Value);
      // The effect table belongs to the server and can hold effects of other worlds, so each is
      // compared with this world's id. The movers below are filtered in the same way.
      if (!effect || effect->GetWorld() != m_iWorldId) continue;
      NetMsgGameEffectCreate_t message = {};
      message.m_uId = NET_MSG_GAME_EFFECT_CREATE;
      message.m_iEffect = effect->m_iId;
      std::snprintf(message.m_szEffectName, sizeof(message.m_szEffectName), "%s",
                    effect->m_szEffectName.Get());
      std::snprintf(message.m_szSecondName, sizeof(message.m_szSecondName), "%s", effect->m_szTagName.Get());
      server->SendMessageToClient(GAME_CLIENT_IN_GAME, &message, slot);
    }
    for (auto* entry = server->m_Movers.m_Table.First(); entry; entry = server->m_Movers.m_Table.Next()) {
      auto* mover = dynamic_cast<rpgMover_c*>(entry->m_Value);
      if (!mover || mover->GetWorld() != m_iWorldId) continue;
      const NetMsgMoverState_t state = {NET_MSG_MOVER_STATE, static_cast<int32_t>(mover->m_uId),
                                        mover->m_iState};
      server->SendMessageToClient(GAME_CLIENT_IN_GAME, &state, slot);
    }
    // The loaded flag goes along so that camera, portraits and party states are restored after a
    // load, but not on an ordinary change of world.
    SendClientUiState(server, slot, loaded);
    SendBrains();
  }
  // With both flags cleared, the next call takes the middle case, unless one of them is set again.
  // A second client that finishes its map later therefore does not fire the init events anew.
  m_bNewlyCreated = 0;
  m_bLoaded = 0;
}

// Kills up to count living summons of the summoner. False means only that the arguments were
// unusable; true is returned even if there was no summon to kill.
bool ServerWorld_c::KillOldestSummons(rpgCharacter_c* summoner, int32_t count) {
  if (!summoner || count < 1) return false;
  GrowArray_T<rpgCharacter_c*, 16> summons;
  // The summons array holds plain pointers without references. They stay valid because this object
  // holds every character until the function returns, even when a death takes one out of the
  // world.
  HeldCharacters_c characters(this);
  for (rpgCharacter_c* character : characters)
    if (character != summoner && !character->m_bDeleted && character->IsAlive() &&
        character->m_uSummoner == summoner->GetNetworkId())
      summons.Push(character);
  // The summons with the least lifetime left go first; a stopped timer is the most left.
  std::stable_sort(summons.begin(), summons.end(), [](const rpgCharacter_c* a, const rpgCharacter_c* b) {
    return a->m_fLifetime < b->m_fLifetime;
  });
  // Each dies the death of the rules: its summoner's count, its drops, its corpse, its events.
  for (int32_t i = 0; i < count && i < summons.Count(); ++i) {
    rpgCharacter_c* summon = summons[i];
    // Health is set to 0 before the death is run, so whatever looks at the summon during it sees
    // no health left.
    summon->m_fHealth = 0.0f;
    g_RpgSpellLinks.m_pfnDie(summon);
  }
  return true;
}

// Gives every character in the class list its server pointer and then has its inventory adopted.
// The pointer is set first, so it is already in place during the adoption. The list is walked
// directly, without the held copy used elsewhere, so nothing called here may unlink the current
// character.
void ServerWorld_c::BindLoadedCharacters(GameServer_c* server) {
  for (QLink_T<0>* link = m_apClassLists[SERVER_CLASS_CHARACTER]; link; link = link->m_pNext)
    if (auto* character = dynamic_cast<rpgCharacter_c*>(SceneObjectFromClassLink(link))) {
      character->m_pServer = server;
      ServerItemsAdoptInventory(server, character);
    }
}

// Drops the remembered replication state of the world's characters and items. It works through the
// info base classes, so any object in the two lists that derives from them is covered, and others
// are skipped.
void ServerWorld_c::ClearReplicationDeltas() {
  for (QLink_T<0>* link = m_apClassLists[SERVER_CLASS_CHARACTER]; link; link = link->m_pNext)
    if (auto* character = dynamic_cast<rpgCharacterInfo_c*>(SceneObjectFromClassLink(link)))
      character->InvalidateReplicatedState();
  for (QLink_T<0>* link = m_apClassLists[SERVER_CLASS_ITEM]; link; link = link->m_pNext)
    if (auto* item = dynamic_cast<rpgItemInfo_c*>(SceneObjectFromClassLink(link))) item->m_NetState.ClearStates();
}
