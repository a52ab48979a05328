// BuildingHandlerSeeds.cpp -- the building handlers the fuzz seeds store.
#include "tools/BuildingHandlerSeeds.h"

#include "core/EventManager.h"
#include "level/GameEventHandlers.h"

// Pairs seed names with functions that fill an event manager. The table is built on the first call
// and lives until the program ends, so the returned reference stays valid. No handler exists until
// a fill function runs, and each run makes new ones and hands them to the manager. The lambdas
// capture nothing, which lets them convert to the plain function pointers of the seed type.
const std::vector<BuildingHandlerSeed_t>& BuildingHandlerSeeds() {
  using namespace GameEventHandlers;
  static const std::vector<BuildingHandlerSeed_t> s_Seeds = {
      {"doors",
       [](EventManager_c& m, hxMover_c* mover, SceneGravityObject_c*) {
         m.AddHandler(new Door_c("house_door_open", 3, mover, 1));
         m.AddHandler(new Door_c("house_door_shut", 3, mover, 0));
         auto* kick = new DoorWithFX_c("house_door_kick", kScriptEventKind, mover, 1);
         // Set before the handler is added, so this seed holds a handler already marked as done.
         kick->m_bDone = 1;
         m.AddHandler(kick);
       }},
      {"far_state_and_no_mover",
       [](EventManager_c& m, hxMover_c* mover, SceneGravityObject_c*) {
         m.AddHandler(new Door_c("far", kScriptEventKind, mover, 7));
         // The null mover is deliberate and ignores the one passed in, to cover a stored handler
         // without a target.
         m.AddHandler(new DoorWithFX_c("none", 2, nullptr, 0));
       }},
      {"gravity_and_animation",
       [](EventManager_c& m, hxMover_c*, SceneGravityObject_c* gravity) {
         m.AddHandler(new GravityHandler_c("barrel_falls", 4, gravity));
         m.AddHandler(new PlayAnimation_c("bell_rings", 4, nullptr, "bell_swing.bsa", 0, 20));
       }},
      {"empty", [](EventManager_c&, hxMover_c*, SceneGravityObject_c*) {}},
  };
  return s_Seeds;
}
