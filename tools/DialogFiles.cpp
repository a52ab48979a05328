// DialogFiles.cpp -- the demo's dialogue and the dialogue file seeds, written by the states' own
// serializers through the program's stream writer.
#include "tools/DialogFiles.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "core/Serialize.h"
#include "core/StateMachine.h"
#include "scripting/DialogStates.h"

namespace {
DialogPhraseState_c* Phrase(StateMachine_c* machine, const char* text, StateMachineState_c* next = nullptr) {
  auto* state = new DialogPhraseState_c;
  std::snprintf(state->m_szText, sizeof(state->m_szText), "%s", text);
  state->m_pNext = next;
  if (machine) machine->AddState(state);
  return state;
}

DialogTerminateState_c* Terminate(StateMachine_c* machine, int32_t result) {
  auto* state = new DialogTerminateState_c;
  state->m_iResult = result;
  machine->AddState(state);
  return state;
}

DialogChoiceState_c* Choice(StateMachine_c* machine, std::initializer_list<const char*> texts) {
  auto* state = new DialogChoiceState_c;
  for (const char* text : texts) state->m_Choices.Push(String_T<4096>(text));
  machine->AddState(state);
  return state;
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The position of the text in the bytes, or npos.
size_t Find(const std::vector<uint8_t>& bytes, const char* text) {
  const size_t n = std::strlen(text);
  for (size_t i = 0; i + n <= bytes.size(); ++i)
    if (std::memcmp(&bytes[i], text, n) == 0) return i;
  return std::string::npos;
}

void PutU32(std::vector<uint8_t>* bytes, size_t at, uint32_t value) {
  if (at + 4 <= bytes->size()) std::memcpy(&(*bytes)[at], &value, 4);
}

// The machine's bytes; the machine is deleted, and with it its states.
std::vector<uint8_t> Take(StateMachine_c* machine) {
  std::vector<uint8_t> bytes = DialogFilesBytes(machine);
  delete machine;
  return bytes;
}
}  // namespace

StateMachine_c* DialogFilesDemo() {
  auto* machine = new StateMachine_c;
  DialogPhraseState_c* greeting = Phrase(machine, "Smith: Well met, traveller. The forge is hot today.");
  DialogChoiceState_c* question =
      Choice(machine, {"What do you forge?", "Have you any work for me?", "Farewell."});
  DialogPhraseState_c* forge =
      Phrase(machine, "Smith: Blades, mostly, and a hinge when the miller asks.", question);
  auto* work = new DialogDecisionState_c;
  std::snprintf(work->m_szScript, sizeof(work->m_szScript), "smith_has_work");
  machine->AddState(work);
  DialogPhraseState_c* yes = Phrase(machine, "Smith: Bring me ore from the hills and I will pay you well.");
  DialogPhraseState_c* no = Phrase(machine, "Smith: Not today. Come back when the snow melts.");
  DialogPhraseState_c* farewell = Phrase(machine, "Smith: Safe roads.");
  yes->m_pNext = Terminate(machine, 1);
  no->m_pNext = Terminate(machine, 0);
  farewell->m_pNext = Terminate(machine, 2);
  greeting->m_pNext = question;
  question->m_Successors.Push(forge);
  question->m_Successors.Push(work);
  question->m_Successors.Push(farewell);
  work->m_pFirst = yes;
  work->m_pSecond = no;
  std::snprintf(greeting->m_szSound, sizeof(greeting->m_szSound), "smith_greeting");
  machine->SetInitialState(greeting);
  return machine;
}

std::vector<uint8_t> DialogFilesBytes(StateMachine_c* machine) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "morquist_dialog_files";
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  // Test programs run side by side: each write has a name of its own.
  static std::mt19937_64 names{std::random_device{}()};
  const std::string path = (folder / ("machine" + std::to_string(names()) + ".dmb")).string();
  if (!DialogFilesWrite(path, machine)) return {};
  std::vector<uint8_t> bytes = ReadBytes(path);
  std::filesystem::remove(path, error);
  return bytes;
}

bool DialogFilesWrite(const std::string& path, StateMachine_c* machine) {
  Writeable_c stream(path.c_str(), kDialogFileVersion);
  if (!stream.Open()) return false;
  const bool written = DialogMachineWrite(stream, machine);
  return stream.Close() && written;
}

std::vector<DialogSeed_t> DialogSeeds() {
  std::vector<DialogSeed_t> seeds;
  seeds.push_back({"demo", Take(DialogFilesDemo()), true, true});
  {
    auto* machine = new StateMachine_c;
    DialogPhraseState_c* phrase = Phrase(machine, "A line without a speaker");
    phrase->m_pNext = Terminate(machine, 3);
    machine->SetInitialState(phrase);
    seeds.push_back({"phrase", Take(machine), true, true});
  }
  {
    // A choice that one answer leads back to: a state reached twice and through a loop.
    auto* machine = new StateMachine_c;
    DialogChoiceState_c* choice = Choice(machine, {"Again", "Stop"});
    DialogPhraseState_c* again = Phrase(machine, "Echo: again", choice);
    choice->m_Successors.Push(again);
    choice->m_Successors.Push(Terminate(machine, 5));
    machine->SetInitialState(choice);
    seeds.push_back({"loop", Take(machine), true, true});
  }
  {
    // A choice whose texts name a line past its successors, and a decision.
    auto* machine = new StateMachine_c;
    auto* decision = new DialogDecisionState_c;
    std::snprintf(decision->m_szScript, sizeof(decision->m_szScript), "has_key");
    machine->AddState(decision);
    DialogChoiceState_c* choice = Choice(machine, {"One", "Two", "MARK"});
    choice->m_Successors.Push(decision);
    decision->m_pFirst = Terminate(machine, 1);
    decision->m_pSecond = Terminate(machine, 0);
    machine->SetInitialState(choice);
    std::vector<uint8_t> bytes = Take(machine);
    seeds.push_back({"decision", bytes, true, true});
    // The choice count ahead of the last text's length, raised past the bytes left.
    const size_t mark = Find(bytes, "MARK");
    if (mark != std::string::npos && mark >= 8 * 3 + 6) {
      std::vector<uint8_t> counted = bytes;
      // Texts of "One" and "Two" take 4 + 4 bytes each before "MARK"'s length.
      PutU32(&counted, mark - 4 - 8 - 8 - 4, 0x7FFFFFFFu);
      seeds.push_back({"count_past_end", counted, false, true});
    }
  }
  {
    // A text whose stored length does not fit its buffer.
    auto* machine = new StateMachine_c;
    DialogPhraseState_c* phrase = Phrase(machine, "LONGTEXT");
    phrase->m_pNext = Terminate(machine, 0);
    machine->SetInitialState(phrase);
    std::vector<uint8_t> bytes = Take(machine);
    const size_t text = Find(bytes, "LONGTEXT");
    if (text != std::string::npos && text >= 4) {
      PutU32(&bytes, text - 4, 4096);
      seeds.push_back({"long_text", bytes, false, true});
    }
  }
  {
    // A state listed twice: the list's second entry, a reference to the end state written inside
    // the phrase, is aimed at the phrase, as the initial state's reference is.
    auto* machine = new StateMachine_c;
    DialogPhraseState_c* phrase = Phrase(machine, "Twice: said");
    phrase->m_pNext = Terminate(machine, 0);
    machine->SetInitialState(phrase);
    std::vector<uint8_t> bytes = Take(machine);
    uint32_t reference = LabelHash("just a pointer");
    std::vector<size_t> ids;
    for (size_t i = 4; i + 4 <= bytes.size(); ++i) {
      uint32_t label, id;
      std::memcpy(&label, &bytes[i], 4);
      std::memcpy(&id, &bytes[i - 4], 4);
      if (label == reference && id != 0xFFFFFFFFu) ids.push_back(i - 4);
    }
    if (ids.size() == 2) {
      std::memcpy(&bytes[ids[0]], &bytes[ids[1]], 4);
      seeds.push_back({"listed_twice", bytes, false, true});
    }
  }
  {
    // A successor and an initial state that are not the machine's own.
    auto* machine = new StateMachine_c;
    DialogPhraseState_c* stray = Phrase(nullptr, "Stray: not listed");
    DialogPhraseState_c* phrase = Phrase(machine, "Owner: listed", stray);
    machine->SetInitialState(phrase);
    seeds.push_back({"stray_successor", Take(machine), false, true});
    delete stray;
    machine = new StateMachine_c;
    Terminate(machine, 0);
    DialogPhraseState_c* initial = Phrase(nullptr, "Stray: the start");
    machine->SetInitialState(initial);
    seeds.push_back({"stray_initial", Take(machine), false, true});
    delete initial;
  }
  {
    // Each state's successor written inside it, deeper than a reader follows.
    auto* machine = new StateMachine_c;
    std::vector<DialogPhraseState_c*> chain;
    for (int i = 0; i < 2100; ++i) chain.push_back(Phrase(machine, ""));
    for (size_t i = 0; i + 1 < chain.size(); ++i) chain[i]->m_pNext = chain[i + 1];
    machine->SetInitialState(chain[0]);
    seeds.push_back({"deep", Take(machine), false, false});
  }
  {
    std::vector<uint8_t> cut = seeds[0].m_Bytes;
    cut.resize(cut.size() / 2);
    seeds.push_back({"cut", cut, false, true});
  }
  return seeds;
}

bool WriteDialogSeeds(const std::string& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  for (const DialogSeed_t& seed : DialogSeeds()) {
    if (seed.m_Bytes.empty()) return false;
    if (!seed.m_bInCorpus) continue;
    std::ofstream out(folder + "/" + seed.m_sName + ".dmb", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(seed.m_Bytes.data()),
              static_cast<std::streamsize>(seed.m_Bytes.size()));
    if (!out) return false;
  }
  return true;
}
