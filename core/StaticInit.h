// StaticInit.h -- the fixed order in which the program's static objects are constructed.
//
// Registries (modules, serializer factories, named random generators, console commands of the
// particle operators) are filled by constructing static objects, and later registrants rely on
// earlier ones: every engine registry exists before a game object registers into it. The order
// is not left to the linker's placement of files: each static object that takes part names its
// group with STATIC_INIT, and the run time constructs the groups in ascending order (the
// toolchain sorts initialisers by priority across all object files), each object registering its
// destructor right after its construction, so exit destroys them in the reverse order. Within one
// group, a file's objects are constructed in the order they are written; a group split over
// several files numbers its files from the group's base upwards (base + 1, base + 2, ...).
//
// Objects without a group are constructed after every grouped one. Constant-initialised objects
// (the callback lists, plain tables) need no group: they exist before any constructor runs.
#pragma once

enum StaticInitGroup_t : int {
  STATIC_INIT_ALLOCATOR = 1000,
  // The engine's static objects.
  STATIC_INIT_FILES = 1100,
  STATIC_INIT_SOUND = 1200,
  STATIC_INIT_PROFILER = 1300,
  STATIC_INIT_WORLD_VIEW = 1400,
  STATIC_INIT_INPUT = 1500,
  STATIC_INIT_PARTICLES = 1600,
  STATIC_INIT_ARCHIVE = 1700,
  STATIC_INIT_TIMER = 1800,
  STATIC_INIT_FONTS = 1900,
  STATIC_INIT_GAME_PIPES = 2000,
  STATIC_INIT_FRAMES = 2100,
  STATIC_INIT_GAME_LUA = 2200,
  STATIC_INIT_CAMERA = 2300,
  STATIC_INIT_CONFIGURATION = 2400,
  STATIC_INIT_CONSOLE = 2500,
  STATIC_INIT_SERIALIZATION = 2600,
  STATIC_INIT_CHARACTERS = 2700,
  STATIC_INIT_NETWORK = 2800,
  STATIC_INIT_SCENE = 2900,
  STATIC_INIT_DEBUG_DRAW = 3000,
  STATIC_INIT_LOG = 3100,
  STATIC_INIT_RANDOM = 3200,
  STATIC_INIT_RENDER = 3300,
  STATIC_INIT_SINE_TABLE = 3400,
  STATIC_INIT_DEFINITION_LANGUAGE = 3500,
  STATIC_INIT_PERLIN = 3600,
  STATIC_INIT_GEOMETRY = 3700,
  STATIC_INIT_SOCKETS = 3800,
  STATIC_INIT_NETWORK_MESSAGES = 3900,
  STATIC_INIT_CRYPTOGRAPHY = 4000,
  // The game's static objects, after every engine registry exists.
  STATIC_INIT_WINDOW_TITLE = 5000,
  STATIC_INIT_GAME_MISC = 5100,
  STATIC_INIT_GAME = 5200,
  STATIC_INIT_LAND = 5300,
  STATIC_INIT_CLIENT = 5400,
  STATIC_INIT_TIME_TRACKERS = 5500,
  STATIC_INIT_SERVER = 5600,
  STATIC_INIT_USER_INTERFACE = 5700,
  STATIC_INIT_SCRIPTER = 5800,
  STATIC_INIT_RPG = 5900,
  STATIC_INIT_AI = 6000,
  STATIC_INIT_GAME_NETWORK = 6100,
  STATIC_INIT_CLIENT_DATA = 6200,
  STATIC_INIT_CHAT = 6300,
  STATIC_INIT_SERVER_RULES = 6400,
};

// Placed before a static object's declaration: STATIC_INIT(STATIC_INIT_RANDOM) Type g_Object(...);
#define STATIC_INIT(group) [[gnu::init_priority(group)]]
