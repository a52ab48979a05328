// rpgTrade.h -- trades on the game server: its list of running trades between two player
// characters (one record per pair, found by the pair's network ids in either order, with the items
// each side offers and whether each side agreed), the start of a trade with a merchant or another
// character, and a trade's end with its script event.
//
// Each game server has a list of its own, made when first asked for and let go with the server's
// rules (ServerTradesRelease); the records belong to the list and end with their trade. The
// messages go to the clients in game on the world named. Main thread only.
// Entry points: ServerStartTrade, EndTrade, ServerTrades
#pragma once
#include <cstdint>

#include "core/PointerArray.h"

class GameServer_c;
class rpgCharacter_c;

struct rpgTradeRecord_t {
  int32_t m_aiCharacters[2] = {-1, -1};  // the first and second trader; -1 in a new record
  uint8_t m_abAgreed[2] = {};
  GrowArray_T<int32_t, 8> m_aOffers[2];  // item ids, each once
  GameServer_c* m_pServer = nullptr;     // whose characters and clients the record names

  // The side of the character (0 or 1), or -1.
  int32_t SideOf(int32_t character) const;
  // Fills the record; false, nothing changed, for equal ids, no game server or a trader the game
  // server does not know.
  bool Init(int32_t first, int32_t second, GameServer_c* server);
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
  // Makes the pair's record when Init takes it; false when the pair has one, a character trades
  // in another, or Init refuses.
  bool Add(int32_t first, int32_t second, GameServer_c* server);
  // Ends the pair's record; false when it has none.
  bool End(int32_t first, int32_t second);
  // Ends every record of the character; false when it had none.
  bool EndOf(int32_t character);
  void Clear();
  int32_t Count() const { return m_Records.Count(); }

  // A client's trade that its own end message ended, with the partner the client's character
  // traded with and that character: the client may move that trade, once, to another of its
  // characters (the trading windows do so when the active character changes). A later end of
  // the same client replaces it.
  void NoteEndedBy(int32_t slot, int32_t partner, int32_t character);
  // True, and the note taken, when the client's last ended trade was with the partner and the
  // character is not the one that traded then; false, nothing taken, otherwise.
  bool TakeMove(int32_t slot, int32_t partner, int32_t character);

 private:
  struct Ended_t {
    int32_t m_iSlot, m_iPartner, m_iCharacter;
  };
  GrowArray_T<rpgTradeRecord_t*, 8> m_Records;  // owned
  GrowArray_T<Ended_t, 4> m_Ended;              // one a client at most
};

// The game server's list of trades, made when first asked for; null without a game server.
rpgTradeList_c* ServerTrades(GameServer_c* server);
// The game server's list and its records are let go.
void ServerTradesRelease(GameServer_c* server);

// The character's side offers the item once: the other trader's clients hear
// NET_MSG_TRADE_ADDREMOVE_ITEM {other trader, item, true}, and both agreements are taken back (an
// agreement holds for the offers it saw). False for a character of neither side or an item
// already offered, which sends nothing.
bool ServerTradeAddItem(rpgTradeRecord_t* record, int32_t character, int32_t item);
// The same for taking an offered item back (added false); false when it was not offered.
bool ServerTradeRemoveItem(rpgTradeRecord_t* record, int32_t character, int32_t item);
// The character's side agrees: the first trader's agreement is told {second, first, false}, the
// second's {first, second, false}, to the clients on the agreeing character's world; with both
// agreed, {first, second, true} as well. True when both sides have agreed.
bool ServerTradeAgree(rpgTradeRecord_t* record, int32_t character);

// Starts a trade between the two characters: both must be found and free. The first enters the
// trade, then the second (one already trading refuses; then the first leaves it again, and only
// the first: a character that traded before keeps its trade). Then both bills, one full character
// replicate of both, one item replicate of their changed inventory items slot by slot (the first's
// before the second's) and NET_MSG_TRADING_START {first, second, flags} go to the clients in game
// on the world. False when the trade did not start.
bool ServerStartTrade(GameServer_c* server, int32_t world, int32_t first, int32_t second, bool firstFlag,
                      bool secondFlag);
// Ends the trade of a and b (either may be null): each leaves it; two player characters lose
// their record and nothing more; otherwise, with a, the merchant (b when a is a player character,
// else a) fires its "<quest key or record key>_trade_end" event, lower-cased and cut to 31
// characters, in its world for the player of a (when a player character) or of b. Both are held
// until it returns, whatever the event or a merchant's end does.
void EndTrade(rpgCharacter_c* a, rpgCharacter_c* b, GameServer_c* server);
// The event name a merchant's trade end fires.
void TradeEndEventName(const rpgCharacter_c* merchant, char (&name)[32]);
