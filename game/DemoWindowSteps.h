// DemoWindowSteps.h -- the demo's play steps in the game windows of one party character: each
// does what the player does with the window open (its buttons pressed through its commands) and
// waits for the game server's answer. DemoGame.cpp lists them among its play steps.
#pragma once
#include "game/DemoGame.h"

// The active member's spell book opens, a level-up press sends a raise of the ray of frost, the
// game server marks it; the level-down press takes it back, the server lets it go; the book
// closes with nothing pending.
bool DemoSpellBookRaiseTakenBack(DemoStep_t& step);
// The perk menu opens for the active member with the perks open to it; the first is chosen and
// confirmed, and the game server marks it (a member with no point or no perk open buys none).
bool DemoPerkMenuBuysAPerk(DemoStep_t& step);
// The inventory opens with the doll; the active member's weapon, dragged off the doll onto the
// inventory, is taken off, the game server answers; a right double click on it in the bar wears
// it again, and the inventory closes.
bool DemoInventoryEquips(DemoStep_t& step);
// The inventory opens with the statistics beside it, which show the active member's experience,
// strength and free points; with a point free, one is added to STR and applied, and the game
// server spends it.
bool DemoStatisticsSpendAPoint(DemoStep_t& step);
// The inventory opens with the doll; the active member's golden ring and ring of warding are put on
// the first and the second ring; the first, dragged onto the second ring, takes its place (the
// second comes off), and the second, dropped on the first ring, is worn there: the rings have
// swapped; the inventory closes.
bool DemoSwapTheRings(DemoStep_t& step);
