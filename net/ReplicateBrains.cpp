// ReplicateBrains.cpp -- the two sides' behaviour replicate bodies as shared blocks.
#include "net/ReplicateBrains.h"

#include "net/GameReplicate.h"
#include "net/SharedBlock.h"

namespace {
// Gives each side its own shared block kind, so a client body and a server body never replace each
// other, and leaves the copying and matching to the shared blocks.
SharedBlockKind_t KindOf(ReplicateBrainsSide_t side) {
  return side == REPLICATE_BRAINS_SERVER ? SHARED_BLOCK_SERVER_BRAINS : SHARED_BLOCK_CLIENT_BRAINS;
}
}  // namespace

ReplicateBrainsRef_t ReplicateBrainsPublish(ReplicateBrainsSide_t side, GameReplicate_c* replicate) {
  // The body is copied, so the replicate may go before the message is read.
  const SharedBlockRef_t ref =
      SharedBlockPublish(KindOf(side), static_cast<const uint8_t*>(replicate->GetData()),
                         static_cast<int32_t>(replicate->GetSize()));
  return {ref.m_iSerial, ref.m_iLength};
}

const uint8_t* ReplicateBrainsFind(ReplicateBrainsSide_t side, int32_t serial, int32_t length) {
  return SharedBlockFind(KindOf(side), serial, length);
}
