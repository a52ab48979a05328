// WorldView.h -- the world view's matrices and camera, set by the game's tick before each frame
// and by the minimap builder before its snapshot. Main thread only.
#pragma once
#include "HXRender/FXMaterial.h"
#include "HXWorld/EarthQuake.h"
#include "platform/d3dx/D3DXMath.h"

// Row vectors, translation in the fourth row; identity after WorldViewReset.
extern D3DXMATRIX g_mWorldProjection;
extern D3DXMATRIX g_mWorldView;
// The translation row and the third row of the inverse view matrix (w 0).
extern D3DXVECTOR4 g_vWorldCameraPos;
extern D3DXVECTOR4 g_vWorldCameraDir;

// Empties the visible objects (room for 1024 at least) and makes both matrices identity.
void WorldViewReset();
void WorldViewSetProjection(const D3DXMATRIX& projection);
// Stores the view and derives the camera position and direction from its inverse.
void WorldViewSetView(const D3DXMATRIX& view);
const D3DXVECTOR4& WorldViewGetCameraPos();
const D3DXVECTOR4& WorldViewGetCameraDir();

// After a frame: the scene's per-tick releases (SceneFrameFlip), then a sleep of "cl_sleep"
// milliseconds when it is 0 or more.
void WorldFrameEnd();

// A snapshot of the world view: its matrices and camera, the clouds (the texture's file name, ""
// without one; no reference on it), their animation and type, and the earthquake. Clearing a
// world, the minimap and the water read it.
struct WorldViewState_t {
  D3DXMATRIX m_View;
  D3DXMATRIX m_Projection;
  D3DXVECTOR4 m_vCameraPos;
  D3DXVECTOR4 m_vCameraDir;
  char m_szCloudsName[256];
  FXTexGen_t m_CloudsAnimation;
  bool m_bCloudsAddLight;
  EarthQuake_t m_EarthQuake;
};
void WorldViewStateGet(WorldViewState_t* out);
