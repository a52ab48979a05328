// KeyListReader.h -- collects the values of "keyword value" rows from a list file (the Lua host
// reads its script list this way, with the keyword "lua_file").
#pragma once
#include <cstdint>

#include "core/CsvScanner.h"
#include "core/PointerArray.h"

class File_c;

class KeyListReader_c {
 public:
  KeyListReader_c() = default;
  ~KeyListReader_c();
  KeyListReader_c(const KeyListReader_c&) = delete;
  KeyListReader_c& operator=(const KeyListReader_c&) = delete;

  // Opens the file through the file table and keeps it. Format 0 means 2 (CSV) for a name ending
  // in ".csv" and 1 (a whitespace list) otherwise.
  bool Open(const char* name, uint32_t format = 0);
  // Reads every row; each row of at least two fields whose first equals the keyword (without
  // regard to case) adds its second field, lower-cased, to the values. Whether any was found.
  bool Collect(const char* keyword);
  // Moves the first value out (capacity - 1 characters) and removes it; false when none is left.
  bool TakeFirst(char* out, uint32_t capacity);

 private:
  CsvRow_c m_Unused;
  CsvRow_c m_Values;
  File_c* m_pFile = nullptr;
  uint32_t m_uFormat = kCsvFormatSimple;
};
