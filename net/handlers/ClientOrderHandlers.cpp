// ClientOrderHandlers.cpp -- the client's handlers of the server's verdicts and orders: clicks,
// instant damage, misses, knock-backs, animations, the brains of the characters the client runs
// and the alerts and events its brain scripts react to.
#include <cstdio>

#include "characters/CharacterClasses.h"
#include "characters/Party.h"
#include "core/LuaFuncArgs.h"
#include "core/ModuleQrnConfig.h"
#include "gameui/Localize.h"
#include "net/GameClient.h"
#include "net/GameNetOrderMessages.h"
#include "net/ModuleGameNet.h"
#include "net/NetLog.h"
#include "net/handlers/ClientCharacters.h"
#include "net/handlers/ClientHandler.h"
#include "net/handlers/ClientMessageHandlers.h"
#include "rpg/rpgCharacterInfo.h"

namespace {
// Turns the server's orders into calls on the client's own characters. A handler's Run gets the
// unpacked record, looks up the characters by their ids and passes the order to the one found; an
// id that finds nobody usually ends in a log line and an early return. Pointers are looked up
// again for each message and none is kept in a handler, so state between messages lives in the
// characters, the party and the settings. The follow and pick-items handlers ignore their record
// and raise a script event from the client's party state. ClientRegisterOrderHandlers creates the
// handlers and must run before they can be reached.
class ClientMessage_NET_MSG_CHARACTER_CLICK_c : public ClientHandler_c<NetMsgObjectPair_t> {
 public:
  ClientMessage_NET_MSG_CHARACTER_CLICK_c() : ClientHandler_c(NET_MSG_CHARACTER_CLICK) {}
  void Run(NetMsgObjectPair_t& r) override {
    // The two ids are treated differently: without a clicker the click still goes on, with null as
    // the clicker, while without a clicked character there is nobody to call and the handler
    // stops.
    NPC_c* clicker = ClientFindCharacter(r.m_iFirst);
    if (!clicker) NetLogHandlerPrintf(this, "clicker id=%i is invalid", r.m_iFirst);
    NPC_c* clicked = ClientFindCharacter(r.m_iSecond);
    if (!clicked) {
      NetLogHandlerPrintf(this, "clicked id=%i is invalid", r.m_iSecond);
      return;
    }
    clicked->OnClicked(clicker);
  }
};

// Stores the server's approval on the active player instead of acting on it. The record's first id
// is not read: the approval goes to whoever is the active character when the message is handled.
class ClientMessage_NET_MSG_CHARACTER_CLICK_APPROVE_c : public ClientHandler_c<NetMsgObjectPair_t> {
 public:
  ClientMessage_NET_MSG_CHARACTER_CLICK_APPROVE_c() : ClientHandler_c(NET_MSG_CHARACTER_CLICK_APPROVE) {}
  void Run(NetMsgObjectPair_t& r) override {
    NPC_c* clicked = ClientFindCharacter(r.m_iSecond);
    auto* active = dynamic_cast<Player_c*>(PartyGetActiveCharacter());
    // An approval is taken only when none is waiting and the player is not busy, so a later one
    // cannot overwrite the target of an earlier one. The cast gives null for no active character
    // and for one that is not a Player_c.
    if (!active || active->m_bBusy || active->m_bApprovedClick || active->m_iApprovedTarget != -1) return;
    active->m_bApprovedClick = 1;
    // The target is kept as an id, not as a pointer, so it cannot dangle if the character goes
    // away. With no clicked character the approval still stands, with -1 as its target.
    active->m_iApprovedTarget = clicked ? NPC_c::IdOf(clicked) : -1;
  }
};

// Applies damage in two steps: the health is lowered here first, then TakeDamage and OnDamageDealt
// tell the victim and the attacker. Both checks come before any change, so a refused message
// leaves the health as it was.
class ClientMessage_NET_MSG_DAMAGE_INSTANT_c : public ClientHandler_c<NetMsgDamageInstant_t> {
 public:
  ClientMessage_NET_MSG_DAMAGE_INSTANT_c() : ClientHandler_c(NET_MSG_DAMAGE_INSTANT) {}
  void Run(NetMsgDamageInstant_t& r) override {
    NPC_c* victim = ClientFindCharacter(r.m_iTarget);
    if (!victim) {
      NetLogHandlerPrintf(this, "character not found");
      return;
    }
    // The damage record has an entry per kind 0..6 and none for another.
    if (r.m_iKind < 0 || r.m_iKind >= kNetDamageKinds) {
      NetLogHandlerPrintf(this, "damage kind %i refused", r.m_iKind);
      return;
    }
    // The attacker is optional: TakeDamage gets null without one, and only OnDamageDealt is
    // skipped.
    NPC_c* attacker = ClientFindCharacter(r.m_iSource);
    const float total = r.m_fAmount;
    // A total of zero or less takes nothing from the health. With health 5 and a total of 8 the
    // result is -3, which is then raised to the smallest normal float, still above zero. The test
    // is written as "not greater than zero" so that it catches a NaN as well.
    if (rpgCharacterInfo_c* rpg = ClientCharacterRpg(victim)) {
      if (total > 0.0f) rpg->m_fHealth -= total;
      // Instant damage never kills here: death comes as its own message.
      if (!(rpg->m_fHealth > 0.0f)) rpg->m_fHealth = 1.1754944e-38f;
    }
    NetLogHandlerPrintf(this, "instant damage to %i", r.m_iTarget);
    CharacterDamage_t damage;
    // The kind indexes the parts array directly, which is why it was checked against
    // kNetDamageKinds above. The other parts keep their initial values.
    damage.m_aParts[r.m_iKind] = {total, r.m_bFirstFlag ? 1u : 0u};
    victim->TakeDamage(damage, attacker);
    if (attacker) attacker->OnDamageDealt(victim);
  }
};

// Shows a floating word over a character for an attack that did no damage. The second number of
// the pair is an outcome here, not an object id: 1 shows the miss text, 2 the absorption text, 0
// is only logged, and another value shows nothing.
class ClientMessage_NET_MSG_SHOW_MISS_c : public ClientHandler_c<NetMsgObjectPair_t> {
 public:
  ClientMessage_NET_MSG_SHOW_MISS_c() : ClientHandler_c(NET_MSG_SHOW_MISS) {}
  void Run(NetMsgObjectPair_t& r) override {
    // The setting is tested first, so with life boxes off the message is dropped without a lookup
    // or a log line.
    if (!g_EngineSettings.m_bClLifeBoxes) return;
    NPC_c* character = ClientFindCharacter(r.m_iFirst);
    if (!character) {
      NetLogHandlerPrintf(this, "character id=%i error", r.m_iFirst);
      return;
    }
    if (r.m_iSecond == 0) {
      NetLogHandlerPrintf(this, "rpgDamage_c::DAMAGE_HIT in NET_MSG_SHOW_MISS =(");
      return;
    }
    if (r.m_iSecond == 1)
      ClientShowLifeBox(NPC_c::IdOf(character), LocalizeUIText("miss").Get(), 0xFFB9B9B9u, 1.0f, -0.04f, "");
    else if (r.m_iSecond == 2)
      ClientShowLifeBox(NPC_c::IdOf(character), LocalizeUIText("absorption").Get(), 0xFFFF8000u, 1.0f, -0.04f,
                        "");
  }
};

class ClientMessage_NET_MSG_KNOCKBACK_c : public ClientHandler_c<NetMsgKnockback_t> {
 public:
  ClientMessage_NET_MSG_KNOCKBACK_c() : ClientHandler_c(NET_MSG_KNOCKBACK) {}
  void Run(NetMsgKnockback_t& r) override {
    // The cast of a null pointer is null, so an unknown id and a character that is not an
    // NPC_Walker_c end in the same log line.
    auto* walker = dynamic_cast<NPC_Walker_c*>(ClientFindCharacter(r.m_iCharacter));
    if (!walker) {
      NetLogHandlerPrintf(this, "character id=%i error", r.m_iCharacter);
      return;
    }
    walker->KnockBack(D3DXVECTOR4(r.m_afPush[0], r.m_afPush[1], r.m_afPush[2], 0.0f));
  }
};

class ClientMessage_NET_MSG_PLAY_ANIMATION_c : public ClientHandler_c<NetMsgPlayAnimation_t> {
 public:
  ClientMessage_NET_MSG_PLAY_ANIMATION_c() : ClientHandler_c(NET_MSG_PLAY_ANIMATION) {}
  void Run(NetMsgPlayAnimation_t& r) override {
    NPC_c* character = ClientFindCharacter(r.m_iInitiator);
    if (!character) {
      NetLogHandlerPrintf(this, "no initiator id=%i", r.m_iInitiator);
      return;
    }
    character->PlayAnimation(r.m_uAnimation, r.m_bFirstFlag != 0, r.m_bSecondFlag != 0, r.m_fTime);
  }
};

// The brain travels by name, so the client finds it among its own brains; pushing, popping and
// activating are separate messages, and this one does not activate the top brain itself.
class ClientMessage_NET_MSG_CHARACTER_PUSHBRAIN_c : public ClientHandler_c<NetMsgPushBrain_t> {
 public:
  ClientMessage_NET_MSG_CHARACTER_PUSHBRAIN_c() : ClientHandler_c(NET_MSG_CHARACTER_PUSHBRAIN) {}
  void Run(NetMsgPushBrain_t& r) override {
    NPC_c* character = ClientFindCharacter(r.m_iInitiator);
    if (!character) {
      NetLogHandlerPrintf(this, "no initiator id=%i", r.m_iInitiator);
      return;
    }
    character->PushBrainByName(r.m_szBrain);
  }
};

class ClientMessage_NET_MSG_CHARACTER_POPBRAIN_c : public ClientHandler_c<NetMsgObjectPair_t> {
 public:
  ClientMessage_NET_MSG_CHARACTER_POPBRAIN_c() : ClientHandler_c(NET_MSG_CHARACTER_POPBRAIN) {}
  void Run(NetMsgObjectPair_t& r) override {
    NPC_c* character = ClientFindCharacter(r.m_iFirst);
    if (!character) {
      NetLogHandlerPrintf(this, "no initiator id=%i", r.m_iFirst);
      return;
    }
    // The second number of the pair is not looked up as a character; it goes to PopBrains as it
    // came.
    character->PopBrains(r.m_iSecond);
  }
};

class ClientMessage_NET_MSG_CHARACTER_BRAIN_ACTIVATE_c : public ClientHandler_c<NetMsgObject_t> {
 public:
  ClientMessage_NET_MSG_CHARACTER_BRAIN_ACTIVATE_c() : ClientHandler_c(NET_MSG_CHARACTER_BRAIN_ACTIVATE) {}
  void Run(NetMsgObject_t& r) override {
    NPC_c* character = ClientFindCharacter(r.m_iObject);
    if (!character) {
      NetLogHandlerPrintf(this, "npc not found");
      return;
    }
    character->ActivateTopBrain();
  }
};

// The initiator and the alerted character are both required, each with its own log line. The third
// character is optional and is passed on as null when it is not found.
class ClientMessage_NET_MSG_ALERT_GENERATOR_c : public ClientHandler_c<NetMsgAlertGenerator_t> {
 public:
  ClientMessage_NET_MSG_ALERT_GENERATOR_c() : ClientHandler_c(NET_MSG_ALERT_GENERATOR) {}
  void Run(NetMsgAlertGenerator_t& r) override {
    NPC_c* initiator = ClientFindCharacter(r.m_iInitiator);
    if (!initiator) {
      NetLogHandlerPrintf(this, "no initiator id=%i", r.m_iInitiator);
      return;
    }
    NPC_c* character = ClientFindCharacter(r.m_iCharacter);
    if (!character) {
      NetLogHandlerPrintf(this, "no character id=%i", r.m_iCharacter);
      return;
    }
    character->AlertGenerator(initiator, ClientFindCharacter(r.m_iThird));
  }
};

class ClientMessage_NET_MSG_ALERT_CRY_c : public ClientHandler_c<NetMsgObjectPair_t> {
 public:
  ClientMessage_NET_MSG_ALERT_CRY_c() : ClientHandler_c(NET_MSG_ALERT_CRY) {}
  void Run(NetMsgObjectPair_t& r) override {
    NPC_c* initiator = ClientFindCharacter(r.m_iFirst);
    if (!initiator) {
      NetLogHandlerPrintf(this, "no initiator id=%i", r.m_iFirst);
      return;
    }
    // The second character may be null here: only the one who cries is required.
    initiator->AlertCry(ClientFindCharacter(r.m_iSecond));
  }
};

class ClientMessage_NET_MSG_BEHAVIOR_EVENT_c : public ClientHandler_c<NetMsgObject_t> {
 public:
  ClientMessage_NET_MSG_BEHAVIOR_EVENT_c() : ClientHandler_c(NET_MSG_BEHAVIOR_EVENT) {}
  void Run(NetMsgObject_t& r) override {
    Player_c* player = ClientFindPlayer(r.m_iObject);
    if (!player) {
      NetLogHandlerPrintf(this, "no such player");
      return;
    }
    RaiseBrainControlEvent(player);
  }
};

// The record is not read: the event carries g_bPartyFollow as it is on the client at this moment,
// so the flag has to be up to date before this message is handled.
class ClientMessage_NET_MSG_FOLLOW_EVENT_c : public ClientHandler_c<NetMsgEvent_t> {
 public:
  ClientMessage_NET_MSG_FOLLOW_EVENT_c() : ClientHandler_c(NET_MSG_FOLLOW_EVENT) {}
  void Run(NetMsgEvent_t&) override {
    LuaFuncArgs_c arguments;
    arguments.AddBool(g_bPartyFollow);
    ClientRaiseEvent("follow_changed", &arguments);
  }
};

class ClientMessage_NET_MSG_PICKITEMS_EVENT_c : public ClientHandler_c<NetMsgEvent_t> {
 public:
  ClientMessage_NET_MSG_PICKITEMS_EVENT_c() : ClientHandler_c(NET_MSG_PICKITEMS_EVENT) {}
  void Run(NetMsgEvent_t&) override {
    LuaFuncArgs_c arguments;
    // The argument is whoever is active on the client now, not a character named by the server.
    arguments.AddNPC(PartyGetActiveCharacter());
    ClientRaiseEvent("pick_items", &arguments);
  }
};

// Digging up takes the player out of the party. An id that finds no player is ignored without a
// log line.
class ClientMessage_NET_MSG_CHARACTER_DIGUP_c : public ClientHandler_c<NetMsgObject_t> {
 public:
  ClientMessage_NET_MSG_CHARACTER_DIGUP_c() : ClientHandler_c(NET_MSG_CHARACTER_DIGUP) {}
  void Run(NetMsgObject_t& r) override {
    if (Player_c* player = ClientFindPlayer(r.m_iObject)) PartyRemove(player);
  }
};

// The server's echo of a dig: the client has dug the character in already.
class ClientMessage_NET_MSG_CHARACTER_DIG_c : public ClientMessage_c {
 public:
  ClientMessage_NET_MSG_CHARACTER_DIG_c() : ClientMessage_c(NET_MSG_CHARACTER_DIG) {}
  void Execute(void*) override {}
};
}  // namespace

// The new handlers are handed over to the message module's client table, which owns them, so
// nothing here deletes them. This has to run before ClientRegisterMessageHandlers fills the ids
// that are still empty, or these ids would already hold a handler that ignores its message.
void ClientRegisterOrderHandlers() {
  ClientMessage_c* const handlers[] = {
      new ClientMessage_NET_MSG_CHARACTER_CLICK_c,    new ClientMessage_NET_MSG_CHARACTER_CLICK_APPROVE_c,
      new ClientMessage_NET_MSG_DAMAGE_INSTANT_c,     new ClientMessage_NET_MSG_CHARACTER_DIG_c,
      new ClientMessage_NET_MSG_CHARACTER_DIGUP_c,    new ClientMessage_NET_MSG_CHARACTER_PUSHBRAIN_c,
      new ClientMessage_NET_MSG_CHARACTER_POPBRAIN_c, new ClientMessage_NET_MSG_CHARACTER_BRAIN_ACTIVATE_c,
      new ClientMessage_NET_MSG_ALERT_GENERATOR_c,    new ClientMessage_NET_MSG_ALERT_CRY_c,
      new ClientMessage_NET_MSG_PLAY_ANIMATION_c,     new ClientMessage_NET_MSG_SHOW_MISS_c,
      new ClientMessage_NET_MSG_KNOCKBACK_c,          new ClientMessage_NET_MSG_BEHAVIOR_EVENT_c,
      new ClientMessage_NET_MSG_FOLLOW_EVENT_c,       new ClientMessage_NET_MSG_PICKITEMS_EVENT_c,
  };
  for (ClientMessage_c* handler : handlers) GameNetRegisterClientMessage(handler);
}
