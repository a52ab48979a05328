// GameMap.h -- the map window ("map_dialog.ui"): the local map of the current map with the party,
// the quest points, the camera's place and heading, a chosen move point and the fog over what the
// party has not explored; or the global map with the places the main character has visited.
//
// Opening it asks the server for the explored cells (NET_MSG_WAR_FOG_REQUEST); until the answer
// fills the window's matrix nothing of it is drawn. The answer becomes a 128 x 128 picture whose
// alpha is the share of unexplored cells around each texel (at most 190), uploaded into the fog
// picture "lcl_warfog". A right click on the map picks a point the selected members walk to when
// the window closes. The layout must hold "text_map", "text_map_hl", "lcl_point_for_move",
// "btn_local_frame", "btn_global_frame", "lcl_warfog", "lcl_camera", "multipicture_map_local" and
// a "lcl_btn_<name>" marker for every living party member. Main thread only.
#pragma once
#include <cstdint>
#include <vector>

#include "HXRender/rmode_textures.h"
#include "gameui/UIFrame.h"
#include "net/WarFog.h"
#include "platform/d3dx/D3DXMath.h"

class FrameMultiPicture_c;
class FramePicture_c;
class FrameText_c;
struct FrameTooltip_t;
class UIGameMap_c;

enum UIGameMapView_t : int32_t { MAP_VIEW_LOCAL = 0, MAP_VIEW_GLOBAL = 1 };

constexpr int32_t kFogEdge = 128;
constexpr int32_t kFogImageBytes = kFogEdge * kFogEdge * 4;

// The fog picture of the matrix: for each texel the share of unexplored cells in a circle about
// its place on the map, as alpha (the fourth byte of each texel; the others stay 0), at most 190.
// Cells outside the matrix count unexplored; a texel whose circle holds no cell gets 0.
void BuildFogImage(const WarFogMatrix_t& fog, uint8_t* image);
// The same alphas in one pass over the cells, by row prefix sums: for checking and speed.
void BuildFogImageBySums(const WarFogMatrix_t& fog, uint8_t* image);
// Whether the matrix's cell is explored (false outside it).
bool FogExplored(const WarFogMatrix_t& fog, int32_t x, int32_t y);
// The camera marker's rotation for a view direction's x and z: 2 pi - phi, with theta = acos(nz)
// and phi = theta where nx <= 0, else 2 pi - theta; a direction without a horizontal part keeps
// the previous rotation.
float MapCameraRotation(float dx, float dz, float previous);

// The fog picture's texture: uploaded again when the device comes back.
class WarFogTexture_c : public RenderDynamicTexture_c {
 public:
  explicit WarFogTexture_c(UIGameMap_c* map);
  void DeviceFound() override;

 private:
  UIGameMap_c* m_pMap;
};

class UIGameMap_c : public UIFrame_i {
 public:
  explicit UIGameMap_c(const char* layout);
  ~UIGameMap_c() override;

  void Render(double dt) override;
  void LoadResources() override;
  bool OnCommand(const char* objectName) override;
  bool OnRightCommand(const char* objectName) override;
  void Update(double dt) override;
  void OnShow() override;
  void OnHide() override;
  // Over a quest point of the local map its "PointName", after 1.75 s on the same point its
  // "Description"; over a party member's marker its name, health and mana ("player_info_format").
  bool GetTooltip(FrameTooltip_t* record) override;

  // Everything shown for the view: markers, locations, the fog picture.
  void RefreshView();
  // The server's explored cells taken over from the shared matrix (which is emptied), the fog
  // picture built and the view refreshed.
  void UpdateFogTexture();
  // The fog picture into the texture, row by row at the lock's pitch; without a picture the fog
  // object hides.
  void UploadFog();
  // The marker's top-left corner for the world position, in screen fractions; zeros while the
  // matrix is empty.
  void WorldToMap(const D3DXVECTOR4& world, const FrameObject_c* marker, float* x, float* y) const;
  // The world position of a screen point of the map picture; zeros while the matrix is empty.
  D3DXVECTOR4 MapToWorld(float x, float y) const;
  bool HasMovePoint() const;
  // A click on a quest point: the first quest (by index) marking the place is followed and the
  // navigator guides to the place; false for a place quests.csv or the map lacks.
  bool FollowQuestPoint(const char* placeTag);

  WarFogMatrix_t m_Fog;
  std::vector<uint8_t> m_FogImage;  // kFogImageBytes, or empty
  int32_t m_iView = MAP_VIEW_LOCAL;
  WarFogTexture_c* m_pFogTexture = nullptr;
  D3DXVECTOR4 m_MovePoint = D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f);
  int32_t m_iRequests = 0;  // fog requests sent
  double m_dHoverTime = 0.0;  // seconds on the hovered quest point
  bool m_bHoverTimer = false;
  FrameText_c* m_pHeader = nullptr;
  FrameText_c* m_pHeaderHl = nullptr;
  FramePicture_c* m_pMoveMarker = nullptr;
  FrameObject_c* m_pLocalFrame = nullptr;
  FrameObject_c* m_pGlobalFrame = nullptr;
  FramePicture_c* m_pFogPicture = nullptr;
  FramePicture_c* m_pCamera = nullptr;
  FrameMultiPicture_c* m_pMap = nullptr;

 private:
  void SetHeaders();
  void UpdateCameraMarker();
  void UpdateMoveMarker();
  void UpdateGlobalLocations();
  // The local view shows none of the global view's locations nor the main character's markers.
  void HideGlobalLocations();
  void UpdatePartyMarkers();
  // The main character's marked places of this map, each at its place tag: the layout's
  // "lcl_<PlaceTagTechName>" or one made from "<Type>.uit".
  void UpdateQuestMarkers();
};

// The kind and delay of the map's tooltips.
constexpr int32_t kMapTooltipKind = 5;
constexpr double kMapTooltipDelay = 0.5;

// The first object of a frame built from the layout file, taken out of it (the caller owns it);
// null for an empty name, a missing file or a frame without objects.
FrameObject_c* FrameLoadTemplateObject(const char* file);

// The window, or null before the interface's start and on media without its layout.
UIGameMap_c* GetMapWindow();
void MapWindowCreate();
// Opens the map over the play screen in its game state (its map state), with its pause; false when
// nothing opened.
bool PlayScreenShowMap();
