// MakeShowWordsSeeds.cpp -- writes the seeds of the "Show" words' fuzz target into a folder: for
// every word of the client library one input calling it with the shapes its forms take (a live
// character, a place, a tag, an effect, a track and numbers), then the same word with a null and
// an ended character, a long text, numbers that are not finite and a table, all through the
// target's own encoder (tools/RpgWordCalls.h).
//
// Usage: make_show_words_seeds <folder>.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "scripting/ShowWords.h"
#include "tools/RpgWordCalls.h"

namespace {
RpgWordArg_t Character(uint8_t which) { return RpgWordArgCharacter(which); }
RpgWordArg_t Text(const std::string& text) { return RpgWordArgText(text); }
RpgWordArg_t Number(float value) { return RpgWordArgNumber(value); }
RpgWordArg_t Flag(bool value) { return RpgWordArgFlag(value); }
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: make_show_words_seeds <folder>\n");
    return 2;
  }
  const std::string folder = argv[1];
  int row = 0;
  for (const luaL_Reg* table : {g_ShowActorWords, g_ShowSceneWords, g_ShowCameraWords}) {
    for (const luaL_Reg* entry = table; entry->name; ++entry, ++row) {
      const auto word = static_cast<uint8_t>(row);
      const std::vector<RpgWordCall_t> calls = {
          {word, {}},
          {word, {Character(1)}},
          {word, {Character(2), Flag(true)}},
          {word, {Character(1), Number(2.0f)}},
          {word, {Text("ring")}},
          {word, {Text("sparks")}},
          {word, {Number(1.0f), Number(2.0f), Number(3.0f), Text("glow"), Number(4.0f)}},
          {word, {Character(2), Text("glow"), Text("glow")}},
          {word, {Text("ring"), Text("glow"), Number(0.5f)}},
          {word, {Text("crate.msh"), Text(""), Text("ring"), Text("added"), Number(90.0f)}},
          {word, {Text("ring"), Number(0.0f), Number(1.0f)}},
          {word, {Text("ring"), Text("walk.bca"), Text("loop")}},
          {word, {Text("zap"), Number(1.0f), Number(2.0f), Number(3.0f), Number(0.5f), Number(2.0f)}},
          {word, {Character(1), Number(5.0f), Number(0.0f), Number(6.0f), Flag(true), Flag(false)}},
          {word, {Character(2), Text("wolf"), Flag(true)}},
          {word, {Character(1), Text("atk1"), Flag(true), Flag(false), Number(1.5f)}},
          {word, {Character(2), Text("flight.ct"), Text("door"), Text("Trailing"), Flag(true), Flag(false)}},
          {word, {Text("ring"), Text("flight.ct"), Text("gate"), Text("leading")}},
          {word, {Number(0.5f), Number(1.0f), Number(0.5f)}},
          {word, {Flag(false)}},
          {word, {Number(3.0f)}},
          {word, {Character(0), Text(std::string(300, 'x')), Number(NAN), Number(INFINITY)}},
          {word, {Character(3), Text("glow"), Number(-1e30f), Flag(true)}},
          {word, {RpgWordArgTable(), Character(1), Number(2.0f), Number(3.0f), Number(4.0f), Number(5.0f),
                  Number(6.0f), Number(7.0f)}},
      };
      char name[128];
      std::snprintf(name, sizeof(name), "%s/word_%03d_%s", folder.c_str(), row, entry->name);
      if (!RpgWordCallsWrite(name, calls)) {
        std::fprintf(stderr, "make_show_words_seeds: cannot write %s\n", name);
        return 1;
      }
    }
  }
  return 0;
}
