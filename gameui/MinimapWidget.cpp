// MinimapWidget.cpp -- the play screen's minimap frame.
#include "gameui/MinimapWidget.h"

#include <cmath>
#include <cstring>

#include "HXWorld/GameCameraControllers.h"
#include "HXWorld/Minimap.h"
#include "HXWorld/TesselWorld.h"
#include "gameui/HudObjects.h"
#include "gameui/Tooltip.h"
#include "net/GameClient.h"
#include "net/MapInfoTable.h"
#include "scene/Camera.h"
#include "scene/CameraRegistry.h"
#include "ui/FrameEngine.h"
#include "ui/FramePictures.h"
#include "ui/FrameWidgets.h"

namespace {
// Ties the play screen's minimap zone to the player camera and the map tooltip. MinimapWidgetInit
// finds the frame objects and passes the zone's rectangle on; a click on the zone becomes a world
// point in MinimapClickPoint, which turns it by MinimapHeading, and that point goes to the
// camera's spectator controller. Those two geometry functions depend on their arguments alone.
// Before Init has run the pointers are null, and the show, click and tooltip functions return
// early.
constexpr float kTwoPi = 6.28318530718f;
constexpr const char* kZoneName = "mimimap_zone";

// Rounding can push a normalised component just past 1, where acos would give NaN.
float ClampUnit(float value) { return value < -1.0f ? -1.0f : (value > 1.0f ? 1.0f : value); }
}  // namespace

bool MinimapHeading(const D3DXVECTOR4& direction, float* heading) {
  const float length = std::sqrt(direction.x * direction.x + direction.z * direction.z);
  // Written as a negated comparison so that a NaN length fails too; heading is then left
  // untouched.
  if (!(length > 1e-6f)) return false;
  // acos covers only 0 to pi, so the sign of x picks the half: a view along +x gives pi/2, one
  // along -x gives 3pi/2.
  const float angle = std::acos(ClampUnit(direction.z / length));
  *heading = direction.x < 0.0f ? kTwoPi - angle : angle;
  return true;
}

bool MinimapClickPoint(const MinimapClick_t& click, D3DXVECTOR4* point) {
  // Keeps the divisions below away from zero; the negated comparisons also turn away NaN sizes.
  if (click.m_iMinimapPixels <= 0 || !(click.m_fZoneW > 0.0f) || !(click.m_fZoneH > 0.0f)) return false;
  const float dx = click.m_fPointerX - (click.m_fZoneX + click.m_fZoneW * 0.5f);
  const float dy = click.m_fPointerY - (click.m_fZoneY + click.m_fZoneH * 0.5f);
  const float w2 = click.m_fZoneW * click.m_fZoneW / 4.0f, h2 = click.m_fZoneH * click.m_fZoneH / 4.0f;
  // In a zone of 0.2 by 0.2, an offset of 0.08 both ways sums to 1.28 and is refused, though it
  // lies inside the rectangle.
  if (!(dx * dx / w2 + dy * dy / h2 <= 1.0f)) return false;
  float heading = 0.0f;
  if (!MinimapHeading(click.m_ViewDirection, &heading)) return false;
  const float pixels = static_cast<float>(click.m_iMinimapPixels);
  // Screen fraction to pixels, to a share of the minimap, to world units: 0.05 on a 1600-pixel
  // screen with a 400-pixel minimap and a world of 1000 gives 200. The z line negates dy because
  // screen y grows downwards.
  const float x = dx * static_cast<float>(click.m_iScreenWidth) / pixels * click.m_fWorldX;
  const float z = -dy * static_cast<float>(click.m_iScreenHeight) / pixels * click.m_fWorldZ;
  // Turned about the vertical axis by the heading, as a rotation matrix about y turns a row.
  const float c = std::cos(heading), s = std::sin(heading);
  *point = click.m_Center;
  // Up on the minimap is the view direction: with a heading of pi/2, x 0 and z 100 turn into 100
  // along +x and 0 along z.
  point->x += x * c + z * s;
  point->z += -x * s + z * c;
  return true;
}

void MinimapWidgetInit(MinimapWidget_t* minimap, Frame_c* frame) {
  *minimap = MinimapWidget_t{};
  minimap->m_pMinimap = HudFind<FramePicture_c>(frame, true, "minimap");
  minimap->m_pBack = HudFind<FramePicture_c>(frame, true, "minimap_back");
  minimap->m_pTooltipZone = HudFind<FrameZone_c>(frame, true, "minimap_tooltip_zone");
  minimap->m_pZone = HudFind<FrameZone_c>(frame, true, "%s", kZoneName);
  const FrameZone_c* zone = minimap->m_pZone;
  // Clamped at 255, so the minimap receives an opacity of at most 1.
  const float opacity = static_cast<float>(zone->GetOpacity() > 255 ? 255 : zone->GetOpacity()) / 255.0f;
  MinimapSetLayout(zone->m_fX0, zone->m_fY0, zone->m_fW, zone->m_fH, opacity, 1.0f);
}

void MinimapWidgetShow(MinimapWidget_t* minimap, bool visible) {
  // Init fills the four pointers together, so this one test stands for them all.
  if (!minimap->m_pMinimap) return;
  minimap->m_pMinimap->SetFlag(FRAME_HIDDEN, !visible);
  minimap->m_pBack->SetFlag(FRAME_HIDDEN, !visible);
  minimap->m_pTooltipZone->SetFlag(FRAME_HIDDEN, !visible);
  minimap->m_pZone->SetFlag(FRAME_HIDDEN, !visible);
}

bool MinimapWidgetClick(MinimapWidget_t* minimap, const char* command) {
  if (!minimap->m_pZone || !command || std::strcmp(command, kZoneName) != 0) return false;
  // From a successful lock on there is no early return; every outcome passes through the
  // CameraUnlock at the end.
  Camera_c* camera = CameraLock("playercamera");
  if (!camera) return false;
  auto* spectator = dynamic_cast<mqCamCtl_Spectator_c*>(camera->GetController());
  bool handled = false;
  if (spectator) {
    const FrameZone_c* zone = minimap->m_pZone;
    const UITooltipPoint_t pointer = TooltipPointerPosition();
    MinimapClick_t click = {zone->m_fX0, zone->m_fY0, zone->m_fW, zone->m_fH, pointer.x, pointer.y,
                            FramesGetScreenWidth(), FramesGetScreenHeight(), MinimapGetSize(),
                            0.0f, 0.0f, camera->GetDirection(), MinimapGetFocus()};
    // Without a world both extents stay 0, so the click resolves to the minimap's focus point.
    if (g_pTesselWorld) {
      click.m_fWorldX = static_cast<float>(g_pTesselWorld->m_aiGridSize[0] * TesselWorld_c::kTileSize);
      click.m_fWorldZ = static_cast<float>(g_pTesselWorld->m_aiGridSize[2] * TesselWorld_c::kTileSize);
    }
    D3DXVECTOR4 point;
    if (MinimapClickPoint(click, &point)) {
      spectator->SetTargetPoint(point);
      handled = true;
    }
  }
  CameraUnlock(camera);
  return handled;
}

bool MinimapWidgetTooltip(MinimapWidget_t* minimap, UITooltipRequest_t* request) {
  if (!minimap->m_pTooltipZone || !minimap->m_pTooltipZone->IsActive()) return false;
  const char* map = g_GameClientHooks.m_pfnCurrentMapName ? g_GameClientHooks.m_pfnCurrentMapName() : nullptr;
  const MapInfo_t* info = map ? FindMapInfo(map) : nullptr;
  // A missing hook, map name or table row gives an empty text, and the request still counts as
  // filled.
  TooltipRequestFill(request, 0, info ? info->m_szLitName.Get() : "", 3);
  return true;
}
