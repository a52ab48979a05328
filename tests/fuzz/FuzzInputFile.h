// FuzzInputFile.h -- a file of the file table whose bytes are a fuzz input, held in a block of
// exactly their size, so a reader that runs past the input's end touches memory the sanitizers
// watch.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/File.h"

class FuzzInputFile_c : public File_c {
 public:
  FuzzInputFile_c(const char* name, const uint8_t* data, size_t size) {
    SetName(name);
    m_uSize = static_cast<uint32_t>(size);
    m_pData = static_cast<uint8_t*>(std::malloc(size ? size : 1));
    if (size) std::memcpy(m_pData, data, size);
    m_iRefCount = 1;
  }
  ~FuzzInputFile_c() override { Unload(); }
  void Reload() override {}
  bool ReadPart(uint32_t, void*, uint32_t&) override { return false; }
  FileStored_c* OpenStream() override { return nullptr; }
  bool Load(void*) override { return m_pData != nullptr; }
  void Unload() override {
    std::free(m_pData);
    m_pData = nullptr;
  }
};
