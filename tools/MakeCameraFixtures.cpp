// MakeCameraFixtures.cpp -- writes the stored-camera fixtures and camera tracks that seed the camera
// stream and ".ct" fuzz targets, and, given a media folder, the demo's flight ("demo_flight.ct"), the
// demo show's track ("demo_show.ct") and
// stored cameras along each of the demo's camera tracks (its demo_*.ct, as demo_<track>.bin beside
// the fixtures).
#include <cstdio>
#include <string>

#include "tools/CameraTracks.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: make_camera_fixtures <folder> [media folder]\n");
    return 2;
  }
  const std::string folder = argv[1];
  CameraFixtureRegister();
  bool ok = WriteCameraFixtures(folder + "/cameras.bin");
  ok &= WriteCameraTrack(folder + "/circle.ct", kCameraTrackVersion11, 25,
                         CameraTrackCircle(64, 64, 20, 1012, 4));
  ok &= WriteCameraTrack(folder + "/two_keys_10.ct", kCameraTrackVersion10, 30,
                         {CameraTrackKeyAt(0, 1, 0, 0, 0, 1), CameraTrackKeyAt(10, 1, 0, 1, 0, 1)});
  ok &= WriteCameraTrack(folder + "/empty.ct", kCameraTrackVersion11, 30, {});
  // Around the demo land's middle, high over its hills.
  if (argc > 2) {
    ok &= WriteCameraTrack(std::string(argv[2]) + "/demo_flight.ct", kCameraTrackVersion11, 25,
                           CameraTrackCircle(64, 64, 50, 140, 8));
    // The demo's show: round the character the show binds it to, close and low, for 4 seconds.
    ok &= WriteCameraTrack(std::string(argv[2]) + "/demo_show.ct", kCameraTrackVersion11, 25,
                           CameraTrackCircle(0, 0, 6, 3, 4));
    for (const char* track : {"flight", "intro", "door"})
      ok &= WriteCameraTrackSeed(folder + "/demo_" + track + ".bin",
                                 std::string(argv[2]) + "/demo_" + track + ".ct");
  }
  if (!ok) std::fprintf(stderr, "make_camera_fixtures: a file could not be written\n");
  return ok ? 0 : 1;
}
