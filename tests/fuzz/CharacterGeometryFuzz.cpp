// CharacterGeometryFuzz.cpp -- fuzz target: any bytes read as "characters_geometry.bin" against
// the demo's character table.
//
// The read never goes past the bytes or ends the program; every filled slot points at the key of
// a character record, is found again by that key, and holds a width and height that are finite
// numbers above 0; no more slots are filled than records were read. Seeds: tools/
// CharacterGeometryFiles.h (make_character_geometry).
#include <cmath>
#include <csetjmp>
#include <cstdint>
#include <cstdlib>

#include "core/FileTable.h"
#include "rpg/CharacterGeometryTable.h"
#include "rpg/rpgCharacterTable.h"
#include "tests/fuzz/FuzzInputFile.h"
#include "tests/fuzz/FuzzStreamRead.h"
#include "tools/CharacterGeometryFiles.h"

namespace {
FuzzMediaFile_c* Input() {
  static FuzzMediaFile_c file("characters_geometry.bin");
  static const bool ready = [] {
    FuzzStreamReadInstall();
    return FileHashInsert(&file) &&
           RpgCharacterTableLoadMemory(kCharacterGeometryCharacters, kCharacterGeometryCharactersSize);
  }();
  if (!ready) std::abort();
  return &file;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > UINT32_MAX) return 0;
  Input()->Set(data, size);
  FuzzStreamReadArm();
  if (setjmp(g_FuzzStreamReturn) != 0) {
    // The stream readers' fatal errors are not expected from this file: a jump is a finding.
    std::abort();
  }
  LoadCharactersGeometry("characters_geometry.bin");
  g_bFuzzStreamArmed = false;
  const uint32_t records = size >= 4 ? static_cast<uint32_t>((size - 4) / kCharacterGeometryRecordBytes) : 0;
  if (static_cast<uint32_t>(CharacterGeometryCount()) > records) std::abort();
  int32_t found = 0;
  for (int32_t i = 0; i < RpgCharacterRecordCount(); ++i) {
    const RpgCharacterRecord_t* record = RpgCharacterRecordAt(i);
    const CharacterGeometry_t* slot = CharacterGeometryFind(record->m_szTechName.Get());
    if (!slot) continue;
    ++found;
    if (slot->m_pKey != record->m_szTechName.Get()) std::abort();
    if (!std::isfinite(slot->m_fWidth) || !(slot->m_fWidth > 0.0f)) std::abort();
    if (!std::isfinite(slot->m_fHeight) || !(slot->m_fHeight > 0.0f)) std::abort();
  }
  if (found != CharacterGeometryCount()) std::abort();
  CharacterGeometryTableFree();
  return 0;
}
