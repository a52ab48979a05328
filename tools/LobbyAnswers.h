// LobbyAnswers.h -- the local-network lobby's login exchange made repeatable: the challenge
// answers a client really sends, recorded as the seeds of the lobby's answer fuzz target, and
// their replay into a fresh lobby, which the target and the tests share.
//
// The fixture replaces the crypto module's "sprng" source by a fixed stream, restarted for every
// exchange, so the lobby's challenge (and so an answer recorded once) is the same every time. The
// lobby's key pair is made once from the stream on a small group and given to the lobby as its
// private key setting; the account "hero" has the password "secret" ("lobby_accounts.txt" in the
// media root the caller gives, rewritten for each exchange); the chat registry of the local
// network exists.
//
// Input of the LobbyAnswer target: packets, each a 2-byte little-endian length and its bytes,
// sent one lobby step apart from a new connection: a login packet, the answer, then messages of
// a logged-in client. The message module must be running with the lobby's handlers entered.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/NetPackets.h"

// The stream replaces "sprng", the key pair is made and set, the accounts live in the folder.
bool LobbyAnswerFixtureStart(const char* mediaRoot);
// "sprng" is the crypto library's own again; no private key, no media root override.
void LobbyAnswerFixtureStop();

struct LobbyAnswerOutcome_t {
  int32_t m_iState;  // the lobby record's state after the last packet
  bool m_bGameMade;  // a game server exists then
};

// Restarts the stream and the accounts, then sends the input's packets to a new local-network
// lobby on a new link, one step apart; every server and the link are gone afterwards.
LobbyAnswerOutcome_t LobbyAnswerReplay(const uint8_t* data, size_t size);

// The answers of every kind a client sends (right and wrong passwords, a new account under a free
// and a taken name, a new digest, the plain and the alternate answers), each after its login and
// the logged-in ones followed by lobby messages, as seeds of the corpus "LobbyAnswer". Needs the
// fixture.
std::vector<NetSeed_t> MakeLobbyAnswerSeeds();
// Writes them under the folder; false on failure.
bool WriteLobbyAnswerSeeds(const std::string& folder);
