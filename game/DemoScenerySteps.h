// DemoScenerySteps.h -- the demo's play steps of the map's scenery that lives: the hen that wanders
// the green as a scatter and clucks, a barrel the map dropped and the house's own barrel broken.
// DemoGame.cpp lists them among its play steps. And the look at the map's containers that play
// begins with.
#pragma once
#include "game/DemoGame.h"

// The map's scatter whose mesh the scatter sounds name is found with the sound the level gave it;
// the step ends once that sound plays at the scatter (for at most 3 s of play), saying so, or says
// that there is no such scatter or that its sound does not play.
bool DemoScatterSoundPlays(DemoStep_t& step);

// A barrel the map dropped at random (a container whose twin names no break event) is hit by the
// party's leader as a blow of its own would: the client asks the game server to break it, the game
// server lays the loot of its list at its centre and tells the clients, and the client's barrel
// breaks. The step ends once both sides show it broken, naming the loot on the ground (for at
// most 5 s of play), or says that the map has no such barrel.
bool DemoHouseBarrelBreaks(DemoStep_t& step);
// The house's own barrel (the container whose twin names the break event "house_barrel_broken")
// is broken as above; the step ends once both sides show it broken and the client holds every
// piece of its loot on the ground, out of the barrel, naming it (for at most 5 s of play), or says
// that the house has no barrel standing.
bool DemoHousesOwnBarrelBreaks(DemoStep_t& step);

class GameServer_c;

// The map's containers dropped at random (those without a break event) as lines: how many the
// client holds and how many of them the game server filed under the same id, or that there are
// none.
void DemoLogRandomContainers(GameServer_c* server);

// The game server's containers, levers and movers as a line: how many of each it holds, and
// whether the client holds each under the same id and no other (with the client's counts when
// not).
void DemoLogMapObjectTwins(GameServer_c* server);
