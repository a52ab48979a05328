// ServerMessageHandlers.h -- the registration of the game server's message handlers.
//
// One handler object per message id the game server accepts, made once when the server module
// starts (after the descriptors exist) and owned by the message module's server table. A handler
// refuses a message with one log line and nothing else: no answer, no bad packet.
#pragma once

class GameServer_c;

// Registers every game server handler, in the order of their ids' table.
void ServerRegisterMessageHandlers();
// The server's console commands that reach the rules layer's characters ("debug_item").
void ServerRegisterCommands();
// The groups' own registrations.
void ServerRegisterCharacterHandlers();
void ServerRegisterOrderHandlers();
void ServerRegisterItemHandlers();
void ServerRegisterTradeHandlers();
// The trade records end, as the game server's reset lets go of the rules' state.
void ServerReleaseTrades(GameServer_c* server);
void ServerRegisterSpellHandlers();
void ServerRegisterScriptHandlers();
void ServerRegisterClientStateHandlers();
void ServerRegisterWorldObjectHandlers();
void ServerRegisterChatHandlers();
// Gives each game server its server scripts and sends the game's events, script list, map script
// and spawn after a rest to them.
void ServerSetScriptHooks();
