// rpgSpellDelays.h -- a block of spell delays, one float per spell of the sixteen pages, and its
// replication: the delay part of the "server" chunk.
//
// A character's data holds two blocks: the delay still to run of each spell and the whole delay it
// started from. Only the running delays travel; pages 0 (skill), 6 (steampunk), 12 (perks) and 15
// (unofficial) never do, nor are they saved. Main thread only.
#pragma once
#include <cstdint>

#include "net/GameNetDataStateObject.h"
#include "rpg/SpellPages.h"

class GameReplicate_c;
class Serializeable_c;

// The pages that travel and are saved, in their order on the wire and in saves.
constexpr int32_t kSpellDelayKeptPages = 12;
inline constexpr int32_t g_spellDelayKeptPages[kSpellDelayKeptPages] = {1, 2, 3,  4,  5,  7,
                                                                        8, 9, 10, 11, 13, 14};

class rpgSpellDelays_c {
 public:
  rpgSpellDelays_c();
  // A copy holds the source's delays under a page table of its own and a fresh sent state; an
  // assignment takes the delays alone (the page table and the sent state stay the block's).
  rpgSpellDelays_c(const rpgSpellDelays_c& other);
  rpgSpellDelays_c& operator=(const rpgSpellDelays_c& other);

  // The delay of the spell; 0 for a place that names no spell.
  float Get(int32_t page, int32_t index) const {
    return SpellPlaceValid(page, index) ? m_afDelays[SpellPageFirst(page) + index] : 0.0f;
  }
  // The delay's storage; null for a place that names no spell.
  const float* Find(int32_t page, int32_t index) const {
    return SpellPlaceValid(page, index) ? &m_afDelays[SpellPageFirst(page) + index] : nullptr;
  }
  // False, nothing changed, for a place that names no spell. The setters mark the pages they
  // change for the send cycle.
  bool Set(int32_t page, int32_t index, float seconds);
  void SetAll(float seconds);
  // Every running delay less the step; one that runs out is 0, and so is its whole delay in full
  // (the block the running one started from).
  void Advance(float step, rpgSpellDelays_c* full);
  // The page's delays, g_spellCountPerPage[page] of them (page within 0..15).
  const float* Page(int32_t page) const { return m_apPages[page]; }
  // Every delay, page after page (kSpellCountAll of them).
  const float* GetAll() const { return m_afDelays; }
  // The kept pages as raw floats, in their order.
  void Transfer(Serializeable_c& stream);

  GameNetDataStateObject_T<rpgSpellDelays_c> m_NetState;

 private:
  friend void RpgSpellDelaysRegisterReplication();
  // The delay at the place (valid) takes the value; its page is marked when it changes.
  void Write(int32_t page, int32_t index, float seconds);

  float m_afDelays[kSpellCountAll] = {};  // seconds, page after page
  // Entry p points at the block's own first delay of page p.
  float* m_apPages[kSpellPageCount];
  GameNetDataChanges_c m_Changes;
};

// Fills the delays' field table once (later calls do nothing): the kept pages, each one entry of
// floats from the server to the clients, counting as changed by 0.2 s, written only through the
// setters.
void RpgSpellDelaysRegisterReplication();
// The delays' delta, written or read and applied.
bool ReplicateSpellDelays(GameReplicate_c* replicate, rpgSpellDelays_c* delays);
