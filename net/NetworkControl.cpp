// NetworkControl.cpp -- starting and stopping the in-process link.
#include "net/NetLink.h"
#include "net/NetLog.h"

bool NetworkStartLocal() {
  if (g_pNetClient || g_pNetServer) NetworkStop();
  g_pNetClient = new NetThreadLocalClient_c();
  g_pNetServer = new NetThreadLocalServer_c();
  NetLogPrintf(NET_LOG_SERVER, 1, "Started network system in LOCAL mode");
  return true;
}

void NetworkStop() {
  // The server end first: closing its slot goes through the client end.
  delete g_pNetServer;
  g_pNetServer = nullptr;
  delete g_pNetClient;
  g_pNetClient = nullptr;
  NetLogDrainAll();
  NetLogOpenChannel(NET_LOG_CLIENT, false);
  NetLogOpenChannel(NET_LOG_SERVER, false);
}

int32_t NetworkGetMode() { return g_pNetClient || g_pNetServer ? 1 : 0; }
