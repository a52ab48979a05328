// CsvScanner.cpp -- the two row rules of tables and lists.
#include "core/CsvScanner.h"

#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/Memory.h"

namespace {
bool IsBlank(uint8_t c) { return c == ' ' || c == '\t' || c == '\r'; }
}  // namespace

void CsvRow_c::LowerAscii(char* text, uint32_t length) {
  for (uint32_t i = 0; i < length; ++i)
    if (text[i] >= 'A' && text[i] <= 'Z') text[i] = static_cast<char>(text[i] - 'A' + 'a');
}

void CsvRow_c::Free() {
  MemFree(m_pText);
  MemFree(m_pFields);
  m_pText = nullptr;
  m_pFields = nullptr;
  m_uUsed = m_uCapacity = m_uFieldStart = 0;
  m_iCount = m_iFieldCapacity = 0;
}

void CsvRow_c::Reserve(uint32_t bytes) {
  if (bytes <= m_uCapacity) return;
  uint32_t capacity = m_uCapacity ? m_uCapacity : 256;
  while (capacity < bytes) {
    if (capacity > 0x7FFFFFFFu) MemAllocFailed(bytes);
    capacity *= 2;
  }
  char* text = static_cast<char*>(MemAlloc(capacity));
  if (m_uUsed) std::memcpy(text, m_pText, m_uUsed);
  MemFree(m_pText);
  m_pText = text;
  m_uCapacity = capacity;
}

void CsvRow_c::GrowFields() {
  int32_t capacity = m_iFieldCapacity ? m_iFieldCapacity * 2 : 32;
  auto* fields = static_cast<Field_t*>(MemAlloc(sizeof(Field_t) * static_cast<size_t>(capacity)));
  if (m_iCount) std::memcpy(fields, m_pFields, sizeof(Field_t) * static_cast<size_t>(m_iCount));
  MemFree(m_pFields);
  m_pFields = fields;
  m_iFieldCapacity = capacity;
}

uint32_t CsvRow_c::TrimField() {
  while (m_uUsed > m_uFieldStart && IsBlank(static_cast<uint8_t>(m_pText[m_uUsed - 1]))) --m_uUsed;
  return m_uUsed - m_uFieldStart;
}

void CsvRow_c::TakeFrom(CsvRow_c& other) {
  Free();
  m_pText = other.m_pText;
  m_uUsed = other.m_uUsed;
  m_uCapacity = other.m_uCapacity;
  m_pFields = other.m_pFields;
  m_iCount = other.m_iCount;
  m_iFieldCapacity = other.m_iFieldCapacity;
  other.m_pText = nullptr;
  other.m_pFields = nullptr;
  other.Free();
}

char* CsvRow_c::CopyField(int index) const {
  const char* text = Get(index);
  if (!text) return nullptr;
  size_t length = std::strlen(text);
  char* copy = static_cast<char*>(MemAlloc(length + 1));
  std::memcpy(copy, text, length + 1);
  return copy;
}

void CsvRow_c::RemoveFirst() {
  if (m_iCount == 0) return;
  std::memmove(m_pFields, m_pFields + 1, sizeof(Field_t) * static_cast<size_t>(m_iCount - 1));
  --m_iCount;
}

CsvSeparators_c::CsvSeparators_c(const char* separators) {
  std::memset(m_abSeparator, 0, sizeof(m_abSeparator));
  for (size_t i = 0; separators && i < kCsvSeparatorsSize && separators[i]; ++i) {
    const auto c = static_cast<uint8_t>(separators[i]);
    if (m_abSeparator[c]) continue;
    m_abSeparator[c] = true;
    if (m_iListCount >= 0 && m_iListCount < kListMax)
      m_acList[m_iListCount++] = c;
    else
      m_iListCount = -1;
  }
  for (int c = 0; c < 256; ++c) {
    m_abSimpleStop[c] = m_abSeparator[c] || c == '\n';
    m_abCsvStop[c] = m_abSimpleStop[c] || c == '"';
  }
}

uint32_t CsvScanner_c::LineEnd(uint32_t position) const {
  const void* end = position < m_uSize ? std::memchr(m_pData + position, '\n', m_uSize - position) : nullptr;
  return end ? static_cast<uint32_t>(static_cast<const uint8_t*>(end) - m_pData) : m_uSize;
}

void CsvScanner_c::SkipLine() {
  const uint32_t end = LineEnd(m_uPosition);
  m_uPosition = end < m_uSize ? end + 1 : m_uSize;
}

void CsvScanner_c::ReadRow(CsvRow_c& row) {
  row.Clear();
  if (m_bCsv)
    ReadRowCsv(row);
  else
    ReadRowSimple(row);
}

#if defined(__SSE2__)
namespace {
// 16 bytes from the position, as many as the table still has (a NUL for the rest).
__m128i Load16(const uint8_t* data, uint32_t position, uint32_t size) {
  if (size_t{position} + 16 <= size)
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + position));
  alignas(16) uint8_t tail[16] = {};
  std::memcpy(tail, data + position, size - position);
  return _mm_load_si128(reinterpret_cast<const __m128i*>(tail));
}
// Where the separators of a line stand, found 64 bytes at a time by comparing 16 at once: a row
// is cut at its separators without a test, and a mispredicted branch, per byte.
class SeparatorFinder_c {
 public:
  // `readable` bytes from the line's start may be read (at least its length).
  SeparatorFinder_c(const uint8_t* line, uint32_t length, uint32_t readable,
                    const CsvSeparators_c& separators)
      : m_pLine(line), m_uLength(length), m_uReadable(readable), m_iCount(separators.ListCount()) {
    for (int i = 0; i < m_iCount; ++i)
      m_aSeparators[i] = _mm_set1_epi8(static_cast<char>(separators.ListAt(i)));
  }
  // The first separator at or after the position, or the line's length.
  uint32_t Next(uint32_t position) {
    while (position < m_uLength) {
      const uint32_t window = position & ~63u;
      if (window != m_uWindow) Load(window);
      const uint64_t mask = m_uMask & (~0ull << (position - window));
      if (mask) return window + static_cast<uint32_t>(__builtin_ctzll(mask));
      position = window + 64;
    }
    return m_uLength;
  }

 private:
  void Load(uint32_t window) {
    uint64_t mask = 0;
    for (uint32_t chunk = window; chunk < window + 64 && chunk < m_uLength; chunk += 16) {
      // Past the table's end Load16 gives NUL bytes, and a NUL is never a separator.
      const __m128i bytes = Load16(m_pLine, chunk, m_uReadable);
      __m128i hits = _mm_setzero_si128();
      for (int i = 0; i < m_iCount; ++i) hits = _mm_or_si128(hits, _mm_cmpeq_epi8(bytes, m_aSeparators[i]));
      mask |= static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(hits))) << (chunk - window);
    }
    // Bytes past the line's end are no separators.
    const uint32_t inside = m_uLength - window;
    if (inside < 64) mask &= (1ull << inside) - 1;
    m_uWindow = window;
    m_uMask = mask;
  }

  const uint8_t* m_pLine;
  uint32_t m_uLength;
  uint32_t m_uReadable;
  int m_iCount;
  __m128i m_aSeparators[CsvSeparators_c::kListMax];
  uint32_t m_uWindow = ~0u;
  uint64_t m_uMask = 0;
};
}  // namespace

uint32_t CsvScanner_c::QuoteFreeLineEnd(uint32_t position) const {
  const __m128i lineFeed = _mm_set1_epi8('\n');
  const __m128i quote = _mm_set1_epi8('"');
  for (uint64_t chunk = position; chunk < m_uSize; chunk += 16) {
    // Past the end Load16 gives NUL bytes: no hit lies beyond the table.
    const __m128i bytes = Load16(m_pData, static_cast<uint32_t>(chunk), m_uSize);
    const auto feeds = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, lineFeed)));
    const auto hits = feeds | static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, quote)));
    if (!hits) continue;
    const auto first = static_cast<uint32_t>(__builtin_ctz(hits));
    return (feeds >> first) & 1 ? static_cast<uint32_t>(chunk) + first : ~0u;
  }
  return m_uSize;
}

bool CsvScanner_c::ReadLineCsv(CsvRow_c& row) {
  if (m_uPosition >= m_uSize || m_Separators.ListCount() <= 0 || IsSeparator('\n')) return false;
  const uint8_t* const begin = m_pData + m_uPosition;
  const uint32_t end = QuoteFreeLineEnd(m_uPosition);
  if (end == ~0u) return false;
  const uint32_t length = end - m_uPosition;
  // The fields are cut by what the table's bytes say; the copy is only written, so no read
  // waits for the copy's stores.
  char* const line = row.PlaceLine(length);
  std::memcpy(line, begin, length);
  SeparatorFinder_c separators(begin, length, m_uSize - m_uPosition, m_Separators);
  uint32_t i = 0;
  for (;;) {
    while (i < length && IsBlank(begin[i])) ++i;
    // The line end, or blanks up to it: a separator before them adds no cell.
    if (i >= length) break;
    const uint8_t c = begin[i];
    if (c == '/' || c == '#') break;
    if (IsSeparator(c)) {
      row.AddEmpty();
      ++i;
      continue;
    }
    const uint32_t start = i;
    i = separators.Next(i);
    uint32_t last = i;
    while (last > start && IsBlank(begin[last - 1])) --last;
    row.PlaceField(start, last - start);
    if (i < length) ++i;  // the separator
  }
  row.EndPlace(length);
  m_uPosition = end < m_uSize ? end + 1 : m_uSize;
  return true;
}
#else
bool CsvScanner_c::ReadLineCsv(CsvRow_c&) { return false; }
#endif

void CsvScanner_c::ReadRowCsv(CsvRow_c& row) {
  if (ReadLineCsv(row)) return;
  // The cursor lives in locals: the row's stores could alias the members otherwise.
  const uint8_t* const data = m_pData;
  const uint32_t size = m_uSize;
  uint32_t position = m_uPosition;
  for (;;) {
    while (position < size && IsBlank(data[position])) ++position;
    // The end, a line end, or blanks up to it: a separator before them adds no cell.
    if (position >= size) break;
    const uint8_t c = data[position];
    if (c == '\n') {
      ++position;
      break;
    }
    if (c == '/' || c == '#') {
      m_uPosition = position;
      SkipLine();
      return;
    }
    if (IsSeparator(c)) {
      row.AddEmpty();
      ++position;
      continue;
    }
    if (c == '"') {
      row.BeginField();
      ++position;
      uint32_t kept = 0;
      while (position < size) {
        const uint32_t start = position;
        while (position < size && data[position] != '"') ++position;
        uint32_t run = position - start;
        if (kept + run > kCsvQuotedMax) run = kCsvQuotedMax - kept;
        row.AppendToField(reinterpret_cast<const char*>(data + start), run);
        kept += run;
        if (position >= size) break;
        // A doubled quote stands for one; a single one closes the text.
        if (position + 1 < size && data[position + 1] == '"') {
          if (kept < kCsvQuotedMax) {
            row.AppendToField('"');
            ++kept;
          }
          position += 2;
          continue;
        }
        ++position;
        break;
      }
      row.TrimField();
      row.EndField(true);
      while (position < size && IsBlank(data[position])) ++position;
      if (position < size && IsSeparator(data[position])) ++position;
      continue;
    }
    // A plain field starts with a byte that is no blank and no stop, so it is never empty; its
    // trailing blanks are cut.
    const uint32_t start = position;
    while (position < size && !m_Separators.EndsCsvField(data[position])) ++position;
    uint32_t last = position;
    while (last > start && IsBlank(data[last - 1])) --last;
    if (position < size && IsSeparator(data[position])) ++position;
    row.Add(reinterpret_cast<const char*>(data + start), last - start);
  }
  m_uPosition = position;
}

void CsvScanner_c::ReadRowSimple(CsvRow_c& row) {
  for (;;) {
    while (m_uPosition < m_uSize && IsSeparator(m_pData[m_uPosition])) ++m_uPosition;
    if (m_uPosition >= m_uSize) return;
    uint8_t c = m_pData[m_uPosition];
    if (c == '\n') {
      ++m_uPosition;
      return;
    }
    if (c == '/' || c == '#') {
      SkipLine();
      return;
    }
    row.BeginField();
    if (c == '"') {
      uint32_t start = ++m_uPosition;
      while (m_uPosition < m_uSize) {
        uint8_t q = m_pData[m_uPosition];
        if (q == '"' || q == '\r' || q == '\n') break;
        ++m_uPosition;
      }
      row.AppendToField(reinterpret_cast<const char*>(m_pData + start), m_uPosition - start);
      if (m_uPosition < m_uSize) ++m_uPosition;
      row.EndField(false);
      continue;
    }
    uint32_t start = m_uPosition;
    while (m_uPosition < m_uSize && !m_Separators.EndsSimpleToken(m_pData[m_uPosition])) ++m_uPosition;
    row.AppendToField(reinterpret_cast<const char*>(m_pData + start), m_uPosition - start);
    row.EndField(true);
    if (m_uPosition < m_uSize && m_pData[m_uPosition] == '\n') {
      ++m_uPosition;
      return;
    }
  }
}
