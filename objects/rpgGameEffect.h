// rpgGameEffect.h -- a game effect of a map on the game server (the object class
// "server_gameeffect"): the scene effect a client started on the objects of a tag, kept in the
// world and in the game server's game-effect table so that it is saved and known by its id, and
// clients that join the world later are told of it.
//
// The game server's table holds the reference the effect is made with; its world's class list
// one more while the effect is in it. The table's entry is given back by whoever takes the effect
// out of the table (the destroyed handler, the server's reset), which then finishes and releases
// it. Main thread only.
#pragma once
#include <cstdint>

#include "core/String.h"
#include "net/GameServerObjects.h"
#include "objects/ServerMapObjects.h"

class GameServerWorld_c;

class rpgGameEffect_c final : public ServerObject_c, public GameServerEffect_i {
 public:
  // Id -1, empty names; with a world, the world is kept (the effect is not put into it).
  explicit rpgGameEffect_c(ServerWorld_c* world);
  // The effect of the id and names for the world of the index (the world's own when it is a
  // server world: the caller puts it in).
  rpgGameEffect_c(int32_t id, const char* effectName, const char* tagName, int32_t world);

  int32_t GetWorld() override { return m_iWorld; }
  // Out of its scene world; the object stays with its holders.
  void Finish() override;
  void Release() override { ServerObject_c::Release(); }
  Serializer_c* GetSerializer() override;

  // The saved body after the class label: the world (a pointer the stream carried or bound
  // before), the id and the two names. A name without its end sets the stream's error.
  bool TransferBody(Serializeable_c& stream);

  int32_t m_iId = -1;  // the id the client chose
  String256_c m_szEffectName;
  String256_c m_szTagName;  // the second name: the tag of the objects it plays on
  uint8_t m_bFinished = 0;

 private:
  ~rpgGameEffect_c() override = default;
};

// The factory of the saved effects.
Serializer_c* rpgGameEffectSerializer();
