// Readable.cpp -- the reading stream over a loaded file of the file table.
#include "core/File.h"
#include "core/FileSystem.h"
#include "core/Crc32.h"
#include "core/Serialize.h"

Readable_c::Readable_c(File_c* file, uint32_t version) : Serializeable_c(true, version), m_pFile(file) {}

Readable_c::~Readable_c() { Close(); }

bool Readable_c::Open() {
  if (!m_pFile || !m_pFile->m_pData) {
    SetError();
    return false;
  }
  m_pCursor = m_pFile->m_pData;
  return Serializeable_c::Open();
}

bool Readable_c::Close() {
  // The destructor calls this again after an explicit Close, so the file pointer is dropped here.
  // With the cursor null, a later Transfer or BeginChunk sets the error instead of reading the
  // released data.
  FileClose(m_pFile);
  m_pFile = nullptr;
  m_pCursor = nullptr;
  m_pChunkLength = nullptr;
  return true;
}

bool Readable_c::Transfer(void* buffer, uint32_t n) {
  if (HasError()) return false;
  if (!m_pCursor) {
    SetError();
    return false;
  }
  // The request is compared with the bytes left before the cursor moves, so a huge n cannot wrap a
  // pointer sum. A refused read leaves the cursor where it was, and a null buffer skips n bytes.
  size_t left = static_cast<size_t>(m_pFile->m_pData + m_pFile->m_uSize - m_pCursor);
  if (n > left) {
    SetError();
    return false;
  }
  if (buffer && n) std::memcpy(buffer, m_pCursor, n);
  m_pCursor += n;
  return true;
}

bool Readable_c::BeginChunk(const char* label) {
  // Chunks do not nest: a chunk begun inside another is the stream's error.
  if (m_pChunkLength || !m_pCursor) {
    SetError();
    return false;
  }
  m_uChunkLabelCrc = Crc32(label, std::strlen(label));
  TransferLabelCrc32(label);
  // The stored length counts from this field and includes its 4 bytes. A length of 4 is therefore
  // an empty chunk: the result is false without an error, and the chunk stays open until EndChunk.
  m_pChunkLength = m_pCursor;
  uint32_t length = 0;
  if (!Transfer(&length, 4)) return false;
  if (length < 4) {
    SetError();
    return false;
  }
  return length != 4;
}

void Readable_c::EndChunk() {
  if (!m_pChunkLength) {
    SetError();
    return;
  }
  const uint8_t* lengthField = m_pChunkLength;
  // The chunk is closed before the error check, so a failed stream does not keep it open.
  m_pChunkLength = nullptr;
  if (HasError()) return;
  uint32_t length;
  std::memcpy(&length, lengthField, 4);
  // Offsets, not pointers: a stored length can never carry the cursor outside the file.
  uint64_t end = static_cast<uint64_t>(lengthField - m_pFile->m_pData) + length;
  if (end > m_pFile->m_uSize) {
    SetError();
    return;
  }
  // The cursor goes to the chunk's end however much of the body was read. A length field at offset
  // 100 holding 20 leads to offset 120, past any unread bytes.
  m_pCursor = m_pFile->m_pData + end;
}

const char* Readable_c::GetFileName() { return m_pFile ? m_pFile->GetName() : ""; }

uint32_t Readable_c::GetSize() { return m_pFile ? m_pFile->m_uSize : 0; }

uint32_t Readable_c::GetPosition() {
  return m_pCursor ? static_cast<uint32_t>(m_pCursor - m_pFile->m_pData) : 0;
}
