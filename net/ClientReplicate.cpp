// ClientReplicate.cpp -- the client's character, behaviour and item replicates.
#include "net/ClientReplicate.h"

#include <climits>

#include "scene/PartyActive.h"

namespace {
// Writes and reads the records that replicate characters, their behaviours and items. A writer
// puts down an object's id and then lets the object fill named chunks; the Apply functions walk a
// received body, find each id through the registered g_pClientObjects and let the object read its
// chunks back. Chunks must be opened in the order they were written, for unknown ids too, or the
// next id would be read from the wrong place. The objects are not owned here.
ReplicateClientObjects_i* g_pClientObjects = nullptr;

constexpr int32_t kChannel = NET_LOG_REPLICATE_CLIENT;

// With no objects registered every id counts as not found, so the character readers skip their
// records instead of failing.
ReplicateCharacter_i* FindCharacter(uint32_t id) {
  return g_pClientObjects ? g_pClientObjects->FindCharacter(id) : nullptr;
}

// A chunk opened and closed unread; false when it does not open.
bool SkipChunk(GameReplicate_c* replicate, const char* label) {
  if (!replicate->BeginChunk(label)) return false;
  replicate->EndChunk();
  return true;
}
}  // namespace

void ReplicateSetClientObjects(ReplicateClientObjects_i* objects) { g_pClientObjects = objects; }
ReplicateClientObjects_i* ReplicateGetClientObjects() { return g_pClientObjects; }

ClientReplicateChar_c::ClientReplicateChar_c(bool full)
    : ClientReplicateChar_c(kReplicateTagCharacters, full) {}

// Lets the behaviour replicate reuse the list and its writing under a packet tag of its own.
ClientReplicateChar_c::ClientReplicateChar_c(uint8_t packetTag, bool full)
    : GameReplicateList_T(kChannel, packetTag, full) {}

ClientReplicateChar_c::ClientReplicateChar_c(const void* data, int32_t size)
    : GameReplicateList_T(kChannel, kReplicateTagCharacters, data, size) {}

bool ClientReplicateChar_c::AddCharacter(ReplicateCharacter_i* character) {
  uint32_t id = character->GetNetworkId();
  NetLogPrintf(kChannel, 3, "Creating replicate for character '%s', object id=%i",
               character->GetReplicateName(), static_cast<int32_t>(id));
  // The id goes in ahead of the chunks, so a reader can look the character up before it opens any
  // of them.
  if (!Transfer(&id, sizeof(id)) || !BeginChunk("client")) return false;
  // A failure returns with the chunk still open and the record incomplete.
  if (!character->ReplicateState(this)) return false;
  EndChunk();
  if (!BeginChunk("server") || !character->ReplicateRpgInfo(this)) return false;
  EndChunk();
  return !HasError();
}

bool ClientReplicateChar_c::Apply(GameReplicate_c* replicate) {
  // The body carries no record count: records are read until the cursor reaches the size, and an
  // empty body succeeds at once.
  while (replicate->GetCursor() < static_cast<int32_t>(replicate->GetSize())) {
    uint32_t id;
    if (!replicate->Transfer(&id, sizeof(id))) {
      NetLogPrintf(kChannel, 0, "ZARVE: failed id serialization");
      return false;
    }
    // The log shows ids as signed numbers, so 0xFFFFFFFF appears as -1.
    const int32_t shownId = static_cast<int32_t>(id);
    ReplicateCharacter_i* character = FindCharacter(id);
    if (character) {
      NetLogPrintf(kChannel, 3, "\tApplying replicate for character '%s', object id=%i",
                   character->GetReplicateName(), shownId);
      if (!replicate->BeginChunk("client")) {
        NetLogPrintf(kChannel, 0, "ZARVE: failed 'client' chunk, id: %d", shownId);
        return false;
      }
      // An empty "client" chunk leaves the character's own state as it is; the "server" chunk
      // below has no such test and is always read.
      if (!replicate->IsChunkEmpty() && !character->ReplicateState(replicate)) {
        NetLogPrintf(kChannel, 0, "ZARVE: Can't replicate character in 'client' chunk, id: %d", shownId);
        return false;
      }
      replicate->EndChunk();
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
    } else {
      NetLogPrintf(kChannel, 2, "\tCan't find character Id=%i", shownId);
      // Both chunks have to be passed over, in the written order, to bring the cursor to the next
      // record's id.
      if (!SkipChunk(replicate, "client") || !SkipChunk(replicate, "server")) return false;
    }
    // Catches an error that the replicate recorded without any call above returning false, before
    // another id is read.
    if (replicate->HasError()) return false;
  }
  return true;
}

// Behaviour replicates are always partial ones.
ClientReplicateCharBehaviors_c::ClientReplicateCharBehaviors_c()
    : ClientReplicateChar_c(kReplicateTagBehaviors, false) {}

// The inherited WriteEntry calls AddCharacter virtually, so the list's writing reaches this
// version and puts one chunk after the id instead of two.
bool ClientReplicateCharBehaviors_c::AddCharacter(ReplicateCharacter_i* character) {
  uint32_t id = character->GetNetworkId();
  NetLogPrintf(kChannel, 3, "Creating behavior replicate for character '%s', object id=%i",
               character->GetReplicateName(), static_cast<int32_t>(id));
  if (!Transfer(&id, sizeof(id)) || !BeginChunk("clientcharacter") || !character->ReplicateBrains(this))
    return false;
  EndChunk();
  return !HasError();
}

// Being static, this is chosen by the class named in the call, not by the replicate passed in; a
// behaviour body needs this version, since the base one expects the "client" and "server" chunks.
bool ClientReplicateCharBehaviors_c::Apply(GameReplicate_c* replicate) {
  while (replicate->GetCursor() < static_cast<int32_t>(replicate->GetSize())) {
    uint32_t id;
    if (!replicate->Transfer(&id, sizeof(id))) return false;
    ReplicateCharacter_i* character = FindCharacter(id);
    if (character) {
      NetLogPrintf(kChannel, 3, "\tApplying behavior replicate for character '%s', object id=%i",
                   character->GetReplicateName(), static_cast<int32_t>(id));
      if (!replicate->BeginChunk("clientcharacter")) return false;
      if (!replicate->IsChunkEmpty() && !character->ReplicateBrains(replicate)) return false;
      replicate->EndChunk();
    } else {
      NetLogPrintf(kChannel, 2, "\tCan't find character id=%i to apply behaviors", static_cast<int32_t>(id));
      if (!SkipChunk(replicate, "clientcharacter")) return false;
    }
    if (replicate->HasError()) return false;
  }
  return true;
}

ClientReplicateItem_c::ClientReplicateItem_c(const void* data, int32_t size)
    : GameReplicate_c(kChannel, 0, data, size) {}

bool ClientReplicateItem_c::Apply(GameReplicate_c* replicate) {
  while (replicate->GetCursor() < static_cast<int32_t>(replicate->GetSize())) {
    uint32_t id;
    // The chunk is opened before the lookup, so an unknown item only has to fall through to the
    // EndChunk that found items share.
    if (!replicate->Transfer(&id, sizeof(id)) || !replicate->BeginChunk("item")) return false;
    ReplicateItem_i* item = g_pClientObjects ? g_pClientObjects->FindItem(id) : nullptr;
    if (item) {
      NetLogPrintf(kChannel, 3, "\tApplying replicate for item '%s', object id=%i", item->GetReplicateName(),
                   static_cast<int32_t>(id));
      if (!item->ReplicateItemInfo(replicate)) return false;
    } else {
      NetLogPrintf(kChannel, 2, "\tCan't find item object Id=%i", static_cast<int32_t>(id));
    }
    replicate->EndChunk();
    if (replicate->HasError()) return false;
  }
  return true;
}

void ReplicateAddEntry(ClientReplicateChar_c* replicate, ReplicateCharacter_i* character) {
  // The first test keeps a null active character from matching a character whose replicate object
  // is null too.
  const bool controlled = PartyGetActive() && PartyGetActive() == character->GetReplicateObject();
  replicate->AddEntry(character, controlled ? INT_MAX : character->GetReplicatePriority());
}
