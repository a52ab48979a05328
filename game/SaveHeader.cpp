// SaveHeader.cpp -- the save header's transfer.
#include "game/SaveHeader.h"

#include <cstring>
#include <ctime>

#include "HXRender/rmode_textures.h"
#include "core/Serialize.h"
#include "rpg/rpgCharacterInfo.h"

namespace mq {

namespace {
// The version word of ".info" files: major 1, minor 0.
constexpr uint32_t kSaveHeaderVersion = 0x00010000;
}  // namespace

// The flag fixes the one direction Serialize accepts. The time set here is what a written header
// stores; reading replaces it.
FileHeaderData::FileHeaderData(bool reading)
    : m_iSaveTime(static_cast<int64_t>(std::time(nullptr))), m_bReading(reading ? 1 : 0) {}

FileHeaderData::~FileHeaderData() { RenderObjectRelease(m_pThumbnailTexture); }

RenderTexture_c* FileHeaderData::GetThumbnail() {
  if (!m_bThumbnail) return nullptr;
  if (!m_pThumbnailTexture) {
    // The stored bytes need not be aligned for 32-bit pixels.
    auto* pixels = static_cast<uint32_t*>(MemAlloc(sizeof(m_abThumbnail)));
    std::memcpy(pixels, m_abThumbnail, sizeof(m_abThumbnail));
    m_pThumbnailTexture = RenderCreateTexture(kThumbnailWidth, kThumbnailHeight, D3DFMT_X8R8G8B8, pixels,
                                              D3DPOOL_MANAGED, 0, 1);
    MemFree(pixels);
    // A failed creation is not remembered: the next call tries again.
    if (!m_pThumbnailTexture) return nullptr;
  }
  // The reference from the creation stays with the header until its destructor; this one is the
  // caller's.
  m_pThumbnailTexture->AddRef();
  return m_pThumbnailTexture;
}

void FileHeaderData::ClearParty() {
  for (SavePartyRecord_t& record : m_aParty) record = SavePartyRecord_t();
}

bool FileHeaderData::Serialize(Serializeable_c& stream) {
  // Refused before anything is transferred, so the party is left as it was.
  if (stream.IsReading() != (m_bReading != 0)) return false;
  if (Transfer(stream)) return true;
  // Only the party is reset; the time, map texts and clock keep whatever was read before the
  // failure.
  ClearParty();
  return false;
}

// The order of these calls is the file's layout for both directions, so a change here changes the
// format. The thumbnail flag goes before the pixels because it tells a reader whether they follow.
bool FileHeaderData::Transfer(Serializeable_c& stream) {
  stream.TransferValue(m_iSaveTime);
  stream.TransferString(m_szMapName);
  stream.TransferString(m_szMapTitle);
  if (!m_Clock.Transfer(stream)) return false;
  stream.TransferValue(m_bThumbnail);
  if (m_bThumbnail && !stream.Transfer(m_abThumbnail, sizeof(m_abThumbnail))) return false;
  // When reading, a chunk that does not begin is not fatal here; HasError decides at the end.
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

bool ReadSaveHeader(File_c* file, FileHeaderData* header) {
  if (!file) return false;
  Readable_c stream(file, kSaveHeaderVersion);
  stream.SetRefusesDamage();
  if (stream.Open() && header->Serialize(stream)) return true;
  // Also covers an Open that failed, where Serialize never ran.
  header->ClearParty();
  return false;
}

}  // namespace mq

uint32_t SaveHealthLevel(float health, float maximum) { return RpgHealthLevel(health, maximum); }
