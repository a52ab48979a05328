// ServerSave.h -- the game server's save of a single-play game.
#pragma once
#include <cstdint>

class GameServer_c;
class Serializeable_c;

// Saves the client's game under the name: the party is the client's characters, the header takes
// the map and its title in the map table, the clock, the thumbnail (87040 bytes, or null) and the
// members, a ninth and later one each taking the eighth record in turn. -1 when the slot
// is not 0 or the client owns no character; else the server's SaveGame (1 saved, 0 failed). With
// quit the client is leaving afterwards (flags 16), saved or not.
int32_t PrepareSaveGame(GameServer_c* server, int32_t slot, const char* saveName, const uint8_t* thumbnail,
                        bool quit);
// The ".info" stream's writer of a save header (mq::FileHeaderData).
bool WriteSaveHeader(Serializeable_c& stream, const void* header);
// The handlers of NET_MSG_GAME_SAVE and NET_MSG_PROFILE_AUTOSAVE.
void ServerRegisterSaveHandlers();
