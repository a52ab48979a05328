// rpgCharacterSpellBook.cpp -- how a server character keeps its clients' copy of its spell book:
// the whole book to one client, the notices of single changes and the learnable marks.
#include "core/FloatToInt.h"
#include "net/GameNetSpellMessages.h"
#include "net/GameServer.h"
#include "rpg/RpgSpellLinks.h"
#include "rpg/rpgCharacter.h"

namespace {
// The clients that generate, play or pause.
constexpr int32_t kBookClients = GAME_CLIENT_GENERATING | GAME_CLIENT_IN_GAME;
// The three kinds of unspent points in the order they are sent.
constexpr int32_t kPointKinds[3] = {0, 2, 12};
}  // namespace

// Sends only what is not zero: levels that convert to a nonzero whole number, set marks and points
// left over. A client is thus told nothing about a zero, so this fills an empty copy but does not
// clear a value the client already holds.
void rpgCharacter_c::SendSpellBook(GameServer_c* server, int32_t slot) {
  if (!m_bHasSpellBook || !server) return;
  const auto id = static_cast<int32_t>(m_uNetworkId);
  for (int32_t page = 0; page < kSpellPageCount; ++page)
    for (int32_t index = 0; index < g_spellCountPerPage[page]; ++index) {
      const int32_t level = FloatToInt(m_SpellBook.Level(page, index));
      if (level != 0) {
        const NetMsgSpellbookChange_t change = {NET_MSG_SPELLBOOK_CHANGE, id, page, index, level};
        server->SendMessageToClient(kBookClients, &change, slot);
      }
      // Marks lie in one flat array, page after page, so the place is the page's first spell plus
      // the index, while the message carries page and index apart.
      if (const uint8_t mark = m_SpellBook.m_abMemorized[SpellPageFirst(page) + index]) {
        const NetMsgSpellFlag_t memorized = {NET_MSG_SPELLBOOK_MEMORIZE, id, page, index, mark};
        server->SendMessageToClient(kBookClients, &memorized, slot);
      }
    }
  for (const int32_t kind : kPointKinds) {
    // The pointer needs no null check because each kind in kPointKinds has a counter in
    // FindPoints; a kind added there needs one too.
    const int32_t points = *m_SpellBook.FindPoints(kind);
    if (points == 0) continue;
    const NetMsgSpellbookPoints_t message = {NET_MSG_SPELLBOOK_SKILLSPELLPERK_POINTS, id, points, kind};
    server->SendMessageToClient(kBookClients, &message, slot);
  }
}

// Client 0 must be generating or in game. A character with a negative world passes the world test;
// one in world 2 sends nothing while the client is on world 3.
void rpgCharacter_c::SendSpellBookToOwner() {
  if (!m_pServer || !m_pServer->ClientHasFlags(0, kBookClients)) return;
  const int32_t world = m_pServer->GetGameClient().m_iWorld;
  if (m_iWorld >= 0 && world != m_iWorld) return;
  SendSpellBook(m_pServer, 0);
}

// Call it after the book has changed, since the level sent is read back from the book. A character
// without a book reports level 0. Without a world or server the change flag is not raised either.
void rpgCharacter_c::OnSpellChanged(int32_t page, int32_t index) {
  if (!m_pWorld || !m_pServer) return;
  m_abChangeFlags[3] = 1;
  const int32_t level = m_bHasSpellBook ? FloatToInt(m_SpellBook.Level(page, index)) : 0;
  const NetMsgSpellbookChange_t change = {NET_MSG_SPELLBOOK_CHANGE, static_cast<int32_t>(m_uNetworkId), page,
                                          index, level};
  m_pServer->SendMessageToAll(&change, kBookClients, m_iWorld, -1);
}

// The place is checked here, unlike in OnSpellChanged, because the mark is read straight from the
// array and not through a checked reader.
void rpgCharacter_c::OnSpellMemorized(int32_t page, int32_t index) {
  if (!m_pWorld || !m_pServer || !SpellBookHolds(page, index)) return;
  const NetMsgSpellFlag_t memorized = {NET_MSG_SPELLBOOK_MEMORIZE, static_cast<int32_t>(m_uNetworkId), page,
                                       index, m_SpellBook.m_abMemorized[SpellPageFirst(page) + index]};
  m_pServer->SendMessageToAll(&memorized, kBookClients, m_iWorld, -1);
}

// The count comes from the caller and is sent as given, as the new total and not a difference.
void rpgCharacter_c::OnPointsChanged(int32_t kind, int32_t points) {
  if (!m_pWorld || !m_pServer) return;
  m_abChangeFlags[5] = 1;
  const NetMsgSpellbookPoints_t message = {NET_MSG_SPELLBOOK_SKILLSPELLPERK_POINTS,
                                           static_cast<int32_t>(m_uNetworkId), points, kind};
  m_pServer->SendMessageToAll(&message, kBookClients, m_iWorld, -1);
}

// The counter rises even when the character has no marks to refresh.
void rpgCharacter_c::UpdateLearnableMarks() {
  ++m_iLearnableRefreshes;
  if (!m_bPartyCharacter || !m_bHasSpellBook) return;
  for (int32_t page = 0; page < kSpellPageCount; ++page)
    for (int32_t index = 0; index < g_spellCountPerPage[page]; ++index) {
      const uint8_t learnable = g_RpgSpellLinks.m_pfnCanLearnSpell(this, page, index) ? 1 : 0;
      uint8_t& mark = m_SpellBook.m_abMemorized[SpellPageFirst(page) + index];
      // Only a mark that flips is sent, so a second run with nothing changed sends no messages.
      if (mark == learnable) continue;
      // Stored before the notice, because OnSpellMemorized sends what it finds in the array.
      mark = learnable;
      OnSpellMemorized(page, index);
    }
}
