// rpgSpellDelays.cpp -- the spell delay blocks, their field table and their replication.
#include "rpg/rpgSpellDelays.h"

#include <algorithm>
#include <iterator>

#include "core/Serialize.h"
#include "net/GameReplicate.h"

namespace {
void FillPageTable(float* delays, float** pages) {
  for (int32_t page = 0; page < kSpellPageCount; ++page) {
    pages[page] = delays;
    delays += g_spellCountPerPage[page];
  }
}

// The field of each page in the table; -1 for the pages that do not travel.
struct PageFields_t {
  int32_t m_aiField[kSpellPageCount];
  constexpr PageFields_t() : m_aiField() {
    for (int32_t& field : m_aiField) field = -1;
    for (int32_t k = 0; k < kSpellDelayKeptPages; ++k) m_aiField[g_spellDelayKeptPages[k]] = k;
  }
};
constexpr PageFields_t kPageFields;
}  // namespace

rpgSpellDelays_c::rpgSpellDelays_c() {
  FillPageTable(m_afDelays, m_apPages);
  RpgSpellDelaysRegisterReplication();
}

rpgSpellDelays_c::rpgSpellDelays_c(const rpgSpellDelays_c& other) {
  std::copy(std::begin(other.m_afDelays), std::end(other.m_afDelays), m_afDelays);
  FillPageTable(m_afDelays, m_apPages);
  RpgSpellDelaysRegisterReplication();
}

rpgSpellDelays_c& rpgSpellDelays_c::operator=(const rpgSpellDelays_c& other) {
  if (this == &other) return *this;
  // Taken whole, not through the setters: every delay counts as written.
  std::copy(std::begin(other.m_afDelays), std::end(other.m_afDelays), m_afDelays);
  m_Changes.MarkAll();
  return *this;
}

void rpgSpellDelays_c::Write(int32_t page, int32_t index, float seconds) {
  float* delay = &m_apPages[page][index];
  if (kPageFields.m_aiField[page] >= 0)
    m_Changes.Write(delay, seconds, kPageFields.m_aiField[page]);
  else
    *delay = seconds;
}

bool rpgSpellDelays_c::Set(int32_t page, int32_t index, float seconds) {
  if (!SpellPlaceValid(page, index)) return false;
  Write(page, index, seconds);
  return true;
}

void rpgSpellDelays_c::SetAll(float seconds) {
  for (int32_t page = 0; page < kSpellPageCount; ++page)
    for (int32_t index = 0; index < g_spellCountPerPage[page]; ++index) Write(page, index, seconds);
}

void rpgSpellDelays_c::Advance(float step, rpgSpellDelays_c* full) {
  for (int32_t page = 0; page < kSpellPageCount; ++page)
    for (int32_t index = 0; index < g_spellCountPerPage[page]; ++index) {
      const float delay = m_apPages[page][index];
      if (!(delay > 0.0f)) continue;
      Write(page, index, std::max(delay - step, 0.0f));
      if (delay - step < 0.0f) full->Write(page, index, 0.0f);
    }
}

void rpgSpellDelays_c::Transfer(Serializeable_c& stream) {
  if (stream.IsReading()) m_Changes.MarkAll();
  for (const int32_t page : g_spellDelayKeptPages)
    stream.Transfer(m_apPages[page], static_cast<uint32_t>(g_spellCountPerPage[page] * sizeof(float)));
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
  table.SetChangesMember(&s_Layout, &s_Layout.m_Changes);
  table.m_uCurrentFlags = GAMENET_DATA_SERVER_WRITES | GAMENET_DATA_CLIENT_ACCEPTS | GAMENET_DATA_MARKED;
  for (const int32_t page : g_spellDelayKeptPages)
    table.PushMember(
        new GameNetDataClassFloat_c(g_spellCountPerPage[page], -3.4028235e38f, 3.4028235e38f, 0.2f),
        &s_Layout, s_Layout.Page(page));
  s_bBuilding = false;
}

bool ReplicateSpellDelays(GameReplicate_c* replicate, rpgSpellDelays_c* delays) {
  return replicate->TransferDelta(&GameNetDataScratchOf<rpgSpellDelays_c>(), &delays->m_NetState, delays);
}
