// ClientSeeds.h -- seed inputs of the game client's and the common server layer's fuzz targets,
// made by the engine's own packet writers, message packer and client serializer.
//
// ClientPacket: login answers, logouts, chat lines and every lobby message the client accepts,
// awaiting the login answer or logged in; CommonReceive: every packet the common layer routes,
// with and without the chat registry and a raw receiver; ClientSerializer: a saved client;
// GameServerRecord: a saved game server. The message module must be running with the catalogue
// entered.
#pragma once
#include <string>
#include <vector>

#include "tools/NetPackets.h"

std::vector<NetSeed_t> MakeClientSeeds();
// Writes the seeds under the folder, one subfolder per corpus; false on failure.
bool WriteClientSeeds(const std::string& folder);
