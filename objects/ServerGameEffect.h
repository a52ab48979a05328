// ServerGameEffect.h -- a game effect of a map on the game server (the object class
// "server_gameeffect"): the effect a client started on the objects of a tag, kept so that clients
// that join the world later can be told of it.
//
// The game server's effect table owns it. The scene world of the game server is still to come:
// the effect keeps its world's index and ends with Finish. Main thread only.
#pragma once
#include <cstdint>

#include "core/Memory.h"
#include "core/String.h"
#include "net/GameServerObjects.h"

class ServerGameEffect_c final : public GameServerEffect_i {
 public:
  ServerGameEffect_c(int32_t id, const char* effectName, const char* tagName, int32_t world);

  int32_t GetWorld() override { return m_iWorld; }
  void Finish() override { m_bFinished = 1; }
  void Release() override { delete this; }

  static void* operator new(size_t size) { return MemAlloc(size); }
  static void operator delete(void* block) { MemFree(block); }

  int32_t m_iId;
  String256_c m_szEffectName;
  String256_c m_szTagName;
  int32_t m_iWorld;
  uint8_t m_bFinished = 0;

 private:
  ~ServerGameEffect_c() = default;
};
