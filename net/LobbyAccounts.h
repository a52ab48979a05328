// LobbyAccounts.h -- what the local-network lobby checks a challenge answer against: the accounts
// file, which maps names to password digests (never passwords), and the lobby's own private key,
// a setting.
//
// The accounts file "lobby_accounts.txt" in the media root holds one account a line: the name, a
// space and the digest as 40 hexadecimal digits. A store rewrites it through a temporary file
// renamed over the old one. The private key is the Base64 text of the crypto library's private
// export, given by the console command "net_lobby_private_key" (the key generator writes that
// line); there is none by default, and without it no answer verifies. Main thread only.
#pragma once
#include "core/Sha1.h"
#include "platform/tomcrypt/TomCrypt.h"

// The account's digest; false for an unknown name.
bool LobbyFindAccount(const char* name, Sha1Digest_c* digest);
// Adds the account or replaces its digest; false when the file cannot be written (nothing changes).
bool LobbyStoreAccount(const char* name, const Sha1Digest_c& digest);
// The lobby's private key, imported; false without one. The caller frees it (dh_free).
bool LobbyLoadPrivateKey(dh_key* key);
// Registers "net_lobby_private_key" (the server module's start).
void LobbyRegisterKeyCommand();
// Sets the private key's text (null or empty: none), as the console command does.
void LobbySetPrivateKey(const char* base64);
