// GameNetMapMessages.cpp -- the descriptors of the map, travel, game flow and time messages.
#include "net/GameNetMapMessages.h"

#include <cstddef>

#include "net/GameNetDescriptor.h"
#include "net/ModuleGameNet.h"

namespace {
// Has no record type of its own: the size is that of the u32 id alone, and no field is entered.
// Five ids share it.
class EmptyDescriptor_c : public GameNetMsgHandler_c {
 public:
  EmptyDescriptor_c(int32_t id, const char* name) : GameNetMsgHandler_c(sizeof(uint32_t), id, name) {}
};

// Six ids share this one flag, and what it means depends on the id. A message that needs a second
// field must get a class of its own, or the other five would change with it.
class FlagDescriptor_c : public GameNetMsgHandler_c {
 public:
  FlagDescriptor_c(int32_t id, const char* name) : GameNetMsgHandler_c(sizeof(NetMsgFlag_t), id, name) {
    GAMENET_FIELD(g_pGameNetType_bool, NetMsgFlag_t, m_bFlag);
  }
};

// Serves both as the descriptor of NET_MSG_MAP and as the base of the navigate descriptor. The
// public constructor enters the map message's fields; the protected one enters none, leaving a
// derived class to list its own.
class MapDescriptor_c : public GameNetMsgHandler_c {
 public:
  MapDescriptor_c() : GameNetMsgHandler_c(sizeof(NetMsgMap_t), NET_MSG_MAP, "NET_MSG_MAP") {
    using R = NetMsgMap_t;
    GAMENET_FIELD(g_pGameNetTypeString, R, m_szMapName);
    GAMENET_FIELD(g_pGameNetTypeDWORD, R, m_uSeed);
    GAMENET_FIELD(g_pGameNetType_int32, R, m_iEventNamespace);
    // Enters eight fields at this point, so the seeds come after the event namespace and before
    // the flag.
    AddSeedFields(offsetof(R, m_Seeds));
    GAMENET_FIELD(g_pGameNetType_bool, R, m_bStaticOnly);
  }

 protected:
  // Passes on the derived record's size, id and name. It must stay free of fields, since any
  // entered here would precede those of the derived class.
  MapDescriptor_c(int32_t size, int32_t id, const char* name) : GameNetMsgHandler_c(size, id, name) {}
  // The eight id seeds of a record whose seeds begin at the offset.
  void AddSeedFields(size_t at) {
    // Seed i lies i * 4 bytes past the offset: the first at +0, the fourth at +12, the last at
    // +28. This relies on m_Seeds being eight 32-bit integers without gaps, 32 bytes in all, in
    // both records that use it.
    for (int32_t i = 0; i < 8; ++i) AddField(g_pGameNetType_int32, at + i * sizeof(int32_t), sizeof(int32_t));
  }
};

// Derives from the map descriptor only to reuse AddSeedFields. The fields are listed again because
// the portal comes second, between map name and seed; building on the public constructor would put
// it last and register the wrong id and size.
class NavigateMapDescriptor_c : public MapDescriptor_c {
 public:
  NavigateMapDescriptor_c()
      : MapDescriptor_c(sizeof(NetMsgNavigateMap_t), NET_MSG_NAVIGATE_MAP, "NET_MSG_NAVIGATE_MAP") {
    using R = NetMsgNavigateMap_t;
    GAMENET_FIELD(g_pGameNetTypeString, R, m_szMapName);
    GAMENET_FIELD(g_pGameNetType_int32, R, m_iPortal);
    GAMENET_FIELD(g_pGameNetTypeDWORD, R, m_uSeed);
    GAMENET_FIELD(g_pGameNetType_int32, R, m_iEventNamespace);
    // The offset comes from this record, not from NetMsgMap_t, because the two records differ by
    // the portal member.
    AddSeedFields(offsetof(R, m_Seeds));
    GAMENET_FIELD(g_pGameNetType_bool, R, m_bStaticOnly);
  }
};

class MapPropertiesDescriptor_c : public GameNetMsgHandler_c {
 public:
  MapPropertiesDescriptor_c()
      : GameNetMsgHandler_c(sizeof(NetMsgMapProperties_t), NET_MSG_MAP_PROPERTIES, "NET_MSG_MAP_PROPERTIES") {
    using R = NetMsgMapProperties_t;
    GAMENET_FIELD(g_pGameNetType_int32, R, m_iWidth);
    GAMENET_FIELD(g_pGameNetType_int32, R, m_iHeight);
    // Single precision, unlike the times in this file, which are doubles; the type given must
    // match the member's width.
    GAMENET_FIELD(g_pGameNetType_float, R, m_fValue);
    GAMENET_FIELD(g_pGameNetType_bool, R, m_bFlag);
    GAMENET_FIELD(g_pGameNetTypeString, R, m_szMapScript);
  }
};

class MapGeneratedDescriptor_c : public GameNetMsgHandler_c {
 public:
  MapGeneratedDescriptor_c()
      : GameNetMsgHandler_c(sizeof(NetMsgMapGenerated_t), NET_MSG_MAP_GENERATED, "NET_MSG_MAP_GENERATED") {
    GAMENET_FIELD(g_pGameNetTypeVector3slow, NetMsgMapGenerated_t, m_afPosition);
    GAMENET_FIELD(g_pGameNetType_bool, NetMsgMapGenerated_t, m_bTravelled);
  }
};

// Map name first, target name second. Both have the same type, so neither compiler nor descriptor
// would notice an exchange.
class BeforeNavigateDescriptor_c : public GameNetMsgHandler_c {
 public:
  BeforeNavigateDescriptor_c()
      : GameNetMsgHandler_c(sizeof(NetMsgBeforeNavigate_t), NET_MSG_BEFORE_NAVIGATE,
                            "NET_MSG_BEFORE_NAVIGATE") {
    GAMENET_FIELD(g_pGameNetTypeString, NetMsgBeforeNavigate_t, m_szMapName);
    GAMENET_FIELD(g_pGameNetTypeString, NetMsgBeforeNavigate_t, m_szTargetName);
  }
};

// Asks with the portal number alone; the map name, seeds and flag appear only in the navigate
// message.
class NavigateMapRequestDescriptor_c : public GameNetMsgHandler_c {
 public:
  NavigateMapRequestDescriptor_c()
      : GameNetMsgHandler_c(sizeof(NetMsgNavigateMapRequest_t), NET_MSG_NAVIGATE_MAP_REQUEST,
                            "NET_MSG_NAVIGATE_MAP_REQUEST") {
    GAMENET_FIELD(g_pGameNetType_int32, NetMsgNavigateMapRequest_t, m_iPortal);
  }
};

class TimeOfDayDescriptor_c : public GameNetMsgHandler_c {
 public:
  TimeOfDayDescriptor_c()
      : GameNetMsgHandler_c(sizeof(NetMsgGameTimeOfDay_t), NET_MSG_GAME_TIME_OF_DAY,
                            "NET_MSG_GAME_TIME_OF_DAY") {
    GAMENET_FIELD(g_pGameNetType_double, NetMsgGameTimeOfDay_t, m_dTime);
  }
};

class TimeShiftDescriptor_c : public GameNetMsgHandler_c {
 public:
  TimeShiftDescriptor_c()
      : GameNetMsgHandler_c(sizeof(NetMsgTimeShift_t), NET_MSG_TIMESHIFT, "NET_MSG_TIMESHIFT") {
    // Duration and hours are both doubles and differ only in their place, so the order of these
    // two calls is what tells them apart.
    GAMENET_FIELD(g_pGameNetType_double, NetMsgTimeShift_t, m_dDuration);
    GAMENET_FIELD(g_pGameNetType_double, NetMsgTimeShift_t, m_dHours);
    GAMENET_FIELD(g_pGameNetType_bool, NetMsgTimeShift_t, m_bFade);
  }
};

class RestDescriptor_c : public GameNetMsgHandler_c {
 public:
  RestDescriptor_c() : GameNetMsgHandler_c(sizeof(NetMsgRest_t), NET_MSG_REST, "NET_MSG_REST") {
    // Whole hours as an integer, whereas the time shift message has its hours as a double; a
    // fraction cannot be sent here.
    GAMENET_FIELD(g_pGameNetType_int32, NetMsgRest_t, m_iHours);
    GAMENET_FIELD(g_pGameNetType_bool, NetMsgRest_t, m_bSpawnMonsters);
  }
};

// Name and id are both entered unconditionally, so a sender fills in both even if it means only
// one of them.
class TeleportRequestDescriptor_c : public GameNetMsgHandler_c {
 public:
  TeleportRequestDescriptor_c()
      : GameNetMsgHandler_c(sizeof(NetMsgTeleportRequest_t), NET_MSG_TELEPORT_REQUEST,
                            "NET_MSG_TELEPORT_REQUEST") {
    GAMENET_FIELD(g_pGameNetTypeString, NetMsgTeleportRequest_t, m_szTargetName);
    GAMENET_FIELD(g_pGameNetType_int32, NetMsgTeleportRequest_t, m_iTargetId);
  }
};

class PortalVisitDescriptor_c : public GameNetMsgHandler_c {
 public:
  PortalVisitDescriptor_c()
      : GameNetMsgHandler_c(sizeof(NetMsgPortalVisit_t), NET_MSG_PORTAL_VISIT, "NET_MSG_PORTAL_VISIT") {
    // Portal before character: two integers of the same type, told apart by position alone.
    GAMENET_FIELD(g_pGameNetType_int32, NetMsgPortalVisit_t, m_iPortal);
    GAMENET_FIELD(g_pGameNetType_int32, NetMsgPortalVisit_t, m_iCharacter);
  }
};

class PortalSetLockDescriptor_c : public GameNetMsgHandler_c {
 public:
  PortalSetLockDescriptor_c()
      : GameNetMsgHandler_c(sizeof(NetMsgPortalSetLock_t), NET_MSG_PORTAL_SET_LOCK,
                            "NET_MSG_PORTAL_SET_LOCK") {
    GAMENET_FIELD(g_pGameNetType_int32, NetMsgPortalSetLock_t, m_iPortal);
    GAMENET_FIELD(g_pGameNetType_bool, NetMsgPortalSetLock_t, m_bLocked);
    GAMENET_FIELD(g_pGameNetType_bool, NetMsgPortalSetLock_t, m_bAnnounce);
  }
};
}  // namespace

// Needs the type globals in place, as its lobby counterpart does, because the descriptors are
// built inside this call.
bool GameNetRegisterMapDescriptors() {
  // The shared classes take id and name as separate arguments and nothing here compares them, so a
  // copied line needs both changed.
  GameNetMsgHandler_c* const descriptors[] = {
      new MapDescriptor_c,
      new MapPropertiesDescriptor_c,
      new MapGeneratedDescriptor_c,
      new BeforeNavigateDescriptor_c,
      new NavigateMapRequestDescriptor_c,
      new NavigateMapDescriptor_c,
      new EmptyDescriptor_c(NET_MSG_NAVIGATE_MAP_FORCED, "NET_MSG_NAVIGATE_MAP_FORCED"),
      new EmptyDescriptor_c(NET_MSG_START_GAME, "NET_MSG_START_GAME"),
      new FlagDescriptor_c(NET_MSG_GAME_PAUSE, "NET_MSG_GAME_PAUSE"),
      new FlagDescriptor_c(NET_MSG_PAUSE_SERVER, "NET_MSG_PAUSE_SERVER"),
      new FlagDescriptor_c(NET_MSG_GAME_OVER_START, "NET_MSG_GAME_OVER_START"),
      new EmptyDescriptor_c(NET_MSG_GAME_OVER_END, "NET_MSG_GAME_OVER_END"),
      new FlagDescriptor_c(NET_MSG_GAMEPLAY_PAUSE, "NET_MSG_GAMEPLAY_PAUSE"),
      new FlagDescriptor_c(NET_MSG_GAME_ACTIVATE, "NET_MSG_GAME_ACTIVATE"),
      new TimeOfDayDescriptor_c,
      new FlagDescriptor_c(NET_MSG_TURN_CLOCK, "NET_MSG_TURN_CLOCK"),
      new TimeShiftDescriptor_c,
      new RestDescriptor_c,
      new TeleportRequestDescriptor_c,
      new PortalVisitDescriptor_c,
      new PortalSetLockDescriptor_c,
      new EmptyDescriptor_c(NET_MSG_WAR_FOG_REQUEST, "NET_MSG_WAR_FOG_REQUEST"),
      new EmptyDescriptor_c(NET_MSG_WAR_FOG_RESPONSE, "NET_MSG_WAR_FOG_RESPONSE"),
  };
  bool entered = true;
  // Goes through all 23 descriptors whatever the earlier results, and one refusal is enough to
  // make the result false. The result does not tell which one was refused, and those already
  // entered are not taken back.
  for (GameNetMsgHandler_c* descriptor : descriptors)
    entered = GameNetRegisterDescriptor(descriptor) && entered;
  return entered;
}
