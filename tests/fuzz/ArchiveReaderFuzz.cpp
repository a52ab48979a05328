// ArchiveReaderFuzz.cpp -- fuzz target: a ".pk" archive of any bytes, attached and every entry read.
//
// Each entry is loaded through the file table, opened as a stream and read, and each compressed
// entry is also inflated with the streamed read-ahead path; where both inflates succeed they must
// agree. The only fatal error the archive reader may give is the one for a stream that does not
// inflate.
#include <csetjmp>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/FileArchive.h"
#include "core/FileSystem.h"
#include "core/MissingFile.h"
#include "core/Report.h"
#include "platform/win32/Win32File.h"

namespace {

jmp_buf g_Return;
bool g_bArmed = false;

void ReturnFromFatal(const char* text) {
  const char* expected = "FileInArchive_c: Decompress error";
  if (!g_bArmed || std::strncmp(text, expected, std::strlen(expected)) != 0) std::abort();
  // The loaders the jump leaves never close their scopes of who asks for files.
  MissingFileAskersClear();
  std::longjmp(g_Return, 1);
}

std::string ArchivePath() {
  const char* folder = std::getenv("TMPDIR");
  return std::string(folder && *folder ? folder : "/tmp") + "/fuzz-archive-" +
         std::to_string(GetCurrentThreadId()) + ".pk";
}

bool WriteInput(const std::string& path, const uint8_t* data, size_t size) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  bool ok = WriteFile(file, data, static_cast<DWORD>(size), &written, nullptr) && written == size;
  CloseHandle(file);
  return ok;
}

void ReadEntry(FileInArchive_c* entry) {
  if ((entry->m_uFlags & kArchiveCompressed) && entry->m_uSize) {
    std::vector<uint8_t> streamed(entry->m_uSize), whole(entry->m_uSize);
    bool a = ArchiveInflate(entry->m_pArchive->m_hOverlapped, entry->m_uOffset, entry->m_uPackedSize,
                            streamed.data(), entry->m_uSize);
    bool b = ArchiveInflateWhole(entry->m_pArchive->m_hOverlapped, entry->m_uOffset, entry->m_uPackedSize,
                                 whole.data(), entry->m_uSize);
    if (a && b && streamed != whole) std::abort();
  }
  if (File_c* file = FileOpen(entry->GetName())) FileClose(file);
  if (FileStored_c* stream = entry->OpenStream()) {
    uint8_t bytes[64];
    stream->Read(bytes, 1, sizeof(bytes));
    stream->Seek(0, 2);
    stream->Read(bytes, 1, sizeof(bytes));
    stream->Seek(-3, 1);
    stream->Read(bytes, 4, 4);
    stream->Close();
  }
  uint8_t part[16];
  uint32_t size = sizeof(part);
  entry->ReadPart(1, part, size);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = [] {
    SetFatalErrorHook(ReturnFromFatal);
    return ArchivePath();
  }();
  if (!WriteInput(path, data, size)) return 0;
  if (ArchiveAttach(path.c_str(), ArchiveInsert)) {
    static std::vector<FileInArchive_c*> entries;
    entries.clear();
    FileTableForEach([](File_c* file) { entries.push_back(static_cast<FileInArchive_c*>(file)); });
    // Entries are taken from the table first: a fatal error jumps back past this loop only.
    static size_t next;
    static std::vector<FileInArchive_c*>* pending;
    next = 0;
    pending = &entries;
    g_bArmed = true;
    setjmp(g_Return);
    while (next < pending->size()) ReadEntry((*pending)[next++]);
    g_bArmed = false;
  }
  ArchiveDetachAll();
  FileSystemClear();
  return 0;
}
