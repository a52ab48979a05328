// TransportSeeds.h -- seed inputs of the datagram-transport and SOCKS fuzz targets, made by the
// transport's own wire writers (layouts in TransportFuzzInputs.h).
#pragma once
#include <vector>

#include "tools/NetPackets.h"

// The seeds of the corpora "DatagramReceive" and "SocksReply".
std::vector<NetSeed_t> MakeTransportSeeds();
