// CsvScanner.cpp -- the two row rules of tables and lists.
#include "core/CsvScanner.h"

#include <cstring>

#include "core/Memory.h"

namespace {
bool IsBlank(uint8_t c) { return c == ' ' || c == '\t' || c == '\r'; }

void LowerAscii(char* text, uint32_t length) {
  for (uint32_t i = 0; i < length; ++i)
    if (text[i] >= 'A' && text[i] <= 'Z') text[i] = static_cast<char>(text[i] - 'A' + 'a');
}
}  // namespace

void CsvRow_c::Free() {
  MemFree(m_pText);
  MemFree(m_piOffsets);
  m_pText = nullptr;
  m_piOffsets = nullptr;
  m_uUsed = m_uCapacity = m_uFieldStart = 0;
  m_iCount = m_iOffsetCapacity = 0;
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

void CsvRow_c::PushOffset(int32_t offset) {
  if (m_iCount == m_iOffsetCapacity) {
    int32_t capacity = m_iOffsetCapacity ? m_iOffsetCapacity * 2 : 32;
    auto* offsets = static_cast<int32_t*>(MemAlloc(sizeof(int32_t) * static_cast<size_t>(capacity)));
    if (m_iCount) std::memcpy(offsets, m_piOffsets, sizeof(int32_t) * static_cast<size_t>(m_iCount));
    MemFree(m_piOffsets);
    m_piOffsets = offsets;
    m_iOffsetCapacity = capacity;
  }
  m_piOffsets[m_iCount++] = offset;
}

void CsvRow_c::Add(const char* text, uint32_t length) {
  if (!text) {
    AddEmpty();
    return;
  }
  BeginField();
  AppendToField(text, length);
  EndField(true);
}

void CsvRow_c::BeginField() { m_uFieldStart = m_uUsed; }

uint32_t CsvRow_c::TrimField() {
  while (m_uUsed > m_uFieldStart && IsBlank(static_cast<uint8_t>(m_pText[m_uUsed - 1]))) --m_uUsed;
  return m_uUsed - m_uFieldStart;
}

void CsvRow_c::EndField(bool keepEmptyText) {
  uint32_t length = m_uUsed - m_uFieldStart;
  if (length == 0 && !keepEmptyText) {
    AddEmpty();
    return;
  }
  Reserve(m_uUsed + 1);
  m_pText[m_uUsed++] = 0;
  if (m_iCount == 0) LowerAscii(m_pText + m_uFieldStart, length);
  PushOffset(static_cast<int32_t>(m_uFieldStart));
}

void CsvRow_c::TakeFrom(CsvRow_c& other) {
  Free();
  m_pText = other.m_pText;
  m_uUsed = other.m_uUsed;
  m_uCapacity = other.m_uCapacity;
  m_piOffsets = other.m_piOffsets;
  m_iCount = other.m_iCount;
  m_iOffsetCapacity = other.m_iOffsetCapacity;
  other.m_pText = nullptr;
  other.m_piOffsets = nullptr;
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
  std::memmove(m_piOffsets, m_piOffsets + 1, sizeof(int32_t) * static_cast<size_t>(m_iCount - 1));
  --m_iCount;
}

CsvSeparators_c::CsvSeparators_c(const char* separators) {
  std::memset(m_abSeparator, 0, sizeof(m_abSeparator));
  for (size_t i = 0; separators && i < kCsvSeparatorsSize && separators[i]; ++i)
    m_abSeparator[static_cast<uint8_t>(separators[i])] = true;
  for (int c = 0; c < 256; ++c) {
    m_abSimpleStop[c] = m_abSeparator[c] || c == '\n';
    m_abCsvStop[c] = m_abSimpleStop[c] || c == '"';
  }
}

void CsvScanner_c::SkipLine() {
  const void* end =
      m_uPosition < m_uSize ? std::memchr(m_pData + m_uPosition, '\n', m_uSize - m_uPosition) : nullptr;
  m_uPosition = end ? static_cast<uint32_t>(static_cast<const uint8_t*>(end) - m_pData) + 1 : m_uSize;
}

void CsvScanner_c::ReadRow(CsvRow_c& row) {
  row.Clear();
  if (m_bCsv)
    ReadRowCsv(row);
  else
    ReadRowSimple(row);
}

void CsvScanner_c::ReadRowCsv(CsvRow_c& row) {
  for (;;) {
    while (m_uPosition < m_uSize && IsBlank(m_pData[m_uPosition])) ++m_uPosition;
    // The end, a line end, or blanks up to it: a separator before them adds no cell.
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
    if (IsSeparator(c)) {
      row.AddEmpty();
      ++m_uPosition;
      continue;
    }
    row.BeginField();
    if (c == '"') {
      ++m_uPosition;
      uint32_t kept = 0;
      while (m_uPosition < m_uSize) {
        uint32_t start = m_uPosition;
        while (m_uPosition < m_uSize && m_pData[m_uPosition] != '"') ++m_uPosition;
        uint32_t run = m_uPosition - start;
        if (kept + run > kCsvQuotedMax) run = kCsvQuotedMax - kept;
        row.AppendToField(reinterpret_cast<const char*>(m_pData + start), run);
        kept += run;
        if (m_uPosition >= m_uSize) break;
        // A doubled quote stands for one; a single one closes the text.
        if (m_uPosition + 1 < m_uSize && m_pData[m_uPosition + 1] == '"') {
          if (kept < kCsvQuotedMax) {
            row.AppendToField('"');
            ++kept;
          }
          m_uPosition += 2;
          continue;
        }
        ++m_uPosition;
        break;
      }
      row.TrimField();
      row.EndField(true);
      while (m_uPosition < m_uSize && IsBlank(m_pData[m_uPosition])) ++m_uPosition;
      if (m_uPosition < m_uSize && IsSeparator(m_pData[m_uPosition])) ++m_uPosition;
      continue;
    }
    uint32_t start = m_uPosition;
    while (m_uPosition < m_uSize && !m_Separators.EndsCsvField(m_pData[m_uPosition])) ++m_uPosition;
    row.AppendToField(reinterpret_cast<const char*>(m_pData + start), m_uPosition - start);
    if (m_uPosition < m_uSize && IsSeparator(m_pData[m_uPosition])) ++m_uPosition;
    row.TrimField();
    row.EndField(false);
  }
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
