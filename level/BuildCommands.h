// BuildCommands.h -- what the families of building script commands share: the command set the
// registrar gathers them into, the guards every command tests, and the helpers that mark a new
// object as the building's and send requests to the game server.
//
// Each family file (BuildScript.cpp, BuildMovers.cpp, BuildSceneObjects.cpp, BuildZones.cpp,
// BuildGameObjects.cpp, BuildCharacterCommands.cpp) defines its commands with BUILD_COMMAND and hands them to the set; the
// registrar registers them in the commands' table order. Main thread only.
#pragma once
#include <cstdint>

#include "core/ConsoleCommand.h"

class SceneObject_c;
class hxContainer_c;

// The commands of the families, gathered for the registrar.
struct BuildCommandSet_t {
  static constexpr int kMaxCommands = 96;
  ConsoleCommand_c* m_apCommands[kMaxCommands] = {};
  int m_iCount = 0;

  void Add(ConsoleCommand_c* command) {
    if (m_iCount < kMaxCommands) m_apCommands[m_iCount++] = command;
  }
  ConsoleCommand_c* Find(const char* name) const;
};

void BuildScriptCommandsAdd(BuildCommandSet_t& set);
void BuildMoverCommandsAdd(BuildCommandSet_t& set);
void BuildSceneCommandsAdd(BuildCommandSet_t& set);
void BuildZoneCommandsAdd(BuildCommandSet_t& set);
void BuildGameObjectCommandsAdd(BuildCommandSet_t& set);
void BuildCharacterCommandsAdd(BuildCommandSet_t& set);

// A command class ConCmd_<name>_c of the signature and help text; the body that follows is its
// Execute.
#define BUILD_COMMAND(NAME, SIGNATURE, HELP)                                     \
  class ConCmd_##NAME##_c : public ConsoleCommand_c {                            \
   public:                                                                       \
    ConCmd_##NAME##_c() : ConsoleCommand_c(#NAME, SIGNATURE) { m_pHelp = HELP; } \
    void Execute(const ConArgs_c& args, bool& result) override;                  \
  };                                                                             \
  void ConCmd_##NAME##_c::Execute([[maybe_unused]] const ConArgs_c& args, [[maybe_unused]] bool& result)

// Adds the family's static command object of that name to the set.
#define BUILD_ADD(SET, NAME)            \
  do {                                  \
    static ConCmd_##NAME##_c s_Command; \
    (SET).Add(&s_Command);              \
  } while (false)

// Not the bounds run: every command but the bounding box is silent while a script is measured.
bool BuildNotMeasuring();
// The building is placed and not merely measured.
bool BuildPlaced();
// A script's numbers place things in the world: one that is not finite refuses the command with a
// warning naming the argument (counted from 1).
bool BuildFiniteArguments(const ConArgs_c& args, const char* command);
// The running script's name, or the empty text outside a run.
const char* BuildScriptName();
// The new object takes the building's builder mark rule.
void BuildObjectInherit(SceneObject_c* object);
// Sends the request to the game server unless the level is static only or there is no client.
void BuildSend(const void* record);
// The container takes the next id of the container table, and its server twin is asked for
// (unless static only): its world box, the id, the text and the destruction event text.
void BuildContainerRegister(hxContainer_c* container, const char* text, const char* destroyEvent);

struct BuildCharacterRecord_t;
// The character record a "build_start_character" opened, or null while none is open; the
// placement's "build_properties" fills it.
BuildCharacterRecord_t* BuildOpenCharacter();
// The open character record, if any, is closed unqueued (the context's reset).
void BuildCloseCharacter();
