// DemoZoneSteps.h -- the demo's play step of the bare yard: a trigger zone whose map-script events
// hear a party member come and go, and a trap beside it that casts its spell at whoever steps on
// it. DemoGame.cpp lists it among its play steps.
#pragma once
#include "game/DemoGame.h"

// The active member steps into the yard's zone (the map script's "demo_yard_enter" answers), then
// onto the trap (the zone's "demo_yard_leave" answers; the trap's spell, cast by nobody, burns the
// member on the game server, which then heals what it took, so that the rest of the play is the
// same), then back to where it stood. The step's value: 0 before the member
// moves, 1 until the zone has it inside, 2 until the trap's spell has hurt it, 3 until the zone
// has let it go.
bool DemoYardZoneAndTrap(DemoStep_t& step);

// The map's generator of the yard's callers (an event generator of "demo_yard_callers") is called:
// the game server fires its event, and the step waits until a villager it made is among the game
// server's characters (the generator, its run made, leaves the script events). The step's value:
// 0 before the call, 1 until the villager is there.
bool DemoYardCallers(DemoStep_t& step);
