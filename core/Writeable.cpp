// Writeable.cpp -- the writing stream: a temporary file renamed over the named one when all went well.
#include <cstring>

#include "core/Crc32.h"
#include "core/Path.h"
#include "core/Serialize.h"
#include "platform/win32/Win32File.h"

namespace {

// Creates every folder of the path that is missing (the last component is the file).
void MakeFolders(const char* fileName) {
  String256_c folder;
  PathGetFolder(fileName, folder);
  char* text = folder.GetBuffer();
  // Cuts the text at each separator, creates that folder and puts the separator back. "C:\save\a\"
  // skips the one after the colon, then creates "C:\save" and "C:\save\a".
  for (int i = 1; text[i]; ++i) {
    if (text[i] != '\\' && text[i] != '/') continue;
    if (text[i - 1] == ':') continue;
    char separator = text[i];
    text[i] = 0;
    // The result is not looked at, since an existing folder fails too; a folder that is really
    // missing shows when CreateFileA fails.
    CreateDirectoryA(text, nullptr);
    text[i] = separator;
  }
}

}  // namespace

Writeable_c::Writeable_c(const char* fileName, uint32_t version)
    : Serializeable_c(false, version), m_hFile(INVALID_HANDLE_VALUE), m_szFileName(fileName) {
  // Returning here leaves m_hFile invalid, which Open turns into an error.
  if (!fileName || std::strlen(fileName) >= static_cast<size_t>(m_szFileName.Capacity())) return;
  MakeFolders(m_szFileName);
  m_szTempName.Format("%s.writing", m_szFileName.Get());
  m_hFile = CreateFileA(m_szTempName, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                        FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
}

// A stream destroyed without an explicit Close still renames its file into place if no error is
// set.
Writeable_c::~Writeable_c() { Close(); }

bool Writeable_c::Open() {
  if (m_hFile == INVALID_HANDLE_VALUE) {
    SetError();
    return false;
  }
  return Serializeable_c::Open();
}

bool Writeable_c::Close() {
  // A repeated Close, such as the destructor's, ends here and reports the earlier outcome through
  // the error flag.
  if (m_hFile == INVALID_HANDLE_VALUE) return !HasError();
  // A chunk left open would keep its placeholder length: the file is not complete.
  if (m_iChunkLengthPos >= 0) SetError();
  bool flushed = FlushFileBuffers(m_hFile) != FALSE;
  CloseHandle(m_hFile);
  m_hFile = INVALID_HANDLE_VALUE;
  // The handle is closed first so that the file can be renamed, and the rename is tried just when
  // the flush worked and no error is set.
  if (!flushed || HasError() || !MoveFileExA(m_szTempName, m_szFileName, MOVEFILE_REPLACE_EXISTING)) {
    DeleteFileA(m_szTempName);
    SetError();
    return false;
  }
  return true;
}

bool Writeable_c::Transfer(void* buffer, uint32_t n) {
  if (HasError()) return false;
  bool done;
  if (buffer) {
    DWORD written = 0;
    done = WriteFile(m_hFile, buffer, n, &written, nullptr) && written == n;
  } else {
    // A null buffer skips n bytes forward; moving the pointer does not lengthen the file until
    // something is written after the gap.
    LARGE_INTEGER gap;
    gap.QuadPart = n;
    done = SetFilePointerEx(m_hFile, gap, nullptr, FILE_CURRENT) != FALSE;
  }
  if (!done) SetError();
  return done;
}

bool Writeable_c::BeginChunk(const char* label) {
  // Chunks do not nest: beginning one while another is open marks the whole stream as failed.
  if (m_iChunkLengthPos >= 0 || HasError()) {
    SetError();
    return false;
  }
  m_uChunkLabelCrc = Crc32(label, std::strlen(label));
  TransferLabelCrc32(label);
  LARGE_INTEGER zero, position;
  zero.QuadPart = 0;
  // A move by zero reads the current position, which is where the length field will stand.
  if (!SetFilePointerEx(m_hFile, zero, &position, FILE_CURRENT)) {
    SetError();
    return false;
  }
  m_iChunkLengthPos = position.QuadPart;
  uint32_t placeholder = 0xFFFFFFFFu;
  return Transfer(&placeholder, 4);
}

void Writeable_c::EndChunk() {
  if (m_iChunkLengthPos < 0) {
    SetError();
    return;
  }
  int64_t lengthPos = m_iChunkLengthPos;
  // Marks the chunk closed before the checks, so no return below leaves it open.
  m_iChunkLengthPos = -1;
  if (HasError()) return;
  LARGE_INTEGER zero, here, target;
  zero.QuadPart = 0;
  target.QuadPart = lengthPos;
  if (!SetFilePointerEx(m_hFile, zero, &here, FILE_CURRENT) || here.QuadPart - lengthPos > 0xFFFFFFFFll) {
    SetError();
    return;
  }
  // The length counts its own four bytes: a field at 100 followed by 20 bytes of data ends at 124
  // and stores 24.
  uint32_t length = static_cast<uint32_t>(here.QuadPart - lengthPos);
  DWORD written = 0;
  // Overwrites the placeholder, then returns to the end so that later writes do not land inside
  // the chunk.
  if (!SetFilePointerEx(m_hFile, target, nullptr, FILE_BEGIN) ||
      !WriteFile(m_hFile, &length, 4, &written, nullptr) || written != 4 ||
      !SetFilePointerEx(m_hFile, here, nullptr, FILE_BEGIN))
    SetError();
}

uint32_t Writeable_c::GetSize() {
  if (m_hFile == INVALID_HANDLE_VALUE) return 0;
  DWORD size = GetFileSize(m_hFile, nullptr);
  return size == INVALID_FILE_SIZE ? 0 : size;
}
