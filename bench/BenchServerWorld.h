// BenchServerWorld.h -- the running server world the server benchmarks work in: a single-player
// game server whose one client plays on a world of 32 x 32 tiles, and its end.
#pragma once
#include <benchmark/benchmark.h>

#include <memory>

#include "net/GameServer.h"
#include "objects/ServerObjectClasses.h"
#include "objects/ServerWorld.h"

// The server (into *server) and its running world; null, the benchmark skipped with the reason,
// when the world was not made.
inline ServerWorld_c* BenchServerWorldStart(benchmark::State& state,
                                            std::unique_ptr<GameServerSingle_c>* server) {
  ServerObjectClassesRegister();
  ServerWorldInstallFactory();
  *server = std::make_unique<GameServerSingle_c>("bench", -1);
  (*server)->GetClientRecord().m_iState = SERVER_CLIENT_LOGGED_IN;
  (*server)->GetGameClient().m_iFlags = GAME_CLIENT_REGISTERED;
  auto* world = dynamic_cast<ServerWorld_c*>((*server)->StartMapForClient(0, "bench"));
  if (!world) {
    state.SkipWithError("no server world");
    return nullptr;
  }
  (*server)->GetGameClient().m_iFlags = GAME_CLIENT_PLAYING;
  world->InitGrid(32, 1024, 32);
  world->m_iState = SERVER_WORLD_RUNNING;
  return world;
}

// The server and its worlds gone, the plain world factory back.
inline void BenchServerWorldStop(std::unique_ptr<GameServerSingle_c>* server) {
  server->reset();
  GameServerSetWorldFactory(nullptr);
}
