// SaveHeader.cpp -- the save header's transfer.
#include "game/SaveHeader.h"

#include <ctime>

#include "core/Serialize.h"

namespace mq {

FileHeaderData::FileHeaderData(bool reading)
    : m_iSaveTime(static_cast<int64_t>(std::time(nullptr))), m_bReading(reading ? 1 : 0) {}

void FileHeaderData::ClearParty() {
  for (SavePartyRecord_t& record : m_aParty) record = SavePartyRecord_t();
}

bool FileHeaderData::Serialize(Serializeable_c& stream) {
  if (stream.IsReading() != (m_bReading != 0)) return false;
  if (Transfer(stream)) return true;
  ClearParty();
  return false;
}

bool FileHeaderData::Transfer(Serializeable_c& stream) {
  stream.TransferValue(m_iSaveTime);
  stream.TransferString(m_szMapName);
  stream.TransferString(m_szMapTitle);
  if (!m_Clock.Transfer(stream)) return false;
  stream.TransferValue(m_bThumbnail);
  if (m_bThumbnail && !stream.Transfer(m_abThumbnail, sizeof(m_abThumbnail))) return false;
  if (!stream.BeginChunk("PlayerCharactersInfo") && !stream.IsReading()) return false;
  for (SavePartyRecord_t& record : m_aParty) {
    stream.TransferValue(record.m_bPresent);
    stream.TransferValue(record.m_bAlive);
    stream.TransferValue(record.m_bOutOfPlay);
    stream.TransferString(record.m_szName);
    stream.TransferValue(record.m_uHealthLevel);
    stream.TransferValue(record.m_fLevel);
  }
  stream.EndChunk();
  return !stream.HasError();
}

}  // namespace mq

uint32_t SaveHealthLevel(float health, float maximum) {
  if (!(health > 0.0f)) return 3;
  const float share = maximum > 0.0f ? health / maximum : 1.0f;
  return share > 0.6f ? 0 : share > 0.2f ? 1 : 2;
}
