// ServerKeys.h -- key pairs of the lobby's Diffie-Hellman exchange: the "server.keys" entries the
// clients read and the private key the lobby keeps as a setting.
//
// Keys are made fresh by the generator (make_server_keys) and by the tests; no private key lives in
// the sources. The crypto module must have started (the "sprng" generator is registered).
#pragma once
#include <string>

// The Base64 texts of a key's two exports in the crypto library's format.
struct ServerKeyPair_t {
  std::string m_sPublic;
  std::string m_sPrivate;
};

// The group the generator uses: 2048 bits, whose public export fits the client's 800 bytes.
constexpr int kServerKeyGroupBytes = 256;

// A new key pair on the library's built-in group of that many bytes; false when the library fails.
bool ServerKeysMakePair(int groupBytes, ServerKeyPair_t* pair);
// The Base64 text of bytes, as "server.keys" and the setting hold keys.
std::string ServerKeysBase64(const unsigned char* bytes, unsigned long length);
// One entry of "server.keys": "port=N {", the Base64 text on its own line, "}".
std::string ServerKeysEntry(int port, const std::string& publicBase64);
// The console line that gives the lobby its private key.
std::string ServerKeysPrivateSetting(const std::string& privateBase64);
// The lobby's setting of its private key.
constexpr char kServerKeysPrivateVariable[] = "net_lobby_private_key";
