// BuildZones.cpp -- the building script's structure commands: the zones of the building (named
// boxes with flags, before or after placement), its camera rails and its waypoint graph.
//
// The building's info holds them and checks every bound itself; a command it refuses, a link to a
// waypoint past the count, or a structure command without a building info is skipped with an
// error naming the script.
#include <algorithm>
#include <cstring>

#include "HXWorld/TesselBuildingInfo.h"
#include "core/CurrentWorld.h"
#include "core/Report.h"
#include "level/BuildCommands.h"
#include "level/LandBuilding.h"

namespace {

// The building's info, made from the global bounding box when the building has none.
TesselBuildingInfo_c* EnsureInfo() {
  if (!g_LandBuild.m_pInfo) {
    // Made at most once while m_pInfo stays set, so the box is handed over only by the first
    // command that needs the info; later calls return the same object.
    g_LandBuild.m_pInfo = new TesselBuildingInfo_c(g_LandBuild.m_Box);
    WorldAddObject(g_LandBuild.m_pInfo);
  }
  return g_LandBuild.m_pInfo;
}

// The open zone, when the building has an info.
BoxZone_t* CurrentZone() {
  // Null while measuring, without an info or before a zone is started, so the zone commands below
  // do nothing then instead of failing.
  return BuildNotMeasuring() && g_LandBuild.m_pInfo ? g_LandBuild.m_pZone : nullptr;
}

// The building's info for a waypoint command, or null with the error.
TesselBuildingInfo_c* WaysInfo(const char* command) {
  // Before placement the command is skipped without a message. The info is not made here: a script
  // with ways needs one already, for instance from build_start_zone or build_start_camerarail.
  if (!BuildPlaced()) return nullptr;
  if (!g_LandBuild.m_pInfo)
    Warning("Landscape error: '%s' building has no building info, %s skipped", BuildScriptName(), command);
  return g_LandBuild.m_pInfo;
}

void Refused(const char* command) {
  Warning("Landscape error: '%s' building, %s refused", BuildScriptName(), command);
}

}  // namespace

// Opens a zone that the following zone commands change until the next start. It joins the building
// only at its first build_zone_box.
BUILD_COMMAND(build_start_zone, "s", "adds new zone") {
  if (!BuildNotMeasuring()) return;
  EnsureInfo();
  // Until AddZone has taken it, the open zone belongs to this script state and must be freed here.
  // An added one is in the building's hands and is only let go.
  if (g_LandBuild.m_pZone && !g_LandBuild.m_bZoneAdded) delete g_LandBuild.m_pZone;
  auto* zone = new BoxZone_t;
  std::strncpy(zone->m_szName, args.GetString(0), BoxZone_t::kNameSize - 1);
  // strncpy writes no terminator when the name fills the space, so the last byte is set by hand;
  // longer names are cut.
  zone->m_szName[BoxZone_t::kNameSize - 1] = '\0';
  g_LandBuild.m_pZone = zone;
  g_LandBuild.m_bZoneAdded = false;
}

// Takes eight corners of three numbers each, in any order, and keeps the smallest axis-aligned box
// around them. Corners with x values 4, -1 and 2 give low.x = -1 and high.x = 4.
BUILD_COMMAND(build_zone_box, "nnnnnnnnnnnnnnnnnnnnnnnn", "sets zone box") {
  BoxZone_t* zone = CurrentZone();
  if (!zone || !BuildFiniteArguments(args, "build_zone_box")) return;
  // Both ends begin at corner 0, not at zero; otherwise a box lying away from the origin would be
  // stretched to include it.
  D3DXVECTOR4 low(args.GetFloat(0), args.GetFloat(1), args.GetFloat(2), 1.0f), high = low;
  for (int corner = 1; corner < 8; ++corner) {
    const float x = args.GetFloat(corner * 3), y = args.GetFloat(corner * 3 + 1),
                z = args.GetFloat(corner * 3 + 2);
    low = D3DXVECTOR4(std::min(low.x, x), std::min(low.y, y), std::min(low.z, z), 1.0f);
    high = D3DXVECTOR4(std::max(high.x, x), std::max(high.y, y), std::max(high.z, z), 1.0f);
  }
  zone->m_LocalBox = BoundingBox_t(low, high);
  // A zone boxed again keeps its one place in the building.
  if (!g_LandBuild.m_bZoneAdded) g_LandBuild.m_pInfo->AddZone(zone);
  g_LandBuild.m_bZoneAdded = true;
  // Needed on a repeated box too, since bounds gathered from the old box no longer hold.
  g_LandBuild.m_pInfo->m_bZoneBoundsValid = 0;
}

BUILD_COMMAND(build_zone_flags, "nnnn", "sets zone flags") {
  BoxZone_t* zone = CurrentZone();
  if (!zone) return;
  // The middle arguments are crossed: the third gives 4 and the second gives 8, so "1 0 1 0" makes
  // 2 + 4 = 6. This assignment replaces bits set earlier by the mask or size box commands, so
  // those must come after it.
  zone->m_uFlags = (args.GetInt(0) != 0 ? 2u : 0u) + (args.GetInt(2) != 0 ? 4u : 0u) +
                   (args.GetInt(1) != 0 ? 8u : 0u) + (args.GetInt(3) != 0 ? 16u : 0u);
}

BUILD_COMMAND(build_zone_flags_mask, "n", "sets zone flags via mask") {
  // Bits are only added, never cleared.
  if (BoxZone_t* zone = CurrentZone()) zone->m_uFlags |= static_cast<uint32_t>(args.GetInt(0));
}

BUILD_COMMAND(build_zone_is_size_box, "n", "sets zone") {
  BoxZone_t* zone = CurrentZone();
  // The unsigned compare makes a negative number count as set, like a positive one; zero leaves
  // the flag as it was.
  if (zone && static_cast<uint32_t>(args.GetInt(0)) > 0) zone->m_uFlags |= BOX_ZONE_SIZE_BOX;
}

BUILD_COMMAND(build_zone_prefered_distance, "n", "sets zone flags") {
  BoxZone_t* zone = CurrentZone();
  if (zone && BuildFiniteArguments(args, "build_zone_prefered_distance"))
    zone->m_fPreferredDistance = args.GetFloat(0);
}

BUILD_COMMAND(build_zone_angle, "n", "sets zone angle") {
  BoxZone_t* zone = CurrentZone();
  if (zone && BuildFiniteArguments(args, "build_zone_angle")) zone->m_fAngle = args.GetFloat(0);
}

BUILD_COMMAND(build_start_camerarail, "nnnn", "adds camera rail point") {
  if (!BuildPlaced() || !BuildFiniteArguments(args, "build_start_camerarail")) return;
  EnsureInfo();
  // Only remembers the point. Each build_camerarail then joins the previous point to its own:
  // start A, then B and C, gives the segments A-B and B-C.
  g_LandBuild.m_vRailPrevious = args.GetVector3(0);
}

BUILD_COMMAND(build_camerarail, "nnnn", "adds child camera rail point") {
  if (!BuildPlaced() || !BuildFiniteArguments(args, "build_camerarail")) return;
  if (!g_LandBuild.m_pInfo) {
    Warning("Landscape warning: camera_rail without building '%s'", BuildScriptName());
    return;
  }
  auto* segment = new CameraRailSegment_t;
  segment->m_vFrom = g_LandBuild.m_vRailPrevious;
  segment->m_vTo = args.GetVector3(0);
  g_LandBuild.m_pInfo->AddCameraRailSegment(segment);
  g_LandBuild.m_vRailPrevious = segment->m_vTo;
}

BUILD_COMMAND(build_start_ways, "nn", "") {
  TesselBuildingInfo_c* info = WaysInfo("build_start_ways");
  if (info && !info->StartWays(args.GetInt(0))) Refused("build_start_ways");
}

BUILD_COMMAND(build_ways_box, "nnnnnnn", "") {
  TesselBuildingInfo_c* info = WaysInfo("build_ways_box");
  if (!info || !BuildFiniteArguments(args, "build_ways_box")) return;
  // The vectors are numbers 1 to 3 and 4 to 6; number 0 is not read.
  info->SetWaysBox(args.GetVector3(1), args.GetVector3(4));
}

BUILD_COMMAND(build_ways_group, "n", "") {
  TesselBuildingInfo_c* info = WaysInfo("build_ways_group");
  if (info && !info->SetWaysGroup(args.GetInt(0))) Refused("build_ways_group");
}

BUILD_COMMAND(build_waypoint, "nnnnn", "") {
  TesselBuildingInfo_c* info = WaysInfo("build_waypoint");
  if (!info || !BuildFiniteArguments(args, "build_waypoint")) return;
  const auto flags = static_cast<uint32_t>(args.GetInt(4));
  // Bit 4 may not go with bit 1 or 2: flags 5 warn, while 4 or 3 alone do not. The warning does
  // not stop the waypoint from being added.
  if ((flags & 4) && (flags & 3))
    Warning("Landscape error: '%s' building, invalid flags combination in waypoint %i \nwaypoint",
            BuildScriptName(), args.GetInt(0));
  if (!info->AddWaypoint(args.GetVector3(1), flags, g_LandBuild.m_Matrix)) Refused("build_waypoint");
}

BUILD_COMMAND(build_waylink_start, "nn", "") {
  TesselBuildingInfo_c* info = WaysInfo("build_waylink_start");
  if (info && !info->StartWayLinks(args.GetInt(0))) Refused("build_waylink_start");
}

BUILD_COMMAND(build_waylink, "nn", "") {
  TesselBuildingInfo_c* info = WaysInfo("build_waylink");
  if (!info) return;
  const int32_t from = args.GetInt(0), to = args.GetInt(1);
  // The target is tested before AddWayLink sees it: with five waypoints only 0 to 4 pass. The
  // source is left to the info.
  if (to < 0 || to >= info->GetWaypointCount() || !info->AddWayLink(from, to)) Refused("build_waylink");
}

BUILD_COMMAND(build_end_ways, "", "no more ways") {
  TesselBuildingInfo_c* info = WaysInfo("build_end_ways");
  if (!info) return;
  info->EndWays();
  // _42 is the matrix's vertical translation; a height of zero or below is only reported, after
  // the ways are already closed.
  if (info->GetTransform()._42 <= 0.0f)
    Warning("Landscape error: invalid local matrix for building '%s' \n[end_ways]", BuildScriptName());
}

// A new command needs its line here as well as its body above.
void BuildZoneCommandsAdd(BuildCommandSet_t& set) {
  BUILD_ADD(set, build_start_zone);
  BUILD_ADD(set, build_zone_box);
  BUILD_ADD(set, build_zone_flags);
  BUILD_ADD(set, build_zone_flags_mask);
  BUILD_ADD(set, build_zone_is_size_box);
  BUILD_ADD(set, build_zone_prefered_distance);
  BUILD_ADD(set, build_zone_angle);
  BUILD_ADD(set, build_start_camerarail);
  BUILD_ADD(set, build_camerarail);
  BUILD_ADD(set, build_start_ways);
  BUILD_ADD(set, build_ways_box);
  BUILD_ADD(set, build_ways_group);
  BUILD_ADD(set, build_waypoint);
  BUILD_ADD(set, build_waylink_start);
  BUILD_ADD(set, build_waylink);
  BUILD_ADD(set, build_end_ways);
}
