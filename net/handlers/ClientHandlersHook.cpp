// ClientHandlersHook.cpp -- gives the client module the registration of the client's handlers.
#include "net/ModuleClient.h"
#include "net/handlers/ClientMessageHandlers.h"

// Set while static objects are made; the executable's check of registering objects looks for it.
bool g_bClientHandlersHookSet = (g_pfnClientRegisterHandlers = ClientRegisterMessageHandlers, true);
