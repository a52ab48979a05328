// TeamSlotPool.h -- the 64 team slots of a game: a slot is a team number, in use while characters
// belong to it, each with its member count and a second value (the team's score); the free and
// the used slots are two doubly linked lists. The game server keeps one, the game client another
// for the slots announced to it. Main thread only.
#pragma once
#include <cstdint>

class GameServerCharacter_i;
class Serializeable_c;

constexpr int32_t kTeamSlots = 64;

struct TeamSlot_t {
  int32_t m_iMembers;
  int32_t m_iValue;
};

class TeamSlotPool {
 public:
  TeamSlotPool() { IndexPoolInit(); }

  // Every slot free, in index order 0..63; none used.
  void IndexPoolInit();
  // True for -1 (no team: never taken) and for a slot on the used list; false for a free slot and
  // for an index outside -1..63.
  bool IndexPoolIsUsed(int32_t index) const;
  // The free slot moves to the head of the used list; its data (the caller sets it). Null, nothing
  // changed, for a used slot or an index outside 0..63.
  TeamSlot_t* IndexPoolTake(int32_t index);
  // The same for the first free slot; null when all 64 are used. Its index in *index.
  TeamSlot_t* IndexPoolTakeFirst(int32_t* index = nullptr);
  // The used slot moves to the head of the free list; false, nothing changed, for a free slot or
  // an index outside 0..63.
  bool IndexPoolRelease(int32_t index);
  // The character leaves the slot: its team becomes -1, the slot's count falls by one (never
  // below 0) and the slot is released at 0. False for -1 and for a slot not in use.
  bool IndexPoolReleaseMember(int32_t index, GameServerCharacter_i* character);
  // The saved form: the count of used slots, then each one's index and data from the used list's
  // head, 4 bytes a number. Reading starts from the initial pool and takes the slots in the order
  // read, so the used list comes back reversed; more than 64, an index outside 0..63 or one read
  // twice, or a member count below 0, is the stream's error, the pool left initial.
  void IndexPoolTransfer(Serializeable_c& stream);

  // The data of a used slot, or null.
  TeamSlot_t* Get(int32_t index);
  const TeamSlot_t* Get(int32_t index) const;
  int32_t UsedCount() const;
  // The used slots from the head of the used list: the first, then each one's next (-1 at the end).
  int32_t FirstUsed() const { return m_iUsedHead; }
  int32_t NextOf(int32_t index) const {
    return index >= 0 && index < kTeamSlots ? m_aLinks[index].m_iNext : -1;
  }

 private:
  struct Link_t {
    int32_t m_iNext;
    int32_t m_iPrevious;
  };
  // Out of the list whose head it is on, into the head of the other.
  void Move(int32_t index, int32_t& from, int32_t& to);

  TeamSlot_t m_aData[kTeamSlots] = {};
  Link_t m_aLinks[kTeamSlots] = {};
  int32_t m_iFreeHead = -1;
  int32_t m_iUsedHead = -1;
};
