// GameClient.cpp -- the game client's construction and release.
#include "net/GameClient.h"

#include "core/ScriptSystem.h"

// Takes the script system from the game's hook, or leaves it null without one; the destructor
// frees what the client owns, keys only when present, then wipes the password and digests.
GameClient_c::GameClient_c() {
  if (g_GameClientHooks.m_pfnCreateScriptSystem) m_pScripts = g_GameClientHooks.m_pfnCreateScriptSystem();
}

GameClient_c::~GameClient_c() {
  delete m_pScripts;
  FreeOutput();
  ReleaseChatChannels();
  if (m_bServerKeyPresent) dh_free(&m_ServerKey);
  if (m_bOwnKeyPresent) dh_free(&m_OwnKey);
  zeromem(m_szPassword, sizeof(m_szPassword));
  m_ChallengeDigest.Clear();
  m_PasswordDigest.Clear();
  m_NewPasswordDigest.Clear();
}
