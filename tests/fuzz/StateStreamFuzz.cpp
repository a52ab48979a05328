// StateStreamFuzz.cpp -- fuzz target: a record's last-sent copy read from its stream form.
//
// The input is a stream file: the version word, then the copy. The read ends in the stream's error
// or in a copy whose marks and values the send cycle can use; nothing past the file is read.
#include <cstdint>
#include <cstring>

#include "core/Serialize.h"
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
      // The values may lie outside their ranges: the copy then fails, as a send would.
      GameNetDataStateObject_c& scratch = GameNetDataScratchOf<ReplicateFuzzRecord_t>();
      if (scratch.CopyFrom(&record.m_Copy)) {
        scratch.CollectChanges(&record, true);
        record.m_Copy.Commit(&record, true);
      }
    }
    stream.Close();
  }
  delete file;
  return 0;
}
