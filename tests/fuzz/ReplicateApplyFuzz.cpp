// ReplicateApplyFuzz.cpp -- fuzz target: the five replicate appliers on any body.
//
// The input is [path byte] then the body, applied to a world of known characters and items on both
// sides (ReplicateSeeds.h). An apply either succeeds or fails; it never reads outside the body,
// and what it stores stays usable: the world's objects are written into replicates afterwards.
#include <cstdint>
#include <cstdlib>

#include "characters/NPC.h"
#include "net/ClientReplicate.h"
#include "net/ServerReplicate.h"
#include "rpg/rpgCharacter.h"
#include "tools/ReplicateSeeds.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 100000) return 0;
  ReplicateFuzzApply(data[0], data + 1, static_cast<int32_t>(size - 1));

  ReplicateFuzzWorld_t& world = ReplicateFuzzWorld();
  ClientReplicateChar_c client(true);
  ClientReplicateCharBehaviors_c brains;
  ServerReplicateChar_c server(true);
  ServerReplicateCharBehaviors_c behaviors;
  for (uint32_t i = 0; i < kReplicateFuzzCharacters; ++i) {
    ReplicateAddEntry(&client, world.m_apNpcs[i]);
    brains.AppendEntry(world.m_apNpcs[i], 0);
    ReplicateAddEntry(&server, world.m_apCharacters[i]);
    behaviors.AppendEntry(world.m_apCharacters[i], 0);
  }
  // Every value applied lies in its range, so every object writes again.
  if (client.Build() != 3 || brains.Build() != 3 || server.Build() != 3 || behaviors.Build() != 3)
    std::abort();
  return 0;
}
