// ClientMessageHandlers.h -- the registration of the client's message handlers.
//
// One handler object per message id the client accepts, made once when the client module starts
// (after the descriptors exist) and owned by the message module's client table. The handlers run
// on the main thread inside the client's pump, one message at a time in the order of arrival.
#pragma once
#include <cstdint>

class RandomGenerator_c;

// Registers every client handler, each of the 142 ids once: the groups' own handlers, then, for
// an id whose group has none yet, one that accepts its message and ignores it.
void ClientRegisterMessageHandlers();
// The groups' own registrations.
void ClientRegisterLobbyHandlers();
void ClientRegisterBrainsHandler();
void ClientRegisterOrderHandlers();
void ClientRegisterStateHandlers();
void ClientRegisterSpellHandlers();
void ClientRegisterItemHandlers();
void ClientRegisterCastHandlers();
void ClientRegisterScriptHandlers();
void ClientRegisterWorldObjectHandlers();
// The client's sound random state, from which weapon damage picks its hit sound and draws its
// chance (unnamed: demos neither record nor force it).
RandomGenerator_c& ClientSoundRandom();
// The ids the client accepts, in catalogue group order.
int32_t ClientMessageIdCount();
int32_t ClientMessageIdAt(int32_t index);
