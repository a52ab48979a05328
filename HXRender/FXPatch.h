// FXPatch.h -- material patch files: the "patch_mat_" console commands, the definition list of
// materials made by "fxmaterial_<kind>" blocks, and patch files applied to mesh parts.
//
// A patch file ("<base map name>.vmpd") is a console script. Run by FXApplyPatchFile, its
// "patch_mat_" commands fill patch records (FXPatchRecord.h) and its definition blocks append
// materials to the definition list; the file's material (the last definition it made, else one
// built from its first record) replaces the material of the mesh part the caller names. After a
// mesh script has run, FXApplyScriptMaterials hands the definitions it made to the mesh's parts
// and gives the parts no definition matches the patch file of their main texture. Materials put
// into a mesh hold one reference each, owned by the mesh. Main thread only.
#pragma once
#include <cstdint>

class FXMaterial_c;
class RenderMesh_c;
struct FXPatchRecord_t;

// Creates and registers the patch commands; run by FXInit.
void FXRegisterPatchCommands();

// ---- The definition list -----------------------------------------------------------------------

// Appends a material made by a definition block; the list takes over its reference.
void FXDefinitionListAppend(FXMaterial_c* material);
int FXDefinitionListCount();
// The entry at the index (the list keeps its reference), or null for an index outside the list.
FXMaterial_c* FXDefinitionListAt(int index);
// The last entry taken off the list with its reference, or null when the list is empty.
FXMaterial_c* FXDefinitionListTakeLast();
// Releases every entry from the index on; the list keeps the entries before it.
void FXDefinitionListReleaseFrom(int index);
// Releases every entry and frees the list (capacity and count 0).
void FXDefinitionListClear();

// ---- Patch materials ---------------------------------------------------------------------------

// Every usage bit: a record built for any vertex format.
constexpr uint32_t kFXAnyVertexUsage = 0xFFFFFFFFu;

// A new material (one reference) of the kind the record's existing textures allow, with the
// record's colours, texgens, textures, flags, name, blending and opacity. usageMask is the
// declaration usage mask of the mesh's vertex format. Null only when no material of the kind
// can be made.
FXMaterial_c* FXMaterialFromRecord(const FXPatchRecord_t& record, uint32_t usageMask);

// Runs the patch file and puts its material into the mesh part, which keeps its name. False,
// with nothing changed, when the file does not exist (or the part is not one of the mesh's).
bool FXApplyPatchFile(RenderMesh_c* mesh, int part, const char* fileName);

// After a mesh script: moves the materials it defined into the mesh's parts when they match
// them position by position, else matches each part by its main texture's base name, cloning
// definitions and applying "<base>.vmpd" to parts without a match. The definitions are released.
void FXApplyScriptMaterials(RenderMesh_c* mesh, const char* meshName);
