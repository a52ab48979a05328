// ShaderTokens.cpp -- GLSL sources to shader token streams: loading, model checks, framing, output.
#include "tools/shadertokens/ShaderTokens.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

namespace {

constexpr uint32_t kCommentToken = 0x0000FFFEu;
constexpr uint32_t kEndToken = 0x0000FFFFu;
constexpr uint32_t kMaxCommentDwords = 0x7FFFu;
// "GLSL" as a four-character code: the first character in the lowest byte.
constexpr uint32_t kGlslTag = 'G' | ('L' << 8) | ('S' << 16) | (static_cast<uint32_t>('L') << 24);
constexpr int kMaxIncludeDepth = 16;

const ShaderModel_t kModels[] = {
    {"vs_1_1", 0xFFFE0101u, false, 96, 0, 0}, {"vs_2_0", 0xFFFE0200u, false, 256, 0, 0},
    {"ps_1_1", 0xFFFF0101u, true, 8, 4, 4},   {"ps_1_4", 0xFFFF0104u, true, 8, 6, 6},
    {"ps_2_0", 0xFFFF0200u, true, 32, 16, 8},
};

bool ReadText(const std::string& path, std::string* text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  *text = bytes.str();
  return true;
}

std::string FolderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// `#include "name"` with nothing else on the line but blanks; the name in *name.
bool IsInclude(const std::string& line, std::string* name) {
  size_t i = line.find_first_not_of(" \t");
  if (i == std::string::npos || line.compare(i, 8, "#include") != 0) return false;
  size_t open = line.find('"', i + 8);
  size_t close = open == std::string::npos ? open : line.find('"', open + 1);
  if (close == std::string::npos) return false;
  *name = line.substr(open + 1, close - open - 1);
  return true;
}

bool LoadFile(const std::string& path, int depth, std::vector<std::string>* stack, std::string* out,
              std::vector<std::string>* files, std::string* error) {
  if (depth > kMaxIncludeDepth) {
    *error = path + ": includes nest deeper than " + std::to_string(kMaxIncludeDepth);
    return false;
  }
  for (const std::string& open : *stack) {
    if (open == path) {
      *error = path + ": includes itself";
      return false;
    }
  }
  std::string text;
  if (!ReadText(path, &text)) {
    *error = path + ": cannot be read";
    return false;
  }
  files->push_back(path);
  stack->push_back(path);
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string name;
    if (IsInclude(line, &name)) {
      if (name.empty()) {
        *error = path + ":" + std::to_string(number) + ": an include without a name";
        return false;
      }
      if (!LoadFile(FolderOf(path) + name, depth + 1, stack, out, files, error)) return false;
      continue;
    }
    *out += line;
    *out += '\n';
  }
  stack->pop_back();
  return true;
}

// The source with its comments replaced by blanks, so that scans see code only.
std::string WithoutComments(const std::string& source) {
  std::string code = source;
  for (size_t i = 0; i < code.size(); ++i) {
    if (code.compare(i, 2, "//") == 0) {
      while (i < code.size() && code[i] != '\n') code[i++] = ' ';
    } else if (code.compare(i, 2, "/*") == 0) {
      size_t end = code.find("*/", i + 2);
      end = end == std::string::npos ? code.size() : end + 2;
      for (; i < end; ++i)
        if (code[i] != '\n') code[i] = ' ';
      --i;
    }
  }
  return code;
}

bool IsIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The value of a preprocessor condition: integers, names (a defined name stands for its value,
// any other for 0), defined(NAME) and defined NAME, ! ~ unary - +, * / %, + -, << >>, < <= > >=,
// == !=, &, ^, |, && and ||, with C's precedence and parentheses. False when the condition is not
// such an expression.
class ConditionEvaluator_c {
 public:
  ConditionEvaluator_c(const std::map<std::string, std::string>& defines, int depth = 0)
      : m_Defines(defines), m_iDepth(depth) {}

  bool Evaluate(const std::string& text, long long* value) {
    m_Text = text;
    m_uAt = 0;
    m_bOk = true;
    long long v = Binary(0);
    Skip();
    if (!m_bOk || m_uAt != m_Text.size()) return false;
    *value = v;
    return true;
  }

 private:
  void Skip() {
    while (m_uAt < m_Text.size() && std::isspace(static_cast<unsigned char>(m_Text[m_uAt]))) ++m_uAt;
  }
  bool Accept(const char* op) {
    Skip();
    size_t n = std::strlen(op);
    if (m_Text.compare(m_uAt, n, op) != 0) return false;
    // "<" is not the start of "<<" or "<=", "&" not of "&&", and so on.
    if (n == 1 && m_uAt + 1 < m_Text.size()) {
      char next = m_Text[m_uAt + 1];
      if ((op[0] == '<' || op[0] == '>') && (next == op[0] || next == '=')) return false;
      if ((op[0] == '&' || op[0] == '|') && next == op[0]) return false;
      if ((op[0] == '!' || op[0] == '=') && next == '=') return false;
    }
    m_uAt += n;
    return true;
  }
  std::string Name() {
    Skip();
    size_t start = m_uAt;
    while (m_uAt < m_Text.size() && IsIdent(m_Text[m_uAt])) ++m_uAt;
    return m_Text.substr(start, m_uAt - start);
  }
  static bool IsIdent(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

  long long Unary() {
    if (Accept("!")) return !Unary();
    if (Accept("~")) return ~Unary();
    if (Accept("-")) return -Unary();
    if (Accept("+")) return Unary();
    if (Accept("(")) {
      long long v = Binary(0);
      if (!Accept(")")) m_bOk = false;
      return v;
    }
    Skip();
    if (m_uAt < m_Text.size() && std::isdigit(static_cast<unsigned char>(m_Text[m_uAt]))) {
      size_t start = m_uAt;
      while (m_uAt < m_Text.size() && IsIdent(m_Text[m_uAt])) ++m_uAt;
      std::string digits = m_Text.substr(start, m_uAt - start);
      while (!digits.empty() &&
             (digits.back() == 'u' || digits.back() == 'U' || digits.back() == 'l' || digits.back() == 'L'))
        digits.pop_back();
      char* end = nullptr;
      long long v = std::strtoll(digits.c_str(), &end, 0);
      if (digits.empty() || *end != '\0') m_bOk = false;
      return v;
    }
    std::string name = Name();
    if (name.empty()) {
      m_bOk = false;
      return 0;
    }
    if (name == "defined") {
      bool paren = Accept("(");
      std::string what = Name();
      if (what.empty() || (paren && !Accept(")"))) m_bOk = false;
      return m_Defines.count(what) ? 1 : 0;
    }
    auto found = m_Defines.find(name);
    if (found == m_Defines.end()) return 0;
    // A defined name stands for its value, itself a condition (an empty value is refused).
    long long v = 0;
    if (m_iDepth >= 16 || !ConditionEvaluator_c(m_Defines, m_iDepth + 1).Evaluate(found->second, &v))
      m_bOk = false;
    return v;
  }

  // Precedence climbing over the binary operators, loosest first.
  long long Binary(int level) {
    static const char* const kLevels[][6] = {
        {"||"},       {"&&"},     {"|"},          {"^"}, {"&"}, {"==", "!="}, {"<=", ">=", "<", ">"},
        {"<<", ">>"}, {"+", "-"}, {"*", "/", "%"}};
    constexpr int kCount = sizeof(kLevels) / sizeof(kLevels[0]);
    if (level == kCount) return Unary();
    long long left = Binary(level + 1);
    for (;;) {
      const char* op = nullptr;
      for (const char* candidate : kLevels[level])
        if (candidate && Accept(candidate)) {
          op = candidate;
          break;
        }
      if (!op) return left;
      long long right = Binary(level + 1);
      const std::string o = op;
      if (o == "||")
        left = left || right;
      else if (o == "&&")
        left = left && right;
      else if (o == "|")
        left |= right;
      else if (o == "^")
        left ^= right;
      else if (o == "&")
        left &= right;
      else if (o == "==")
        left = left == right;
      else if (o == "!=")
        left = left != right;
      else if (o == "<=")
        left = left <= right;
      else if (o == ">=")
        left = left >= right;
      else if (o == "<")
        left = left < right;
      else if (o == ">")
        left = left > right;
      else if (o == "<<")
        left = (right >= 0 && right < 63) ? left << right : 0;
      else if (o == ">>")
        left = (right >= 0 && right < 63) ? left >> right : 0;
      else if (o == "+")
        left += right;
      else if (o == "-")
        left -= right;
      else if (o == "*")
        left *= right;
      else if (right == 0)
        m_bOk = false;
      else if (o == "/")
        left /= right;
      else
        left %= right;
    }
  }

  const std::map<std::string, std::string>& m_Defines;
  int m_iDepth;
  std::string m_Text;
  size_t m_uAt = 0;
  bool m_bOk = true;
};

// The code that survives the preprocessor's conditionals, other lines blanked: #define and #undef
// are followed, #ifdef, #ifndef, #if, #elif, #else and #endif are obeyed. An #if or #elif whose
// condition is not an expression of integers and names counts as true, so that its code is still
// checked. With `keep`, the directives other than the conditionals stay where they are active, and
// a condition that is no such expression is an error (in *error).
std::string ActiveCode(const std::string& code, bool keep = false, std::string* error = nullptr) {
  std::map<std::string, std::string> defined;
  auto word = [](const std::string& text, size_t at) {
    size_t start = text.find_first_not_of(" \t", at);
    if (start == std::string::npos) return std::string();
    size_t end = start;
    while (end < text.size() && IsIdentChar(text[end])) ++end;
    return text.substr(start, end - start);
  };
  auto evaluate = [&](const std::string& rest) {
    long long value = 0;
    if (!ConditionEvaluator_c(defined).Evaluate(rest, &value)) {
      if (error && error->empty())
        *error = "the condition \"" + rest + "\" is no expression of integers and names";
      return true;
    }
    return value != 0;
  };
  struct Level_t {
    bool bParentActive, bActive, bTaken;
  };
  std::vector<Level_t> levels;
  bool active = true;
  std::string out;
  size_t lineStart = 0;
  while (lineStart < code.size()) {
    size_t lineEnd = code.find('\n', lineStart);
    if (lineEnd == std::string::npos) lineEnd = code.size();
    std::string line = code.substr(lineStart, lineEnd - lineStart);
    size_t hash = line.find_first_not_of(" \t");
    bool directive = hash != std::string::npos && line[hash] == '#';
    bool kept = false;
    if (directive) {
      std::string name = word(line, hash + 1);
      kept = keep && name != "if" && name != "ifdef" && name != "ifndef" && name != "elif" &&
             name != "else" && name != "endif";
      size_t after = line.find(name, hash) + name.size();
      if (name == "ifdef" || name == "ifndef" || name == "if") {
        bool condition = name == "if" ? evaluate(line.substr(after))
                                      : (defined.count(word(line, after)) != 0) == (name == "ifdef");
        levels.push_back({active, active && condition, condition});
        active = levels.back().bActive;
      } else if ((name == "else" || name == "elif") && !levels.empty()) {
        Level_t& level = levels.back();
        bool condition = !level.bTaken && (name == "else" || evaluate(line.substr(after)));
        level.bActive = level.bParentActive && condition;
        level.bTaken = level.bTaken || condition;
        active = level.bActive;
      } else if (name == "endif" && !levels.empty()) {
        active = levels.back().bParentActive;
        levels.pop_back();
      } else if (active && name == "define") {
        std::string defineName = word(line, after);
        size_t valueAt = line.find(defineName, after) + defineName.size();
        std::string value = valueAt < line.size() ? line.substr(valueAt) : std::string();
        size_t first = value.find_first_not_of(" \t");
        value = first == std::string::npos ? std::string() : value.substr(first);
        while (!value.empty() && std::isspace(static_cast<unsigned char>(value.back()))) value.pop_back();
        defined[defineName] = value;
      } else if (active && name == "undef") {
        defined.erase(word(line, after));
      }
    }
    out += (active && (!directive || kept)) ? line : std::string(line.size(), ' ');
    if (lineEnd < code.size()) out += '\n';
    lineStart = lineEnd + 1;
  }
  return out;
}

struct Token_t {
  std::string text;
  size_t uOffset;
};

// Identifiers, numbers and single punctuation characters, in order.
std::vector<Token_t> Tokens(const std::string& code) {
  std::vector<Token_t> tokens;
  size_t i = 0;
  while (i < code.size()) {
    char c = code[i];
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
    } else if (IsIdentChar(c)) {
      size_t start = i;
      while (i < code.size() && IsIdentChar(code[i])) ++i;
      tokens.push_back({code.substr(start, i - start), start});
    } else {
      tokens.push_back({std::string(1, c), i});
      ++i;
    }
  }
  return tokens;
}

// The number after a one-letter or two-letter prefix ("s12", "oT3"); -1 when the rest is not a
// decimal number.
int IndexAfter(const std::string& text, size_t prefix) {
  if (text.size() <= prefix || text.size() > prefix + 4) return -1;
  int value = 0;
  for (size_t i = prefix; i < text.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

bool IsNumber(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

int LineOf(const std::string& code, size_t offset) {
  int line = 1;
  for (size_t i = 0; i < offset && i < code.size(); ++i)
    if (code[i] == '\n') ++line;
  return line;
}

}  // namespace

const ShaderModel_t* ShaderModelFind(const std::string& name) {
  for (const ShaderModel_t& model : kModels)
    if (name == model.pName) return &model;
  return nullptr;
}

bool ShaderSourceLoad(const std::string& path, const std::vector<std::string>& defines, std::string* source,
                      std::vector<std::string>* files, std::string* error) {
  std::string text;
  std::vector<std::string> stack;
  if (!LoadFile(path, 0, &stack, &text, files, error)) return false;
  std::string lines;
  for (const std::string& define : defines) {
    size_t equals = define.find('=');
    std::string name = define.substr(0, equals);
    if (name.empty() || !std::isalpha(static_cast<unsigned char>(name[0])) ||
        name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_") !=
            std::string::npos) {
      *error = path + ": the define \"" + define + "\" does not start with a name";
      return false;
    }
    lines += "#define ";
    lines += name;
    if (equals != std::string::npos) {
      lines += ' ';
      lines.append(define, equals + 1, std::string::npos);
    }
    lines += '\n';
  }
  size_t start = text.find_first_not_of(" \t\r\n");
  if (start != std::string::npos && text.compare(start, 8, "#version") == 0) {
    size_t end = text.find('\n', start);
    end = end == std::string::npos ? text.size() : end + 1;
    *source = text.substr(0, end) + lines + text.substr(end);
  } else {
    *source = lines + text;
  }
  return true;
}

bool ShaderSourceCheck(const ShaderModel_t& model, const std::string& source, std::string* error) {
  const std::string code = ActiveCode(WithoutComments(source));
  const std::vector<Token_t> tokens = Tokens(code);
  auto fail = [&](size_t offset, const std::string& what) {
    *error = "line " + std::to_string(LineOf(code, offset)) + ": " + what + " (" + model.pName + ")";
    return false;
  };
  size_t declarationStart = 0;  // the first token of the current declaration or statement
  for (size_t i = 0; i < tokens.size(); ++i) {
    const std::string& t = tokens[i].text;
    if (t == ";" || t == "{" || t == "}") {
      declarationStart = i + 1;
      continue;
    }
    // Samplers: `layout(binding = N) uniform samplerXX sN;` with N the stage.
    if (t.compare(0, 7, "sampler") == 0 && i + 1 < tokens.size() && t != "sampler") {
      bool isUniform = false;
      int binding = -1;
      for (size_t j = declarationStart; j < i; ++j) {
        if (tokens[j].text == "uniform") isUniform = true;
        if (tokens[j].text == "binding" && j + 2 < i && tokens[j + 1].text == "=" &&
            IsNumber(tokens[j + 2].text))
          binding = std::stoi(tokens[j + 2].text);
      }
      if (!isUniform) continue;  // a sampler parameter of a function
      const std::string& name = tokens[i + 1].text;
      int stage = name.size() > 1 && name[0] == 's' ? IndexAfter(name, 1) : -1;
      if (model.iSamplers == 0)
        return fail(tokens[i].uOffset, "a vertex shader of this model has no samplers");
      if (stage < 0) return fail(tokens[i].uOffset, "the sampler \"" + name + "\" is not named s0 .. s15");
      if (stage >= model.iSamplers)
        return fail(tokens[i].uOffset,
                    "the sampler " + name + " lies past s" + std::to_string(model.iSamplers - 1));
      if (binding != stage)
        return fail(tokens[i].uOffset,
                    "the sampler " + name + " is not bound to stage " + std::to_string(stage));
      continue;
    }
    // Constant registers with a literal index: c[N].
    if (t == "c" && i + 3 < tokens.size() && tokens[i + 1].text == "[" && IsNumber(tokens[i + 2].text) &&
        tokens[i + 3].text == "]") {
      if (tokens[i + 2].text.size() > 5 || std::stoi(tokens[i + 2].text) >= model.iConstants)
        return fail(tokens[i].uOffset, "the register c" + tokens[i + 2].text + " lies past c" +
                                           std::to_string(model.iConstants - 1));
      continue;
    }
    // Texture coordinates a pixel shader reads.
    if (model.bPixel && t.size() > 2 && t[0] == 'o' && t[1] == 'T') {
      int index = IndexAfter(t, 2);
      if (index >= model.iTexCoords)
        return fail(tokens[i].uOffset,
                    "the texture coordinate " + t + " lies past oT" + std::to_string(model.iTexCoords - 1));
    }
  }
  return true;
}

bool ShaderSourceResolve(const std::string& source, std::string* resolved, std::string* error) {
  error->clear();
  const std::string code = ActiveCode(WithoutComments(source), true, error);
  if (!error->empty()) return false;
  resolved->clear();
  std::istringstream lines(code);
  std::string line;
  while (std::getline(lines, line)) {
    size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos) continue;
    size_t last = line.find_last_not_of(" \t\r");
    *resolved += line.substr(first, last - first + 1);
    *resolved += '\n';
  }
  return true;
}

std::vector<uint32_t> ShaderTokensBuild(const ShaderModel_t& model, const std::string& source) {
  const size_t bodyDwords = (source.size() + 1 + 3) / 4;  // the text, its NUL, zero padding
  if (bodyDwords + 1 > kMaxCommentDwords) return {};
  std::vector<uint32_t> tokens;
  tokens.reserve(bodyDwords + 4);
  tokens.push_back(model.uVersion);
  tokens.push_back(kCommentToken | (static_cast<uint32_t>(bodyDwords + 1) << 16));
  tokens.push_back(kGlslTag);
  for (size_t i = 0; i < bodyDwords; ++i) {
    uint32_t word = 0;
    for (size_t b = 0; b < 4; ++b) {
      size_t at = i * 4 + b;
      uint32_t byte = at < source.size() ? static_cast<unsigned char>(source[at]) : 0u;
      word |= byte << (8 * b);
    }
    tokens.push_back(word);
  }
  tokens.push_back(kEndToken);
  return tokens;
}

bool ShaderListRead(const std::string& path, std::vector<ShaderListEntry_t>* entries, std::string* error) {
  std::string text;
  if (!ReadText(path, &text)) {
    *error = path + ": cannot be read";
    return false;
  }
  const std::string folder = FolderOf(path);
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    std::istringstream words(line);
    std::vector<std::string> fields;
    std::string word;
    while (words >> word) fields.push_back(word);
    if (fields.empty() || fields[0][0] == '#') continue;
    const std::string where = path + ":" + std::to_string(number) + ": ";
    if (fields.size() < 3) {
      *error = where + "a shader needs a model, a label and a source";
      return false;
    }
    ShaderListEntry_t entry;
    entry.model = fields[0];
    entry.label = fields[1];
    entry.path = folder + fields[2];
    entry.defines.assign(fields.begin() + 3, fields.end());
    entry.iLine = number;
    if (!ShaderModelFind(entry.model)) {
      *error = where + "unknown shader model \"" + entry.model + "\"";
      return false;
    }
    if (!std::isalpha(static_cast<unsigned char>(entry.label[0])) && entry.label[0] != '_') {
      *error = where + "the label \"" + entry.label + "\" is not a C identifier";
      return false;
    }
    for (char c : entry.label) {
      if (!IsIdentChar(c)) {
        *error = where + "the label \"" + entry.label + "\" is not a C identifier";
        return false;
      }
    }
    for (const ShaderListEntry_t& other : *entries) {
      if (other.label == entry.label) {
        *error = where + "the label \"" + entry.label + "\" is listed twice";
        return false;
      }
    }
    entries->push_back(entry);
  }
  return true;
}

std::string ShaderTokensHeader(const std::string& name, const std::vector<ShaderTokenArray_t>& arrays) {
  std::string out =
      "// " + name + ".h -- shader token streams built from GLSL sources; generated, do not edit.\n";
  out += "#pragma once\n#include <cstdint>\n\n";
  for (const ShaderTokenArray_t& array : arrays) {
    out += "extern const uint32_t " + array.label + "[];\n";
    out += "extern const uint32_t " + array.label + "Length;\n";
  }
  return out;
}

std::string ShaderTokensSource(const std::string& name, const std::string& includePath,
                               const std::vector<ShaderTokenArray_t>& arrays) {
  std::string out =
      "// " + name + ".cpp -- shader token streams built from GLSL sources; generated, do not edit.\n";
  out += "#include \"" + includePath + "\"\n";
  char word[16];
  for (const ShaderTokenArray_t& array : arrays) {
    out += "\nconst uint32_t " + array.label + "[] = {";
    for (size_t i = 0; i < array.tokens.size(); ++i) {
      std::snprintf(word, sizeof(word), "0x%08Xu,", array.tokens[i]);
      out += (i % 8 == 0) ? "\n    " : " ";
      out += word;
    }
    out += "\n};\n";
    out += "const uint32_t " + array.label + "Length = " + std::to_string(array.tokens.size()) + ";\n";
  }
  return out;
}
