// KeyBindings.cpp -- the pad table, the "game_key" and "game_pad" blocks, the action tests, the
// rebinding of the options screen, and the loading and writing of the bindings file.
#include "characters/KeyBindings.h"

#include <cctype>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "characters/CharacterLinks.h"
#include "characters/GameKey.h"
#include "core/ConsoleCommand.h"
#include "core/ExtConCommand.h"
#include "core/ModuleExtCon.h"
#include "core/Report.h"
#include "core/TextFileWriter.h"
#include "input/InputKeyNames.h"
#include "scene/CameraInputLinks.h"

namespace {
constexpr const char* kActionNames[kGameActionCount] = {
    "camera_rotation", "leftarrow", "righttarrow", "uparrow",    "downarrow",  "closearrow", "fararrow",
    "camerarestore",   "select",    "move_do",     "gamepause",  "slot_one",   "slot_two",   "slot_three",
    "slot_four",       "slot_five", "slot_six",    "slot_seven", "slot_eight", "slot_nine",  "slot_ten",
    "spellbook",       "inventory", "journal",     "map",        "highlight",  "collect",    "nextchar",
    "selectall",       "pers1",     "pers2",       "pers3",      "pers4",      "pers5",      "pers6",
    "quicksave",       "quickload", "rest"};

GamePadTable_t* g_pCurrentPad = nullptr;

void ResetControls(bool loaded) {
  if (g_CharacterLinks.m_pfnControlsReset) g_CharacterLinks.m_pfnControlsReset(loaded);
}

// Trims leading and trailing white space and lower-cases, in place.
void Normalise(char* text) {
  size_t length = std::strlen(text);
  while (length > 0 && std::isspace(static_cast<unsigned char>(text[length - 1]))) --length;
  text[length] = 0;
  size_t start = 0;
  while (start < length && std::isspace(static_cast<unsigned char>(text[start]))) ++start;
  std::memmove(text, text + start, length - start + 1);
  for (char* c = text; *c; ++c) *c = static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
}

// A mouse button written as "left", "right", "middle" or exactly the digits of 1..8; 0 otherwise.
uint32_t MouseButtonNumber(const char* text) {
  if (std::strcmp(text, "left") == 0) return 1;
  if (std::strcmp(text, "right") == 0) return 2;
  if (std::strcmp(text, "middle") == 0) return 3;
  if (text[0] < '1' || text[0] > '8' || text[1] != 0) return 0;
  return static_cast<uint32_t>(text[0] - '0');
}

// The binding that a block's device and button describe; null for an unbound action and for
// anything not recognised.
GameKey_c* MakeBinding(char* device, char* button) {
  Normalise(device);
  Normalise(button);
  if (std::strcmp(device, "joystick") == 0) FatalError("Not implemented yet!");
  if (std::strcmp(device, "mouse") == 0) {
    const uint32_t number = MouseButtonNumber(button);
    return number ? new GameKeyMouse_c(number - 1) : nullptr;
  }
  if (std::strcmp(device, "keyboard") == 0) {
    const int code = InputKeyFromName(button);
    return code >= 0 ? new GameKeyKeyboard_c(static_cast<uint32_t>(code)) : nullptr;
  }
  return nullptr;
}

// "game_key": one binding, nested in "game_pad"; its target is a binding slot of the table. The
// two strings are read into the command itself and make the binding once the block has parsed.
class ExtCon_GameKey_c : public ExtConCommand_c {
 public:
  ExtCon_GameKey_c() : ExtConCommand_c("game_key") {
    SetConstructionFlag(true);
    // Empty defaults, so a field left out does not keep the block before's text.
    AddString("device", OwnMemberOffset(m_szDevice), sizeof(m_szDevice), "");
    AddString("button", OwnMemberOffset(m_szButton), sizeof(m_szButton), "");
    SetConstructionFlag(false);
  }

  void OnWriteBegin() override {
    const GameKey_c* key = Slot() ? *Slot() : nullptr;
    m_szDevice[0] = m_szButton[0] = 0;
    if (key) key->GetFileNames(m_szDevice, m_szButton);
  }

  void OnParseEnd() override {
    GameKey_c** slot = Slot();
    if (!slot) return;
    GameKey_c* key = MakeBinding(m_szDevice, m_szButton);
    // A field written twice in one block replaces its binding.
    delete *slot;
    *slot = key;
  }

 private:
  GameKey_c** Slot() const { return static_cast<GameKey_c**>(GetTarget()); }

  char m_szDevice[GameKey_c::kFileNameSize] = {};
  char m_szButton[GameKey_c::kFileNameSize] = {};
};

// "game_pad": the whole table, one nested "game_key" per action named "<action>1". A new table is
// made for the block and becomes current only once the block has parsed.
class ExtCon_GamePad_c : public ExtConCommand_c {
 public:
  ExtCon_GamePad_c() : ExtConCommand_c("game_pad") {
    // Index order, but "rest" is written before the quick save and load.
    for (int32_t action = 0; action < kGameActionCount; ++action) {
      if (action == GA_QUICK_SAVE) AddField(GA_REST);
      if (action == GA_REST) continue;
      AddField(action);
    }
  }

  void* ConstructObject() override {
    auto* table = new GamePadTable_t;
    std::memset(table, 0, sizeof(*table));
    return table;
  }

  void OnParseEnd() override {
    auto* table = static_cast<GamePadTable_t*>(GetTarget());
    if (table == g_pCurrentPad) return;
    if (g_pCurrentPad) {
      GamePadFree(g_pCurrentPad);
      delete g_pCurrentPad;
    }
    g_pCurrentPad = table;
  }

  void OnParseFailed() override {
    auto* table = static_cast<GamePadTable_t*>(GetTarget());
    if (!table || table == g_pCurrentPad) return;
    GamePadFree(table);
    delete table;
  }

 private:
  void AddField(int32_t action) {
    char name[64];
    std::snprintf(name, sizeof(name), "%s1", kActionNames[action]);
    const auto offset = static_cast<uint32_t>(offsetof(GamePadTable_t, m_aEntries) +
                                              sizeof(GamePadEntry_t) * static_cast<size_t>(action) +
                                              offsetof(GamePadEntry_t, m_apKeys));
    AddCommandRecord(name, offset, "game_key", sizeof(GameKey_c*));
  }
};

const GamePadEntry_t* Entry(int32_t action) {
  if (!g_pCurrentPad || action < 0 || action >= kGameActionCount) return nullptr;
  return &g_pCurrentPad->m_aEntries[action];
}

bool ActionIsDown(int32_t action) {
  const GamePadEntry_t* entry = Entry(action);
  if (!entry) return false;
  for (const GameKey_c* key : entry->m_apKeys)
    if (key && key->IsDown(true)) return true;
  return false;
}

void Bind(GamePadTable_t* table, int32_t action, GameKey_c::Kind_e kind, uint32_t code) {
  if (!table || action < 0 || action >= kGameActionCount) return;
  for (int32_t other = 0; other < kGameActionCount; ++other) {
    for (int slot = 0; slot < 2; ++slot) {
      if (other == action && slot == 0) continue;
      GameKey_c*& key = table->m_aEntries[other].m_apKeys[slot];
      if (key && key->GetKind() == kind && key->GetCode() == code) {
        delete key;
        key = nullptr;
      }
    }
  }
  GameKey_c*& first = table->m_aEntries[action].m_apKeys[0];
  delete first;
  if (kind == GameKey_c::KIND_MOUSE)
    first = new GameKeyMouse_c(code);
  else
    first = new GameKeyKeyboard_c(code);
}
}  // namespace

const char* GameActionName(int32_t action) {
  return action >= 0 && action < kGameActionCount ? kActionNames[action] : "";
}

GamePadTable_t* GamePadCurrent() { return g_pCurrentPad; }

bool GameActionWasPressed(int32_t action, bool throughInput) {
  const GamePadEntry_t* entry = Entry(action);
  if (!entry) return false;
  for (const GameKey_c* key : entry->m_apKeys)
    if (key && key->WasPressed(throughInput)) return true;
  return false;
}

bool GameActionWasReleased(int32_t action) {
  const GamePadEntry_t* entry = Entry(action);
  if (!entry) return false;
  for (const GameKey_c* key : entry->m_apKeys)
    if (key && key->WasReleased(true)) return true;
  return false;
}

void GamePadFree(GamePadTable_t* table) {
  if (!table) return;
  for (GamePadEntry_t& entry : table->m_aEntries) {
    for (GameKey_c*& key : entry.m_apKeys) {
      delete key;
      key = nullptr;
    }
  }
}

void BindActionKeyboard(GamePadTable_t* table, int32_t action, uint32_t keyCode) {
  Bind(table, action, GameKey_c::KIND_KEYBOARD, keyCode);
}

void BindActionMouse(GamePadTable_t* table, int32_t action, uint32_t button) {
  Bind(table, action, GameKey_c::KIND_MOUSE, button);
}

void GamePadRegisterCommands() {
  ModuleExtCon_c* module = GetModuleExtCon();
  // "game_pad" finds "game_key" as it adds its fields: the nested command goes first.
  if (!module->FindCommand("game_key")) module->RegisterCommand(new ExtCon_GameKey_c);
  if (!module->FindCommand("game_pad")) module->RegisterCommand(new ExtCon_GamePad_c);
}

ExtConCommand_c* GamePadCommand() { return GetModuleExtCon()->FindCommand("game_pad"); }

bool GamePadLoad(const char* profileBindingsPath) {
  GamePadRegisterCommands();
  bool ran =
      profileBindingsPath && profileBindingsPath[0] && ConsoleCommandCall("execdirect", profileBindingsPath);
  if (!ran) ran = ConsoleCommandCall("exec", "default.pad");
  ResetControls(true);
  return ran;
}

void GamePadUnload() {
  if (g_pCurrentPad) {
    GamePadFree(g_pCurrentPad);
    delete g_pCurrentPad;
    g_pCurrentPad = nullptr;
  }
  ResetControls(false);
}

bool GamePadWrite(const char* path) {
  ExtConCommand_c* command = GamePadCommand();
  if (!g_pCurrentPad || !command || !path) return false;
  // 38 lines of at most two 255-character strings each, with room to spare.
  constexpr size_t kCapacity = 32 * 1024;
  std::unique_ptr<char[]> text(new char[kCapacity]);
  if (!ExtConWriteBlockText(text.get(), kCapacity, g_pCurrentPad, command)) return false;
  TextFileWriter_c file(path);
  if (!file.IsOpen() || !file.Write(text.get())) return false;
  if (!file.Commit()) {
    Warning("GamePadWrite: cannot write the key bindings file '%s'", path);
    return false;
  }
  return true;
}

void KeyBindingsInstallLinks() { g_CameraInputLinks.m_pfnGameActionIsDown = ActionIsDown; }
