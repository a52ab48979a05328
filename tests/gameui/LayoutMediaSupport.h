// LayoutMediaSupport.h -- a scratch media folder of the layouts a window test reads, searched by
// the file system until FileSystemClear, with the console commands that read layouts.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/ConsoleCoreCommands.h"
#include "core/FileSystem.h"
#include "tests/TestSupport.h"
#include "ui/FrameDescription.h"

namespace test {

// Writes the files (name, text) into the scratch folder of the name and searches it.
inline void AddLayoutMedia(const char* folder, const std::vector<std::pair<std::string, std::string>>& files) {
  const std::string media = ScratchDir() + "/" + folder;
  std::error_code ec;
  std::filesystem::remove_all(media, ec);
  std::filesystem::create_directories(media, ec);
  for (const auto& [name, text] : files) ASSERT_TRUE(WriteFile(media + "/" + name, text));
  ASSERT_TRUE(FileAddSearchPath(media.c_str(), false, false));
  ConsoleRegisterCoreCommands();
  FrameDescriptionRegister();
}

}  // namespace test
