// TestSupport.h -- helpers shared by the test programs: fixture paths, scratch folders, reference images.
#pragma once
#include <string>
#include <vector>

namespace test {

// Absolute path of a file under tests/ (the fixtures).
std::string DataPath(const std::string& relative);

// A fresh empty folder for this test process, removed at exit.
std::string ScratchDir();

// Writes bytes to a file, creating its folders; returns false on failure.
bool WriteFile(const std::string& path, const std::string& bytes);

// Reads a whole file; empty when it cannot be read.
std::string ReadFile(const std::string& path);

// A program started by a test, its standard output and error going to one file.
struct Process {
  int pid = -1;
  std::string outputPath;
};

// Starts the program with the arguments (the program first), in the test's environment.
Process StartProcess(const std::vector<std::string>& arguments);
// Waits up to the timeout for the program's end: its exit code, or -1 when it did not end (it is
// then killed) or ended by a signal.
int WaitProcess(const Process& process, double timeoutSeconds);
// Runs the program to its end; its output goes to *output when given.
int RunProcess(const std::vector<std::string>& arguments, double timeoutSeconds,
               std::string* output = nullptr);

// Compares an image with a reference PPM under tests/ (RGB, alpha ignored). Each channel may differ
// by `tolerance`; on failure the actual image is written beside the reference as "<name>.actual.ppm"
// and the message says where and how many pixels differ.
bool MatchReference(const std::string& relativePath, const std::vector<uint32_t>& argb, uint32_t width,
                    uint32_t height, int tolerance, std::string* message);
// Writes A8R8G8B8 pixels as a binary PPM.
bool WritePPM(const std::string& path, const std::vector<uint32_t>& argb, uint32_t width, uint32_t height);

}  // namespace test
