// GameMap.cpp -- the map window: its views, markers, coordinates and fog of war.
#include "gameui/GameMap.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "characters/NPC.h"
#include "characters/Party.h"
#include "characters/Player.h"
#include "HXWorld/LandGrid.h"
#include "core/FileSystem.h"
#include "core/ModuleQrnConfig.h"
#include "core/String.h"
#include "gameui/JournalWindow.h"
#include "gameui/Localize.h"
#include "gameui/LocalizedFormat.h"
#include "gameui/ModuleUI.h"
#include "gameui/OnScreenNavigator.h"
#include "gameui/PlayScreenHud.h"
#include "gameui/PlayScreen.h"
#include "gameui/Tooltip.h"
#include "gameui/TooltipRequest.h"
#include "net/GameClient.h"
#include "net/GameNetMapMessages.h"
#include "net/MapInfoTable.h"
#include "objects/PlaceTags.h"
#include "rpg/QuestTables.h"
#include "rpg/rpgCharacterInfo.h"
#include "scene/Camera.h"
#include "scene/CameraRegistry.h"
#include "HXWorld/GameCameraControllers.h"
#include "ui/Frame.h"
#include "ui/FrameEngine.h"
#include "ui/FrameButtons.h"
#include "ui/FramePictures.h"
#include "ui/FrameTextWidgets.h"

namespace {
// This layout file decides whether the window exists at all: MapWindowCreate builds nothing
// without it.
constexpr const char* kLayout = "map_dialog.ui";
// Three texels of the 128 across the map. On a map 512 cells wide the radius is 512 * 0.0234375 =
// 12 cells, and a texel is 4 cells wide, so neighbouring circles overlap and the fog's edge comes
// out soft.
constexpr float kFogRadius = 0.0234375f;  // of the map's width, about each texel
// Even wholly unexplored ground lets about a quarter of the map picture through (190 of 255). The
// cap takes hold once less than about 25.5 % of a circle is explored.
constexpr float kFogMostAlpha = 190.0f;
constexpr float kTwoPi = 6.2831854820251465f;
constexpr double kHoverDescriptionTime = 1.75;  // seconds on one quest point before its description
UIGameMap_c* g_pMapWindow = nullptr;
// Compared by address only and never followed, so it serves purely to notice that another marker
// is hovered.
const FrameObject_c* g_pHoveredMarker = nullptr;  // the quest point the hover timer runs for

bool Is(const char* name, const char* command) { return std::strcmp(name, command) == 0; }
void SetShown(FrameObject_c* object, bool shown) { object->SetFlag(FRAME_HIDDEN, !shown); }

// A button's attached parts (its over picture) take its place again.
void FollowLayout(FrameObject_c* object) { object->ApplyProperties(); }

// The role-playing part of the main character ("cl_character"), or null.
const rpgCharacterInfo_c* MainCharacterRpg() {
  NPC_c* hero = PartyFindByName(g_EngineSettings.m_szClCharacter);
  // Null also when the hero's data is of another kind, so callers need this one test only.
  return hero ? dynamic_cast<const rpgCharacterInfo_c*>(hero->m_pRpgData) : nullptr;
}

const char* CurrentMapName() {
  // A null hook or a null name becomes the empty string, so callers can compare and format the
  // result without a test.
  const char* map = g_GameClientHooks.m_pfnCurrentMapName ? g_GameClientHooks.m_pfnCurrentMapName() : nullptr;
  return map ? map : "";
}

// The circle of cells about a texel: its bounds and centre.
struct FogCircle_t {
  // Half-open bounds in cells: x0 and y0 belong to the box, x1 and y1 do not. They may lie outside
  // the matrix for texels near its edge.
  int32_t x0, x1, y0, y1;
  float mx, my, r2;
};

FogCircle_t TexelCircle(const WarFogMatrix_t& fog, int32_t row, int32_t column) {
  const float r = kFogRadius * static_cast<float>(fog.m_iWidth);
  const float cx = static_cast<float>(column) * static_cast<float>(fog.m_iWidth) / kFogEdge;
  // Rows are turned over: image row 0 is the top of the picture and looks at the largest y of the
  // matrix, just as WorldToMap puts large z at the top.
  const float cy = static_cast<float>(kFogEdge - row) * static_cast<float>(fog.m_iHeight) / kFogEdge;
  FogCircle_t c;
  c.x0 = static_cast<int32_t>(std::floor(cx - r));
  c.x1 = static_cast<int32_t>(std::ceil(cx + r));
  c.y0 = static_cast<int32_t>(std::floor(cy - r));
  c.y1 = static_cast<int32_t>(std::ceil(cy + r));
  // The half is taken off because cells are tested by their index: cells 28 to 51 have their
  // middle at 39.5, not at 40.
  c.mx = static_cast<float>(c.x0 + c.x1) / 2.0f - 0.5f;
  c.my = static_cast<float>(c.y0 + c.y1) / 2.0f - 0.5f;
  // Taken from the box's width for both axes, so the area stays a circle in cells on a map that is
  // not square.
  const float radius = static_cast<float>(c.x1 - c.x0) / 2.0f;
  c.r2 = radius * radius;
  return c;
}

uint8_t FogAlpha(int32_t explored, int32_t counted) {
  // Keeps the division below from a zero divisor.
  if (counted == 0) return 0;
  // Half the cells explored gives 127.5, stored as 127; all explored gives 0, and none gives 255,
  // cut to 190.
  const float alpha = 255.0f * (1.0f - static_cast<float>(explored) / static_cast<float>(counted));
  return static_cast<uint8_t>(std::clamp(alpha, 0.0f, kFogMostAlpha));
}
}  // namespace

bool FogExplored(const WarFogMatrix_t& fog, int32_t x, int32_t y) {
  if (x < 0 || y < 0 || x >= fog.m_iWidth || y >= fog.m_iHeight) return false;
  // Each row starts on a byte of its own, RowBytes() apart, so the row offset must not be worked
  // out from the width in bits.
  const size_t at = static_cast<size_t>(y) * static_cast<size_t>(fog.RowBytes()) + static_cast<size_t>(x / 8);
  // The highest bit of a byte is its leftmost cell: x = 10 is byte 1 of the row, mask 0x80 >> 2 =
  // 0x20. The size test makes cells beyond a short bit array read as unexplored.
  return at < fog.m_Bits.size() && (fog.m_Bits[at] & (0x80u >> (x % 8))) != 0;
}

// The plain form, testing each cell of each texel's box. At width 512 that is 24 x 24 cells for
// each of 16384 texels, over nine million tests, which is why the window uses BuildFogImageBySums.
// The image must have room for kFogImageBytes.
void BuildFogImage(const WarFogMatrix_t& fog, uint8_t* image) {
  std::memset(image, 0, kFogImageBytes);
  if (fog.m_iWidth <= 0 || fog.m_iHeight <= 0) return;
  for (int32_t j = 0; j < kFogEdge; ++j)
    for (int32_t c = 0; c < kFogEdge; ++c) {
      const FogCircle_t circle = TexelCircle(fog, j, c);
      int32_t counted = 0, explored = 0;
      for (int32_t y = circle.y0; y < circle.y1; ++y)
        for (int32_t x = circle.x0; x < circle.x1; ++x) {
          const float dx = static_cast<float>(x) - circle.mx, dy = static_cast<float>(y) - circle.my;
          if (dx * dx + dy * dy > circle.r2) continue;
          // Counted before the matrix is asked, so cells beyond the edge weigh as unexplored. On a
          // wholly explored map 512 cells high, the circles of row 0 lie half outside, and away
          // from the sides their alpha is 127.
          ++counted;
          explored += FogExplored(fog, x, y);
        }
      image[(j * kFogEdge + c) * 4 + 3] = FogAlpha(explored, counted);
    }
}

void BuildFogImageBySums(const WarFogMatrix_t& fog, uint8_t* image) {
  std::memset(image, 0, kFogImageBytes);
  if (fog.m_iWidth <= 0 || fog.m_iHeight <= 0) return;
  // One pass over the bits: the explored cells of each row before each column.
  const int32_t w = fog.m_iWidth, h = fog.m_iHeight;
  // One column more than the map has, so that row[0] = 0 and the explored cells from a up to but
  // not including b are row[b] - row[a], with no special case at the left edge.
  std::vector<int32_t> sums(static_cast<size_t>(w + 1) * static_cast<size_t>(h), 0);
  for (int32_t y = 0; y < h; ++y) {
    int32_t* row = &sums[static_cast<size_t>(y) * static_cast<size_t>(w + 1)];
    for (int32_t x = 0; x < w; ++x) row[x + 1] = row[x] + FogExplored(fog, x, y);
  }
  for (int32_t j = 0; j < kFogEdge; ++j)
    for (int32_t c = 0; c < kFogEdge; ++c) {
      const FogCircle_t circle = TexelCircle(fog, j, c);
      int32_t counted = 0, explored = 0;
      for (int32_t y = circle.y0; y < circle.y1; ++y) {
        // The row's cells within the circle: the same test as cell by cell, on whole cells.
        const float dy = static_cast<float>(y) - circle.my;
        int32_t first = circle.x1, last = circle.x0 - 1;
        // Only the left end of the run is searched for; the test must stay the one in
        // BuildFogImage or the two images drift apart.
        for (int32_t x = circle.x0; x < circle.x1; ++x) {
          const float dx = static_cast<float>(x) - circle.mx;
          if (dx * dx + dy * dy <= circle.r2) {
            first = x;
            break;
          }
        }
        // No cell of this row lies within the circle.
        if (first >= circle.x1) continue;
        // 2 * mx is x0 + x1 - 1, the sum of any two mirrored cells. With x0 = 28 and x1 = 52 a run
        // that starts at 30 ends at 79 - 30 = 49.
        last = static_cast<int32_t>(std::lround(2.0f * circle.mx)) - first;  // symmetric about mx
        // The whole run counts, even the part outside the matrix; this has to come before the row
        // test below, or rows beyond the edge would stop weighing as unexplored.
        counted += last - first + 1;
        if (y < 0 || y >= h) continue;
        const int32_t* row = &sums[static_cast<size_t>(y) * static_cast<size_t>(w + 1)];
        // Cut to the matrix for the explored cells only: a run from -12 to 5 becomes row[6] -
        // row[0], and a run wholly outside leaves from equal to to and adds nothing.
        const int32_t from = std::clamp(first, 0, w), to = std::clamp(last + 1, 0, w);
        if (to > from) explored += row[to] - row[from];
      }
      image[(j * kFogEdge + c) * 4 + 3] = FogAlpha(explored, counted);
    }
}

// Direction (0, 1) gives a full turn, (1, 0) a quarter turn and (-1, 0) three quarters. The acos
// alone cannot tell left from right; the sign of nx does.
float MapCameraRotation(float dx, float dz, float previous) {
  const float length = std::sqrt(dx * dx + dz * dz);
  // Written as a negation so that a length that is not a number also keeps the previous rotation.
  if (!(length > 0.0f)) return previous;
  // Rounding may push the quotient a little past 1, where acos has no result.
  const float nx = dx / length, nz = std::clamp(dz / length, -1.0f, 1.0f);
  const float theta = std::acos(nz);
  const float phi = nx <= 0.0f ? theta : kTwoPi - theta;
  return kTwoPi - phi;
}

WarFogTexture_c::WarFogTexture_c(UIGameMap_c* map) : RenderDynamicTexture_c(kFogEdge, kFogEdge, D3DFMT_A8R8G8B8, 1), m_pMap(map) {}

// The base class goes first, then the pixels are copied in again from m_FogImage, which stays in
// ordinary memory; no new request to the server is needed.
void WarFogTexture_c::DeviceFound() {
  RenderDynamicTexture_c::DeviceFound();
  if (m_pMap) m_pMap->UploadFog();
}

UIGameMap_c::UIGameMap_c(const char* layout) : UIFrame_i(layout) {
  m_pHeader = RequireWidget<FrameText_c>("text_map");
  m_pHeaderHl = RequireWidget<FrameText_c>("text_map_hl");
  m_pMoveMarker = RequireWidget<FramePicture_c>("lcl_point_for_move");
  m_pLocalFrame = RequireWidget<FramePicture_c>("btn_local_frame");
  m_pGlobalFrame = RequireWidget<FramePicture_c>("btn_global_frame");
  m_pFogPicture = RequireWidget<FramePicture_c>("lcl_warfog");
  m_pCamera = RequireWidget<FramePicture_c>("lcl_camera");
  m_pMap = RequireWidget<FrameMultiPicture_c>("multipicture_map_local");
  // The window keeps this pointer and gives it up with Release in the destructor; LoadResources
  // hands the texture to the fog picture.
  m_pFogTexture = new WarFogTexture_c(this);
}

// The picture lets go of the texture before the window releases it. The hovered marker is
// forgotten because it may be one of this window's objects.
UIGameMap_c::~UIGameMap_c() {
  if (g_pMapWindow == this) g_pMapWindow = nullptr;
  g_pHoveredMarker = nullptr;
  if (m_pFogPicture) m_pFogPicture->SetTexture(nullptr);
  if (m_pFogTexture) m_pFogTexture->Release();
}

void UIGameMap_c::Render(double dt) {
  // Nothing shows until the server's answer has filled the matrix.
  if (m_Fog.m_iWidth > 0) UIFrame_i::Render(dt);
}

void UIGameMap_c::LoadResources() {
  UIFrame_i::LoadResources();
  m_pFogPicture->SetTexture(m_pFogTexture);
}

void UIGameMap_c::SetHeaders() {
  const String256_c header = LocalizeUIText(m_iView == MAP_VIEW_GLOBAL ? "map_header_global" : "map_header_local");
  m_pHeader->SetText(header.Get());
  m_pHeaderHl->SetText(header.Get());
}

// The emptied matrix keeps Render from drawing the last visit's map until UpdateFogTexture fills
// it again, and the zeroed point keeps OnHide from repeating an old order. The view is not reset,
// so the headers are set for whichever was last chosen.
void UIGameMap_c::OnShow() {
  UIFrame_i::OnShow();
  m_Fog = WarFogMatrix_t();
  m_MovePoint = D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f);
  SetHeaders();
  if (g_pGameClient) {
    const NetMsgFlag_t request = {NET_MSG_WAR_FOG_REQUEST, 0};
    g_pGameClient->SendMessage(&request);
    ++m_iRequests;
  }
}

// The walk is ordered here and not at the right click, so the point can be changed as often as
// wanted while the map is open.
void UIGameMap_c::OnHide() {
  if (HasMovePoint()) {
    // The selected members walk to the point in formation, the first giving the direction.
    D3DXVECTOR4 direction(0.0f, 0.0f, 0.0f, 0.0f);
    int32_t n = 0;
    for (int32_t i = 0; i < PartyCount(); ++i) {
      auto* member = dynamic_cast<Player_c*>(PartyMember(i));
      // Members passed over take no place in the formation: n rises only for those who get the
      // order.
      if (!member || member->m_bDugIn || !member->IsLiving() || !(member->m_uPartyFlags & NPC_PARTY_SELECTED))
        continue;
      // Set once, from the first member who walks. If that member stands exactly on the point the
      // direction stays zero and the next one sets it.
      if (direction.x == 0.0f && direction.y == 0.0f && direction.z == 0.0f) {
        const D3DXVECTOR4& at = *member->GetPosition();
        direction = D3DXVECTOR4(m_MovePoint.x - at.x, m_MovePoint.y - at.y, m_MovePoint.z - at.z, 0.0f);
      }
      // Old orders go before the new position is written, and the state machine is run only once
      // the position is in place.
      member->ClearOrders();
      member->m_Order.m_vPosition = FormationPosition(n++, direction, m_MovePoint);
      member->RunCerebellum();
    }
  }
  m_Fog = WarFogMatrix_t();
  m_FogImage.clear();
  UIFrame_i::OnHide();
}

bool UIGameMap_c::HasMovePoint() const {
  // The zero vector stands for no point. w is left out, as MapToWorld sets it to 1 for a real
  // place and to 0 for none.
  return m_MovePoint.x * m_MovePoint.x + m_MovePoint.y * m_MovePoint.y + m_MovePoint.z * m_MovePoint.z > 0.0f;
}

void UIGameMap_c::Update(double dt) {
  UIFrame_i::Update(dt);
  // GetTooltip starts, restarts and stops this clock; here it only advances.
  if (m_bHoverTimer) m_dHoverTime += dt;
  UpdateCameraMarker();
}

// One matrix cell is one world unit, so the matrix's size is the map's size. With a picture at x
// 0.2, 0.6 wide, and a map 512 wide, world x 256 lands at 0.5; a marker 0.04 wide then starts at
// 0.48. Places off the map are not clamped and fall outside the picture.
void UIGameMap_c::WorldToMap(const D3DXVECTOR4& world, const FrameObject_c* marker, float* x, float* y) const {
  *x = *y = 0.0f;
  const float w = static_cast<float>(m_Fog.m_iWidth), h = static_cast<float>(m_Fog.m_iHeight);
  if (w <= 0.0f || h <= 0.0f || m_pMap->m_fW <= 0.0f || m_pMap->m_fH <= 0.0f) return;
  const float mw = marker ? marker->m_fW : 0.0f, mh = marker ? marker->m_fH : 0.0f;
  *x = m_pMap->m_fX0 + m_pMap->m_fW * (world.x / w) - mw / 2.0f;
  // North (large z) at the top: the inverse of MapToWorld for any place of the picture.
  *y = m_pMap->m_fY0 + m_pMap->m_fH * (1.0f - world.z / h) - mh / 2.0f;
}

D3DXVECTOR4 UIGameMap_c::MapToWorld(float x, float y) const {
  const float w = static_cast<float>(m_Fog.m_iWidth), h = static_cast<float>(m_Fog.m_iHeight);
  if (w <= 0.0f || h <= 0.0f || m_pMap->m_fW <= 0.0f || m_pMap->m_fH <= 0.0f)
    return D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f);
  const float wx = (x - m_pMap->m_fX0) / m_pMap->m_fW * w;
  // Undoes the turned z axis: with the picture's top at 0.1, height 0.8 and a map 512 deep, y =
  // 0.3 gives 0.6 / 0.8 * 512 = 384.
  const float wz = (m_pMap->m_fY0 + m_pMap->m_fH - y) / m_pMap->m_fH * h;
  // The picture holds no height, so the land supplies it.
  const float wy = LandGetHeight(wx, wz);
  return D3DXVECTOR4(wx, wy, wz, 1.0f);
}

// The matrix must be taken over before RefreshView, because WorldToMap needs its size to place the
// markers, and the image built before it, because RefreshView uploads it.
void UIGameMap_c::UpdateFogTexture() {
  m_Fog = SharedWarFog();
  SharedWarFog() = WarFogMatrix_t();
  m_FogImage.assign(kFogImageBytes, 0);
  BuildFogImageBySums(m_Fog, m_FogImage.data());
  RefreshView();
}

void UIGameMap_c::UploadFog() {
  if (m_FogImage.empty()) {
    SetShown(m_pFogPicture, false);
    return;
  }
  int pitch = 0;
  if (auto* bits = static_cast<uint8_t*>(m_pFogTexture->LockRect(0, &pitch))) {
    // Row by row: the lock's pitch may be wider than a row.
    const int32_t rowBytes = kFogEdge * 4;
    for (int32_t row = 0; row < kFogEdge; ++row)
      std::memcpy(bits + static_cast<size_t>(row) * static_cast<size_t>(std::max(pitch, rowBytes)),
                  m_FogImage.data() + static_cast<size_t>(row) * rowBytes, rowBytes);
    m_pFogTexture->UnlockRect();
  }
  SetShown(m_pFogPicture, m_iView == MAP_VIEW_LOCAL);
}

void UIGameMap_c::RefreshView() {
  // Marker buttons are all hidden first and the updates below show those that still apply; this is
  // how a fallen member or a place no longer marked loses its marker.
  for (FrameObject_c* o = GetFirstObject(); o; o = o->Next()) {
    if (StartsWith(o->GetName(), "lcl_") && dynamic_cast<FrameButton_c*>(o)) {
      SetShown(o, false);
      FollowLayout(o);
    }
    if (std::strlen(o->GetName()) >= 9 && EndsWith(o->GetName(), "heightmap")) SetShown(o, false);
  }
  if (m_iView == MAP_VIEW_GLOBAL) {
    m_pMap->SelectTexcoords("global");
    UpdateGlobalLocations();
  } else {
    m_pMap->SelectTexcoords(CurrentMapName());
    HideGlobalLocations();
    UpdatePartyMarkers();
    UpdateQuestMarkers();
  }
  SetShown(m_pLocalFrame, m_iView != MAP_VIEW_GLOBAL);
  SetShown(m_pGlobalFrame, m_iView != MAP_VIEW_LOCAL);
  // Called for both views, since it also decides whether the fog picture shows.
  UploadFog();
  UpdateCameraMarker();
  UpdateMoveMarker();
}

void UIGameMap_c::UpdateCameraMarker() {
  if (m_iView == MAP_VIEW_GLOBAL) {
    SetShown(m_pCamera, false);
    return;
  }
  Camera_c* camera = CameraLock("playercamera");
  // Without the camera the marker stays as it was.
  if (!camera) return;
  float x, y;
  WorldToMap(camera->GetPosition(), m_pCamera, &x, &y);
  m_pCamera->SetPosition(x, y);
  const D3DXVECTOR4& direction = camera->GetDirection();
  // The present angle goes in as the fallback for a camera that looks straight up or down.
  m_pCamera->SetAngle(MapCameraRotation(direction.x, direction.z, m_pCamera->m_fAngle));
  SetShown(m_pCamera, true);
  // Pairs with the lock above; a return added between the two would have to unlock as well.
  CameraUnlock(camera);
}

void UIGameMap_c::UpdateMoveMarker() {
  if (m_iView == MAP_VIEW_GLOBAL || !HasMovePoint()) {
    SetShown(m_pMoveMarker, false);
    return;
  }
  float x, y;
  WorldToMap(m_MovePoint, m_pMoveMarker, &x, &y);
  m_pMoveMarker->SetPosition(x, y);
  SetShown(m_pMoveMarker, true);
}

void UIGameMap_c::UpdateGlobalLocations() {
  NPC_c* hero = PartyFindByName(g_EngineSettings.m_szClCharacter);
  const auto* rpg = hero ? dynamic_cast<const rpgCharacterInfo_c*>(hero->m_pRpgData) : nullptr;
  char here[40];
  // On a map named "loc3" this gives "victor_loc3", and of the "victor_loc" objects only that one
  // is shown.
  std::snprintf(here, sizeof(here), "victor_%s", CurrentMapName());
  for (FrameObject_c* o = GetFirstObject(); o; o = o->Next()) {
    const char* name = o->GetName();
    if (std::strlen(name) >= 10 && StartsWith(name, "victor_loc")) {
      SetShown(o, std::strcmp(name, here) == 0);
      continue;
    }
    if (std::strlen(name) < 9 || EndsWith(name, "heightmap")) continue;
    // Only the maps' own objects follow the visits: the window's buttons and pictures stay.
    if (!FindMapInfo(name)) continue;
    // Without the main character's records no place counts as visited and all are hidden.
    SetShown(o, rpg && rpg->HasVisitedMap(name));
  }
}

void UIGameMap_c::HideGlobalLocations() {
  for (FrameObject_c* o = GetFirstObject(); o; o = o->Next()) {
    const char* name = o->GetName();
    // The same name tests as in UpdateGlobalLocations, so whatever that view may have shown is
    // hidden again; change both together.
    if ((std::strlen(name) >= 10 && StartsWith(name, "victor_loc")) ||
        (std::strlen(name) >= 9 && !EndsWith(name, "heightmap") && FindMapInfo(name)))
      SetShown(o, false);
  }
}

void UIGameMap_c::UpdatePartyMarkers() {
  for (int32_t i = 0; i < PartyCount(); ++i) {
    NPC_c* member = PartyMember(i);
    // Passed over, the marker button keeps the hidden state RefreshView gave it.
    if (member->m_bDugIn || !member->IsLiving()) continue;
    String64_c name;
    name.Format("lcl_btn_%s", member->m_szName.Get());
    FrameObject_c* marker = FindObject(name, true);
    float x, y;
    WorldToMap(*member->GetPosition(), marker, &x, &y);
    marker->SetPosition(x, y);
    SetShown(marker, true);
    FollowLayout(marker);
  }
}

void UIGameMap_c::UpdateQuestMarkers() {
  const rpgCharacterInfo_c* rpg = MainCharacterRpg();
  if (!rpg || !rpg->m_pMarks) return;
  const char* map = CurrentMapName();
  for (const PlaceMark_t* point : rpg->m_pMarks->m_Places) {
    if (point->m_uColour == 0) continue;  // not marked any more
    D3DXVECTOR4 at;
    const QuestRecord_t* record = QuestRecordFind(point->m_szName);
    // The place needs a quest record, a point filed under its tag, and the present map as its
    // location; letter case does not matter for the last.
    if (!record || !PlaceTagGetRandom(point->m_szName, &at) || strcasecmp(record->m_szLocation.Get(), map) != 0)
      continue;
    String64_c name;
    name.Format("lcl_%s", record->m_szName.Get());
    FrameObject_c* marker = FindObject(name.Get(), false);
    if (!marker) {
      // A point the layout lacks is made from the template of its kind, once.
      String_T<32> file;
      file.Format("%s.uit", record->m_szType.Get());
      if (!(marker = FrameLoadTemplateObject(file.Get()))) continue;
      // Named before it is added, so that the next refresh finds it by name and does not make a
      // second one.
      marker->SetName(name.Get());
      AddObject(marker, true);
      // The object joins after the window's own LoadResources may have run, so it loads for
      // itself.
      marker->LoadResources();
    }
    float x, y;
    WorldToMap(at, marker, &x, &y);
    marker->SetPosition(x, y);
    SetShown(marker, true);
    FollowLayout(marker);
  }
}

bool UIGameMap_c::OnCommand(const char* name) {
  if (Is(name, "btn_close") || Is(name, "btn_cancel")) {
    Show(false, false);
    if (g_pfnPlayScreenClosePanel) g_pfnPlayScreenClosePanel();
    return true;
  }
  const bool local = Is(name, "btn_local");
  if (local || Is(name, "btn_global")) {
    const int32_t view = local ? MAP_VIEW_LOCAL : MAP_VIEW_GLOBAL;
    // Already the view shown: the command counts as handled without a refresh.
    if (view == m_iView) return true;
    m_iView = view;
    SetHeaders();
    RefreshView();
    return true;
  }
  // Everything from here on works on the local map only; closing and changing views work in both.
  if (m_iView != MAP_VIEW_LOCAL) return false;
  if (Is(name, "multipicture_map_local")) {
    // The spectator camera looks at the clicked point of the map at once.
    if (Camera_c* camera = CameraLock("playercamera")) {
      if (auto* spectator = dynamic_cast<mqCamCtl_Spectator_c*>(camera->GetController())) {
        const UITooltipPoint_t cursor = TooltipPointerPosition();
        spectator->SetTargetPoint(MapToWorld(cursor.x, cursor.y));
        // A step of no time, so that the new target is applied before UpdateCameraMarker reads the
        // camera's place and heading below.
        spectator->Update(0.0);
      }
      CameraUnlock(camera);
    }
    UpdateCameraMarker();
    return true;
  }
  // The name without "lcl_" is the place tag. A party marker arrives here as "btn_" and the
  // member's name, and is refused unless a quest record bears that name.
  if (StartsWith(name, "lcl_")) return FollowQuestPoint(name + 4);
  return false;
}

bool UIGameMap_c::FollowQuestPoint(const char* tag) {
  const String_T<32> place(tag);
  D3DXVECTOR4 at;
  if (!QuestRecordFind(place.Get()) || !PlaceTagGetRandom(place.Get(), &at)) return false;
  // The first quest, by index, that marks the place.
  for (int32_t id = 0;; ++id) {
    // The search ends at the first index without a quest, so the indexes must run without gaps
    // from 0. If quests 4 and 9 both mark the place, 4 is followed.
    const QuestName_t* quest = QuestNameFindByIndex(id);
    if (!quest) return false;
    // Quests without a name or without marks are stepped over and do not end the search.
    const QuestMark_t* marks = quest->m_szName.Get()[0] ? QuestMarkFind(quest->m_szName.Get()) : nullptr;
    if (!marks) continue;
    bool marked = false;
    for (const String_T<32>& each : marks->m_PlaceTags) marked = marked || std::strcmp(each.Get(), place.Get()) == 0;
    if (!marked) continue;
    // Without the play screen's HUD the quest still becomes the current one; only the navigator
    // goes without its target.
    if (UIPlayScreenHud_c* hud = GetPlayScreenHud())
      hud->m_Navigator.SetQuestTargetPreferred(quest->m_szName.Get(), place.Get());
    UISetCurrentQuest(quest->m_iIndex);
    return true;
  }
}

// A quest point wins over party markers, because it ends the search and overwrites any text
// already set. The description depends on this being asked again while the pointer rests, with
// Update advancing the time between.
bool UIGameMap_c::GetTooltip(FrameTooltip_t* record) {
  if (!record || m_iView != MAP_VIEW_LOCAL) return false;
  String1024_c text;
  bool found = false;
  for (FrameObject_c* o = GetFirstObject(); o; o = o->Next()) {
    if (!StartsWith(o->GetName(), "lcl_") || !o->IsShown() || !o->IsActive()) continue;
    const char* rest = o->GetName() + 4;
    if (const QuestRecord_t* point = QuestRecordFind(rest)) {
      // The point's name at first, its description after a while on the same point.
      if (g_pHoveredMarker != o) {
        g_pHoveredMarker = o;
        m_dHoverTime = 0.0;
        m_bHoverTimer = true;
      }
      text = String1024_c(m_dHoverTime > kHoverDescriptionTime ? point->m_szDescription.Get() : point->m_szPoint.Get());
      found = true;
      break;
    }
    if (StartsWith(rest, "btn_"))
      if (NPC_c* member = PartyFindByName(rest + 4)) {
        // A later hovered party marker takes the place of an earlier one.
        const String256_c format = LocalizedFormat("player_info_format", "sdd");
        const auto* rpg = dynamic_cast<const rpgCharacterInfo_c*>(member->m_pRpgData);
        const char* shown = rpg ? rpg->GetDisplayName() : "";
        if (!*shown) shown = member->m_szName.Get();  // a member without records by its own name
        const float health = rpg ? rpg->GetHealth() : 0.0f, mana = rpg ? rpg->GetMana() : 0.0f;
        // The arguments follow the "sdd" asked of LocalizedFormat: one text and two whole numbers,
        // hence the casts. Health of 37.9 shows as 37.
        text.Format(format.Get(), shown, static_cast<int>(std::floor(health)),
                    static_cast<int>(std::floor(mana)));
        found = true;
      }
  }
  if (!found) {
    // Off all markers the clock stops and the marker is forgotten, so coming back to the same
    // point starts with its name.
    m_bHoverTimer = false;
    m_dHoverTime = 0.0;
    g_pHoveredMarker = nullptr;
    return false;
  }
  TooltipRequestFill(record, kMapTooltipKind, text.Get(), 0);
  // Set after the fill, which takes no word or delay of its own from here.
  record->m_iWord = 0;
  record->m_dTime = kMapTooltipDelay;
  return true;
}

bool UIGameMap_c::OnRightCommand(const char* name) {
  if (m_iView != MAP_VIEW_LOCAL || !Is(name, "multipicture_map_local")) return false;
  const UITooltipPoint_t cursor = TooltipPointerPosition();
  // A later click replaces the point. While the matrix is empty this stores zeros, which count as
  // no point.
  m_MovePoint = MapToWorld(cursor.x, cursor.y);
  UpdateMoveMarker();
  return true;
}

FrameObject_c* FrameLoadTemplateObject(const char* file) {
  if (!file || !*file || !FileExists(file)) return nullptr;
  Frame_c scratch(file, false);
  FrameObject_c* object = scratch.GetFirstObject();
  // Taken out before scratch goes out of scope, so that the object outlives the frame it was read
  // into; any further objects of the file stay with scratch.
  if (object) scratch.RemoveObject(object);
  return object;
}

UIGameMap_c* GetMapWindow() { return g_pMapWindow; }

// The pointer stays null when there is no layout, so users of GetMapWindow have to test it.
void MapWindowCreate() {
  g_pMapWindow = nullptr;
  if (!FileExists(kLayout)) return;
  g_pMapWindow = new UIGameMap_c(kLayout);
}

bool PlayScreenShowMap() {
  UIPlayScreen_c* screen = GetPlayScreen();
  UIGameMap_c* map = GetMapWindow();
  // Refused while another window has the play screen; nothing has been changed at this point.
  if (!screen || !map || screen->m_iWindowState != PLAYSCREEN_GAME) return false;
  map->Show(true, true);
  // State and open window are recorded together with the pause, which is taken under the same
  // window kind.
  screen->m_iWindowState = PLAYSCREEN_MAP;
  screen->m_iOpenWindow = PLAYSCREEN_WINDOW_MAP;
  screen->PauseForWindow(PLAYSCREEN_WINDOW_MAP, "ShowMap");
  return true;
}
