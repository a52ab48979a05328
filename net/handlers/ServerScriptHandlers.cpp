// ServerScriptHandlers.cpp -- the game server's handlers of the client's script messages: script
// events with typed arguments, the ends and decisions of dialogues and the requests of filling
// dialogues.
//
// Events, triggers and decisions go to the game's server scripts; a game without them fires
// nothing. A decision text is only looked up as a global function, never compiled.

#include "core/LuaFuncArgs.h"
#include "core/Report.h"
#include "net/GameNetScriptMessages.h"
#include "net/NetLog.h"
#include "net/handlers/ServerHandler.h"
#include "net/handlers/ServerMessageHandlers.h"
#include "rpg/rpgCharacter.h"
#include "scripting/ServerScriptSystem.h"

namespace {
// The cast gives null when the server has no script system or one of another type, so callers test
// the result before use. The server itself must not be null.
ServerScriptSystem_c* ScriptsOf(GameServer_c* server) {
  return dynamic_cast<ServerScriptSystem_c*>(server->m_pScripts);
}

// The character of the id, or of the alternative when the id is -1.
rpgCharacter_c* FindDialogCharacter(GameServer_c* server, int32_t id, int32_t alternative) {
  // The alternative replaces only an id of -1, not a failed lookup: with id 7 and alternative 9, a
  // missing character 7 gives null and 9 is not tried.
  return FindServerCharacter(server, id != -1 ? id : alternative);
}

class ServerMessage_NET_MSG_EVENT_c : public ServerHandler_c<NetMsgScriptEvent_t> {
 public:
  ServerMessage_NET_MSG_EVENT_c() : ServerHandler_c(NET_MSG_EVENT) {}
  void Run(NetMsgScriptEvent_t& r, int32_t slot, GameServer_c* server) override {
    if (!SenderHas(server, slot, GAME_CLIENT_IN_GAME)) {
      NetLogHandlerPrintf(this, "invalid client id");
      return;
    }
    // Types and values are parallel arrays, entry i of one describing entry i of the other, so
    // unequal counts drop the whole event.
    if (r.m_iTypeCount != r.m_iValueCount) {
      NetLogHandlerPrintf(this, "Incorrect event msg");
      return;
    }
    LuaFuncArgs_c arguments;
    // Stays -1 unless an argument is a party character; with several, the last one's owner wins.
    // Party characters owned by slots 0 and then 2 leave 2 here.
    int32_t player = -1;
    for (int32_t i = 0; i < r.m_iTypeCount; ++i) {
      const uint32_t value = r.m_auValues[i];
      switch (r.m_aiTypes[i]) {
        case NET_EVENT_CHARACTER: {
          rpgCharacter_c* character = FindServerCharacter(server, static_cast<int32_t>(value));
          if (!character)
            Warning("NET_MSG_EVENT %s: no character %d", r.m_Event.m_szName, static_cast<int32_t>(value));
          else if (character->IsPartyCharacter())
            player = character->GetOwner();
          // A character that was not found is passed on as null after the warning; it does not
          // stop the event.
          arguments.AddRpgCharacter(character);
          break;
        }
        default:
          // A refused value ends the handler before the script system is touched, so no event
          // fires with only part of its arguments.
          if (!NetEventAddValue(&arguments, r.m_aiTypes[i], value)) {
            NetLogHandlerPrintf(this, "Invalid argument no%i type %i", i, r.m_aiTypes[i]);
            return;
          }
      }
    }
    ServerScriptSystem_c* scripts = ScriptsOf(server);
    if (!scripts) return;
    // World and player are state of the script system, not arguments of the event. The event
    // teller picks the clients to tell by the current world, so both are set before HandleEvent;
    // the -1 there tells every client of that world.
    scripts->SetCurrentWorld(server->GetGameClient().m_iWorld);
    scripts->SetCurrentPlayer(player);
    scripts->HandleEvent(r.m_Event.m_szName, &arguments, -1);
  }
};

class ServerMessage_NET_MSG_PLAY_FILLINGDIALOG_REQUEST_c : public ServerHandler_c<NetMsgFillingDialog_t> {
 public:
  ServerMessage_NET_MSG_PLAY_FILLINGDIALOG_REQUEST_c()
      : ServerHandler_c(NET_MSG_PLAY_FILLINGDIALOG_REQUEST) {}
  void Run(NetMsgFillingDialog_t& r, int32_t slot, GameServer_c* server) override {
    rpgCharacter_c* speaker = FindServerCharacter(server, r.m_iSpeaker);
    if (!speaker) return;
    // A client speaks for the characters it simulates only.
    if (speaker->GetOwner() != slot) {
      NetLogHandlerPrintf(this, "client %i speaks for not owned character %i", slot, r.m_iSpeaker);
      return;
    }
    // Request and playback share one record type, so a copy with only the message id changed is
    // what the clients receive.
    NetMsgFillingDialog_t play = r;
    play.m_uId = NET_MSG_PLAY_FILLINGDIALOG;
    server->SendMessageToAll(&play, GAME_CLIENT_IN_GAME, speaker->GetWorld(), -1);
  }
};

class ServerMessage_NET_MSG_DIALOG_FINISHED_c : public ServerHandler_c<NetMsgDialogFinished_t> {
 public:
  ServerMessage_NET_MSG_DIALOG_FINISHED_c() : ServerHandler_c(NET_MSG_DIALOG_FINISHED) {}
  void Run(NetMsgDialogFinished_t& r, int32_t, GameServer_c* server) override {
    rpgCharacter_c* character = FindDialogCharacter(server, r.m_iCharacter, r.m_iAlternative);
    ServerScriptSystem_c* scripts = ScriptsOf(server);
    if (!character || !scripts) return;
    // The trigger is stored before the event fires, so a handler of the event that reads it finds
    // the new value.
    scripts->GetTriggerManager()->SetValue("dialogs", r.m_szDialog, r.m_iValue);
    // The event's name is built from the dialogue's: "smith" fires "smith_end", with the value as
    // its single argument.
    String_T<32> event(r.m_szDialog);
    event += "_end";
    LuaFuncArgs_c arguments;
    arguments.AddInt(r.m_iValue);
    scripts->SetCurrentWorld(character->GetWorld());
    scripts->SetCurrentPlayer(character->GetOwner());
    scripts->HandleEvent(event.Get(), &arguments, -1);
  }
};

class ServerMessage_NET_MSG_DIALOG_DECISION_c : public ServerHandler_c<NetMsgDialogDecision_t> {
 public:
  ServerMessage_NET_MSG_DIALOG_DECISION_c() : ServerHandler_c(NET_MSG_DIALOG_DECISION) {}
  void Run(NetMsgDialogDecision_t& r, int32_t, GameServer_c* server) override {
    rpgCharacter_c* character = FindDialogCharacter(server, r.m_iCharacter, r.m_iAlternative);
    if (!character) return;
    ServerScriptSystem_c* scripts = ScriptsOf(server);
    // The copy returns the request's own fields unchanged, so only the decision differs in the
    // answer.
    NetMsgDialogDecision_t answer = r;
    // Without a script system the decision is -1, and the answer is still sent.
    answer.m_iDecision = scripts ? scripts->DialogDecision(r.m_szFunction) : -1;
    server->SendMessageToClient(GAME_CLIENT_IN_GAME, &answer, character->GetOwner());
  }
};
}  // namespace

// Each call creates new handlers and hands their pointers to the registry, keeping none, so a
// second call would register a second set.
void ServerRegisterScriptHandlers() {
  GameNetRegisterServerMessage(new ServerMessage_NET_MSG_EVENT_c);
  GameNetRegisterServerMessage(new ServerMessage_NET_MSG_PLAY_FILLINGDIALOG_REQUEST_c);
  GameNetRegisterServerMessage(new ServerMessage_NET_MSG_DIALOG_FINISHED_c);
  GameNetRegisterServerMessage(new ServerMessage_NET_MSG_DIALOG_DECISION_c);
}
