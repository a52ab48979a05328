// LobbyAccounts.cpp -- the accounts file and the lobby's private key setting.
#include "net/LobbyAccounts.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/ConsoleCommand.h"
#include "core/FileSystem.h"
#include "core/String.h"
#include "platform/win32/Win32File.h"

namespace {
// Looks up and stores lobby accounts and turns the configured key text into a usable key. Both
// account functions read the whole file anew through ReadAccounts, so nothing is cached between
// calls and an edit of the file counts at the next one. The key is kept as text and is decoded and
// imported at each LobbyLoadPrivateKey, so a bad text shows up there and not when it is set.
String1024_c g_szPrivateKey;

class ConCmd_net_lobby_private_key_c : public ConsoleCommand_c {
 public:
  ConCmd_net_lobby_private_key_c() : ConsoleCommand_c("net_lobby_private_key", "s") {
    m_pHelp = "[string] // Base64 private key of the local-network lobby";
  }
  void Execute(const ConArgs_c& args, bool&) override { LobbySetPrivateKey(args.GetString(0)); }
};
ConCmd_net_lobby_private_key_c g_ConCmdPrivateKey;

struct Account_t {
  std::string m_sName;
  uint8_t m_abDigest[SHA1HashSize];
};

std::string AccountsPath() {
  String256_c root;
  GetMediaRoot(root, false);
  return std::string(root.Get()[0] ? root.Get() : ".") + "/lobby_accounts.txt";
}

// Gives -1 for anything but a hexadecimal digit, the terminating null included, which is what
// stops the digest loop on a short line.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Every well-formed line of the file; others are passed over.
std::vector<Account_t> ReadAccounts() {
  std::vector<Account_t> accounts;
  FILE* file = std::fopen(AccountsPath().c_str(), "rb");
  if (!file) return accounts;
  char line[512];
  while (std::fgets(line, sizeof(line), file)) {
    // Splits at the last space, so a name may contain spaces: "red fox" followed by a digest
    // splits after "fox".
    char* space = std::strrchr(line, ' ');
    if (!space || space == line) continue;
    Account_t account;
    account.m_sName.assign(line, static_cast<size_t>(space - line));
    bool valid = account.m_sName.size() <= 255;
    for (int i = 0; valid && i < SHA1HashSize; ++i) {
      // The low digit is not read once the high one has failed, so the loop does not run past the
      // line's end.
      const int high = HexValue(space[1 + 2 * i]), low = high < 0 ? -1 : HexValue(space[2 + 2 * i]);
      valid = high >= 0 && low >= 0;
      // The digits "3f" give 3 * 16 + 15 = 63. What follows the fortieth digit, such as the line
      // break, is not looked at.
      if (valid) account.m_abDigest[i] = static_cast<uint8_t>(high * 16 + low);
    }
    if (valid) accounts.push_back(account);
  }
  std::fclose(file);
  return accounts;
}
}  // namespace

bool LobbyFindAccount(const char* name, Sha1Digest_c* digest) {
  for (const Account_t& account : ReadAccounts())
    if (account.m_sName == name) {
      digest->SetBytes(account.m_abDigest);
      return true;
    }
  return false;
}

bool LobbyStoreAccount(const char* name, const Sha1Digest_c& digest) {
  // Refuses names that the reader could not give back: an empty or overlong one is passed over
  // there, and a line break would split the entry in two.
  if (!name[0] || std::strlen(name) > 255 || std::strpbrk(name, "\r\n")) return false;
  std::vector<Account_t> accounts = ReadAccounts();
  Account_t* entry = nullptr;
  for (Account_t& account : accounts)
    if (account.m_sName == name) entry = &account;
  if (!entry) {
    accounts.push_back({name, {}});
    // Taken after the push_back, which may move the elements.
    entry = &accounts.back();
  }
  std::memcpy(entry->m_abDigest, digest.GetBytes(), SHA1HashSize);
  const std::string path = AccountsPath(), temporary = path + ".tmp";
  FILE* file = std::fopen(temporary.c_str(), "wb");
  if (!file) return false;
  bool written = true;
  for (const Account_t& account : accounts) {
    // The call stands left of "&& written", so it runs each time and one failure sticks to the
    // end.
    written = std::fprintf(file, "%s ", account.m_sName.c_str()) > 0 && written;
    for (uint8_t byte : account.m_abDigest) written = std::fprintf(file, "%02x", byte) == 2 && written;
    written = std::fputc('\n', file) != EOF && written;
  }
  // The file is closed even after a failed write, and before the rename; buffered data may fail to
  // reach the disk only here, so the result counts.
  written = std::fclose(file) == 0 && written;
  if (!written || !MoveFileExA(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) {
    // The old accounts file is still in place at this point; only the temporary one goes.
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

void LobbyRegisterKeyCommand() { ConsoleCommand_c::Register(&g_ConCmdPrivateKey, true); }

void LobbySetPrivateKey(const char* base64) { g_szPrivateKey = base64 ? base64 : ""; }

bool LobbyLoadPrivateKey(dh_key* key) {
  if (!g_szPrivateKey.Get()[0]) return false;
  unsigned char decoded[4096];
  // Passes the buffer's capacity in and comes back as the decoded size; a longer key makes the
  // decoding fail.
  unsigned long length = sizeof(decoded);
  if (base64_decode(reinterpret_cast<const unsigned char*>(g_szPrivateKey.Get()),
                    std::strlen(g_szPrivateKey.Get()), decoded, &length) != CRYPT_OK)
    return false;
  const int error = dh_import(decoded, length, key);
  // Wiped before the error is looked at, so the decoded key does not linger on the stack on either
  // path.
  zeromem(decoded, sizeof(decoded));
  if (error != CRYPT_OK) return false;
  // A public key imports without error too. It is freed here because the caller frees the key only
  // on true.
  if (key->type != PK_PRIVATE) {
    dh_free(key);
    return false;
  }
  return true;
}
