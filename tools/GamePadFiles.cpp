// GamePadFiles.cpp -- key-binding files for the bindings fuzz target's seeds.
#include "tools/GamePadFiles.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "characters/KeyBindings.h"
#include "core/ExtConCommand.h"

namespace {
bool WriteText(const std::string& path, const std::string& text) {
  // GamePadText reports failure as an empty string, so empty text is refused before fopen and no
  // zero-length seed is created.
  if (text.empty()) return false;
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  // fclose stands first so that the file is closed even after a short write; an error that only
  // shows at the closing flush also counts as failure.
  return std::fclose(file) == 0 && written;
}

struct Table_t {
  Table_t() { std::memset(&m_Table, 0, sizeof(m_Table)); }
  ~Table_t() { GamePadFree(&m_Table); }
  GamePadTable_t m_Table;
};
}  // namespace

std::string GamePadText(const GamePadTable_t* table) {
  GamePadRegisterCommands();
  std::string text(32 * 1024, '\0');
  // The buffer is zero-filled and larger than the text. Returning c_str() cuts the result at the
  // first zero, which keeps the padding out of the file.
  if (!ExtConWriteBlockText(text.data(), text.size(), table, GamePadCommand())) return {};
  return text.c_str();
}

bool WriteGamePadSeeds(const std::string& folder) {
  Table_t keys, mouse, none;
  // Keys of the number row, the letters and the function keys: codes 2.. in action order.
  for (int32_t action = 0; action < kGameActionCount; ++action)
    BindActionKeyboard(&keys.m_Table, action, static_cast<uint32_t>(action + 2));
  // Buttons 0 to 7 go to consecutive actions, so button 3 is bound to GA_SELECT + 3.
  for (uint32_t button = 0; button < 8; ++button)
    BindActionMouse(&mouse.m_Table, static_cast<int32_t>(GA_SELECT + button), button);
  return WriteText(folder + "/keys.pad", GamePadText(&keys.m_Table)) &&
         WriteText(folder + "/mouse.pad", GamePadText(&mouse.m_Table)) &&
         WriteText(folder + "/unbound.pad", GamePadText(&none.m_Table));
}
