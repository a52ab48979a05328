// RenderTextureLoadTest.cpp -- textures by name from a generated media folder: the ".dds" preference,
// the name cache, the kinds by header, the quality lists and the skipped-level rules, and damaged files.
#include <cstdio>
#include <string>
#include <vector>

#include "HXRender/rmode.h"
#include "HXRender/rmode_texload.h"
#include "HXRender/rmode_textures.h"
#include "core/CallbackLists.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "core/ModuleQrnConfig.h"
#include "tests/HXRender/RenderTestSupport.h"
#include "tests/TestSupport.h"
#include "tools/TextureMedia.h"

namespace {

// Loads textures by name through the render layer and checks which file, object kind, size and
// level count come out. Each test writes its pictures and lists under m_root first and then calls
// Start, because the lists are read when the renderer starts. The file system, the texture infos,
// the callback list and g_EngineSettings outlive a single test, so the fixture resets them around
// each one. g_Loaded collects the names handed to the load callback.
std::vector<std::string> g_Loaded;
void OnResourceLoad(const char* name) { g_Loaded.push_back(name); }

class RenderTextureLoadTest : public test::RenderNullTest {
 protected:
  void SetUp() override {
    test::RenderNullTest::SetUp();
    FileSystemClear();
    RenderTextureInfoClear();
    g_Loaded.clear();
    // The counter gives each test of a run its own folder, media1, media2 and so on, so that no
    // test finds files another one wrote.
    static int serial = 0;
    m_root = test::ScratchDir() + "/media" + std::to_string(++serial);
    SetMediaRootOverride(m_root.c_str());
  }
  void TearDown() override {
    test::RenderNullTest::TearDown();
    g_ResourceLoadCallbacks.Clear();
    FileSystemClear();
    RenderTextureInfoClear();
    SetMediaRootOverride(nullptr);
    g_EngineSettings.m_iRPicmip = 0;
  }

  // A picture of the media folder, made by the generator.
  void Picture(const std::string& path, D3DFORMAT format, UINT edge, UINT levels, bool mipCountFlag = true,
               D3DRESOURCETYPE type = D3DRTYPE_TEXTURE) {
    TextureMediaSpec_t spec;
    // A path without a slash works too: rfind gives npos, npos + 1 wraps to 0, and the whole of
    // "sky.dds" is the name. The string has to outlive TextureMediaBuild, as spec holds a pointer
    // to its characters.
    std::string name = path.substr(path.rfind('/') + 1);
    spec.pszName = name.c_str();
    spec.eType = type;
    spec.eFormat = format;
    spec.uWidth = spec.uHeight = edge;
    spec.uDepth = type == D3DRTYPE_VOLUMETEXTURE ? 4 : 1;
    spec.uLevels = levels;
    spec.ePattern = TEXPATTERN_CHECKER;
    spec.bMipCountFlag = mipCountFlag;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(TextureMediaBuild(spec, &bytes));
    Bytes(path, std::string(bytes.begin(), bytes.end()));
  }
  void Bytes(const std::string& path, const std::string& bytes) {
    // ASSERT_TRUE returns from the function it stands in, so these helpers have to return void.
    ASSERT_TRUE(test::WriteFile(m_root + "/" + path, bytes));
  }
  // Mounts the folder and starts the render layer, which reads the lists.
  void Start() {
    ASSERT_TRUE(FileAddSearchPath(m_root.c_str(), true, false));
    g_ResourceLoadCallbacks.Add(OnResourceLoad);
    ASSERT_TRUE(RenderInit());
  }

  std::string m_root;
};

}  // namespace

TEST_F(RenderTextureLoadTest, NamesResolveToFilesAndTheCacheSharesThem) {
  // The two rock files differ in format and edge, so the DXT1 check below tells which one was
  // opened.
  Picture("textures/rock.dds", D3DFMT_DXT1, 16, 0);
  Picture("textures/rock.tga", D3DFMT_A8R8G8B8, 8, 1);
  Picture("textures/grass.tga", D3DFMT_A8R8G8B8, 8, 1);
  Bytes("textures/intro.ogm", "not a texture");
  Start();
  // The folder, the backslash and the capital letter of the request do not matter: the file found
  // is plain "rock.dds".
  RenderTextureObject_c* rock = RenderTextureLoad("textures\\Rock.tga", false, D3DPOOL_DEFAULT);
  ASSERT_NE(rock, nullptr);
  EXPECT_STREQ(rock->GetFile()->GetName(), "rock.dds") << "a .dds of the same base name wins";
  EXPECT_EQ(rock->GetFormat(), D3DFMT_DXT1);
  EXPECT_EQ(RenderTextureCacheFind("rock.dds"), rock);
  EXPECT_EQ(RenderTextureLoad("rock.tga", false, D3DPOOL_DEFAULT), rock);
  EXPECT_EQ(RenderTextureLoad("rock.dds", false, D3DPOOL_DEFAULT), rock);
  // One load and two cache hits make 3. RenderTextureCacheFind adds no reference, or the count
  // would be 4, and three releases are needed at the end.
  EXPECT_EQ(rock->GetRefCount(), 3);
  RenderTextureObject_c* grass = RenderTextureLoad("grass.tga", false, D3DPOOL_DEFAULT);
  ASSERT_NE(grass, nullptr);
  EXPECT_EQ(grass->GetWidth(), 8);
  // The callback gets the name as the caller spelled it, not the file it resolved to, and the two
  // cache hits on rock add no entry.
  EXPECT_EQ(g_Loaded, (std::vector<std::string>{"textures\\Rock.tga", "grass.tga"}));

  EXPECT_EQ(RenderTextureLoad("missing.tga", false, D3DPOOL_DEFAULT), nullptr);
  // The flag wins even though grass.tga is still alive in the cache here.
  EXPECT_EQ(RenderTextureLoad("grass.tga", true, D3DPOOL_DEFAULT), nullptr) << "the do-not-load flag";
  EXPECT_EQ(RenderTextureLoad("intro.ogm", false, D3DPOOL_DEFAULT), nullptr);
  EXPECT_EQ(RenderTextureCacheFind("intro.ogm"), nullptr);
  EXPECT_EQ(RenderTextureLoad("clip.avi", false, D3DPOOL_DEFAULT), nullptr);

  // Destroyed textures leave the cache.
  grass->Release();
  EXPECT_EQ(RenderTextureCacheFind("grass.tga"), nullptr);
  rock->Release();
  rock->Release();
  rock->Release();
  EXPECT_EQ(RenderTextureCacheFind("rock.dds"), nullptr);
}

TEST_F(RenderTextureLoadTest, TheDdsHeaderPicksTheKind) {
  Picture("sky.dds", D3DFMT_A8R8G8B8, 8, 0, true, D3DRTYPE_CUBETEXTURE);
  Picture("fog.dds", D3DFMT_A8R8G8B8, 8, 0, true, D3DRTYPE_VOLUMETEXTURE);
  // 4 + 100 = 104 bytes, while the magic and header of a .dds file take 128.
  Bytes("short.dds", std::string("DDS ", 4) + std::string(100, '\0'));
  Start();
  // Just sky.dds exists, so the .dds is found even when no .tga of that name is there.
  RenderTextureObject_c* sky = RenderTextureLoad("sky.tga", false, D3DPOOL_DEFAULT);
  auto* cube = dynamic_cast<RenderCubeMap_c*>(sky);
  ASSERT_NE(cube, nullptr);
  EXPECT_EQ(cube->GetWidth(), 8);
  EXPECT_EQ(cube->GetMipLevels(), 4);
  // Texels of the 8, 4 and 2 edges, times 6 faces of 4 bytes; the fourth level, 1 x 1, is not
  // counted.
  EXPECT_EQ(cube->GetSize(), (64u + 16 + 4) * 24);
  RenderTextureObject_c* fog = RenderTextureLoad("fog.dds", false, D3DPOOL_DEFAULT);
  auto* volume = dynamic_cast<RenderVolumeTexture_c*>(fog);
  ASSERT_NE(volume, nullptr);
  EXPECT_EQ(volume->GetDepth(), 4);
  EXPECT_EQ(volume->GetSize(), 8u * 8 * 4 * 4);
  // A file shorter than the header is no texture, and nothing is read from it.
  EXPECT_EQ(RenderTextureLoad("short.dds", false, D3DPOOL_DEFAULT), nullptr);
  // The failed load has given its file back, so no reference is left on the entry.
  EXPECT_EQ(FileFind("short.dds")->m_iRefCount, 0);
  // Both come back after a device loss.
  RenderRecreateDevice();
  EXPECT_NE(cube->GetTexture(), nullptr);
  EXPECT_NE(volume->GetTexture(), nullptr);
  sky->Release();
  fog->Release();
}

TEST_F(RenderTextureLoadTest, TexturesSubDecidesTheLevelsDropped) {
  Picture("stone.dds", D3DFMT_DXT1, 64, 0);
  Picture("plain.dds", D3DFMT_A8R8G8B8, 64, 0, false);
  // The list has a row for "wood" and none for "dxt_wood"; the expected edge of 8 shows that the
  // prefix is dropped for the lookup.
  Picture("dxt_wood.dds", D3DFMT_DXT5, 64, 0);
  Picture("tiny.dds", D3DFMT_DXT1, 32, 0);
  Bytes("textures.sub",
        "@head;alpha;qualitiy_group;cut_low;mip_bias;format\n"
        "stone;1;0;2;0.5;dxt1\n"
        "plain;0;0;2;;\n"
        "wood;0;0;3;;\n"
        "tiny;0;0;2;;\n");
  Start();
  // Width and levels follow from the levels dropped. Stone loses its full cut of 2 at r_picmip 2,
  // 64 to 16, which leaves 16, 8, 4, 2, 1 or 5 levels; at 1 and at 0 it loses one, 64 to 32 with 6
  // levels. Wood with a cut of 3 goes to 8, and tiny with an edge of 32 is left whole in spite of
  // its cut of 2.
  struct Case_t {
    int picmip;
    const char* name;
    int width, levels;
  } cases[] = {
      {2, "stone.dds", 16, 5},   {1, "stone.dds", 32, 6}, {0, "stone.dds", 32, 6},  {2, "plain.dds", 16, 5},
      {2, "dxt_wood.dds", 8, 4}, {2, "tiny.dds", 32, 6},  {-3, "stone.dds", 32, 6},
  };
  for (const Case_t& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " at r_picmip " + std::to_string(c.picmip));
    g_EngineSettings.m_iRPicmip = c.picmip;
    RenderTextureObject_c* t = RenderTextureLoad(c.name, false, D3DPOOL_DEFAULT);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetWidth(), c.width);
    EXPECT_EQ(t->GetMipLevels(), c.levels);
    EXPECT_GE(g_EngineSettings.m_iRPicmip, 0) << "a negative r_picmip is stored as 0";
    // The release takes the texture out of the cache. Without it the next stone case would get the
    // same object back, reduced for the earlier r_picmip.
    t->Release();
  }
  const RenderTextureInfo_t* stone = RenderTextureInfoFind("stone");
  ASSERT_NE(stone, nullptr);
  EXPECT_EQ(stone->m_bAlpha, 1);
  EXPECT_EQ(stone->m_uCutLow, 2);
  EXPECT_FLOAT_EQ(stone->m_fMipBias, 0.5f);
  EXPECT_EQ(stone->m_uFormat, static_cast<uint32_t>(D3DFMT_DXT1));
  EXPECT_EQ(stone->m_bListed, 1);
  g_EngineSettings.m_iRPicmip = 0;
  RenderTextureObject_c* t = RenderTextureLoad("stone.dds", false, D3DPOOL_DEFAULT);
  EXPECT_FLOAT_EQ(t->GetMipLodBias(), 0.5f);
  EXPECT_TRUE(t->HasAlpha());
  t->Release();
}

TEST_F(RenderTextureLoadTest, TexqualitySubGivesFoldersAGroupAndTexturesSubWins) {
  Picture("terrain/sand.dds", D3DFMT_DXT1, 8, 1);
  Picture("terrain/mud.tga", D3DFMT_A8R8G8B8, 8, 1);
  Picture("other/leaf.dds", D3DFMT_DXT1, 8, 1);
  // One byte is enough as content, since these files are counted by name and are not loaded as
  // textures. 1030 is six more than the limit checked below.
  for (int i = 0; i < 1030; ++i) Bytes("crowd/t" + std::to_string(i) + ".tga", "x");
  Bytes("texquality.sub",
        "@head,quality_group,format\n"
        "terrain,1,dxt5\n"
        "crowd,2,\n"
        "other,300,\n");
  Bytes("textures.sub", "@head;qualitiy_group\nmud;0\n");
  Start();
  const RenderTextureInfo_t* sand = RenderTextureInfoFind("sand");
  ASSERT_NE(sand, nullptr);
  EXPECT_EQ(sand->m_uQualityGroup, 1);
  // The folder row has no cut column; the cut of 1 comes with quality group 1.
  EXPECT_EQ(sand->m_uCutLow, 1);
  // This flag tells the two sources apart: 0 for an entry from a folder row, 1 for one named in
  // textures.sub.
  EXPECT_EQ(sand->m_bListed, 0);
  EXPECT_EQ(sand->m_uFormat, static_cast<uint32_t>(D3DFMT_DXT5));
  const RenderTextureInfo_t* mud = RenderTextureInfoFind("mud");
  ASSERT_NE(mud, nullptr);
  EXPECT_EQ(mud->m_uQualityGroup, 0) << "textures.sub wins over the folder row";
  EXPECT_EQ(mud->m_bListed, 1);
  EXPECT_EQ(RenderTextureInfoFind("leaf"), nullptr) << "a group past 255 skips the row";
  int crowd = 0;
  for (int i = 0; i < 1030; ++i) crowd += RenderTextureInfoFind(("t" + std::to_string(i)).c_str()) != nullptr;
  EXPECT_EQ(crowd, 1024) << "at most 1024 files a folder row";
}

TEST_F(RenderTextureLoadTest, UnknownFormatInTheListsIsFatal) {
  Bytes("textures.sub", "@head;format\nrock;bc7\n");
  ASSERT_TRUE(FileAddSearchPath(m_root.c_str(), true, false));
  // EXPECT_EXIT runs RenderInit in a child process, so the exit does not end the test run. Start
  // cannot be used here because it expects RenderInit to succeed.
  EXPECT_EXIT(RenderInit(), testing::ExitedWithCode(1), "unknown texture format 'bc7' in textures.sub");
  EXPECT_EQ(RenderParseTextureFormat("DXT3"), static_cast<uint32_t>(D3DFMT_DXT3));
  // "argb8" and "A8R8G8B8" are two names of one format.
  EXPECT_EQ(RenderParseTextureFormat("argb8"), static_cast<uint32_t>(D3DFMT_A8R8G8B8));
  EXPECT_EQ(RenderParseTextureFormat("A8R8G8B8"), static_cast<uint32_t>(D3DFMT_A8R8G8B8));
}

TEST_F(RenderTextureLoadTest, DamagedFilesEndWithTheCallCheckMessage) {
  Picture("whole.dds", D3DFMT_DXT1, 16, 0);
  std::string whole = test::ReadFile(m_root + "/whole.dds");
  // A single missing byte at the end of the last level is enough to fail.
  Bytes("cut.dds", whole.substr(0, whole.size() - 1));
  std::string zero = whole;
  // Bytes 16 to 19 of a .dds file hold the width, after the magic, the header size, the flags and
  // the height.
  zero[16] = zero[17] = zero[18] = zero[19] = 0;
  Bytes("zero.dds", zero);
  // Ten bytes end inside the 18-byte header of a .tga file.
  Bytes("cut.tga", test::ReadFile(m_root + "/whole.dds").substr(0, 10));
  Start();
  for (const char* name : {"cut.dds", "zero.dds", "cut.tga"}) {
    SCOPED_TRACE(name);
    // Both numbers are the same 32-bit code, once in hex and once as a signed value. The number
    // after "rmode" is matched loosely, so the test does not depend on it.
    EXPECT_EXIT(RenderTextureLoad(name, false, D3DPOOL_DEFAULT), testing::ExitedWithCode(1),
                "rmode\\([0-9]+\\): DirectX call failed: code=0x88760b59 \\(-2005529767\\)");
  }
}

TEST_F(RenderTextureLoadTest, FileTexturesComeBackAfterDeviceLoss) {
  Picture("brick.tga", D3DFMT_A8R8G8B8, 16, 1);
  Start();
  auto* brick = dynamic_cast<RenderTexture_c*>(RenderTextureLoad("brick.tga", false, D3DPOOL_DEFAULT));
  ASSERT_NE(brick, nullptr);
  // The picture has one level of 16 x 16; the chain is 16, 8, 4, 2, 1.
  EXPECT_EQ(brick->GetMipLevels(), 5) << "a full chain is built";
  // The 18-byte header and 16 * 16 texels of 4 bytes make 1042; a larger file is allowed.
  EXPECT_GE(brick->GetFileSize(), static_cast<uint32_t>(18 + 16 * 16 * 4));
  EXPECT_EQ(brick->GetFile()->m_iRefCount, 0) << "the file is given back once the texture is built";
  char base[64];
  brick->GetBaseName(base, sizeof(base));
  EXPECT_STREQ(base, "brick");
  RenderRecreateDevice();
  ASSERT_NE(brick->GetTexture(), nullptr);
  D3DSURFACE_DESC desc;
  brick->GetTexture()->GetLevelDesc(0, &desc);
  EXPECT_EQ(desc.Width, 16u);
  brick->Release();
}
