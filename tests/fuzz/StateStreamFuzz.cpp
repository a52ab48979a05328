// StateStreamFuzz.cpp -- fuzz target: a record's last-sent copy read from its stream form.
//
// The input is a stream file: the version word, then the copy. The read ends in the stream's error
// or in a copy whose marks and values the send cycle can use, whatever their ranges: the cycle
// succeeds, and the copy it leaves travels; nothing past the file is read.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/Serialize.h"
#include "net/GameReplicate.h"
#include "net/NetLog.h"
#include "tests/fuzz/FuzzInputFile.h"
#include "tools/ReplicateSeeds.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  uint32_t version;
  std::memcpy(&version, data, 4);
  // Another major version is the stream layer's fatal error.
  if ((version >> 16) != (kReplicateFuzzStreamVersion >> 16)) return 0;
  ReplicateFuzzRecord_t record;
  auto* file = new FuzzInputFile_c("fuzz.state", data, size);
  {
    Readable_c stream(file, kReplicateFuzzStreamVersion);
    if (stream.Open() && record.m_Copy.Serialize(&stream)) {
      // The values may lie outside their ranges: the send cycle replaces them all the same.
      uint8_t window[kReplicateWindowSize];
      GameNetBuffer_t out = GameNetWriteBuffer(NET_LOG_REPLICATE_CLIENT, window, sizeof(window));
      if (!record.m_Copy.SendCycle(&record, true, &out, nullptr)) std::abort();
      GameNetDataStateObject_c& scratch = GameNetDataScratchOf<ReplicateFuzzRecord_t>();
      if (!scratch.CopyFrom(&record.m_Copy)) std::abort();
    }
    stream.Close();
  }
  delete file;
  return 0;
}
