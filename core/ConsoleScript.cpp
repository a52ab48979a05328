// ConsoleScript.cpp -- running text and compiled console scripts.
#include "core/ConsoleScript.h"

#include <cstring>

#include "core/ConsoleCommand.h"
#include "core/ExtConCommand.h"
#include "core/FileSystem.h"
#include "core/MissingFile.h"
#include "core/Report.h"
#include "core/Serialize.h"

namespace {
// Runs console scripts, trying the compiled form of a file first and its text second.
// ConsoleRunScript counts the nesting and lets RunCompiled decide whether the file is compiled; if
// it is not, the opened file goes through ConsoleExecBuffer to ConsoleExecText, which cuts it into
// lines and blocks. A command may start another script, so g_iScriptDepth and g_bChainCut are
// shared by the whole chain. Both run loops test g_bChainCut before going on to another command,
// which is how a cut deep in the chain also stops the scripts above it.
constexpr uint32_t kMagic = 0x666E6962;  // "binf" read as a little-endian u32

int g_iScriptDepth = 0;
bool g_bChainCut = false;  // set when the depth limit was met; cleared when the chain unwinds

// COMPILED_NOT promises that no record has run, so the caller may still try the file as text.
// COMPILED_FAILED comes after the run has begun, when a second try could repeat commands.
enum CompiledResult_e { COMPILED_NOT, COMPILED_RAN, COMPILED_FAILED };

// Takes an unsigned byte, so values from 127 up are not visible. A UTF-8 byte order mark (EF BB
// BF) before the first command is skipped like blanks.
bool IsVisible(uint8_t c) { return c > ' ' && c < 127; }

CompiledResult_e RunCompiled(const char* name) {
  File_c* file = FileOpen(name);
  if (!file) return COMPILED_NOT;
  uint32_t first = 0;
  // A file shorter than four bytes leaves first at 0, which differs from the version, so it is
  // treated as text.
  if (file->m_uSize >= 4 && file->m_pData) std::memcpy(&first, file->m_pData, 4);
  if (first != kConsoleCompiledVersion) {
    FileClose(file);
    return COMPILED_NOT;
  }
  Readable_c stream(file, kConsoleCompiledVersion);
  if (!stream.Open()) {
    stream.Close();
    return COMPILED_NOT;
  }
  uint32_t magic = 0;
  // The second test catches a text whose first four bytes happen to equal the version number.
  if (!stream.TransferValue(magic) || magic != kMagic) {
    stream.Close();
    return COMPILED_NOT;
  }

  bool ok = true;
  uint32_t key = 0;
  stream.TransferValue(key);
  // The key is read ahead, once before the loop and again at the end of each round. Running out of
  // data at a key is thus the normal end of a script and leaves ok true.
  while (!stream.HasError() && !g_bChainCut) {
    uint16_t size = 0;
    stream.TransferValue(size);
    if (stream.HasError()) break;
    ConsoleCommand_c* command = ConsoleGetKeyTable().Find(key);
    if (command) {
      ConArgs_c args;
      bool read = true;
      for (int i = 0; i < command->GetArgCount() && read; ++i) {
        if (command->GetArgKind(i) == CONARG_NUMBER) {
          float value = 0;
          read = stream.TransferValue(value);
          args.AddFloat(value);
        } else {
          read = stream.TransferString(args.AddStringBuffer(), kConsoleArgTextSize);
        }
      }
      // A record cut short ends the run before its command gets incomplete arguments; the commands
      // before it have already taken effect.
      if (!read) {
        ok = false;
        break;
      }
      command->Run(args);
    } else {
      // An unknown key is passed over by its byte count, so that the next key is read from the
      // start of the following record.
      stream.Transfer(nullptr, size);
    }
    stream.TransferValue(key);
  }
  stream.Close();
  return ok ? COMPILED_RAN : COMPILED_FAILED;
}

// Where the brace that ends the definition block starting at "start" lies, or -1 when the
// braces do not balance before the end.
int64_t FindBlockEnd(const uint8_t* data, uint32_t size, uint32_t start) {
  // The scan starts on the opening brace, which raises the depth to 1. In "{a{b}c}" the depth goes
  // 1, 2, 1, 0 and the result is offset 6.
  int depth = 0;
  for (uint32_t i = start; i < size; ++i) {
    if (data[i] == '{')
      ++depth;
    else if (data[i] == '}' && --depth == 0)
      return i;
  }
  return -1;
}
}  // namespace

bool ConsoleExecCompiled(const char* name) { return RunCompiled(name) == COMPILED_RAN; }

void ConsoleExecText(const char* text, uint32_t size) {
  const uint8_t* data = reinterpret_cast<const uint8_t*>(text);
  uint32_t pos = 0;
  while (!g_bChainCut) {
    while (pos < size && !IsVisible(data[pos])) ++pos;
    if (pos >= size) return;

    const uint32_t start = pos;
    bool quoted = false;
    bool raw = false;
    int64_t blockOpen = -1;
    uint32_t i = start;
    while (i < size) {
      uint8_t c = data[i];
      // Raw text is handled first: until "}}" comes, line ends, quotes and single braces in it
      // have no meaning.
      if (raw) {
        if (c == '}' && i + 1 < size && data[i + 1] == '}') {
          raw = false;
          i += 2;
        } else {
          ++i;
        }
        continue;
      }
      // The pair must be tested before the single brace below, or its first "{" would open a
      // definition block.
      if (c == '{' && i + 1 < size && data[i + 1] == '{') {
        raw = true;
        i += 2;
        continue;
      }
      if (c == '\r' || c == '\n') break;
      if (c == '"') {
        quoted = !quoted;
      } else if (quoted && c == '\\') {
        // An escaped quote must not end the quoted part, so the backslash and the next byte are
        // passed together. On the last byte the step is 1, which keeps i within size.
        i += (i + 1 < size) ? 2 : 1;
        continue;
      } else if (c == '{' && !quoted) {
        blockOpen = i;
        break;
      }
      ++i;
    }

    if (blockOpen < 0) {
      uint32_t length = i - start;
      if (length > static_cast<uint32_t>(kConsoleLineLimit)) return;
      // The two extra bytes hold the line feed and the terminator added below.
      char line[kConsoleLineLimit + 2];
      std::memcpy(line, data + start, length);
      line[length] = '\n';
      line[length + 1] = 0;
      ConsoleExecuteLine(line);
      // The line end itself is left for the skip at the top of the loop.
      pos = i;
      continue;
    }

    int64_t close = FindBlockEnd(data, size, static_cast<uint32_t>(blockOpen));
    if (close < 0) return;
    if (close - start + 1 >= kConsoleBlockLimit) return;
    // The block text runs through the brace and the byte after it, when the text has one.
    uint32_t end = static_cast<uint32_t>(close) + 2;
    if (end > size) end = size;
    ExtConExecuteBlock(text + start, end - start);
    // The line end after the brace (CR LF, or a lone LF or CR) is passed over.
    pos = static_cast<uint32_t>(close) + 1;
    for (int k = 0; k < 2 && pos < size && (data[pos] == '\r' || data[pos] == '\n'); ++k) ++pos;
  }
}

void ConsoleExecBuffer(File_c* file) {
  if (!file) return;
  if (file->m_pData) ConsoleExecText(reinterpret_cast<const char*>(file->m_pData), file->m_uSize);
  FileClose(file);
}

bool ConsoleRunScript(const char* name, bool direct) {
  if (!name) return false;
  // Depths 0 to 15 may start a script, so sixteen can be nested and the seventeenth is refused.
  if (g_iScriptDepth >= kConsoleScriptMaxDepth) {
    if (!g_bChainCut) {
      Warning("ConCmdExec_c::Execute: scripts nested deeper than %d, '%s' and the rest of the chain not run",
              kConsoleScriptMaxDepth, name);
      g_bChainCut = true;
    }
    return false;
  }
  ++g_iScriptDepth;
  bool result = true;
  if (RunCompiled(name) == COMPILED_NOT) {
    File_c* file = direct ? FileOpenPath(name) : FileOpen(name);
    if (file) {
      // The files that the script's commands name were asked for by the script.
      MissingFileAsker_c asker(name);
      ConsoleExecBuffer(file);
    } else {
      WarnMissingFile(MISSING_SCRIPT, name);
      result = false;
    }
  }
  // Only the outermost script clears the flag; cleared sooner, the scripts further up would carry
  // on. Each way out after the increment has to pass this line, or the depth would stay too high.
  if (--g_iScriptDepth == 0) g_bChainCut = false;
  return result;
}
