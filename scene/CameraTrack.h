// CameraTrack.h -- recorded camera flights (".ct" files) in a store by name, and the small player
// that samples one.
//
// A ".ct" file is little-endian: version 0x10001 (1.1) or 0x10000 (1.0), frame rate, key count
// n, then n keys of a quaternion (x, y, z, w) and a position (x, y, z), each 1.1 key followed by
// its field of view in radians; its size is exactly 12 + 32n (1.1) or 12 + 28n (1.0) bytes.
//
// The store holds one reference on each record it loads; every CameraTrackLock adds one and
// CameraTrackUnlock drops one. CameraTrackFreeAll empties the store at once, but a record that a
// player still holds lives on, out of the store, until its last unlock, so no player ever reads a
// freed track. Names get ".ct" when they have no extension. Main thread only.
#pragma once
#include <cstdint>

#include "platform/d3dx/D3DXMath.h"

constexpr uint32_t kCameraTrackVersion11 = 0x10001;
constexpr uint32_t kCameraTrackVersion10 = 0x10000;

// One key in memory; a 1.0 key has field of view 0.
struct CameraTrackKey_t {
  float m_afRotation[4];  // quaternion x, y, z, w
  float m_afPosition[3];
  float m_fFov;
};

struct CameraTrackRecord_t {
  int32_t m_iKeyCapacity;
  CameraTrackKey_t* m_pKeys;
  int32_t m_iKeyCount;
  int32_t m_iLockCount;
  uint32_t m_uFrameRate;
  char m_szName[256];
  uint8_t m_bHasFov;
  CameraTrackRecord_t* m_pNextOrphan;  // out of the store, still held
};

// The name as the store keys it (".ct" appended when it has no extension), cut at 255 characters.
void CameraTrackNormaliseName(const char* name, char* out);
// Checks a ".ct" file's bytes and makes its record (lock count 1), or null when they are shorter
// than 12 bytes, of another version, of frame rate 0 or of a size that does not match the count.
CameraTrackRecord_t* CameraTrackParse(const char* name, const uint8_t* data, uint64_t size);
// Frees a record made by CameraTrackParse that the store never took.
void CameraTrackRecordFree(CameraTrackRecord_t* record);

// True when the track is in the store or was loaded into it now.
bool CameraTrackPrefetch(const char* name);
// The record with one more lock, loading it (with a warning) when it was not prefetched; null,
// with a warning, when it cannot be had.
CameraTrackRecord_t* CameraTrackLock(const char* name);
// One lock less on a record of the store, or on one that CameraTrackFreeAll left to its holders
// (freed at its last unlock); any other pointer is ignored.
void CameraTrackUnlock(CameraTrackRecord_t* record);
// The frame rate and whether the keys carry a field of view; a track that cannot be had gives 0.
uint32_t CameraTrackGetFPS(const char* name);
bool CameraTrackHasFov(const char* name);
// Empties the store: records nobody holds are freed, held ones live until their last unlock.
void CameraTrackFreeAll();
// The number of records in the store.
int CameraTrackCount();

// The player: a locked track, a time, looping and playing. SceneCameraTrack_c holds one; the
// cut scenes' locators derive from it.
class CameraTrack_c {
 public:
  CameraTrack_c() = default;
  CameraTrack_c(const CameraTrack_c&) = delete;
  CameraTrack_c& operator=(const CameraTrack_c&) = delete;
  ~CameraTrack_c() { Release(); }

  // Locks the track (releasing the one held before) and takes its frame rate and field-of-view
  // flag; false when the lock fails.
  bool SetTrack(const char* name);
  // Plays when the track has keys; true then.
  bool Play();
  void Stop() { m_bPlaying = 0; }
  void Rewind() { m_dTime = 0.0; }
  void SetLoop(bool loop) { m_bLoop = loop ? 1 : 0; }
  bool IsPlaying() const { return m_bPlaying && HasKeys(); }
  bool HasKeys() const { return m_pTrack && m_pTrack->m_iKeyCount > 0; }
  // Keys / frame rate in seconds; 0 without keys.
  double GetDuration() const;
  // While playing: time += dt; without looping, playing stops once the key index reaches the end.
  void Advance(double dt);
  // The pose (rotation and position between the two keys around the time, the last interval
  // blending to key 0) and the perspective of its field of view (60 degrees without one), near 1
  // and far 80. False, nothing written, without keys.
  bool Sample(D3DXMATRIX* pose, D3DXMATRIX* projection) const;
  // Unlocks the track and clears the player.
  void Release();

  CameraTrackRecord_t* GetTrack() const { return m_pTrack; }
  double GetTime() const { return m_dTime; }

  float m_fFps = 35.0f;
  double m_dTime = 0.0;
  CameraTrackRecord_t* m_pTrack = nullptr;
  uint8_t m_bLoop = 1;
  uint8_t m_bPlaying = 0;
  uint8_t m_bHasFov = 0;
};
