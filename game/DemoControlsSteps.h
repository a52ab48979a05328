// DemoControlsSteps.h -- the demo's play steps of the player's own controls: the mouse, as the
// window system delivers it, goes through the key bindings to the game controls, which select the
// party's members and give them orders that their control state machines carry out. Only where a
// device draws the scene (the pick needs the frame's camera); elsewhere each step says so and ends.
// DemoGame.cpp lists them among its play steps.
#pragma once
#include "game/DemoGame.h"

// A drag of the select button across the screen around the party selects all its members.
bool DemoPartyDragSelected(DemoStep_t& step);
// A right click on the ground beside the party sends every selected member walking to its own
// place of the formation around the clicked point; the step ends when they stand there.
bool DemoPartyWalksInFormation(DemoStep_t& step);
// The party's portraits through the mouse: the first portrait dragged onto the second moves after
// it in the row; the button held 0.3 s on the portrait of the member the camera does not follow
// turns the camera to that member, and held so again turns it back.
bool DemoPortraitsDraggedAndHeld(DemoStep_t& step);
// A left click on the member that is not active selects it alone and makes it active.
bool DemoMemberClickedAlone(DemoStep_t& step);
// The smith comes to the party's side; a right click on him sends the selected member to talk to
// him: it goes to him and clicks him, and the map's script opens his dialogue, which the member
// leaves with its last answer before he goes.
bool DemoSmithClickedToTalk(DemoStep_t& step);
// A wolf comes beside the party; a right click on it orders the selected member to attack it: the
// member goes at it and its attack starts, and the wolf leaves the game.
bool DemoEnemyClickedToAttack(DemoStep_t& step);
