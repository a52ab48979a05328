// MakeFontMedia.cpp -- make_font_media FOLDER [FONT_FILE]: writes the demo font "courier_new"
// rasterised from the font file (DejaVu Sans Mono by default) into the folder;
// make_font_media --seeds FOLDER writes the drawn BDF fonts the rasteriser's fuzz target starts from.
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/FontMediaRaster.h"

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "--seeds") == 0) {
    for (int pixels : {5, 8, 13}) {
      std::string path = std::string(argv[2]) + "/drawn_" + std::to_string(pixels) + ".bdf";
      std::string text = FontMediaBdf(pixels);
      FILE* file = std::fopen(path.c_str(), "wb");
      if (!file || std::fwrite(text.data(), 1, text.size(), file) != text.size() || std::fclose(file) != 0) {
        std::fprintf(stderr, "make_font_media: cannot write %s\n", path.c_str());
        return 1;
      }
    }
    return 0;
  }
  if (argc < 2) {
    std::fprintf(stderr, "usage: make_font_media FOLDER [FONT_FILE] | --seeds FOLDER\n");
    return 2;
  }
  FontMediaRasterSpec_t spec = FontMediaDemoSpec();
  if (argc >= 3) spec.sFontFile = argv[2];
  std::string error;
  if (!FontMediaRasterise(spec, argv[1], &error)) {
    std::fprintf(stderr, "make_font_media: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
