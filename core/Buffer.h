// Buffer.h -- read-only byte views over a file of the file table or over a text in memory.
//
// The script host takes its source through a Buffer_c, so a chunk may come from a data file or
// from a string. A FileBuffer_c holds a reference on its file for its whole life; a
// StringBuffer_c does not own its text, which must outlive it.
#pragma once
#include <cstdint>

#include "core/Memory.h"

class File_c;

class Buffer_c {
 public:
  Buffer_c() = default;
  Buffer_c(const Buffer_c&) = delete;
  Buffer_c& operator=(const Buffer_c&) = delete;
  virtual ~Buffer_c() = default;
  virtual const uint8_t* GetData() = 0;
  virtual uint32_t GetSize() = 0;

  static void* operator new(size_t size) { return MemAlloc(size); }
  static void operator delete(void* block) { MemFree(block); }
};

class FileBuffer_c : public Buffer_c {
 public:
  // Takes a reference on the file, which loads it when needed.
  explicit FileBuffer_c(File_c* file);
  // Gives the reference back.
  ~FileBuffer_c() override;
  const uint8_t* GetData() override;
  uint32_t GetSize() override;

 private:
  File_c* m_pFile;
};

class StringBuffer_c : public Buffer_c {
 public:
  // Keeps the pointer and measures the text once, without its terminator.
  explicit StringBuffer_c(const char* text);
  const uint8_t* GetData() override;
  uint32_t GetSize() override;

 private:
  const char* m_pText;
  uint32_t m_uLength;
};
