// RpgPlaceWords.cpp -- the "Rpg" words that find named places, put generated items at them, move
// characters between maps, send the player through a portal, create characters from their rows and
// turn a character into another kind; and the place lookup the distance words share.
#include <cstdio>
#include <cstring>

#include "characters/PortalTable.h"
#include "core/NamedRandomGenerators.h"
#include "net/GameNetLobbyMessages.h"
#include "net/GameNetMapMessages.h"
#include "net/GameServer.h"
#include "net/ServerReplicate.h"
#include "objects/PlaceTags.h"
#include "objects/ServerWorld.h"
#include "rpg/CharacterQuestTable.h"
#include "rpg/rpgCharacter.h"
#include "rpg/rpgCharacterSpawn.h"
#include "rpg/rpgCharacterTable.h"
#include "rpg/rpgGroundItems.h"
#include "scripting/RpgWordFrame.h"
#include "scripting/RpgWords.h"

// Fills position only when it returns true, so a caller that declared the vector without values
// must test the result before reading it. A null world or name counts as not found, which lets the
// words hand over word.World() untested. The tag comes from PlaceTagGetRandom, so callers should
// not count on one name giving the same point twice.
bool RpgPlaceLookup(ServerWorld_c* world, const char* name, D3DXVECTOR4* position) {
  if (!world || !name) return false;
  const PlaceTag_t* tag = PlaceTagGetRandom(name, &world->m_PlaceTags);
  if (!tag) return false;
  *position = tag->m_Current;
  // The whole vector was copied from the tag, w included; callers that need a point with w of 1
  // set it themselves.
  return true;
}

namespace {
// The largest float: a spawned character lives for ever.
constexpr float kForeverLifetime = 3.4028235e38f;

// Turns every way of having no usable world into one null: no server, a negative index, or a world
// that is not a ServerWorld_c, for which the dynamic_cast yields null. Callers can therefore pass
// the -1 they use for "no server" straight in and test one result.
ServerWorld_c* WorldAt(GameServer_c* server, int32_t index) {
  return server && index >= 0 ? dynamic_cast<ServerWorld_c*>(server->GetWorld(index)) : nullptr;
}

// Sends a replicate holding this one character to the clients in game in the character's world.
// The world is read from the character at the moment of sending, so any change of map or position
// must be finished before the call.
void ReplicateFully(GameServer_c* server, rpgCharacter_c* character) {
  ServerReplicateChar_c replicate(true);
  ReplicateAddEntry(&replicate, character);
  replicate.Build();
  server->SendReplicateToAll(&replicate, GAME_CLIENT_IN_GAME, character->GetWorld(), -1);
}
}  // namespace

// Answers three numbers on success but a single false on failure, so a script has to look at the
// first value before it uses the other two.
int Rpg_GetPlacePos(lua_State* state) {
  const RpgWord_c word(state);
  if (!word.Is("s")) {
    word.Log("Lua GetPlacePos: args error");
    return word.Push(false);
  }
  const String256_c name = word.Text<256>(1);
  D3DXVECTOR4 position;
  if (!RpgPlaceLookup(word.World(), name.Get(), &position)) {
    word.Log("Lua GetPlacePos ( %s ): no such place found", name.Get());
    return word.Push(false);
  }
  // The push order is the order in which the script receives the values, and the 3 returned below
  // must match the number of pushes.
  word.PushNumber(position.x);
  word.PushNumber(position.y);
  word.PushNumber(position.z);
  return 3;
}

// Pushes false on every path, success included, so the result tells a script nothing; failures are
// told through the error texts alone. The list name is the first argument and the place the
// second.
int Rpg_GenerateItem(lua_State* state) {
  const RpgWord_c word(state);
  if (!word.Is("ss")) {
    word.Error("Lua GenerateItem: args error");
    return word.Push(false);
  }
  const String256_c place = word.Text<256>(2);
  ServerWorld_c* world = word.World();
  D3DXVECTOR4 position;
  // The result is kept instead of tested at once, so that a call with both an overlong list name
  // and an unknown place gets both errors.
  const bool found = RpgPlaceLookup(world, place.Get(), &position);
  const String64_c list = word.Text<64>(1);
  // 63 characters and the terminator fill the 64 bytes. A longer text is reported, but the word
  // goes on with what the buffer holds.
  if (word.TextLength(1) > 63) word.Error("Lua GenerateItem: Too long function's name");
  if (!found) {
    word.Error("Lua GenerateItem: no place");
    return word.Push(false);
  }
  // The world can be read without a test of its own here: RpgPlaceLookup answers false for a null
  // world, and that case has already returned.
  GenerateItemsFromList(list.Get(), world, world->m_fLevelFactor, position, 2, nullptr);
  return word.Push(false);
}

// Resolves character, map and place before it changes anything, so a call that fails leaves the
// character where it stood. Once the move has been made the answer is true, even when the
// character did not outlive its arrival.
int Rpg_CharacterMove(lua_State* state) {
  const RpgWord_c word(state);
  if (!word.Is("css")) {
    word.Log("Lua MoveCharacter: args error");
    word.Error("Lua MoveCharacter error");
    return word.Push(false);
  }
  rpgCharacter_c* character = word.Character(1);
  if (!character) {
    word.Error("Lua MoveCharacter: no character");
    return word.Push(false);
  }
  const String256_c map = word.Text<256>(2);
  const String256_c place = word.Text<256>(3);
  GameServer_c* server = word.Server();
  // A missing server becomes -1, which WorldAt turns into null, so it ends in the same "no world"
  // message as a map without a usable world.
  const int32_t index = server ? server->FindWorld(map.Get()) : -1;
  ServerWorld_c* world = WorldAt(server, index);
  if (!world) {
    word.Log("Lua MoveCharacter: no world '%s'", map.Get());
    word.Error("Lua MoveCharacter error");
    return word.Push(false);
  }
  D3DXVECTOR4 position;
  // The place is searched in the target world, not in the world of the running script, because the
  // tags belong to each world.
  if (!RpgPlaceLookup(world, place.Get(), &position)) {
    word.Log("Lua MoveCharacter: no place '%s' in world '%s'", place.Get(), map.Get());
    word.Error("Lua MoveCharacter error");
    return word.Push(false);
  }
  // Compared before the move, since the answer is needed again at the end, when the character may
  // already be in the other world.
  const bool sameWorld = character->GetWorld() == index;
  if (!sameWorld) server->MoveCharacterToWorld(character, index);
  // The enter event may have run a script that ended the character.
  if (!ScriptCharacterIsLive(SCRIPT_CHARACTERS_SERVER, character)) return word.Push(true);
  // Read after the change of map, so the distance below is measured from where the character
  // stands in the target world and not from a point on the old map.
  const D3DXVECTOR4 before = character->GetPosition();
  // The tag's own w came along with the copy; the character gets a point, w of 1, as Spawn also
  // makes sure of.
  position.w = 1.0f;
  character->SetPosition(position);
  // The squared distance is compared with 1, which spares the root. A step of (0.5, 0, 0.5) gives
  // 0.5 and reveals no fog, a jump of (3, 0, 4) gives 25 and does.
  const float dx = position.x - before.x, dy = position.y - before.y, dz = position.z - before.z;
  if (character->IsPartyCharacter() && dx * dx + dy * dy + dz * dz >= 1.0f) world->RevealFog(character);
  // Sent only for a jump within the map; after a change of map this word sends no replicate
  // itself. It has to follow SetPosition to carry the new place.
  if (sameWorld) ReplicateFully(server, character);
  return word.Push(true);
}

// Follows two portal rows: the name given finds the entrance, and the entrance's own
// m_szPortalName finds the destination. Each test of the chain relies on the one before it, and
// the first that fails leaves done false, so nothing is sent or generated.
int Rpg_NavigateToMap(lua_State* state) {
  const RpgWord_c word(state);
  if (!word.Is("cs")) {
    word.Log("Lua NavigateToMap: args error");
    word.Error("NavigateToMap: general navigation failure error");
    return word.Push(false);
  }
  const String256_c portal = word.Text<256>(2);
  const char* name = portal.Get();
  rpgCharacter_c* character = word.Character(1);
  GameServer_c* server = word.Server();
  // Both start null because the chain may stop before either is looked up, and the log step after
  // it tests them.
  const PortalRecord_t* entrance = nullptr;
  const PortalRecord_t* destination = nullptr;
  bool done = false;
  if (!character) {
    word.Error("NavigateToMap( \"%s\" ) there is no such player", name);
  } else if (!character->IsPartyCharacter()) {
    word.Error("Lua NavigateToMap( \"%s\" ) given character is not a player", name);
  } else if (!(entrance = PortalInfoFind(name))) {
    word.Error("NavigateToMap( \"%s\" ) failed because of portal entrance not found.", name);
  } else if (!(destination = PortalInfoFind(entrance->m_szPortalName))) {
    word.Error("NavigateToMap( \"%s\" ) failed because of portal destination not found.", name);
  } else if (server && character->GetOwner() >= 0) {
    // The client is told the name of the entrance, while the map generation below takes the map
    // name and index of the destination. The message goes out first, so it is sent even when
    // StartMapGeneration then answers false.
    NetMsgText_t forced = {};
    forced.m_uId = NET_MSG_NAVIGATE_MAP_FORCED;
    // snprintf cuts a name that is too long for the message and still ends it with a zero.
    std::snprintf(forced.m_szText, sizeof(forced.m_szText), "%s", name);
    server->SendMessageToClient(GAME_CLIENT_IN_GAME, &forced, character->GetOwner());
    done = server->StartMapGeneration(character->GetOwner(), destination->m_szMapName, destination->m_iIndex);
  }
  // Entered only when both portals are known. That includes a missing server or a character
  // without an owner, where nothing was sent and "failed" is logged; the earlier failures already
  // had an error text of their own.
  if (entrance && destination) {
    if (done)
      word.Log("NavigateToMap( \"%s\" ) navigation succeful complete", name);
    else
      word.Log("NavigateToMap( \"%s\" ) navigation failed", name);
  }
  // A failure found in the chain therefore gives two errors, its own and this general one.
  if (!done) word.Error("NavigateToMap: general navigation failure error");
  return word.Push(done);
}

namespace {
// The character made from the row at the position of the world, the script context kept around
// its creation when asked; null when the table has no such row.
rpgCharacter_c* Spawn(const RpgWord_c& word, int32_t world, const char* record, const char* quest,
                      const D3DXVECTOR4& position, bool registered, bool keepContext) {
  GameServer_c* server = word.Server();
  if (!server) return nullptr;
  // Only x, y and z are taken over, so callers may pass a place tag's vector with any w.
  const D3DXVECTOR4 at(position.x, position.y, position.z, 1.0f);
  if (!keepContext)
    return SpawnServerCharacter(server, world, record, at, nullptr, registered, 0.0f, kForeverLifetime, quest);
  // The guard lives until the function returns, so both the creation and the question whether the
  // character is still live fall under it.
  const RpgContextGuard_c keep(word.Scripts());
  rpgCharacter_c* character =
      SpawnServerCharacter(server, world, record, at, nullptr, registered, 0.0f, kForeverLifetime, quest);
  // Its enter event ran scripts of its own: what it made is asked for again.
  return ScriptCharacterIsLive(SCRIPT_CHARACTERS_SERVER, character) ? character : nullptr;
}
}  // namespace

// Takes two shapes: record, quest, map and place with an optional registered flag, or record,
// quest and a character whose world and position are used. Both branches only fill world, position
// and registered; the creation itself is shared.
int Rpg_CharacterSpawn(lua_State* state) {
  const RpgWord_c word(state);
  const bool byPlace = word.Is("ssss") || word.Is("ssssb");
  const bool nearCharacter = word.Is("ssc");
  if (!byPlace && !nearCharacter) {
    word.Log("Lua CharacterSpawn: args error");
    word.Error("Lua CharacterSpawn error");
    return word.PushCharacter(nullptr);
  }
  const String32_c record = word.Text<32>(1);
  const String32_c quest = word.Text<32>(2);
  GameServer_c* server = word.Server();
  int32_t world = -1;
  D3DXVECTOR4 position(0.0f, 0.0f, 0.0f, 1.0f);
  bool registered = true;
  if (byPlace) {
    const String256_c map = word.Text<256>(3);
    const String256_c place = word.Text<256>(4);
    world = server ? server->FindWorld(map.Get()) : -1;
    // Only the five-argument shape can turn registered off; beside a character it stays true.
    if (word.Count() == 5) registered = lua_toboolean(state, 5) != 0;
    // Tested before the place lookup so that an unknown map and an unknown place get different log
    // texts.
    if (!WorldAt(server, world)) {
      word.Log("Lua CharacterSpawn: world %s not found", map.Get());
      word.Error("Lua CharacterSpawn error");
      return word.PushCharacter(nullptr);
    }
    if (!RpgPlaceLookup(WorldAt(server, world), place.Get(), &position)) {
      word.Log("Lua CharacterSpawn: place tag %s not found", place.Get());
      word.Error("Lua CharacterSpawn error");
      return word.PushCharacter(nullptr);
    }
  } else {
    rpgCharacter_c* near = word.Character(3);
    // The null test must come first, since the world index is read from the character.
    if (!near || !WorldAt(server, near->GetWorld())) {
      word.Log("Lua CharacterSpawn: bad npc id supplied");
      word.Error("Lua CharacterSpawn error");
      return word.PushCharacter(nullptr);
    }
    world = near->GetWorld();
    // The new character is put at exactly the same point, with no offset.
    position = near->GetPosition();
  }
  rpgCharacter_c* character = Spawn(word, world, record.Get(), quest.Get(), position, registered, true);
  if (!character) {
    word.Log("Lua CharacterSpawn: failed to create new character %s", record.Get());
    word.Error("Lua CharacterSpawn error");
  }
  return word.PushCharacter(character);
}

int Rpg_CharacterSpawnRandom(lua_State* state) {
  const RpgWord_c word(state);
  // Looser than the other spawn words: only the first three arguments are checked, and further
  // ones do not make the call fail.
  if (word.Count() < 3 || !word.IsAt(1, 's') || !word.IsAt(2, 's') || !word.IsAt(3, 's')) {
    word.Error("CharacterSpawnRandom error");
    return word.PushCharacter(nullptr);
  }
  const String32_c kind = word.Text<32>(1);
  const String32_c name = word.Text<32>(2);
  const String256_c place = word.Text<256>(3);
  // The flag counts only as the fourth of exactly four arguments. With five arguments, or a fourth
  // of another type, registered is true.
  const bool registered = word.Count() == 4 && word.IsAt(4, 'b') ? lua_toboolean(state, 4) != 0 : true;
  const int32_t characterClass = RpgStrToCharacterClass(kind.Get());
  ServerWorld_c* world = word.World();
  if (!world || characterClass == RPG_CLASS_UNKNOWN) {
    word.Log("CharacterSpawnRandom: world %s not found", place.Get());
    word.Error("CharacterSpawnRandom error");
    return word.PushCharacter(nullptr);
  }
  D3DXVECTOR4 position;
  if (!RpgPlaceLookup(world, place.Get(), &position)) {
    word.Log("CharacterSpawnRandom: place tag %s not found", place.Get());
    word.Error("CharacterSpawnRandom error");
    return word.PushCharacter(nullptr);
  }
  // One of the table's rows of the class, drawn from the server's named generator so that a replay
  // makes the same character.
  GrowArray_T<const RpgCharacterRecord_t*, 16> rows;
  // The rows are gathered in table order, so the same draw picks the same row only while the order
  // of the table is unchanged.
  for (int32_t i = 0; i < RpgCharacterRecordCount(); ++i)
    if (const RpgCharacterRecord_t* row = RpgCharacterRecordAt(i); row && row->m_iClass == characterClass) rows.Push(row);
  rpgCharacter_c* character = nullptr;
  // A class without rows skips the block, which avoids a modulo by zero and leaves the generator
  // untouched; the null character is then reported below.
  if (rows.Count() > 0) {
    // The remainder is always a valid index: with 3 rows a draw of 7 gives 7 % 3 = 1, the second
    // row.
    const RpgCharacterRecord_t* row =
        rows[static_cast<int>(g_ServerRandomNumberGenerator.Next() % static_cast<uint32_t>(rows.Count()))];
    // The record is the tech name of the drawn row, while the script's second text is passed on as
    // the quest name.
    character = Spawn(word, word.WorldIndex(), row->m_szTechName.Get(), name.Get(), position, registered, true);
  }
  if (!character) {
    word.Log("CharacterSpawnRandom: failed to create new character %s", kind.Get());
    word.Error("CharacterSpawnRandom error");
  }
  return word.PushCharacter(character);
}

int Rpg_CharacterSpawnAt(lua_State* state) {
  const RpgWord_c word(state);
  if (!word.Is("ssnnn") && !word.Is("ssnnnb")) {
    word.Error("CharacterSpawnAt: error");
    return word.PushCharacter(nullptr);
  }
  const int32_t world = word.WorldIndex();
  // The index goes to Spawn and the world is only tested: without one there is nothing to put the
  // coordinates in.
  if (!word.World()) {
    word.Log("CharacterSpawnAt: world context not set");
    word.Error("CharacterSpawnAt: error");
    return word.PushCharacter(nullptr);
  }
  const D3DXVECTOR4 position(word.Number(3), word.Number(4), word.Number(5), 1.0f);
  const String32_c record = word.Text<32>(1);
  const String32_c quest = word.Text<32>(2);
  const bool registered = word.Count() == 6 ? lua_toboolean(state, 6) != 0 : true;
  // The one spawn word that asks for no context guard.
  rpgCharacter_c* character = Spawn(word, world, record.Get(), quest.Get(), position, registered, false);
  if (!character) word.Error("CharacterSpawnAt: error");
  return word.PushCharacter(character);
}

// The new kind is the second argument and the name is optional. The answer is the character
// TransmutateServerCharacter returned, so a script must go on with that one and not with the id it
// passed in.
int Rpg_CharacterTransmutate(lua_State* state) {
  const RpgWord_c word(state);
  if (word.Count() < 2 || !word.IsAt(1, 'c') || !word.IsAt(2, 'v')) {
    word.Error("Lua CharacterTransmutate: args error");
    return word.PushCharacter(nullptr);
  }
  rpgCharacter_c* character = word.Character(1);
  if (!character) {
    word.Error("Lua CharacterTransmutate: no character");
    return word.PushCharacter(nullptr);
  }
  const String256_c record = word.Text<256>(2);
  // Chosen in order: the third argument, the key of the quest row if not empty, the tech name of
  // the character row, else empty. It is worked out before the change, while the old character's
  // rows can still be read. With four or more arguments the third is not used.
  String32_c name;
  if (word.Count() == 3 && word.IsAt(3, 's'))
    name = word.Text<32>(3);
  else if (character->m_pQuestRecord && character->m_pQuestRecord->m_szKey[0])
    name = character->m_pQuestRecord->m_szKey;
  else if (character->m_pCharacterRecord)
    name = character->m_pCharacterRecord->m_szTechName.Get();
  // The world is the one of the running script; only the position is read from the character.
  const int32_t world = word.WorldIndex();
  GameServer_c* server = word.Server();
  if (!server || world < 0) {
    word.Error("Lua CharacterTransmutate: no world context");
    return word.PushCharacter(nullptr);
  }
  rpgCharacter_c* fresh = nullptr;
  {
    // The inner block ends the guard right after the change, so the liveness question below is
    // asked without it. That is why fresh is declared outside.
    const RpgContextGuard_c keep(word.Scripts());
    fresh = TransmutateServerCharacter(server, world, record.Get(), character, character->GetPosition(), name.Get());
  }
  // Scripts run during the change may have ended the new character. It is then answered as null,
  // with no error text.
  if (!ScriptCharacterIsLive(SCRIPT_CHARACTERS_SERVER, fresh)) fresh = nullptr;
  return word.PushCharacter(fresh);
}
