// MakeTextureMedia.cpp -- writes the generated ".dds" and ".tga" pictures of the demo media.
//
// make_texture_media FOLDER writes every picture of the demo set into FOLDER (media/textures in
// the repository) and prints one line per file.
#include <cstdio>
#include <string>

#include "tools/TextureMedia.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  for (const TextureMediaSpec_t& spec : TextureMediaDemoSet()) {
    std::vector<uint8_t> bytes;
    if (!TextureMediaBuild(spec, &bytes)) {
      std::fprintf(stderr, "cannot build %s\n", spec.pszName);
      return 1;
    }
    std::string path = std::string(argv[1]) + "/" + spec.pszName;
    std::string temporary = path + ".tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() || std::fclose(file) != 0 ||
        std::rename(temporary.c_str(), path.c_str()) != 0) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      return 1;
    }
    std::printf("%s: %zu bytes\n", path.c_str(), bytes.size());
  }
  return 0;
}
