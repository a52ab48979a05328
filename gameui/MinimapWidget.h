// MinimapWidget.h -- the play screen's minimap frame: the pictures "minimap" and "minimap_back",
// the tooltip zone "minimap_tooltip_zone" (the map's name) and the zone "mimimap_zone" (so
// spelt) where the minimap is drawn and a click sends the player camera to the clicked place.
// Main thread only.
#pragma once
#include <cstdint>

#include "gameui/TooltipRequest.h"
#include "platform/d3dx/D3DXMath.h"

class Frame_c;
class FramePicture_c;
class FrameZone_c;

struct MinimapWidget_t {
  FramePicture_c* m_pMinimap = nullptr;
  FramePicture_c* m_pBack = nullptr;
  FrameZone_c* m_pTooltipZone = nullptr;
  FrameZone_c* m_pZone = nullptr;
};

// What a click on the minimap turns into a world point: the zone and the pointer in screen
// fractions, the screen and the minimap in pixels, the world's extent, the camera's view
// direction and the minimap's world centre.
struct MinimapClick_t {
  float m_fZoneX, m_fZoneY, m_fZoneW, m_fZoneH;
  float m_fPointerX, m_fPointerY;
  int32_t m_iScreenWidth, m_iScreenHeight;
  int32_t m_iMinimapPixels;
  float m_fWorldX, m_fWorldZ;
  D3DXVECTOR4 m_ViewDirection;
  D3DXVECTOR4 m_Center;
};

// The world point of the click; false for a pointer outside the ellipse inscribed in the zone, a
// minimap of no pixels or a zone of no size, or a camera that looks straight down or up.
bool MinimapClickPoint(const MinimapClick_t& click, D3DXVECTOR4* point);
// The camera's heading about the vertical axis of a view direction: acos of its ground-plane z,
// turned the other way for a negative x; false for a direction without a ground-plane part.
bool MinimapHeading(const D3DXVECTOR4& direction, float* heading);

// Finds the objects (required) and hands the minimap the zone's rectangle and opacity.
void MinimapWidgetInit(MinimapWidget_t* minimap, Frame_c* frame);
void MinimapWidgetShow(MinimapWidget_t* minimap, bool visible);
// "mimimap_zone" inside its ellipse: the player camera's spectator looks at the clicked place;
// true when handled. Any other command, or no player camera or spectator: false.
bool MinimapWidgetClick(MinimapWidget_t* minimap, const char* command);
// The current map's localised name; kind 0, placement 3, while the tooltip zone is hovered.
bool MinimapWidgetTooltip(MinimapWidget_t* minimap, UITooltipRequest_t* request);
