// DemoControlsSteps.cpp -- the play steps of the player's controls (DemoControlsSteps.h).
#include "game/DemoControlsSteps.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "HXRender/rmode.h"
#include "HXWorld/LandGrid.h"
#include "characters/NPC.h"
#include "characters/NavGrid.h"
#include "characters/ObjectIdTables.h"
#include "characters/Party.h"
#include "characters/Player.h"
#include "characters/PlayerCamera.h"
#include "characters/PlayerCerebellum.h"
#include "collision/BoundingVolumes.h"
#include "core/WinEntry.h"
#include "gameui/DialogWindow.h"
#include "gameui/GameControls.h"
#include "gameui/PlayScreen.h"
#include "gameui/PlayScreenHud.h"
#include "gameui/PlayerCerebellum.h"
#include "gameui/PlayerQuickSlots.h"
#include "gameui/PlayersIcons.h"
#include "input/ScreenPick.h"
#include "net/GameServer.h"
#include "net/ServerList.h"
#include "platform/win32/Win32WindowRecord.h"
#include "rpg/rpgCharacter.h"
#include "rpg/rpgCharacterSpawn.h"
#include "ui/Frame.h"
#include "ui/FrameEngine.h"
#include "ui/FramePictures.h"

namespace {
constexpr int kLeftButton = 0, kRightButton = 1;  // select and move_do in the default bindings
constexpr double kStageSeconds = 15.0;            // a stage that shows nothing by then is given up
constexpr double kDoubleClickPause = 0.5;         // longer than the controls' double-click window
constexpr int kDragMargin = 50;                   // pixels around the party the drag's box takes
constexpr float kPlaceTolerance = 1.0f;           // how near a walker stands to its place
constexpr float kWalkDistance = 5.0f;             // the click on the ground lands this far away
constexpr float kBesideDistance = 3.0f;           // a member farther from the active one comes over
constexpr float kBesideOffset = 1.5f;             // to stand this far aside and behind

// The mouse as the demo plays it: a queue of moves and button changes, one a frame (the input
// reads a frame's messages in the next), and of a key's presses (its virtual key in the button,
// its scan code in x).
enum MouseKind_t { MOUSE_MOVE, MOUSE_DOWN, MOUSE_UP, KEY_DOWN, KEY_UP };
struct MouseAction_t {
  MouseKind_t m_Kind;
  int m_iButton;
  int m_iX, m_iY;
};
struct Mouse_t {
  MouseAction_t m_aActions[16];
  int m_iCount = 0;
  int m_iNext = 0;
};
Mouse_t g_Mouse;

void MouseQueue(MouseKind_t kind, int button, int x, int y) {
  if (g_Mouse.m_iCount < static_cast<int>(sizeof(g_Mouse.m_aActions) / sizeof(g_Mouse.m_aActions[0])))
    g_Mouse.m_aActions[g_Mouse.m_iCount++] = {kind, button, x, y};
}

void MouseClick(int button, int x, int y) {
  MouseQueue(MOUSE_MOVE, button, x, y);
  MouseQueue(MOUSE_DOWN, button, x, y);
  MouseQueue(MOUSE_UP, button, x, y);
}

// The key pressed and let go a frame later.
void KeyTap(int virtualKey, int scanCode) {
  MouseQueue(KEY_DOWN, virtualKey, scanCode, 0);
  MouseQueue(KEY_UP, virtualKey, scanCode, 0);
}

// The button held from one point to the other, over a few frames.
void MouseDrag(int button, int x0, int y0, int x1, int y1) {
  MouseQueue(MOUSE_MOVE, button, x0, y0);
  MouseQueue(MOUSE_DOWN, button, x0, y0);
  MouseQueue(MOUSE_MOVE, button, (x0 + x1) / 2, (y0 + y1) / 2);
  MouseQueue(MOUSE_MOVE, button, x1, y1);
  MouseQueue(MOUSE_MOVE, button, x1, y1);
  MouseQueue(MOUSE_UP, button, x1, y1);
}

// Plays the next queued action; false once the queue is done (and empty again).
bool MousePlaying() {
  if (g_Mouse.m_iNext >= g_Mouse.m_iCount) {
    g_Mouse = Mouse_t();
    return false;
  }
  const MouseAction_t& action = g_Mouse.m_aActions[g_Mouse.m_iNext++];
  if (action.m_Kind == MOUSE_MOVE)
    Win32DeliverMouseMove(g_hWnd, action.m_iX, action.m_iY);
  else if (action.m_Kind == KEY_DOWN || action.m_Kind == KEY_UP)
    Win32DeliverKeyEvent(static_cast<UINT>(action.m_iButton), static_cast<UINT>(action.m_iX), false,
                         action.m_Kind == KEY_DOWN);
  else
    Win32DeliverMouseButton(g_hWnd, action.m_iButton, action.m_Kind == MOUSE_DOWN, action.m_iX, action.m_iY);
  return true;
}

// Where the world point shows in the window, through the frame's camera; false behind it or off
// the window.
bool ScreenPoint(const D3DXVECTOR4& point, int* x, int* y) {
  float fx = 0.0f, fy = 0.0f;
  if (!ControlsProjectToScreen(point, &fx, &fy) || !(fx >= 0.0f && fx <= 1.0f && fy >= 0.0f && fy <= 1.0f))
    return false;
  *x = static_cast<int>(fx * static_cast<float>(g_iPickScreenWidth));
  *y = static_cast<int>(fy * static_cast<float>(g_iPickScreenHeight));
  return true;
}

// Only where a device draws the scene has the frame a camera for the pick.
bool SceneDrawn(const DemoStep_t& step, const char* what) {
  if (g_pD3DDevice && g_hWnd && g_iPickScreenWidth > 0 && g_iPickScreenHeight > 0) return true;
  if (step.m_iFrame == 0) DemoGameLog("%s only where the scene is drawn", what);
  return false;
}


const char* StateOf(NPC_c* member) {
  static String_T<256> s_name;
  auto* player = dynamic_cast<Player_c*>(member);
  s_name = player && player->m_pCerebellum ? player->m_pCerebellum->GetStateName() : String_T<256>("none");
  return s_name.Get();
}

bool Idle(NPC_c* member) {
  auto* player = dynamic_cast<Player_c*>(member);
  return !player || !player->m_pCerebellum || player->m_pCerebellum->GetStateKind() == PLAYER_STATE_IDLE;
}

// The stage ends with its line after its time, telling what did not happen.
bool TimeUp(const DemoStep_t& step, double since, const char* what) {
  if (step.m_dStepTime - since < kStageSeconds) return false;
  DemoGameLog("%s did not happen", what);
  return true;
}

// The i-th of the points around the place, kWalkDistance away, on the ground; false where the
// navigation grid has the cell blocked (the pick finds no ground there).
constexpr int kAround = 8;
bool OpenGroundAround(const D3DXVECTOR4& at, int i, D3DXVECTOR4* point) {
  const float angle = static_cast<float>(i) * 6.2831853f / static_cast<float>(kAround);
  const float x = at.x + std::cos(angle) * kWalkDistance, z = at.z + std::sin(angle) * kWalkDistance;
  *point = D3DXVECTOR4(x, WorldGetGroundHeight(x, z), z, 1.0f);
  int32_t cx = 0, cz = 0;
  if (!NavGridWorldToCell(x, z, &cx, &cz)) return false;
  const uint8_t* cell = NavGridCell(cx, cz);
  return cell && *cell == 0;
}

GameServer_c* Server() {
  return GetGameServerCount() > 0 ? static_cast<GameServer_c*>(GetGameServer(0)) : nullptr;
}

// The member the demo did not play with last: the first that is not active.
NPC_c* OtherMember() {
  for (int32_t i = 0; i < PartyCount(); ++i)
    if (PartyMember(i) && PartyMember(i) != PartyGetActiveCharacter()) return PartyMember(i);
  return nullptr;
}

double g_dStageStart = 0.0;

float FlatDistance(const D3DXVECTOR4& a, const D3DXVECTOR4& b) {
  const float dx = a.x - b.x, dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}

// The member stands beside the other on the ground, on the client and the game server at once.
void PlaceBeside(NPC_c* member, NPC_c* other) {
  const D3DXVECTOR4& at = *other->GetPosition();
  const float x = at.x + kBesideOffset, z = at.z - kBesideOffset;
  const D3DXVECTOR4 place(x, WorldGetGroundHeight(x, z), z, 1.0f);
  member->PlaceAt(place);
  GameServer_c* server = Server();
  if (auto* served = server ? dynamic_cast<rpgCharacter_c*>(server->FindCharacter(member->m_uNetworkId)) : nullptr)
    served->SetPosition(place);
}

void NextStage(DemoStep_t& step) {
  ++step.m_iValue;
  g_dStageStart = step.m_dStepTime;
}
}  // namespace

namespace {
// The drag of the select button across the screen around the whole party; false when none of it
// is on the screen.
bool DragAroundParty() {
  int left = g_iPickScreenWidth, top = g_iPickScreenHeight, right = 0, bottom = 0;
  for (int32_t i = 0; i < PartyCount(); ++i) {
    int x = 0, y = 0;
    if (!PartyMember(i) || !ScreenPoint(*PartyMember(i)->GetPosition(), &x, &y)) continue;
    left = std::min(left, x), top = std::min(top, y), right = std::max(right, x), bottom = std::max(bottom, y);
  }
  if (right < left) return false;
  MouseDrag(kLeftButton, std::max(left - kDragMargin, 1), std::max(top - kDragMargin, 1),
            std::min(right + kDragMargin, g_iPickScreenWidth - 2),
            std::min(bottom + kDragMargin, g_iPickScreenHeight - 2));
  return true;
}

bool AllSelected() { return PartyCount() > 0 && PartyCountSelected() == PartyCount(); }
}  // namespace

bool DemoPartyDragSelected(DemoStep_t& step) {
  if (!SceneDrawn(step, "the party takes the mouse's clicks")) return true;
  NPC_c* active = PartyGetActiveCharacter();
  if (!active || PartyCount() < 2) {
    DemoGameLog("no party of two to select");
    return true;
  }
  switch (step.m_iValue) {
    case 0: {
      // The party's first hero stayed where the game began: it comes to the active member's side
      // first, on both sides at once, as a teleport puts it there.
      NPC_c* other = OtherMember();
      if (other && FlatDistance(*other->GetPosition(), *active->GetPosition()) > kBesideDistance) {
        PlaceBeside(other, active);
        DemoGameLog("%s comes to %s's side", other->m_szName.Get(), active->m_szName.Get());
      }
      NextStage(step);
      return false;
    }
    case 1:
      if (step.m_dStepTime - g_dStageStart < kDoubleClickPause) return false;
      if (!DragAroundParty()) {
        DemoGameLog("the party is not on the screen to drag across");
        return true;
      }
      NextStage(step);
      return false;
    default:
      if (MousePlaying()) return false;
      if (AllSelected()) {
        DemoGameLog("a drag across the party selects all %d members, %s active", PartyCount(),
                    active->m_szName.Get());
        return true;
      }
      return TimeUp(step, g_dStageStart, "the drag's selection");
  }
}

namespace {
// The places the last move order gave the members, as their orders hold them.
D3DXVECTOR4 g_avPlaces[2];
}  // namespace

bool DemoPartyWalksInFormation(DemoStep_t& step) {
  if (!SceneDrawn(step, "the party takes the mouse's orders")) return true;
  NPC_c* first = PartyMember(0);
  NPC_c* second = PartyMember(1);
  if (!first || !second || !PartyGetActiveCharacter()) {
    DemoGameLog("no party of two to walk");
    return true;
  }
  switch (step.m_iValue) {
    case 0: {
      // A point of open ground some way beside the party, where the click's pick finds it.
      const D3DXVECTOR4& at = *PartyGetActiveCharacter()->GetPosition();
      int x = 0, y = 0;
      bool found = false;
      for (int i = 0; i < kAround && !found; ++i) {
        D3DXVECTOR4 point;
        found = OpenGroundAround(at, i, &point) && ScreenPoint(point, &x, &y);
      }
      if (!found) {
        DemoGameLog("no ground beside the party on the screen to walk to");
        return true;
      }
      MouseClick(kRightButton, x, y);
      NextStage(step);
      return false;
    }
    case 1: {
      if (MousePlaying()) return false;
      auto* a = dynamic_cast<Player_c*>(first);
      auto* b = dynamic_cast<Player_c*>(second);
      if (a && b && !Idle(a) && !Idle(b)) {
        g_avPlaces[0] = a->CurrentOrder().m_vPosition;
        g_avPlaces[1] = b->CurrentOrder().m_vPosition;
        const float dx = g_avPlaces[0].x - g_avPlaces[1].x, dz = g_avPlaces[0].z - g_avPlaces[1].z;
        DemoGameLog("a right click on the ground sends the party walking: %s and %s", StateOf(a), StateOf(b));
        DemoGameLog("the order gives each member its own place, %.1f apart", std::sqrt(dx * dx + dz * dz));
        NextStage(step);
        return false;
      }
      return TimeUp(step, g_dStageStart, "the walk to the click");
    }
    default: {
      if (!Idle(first) || !Idle(second)) return TimeUp(step, g_dStageStart, "the walk's end");
      NPC_c* members[2] = {first, second};
      bool there = true;
      for (int i = 0; i < 2; ++i) {
        const D3DXVECTOR4& at = *members[i]->GetPosition();
        const float dx = at.x - g_avPlaces[i].x, dz = at.z - g_avPlaces[i].z;
        there = there && dx * dx + dz * dz <= kPlaceTolerance * kPlaceTolerance;
      }
      DemoGameLog("the party stands in its formation: %s", there ? "yes" : "no");
      return true;
    }
  }
}

namespace {
constexpr double kHoldSeconds = 0.6;  // the button held on a portrait, past its 0.3 s

// The window point over the middle of the HUD's object, as the frame engine maps the pointer.
void ObjectPoint(const FrameObject_c* object, int* x, int* y) {
  *x = static_cast<int>((object->m_fX0 + object->m_fW * 0.5f) * static_cast<float>(FramesGetScreenWidth()));
  *y = static_cast<int>((object->m_fY0 + object->m_fH * 0.5f) * static_cast<float>(FramesGetScreenHeight()));
}

// The row's names in its order, for the line.
const char* RowNames(const UIPlayersIcons_c& row) {
  static String_T<256> s_names;
  s_names = "";
  for (int32_t i = 0; i < row.Count(); ++i) {
    if (i > 0) s_names.Append(", ");
    s_names.Append(row.At(i) ? row.At(i)->m_szName.Get() : "none");
  }
  return s_names.Get();
}

// The character of the portrait the button is held on.
NPC_c* g_pHeldPortrait = nullptr;  // compared and named, never released
}  // namespace

bool DemoPortraitsDraggedAndHeld(DemoStep_t& step) {
  UIPlayScreen_c* screen = GetPlayScreen();
  UIPlayScreenHud_c* hud = GetPlayScreenHud();
  if (!g_hWnd || !screen || !hud || !hud->IsVisible() || FramesGetScreenWidth() <= 0) {
    if (step.m_iFrame == 0) DemoGameLog("the portraits take the mouse only where the HUD shows in a window");
    return true;
  }
  UIPlayersIcons_c& row = screen->m_PlayersIcons;
  const UIPlayerIcon_t* first = row.IconAt(0);
  const UIPlayerIcon_t* second = row.IconAt(1);
  FrameObject_c* drop = hud->FindObject("player_drop2", false);
  if (!first || !second || !first->m_pDragPicture || !second->m_pPicture || !drop) {
    DemoGameLog("no row of two portraits to drag");
    return true;
  }
  switch (step.m_iValue) {
    case 0: {
      int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
      ObjectPoint(first->m_pDragPicture, &x0, &y0);
      ObjectPoint(drop, &x1, &y1);
      step.m_pObject = first->m_pCharacter;
      MouseDrag(kLeftButton, x0, y0, x1, y1);
      NextStage(step);
      return false;
    }
    case 1: {
      if (MousePlaying()) return false;
      const auto* dragged = static_cast<const NPC_c*>(step.m_pObject);
      DemoGameLog("%s's portrait dragged onto the second moves after it: %s", dragged->m_szName.Get(),
                  RowNames(row));
      NextStage(step);
      return false;
    }
    case 2:
    case 5: {
      // Held on the member the camera does not follow, twice: to the other member and back.
      const uint32_t followed = PlayerCameraFollowedId();
      const UIPlayerIcon_t* held = first->m_pCharacter->m_uNetworkId != followed ? first : second;
      if (!held || !held->m_pPicture) {
        DemoGameLog("no portrait to hold");
        return true;
      }
      g_pHeldPortrait = held->m_pCharacter;
      int x = 0, y = 0;
      ObjectPoint(held->m_pPicture, &x, &y);
      MouseQueue(MOUSE_MOVE, kLeftButton, x, y);
      MouseQueue(MOUSE_DOWN, kLeftButton, x, y);
      NextStage(step);
      return false;
    }
    case 3:
    case 6: {
      if (MousePlaying() || step.m_dStepTime - g_dStageStart < kHoldSeconds) return false;
      const bool turned = PlayerCameraFollowedId() == g_pHeldPortrait->m_uNetworkId;
      DemoGameLog("the button held on %s's portrait turns the camera to it: %s", g_pHeldPortrait->m_szName.Get(),
                  turned ? "yes" : "no");
      int x = 0, y = 0;
      if (const UIPlayerIcon_t* held = row.IconAt(row.PlaceOf(g_pHeldPortrait)); held && held->m_pPicture)
        ObjectPoint(held->m_pPicture, &x, &y);
      MouseQueue(MOUSE_UP, kLeftButton, x, y);
      NextStage(step);
      return false;
    }
    case 4:
      if (MousePlaying()) return false;
      NextStage(step);
      return false;
    default:
      if (MousePlaying()) return false;
      g_pHeldPortrait = nullptr;
      DemoGameLog("the row after the holds: %s, no portrait dragged: %s", RowNames(row),
                  row.AnyDragged() ? "no" : "yes");
      return true;
  }
}

namespace {
constexpr float kVisitorDistance = 3.5f;  // how far from the active member a visitor comes
constexpr int kSlotOneKey = '1', kSlotOneScan = 0x02;  // slot_one and slot_two in the default bindings
constexpr int kSlotTwoKey = '2', kSlotTwoScan = 0x03;
constexpr double kVisitorSettle = 1.0;    // a visitor stands a moment before it is clicked

// Where a click meets the character: the middle of its highest collision sphere (the head, which
// the pick's ray meets as it tests a body's receiving spheres), else a metre above its feet.
bool BodyOnScreen(NPC_c* character, int* x, int* y) {
  int count = 0;
  const BoundingSphere_t* spheres = character->GetCollisionSpheres(&count);
  const D3DXVECTOR4& at = *character->GetPosition();
  D3DXVECTOR4 middle(at.x, at.y + 1.0f, at.z, 1.0f);
  for (int i = 0; spheres && i < count; ++i)
    if (i == 0 || spheres[i].centre.y > middle.y)
      middle = D3DXVECTOR4(spheres[i].centre.x, spheres[i].centre.y, spheres[i].centre.z, 1.0f);
  return ScreenPoint(middle, x, y);
}

// The game server brings the character of the table's row in on open ground beside the active
// member, where the screen shows it; its id, or kGameServerNoId.
uint32_t BringVisitor(const char* row) {
  GameServer_c* server = Server();
  NPC_c* active = PartyGetActiveCharacter();
  if (!server || !active) return kGameServerNoId;
  const D3DXVECTOR4& at = *active->GetPosition();
  for (int i = 0; i < kAround; ++i) {
    const float angle = static_cast<float>(i) * 6.2831853f / static_cast<float>(kAround);
    const float x = at.x + std::cos(angle) * kVisitorDistance, z = at.z + std::sin(angle) * kVisitorDistance;
    const D3DXVECTOR4 spot(x, WorldGetGroundHeight(x, z), z, 1.0f);
    int32_t cx = 0, cz = 0;
    const uint8_t* cell = NavGridWorldToCell(x, z, &cx, &cz) ? NavGridCell(cx, cz) : nullptr;
    int sx = 0, sy = 0;
    if (!cell || *cell != 0 || !ScreenPoint(spot, &sx, &sy)) continue;
    rpgCharacter_c* visitor = SpawnServerCharacter(server, server->GetGameClient().m_iWorld, row, spot, nullptr,
                                                   false, 0.0f, 3.4028235e38f);
    return visitor ? visitor->GetNetworkId() : kGameServerNoId;
  }
  return kGameServerNoId;
}

NPC_c* Shown(uint32_t id) {
  return id == kGameServerNoId ? nullptr : static_cast<NPC_c*>(ObjectIdFind(OBJECT_IDS_CHARACTERS, id));
}

// The visitor leaves the game on the game server, which tells the client.
void SendAway(uint32_t id) {
  GameServer_c* server = Server();
  if (auto* visitor = server ? dynamic_cast<rpgCharacter_c*>(server->FindCharacter(id)) : nullptr)
    visitor->Delete(server);
}

PlayerCerebellum_c* CerebellumOf(NPC_c* member) {
  auto* player = dynamic_cast<Player_c*>(member);
  return player ? dynamic_cast<PlayerCerebellum_c*>(player->m_pCerebellum) : nullptr;
}

uint32_t g_uVisitorId = kGameServerNoId;
NPC_c* g_pClickedMember = nullptr;  // the party keeps it; only compared

// The step's visitor leaves the game and the step is over; what did not happen, when named, is
// told first.
bool LeaveWithVisitor(const char* what) {
  if (what) DemoGameLog("%s did not happen", what);
  SendAway(g_uVisitorId);
  g_uVisitorId = kGameServerNoId;
  return true;
}

// The first stage of a step with a visitor: the character of the table's row comes beside the
// party; when none can, the step is over with the line told.
bool VisitorComes(DemoStep_t& step, const char* row, const char* none) {
  g_uVisitorId = BringVisitor(row);
  if (g_uVisitorId == kGameServerNoId) {
    DemoGameLog("%s", none);
    return true;
  }
  NextStage(step);
  return false;
}
}  // namespace

bool DemoMemberClickedAlone(DemoStep_t& step) {
  if (!SceneDrawn(step, "the party takes the mouse's clicks")) return true;
  if (PartyCount() < 2 || !PartyGetActiveCharacter()) {
    DemoGameLog("no party of two to click");
    return true;
  }
  switch (step.m_iValue) {
    case 0: {
      if (step.m_dStepTime < kDoubleClickPause) return false;
      NPC_c* other = OtherMember();
      int x = 0, y = 0;
      if (!other || !BodyOnScreen(other, &x, &y)) {
        DemoGameLog("the member to click is not on the screen");
        return true;
      }
      g_pClickedMember = other;
      MouseClick(kLeftButton, x, y);
      NextStage(step);
      return false;
    }
    default:
      if (MousePlaying()) return false;
      if (PartyCountSelected() == 1 && PartyIsSelected(g_pClickedMember) &&
          PartyGetActiveCharacter() == g_pClickedMember) {
        DemoGameLog("a left click on %s selects it alone, %d of %d members selected, %s active",
                    g_pClickedMember->m_szName.Get(), PartyCountSelected(), PartyCount(),
                    PartyGetActiveCharacter()->m_szName.Get());
        g_pClickedMember = nullptr;
        return true;
      }
      if (!TimeUp(step, g_dStageStart, "the click's selection")) return false;
      g_pClickedMember = nullptr;
      return true;
  }
}

bool DemoSmithClickedToTalk(DemoStep_t& step) {
  if (!SceneDrawn(step, "the party talks on a mouse's click")) return true;
  NPC_c* member = PartyGetActiveCharacter();
  auto* window = dynamic_cast<UIDialog_c*>(g_pDialogWindow);
  if (!member || !window) {
    DemoGameLog("nobody to talk to the smith");
    return true;
  }
  NPC_c* smith = Shown(g_uVisitorId);
  switch (step.m_iValue) {
    case 0:
      return VisitorComes(step, "demo_smith", "no smith comes beside the party on the screen");
    case 1: {
      if (!smith || step.m_dStepTime - g_dStageStart < kVisitorSettle)
        return TimeUp(step, g_dStageStart, "the smith's coming") ? LeaveWithVisitor(nullptr) : false;
      DemoGameLog("the smith comes to %s's side", member->m_szName.Get());
      int x = 0, y = 0;
      if (!BodyOnScreen(smith, &x, &y)) return LeaveWithVisitor("the smith on the screen");
      MouseClick(kRightButton, x, y);
      NextStage(step);
      return false;
    }
    case 2: {
      if (MousePlaying()) return false;
      if (window->IsShown() && window->m_pPhrases->GetLineCount() > 0) {
        DemoGameLog("a right click on the smith sends %s to talk: the dialogue window shows his greeting",
                    member->m_szName.Get());
        NextStage(step);
        return false;
      }
      return TimeUp(step, g_dStageStart, "the smith's dialogue on the click") ? LeaveWithVisitor(nullptr) : false;
    }
    case 3:
      if (window->m_pActions->GetLineCount() > 0) {
        window->m_pActions->SetSelected(window->m_pActions->GetLineCount() - 1, false);
        window->OnCommand("action_list");
        DemoGameLog("%s answers the smith: %s", member->m_szName.Get(), window->m_pActions->GetSelectedText());
        NextStage(step);
        return false;
      }
      return TimeUp(step, g_dStageStart, "the smith's answers") ? LeaveWithVisitor(nullptr) : false;
    default:
      if (window->IsShown()) return TimeUp(step, g_dStageStart, "the dialogue's end") ? LeaveWithVisitor(nullptr) : false;
      DemoGameLog("the dialogue window closes and the smith goes back to his stall");
      return LeaveWithVisitor(nullptr);
  }
}

bool DemoEnemyClickedToAttack(DemoStep_t& step) {
  if (!SceneDrawn(step, "the party attacks on a mouse's click")) return true;
  NPC_c* member = PartyGetActiveCharacter();
  PlayerCerebellum_c* machine = CerebellumOf(member);
  if (!member || !machine) {
    DemoGameLog("nobody to attack on a click");
    return true;
  }
  NPC_c* wolf = Shown(g_uVisitorId);
  switch (step.m_iValue) {
    case 0:
      return VisitorComes(step, "wolf", "no wolf comes beside the party on the screen");
    case 1:
      if (!wolf || step.m_dStepTime - g_dStageStart < kVisitorSettle)
        return TimeUp(step, g_dStageStart, "the wolf's coming") ? LeaveWithVisitor(nullptr) : false;
      DemoGameLog("a wolf comes beside %s", member->m_szName.Get());
      // The keys of the second slot and then the first: the first slot's weapon attack becomes
      // the member's spell, whichever slot was its current one.
      KeyTap(kSlotTwoKey, kSlotTwoScan);
      KeyTap(kSlotOneKey, kSlotOneScan);
      NextStage(step);
      return false;
    case 2: {
      if (MousePlaying()) return false;
      // The selection comes back with the game server's answer.
      if (!member->HasSelectedSpell() || member->m_aiSelectedSpell[0] != kQuickSlotWeaponPage)
        return TimeUp(step, g_dStageStart, "the weapon attack on the slot keys") ? LeaveWithVisitor(nullptr) : false;
      DemoGameLog("the keys 2 and 1 give %s the weapon attack of its first slot: yes", member->m_szName.Get());
      int x = 0, y = 0;
      if (!BodyOnScreen(wolf, &x, &y)) return LeaveWithVisitor("the wolf on the screen");
      MouseClick(kRightButton, x, y);
      NextStage(step);
      return false;
    }
    case 3:
      if (MousePlaying()) return false;
      if (machine->GetStateKind() == PLAYER_STATE_BASH) {
        DemoGameLog("a right click on the wolf sends %s at it: %s", member->m_szName.Get(), StateOf(member));
        NextStage(step);
        return false;
      }
      return TimeUp(step, g_dStageStart, "the attack order on the click") ? LeaveWithVisitor(nullptr) : false;
    default:
      if (wolf && machine->m_iBashTargetId == static_cast<int32_t>(NPC_c::IdOf(wolf))) {
        DemoGameLog("%s's attack on the wolf starts, the wolf leaves the game", member->m_szName.Get());
        return LeaveWithVisitor(nullptr);
      }
      return TimeUp(step, g_dStageStart, "the attack on the wolf") ? LeaveWithVisitor(nullptr) : false;
  }
}
