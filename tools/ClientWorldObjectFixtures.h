// ClientWorldObjectFixtures.h -- the stored world objects of the fuzz seeds of both sides, and the
// media, tables and objects outside the files they name.
//
// A fixture file is a form byte (ClientWorldObjectForm_t) and then a stream of the form:
// - the client's scene objects (version kClientWorldObjectFixtureVersion): the registry transfer,
//   a u32 count, then that many scene objects as owning pointers, each written by its own
//   serializer: containers ("hxContainer_c"), levers ("hxLever_c"), movers ("hxMover_c"), items
//   ("hxItem_c"), a building's decorations
//   ("hxAnimMesh_c", "hxScatter_c", "hxParticleSystem_c") and direction signs ("hxDirSign_c");
// - the events objects of a character (the same version): the registry with its list, which binds
//   the character outside the file, a u32 count, then that many events objects as owning pointers;
// - the building handlers of a client's event manager (version 0x00010000): the registry with its
//   list, which binds a mover and a held gravity object outside the file, then the manager's list;
// - the server's game state with its world objects (ServerWorldObjectFixtures.h).
// The generator program (MakeClientWorldObjectsSeeds.cpp) and the fuzz target start the same
// world through ClientWorldObjectFixturesStart: the mesh objects' media and classes
// (MeshObjectFixtures.h) with the decorations' classes, the classes "hx_mover", "hx_item",
// "hx_container" and "hx_lever", the gate "gate.hxa" with its swing "gate.bsa", the crate
// "crate.hxs" with its broken "crate_crack.hxa" and "crate_crack.bsa", the lever "lever.hxs", the
// small item tables of the item stream fixtures,
// the demo's particle files, and the objects outside the files.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

class NPC_c;
class SceneGravityObject_c;
class Serializeable_c;
class hxMover_c;

// What the stream after a fixture's first byte holds.
enum ClientWorldObjectForm_t : uint8_t {
  WORLD_FORM_CLIENT_OBJECTS = 0,
  WORLD_FORM_EVENTS_OBJECTS = 1,
  WORLD_FORM_CLIENT_HANDLERS = 2,
  WORLD_FORM_SERVER_STATE = 3,
  WORLD_FORM_COUNT,
};
// The stream version of the building handlers' form.
constexpr uint32_t kClientHandlersFixtureVersion = 0x00010000;

constexpr uint32_t kClientWorldObjectFixtureVersion = 0x00010000;
// The objects a fixture holds at most.
constexpr uint32_t kClientWorldObjectFixtureMost = 16;

// Readies the world and writes the media into the folder. Once per process; false on failure.
bool ClientWorldObjectFixturesStart(const std::string& mediaFolder);

// The objects outside the files, made by the start and kept for the process: the character the
// events objects serve (with its role-playing data), the mover with two states the doors move
// and the held gravity object.
NPC_c* ClientWorldObjectFixtureCharacter();
hxMover_c* ClientWorldObjectFixtureMover();
SceneGravityObject_c* ClientWorldObjectFixtureGravity();

// Registers the objects outside the files that the form binds, in the order the registry lists
// them (the registered list is emptied first).
void ClientWorldObjectFixturesBind(ClientWorldObjectForm_t form);

// Writes a fixture file: the form byte, then a stream of the version whose body the function
// writes after the header. False when the body or a write fails.
bool WriteWorldObjectFixture(const std::string& path, uint8_t form, uint32_t version,
                             const std::function<bool(Serializeable_c&)>& body);

// Writes the client's fixtures into the folder. Scene objects: a door resting open with its click
// event and an item on its attach point; a door caught in the middle of a move, with its
// collision mesh; the animated gate; a stack of bolts on the ground, lit; a ring in a character's
// inventory; an item without a mesh; a building's decorations (a walking figure faded half way and
// out of view, a scatter, a fire stopped while its roof is hidden) and a direction sign; an intact
// crate with its lifetime effect, a broken one waiting as debris, a lever; all of them in one
// stream; none. Events objects: a Mullog armed and one collapsed, and one of each
// other class. Building handlers: two doors and a kicked door with an effect; a door to a state
// the mover lacks and one without a mover; a gravity handler and an animation; none. False on
// failure.
bool WriteClientWorldObjectFixtures(const std::string& folder);
