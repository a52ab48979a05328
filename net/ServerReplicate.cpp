// ServerReplicate.cpp -- the game server's character, behaviour and item replicates.
#include "net/ServerReplicate.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {
// Writes and applies the game server's records, each an object id followed by labelled chunks. On
// the way out an entry's WriteEntry frames the record and the object fills its own chunk; on the
// way in Apply reads records until the data ends, finds each id in the world and hands the chunk
// to that character. Behaviour bodies are not interpreted here: they are stored with the character
// as raw bytes and later written out unchanged. Writer and reader must keep the same chunk order.
constexpr int32_t kChannel = NET_LOG_REPLICATE_SERVER;

// Opens and closes a chunk without reading its body. The label is still checked, so a record with
// its chunks out of order fails here.
bool SkipChunk(GameReplicate_c* replicate, const char* label) {
  if (!replicate->BeginChunk(label)) return false;
  replicate->EndChunk();
  return true;
}
}  // namespace

ServerReplicateChar_c::ServerReplicateChar_c(bool full)
    : ServerReplicateChar_c(kReplicateTagCharacters, full) {}

// Lets the behaviour replicate share this class's list and log channel under its own packet tag.
ServerReplicateChar_c::ServerReplicateChar_c(uint8_t packetTag, bool full)
    : GameReplicateList_T(kChannel, packetTag, full) {}

ServerReplicateChar_c::ServerReplicateChar_c(const void* data, int32_t size)
    : ServerReplicateChar_c(kReplicateTagCharacters, data, size) {}

ServerReplicateChar_c::ServerReplicateChar_c(uint8_t packetTag, const void* data, int32_t size)
    : GameReplicateList_T(kChannel, packetTag, data, size) {}

bool ServerReplicateChar_c::Write(ReplicateServerCharacter_i* character) {
  uint32_t id = character->GetNetworkId();
  NetLogPrintf(kChannel, 3, "Creating replicate for character '%s', object id=%i",
               character->GetReplicateLogName(), static_cast<int32_t>(id));
  // Has to come before the "server" chunk, since it recomputes the values that chunk is written
  // from.
  character->PrepareReplicate();
  // The empty "client" chunk gives the record the same layout as a client's, so a reader always
  // meets two chunks after the id.
  if (!Transfer(&id, sizeof(id)) || !BeginChunk("client")) return false;
  EndChunk();
  if (!BeginChunk("server") || !character->ReplicateRpgInfo(this)) return false;
  EndChunk();
  return !HasError();
}

// Applies record by record with no rollback: when a later record fails, the characters before it
// keep their new state and the result is false.
bool ServerReplicateChar_c::Apply(GameReplicate_c* replicate, ReplicateServerWorld_i* world) {
  // No record count is stored; the cursor reaching the size is what ends the list.
  while (replicate->GetCursor() < static_cast<int32_t>(replicate->GetSize())) {
    uint32_t id;
    if (!replicate->Transfer(&id, sizeof(id))) {
      NetLogPrintf(kChannel, 0, "ZARVE: failed id serialization");
      return false;
    }
    const int32_t shownId = static_cast<int32_t>(id);
    ReplicateServerCharacter_i* character = world->FindCharacter(id);
    if (character) {
      NetLogPrintf(kChannel, 3, "\tApplying replicate for character '%s', object id=%i",
                   character->GetReplicateName(), shownId);
      // The client's own state is passed over: the server takes only the role-playing chunk from
      // it.
      if (!SkipChunk(replicate, "client")) {
        NetLogPrintf(kChannel, 0, "ZARVE: failed 'client' chunk, id: %d", shownId);
        return false;
      }
      if (!replicate->BeginChunk("server")) {
        NetLogPrintf(kChannel, 0, "ZARVE: failed 'server' chunk, id: %d", shownId);
        return false;
      }
      if (!character->ReplicateRpgInfo(replicate)) {
        NetLogPrintf(kChannel, 0, "ZARVE: can't replicate rpg info for character '%s', object id=%i",
                     character->GetReplicateName(), shownId);
        return false;
      }
      replicate->EndChunk();
      // A read error inside the chunk must stop here, before the world places the character from
      // incomplete state.
      if (replicate->HasError()) return false;
      world->UpdatePlacement(character);
    } else {
      NetLogPrintf(kChannel, 2, "\tCan't find character Id=%i", shownId);
      // An unknown id is no error, but both its chunks must be passed so that the next read starts
      // at the following record's id.
      if (!SkipChunk(replicate, "client") || !SkipChunk(replicate, "server")) return false;
    }
    if (replicate->HasError()) return false;
  }
  return true;
}

ServerReplicateCharBehaviors_c::ServerReplicateCharBehaviors_c()
    : ServerReplicateChar_c(kReplicateTagBehaviors, false) {}

ServerReplicateCharBehaviors_c::ServerReplicateCharBehaviors_c(const void* data, int32_t size)
    : ServerReplicateChar_c(kReplicateTagBehaviors, data, size) {}

bool ServerReplicateCharBehaviors_c::Write(ReplicateServerCharacter_i* character) {
  uint32_t id = character->GetNetworkId();
  NetLogPrintf(kChannel, 3, "Creating replicate behaviors for character '%s', object id=%i",
               character->GetReplicateLogName(), static_cast<int32_t>(id));
  ReplicateBehaviorStore_t* store = character->GetBehaviorStore();
  if (!Transfer(&id, sizeof(id)) || !BeginChunk("clientcharacter")) return false;
  // A character with nothing stored still gets its record, with an empty chunk.
  if (store->Count() > 0 && !Transfer(store->Data(), static_cast<uint32_t>(store->Count()))) return false;
  EndChunk();
  return !HasError();
}

// Being static, this hides the base Apply rather than overriding it: the caller must name the
// class that fits the replicate's records.
bool ServerReplicateCharBehaviors_c::Apply(GameReplicate_c* replicate, ReplicateServerWorld_i* world) {
  while (replicate->GetCursor() < static_cast<int32_t>(replicate->GetSize())) {
    uint32_t id;
    if (!replicate->Transfer(&id, sizeof(id)) || !replicate->BeginChunk("clientcharacter")) return false;
    if (ReplicateServerCharacter_i* character = world->FindCharacter(id)) {
      // The body lies inside the received bytes: BeginChunk checked its length against them.
      ReplicateBehaviorStore_t* store = character->GetBehaviorStore();
      const int32_t body = replicate->GetChunkBodySize();
      // The stored state is replaced, not appended to: a body of 0 bytes leaves the store empty.
      store->Resize(body);
      if (body > 0 && !replicate->Transfer(store->Data(), static_cast<uint32_t>(body))) return false;
    } else {
      NetLogPrintf(kChannel, 2, "\tCan't find character Id=%i", static_cast<int32_t>(id));
    }
    // Also passes the unread body when the character was not found.
    replicate->EndChunk();
    if (replicate->HasError()) return false;
  }
  return true;
}

ServerReplicateItem_c::ServerReplicateItem_c() : GameReplicateList_T(kChannel, kReplicateTagItems, true) {}

void ServerReplicateItem_c::AddItem(ReplicateItem_i* item) {
  // The priority is the same 0 for each item, so none is preferred over another.
  if (item->WasItemChanged()) AppendEntry(item, 0);
}

bool ServerReplicateItem_c::WriteEntry(ReplicateItem_i* item) {
  uint32_t id = item->GetNetworkId();
  NetLogPrintf(kChannel, 3, "Creating replicate for item '%s', object id=%i", item->GetReplicateName(),
               static_cast<int32_t>(id));
  if (!Transfer(&id, sizeof(id)) || !BeginChunk("item") || !item->ReplicateItemInfo(this)) return false;
  EndChunk();
  return !HasError();
}

namespace {
// A character that waited past the largest priority still goes after the party, which is always
// first.
int32_t PriorityOf(ReplicateServerCharacter_i* character) {
  // A character whose priority is 2147483647 is lowered to 2147483646, which keeps the top value
  // for party members alone.
  return character->IsPartyCharacter() ? INT_MAX : std::min(character->GetReplicatePriority(), INT_MAX - 1);
}
}  // namespace

void ReplicateAddEntry(ServerReplicateChar_c* replicate, ReplicateServerCharacter_i* character) {
  replicate->AddEntry(character, PriorityOf(character));
}

void ReplicateAppendEntry(ServerReplicateChar_c* replicate, ReplicateServerCharacter_i* character) {
  replicate->AppendEntry(character, PriorityOf(character));
}
