// BitMatrixTest.cpp -- bit matrices that grow to take bits and rows, their limits, and the stored
// forms of bit arrays and matrices with the errors of broken ones.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/BitArray.h"
#include "core/FileSystem.h"
#include "core/Serialize.h"
#include "tests/TestSupport.h"

namespace {

std::string Scratch(const std::string& name) { return test::ScratchDir() + "/bits/" + name; }
std::string U32(uint32_t value) { return std::string(reinterpret_cast<const char*>(&value), 4); }
constexpr uint32_t kVersion = 0x00010000;

// A row of the width with the bits set.
struct Row {
  Row(std::initializer_list<int> bits, int width) {
    m_Bits.Resize(width);
    for (int bit : bits) m_Bits.Set(bit, true);
  }
  operator const BitArray_c&() const { return m_Bits; }
  BitArray_c m_Bits;
};

}  // namespace

TEST(BitMatrixTest, SetBitAndSetRowGrowTheMatrix) {
  BitMatrix_c m;
  ASSERT_TRUE(m.SetBit(9, 0));
  EXPECT_EQ(m.GetWidth(), 16);
  EXPECT_EQ(m.GetHeight(), 1);
  EXPECT_EQ(m.GetData()[1], 0x40);

  // Growing keeps the bits there are, in their place.
  ASSERT_TRUE(m.SetBitValue(20, 2, true));
  EXPECT_EQ(m.GetWidth(), 24);
  EXPECT_EQ(m.GetHeight(), 3);
  EXPECT_TRUE(m.Get(9, 0));
  EXPECT_TRUE(m.Get(20, 2));
  EXPECT_FALSE(m.Get(9, 1));
  ASSERT_TRUE(m.SetBitValue(9, 0, false));
  EXPECT_FALSE(m.Get(9, 0));

  // A narrower row is copied and the rest of its matrix row cleared; a wider one widens it.
  m.SetBit(23, 1);
  m.SetRow(1, Row({0, 7}, 8));
  EXPECT_TRUE(m.Get(0, 1) && m.Get(7, 1));
  EXPECT_FALSE(m.Get(23, 1));
  m.SetRow(4, Row({31}, 32));
  EXPECT_EQ(m.GetWidth(), 32);
  EXPECT_EQ(m.GetHeight(), 5);
  EXPECT_TRUE(m.Get(31, 4));
  EXPECT_TRUE(m.Get(20, 2));

  // Resize never shrinks; Clear keeps the size.
  m.Resize(8, 1);
  EXPECT_EQ(m.GetWidth(), 32);
  EXPECT_EQ(m.GetHeight(), 5);
  m.Resize(33, 5);
  EXPECT_EQ(m.GetWidth(), 40);
  m.Clear();
  EXPECT_FALSE(m.Get(20, 2));
  EXPECT_EQ(m.GetHeight(), 5);

  // Create keeps its whole-bytes rule; growing such a matrix keeps what its bytes held.
  BitMatrix_c odd;
  odd.Create(12, 2);
  odd.Set(3, 1, true);
  odd.Resize(12, 2);
  EXPECT_EQ(odd.GetWidth(), 16);
  EXPECT_TRUE(odd.Get(3, 1));
}

TEST(BitMatrixTest, SizesBeyondTheLimitsAreRefused) {
  BitMatrix_c m;
  m.Resize(-8, 2);
  m.Resize(8, -1);
  m.Resize(kBitMatrixMaxSide + 1, 1);
  EXPECT_EQ(m.GetData(), nullptr);
  EXPECT_FALSE(m.SetBit(-1, 0));
  EXPECT_FALSE(m.SetBit(0, -1));
  EXPECT_FALSE(m.SetBit(kBitMatrixMaxSide, 0));
  EXPECT_FALSE(m.SetRow(-2, Row({0}, 8)));
  EXPECT_FALSE(m.SetRow(kBitMatrixMaxSide, Row({0}, 8)));
  EXPECT_EQ(m.GetWidth(), 0);
  EXPECT_EQ(m.GetHeight(), 0);
  EXPECT_TRUE(m.SetBit(kBitMatrixMaxSide - 1, 0));
  EXPECT_EQ(m.GetWidth(), kBitMatrixMaxSide);
}

TEST(BitMatrixTest, StoredFormsRoundTrip) {
  BitMatrix_c m;
  m.SetBit(3, 0);
  m.SetBit(15, 2);
  Row stored({1, 9}, 16);
  BitArray_c& row = stored.m_Bits;
  const std::string path = Scratch("bits.bin");
  {
    Writeable_c out(path.c_str(), kVersion);
    ASSERT_TRUE(out.Open());
    EXPECT_TRUE(m.Transfer(out));
    EXPECT_TRUE(row.Transfer(out));
    ASSERT_TRUE(out.Close());
  }
  const std::string expected = U32(kVersion) + U32(16) + U32(3) + std::string("\x10\x00\x00\x00\x00\x01", 6) +
                               U32(16) + std::string("\x40\x40", 2);
  EXPECT_EQ(test::ReadFile(path), expected);

  BitMatrix_c read;
  read.SetBit(40, 7);  // reading starts from nothing
  BitArray_c readRow;
  Readable_c in(FileOpenPath(path.c_str()), kVersion);
  ASSERT_TRUE(in.Open());
  EXPECT_TRUE(read.Transfer(in));
  EXPECT_TRUE(readRow.Transfer(in));
  EXPECT_EQ(read.GetWidth(), 16);
  EXPECT_EQ(read.GetHeight(), 3);
  EXPECT_TRUE(read.Get(3, 0) && read.Get(15, 2));
  EXPECT_FALSE(read.Get(40, 7));
  EXPECT_EQ(readRow.GetSize(), 16);
  EXPECT_TRUE(readRow.Get(9));
}

TEST(BitMatrixTest, BrokenStoredMatricesAreTheStreamsError) {
  struct {
    const char* what;
    std::string body;
  } cases[] = {
      {"a width not of whole bytes", U32(12) + U32(1) + "ab"},
      {"more bytes than remain", U32(16) + U32(3) + "abcd"},
      {"a negative height", U32(8) + U32(0xFFFFFFFFu)},
      {"a side past 2^16", U32(kBitMatrixMaxSide + 8) + U32(0)},
      {"a cut header", U32(8)},
  };
  for (const auto& c : cases) {
    const std::string path = Scratch("broken.bin");
    ASSERT_TRUE(test::WriteFile(path, U32(kVersion) + c.body));
    BitMatrix_c m;
    Readable_c in(FileOpenPath(path.c_str()), kVersion);
    ASSERT_TRUE(in.Open());
    EXPECT_FALSE(m.Transfer(in)) << c.what;
    EXPECT_TRUE(in.HasError()) << c.what;
    EXPECT_EQ(m.GetData(), nullptr) << c.what;
  }
  const std::string path = Scratch("row.bin");
  ASSERT_TRUE(test::WriteFile(path, U32(kVersion) + U32(24) + "ab"));
  BitArray_c row;
  Readable_c in(FileOpenPath(path.c_str()), kVersion);
  ASSERT_TRUE(in.Open());
  EXPECT_FALSE(row.Transfer(in));
  EXPECT_EQ(row.GetSize(), 0);
}
