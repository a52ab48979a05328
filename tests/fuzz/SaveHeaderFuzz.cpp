// SaveHeaderFuzz.cpp -- fuzz target: a ".info" file read into a save header, as the save lists
// and the level script of a save read it.
//
// Every input ends in a header read whole or in a refusal that leaves the party empty; the texts
// read stay within their buffers.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/Path.h"
#include "game/SaveHeader.h"
#include "tests/fuzz/FuzzInputFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto* file = new FuzzInputFile_c("fuzz.info", data, size);
  auto* header = new mq::FileHeaderData(true);
  const bool read = mq::ReadSaveHeader(file, header);
  if (std::memchr(header->m_szMapName.Get(), 0, 256) == nullptr) std::abort();
  for (const mq::SavePartyRecord_t& record : header->m_aParty) {
    if (!read && record.m_bPresent) std::abort();
    if (std::memchr(record.m_szName.Get(), 0, 256) == nullptr) std::abort();
  }
  if (read) {
    String256_c script(header->m_szMapName);
    PathSetExtension(script, ".ls");
  }
  delete header;
  delete file;
  return 0;
}
