// CsvScanner.cpp -- the two row rules of tables and lists.
#include "core/CsvScanner.h"

#include <cstring>
#include <string>

#include "core/Memory.h"

namespace {
bool IsBlank(uint8_t c) { return c == ' ' || c == '\t' || c == '\r'; }
}  // namespace

void CsvRow_c::Clear() {
  for (int i = 0; i < m_Fields.Count(); ++i) MemFree(m_Fields[i]);
  m_Fields.Free();
}

void CsvRow_c::Add(const char* text, uint32_t length) {
  if (!text) {
    AddEmpty();
    return;
  }
  char* copy = static_cast<char*>(MemAlloc(length + 1));
  std::memcpy(copy, text, length);
  copy[length] = 0;
  if (m_Fields.Count() == 0) {
    for (char* c = copy; *c; ++c)
      if (*c >= 'A' && *c <= 'Z') *c = static_cast<char>(*c - 'A' + 'a');
  }
  m_Fields.Push(copy);
}

void CsvRow_c::TakeFrom(CsvRow_c& other) {
  Clear();
  for (int i = 0; i < other.m_Fields.Count(); ++i) m_Fields.Push(other.m_Fields[i]);
  other.m_Fields.Free();
}

char* CsvRow_c::Detach(int index) {
  if (index < 0 || index >= m_Fields.Count()) return nullptr;
  char* text = m_Fields[index];
  m_Fields.RemoveAt(index);
  return text;
}

CsvScanner_c::CsvScanner_c(const uint8_t* data, uint32_t size, uint32_t position, bool csv,
                           const char* separators)
    : m_pData(data),
      m_uSize(data ? size : 0),
      m_uPosition(position),
      m_bCsv(csv),
      m_pSeparators(separators) {}

bool CsvScanner_c::IsSeparator(uint8_t c) const {
  return c != 0 && std::memchr(m_pSeparators, c, strnlen(m_pSeparators, kCsvSeparatorsSize)) != nullptr;
}

void CsvScanner_c::SkipLine() {
  while (m_uPosition < m_uSize && m_pData[m_uPosition] != '\n') ++m_uPosition;
  Skip();
}

void CsvScanner_c::ReadRow(CsvRow_c& row) {
  row.Clear();
  if (m_bCsv)
    ReadRowCsv(row);
  else
    ReadRowSimple(row);
}

void CsvScanner_c::ReadRowCsv(CsvRow_c& row) {
  std::string text;
  for (;;) {
    if (AtEnd()) return;
    if (Peek() == '\n') {
      Skip();
      return;
    }
    while (!AtEnd() && IsBlank(Peek())) Skip();
    // Nothing but blanks up to the line end: a separator before them adds no cell.
    if (AtEnd()) return;
    if (Peek() == '\n') {
      Skip();
      return;
    }
    uint8_t c = Peek();
    if (c == '/' || c == '#') {
      SkipLine();
      return;
    }
    if (IsSeparator(c)) {
      row.AddEmpty();
      Skip();
      continue;
    }
    text.clear();
    if (c == '"') {
      Skip();
      while (!AtEnd()) {
        uint8_t q = Peek();
        if (q == '"') {
          if (PeekAt(1) == '"' && m_uPosition + 1 < m_uSize) {
            if (text.size() < kCsvQuotedMax) text += '"';
            Skip();
            Skip();
            continue;
          }
          Skip();
          break;
        }
        if (text.size() < kCsvQuotedMax) text += static_cast<char>(q);
        Skip();
      }
      while (!text.empty() && IsBlank(static_cast<uint8_t>(text.back()))) text.pop_back();
      row.Add(text.data(), static_cast<uint32_t>(text.size()));
      while (!AtEnd() && IsBlank(Peek())) Skip();
      if (!AtEnd() && IsSeparator(Peek())) Skip();
      continue;
    }
    while (!AtEnd()) {
      uint8_t f = Peek();
      if (f == '\n' || f == '"') break;
      if (IsSeparator(f)) {
        Skip();
        break;
      }
      text += static_cast<char>(f);
      Skip();
    }
    while (!text.empty() && IsBlank(static_cast<uint8_t>(text.back()))) text.pop_back();
    if (text.empty())
      row.AddEmpty();
    else
      row.Add(text.data(), static_cast<uint32_t>(text.size()));
  }
}

void CsvScanner_c::ReadRowSimple(CsvRow_c& row) {
  std::string text;
  for (;;) {
    while (!AtEnd() && IsSeparator(Peek())) Skip();
    if (AtEnd()) return;
    uint8_t c = Peek();
    if (c == '\n') {
      Skip();
      return;
    }
    if (c == '/' || c == '#') {
      SkipLine();
      return;
    }
    text.clear();
    if (c == '"') {
      Skip();
      while (!AtEnd()) {
        uint8_t q = Peek();
        Skip();
        if (q == '"' || q == '\r' || q == '\n') break;
        text += static_cast<char>(q);
      }
      if (text.empty())
        row.AddEmpty();
      else
        row.Add(text.data(), static_cast<uint32_t>(text.size()));
      continue;
    }
    bool rowEnds = false;
    while (!AtEnd()) {
      uint8_t f = Peek();
      if (f == '\n') {
        Skip();
        rowEnds = true;
        break;
      }
      if (IsSeparator(f)) break;
      text += static_cast<char>(f);
      Skip();
    }
    row.Add(text.data(), static_cast<uint32_t>(text.size()));
    if (rowEnds) return;
  }
}
