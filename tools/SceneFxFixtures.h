// SceneFxFixtures.h -- level worlds holding scene effects, for the effect fuzz target, its seeds
// and the tests: the templates of a small "fx.eff" and the classes the effects need.
#pragma once
#include <string>

// The templates: lights with envelopes, a delayed and a slotted effect, a dying one, a chain.
const char* SceneFxFixtureTemplates();
// The world fixture's classes, "particles" (20), "hx_scenefx" (21), "sfxmesh" (22) and "mesh"
// (23) where their slots are empty, the effects' start and the templates run. The console's core
// commands must be registered.
void SceneFxFixtureStart();
// The seeds: small worlds of effects spawned from the templates and stepped a little, written as
// world files FOLDER/<seed>.bin; the number written.
int SceneFxFixtureWriteSeeds(const std::string& folder);
