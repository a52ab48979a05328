// DialogFiles.h -- dialogue files (".dmb") made from the dialogue states' own writers: the demo's
// dialogue and the seeds of the dialogue file fuzz target, sound and damaged.
#pragma once
#include <string>
#include <vector>

class StateMachine_c;

// The demo's dialogue: a greeting, a question with three answers (one asks again, one leads to a
// decision, one says goodbye), and the end with a result for each way out.
StateMachine_c* DialogFilesDemo();
// The machine as a ".dmb" file's bytes (the version word, the registry block, the machine).
std::vector<uint8_t> DialogFilesBytes(StateMachine_c* machine);
// Writes the bytes to the path; false when the file cannot be written.
bool DialogFilesWrite(const std::string& path, StateMachine_c* machine);

struct DialogSeed_t {
  std::string m_sName;
  std::vector<uint8_t> m_Bytes;
  bool m_bReadable;  // whether the reader takes it
  bool m_bInCorpus;  // the deepest file stays out: its size would slow every fuzz input down
};
// Every seed: sound machines of each state kind, and the damage the reader refuses.
std::vector<DialogSeed_t> DialogSeeds();
// Writes each seed of the corpus into the folder as "<name>.dmb".
bool WriteDialogSeeds(const std::string& folder);
