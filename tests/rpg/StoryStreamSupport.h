// StoryStreamSupport.h -- the saved forms of a character's story records written to bytes and read
// back from them, as a saved game's reader would: the version word first, damage refused.
#pragma once
#include <cstdint>
#include <string>

#include "core/Serialize.h"
#include "tests/TestSupport.h"
#include "tests/fuzz/FuzzInputFile.h"
#include "tools/CharacterRecordFiles.h"

namespace test {
// The bytes the transfer writes, the version word first; empty when it fails.
template <typename Transfer_t>
std::string StoryBytes(Transfer_t&& transfer) {
  static int files = 0;
  const std::string path = ScratchDir() + "/story" + std::to_string(++files) + ".bin";
  bool written;
  {
    Writeable_c out(path.c_str(), kCharacterRecordsVersion);
    written = out.Open() && transfer(&out);
    written = out.Close() && written;
  }
  return written ? ReadFile(path) : std::string();
}

// Whether the transfer read the bytes and the stream took no error; a file of exactly their size,
// so a read past the end is the sanitizers' to see.
template <typename Transfer_t>
bool ReadStory(const std::string& bytes, Transfer_t&& transfer) {
  auto* file = new FuzzInputFile_c("story.bin", reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  bool read;
  {
    Readable_c in(file, kCharacterRecordsVersion);
    in.SetRefusesDamage();
    read = in.Open() && transfer(&in) && !in.HasError();
  }
  delete file;
  return read;
}

// A little-endian u32 as stream bytes.
inline std::string U32Bytes(uint32_t value) { return std::string(reinterpret_cast<const char*>(&value), 4); }
}  // namespace test
