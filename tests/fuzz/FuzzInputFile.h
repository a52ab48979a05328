// FuzzInputFile.h -- files of the file table whose bytes are a fuzz input or a target's own media,
// held in a block of exactly their size, so a reader that runs past the end touches memory the
// sanitizers watch.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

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

// A file whose bytes the target sets (an input, or media of its own) and which loads as often as
// it is opened, each load into a fresh block of exactly their size.
class FuzzMediaFile_c : public File_c {
 public:
  explicit FuzzMediaFile_c(const char* name) { SetName(name); }
  FuzzMediaFile_c(const char* name, const void* bytes, size_t size) : FuzzMediaFile_c(name) {
    Set(bytes, size);
  }
  ~FuzzMediaFile_c() override { Unload(); }
  void Set(const void* bytes, size_t size) {
    const auto* begin = static_cast<const uint8_t*>(bytes);
    m_Bytes.assign(begin, begin + size);
    m_uSize = static_cast<uint32_t>(size);
  }
  void Reload() override {}
  bool ReadPart(uint32_t, void*, uint32_t&) override { return false; }
  FileStored_c* OpenStream() override { return nullptr; }
  bool Load(void*) override {
    Unload();
    m_uSize = static_cast<uint32_t>(m_Bytes.size());
    m_pData = static_cast<uint8_t*>(std::malloc(m_Bytes.empty() ? 1 : m_Bytes.size()));
    if (!m_Bytes.empty()) std::memcpy(m_pData, m_Bytes.data(), m_Bytes.size());
    return true;
  }
  void Unload() override {
    std::free(m_pData);
    m_pData = nullptr;
  }

 private:
  std::vector<uint8_t> m_Bytes;
};
