// ExtConCommand.cpp -- block commands: their fields, the two-pass parse and the block writer.
#include "core/ExtConCommand.h"

#include <cstring>

#include "core/ModuleExtCon.h"
#include "core/StrNoCase.h"
#include "platform/win32/Win32File.h"

namespace {
// Nested bodies are parsed by recursion; a block command that nests itself could otherwise be
// driven as deep as its text nests.
constexpr int kMaxNesting = 64;
// Counts the ParseBlock calls now running, across all commands; at 64 a further block is refused.
int g_iParseNesting = 0;
}  // namespace

ExtConCommand_c::ExtConCommand_c(const char* name) : m_sName(name) {}

ExtConCommand_c::~ExtConCommand_c() {
  for (int i = 0; i < m_Records.Count(); ++i) delete m_Records[i];
  m_Records.Free();
}

void ExtConCommand_c::AddRecord(ExtConRecord_c* field, const void* defaultValue) {
  field->SetDefault(defaultValue);
  field->SetFlags(m_bConstructionFlag, m_bHiddenFlag);
  m_Records.Push(field);
}

void ExtConCommand_c::AddFloat(const char* name, uint32_t offset, const float* defaultValue) {
  AddRecord(new ExtConRecord_Float_c(name, offset), defaultValue);
}

void ExtConCommand_c::AddInt(const char* name, uint32_t offset, const int32_t* defaultValue) {
  AddRecord(new ExtConRecord_Int_c(name, offset), defaultValue);
}

void ExtConCommand_c::AddDword(const char* name, uint32_t offset, const uint32_t* defaultValue) {
  AddRecord(new ExtConRecord_Dword_c(name, offset), defaultValue);
}

void ExtConCommand_c::AddBool(const char* name, uint32_t offset, const uint8_t* defaultValue) {
  AddRecord(new ExtConRecord_Bool_c(name, offset), defaultValue);
}

void ExtConCommand_c::AddString(const char* name, uint32_t offset, uint32_t capacity,
                                const char* defaultValue) {
  auto* field = new ExtConRecord_String_c(name, offset, capacity);
  // A capacity of 0 has to leave here, because capacity - 1 below would wrap to a huge length.
  // With a capacity of 4, "abcdef" is kept as "abc" and a zero.
  if (!defaultValue || capacity == 0) {
    AddRecord(field, nullptr);
    return;
  }
  // The default is kept as capacity bytes: the text, cut to fit, and zeros after it.
  char* bytes = static_cast<char*>(MemAlloc(capacity));
  std::memset(bytes, 0, capacity);
  std::memcpy(bytes, defaultValue, strnlen(defaultValue, capacity - 1));
  AddRecord(field, bytes);
  MemFree(bytes);
}

void ExtConCommand_c::AddFloatArray(const char* name, uint32_t offset, uint32_t count,
                                    const float* defaultValues) {
  AddRecord(new ExtConRecord_FloatArray_c(name, offset, count), defaultValues);
}

void ExtConCommand_c::AddCommandRecord(const char* name, uint32_t offset, const char* commandName,
                                       uint32_t objectSize, const void* defaultObject) {
  ExtConCommand_c* other = GetModuleExtCon()->FindCommand(commandName);
  AddRecord(new ExtConRecord_Command_c(name, offset, other, objectSize), defaultObject);
}

void ExtConCommand_c::RemoveRecordsFrom(int index) {
  if (index < 0) index = 0;
  while (m_Records.Count() > index) {
    delete m_Records[m_Records.Count() - 1];
    m_Records.RemoveAt(m_Records.Count() - 1);
  }
}

ExtConRecord_c* ExtConCommand_c::FindRecord(const char* name) const {
  for (int i = 0; i < m_Records.Count(); ++i)
    if (StrEqualNoCase(m_Records[i]->GetName(), name)) return m_Records[i];
  return nullptr;
}

// Makes one pass over the body, from its opening to its closing brace. Fields that belong to the
// other pass are still parsed, so that the tokens move past their values. A failed pass leaves the
// fields stored so far in place and applies no defaults.
bool ExtConCommand_c::ParseBody(ExtConTokenizer& tokens, bool constructionPass) {
  if (tokens.Next() != ExtConTokenizer::TOKEN_PUNCTUATION || !tokens.IsPunctuation('{')) return false;
  bool seenBuffer[64];
  bool* seen = seenBuffer;
  // The count is taken once and sizes the seen flags, so fields must not be added or removed until
  // the pass ends.
  const int count = m_Records.Count();
  if (count > 64) seen = static_cast<bool*>(MemAlloc(static_cast<size_t>(count)));
  std::memset(seen, 0, static_cast<size_t>(count));
  bool ok = true;
  // Failures inside the loop break instead of returning, so a seen array from MemAlloc is still
  // freed below.
  for (;;) {
    int32_t kind = tokens.Next();
    // Any punctuation ends the loop, and the check after it accepts only a closing brace. An empty
    // body is therefore valid and takes just the defaults.
    if (kind == ExtConTokenizer::TOKEN_PUNCTUATION) break;
    if (kind != ExtConTokenizer::TOKEN_IDENTIFIER) {
      ok = false;
      break;
    }
    ExtConRecord_c* field = nullptr;
    int index = 0;
    // The first field of a name wins: a later field with the same name never receives text and can
    // only take its default.
    for (; index < count; ++index) {
      if (StrEqualNoCase(m_Records[index]->GetName(), tokens.GetIdentifier())) {
        field = m_Records[index];
        break;
      }
    }
    if (tokens.Next() != ExtConTokenizer::TOKEN_PUNCTUATION || !tokens.IsPunctuation('=')) {
      ok = false;
      break;
    }
    if (!field) {
      // An undeclared field: exactly one token is its value.
      if (tokens.Next() == ExtConTokenizer::TOKEN_ERROR) {
        ok = false;
        break;
      }
      continue;
    }
    // A null target makes the field read its value without storing it.
    void* target = field->IsConstruction() == constructionPass ? m_pTarget : nullptr;
    if (!field->ParseInto(tokens, target)) {
      ok = false;
      break;
    }
    seen[index] = true;
  }
  if (ok && !tokens.IsPunctuation('}')) ok = false;
  if (ok) {
    for (int i = 0; i < count; ++i) {
      ExtConRecord_c* field = m_Records[i];
      // Defaults come last and only for this pass's fields, so the construction pass never writes
      // an ordinary field's default into the command object.
      if (field->IsConstruction() == constructionPass && !seen[i] && field->HasDefault())
        field->ApplyDefault(m_pTarget);
    }
  }
  if (seen != seenBuffer) MemFree(seen);
  return ok;
}

bool ExtConCommand_c::ParseBlock(ExtConTokenizer& tokens) {
  // The test comes before the counter goes up, so a refused block leaves the count unchanged. Past
  // this point the local object's destructor lowers it on every return.
  if (g_iParseNesting >= kMaxNesting) return false;
  struct Nesting {
    Nesting() { ++g_iParseNesting; }
    ~Nesting() { --g_iParseNesting; }
  } nesting;

  // Remembers the place before the opening brace, so that the second pass can read the same body
  // again.
  const char* start = tokens.GetPosition();
  void* given = m_pTarget;
  OnParseBegin();

  // Construction fields use offsets inside the command object, so the command is its own target
  // for this pass. The given target is put back before the result is checked, so a failure here
  // does not lose it.
  m_pTarget = this;
  bool ok = ParseBody(tokens, true);
  m_pTarget = given;
  if (!ok) return false;

  if (!m_pTarget) {
    m_pTarget = ConstructObject();
  } else {
    OnTargetGiven();
  }
  // OnParseFailed does not run for a failed construction pass or a missing object, only when the
  // second pass fails.
  if (!m_pTarget) return false;

  tokens.SetPosition(start);
  ok = ParseBody(tokens, false);
  if (ok)
    OnParseEnd();
  else
    OnParseFailed();
  // A constructed object is dropped only after OnParseEnd or OnParseFailed, which can still read
  // it through GetTarget. The next parse then constructs a new one, while a target that was given
  // stays set.
  if (!given) m_pTarget = nullptr;
  return ok;
}

bool ExtConCommand_c::WriteBody(ExtConWriter& writer, const void* target) {
  if (!writer.Printf("{")) return false;
  void* previous = m_pTarget;
  m_pTarget = const_cast<void*>(target);
  OnWriteBegin();
  // A body goes on one line, like { a=value b=value }, only when it is written at a depth above 0
  // and none of its visible fields is itself nested.
  bool inlineBody = writer.m_iDepth > 0;
  for (int i = 0; i < m_Records.Count() && inlineBody; ++i)
    if (!m_Records[i]->IsHidden() && m_Records[i]->IsNested()) inlineBody = false;

  ++writer.m_iDepth;
  for (int pass = 0; pass < 2; ++pass) {
    const bool construction = pass == 0;
    // The first pass reads construction fields from the command object, not from the target, so
    // those members must already hold this target's values. OnWriteBegin has run by now and can
    // load them.
    const void* source = construction ? static_cast<const void*>(this) : target;
    for (int i = 0; i < m_Records.Count(); ++i) {
      ExtConRecord_c* field = m_Records[i];
      if (field->IsHidden() || field->IsConstruction() != construction) continue;
      if (inlineBody)
        writer.Printf(" %s=", field->GetName());
      else
        writer.NewLine() && writer.Printf("%s = ", field->GetName());
      field->PrintFrom(writer, source);
    }
  }
  --writer.m_iDepth;
  if (inlineBody)
    writer.Printf(" }");
  else
    writer.NewLine() && writer.Printf("}");
  OnWriteEnd();
  m_pTarget = previous;
  // The results of the single prints are not checked; an overflow in any of them shows up here.
  return !writer.HasOverflowed();
}

void ExtConParseAbandoned() { g_iParseNesting = 0; }

bool ExtConExecuteBlock(const char* text, size_t length) {
  if (!text) return false;
  ExtConTokenizer tokens(text, length);
  if (tokens.Next() != ExtConTokenizer::TOKEN_IDENTIFIER) return false;
  ExtConCommand_c* command = GetModuleExtCon()->FindCommand(tokens.GetIdentifier());
  if (!command) return false;
  // Parsing stops at the block's closing brace, so text after it is not read.
  return command->ParseBlock(tokens);
}

bool ExtConWriteBlockText(char* buffer, size_t capacity, const void* target, ExtConCommand_c* command) {
  if (!buffer || !command) return false;
  ExtConWriter writer(buffer, capacity);
  writer.Printf("%s ", command->GetName());
  command->WriteBody(writer, target);
  writer.Printf("\n\n");
  return !writer.HasOverflowed();
}

bool ExtConWriteBlock(HANDLE file, const void* target, ExtConCommand_c* command) {
  char buffer[4096];
  std::memset(buffer, 0, sizeof(buffer));
  if (!ExtConWriteBlockText(buffer, sizeof(buffer), target, command)) return false;
  DWORD length = static_cast<DWORD>(std::strlen(buffer));
  DWORD written = 0;
  // A short write counts as a failure even when WriteFile succeeds, but the bytes already written
  // stay in the file.
  return WriteFile(file, buffer, length, &written, nullptr) && written == length;
}
