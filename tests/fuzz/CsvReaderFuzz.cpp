// CsvReaderFuzz.cpp -- fuzz target: the table reader on any bytes, in both formats, with and
// without a default head, reading every row, every column and every typed cell.
#include <cstdint>

#include "core/CsvReader.h"
#include "core/KeyListReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint32_t format = (data[0] & 1) ? kCsvFormatCsv : kCsvFormatSimple;
  const char* defaultHead = (data[0] & 2) ? "a b c" : nullptr;
  const char* separators = (data[0] & 4) ? "|" : nullptr;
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
