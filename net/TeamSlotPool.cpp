// TeamSlotPool.cpp -- the team slots' two lists and their saved form.
#include "net/TeamSlotPool.h"

#include "core/Serialize.h"
#include "net/GameServerWorld.h"

// Keeps every team slot in one of two doubly linked lists, free or used, threaded through an array
// of links by index, with -1 as the end. Taking and releasing relink a slot at the head of the
// other list and leave its data where it is. The used list is also what gets saved, and loading
// rebuilds both lists from the saved indices. IndexPoolInit must run before any other use.
void TeamSlotPool::IndexPoolInit() {
  for (int32_t i = 0; i < kTeamSlots; ++i) {
    m_aData[i] = TeamSlot_t{};
    m_aLinks[i].m_iPrevious = i - 1;
    m_aLinks[i].m_iNext = i + 1 < kTeamSlots ? i + 1 : -1;
  }
  m_iFreeHead = 0;
  m_iUsedHead = -1;
}

bool TeamSlotPool::IndexPoolIsUsed(int32_t index) const {
  // No slot at all counts as used, so the callers here that go on to index the arrays check the
  // range themselves.
  if (index == -1) return true;
  if (index < 0 || index >= kTeamSlots) return false;
  // Back to the head of its list; the walk is bounded, as a list holds at most every slot.
  int32_t at = index;
  for (int32_t steps = 0; steps < kTeamSlots && m_aLinks[at].m_iPrevious != -1; ++steps)
    at = m_aLinks[at].m_iPrevious;
  // No flag marks a slot as used: the head its list leads back to decides.
  return at == m_iUsedHead;
}

// Unlinks the slot from one list and pushes it on the front of the other. The heads come in by
// reference, and the slot must really be in the first list, or the wrong head would be changed.
void TeamSlotPool::Move(int32_t index, int32_t& from, int32_t& to) {
  Link_t& link = m_aLinks[index];
  if (link.m_iPrevious != -1)
    m_aLinks[link.m_iPrevious].m_iNext = link.m_iNext;
  else
    from = link.m_iNext;
  if (link.m_iNext != -1) m_aLinks[link.m_iNext].m_iPrevious = link.m_iPrevious;
  link.m_iPrevious = -1;
  link.m_iNext = to;
  if (to != -1) m_aLinks[to].m_iPrevious = index;
  to = index;
}

TeamSlot_t* TeamSlotPool::IndexPoolTake(int32_t index) {
  if (index < 0 || index >= kTeamSlots || IndexPoolIsUsed(index)) return nullptr;
  Move(index, m_iFreeHead, m_iUsedHead);
  return &m_aData[index];
}

TeamSlot_t* TeamSlotPool::IndexPoolTakeFirst(int32_t* index) {
  const int32_t first = m_iFreeHead;
  // When no slot is free the caller's index becomes -1 and the result is null.
  if (index) *index = first;
  return first == -1 ? nullptr : IndexPoolTake(first);
}

bool TeamSlotPool::IndexPoolRelease(int32_t index) {
  if (index < 0 || index >= kTeamSlots || !IndexPoolIsUsed(index)) return false;
  Move(index, m_iUsedHead, m_iFreeHead);
  return true;
}

bool TeamSlotPool::IndexPoolReleaseMember(int32_t index, GameServerCharacter_i* character) {
  TeamSlot_t* slot = Get(index);
  if (!slot) return false;
  if (character) character->SetTeamEntry(-1);
  if (slot->m_iMembers > 0) --slot->m_iMembers;
  // The last member to leave frees the slot: a count of 1 drops to 0 and the slot returns to the
  // free list.
  if (slot->m_iMembers == 0) IndexPoolRelease(index);
  return true;
}

TeamSlot_t* TeamSlotPool::Get(int32_t index) {
  return index >= 0 && index < kTeamSlots && IndexPoolIsUsed(index) ? &m_aData[index] : nullptr;
}

const TeamSlot_t* TeamSlotPool::Get(int32_t index) const {
  return index >= 0 && index < kTeamSlots && IndexPoolIsUsed(index) ? &m_aData[index] : nullptr;
}

int32_t TeamSlotPool::UsedCount() const {
  int32_t count = 0;
  // The bound ends the walk even if the links formed a ring.
  for (int32_t at = m_iUsedHead; at != -1 && count < kTeamSlots; at = m_aLinks[at].m_iNext) ++count;
  return count;
}

void TeamSlotPool::IndexPoolTransfer(Serializeable_c& stream) {
  if (!stream.IsReading()) {
    uint32_t count = static_cast<uint32_t>(UsedCount());
    stream.TransferValue(count);
    for (int32_t at = m_iUsedHead; at != -1; at = m_aLinks[at].m_iNext) {
      int32_t index = at;
      stream.TransferValue(index);
      stream.TransferValue(m_aData[at].m_iMembers);
      stream.TransferValue(m_aData[at].m_iValue);
    }
    return;
  }
  // Starts from an empty pool, so a failed read of the count leaves no slot used.
  IndexPoolInit();
  uint32_t count = 0;
  stream.TransferValue(count);
  if (stream.HasError()) return;
  if (count > static_cast<uint32_t>(kTeamSlots)) {
    stream.SetError();
    return;
  }
  for (uint32_t i = 0; i < count; ++i) {
    int32_t index = -1;
    TeamSlot_t data = {};
    stream.TransferValue(index);
    stream.TransferValue(data.m_iMembers);
    stream.TransferValue(data.m_iValue);
    // IndexPoolTake refuses an index out of range or already taken, which catches repeats. Each
    // slot goes to the front, so slots saved as 5, 2 are listed as 2, 5 after loading.
    TeamSlot_t* slot = stream.HasError() || data.m_iMembers < 0 ? nullptr : IndexPoolTake(index);
    if (!slot) {
      // A bad or repeated index, or a count below 0: nothing of the damaged form is kept.
      stream.SetError();
      IndexPoolInit();
      return;
    }
    *slot = data;
  }
}
