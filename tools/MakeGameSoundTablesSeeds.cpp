// MakeGameSoundTablesSeeds.cpp -- writes the game sound tables fuzz target's seeds into a folder
// (tests/corpus/GameSoundTables holds them): each a "map_music.csv", a
// "sounds_item_subclasses.csv" and a "sounds_scatters.csv", cut apart by NUL bytes.
#include <cstdio>
#include <string>

namespace {
// One seed: a file name and the text of three tables, which main joins into that file. The texts
// are C strings, so none can hold a NUL and the two separators stay the only ones.
struct Seed_t {
  const char* m_pName;
  const char* m_pMapMusic;
  const char* m_pItemSounds;
  const char* m_pScatterSounds;
};

// Goes before the music rows only; the other two tables carry their own "@head" line.
constexpr char kHead[] =
    "@head,ambient_night,ambient_dawn,ambient_morning,ambient_day,ambient_sunset,ambient_evening,"
    "peace_night,peace_dawn,peace_morning,peace_day,peace_sunset,peace_evening,war,water,max_volume,"
    "min_volume,change_speed\n";

const Seed_t kSeeds[] = {
    {"tables.bin",
     "vale,a,a,b,b,a,a,p,p,p,p,p,p,w,water,1.0,0.2,8\nloc01heightmap,a,,,,,,p,,,,,,,,0.7,0.7,10\n",
     "@head,sound,sound_drop\nshort_sword,a  b c,d\naxe,a b c d e,f g\nnone,a,b\n",
     "@head,sound\nbush,a\nrock,\nbush,b\n"},
    {"odd.bin", "vale,,,,,,,,,,,,,,,-5,3e38,1e38\nvale,x\na,,,,,,,,,,,,,,,0.5,0.5000001,1e30\n",
     "@head,sound\nshort_sword,\"a b\"\n",
     "@head,sound\n,\nbush,"
     "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\n"},
    {"empty.bin", "", "", ""},
};
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s SEED_FOLDER\n", argv[0]);
    return 2;
  }
  for (const Seed_t& seed : kSeeds) {
    // An empty music table gets no header either, so empty.bin comes out as just the two NUL
    // bytes.
    std::string bytes = seed.m_pMapMusic[0] ? std::string(kHead) + seed.m_pMapMusic : std::string();
    // Added as a char, since the literal "\0" would count as an empty string and append nothing.
    bytes += '\0';
    bytes += seed.m_pItemSounds;
    bytes += '\0';
    bytes += seed.m_pScatterSounds;
    const std::string path = std::string(argv[1]) + "/" + seed.m_pName;
    FILE* file = std::fopen(path.c_str(), "wb");
    // fclose flushes buffered bytes, so a full disk may show only in its result.
    if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() || std::fclose(file) != 0) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
