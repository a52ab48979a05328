// UIFrame.cpp -- the frames table and the windows' base.
#include "gameui/UIFrame.h"

#include <cctype>
#include <cstring>

#include "core/CallbackAddOnce.h"
#include "core/CallbackLists.h"
#include "core/CsvReader.h"
#include "core/HashTable.h"
#include "core/Path.h"
#include "core/Report.h"
#include "core/String.h"
#include "ui/FrameEngine.h"

namespace {
// Keeps a table from frame name to frame type and uses it in two ways. The resource passes walk
// the linked frames and look up the type of each by name, so they follow a reloaded table at once.
// A window instead looks up its type once, in its constructor, and remembers whether it is
// economical, so the table has to be filled before windows are built.
constexpr const char* kFramesFile = "frames.csv";

struct UIFrameTypeRec_t {
  char m_szName[256];
  int32_t m_iType;
};

// Keys of the frames' names: the name hash's slots, as the other tables of the interface.
StringHash_T<4096, UIFrameTypeRec_t, NameSlots_e::NAME_HASH> g_FramesTable;

// The table stores pointers to rows allocated in ReadRows, so the rows are deleted here before the
// entries that lead to them are cleared.
void FreeRows() {
  for (auto* entry = g_FramesTable.First(); entry; entry = g_FramesTable.Next(entry)) delete entry->m_pValue;
  g_FramesTable.Clear();
}

bool ReadRows(CsvReader_c& reader) {
  FreeRows();
  char key[256];
  while (reader.NextRow(key, sizeof(key))) {
    char type[256] = "";
    reader.GetString("type", type, sizeof(type));
    auto* row = new UIFrameTypeRec_t;
    // Copies the full 256 bytes, so key and m_szName must keep the same size.
    std::memcpy(row->m_szName, key, sizeof(row->m_szName));
    row->m_iType = StrToFrameType(type);
    // The first row of a name wins; a row that finds no slot goes too.
    if (g_FramesTable.Insert(row, row->m_szName) != HASH_INSERTED) delete row;
  }
  return true;
}

void Load() {
  CsvReader_c reader;
  // Returning here leaves rows from an earlier read in place, since they are freed only once
  // ReadRows starts.
  if (!reader.Open(kFramesFile)) {
    Warning("Unable to open [frames.csv] !");
    return;
  }
  ReadRows(reader);
}

// The reload pass reads the table again without listing anything.
void OnReload(const char* file) {
  if (file && std::strcmp(file, kFramesFile) == 0) Load();
}

void RunPass(int32_t type, bool load) {
  // The next link is read after the frame has loaded or released, so those calls must not unlink
  // the frame. Passing UI_FRAME_NONE would match the frames that have no row.
  for (FrameListNode_t* node = FramesGetListHead(); node; node = node->m_pNext) {
    Frame_c* frame = node->m_pFrame;
    if (!frame || FramesTableFind(frame->GetName()) != type) continue;
    if (load)
      frame->LoadResources();
    else
      frame->ReleaseResources();
  }
}
}  // namespace

// The position in kNames is the returned type and must match UIFrameType_e: "Econom" becomes
// "ECONOM", found at 3. Null is read as empty text, which is fatal too.
int32_t StrToFrameType(const char* text) {
  char upper[256];
  size_t n = 0;
  for (const char* p = text ? text : ""; *p && n + 1 < sizeof(upper); ++p)
    upper[n++] = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
  upper[n] = 0;
  static const char* const kNames[] = {"COMMON", "GAME", "MENU", "ECONOM"};
  for (int32_t i = 0; i < 4; ++i)
    if (std::strcmp(upper, kNames[i]) == 0) return i;
  FatalError("StrToFrameType : Unknown frame type");
}

void FramesTableInit() {
  CallbackAddOnce(g_FileReloadCallbacks, OnReload);
  Load();
}

void FramesTableClear() {
  // Taken off first, so a later file change cannot fill the table again.
  g_FileReloadCallbacks.Unregister(OnReload);
  FreeRows();
}

bool FramesTableLoadMemory(const void* data, uint32_t size) {
  CsvReader_c reader;
  // Data that cannot be opened leaves the present rows untouched.
  if (!reader.OpenMemory(data, size, 2)) return false;
  return ReadRows(reader);
}

int32_t FramesTableFind(const char* frameName) {
  if (!frameName) return UI_FRAME_NONE;
  const UIFrameTypeRec_t* row = g_FramesTable.Get(frameName);
  return row ? row->m_iType : UI_FRAME_NONE;
}

void UIFramesLoadResources(int32_t type) { RunPass(type, true); }
void UIFramesReleaseResources(int32_t type) { RunPass(type, false); }

UIFrame_i::UIFrame_i(const char* layout) : Frame_c(layout, true) {
  m_bEconom = FramesTableFind(GetName()) == UI_FRAME_ECONOM;
}

UIFrame_i::UIFrame_i(UIFrameEmpty_t, const char* layout) {
  String256_c base;
  // The name has to be set before the lookup below, which finds the type by it.
  SetName(PathGetBaseName(layout ? layout : "", base).Get());
  Link();
  m_bEconom = FramesTableFind(GetName()) == UI_FRAME_ECONOM;
}

void UIFrame_i::OnShow() {
  if (m_bEconom) LoadResources();
}

void UIFrame_i::OnHide() {
  if (m_bEconom) ReleaseResources();
}
