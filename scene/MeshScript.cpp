// MeshScript.cpp -- the "clone_" and "patch_" commands of mesh scripts.
#include "scene/MeshScript.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/ConsoleCommand.h"
#include "core/FileSystem.h"
#include "core/Report.h"
#include "core/Serialize.h"
#include "scene/Mesh.h"
#include "scene/MeshParts.h"
#include "scene/Skeleton.h"

namespace {

// Builds a mesh from a console script: clone_parent makes a copy of a loaded mesh the current one,
// and most other commands then modify that copy. The current mesh and the sphere cursor are the
// state the commands share, so clone_parent has to come first; without a current mesh the commands
// that need one do nothing. The patch_box command is apart, as it fills the global part box table.
// MeshScriptRun wraps a whole script, isolates this state and hands the finished mesh to its
// caller.
Mesh_c* g_pCurrentMesh = nullptr;
// The slot the next patch_static_cs line writes.
int g_iSphereCursor = 0;

class MeshScriptCommand_c : public ConsoleCommand_c {
 public:
  MeshScriptCommand_c(const char* name, const char* signature, const char* help)
      : ConsoleCommand_c(name, signature) {
    m_pHelp = help;
  }
};

class ConCmd_clone_parent_c : public MeshScriptCommand_c {
 public:
  ConCmd_clone_parent_c() : MeshScriptCommand_c("clone_parent", "s", "[filename] // source mesh name") {}
  void Execute(const ConArgs_c& args, bool& result) override {
    Mesh_c* previous = g_pCurrentMesh;
    // Cleared before the lock, so a parent that cannot be loaded leaves no current mesh and the
    // script's later patches cannot land on the previous one.
    g_pCurrentMesh = nullptr;
    RenderObjectRelease(previous);
    Mesh_c* parent = MeshLock(args.GetString(0), 0);
    if (!parent) {
      result = false;
      return;
    }
    Mesh_c* mesh = new Mesh_c();
    mesh->CloneFrom(parent);
    // Gives back only the reference MeshLock returned; the clone's own reference stays with
    // g_pCurrentMesh.
    parent->Release();
    g_pCurrentMesh = mesh;
  }
};

class ConCmd_clone_skeleton_c : public MeshScriptCommand_c {
 public:
  ConCmd_clone_skeleton_c()
      : MeshScriptCommand_c("clone_skeleton", "s", "[filename] // file with skeleton to import") {}
  void Execute(const ConArgs_c& args, bool& result) override {
    if (!g_pCurrentMesh) return;
    File_c* file = FileOpen(args.GetString(0));
    Readable_c stream(file, kMeshFileVersion);
    // A file that is missing or does not open has no skeleton label to read.
    if (!file || !stream.Open()) FatalError("Skeleton_c::Serialize(): no known label found.");
    auto* skeleton = new Skeleton_c();
    bool read = skeleton->Serialize(stream);
    stream.Close();
    if (!read) {
      // A failed read leaves the mesh with the skeleton it had; after success the new one is
      // handed to the mesh and not freed here.
      delete skeleton;
      result = false;
      return;
    }
    g_pCurrentMesh->SetSkeleton(skeleton);
  }
};

class ConCmd_patch_bone_flags_c : public MeshScriptCommand_c {
 public:
  ConCmd_patch_bone_flags_c()
      : MeshScriptCommand_c("patch_bone_flags", "nn", "[bone-index] [bone-flags] // set bone flags") {}
  void Execute(const ConArgs_c& args, bool& result) override {
    if (g_pCurrentMesh) g_pCurrentMesh->PatchBoneFlags(args.GetInt(0), static_cast<uint32_t>(args.GetInt(1)));
  }
};

class ConCmd_patch_static_cs_count_c : public MeshScriptCommand_c {
 public:
  ConCmd_patch_static_cs_count_c()
      : MeshScriptCommand_c(
            "patch_static_cs_count", "nnn",
            "[attackers] [attackerreceivers] [receivers] // static collision spheres counts") {}
  void Execute(const ConArgs_c& args, bool& result) override {
    if (!g_pCurrentMesh) return;
    if (!g_pCurrentMesh->SetStaticSphereCounts(args.GetInt(0), args.GetInt(1), args.GetInt(2))) {
      Warning("patch_static_cs_count: %d + %d + %d spheres are more than 255", args.GetInt(0), args.GetInt(1),
              args.GetInt(2));
      result = false;
      return;
    }
    // Restarts the filling at sphere 0: after counts 2 1 1, four accepted patch_static_cs lines
    // set spheres 0 to 3. Rejected counts leave the cursor where it was.
    g_iSphereCursor = 0;
  }
};

class ConCmd_patch_static_cs_c : public MeshScriptCommand_c {
 public:
  ConCmd_patch_static_cs_c()
      : MeshScriptCommand_c("patch_static_cs", "nnnn", "[x] [y] [z] [range] // set static collision sphere") {
  }
  void Execute(const ConArgs_c& args, bool& result) override {
    if (!g_pCurrentMesh) return;
    BoundingSphere_t sphere(args.GetVector3(0), args.GetFloat(3));
    // A refused sphere does not move the cursor, so the next line tries the same slot again.
    if (g_pCurrentMesh->SetStaticSphere(g_iSphereCursor, sphere)) ++g_iSphereCursor;
  }
};

class ConCmd_patch_attach_c : public MeshScriptCommand_c {
 public:
  ConCmd_patch_attach_c()
      : MeshScriptCommand_c(
            "patch_attach", "nsnnnnnnn",
            "[part] [bone] [xpos] [ypos] [zpos] [xrot] [yrot] [zrot] [scale] // attached transform") {}
  void Execute(const ConArgs_c& args, bool& result) override {
    if (!g_pCurrentMesh) return;
    MeshAttachPoint_t point;
    for (int i = 0; i < 3; ++i) {
      // Arguments 2 to 4 are the position, 5 to 7 the angles and 8 the scale.
      point.m_vPosition[i] = args.GetFloat(2 + i);
      point.m_vAngles[i] = args.GetFloat(5 + i);
    }
    point.m_fScale = args.GetFloat(8);
    // Has to follow the lines above, because without a skeleton AttachBone decides by the
    // position, angles and scale already in the point.
    point.m_uBone = AttachBone(*g_pCurrentMesh, args.GetString(1), point);
    g_pCurrentMesh->SetAttachPoint(args.GetInt(0), point);
  }

 private:
  // Without a skeleton the text is ignored: an identity transform gives 0, any other gives 1. With
  // one, the text is a bone number or a bone name.
  static uint32_t AttachBone(const Mesh_c& mesh, const char* text, const MeshAttachPoint_t& point) {
    const Skeleton_c* skeleton = mesh.GetSkeleton();
    if (!skeleton) {
      bool identity = std::fabs(point.m_fScale - 1.0f) < 0.000001f;
      for (int i = 0; i < 3; ++i)
        identity = identity && std::fabs(point.m_vPosition[i]) < 0.000001f &&
                   std::fabs(point.m_vAngles[i]) < 0.000001f;
      return identity ? 0u : 1u;
    }
    const int bones = skeleton->GetBoneCount();
    // A text without leading digits parses as 0 and goes on to the name search, as "0" itself
    // does; a name starting with a nonzero number is taken as that number. With 20 bones, "25" is
    // clamped to 19 and "-3" to 0.
    long number = std::strtol(text, nullptr, 10);
    if (number != 0)
      return static_cast<uint32_t>(number < 0 ? 0 : number >= bones ? (bones > 0 ? bones - 1 : 0) : number);
    String256_c lowered(text);
    lowered.ToLower();
    for (int i = 0; i < bones; ++i)
      if (std::strcmp(skeleton->GetBone(i).m_szName, lowered) == 0) return static_cast<uint32_t>(i);
    // An unknown name falls back to bone 0 without a warning.
    return 0;
  }
};

class ConCmd_patch_instanced_c : public MeshScriptCommand_c {
 public:
  ConCmd_patch_instanced_c()
      : MeshScriptCommand_c("patch_instanced", "n",
                            "[should-instance] // should this mesh be instantiated?") {}
  void Execute(const ConArgs_c& args, bool& result) override {
    // The command can only set the flag; an argument of 0 leaves it as it is.
    if (g_pCurrentMesh && args.GetInt(0) != 0) g_pCurrentMesh->m_iFlags |= MESH_FLAG_WANTS_INSTANCING;
  }
};

class ConCmd_patch_box_c : public MeshScriptCommand_c {
 public:
  ConCmd_patch_box_c()
      : MeshScriptCommand_c("patch_box", "snnnnnn",
                            "[part] [minx] [miny] [minz] [maxx] [maxy] [maxz] // covering bbox") {}
  void Execute(const ConArgs_c& args, bool& result) override {
    BoundingBox_t box(args.GetVector3(1), args.GetVector3(4));
    // Works without a current mesh, and the box stays in the table after the script ends.
    MeshPartAddBox(MeshPartFindIndex(args.GetString(0)), box);
  }
};

// The commands are registered by address, so they are objects of static lifetime.
ConCmd_clone_parent_c g_CloneParent;
ConCmd_clone_skeleton_c g_CloneSkeleton;
ConCmd_patch_bone_flags_c g_PatchBoneFlags;
ConCmd_patch_static_cs_count_c g_PatchStaticCsCount;
ConCmd_patch_static_cs_c g_PatchStaticCs;
ConCmd_patch_attach_c g_PatchAttach;
ConCmd_patch_instanced_c g_PatchInstanced;
ConCmd_patch_box_c g_PatchBox;

}  // namespace

void MeshScriptCommandsRegister() {
  ConsoleCommand_c* commands[] = {&g_CloneParent,        &g_CloneSkeleton, &g_PatchBoneFlags,
                                  &g_PatchStaticCsCount, &g_PatchStaticCs, &g_PatchAttach,
                                  &g_PatchInstanced,     &g_PatchBox};
  for (ConsoleCommand_c* command : commands) ConsoleCommand_c::Register(command, true);
}

Mesh_c* MeshScriptRun(const char* name) {
  Mesh_c* outer = g_pCurrentMesh;
  const int outerCursor = g_iSphereCursor;
  // Without this, clone_parent in a nested run would release the outer script's mesh.
  g_pCurrentMesh = nullptr;
  ConsoleCommandCall("exec", name);
  // Null when no clone_parent succeeded or the last one failed. Otherwise the reference passes to
  // the caller, since the restored state no longer holds this mesh.
  Mesh_c* mesh = g_pCurrentMesh;
  g_pCurrentMesh = outer;
  g_iSphereCursor = outerCursor;
  return mesh;
}

Mesh_c* MeshScriptCurrentMesh() { return g_pCurrentMesh; }
