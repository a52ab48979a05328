// GameMiscStoredFunctionsTest.cpp -- the functions the game's misc module enters in the
// serializer's registered list: a watch camera's controller, which holds the characters'
// clear-view test as its obstruction query, is written and read back with it; without the entry
// the write cannot name the pointer and fails.
#include <gtest/gtest.h>

#include <string>

#include "HXWorld/GameCameraControllers.h"
#include "characters/PlayerCamera.h"
#include "core/FileSystem.h"
#include "core/Serialize.h"
#include "core/Serializer.h"
#include "game/ModuleGameMisc.h"
#include "scene/CamCtlLookAtPlayer.h"
#include "tests/TestSupport.h"

namespace {

class GameMiscStoredFunctionsTest : public testing::Test {
 protected:
  void SetUp() override {
    SerializerRegisteredFree();
    SerializerTableClear();
  }
  void TearDown() override {
    SerializerReset();
    SerializerRegisteredFree();
  }
  // The controller written after the registered list; false when the write did not close.
  static bool Write(const std::string& path, hxCamCtl_LookAtPlayer_c* controller) {
    Writeable_c out(path.c_str(), 0x10000);
    if (!out.Open()) return false;
    SerializerTransferRegistry(out, true);
    SerializerTransferObject(out, controller);
    return out.Close();
  }
};

}  // namespace

TEST_F(GameMiscStoredFunctionsTest, AWatchCamerasControllerIsStoredWithItsClearViewTest) {
  GameMiscRegisterStoredFunctions();
  auto* controller = new hxCamCtl_LookAtPlayer_c();
  controller->SetCallback(CameraViewBlocked);
  const std::string path = test::ScratchDir() + "/watch_controller.bin";
  ASSERT_TRUE(Write(path, controller));
  delete controller;
  SerializerTableClear();

  Readable_c in(FileOpenPath(path.c_str()), 0x10000);
  ASSERT_TRUE(in.Open());
  SerializerTransferRegistry(in, true);
  hxCamCtl_LookAtPlayer_c* read = nullptr;
  SerializerTransferObject(in, read);
  EXPECT_FALSE(in.HasError());
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->m_pfnObstruction, &CameraViewBlocked);
  delete read;
}

TEST_F(GameMiscStoredFunctionsTest, WithoutTheEntryTheControllerCannotBeWritten) {
  auto* controller = new hxCamCtl_LookAtPlayer_c();
  controller->SetCallback(CameraViewBlocked);
  const std::string path = test::ScratchDir() + "/watch_unregistered.bin";
  EXPECT_DEATH(Write(path, controller), "Can't fixup pointer");
  delete controller;
}
