// TestSupport.h -- helpers shared by the test programs: fixture paths and scratch folders.
#pragma once
#include <string>

namespace test {

// Absolute path of a file under tests/ (the fixtures).
std::string DataPath(const std::string& relative);

// A fresh empty folder for this test process, removed at exit.
std::string ScratchDir();

// Writes bytes to a file, creating its folders; returns false on failure.
bool WriteFile(const std::string& path, const std::string& bytes);

// Reads a whole file; empty when it cannot be read.
std::string ReadFile(const std::string& path);

}  // namespace test
