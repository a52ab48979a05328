// TeamSlotPoolFiles.cpp -- the team slot pool's seeds: an empty pool, two used slots out of order,
// a full pool, and the damaged forms the reader refuses.
#include "tools/TeamSlotPoolFiles.h"

#include <cstdint>
#include <functional>
#include <vector>

#include "core/Serialize.h"
#include "net/GameSave.h"
#include "net/TeamSlotPool.h"

namespace {
bool WriteStream(const std::string& path, const std::function<void(Serializeable_c&)>& body) {
  Writeable_c out(path.c_str(), kSavedGameVersion);
  if (!out.Open()) return false;
  body(out);
  const bool failed = out.HasError();
  return out.Close() && !failed;
}

bool WritePool(const std::string& path, const TeamSlotPool& pool) {
  TeamSlotPool copy = pool;
  return WriteStream(path, [&](Serializeable_c& out) { copy.IndexPoolTransfer(out); });
}

// A count and the records as they stand, whatever they hold.
bool WriteRaw(const std::string& path, uint32_t count, const std::vector<int32_t>& words) {
  return WriteStream(path, [&](Serializeable_c& out) {
    out.TransferValue(count);
    for (int32_t word : words) out.TransferValue(word);
  });
}
}  // namespace

bool WriteTeamSlotPoolSeeds(const std::string& folder) {
  TeamSlotPool empty, two, full;
  *two.IndexPoolTake(9) = TeamSlot_t{1, 120};
  *two.IndexPoolTake(3) = TeamSlot_t{3, -7};
  while (TeamSlot_t* slot = full.IndexPoolTakeFirst()) *slot = TeamSlot_t{1, 5};
  return WritePool(folder + "/empty", empty) && WritePool(folder + "/two_used", two) &&
         WritePool(folder + "/full", full) && WriteRaw(folder + "/count_65", 65, {}) &&
         WriteRaw(folder + "/index_64", 1, {64, 1, 0}) &&
         WriteRaw(folder + "/repeated", 2, {5, 1, 0, 5, 2, 0}) &&
         WriteRaw(folder + "/members_below_zero", 1, {5, -1, 0}) &&
         WriteRaw(folder + "/cut_short", 3, {5, 1, 0});
}
