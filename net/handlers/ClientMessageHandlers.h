// ClientMessageHandlers.h -- the registration of the client's message handlers.
//
// One handler object per message id the client accepts, made once when the client module starts
// (after the descriptors exist) and owned by the message module's client table. The handlers run
// on the main thread inside the client's pump, one message at a time in the order of arrival.
#pragma once

// Registers every client handler, each id once.
void ClientRegisterMessageHandlers();
