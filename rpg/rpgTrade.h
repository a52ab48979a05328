// rpgTrade.h -- the game server's trade records: one per pair of trading characters, found by the
// pair's network ids in either order, with the items each side offers and whether each side
// agreed.
//
// The records belong to the list; a record ends when its trade completes or is given up. Main
// thread only.
#pragma once
#include <cstdint>

#include "core/PointerArray.h"

struct rpgTradeRecord_t {
  int32_t m_aiCharacters[2];
  uint8_t m_abAgreed[2] = {};
  GrowArray_T<int32_t, 8> m_aOffers[2];  // item ids, each once

  // The side of the character (0 or 1), or -1.
  int32_t SideOf(int32_t character) const;
};

class rpgTradeList_c {
 public:
  rpgTradeList_c() = default;
  ~rpgTradeList_c() { Clear(); }
  rpgTradeList_c(const rpgTradeList_c&) = delete;
  rpgTradeList_c& operator=(const rpgTradeList_c&) = delete;

  // The pair's record, or null.
  rpgTradeRecord_t* Find(int32_t first, int32_t second);
  // The record of the character with any partner, or null.
  rpgTradeRecord_t* FindOf(int32_t character);
  // Opens the pair's record; false when the pair has one or a character trades already.
  bool Open(int32_t first, int32_t second);
  // Ends the pair's record; false when it has none.
  bool End(int32_t first, int32_t second);
  void Clear();
  int32_t Count() const { return m_Records.Count(); }

 private:
  GrowArray_T<rpgTradeRecord_t*, 8> m_Records;  // owned
};

// The character's side of the record offers the item (once) or no longer offers it; a change of
// the offers takes both agreements back. False for a character of neither side.
bool ServerTradeAddItem(rpgTradeRecord_t* record, int32_t character, int32_t item);
bool ServerTradeRemoveItem(rpgTradeRecord_t* record, int32_t character, int32_t item);
// The character's side agrees; true when both sides have agreed.
bool ServerTradeAgree(rpgTradeRecord_t* record, int32_t character);
