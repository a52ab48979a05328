// AppSession.h -- the application's network session: a local game's lobby, game server and
// client on a fresh in-process link, and its end.
//
// The connecting window starts a session; leaving the game ends it with the modules reset, and
// the play screen's exit (or a note that the account cannot be used) ends it keeping the server
// side. Main thread only.
#pragma once

// The server and client modules reset, the network options applied, the link started, the lobby
// of the link's mode made, and the game client made and connected under "net_player_name".
// False when the lobby or the connection cannot be made.
bool AppStartLocalGame();
// The client logs out; with releaseModules the server and client modules are reset (every server
// and the client go), else only the session's reference on the client is dropped.
void AppEndSession(bool releaseModules);
