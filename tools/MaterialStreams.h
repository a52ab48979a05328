// MaterialStreams.h -- mesh-stream files holding materials in the stored layouts of every
// version the engine reads, for the tests of the material readers.
//
// Both the generator program (MakeMaterialStreams.cpp) and the tests write their files through
// this code, which uses the engine's own stream writer and material writers.
#pragma once
#include <cstdint>
#include <string>

#include "HXRender/FXPatchRecord.h"

// The patch record every legacy fixture holds: a named record with textures, colours, blending
// and both texgens away from their defaults.
FXPatchRecord_t MaterialStreamsLegacyRecord();

// Writes a stream of the version holding the record in the legacy layout; false on failure.
bool WriteLegacyMaterialStream(const std::string& path, uint32_t version, FXPatchRecord_t record);
