// RpgItemWords.cpp -- the "Rpg" words on inventories, items and money, and the retired bottle
// words; and the item note that tells the player which items came or went.
#include <algorithm>
#include <cstring>

#include "net/GameNetScriptMessages.h"
#include "net/GameServer.h"
#include "objects/ServerWorld.h"
#include "rpg/QuestTables.h"
#include "rpg/rpgCharacter.h"
#include "rpg/rpgGroundItems.h"
#include "rpg/rpgItemTable.h"
#include "scripting/RpgWordFrame.h"
#include "scripting/RpgWords.h"

namespace {
// The highest item level a script may ask for; -1 asks for the character's own.
constexpr int32_t kRpgHighestItemLevel = 1000;

// Finds the named item for the two packed-item words and reports through packed whether its class
// stacks. packed is written on every call and is false when nothing was found, so a caller may
// test it without first testing the item.
rpgServerItem_c* FindPacked(const RpgWord_c& word, rpgCharacter_c* character, int index, bool* packed) {
  const String64_c name = word.Text<64>(index);
  rpgServerItem_c* item = character->FindByName(name.Get());
  *packed = item && ItemIsStackable(item->m_pClass);
  return item;
}

// Accepts null, which is why callers can pass a pointer that may have been cleared. Only party
// characters get item notes and automatic equipping.
bool IsPlayerCharacter(rpgCharacter_c* character) { return character && character->IsPartyCharacter(); }
}  // namespace

// Builds the note message from table indices, so no text is sent, and sends it to every client in
// the world context; m_iFirst tells them whose note it is. Returns quietly when the note name is
// unknown, the character is null, or there is no server or world.
void RpgItemNote(const RpgWord_c& word, int32_t count, rpgCharacter_c* character, const char* note,
                 const char* itemName) {
  const QuestNote_t* record = QuestNoteFind(note);
  if (!record || !character) return;
  NetMsgPlayerNoteAdd_t message = {};
  message.m_uId = NET_MSG_PLAYER_NOTEADD;
  message.m_iFirst = static_cast<int32_t>(character->GetNetworkId());
  message.m_iNote = record->m_iIndex;
  // Arguments are filled in only for a character with marks; without them the note goes out with
  // an argument count of 0.
  if (character->m_pMarks) {
    const rpgItemClass_t* item = ItemTableFind(itemName);
    // An item name that is not in the table cancels the whole note.
    if (!item) return;
    message.m_aiArguments[message.m_iArgumentCount++] = item->m_iRow;
    // The count is a second argument only when it differs from 1. For an item in row 12, a count
    // of 3 sends the arguments 12 and 3, while a count of 1 sends only 12.
    if (count != 1) message.m_aiArguments[message.m_iArgumentCount++] = count;
  }
  GameServer_c* server = word.Server();
  const int32_t world = word.WorldIndex();
  if (server && world >= 0) server->SendMessageToAll(&message, GAME_CLIENT_IN_GAME, world, -1);
}

// Failures are logged and answered with 0, which the script cannot tell from a character who has
// none of the item.
int Rpg_GetNumItems(lua_State* state) {
  const RpgWord_c word(state);
  if (!word.Is("cv")) {
    word.Error("Lua GetNumItems: args error");
    return word.PushNumber(0.0f);
  }
  rpgCharacter_c* character = word.Character(1);
  if (!character) {
    word.Error("Lua GetNumItems: no character");
    return word.PushNumber(0.0f);
  }
  const String64_c name = word.Text<64>(2);
  return word.PushNumber(static_cast<float>(character->CountItemsByName(name.Get())));
}

// Reads m_iCount of the one item that the lookup returns. An item the character lacks is a normal
// 0 without an error, whereas an item whose class does not stack is reported.
int Rpg_GetPackedItemCount(lua_State* state) {
  const RpgWord_c word(state);
  if (!word.Is("cv")) {
    word.Error("Lua GetPackedItemCount: args error");
    return word.PushNumber(0.0f);
  }
  rpgCharacter_c* character = word.Character(1);
  if (!character) {
    word.Error("Lua GetPackedItemCount: no character");
    return word.PushNumber(0.0f);
  }
  bool packed = false;
  rpgServerItem_c* item = FindPacked(word, character, 2, &packed);
  if (!item) return word.PushNumber(0.0f);
  if (!packed) {
    word.Error("Lua GetPackedItemCount: called for nonpacked item");
    return word.PushNumber(0.0f);
  }
  return word.PushNumber(static_cast<float>(item->m_iCount));
}

// Takes all of the requested count or nothing. With 5 in the pack, asking for 3 leaves 2 and
// answers true, asking for 5 empties and destroys the item, and asking for 6 answers false with
// the pack unchanged.
int Rpg_RemovePacked(lua_State* state) {
  const RpgWord_c word(state);
  if (!word.Is("cvn")) {
    word.Error("Lua GetPackedItemCount: args error");
    return word.Push(false);
  }
  rpgCharacter_c* character = word.Character(1);
  if (!character) {
    word.Error("Lua GetPackedItemCount: no character");
    return word.Push(false);
  }
  bool packed = false;
  rpgServerItem_c* item = FindPacked(word, character, 2, &packed);
  if (!item || !packed) {
    word.Error("Lua GetPackedItemCount: called for nonpacked item");
    return word.Push(false);
  }
  const int32_t count = word.Int(3);
  // A negative count would grow the pack.
  if (count < 0 || item->m_iCount < count) return word.Push(false);
  item->m_iCount -= count;
  // An emptied pack must leave the inventory, or an item with a count of 0 would still be found by
  // name. The item pointer is not used after this.
  if (item->m_iCount <= 0) character->DestroyItem(word.Server(), item);
  return word.Push(true);
}

// Works from the slots the item class can occupy: it fetches what is worn there and compares class
// names. An unknown name is simply false, without an error.
int Rpg_IsItemEquiped(lua_State* state) {
  const RpgWord_c word(state);
  if (!word.Is("cv")) {
    word.Error("Lua IsItemEquiped: args error");
    return word.Push(false);
  }
  rpgCharacter_c* character = word.Character(1);
  if (!character) {
    word.Error("Lua IsItemEquiped: no character");
    return word.Push(false);
  }
  const String64_c name = word.Text<64>(2);
  const rpgItemClass_t* record = ItemTableFind(name.Get());
  if (!record) return word.Push(false);
  const uint32_t bits = ItemEquipSlots(record);
  // A class with no equip slots gives 0 bits and can never count as worn, so the search is
  // skipped.
  const rpgServerItem_c* worn = bits ? character->FindItemWithEquipBit(bits) : nullptr;
  // The slot may be filled by a different item that shares it, so the name must match too. strcmp
  // makes the match case-sensitive.
  return word.Push(worn && worn->m_pClass && std::strcmp(worn->m_pClass->m_szName.Get(), name.Get()) == 0);
}

// Accepts trailing arguments loosely: only the first two are checked here, and the optional third
// or fourth is used when its type fits. The answer is the number that RemoveItemsByName reports.
int Rpg_DeleteItems(lua_State* state) {
  const RpgWord_c word(state);
  if (word.Count() < 2 || !word.IsAt(1, 'c') || !word.IsAt(2, 'v')) {
    word.Error("Lua DeleteItems: args error");
    return word.PushNumber(0.0f);
  }
  rpgCharacter_c* character = word.Character(1);
  if (!character) {
    word.Error("Lua DeleteItems: no character");
    return word.PushNumber(0.0f);
  }
  // Without a numeric third argument the count is 0, which is passed on to RemoveItemsByName.
  const int32_t count = word.Count() == 3 && word.IsAt(3, 'n') ? word.Int(3) : 0;
  const bool notify = word.Count() == 4 && word.IsAt(4, 'b') ? lua_toboolean(state, 4) != 0 : true;
  const String64_c name = word.Text<64>(2);
  // A negative count never reaches the inventory; it removes nothing and the word answers 0.
  const int32_t removed = count < 0 ? 0 : character->RemoveItemsByName(word.Server(), name.Get(), count);
  // A count of 2 or more uses the plural note and carries the number; a count of 1 uses the
  // singular one. With a count of 0 no note is sent.
  if (IsPlayerCharacter(character)) {
    if (count >= 2)
      RpgItemNote(word, count, character, "items_beenlost", name.Get());
    else if (count == 1 && notify)
      RpgItemNote(word, 1, character, "item_beenlost", name.Get());
  }
  return word.PushNumber(static_cast<float>(removed));
}

// Answers true on every path, including the error paths, so a script cannot use the result to
// detect a failure.
int Rpg_DeleteAllItems(lua_State* state) {
  const RpgWord_c word(state);
  if (!word.Is("c")) {
    word.Error("Lua DeleteAllItems: args error");
    return word.Push(true);
  }
  rpgCharacter_c* character = word.Character(1);
  if (!character) {
    word.Error("Lua DeleteAllItems: no character");
    return word.Push(true);
  }
  // Slot 0 is read afresh on each pass, so the loop depends on DestroyItem moving the next item
  // into it. The break matters: an item that could not be destroyed would stay in slot 0 and the
  // loop would never end.
  while (rpgServerItem_c* item = character->m_apInventory[0])
    if (!character->DestroyItem(word.Server(), item)) break;
  return word.Push(true);
}

namespace {
// Shared body of the two give words, which differ only in the byName flag handed to AddItem. Once
// the arguments and the character are accepted the answer is true, even if nothing was added.
int GiveItems(lua_State* state, bool byName) {
  const RpgWord_c word(state);
  if (word.Count() < 2 || word.Count() > 4 || !word.IsAt(1, 'c') || !word.IsAt(2, 'v')) {
    word.Error("Lua GiveItem: args error");
    return word.Push(false);
  }
  rpgCharacter_c* character = word.Character(1);
  if (!character) {
    word.Error("Lua GiveItem: no character");
    return word.Push(false);
  }
  const String256_c names = word.Text<256>(2);
  int32_t level = -1;
  // The level is read only when there are exactly three arguments. The notify flag below belongs
  // to the four-argument form, and notes are on by default.
  if (word.Count() == 3 && word.IsAt(3, 'n')) {
    level = word.Int(3);
    // An out-of-range level falls back to the character's own instead of failing: 1000 is kept,
    // while 1001 and -2 both become -1.
    if (level < -1 || level > kRpgHighestItemLevel) level = -1;
  }
  const bool notify = word.Count() == 4 && word.IsAt(4, 'b') ? lua_toboolean(state, 4) != 0 : true;
  GameServer_c* server = word.Server();
  if (!server) return word.Push(true);
  const int32_t added = character->AddItem(server, level, names.Get(), false, false, byName);
  if (IsPlayerCharacter(character)) {
    const int32_t end = character->GetCount();
    // Treats the last added slots as the new items, so it relies on AddItem appending at the end.
    // With 7 items of which 2 are new, it visits slots 5 and 6. The max keeps the start from going
    // below slot 0.
    for (int32_t slot = std::max(0, end - added); slot < end; ++slot) {
      rpgServerItem_c* item = character->m_apInventory[slot];
      if (!item) continue;
      character->EquipInventoryItem(item, true);
      // Each new item gets its own singular note under its class name, because the names text
      // given by the script need not be the name of a single item.
      if (notify && item->m_pClass) RpgItemNote(word, 1, character, "item_beengiven", item->m_pClass->m_szName.Get());
    }
  }
  return word.Push(true);
}
}  // namespace

int Rpg_GiveItem(lua_State* state) { return GiveItems(state, false); }
int Rpg_GiveItemByName(lua_State* state) { return GiveItems(state, true); }

// Gathers the name of every class in the item table and has them scattered over the current map.
// It needs a loaded table and a world context but no character.
int Rpg_DropAllItems(lua_State* state) {
  const RpgWord_c word(state);
  if (word.Count() != 0) {
    word.Error("Lua DropAllItems: args error");
    return word.Push(false);
  }
  const int32_t count = rpgItemClassCount();
  if (count <= 0) {
    word.Error("Lua DropAllItems: no table");
    return word.Push(false);
  }
  ServerWorld_c* world = word.World();
  if (!world) {
    word.Error("Lua DropAllItems: no world context");
    return word.Push(false);
  }
  GrowArray_T<String256_c, 16> names;
  // A row may have no class, so each one is tested before its name is taken.
  for (int32_t record = 0; record < count; ++record)
    if (const rpgItemClass_t* item = rpgItemClassAt(record)) names.Push(String256_c(String64_c(item->m_szName.Get()).Get()));
  ScatterItemsOverMap(world, names);
  return word.Push(false);
}

// Moves items between two characters and then tells the player's side about it. The optional
// fourth argument is the count, 0 when left out.
int Rpg_TransferItem(lua_State* state) {
  const RpgWord_c word(state);
  if ((word.Count() != 3 && word.Count() != 4) || !word.IsAt(1, 'c') || !word.IsAt(2, 'c') ||
      !word.IsAt(3, 'v') || (word.Count() == 4 && !word.IsAt(4, 'n'))) {
    word.Error("Lua TransferItem: args error");
    return word.Push(false);
  }
  rpgCharacter_c* giver = word.Character(1);
  rpgCharacter_c* receiver = word.Character(2);
  if (!giver || !receiver) {
    word.Error("Lua TransferItem: no character");
    return word.Push(false);
  }
  const String256_c name = word.Text<256>(3);
  const int32_t count = word.Count() == 4 ? word.Int(4) : 0;
  {
    // The inner block ends the guard's life as soon as the move is over, before the characters are
    // checked and the notes are sent.
    const RpgContextGuard_c keep(word.Scripts());
    // A negative count moves none.
    if (count >= 0) giver->GiveItemsByName(word.Server(), receiver, name.Get(), count);
  }
  // The move may have run events: the characters are asked for again.
  if (!ScriptCharacterIsLive(SCRIPT_CHARACTERS_SERVER, giver)) giver = nullptr;
  // A character that no longer exists becomes null here. IsPlayerCharacter answers false for null,
  // so no note is built from a dangling pointer.
  if (!ScriptCharacterIsLive(SCRIPT_CHARACTERS_SERVER, receiver)) receiver = nullptr;
  // Counts of 0 and 1 both use the singular notes with a count of 1; a count of 5 uses the plural
  // ones and passes 5.
  const bool many = count >= 2;
  if (IsPlayerCharacter(giver))
    RpgItemNote(word, many ? count : 1, giver, many ? "items_gaveto" : "item_gaveto", name.Get());
  if (IsPlayerCharacter(receiver))
    RpgItemNote(word, many ? count : 1, receiver, many ? "items_beengiven" : "item_beengiven", name.Get());
  return word.Push(true);
}

int Rpg_DropItem(lua_State* state) {
  const RpgWord_c word(state);
  if ((word.Count() != 2 && word.Count() != 3) || !word.IsAt(1, 'c') || !word.IsAt(2, 'v') ||
      (word.Count() == 3 && !word.IsAt(3, 'n'))) {
    word.Error("Lua DropItem: args error");
    return word.Push(false);
  }
  rpgCharacter_c* character = word.Character(1);
  if (!character) {
    word.Error("Lua DropItem: no character");
    return word.Push(false);
  }
  const String256_c name = word.Text<256>(2);
  const int32_t count = word.Count() == 3 ? word.Int(3) : 0;
  // A negative count drops nothing, yet the word still answers true.
  if (count >= 0) character->DropItemsByName(word.Server(), name.Get(), count);
  return word.Push(true);
}

// Reads the purse of the character passed in, unlike GiveMoney and TakeMoney, which work on the
// player's character whoever is passed.
int Rpg_GetMoney(lua_State* state) {
  const RpgWord_c word(state);
  if (!word.Is("c")) {
    word.Error("Lua GetMoney: args error");
    return word.PushNumber(0.0f);
  }
  rpgCharacter_c* character = word.Character(1);
  if (!character) {
    word.Error("Lua GetMoney: no character");
    return word.PushNumber(0.0f);
  }
  const rpgCharacterInfo_c* purse = character->FindPurse();
  if (!purse) {
    word.Error("Lua GetMoney: no character party member");
    return word.PushNumber(0.0f);
  }
  return word.PushNumber(static_cast<float>(purse->GetMoney()));
}

int Rpg_GiveMoney(lua_State* state) {
  const RpgWord_c word(state);
  if (!word.Is("cn")) {
    word.Error("Lua GiveMoney: args error");
    return word.Push(false);
  }
  // Whoever is passed, the money is the player's.
  rpgCharacter_c* player = word.PlayerCharacter();
  if (!player) {
    word.Error("Lua GiveMoney: no character");
    return word.Push(false);
  }
  // The purse is checked first so that a character outside the party gives an error instead of a
  // silent success.
  if (!player->FindPurse()) {
    word.Error("Lua GiveMoney: no character party member");
    return word.Push(false);
  }
  const int32_t amount = word.Int(2);
  // INT32_MIN has no positive counterpart in 32 bits, so negating it would overflow. It is left
  // out, and other negative amounts are passed on.
  if (amount != INT32_MIN) player->AddMoney(amount);
  return word.Push(true);
}

int Rpg_TakeMoney(lua_State* state) {
  const RpgWord_c word(state);
  if (!word.Is("cn")) {
    word.Error("Lua TakeMoney: args error");
    return word.Push(false);
  }
  rpgCharacter_c* player = word.PlayerCharacter();
  if (!player) {
    word.Error("Lua TakeMoney: no character");
    return word.Push(false);
  }
  if (!player->FindPurse()) {
    word.Error("Lua TakeMoney: no character in party");
    return word.Push(false);
  }
  // PayMoney itself decides whether the amount can be paid; a refusal becomes an error and false.
  if (!player->PayMoney(word.Int(2))) {
    word.Error("Lua TakeMoney: not enough money");
    return word.Push(false);
  }
  return word.Push(true);
}

// The price comes from the item table, so no character is needed and nobody has to own the item.
int Rpg_GetBasePrice(lua_State* state) {
  const RpgWord_c word(state);
  if (!word.Is("v")) {
    word.Error("Lua GetBasePrice: args error");
    return word.PushNumber(0.0f);
  }
  const String64_c name = word.Text<64>(1);
  const rpgItemClass_t* item = ItemTableFind(name.Get());
  if (!item) {
    word.Error("Lua GetBasePrice: no item");
    return word.PushNumber(0.0f);
  }
  return word.PushNumber(static_cast<float>(item->m_iPrice));
}

// Defines a word that only logs an error and returns a fixed value without looking at its
// arguments. The local is called frame because word is a macro parameter and would be replaced
// inside the body; result is expanded there too, so each use must write frame.Push or
// frame.PushNumber.
#define RPG_RETIRED(function, word, result)                             \
  int function(lua_State* state) {                                      \
    const RpgWord_c frame(state);                                       \
    frame.Error("Lua " word ": is not valid script function any more"); \
    return result;                                                      \
  }
// The Get words keep answering a number and the others a boolean, so an old script still receives
// a value of the type it expects.
RPG_RETIRED(Rpg_GiveLifeBottle, "GiveLifeBottle", frame.Push(false))
RPG_RETIRED(Rpg_GiveChiBottle, "GiveChiBottle", frame.Push(false))
RPG_RETIRED(Rpg_GetLifeBottle, "GetLifeBottle", frame.PushNumber(0.0f))
RPG_RETIRED(Rpg_GetChiBottle, "GetChiBottle", frame.PushNumber(0.0f))
RPG_RETIRED(Rpg_TakeLifeBottle, "TakeLifeBottle", frame.Push(false))
RPG_RETIRED(Rpg_TakeChiBottle, "TakeChiBottle", frame.Push(false))
#undef RPG_RETIRED
