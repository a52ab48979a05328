// ScenePvs.cpp -- hex rows, the PVS commands and the loading of a mesh's ".pvs" script.
#include "scene/ScenePvs.h"

#include <cstring>

#include "core/BitArray.h"
#include "core/ConsoleCommand.h"
#include "core/ConsoleScript.h"
#include "core/FileSystem.h"
#include "core/Report.h"

namespace {

// The matrix of the mesh whose ".pvs" script runs, or null.
BitMatrix_c* g_pCurrent = nullptr;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The next hexadecimal digit of the text, skipping the rest; 0 at its end (where it stays).
int NextDigit(const char*& text) {
  while (*text) {
    const int digit = HexDigit(*text++);
    if (digit >= 0) return digit;
  }
  return 0;
}

// The most rows and columns a mesh's matrix may have: as many as a scene category holds names
// (4096, a 2 MB matrix). A line of a damaged script could otherwise claim half a gigabyte.
constexpr int32_t kMaxSide = 4096;

class ConCmd_pvs_dimension_c : public ConsoleCommand_c {
 public:
  ConCmd_pvs_dimension_c() : ConsoleCommand_c("pvs_dimension", "nn") {
    m_pHelp = "[x-size y-size] // PVS matrix dimension";
  }
  void Execute(const ConArgs_c& args, bool&) override {
    if (!g_pCurrent) return;
    const int32_t width = args.GetInt(0), height = args.GetInt(1);
    if (width > kMaxSide || height > kMaxSide) {
      Warning("pvs_dimension: %d x %d is beyond %d a side; the matrix is not resized\n", width, height,
              kMaxSide);
      return;
    }
    g_pCurrent->Resize(width, height);
  }
};

class ConCmd_pvs_row_data_c : public ConsoleCommand_c {
 public:
  ConCmd_pvs_row_data_c() : ConsoleCommand_c("pvs_row_data", "ns") {
    m_pHelp = "[row-number data] // Bits in the matrix row";
  }
  void Execute(const ConArgs_c& args, bool&) override {
    if (!g_pCurrent) return;
    const int32_t y = args.GetInt(0);
    if (y < 0 || y >= kMaxSide) return;
    BitArray_c row;
    row.Resize(g_pCurrent->GetWidth());
    ScenePvsParseHexRow(&row, args.GetString(1));
    g_pCurrent->SetRow(y, row);
  }
};

}  // namespace

void ScenePvsParseHexRow(BitArray_c* row, const char* text) {
  const int bytes = (row->GetSize() + 7) / 8;
  for (int i = 0; i < bytes; ++i) {
    const int high = NextDigit(text);
    const int low = NextDigit(text);
    const int value = high << 4 | low;
    for (int bit = 0; bit < 8; ++bit) row->Set(i * 8 + bit, (value & (0x80 >> bit)) != 0);
  }
}

void ScenePvsCommandsRegister() {
  if (!ConsoleFindCommand("pvs_dimension")) ConsoleCommand_c::Register(new ConCmd_pvs_dimension_c, false);
  if (!ConsoleFindCommand("pvs_row_data")) ConsoleCommand_c::Register(new ConCmd_pvs_row_data_c, false);
}

void ScenePvsLoad(BitMatrix_c* matrix, const char* meshName, uint32_t meshFlags) {
  matrix->Free();
  if (!(meshFlags & kScenePvsTiledMesh) || !meshName) return;
  constexpr char kExtension[] = ".pvs";
  const size_t length = std::strlen(meshName);
  if (length + sizeof(kExtension) - 1 > 255) return;
  char name[256];
  std::memcpy(name, meshName, length);
  std::memcpy(name + length, kExtension, sizeof(kExtension));
  if (!FileExists(name)) return;
  BitMatrix_c* outer = g_pCurrent;
  g_pCurrent = matrix;
  ConsoleRunScript(name, false);
  g_pCurrent = outer;
}
