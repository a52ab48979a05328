// ServerCharacterHandlers.cpp -- the game server's handlers of the clients' requests about
// characters: creating map and game characters while a map is generated or played, removing,
// dissolving and expiring them, alignment, transparency, party, selection, stats, experience and
// scary points.
//
// A client acts only for the characters it owns: every request on a character checks that the
// sender simulates it, and numbers that are not finite are refused before they reach a character.
#include <cfloat>
#include <cmath>

#include "core/Report.h"
#include "net/GameNetCharacterMessages.h"
#include "net/NetLog.h"
#include "net/ServerReplicate.h"
#include "net/handlers/ServerHandler.h"
#include "net/handlers/ServerMessageHandlers.h"
#include "objects/ServerWorld.h"
#include "rpg/ServerCharacterGenerator.h"
#include "rpg/rpgCharacter.h"
#include "rpg/rpgCharacterSpawn.h"
#include "rpg/rpgCharacterTable.h"

namespace {
// A full replicate of the character, then the record, to every client of its world.
void ReplicateToWorld(GameServer_c* server, rpgCharacter_c* character, const void* record) {
  ServerReplicateChar_c replicate(true);
  replicate.AppendEntry(character, 0);
  replicate.Build();
  // The replicate goes out before the record, so the character's new values are sent ahead of the
  // message that tells of the change. Both calls pass -1 where the relays below pass
  // GAME_CLIENT_IN_GAME, so that state doesn't narrow the receivers.
  server->SendReplicateToAll(&replicate, -1, character->GetWorld(), -1);
  server->SendMessageToAll(record, -1, character->GetWorld(), -1);
}

// The handlers that check the sender (in game), the character and its owner, then act.
template <typename Record_t>
class OwnedCharacterHandler_c : public ServerHandler_c<Record_t> {
 public:
  OwnedCharacterHandler_c(int32_t id, const char* notOwned)
      : ServerHandler_c<Record_t>(id), m_pNotOwned(notOwned) {}

 protected:
  // Checks in a fixed order: the sender is in game, the character exists, the sender owns it. The
  // first check that fails is logged and drops the request, so nothing has changed by then. A
  // derived handler supplies only Act and its own refusal text.
  void Run(Record_t& r, int32_t slot, GameServer_c* server) override {
    if (!this->SenderHas(server, slot, GAME_CLIENT_IN_GAME)) {
      NetLogHandlerPrintf(this, "client %i (%s) isn't in game", slot, server->GetClientName(slot).Get());
      return;
    }
    rpgCharacter_c* character = FindServerCharacter(server, r.m_iCharacter);
    if (!character) {
      NetLogHandlerPrintf(this, "no such character");
      return;
    }
    if (character->GetOwner() != slot) {
      NetLogHandlerPrintf(this, "%s", m_pNotOwned);
      return;
    }
    // Run doesn't touch the character after this call. Keep it that way, because the removal
    // handler's Act deletes the character.
    Act(r, character, server);
  }
  // Called with a character that exists and belongs to the sender. The other fields of the record
  // are still as the client sent them, so an Act that depends on their range or on finite numbers
  // must check them itself.
  virtual void Act(Record_t& r, rpgCharacter_c* character, GameServer_c* server) = 0;

 private:
  // Only the pointer is kept, so the text must live as long as the handler; the derived classes
  // pass string literals.
  const char* m_pNotOwned;
};

class ServerMessage_NET_MSG_CHARACTER_ALIGNMENT_c : public OwnedCharacterHandler_c<NetMsgCharacterValue_t> {
 public:
  ServerMessage_NET_MSG_CHARACTER_ALIGNMENT_c()
      : OwnedCharacterHandler_c(NET_MSG_CHARACTER_ALIGNMENT,
                                "client wants to change alignment of not owned character") {}
  // m_iValue is the alignment here. The same record type carries an amount of experience and a
  // stat strategy in handlers further down, so its meaning depends on the message id alone.
  void Act(NetMsgCharacterValue_t& r, rpgCharacter_c* character, GameServer_c*) override {
    character->SetAlignment(r.m_iValue);
  }
};

class ServerMessage_NET_MSG_CHARACTER_REMOVE_c : public OwnedCharacterHandler_c<NetMsgCharacter_t> {
 public:
  ServerMessage_NET_MSG_CHARACTER_REMOVE_c()
      : OwnedCharacterHandler_c(NET_MSG_CHARACTER_REMOVE, "client wants to remove not owned character") {}
  void Act(NetMsgCharacter_t&, rpgCharacter_c* character, GameServer_c* server) override {
    character->Delete(server);
  }
};

// Differs from the removal only in calling TimeOut instead of Delete. The refusal text is the same
// for both, so it doesn't tell by itself which request was turned down.
class ServerMessage_NET_MSG_CHARACTER_TIMEOUT_c : public OwnedCharacterHandler_c<NetMsgCharacter_t> {
 public:
  ServerMessage_NET_MSG_CHARACTER_TIMEOUT_c()
      : OwnedCharacterHandler_c(NET_MSG_CHARACTER_TIMEOUT, "client wants to remove not owned character") {}
  void Act(NetMsgCharacter_t&, rpgCharacter_c* character, GameServer_c* server) override {
    character->TimeOut(server);
  }
};

class ServerMessage_NET_MSG_CHARACTER_SETTRANSPARENCY_c
    : public OwnedCharacterHandler_c<NetMsgCharacterTransparency_t> {
 public:
  ServerMessage_NET_MSG_CHARACTER_SETTRANSPARENCY_c()
      : OwnedCharacterHandler_c(NET_MSG_CHARACTER_SETTRANSPARENCY,
                                "client wants to change transparency of not owned character") {}
  void Act(NetMsgCharacterTransparency_t& r, rpgCharacter_c* character, GameServer_c* server) override {
    // A NaN or an infinity in either number refuses the whole request, because the record is
    // passed on to other clients exactly as it came.
    if (!std::isfinite(r.m_fOpacity) || !std::isfinite(r.m_fTime)) {
      NetLogHandlerPrintf(this, "transparency %f over %f seconds refused", r.m_fOpacity, r.m_fTime);
      return;
    }
    // The record is relayed as it is; this handler stores neither the opacity nor the time in the
    // server's character.
    server->SendMessageToAll(&r, GAME_CLIENT_IN_GAME, character->GetWorld(), -1);
  }
};

class ServerMessage_NET_MSG_DISSOLVE_c : public OwnedCharacterHandler_c<NetMsgCharacter_t> {
 public:
  ServerMessage_NET_MSG_DISSOLVE_c()
      : OwnedCharacterHandler_c(NET_MSG_DISSOLVE, "client wants to dissolve not owned character") {}
  // Only passes the request on to the in-game clients of the character's world. The character
  // stays on the server until a removal or a timeout is asked for separately.
  void Act(NetMsgCharacter_t& r, rpgCharacter_c* character, GameServer_c* server) override {
    server->SendMessageToAll(&r, GAME_CLIENT_IN_GAME, character->GetWorld(), -1);
  }
};

// The requests on one character without the checks of the game's state: the character must be
// one that the sender simulates.
template <typename Record_t>
class SenderCharacterHandler_c : public ServerHandler_c<Record_t> {
 public:
  // A null text makes an unknown character a silent refusal; the selection and stat strategy
  // handlers use that. Other callers pass a literal, as only the pointer is kept.
  SenderCharacterHandler_c(int32_t id, const char* notFound)
      : ServerHandler_c<Record_t>(id), m_pNotFound(notFound) {}

 protected:
  // Unlike the handlers above, this looks up the character first and asks only for a login, not
  // for GAME_CLIENT_IN_GAME. Requests derived from it are therefore not held back by that state.
  void Run(Record_t& r, int32_t slot, GameServer_c* server) override {
    rpgCharacter_c* character = FindServerCharacter(server, r.m_iCharacter);
    if (!character) {
      if (m_pNotFound) NetLogHandlerPrintf(this, "%s", m_pNotFound);
      return;
    }
    // The slot must be both the owner and logged in. Either failure gives the same log line, so
    // that line can also mean an owner whose login no longer holds.
    if (character->GetOwner() != slot || !server->IsClientLoggedIn(slot)) {
      NetLogHandlerPrintf(this, "client %i wants to change not owned character %i", slot, r.m_iCharacter);
      return;
    }
    Act(r, character, slot, server);
  }
  virtual void Act(Record_t& r, rpgCharacter_c* character, int32_t slot, GameServer_c* server) = 0;

 private:
  const char* m_pNotFound;
};

class ServerMessage_NET_MSG_CHARACTER_PARTY_REMOVE_c : public SenderCharacterHandler_c<NetMsgCharacter_t> {
 public:
  ServerMessage_NET_MSG_CHARACTER_PARTY_REMOVE_c()
      : SenderCharacterHandler_c(NET_MSG_CHARACTER_PARTY_REMOVE,
                                 "NET_MSG_CHARACTER_PARTY_REMOVE: player not found") {}
  void Act(NetMsgCharacter_t&, rpgCharacter_c* character, int32_t, GameServer_c* server) override {
    // The character leaves the party before the event fires, so whatever the event runs meets the
    // party after the removal. The owner handed to the event is likewise read after the removal,
    // not taken from the request's slot.
    server->RemoveFromParty(character);
    server->FireEvent("dissmiss_event", character, -1, character->GetOwner());
  }
};

class ServerMessage_NET_MSG_CHARACTER_SELECTION_c
    : public SenderCharacterHandler_c<NetMsgCharacterSelection_t> {
 public:
  ServerMessage_NET_MSG_CHARACTER_SELECTION_c()
      : SenderCharacterHandler_c(NET_MSG_CHARACTER_SELECTION, nullptr) {}
  void Act(NetMsgCharacterSelection_t& r, rpgCharacter_c* character, int32_t, GameServer_c*) override {
    // Replaces the whole set of flags instead of merging: with 3 stored and 1 received, 1 remains.
    // The sender must therefore repeat each flag it wants kept. The cheat gifts read
    // NET_SELECTION_SELECTED from this field to choose who receives them.
    character->m_uSelection = r.m_uFlags;
  }
};

class ServerMessage_NET_MSG_CHARACTER_SCARYPOINTS_c
    : public SenderCharacterHandler_c<NetMsgCharacterFloat_t> {
 public:
  ServerMessage_NET_MSG_CHARACTER_SCARYPOINTS_c()
      : SenderCharacterHandler_c(NET_MSG_CHARACTER_SCARYPOINTS,
                                 "unknown character in add scarypoints request") {}
  void Act(NetMsgCharacterFloat_t& r, rpgCharacter_c* character, int32_t, GameServer_c*) override {
    // A NaN taken into a float total stays there through every later addition, so such a value is
    // stopped before it is added.
    if (!std::isfinite(r.m_fValue)) {
      NetLogHandlerPrintf(this, "scary points %f refused", r.m_fValue);
      return;
    }
    character->AddScaryPoints(r.m_fValue);
  }
};

class ServerMessage_NET_MSG_CHARACTER_EXP_c : public SenderCharacterHandler_c<NetMsgCharacterValue_t> {
 public:
  ServerMessage_NET_MSG_CHARACTER_EXP_c()
      : SenderCharacterHandler_c(NET_MSG_CHARACTER_EXP, "no such character :(") {}
  // Overridden only to log the request before the base class checks it. The line therefore appears
  // for refused requests too, and doesn't prove that the experience was given.
  void Run(NetMsgCharacterValue_t& r, int32_t slot, GameServer_c* server) override {
    NetLogHandlerPrintf(this, "character %i received %i experience", r.m_iCharacter, r.m_iValue);
    // The class name in front calls the base version directly. A plain Run here would call this
    // override again without end.
    SenderCharacterHandler_c::Run(r, slot, server);
  }
  void Act(NetMsgCharacterValue_t& r, rpgCharacter_c* character, int32_t, GameServer_c* server) override {
    character->AddExperience(server, r.m_iValue);
  }
};

class ServerMessage_NET_MSG_STAT_INCREASE_c : public SenderCharacterHandler_c<NetMsgStatIncrease_t> {
 public:
  ServerMessage_NET_MSG_STAT_INCREASE_c()
      : SenderCharacterHandler_c(NET_MSG_STAT_INCREASE, "npc not found") {}
  void Act(NetMsgStatIncrease_t& r, rpgCharacter_c* character, int32_t, GameServer_c* server) override {
    // The stat is compared as unsigned, so a client's -1 arrives as 4294967295 and fails the upper
    // bound with no separate test for negatives. The order of the two tests matters:
    // AddStatPointsTo sees only an index from 0 to kRpgStats - 1. It also does the adding, so a
    // true result means the points are already in.
    if (r.m_uStat >= static_cast<uint32_t>(kRpgStats) ||
        !character->AddStatPointsTo(static_cast<int32_t>(r.m_uStat), r.m_fAmount)) {
      NetLogHandlerPrintf(this, "stat %u by %f refused", r.m_uStat, r.m_fAmount);
      return;
    }
    // The derived values are worked out again before the replicate is built; in the other order
    // the clients would receive the raised stat with the old results.
    character->RecalcCharacteristics();
    ReplicateToWorld(server, character, &r);
  }
};

class ServerMessage_NET_MSG_AUTOASSIGN_STATS_c : public SenderCharacterHandler_c<NetMsgCharacterValue_t> {
 public:
  ServerMessage_NET_MSG_AUTOASSIGN_STATS_c() : SenderCharacterHandler_c(NET_MSG_AUTOASSIGN_STATS, nullptr) {}
  void Act(NetMsgCharacterValue_t& r, rpgCharacter_c* character, int32_t, GameServer_c* server) override {
    // The call both tests and stores the strategy; a refused value ends the request before any
    // points are spent or anything is sent.
    if (!character->SetStatStrategy(r.m_iValue)) {
      NetLogHandlerPrintf(this, "stat strategy %i refused", r.m_iValue);
      return;
    }
    // Points still unspent are used at once under the strategy just set. With none left only the
    // strategy changes, and the replicate and the record are sent in both cases.
    if (character->m_iStatPoints > 0) character->SpendStatPointsByStrategy();
    ReplicateToWorld(server, character, &r);
  }
};

// The name an appearance gives a character, or its record's tech name.
String_T<32> DisplayName(const RpgCharacterRecord_t& record, int32_t appearance) {
  const String_T<32> name = CharacterAppearanceName(appearance);
  return name.Get()[0] ? name : String_T<32>(record.m_szTechName.Get());
}

class ServerMessage_NET_MSG_CHARACTER_CREATE_MAP_c : public ServerHandler_c<NetMsgCharacterCreateMap_t> {
 public:
  ServerMessage_NET_MSG_CHARACTER_CREATE_MAP_c() : ServerHandler_c(NET_MSG_CHARACTER_CREATE_MAP) {}
  // Creates a character for a map being generated. The record must exist, the sender must be
  // generating, the world must be generating, and the sender must be that world's creator. Then
  // the character is set up, kept by the server, given its items and replicated, in that order,
  // since the later steps need its network id.
  void Run(NetMsgCharacterCreateMap_t& r, int32_t slot, GameServer_c* server) override {
    const RpgCharacterRecord_t* record = RpgCharacterRecordAt(r.m_iRecord);
    if (!record) {
      Warning("NET_MSG_CHARACTER_CREATE_MAP: table record %i isn't found", r.m_iRecord);
      return;
    }
    const String256_c client = server->GetClientName(slot);
    if (!SenderHas(server, slot, GAME_CLIENT_GENERATING)) {
      NetLogHandlerPrintf(this, "client %s id=%i wants to create map character but he isn't generating",
                          client.Get(), slot);
      return;
    }
    // The world's index comes from the server's own game client state, not from the message, so a
    // sender can't name another world.
    GameServerWorld_c* world = server->GetWorld(server->GetGameClient().m_iWorld);
    if (!world || world->m_iState != SERVER_WORLD_GENERATING) {
      NetLogHandlerPrintf(this, "server world isn't generating map, character create ignored");
      return;
    }
    // Being in the generating state is not enough: several clients can be in it, and only the one
    // recorded as creator of this same world may add to it.
    if (server->GetCreatorWorld(slot) != world) {
      NetLogHandlerPrintf(this, "client %s id=%i wants to create map character but he isn't map creator",
                          client.Get(), slot);
      return;
    }
    rpgCharacter_c* character = new rpgCharacter_c(0xFFFFFFFFu, DisplayName(*record, r.m_iAppearance).Get());
    character->m_pServer = server;
    character->SetUpFromRecord(r.m_iRecord);
    character->m_bPartyCharacter = 0;
    // Characters of these two classes get their characteristics worked out here; the others go on
    // with what SetUpFromRecord left them.
    if (character->m_iClass == RPG_CLASS_STORYHERO || character->m_iClass == RPG_CLASS_HERO)
      character->RecalcCharacteristics();
    character->SetWorld(server->GetGameClient().m_iWorld);
    // Everything after this uses the network id, so a character the server didn't keep ends the
    // request here, with no message sent about it.
    if (server->KeepCharacter(character) == kGameServerNoId) return;
    const NetMsgCharacterDivide_t divide = {NET_MSG_CHARACTER_DIVIDE,
                                            static_cast<int32_t>(character->GetNetworkId()), 1};
    server->SendMessageToClient(GAME_CLIENT_GENERATING, &divide, slot);
    NetLogHandlerPrintf(this, "object creation: %s, id=%i", record->m_szTechName.Get(),
                        static_cast<int32_t>(character->GetNetworkId()));
    // Its record's items and those the level script gave it, the generating clients told too.
    character->AddItem(server, -1, r.m_szItems, true, true);
    // Built after AddItem, so the full replicate describes the character as it stands once its
    // items were added. It goes to the generating clients, whereas the divide record above went to
    // the creator alone.
    ServerReplicateChar_c replicate(true);
    replicate.AppendEntry(character, 0);
    replicate.Build();
    server->SendReplicateToAll(&replicate, GAME_CLIENT_GENERATING, character->GetWorld(), -1);
  }
};

class ServerMessage_NET_MSG_CHARACTER_CREATE_GAME_c : public ServerHandler_c<NetMsgCharacterCreateGame_t> {
 public:
  ServerMessage_NET_MSG_CHARACTER_CREATE_GAME_c() : ServerHandler_c(NET_MSG_CHARACTER_CREATE_GAME) {}
  // Creates a character in the running world, either as a new spawn or by transforming the parent.
  // All refusals come before the first change: sender state, world state, record, position, then
  // the parent's owner.
  void Run(NetMsgCharacterCreateGame_t& r, int32_t slot, GameServer_c* server) override {
    if (!SenderHas(server, slot, GAME_CLIENT_IN_GAME)) {
      NetLogHandlerPrintf(this, "client %i (%s) wants to create character but he isn't in game", slot,
                          server->GetClientName(slot).Get());
      return;
    }
    const int32_t index = server->GetGameClient().m_iWorld;
    GameServerWorld_c* world = server->GetWorld(index);
    if (!world || world->m_iState != SERVER_WORLD_RUNNING) {
      NetLogHandlerPrintf(this, "server world isn't in game, player create ignored");
      return;
    }
    const RpgCharacterRecord_t* record = RpgCharacterRecordAt(r.m_iRecord);
    if (!record) {
      Warning("NET_MSG_CHARACTER_CREATE_GAME: table record %i isn't found", r.m_iRecord);
      return;
    }
    const float* p = r.m_afPosition;
    if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2])) {
      NetLogHandlerPrintf(this, "position %f %f %f refused", p[0], p[1], p[2]);
      return;
    }
    // A parent is optional. An id that finds nothing leaves the pointer null and the character is
    // created without one; only a parent that exists and belongs to another slot refuses the
    // request.
    rpgCharacter_c* parent = FindServerCharacter(server, r.m_iParent);
    if (parent && parent->GetOwner() != slot) {
      NetLogHandlerPrintf(this, "client %i wants to create character for not owned character %i", slot,
                          r.m_iParent);
      return;
    }
    const String_T<32> name = DisplayName(*record, r.m_iAppearance);
    const char* techName = record->m_szTechName.Get();
    const D3DXVECTOR4 position(p[0], p[1], p[2], 1.0f);
    rpgCharacter_c* character;
    // The flag counts only with a parent that was found. Set together with an unknown parent id,
    // it gives an ordinary spawn.
    const bool transform = r.m_bSelfTransform && parent;
    if (transform) {
      NetLogHandlerPrintf(this, "character self transforming");
      character = TransmutateServerCharacter(server, index, techName, parent, position, name.Get());
      // The parent went into the transformation and must not be used from here on; clearing the
      // pointer also skips the parent's log line below.
      parent = nullptr;
    } else {
      character =
          SpawnServerCharacter(server, index, techName, position, parent, false, 0.0f, FLT_MAX, name.Get());
    }
    if (!character) return;
    NetLogHandlerPrintf(this, "Spawning %s (%s) at %f %f %f", techName, name.Get(), p[0], p[1], p[2]);
    // A spawned character has its record's items already; a transformed one takes them now.
    if (transform) character->AddItem(server, -1, "", true, false);
    if (parent)
      NetLogHandlerPrintf(this, "parent character is %s=%i",
                          RpgCharacterRecordAt(parent->m_iRecord)
                              ? RpgCharacterRecordAt(parent->m_iRecord)->m_szTechName.Get()
                              : parent->m_szName.Get(),
                          r.m_iParent);
    NetLogHandlerPrintf(this, "character creation: %s, id=%i", record->m_szTechName.Get(),
                        static_cast<int32_t>(character->GetNetworkId()));
  }
};

// A generator of the map: a zone filed in the creator's world, or a handler of its event.
class ServerMessage_NET_MSG_GENERATOR_CREATE_MAP_c : public ServerHandler_c<NetMsgGeneratorCreateMap_t> {
 public:
  ServerMessage_NET_MSG_GENERATOR_CREATE_MAP_c() : ServerHandler_c(NET_MSG_GENERATOR_CREATE_MAP) {}
  // Takes the world from the sender's creator entry, so a client that is generating but created no
  // world stops at the second check. The values are tested only after the sender and the world
  // have passed.
  void Run(NetMsgGeneratorCreateMap_t& r, int32_t slot, GameServer_c* server) override {
    if (!SenderHas(server, slot, GAME_CLIENT_GENERATING)) {
      NetLogHandlerPrintf(this, "error! client was not generating map!");
      return;
    }
    GameServerWorld_c* world = server->GetCreatorWorld(slot);
    if (!world) {
      NetLogHandlerPrintf(this, "error! client isn't map creator!");
      return;
    }
    if (world->m_iState != SERVER_WORLD_GENERATING) {
      NetLogHandlerPrintf(this, "server isn't generating map");
      return;
    }
    // Six area bounds and two periods are tested together, whether the generator is a zone or an
    // event one. A single value that is not finite refuses the whole generator before anything is
    // created.
    for (const float value : {r.m_afAreaMin[0], r.m_afAreaMin[1], r.m_afAreaMin[2], r.m_afAreaMax[0],
                              r.m_afAreaMax[1], r.m_afAreaMax[2], r.m_fShortestPeriod, r.m_fLongestPeriod}) {
      if (!std::isfinite(value)) {
        NetLogHandlerPrintf(this, "generator with a value that is not finite refused");
        return;
      }
    }
    // Stays null unless ServerGeneratorCreate gives a reason; the log line below then falls back
    // to a general text, so "%s" never gets a null pointer.
    const char* refused = nullptr;
    if (!ServerGeneratorCreate(server, dynamic_cast<ServerWorld_c*>(world), server->GetGameClient().m_iWorld, r,
                               &refused)) {
      NetLogHandlerPrintf(this, "%s", refused ? refused : "generator refused");
      return;
    }
    NetLogHandlerPrintf(this, "%s generator of %i kinds", r.m_bUseZone ? "zone" : "event", r.m_iRecordCount);
  }
};
}  // namespace

// Each handler is created once and handed over with its message id already set by its constructor.
// A new handler class has to be added to this list, or its message won't reach it from here. The
// handlers are not deleted in this function, because the registration goes on using them after it
// returns.
void ServerRegisterCharacterHandlers() {
  ServerMessage_c* const handlers[] = {
      new ServerMessage_NET_MSG_CHARACTER_PARTY_REMOVE_c,
      new ServerMessage_NET_MSG_CHARACTER_CREATE_MAP_c,
      new ServerMessage_NET_MSG_CHARACTER_CREATE_GAME_c,
      new ServerMessage_NET_MSG_CHARACTER_EXP_c,
      new ServerMessage_NET_MSG_CHARACTER_ALIGNMENT_c,
      new ServerMessage_NET_MSG_GENERATOR_CREATE_MAP_c,
      new ServerMessage_NET_MSG_CHARACTER_REMOVE_c,
      new ServerMessage_NET_MSG_CHARACTER_TIMEOUT_c,
      new ServerMessage_NET_MSG_CHARACTER_SETTRANSPARENCY_c,
      new ServerMessage_NET_MSG_DISSOLVE_c,
      new ServerMessage_NET_MSG_STAT_INCREASE_c,
      new ServerMessage_NET_MSG_AUTOASSIGN_STATS_c,
      new ServerMessage_NET_MSG_CHARACTER_SELECTION_c,
      new ServerMessage_NET_MSG_CHARACTER_SCARYPOINTS_c,
  };
  for (ServerMessage_c* handler : handlers) GameNetRegisterServerMessage(handler);
}
