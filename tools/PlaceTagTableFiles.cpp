// PlaceTagTableFiles.cpp -- the place-tag table's seeds: an empty table, tags of one and of many
// points, a 31-character name, and the damaged forms the reader refuses or drops.
#include "tools/PlaceTagTableFiles.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

#include "core/Serialize.h"
#include "objects/PlaceTags.h"

namespace {
// Produces a set of stream files in a folder, by two routes. Tables built in memory go through the
// table's own transfer, while the malformed ones are written field by field, so that a count can
// disagree with the data behind it. Both routes end in one helper that opens a version 1 stream,
// runs a callback on it and reports success only when no error was recorded and the close
// succeeded. Nothing here creates the folder.
bool WriteStream(const std::string& path, const std::function<void(Serializeable_c&)>& body) {
  Writeable_c out(path.c_str(), 1);
  if (!out.Open()) return false;
  body(out);
  const bool failed = out.HasError();
  return out.Close() && !failed;
}

bool WriteTable(const std::string& path, PlaceTagTable_c* table) {
  return WriteStream(path, [&](Serializeable_c& out) { PlaceTagTableTransfer(table, out); });
}

// A tag as the stream carries it, whatever its counts say: the name, the point count and the
// given number of points.
void RawTag(Serializeable_c& out, const char* name, int32_t points, int32_t stored) {
  uint32_t length = static_cast<uint32_t>(std::strlen(name));
  out.TransferValue(length);
  // The length leaves out the terminator but the bytes include it: "well" goes out as 4, then five
  // bytes.
  out.Transfer(const_cast<char*>(name), length + 1);
  out.TransferValue(points);
  // The loop runs on stored, not on points, so a tag can announce 0x10000000 points and carry one.
  for (int32_t i = 0; i < stored; ++i) {
    float point[4] = {static_cast<float>(i), 1.0f, 2.0f, 1.0f};
    out.Transfer(point, sizeof(point));
  }
}

bool WriteRaw(const std::string& path, int32_t count, const std::function<void(Serializeable_c&)>& tags) {
  return WriteStream(path, [&](Serializeable_c& out) {
    out.TransferValue(count);
    tags(out);
  });
}
}  // namespace

bool WritePlaceTagTableSeeds(const std::string& folder) {
  PlaceTagTable_c empty, one, many;
  PlaceTagAdd("home", &one, D3DXVECTOR4(10.0f, 0.0f, 20.0f, 1.0f));
  for (int32_t i = 0; i < 12; ++i) {
    // Twelve adds share five names: tag_0 comes up for i = 0, 5 and 10, tag_4 only for 4 and 9.
    const std::string name = "tag_" + std::to_string(i % 5);
    PlaceTagAdd(name.c_str(), &many, D3DXVECTOR4(static_cast<float>(i), 0.5f, -static_cast<float>(i), 1.0f));
  }
  PlaceTagAdd(std::string(31, 'w').c_str(), &many, D3DXVECTOR4(1.0f, 2.0f, 3.0f, 4.0f));
  const std::string tooLong(32, 'n');
  // The chain stops at the first failure, so the seeds after it are not written.
  return WriteTable(folder + "/empty", &empty) && WriteTable(folder + "/one_point", &one) &&
         WriteTable(folder + "/many", &many) &&
         WriteRaw(folder + "/count_below_zero", -1, [](Serializeable_c&) {}) &&
         WriteRaw(folder + "/count_past_end", 0x7FFFFFFF, [](Serializeable_c&) {}) &&
         WriteRaw(folder + "/name_too_long", 1,
                  [&](Serializeable_c& out) { RawTag(out, tooLong.c_str(), 1, 1); }) &&
         WriteRaw(folder + "/points_below_zero", 1,
                  [](Serializeable_c& out) { RawTag(out, "well", -3, 0); }) &&
         WriteRaw(folder + "/points_past_end", 1,
                  [](Serializeable_c& out) { RawTag(out, "well", 0x10000000, 1); }) &&
         WriteRaw(folder + "/name_twice", 3,
                  [](Serializeable_c& out) {
                    RawTag(out, "well", 2, 2);
                    RawTag(out, "well", 1, 1);
                    RawTag(out, "bare", 0, 0);
                  }) &&
         WriteRaw(folder + "/cut_short", 2, [](Serializeable_c& out) {
           // The count of 2 is true here; the second tag announces three points of 16 bytes and
           // carries one, so the stream ends 32 bytes early.
           RawTag(out, "well", 2, 2);
           RawTag(out, "gate", 3, 1);
         });
}
