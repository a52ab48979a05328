// CommandLineSwitches.h -- the switches of the command line that the configuration reads.
#pragma once

// What the command line asked for (read once, when a configuration module starts).
struct CommandLineSwitches_t {
  bool m_bSafeMode;    // "-safemode": the render module starts with safe video settings
  bool m_bAutoDetect;  // "-autodetect", or a failed settings load: the render device chooses
  bool m_bBatch;       // "-batch"
  bool m_bCheckPers;   // "-checkpers"
  bool m_bSmallDump;   // "-smalldump"
  char m_szOnce[256];  // the word after "-once"
  char m_szMap[256];   // the word after "-map"
};

extern CommandLineSwitches_t g_CommandLineSwitches;

// Reads the switches from a command line (at most 255 characters): words at blanks and tabs, the
// first (the program) skipped. After "-once" or "-map" the next word is their text; when they are
// the last word, or the next word begins with "-", nothing after them is looked at.
void ConfigReadCommandLine(const char* commandLine);
