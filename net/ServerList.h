// ServerList.h -- the servers of the process: the one lobby and the game servers by id.
//
// The server module owns them: it makes the lobby per game start and adds each game server it
// creates at the server's id, and deleting all of them is its clear step. The packet layer and the
// chat registry find servers here. Main thread only.
#pragma once
#include <cstdint>

class CommonServer_c;

extern CommonServer_c* g_pLobbyServer;

// Grows the array with empty places until it has more entries than the server's id, then stores
// the server at its id; a negative id is not stored.
void AddGameServer(CommonServer_c* server);
// True while any game server exists.
bool AnyGameServer();
// The first game server whose name equals the name (exact); null for a null name or none.
CommonServer_c* FindGameServerByName(const char* name);
// The entry of the id (null for an empty place), or null outside 0..count - 1.
CommonServer_c* GetGameServer(int32_t id);
int32_t GetGameServerCount();
// Deletes the game server of the id; the empty places at the end of the array are dropped.
void RemoveGameServer(int32_t id);
// Deletes the lobby and every game server and frees the array.
void DeleteAllServers();
