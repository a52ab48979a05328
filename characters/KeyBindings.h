// KeyBindings.h -- the player's key bindings: 38 named game actions, each bound to a keyboard key
// or a mouse button, read from and written to the "game_pad" block of a bindings file.
//
// The current pad table is one global, null until bindings load; it owns its bindings. A file
// runs as a console script, whose "game_pad" block makes a new table and, once the whole block has
// parsed, deletes the current one and takes its place: a block that fails to parse leaves the
// current table as it was. Every test asks both slots of an action at the moment it is asked;
// nothing is polled ahead. Main thread only.
#pragma once
#include <cstdint>

class ExtConCommand_c;
class GameKey_c;

enum GameAction_e : int32_t {
  GA_CAMERA_ROTATION = 0,
  GA_LEFT_ARROW = 1,
  GA_RIGHT_ARROW = 2,
  GA_UP_ARROW = 3,
  GA_DOWN_ARROW = 4,
  GA_CLOSE_ARROW = 5,
  GA_FAR_ARROW = 6,
  GA_CAMERA_RESTORE = 7,
  GA_SELECT = 8,
  GA_MOVE_DO = 9,
  GA_GAME_PAUSE = 10,
  GA_SLOT_ONE = 11,  // .. GA_SLOT_ONE + 9, "slot_ten"
  GA_SPELLBOOK = 21,
  GA_INVENTORY = 22,
  GA_JOURNAL = 23,
  GA_MAP = 24,
  GA_HIGHLIGHT = 25,
  GA_COLLECT = 26,
  GA_NEXT_CHAR = 27,
  GA_SELECT_ALL = 28,
  GA_PERS1 = 29,  // .. GA_PERS1 + 5, "pers6"
  GA_QUICK_SAVE = 35,
  GA_QUICK_LOAD = 36,
  GA_REST = 37,
  kGameActionCount = 38
};

struct GamePadEntry_t {
  // The file and the editor fill only the first; every test asks both.
  GameKey_c* m_apKeys[2];
  uint8_t m_abUnused[8];
};

struct GamePadTable_t {
  GamePadEntry_t m_aEntries[kGameActionCount];
};

// The action's name in the file, without its field's digit ("camera_rotation"); "" out of range.
const char* GameActionName(int32_t action);

// The current table; null while no bindings are loaded.
GamePadTable_t* GamePadCurrent();

// Either binding of the action pressed this frame (raw, or through the user-input object).
bool GameActionWasPressed(int32_t action, bool throughInput);
// Either binding released this frame, through the user-input object.
bool GameActionWasReleased(int32_t action);
// GameActionIsDown (scene/CameraInputLinks.h) asks the bindings once their links are installed:
// either binding held, through the user-input object.

// Deletes both bindings of every entry (the table itself stays).
void GamePadFree(GamePadTable_t* table);
// Deletes every binding of that kind and code in both slots of every action but the target's
// first slot, then puts a new binding of that kind and code into the target's first slot.
void BindActionKeyboard(GamePadTable_t* table, int32_t action, uint32_t keyCode);
void BindActionMouse(GamePadTable_t* table, int32_t action, uint32_t button);

// Registers "game_key" and "game_pad" with the definition-block module when not yet there.
void GamePadRegisterCommands();
// The registered "game_pad" command, or null.
ExtConCommand_c* GamePadCommand();

// Runs the profile's bindings file with "execdirect"; when that fails, "default.pad" of the media
// with "exec". Then the controls' state is reset. False when neither ran.
bool GamePadLoad(const char* profileBindingsPath);
// Deletes the current table and resets the controls' state.
void GamePadUnload();
// Writes the current table's "game_pad" block to the path through "<path>.tmp"; false (the old
// file kept) when no table is loaded or anything failed.
bool GamePadWrite(const char* path);

// Installs the bindings' test into the camera controllers' links (g_CameraInputLinks).
void KeyBindingsInstallLinks();
