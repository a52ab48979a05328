// CsvReader.h -- reader of the game's tables: ".csv" files (";" or "," separated) and
// whitespace-separated lists, read straight out of the file's loaded bytes.
//
// An "@head" row names the columns; every other row is a record whose first field, lower-cased,
// is its key. Typed getters read the current record's cells by column name (without regard to
// case); a text column may have one variant per language (the column name, "_" and the language
// code), which GetString prefers. Without the owns-data flag the file stays open, and loaded,
// until Close or the next Open. Conversions fail quietly, leaving the caller's default.
#pragma once
#include <cstdint>

#include "core/CsvScanner.h"
#include "core/PointerArray.h"

class File_c;

class CsvReader_c {
 public:
  explicit CsvReader_c(bool ownsData = false);
  ~CsvReader_c();
  CsvReader_c(const CsvReader_c&) = delete;
  CsvReader_c& operator=(const CsvReader_c&) = delete;

  // Opens a table of the file table. Format 0 means 2 (CSV) for a name ending in ".csv" and 1
  // (simple) otherwise. Without an "@head" row the default head (when given) names the columns;
  // without either the reader stays empty and the result is false.
  bool Open(const char* name, uint32_t format = 0, const char* defaultHead = nullptr,
            const char* separators = nullptr);
  // The same over bytes in memory, of which the reader keeps its own copy.
  bool OpenMemory(const void* data, uint32_t size, uint32_t format, const char* defaultHead = nullptr,
                  const char* separators = nullptr);
  void Close();
  // Back to the first row; false without data.
  bool Rewind();
  // The next record after the position; its key is copied out (capacity - 1 characters).
  bool NextRow(char* key, uint32_t capacity);
  // The first record from the start whose key equals the argument; the position of NextRow stays.
  bool FindRow(const char* key);
  bool GetFirstField(char* out, uint32_t capacity);
  // The first column of the name, or -1 (also without data or without a current row).
  int FindColumn(const char* name);

  // The cell as text; the language variant of the column first. A row too short for the column,
  // or an empty cell, gives an empty text and true; an unknown column gives false.
  bool GetString(const char* column, char* out, uint32_t capacity);
  // The whole cell as a base-10 32-bit integer, without overflow.
  bool GetLong(const char* column, int32_t* out);
  bool GetInt(const char* column, int32_t* out) { return GetLong(column, out); }
  // Any non-zero value is true.
  bool GetBool(const char* column, bool* out);
  // 0 to 255; other values (negative ones too) fail.
  bool GetByte(const char* column, uint8_t* out);
  // The whole cell as a decimal number within the double range.
  bool GetDouble(const char* column, double* out);
  // The same within the float range.
  bool GetFloat(const char* column, float* out);

  uint32_t GetRowsRead() const { return m_uRowsRead; }
  int GetColumnCount() const { return m_Columns.Count(); }
  const char* GetColumnName(int index) const { return m_Columns.Get(index); }

 private:
  bool Start(const char* defaultHead);
  void ReleaseData();
  // The cell of the current row under the column, null when there is none or it is empty.
  const char* Cell(const char* column);
  bool IsRecord(const CsvRow_c& row) const;
  CsvScanner_c Scanner(uint32_t position) const;
  // The column GetString reads for the name: its language variant first, then the name itself.
  int FindTextColumn(const char* column);
  // The same without the remembered columns, remembering the answer.
  int ResolveTextColumn(const char* column, uint32_t languageChanges, uint32_t home);

  // Where recent names of GetString went, by the caller's text and the language at the time.
  struct ColumnCache_t {
    const char* m_pName = nullptr;
    char m_szName[64];
    uint32_t m_uLanguageChanges;
    int32_t m_iIndex;
  };
  static constexpr size_t kColumnCacheSize = 16;

  CsvRow_c m_Columns;
  CsvRow_c m_Row;
  char m_acSeparators[kCsvSeparatorsSize];
  CsvSeparators_c m_Separators;
  File_c* m_pFile = nullptr;
  uint32_t m_uFormat = kCsvFormatSimple;
  uint32_t m_uPosition = 0;
  uint32_t m_uRowsRead = 0;
  const uint8_t* m_pData = nullptr;
  uint32_t m_uSize = 0;
  uint8_t m_bOwnsData;
  uint8_t* m_pOwnCopy = nullptr;
  ColumnCache_t m_aColumnCache[kColumnCacheSize];
  uint32_t m_uNextCacheSlot = 0;
};
