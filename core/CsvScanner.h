// CsvScanner.h -- cuts the bytes of a table into rows of fields, by the CSV rules or the simple
// rules of whitespace lists.
//
// CSV rules: fields are separated by the separator characters; blanks, tabs and carriage returns
// around a field are cut; "/" or "#" where a field starts begins a comment to the end of the line;
// a field in double quotes may hold separators and line feeds, with "" standing for one quote; a
// separator where a field should start is an empty cell; a separator at the end of a line adds no
// cell. Simple rules: tokens are separated by runs of separators; "/" or "#" starts a comment; a
// token in double quotes runs to the next quote, carriage return or line feed, without escapes.
// Every field text is its own block from MemAlloc (length + 1 bytes), owned by the row; an empty
// cell is a null entry. The first field of a row is lower-cased (A to Z) as it is stored. The
// scanner never reads outside its bytes: reading past the end gives a line feed.
#pragma once
#include <cstdint>

#include "core/PointerArray.h"

constexpr uint32_t kCsvFormatSimple = 1;
constexpr uint32_t kCsvFormatCsv = 2;
constexpr uint32_t kCsvSeparatorsSize = 256;
// A quoted CSV field keeps at most this many characters.
constexpr uint32_t kCsvQuotedMax = 32768;

// A row of fields: texts owned by the row, null for empty cells.
class CsvRow_c {
 public:
  CsvRow_c() = default;
  ~CsvRow_c() { Clear(); }
  CsvRow_c(const CsvRow_c&) = delete;
  CsvRow_c& operator=(const CsvRow_c&) = delete;

  // Frees every text; the row is empty.
  void Clear();
  // Appends a copy of the bytes (null for an empty cell).
  void Add(const char* text, uint32_t length);
  void AddEmpty() { m_Fields.Push(nullptr); }
  // Frees the row's texts and takes over the other row's, leaving it empty.
  void TakeFrom(CsvRow_c& other);
  // Removes the field at the index and returns its text, which the caller then owns.
  char* Detach(int index);

  int Count() const { return m_Fields.Count(); }
  const char* Get(int index) const {
    return index >= 0 && index < m_Fields.Count() ? m_Fields[index] : nullptr;
  }

 private:
  GrowArray_T<char*, 32> m_Fields;
};

class CsvScanner_c {
 public:
  // separators: a terminated set of at most 255 characters.
  CsvScanner_c(const uint8_t* data, uint32_t size, uint32_t position, bool csv, const char* separators);

  // Reads one row from the position into the row (which is cleared first).
  void ReadRow(CsvRow_c& row);
  bool AtEnd() const { return m_uPosition >= m_uSize; }
  uint32_t GetPosition() const { return m_uPosition; }

 private:
  uint8_t Peek() const { return m_uPosition < m_uSize ? m_pData[m_uPosition] : '\n'; }
  uint8_t PeekAt(uint32_t offset) const {
    return m_uPosition + offset < m_uSize ? m_pData[m_uPosition + offset] : '\n';
  }
  void Skip() {
    if (m_uPosition < m_uSize) ++m_uPosition;
  }
  bool IsSeparator(uint8_t c) const;
  void SkipLine();
  void ReadRowCsv(CsvRow_c& row);
  void ReadRowSimple(CsvRow_c& row);

  const uint8_t* m_pData;
  uint32_t m_uSize;
  uint32_t m_uPosition;
  bool m_bCsv;
  const char* m_pSeparators;
};
