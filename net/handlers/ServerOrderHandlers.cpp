// ServerOrderHandlers.cpp -- the game server's handlers of the clients' orders: clicks on
// characters and objects, digging characters in and out, the brains state of the client's actors,
// alerts and animations.
//
// A client orders only the characters it simulates: a click, a click request and the requests on
// a character check that the sender owns it.
#include "net/GameNetOrderMessages.h"
#include "net/NetLog.h"
#include "net/ReplicateBrains.h"
#include "net/ServerReplicate.h"
#include "net/handlers/ServerHandler.h"
#include "net/handlers/ServerMessageHandlers.h"
#include "rpg/rpgCharacter.h"

namespace {
// The answer is a copy of the request under the approving id, so both character ids return
// unchanged. An unknown clicker or one of another owner gets neither an answer nor a log line.
class ServerMessage_NET_MSG_CHARACTER_CLICK_REQUEST_c : public ServerHandler_c<NetMsgObjectPair_t> {
 public:
  ServerMessage_NET_MSG_CHARACTER_CLICK_REQUEST_c() : ServerHandler_c(NET_MSG_CHARACTER_CLICK_REQUEST) {}
  void Run(NetMsgObjectPair_t& r, int32_t slot, GameServer_c* server) override {
    rpgCharacter_c* clicker = FindServerCharacter(server, r.m_iFirst);
    if (!clicker || clicker->GetOwner() != slot) return;
    // To the clicker's owner whatever its state.
    NetMsgObjectPair_t approve = r;
    // The id is changed in the copy, and r keeps the one it came with.
    approve.m_uId = NET_MSG_CHARACTER_CLICK_APPROVE;
    server->SendMessageToClient(&approve, clicker->GetOwner());
  }
};

// The checks go from the sender's side to the target's: the clicker exists, the sender owns it,
// its world is running, the clicked character exists. Each failure has its own log line and ends
// the handler before any script can run.
class ServerMessage_NET_MSG_CHARACTER_CLICK_c : public ServerHandler_c<NetMsgObjectPair_t> {
 public:
  ServerMessage_NET_MSG_CHARACTER_CLICK_c() : ServerHandler_c(NET_MSG_CHARACTER_CLICK) {}
  void Run(NetMsgObjectPair_t& r, int32_t slot, GameServer_c* server) override {
    rpgCharacter_c* clicker = FindServerCharacter(server, r.m_iFirst);
    if (!clicker) {
      NetLogHandlerPrintf(this, "clicker not found");
      return;
    }
    if (clicker->GetOwner() != slot) {
      NetLogHandlerPrintf(this, "client %i clicks with not owned character %i", slot, r.m_iFirst);
      return;
    }
    // The world is taken from the clicker and not from the message. It may be missing, or still
    // stopping or starting, and a click in such a world is dropped and not kept for later.
    const GameServerWorld_c* world = server->GetWorld(clicker->GetWorld());
    if (!world || world->m_iState != SERVER_WORLD_RUNNING) {
      NetLogHandlerPrintf(this, "server isn't in game, click ignored");
      return;
    }
    rpgCharacter_c* clicked = FindServerCharacter(server, r.m_iSecond);
    if (!clicked) {
      NetLogHandlerPrintf(this, "clicked-what not found");
      return;
    }
    // The game server keeps every character it made until it ends, so a script that removes the
    // clicked character leaves it to this call.
    clicked->Click(server, clicker);
    // The click is passed on after Click has returned, so its effects on the server are already
    // made. The three flags are joined, so that a client which the click has moved out of the
    // game, say into generating, is still among those addressed.
    server->SendMessageToClient(GAME_CLIENT_REGISTERED | GAME_CLIENT_GENERATING | GAME_CLIENT_IN_GAME, &r,
                                slot);
  }
};

class ServerMessage_NET_MSG_CHARACTER_DIG_c : public ServerHandler_c<NetMsgObject_t> {
 public:
  ServerMessage_NET_MSG_CHARACTER_DIG_c() : ServerHandler_c(NET_MSG_CHARACTER_DIG) {}
  void Run(NetMsgObject_t& r, int32_t slot, GameServer_c* server) override {
    // The test for -1 comes before the cast, which would turn it into 4294967295 and look that up
    // as an id. The message goes back below whether or not a character was dug in.
    if (r.m_iObject != -1 && server->IsClientCharacter(slot, static_cast<uint32_t>(r.m_iObject)))
      if (rpgCharacter_c* character = FindServerCharacter(server, r.m_iObject)) character->m_bDugIn = 1;
    server->SendMessageToClient(GAME_CLIENT_IN_GAME, &r, slot);
  }
};

class ServerMessage_NET_MSG_CHARACTER_DIGUP_c : public ServerHandler_c<NetMsgObject_t> {
 public:
  ServerMessage_NET_MSG_CHARACTER_DIGUP_c() : ServerHandler_c(NET_MSG_CHARACTER_DIGUP) {}
  void Run(NetMsgObject_t& r, int32_t slot, GameServer_c* server) override {
    if (rpgCharacter_c* character = FindServerCharacter(server, r.m_iObject)) {
      // Digging up does more than undo the dig flag: the character also leaves the client's
      // objects and the party. Its network id is used for the removal, and the character itself
      // stays known to the server.
      server->RemoveClientObject(slot, character->GetNetworkId());
      character->m_bPartyCharacter = 0;
      character->m_bDugIn = 0;
    }
    server->SendMessageToClient(GAME_CLIENT_IN_GAME, &r, slot);
  }
};

// The message carries only a serial and a length; the behaviours themselves lie in a block that
// the client published. Both numbers must match that block before it is read and applied to the
// characters.
class ServerMessage_NET_MSG_BRAINS_c : public ServerHandler_c<NetMsgBrains_t> {
 public:
  ServerMessage_NET_MSG_BRAINS_c() : ServerHandler_c(NET_MSG_BRAINS) {}
  void Run(NetMsgBrains_t& r, int32_t slot, GameServer_c* server) override {
    // An empty block has nothing to apply, and without a world there are no characters to apply it
    // to, so these cases end without a log line.
    if (slot != 0 || !server->GetWorld(server->GetGameClient().m_iWorld) || r.m_iLength == 0) return;
    // Only the client's last publication is read, never an address from the packet.
    const uint8_t* bytes = ReplicateBrainsFind(REPLICATE_BRAINS_CLIENT, r.m_iSerial, r.m_iLength);
    if (!bytes) {
      NetLogHandlerPrintf(this, "Behavior replicate serial=%i size=%i is not the client's", r.m_iSerial,
                          r.m_iLength);
      return;
    }
    ServerReplicateCharBehaviors_c replicate(bytes, r.m_iLength);
    // The character lookup is bound to the sender's slot and its present world, and Apply reaches
    // the characters through it.
    ServerCharacters_c characters(server, slot, server->GetGameClient().m_iWorld);
    ServerReplicateCharBehaviors_c::Apply(&replicate, &characters);
  }
};

class ServerMessage_NET_MSG_ALERT_GENERATOR_REQUEST_c : public ServerHandler_c<NetMsgObjectPair_t> {
 public:
  ServerMessage_NET_MSG_ALERT_GENERATOR_REQUEST_c() : ServerHandler_c(NET_MSG_ALERT_GENERATOR_REQUEST) {}
  // The crier's generator alerts every living character it made against the target.
  void Run(NetMsgObjectPair_t& r, int32_t slot, GameServer_c* server) override {
    rpgCharacter_c* crier = FindOwnedCharacterInGame(server, slot, r.m_iFirst);
    // A character that no generator made has none to call, so its request ends quietly. A second
    // id that names no character reaches Alert as a null target.
    if (crier && crier->m_pGenerator) crier->m_pGenerator->Alert(crier, FindServerCharacter(server, r.m_iSecond));
  }
};

class ServerMessage_NET_MSG_ALERT_CRY_REQUEST_c : public ServerHandler_c<NetMsgObjectPair_t> {
 public:
  ServerMessage_NET_MSG_ALERT_CRY_REQUEST_c() : ServerHandler_c(NET_MSG_ALERT_CRY_REQUEST) {}
  void Run(NetMsgObjectPair_t& r, int32_t slot, GameServer_c* server) override {
    // Unlike the request above, this one goes to the character itself and needs no generator. The
    // crier must be the sender's own and in the game, or the lookup gives null and nothing
    // happens.
    if (rpgCharacter_c* character = FindOwnedCharacterInGame(server, slot, r.m_iFirst))
      character->AlertCry(server, FindServerCharacter(server, r.m_iSecond));
  }
};

// An animation request from a character's owner becomes an order to the clients in the game in
// that character's world. The world comes from the server's character, so the sender cannot choose
// where it plays.
class ServerMessage_NET_MSG_PLAY_ANIMATION_REQUEST_c : public ServerHandler_c<NetMsgPlayAnimation_t> {
 public:
  ServerMessage_NET_MSG_PLAY_ANIMATION_REQUEST_c() : ServerHandler_c(NET_MSG_PLAY_ANIMATION_REQUEST) {}
  void Run(NetMsgPlayAnimation_t& r, int32_t slot, GameServer_c* server) override {
    rpgCharacter_c* character = FindOwnedCharacterInGame(server, slot, r.m_iInitiator);
    if (!character) return;
    NetMsgPlayAnimation_t play = r;
    // The copy differs from the request in its id alone, so the clients receive the initiator and
    // the other values as they were sent.
    play.m_uId = NET_MSG_PLAY_ANIMATION;
    server->SendMessageToAll(&play, GAME_CLIENT_IN_GAME, character->GetWorld(), -1);
  }
};
}  // namespace

// This is called from ServerRegisterMessageHandlers. Each object is made once and handed over to
// the message table, which keeps it, so one handler serves every message of its id and should hold
// no state of a single message.
void ServerRegisterOrderHandlers() {
  ServerMessage_c* const handlers[] = {
      new ServerMessage_NET_MSG_CHARACTER_DIG_c,           new ServerMessage_NET_MSG_CHARACTER_DIGUP_c,
      new ServerMessage_NET_MSG_CHARACTER_CLICK_REQUEST_c, new ServerMessage_NET_MSG_CHARACTER_CLICK_c,
      new ServerMessage_NET_MSG_ALERT_GENERATOR_REQUEST_c, new ServerMessage_NET_MSG_ALERT_CRY_REQUEST_c,
      new ServerMessage_NET_MSG_PLAY_ANIMATION_REQUEST_c,  new ServerMessage_NET_MSG_BRAINS_c,
  };
  for (ServerMessage_c* handler : handlers) GameNetRegisterServerMessage(handler);
}
