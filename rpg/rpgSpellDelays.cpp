// rpgSpellDelays.cpp -- the spell delay blocks, their field table and their replication.
#include "rpg/rpgSpellDelays.h"

#include <algorithm>
#include <iterator>

#include "core/Serialize.h"
#include "net/GameReplicate.h"

namespace {
void FillPageTable(rpgSpellDelays_c* delays) {
  float* first = delays->m_afDelays;
  for (int32_t page = 0; page < kSpellPageCount; ++page) {
    delays->m_apPages[page] = first;
    first += g_spellCountPerPage[page];
  }
}
}  // namespace

rpgSpellDelays_c::rpgSpellDelays_c() {
  FillPageTable(this);
  RpgSpellDelaysRegisterReplication();
}

rpgSpellDelays_c::rpgSpellDelays_c(const rpgSpellDelays_c& other) {
  std::copy(std::begin(other.m_afDelays), std::end(other.m_afDelays), m_afDelays);
  FillPageTable(this);
  RpgSpellDelaysRegisterReplication();
}

rpgSpellDelays_c& rpgSpellDelays_c::operator=(const rpgSpellDelays_c& other) {
  if (this != &other) std::copy(std::begin(other.m_afDelays), std::end(other.m_afDelays), m_afDelays);
  return *this;
}

bool rpgSpellDelays_c::Set(int32_t page, int32_t index, float seconds) {
  float* delay = Find(page, index);
  if (!delay) return false;
  *delay = seconds;
  return true;
}

void rpgSpellDelays_c::SetAll(float seconds) {
  for (int32_t page = 0; page < kSpellPageCount; ++page)
    for (int32_t index = 0; index < g_spellCountPerPage[page]; ++index) m_apPages[page][index] = seconds;
}

void rpgSpellDelays_c::Transfer(Serializeable_c& stream) {
  for (const int32_t page : g_spellDelayKeptPages)
    stream.Transfer(Page(page), static_cast<uint32_t>(g_spellCountPerPage[page] * sizeof(float)));
}

void RpgSpellDelaysRegisterReplication() {
  GameNetDataTracker_T<rpgSpellDelays_c>& table = GameNetDataTrackerOf<rpgSpellDelays_c>();
  if (!table.IsEmpty()) return;
  // Any block will do for the offsets; a static one, so that making it does not come back here
  // through the constructor before the table holds its entries.
  static bool s_bBuilding = false;
  if (s_bBuilding) return;
  s_bBuilding = true;
  static const rpgSpellDelays_c s_Layout;
  // The server runs the delays; the clients show them.
  table.m_uCurrentFlags = GAMENET_DATA_SERVER_WRITES | GAMENET_DATA_CLIENT_ACCEPTS;
  for (const int32_t page : g_spellDelayKeptPages)
    table.PushMember(
        new GameNetDataClassFloat_c(g_spellCountPerPage[page], -3.4028235e38f, 3.4028235e38f, 0.2f),
        &s_Layout, s_Layout.Page(page));
  s_bBuilding = false;
}

bool ReplicateSpellDelays(GameReplicate_c* replicate, rpgSpellDelays_c* delays) {
  return replicate->TransferDelta(&GameNetDataScratchOf<rpgSpellDelays_c>(), &delays->m_NetState, delays);
}
