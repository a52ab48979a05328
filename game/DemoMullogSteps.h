// DemoMullogSteps.h -- the demo's play step of a stored Mullog: a special monster whose events
// object comes with its stored form, collapsing at half its health. DemoGame.cpp lists it among
// its play steps.
#pragma once
#include "game/DemoGame.h"

// The demo media's stored Mullog: a walker with its Mullog events object (tools/ writes it).
constexpr const char kDemoMullogFile[] = "demo_mullog.bin";

// The game server brings in a Mullog beside the bare yard; once the client shows it, the stored
// Mullog is read into that character through the characters' stream (out of the world while it
// is read), so it holds the stored events object. The game server then wounds it below half its
// health: the client's Mullog collapses ("die1"), shakes the camera, turns to the land's middle
// and, once the collapse is over, fades out. It leaves the game after, so that the rest of the play
// is the same. The step's value: 0 before the Mullog is made, 1 until the client shows it, 2 until
// it is wounded, 3 until it collapses, 4 until it has faded out.
bool DemoStoredMullogCollapses(DemoStep_t& step);
