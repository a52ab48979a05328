// MaterialStreams.h -- mesh-stream files holding materials in the stored layouts of every
// version the engine reads, for the tests of the material readers.
//
// Both the generator program (MakeMaterialStreams.cpp) and the tests write their files through
// this code, which uses the engine's own stream writer and material writers. The streams of 4.6
// and later name small textures that are written beside them, so a folder of streams is also a
// media folder in which their materials find their textures.
#pragma once
#include <cstdint>
#include <string>

#include "HXRender/FXPatchRecord.h"

class FXMaterial_c;

// The patch record every legacy fixture holds: a named record with textures, colours, blending
// and both texgens away from their defaults.
FXPatchRecord_t MaterialStreamsLegacyRecord();

// Writes a stream of the version holding the record in the legacy layout; false on failure.
bool WriteLegacyMaterialStream(const std::string& path, uint32_t version, FXPatchRecord_t record);

// The textures the materials of the newer fixtures name, written into the folder.
bool WriteMaterialStreamTextures(const std::string& folder);

// The two materials every newer fixture holds, in order, each with one reference: a
// "bumpspecular" (ten parameters: plain, composite and source slots, colours, a float and two
// texgens of both types) and a "scroll" with its texture scale, their fields and opacity
// animation away from the defaults. Their texture slots name files of the file table (found, not
// loaded), so the textures must be in the table; the materials need no render device.
FXMaterial_c* MaterialStreamsBumpSpecular();
FXMaterial_c* MaterialStreamsScroll();

// Writes a stream of the version (4.6 or later) holding the two materials; false on failure.
bool WriteMaterialStream(const std::string& path, uint32_t version);
