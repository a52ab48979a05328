// CameraTrackStore.cpp -- ".ct" files read into the store of camera tracks, their locks and the
// records left to their holders when the store is emptied.
#include <cstring>

#include "core/File.h"
#include "core/FileSystem.h"
#include "core/HashTable.h"
#include "core/Memory.h"
#include "core/Report.h"
#include "scene/CameraTrack.h"

namespace {
// Keeps parsed camera tracks by normalised name and counts who holds them. A record starts with a
// count of 1, the store's own hold; CameraTrackLock adds one and CameraTrackUnlock takes one off.
// CameraTrackFreeAll drops the store's hold, frees the records nobody else holds and moves the
// others to the orphan list, where the last unlock frees them. Prefetching and the two queries may
// load a file but take no lock.
StringHash_T<4096, CameraTrackRecord_t> g_CameraTracks;
CameraTrackRecord_t* g_pOrphans = nullptr;  // emptied out of the store, still locked

constexpr uint64_t kHeaderSize = 12;

uint32_t ReadU32(const uint8_t* p) {
  // Copying the bytes avoids an unaligned read; the value is taken in the machine's own byte
  // order.
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

CameraTrackRecord_t* Find(const char* name) {
  char key[256];
  CameraTrackNormaliseName(name, key);
  return g_CameraTracks.Get(key);
}

// Loads the file into the store; false when it cannot be read or entered.
bool Load(const char* name) {
  char key[256];
  CameraTrackNormaliseName(name, key);
  File_c* file = FileOpen(key);
  if (!file) return false;
  CameraTrackRecord_t* record = CameraTrackParse(key, file->m_pData, file->m_uSize);
  FileClose(file);
  if (!record) return false;
  if (g_CameraTracks.Insert(record, record->m_szName) != HASH_INSERTED) {
    // A record the table did not take still belongs to this function.
    CameraTrackRecordFree(record);
    return false;
  }
  return true;
}

// Takes a record out of the orphans when it is one; false otherwise.
bool IsOrphan(CameraTrackRecord_t* record, CameraTrackRecord_t*** link) {
  // Walks the links rather than the records, so the caller can unlink the head or a later record
  // by the same assignment; nothing is unlinked here.
  for (CameraTrackRecord_t** p = &g_pOrphans; *p; p = &(*p)->m_pNextOrphan) {
    if (*p == record) {
      *link = p;
      return true;
    }
  }
  return false;
}
}  // namespace

void CameraTrackNormaliseName(const char* name, char* out) {
  std::strncpy(out, name ? name : "", 255);
  out[255] = 0;
  const char* dot = std::strrchr(out, '.');
  const char* slash = std::strrchr(out, '/');
  const char* backslash = std::strrchr(out, '\\');
  if (backslash > slash) slash = backslash;
  // Only a dot after the last separator counts as an extension: "cut.v2/intro" becomes
  // "cut.v2/intro.ct", while "intro.dat" stays as it is.
  if (dot && (!slash || dot > slash)) return;
  const size_t length = std::strlen(out);
  // The fourth byte copied is the terminator, so 252 characters still fit in the 256 bytes; a
  // longer name is left without the extension.
  if (length + 3 <= 255) std::memcpy(out + length, ".ct", 4);
}

CameraTrackRecord_t* CameraTrackParse(const char* name, const uint8_t* data, uint64_t size) {
  if (!data || size < kHeaderSize) return nullptr;
  const uint32_t version = ReadU32(data);
  const uint32_t frameRate = ReadU32(data + 4);
  const uint64_t count = ReadU32(data + 8);
  uint64_t keySize;
  if (version == kCameraTrackVersion11)
    keySize = 32;
  else if (version == kCameraTrackVersion10)
    keySize = 28;
  else
    return nullptr;
  // The count was widened to 64 bits, so the product cannot wrap. The size must match exactly: two
  // keys take 12 + 2 * 32 = 76 bytes in version 11 and 12 + 2 * 28 = 68 in version 10.
  if (frameRate == 0 || size != kHeaderSize + count * keySize) return nullptr;

  // 33 keys get room for 64; even a track of no keys gets 32.
  int32_t capacity = 32;
  while (static_cast<uint64_t>(capacity) < count) capacity *= 2;
  auto* record = static_cast<CameraTrackRecord_t*>(MemAlloc(sizeof(CameraTrackRecord_t)));
  std::memset(record, 0, sizeof(*record));
  record->m_pKeys = static_cast<CameraTrackKey_t*>(MemAlloc(sizeof(CameraTrackKey_t) * capacity));
  record->m_iKeyCapacity = capacity;
  record->m_iKeyCount = static_cast<int32_t>(count);
  record->m_iLockCount = 1;
  record->m_uFrameRate = frameRate;
  record->m_bHasFov = version == kCameraTrackVersion11 ? 1 : 0;
  // The record was zeroed, so the byte left over ends the name.
  std::strncpy(record->m_szName, name, sizeof(record->m_szName) - 1);
  const uint8_t* key = data + kHeaderSize;
  for (uint64_t i = 0; i < count; ++i, key += keySize) {
    CameraTrackKey_t& k = record->m_pKeys[i];
    k.m_fFov = 0.0f;
    std::memcpy(&k, key, keySize);
  }
  return record;
}

void CameraTrackRecordFree(CameraTrackRecord_t* record) {
  if (!record) return;
  MemFree(record->m_pKeys);
  MemFree(record);
}

bool CameraTrackPrefetch(const char* name) { return Find(name) || Load(name); }

CameraTrackRecord_t* CameraTrackLock(const char* name) {
  CameraTrackRecord_t* record = Find(name);
  if (!record) {
    Warning("Trying to load unprefetched camera track [%s].", name);
    if (!Load(name)) Warning("CameraTrackLock: Can't load cameratrack [%s]!", name);
    record = Find(name);
  }
  if (!record) {
    Warning("Camera track not found. [%s]", name);
    return nullptr;
  }
  ++record->m_iLockCount;
  return record;
}

void CameraTrackUnlock(CameraTrackRecord_t* record) {
  if (!record) return;
  // The pointer is compared before it is read, so one found in neither the store nor the orphans
  // is ignored.
  for (auto* entry = g_CameraTracks.First(); entry; entry = g_CameraTracks.Next(entry)) {
    if (entry->m_pValue == record) {
      --record->m_iLockCount;
      return;
    }
  }
  CameraTrackRecord_t** link = nullptr;
  if (!IsOrphan(record, &link)) return;
  if (--record->m_iLockCount > 0) return;
  *link = record->m_pNextOrphan;
  CameraTrackRecordFree(record);
}

namespace {
// The record of a query, loading it with the queries' own warnings.
CameraTrackRecord_t* Queried(const char* name) {
  CameraTrackRecord_t* record = Find(name);
  if (record) return record;
  Warning(
      "Trying to load unprefetched camera track [%s]. Please tell gamedesigners about this terrible fact!",
      name);
  if (!Load(name)) Warning("CameraTrackGetFPS: Can't load cameratrack [%s]!", name);
  return Find(name);
}
}  // namespace

// 0 means no track, as the parser refuses a file with frame rate 0.
uint32_t CameraTrackGetFPS(const char* name) {
  CameraTrackRecord_t* record = Queried(name);
  return record ? record->m_uFrameRate : 0;
}

bool CameraTrackHasFov(const char* name) {
  CameraTrackRecord_t* record = Queried(name);
  return record && record->m_bHasFov;
}

void CameraTrackFreeAll() {
  for (auto* entry = g_CameraTracks.First(); entry; entry = g_CameraTracks.Next(entry)) {
    CameraTrackRecord_t* record = entry->m_pValue;
    if (--record->m_iLockCount > 0) {
      record->m_pNextOrphan = g_pOrphans;
      g_pOrphans = record;
    } else {
      CameraTrackRecordFree(record);
    }
  }
  g_CameraTracks.Clear();
}

int CameraTrackCount() {
  int count = 0;
  for (auto* entry = g_CameraTracks.First(); entry; entry = g_CameraTracks.Next(entry)) ++count;
  return count;
}
