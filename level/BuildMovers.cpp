// BuildMovers.cpp -- the building script's mover commands: a mover with its click event and its
// states, the request for its server twin, and the event handlers that move it or play an
// animated mesh of the building.
#include <cstring>

#include "core/CurrentWorld.h"
#include "core/EventManager.h"
#include "core/Report.h"
#include "core/ScriptSystem.h"
#include "level/BuildCommands.h"
#include "level/GameEventHandlers.h"
#include "level/LandBuilding.h"
#include "level/LevelIdTables.h"
#include "level/LevelBuild.h"
#include "level/WorldObjectBox.h"
#include "net/GameClient.h"
#include "net/GameNetWorldObjectMessages.h"
#include "objects/hxMover.h"
#include "scene/SceneMeshObject.h"
#include "sound/FMSample.h"
#include "sound/SoundTables.h"

namespace {

// Null when no object is current or the current one is of another type; the event and state
// commands then do nothing, so they depend on build_start_mover having made its mover current.
hxMover_c* CurrentMover() { return dynamic_cast<hxMover_c*>(g_LandBuild.m_pObject); }

// The event scope: the building's number for a building's own event, else none.
uint32_t Scope(bool buildingScoped) {
  // With building number 7, a true flag gives 7 and a false one kScriptEventKind. Click events and
  // handlers both take their scope from here, so the two carry the same scope only when their
  // script lines pass the same flag.
  return buildingScoped ? static_cast<uint32_t>(g_LevelBuild.m_iBuildingNumber) : kScriptEventKind;
}

// Null without a game client or its script system; both handler commands test for that and add
// nothing.
EventManager_c* ClientEvents() {
  if (!g_pGameClient || !g_pGameClient->m_pScripts) return nullptr;
  return g_pGameClient->m_pScripts->GetEventManager();
}

// The text argument cut to the size of its buffer.
template <int N>
String_T<N> Bounded(const char* text) {
  return String_T<N>(text ? text : "");
}

}  // namespace

BUILD_COMMAND(build_start_mover, "sn", "adds mover") {
  if (!BuildPlaced()) return;
  hxMover_c* mover = hxMover_c::CreateByName(args.GetString(0));
  if (!mover) return;
  mover->m_bPushesCharacters = args.GetBool(1) ? 1 : 0;
  mover->BindDefaultCollisionMesh(false);
  g_LandBuild.m_pZone = nullptr;
  g_LandBuild.m_pObject = mover;
  BuildObjectInherit(mover);
  WorldAddObject(mover);
  // The id has to be taken before the message is filled, since the request carries it to the
  // server.
  mover->m_iId = static_cast<int32_t>(IdTable1kRegister(OBJECT_IDS_MOVERS, mover));
  // The box the mover has as it is made, before its block places it.
  NetMsgMoverCreate_t message = {};
  message.m_uId = NET_MSG_MOVER_CREATE;
  WorldObjectBoxCopy(mover->GetBox(), message.m_afBoxMin, message.m_afBoxMax);
  message.m_iMover = mover->m_iId;
  BuildSend(&message);
}

BUILD_COMMAND(build_mover_event, "sn", "event fired on mover click") {
  hxMover_c* mover = BuildPlaced() ? CurrentMover() : nullptr;
  if (!mover) return;
  mover->m_szClickEvent = Bounded<32>(args.GetString(0)).Get();
  mover->m_iClickEventScope = static_cast<int32_t>(Scope(args.GetBool(1)));
}

// The pair waits in g_LandBuild for the next build_mover_addstate, so this line must come before
// the state it belongs to. The first name is the arrival sound, the second the departure sound.
BUILD_COMMAND(build_mover_state_sounds, "ss", "adds sounds to last state") {
  if (!BuildPlaced()) return;
  for (int i = 0; i < 2; ++i) {
    // A reference to the slot itself, so the assignment below replaces the pending sound in
    // g_LandBuild.
    SoundInfoTable_c*& pending = g_LandBuild.m_apStateSounds[i];
    // Sounds no state took let go of their samples.
    if (pending) SoundInfoReleaseSamples(pending);
    pending = SoundInfoFind(args.GetString(i));
    // A name that is not found leaves its slot null, and the state then has no sound there.
    if (pending) SoundInfoAcquireSamples(pending);
  }
}

BUILD_COMMAND(build_mover_addstate, "nnnnnnnn", "adds a state to current mover") {
  hxMover_c* mover = BuildPlaced() ? CurrentMover() : nullptr;
  if (!mover || !BuildFiniteArguments(args, "build_mover_addstate")) return;
  // Refused before the pending sounds are taken: they stay in their slots for a later state or
  // until other sounds replace them.
  if (mover->GetStateCount() >= kMoverMaxStates) {
    Warning("Landscape warning: mover in '%s' holds %d states, state ignored [build_mover_addstate]",
            BuildScriptName(), kMoverMaxStates);
    return;
  }
  hxMoverState_t state;
  state.m_vPosition = D3DXVECTOR4(args.GetFloat(0), args.GetFloat(1), args.GetFloat(2), 1.0f);
  D3DXMATRIX turn;
  // The script's order is yaw, pitch, roll, in radians: 1.5708, 0, 0 is a quarter turn about the y
  // axis.
  D3DXMatrixRotationYawPitchRoll(&turn, args.GetFloat(3), args.GetFloat(4), args.GetFloat(5));
  D3DXQuaternionRotationMatrix(&state.m_qRotation, &turn);
  state.m_dMoveTime = static_cast<double>(args.GetFloat(6));
  state.m_bCollision = args.GetBool(7) ? 1 : 0;
  state.m_pArrivalSound = g_LandBuild.m_apStateSounds[0];
  state.m_pDepartureSound = g_LandBuild.m_apStateSounds[1];
  // The state now holds these sounds. Left in the slots, they would also go to the next state, and
  // the next build_mover_state_sounds would release samples this one still uses.
  g_LandBuild.m_apStateSounds[0] = g_LandBuild.m_apStateSounds[1] = nullptr;
  mover->AddState(state);
  // Repeated after each added state, so the mover is put back in state 0 however many follow.
  mover->SetStateImmediate(0);
}

BUILD_COMMAND(build_mover_addhandler, "nsnsn", "adds event handler to mover object") {
  EventManager_c* events = ClientEvents();
  if (!BuildPlaced() || !events) return;
  const int32_t state = args.GetInt(0);
  const String_T<256> event = Bounded<256>(args.GetString(1));
  // A true third argument ends the command with no handler made.
  if (args.GetBool(2)) return;
  const BuildHandlerKind_t kind = StringToHandler(args.GetString(3));
  const uint32_t scope = Scope(args.GetBool(4));
  // Cut to 32, the size build_mover_event also cuts the click event's name to, so a long name is
  // shortened alike in both.
  const String_T<32> name(event.Get());
  EventHandler_c* handler = nullptr;
  if (kind == BUILD_HANDLER_DOOR)
    handler = new GameEventHandlers::Door_c(name.Get(), scope, CurrentMover(), state);
  else if (kind == BUILD_HANDLER_DOOR_FX)
    handler = new GameEventHandlers::DoorWithFX_c(name.Get(), scope, CurrentMover(), state);
  // Any kind other than the two door kinds leaves the handler null, and nothing is added.
  if (handler) events->AddHandler(handler);
}

BUILD_COMMAND(build_animmesh_addhandler, "ssnnn", "adds event handler to animmesh object") {
  EventManager_c* events = ClientEvents();
  if (!BuildPlaced() || !events) return;
  const String_T<32> name(Bounded<256>(args.GetString(0)).Get());
  const String_T<256> animation = Bounded<256>(args.GetString(1));
  events->AddHandler(new GameEventHandlers::PlayAnimation_c(
      name.Get(), Scope(args.GetBool(4)), dynamic_cast<SceneAnimMesh_c*>(g_LandBuild.m_pObject),
      animation.Get(), args.GetInt(2), args.GetInt(3)));
}

void BuildMoverCommandsAdd(BuildCommandSet_t& set) {
  BUILD_ADD(set, build_start_mover);
  BUILD_ADD(set, build_mover_event);
  BUILD_ADD(set, build_mover_state_sounds);
  BUILD_ADD(set, build_mover_addstate);
  BUILD_ADD(set, build_mover_addhandler);
  BUILD_ADD(set, build_animmesh_addhandler);
}
