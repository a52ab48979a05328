// FrameDescriptionFuzz.cpp -- fuzz target: a ".ui" description script on any bytes, built into a
// frame on the null device, then two engine passes over it (input and drawing) and its deletion.
//
// The input is the script "fuzz.ui" of the file table. The text and tooltip tables hold a row
// each, so lookups find something, and the mesh system holds a skinned mesh "fuzz.msh" with its
// walk "fuzz_walk.bca", made once in memory, so mesh widgets load, pose, lay out and draw.
// Template insertion is left out: a script naming a template file that does not exist, or itself,
// ends the program by design, which the tests cover; inputs that mention templates are skipped.
// The mesh command runs behind a guard for the same reason: an animation name of an unknown
// extension ends the program by design, and a mesh name of another file in the table (the input,
// the tables) would hand that file to the mesh reader, whose own target covers it; the guard passes
// such names on as "", so the rest of the command still runs. Two small pictures, "fuzz.dds" and
// "fuzz.tga", let picture widgets draw textured. The language is not reset between inputs.
#include <strings.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/ConsoleCommand.h"
#include "core/ConsoleCoreCommands.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "core/StrNoCase.h"
#include "scene/Animation.h"
#include "scene/Mesh.h"
#include "scene/MeshInstance.h"
#include "scene/MeshParts.h"
#include "scene/MeshVertexFormat.h"
#include "scene/PackedAnimationKeys.h"
#include "tests/fuzz/FuzzInputFile.h"
#include "tests/fuzz/FuzzNullRender.h"
#include "tools/AnimationFiles.h"
#include "tools/MeshFiles.h"
#include "tools/TextureMedia.h"
#include "ui/Frame.h"
#include "ui/FrameDescription.h"
#include "ui/FrameEngine.h"
#include "ui/FrameTexts.h"

namespace {
const char kTexts[] = "@head,postfix,text\nfuzz,title,Title\n";
const char kTooltips[] = "@head,text,delay\ntip,A tooltip,0.1\n";
const char kMeshName[] = "fuzz.msh";
const char kWalkName[] = "fuzz_walk.bca";

// A file written by a generator, entered into the table from memory (the scratch file goes).
void AddWritten(const char* name, bool (*write)(const std::string& path)) {
  const std::string path = "/tmp/frame_description_fuzz_" + std::to_string(getpid()) + "_" + name;
  if (!write(path)) std::abort();
  std::string bytes;
  if (FILE* file = std::fopen(path.c_str(), "rb")) {
    char block[4096];
    for (size_t read; (read = std::fread(block, 1, sizeof(block), file)) > 0;) bytes.append(block, read);
    std::fclose(file);
  }
  std::filesystem::remove(path);
  if (bytes.empty() || !FileHashInsert(new FuzzMediaFile_c(name, bytes.data(), bytes.size()))) std::abort();
}

bool WriteMesh(const std::string& path) {
  return MeshFilesWrite(path, kMeshFileVersion, MeshFilesFigure("figure", ""));
}

bool WriteWalk(const std::string& path) {
  AnimationFigure_t figure;
  AnimationFilesMakeFigure(&figure);
  const AnimSkinSource_t skin = figure.Skin();
  AnimationData_i* walk = AnimationFilesMakePacked(AnimationFilesFigureWalk(40), AnimKey56_t::kType, &skin);
  const bool written = AnimationFilesWrite(path, 0x00020002, walk);
  walk->Release();
  return written;
}

// The widget keeps 63 characters of each name and loads what it kept.
std::string Kept(const char* name) { return std::string(name).substr(0, 63); }

class GuardedMeshCommand_c : public ConsoleCommand_c {
 public:
  explicit GuardedMeshCommand_c(ConsoleCommand_c* real)
      : ConsoleCommand_c(real->GetName(), "ssnnn"), m_pReal(real) {}
  void Execute(const ConArgs_c& args, bool& result) override {
    const std::string mesh = Kept(args.GetString(0)), animation = Kept(args.GetString(1));
    const bool meshSafe = StrEqualNoCase(mesh.c_str(), kMeshName) ||
                          (!FileExists(mesh.c_str()) && !PathHasExtension(mesh, ".hxc"));
    const bool animationSafe = animation.empty() || AnimationNameHasKind(animation.c_str());
    static ConArgs_c guarded;
    guarded.Reset();
    guarded.AddString(meshSafe ? mesh.c_str() : "");
    guarded.AddString(animationSafe ? animation.c_str() : "");
    for (int i = 2; i < 5; ++i) guarded.AddFloat(args.GetFloat(i));
    m_pReal->Execute(guarded, result);
  }

 private:
  static bool PathHasExtension(const std::string& name, const char* extension) {
    const size_t length = std::strlen(extension);
    return name.size() >= length && StrEqualNoCase(name.c_str() + name.size() - length, extension);
  }
  ConsoleCommand_c* m_pReal;
};

// Puts the guard in the description's mesh command's place in both command tables.
void GuardMeshCommand() {
  ConsoleCommand_c* real = ConsoleFindCommand("frame_object_mesh");
  if (!real) std::abort();
  ConsoleGetCommandTable().Remove(real->GetName());
  ConsoleGetKeyTable().Remove(real);
  static GuardedMeshCommand_c s_Guard(real);
  ConsoleCommand_c::Register(&s_Guard, true);
  if (ConsoleFindCommand("frame_object_mesh") != &s_Guard) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool s_ready = [] {
    ConsoleRegisterCoreCommands();
    FrameDescriptionRegister();
    GuardMeshCommand();
    FuzzStartNullRender();
    // What meshes need, without the mesh module's commands: the script runs every registered
    // command, and the mesh script commands end the program by design on a missing skeleton file.
    MeshPartTableLoad();
    vfmtInit();
    MeshInstancePoolsInit();
    AnimInitializeUnpacker();
    FramesInitProjection();
    auto* texts = new FuzzMediaFile_c("ui_texts.csv", kTexts, sizeof(kTexts) - 1);
    auto* tips = new FuzzMediaFile_c("ui_object_tooltips.csv", kTooltips, sizeof(kTooltips) - 1);
    if (!FileHashInsert(texts) || !FileHashInsert(tips)) std::abort();
    AddWritten(kMeshName, WriteMesh);
    AddWritten(kWalkName, WriteWalk);
    // Pictures with a texture reach their drawing (tiles, scrolls, rotations): "fuzz.dds" is a
    // small checkerboard, "fuzz.tga" a plain one.
    for (const char* name : {"fuzz.dds", "fuzz.tga"}) {
      TextureMediaSpec_t spec;
      spec.pszName = name;
      spec.uWidth = spec.uHeight = 8;
      spec.ePattern = TEXPATTERN_CHECKER;
      std::vector<uint8_t> bytes;
      if (!TextureMediaBuild(spec, &bytes) ||
          !FileHashInsert(
              new FuzzMediaFile_c(name, reinterpret_cast<const char*>(bytes.data()), bytes.size())))
        std::abort();
    }
    FrameTextsLoad();
    std::atexit([] {
      FrameTextsFree();
      MeshPartTablesFree();
      ConsoleRemoveAllCommands();
    });
    return true;
  }();
  (void)s_ready;
  std::string text(reinterpret_cast<const char*>(data), size);
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (text.find("template") != std::string::npos) return 0;
  auto* file = new FuzzInputFile_c("fuzz.ui", data, size);
  if (!FileHashInsert(file)) std::abort();
  auto* frame = new Frame_c("fuzz.ui", true);
  frame->Show(true, true);
  FramesUpdate(0.01);
  FramesUpdate(0.5);
  // The description language is not reset between inputs: what one script leaves (a frame that
  // stays current, an object begun after its frame ended) meets the next, as in the game.
  delete frame;
  FileRemove(file);  // deletes it
  return 0;
}
