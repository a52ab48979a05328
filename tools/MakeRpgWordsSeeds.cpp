// MakeRpgWordsSeeds.cpp -- writes the seeds of the "Rpg" words' fuzz target into a folder: for
// every row of the library one input calling it with a live character, a text and numbers, then
// the same row with a null and an ended character, a long text, a number no integer holds and a
// table, then the shapes of the orders, casts, kills and the clock, all through the target's own
// encoder (tools/RpgWordCalls.h).
//
// Usage: make_rpg_words_seeds <folder>.
#include <cmath>
#include <cstdio>
#include <string>

#include "scripting/ServerScriptSystem.h"
#include "tools/RpgWordCalls.h"

namespace {
RpgWordArg_t Character(uint8_t which) { return RpgWordArgCharacter(which); }
RpgWordArg_t Text(const std::string& text) { return RpgWordArgText(text); }
RpgWordArg_t Number(float value) { return RpgWordArgNumber(value); }
RpgWordArg_t Flag(bool value) { return RpgWordArgFlag(value); }
RpgWordArg_t Table() { return RpgWordArgTable(); }
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: make_rpg_words_seeds <folder>\n");
    return 2;
  }
  const std::string folder = argv[1];
  for (int row = 0; row < kRpgLibraryEntries; ++row) {
    const auto word = static_cast<uint8_t>(row);
    const std::vector<RpgWordCall_t> calls = {
        {word, {}},
        {word, {Character(1), Text("ring"), Number(3.0f)}},
        {word, {Text("village_well"), Text("loc01heightmap"), Character(2), Flag(true)}},
        {word, {Character(2), Text("demo_barrels"), Text("ff00ff"), Number(2.9f)}},
        {word, {Character(0), Text(std::string(300, 'x')), Number(1e10f), Number(NAN)}},
        {word, {Character(3), Character(1), Text("ring"), Number(-7.0f), Flag(false)}},
        {word, {Text("event"), Number(1.0f), Number(2.0f), Number(3.0f), Number(4.0f), Number(5.0f), Number(6.0f),
                Number(7.0f), Number(8.0f), Number(9.0f)}},
        {word, {Table(), Character(1)}},
        {word, {Character(1), Flag(true), Number(2.0f)}},
        {word, {Character(1), Text("brain"), Text("talk"), Character(2)}},
        {word, {Character(2), Text("spell"), Text(""), Number(1.0f), Number(2.0f), Number(3.0f)}},
        {word, {Character(1), Character(2), Flag(true)}},
        {word, {Number(10.0f), Number(6.0f)}},
    };
    char name[96];
    std::snprintf(name, sizeof(name), "%s/row_%03d_%s", folder.c_str(), row, g_RpgLibrary[row].name);
    if (!RpgWordCallsWrite(name, calls)) {
      std::fprintf(stderr, "make_rpg_words_seeds: cannot write %s\n", name);
      return 1;
    }
  }
  return 0;
}
