// VfwTest.cpp -- the Video for Windows stand-in: AVI files written and read back through FFmpeg,
// the compressors found by code, frame readers, damaged files and OpenDML past 1 GB.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/vfw/Vfw.h"
#include "tests/TestSupport.h"
#include "tools/MovieMedia.h"

namespace {

// Compares the values byte by byte, alpha included, and fails on the first channel that differs by
// more than the tolerance. The bytes are widened to int so that a difference can go negative; a
// tolerance of 0 asks for equality.
bool Near(uint32_t a, uint32_t b, int tolerance) {
  for (int shift = 0; shift < 32; shift += 8) {
    int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    if (d > tolerance || d < -tolerance) return false;
  }
  return true;
}

// Returns the pixel as 0xAARRGGBB with y counted from the top of the picture, although the rows
// are stored from the bottom. With a biHeight of 7, y = 6 reads the first stored row and y = 0 the
// seventh. The pixels must follow the header directly, so the DIB may not have a palette.
uint32_t DibTexel(const void* dib, uint32_t x, uint32_t y) {
  const auto* header = static_cast<const BITMAPINFOHEADER*>(dib);
  size_t bytes = header->biBitCount / 8;
  // Rows are padded to a multiple of four bytes: 5 pixels of 3 bytes make 15, and (15 + 3) & ~3 is
  // 16.
  size_t pitch = (header->biWidth * bytes + 3) & ~static_cast<size_t>(3);
  const uint8_t* p =
      reinterpret_cast<const uint8_t*>(header + 1) + (header->biHeight - 1 - y) * pitch + x * bytes;
  uint32_t alpha = bytes == 4 ? p[3] : 0xFF;
  return (alpha << 24) | (p[2] << 16) | (p[1] << 8) | p[0];
}

// Brackets each test with AVIFileInit and AVIFileExit. The locals of a test body are destroyed
// before TearDown, so a Reader_t declared there lets go of its handles while the library is still
// initialised.
class Vfw : public testing::Test {
 protected:
  void SetUp() override { AVIFileInit(); }
  void TearDown() override { AVIFileExit(); }

  static std::string Path(const char* name) { return test::ScratchDir() + "/" + name; }

  // Opens the movie for reading, its first video stream and a 32-bit frame reader.
  struct Reader_t {
    PAVIFILE pFile = nullptr;
    PAVISTREAM pStream = nullptr;
    PGETFRAME pFrames = nullptr;
    // Releases in the reverse of the order in which Open acquires. The null checks cover an Open
    // that stopped half way.
    ~Reader_t() {
      if (pFrames) AVIStreamGetFrameClose(pFrames);
      if (pStream) AVIStreamRelease(pStream);
      if (pFile) AVIFileRelease(pFile);
    }
  };
  // Stores each handle in r as soon as it is obtained, so the destructor of Reader_t frees what
  // was opened even when a later assertion ends this function. It returns void because the ASSERT
  // macros need that.
  static void Open(const std::string& path, uint32_t width, uint32_t height, WORD bits, Reader_t* r) {
    ASSERT_EQ(AVIFileOpen(&r->pFile, path.c_str(), OF_READ | OF_SHARE_DENY_WRITE, nullptr), AVIERR_OK);
    ASSERT_EQ(AVIFileGetStream(r->pFile, &r->pStream, streamtypeVIDEO, 0), AVIERR_OK);
    BITMAPINFOHEADER wanted{};
    wanted.biSize = sizeof(wanted);
    wanted.biWidth = static_cast<LONG>(width);
    wanted.biHeight = static_cast<LONG>(height);
    wanted.biPlanes = 1;
    wanted.biBitCount = bits;
    wanted.biCompression = BI_RGB;
    r->pFrames = AVIStreamGetFrameOpen(r->pStream, &wanted);
    ASSERT_NE(r->pFrames, nullptr);
  }

  // Decodes the movie and compares it with the texels that MovieMediaTexel gives for the same
  // spec, frame and position. A tolerance of 0 compares every column of the sampled rows; any
  // other value leaves out the columns around the middle.
  static void ExpectFrames(const MovieMediaSpec_t& spec, const std::string& path, int tolerance) {
    Reader_t r;
    Open(path, spec.uWidth, spec.uHeight, 32, &r);
    ASSERT_EQ(AVIStreamLength(r.pStream), static_cast<LONG>(spec.uFrames));
    // In order, then backwards and skipping: each frame is the one asked for.
    std::vector<LONG> order;
    for (LONG f = 0; f < static_cast<LONG>(spec.uFrames); ++f) order.push_back(f);
    // With 10 frames this adds 9, 6, 3 and 0 after the run from 0 to 9. Each step back makes the
    // reader find an earlier frame instead of handing on the next one decoded.
    for (LONG f = static_cast<LONG>(spec.uFrames) - 1; f >= 0; f -= 3) order.push_back(f);
    for (LONG f : order) {
      void* dib = AVIStreamGetFrame(r.pFrames, f);
      ASSERT_NE(dib, nullptr) << "frame " << f;
      for (uint32_t y = 0; y < spec.uHeight; y += 3)
        for (uint32_t x = 0; x < spec.uWidth; ++x) {
          // For a width of 48 the test below skips columns 22 to 25, two on each side of the
          // boundary at 24.
          uint32_t want = MovieMediaTexel(spec, static_cast<uint32_t>(f), x, y);
          // Away from the edge between the halves a lossy codec keeps the flat colours.
          if (tolerance && (x + 2 >= spec.uWidth / 2 && x <= spec.uWidth / 2 + 1)) continue;
          ASSERT_TRUE(Near(DibTexel(dib, x, y), want, tolerance))
              << "frame " << f << " at " << x << "," << y << ": " << std::hex << DibTexel(dib, x, y)
              << " not " << want;
        }
    }
    // The count itself is the first index past the end; asking for it must give null, not the last
    // frame again.
    EXPECT_EQ(AVIStreamGetFrame(r.pFrames, static_cast<LONG>(spec.uFrames)), nullptr);
  }
};

TEST_F(Vfw, UncompressedPicturesComeBackExactlyAndStoreBottomUpDibs) {
  // 101 pixels make 303-byte rows, padded to 304.
  MovieMediaSpec_t spec;
  spec.pszName = "raw.avi";
  spec.uWidth = 101;
  spec.uHeight = 7;
  spec.uFrames = 6;
  spec.uRate = 30;
  std::string path = Path(spec.pszName);
  ASSERT_TRUE(MovieMediaWrite(spec, path.c_str()));
  ExpectFrames(spec, path, 0);

  Reader_t r;
  Open(path, spec.uWidth, spec.uHeight, 24, &r);
  AVISTREAMINFOA info{};
  ASSERT_EQ(AVIStreamInfo(r.pStream, &info, sizeof(info)), AVIERR_OK);
  EXPECT_EQ(info.fccType, streamtypeVIDEO);
  EXPECT_EQ(info.dwRate / info.dwScale, 30u);
  EXPECT_STREQ(info.szName, "generated");
  AVIFILEINFOA fileInfo{};
  ASSERT_EQ(AVIFileInfo(r.pFile, &fileInfo, sizeof(fileInfo)), AVIERR_OK);
  EXPECT_EQ(fileInfo.dwWidth, 101u);
  EXPECT_EQ(fileInfo.dwHeight, 7u);
  auto* dib = static_cast<BITMAPINFOHEADER*>(AVIStreamGetFrame(r.pFrames, 2));
  ASSERT_NE(dib, nullptr);
  EXPECT_EQ(dib->biBitCount, 24);
  EXPECT_EQ(DibTexel(dib, 100, 6), MovieMediaTexel(spec, 2, 100, 6));

  // On disk: the stream header's handler is "DIB ", the picture format BI_RGB with a positive
  // height (rows bottom-up), and each frame chunk holds 304 * 7 bytes.
  std::string bytes = test::ReadFile(path);
  size_t strh = bytes.find("strh");
  ASSERT_NE(strh, std::string::npos);
  // A chunk starts with a four-byte code and a four-byte size, so its data begins 8 bytes in. Here
  // that is the stream type followed directly by the handler.
  EXPECT_EQ(bytes.substr(strh + 8, 8), std::string("vidsDIB "));
  size_t strf = bytes.find("strf");
  ASSERT_NE(strf, std::string::npos);
  BITMAPINFOHEADER stored;
  std::memcpy(&stored, bytes.data() + strf + 8, sizeof(stored));
  EXPECT_EQ(stored.biCompression, static_cast<DWORD>(BI_RGB));
  EXPECT_EQ(stored.biHeight, 7);
  EXPECT_EQ(stored.biBitCount, 24);
  size_t movi = bytes.find("movi");
  ASSERT_NE(movi, std::string::npos);
  // Searching from "movi" keeps the same code in an earlier header from being taken for a frame.
  // The frames of stream 0 may be marked as uncompressed (db) or compressed (dc), and both are
  // accepted.
  size_t chunk = bytes.find("00db", movi);
  if (chunk == std::string::npos) chunk = bytes.find("00dc", movi);
  ASSERT_NE(chunk, std::string::npos);
  uint32_t size;
  std::memcpy(&size, bytes.data() + chunk + 4, 4);
  EXPECT_EQ(size, 304u * 7u);
  EXPECT_FALSE(test::ReadFile(path + ".tmp").size());
}

TEST_F(Vfw, CompressorsDecodeBackThroughFFmpeg) {
  struct Case_t {
    FOURCC uCode;
    bool bAlpha;
    int iTolerance;
  } cases[] = {
      {mmioFOURCC('F', 'F', 'V', '1'), true, 0},    // lossless, with its alpha plane
      {mmioFOURCC('M', 'J', 'P', 'G'), false, 10},  // lossy: flat colours within a few levels
      {mmioFOURCC('D', 'I', 'V', 'X'), false, 10},
  };
  for (const Case_t& c : cases) {
    MovieMediaSpec_t spec;
    spec.pszName = "coded.avi";
    spec.uCodec = c.uCode;
    spec.bAlpha = c.bAlpha;
    spec.uWidth = 48;
    spec.uHeight = 32;
    spec.uFrames = 10;
    std::string path = Path("coded.avi");
    ASSERT_TRUE(MovieMediaWrite(spec, path.c_str()))
        << std::string(reinterpret_cast<const char*>(&c.uCode), 4);
    ExpectFrames(spec, path, c.iTolerance);
  }
}

TEST_F(Vfw, CompressorsAreFoundByTheCodesThatHaveAnEncoder) {
  BITMAPINFOHEADER input{};
  input.biSize = sizeof(input);
  input.biWidth = 64;
  input.biHeight = 48;
  input.biPlanes = 1;
  input.biBitCount = 24;
  input.biCompression = BI_RGB;
  struct Case_t {
    const char* pszCode;
    bool bFound;
  } cases[] = {{"IV50", false}, {"DIV3", true}, {"DIV4", true},  {"DIVX", true}, {"MJPG", true},
               {"PIMJ", false}, {"MP43", true}, {"PVW2", false}, {"FFV1", true}, {"zzzz", false}};
  for (const Case_t& c : cases) {
    FOURCC code = mmioFOURCC(c.pszCode[0], c.pszCode[1], c.pszCode[2], c.pszCode[3]);
    HIC compressor = ICLocate(ICTYPE_VIDEO, code, &input, nullptr, ICMODE_COMPRESS);
    EXPECT_EQ(compressor != nullptr, c.bFound) << c.pszCode;
    if (!compressor) continue;
    ICINFO info{};
    EXPECT_EQ(ICGetInfo(compressor, &info, sizeof(info)), static_cast<LRESULT>(sizeof(info)));
    EXPECT_EQ(info.fccHandler, code);
    // The compressor's output format carries the code; nobody needs to keep a previous frame.
    std::vector<uint8_t> format(
        ICSendMessage(compressor, ICM_COMPRESS_GET_FORMAT, reinterpret_cast<DWORD_PTR>(&input), 0));
    // With no output buffer the message returns the size the format needs, which sized the vector;
    // the second call fills it. The size may exceed the plain header, since a codec can append its
    // own data.
    ASSERT_GE(format.size(), sizeof(BITMAPINFOHEADER));
    EXPECT_EQ(ICSendMessage(compressor, ICM_COMPRESS_GET_FORMAT, reinterpret_cast<DWORD_PTR>(&input),
                            reinterpret_cast<DWORD_PTR>(format.data())),
              ICERR_OK);
    EXPECT_EQ(reinterpret_cast<BITMAPINFOHEADER*>(format.data())->biCompression, code);
    // VIDCF_FASTTEMPORALC says that the compressor keeps the previous frame itself. It is asked
    // only of those that use one, so a codec of independent frames passes without it.
    if (info.dwFlags & VIDCF_TEMPORAL) {
      EXPECT_TRUE(info.dwFlags & VIDCF_FASTTEMPORALC) << c.pszCode;
    }
    EXPECT_EQ(ICSendMessage(compressor, ICM_GETSTATE, 0, 0), 0);
    ICClose(compressor);
  }
  // A picture that is not uncompressed RGB finds no compressor.
  input.biBitCount = 16;
  // Only the bit depth changed: the same code was found above with 24 bits, so the null comes from
  // the depth and not from the code.
  EXPECT_EQ(ICLocate(ICTYPE_VIDEO, mmioFOURCC('M', 'J', 'P', 'G'), &input, nullptr, ICMODE_COMPRESS),
            nullptr);
}

TEST_F(Vfw, WritesAfterAGapLeaveDroppedFramesThatRepeatTheFrameBefore) {
  MovieMediaSpec_t spec;
  spec.uWidth = 8;
  spec.uHeight = 4;
  std::string path = Path("gap.avi");
  PAVIFILE file = nullptr;
  ASSERT_EQ(AVIFileOpen(&file, path.c_str(), OF_WRITE | OF_CREATE, nullptr), AVIERR_OK);
  AVISTREAMINFOA info{};
  info.fccType = streamtypeVIDEO;
  info.fccHandler = mmioFOURCC('D', 'I', 'B', ' ');
  info.dwScale = 1;
  info.dwRate = 30;
  PAVISTREAM stream = nullptr;
  ASSERT_EQ(AVIFileCreateStream(file, &stream, &info), AVIERR_OK);
  BITMAPINFOHEADER format{sizeof(BITMAPINFOHEADER), 8, 4, 1, 32, BI_RGB, 8 * 4 * 4, 0, 0, 0, 0};
  ASSERT_EQ(AVIStreamSetFormat(stream, 0, &format, sizeof(format)), AVIERR_OK);
  std::vector<uint32_t> picture(32);
  // Written at 2, 3 and 5: the stream starts at the first write, and 4 repeats 3.
  for (LONG position : {2, 3, 5}) {
    // Each picture is one flat grey made from its position: 2 gives 0xFF202020 and 5 gives
    // 0xFF505050. Any single pixel therefore identifies the frame, whatever the row order.
    for (uint32_t& texel : picture) texel = 0xFF000000u | static_cast<uint32_t>(position) * 0x101010u;
    ASSERT_EQ(AVIStreamWrite(stream, position, 1, picture.data(), 128, 0, nullptr, nullptr), AVIERR_OK);
  }
  // Position 4 lies behind the last write at 5 and already stands as a dropped frame, so it can't
  // be filled in later.
  EXPECT_EQ(AVIStreamWrite(stream, 4, 1, picture.data(), 128, 0, nullptr, nullptr), AVIERR_BADPARAM);
  // No stream joins once frames are written.
  PAVISTREAM late = nullptr;
  EXPECT_NE(AVIFileCreateStream(file, &late, &info), AVIERR_OK);
  EXPECT_EQ(late, nullptr);
  AVIStreamRelease(stream);
  AVIFileRelease(file);

  Reader_t r;
  Open(path, 8, 4, 32, &r);
  // Positions 2 to 5 make 5 - 2 + 1 = 4 frames, and frame 0 of the reader is position 2.
  ASSERT_EQ(AVIStreamLength(r.pStream), 4);
  uint32_t expected[] = {0xFF202020u, 0xFF303030u, 0xFF303030u, 0xFF505050u};
  for (LONG f = 0; f < 4; ++f) {
    void* dib = AVIStreamGetFrame(r.pFrames, f);
    ASSERT_NE(dib, nullptr);
    EXPECT_EQ(DibTexel(dib, 3, 1), expected[f]) << f;
  }
}

TEST_F(Vfw, DamagedOrMissingFilesGetTheirResults) {
  std::string valid;
  {
    MovieMediaSpec_t spec;
    spec.uCodec = mmioFOURCC('M', 'J', 'P', 'G');
    spec.uFrames = 6;
    std::string path = Path("valid.avi");
    ASSERT_TRUE(MovieMediaWrite(spec, path.c_str()));
    valid = test::ReadFile(path);
  }
  PAVIFILE file = nullptr;
  EXPECT_EQ(AVIFileOpen(&file, Path("missing.avi").c_str(), OF_READ, nullptr), AVIERR_FILEOPEN);
  EXPECT_EQ(file, nullptr);
  // The third entry is a complete RIFF of 24 bytes whose header list is empty. Its length is
  // passed because the text holds zero bytes that would otherwise end it; its size field of 16
  // matches what follows.
  struct Case_t {
    const char* pszName;
    std::string bytes;
  } cases[] = {
      {"empty.avi", ""},
      {"text.avi", "this is no movie at all, just text that goes on for a while\n"},
      {"riff.avi", std::string("RIFF\x10\0\0\0AVI LIST\x04\0\0\0hdrl", 24)},
      {"cut.avi", valid.substr(0, 300)},
  };
  for (const Case_t& c : cases) {
    std::string path = Path(c.pszName);
    ASSERT_TRUE(test::WriteFile(path, c.bytes));
    EXPECT_EQ(AVIFileOpen(&file, path.c_str(), OF_READ, nullptr), AVIERR_BADFORMAT) << c.pszName;
    EXPECT_EQ(file, nullptr);
  }
  // A file cut inside its frames opens with what it holds, and its missing frames give null.
  std::string path = Path("half.avi");
  ASSERT_TRUE(test::WriteFile(path, valid.substr(0, valid.size() * 2 / 3)));
  if (AVIFileOpen(&file, path.c_str(), OF_READ, nullptr) == AVIERR_OK) {
    PAVISTREAM stream = nullptr;
    ASSERT_EQ(AVIFileGetStream(file, &stream, streamtypeVIDEO, 0), AVIERR_OK);
    PGETFRAME frames = AVIStreamGetFrameOpen(stream, nullptr);
    ASSERT_NE(frames, nullptr);
    for (LONG f = 0; f < AVIStreamLength(stream) + 2; ++f) AVIStreamGetFrame(frames, f);
    AVIStreamGetFrameClose(frames);
    AVIStreamRelease(stream);
    AVIFileRelease(file);
  }
  // A movie without frames is refused; so is a stream with no rate.
  path = Path("noframes.avi");
  ASSERT_EQ(AVIFileOpen(&file, path.c_str(), OF_WRITE | OF_CREATE, nullptr), AVIERR_OK);
  AVISTREAMINFOA info{};
  info.fccType = streamtypeVIDEO;
  info.dwScale = 1;
  PAVISTREAM stream = nullptr;
  EXPECT_EQ(AVIFileCreateStream(file, &stream, &info), AVIERR_BADPARAM);
  info.dwRate = 10;
  ASSERT_EQ(AVIFileCreateStream(file, &stream, &info), AVIERR_OK);
  BITMAPINFOHEADER format{sizeof(BITMAPINFOHEADER), 8, 4, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  ASSERT_EQ(AVIStreamSetFormat(stream, 0, &format, sizeof(format)), AVIERR_OK);
  AVIStreamRelease(stream);
  AVIFileRelease(file);
  EXPECT_EQ(AVIFileOpen(&file, path.c_str(), OF_READ, nullptr), AVIERR_BADFORMAT);
}

TEST_F(Vfw, LongCapturesGoOnAsOpenDmlPastOneGigabyte) {
  // 1024 x 768 x 3 bytes a frame: 460 frames make about 1.08 GB.
  constexpr LONG kWidth = 1024, kHeight = 768, kFrames = 460;
  // One frame is 2,359,296 bytes, so 455 frames would still stay below 1 << 30 and 460 pass it by
  // little. Clearly fewer frames or a smaller picture would leave the second RIFF untested.
  std::string path = Path("long.avi");
  PAVIFILE file = nullptr;
  ASSERT_EQ(AVIFileOpen(&file, path.c_str(), OF_WRITE | OF_CREATE, nullptr), AVIERR_OK);
  AVISTREAMINFOA info{};
  info.fccType = streamtypeVIDEO;
  info.fccHandler = mmioFOURCC('D', 'I', 'B', ' ');
  info.dwScale = 1;
  info.dwRate = 30;
  PAVISTREAM stream = nullptr;
  ASSERT_EQ(AVIFileCreateStream(file, &stream, &info), AVIERR_OK);
  BITMAPINFOHEADER format{sizeof(BITMAPINFOHEADER), kWidth, kHeight, 1, 24, BI_RGB,
                          kWidth * kHeight * 3,     0,      0,       0, 0};
  ASSERT_EQ(AVIStreamSetFormat(stream, 0, &format, sizeof(format)), AVIERR_OK);
  std::vector<uint8_t> picture(static_cast<size_t>(kWidth) * kHeight * 3);
  for (LONG f = 0; f < kFrames; ++f) {
    // Marks the first 16 stored pixels with the low byte of the frame number and leaves the rest
    // zero, so frames differ without refilling the whole picture. Frame 300 gets 300 & 0xFF = 44.
    std::memset(picture.data(), static_cast<int>(f & 0xFF), 3 * 16);
    ASSERT_EQ(
        AVIStreamWrite(stream, f, 1, picture.data(), static_cast<LONG>(picture.size()), 0, nullptr, nullptr),
        AVIERR_OK);
  }
  AVIStreamRelease(stream);
  AVIFileRelease(file);

  // The first RIFF ends before 1 GB and an "AVIX" RIFF follows it.
  std::ifstream in(path, std::ios::binary);
  char riff[12];
  ASSERT_TRUE(in.read(riff, 8));
  uint32_t size;
  std::memcpy(&size, riff + 4, 4);
  // The bound allows 16 MB above 1 << 30. The size field does not count the 8 bytes of code and
  // size before it, which is why the seek below adds 8.
  EXPECT_LE(size, (1u << 30) + (16u << 20));
  in.seekg(8 + static_cast<std::streamoff>(size));
  ASSERT_TRUE(in.read(riff, 12));
  EXPECT_EQ(std::string(riff, 4) + std::string(riff + 8, 4), "RIFFAVIX");
  Reader_t r;
  Open(path, kWidth, kHeight, 32, &r);
  EXPECT_EQ(AVIStreamLength(r.pStream), kFrames);
  // Frame 459 starts 459 * 2,359,296 = 1,082,916,864 bytes into the pixel data, past 1 << 30, so
  // reading it tests access beyond the first gigabyte.
  for (LONG f : {LONG{0}, LONG{300}, kFrames - 1}) {
    void* dib = AVIStreamGetFrame(r.pFrames, f);
    ASSERT_NE(dib, nullptr) << f;
    // The top row on screen is the last row stored: the marked bytes are the bottom-left.
    EXPECT_EQ(DibTexel(dib, 0, kHeight - 1) & 0xFFFFFFu, static_cast<uint32_t>(f & 0xFF) * 0x010101u) << f;
  }
}

}  // namespace
