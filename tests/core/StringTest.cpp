// StringTest.cpp -- fixed strings: truncation at the capacity, zero fill, substrings and helpers.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/String.h"

// Checks the fixed-capacity string template and the free text helpers against literal expected
// results. A String_T<N> holds at most N - 1 characters and a terminator, so whatever does not fit
// is cut. The tests build their own strings and buffers and share no state, so they can run in any
// order. Tables of cases put inputs on both sides of a limit and print the failing input.
TEST(StringTest, CopyAppendAndFormatAtAndPastTheCapacity) {
  const std::string long300(300, 'x');
  String_T<256> s(long300.c_str());
  EXPECT_EQ(s.Length(), 255);
  EXPECT_EQ(std::string(s), std::string(255, 'x'));
  s.Append("more");
  EXPECT_EQ(s.Length(), 255);

  // 254 characters leave room for one more before the terminator, so only the b of "bcd" goes in.
  // Positions 250 to 254 then read four a's and that b.
  String_T<256> t(std::string(254, 'a').c_str());
  t.Append("bcd");
  EXPECT_EQ(t.Length(), 255);
  EXPECT_EQ(std::string(t).substr(250), "aaaab");

  // Small capacities, exactly at the edge, on heap blocks of exactly N bytes so that ASan sees
  // any write past the buffer.
  struct Case {
    const char* assign;
    const char* append;
    const char* expected;
  };
  const Case cases[] = {
      {"", "", ""},
      {"abc", "", "abc"},
      {"abcdefg", "", "abcdefg"},
      {"abcdefgh", "", "abcdefg"},
      {"abcdef", "X", "abcdefX"},
      {"abcdef", "XYZ", "abcdefX"},
      {"abcdefg", "X", "abcdefg"},
      {"", "0123456789", "0123456"},
  };
  for (const Case& c : cases) {
    auto s8 = std::make_unique<String_T<8>>();
    s8->Assign(c.assign);
    s8->Append(c.append);
    EXPECT_STREQ(s8->Get(), c.expected) << c.assign << " + " << c.append;
    EXPECT_EQ(s8->Concat("").Length(), s8->Length());
  }

  auto f = std::make_unique<String_T<8>>("old");
  // The full text "12345-long" has 10 characters, of which a capacity of 8 keeps 7. A result of 8
  // or more therefore tells the caller that the text was cut.
  EXPECT_EQ(f->Format("%d-%s", 12345, "long"), 10);  // the untruncated length, as printf gives
  EXPECT_STREQ(f->Get(), "12345-l");
  f->Format("%s", "");
  EXPECT_STREQ(f->Get(), "");
}

TEST(StringTest, AssignZeroFillsAfterTheTextAndNullChangesNothing) {
  String_T<16> s;
  // Filling the block with a non-zero byte first means that zeros found after the text can only
  // come from Assign.
  std::memset(s.GetBuffer(), 'q', 16);
  s.Assign("abc");
  const char* bytes = s.Get();
  for (int i = 3; i < 16; ++i) EXPECT_EQ(bytes[i], 0) << i;

  String_T<32> fromNull(nullptr);
  EXPECT_STREQ(fromNull.Get(), "");
  String_T<32> kept("kept");
  kept.Assign(nullptr);
  EXPECT_STREQ(kept.Get(), "kept");
  // The source lies inside the destination, so Assign must not clear the buffer before it has read
  // the text.
  kept.Assign(kept.Get() + 2);  // a tail of itself
  EXPECT_STREQ(kept.Get(), "pt");
  // The first appended character lands on the source's own terminator, so a copy that runs until
  // it meets a terminator would never stop.
  kept.Append(kept.Get());
  EXPECT_STREQ(kept.Get(), "ptpt");
}

TEST(StringTest, ConcatLeavesTheStringUnchanged) {
  String_T<8> a("abcde");
  String_T<8> b = a.Concat("fghij");
  EXPECT_STREQ(a.Get(), "abcde");
  EXPECT_STREQ(b.Get(), "abcdefg");
}

TEST(StringTest, SubstringsNormaliseTheirIndices) {
  const String_T<32> s("abcdef");
  struct Case {
    int start;
    int count;  // INT32_MIN: SubstrFrom
    const char* expected;
  };
  // A negative start counts from the end and stops at 0: in six characters -3 starts at 3 and -10
  // at 0. A negative count leaves characters off the end: {2, -1} stops before position 5, and {4,
  // -4} would stop at 2, before its start, so it is empty. {1, INT32_MAX} overflows if start and
  // count are simply added.
  const Case cases[] = {
      {-3, INT32_MIN, "def"},
      {-10, INT32_MIN, "abcdef"},
      {10, INT32_MIN, ""},
      {0, INT32_MIN, "abcdef"},
      {2, 2, "cd"},
      {2, -1, "cde"},
      {4, -4, ""},
      {0, -4, "ab"},
      {3, 100, "def"},
      {-2, 1, "e"},
      {0, 0, ""},
      {1, INT32_MAX, "bcdef"},
      {6, 1, ""},
      {0, -10, ""},
  };
  for (const Case& c : cases) {
    String_T<32> result = c.count == INT32_MIN ? s.SubstrFrom(c.start) : s.Substr(c.start, c.count);
    EXPECT_STREQ(result.Get(), c.expected) << c.start << "," << c.count;
  }

  char buffer[1024];
  EXPECT_STREQ(StrSubstring(buffer, "texture.dds", 0, -4), "texture");
  EXPECT_STREQ(StrSubstring(buffer, "texture.dds", -3, 3), "dds");
}

TEST(StringTest, FindAndFindLast) {
  const String_T<32> s("abcabc");
  // The result is a position in the whole string, not a distance from the start index. A negative
  // start searches from the beginning.
  EXPECT_EQ(s.Find("bc", 0), 1);
  EXPECT_EQ(s.Find("bc", 2), 4);
  EXPECT_EQ(s.Find("bc", -5), 1);
  EXPECT_EQ(s.Find("c", 10), -1);
  EXPECT_EQ(s.Find("x", 0), -1);
  EXPECT_EQ(StrFindLast("xaxa", "a"), 3);
  EXPECT_EQ(StrFindLast("aaaa", "aa"), 2);
  EXPECT_EQ(StrFindLast("abc", "z"), -1);
}

TEST(StringTest, CaseMappingIsByteWise) {
  String_T<32> s("MiXeD 9\xC4");
  EXPECT_STREQ(s.ToLower().Get(), "mixed 9\xC4");
  EXPECT_STREQ(s.ToUpper().Get(), "MIXED 9\xC4");
}

TEST(StringTest, ComparisonsAndAffixes) {
  EXPECT_TRUE(StrEqual("a", "a"));
  EXPECT_FALSE(StrEqual("a", "b"));
  // Null makes both functions return false, so StrNotEqual is not the negation of StrEqual when a
  // pointer may be null.
  EXPECT_FALSE(StrEqual("a", nullptr));
  EXPECT_FALSE(StrNotEqual("a", nullptr));
  EXPECT_TRUE(StrNotEqual("a", "b"));
  EXPECT_FALSE(StrNotEqual("", ""));

  EXPECT_TRUE(StartsWith("filename", "file"));
  EXPECT_TRUE(StartsWith("filename", ""));
  EXPECT_FALSE(StartsWith("file", "filename"));
  EXPECT_FALSE(StartsWith("file", nullptr));
  EXPECT_TRUE(EndsWith("map.ls", ".ls"));
  EXPECT_FALSE(EndsWith("ls", "map.ls"));  // the text is a tail of the suffix
  EXPECT_FALSE(EndsWith("map.ls", nullptr));
  EXPECT_TRUE(EndsWith("map.ls", ""));
}

TEST(StringTest, TrimRemovesEveryKindOfWhiteSpace) {
  char a[] = " \t\n\v\f\rword \t";
  EXPECT_STREQ(StringTrimLeft(a), "word \t");
  // The leading blanks are already gone from a, because the trims change the caller's array in
  // place.
  EXPECT_STREQ(StringTrimRight(a), "word");
  char b[] = " \t \r\n";
  EXPECT_STREQ(StringTrimLeft(b), "");
  char c[] = " \t \r\n";
  EXPECT_STREQ(StringTrimRight(c), "");
}

TEST(StringTest, HexDigitValue) {
  EXPECT_EQ(HexDigitValue('0'), 0);
  EXPECT_EQ(HexDigitValue('9'), 9);
  EXPECT_EQ(HexDigitValue('a'), 10);
  EXPECT_EQ(HexDigitValue('f'), 15);
  EXPECT_EQ(HexDigitValue('F'), 15);
  EXPECT_EQ(HexDigitValue('g'), -1);
  EXPECT_EQ(HexDigitValue(' '), -1);
  for (int c = 128; c < 256; ++c) EXPECT_EQ(HexDigitValue(c), -1) << c;
  // As a signed char this byte arrives as -26. Masking it to seven bits would turn it into 'f'.
  EXPECT_EQ(HexDigitValue(static_cast<signed char>('\xE6')), -1);
}

TEST(StringTest, Append1024StopsAtTheCapacity) {
  auto buffer = std::make_unique<char[]>(1024);
  StringBufferClear(buffer.get());
  const std::string part(1000, 'p');
  StringAppend1024(buffer.get(), part.c_str());
  // Only 23 of these 1000 characters fit: 1000 + 23 and the terminator fill the 1024 bytes.
  StringAppend1024(buffer.get(), part.c_str());
  EXPECT_EQ(std::strlen(buffer.get()), 1023u);
  StringAppend1024(buffer.get(), "x");
  EXPECT_EQ(std::strlen(buffer.get()), 1023u);
}
