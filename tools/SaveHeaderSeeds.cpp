// SaveHeaderSeeds.cpp -- ".info" headers written through WriteSaveHeader for the fuzz corpus.
#include "tools/SaveHeaderSeeds.h"

#include <filesystem>
#include <memory>

#include "core/Serialize.h"
#include "game/SaveHeader.h"
#include "net/handlers/ServerSave.h"

namespace {
// Fills four headers in memory, then saves each through the game's header writer as a file of the
// fuzz corpus. One helper fills a party record and another writes a finished header to its path.
// The output folder must exist before the writes, so it is made first.
constexpr uint32_t kVersion = 0x00010000;

// Health also decides the alive flag: 0 to 2 count as alive, 3 and above do not. The index is not
// checked, so it must lie within the party array.
void Member(mq::FileHeaderData* header, int32_t record, const char* name, uint32_t health, float level) {
  mq::SavePartyRecord_t& member = header->m_aParty[record];
  member.m_bPresent = 1;
  member.m_bAlive = health < 3;
  member.m_bOutOfPlay = record == 5;
  member.m_szName = name;
  member.m_uHealthLevel = health;
  member.m_fLevel = level;
}

bool Write(const std::string& path, mq::FileHeaderData* header) {
  Writeable_c stream(path.c_str(), kVersion);
  return stream.Open() && WriteSaveHeader(stream, header) && stream.Close();
}
}  // namespace

bool WriteSaveHeaderSeeds(const std::string& folder) {
  const std::string out = folder + "/SaveHeader";
  std::error_code error;
  std::filesystem::create_directories(out, error);
  if (error) return false;

  auto thumbnail = std::make_unique<mq::FileHeader_Write>();
  thumbnail->m_iSaveTime = 1767225600;
  thumbnail->m_szMapName = "loc01heightmap";
  thumbnail->m_szMapTitle = "The Demo Vale";
  thumbnail->m_bThumbnail = 1;
  // Values run from 0 to 250 and restart, so byte 251 is 0 and byte 256 is 5.
  for (int32_t i = 0; i < kThumbnailSize; ++i) thumbnail->m_abThumbnail[i] = static_cast<uint8_t>(i % 251);
  Member(thumbnail.get(), 0, "victor", 0, 3.0f);

  auto party = std::make_unique<mq::FileHeader_Write>();
  party->m_szMapName = "loc01heightmap";
  party->m_szMapTitle = "The Demo Vale";
  static const char* const kNames[] = {"victor", "ann", "bran", "cyr", "dagna", "elow", "fen", "gull", "hob"};
  // Health cycles through 0 to 3, so records 3 and 7 are not alive, while levels rise by one from
  // 1.0.
  for (int32_t i = 0; i < mq::kSavePartyRecords; ++i) Member(party.get(), i, kNames[i], i % 4, 1.0f + i);

  // A ninth member takes the eighth record, as the server's writer puts it.
  auto nine = std::make_unique<mq::FileHeader_Write>();
  nine->m_szMapName = "loc02";
  // Indexes 7 and 8 both land in the last record, so "hob" replaces "gull".
  for (int32_t i = 0; i < 9; ++i)
    Member(nine.get(), i < mq::kSavePartyRecords ? i : mq::kSavePartyRecords - 1, kNames[i], 1, 9.0f);

  auto names = std::make_unique<mq::FileHeader_Write>();
  const std::string longName(255, 'w');
  names->m_szMapName = longName.c_str();
  names->m_szMapTitle = std::string(127, 't').c_str();
  for (int32_t i = 0; i < mq::kSavePartyRecords; ++i) Member(names.get(), i, longName.c_str(), 2, 50.0f);

  // Writing stops at the first failure, and files already written stay in the folder.
  return Write(out + "/thumbnail.info", thumbnail.get()) && Write(out + "/party8.info", party.get()) &&
         Write(out + "/party9.info", nine.get()) && Write(out + "/long_names.info", names.get());
}
