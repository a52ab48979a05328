// ChallengeLoginTest.cpp -- the client's answers to a login challenge, decoded by a verifier that
// holds the lobby's private key; the public key file "server.keys"; wiping; the log.
#include <gtest/gtest.h>

#include <csetjmp>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/FileTable.h"
#include "core/Report.h"
#include "net/ChallengeCrypto.h"
#include "net/GameClient.h"
#include "net/ModuleCrypt.h"
#include "net/NetLink.h"
#include "net/NetLog.h"
#include "platform/tomcrypt/TomCrypt.h"
#include "tests/fuzz/FuzzInputFile.h"
#include "tools/ServerKeys.h"

namespace {
using Bytes = std::vector<uint8_t>;

// Pairs of channel and text, filled by Collect while the log drains. Tests read them through
// Lines(), which empties the list again.
std::vector<std::pair<int, std::string>> g_Lines;
void Collect(int32_t channel, const char* line, int32_t length) {
  g_Lines.emplace_back(channel, std::string(line, static_cast<size_t>(length)));
}

// Decoded Base64 is shorter than its text, so a buffer of the text's size is enough. The length
// goes in as the capacity and comes back as the number of bytes written, to which the result is
// cut.
Bytes Base64Decode(const std::string& text) {
  Bytes bytes(text.size());
  unsigned long length = bytes.size();
  EXPECT_EQ(
      base64_decode(reinterpret_cast<const unsigned char*>(text.data()), text.size(), bytes.data(), &length),
      CRYPT_OK);
  bytes.resize(length);
  return bytes;
}

// "server.keys" in the file table while it lives.
class KeyFile_c {
 public:
  // The insert has to report a new entry, so two of these cannot be alive at once: the first must
  // be gone before the next is made.
  explicit KeyFile_c(const std::string& text)
      : m_pFile(
            new FuzzInputFile_c("server.keys", reinterpret_cast<const uint8_t*>(text.data()), text.size())) {
    EXPECT_EQ(FileTableInsert(m_pFile.get()), HASH_INSERTED);
  }

 private:
  std::unique_ptr<FuzzInputFile_c> m_pFile;
};

// Points into the string and copies nothing. A temporary made from kName lives to the end of the
// full expression, so the result may be passed straight into a call but not kept for later.
ChallengeText_t Text(const std::string& text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), static_cast<int32_t>(text.size())};
}

// What the lobby learns from an answer.
struct Decoded_t {
  uint8_t m_uTag = 0;
  // Stays empty for tags 6 and 8, whose packets have no password field.
  std::string m_sPassword;
  Bytes m_PasswordDigest;
  // Filled for tag 8 alone; Verify takes an empty one as "no new digest" when it recomputes the
  // proof.
  Bytes m_NewDigest;
  bool m_bProofMatches = false;
};

// One server key pair serves the whole suite, while each test gets a fresh local link, an open log
// and its own key file. A test makes a client, lets it answer, takes the packet from the server's
// end and hands it to Verify, which works from the packet, the shared constants and the private
// key, not from the client's state.
class ChallengeLoginTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(GetModuleCrypt()->Init());
    ASSERT_TRUE(ServerKeysMakePair(kServerKeyGroupBytes, &s_Pair));
  }
  static void TearDownTestSuite() { GetModuleCrypt()->Shutdown(); }

  void SetUp() override {
    g_Lines.clear();
    NetLogSetSink(Collect);
    NetLogSetLevel(3);
    for (int channel = 0; channel < NET_LOG_CHANNELS; ++channel) {
      NetLogEnableChannel(channel, true);
      NetLogOpenChannel(channel, true);
    }
    // The network comes first, because g_pNetClient is null while it is stopped. The server polls
    // after the connect, before a test asks it for a packet.
    ASSERT_TRUE(NetworkStartLocal());
    ASSERT_TRUE(g_pNetClient->Connect("127.0.0.1", -1));
    ASSERT_EQ(g_pNetServer->Poll(0), 0);
    // The key is looked up by the last digit of the port, so the entry for 3 is the one that the
    // clients' port 13 finds.
    m_pKeys = std::make_unique<KeyFile_c>(ServerKeysEntry(3, s_Pair.m_sPublic));
    Lines();  // the link's own lines
  }
  void TearDown() override {
    m_pKeys.reset();
    NetworkStop();
    // Drained while Collect is still the sink, so that lines left waiting do not turn up in the
    // next test; its SetUp clears what was collected here.
    NetLogDrainAll();
    for (int channel = 0; channel < NET_LOG_CHANNELS; ++channel) {
      NetLogOpenChannel(channel, false);
      NetLogEnableChannel(channel, channel != 3 && channel != 4);
    }
    NetLogSetLevel(0);
    NetLogSetSink(nullptr);
  }

  // A client in the answering state of the mode, for server port 13.
  static std::unique_ptr<GameClient_c> MakeClient(int mode, const std::string& password) {
    auto client = std::make_unique<GameClient_c>();
    client->m_szName = kName;
    client->m_iConnectionState = GAME_CLIENT_ANSWERING;
    client->m_iChallengeMode = mode;
    client->m_iServerPort = 13;
    client->m_ChallengeDigest.SetFromText(kChallenge);
    client->m_PasswordDigest.SetFromText(kAccountPassword);
    // The other modes get no new digest, so an answer that wrongly carried one would have nothing
    // valid to send.
    if (mode == GAME_CHALLENGE_NEW_DIGEST) client->m_NewPasswordDigest.SetFromText(kNewPassword);
    // Writes all but the last byte of the array and pads a shorter password with zeros; the last
    // byte keeps what the new client put there.
    std::strncpy(client->m_szPassword, password.c_str(), sizeof(client->m_szPassword) - 1);
    return client;
  }

  // Takes one waiting packet from the server's end. A result of zero or less becomes an empty
  // vector, which the tests read as "nothing was sent". Calling it also removes a packet that a
  // later check must not see.
  static Bytes ServerReceives() {
    Bytes packet(kNetMaxMessageSize);
    const int32_t length = g_pNetServer->Receive(0, packet.data(), static_cast<int32_t>(packet.size()));
    packet.resize(length > 0 ? static_cast<size_t>(length) : 0);
    return packet;
  }

  static Bytes Digest(const char* text) {
    Sha1Digest_c digest;
    digest.SetFromText(text);
    return Bytes(digest.GetBytes(), digest.GetBytes() + kChallengeKeySize);
  }

  // The lobby's side: the fields by tag, the client's public key after them, the shared secret
  // with the private key, K, the digests, the password and the proof.
  static Decoded_t Verify(Bytes packet, const std::string& knownPassword) {
    // The caller must have checked that a packet arrived, since at(0) throws on an empty one. The
    // known password matters for tags 6 and 8, where it cannot be read from the packet.
    Decoded_t out;
    const Bytes challenge = Digest(kChallenge);
    out.m_uTag = packet.at(0);
    uint8_t proof[kChallengeKeySize];
    // Tag 9 has no key exchange: the tag at 0, the proof at 1 to 20, the password's length at 21
    // and the masked password from 22 on.
    if (out.m_uTag == 9) {
      const int p = packet.at(21);
      EXPECT_EQ(packet.size(), 22u + p);
      // The stream is an XOR, so running it over the masked bytes in place gives the password
      // back. This has to come before the proof, which is computed over the clear password.
      EXPECT_EQ(ChallengePlainStream(challenge.data(), Text(kName), packet.data() + 22, p), CRYPT_OK);
      out.m_sPassword.assign(reinterpret_cast<const char*>(packet.data() + 22), p);
      EXPECT_EQ(ChallengePlainProof(challenge.data(), Text(kName), Text(out.m_sPassword), proof), CRYPT_OK);
      out.m_bProofMatches = std::memcmp(proof, packet.data() + 1, kChallengeKeySize) == 0;
      return out;
    }
    // Where the public key starts. Tag, masked digest and proof take 1 + 20 + 20 = 41 bytes; tag 8
    // adds a second masked digest, making 61; tags 5 and 7 add a length byte at 41 and p password
    // bytes, so a password of 21 puts the key at 63.
    const size_t first = out.m_uTag == 6 ? 41 : out.m_uTag == 8 ? 61 : 42 + packet.at(41);
    // The key has no length field of its own: it runs to the packet's end, so a stray byte behind
    // it would be taken into the import and the proof.
    const Bytes exported(packet.begin() + static_cast<long>(first), packet.end());
    dh_key serverKey, clientKey;
    const Bytes privateKey = Base64Decode(s_Pair.m_sPrivate);
    EXPECT_EQ(dh_import(privateKey.data(), privateKey.size(), &serverKey), CRYPT_OK);
    EXPECT_EQ(dh_import(exported.data(), exported.size(), &clientKey), CRYPT_OK);
    EXPECT_EQ(clientKey.type, PK_PUBLIC);
    uint8_t secret[kChallengeSecretSize];
    unsigned long secretLength = sizeof(secret);
    // Diffie-Hellman gives both ends the same value: the server's private key with the client's
    // public key here, the client's private key with the server's public key on the other side.
    EXPECT_EQ(dh_shared_secret(&serverKey, &clientKey, secret, &secretLength), CRYPT_OK);
    dh_free(&serverKey);
    dh_free(&clientKey);
    uint8_t key[kChallengeKeySize];
    ChallengeSessionKey(secret, static_cast<uint32_t>(secretLength), Text(kName), challenge.data(), key);
    // The packet carries the digest XORed with K, so a second XOR with K restores it. The
    // parameter is the digest's offset in the packet: 1 for the account's password, 41 for the new
    // one.
    auto unmask = [&](size_t at) {
      Bytes digest(packet.begin() + static_cast<long>(at),
                   packet.begin() + static_cast<long>(at) + kChallengeKeySize);
      for (int i = 0; i < kChallengeKeySize; ++i) digest[i] ^= key[i];
      return digest;
    };
    out.m_PasswordDigest = unmask(1);
    if (out.m_uTag == 8) out.m_NewDigest = unmask(41);
    // Replaced below when the packet carries a password. Otherwise the known one goes into the
    // proof, so a match shows that the client used it there too, though it was not sent.
    std::string password = knownPassword;
    if (out.m_uTag == 5 || out.m_uTag == 7) {
      const int p = packet[41];
      Bytes plain(static_cast<size_t>(p));
      // Keyed by the digest unmasked above, so that step must come first; a wrong digest would
      // give a garbled password and then a proof that does not match.
      EXPECT_EQ(
          ChallengePasswordStream(out.m_PasswordDigest.data(), secret, static_cast<uint32_t>(secretLength),
                                  Text(kName), challenge.data(), packet.data() + 42, plain.data(), p),
          CRYPT_OK);
      password.assign(plain.begin(), plain.end());
      out.m_sPassword = password;
    }
    // Recomputed over the exported key exactly as it stood in the packet, not over a new export.
    // The null pointer leaves the new digest out for tags other than 8.
    EXPECT_EQ(ChallengeProof(out.m_PasswordDigest.data(), Text(kName), challenge.data(), exported.data(),
                             static_cast<uint32_t>(exported.size()), Text(password),
                             out.m_NewDigest.empty() ? nullptr : out.m_NewDigest.data(), proof),
              CRYPT_OK);
    out.m_bProofMatches = std::memcmp(proof, packet.data() + 21, kChallengeKeySize) == 0;
    return out;
  }

  // Drains first, because lines wait in the log until then. The exchange leaves the list empty, so
  // each call returns what was logged since the one before and a test can count its own lines.
  static std::vector<std::pair<int, std::string>> Lines() {
    NetLogDrainAll();
    return std::exchange(g_Lines, {});
  }

  static constexpr const char* kName = "Ardeth";
  static constexpr const char* kChallenge = "Welcome, prove yourself";
  static constexpr const char* kAccountPassword = "the account's password";
  static constexpr const char* kNewPassword = "a better password";
  static ServerKeyPair_t s_Pair;
  std::unique_ptr<KeyFile_c> m_pKeys;
};
ServerKeyPair_t ChallengeLoginTest::s_Pair;

std::jmp_buf g_FatalJump;
std::string g_sFatalText;
// The text is stored first, since longjmp does not return. Control comes out of setjmp a second
// time, now with the value 1.
void JumpBack(const char* text) {
  g_sFatalText = text;
  std::longjmp(g_FatalJump, 1);
}
}  // namespace

TEST_F(ChallengeLoginTest, EveryModeAndPasswordLengthDecodesBackToThePasswordAndTheDigests) {
  // No password; the shortest; one that exactly fills a 20-byte stream block; one that needs a
  // single byte of the second block; and the longest that a one-byte length field can state.
  const int lengths[] = {0, 1, 20, 21, 255};
  struct Case_t {
    int m_iMode;
    uint8_t m_uTag;
    bool m_bNeedsPassword;
  };
  // Modes 2 and 4 send no password, so they also answer when it is empty; the other three refuse.
  const Case_t cases[] = {{1, 5, true}, {2, 6, false}, {3, 9, true}, {4, 8, false}, {5, 7, true}};
  for (const Case_t& c : cases) {
    for (int length : lengths) {
      SCOPED_TRACE("mode " + std::to_string(c.m_iMode) + ", password of " + std::to_string(length));
      std::string password;
      for (int i = 0; i < length; ++i) password += static_cast<char>('a' + i % 26);
      auto client = MakeClient(c.m_iMode, password);
      const bool sent = client->BeginAuth();
      // Read even after a refusal, to show that nothing went out before BeginAuth gave up.
      const Bytes packet = ServerReceives();
      if (c.m_bNeedsPassword && length == 0) {
        EXPECT_FALSE(sent);
        EXPECT_TRUE(packet.empty());
        // A refusal leaves the mode as it was, where a sent answer changes it to
        // GAME_CHALLENGE_ANSWERED.
        EXPECT_EQ(client->m_iChallengeMode, c.m_iMode);
        continue;
      }
      ASSERT_TRUE(sent);
      EXPECT_EQ(client->m_iChallengeMode, GAME_CHALLENGE_ANSWERED);
      EXPECT_EQ(client->m_iConnectionState, GAME_CLIENT_LOGGED_IN);
      ASSERT_FALSE(packet.empty());
      const Decoded_t decoded = Verify(packet, password);
      EXPECT_EQ(decoded.m_uTag, c.m_uTag);
      EXPECT_TRUE(decoded.m_bProofMatches);
      if (c.m_uTag != 6 && c.m_uTag != 8) {
        EXPECT_EQ(decoded.m_sPassword, password);
      }
      if (c.m_uTag != 9) {
        EXPECT_EQ(decoded.m_PasswordDigest, Digest(kAccountPassword));
      }
      if (c.m_uTag == 8) {
        EXPECT_EQ(decoded.m_NewDigest, Digest(kNewPassword));
      }
      // Nothing but the public key follows the fields: 41, 61 or 42 + p bytes, else 22 + p.
      if (c.m_uTag == 9) {
        EXPECT_EQ(packet.size(), 22u + length);
      }
    }
  }
}

TEST_F(ChallengeLoginTest, AMissingRequirementSendsNothing) {
  struct Case_t {
    const char* m_pWhat;
    // Takes one requirement away from a client that could otherwise answer. Null marks the case
    // that has to answer once before it is tried.
    void (*m_pBreak)(GameClient_c*);
    int m_iMode;
  };
  const Case_t cases[] = {
      {"no name", [](GameClient_c* c) { c->m_szName.Clear(); }, 3},
      {"no challenge digest", [](GameClient_c* c) { c->m_ChallengeDigest.Clear(); }, 1},
      {"no password digest", [](GameClient_c* c) { c->m_PasswordDigest.Clear(); }, 2},
      {"no new digest in mode 4", [](GameClient_c* c) { c->m_NewPasswordDigest.Clear(); }, 4},
      {"an own key made before", nullptr, 2},
      {"no link", [](GameClient_c*) { NetworkStop(); }, 1},
  };
  for (const Case_t& c : cases) {
    SCOPED_TRACE(c.m_pWhat);
    auto client = MakeClient(c.m_iMode, "secret");
    if (c.m_pBreak) {
      c.m_pBreak(client.get());
    } else {
      // The first answer leaves an own key behind and uses up the mode, the password digest and
      // the password. Those three are put back so that none of them is what stops the second
      // answer, and the first packet is taken off the link so that the final check cannot mistake
      // it for a new one.
      ASSERT_TRUE(client->BeginAuth());
      ServerReceives();
      client->m_iChallengeMode = c.m_iMode;
      client->m_PasswordDigest.SetFromText(kAccountPassword);
      std::strcpy(client->m_szPassword, "secret");
    }
    EXPECT_FALSE(client->BeginAuth());
    // The password is wiped whatever happened; the digests stay for another try.
    EXPECT_EQ(std::string(client->m_szPassword, 256), std::string(256, '\0'));
    // The "no link" case stopped the network, and ServerReceives needs a server to ask.
    if (!g_pNetClient) {
      ASSERT_TRUE(NetworkStartLocal());
      ASSERT_TRUE(g_pNetClient->Connect("127.0.0.1", -1));
      ASSERT_EQ(g_pNetServer->Poll(0), 0);
    }
    EXPECT_TRUE(ServerReceives().empty());
  }
}

TEST_F(ChallengeLoginTest, AnAnswerWipesThePasswordAndClearsTheDigests) {
  auto client = MakeClient(GAME_CHALLENGE_NEW_DIGEST, "secret");
  ASSERT_TRUE(client->BeginAuth());
  EXPECT_EQ(std::string(client->m_szPassword, 256), std::string(256, '\0'));
  EXPECT_FALSE(client->m_PasswordDigest.IsValid());
  EXPECT_FALSE(client->m_NewPasswordDigest.IsValid());
  // The bytes are compared as well as the flag, since a digest could be marked invalid and still
  // hold its old contents.
  EXPECT_EQ(Bytes(client->m_PasswordDigest.GetBytes(), client->m_PasswordDigest.GetBytes() + 20),
            Bytes(20, 0));
  // The challenge digest stays: a later challenge replaces it.
  EXPECT_TRUE(client->m_ChallengeDigest.IsValid());
  // The own key outlives the answer, which is why a client that has answered once refuses to do so
  // again.
  EXPECT_TRUE(client->m_bOwnKeyPresent);
}

TEST_F(ChallengeLoginTest, WithoutAKeyForItsPortTheClientFailsAndSaysSo) {
  // The key file has an entry for digit 3 alone: port 0 finds none for its digit, and -1 is not a
  // port.
  for (int port : {-1, 0}) {
    for (int mode : {1, 2, 4, 5}) {
      auto client = MakeClient(mode, "secret");
      client->m_iServerPort = port;
      EXPECT_FALSE(client->BeginAuth()) << mode;
      EXPECT_FALSE(client->m_bServerKeyPresent);
      // No own key either: the lookup fails before the client makes one.
      EXPECT_FALSE(client->m_bOwnKeyPresent);
      const auto lines = Lines();
      // Exactly one line, on channel 1; the link's own lines were already taken in SetUp.
      ASSERT_EQ(lines.size(), 1u);
      EXPECT_EQ(lines[0], std::make_pair(1, std::string(kName) + ": Not found public key for server port=" +
                                                std::to_string(port)));
    }
  }
  // Mode 3 needs no key.
  auto plain = MakeClient(GAME_CHALLENGE_PLAIN, "secret");
  plain->m_iServerPort = -1;
  EXPECT_TRUE(plain->BeginAuth());
}

TEST_F(ChallengeLoginTest, AGroupWhoseKeyDoesNotFitTheExportBufferFailsWithTheLibrarysText) {
  ServerKeyPair_t large;
  ASSERT_TRUE(ServerKeysMakePair(512, &large));
  // Dropped before the new one is built. A plain assignment would construct the second file while
  // the first still held the name "server.keys", and the insert would not report a new entry.
  m_pKeys.reset();
  m_pKeys = std::make_unique<KeyFile_c>(ServerKeysEntry(3, large.m_sPublic));
  auto client = MakeClient(GAME_CHALLENGE_DIGEST, "secret");
  // The client makes its own key in the server's group, so a group of 512 bytes gives a public key
  // too large for the export buffer. The answer ends there and no packet is sent.
  EXPECT_FALSE(client->BeginAuth());
  EXPECT_TRUE(ServerReceives().empty());
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].second, std::string(kName) + ": BeginAuth: " + error_to_string(CRYPT_BUFFER_OVERFLOW));
}

TEST_F(ChallengeLoginTest, AnInvalidModeIsFatal) {
  auto client = MakeClient(7, "secret");
  SetFatalErrorHook(JumpBack);
  // The first pass returns 0 and runs BeginAuth. The fatal report then jumps back here with 1, so
  // the branch is skipped; the failure inside it is reached when BeginAuth returns normally.
  if (setjmp(g_FatalJump) == 0) {
    client->BeginAuth();
    ADD_FAILURE() << "an invalid mode returned";
  }
  // Removed before this function ends, because a later jump would land in a frame that no longer
  // exists.
  SetFatalErrorHook(nullptr);
  EXPECT_EQ(g_sFatalText, "GameClient_c::BeginAuth: Invalid mode of operation");
}

TEST_F(ChallengeLoginTest, NoLogLineCarriesThePasswordADigestOrAKey) {
  const std::string password = "hunter2-and-more";
  // Digests are searched for as raw bytes and as hex, the password likewise.
  std::vector<Bytes> secrets = {Digest(kAccountPassword), Digest(kNewPassword), Digest(kChallenge),
                                Bytes(password.begin(), password.end())};
  for (int mode = 1; mode <= 5; ++mode) {
    auto client = MakeClient(mode, password);
    EXPECT_TRUE(client->BeginAuth());
    ServerReceives();
    // A failing answer of each mode too.
    auto failing = MakeClient(mode, password);
    // Without a key for the port, modes 1, 2, 4 and 5 fail and log a line, which gives the search
    // below some text to look through.
    failing->m_iServerPort = -1;
    failing->m_ChallengeDigest.SetFromText(kChallenge);
    // The result is not checked, because mode 3 needs no server key and answers even with port -1.
    failing->BeginAuth();
  }
  const auto lines = Lines();
  // Writes two lower-case digits for each byte. The log lines are lowered before the comparison,
  // so hex in capitals would be found too.
  auto hex = [](const Bytes& bytes) {
    std::string text;
    char pair[3];
    for (uint8_t byte : bytes) {
      std::snprintf(pair, sizeof(pair), "%02x", byte);
      text += pair;
    }
    return text;
  };
  for (const auto& [channel, line] : lines) {
    std::string lower = line;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const Bytes& secret : secrets) {
      EXPECT_EQ(line.find(std::string(secret.begin(), secret.end())), std::string::npos) << line;
      EXPECT_EQ(lower.find(hex(secret)), std::string::npos) << line;
    }
    // The first 16 Base64 characters are enough to recognise the private key, even if a line held
    // just a part of it.
    EXPECT_EQ(line.find(s_Pair.m_sPrivate.substr(0, 16)), std::string::npos) << line;
  }
}

TEST(ServerKeysTest, TheEntryOfThePortsLastDigitGivesItsPublicKey) {
  // These tests stand outside the fixture, so each starts the module crypt itself and shuts it
  // down at its end.
  ASSERT_TRUE(GetModuleCrypt()->Init());
  ServerKeyPair_t pair;
  ASSERT_TRUE(ServerKeysMakePair(96, &pair));
  const std::string key = pair.m_sPublic;
  const std::string longBase64(4 * 1400, 'A');  // 4200 bytes decoded
  struct Case_t {
    const char* m_pWhat;
    std::string m_sFile;
    int32_t m_iPort;
    bool m_bFound;
  };
  // The port asked for is cut to its last digit, so 17 and 27 both look for 7, and "07" counts as
  // 7. The number in the file is not cut: 65543 ends in 3 and still does not serve port 3. A
  // missing number must not pass for 0, which port 10 would find.
  const Case_t cases[] = {
      {"port 7", "port=7 {" + key + "}", 7, true},
      {"port 17 ends in 7", "port=7 {" + key + "}", 17, true},
      {"port 8", "port=7 {" + key + "}", 8, false},
      {"free text around entries", "lobby keys\nport=2 { junk }\nport=07\t{\n\t" + key + "\n}\n", 27, true},
      {"blanks up to the key", "port=4{" + std::string(40, ' ') + key + "}", 4, true},
      {"no closing brace", "port=7 {" + key, 7, false},
      {"no opening brace", "port=7 " + key + "}", 7, false},
      {"no digits is no entry", "port= {" + key + "}", 10, false},
      {"an overlong number is -1", "port=99999999999999 {" + key + "}", -1, false},
      {"a number above 65535", "port=65543 {" + key + "}", 3, false},
      {"the scan goes on after a number", "port=17port=7 {" + key + "}", 7, true},
      {"a private key", "port=7 {" + pair.m_sPrivate + "}", 7, false},
      {"Base64 decoding past 4096 bytes", "port=7 {" + longBase64 + "}", 7, false},
      {"not a key", "port=7 {aGVsbG8=}", 7, false},
      {"the file ends in the word", "port=", 0, false},
  };
  for (const Case_t& c : cases) {
    SCOPED_TRACE(c.m_pWhat);
    // Lives for one pass of the loop, so each case sees its own text and the insert can expect a
    // free name.
    FuzzInputFile_c file("server.keys", reinterpret_cast<const uint8_t*>(c.m_sFile.data()), c.m_sFile.size());
    ASSERT_EQ(FileTableInsert(&file), HASH_INSERTED);
    dh_key loaded;
    // Starts at 0 because LoadServerKey refuses when a key is already marked present, as the
    // second call below shows.
    uint8_t present = 0;
    EXPECT_EQ(LoadServerKey(&loaded, &present, c.m_iPort), c.m_bFound);
    EXPECT_EQ(present != 0, c.m_bFound);
    EXPECT_EQ(file.m_iRefCount, 1);  // closed on every path
    if (present) {
      EXPECT_EQ(loaded.type, PK_PUBLIC);
      EXPECT_FALSE(LoadServerKey(&loaded, &present, c.m_iPort));  // already loaded
      dh_free(&loaded);
    }
  }
  dh_key unused;
  uint8_t present = 0;
  // The last case's file went away with the loop, so the name is no longer in the table.
  EXPECT_FALSE(LoadServerKey(&unused, &present, 7));  // no file
  GetModuleCrypt()->Shutdown();
}

TEST(ChallengeCryptoTest, ProofsStreamsAndTheSessionKeyFollowTheirLayouts) {
  ASSERT_TRUE(GetModuleCrypt()->Init());
  const int sha1 = find_hash("sha1");
  uint8_t challenge[20], digest[20], newDigest[20];
  // Three different patterns, so that swapping two of the inputs would change the result. The
  // squares wrap at a byte: 19 * 19 = 361 is stored as 105.
  for (int i = 0; i < 20; ++i) {
    challenge[i] = static_cast<uint8_t>(i * 7 + 1);
    digest[i] = static_cast<uint8_t>(200 - i);
    newDigest[i] = static_cast<uint8_t>(i * i);
  }
  const std::string name = "Ardeth", password = "abcdefghijklmnopqrstu";  // 21 bytes: two blocks
  const unsigned char n = 6, p = 21;
  // A reference built straight on the library's HMAC: SHA-1, a 20-byte key, and the pieces fed in
  // order. The expectations below therefore spell out each layout byte for byte instead of
  // trusting the functions under test.
  auto hmac = [&](const uint8_t* key, std::vector<std::pair<const void*, size_t>> pieces) {
    hmac_state state;
    EXPECT_EQ(hmac_init(&state, sha1, key, 20), CRYPT_OK);
    for (auto& [bytes, length] : pieces)
      hmac_process(&state, static_cast<const unsigned char*>(bytes), static_cast<unsigned long>(length));
    Bytes out(20);
    unsigned long length = 20;
    hmac_done(&state, out.data(), &length);
    return out;
  };
  uint8_t proof[20];

  // Mode 3: the proof, and a stream of two blocks whose counters are 0 and 1.
  ASSERT_EQ(ChallengePlainProof(challenge, Text(name), Text(password), proof), CRYPT_OK);
  EXPECT_EQ(Bytes(proof, proof + 20),
            hmac(challenge, {{&n, 1}, {name.data(), 6}, {&p, 1}, {password.data(), 21}}));
  // The first block has no block before it, so 20 bytes of this constant stand in its place.
  const Bytes first(20, kChallengeFirstBlockByte);
  const uint8_t zero = 0, one = 1;
  const Bytes block0 = hmac(challenge, {{first.data(), 20}, {&n, 1}, {name.data(), 6}, {&zero, 1}});
  // Each block covers the one before it, then the name with its length, then its counter; the
  // chain makes the order of the blocks matter.
  const Bytes block1 = hmac(challenge, {{block0.data(), 20}, {&n, 1}, {name.data(), 6}, {&one, 1}});
  Bytes stream(password.begin(), password.end());
  ASSERT_EQ(ChallengePlainStream(challenge, Text(name), stream.data(), 21), CRYPT_OK);
  // The first 20 bytes use up block 0, and byte 20 takes the first byte of block 1.
  for (int i = 0; i < 21; ++i) EXPECT_EQ(stream[i], password[i] ^ (i < 20 ? block0[i] : block1[0])) << i;

  // The key-exchange proof with and without the password and the new digest.
  const Bytes exported = {1, 2, 3, 4, 5};
  // The exported key's length, 5, as four bytes with the lowest first, unlike the one-byte lengths
  // of the name and the password.
  const uint8_t k[4] = {5, 0, 0, 0};
  ASSERT_EQ(
      ChallengeProof(digest, Text(name), challenge, exported.data(), 5, Text(password), newDigest, proof),
      CRYPT_OK);
  EXPECT_EQ(Bytes(proof, proof + 20), hmac(digest, {{&n, 1},
                                                    {name.data(), 6},
                                                    {challenge, 20},
                                                    {k, 4},
                                                    {exported.data(), 5},
                                                    {&p, 1},
                                                    {password.data(), 21},
                                                    {newDigest, 20}}));
  // An empty password adds nothing to the proof, not even a length byte of 0, and a null new
  // digest is left out as well.
  ASSERT_EQ(ChallengeProof(digest, Text(name), challenge, exported.data(), 5, Text(""), nullptr, proof),
            CRYPT_OK);
  EXPECT_EQ(Bytes(proof, proof + 20),
            hmac(digest, {{&n, 1}, {name.data(), 6}, {challenge, 20}, {k, 4}, {exported.data(), 5}}));

  // K, and the password stream keyed by the digest over the secret.
  const Bytes secret = {9, 8, 7, 6, 5, 4, 3};
  const uint8_t secretLength[4] = {7, 0, 0, 0};
  uint8_t key[20];
  ChallengeSessionKey(secret.data(), 7, Text(name), challenge, key);
  // K is a plain SHA-1, not an HMAC, over the secret's four-byte length, the secret, the name's
  // length, the name and the challenge: 4 + 7 + 1 + 6 + 20 = 38 bytes.
  Bytes whole(secretLength, secretLength + 4);
  whole.insert(whole.end(), secret.begin(), secret.end());
  whole.push_back(n);
  whole.insert(whole.end(), name.begin(), name.end());
  whole.insert(whole.end(), challenge, challenge + 20);
  uint8_t expected[20];
  SHA1Context context;
  SHA1Reset(&context);
  SHA1Input(&context, whole.data(), static_cast<unsigned>(whole.size()));
  SHA1Result(&context, expected);
  EXPECT_EQ(Bytes(key, key + 20), Bytes(expected, expected + 20));
  // Unlike the plain stream, each block also takes in the secret and the challenge, and its
  // counter appears twice: after the secret and again after the name.
  const Bytes pass0 = hmac(digest, {{first.data(), 20},
                                    {secret.data(), 7},
                                    {&zero, 1},
                                    {&n, 1},
                                    {name.data(), 6},
                                    {&zero, 1},
                                    {challenge, 20}});
  const Bytes pass1 = hmac(digest, {{pass0.data(), 20},
                                    {secret.data(), 7},
                                    {&one, 1},
                                    {&n, 1},
                                    {name.data(), 6},
                                    {&one, 1},
                                    {challenge, 20}});
  Bytes out(21);
  ASSERT_EQ(ChallengePasswordStream(digest, secret.data(), 7, Text(name), challenge,
                                    reinterpret_cast<const uint8_t*>(password.data()), out.data(), 21),
            CRYPT_OK);
  // The input is left as it was and the masked bytes go to a separate buffer, so the password can
  // still be compared here.
  for (int i = 0; i < 21; ++i) EXPECT_EQ(out[i], password[i] ^ (i < 20 ? pass0[i] : pass1[0])) << i;
  GetModuleCrypt()->Shutdown();
}
