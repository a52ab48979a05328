// DemoSummonerSteps.h -- the demo's play step of a summoner: a character whose brain calls
// creatures by its summoning spell, as many as the spell keeps. DemoGame.cpp lists it among its
// play steps.
#pragma once
#include "game/DemoGame.h"

// The game server brings in the summoner away from the hero and teaches it its spell; its brain
// (the client's "summoner" set, given at its initialisation) casts the spell on the ground between
// itself and the hero; the server raises the creatures there, the client counts them for the
// summoner as they arrive, and once they are as many as the spell keeps the summoner calls no
// more. The summoner and its creatures leave the game after, so that the rest of the play is the
// same. The step's value: 0 until the server raises the creatures, 1 until the client has them
// all, 2 while the summoner stands with them.
bool DemoSummonerCalls(DemoStep_t& step);
