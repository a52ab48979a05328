// MakeSoundMedia.cpp -- writes the generated sounds of the demo media.
//
// make_sound_media FOLDER writes every sound of the demo set into FOLDER (media/sound in the
// repository) and prints one line per file.
#include <cstdio>
#include <string>

#include "tools/SoundMedia.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  int status = 0;
  for (const SoundMediaSpec_t& spec : SoundMediaDemoSet()) {
    std::string path = std::string(argv[1]) + "/" + spec.pszName;
    if (!SoundMediaWrite(spec, path.c_str())) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      status = 1;
      continue;
    }
    std::printf("%s: %.2f s, %d channel(s) at %d Hz\n", path.c_str(), spec.fSeconds, spec.iChannels,
                spec.iRate);
  }
  return status;
}
