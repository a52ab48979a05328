// Win32CursorImage.h -- the pictures of an animated cursor: the frames of a RIFF "ACON" resource
// decoded from their icon files, with the steps that show them and how long each shows.
//
// The cursor stand-in decodes each cursor once when it is made; the window backend shows the
// frame of the current step. Every read stays inside the bytes given.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// One frame: width x height A8R8G8B8 pixels, rows top first, and the hot spot.
struct Win32CursorFrame_t {
  int m_iWidth = 0, m_iHeight = 0;
  int m_iHotX = 0, m_iHotY = 0;
  std::vector<uint32_t> m_Pixels;
};

struct Win32CursorImage_t {
  std::vector<Win32CursorFrame_t> m_Frames;
  // The steps of one run: the frame each shows and its time in sixtieths of a second.
  std::vector<uint32_t> m_StepFrames;
  std::vector<uint32_t> m_StepJiffies;
};

// False when the bytes hold no frame that decodes (icon files of 1, 4, 8, 24 or 32 bits with
// their masks); steps whose frame is missing or broken show the first frame that decodes.
bool Win32DecodeAnimatedCursor(const uint8_t* bytes, size_t size, Win32CursorImage_t* image);
// The step shown at a time after the cursor was made current; runs repeat.
size_t Win32CursorStepAt(const Win32CursorImage_t& image, uint64_t elapsedMs);
