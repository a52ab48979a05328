// MakeAnimationFiles.cpp -- writes the figure's skeleton file and its walk as raw animations of
// versions 2.0 to 2.2 and packed animations of all four key records into a folder.
#include <cstdio>
#include <string>

#include "scene/PackedAnimation.h"
#include "scene/RawAnimation.h"
#include "tools/AnimationFiles.h"

// Builds one figure and one walk in memory, then writes the walk as raw data and as packed data of
// each key record, every one at three file versions. With the skeleton that makes 16 files: 1 + 3
// + 4 x 3. A failed write does not stop the run; it clears the flag that picks the exit code at
// the end.
int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  AnimInitializeUnpacker();
  AnimationFigure_t figure;
  AnimationFilesMakeFigure(&figure);
  const AnimSkinSource_t skin = figure.Skin();
  const AnimationSource_t walk = AnimationFilesFigureWalk(40);
  bool written = AnimationFilesWriteSkeleton(folder + "/figure.skl", figure.m_Skeleton);

  RawAnimationData_c* raw = AnimationFilesMakeRaw(walk, &skin);
  // The name is a suffix, and 2.2 has none: walk_2_0.bsa, walk_2_1.bsa, walk.bsa.
  const struct {
    const char* name;
    uint32_t version;
  } versions[] = {{"_2_0", 0x00020000}, {"_2_1", 0x00020001}, {"", 0x00020002}};
  for (const auto& version : versions)
    written &= AnimationFilesWrite(folder + "/walk" + version.name + ".bsa", version.version, raw);
  raw->Release();

  const struct {
    const char* name;
    uint8_t type;
  } records[] = {{"40", AnimKey40_t::kType},
                 {"56", AnimKey56_t::kType},
                 {"72", AnimKey72_t::kType},
                 {"104", AnimKey104_t::kType}};
  for (const auto& record : records) {
    // Packed from the walk itself, not from the raw data, which is already released.
    AnimationData_i* packed = AnimationFilesMakePacked(walk, record.type, &skin);
    for (const auto& version : versions)
      written &= AnimationFilesWrite(folder + "/walk" + record.name + version.name + ".bca", version.version,
                                     packed);
    packed->Release();
  }
  if (!written) {
    std::fprintf(stderr, "cannot write the animation files into %s\n", folder.c_str());
    return 1;
  }
  return 0;
}
