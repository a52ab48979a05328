// MakeMotionObjectFixtures.cpp -- writes the stored gravity-object, scatter and rigid-body
// fixtures (the seeds of their fuzz target) into a folder, with the media they name in a scratch
// folder beside them.
#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/MotionObjectFixtures.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s CORPUS_FOLDER\n", argv[0]);
    return 2;
  }
  const std::string media = (std::filesystem::temp_directory_path() / "motion_object_fixture_media").string();
  if (!MotionObjectFixturesStart(media) || !WriteMotionObjectFixtures(argv[1])) {
    std::fprintf(stderr, "cannot write the motion object fixtures\n");
    return 1;
  }
  std::filesystem::remove_all(media);
  return 0;
}
