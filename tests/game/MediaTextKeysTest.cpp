// MediaTextKeysTest.cpp -- every key of the interface's texts that the game asks for has its row
// in the demo media's "ui_localization.csv" (a key the table lacks shows as an empty text).
//
// The keys the code names are taken out of its sources: the string literals given to the calls
// that take keys (LocalizeUIText, ShowInfoBox and the few helpers that hand a key on), following
// an argument that reads a table of keys ("kHealthTexts[...]", or a variable taken from one) to
// the table's literals. Keys made from words (stats, damage kinds, speeds, dangers, the server's
// notes) are asked of the code's own functions. The media's Lua scripts give keys to two calls:
// ShowMessageBox (its title and text, of "ui_localization.csv") and ShowTip (its tip's name, of
// "ui_tooltips.csv"); the literals they give are checked in their tables. The names of items,
// spells and characters are no keys: they are shown as their tables write them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "gameui/ItemTexts.h"
#include "gameui/Localize.h"
#include "gameui/RestWindow.h"
#include "gameui/StatsWindow.h"
#include "gameui/UITables.h"
#include "rpg/rpgVocabulary.h"
#include "tests/TestSupport.h"

namespace {

// The calls that take keys, and which of their arguments are keys (-1: every one).
struct KeyCall_t {
  const char* m_pszName;
  int32_t m_aiArguments[2];
};
constexpr KeyCall_t kKeyCalls[] = {
    {"LocalizeUIText", {-1, -1}}, {"ShowInfoBox", {-1, -1}},       {"LocalizedFormat", {0, 0}},
    {"OptionsAsk", {1, 2}},       {"AskExitConfirmation", {2, 2}}, {"ShowNotice", {0, 0}},
    {"PageList", {2, 2}},
};

bool IsWordChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The source with its comments blanked; string and character literals are kept.
std::string WithoutComments(const std::string& src) {
  std::string out = src;
  for (size_t i = 0; i < out.size(); ++i) {
    const char c = out[i];
    if (c == '"' || c == '\'') {
      for (++i; i < out.size() && out[i] != c; ++i)
        if (out[i] == '\\') ++i;
    } else if (c == '/' && i + 1 < out.size() && out[i + 1] == '/') {
      for (; i < out.size() && out[i] != '\n'; ++i) out[i] = ' ';
    } else if (c == '/' && i + 1 < out.size() && out[i + 1] == '*') {
      const size_t end = out.find("*/", i + 2);
      const size_t stop = end == std::string::npos ? out.size() : end + 2;
      for (; i < stop; ++i)
        if (out[i] != '\n') out[i] = ' ';
      --i;
    }
  }
  return out;
}

// The top-level arguments of the call whose "(" is at `open`.
std::vector<std::string> CallArguments(const std::string& src, size_t open) {
  std::vector<std::string> arguments(1);
  int depth = 0;
  for (size_t i = open; i < src.size(); ++i) {
    const char c = src[i];
    if (c == '"' || c == '\'') {
      const size_t start = i;
      for (++i; i < src.size() && src[i] != c; ++i)
        if (src[i] == '\\') ++i;
      arguments.back() += src.substr(start, i - start + 1);
      continue;
    }
    if (c == '(' || c == '[' || c == '{') {
      if (++depth == 1) continue;
    } else if (c == ')' || c == ']' || c == '}') {
      if (--depth == 0) return arguments;
    } else if (c == ',' && depth == 1) {
      arguments.emplace_back();
      continue;
    }
    arguments.back() += c;
  }
  return {};
}

std::vector<std::string> Literals(const std::string& piece) {
  std::vector<std::string> literals;
  for (size_t i = piece.find('"'); i != std::string::npos; i = piece.find('"', i + 1)) {
    const size_t start = i + 1;
    for (i = start; i < piece.size() && piece[i] != '"'; ++i)
      if (piece[i] == '\\') ++i;
    literals.push_back(piece.substr(start, i - start));
  }
  return literals;
}

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \n\t");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \n\t") - first + 1);
}

size_t SkipBlanks(const std::string& src, size_t at) {
  while (at < src.size() && (src[at] == ' ' || src[at] == '\n' || src[at] == '\t')) ++at;
  return at;
}

// Where each use of the word `name` (not a part of a longer word) begins.
std::vector<size_t> WordsAt(const std::string& src, const std::string& name) {
  std::vector<size_t> places;
  for (size_t at = src.find(name); at != std::string::npos; at = src.find(name, at + 1))
    if ((at == 0 || !IsWordChar(src[at - 1])) &&
        (at + name.size() >= src.size() || !IsWordChar(src[at + name.size()])))
      places.push_back(at);
  return places;
}

// The names of tables of keys ("kHealthTexts") a piece of source reads.
std::vector<std::string> TableNames(const std::string& piece) {
  std::vector<std::string> names;
  for (size_t i = 0; i + 1 < piece.size(); ++i) {
    if (piece[i] != 'k' || !(piece[i + 1] >= 'A' && piece[i + 1] <= 'Z') ||
        (i > 0 && IsWordChar(piece[i - 1])))
      continue;
    size_t end = i;
    while (end < piece.size() && IsWordChar(piece[end])) ++end;
    names.push_back(piece.substr(i, end - i));
    i = end;
  }
  return names;
}

// The literals of the initialiser of the table `name` ("name[] = {...};", "} name[6] = {...};").
std::vector<std::string> TableLiterals(const std::string& src, const std::string& name) {
  for (size_t at : WordsAt(src, name)) {
    size_t i = SkipBlanks(src, at + name.size());
    if (i >= src.size() || src[i] != '[') continue;
    while (i < src.size() && src[i] == '[') i = SkipBlanks(src, src.find(']', i) + 1);
    if (i >= src.size() || src[i] != '=') continue;
    i = SkipBlanks(src, i + 1);
    if (i >= src.size() || src[i] != '{') continue;
    int depth = 0;
    std::string body;
    for (; i < src.size(); ++i) {
      if (src[i] == '{') ++depth;
      if (src[i] == '}' && --depth == 0) break;
      body += src[i];
    }
    return Literals(body);
  }
  return {};
}

// The table a variable is taken from ("key = kPauseTexts[...]"), or empty.
std::string TableOfVariable(const std::string& src, const std::string& variable) {
  for (size_t at : WordsAt(src, variable)) {
    size_t i = SkipBlanks(src, at + variable.size());
    if (i + 1 >= src.size() || src[i] != '=' || src[i + 1] == '=') continue;
    i = SkipBlanks(src, i + 1);
    size_t end = i;
    while (end < src.size() && IsWordChar(src[end])) ++end;
    const std::vector<std::string> names = TableNames(src.substr(i, end - i));
    if (names.size() == 1 && SkipBlanks(src, end) < src.size() && src[SkipBlanks(src, end)] == '[')
      return names[0];
  }
  return "";
}

// The keys of one argument: its literals; else the tables it reads; else, for a plain variable,
// the table the source takes it from.
void ArgumentKeys(const std::string& src, const std::string& argument, std::set<std::string>* keys) {
  const std::vector<std::string> literals = Literals(argument);
  if (!literals.empty()) {
    keys->insert(literals.begin(), literals.end());
    return;
  }
  std::vector<std::string> tables = TableNames(argument);
  const std::string variable = Trimmed(argument);
  if (tables.empty() && !variable.empty() && std::all_of(variable.begin(), variable.end(), IsWordChar)) {
    const std::string table = TableOfVariable(src, variable);
    if (!table.empty()) tables.push_back(table);
  }
  for (const std::string& table : tables)
    for (const std::string& key : TableLiterals(src, table)) keys->insert(key);
}

// The keys one source file names.
std::set<std::string> NamedKeys(const std::string& text) {
  const std::string src = WithoutComments(text);
  std::set<std::string> keys;
  for (const KeyCall_t& call : kKeyCalls) {
    for (size_t at : WordsAt(src, call.m_pszName)) {
      const size_t open = SkipBlanks(src, at + std::strlen(call.m_pszName));
      if (open >= src.size() || src[open] != '(') continue;
      const std::vector<std::string> arguments = CallArguments(src, open);
      for (size_t i = 0; i < arguments.size(); ++i) {
        const int32_t index = static_cast<int32_t>(i);
        if (call.m_aiArguments[0] == -1 || call.m_aiArguments[0] == index || call.m_aiArguments[1] == index)
          ArgumentKeys(src, arguments[i], &keys);
      }
    }
  }
  // A message's format key written into it (its "m_szFormatKey").
  for (size_t at : WordsAt(src, "snprintf")) {
    const size_t open = SkipBlanks(src, at + 8);
    if (open >= src.size() || src[open] != '(') continue;
    const std::vector<std::string> arguments = CallArguments(src, open);
    const std::string target = arguments.empty() ? "" : Trimmed(arguments[0]);
    if (arguments.size() == 3 && target.size() >= 9 && target.compare(target.size() - 9, 9, "FormatKey") == 0)
      for (const std::string& key : Literals(arguments[2])) keys.insert(key);
  }
  return keys;
}

// The Lua calls that take keys: which argument (from 0), and whether it names a tutorial tip (a key
// of "ui_tooltips.csv") rather than a text.
struct ScriptKeyCall_t {
  const char* m_pszName;
  int32_t m_iArgument;
  bool m_bTip;
};
constexpr ScriptKeyCall_t kScriptKeyCalls[] = {
    {"ShowMessageBox", 0, false}, {"ShowMessageBox", 1, false}, {"ShowTip", 3, true}};

// The length of the long bracket ("[[", "[==[") opening at `at`, or 0.
size_t LongBracketAt(const std::string& src, size_t at) {
  if (at >= src.size() || src[at] != '[') return 0;
  size_t i = at + 1;
  while (i < src.size() && src[i] == '=') ++i;
  return i < src.size() && src[i] == '[' ? i + 1 - at : 0;
}

// Where the long bracket of `open` characters opening at `at` closes (just after it), or the end.
size_t LongBracketEnd(const std::string& src, size_t at, size_t open) {
  const std::string close = "]" + std::string(open - 2, '=') + "]";
  const size_t end = src.find(close, at + open);
  return end == std::string::npos ? src.size() : end + close.size();
}

// A Lua source with its comments blanked ("--" to the end of the line, "--[[ ]]" and "--[==[ ]==]");
// strings, long ones among them, are kept, or with `strings` blanked inside their quotes too.
std::string WithoutLuaComments(const std::string& src, bool strings = false) {
  std::string out = src;
  const auto blank = [&](size_t from, size_t to) {
    for (size_t k = from; k < to && k < out.size(); ++k)
      if (out[k] != '\n') out[k] = ' ';
  };
  for (size_t i = 0; i < out.size(); ++i) {
    const char c = out[i];
    if (c == '"' || c == '\'') {
      const size_t start = i + 1;
      for (++i; i < out.size() && out[i] != c && out[i] != '\n'; ++i)
        if (out[i] == '\\') ++i;
      if (strings) blank(start, i);
    } else if (const size_t open = LongBracketAt(out, i)) {
      const size_t end = LongBracketEnd(out, i, open);
      if (strings) blank(i + open, end - open);
      i = end - 1;
    } else if (c == '-' && i + 1 < out.size() && out[i + 1] == '-') {
      const size_t open = LongBracketAt(out, i + 2);
      const size_t stop = open ? LongBracketEnd(out, i + 2, open) : out.find('\n', i);
      const size_t end = stop == std::string::npos ? out.size() : stop;
      blank(i, end);
      i = end - 1;
    }
  }
  return out;
}

// The quoted literals of a piece of Lua ("..." and '...').
std::vector<std::string> LuaLiterals(const std::string& piece) {
  std::vector<std::string> literals;
  for (size_t i = 0; i < piece.size(); ++i) {
    const char quote = piece[i];
    if (quote != '"' && quote != '\'') continue;
    const size_t start = i + 1;
    for (i = start; i < piece.size() && piece[i] != quote; ++i)
      if (piece[i] == '\\') ++i;
    literals.push_back(piece.substr(start, i - start));
  }
  return literals;
}

// The keys one Lua script gives to the calls: texts and tips.
struct ScriptKeys_t {
  std::set<std::string> m_Texts;
  std::set<std::string> m_Tips;
};
ScriptKeys_t ScriptNamedKeys(const std::string& text) {
  const std::string src = WithoutLuaComments(text);
  // The calls are looked for where no string is, their arguments read where the strings are kept.
  const std::string code = WithoutLuaComments(text, true);
  ScriptKeys_t keys;
  for (const ScriptKeyCall_t& call : kScriptKeyCalls) {
    for (size_t at : WordsAt(code, call.m_pszName)) {
      const size_t open = SkipBlanks(code, at + std::strlen(call.m_pszName));
      if (open >= code.size() || code[open] != '(') continue;
      const std::vector<std::string> arguments = CallArguments(src, open);
      if (static_cast<size_t>(call.m_iArgument) >= arguments.size()) continue;
      for (const std::string& key : LuaLiterals(arguments[call.m_iArgument]))
        (call.m_bTip ? keys.m_Tips : keys.m_Texts).insert(key);
    }
  }
  return keys;
}

// The demo media's texts as the game reads them.
class MediaTextKeysTest : public testing::Test {
 protected:
  void SetUp() override {
    const std::string table = test::ReadFile(MORQUIST_SOURCE_DIR "/media/ui_localization.csv");
    ASSERT_FALSE(table.empty());
    ASSERT_TRUE(UILocalizationTableLoadMemory(table.data(), static_cast<uint32_t>(table.size())));
  }
  void TearDown() override {
    UILocalizationTableClear();
    UITooltipTableClear();
  }

  static std::string Listed(const std::vector<std::string>& missing) {
    std::string list;
    for (const std::string& line : missing) list += "  " + line + "\n";
    return list;
  }
};

TEST(MediaTextKeysScan, TheScanTakesTheKeysOfTheCallsAndTheirTables) {
  const std::string src = R"(
// LocalizeUIText("in_a_comment") is no call; nor is /* ShowInfoBox("inside", "block") */ this.
const char* const kWords[] = {"word_a", "word_b"};
const struct { const char* m_pszKey; int32_t m_iBit; } kNamed[] = {{"named_a", 0}, {"named_b", 4}};
void F(const char* key, bool flag) {
  ShowInfoBox("head", flag ? "text_a" : "text_b");
  UseLocalizeUIText("not_a_key");
  LocalizeUIText(kWords[i]).Get();
  LocalizeUIText(kNamed[i].m_pszKey);
  const char* picked = kPicked[n];
  LocalizeUIText(picked);
  LocalizedFormat("format_key", "sd");
  OptionsAsk(this, "ask_title", "ask_text");
  LocalizeUIText(item->m_szDisplayName);
  LocalizeUIText(key);
  std::snprintf(r.m_szFormatKey, sizeof(r.m_szFormatKey), "message_format");
}
constexpr const char* kPicked[] = {"picked"};
)";
  EXPECT_EQ(NamedKeys(src),
            (std::set<std::string>{"head", "text_a", "text_b", "word_a", "word_b", "named_a", "named_b",
                                   "picked", "format_key", "ask_title", "ask_text", "message_format"}));
}

TEST(MediaTextKeysScan, TheLuaScanTakesTheLiteralKeysOfTheScriptCalls) {
  const std::string src = R"lua(
-- Rpg.ShowMessageBox("in_a_comment", "no", "call")
--[[ Rpg.ShowMessageBox("in_a", "long_comment", "x") ]] local a = 1
--[==[ ShowTip(true, "", 0, "in_a_level_comment") ]] still in it ]==]
function OnEvent(hero, won)
  Rpg.ShowMessageBox("box_title", 'box_text', "on_answer")
  Rpg.ShowMessageBox(won and "won_title" or "lost_title", text, "on_answer")
  local s = "Rpg.ShowMessageBox(\"in_a_string\", \"x\", \"y\")"
  local l = [[ -- not a comment ]] Rpg.ShowTip(true, "c", 5, "tip_named")
  Rpg.ShowTip(true, "m")
  MyShowMessageBox("not_a", "call", "z")
end
)lua";
  const ScriptKeys_t keys = ScriptNamedKeys(src);
  EXPECT_EQ(keys.m_Texts, (std::set<std::string>{"box_title", "box_text", "won_title", "lost_title"}));
  EXPECT_EQ(keys.m_Tips, (std::set<std::string>{"tip_named"}));
}

TEST_F(MediaTextKeysTest, EveryKeyTheCodeNamesHasARow) {
  const std::filesystem::path root = MORQUIST_SOURCE_DIR;
  const std::set<std::string> skipped = {"tests", "tools", "bench", "build", "media", "cmake", "platform"};
  std::vector<std::string> missing;
  int32_t keys = 0;
  for (const auto& folder : std::filesystem::directory_iterator(root)) {
    const std::string name = folder.path().filename().string();
    if (!folder.is_directory() || name[0] == '.' || skipped.count(name)) continue;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path())) {
      const std::string extension = entry.path().extension().string();
      if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      const std::string from = std::filesystem::relative(entry.path(), root).generic_string();
      for (const std::string& key : NamedKeys(text)) {
        ++keys;
        if (!UILocalizationTableFind(key.c_str())) missing.push_back(from + " asks for " + key);
      }
    }
  }
  EXPECT_GT(keys, 100);
  std::sort(missing.begin(), missing.end());
  EXPECT_TRUE(missing.empty()) << "keys that media/ui_localization.csv lacks:\n" << Listed(missing);
}

TEST_F(MediaTextKeysTest, EveryKeyTheMediasScriptsGiveHasARow) {
  const std::string tips = test::ReadFile(MORQUIST_SOURCE_DIR "/media/ui_tooltips.csv");
  ASSERT_FALSE(tips.empty());
  ASSERT_TRUE(UITooltipTableLoadMemory(tips.data(), static_cast<uint32_t>(tips.size())));
  const std::filesystem::path media = std::filesystem::path(MORQUIST_SOURCE_DIR) / "media";
  std::vector<std::string> missing;
  int32_t scripts = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(media)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".lua") continue;
    ++scripts;
    const std::string from = std::filesystem::relative(entry.path(), media).generic_string();
    const ScriptKeys_t keys = ScriptNamedKeys(test::ReadFile(entry.path().string()));
    for (const std::string& key : keys.m_Texts)
      if (!UILocalizationTableFind(key.c_str())) missing.push_back(from + " gives the text key " + key);
    for (const std::string& key : keys.m_Tips)
      if (!UITooltipTableFind(key.c_str())) missing.push_back(from + " gives the tip " + key);
  }
  EXPECT_GT(scripts, 0);
  std::sort(missing.begin(), missing.end());
  EXPECT_TRUE(missing.empty()) << "keys that media/ui_localization.csv or media/ui_tooltips.csv lacks:\n"
                               << Listed(missing);
}

TEST_F(MediaTextKeysTest, EveryWordTheTextsAreMadeOfHasARow) {
  std::vector<std::string> missing;
  const auto check = [&](const String256_c& text, const std::string& what) {
    if (text.IsEmpty()) missing.push_back(what);
  };
  for (int32_t stat = RPG_REQUIRED_STAT_INT; stat <= RPG_REQUIRED_STAT_LEVEL; ++stat)
    check(RequiredStatDisplayName(stat), "required stat " + std::to_string(stat));
  for (int32_t attribute = 0; attribute < kRpgBaseStats; ++attribute)
    check(AttributeDisplayName(attribute), "attribute " + std::to_string(attribute));
  for (int32_t characteristic = 0; characteristic < kRpgCharacteristics; ++characteristic)
    check(StatDisplayName(characteristic),
          std::string("stat ") + RpgCharacteristicToStr(characteristic).Get());
  for (int32_t type = 0; type < kRpgDamageTypes; ++type)
    check(DamageTypeDisplayName(type), std::string("damage ") + RpgDamageTypeToText(type).Get());
  for (float w = 0.0f; w <= 2.5f; w += 0.1f) check(LocalizeUIText(SpeedWordKey(w)), SpeedWordKey(w));
  for (int32_t percent = -5; percent <= 90; ++percent)
    check(LocalizeUIText(RestDangerKey(percent)), RestDangerKey(percent));
  // The server's notes that open the box.
  for (int32_t code : {2, 3, 8}) check(LocalizeUIText(GameNoteKey(code).Get()), GameNoteKey(code).Get());
  std::sort(missing.begin(), missing.end());
  missing.erase(std::unique(missing.begin(), missing.end()), missing.end());
  EXPECT_TRUE(missing.empty()) << "words without their row in media/ui_localization.csv:\n"
                               << Listed(missing);
}

}  // namespace
