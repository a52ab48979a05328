// MakeMaterialStreams.cpp -- writes material stream files of every stored version into a folder,
// with the textures the newer ones name.
#include <cstdio>
#include <string>

#include "HXRender/FXMaterialStream.h"
#include "core/FileSystem.h"
#include "tools/MaterialStreams.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  std::string folder = argv[1];
  struct Version_t {
    const char* name;
    uint32_t version;
  } legacy[] = {{"material_4_1.bin", 0x00040001}, {"material_4_2.bin", kFXStreamVersion4_2}},
    current[] = {{"material_4_6.bin", kFXStreamVersion4_6},
                 {"material_4_7.bin", kFXStreamVersion4_7},
                 {"material_4_8.bin", kFXStreamVersion4_8}};
  for (const Version_t& file : legacy) {
    if (!WriteLegacyMaterialStream(folder + "/" + file.name, file.version, MaterialStreamsLegacyRecord())) {
      std::fprintf(stderr, "cannot write %s\n", file.name);
      return 1;
    }
  }
  // The materials name their textures by the file table's entries, so the folder joins it.
  if (!WriteMaterialStreamTextures(folder) || !FileAddSearchPath(folder.c_str(), false, false)) {
    std::fprintf(stderr, "cannot write the textures into %s\n", folder.c_str());
    return 1;
  }
  for (const Version_t& file : current) {
    if (!WriteMaterialStream(folder + "/" + file.name, file.version)) {
      std::fprintf(stderr, "cannot write %s\n", file.name);
      return 1;
    }
  }
  return 0;
}
