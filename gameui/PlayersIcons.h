// PlayersIcons.h -- the party's portraits on the play screen: one per party character in row
// order, each holding a reference on its character.
//
// The row lives in the play screen; while the play screen exists the party shows and hides its
// members in it. Until the portraits' frames exist the row keeps their order only. Main thread
// only.
#pragma once
#include <cstdint>

#include "core/PointerArray.h"

class NPC_c;

class UIPlayersIcons_c {
 public:
  UIPlayersIcons_c() = default;
  ~UIPlayersIcons_c() { Clear(); }
  UIPlayersIcons_c(const UIPlayersIcons_c&) = delete;
  UIPlayersIcons_c& operator=(const UIPlayersIcons_c&) = delete;

  // A new portrait at the end of the row, taking a reference; a character shown already keeps
  // its place.
  void AddPlayer(NPC_c* character);
  // The character's portrait leaves the row and its reference goes; a warning when the row shows
  // no portrait of it.
  void RemovePlayer(NPC_c* character);
  // The character's portrait and the portrait at the place (from 0) change places; nothing when
  // they are the same or either is missing.
  void MoveIcon(NPC_c* character, int32_t place);
  // The dragged character's portrait moves right after the target's, or to the head without a
  // target (or when the target shows no portrait).
  void MovePortrait(NPC_c* dragged, NPC_c* target);
  // Every portrait's reference goes and the row is empty.
  void Clear();

  int32_t Count() const { return m_Portraits.Count(); }
  // The character at the place, or null.
  NPC_c* At(int32_t place) const;
  // The character's place, or -1.
  int32_t PlaceOf(NPC_c* character) const { return m_Portraits.Find(character); }

 private:
  GrowArray_T<NPC_c*, 8> m_Portraits;
};
