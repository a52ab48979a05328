// BuildingHandlerSeeds.h -- the building handlers of a client's event manager that the fuzz seeds
// store: each seed a name and the handlers it fills a manager with, acting on the mover and the
// held gravity object the stream binds outside the file.
#pragma once
#include <vector>

class EventManager_c;
class SceneGravityObject_c;
class hxMover_c;

struct BuildingHandlerSeed_t {
  const char* m_pszName;
  void (*m_pfnFill)(EventManager_c& manager, hxMover_c* mover, SceneGravityObject_c* gravity);
};

// Two doors and a kicked door with an effect; a door to a state the mover lacks and one without a
// mover; a gravity handler and an animation; none.
const std::vector<BuildingHandlerSeed_t>& BuildingHandlerSeeds();
