// PlayersIcons.cpp -- the party's portrait row.
#include "gameui/PlayersIcons.h"

#include "characters/NPC.h"
#include "core/Report.h"

void UIPlayersIcons_c::AddPlayer(NPC_c* character) {
  if (!character || m_Portraits.Find(character) >= 0) return;
  character->AddRef();
  m_Portraits.Push(character);
}

void UIPlayersIcons_c::RemovePlayer(NPC_c* character) {
  if (!character) return;
  if (!m_Portraits.Remove(character)) {
    Warning("[%s] There is no such icon for player [%s]", "UIPlayersIcons_c::RemovePlayer",
            character->m_szName.Get());
    return;
  }
  character->Release();
}

void UIPlayersIcons_c::MoveIcon(NPC_c* character, int32_t place) {
  const int32_t from = m_Portraits.Find(character);
  if (from < 0 || place < 0 || place >= m_Portraits.Count() || place == from) return;
  m_Portraits[from] = m_Portraits[place];
  m_Portraits[place] = character;
}

void UIPlayersIcons_c::MovePortrait(NPC_c* dragged, NPC_c* target) {
  const int32_t from = m_Portraits.Find(dragged);
  if (from < 0 || dragged == target) return;
  // Taken out, then put back right after the target (or at the head), the rest moving up.
  m_Portraits.RemoveAt(from);
  const int32_t at = target ? m_Portraits.Find(target) + 1 : 0;
  m_Portraits.Push(dragged);
  for (int32_t i = m_Portraits.Count() - 1; i > at; --i) m_Portraits[i] = m_Portraits[i - 1];
  m_Portraits[at] = dragged;
}

void UIPlayersIcons_c::Clear() {
  for (NPC_c* character : m_Portraits) character->Release();
  m_Portraits.Free();
}

NPC_c* UIPlayersIcons_c::At(int32_t place) const {
  return place >= 0 && place < m_Portraits.Count() ? m_Portraits[place] : nullptr;
}
