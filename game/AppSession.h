// AppSession.h -- the application's network session: a local game's lobby, game server and
// client on a fresh in-process link, and its end.
//
// The connecting window starts a session; leaving the game ends it with the modules reset, and
// the play screen's exit (or a note that the account cannot be used) ends it keeping the server
// side. Main thread only.
#pragma once

#include "core/String.h"

class Serializeable_c;

// The local player's name: the current profile's, taken when the connecting window sends its
// request; empty until then.
String256_c& AppLocalPlayerName();
// The server and client modules reset, the network options applied, the link started, the lobby
// of the link's mode made, and the game client made and connected under the local player name
// ("net_player_name" while that is empty: a profile without a name still plays). False when the
// lobby or the connection cannot be made.
bool AppStartLocalGame();
// The client logs out; with releaseModules the server and client modules are reset (every server
// and the client go), else only the session's reference on the client is dropped.
void AppEndSession(bool releaseModules);
// The session through a stream: the game client, then the first game server (none: a null
// pointer). Reading first starts a local session as AppStartLocalGame does, reads the client's
// record into its client and adds the game server it reads to the server module's servers; a
// failed read leaves no server of it behind. False when the stream failed or, reading, the
// session could not start.
bool AppTransferSession(Serializeable_c& stream);
// The game client as an object of the stream. Reading gives the session's client the record the
// stream holds; a stream that holds no client leaves the session without one.
void SerializeClientPointer(Serializeable_c& stream);
