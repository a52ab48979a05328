// TextFileWriter.cpp -- text files written through a temporary file and a rename.
#include "core/TextFileWriter.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/win32/Win32File.h"
#include "platform/win32/Win32Handle.h"

TextFileWriter_c::TextFileWriter_c(const char* path) : m_hFile(INVALID_HANDLE_VALUE), m_sPath(path) {
  // A path cut to its buffer would be another file: such a path is refused.
  if (path && std::strlen(path) < static_cast<size_t>(m_sPath.Capacity())) {
    m_sTempPath.Format("%s.tmp", m_sPath.Get());
    // The share mode of 0 keeps others from opening the file while it is written, and
    // CREATE_ALWAYS empties a temporary file left from before.
    m_hFile =
        CreateFileA(m_sTempPath, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  }
  if (m_hFile == INVALID_HANDLE_VALUE) m_bError = true;
}

TextFileWriter_c::~TextFileWriter_c() { Abandon(); }

void TextFileWriter_c::Abandon() {
  // After Commit the handle is already invalid, so the destructor deletes nothing then.
  if (m_hFile == INVALID_HANDLE_VALUE) return;
  CloseHandle(m_hFile);
  m_hFile = INVALID_HANDLE_VALUE;
  DeleteFileA(m_sTempPath);
}

bool TextFileWriter_c::Write(const char* text) {
  if (m_bError || !text) return false;
  std::string out;
  for (const char* c = text; *c; ++c) {
    // Each line feed gets a carriage return before it: "a\nb" is written as four bytes.
    if (*c == '\n') out += '\r';
    out += *c;
  }
  DWORD written = 0;
  // A short write counts as a failure too. The error stays set, so later writes are refused and
  // Commit does not replace the target.
  if (!WriteFile(m_hFile, out.data(), static_cast<DWORD>(out.size()), &written, nullptr) ||
      written != out.size())
    m_bError = true;
  return !m_bError;
}

bool TextFileWriter_c::Printf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  // Measuring the length uses up a va_list, so it works on a copy and args stays usable for the
  // real formatting.
  va_list copy;
  va_copy(copy, args);
  int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
  if (length > 0) std::vsnprintf(text.data(), text.size() + 1, format, args);
  va_end(args);
  return Write(text.c_str());
}

bool TextFileWriter_c::Commit() {
  if (m_hFile == INVALID_HANDLE_VALUE) return false;
  // Flushed before the rename, so that the target name is not given to data still waiting in the
  // system's cache.
  if (!m_bError && !FlushFileBuffers(m_hFile)) m_bError = true;
  // The handle was opened without sharing, so the file must be closed before it can be renamed.
  CloseHandle(m_hFile);
  m_hFile = INVALID_HANDLE_VALUE;
  // The target is replaced only here; after an earlier error it keeps its old content and the
  // temporary file is deleted.
  if (!m_bError && !MoveFileExA(m_sTempPath, m_sPath, MOVEFILE_REPLACE_EXISTING)) m_bError = true;
  if (m_bError) DeleteFileA(m_sTempPath);
  return !m_bError;
}
