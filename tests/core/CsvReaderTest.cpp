// CsvReaderTest.cpp -- tables and lists: head rows, comments, quoted cells, language columns,
// missing columns, short rows and typed cells.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core/CsvReader.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "core/KeyListReader.h"
#include "core/Language.h"
#include "platform/win32/Win32Registry.h"
#include "tests/TestSupport.h"
#include "tests/core/ConsoleTestSupport.h"

namespace {

class CsvReaderTest : public testing::Test {
 protected:
  void SetUp() override {
    FileSystemClear();
    m_root = test::ScratchDir() + "/csv";
    test::SetInstalledLanguage(nullptr);
  }
  void TearDown() override { FileSystemClear(); }

  void AddFile(const std::string& name, const std::string& bytes) {
    ASSERT_TRUE(test::WriteFile(m_root + "/" + name, bytes));
    FileSystemClear();
    ASSERT_TRUE(FileAddSearchPath(m_root.c_str(), false, false));
  }

  std::string m_root;
};

std::string Cell(CsvReader_c& reader, const char* column) {
  char out[256] = "unchanged";
  if (!reader.GetString(column, out, sizeof(out))) return "<no column>";
  return out;
}
}  // namespace

TEST_F(CsvReaderTest, CsvCellsQuotesCommentsAndEmptyCells) {
  const std::string table =
      "@head,Name,Count,Desc,Extra\n"
      "Sword; 12 ,\"a \"\"big\"\" one\",,# a comment\r\n"
      "\n"
      "  ,ignored row with an empty key\n"
      "/ a comment row\n"
      "# another\n"
      "Shield,3,\"line one\nline two\",x;\r\n"
      "short,1\n"
      "Spaced ,  padded  ,\" quoted  \"  ;next\n";
  CsvReader_c reader;
  ASSERT_TRUE(reader.OpenMemory(table.data(), static_cast<uint32_t>(table.size()), kCsvFormatCsv));
  ASSERT_EQ(reader.GetColumnCount(), 5);
  EXPECT_STREQ(reader.GetColumnName(0), "@head");
  EXPECT_STREQ(reader.GetColumnName(1), "Name");

  struct Row {
    const char* key;
    std::vector<std::string> cells;  // Name, Count, Desc, Extra
  } rows[] = {
      {"sword", {"12", "a \"big\" one", "", ""}},
      {"shield", {"3", "line one\nline two", "x", ""}},
      {"short", {"1", "", "", ""}},
      {"spaced", {"padded", " quoted", "next", ""}},
  };
  char key[64];
  for (const Row& row : rows) {
    ASSERT_TRUE(reader.NextRow(key, sizeof(key)));
    EXPECT_STREQ(key, row.key);
    EXPECT_EQ(Cell(reader, "name"), row.cells[0]) << row.key;
    EXPECT_EQ(Cell(reader, "COUNT"), row.cells[1]) << row.key;
    EXPECT_EQ(Cell(reader, "Desc"), row.cells[2]) << row.key;
    EXPECT_EQ(Cell(reader, "extra"), row.cells[3]) << row.key;
    EXPECT_EQ(Cell(reader, "missing"), "<no column>");
  }
  EXPECT_FALSE(reader.NextRow(key, sizeof(key)));
  EXPECT_STREQ(key, "");

  // The empty cell of the first row fails the typed getters; a missing column too.
  ASSERT_TRUE(reader.FindRow("SWORD"));
  int32_t value = 77;
  EXPECT_FALSE(reader.GetInt("Desc", &value));
  EXPECT_FALSE(reader.GetInt("Extra", &value));
  EXPECT_FALSE(reader.GetInt("missing", &value));
  EXPECT_EQ(value, 77);
  EXPECT_TRUE(reader.GetInt("Name", &value));
  EXPECT_EQ(value, 12);
  // FindRow leaves the position of NextRow where it was.
  EXPECT_FALSE(reader.NextRow(key, sizeof(key)));
  EXPECT_TRUE(reader.Rewind());
  EXPECT_TRUE(reader.NextRow(key, sizeof(key)));
  EXPECT_STREQ(key, "sword");
  EXPECT_FALSE(reader.FindRow("nothing"));
  EXPECT_FALSE(reader.GetFirstField(key, sizeof(key)));
  EXPECT_EQ(reader.FindColumn("Name"), -1);  // no current row
}

TEST_F(CsvReaderTest, TypedCells) {
  const std::string table =
      "@head;v\n"
      "a;12\nb;12abc\nc;-1\nd;255\ne;256\nf;1e39\ng;3.5\nh;2147483647\ni;2147483648\nj;-2147483648\n"
      "k;0x10\nl;inf\nm;nan\nn;1e308\no;1e309\np;0\nq;+7\nr;.5e1\ns;- 1\n";
  CsvReader_c reader;
  ASSERT_TRUE(reader.OpenMemory(table.data(), static_cast<uint32_t>(table.size()), kCsvFormatCsv));
  struct Case {
    const char* key;
    bool isInt;
    int32_t intValue;
    bool isByte;
    bool isFloat;
    float floatValue;
    bool isDouble;
  } cases[] = {
      {"a", true, 12, true, true, 12.0f, true},
      {"b", false, 0, false, false, 0, false},
      {"c", true, -1, false, true, -1.0f, true},
      {"d", true, 255, true, true, 255.0f, true},
      {"e", true, 256, false, true, 256.0f, true},
      {"f", false, 0, false, false, 0, true},
      {"g", false, 0, false, true, 3.5f, true},
      {"h", true, 2147483647, false, true, 2147483647.0f, true},
      {"i", false, 0, false, true, 2147483648.0f, true},
      {"j", true, INT32_MIN, false, true, -2147483648.0f, true},
      {"k", false, 0, false, false, 0, false},
      {"l", false, 0, false, false, 0, false},
      {"m", false, 0, false, false, 0, false},
      {"n", false, 0, false, false, 0, true},
      {"o", false, 0, false, false, 0, false},
      {"p", true, 0, true, true, 0.0f, true},
      {"q", true, 7, true, true, 7.0f, true},
      {"r", false, 0, false, true, 5.0f, true},
      {"s", false, 0, false, false, 0, false},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(reader.FindRow(c.key)) << c.key;
    int32_t i = -99;
    EXPECT_EQ(reader.GetInt("v", &i), c.isInt) << c.key;
    EXPECT_EQ(i, c.isInt ? c.intValue : -99) << c.key;
    uint8_t b = 42;
    EXPECT_EQ(reader.GetByte("v", &b), c.isByte) << c.key;
    float f = -99;
    EXPECT_EQ(reader.GetFloat("v", &f), c.isFloat) << c.key;
    EXPECT_EQ(f, c.isFloat ? c.floatValue : -99.0f) << c.key;
    double d = 0;
    EXPECT_EQ(reader.GetDouble("v", &d), c.isDouble) << c.key;
    bool flag = false;
    EXPECT_EQ(reader.GetBool("v", &flag), c.isInt) << c.key;
    EXPECT_EQ(flag, c.isInt && c.intValue != 0) << c.key;
  }
}

TEST_F(CsvReaderTest, HeadRowsAndDefaultHeads) {
  // A head in capitals with semicolons; rows above the head are records too.
  const std::string table = "first;1;2\n@HEAD;x;y\nsecond;3;4\n@head;z\nthird;5;6\n";
  CsvReader_c reader;
  ASSERT_TRUE(reader.OpenMemory(table.data(), static_cast<uint32_t>(table.size()), kCsvFormatCsv));
  EXPECT_EQ(reader.GetColumnCount(), 3);
  EXPECT_STREQ(reader.GetColumnName(1), "x");
  std::vector<std::string> keys;
  char key[64];
  while (reader.NextRow(key, sizeof(key))) {
    keys.push_back(key);
    char y[8];
    EXPECT_TRUE(reader.GetString("y", y, sizeof(y)));
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"first", "second", "third"}));
  EXPECT_EQ(reader.GetRowsRead(), 5u);

  // No head: false without a default head, the default head's columns with one.
  const std::string headless = "a 1 2\nb 3 4\n";
  EXPECT_FALSE(reader.OpenMemory(headless.data(), static_cast<uint32_t>(headless.size()), kCsvFormatSimple));
  EXPECT_FALSE(reader.NextRow(key, sizeof(key)));
  EXPECT_FALSE(reader.Rewind());
  ASSERT_TRUE(reader.OpenMemory(headless.data(), static_cast<uint32_t>(headless.size()), kCsvFormatSimple,
                                "one\ttwo"));
  EXPECT_STREQ(reader.GetColumnName(0), "@head");
  ASSERT_TRUE(reader.FindRow("b"));
  EXPECT_EQ(Cell(reader, "TWO"), "4");

  // An empty table and one of blank lines.
  EXPECT_FALSE(reader.OpenMemory("", 0, kCsvFormatCsv));
  EXPECT_FALSE(reader.OpenMemory("\n\n ;\n", 5, kCsvFormatCsv));
}

// Rows of one line without quotes are cut in a copy of the line, 16 and 64 bytes at a time; the
// same bytes read with a set of more separators than that path takes (the extra ones never
// occur) go by the byte-at-a-time rules. Both must give every key and cell alike, whatever the
// lines hold: blanks, comments, empty and trailing cells, NUL bytes, quotes, lines longer than
// 64 bytes and a last line that ends inside the final 16 bytes.
TEST_F(CsvReaderTest, QuoteFreeLinesReadAsTheByteRulesReadThem) {
  std::string head = "@head";
  for (int c = 1; c <= 48; ++c) head += ";c" + std::to_string(c);
  std::mt19937 random(20240917);
  const char alphabet[] = {'a', 'B', '9', ' ',  '\t', '\r', ';', ',', ',',
                           ';', '#', '/', '\n', '\0', '"',  'x', 'y'};
  for (int table = 0; table < 300; ++table) {
    std::string bytes = head + "\n";
    const int rows = 1 + static_cast<int>(random() % 6);
    for (int row = 0; row < rows; ++row) {
      const size_t length = random() % 150;
      for (size_t i = 0; i < length; ++i) {
        // Quotes are rare, so most lines take the quote-free path.
        char c = alphabet[random() % sizeof(alphabet)];
        if (c == '"' && random() % 4) c = 'q';
        bytes += c;
      }
      if (row + 1 < rows || random() % 2) bytes += '\n';
    }
    CsvReader_c fast, plain;
    ASSERT_TRUE(fast.OpenMemory(bytes.data(), static_cast<uint32_t>(bytes.size()), kCsvFormatCsv));
    ASSERT_TRUE(plain.OpenMemory(bytes.data(), static_cast<uint32_t>(bytes.size()), kCsvFormatCsv, nullptr,
                                 ";,\x01\x02\x03"));
    char fastKey[64], plainKey[64];
    for (;;) {
      const bool more = fast.NextRow(fastKey, sizeof(fastKey));
      ASSERT_EQ(plain.NextRow(plainKey, sizeof(plainKey)), more) << table;
      if (!more) break;
      ASSERT_STREQ(fastKey, plainKey) << table;
      for (int c = 1; c <= 48; ++c) {
        const std::string column = "c" + std::to_string(c);
        ASSERT_EQ(Cell(fast, column.c_str()), Cell(plain, column.c_str())) << table << " " << column;
      }
    }
    EXPECT_EQ(fast.GetRowsRead(), plain.GetRowsRead()) << table;
  }
}

TEST_F(CsvReaderTest, LanguageColumns) {
  const std::string table = "@head,name,name_rus,name_eng,plain\nsword,Sword,Mech,Blade,p\nshort,S\n";
  CsvReader_c reader;
  ASSERT_TRUE(reader.OpenMemory(table.data(), static_cast<uint32_t>(table.size()), kCsvFormatCsv));
  ASSERT_TRUE(reader.FindRow("sword"));
  // No installed language: the built-in "rus".
  EXPECT_EQ(Cell(reader, "name"), "Mech");
  EXPECT_EQ(Cell(reader, "plain"), "p");
  test::SetInstalledLanguage("eng");
  EXPECT_EQ(Cell(reader, "name"), "Blade");
  test::SetInstalledLanguage("ita");
  EXPECT_EQ(Cell(reader, "name"), "Sword");
  test::SetInstalledLanguage("xyz");  // not one of the five: not counted
  EXPECT_STREQ(GetLanguage(), "rus");
  EXPECT_EQ(Cell(reader, "name"), "Mech");
  ASSERT_TRUE(reader.FindRow("short"));
  EXPECT_EQ(Cell(reader, "name"), "");

  // Column names are remembered by their text, so a buffer used again for another name reads
  // that column.
  ASSERT_TRUE(reader.FindRow("sword"));
  char column[16] = "name";
  EXPECT_EQ(Cell(reader, column), "Mech");
  std::strcpy(column, "plain");
  EXPECT_EQ(Cell(reader, column), "p");
  std::strcpy(column, "nope");
  EXPECT_EQ(Cell(reader, column), "<no column>");
  // More names than the reader remembers still resolve.
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 40; ++i) {
      std::string name = (i % 2 ? "plain" : "NAME") + std::string(static_cast<size_t>(i % 3), ' ');
      std::string expected = i % 3 ? "<no column>" : (i % 2 ? "p" : "Mech");
      EXPECT_EQ(Cell(reader, name.c_str()), expected) << i;
    }
  }
}

TEST_F(CsvReaderTest, SimpleListsAndTheFileTable) {
  ASSERT_TRUE(test::WriteFile(m_root + "/items.csv", "@head,price\ndagger,4\n"));
  AddFile("scripts.lst",
          "lua_file A.lua\n# lua_file hidden.lua\nother x.lua\n\"lua_file\" \"B.LUA\"\nlua_file\n");
  KeyListReader_c list;
  ASSERT_TRUE(list.Open("scripts.lst"));
  ASSERT_TRUE(list.Collect("LUA_FILE"));
  char name[8];
  ASSERT_TRUE(list.TakeFirst(name, sizeof(name)));
  EXPECT_STREQ(name, "a.lua");
  ASSERT_TRUE(list.TakeFirst(name, sizeof(name)));
  EXPECT_STREQ(name, "b.lua");
  EXPECT_FALSE(list.TakeFirst(name, sizeof(name)));
  EXPECT_FALSE(list.Collect("nothing"));
  KeyListReader_c missing;
  EXPECT_FALSE(missing.Open("missing.lst"));

  CsvReader_c reader;
  EXPECT_FALSE(reader.Open("missing.csv"));
  ASSERT_TRUE(reader.Open("ITEMS.CSV"));
  char key[16];
  ASSERT_TRUE(reader.NextRow(key, sizeof(key)));
  int32_t price = 0;
  EXPECT_TRUE(reader.GetInt("price", &price));
  EXPECT_EQ(price, 4);
  // A reader that owns its copy lets the file go at once.
  CsvReader_c owning(true);
  ASSERT_TRUE(owning.Open("items.csv"));
  EXPECT_TRUE(owning.FindRow("dagger"));
  reader.Close();
  EXPECT_EQ(FileFind("items.csv")->m_pData, nullptr);
  EXPECT_TRUE(owning.GetInt("price", &price));

  // Simple rules: quotes without escapes, a quote that runs into the next line, comments.
  const std::string list2 = "k \"a b\" c\nq \"\" z\nr \"open\nnext line\n";
  CsvReader_c simple;
  ASSERT_TRUE(simple.OpenMemory(list2.data(), static_cast<uint32_t>(list2.size()), kCsvFormatSimple, "v w"));
  ASSERT_TRUE(simple.FindRow("k"));
  EXPECT_EQ(Cell(simple, "v"), "a b");
  EXPECT_EQ(Cell(simple, "w"), "c");
  ASSERT_TRUE(simple.FindRow("q"));
  EXPECT_EQ(Cell(simple, "v"), "");
  EXPECT_EQ(Cell(simple, "w"), "z");
  ASSERT_TRUE(simple.FindRow("r"));
  EXPECT_EQ(Cell(simple, "v"), "open");
  EXPECT_EQ(Cell(simple, "w"), "next");
}
