// CharacterFixtures.h -- stored client characters for the fuzz seeds and the round-trip tests.
//
// A fixture is a stream of version kCharacterFixtureVersion: the registry transfer, then one
// character as an owning pointer, written by the characters' own serializer. The characters are
// made without a body (no pers file is needed) and with the role-playing data of the client.
// The generator program (MakeCharacterFixtures.cpp) and the fuzz target start through
// CharacterFixturesStart.
#pragma once
#include <cstdint>
#include <string>

class NPC_c;

constexpr uint32_t kCharacterFixtureVersion = 0x00020007;

// The classes "sound", "actor" and "light", the attachment pool and the maker of the role-playing data,
// once per process.
bool CharacterFixturesStart();
// The character table the fixtures' role-playing data names: "villager" and "default".
bool CharacterFixturesTableLoad();
// A character with its requests, counters, spell, summons and role-playing values set.
NPC_c* CharacterFixturesMake(uint32_t id, const char* name);
// Writes the character as a fixture file; false on failure.
bool CharacterFixturesWrite(const std::string& path, NPC_c* character);
// A walker in the middle of things, a held one in its states, a fresh walker, a dead one without
// role-playing data. False on failure.
bool WriteCharacterFixtures(const std::string& folder);

// The demo media's stored Mullog (kDemoMullogFile, game/DemoMullogSteps.h, in the media folder): a walker in the body of
// the media's "villager.msh" with its Mullog events object, armed, and no role-playing data, so
// that it reads into the character the game made for it from its pers and keeps that one's
// values. The media folder is added to the file table for the body. False on failure.
bool WriteDemoMullog(const std::string& mediaFolder);
