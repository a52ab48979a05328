// BuildCharacters.h -- the characters a level asks for while it is built: the level script's game
// characters and the building scripts' characters are queued as records, and once every effect has
// run the queue is emptied by creating each character, putting it in a free spot, fading it in,
// numbering it and asking the game server for its twin. Main thread only.
#pragma once
#include <cstdint>

#include "core/String.h"
#include "platform/d3dx/D3DXMath.h"

class TesselBuildingInfo_c;

// One queued character.
struct BuildCharacterRecord_t {
  String64_c m_szName;         // the character kind (its setup and its role-playing record)
  String64_c m_szSpecialName;  // empty for none
  String_T<256> m_szString;    // sent with the creation request
  TesselBuildingInfo_c* m_pInfo;
  TesselBuildingInfo_c* m_pLink;  // the character's building link; nothing fills it yet
  D3DXMATRIX m_Matrix;            // building records: building space to the world
  D3DXVECTOR4 m_vLocal;           // building records: the position in building space
  float m_afSearch[3];            // level records: where the search starts (x, z, and a third value)
  float m_fYaw;                   // radians for building records, degrees for level records
  float m_fYawSpread;             // degrees; level records only
  int32_t m_iGroup;
  uint8_t m_bBuilding;  // the placement of a building record
  uint8_t m_bShadow;    // the character's object flag 0x40
  uint8_t m_bSettle;    // a building record always searches its spot
};

// Empty texts, the identity matrix, every other field zero.
void BuildCharacterRecordInit(BuildCharacterRecord_t* record);
// Appends a copy; its index in the queue.
int32_t BuildCharacterListPush(const BuildCharacterRecord_t& record);
int32_t BuildCharacterListCount();
const BuildCharacterRecord_t* BuildCharacterListAt(int32_t index);
// Forgets the queue without creating anything (a failed generation, the module's stop).
void BuildCharacterListFree();
