// rpgCastIntersects.h -- a server world's pool of cast-intersection records: each record binds one
// attached effect to one character it touches, so that an effect walks its characters and a
// character the effects on it.
//
// The world holds one pool from its construction and resets it when it is cleared and before it
// goes. A record is on one pool list (free or used) and, while it binds, at the head of both the
// effect's list (m_pNextAttached) and the character's (m_pNextCharacter); each of them keeps the
// head of its own list in its m_pCastIntersects. The pool has a fixed number of records: Allocate
// refuses when none is free. The operations are defined with the attached effects (spells/), whose
// classes they reach. Main thread only.
#pragma once
#include <cstdint>

class Serializeable_c;
class ServerWorld_c;
class rpgAttachedCast_c;
class rpgCharacter_c;

class rpgCastIntersects_c;

struct rpgCastIntersect_t {
  rpgCastIntersect_t* m_pNextPool;
  rpgCastIntersect_t* m_pPrevPool;
  rpgCastIntersect_t* m_pNextAttached;
  rpgCastIntersect_t* m_pPrevAttached;
  rpgCastIntersect_t* m_pNextCharacter;
  rpgCastIntersect_t* m_pPrevCharacter;
  rpgCharacter_c* m_pCharacter;  // null while it binds nothing
  rpgAttachedCast_c* m_pAttached;
  rpgCastIntersects_c* m_pPool;  // the pool the record belongs to
  uint8_t m_bUsed;               // on the used list
};

class rpgCastIntersects_c {
 public:
  static constexpr int32_t kRecords = 4096;

  // Every record free and unlinked.
  rpgCastIntersects_c();
  virtual ~rpgCastIntersects_c() = default;
  rpgCastIntersects_c(const rpgCastIntersects_c&) = delete;
  rpgCastIntersects_c& operator=(const rpgCastIntersects_c&) = delete;

  // Ends every attached effect a used record still names (each once), then puts all records on
  // the free list, the first at its head, each unlinked.
  void Reset();
  // Every record unlinked and free, no effect ended: the world that goes lets its effects be.
  void ReleaseAll();
  // Puts the record at the head of the character's and the effect's lists, naming both; false,
  // nothing changed, for a record that binds already or a null character or effect.
  static bool Link(rpgCastIntersect_t* record, rpgCharacter_c* character, rpgAttachedCast_c* effect);
  // Takes the record out of both lists (their heads mended) and clears both names.
  static void Unlink(rpgCastIntersect_t* record);
  // The free list's head, moved to the used list and linked to both; null, nothing taken, when no
  // record is free or the link is refused.
  rpgCastIntersect_t* Allocate(rpgCharacter_c* character, rpgAttachedCast_c* effect);
  // Unlinks the record and gives it back to the free list; nothing for a record of another pool
  // or one that is free already.
  void Release(rpgCastIntersect_t* record);
  // The record given back to the pool it belongs to (a character or an effect that goes).
  static void ReleaseToPool(rpgCastIntersect_t* record);
  // The record that binds the two, or null.
  static rpgCastIntersect_t* Find(rpgCharacter_c* character, rpgAttachedCast_c* effect);
  // The party characters' effects move with them to the target world's pool: an effect whose
  // cast names a caster that is alive (for spells that end with their caster), not deleted and
  // owned by its client goes along, out of this world and bound anew there; the others end.
  void CarryToWorld(rpgCastIntersects_c* target, ServerWorld_c* targetWorld);

  // The used records: their count, then each record's character and effect as pointers the
  // stream carries (objects of the world written before the pool). Reading resets the pool first;
  // a count above the free records, an object of another class, or a record that names only one
  // of the two sets the stream's error, and the records read so far stay bound.
  void Transfer(Serializeable_c& stream);

  int32_t GetUsedCount() const { return m_iUsed; }
  rpgCastIntersect_t* GetUsedHead() const { return m_pUsed; }
  bool Holds(const rpgCastIntersect_t* record) const {
    return record >= m_aRecords && record < m_aRecords + kRecords;
  }

 private:
  rpgCastIntersect_t* m_pFree = nullptr;
  rpgCastIntersect_t* m_pUsed = nullptr;
  int32_t m_iUsed = 0;
  rpgCastIntersect_t m_aRecords[kRecords] = {};
};
