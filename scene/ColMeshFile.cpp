// ColMeshFile.cpp -- the part header and node records of the ".cms" file.
#include "scene/ColMeshFile.h"

#include "core/Serialize.h"

bool ColMeshTransferPartHeader(Serializeable_c& stream, ColMeshPartHeader_t& header) {
  return stream.TransferValue(header);
}

bool ColMeshTransferNode(Serializeable_c& stream, ColMeshNodeRecord_t& node) {
  return stream.Transfer(&node, ColMeshNodeRecordSize(stream.GetVersion()));
}
