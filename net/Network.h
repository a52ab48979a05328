// Network.h -- the door of the networking layer: what other folders include.
//
// The lobby server, the game server and the client live in one process and talk through an
// in-process link of two 1 MB message queues (NetLink.h) that behaves like a connection. Every
// link message is a packet whose first byte is its tag (NetPacket.h); game messages (tag 14) are
// records packed by their descriptors (GameNetDescriptor.h) from typed wire values
// (GameNetTypes.h) and dispatched on each receiving side to one handler object per message id
// (NetworkMessage.h, ModuleGameNet.h). All network code reports through the network log
// (NetLog.h).
//
// Ownership and lifetime: the link's two ends exist from NetworkStartLocal to NetworkStop, one
// link per game; the message module owns every descriptor and handler from its start to its
// shutdown; the wire type objects are static. Threads: everything runs on the main thread; only
// the log's channel queues are locked.
//
// Headers named *_local.h are private to this folder.
#pragma once

#include "net/GameNetDescriptor.h"
#include "net/GameNetTypes.h"
#include "net/ModuleClientData.h"
#include "net/ModuleGameNet.h"
#include "net/NetLink.h"
#include "net/NetLog.h"
#include "net/NetPacket.h"
#include "net/NetworkMessage.h"
