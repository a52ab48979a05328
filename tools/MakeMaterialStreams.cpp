// MakeMaterialStreams.cpp -- writes material stream files of every stored version into a folder.
#include <cstdio>
#include <string>

#include "HXRender/FXMaterialStream.h"
#include "tools/MaterialStreams.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  std::string folder = argv[1];
  struct Legacy_t {
    const char* name;
    uint32_t version;
  } legacy[] = {{"material_4_1.bin", 0x00040001}, {"material_4_2.bin", kFXStreamVersion4_2}};
  for (const Legacy_t& file : legacy) {
    if (!WriteLegacyMaterialStream(folder + "/" + file.name, file.version, MaterialStreamsLegacyRecord())) {
      std::fprintf(stderr, "cannot write %s\n", file.name);
      return 1;
    }
  }
  return 0;
}
