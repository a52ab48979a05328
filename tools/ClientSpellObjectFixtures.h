// ClientSpellObjectFixtures.h -- level worlds holding the client's attached effects, projectiles
// and stunts, for their fuzz target, its seeds and the tests' round trips.
#pragma once
#include <string>

class TesselWorld_c;

// The world fixture's classes, the characters' "sound" (1) and "actor" (15), and the game's three
// classes of these objects ("hx_projectile" 24, "hx_stuntman" 25, "hx_attachedcast" 26) where
// their slots are empty.
void ClientSpellObjectFixtureStart();
// A world of 1 x 1 tiles (current while it is filled) holding one object of each stored kind that
// needs no character, and a stop and a cast block each on a character of its own (ids 70
// and 71): the plain, earthquake, strait-jacket and tosser effects; the plain, damage,
// splash, stuntman, ray and arrow projectiles, with flown-by ids and non-default fields. The
// caller releases it (and makes it no longer current).
TesselWorld_c* ClientSpellObjectFixtureBuild();
// The seeds: worlds of these objects, each kind alone and all together, written as world files
// FOLDER/<seed>.bin; the number written.
int ClientSpellObjectFixtureWriteSeeds(const std::string& folder);
