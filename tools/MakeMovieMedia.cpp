// MakeMovieMedia.cpp -- writes the generated movies of the demo media.
//
// make_movie_media FOLDER writes every movie of the demo set into FOLDER (media/video in the
// repository) and prints one line per file.
#include <cstdio>
#include <string>

#include "tools/MovieMedia.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  AVIFileInit();
  int status = 0;
  for (const MovieMediaSpec_t& spec : MovieMediaDemoSet()) {
    std::string path = std::string(argv[1]) + "/" + spec.pszName;
    if (!MovieMediaWrite(spec, path.c_str())) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      status = 1;
      continue;
    }
    std::printf("%s: %u frames of %u x %u\n", path.c_str(), spec.uFrames, spec.uWidth, spec.uHeight);
  }
  AVIFileExit();
  return status;
}
