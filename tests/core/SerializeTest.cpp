// SerializeTest.cpp -- streams: value and chunk round trips, versions, labels, broken input.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "core/Crc32.h"
#include "core/FileSystem.h"
#include "core/Serialize.h"
#include "tests/TestSupport.h"

namespace {

// Full path of a test's own file, in a folder kept apart from other scratch data.
std::string Scratch(const std::string& name) { return test::ScratchDir() + "/streams/" + name; }

// A reader over a file's bytes, opened by full path.
struct Reader_t {
  // Takes the version the reader supports, not the one in the file. The stream is not opened here,
  // so a test can check the result of Open itself.
  explicit Reader_t(const std::string& path, uint32_t version)
      : m_Stream(FileOpenPath(path.c_str()), version) {}
  Readable_c m_Stream;
};

// The four bytes of a word as they lie in memory, which is how the streams store it.
std::string Bytes(uint32_t value) { return std::string(reinterpret_cast<const char*>(&value), 4); }

// Members of mixed size leave a gap before the double on common platforms. The test compares
// members and not whole records, as the bytes of such a gap have no set value.
struct Record_t {
  int16_t m_iA;
  uint8_t m_uB;
  double m_dC;
};

}  // namespace

// Writes one value of each kind and reads them back in the same order; the stream does not mark
// plain values with a type, so the order is all that ties the two halves together.
TEST(SerializeTest, EveryValueKindRoundTrips) {
  std::string path = Scratch("values.bin");
  {
    Writeable_c out(path.c_str(), 0x10002);
    ASSERT_TRUE(out.Open());
    uint8_t u8 = 0xAB;
    uint16_t u16 = 0xBEEF;
    uint32_t u32 = 0xDEADBEEF;
    int64_t i64 = -1234567890123LL;
    float f = 1.5f;
    double d = -2.25;
    float vector[3] = {1, 2, 3};
    Record_t record{-7, 9, 0.125};
    char name[32] = "wall.dds";
    char empty[8] = "";
    EXPECT_TRUE(out.TransferValue(u8));
    EXPECT_TRUE(out.TransferValue(u16));
    EXPECT_TRUE(out.TransferValue(u32));
    EXPECT_TRUE(out.TransferValue(i64));
    EXPECT_TRUE(out.TransferValue(f));
    EXPECT_TRUE(out.TransferValue(d));
    EXPECT_TRUE(out.Transfer12(vector));
    EXPECT_TRUE(out.TransferValue(record));
    EXPECT_TRUE(out.TransferString(name, sizeof(name)));
    EXPECT_TRUE(out.TransferString(empty, sizeof(empty)));
    EXPECT_TRUE(out.TransferLabel("Serializer_c"));
    // A writer has no read position and answers with all bits set.
    EXPECT_EQ(out.GetPosition(), 0xFFFFFFFFu);
    EXPECT_TRUE(out.Close());
  }
  Reader_t in(path, 0x10002);
  ASSERT_TRUE(in.m_Stream.Open());
  uint8_t u8 = 0;
  uint16_t u16 = 0;
  uint32_t u32 = 0;
  int64_t i64 = 0;
  float f = 0, vector[3] = {};
  double d = 0;
  Record_t record{};
  // Both start as "x", so reading the empty string has to overwrite its buffer to pass.
  char name[32] = "x", empty[8] = "x";
  EXPECT_TRUE(in.m_Stream.TransferValue(u8));
  EXPECT_TRUE(in.m_Stream.TransferValue(u16));
  EXPECT_EQ(in.m_Stream.ReadU32(), 0xDEADBEEFu);
  EXPECT_TRUE(in.m_Stream.TransferValue(i64));
  EXPECT_TRUE(in.m_Stream.TransferValue(f));
  EXPECT_TRUE(in.m_Stream.TransferValue(d));
  EXPECT_TRUE(in.m_Stream.Transfer12(vector));
  EXPECT_TRUE(in.m_Stream.TransferValue(record));
  EXPECT_TRUE(in.m_Stream.TransferString(name, sizeof(name)));
  EXPECT_TRUE(in.m_Stream.TransferString(empty, sizeof(empty)));
  EXPECT_TRUE(in.m_Stream.TransferLabel("SERIALIZER_C"));  // labels ignore case
  EXPECT_EQ(u8, 0xAB);
  EXPECT_EQ(u16, 0xBEEF);
  EXPECT_EQ(i64, -1234567890123LL);
  EXPECT_EQ(f, 1.5f);
  EXPECT_EQ(d, -2.25);
  EXPECT_EQ(vector[2], 3.0f);
  EXPECT_EQ(record.m_iA, -7);
  EXPECT_EQ(record.m_dC, 0.125);
  EXPECT_STREQ(name, "wall.dds");
  EXPECT_STREQ(empty, "");
  EXPECT_FALSE(in.m_Stream.HasError());
  // Equal only if the reader took exactly as many bytes as were written.
  EXPECT_EQ(in.m_Stream.GetPosition(), in.m_Stream.GetSize());
  (void)u32;
}

TEST(SerializeTest, LabelledChunksInSequence) {
  std::string path = Scratch("chunks.bin");
  {
    Writeable_c out(path.c_str(), 0x10000);
    ASSERT_TRUE(out.Open());
    ASSERT_TRUE(out.BeginChunk("Header"));
    // Nine digits and the terminator make 10 bytes. With the 4 bytes of the length itself, the
    // stored length is 14.
    char body[10] = "123456789";
    out.Transfer(body, 10);
    out.EndChunk();
    ASSERT_TRUE(out.BeginChunk("Empty"));
    out.EndChunk();
    ASSERT_TRUE(out.BeginChunk("Tail"));
    uint32_t value = 77;
    out.TransferValue(value);
    out.EndChunk();
    EXPECT_TRUE(out.Close());
  }
  // A chunk is its label's CRC-32, the length counting itself, and the body.
  std::string bytes = test::ReadFile(path);
  // The version fills bytes 0 to 3, the label's CRC 4 to 7, the length 8 to 11 and the body 12 to
  // 21, so the next chunk starts at 22. Its length of 4 covers only itself.
  EXPECT_EQ(bytes.substr(4, 8), Bytes(Crc32("Header", 6)) + Bytes(14));
  EXPECT_EQ(bytes.substr(22, 8), Bytes(Crc32("Empty", 5)) + Bytes(4));

  Reader_t in(path, 0x10000);
  ASSERT_TRUE(in.m_Stream.Open());
  EXPECT_TRUE(in.m_Stream.BeginChunk("Header"));
  char part[4];
  in.m_Stream.Transfer(part, 4);  // the rest of the body is skipped at the chunk's end
  in.m_Stream.EndChunk();
  EXPECT_FALSE(in.m_Stream.BeginChunk("Empty"));  // an empty body
  // An empty chunk is still open although BeginChunk returned false. Without this call the next
  // BeginChunk would count as nested, which is an error.
  in.m_Stream.EndChunk();
  EXPECT_TRUE(in.m_Stream.BeginChunk("Tail"));
  EXPECT_EQ(in.m_Stream.ReadU32(), 77u);
  in.m_Stream.EndChunk();
  EXPECT_FALSE(in.m_Stream.HasError());
}

TEST(SerializeTest, StringsAreCutToTheirCapacity) {
  std::string path = Scratch("string.bin");
  {
    Writeable_c out(path.c_str(), 0x10000);
    ASSERT_TRUE(out.Open());
    String_T<64> text(std::string(40, 'a').c_str());
    // A capacity of 32 leaves room for 31 letters and the terminator, so 9 of the 40 are dropped
    // without an error.
    out.TransferString(text.GetBuffer(), 32);
  }
  // The writer was not closed by hand; leaving the scope finished the file.
  std::string bytes = test::ReadFile(path);
  ASSERT_EQ(bytes.size(), 4u + 4 + 32);
  EXPECT_EQ(bytes.substr(4, 4), Bytes(31));
  Reader_t in(path, 0x10000);
  ASSERT_TRUE(in.m_Stream.Open());
  String32_c text;
  EXPECT_TRUE(in.m_Stream.TransferString(text));
  EXPECT_EQ(std::string(text), std::string(31, 'a'));
}

TEST(SerializeTest, NullBuffersSkipOnReadingAndLeaveGapsOnWriting) {
  std::string path = Scratch("gap.bin");
  {
    Writeable_c out(path.c_str(), 0x10000);
    ASSERT_TRUE(out.Open());
    EXPECT_TRUE(out.Transfer(nullptr, 6));
    uint32_t value = 5;
    out.TransferValue(value);
    // 4 bytes of version, 6 of gap and 4 of value. The gap is filled with zeros.
    EXPECT_EQ(out.GetSize(), 14u);
  }
  EXPECT_EQ(test::ReadFile(path).substr(4, 6), std::string(6, '\0'));
  Reader_t in(path, 0x10000);
  ASSERT_TRUE(in.m_Stream.Open());
  EXPECT_TRUE(in.m_Stream.Transfer(nullptr, 6));
  EXPECT_EQ(in.m_Stream.ReadU32(), 5u);
}

// Plain labels use this hash, while chunks carry a CRC-32. Each character is shifted by its
// position before it is mixed in: "ab" gives 97 ^ 196 = 165.
TEST(SerializeTest, LabelHashFoldsCaseAndStartsAtZero) {
  EXPECT_EQ(LabelHash(""), 0u);
  EXPECT_EQ(LabelHash("Serializer_c"), LabelHash("SERIALIZER_C"));
  EXPECT_EQ(LabelHash("a"), 97u);
  EXPECT_EQ(LabelHash("ab"), 97u ^ (98u << 1));
  // The byte 0xFF counts as -1, which sets all 32 bits.
  EXPECT_EQ(LabelHash("\xff"), 0xFFFFFFFFu);  // bytes are sign-extended
}

// The high half of a version is the major number and the low half the minor one, so 0x10002 is
// 1.2. A reader opens files of its own minor or a lower one, and GetVersion then reports the
// file's version.
TEST(SerializeVersionTest, SameMajorAndLowerOrEqualMinorOpen) {
  std::string path = Scratch("version.bin");
  {
    Writeable_c out(path.c_str(), 0x10002);
    ASSERT_TRUE(out.Open());
  }
  for (uint32_t version : {0x10002u, 0x10003u}) {
    Reader_t in(path, version);
    EXPECT_TRUE(in.m_Stream.Open()) << std::hex << version;
    EXPECT_EQ(in.m_Stream.GetVersion(), 0x10002u);
  }
  Reader_t older(path, 0x10001);
  EXPECT_FALSE(older.m_Stream.Open());
  // Refusing a newer minor leaves the error flag clear, so a caller can tell such a file from a
  // broken one.
  EXPECT_FALSE(older.m_Stream.HasError());
  Readable_c missing(nullptr, 0x10000);
  EXPECT_FALSE(missing.Open());
  EXPECT_TRUE(missing.HasError());
  // Too short for a version: broken, not of another version.
  ASSERT_TRUE(test::WriteFile(Scratch("short.bin"), "\x02\x00"));
  Reader_t cut(Scratch("short.bin"), 0x10000);
  EXPECT_FALSE(cut.m_Stream.Open());
  EXPECT_TRUE(cut.m_Stream.HasError());
}

TEST(SerializeVersionDeathTest, AnotherMajorEndsTheProgram) {
  std::string path = Scratch("major.bin");
  {
    Writeable_c out(path.c_str(), 0x10002);
    ASSERT_TRUE(out.Open());
  }
  // The statement runs in a child process, because a different major exits the program and does
  // not return false. The message names the file without its folder.
  EXPECT_EXIT(
      {
        Reader_t in(path, 0x20000);
        in.m_Stream.Open();
      },
      testing::ExitedWithCode(1),
      "Serializeable_c: archive 'major.bin' is v.1.2, and this binary only supports v.2.0");
}

TEST(SerializeLabelDeathTest, WrongLabelsEndTheProgram) {
  std::string path = Scratch("labels.bin");
  {
    Writeable_c out(path.c_str(), 0x10000);
    ASSERT_TRUE(out.Open());
    out.TransferLabel("first");
    out.BeginChunk("Chunk");
    out.EndChunk();
  }
  EXPECT_EXIT(
      {
        Reader_t in(path, 0x10000);
        in.m_Stream.Open();
        in.m_Stream.TransferLabel("second");
      },
      testing::ExitedWithCode(1), "Label 'second' expected in 'labels.bin' file.");
  // Opens the file anew, since nothing the first child read carries over, and passes the correct
  // label to reach the chunk.
  EXPECT_EXIT(
      {
        Reader_t in(path, 0x10000);
        in.m_Stream.Open();
        in.m_Stream.TransferLabel("first");
        in.m_Stream.BeginChunk("Other");
      },
      testing::ExitedWithCode(1), "LabelCrc32 'Other' expected in 'labels.bin' fille.");
}

// Broken streams set the sticky error flag, never read past their bytes, and leave the buffers
// of every later transfer alone.
TEST(SerializeBrokenTest, EachBrokenStreamSetsTheStickyError) {
  // A valid version lets every case open, so the error has to come from the read that follows.
  const std::string version = Bytes(0x10000);
  const std::string chunk = Bytes(Crc32("C", 1));
  struct Case_t {
    const char* what;
    std::string bytes;
    std::function<void(Readable_c&)> read;
  } cases[] = {
      {"truncated value", version + "ab", [](Readable_c& s) { s.ReadU32(); }},
      {"chunk length past the end", version + chunk + Bytes(20) + "xyz",
       [](Readable_c& s) {
         // A length of 20 claims 16 bytes of body where only 3 are left.
         s.BeginChunk("C");
         s.EndChunk();
       }},
      {"chunk length that would wrap", version + chunk + Bytes(0xFFFFFFFF),
       [](Readable_c& s) {
         // Added to a position in 32 bits, this length would wrap round and look as if it lay
         // inside the file.
         s.BeginChunk("C");
         s.EndChunk();
       }},
      {"chunk length below its own size", version + chunk + Bytes(3),
       [](Readable_c& s) { s.BeginChunk("C"); }},
      {"chunk cut inside its length", version + chunk + "\x05", [](Readable_c& s) { s.BeginChunk("C"); }},
      {"nested chunk", version + chunk + Bytes(12) + chunk + Bytes(4),
       [](Readable_c& s) {
         // The outer length of 12 covers itself and the 8 bytes of the inner chunk, so the bytes
         // are sound and only the nesting is at fault.
         s.BeginChunk("C");
         s.BeginChunk("C");
       }},
      {"chunk end without a chunk", version, [](Readable_c& s) { s.EndChunk(); }},
      {"string longer than the rest", version + Bytes(1000) + "abc",
       [](Readable_c& s) {
         // The buffer is larger than the claimed 1000 bytes, so only the short rest of the file
         // can stop the read.
         char text[2000];
         s.TransferString(text, sizeof(text));
       }},
      {"string longer than its buffer", version + Bytes(40) + std::string(41, 's'),
       [](Readable_c& s) {
         // All 41 bytes are present; the buffer is what is too small. A reader reports this as an
         // error, while a writer cuts the text.
         char text[32];
         s.TransferString(text, sizeof(text));
       }},
      {"string of 2^32 - 1 bytes", version + Bytes(0xFFFFFFFF),
       [](Readable_c& s) {
         // One more byte for the terminator would turn this length into 0 in 32 bits and slip past
         // a plain size check.
         char text[8];
         s.TransferString(text, sizeof(text));
       }},
      {"negative count", version + Bytes(0xFFFFFFFF) + "1234",
       [](Readable_c& s) { s.CheckCount(s.ReadU32(), 4); }},
      {"count past the rest", version + Bytes(3) + "12345678",
       [](Readable_c& s) { s.CheckCount(s.ReadU32(), 4); }},
  };
  // The last two cases check a count against the bytes that remain: 3 items of 4 bytes need 12,
  // and 8 are there.
  for (const Case_t& c : cases) {
    std::string path = Scratch("broken.bin");
    ASSERT_TRUE(test::WriteFile(path, c.bytes));
    Reader_t in(path, 0x10000);
    ASSERT_TRUE(in.m_Stream.Open()) << c.what;
    c.read(in.m_Stream);
    EXPECT_TRUE(in.m_Stream.HasError()) << c.what;
    EXPECT_LE(in.m_Stream.GetPosition(), in.m_Stream.GetSize()) << c.what;
    // A pattern no read would leave by chance; it must survive, since a transfer after an error
    // may not touch its target.
    uint32_t untouched = 0x5A5A5A5A;
    EXPECT_FALSE(in.m_Stream.TransferValue(untouched)) << c.what;
    EXPECT_EQ(untouched, 0x5A5A5A5Au) << c.what;
  }
}

// A writer replaces the target only when Close succeeds. Both failures below must therefore leave
// the first file as it was, and no other file beside it.
TEST(SerializeWriterTest, AFailedWriteKeepsWhatWasSavedBefore) {
  std::string path = Scratch("saved/slot.bin");
  {
    Writeable_c out(path.c_str(), 0x10000);  // makes the missing folder
    ASSERT_TRUE(out.Open());
    uint32_t value = 1;
    out.TransferValue(value);
    ASSERT_TRUE(out.Close());
  }
  std::string saved = test::ReadFile(path);
  {
    Writeable_c out(path.c_str(), 0x10000);
    ASSERT_TRUE(out.Open());
    uint32_t value = 2;
    out.TransferValue(value);
    // Raised by hand after a good write, so Close alone has to refuse the file.
    out.SetError();
    EXPECT_FALSE(out.Close());
  }
  {
    Writeable_c out(path.c_str(), 0x10000);
    ASSERT_TRUE(out.Open());
    // Closing with a chunk still open counts as a failure too, as the chunk was never finished.
    out.BeginChunk("Left open");
    EXPECT_FALSE(out.Close());
  }
  EXPECT_EQ(test::ReadFile(path), saved);
  for (const auto& entry : std::filesystem::directory_iterator(Scratch("saved")))
    EXPECT_EQ(entry.path().filename(), "slot.bin") << "a temporary file was left behind";

  // A plain file stands where the path needs a folder, so the folder cannot be made and Open
  // itself fails.
  ASSERT_TRUE(test::WriteFile(Scratch("plain"), "a file"));
  Writeable_c blocked(Scratch("plain/under.bin").c_str(), 0x10000);
  EXPECT_FALSE(blocked.Open());
  EXPECT_TRUE(blocked.HasError());
}
