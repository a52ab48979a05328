// GameServerSightBench.cpp -- the game server's once-a-second pass over 300 characters (what the
// client sees through the spheres around its four characters and its camera's volume, then who
// simulates each character), against the bare world queries of the same spheres and volume.
//
// The world answers its queries by testing every character's box, as a scene world's tiles would
// for characters all in view. The reported time is the pass's; "ratio" is the bare queries' time
// over the pass's (the pass adds the links, the lifetimes and the owners to the same queries).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

#include "net/GameServer.h"
#include "rpg/rpgCharacter.h"

namespace {
using Clock = std::chrono::steady_clock;
constexpr int kCharacters = 300;
constexpr int kOwned = 4;

std::vector<rpgCharacter_c*> g_characters;

class BenchWorld_c : public GameServerWorld_c {
 public:
  using GameServerWorld_c::GameServerWorld_c;
  int32_t FindCharactersInSphere(const BoundingSphere_t& sphere, GameServerCharacter_i** out,
                                 int32_t max) override {
    int32_t n = 0;
    for (rpgCharacter_c* character : g_characters) {
      BoundingBox_t box = character->GetBox();
      GeomContact_t contact;
      if (n < max && SphereIntersectsBox(&contact, &sphere, &box)) out[n++] = character;
    }
    return n;
  }
  int32_t FindCharactersInVolume(const ViewFrustum_t& volume, GameServerCharacter_i** out,
                                 int32_t max) override {
    int32_t n = 0;
    for (rpgCharacter_c* character : g_characters) {
      const D3DXVECTOR4 p = character->GetPosition();
      bool inside = true;
      for (int32_t k = 0; k < volume.m_iPlaneCount && inside; ++k) {
        const float* plane = volume.m_aPlanes[k];
        inside = plane[0] * p.x + plane[1] * p.y + plane[2] * p.z + plane[3] > 0.0f;
      }
      if (inside && n < max) out[n++] = character;
    }
    return n;
  }
};

void BM_SightPassVsBareQueries(benchmark::State& state) {
  GameServerSetWorldFactory(
      [](const char* map, uint32_t seed, int32_t ns, int32_t creator) -> GameServerWorld_c* {
        return new BenchWorld_c(map, seed, ns, creator);
      });
  auto server = std::make_unique<GameServerSingle_c>("bench", -1);
  server->GetClientRecord().m_iState = SERVER_CLIENT_LOGGED_IN;
  server->GetGameClient().m_iFlags = GAME_CLIENT_REGISTERED;
  GameServerWorld_c* world = server->StartMapForClient(0, "bench");
  server->GetGameClient().m_iFlags = GAME_CLIENT_PLAYING;
  // A 20 x 15 grid 10 units apart; the first four are the client's.
  for (int i = 0; i < kCharacters; ++i) {
    auto* character = new rpgCharacter_c(0xFFFFFFFFu, "npc");
    character->SetPosition(
        D3DXVECTOR4(static_cast<float>(i % 20) * 10.0f, 0.0f, static_cast<float>(i / 20) * 10.0f, 1.0f));
    character->SetWorld(0);
    server->AssignCharacterId(character);
    if (i < kOwned) {
      server->GiveCharacterToClient(character, 0, false);
      server->AppendClientObject(0, character->GetNetworkId());
    }
    g_characters.push_back(character);
  }
  GameClient_t& client = server->GetGameClient();
  D3DXMATRIX camera;
  D3DXMatrixIdentity(&camera);
  camera._11 = camera._22 = camera._33 = 0.01f;  // a camera whose volume holds part of the grid
  std::memcpy(client.m_afCamera, &camera, sizeof(camera));
  client.m_fFarDistance = 100.0f;

  GameServerCharacter_i* found[kGameServerSightQuery];
  double passSeconds = 0, querySeconds = 0;
  for (auto _ : state) {
    // Half the sight goes each round, so links are made and broken as in play.
    for (int32_t i = client.m_Sight.Count() - 1; i >= 0; i -= 2) client.m_Sight.RemoveAt(i);
    auto start = Clock::now();
    server->UpdateSight();
    auto middle = Clock::now();
    int32_t total = 0;
    for (int i = 0; i < kOwned; ++i) {
      D3DXVECTOR4 centre = g_characters[i]->GetPosition();
      total += world->FindCharactersInSphere(BoundingSphere_t(centre, kGameServerSightRadius), found,
                                             kGameServerSightQuery);
    }
    ViewFrustum_t volume;
    volume.Reset();
    volume.BuildToDistance(camera, client.m_fFarDistance);
    total += world->FindCharactersInVolume(volume, found, kGameServerSightQuery);
    benchmark::DoNotOptimize(total);
    auto end = Clock::now();
    const double t = std::chrono::duration<double>(middle - start).count();
    passSeconds += t;
    querySeconds += std::chrono::duration<double>(end - middle).count();
    state.SetIterationTime(t);
  }
  state.SetItemsProcessed(state.iterations() * kCharacters);
  state.counters["ratio"] = passSeconds > 0 ? querySeconds / passSeconds : 0;
  for (rpgCharacter_c* character : g_characters) {
    server->RemoveCharacter(character);
    delete character;
  }
  g_characters.clear();
  server.reset();
  GameServerSetWorldFactory(nullptr);
}
}  // namespace

BENCHMARK(BM_SightPassVsBareQueries)->UseManualTime();

BENCHMARK_MAIN();
