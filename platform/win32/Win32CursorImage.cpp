// Win32CursorImage.cpp -- decoding of animated cursors: the RIFF walk and the icon files inside.
#include "platform/win32/Win32CursorImage.h"

#include <cstring>

namespace {
// Caps what a file can make the decoder allocate: 256 by 256 pixels of 4 bytes are 256 KiB per
// frame. It also keeps the row arithmetic far from overflow.
constexpr int kMaxEdge = 256;
constexpr uint32_t kMaxSteps = 4096;

uint32_t U32(const uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint32_t U16(const uint8_t* p) { return p[0] | (p[1] << 8); }

// One image of an icon file: a BITMAPINFOHEADER of twice the height (colour, then the AND mask).
bool DecodeBitmap(const uint8_t* p, size_t size, int hotX, int hotY, Win32CursorFrame_t* frame) {
  if (size < 40 || U32(p) < 40 || U32(p) > size) return false;
  // The stored height counts the colour rows and the mask rows together, so 64 means a picture 32
  // high. Negative heights fail the range check below.
  int32_t width = static_cast<int32_t>(U32(p + 4)), height = static_cast<int32_t>(U32(p + 8)) / 2;
  uint32_t bits = U16(p + 14), compression = U32(p + 16), used = U32(p + 32);
  if (width <= 0 || height <= 0 || width > kMaxEdge || height > kMaxEdge || compression != 0) return false;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return false;
  size_t at = U32(p);
  // A used count of 0, or one at or above the full size, means a full palette. At 8 bits, 16 used
  // colours take 64 bytes and 0 means 256 colours, 1024 bytes.
  uint32_t paletteSize = bits <= 8 ? (used && used < (1u << bits) ? used : (1u << bits)) : 0;
  const uint8_t* palette = p + at;
  if (paletteSize * 4 > size - at) return false;
  at += paletteSize * 4;
  // Rows are padded to whole 32-bit words: 10 pixels of 24 bits are 240 bits, which round up to 8
  // words, or 32 bytes.
  size_t colourRow = ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
  size_t maskRow = ((static_cast<size_t>(width) + 31) / 32) * 4;
  // at never exceeds size here, so the subtraction cannot wrap; the size checks around it keep to
  // the same form.
  if (colourRow * height > size - at) return false;
  const uint8_t* colour = p + at;
  at += colourRow * height;
  // A cut-off mask does not reject the image; without alpha its pixels then all become opaque.
  const uint8_t* mask = maskRow * height <= size - at ? p + at : nullptr;
  frame->m_iWidth = width;
  frame->m_iHeight = height;
  // A hot spot outside the picture falls back to 0 on that axis, so the stored one lies within the
  // frame.
  frame->m_iHotX = hotX < width ? hotX : 0;
  frame->m_iHotY = hotY < height ? hotY : 0;
  frame->m_Pixels.assign(static_cast<size_t>(width) * height, 0);
  bool anyAlpha = false;
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = colour + colourRow * (height - 1 - y);  // bottom-up
    for (int x = 0; x < width; ++x) {
      uint32_t argb;
      if (bits == 32) {
        // The bytes are stored blue, green, red, alpha, so the little-endian read already yields
        // ARGB.
        argb = U32(row + 4 * x);
      } else if (bits == 24) {
        argb = 0xFF000000u | row[3 * x] | (row[3 * x + 1] << 8) | (row[3 * x + 2] << 16);
      } else {
        // The leftmost pixel sits in the highest bits. At 4 bits there are two pixels to a byte: x
        // = 0 shifts by 4 and x = 1 by 0.
        uint32_t perByte = 8 / bits, shift = 8 - bits * (1 + x % perByte);
        uint32_t index = (row[x / perByte] >> shift) & ((1u << bits) - 1);
        // A shortened palette can be smaller than the index range; an index beyond it gives opaque
        // black instead of a read past the palette.
        argb = index < paletteSize ? 0xFF000000u | (U32(palette + 4 * index) & 0xFFFFFFu) : 0xFF000000u;
      }
      // One pixel with alpha is enough for the whole image to be taken as having alpha, and the
      // mask is then ignored.
      if (bits == 32 && (argb >> 24)) anyAlpha = true;
      frame->m_Pixels[static_cast<size_t>(y) * width + x] = argb;
    }
  }
  // Without alpha the AND mask says which pixels are transparent.
  if (!anyAlpha)
    for (int y = 0; y < height; ++y) {
      const uint8_t* row = mask ? mask + maskRow * (height - 1 - y) : nullptr;
      for (int x = 0; x < width; ++x) {
        // Mask bits also run from the high end: x = 10 is byte 1, bit 5.
        bool transparent = row && ((row[x >> 3] >> (7 - (x & 7))) & 1);
        uint32_t& pixel = frame->m_Pixels[static_cast<size_t>(y) * width + x];
        pixel = transparent ? 0 : (pixel | 0xFF000000u);
      }
    }
  return true;
}

// An icon or cursor file: its first image.
bool DecodeIconFile(const uint8_t* p, size_t size, Win32CursorFrame_t* frame) {
  // The 6-byte header and the first 16-byte directory entry must be there; type 1 is an icon, type
  // 2 a cursor.
  if (size < 6 + 16 || U16(p) != 0 || (U16(p + 2) != 1 && U16(p + 2) != 2) || U16(p + 4) == 0) return false;
  const uint8_t* entry = p + 6;
  bool cursor = U16(p + 2) == 2;
  uint32_t length = U32(entry + 8), offset = U32(entry + 12);
  if (offset > size || length > size - offset) return false;
  // These two entry fields hold the hot spot in cursor files only; in icon files they mean planes
  // and bit depth, so icons get 0, 0.
  return DecodeBitmap(p + offset, length, cursor ? U16(entry + 4) : 0, cursor ? U16(entry + 6) : 0, frame);
}

void ReadFrames(const uint8_t* p, size_t size, Win32CursorImage_t* image) {
  size_t at = 4;  // past "fram"
  while (at + 8 <= size) {
    uint32_t length = U32(p + at + 4);
    if (length > size - at - 8) return;
    if (std::memcmp(p + at, "icon", 4) == 0) {
      Win32CursorFrame_t frame;
      // A frame that does not decode keeps its place, empty, so the steps still count right.
      if (!DecodeIconFile(p + at + 8, length, &frame)) frame = Win32CursorFrame_t();
      image->m_Frames.push_back(std::move(frame));
    }
    // Chunks are padded to an even length: a body of 5 bytes moves on by 8 + 5 + 1 = 14.
    at += 8 + length + (length & 1);
  }
}
}  // namespace

bool Win32DecodeAnimatedCursor(const uint8_t* bytes, size_t size, Win32CursorImage_t* image) {
  *image = Win32CursorImage_t();
  if (!bytes || size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "ACON", 4) != 0)
    return false;
  size_t end = 8 + static_cast<size_t>(U32(bytes + 4));
  // A stated size beyond the buffer is cut back to it, so the walk stays within the bytes given.
  if (end > size) end = size;
  uint32_t steps = 0, displayRate = 0;
  const uint8_t *rates = nullptr, *sequence = nullptr;
  size_t rateCount = 0, sequenceCount = 0;
  for (size_t at = 12; at + 8 <= end;) {
    const uint8_t* chunk = bytes + at;
    size_t length = U32(chunk + 4);
    if (length > end - at - 8) break;
    const uint8_t* body = chunk + 8;
    if (std::memcmp(chunk, "anih", 4) == 0 && length >= 36) {
      steps = U32(body + 8);
      displayRate = U32(body + 28);
    } else if (std::memcmp(chunk, "rate", 4) == 0) {
      // Points into the caller's bytes without a copy. The steps are built after the walk, so
      // rate, sequence and frame chunks may come in any order.
      rates = body;
      rateCount = length / 4;
    } else if (std::memcmp(chunk, "seq ", 4) == 0) {
      sequence = body;
      sequenceCount = length / 4;
    } else if (std::memcmp(chunk, "LIST", 4) == 0 && length >= 4 && std::memcmp(body, "fram", 4) == 0) {
      ReadFrames(body, length, image);
    }
    at += 8 + length + (length & 1);
  }
  // The first frame that decoded stands in for missing ones; if there is none, the whole cursor is
  // refused.
  uint32_t firstGood = 0;
  while (firstGood < image->m_Frames.size() && image->m_Frames[firstGood].m_Pixels.empty()) ++firstGood;
  if (firstGood == image->m_Frames.size()) {
    *image = Win32CursorImage_t();
    return false;
  }
  // A missing or excessive step count is replaced by one step per frame.
  if (steps == 0 || steps > kMaxSteps) steps = static_cast<uint32_t>(image->m_Frames.size());
  for (uint32_t step = 0; step < steps; ++step) {
    uint32_t frame = sequence && step < sequenceCount ? U32(sequence + 4 * step) : step;
    // Keeps each entry of m_StepFrames on a frame with pixels, so its users can index m_Frames
    // without a check. With 2 good frames, 3 steps and no sequence, step 2 shows frame 0.
    if (frame >= image->m_Frames.size() || image->m_Frames[frame].m_Pixels.empty()) frame = firstGood;
    image->m_StepFrames.push_back(frame);
    image->m_StepJiffies.push_back(rates && step < rateCount ? U32(rates + 4 * step) : displayRate);
  }
  return true;
}

size_t Win32CursorStepAt(const Win32CursorImage_t& image, uint64_t elapsedMs) {
  uint64_t run = 0;
  for (uint32_t jiffies : image.m_StepJiffies) run += jiffies;
  // A run of 0 would make the modulo below divide by zero, and a single step needs no timing.
  if (run == 0 || image.m_StepFrames.size() < 2) return 0;
  // Sixtieths of a second since the start, within one run.
  uint64_t t = (elapsedMs * 60 / 1000) % run;
  for (size_t step = 0; step < image.m_StepJiffies.size(); ++step) {
    // With steps of 10 and 20 jiffies, 700 ms are 42 jiffies, or 12 within the run of 30; the
    // first step uses up 10, and the remaining 2 fall in step 1.
    if (t < image.m_StepJiffies[step]) return step;
    t -= image.m_StepJiffies[step];
  }
  return 0;
}
