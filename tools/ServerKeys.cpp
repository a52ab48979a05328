// ServerKeys.cpp -- making and writing the key pairs of the lobby's key exchange.
#include "tools/ServerKeys.h"

#include <vector>

#include "platform/tomcrypt/TomCrypt.h"

// Makes Diffie-Hellman key pairs and formats them as text for the client's key file and the
// lobby's setting. A pair is generated once and exported twice, public then private, each export
// passing through the Base64 helper. The two formatting functions only wrap such text.
bool ServerKeysMakePair(int groupBytes, ServerKeyPair_t* pair) {
  dh_key key;
  if (dh_set_pg_groupsize(groupBytes, &key) != CRYPT_OK) return false;
  bool made = dh_generate_key(nullptr, find_prng("sprng"), &key) == CRYPT_OK;
  std::vector<unsigned char> bytes(8192);
  for (int type : {PK_PUBLIC, PK_PRIVATE}) {
    // Reset each round: dh_export takes the capacity here and replaces it with the size written.
    unsigned long length = bytes.size();
    made = made && dh_export(bytes.data(), &length, type, &key) == CRYPT_OK;
    if (made)
      (type == PK_PUBLIC ? pair->m_sPublic : pair->m_sPrivate) = ServerKeysBase64(bytes.data(), length);
  }
  // The buffer last held the private export, so it is wiped before its memory is given back.
  zeromem(bytes.data(), bytes.size());
  dh_free(&key);
  return made;
}

std::string ServerKeysBase64(const unsigned char* bytes, unsigned long length) {
  // Four characters for each started group of three bytes, plus the terminator: 256 bytes need 344
  // characters and get 4 * 86 + 1 = 345.
  std::vector<unsigned char> text(4 * (length / 3 + 1) + 1);
  unsigned long textLength = text.size();
  if (base64_encode(bytes, length, text.data(), &textLength) != CRYPT_OK) return {};
  return std::string(reinterpret_cast<const char*>(text.data()), textLength);
}

std::string ServerKeysEntry(int port, const std::string& publicBase64) {
  return "port=" + std::to_string(port) + " {\n" + publicBase64 + "\n}\n";
}

std::string ServerKeysPrivateSetting(const std::string& privateBase64) {
  return std::string(kServerKeysPrivateVariable) + " \"" + privateBase64 + "\"\n";
}
