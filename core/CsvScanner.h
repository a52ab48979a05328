// CsvScanner.h -- cuts the bytes of a table into rows of fields, by the CSV rules or the simple
// rules of whitespace lists.
//
// CSV rules: fields are separated by the separator characters; blanks, tabs and carriage returns
// around a field are cut; "/" or "#" where a field starts begins a comment to the end of the line;
// a field in double quotes may hold separators and line feeds, with "" standing for one quote; a
// separator where a field should start is an empty cell; a separator at the end of a line adds no
// cell. Simple rules: tokens are separated by runs of separators; "/" or "#" starts a comment; a
// token in double quotes runs to the next quote, carriage return or line feed, without escapes.
// Field texts are owned by the row; an empty cell is a null entry. The first field of a row is lower-cased (A
// to Z) as it is stored. The scanner never reads outside its bytes: reading past the end gives a line feed.
#pragma once
#include <cstdint>
#include <cstring>

constexpr uint32_t kCsvFormatSimple = 1;
constexpr uint32_t kCsvFormatCsv = 2;
constexpr uint32_t kCsvSeparatorsSize = 256;
// A quoted CSV field keeps at most this many characters.
constexpr uint32_t kCsvQuotedMax = 32768;

// A row of fields: texts owned by the row, null for empty cells. The texts of a row live one after
// the other in one buffer that the row keeps and reuses, so reading row after row allocates only
// while the longest row so far grows. Each field keeps its length, so its text is copied out
// without a search for its end.
class CsvRow_c {
 public:
  CsvRow_c() = default;
  ~CsvRow_c() { Free(); }
  CsvRow_c(const CsvRow_c&) = delete;
  CsvRow_c& operator=(const CsvRow_c&) = delete;

  // Empties the row, keeping its storage.
  void Clear() {
    m_uUsed = 0;
    m_iCount = 0;
  }
  // Empties the row and gives its storage back.
  void Free();
  // Fields cut out of one copied line in place: PlaceLine gives room for the copy of `length`
  // bytes; PlaceField terminates the field at [start, start + length) of the copy and adds it
  // (in order, without overlap; the byte after each field is overwritten); EndPlace keeps the copy.
  char* PlaceLine(uint32_t length) {
    if (m_uUsed + length + 1 > m_uCapacity) Reserve(m_uUsed + length + 1);
    return m_pText + m_uUsed;
  }
  void PlaceField(uint32_t start, uint32_t length) {
    char* text = m_pText + m_uUsed + start;
    text[length] = 0;
    if (m_iCount == 0) LowerAscii(text, length);
    PushField(static_cast<int32_t>(m_uUsed + start), length);
  }
  void EndPlace(uint32_t length) { m_uUsed += length + 1; }
  void AddEmpty() { PushField(-1, 0); }
  // A field built piece by piece: Begin, then Append, then End.
  void BeginField() { m_uFieldStart = m_uUsed; }
  void AppendToField(const char* text, uint32_t length) {
    if (m_uUsed + length + 1 > m_uCapacity) Reserve(m_uUsed + length + 1);
    char* to = m_pText + m_uUsed;
    // Cells are mostly a few characters: a plain loop beats a call for those.
    if (length <= 16) {
      for (uint32_t i = 0; i < length; ++i) to[i] = text[i];
    } else {
      std::memcpy(to, text, length);
    }
    m_uUsed += length;
  }
  void AppendToField(char c) { AppendToField(&c, 1); }
  // Appends a copy of the bytes as one field (an empty text stays a text).
  void Add(const char* text, uint32_t length) {
    BeginField();
    AppendToField(text, length);
    EndField(true);
  }
  // Cuts trailing blanks, tabs and carriage returns of the field being built; returns its length.
  uint32_t TrimField();
  // Ends the field being built; an empty one becomes an empty cell when keepEmptyText is false.
  // The first field of a row is lower-cased (A to Z).
  void EndField(bool keepEmptyText) {
    const uint32_t length = m_uUsed - m_uFieldStart;
    if (length == 0 && !keepEmptyText) {
      AddEmpty();
      return;
    }
    if (m_uUsed + 1 > m_uCapacity) Reserve(m_uUsed + 1);
    m_pText[m_uUsed++] = 0;
    if (m_iCount == 0) LowerAscii(m_pText + m_uFieldStart, length);
    PushField(static_cast<int32_t>(m_uFieldStart), length);
  }
  // Frees the row's storage and takes over the other row's, leaving it empty.
  void TakeFrom(CsvRow_c& other);
  // A copy of the field's text from MemAlloc, which the caller then owns (null for an empty cell).
  char* CopyField(int index) const;
  // Removes the first field.
  void RemoveFirst();

  int Count() const { return m_iCount; }
  const char* Get(int index) const {
    if (index < 0 || index >= m_iCount || m_pFields[index].m_iOffset < 0) return nullptr;
    return m_pText + m_pFields[index].m_iOffset;
  }
  // The same with the text's length (0 for an empty cell).
  const char* Get(int index, uint32_t* length) const {
    const char* text = Get(index);
    *length = text ? m_pFields[index].m_uLength : 0;
    return text;
  }

 private:
  struct Field_t {
    int32_t m_iOffset;  // -1: an empty cell
    uint32_t m_uLength;
  };
  static void LowerAscii(char* text, uint32_t length);
  void Reserve(uint32_t bytes);
  void PushField(int32_t offset, uint32_t length) {
    if (m_iCount == m_iFieldCapacity) GrowFields();
    m_pFields[m_iCount++] = {offset, length};
  }
  void GrowFields();

  char* m_pText = nullptr;
  uint32_t m_uUsed = 0;
  uint32_t m_uCapacity = 0;
  uint32_t m_uFieldStart = 0;
  Field_t* m_pFields = nullptr;
  int32_t m_iCount = 0;
  int32_t m_iFieldCapacity = 0;
};

// The separator set of a table, as lookup tables for the scanner.
class CsvSeparators_c {
 public:
  // A terminated set of at most 255 characters; a NUL byte is never a separator.
  explicit CsvSeparators_c(const char* separators = "");
  bool IsSeparator(uint8_t c) const { return m_abSeparator[c]; }
  // Where an unquoted CSV field stops: a separator, a line feed or a double quote.
  bool EndsCsvField(uint8_t c) const { return m_abCsvStop[c]; }
  // Where a simple token stops: a separator or a line feed.
  bool EndsSimpleToken(uint8_t c) const { return m_abSimpleStop[c]; }
  // The separators one by one when there are at most kListMax of them, else -1.
  static constexpr int kListMax = 4;
  int ListCount() const { return m_iListCount; }
  uint8_t ListAt(int i) const { return m_acList[i]; }

 private:
  bool m_abSeparator[256];
  bool m_abCsvStop[256];
  bool m_abSimpleStop[256];
  uint8_t m_acList[kListMax] = {};
  int m_iListCount = 0;
};

class CsvScanner_c {
 public:
  CsvScanner_c(const uint8_t* data, uint32_t size, uint32_t position, bool csv,
               const CsvSeparators_c& separators)
      : m_pData(data),
        m_uSize(data ? size : 0),
        m_uPosition(position),
        m_bCsv(csv),
        m_Separators(separators) {}

  // Reads one row from the position into the row (which is cleared first).
  void ReadRow(CsvRow_c& row);
  bool AtEnd() const { return m_uPosition >= m_uSize; }
  uint32_t GetPosition() const { return m_uPosition; }

 private:
  bool IsSeparator(uint8_t c) const { return m_Separators.IsSeparator(c); }
  // Where the line of the position ends: its line feed, or the end of the bytes.
  uint32_t LineEnd(uint32_t position) const;
  // Where the line of the position ends (its line feed, or the end of the bytes), or ~0u when a
  // double quote comes first.
  uint32_t QuoteFreeLineEnd(uint32_t position) const;
  // The common row of a table: one line without quotes, cut into fields in a copy of the line.
  // False (nothing read) for any other row.
  bool ReadLineCsv(CsvRow_c& row);
  void SkipLine();
  void ReadRowCsv(CsvRow_c& row);
  void ReadRowSimple(CsvRow_c& row);

  const uint8_t* m_pData;
  uint32_t m_uSize;
  uint32_t m_uPosition;
  bool m_bCsv;
  const CsvSeparators_c& m_Separators;
};
