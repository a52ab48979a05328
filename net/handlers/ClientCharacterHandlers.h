// ClientCharacterHandlers.h -- the client's character handlers and what their creation of a
// character asks of the world: a zone point of a building near the spawn point, a free random
// place around it and the land's height.
//
// Each hook is the world's and the characters' to fill; without one the creation places the
// character at the point it has. The land's height is the current world's from the start. Main
// thread only.
#pragma once
#include <cstdint>

#include "platform/d3dx/D3DXMath.h"

class NPC_c;

struct ClientCreationHooks_t {
  // The point of a building's zone near the point that a vertical ray 2 units below to 2 above
  // it meets ("staticmesh" and "mesh", the character's own collision off); false when none.
  bool (*m_pfnFindZonePoint)(NPC_c* character, const D3DXVECTOR4& point, D3DXVECTOR4* zonePoint);
  // A free standing place for the character within the radius around (x, z) whose land height
  // lies in the band; false when none is found (the result's height is then the land's).
  bool (*m_pfnFindRandomPosition)(NPC_c* character, float x, float z, float radius, float minHeight,
                                  float maxHeight, D3DXVECTOR4* result);
  // The land's height at (x, z).
  float (*m_pfnLandHeight)(float x, float z);
};
// The height band of the creation's and the map change's searches: every land height.
constexpr float kClientPlacementHeightBand = 3.4028235e38f;
extern ClientCreationHooks_t g_ClientCreationHooks;

void ClientRegisterCharacterHandlers();
