// CameraTrackFuzz.cpp -- fuzz target: ".ct" camera track files on any bytes, then the track played
// and sampled across its length, past its end and at times far beyond it.
//
// A file of the wrong shape must be refused; one that loads must sample without reading outside
// its keys, whatever its frame rate, key count or key values.
#include <cstdint>
#include <cstdlib>
#include <initializer_list>

#include "scene/CameraTrack.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CameraTrackRecord_t* record = CameraTrackParse("fuzz.ct", data, size);
  if (!record) return 0;
  // The player reads the record as a lock of the store would give it.
  CameraTrack_c player;
  player.m_pTrack = record;
  player.m_fFps = static_cast<float>(record->m_uFrameRate);
  player.m_bHasFov = record->m_bHasFov;
  D3DXMATRIX pose, projection;
  for (bool loop : {true, false}) {
    player.SetLoop(loop);
    player.Rewind();
    player.Play();
    for (int i = 0; i < 40; ++i) {
      player.Sample(&pose, &projection);
      player.Advance(0.37);
    }
  }
  for (double time : {1e9, 1e300, -1.0}) {
    player.m_dTime = time;
    player.Sample(&pose, &projection);
  }
  player.GetDuration();
  // The record is not the store's: it goes back by hand.
  player.m_pTrack = nullptr;
  CameraTrackRecordFree(record);
  return 0;
}
