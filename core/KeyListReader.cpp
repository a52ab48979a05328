// KeyListReader.cpp -- keyword rows of list files.
#include "core/KeyListReader.h"

#include <cstring>
#include <string>

#include "core/FileSystem.h"
#include "core/Memory.h"
#include "core/StrNoCase.h"

// Collect scans the open file from its start and appends matches to m_Values; TakeFirst drains
// them from the front. The file stays open until the next Open or destruction, while values
// survive both Open and repeated Collect calls, so results add up.
KeyListReader_c::~KeyListReader_c() {
  if (m_pFile) FileClose(m_pFile);
}

bool KeyListReader_c::Open(const char* name, uint32_t format) {
  if (m_pFile) FileClose(m_pFile);
  size_t length = name ? std::strlen(name) : 0;
  // A nonzero format overrides the name's ending; the length test keeps the suffix pointer inside
  // names shorter than four characters.
  m_uFormat =
      format ? format
             : (length >= 4 && StrEqualNoCase(name + length - 4, ".csv") ? kCsvFormatCsv : kCsvFormatSimple);
  m_pFile = FileOpen(name);
  return m_pFile != nullptr;
}

bool KeyListReader_c::Collect(const char* keyword) {
  if (!m_pFile || !m_pFile->m_pData || !keyword) return false;
  const CsvSeparators_c separators(m_uFormat == kCsvFormatCsv ? ";," : " \t\r");
  CsvScanner_c scanner(m_pFile->m_pData, m_pFile->m_uSize, 0, m_uFormat == kCsvFormatCsv, separators);
  CsvRow_c row;
  bool found = false;
  while (!scanner.AtEnd()) {
    scanner.ReadRow(row);
    if (row.Count() < 2 || !StrEqualNoCase(row.Get(0), keyword) || !row.Get(1)) continue;
    std::string lower(row.Get(1));
    for (char& c : lower) c = AsciiToLower(c);
    m_Values.Add(lower.data(), static_cast<uint32_t>(lower.size()));
    found = true;
  }
  return found;
}

bool KeyListReader_c::TakeFirst(char* out, uint32_t capacity) {
  if (m_Values.Count() == 0) return false;
  char* text = m_Values.CopyField(0);
  m_Values.RemoveFirst();
  if (out && capacity) {
    // With capacity 4, "abcdef" comes out as "abc" plus the terminator; the rest is lost, as the
    // entry is already removed.
    size_t length = text ? strnlen(text, capacity - 1) : 0;
    if (length) std::memcpy(out, text, length);
    out[length] = 0;
  }
  MemFree(text);
  return true;
}
