// rpgCharacterStatsInfo.cpp -- the statistics block's field table, its part of the "server" chunk
// and its saved form.
#include "rpg/rpgCharacterStatsInfo.h"

#include "core/Serialize.h"
#include "net/GameReplicate.h"

namespace {
// The largest finite float, so the fields' limits shut out no finite value.
constexpr float kFloatRange = 3.4028235e38f;
}  // namespace

// Fills the one table that all blocks share, using this block's members to describe the fields.
// The order fixes the field numbers: groups are 0 to 4 and singles 5 to 10, which the setters rely
// on. SetSingle(2, ...) marks field 7, so a field pushed in between would make the setters mark
// the wrong one.
void rpgCharacterStatsInfo_c::RegisterFields() const {
  GameNetDataTracker_T<rpgCharacterStatsInfo_c>& table = GameNetDataTrackerOf<rpgCharacterStatsInfo_c>();
  // Every value is written through the setters.
  table.SetChangesMember(this, &m_Changes);
  table.m_uCurrentFlags = GAMENET_DATA_SERVER_WRITES | GAMENET_DATA_CLIENT_ACCEPTS | GAMENET_DATA_MARKED;
  for (int32_t group = 0; group < kStatsGroups; ++group) {
    const float step = group == kStatsGroups - 1 ? 0.1f : 0.5f;
    table.PushMember(new GameNetDataClassFloat_c(kStatsGroupValues, -kFloatRange, kFloatRange, step), this,
                     m_aafGroups[group]);
  }
  for (int32_t single = 0; single < kStatsSingles; ++single)
    table.PushMember(new GameNetDataClassFloat_c(1, -kFloatRange, kFloatRange, 0.5f), this, &m_afSingles[single]);
}

bool rpgCharacterStatsInfo_c::TransferBody(Serializeable_c* stream) {
  // Reading writes the members directly and not through the setters, so every field is marked as
  // changed here.
  if (stream->IsReading()) m_Changes.MarkAll();
  // The value index is the outer loop: value 0 of all five groups comes first, then value 1.
  // Swapping the loops would change the saved form.
  for (int32_t i = 0; i < kStatsGroupValues; ++i)
    for (int32_t group = 0; group < kStatsGroups; ++group)
      if (!stream->TransferValue(m_aafGroups[group][i])) return false;
  for (float& single : m_afSingles)
    if (!stream->TransferValue(single)) return false;
  return m_NetState.Serialize(stream);
}

rpgCharacterStatsInfo_c::rpgCharacterStatsInfo_c() {
  // Only the block that finds the table empty registers, so the fields are not pushed twice.
  if (GameNetDataTrackerOf<rpgCharacterStatsInfo_c>().IsEmpty()) RegisterFields();
}

GameNetDataTracker_c* rpgCharacterStatsInfo_c::GetNetClass() {
  return &GameNetDataTrackerOf<rpgCharacterStatsInfo_c>();
}

void rpgCharacterStatsInfoRegister() {
  // The first block made registers the fields.
  if (GameNetDataTrackerOf<rpgCharacterStatsInfo_c>().IsEmpty()) rpgCharacterStatsInfo_c();
}

// Writing leaves the slot as it is; reading may fill it, and the caller then owns the new block.
bool ReplicateCharacterStatsInfo(GameReplicate_c* replicate, rpgCharacterStatsInfo_c** statistics) {
  // A delta may come before any block exists.
  rpgCharacterStatsInfoRegister();
  GameNetDataStateObject_c& scratch = GameNetDataScratchOf<rpgCharacterStatsInfo_c>();
  if (!replicate->IsReading()) {
    if (*statistics) return replicate->TransferDelta(&scratch, &(*statistics)->m_NetState, *statistics);
    // No block yet: a delta without fields.
    uint8_t none = 0;
    // The single zero byte stands in for the delta, so the reader still finds one to read for a
    // character without a block.
    return replicate->Transfer(&none, 1);
  }
  GameNetBuffer_t window = replicate->ReserveWindow();
  // A failed read leaves before the block is made or changed and before the stream advances.
  if (!scratch.ReadDelta(&window)) return false;
  // A delta without fields makes no block, so a slot that is empty on the writing side stays empty
  // here.
  if (!*statistics && !scratch.IsClean()) *statistics = new rpgCharacterStatsInfo_c;
  if (*statistics) scratch.Apply(*statistics);
  // The window has its own position, so the stream must be moved past the bytes the delta used.
  replicate->Advance(window.m_iPosition);
  return true;
}

void rpgCharacterStatsInfoDelete(rpgCharacterStatsInfo_c* statistics) { delete statistics; }

bool rpgCharacterStatsInfoTransfer(Serializeable_c* stream, rpgCharacterStatsInfo_c** statistics) {
  if (!stream->TransferLabel("rpgCharacterStatsInfo_c")) return false;
  if (stream->IsReading() && !*statistics) *statistics = new rpgCharacterStatsInfo_c;
  if (*statistics) return (*statistics)->TransferBody(stream);
  // Without a block the values of a new one are written.
  rpgCharacterStatsInfo_c empty;
  // Reached only when writing, since reading has filled the slot by now. The block's 41 values go
  // out as zeros, which keeps the layout the same with or without a block.
  return empty.TransferBody(stream);
}
