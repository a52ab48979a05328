// ExtConRecord.cpp -- parsing, printing and defaults of the definition-block field kinds.
#include "core/ExtConRecord.h"

#include <cstring>

#include "core/ExtConCommand.h"
#include "core/FloatToInt.h"

// Parses definition-block values from tokens, prints them as text and copies defaults into
// objects, reaching each member by its byte offset. ParseInto and PrintFrom turn an object into a
// member address and pass it to the virtual Parse and Print, which work on that address alone. A
// nested block lends its member to another command as that command's target, whose fields then
// count their offsets from there.
ExtConRecord_c::ExtConRecord_c(const char* name, uint32_t offset, bool nested)
    : m_bNested(nested), m_sName(name), m_uOffset(offset) {}

bool ExtConRecord_c::ParseInto(ExtConTokenizer& tokens, void* target) {
  // Adding the offset to a null target would give a non-null address, such as 16 at offset 16, and
  // Parse would store through it.
  return Parse(tokens, target ? Member(target) : nullptr);
}

bool ExtConRecord_c::PrintFrom(ExtConWriter& writer, const void* target) {
  return Print(writer, Member(target));
}

namespace {
bool NextNumber(ExtConTokenizer& tokens, double* out) {
  if (tokens.Next() != ExtConTokenizer::TOKEN_NUMBER) return false;
  *out = tokens.GetNumber();
  return true;
}
}  // namespace

bool ExtConRecord_Traits_T<float>::Parse(ExtConTokenizer& tokens, float* out) {
  double value;
  if (!NextNumber(tokens, &value)) return false;
  *out = DoubleToFloat(value);
  return true;
}
bool ExtConRecord_Traits_T<float>::Print(ExtConWriter& writer, const float& value) {
  return writer.Printf("%.6g", static_cast<double>(value));
}

bool ExtConRecord_Traits_T<int32_t>::Parse(ExtConTokenizer& tokens, int32_t* out) {
  double value;
  if (!NextNumber(tokens, &value)) return false;
  *out = DoubleToInt(value);
  return true;
}
bool ExtConRecord_Traits_T<int32_t>::Print(ExtConWriter& writer, const int32_t& value) {
  return writer.Printf("%d", value);
}

// Going through 64 bits keeps values above the signed range, such as 4000000000, while 4294967297
// wraps to 1.
bool ExtConRecord_Traits_T<uint32_t>::Parse(ExtConTokenizer& tokens, uint32_t* out) {
  double value;
  if (!NextNumber(tokens, &value)) return false;
  *out = static_cast<uint32_t>(static_cast<uint64_t>(DoubleToInt64(value)));
  return true;
}
bool ExtConRecord_Traits_T<uint32_t>::Print(ExtConWriter& writer, const uint32_t& value) {
  return writer.Printf("%u", value);
}

bool ExtConRecord_Traits_T<uint8_t>::Parse(ExtConTokenizer& tokens, uint8_t* out) {
  double value;
  if (!NextNumber(tokens, &value)) return false;
  // The test is on the double, before any truncation, so 0.5 fails instead of becoming 0.
  if (value == 0.0)
    *out = 0;
  else if (value == 1.0)
    *out = 1;
  else
    return false;
  return true;
}
bool ExtConRecord_Traits_T<uint8_t>::Print(ExtConWriter& writer, const uint8_t& value) {
  return writer.Printf("%d", value);
}

bool ExtConRecord_String_c::Parse(ExtConTokenizer& tokens, void* member) {
  if (tokens.Next() != ExtConTokenizer::TOKEN_STRING) return false;
  const char* text = tokens.GetString();
  size_t length = std::strlen(text);
  // The terminator counts: a capacity of 8 takes 7 characters. A text that is only being dropped
  // must fit too.
  if (length + 1 > m_uCount) return false;
  if (member) std::memcpy(member, text, length + 1);
  return true;
}

bool ExtConRecord_String_c::Print(ExtConWriter& writer, const void* member) {
  // The buffer holds a terminated text unless the program wrote past its capacity; print no
  // more than the capacity in either case.
  return writer.Printf("\"%.*s\"", static_cast<int>(strnlen(static_cast<const char*>(member), m_uCount)),
                       static_cast<const char*>(member));
}

bool ExtConRecord_FloatArray_c::Parse(ExtConTokenizer& tokens, void* member) {
  if (tokens.Next() != ExtConTokenizer::TOKEN_PUNCTUATION || !tokens.IsPunctuation('{')) return false;
  float* values = static_cast<float*>(member);
  for (uint32_t i = 0; i < m_uCount; ++i) {
    float value;
    if (!ExtConRecord_Traits_T<float>::Parse(tokens, &value)) return false;
    // Elements go straight into the member, so a list that fails at its third number has already
    // replaced the first two.
    if (values) values[i] = value;
  }
  return tokens.Next() == ExtConTokenizer::TOKEN_PUNCTUATION && tokens.IsPunctuation('}');
}

bool ExtConRecord_FloatArray_c::Print(ExtConWriter& writer, const void* member) {
  const float* values = static_cast<const float*>(member);
  if (!writer.Printf("{ ")) return false;
  for (uint32_t i = 0; i < m_uCount; ++i) {
    const char* format = i + 1 < m_uCount ? "%.6g, " : "%.6g ";
    if (!writer.Printf(format, static_cast<double>(values[i]))) return false;
  }
  return writer.Printf("}");
}

void ExtConRecord_Command_c::ApplyDefault(void* target) {
  if (!m_pDefault || !m_pCommand) return;
  void* member = Member(target);
  for (int i = 0; i < m_pCommand->GetRecordCount(); ++i) {
    ExtConRecord_c* field = m_pCommand->GetRecord(i);
    // Copying by field, not as one run of bytes, leaves construction fields and bytes that no
    // field describes as the target has them.
    if (!field->IsConstruction()) field->CopyMember(member, m_pDefault);
  }
}

void ExtConRecord_Command_c::CopyMember(void* targetObject, const void* sourceObject) {
  if (!m_pCommand) return;
  // Inner offsets count from the start of the embedded object, so both addresses move there first;
  // a nested inner field repeats this one level down.
  void* target = Member(targetObject);
  const void* source = Member(sourceObject);
  for (int i = 0; i < m_pCommand->GetRecordCount(); ++i) {
    ExtConRecord_c* field = m_pCommand->GetRecord(i);
    if (!field->IsConstruction()) field->CopyMember(target, source);
  }
}

bool ExtConRecord_Command_c::Parse(ExtConTokenizer& tokens, void* member) {
  if (member && m_pCommand) {
    // The command has a single target, so the previous one is put back whether the nested body
    // parses or fails.
    void* previous = m_pCommand->GetTarget();
    m_pCommand->SetTarget(member);
    bool ok = m_pCommand->ParseBlock(tokens);
    m_pCommand->SetTarget(previous);
    return ok;
  }
  // Without a target the body is skipped as a balanced group of braces.
  if (tokens.Next() != ExtConTokenizer::TOKEN_PUNCTUATION || !tokens.IsPunctuation('{')) return false;
  // For "{ a { 1 } }" the depth runs 1, 2, 1, 0. A brace inside quotes is part of a string token
  // and does not count.
  int depth = 1;
  while (depth > 0) {
    int32_t kind = tokens.Next();
    // Next keeps returning TOKEN_END once the text has run out, so an unclosed body would
    // otherwise loop forever.
    if (kind == ExtConTokenizer::TOKEN_END || kind == ExtConTokenizer::TOKEN_ERROR) return false;
    if (tokens.IsPunctuation('{'))
      ++depth;
    else if (tokens.IsPunctuation('}'))
      --depth;
  }
  return true;
}

bool ExtConRecord_Command_c::Print(ExtConWriter& writer, const void* member) {
  if (!m_pCommand) return writer.Printf("{ }");
  return m_pCommand->WriteBody(writer, member);
}
