// FXMaterialStream.h -- materials inside mesh streams.
//
// The stream's version picks the layout: before 4.6 a material is stored as a patch record
// (converted into a material on reading); from 4.6 as its kind name and its own fields and
// parameters. Texture-coordinate generators travel as their fields: five words (type, speeds,
// scales), and from 4.8 also the rotation centre and speed.
#pragma once
#include <cstdint>

#include "HXRender/FXMaterial.h"
#include "HXRender/FXPatchRecord.h"

class Serializeable_c;

constexpr uint32_t kFXStreamVersion4_2 = 0x00040002;
constexpr uint32_t kFXStreamVersion4_6 = 0x00040006;
constexpr uint32_t kFXStreamVersion4_7 = 0x00040007;
constexpr uint32_t kFXStreamVersion4_8 = 0x00040008;

// A material in the stream's direction. From 4.6: its kind name, then FXMaterial_c::Transfer; a
// reader creates the material of the stored kind into the pointer, and a kind name this program
// does not hold is the stream's error (the pointer is left null). Before 4.6 only reading, through
// FXMaterialReadLegacy. Returns the stream's error flag. Called by the mesh reader.
bool FXMaterialTransfer(Serializeable_c& stream, FXMaterial_c*& material);
// A patch record of a stream older than 4.6 read and converted into a new material (for any
// vertex format), stored into the pointer; nothing is stored when the read fails. Returns the
// stream's error flag.
bool FXMaterialReadLegacy(Serializeable_c& stream, FXMaterial_c*& material);

// The texgen field form, in the stream's direction; returns the stream's error flag.
bool FXTexGenTransfer(FXTexGen_t* record, Serializeable_c& stream);

// A patch record of a stream older than 4.6 read into the record, over its defaults (the fields a
// version does not store keep them); returns the stream's error flag.
bool FXPatchRecordReadLegacy(Serializeable_c& stream, FXPatchRecord_t& record);
// The same layout written, for the generators of old test streams.
bool FXPatchRecordWriteLegacy(Serializeable_c& stream, FXPatchRecord_t& record);
