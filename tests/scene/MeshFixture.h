// MeshFixture.h -- the null device over a scratch media folder with the mesh system started, and
// mesh files written into it by the mesh generator.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "core/ConsoleCoreCommands.h"
#include "core/FileSystem.h"
#include "scene/Mesh.h"
#include "scene/MeshInstance.h"
#include "scene/MeshModule.h"
#include "tests/HXRender/RenderTestSupport.h"
#include "tests/TestSupport.h"
#include "tools/MeshFiles.h"

namespace test {

class MeshMediaTest : public RenderMediaTest {
 protected:
  explicit MeshMediaTest(const char* folder = "meshes") : RenderMediaTest(folder, false) {}

  void SetUp() override {
    RenderMediaTest::SetUp();
    ConsoleRegisterCoreCommands();
    MeshModuleInit();
  }
  void TearDown() override {
    MeshModuleShutdown();
    RenderMediaTest::TearDown();
    MeshInstancePoolsShutdown();
  }
  // The pictures the generated materials name.
  void FillMedia() override {
    Picture("checker.tga");
    Picture("white.tga");
  }

  // Writes a mesh file into the media folder and enters it into the file table.
  void WriteMesh(const std::string& name, const MeshSource_t& source, uint32_t version = kMeshFileVersion,
                 const MeshWriteSections_t* sections = nullptr) {
    const std::string path = m_sMedia + "/" + name;
    ASSERT_TRUE(MeshFilesWrite(path, version, source, sections)) << name;
    ASSERT_TRUE(FileRegister(path.c_str())) << name;
  }
  // Writes a text file (a script, a table) and enters it into the file table.
  void WriteText(const std::string& name, const std::string& text) {
    const std::string path = m_sMedia + "/" + name;
    ASSERT_TRUE(test::WriteFile(path, text));
    ASSERT_TRUE(FileRegister(path.c_str()));
  }
  // The bytes of a media file.
  std::string ReadMedia(const std::string& name) { return test::ReadFile(m_sMedia + "/" + name); }
};

// A cube of the size standing on y = 0, of one material with the checker texture.
inline MeshSource_t Box(const char* material = "crate", float size = 0.5f) {
  return MeshFilesBox(D3DXVECTOR3(0, size, 0), D3DXVECTOR3(size, size, size), material, "checker.tga");
}

}  // namespace test
