// CsvReader.cpp -- tables opened from the file table, their rows, columns and typed cells.
#include "core/CsvReader.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/FileSystem.h"
#include "core/FloatToInt.h"
#include "core/Memory.h"
#include "core/Language.h"
#include "core/StrNoCase.h"
#include "core/String.h"

namespace {
// Reads a table of separated cells from a file or from memory and serves them by column name. Open
// and OpenMemory set the format, the separators and the data, then Start finds the column names.
// NextRow or FindRow puts a row into m_Row, and the typed getters take the cell whose index
// matches the name's place in m_Columns. Without a current row the getters therefore fail.
const char kCsvSeparators[] = ";,";
const char kSimpleSeparators[] = " \t\r";

// Copies at most capacity - 1 characters and terminates. Cells are short: a plain loop.
void CopyOut(char* out, uint32_t capacity, const char* text) {
  if (!out || capacity == 0) return;
  uint32_t i = 0;
  if (text)
    for (; i + 1 < capacity && text[i]; ++i) out[i] = text[i];
  out[i] = 0;
}

// Copies a cell of known length (capacity - 1 bytes at most) and terminates. Cells are mostly a
// few characters: those go as two words that may overlap, whatever their length.
void CopyCell(char* out, uint32_t capacity, const char* text, uint32_t length) {
  if (!out || capacity == 0) return;
  const uint32_t n = length < capacity - 1 ? length : capacity - 1;
  // The two words cover the cell from both ends. With n = 11 the head writes bytes 0 to 7 and the
  // tail bytes 3 to 10; the shared bytes 3 to 7 get the same values twice.
  if (n >= 8 && n <= 16) {
    uint64_t head, tail;
    std::memcpy(&head, text, 8);
    std::memcpy(&tail, text + n - 8, 8);
    std::memcpy(out, &head, 8);
    std::memcpy(out + n - 8, &tail, 8);
  } else if (n >= 4 && n < 8) {
    uint32_t head, tail;
    std::memcpy(&head, text, 4);
    std::memcpy(&tail, text + n - 4, 4);
    std::memcpy(out, &head, 4);
    std::memcpy(out + n - 4, &tail, 4);
  } else if (n > 16) {
    std::memcpy(out, text, n);
  } else {
    // A missing cell arrives as null with length 0: nothing is read and out becomes an empty
    // string.
    for (uint32_t i = 0; i < n; ++i) out[i] = text[i];
  }
  out[n] = 0;
}

bool EndsWithCsv(const char* name) {
  size_t length = name ? std::strlen(name) : 0;
  // The length test keeps the pointer from going before the start of a short name.
  return length >= 4 && StrEqualNoCase(name + length - 4, ".csv");
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// A decimal number and nothing else: blanks, a sign, digits with an optional point, an exponent.
bool IsDecimalNumber(const char* text) {
  const char* c = text;
  while (IsSpace(*c)) ++c;
  if (*c == '+' || *c == '-') ++c;
  int digits = 0;
  while (IsDigit(*c)) ++c, ++digits;
  if (*c == '.') {
    ++c;
    while (IsDigit(*c)) ++c, ++digits;
  }
  // At least one digit is needed on either side of the point: "5." and ".5" pass, "." does not.
  if (digits == 0) return false;
  if (*c == 'e' || *c == 'E') {
    ++c;
    if (*c == '+' || *c == '-') ++c;
    if (!IsDigit(*c)) return false;
    while (IsDigit(*c)) ++c;
  }
  // Anything left over refuses the cell, so "0x10" fails at the "x" and "5 " at the blank.
  return *c == 0;
}
}  // namespace

CsvReader_c::CsvReader_c(bool ownsData) : m_Separators(kSimpleSeparators), m_bOwnsData(ownsData ? 1 : 0) {
  CopyOut(m_acSeparators, sizeof(m_acSeparators), kSimpleSeparators);
}

CsvReader_c::~CsvReader_c() { Close(); }

// m_pData is only a view of the own copy or of the open file's data, so it is cleared along with
// its owner and never freed itself.
void CsvReader_c::ReleaseData() {
  MemFree(m_pOwnCopy);
  m_pOwnCopy = nullptr;
  if (m_pFile) FileClose(m_pFile);
  m_pFile = nullptr;
  m_pData = nullptr;
  m_uSize = 0;
}

void CsvReader_c::Close() {
  ReleaseData();
  // Cached indices belong to the columns of the old table; kept, they would point into the wrong
  // columns of the next one.
  for (ColumnCache_t& cached : m_aColumnCache) cached.m_pName = nullptr;
  m_uNextCacheSlot = 0;
  m_Row.Free();
  m_Columns.Free();
  m_uPosition = 0;
  m_uRowsRead = 0;
}

CsvScanner_c CsvReader_c::Scanner(uint32_t position) const {
  return CsvScanner_c(m_pData, m_uSize, position, m_uFormat == kCsvFormatCsv, m_Separators);
}

bool CsvReader_c::Open(const char* name, uint32_t format, const char* defaultHead, const char* separators) {
  Close();
  // Format 0 leaves the choice to the file name: an ending of ".csv" in upper or lower case
  // selects the CSV format, anything else the simple one.
  m_uFormat = format ? format : (EndsWithCsv(name) ? kCsvFormatCsv : kCsvFormatSimple);
  File_c* file = FileOpen(name);
  if (!file) return false;
  CopyOut(m_acSeparators, sizeof(m_acSeparators),
          separators ? separators : (m_uFormat == kCsvFormatCsv ? kCsvSeparators : kSimpleSeparators));
  m_Separators = CsvSeparators_c(m_acSeparators);
  m_uSize = file->m_pData ? file->m_uSize : 0;
  if (m_bOwnsData) {
    // An empty table still asks for one byte, since a null m_pData means to the reading methods
    // that no table is open.
    m_pOwnCopy = static_cast<uint8_t*>(MemAlloc(m_uSize ? m_uSize : 1));
    if (m_uSize) std::memcpy(m_pOwnCopy, file->m_pData, m_uSize);
    m_pData = m_pOwnCopy;
    FileClose(file);
  } else {
    // The file has to stay open while m_pData points into it; ReleaseData closes it.
    m_pFile = file;
    m_pData = file->m_pData;
  }
  return Start(defaultHead);
}

bool CsvReader_c::OpenMemory(const void* data, uint32_t size, uint32_t format, const char* defaultHead,
                             const char* separators) {
  Close();
  m_uFormat = format ? format : kCsvFormatSimple;
  CopyOut(m_acSeparators, sizeof(m_acSeparators),
          separators ? separators : (m_uFormat == kCsvFormatCsv ? kCsvSeparators : kSimpleSeparators));
  m_Separators = CsvSeparators_c(m_acSeparators);
  // Memory is copied whatever m_bOwnsData says, so the caller may free its block after the call.
  m_pOwnCopy = static_cast<uint8_t*>(MemAlloc(size ? size : 1));
  if (size && data) std::memcpy(m_pOwnCopy, data, size);
  m_pData = m_pOwnCopy;
  m_uSize = data ? size : 0;
  return Start(defaultHead);
}

bool CsvReader_c::Start(const char* defaultHead) {
  // Uses its own scanner and row and leaves m_uPosition at 0. NextRow thus starts at the top of
  // the data, and records above the head row are read too.
  CsvScanner_c scanner = Scanner(0);
  CsvRow_c row;
  while (!scanner.AtEnd()) {
    scanner.ReadRow(row);
    if (row.Count() == 0 || !row.Get(0)) continue;
    if (std::strcmp(row.Get(0), "@head") == 0) {
      m_Columns.TakeFrom(row);
      return true;
    }
  }
  if (defaultHead) {
    // The label fills column 0, where each row has its key. A default head of "Name Size" gives
    // Name index 1 and Size index 2, so the row "a b 3" has Size 3. It is split at blanks even
    // when the table itself is CSV.
    String_T<4096> head("@HEAD ");
    head.Append(defaultHead);
    const CsvSeparators_c simpleSeparators(kSimpleSeparators);
    CsvScanner_c simple(reinterpret_cast<const uint8_t*>(head.Get()), static_cast<uint32_t>(head.Length()), 0,
                        false, simpleSeparators);
    simple.ReadRow(m_Columns);
    return true;
  }
  // Without column names no cell could be found, so the table is closed again.
  Close();
  return false;
}

bool CsvReader_c::Rewind() {
  // The columns and their cache are kept, as they hold for the same table.
  m_Row.Clear();
  m_uPosition = 0;
  m_uRowsRead = 0;
  return m_pData != nullptr;
}

bool CsvReader_c::IsRecord(const CsvRow_c& row) const {
  uint32_t length = 0;
  const char* key = row.Count() > 0 ? row.Get(0, &length) : nullptr;
  // "@head" and its terminator: what strcmp would compare, with the length known.
  return key && !(length >= 5 && std::memcmp(key, "@head", 6) == 0);
}

bool CsvReader_c::NextRow(char* key, uint32_t capacity) {
  // The key is emptied first, so it never keeps an old value when no row is left.
  CopyOut(key, capacity, "");
  m_Row.Clear();
  if (!m_pData) return false;
  CsvScanner_c scanner = Scanner(m_uPosition);
  while (!scanner.AtEnd()) {
    scanner.ReadRow(m_Row);
    // Saved before the row is judged, so the next call goes on after it whether it was a record or
    // not.
    m_uPosition = scanner.GetPosition();
    // Counts the rows passed over as well, such as the head row.
    ++m_uRowsRead;
    if (IsRecord(m_Row)) {
      uint32_t length = 0;
      const char* text = m_Row.Get(0, &length);
      CopyCell(key, capacity, text, length);
      return true;
    }
  }
  m_Row.Clear();
  return false;
}

bool CsvReader_c::FindRow(const char* key) {
  m_Row.Clear();
  if (!m_pData || !key) return false;
  // Searches from the top without moving m_uPosition: a walk with NextRow continues where it was,
  // but its current row is replaced. The first of several equal keys is found, and case is
  // ignored.
  CsvScanner_c scanner = Scanner(0);
  while (!scanner.AtEnd()) {
    scanner.ReadRow(m_Row);
    if (IsRecord(m_Row) && StrEqualNoCase(m_Row.Get(0), key)) return true;
  }
  m_Row.Clear();
  return false;
}

bool CsvReader_c::GetFirstField(char* out, uint32_t capacity) {
  if (!m_pData || m_Row.Count() == 0) return false;
  CopyOut(out, capacity, m_Row.Get(0));
  return true;
}

int CsvReader_c::FindColumn(const char* name) {
  if (!name || !m_pData || m_Row.Count() == 0) return -1;
  const char first = AsciiToLower(name[0]);
  for (int i = 0; i < m_Columns.Count(); ++i) {
    const char* column = m_Columns.Get(i);
    // Comparing the first letters spares most full comparisons. Of two columns with the same name
    // the first one is used.
    if (column && AsciiToLower(column[0]) == first && StrEqualNoCase(column, name)) return i;
  }
  return -1;
}

const char* CsvReader_c::Cell(const char* column) {
  int index = FindColumn(column);
  if (index < 0) return nullptr;
  const char* cell = m_Row.Get(index);
  // An empty cell counts as missing, so the number getters return false and leave the caller's
  // default in place.
  return cell && cell[0] ? cell : nullptr;
}

// Tables are read row after row with the same few column names: each name's column is
// remembered by the caller's pointer, its text and the language at the time, so a hit costs one
// pass over the name and no search of the columns.
inline int CsvReader_c::FindTextColumn(const char* column) {
  const uint32_t languageChanges = GetLanguageChanges();
  // Takes the top four bits of the product, a number from 0 to 15, as the place where the search
  // for this name begins.
  const uint32_t home =
      static_cast<uint32_t>((reinterpret_cast<uintptr_t>(column) * 0x9E3779B97F4A7C15ull) >> 60);
  for (uint32_t k = 0; k < kColumnCacheSize; ++k) {
    const ColumnCache_t& cached = m_aColumnCache[(home + k) % kColumnCacheSize];
    // The pointer alone is not enough, as a reused buffer can hold another name at the same
    // address. The language count makes entries from before a language change miss.
    if (cached.m_pName == column && cached.m_uLanguageChanges == languageChanges &&
        std::strcmp(cached.m_szName, column) == 0)
      return cached.m_iIndex;
  }
  return ResolveTextColumn(column, languageChanges, home);
}

int CsvReader_c::ResolveTextColumn(const char* column, uint32_t languageChanges, uint32_t home) {
  int index = -1;
  const char* language = GetLanguage();
  const size_t columnLength = std::strlen(column);
  const size_t languageLength = std::strlen(language);
  // A column for the current language is preferred: with the language "de", "Text" is looked up as
  // "Text_de" first and as plain "Text" if that is absent. The limit leaves room for the
  // terminator.
  if (languageLength && columnLength + 1 + languageLength < 256) {
    char localised[256];
    std::memcpy(localised, column, columnLength);
    localised[columnLength] = '_';
    std::memcpy(localised + columnLength + 1, language, languageLength + 1);
    index = FindColumn(localised);
  }
  if (index < 0) index = FindColumn(column);
  // The name's home slot, else the first free slot after it; with none free, the next in turn.
  uint32_t slot = m_uNextCacheSlot;
  for (uint32_t k = 0; k < kColumnCacheSize; ++k) {
    if (!m_aColumnCache[(home + k) % kColumnCacheSize].m_pName) {
      slot = (home + k) % kColumnCacheSize;
      break;
    }
  }
  ColumnCache_t& cached = m_aColumnCache[slot];
  // A name too long for the slot is not remembered and is searched for again on each call.
  if (columnLength < sizeof(cached.m_szName)) {
    if (slot == m_uNextCacheSlot) m_uNextCacheSlot = (m_uNextCacheSlot + 1) % kColumnCacheSize;
    cached.m_pName = column;
    std::memcpy(cached.m_szName, column, columnLength + 1);
    cached.m_uLanguageChanges = languageChanges;
    // A result of -1 is stored too, so asking for an absent column in row after row costs no
    // further search.
    cached.m_iIndex = index;
  }
  return index;
}

bool CsvReader_c::GetString(const char* column, char* out, uint32_t capacity) {
  // The row is tested before the lookup because FindColumn gives -1 without one, and that answer
  // would be cached for a column that exists.
  const int index = column && m_pData && m_Row.Count() != 0 ? FindTextColumn(column) : -1;
  uint32_t length = 0;
  const char* cell = index >= 0 ? m_Row.Get(index, &length) : nullptr;
  CopyCell(out, capacity, cell, length);
  // True means that the column exists; an empty cell in it gives an empty string, where the number
  // getters would fail.
  return index >= 0;
}

bool CsvReader_c::GetLong(const char* column, int32_t* out) {
  const char* cell = Cell(column);
  if (!cell || !out) return false;
  const char* c = cell;
  while (IsSpace(*c)) ++c;
  const char* digits = (*c == '+' || *c == '-') ? c + 1 : c;
  if (!IsDigit(*digits)) return false;
  // strtoll sets errno on overflow but does not clear it on success, so an older error has to be
  // removed first.
  errno = 0;
  char* end = nullptr;
  long long value = std::strtoll(cell, &end, 10);
  // The whole cell must be a number in range: "12.5" stops at the point and is refused, and
  // 3000000000 is refused instead of being cut to 32 bits.
  if (errno == ERANGE || *end != 0 || value < INT32_MIN || value > INT32_MAX) return false;
  *out = static_cast<int32_t>(value);
  return true;
}

bool CsvReader_c::GetBool(const char* column, bool* out) {
  int32_t value;
  // Only whole numbers count: "2" gives true, "0" false, and the word "true" makes the call fail.
  if (!out || !GetLong(column, &value)) return false;
  *out = value != 0;
  return true;
}

bool CsvReader_c::GetByte(const char* column, uint8_t* out) {
  int32_t value;
  if (!out || !GetLong(column, &value)) return false;
  // As unsigned, -1 becomes 4294967295, so one comparison refuses negative values and those above
  // 255.
  if (static_cast<uint32_t>(value) > 255u) return false;
  *out = static_cast<uint8_t>(value);
  return true;
}

bool CsvReader_c::GetDouble(const char* column, double* out) {
  const char* cell = Cell(column);
  // The format is checked first because strtod would also accept "inf", "nan" and hexadecimal
  // numbers.
  if (!cell || !out || !IsDecimalNumber(cell)) return false;
  double value = std::strtod(cell, nullptr);
  // A well-formed number can still be too large: "1e999" becomes infinity and is refused.
  if (!std::isfinite(value) || std::fabs(value) > 1.7976931348623157e308) return false;
  *out = value;
  return true;
}

bool CsvReader_c::GetFloat(const char* column, float* out) {
  double value;
  if (!out || !GetDouble(column, &value)) return false;
  // The limit is the largest finite float. 1e39 is a valid double but is refused here, and the
  // caller's value stays unchanged.
  if (std::fabs(value) > 3.4028234663852886e38) return false;
  *out = DoubleToFloat(value);
  return true;
}
