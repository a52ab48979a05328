// TextFileWriter.h -- writes a text file safely: into a temporary file beside it, flushed and then
// renamed over the old one, so a crash or a full disk never leaves a half-written file.
//
// The text is written in text mode: every line feed goes out as a carriage return and a line
// feed. Nothing replaces the old file until Commit succeeds; a writer destroyed without Commit
// removes its temporary file.
#pragma once
#include <cstdint>

#include "core/String.h"
#include "platform/win32/Win32Types.h"

class TextFileWriter_c {
 public:
  // Creates the temporary file "<path>.tmp"; IsOpen tells whether that worked. A path longer than
  // 255 characters is refused.
  explicit TextFileWriter_c(const char* path);
  ~TextFileWriter_c();
  TextFileWriter_c(const TextFileWriter_c&) = delete;
  TextFileWriter_c& operator=(const TextFileWriter_c&) = delete;

  bool IsOpen() const { return m_hFile != INVALID_HANDLE_VALUE; }
  bool HasError() const { return m_bError; }

  // Appends text; a failed write makes every later call and Commit fail.
  bool Write(const char* text);
  bool Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));

  // Flushes, closes and renames the temporary file over the path. False when anything failed;
  // the old file is then left as it was.
  bool Commit();

 private:
  void Abandon();

  HANDLE m_hFile;
  bool m_bError = false;
  String256_c m_sPath;
  String_T<256 + 4> m_sTempPath;  // the path and ".tmp", never cut
};
