// CutSceneMedia.cpp -- writing camera tracks.
#include "tools/CutSceneMedia.h"

#include <cstdio>
#include <filesystem>

std::string CutSceneTrackBytes(uint32_t version, uint32_t frameRate,
                               const std::vector<CutSceneTrackKey_t>& keys) {
  // A twelve-byte header, then the keys back to back, copied as they lie in memory: 41 keys of
  // version 0x10001 give 12 + 41 * 32 = 1324 bytes.
  std::string out;
  auto u32 = [&out](uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
  u32(version);
  u32(frameRate);
  u32(static_cast<uint32_t>(keys.size()));
  // The field of view is the struct's last member, so a 1.0 key is its first 28 bytes; reordering
  // the members would change the file format.
  const size_t keyBytes = version == 0x10000 ? 28 : 32;
  for (const CutSceneTrackKey_t& key : keys) out.append(reinterpret_cast<const char*>(&key), keyBytes);
  return out;
}

std::vector<CutSceneTrackKey_t> CutSceneTrackLine(int keys, const float start[3], const float end[3]) {
  std::vector<CutSceneTrackKey_t> out;
  for (int k = 0; k < keys; ++k) {
    // Key 20 of 41 gets t = 0.5 and the last key 1. A single key would divide by zero, so it stays
    // at the start.
    const float t = keys > 1 ? static_cast<float>(k) / static_cast<float>(keys - 1) : 0.0f;
    CutSceneTrackKey_t key{{0, 0, 0, 1}, {}, 1.0471976f};
    for (int i = 0; i < 3; ++i) key.m_afPosition[i] = start[i] + (end[i] - start[i]) * t;
    out.push_back(key);
  }
  return out;
}

bool CutSceneTrackWrite(const std::string& path, uint32_t frameRate,
                        const std::vector<CutSceneTrackKey_t>& keys) {
  const std::string bytes = CutSceneTrackBytes(0x10001, frameRate, keys);
  // The path is only replaced by a rename at the end, so a failed write leaves an older track
  // there as it was.
  const std::string temporary = path + ".writing";
  FILE* file = std::fopen(temporary.c_str(), "wb");
  if (!file) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // Closing comes first in the test, so the file is closed even after a short write.
  if (std::fclose(file) != 0 || !written) return false;
  std::error_code error;
  std::filesystem::rename(temporary, path, error);
  return !error;
}

bool CutSceneMediaWrite(const std::string& mediaRoot) {
  const std::string folder = mediaRoot + "/scene";
  std::filesystem::create_directories(folder);
  const float from[3] = {-6, 4, -12}, to[3] = {6, 3, -8};
  const float doorFrom[3] = {0, 0, 4}, doorTo[3] = {0, 0, 6};
  return CutSceneTrackWrite(folder + "/demo_intro.ct", 10, CutSceneTrackLine(41, from, to)) &&
         CutSceneTrackWrite(folder + "/demo_door.ct", 10, CutSceneTrackLine(11, doorFrom, doorTo));
}
