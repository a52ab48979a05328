// LobbyAnswers.cpp -- the repeatable login exchange of the local-network lobby, its recorded
// answers and their replay.
#include "tools/LobbyAnswers.h"

#include <cstdio>
#include <cstring>

#include "core/FileSystem.h"
#include "net/GameClient.h"
#include "net/GameNetLobbyMessages.h"
#include "net/GameServerChat.h"
#include "net/LobbyAccounts.h"
#include "net/LobbyServer.h"
#include "net/ModuleCrypt.h"
#include "net/ModuleGameNet.h"
#include "net/NetLink.h"
#include "net/NetLog.h"
#include "net/NetPacket.h"
#include "net/ServerList.h"
#include "platform/tomcrypt/TomCrypt.h"
#include "tools/MessageSeeds.h"
#include "tools/ServerKeys.h"

namespace {
// The smallest of the library's groups keeps each exchange quick.
constexpr int kGroupBytes = 96;
// Two separate starting points: an exchange restarts from its own, so its bytes do not depend on
// how many the key pair used up.
constexpr uint64_t kKeySeed = 0x6C6F626279u, kExchangeSeed = 0x616E73776572u;
constexpr char kAccount[] = "hero", kPassword[] = "secret";

// The one state behind every fixed random byte. Each draw moves it on, so an additional draw
// anywhere in an exchange changes all the bytes after it.
uint64_t g_uStream = kKeySeed;
ltc_prng_descriptor g_FixedSource;
bool g_bChatMade = false;
bool g_bCryptStarted = false;  // the fixture started the crypto module, so it stops it
ServerKeyPair_t g_Pair;

// splitmix64, a byte at a time.
unsigned long ReadFixed(unsigned char* out, unsigned long length, prng_state*) {
  // A full generator step is spent on each byte and only its lowest 8 bits are kept. The output
  // therefore depends on the number of bytes drawn and not on how they are grouped: two reads of 4
  // bytes give the same as one of 8.
  for (unsigned long i = 0; i < length; ++i) {
    uint64_t z = (g_uStream += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    out[i] = static_cast<unsigned char>(z ^ (z >> 31));
  }
  // The library's callers compare the returned count with the length they asked for and take a
  // smaller one as failure.
  return length;
}

Sha1Digest_c Digest(const char* text) {
  Sha1Digest_c digest;
  digest.SetFromText(text);
  return digest;
}

void ResetExchange() {
  g_uStream = kExchangeSeed;
  String256_c root;
  GetMediaRoot(root, false);
  // The file goes before the account is stored, since an exchange may have changed the digest of
  // "hero" or added "newcomer". A missing file is no error here, so the result of remove is not
  // looked at.
  std::remove((std::string(root.Get()) + "/lobby_accounts.txt").c_str());
  LobbyStoreAccount(kAccount, Digest(kPassword));
}

using Bytes = std::vector<uint8_t>;

void Append(Bytes* input, const uint8_t* packet, int32_t length) {
  // The low byte comes first: a length of 300 (0x012C) is stored as 2C 01. Two bytes hold lengths
  // up to 65535.
  input->push_back(static_cast<uint8_t>(length & 0xFF));
  input->push_back(static_cast<uint8_t>(length >> 8));
  input->insert(input->end(), packet, packet + length);
}

Bytes Packed(const void* record) {
  Bytes packet(kNetMaxPacketSize);
  GameNetBuffer_t buffer = GameNetWriteBuffer(NET_LOG_CLIENT, packet.data(), kNetMaxPacketSize);
  if (!GameNetPackMessage(record, &buffer)) return {};
  // The buffer starts at the maximum packet size and is cut to the bytes actually packed.
  packet.resize(static_cast<size_t>(buffer.m_iPosition));
  return packet;
}

// The messages of a logged-in client: a game with a password, the lists, a search, a join and a
// profile upload.
std::vector<Bytes> LoggedInMessages(const Sha1Digest_c& challenge) {
  NetMsgGameRun_t run = {};
  run.m_uId = NET_MSG_GAME_RUN;
  std::strcpy(run.m_szGameName, "game");
  std::strcpy(run.m_szMapName, "loc01");
  run.m_Password = Digest("door");
  // XOR with the same challenge a second time gives the plain digest back. This ties the message
  // to one challenge, so it only fits a replay that draws the same one.
  run.m_Password.XorWith(challenge);
  run.m_iDifficulty = 2;
  run.m_iPlayerSetting = 1;
  run.m_dTimeLimit = 600.0;
  const NetMsgText_t games = {NET_MSG_GAMES_REQUEST, ""}, players = {NET_MSG_PLIST_REQUEST, "game"};
  NetMsgGameSearch_t search = {NET_MSG_GAME_SEARCH, "loc01", 3, -1.0, 0};
  NetMsgGameJoin_t join = {NET_MSG_GAME_JOIN, "game", {}};
  NetMsgGameLoad_t load = {NET_MSG_GAME_LOAD, "hero", 0x1234u};
  std::vector<Bytes> packets = {Packed(&run),    Packed(&games), Packed(&players),
                                Packed(&search), Packed(&join),  Packed(&load)};
  // Raw data has no message record to pack, so the packet is put together by hand: the type byte,
  // then the payload.
  packets.push_back({NET_PACKET_RAW_DATA, 'p', 'r', 'o', 'f'});
  return packets;
}

struct Exchange_t {
  const char* m_pSeed;
  const char* m_pName;
  int32_t m_iMode;
  const char* m_pPassword;     // the digest the client proves
  const char* m_pText;         // the password a mode sends
  const char* m_pNewPassword;  // mode 4
};

// One exchange on the link as the client makes it: the login packet, the answer that
// GameClient_c::BeginAuth sends to the challenge, and after a login the lobby messages.
bool Record(const Exchange_t& exchange, NetSeed_t* seed) {
  // Must come before the lobby exists, so that its challenge is drawn from the start of the
  // stream, as in LobbyAnswerReplay.
  ResetExchange();
  if (!NetworkStartLocal() || !g_pNetClient->Connect("127.0.0.1", 0)) return false;
  auto* lobby = new LobbyServerLocalNet_c;
  g_pLobbyServer = lobby;
  lobby->Step();
  Bytes input;
  uint8_t packet[kNetMaxPacketSize];
  int32_t length = WriteLoginPacket(exchange.m_pName, packet);
  Append(&input, packet, length);
  g_pNetClient->Send(packet, length, true);
  lobby->Step();
  length = g_pNetClient->Receive(packet, sizeof(packet));
  // The first 3 bytes precede the challenge text, so a packet of 3 bytes or fewer carries no
  // challenge and the recording fails.
  bool recorded = length > 3;
  if (recorded) {
    // The length is given explicitly, so the text need not end in a zero inside the packet: 20
    // bytes received give 17 characters.
    const std::string challenge(reinterpret_cast<const char*>(packet) + 3, static_cast<size_t>(length - 3));
    GameClient_c client;
    client.m_szName = exchange.m_pName;
    // The client is put by hand into the state it has on receiving a challenge, so BeginAuth runs
    // without the steps that normally lead there.
    client.m_iConnectionState = GAME_CLIENT_ANSWERING;
    client.m_iChallengeMode = exchange.m_iMode;
    client.m_ChallengeDigest.SetFromText(challenge.c_str());
    client.m_PasswordDigest = Digest(exchange.m_pPassword);
    if (exchange.m_pNewPassword) client.m_NewPasswordDigest = Digest(exchange.m_pNewPassword);
    std::snprintf(client.m_szPassword, sizeof(client.m_szPassword), "%s", exchange.m_pText);
    // The lobby's public key, as the client would find it in "server.keys".
    const Bytes key = [] {
      Bytes bytes(4096);
      unsigned long size = bytes.size();
      // On entry size is the room in the buffer, on return the number of bytes decoded, to which
      // the buffer is then cut.
      base64_decode(reinterpret_cast<const unsigned char*>(g_Pair.m_sPublic.data()), g_Pair.m_sPublic.size(),
                    bytes.data(), &size);
      bytes.resize(size);
      return bytes;
    }();
    // From here on "recorded" carries the result along: if the key import fails, BeginAuth is not
    // called, length becomes 0 and nothing more is appended.
    recorded = dh_import(key.data(), key.size(), &client.m_ServerKey) == CRYPT_OK;
    client.m_bServerKeyPresent = recorded ? 1 : 0;
    // The answer is taken off the lobby's end of the link, kept, and sent on unchanged.
    recorded = recorded && client.BeginAuth();
    // This has to happen before the lobby's next step, which would otherwise take the answer off
    // the link itself.
    const int32_t connection = lobby->GetClientRecord().m_iConnection;
    length = recorded ? g_pNetServer->Receive(connection, packet, sizeof(packet)) : 0;
    recorded = length > 0;
    if (recorded) {
      Append(&input, packet, length);
      g_pNetClient->Send(packet, length, true);
      lobby->Step();
      // These messages are only added to the input, not sent here; the replay delivers them. An
      // exchange that does not end logged in, such as one with a wrong password, stops after the
      // answer.
      if (lobby->GetClientRecord().m_iState == SERVER_CLIENT_LOGGED_IN)
        for (const Bytes& message : LoggedInMessages(client.m_ChallengeDigest))
          Append(&input, message.data(), static_cast<int32_t>(message.size()));
    }
  }
  // Reached whether or not the recording worked, so the next exchange starts without servers or
  // link. The lobby pointer must not be used after this.
  DeleteAllServers();
  NetworkStop();
  if (!recorded) return false;
  *seed = {"LobbyAnswer", exchange.m_pSeed, input};
  return true;
}
}  // namespace

bool LobbyAnswerFixtureStart(const char* mediaRoot) {
  if (!GetModuleCrypt()->IsStarted()) {
    if (!GetModuleCrypt()->Init()) return false;
    g_bCryptStarted = true;
  }
  // The replacement is a copy of the library's descriptor with only the read function changed. It
  // keeps the name "sprng", so a lookup by that name now finds it. The original is taken out first
  // so that the two are not registered together.
  unregister_prng(&sprng_desc);
  g_FixedSource = sprng_desc;
  g_FixedSource.read = ReadFixed;
  if (register_prng(&g_FixedSource) < 0) return false;
  // Restarted just before the key pair is made, so every start of the fixture yields the same
  // pair. The replacement source has to be registered by then.
  g_uStream = kKeySeed;
  if (!ServerKeysMakePair(kGroupBytes, &g_Pair)) return false;
  LobbySetPrivateKey(g_Pair.m_sPrivate.c_str());
  SetMediaRootOverride(mediaRoot);
  // The local-network lobby keeps the chat registry.
  if (!g_pGameServerChat) {
    // A registry that already exists is used as it is; the flag is set only for one made here, so
    // that the stop function deletes no other.
    g_pGameServerChat = new GameServerChat_c;
    g_bChatMade = true;
  }
  return true;
}

void LobbyAnswerFixtureStop() {
  if (g_bChatMade) {
    delete g_pGameServerChat;
    g_pGameServerChat = nullptr;
    g_bChatMade = false;
  }
  SetMediaRootOverride(nullptr);
  LobbySetPrivateKey(nullptr);
  // Reverses the exchange made at the start: the replacement leaves the table before the library's
  // own source returns.
  unregister_prng(&g_FixedSource);
  register_prng(&sprng_desc);
  // The crypto module goes again if the fixture started it, so its hashes leave the tables.
  if (g_bCryptStarted) {
    GetModuleCrypt()->Shutdown();
    g_bCryptStarted = false;
  }
}

LobbyAnswerOutcome_t LobbyAnswerReplay(const uint8_t* data, size_t size) {
  ResetExchange();
  // Also the result when the link cannot be set up: no client state and no game.
  LobbyAnswerOutcome_t outcome = {SERVER_CLIENT_FREE, false};
  if (!NetworkStartLocal() || !g_pNetClient->Connect("127.0.0.1", 0)) return outcome;
  auto* lobby = new LobbyServerLocalNet_c;
  g_pLobbyServer = lobby;
  lobby->Step();
  uint8_t drain[kNetMaxPacketSize];
  SeedStreamForEachPacket(data, size, kNetMaxPacketSize,
                          [lobby, &drain](const uint8_t* packet, int32_t length) {
                            g_pNetClient->Send(packet, length, true);
                            lobby->Step();
                            // Answers are read and thrown away after each step so that they do not
                            // pile up on the link; only the lobby's final state counts.
                            while (g_pNetClient->Receive(drain, sizeof(drain)) > 0) {
                            }
                          });
  // Both values are read before the servers are deleted, since the lobby's record and any game
  // server go with them.
  outcome.m_iState = lobby->GetClientRecord().m_iState;
  outcome.m_bGameMade = AnyGameServer();
  DeleteAllServers();
  NetworkStop();
  return outcome;
}

std::vector<NetSeed_t> MakeLobbyAnswerSeeds() {
  // The account always starts as "hero" with "secret". So "digest_wrong.bin" proves another
  // password, "new_account.bin" uses a free name, and "new_account_taken.bin" asks for a new
  // account under the name that exists.
  const Exchange_t exchanges[] = {
      {"digest.bin", kAccount, GAME_CHALLENGE_DIGEST, kPassword, "", nullptr},
      {"digest_wrong.bin", kAccount, GAME_CHALLENGE_DIGEST, "guess", "", nullptr},
      {"new_digest.bin", kAccount, GAME_CHALLENGE_NEW_DIGEST, kPassword, "", "better"},
      {"new_account.bin", "newcomer", GAME_CHALLENGE_PASSWORD, "fresh", "fresh", nullptr},
      {"new_account_taken.bin", kAccount, GAME_CHALLENGE_PASSWORD, "fresh", "fresh", nullptr},
      {"alternate.bin", kAccount, GAME_CHALLENGE_PASSWORD_ALT, kPassword, kPassword, nullptr},
      {"plain.bin", kAccount, GAME_CHALLENGE_PLAIN, kPassword, kPassword, nullptr},
  };
  std::vector<NetSeed_t> seeds;
  for (const Exchange_t& exchange : exchanges) {
    NetSeed_t seed;
    // An exchange that cannot be recorded is left out and the rest continue, so a short list is
    // the only sign of failure.
    if (Record(exchange, &seed)) seeds.push_back(seed);
  }
  return seeds;
}

bool WriteLobbyAnswerSeeds(const std::string& folder) {
  const std::vector<NetSeed_t> seeds = MakeLobbyAnswerSeeds();
  // 7 is the number of rows in the table of MakeLobbyAnswerSeeds and must change with it;
  // otherwise this returns false and writes nothing.
  return seeds.size() == 7 && WriteSeedFiles(folder, seeds);
}
