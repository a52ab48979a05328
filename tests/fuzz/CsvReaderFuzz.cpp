// CsvReaderFuzz.cpp -- fuzz target: the table reader on any bytes, in both formats, with and
// without a default head, reading every row, every column and every typed cell; CSV tables are
// also read with a separator set too large for the quote-free line path, which must give the
// same keys and cells.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/CsvReader.h"
#include "core/KeyListReader.h"

namespace {
// The same bytes by the byte-at-a-time rules: ";," and three separators that never occur.
void CompareWithByteRules(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  for (char& c : bytes)
    if (c >= 1 && c <= 3) c = 'x';
  CsvReader_c fast, plain;
  const auto length = static_cast<uint32_t>(bytes.size());
  const bool opened = fast.OpenMemory(bytes.data(), length, kCsvFormatCsv);
  if (plain.OpenMemory(bytes.data(), length, kCsvFormatCsv, nullptr, ";,\x01\x02\x03") != opened)
    std::abort();
  if (!opened) return;
  char fastKey[64], plainKey[64], fastCell[64], plainCell[64];
  for (int rows = 0; rows < 4096; ++rows) {
    const bool more = fast.NextRow(fastKey, sizeof(fastKey));
    if (plain.NextRow(plainKey, sizeof(plainKey)) != more) std::abort();
    if (!more) break;
    if (std::strcmp(fastKey, plainKey) != 0) std::abort();
    for (int c = 0; c < fast.GetColumnCount(); ++c) {
      const char* column = fast.GetColumnName(c);
      if (!column) continue;
      if (fast.GetString(column, fastCell, sizeof(fastCell)) !=
              plain.GetString(column, plainCell, sizeof(plainCell)) ||
          std::strcmp(fastCell, plainCell) != 0)
        std::abort();
    }
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint32_t format = (data[0] & 1) ? kCsvFormatCsv : kCsvFormatSimple;
  const char* defaultHead = (data[0] & 2) ? "a b c" : nullptr;
  const char* separators = (data[0] & 4) ? "|" : nullptr;
  if (format == kCsvFormatCsv && !separators) CompareWithByteRules(data + 1, size - 1);
  CsvReader_c reader;
  if (!reader.OpenMemory(data + 1, static_cast<uint32_t>(size - 1), format, defaultHead, separators))
    return 0;
  char key[64];
  char cell[64];
  int rows = 0;
  while (reader.NextRow(key, sizeof(key)) && rows++ < 4096) {
    reader.GetFirstField(cell, sizeof(cell));
    for (int c = 0; c < reader.GetColumnCount(); ++c) {
      const char* column = reader.GetColumnName(c);
      if (!column) continue;
      int32_t i;
      uint8_t b;
      bool flag;
      float f;
      double d;
      reader.GetString(column, cell, sizeof(cell));
      reader.GetInt(column, &i);
      reader.GetByte(column, &b);
      reader.GetBool(column, &flag);
      reader.GetFloat(column, &f);
      reader.GetDouble(column, &d);
    }
    reader.FindRow(key);
  }
  return 0;
}
