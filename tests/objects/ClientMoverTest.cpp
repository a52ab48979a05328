// ClientMoverTest.cpp -- the client's movers in a level world: their moves between states (at
// once, turned half way, asked twice, to a state outside the eight or past the added ones), the
// state each move reports to the server, the moving flag, a character in the way that holds the
// mover (and one a pushing mover carries along), the collision of a resting state, the click
// event named with the current state, the animation of a ".hxa" mover and the stored form.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "characters/NPC.h"
#include "core/CurrentWorld.h"
#include "core/EventHandler.h"
#include "core/EventManager.h"
#include "core/LuaFuncArgs.h"
#include "net/GameClient.h"
#include "net/GameNetDescriptor.h"
#include "net/GameNetWorldObjectMessages.h"
#include "objects/hxMover.h"
#include "rpg/hxCharacterInfo.h"
#include "scene/ColMeshClass.h"
#include "scene/MeshInstance.h"
#include "tests/HXWorld/MotionWorldFixture.h"
#include "scene/Animation.h"
#include "scene/RawAnimation.h"
#include "tests/core/ScriptTestSupport.h"
#include "tests/spells/SpellTestSupport.h"
#include "tools/AnimationFiles.h"
#include "tests/net/handlers/ClientDispatchSupport.h"
#include "tools/CollisionMeshes.h"

using namespace motiontest;

namespace {

// A handler that keeps what reached it.
class RecordingHandler_c : public EventHandler_c {
 public:
  // The list belongs to the test and is only pointed to, so it must outlive any event that can
  // reach the handler.
  RecordingHandler_c(const char* name, uint32_t kind, std::vector<std::string>* seen)
      : EventHandler_c(name, kind), m_pSeen(seen) {}
  // Notes the event's name and, if the second argument is an int, the state it carries: a click in
  // state 1 on a mover with the event gate gives "gate1 state 1". Without such an argument the
  // name stands alone.
  bool Run(const ScriptEvent_s& event, const LuaFuncArgs_c* arguments) override {
    std::string text = event.m_szName;
    const auto* state =
        arguments ? dynamic_cast<const ElementTyped_t<int>*>(arguments->GetElement(1)) : nullptr;
    if (state) text += " state " + std::to_string(state->m_Value);
    m_pSeen->push_back(text);
    return true;
  }
  std::vector<std::string>* m_pSeen;
};

// A character that counts the movers that ran into it.
class Bystander_c : public NPC_c {
 public:
  using NPC_c::NPC_c;
  // NPC_c's own handling is left out on purpose of the test: this character never gives way, so
  // even a pushing mover stays held by it.
  void OnMoverContact(SceneObject_c* mover, bool pushes, const D3DXVECTOR4&) override {
    ++m_iContacts;
    m_pMover = mover;
    m_bPushed = pushes;
  }
  int m_iContacts = 0;
  SceneObject_c* m_pMover = nullptr;
  bool m_bPushed = false;
};

// A character that keeps the way a mover would have carried it, then does what characters do.
class Carried_c : public NPC_c {
 public:
  using NPC_c::NPC_c;
  void OnMoverContact(SceneObject_c* mover, bool pushes, const D3DXVECTOR4& carried) override {
    // Kept before the base class acts, since that may move the character.
    m_Carried.push_back(carried);
    NPC_c::OnMoverContact(mover, pushes, carried);
  }
  std::vector<D3DXVECTOR4> m_Carried;
};

// Gives the tests a level world, a logged-in client whose reports arrive at g_pNetServer, and the
// files of a door and a body. Doors are entered in m_Movers with a reference of their own, so a
// test can use them without releasing them.
class ClientMoverTest : public MotionWorldTest {
 protected:
  void SetUp() override {
    MotionWorldTest::SetUp();
    // The game pairs its movers with a collision class of static meshes.
    new ColObjectClass_Mesh_c("staticcolmesh", "hx_mover");
    ASSERT_TRUE(test::StartLoggedInClient());
    g_pGameClient->m_pScripts = new test::RecordingScriptSystem;
    // A door of 2 x 2 x 0.2 standing on its foot.
    WriteBox("door.msh", 2.0f, 2.0f, 0.2f);
    // The collision box matches the drawn one: 2 wide and 0.2 deep around the origin, and from 0
    // to 2 in height, so the door's position is that of its foot.
    const CollisionSoup_t soup = CollisionSoupBox(D3DXVECTOR3(-1, 0, -0.1f), D3DXVECTOR3(1, 2, 0.1f));
    const std::string path = m_sMedia + "/collision_door.cms";
    ASSERT_TRUE(CollisionMeshWrite(path, CollisionMeshBuild(kColMeshVersion, {{0, soup}})));
    ASSERT_TRUE(FileRegister(path.c_str()));
    MeshSource_t body = MeshFilesBox(D3DXVECTOR3(0, 0.9f, 0), D3DXVECTOR3(0.3f, 0.9f, 0.2f), "body", "");
    // The sphere reaches from 0.2 to 0.8 above the character's foot and 0.3 to each side. The
    // positions in the blocking tests are chosen from these numbers.
    body.m_Spheres = {BoundingSphere_t(D3DXVECTOR4(0, 0.5f, 0, 1), 0.3f)};
    body.m_aSphereCounts[0] = 1;
    // The spheres are a section of the mesh file, so they have to be named here to be written with
    // it.
    const MeshWriteSections_t withSpheres = {{MESH_SECTION_ATTACH, MESH_SECTION_SPHERES}, 2};
    WriteMesh("body.msh", body, kMeshFileVersion, &withSpheres);
  }
  void TearDown() override {
    // Gives back the references taken for this list, while the client and the world still exist.
    for (hxMover_c* mover : m_Movers) mover->Release();
    test::StopLoggedInClient();
    MotionWorldTest::TearDown();
  }

  // A door at (8, 1, 8) whose state 0 is shut and whose state 1 lies 2 up, reached over the time;
  // with its collision mesh when asked.
  hxMover_c* AddDoor(double openTime, bool collision = false) {
    auto* door = hxMover_c::CreateByName("door.msh");
    EXPECT_NE(door, nullptr);
    if (!door) return nullptr;
    if (collision) door->SetCollisionMesh("collision_door.cms", false);
    hxMoverState_t shut;
    shut.m_bCollision = collision ? 1 : 0;
    door->AddState(shut);
    // Its collision is left at the default, which is none, so an open door has no proxy in the
    // world.
    hxMoverState_t open;
    // A state's position is an offset from the base set below, not a place in the world.
    open.m_vPosition = D3DXVECTOR4(0, 2, 0, 1);
    // The time belongs to the state being entered: this one is for opening, while shutting takes
    // state 0's own time, by default one second.
    open.m_dMoveTime = openTime;
    door->AddState(open);
    door->SetBase(Translation(8, kLandY, 8));
    // Puts the door in its pose before the world gets it. Unlike GoToState, this sends no report
    // to the server.
    door->SetStateImmediate(0);
    m_pWorld->AddObject(door);
    // The second reference is for m_Movers and is released in TearDown.
    door->AddRef();
    m_Movers.push_back(door);
    return door;
  }
  // The height above the ground, read from the matrix's translation: 0 when shut and 2 when open.
  static float Height(hxMover_c* mover) { return mover->GetTransform()._42 - kLandY; }
  // A mover's stored form, and a mover read back from it (null when the stream refused it; the
  // stream's error goes out).
  static std::vector<uint8_t> Store(hxMover_c* mover) {
    std::vector<uint8_t> bytes;
    test::spells::BytesStream_c out(&bytes, false);
    SerializerTransferObject(out, mover);
    SerializerTableClear();
    return bytes;
  }
  // The caller owns the mover that comes back, and has to release it even when the error is set.
  static hxMover_c* ReadBack(std::vector<uint8_t> bytes, bool* error) {
    test::spells::BytesStream_c in(&bytes, true);
    in.SetRefusesDamage();
    hxMover_c* read = nullptr;
    SerializerTransferObject(in, read);
    SerializerTableClear();
    *error = in.HasError();
    return read;
  }
  // The states the client reported, in order.
  static std::vector<int32_t> ReportedStates() {
    // Reading empties the server's queue, so each call gives the reports since the last one. That
    // lets the cases of a loop be checked one by one.
    std::vector<int32_t> states;
    uint8_t packet[12000];
    for (int32_t n; (n = g_pNetServer->Receive(0, packet, sizeof(packet))) > 0;) {
      // The second byte names the message and its fields begin at the third, hence packet + 2 and
      // n - 2 below. Other messages are dropped.
      if (packet[1] != NET_MSG_MOVER_STATE) continue;
      NetMsgMoverState_t record = {};
      GameNetBuffer_t buffer = GameNetReadBuffer(0, packet + 2, n - 2);
      GameNetMsgHandler_c* descriptor = GameNetGetDescriptor(packet[1]);
      if (descriptor && descriptor->Read(&record, sizeof(record), &buffer)) states.push_back(record.m_iState);
    }
    return states;
  }

  std::vector<hxMover_c*> m_Movers;
};

TEST_F(ClientMoverTest, MovesReachTheirStateOverItsTimeTurnFromWhereTheyAreAndReportWhereTheyHead) {
  struct Case_t {
    const char* m_pszName;
    double m_dOpenTime;
    // An entry of -1 gives no order, and neither does a step past the end of the list.
    std::vector<int32_t> m_Orders;  // one order before each step of 0.5 s
    std::vector<float> m_Heights;   // the height after each step
    std::vector<int32_t> m_Reported;
    int32_t m_iRestsIn;
  };
  // The door rises 2 in all, so over two seconds a step of 0.5 s adds 0.5. An order for the state
  // it already heads for neither restarts the move nor reports again, and one for the state it
  // rests in does nothing.
  const Case_t cases[] = {
      {"at once", 0.0, {1}, {2.0f}, {1}, 1},
      {"over two seconds", 2.0, {1, -1, -1, -1}, {0.5f, 1.0f, 1.5f, 2.0f}, {1}, 1},
      // Half way up it turns back: from where it is, over state 0's second.
      {"turned", 1.0, {1, 0, -1}, {1.0f, 0.5f, 0.0f}, {1, 0}, 0},
      {"asked twice", 1.0, {1, 1, -1}, {1.0f, 2.0f, 2.0f}, {1}, 1},
      {"its own state", 1.0, {0}, {0.0f}, {}, 0},
  };
  for (const Case_t& c : cases) {
    SCOPED_TRACE(c.m_pszName);
    // A new door for each case, so that none starts where another ended. The earlier ones stay in
    // the world until TearDown.
    hxMover_c* door = AddDoor(c.m_dOpenTime);
    for (size_t i = 0; i < c.m_Heights.size(); ++i) {
      if (i < c.m_Orders.size() && c.m_Orders[i] >= 0) door->GoToState(c.m_Orders[i]);
      door->Update(0.5);
      EXPECT_NEAR(Height(door), c.m_Heights[i], 1e-4f) << "step " << i;
    }
    EXPECT_FALSE(door->IsMoving());
    EXPECT_EQ(door->m_iCurrentState, c.m_iRestsIn);
    EXPECT_EQ(ReportedStates(), c.m_Reported);
  }
}

TEST_F(ClientMoverTest, StatesOutsideTheEightAreRefusedAndOnesNeverAddedRestAtTheBase) {
  hxMover_c* door = AddDoor(1.0);
  // Raised first, so that a refusal that fell back to state 0 would show in both the state and the
  // height.
  door->SetStateImmediate(1);
  for (int32_t state : {8, 9, -1, 1000}) {
    SCOPED_TRACE(state);
    EXPECT_FALSE(door->SetStateImmediate(state));
    // This call gives no result to check, so the refusal is seen in the door staying at rest.
    door->GoToState(state);
    EXPECT_FALSE(door->IsMoving());
    EXPECT_EQ(door->m_iCurrentState, 1);
    EXPECT_NEAR(Height(door), 2.0f, 1e-5f);
  }
  // Neither the refused orders nor the immediate change to state 1 was reported.
  EXPECT_TRUE(ReportedStates().empty());
  // State 5 was never added: its pose is none, so the door stands at its base.
  EXPECT_TRUE(door->SetStateImmediate(5));
  EXPECT_EQ(door->m_iCurrentState, 5);
  EXPECT_NEAR(Height(door), 0.0f, 1e-5f);
  EXPECT_NEAR(door->GetTransform()._41, 8.0f, 1e-5f);
  // Raised again, so that the move to state 5 has a way to go: from 2 down to the base within a
  // second.
  door->SetStateImmediate(1);
  door->GoToState(5);
  door->Update(1.0);
  EXPECT_EQ(door->m_iCurrentState, 5);
  EXPECT_NEAR(Height(door), 0.0f, 1e-5f);
}

TEST_F(ClientMoverTest, ACharacterInTheWayHoldsTheMoverUntilTheWayIsFree) {
  hxMover_c* door = AddDoor(1.0, true);
  door->m_bPushesCharacters = 1;
  // A step of no time lets the door bring its collision into the world without moving.
  door->Update(0.0);
  ASSERT_NE(door->GetCollisionMesh(), nullptr);
  EXPECT_NE(door->m_pCollisionProxy, nullptr) << "the shut state's collision is in the world";
  auto* bystander = new Bystander_c(4, "bystander", MeshInstanceCreate("body.msh", 0));
  // Above the shut door, where the rising door comes after its first step.
  bystander->SetPosition(P(8, kLandY + 2.2f, 8));
  m_pWorld->AddObject(bystander);
  int spheres = 0;
  // The contact depends on the character's spheres, so the test makes sure that the mesh brought
  // them.
  ASSERT_NE(bystander->GetCollisionSpheres(&spheres), nullptr);

  door->GoToState(1);
  EXPECT_EQ(door->m_pCollisionProxy, nullptr) << "out of the world while it moves";
  // A quarter of a second would lift the door by 0.5 and its top to 2.5, into the sphere that
  // begins at 2.2 + 0.2 = 2.4. At rest its top is at 2 and touches nothing.
  for (int frame = 0; frame < 3; ++frame) {
    door->Update(0.25);
    EXPECT_NEAR(Height(door), 0.0f, 1e-5f) << "held on frame " << frame;
    EXPECT_TRUE(door->IsMoving());
  }
  // One contact per held frame.
  EXPECT_EQ(bystander->m_iContacts, 3);
  EXPECT_EQ(bystander->m_pMover, door);
  EXPECT_TRUE(bystander->m_bPushed);

  bystander->SetPosition(P(20, kLandY, 4));
  // The character is already in the world, so the world has to be told of its new place. Before
  // AddObject that was not needed.
  WorldUpdateObject(bystander);
  // The 0.75 s spent waiting do not count: half a second of the one-second move brings the door to
  // 1, not to the top.
  door->Update(0.5);
  EXPECT_NEAR(Height(door), 1.0f, 1e-4f) << "the way is free";
  door->Update(0.5);
  EXPECT_FALSE(door->IsMoving());
  EXPECT_EQ(door->m_pCollisionProxy, nullptr) << "the open state has no collision";
  EXPECT_EQ(bystander->m_iContacts, 3);
  door->GoToState(0);
  door->Update(1.0);
  EXPECT_NE(door->m_pCollisionProxy, nullptr) << "shut again, its collision back";
  WorldDeleteObject(bystander);
}

TEST_F(ClientMoverTest, APushingMoverCarriesACharacterInItsWayAlongAndAnotherOneHoldsStill) {
  for (const bool pushes : {true, false}) {
    SCOPED_TRACE(pushes ? "pushes" : "holds");
    // A door that slides 2 along x over a second.
    hxMover_c* door = hxMover_c::CreateByName("door.msh");
    ASSERT_NE(door, nullptr);
    door->SetCollisionMesh("collision_door.cms", false);
    door->AddState(hxMoverState_t{});
    // Over its second the door slides from x 8 to x 10, or 0.5 for each step of 0.25 s.
    hxMoverState_t open;
    open.m_vPosition = D3DXVECTOR4(2, 0, 0, 1);
    door->AddState(open);
    door->SetBase(Translation(8, kLandY, 8));
    door->SetStateImmediate(0);
    door->m_bPushesCharacters = pushes ? 1 : 0;
    m_pWorld->AddObject(door);
    m_Movers.push_back(door);
    door->AddRef();
    // Just beyond the door's edge (x 9), in the way of its first step.
    auto* walker = new Carried_c(4, "walker", MeshInstanceCreate("body.msh", 0));
    // The health is kept in the rules' data, so that must exist before the value is set. Data the
    // character already has is kept.
    if (!walker->m_pRpgData) walker->m_pRpgData = hxCharacterInfoCreate();
    walker->m_pRpgData->SetHealthValue(20.0f);
    walker->SetPosition(P(9.35f, kLandY, 8));
    m_pWorld->AddObject(walker);
    door->GoToState(1);
    for (int frame = 0; frame < 4; ++frame) door->Update(0.25);
    // The sphere begins at 9.35 - 0.3 = 9.05, just clear of the resting door's edge at 9. The
    // first step would bring the edge to 9.5, so there is a contact at once.
    ASSERT_FALSE(walker->m_Carried.empty());
    EXPECT_NEAR(walker->m_Carried[0].x, 0.5f, 1e-4f) << "a quarter of the slide";
    EXPECT_NEAR(walker->m_Carried[0].y, 0.0f, 1e-4f);
    if (pushes) {
      // The first push alone takes the character from 9.35 to 9.85.
      EXPECT_GT(walker->GetPosition()->x, 9.8f) << "carried along";
      EXPECT_NEAR(walker->GetPosition()->y, kLandY, 1e-5f) << "the ground keeps its height";
      // Two steps bring the door to 9, so a door that stopped after its first, at 8.5, fails here.
      EXPECT_GT(door->GetTransform()._41, 8.9f) << "and the door goes on";
    } else {
      EXPECT_NEAR(walker->GetPosition()->x, 9.35f, 1e-5f);
      EXPECT_NEAR(door->GetTransform()._41, 8.0f, 1e-5f) << "held where it was";
    }
    WorldDeleteObject(walker);
  }
}

TEST_F(ClientMoverTest, AMoveCarriesTheMovingFlagAndAHxaMoverPlaysItsAnimation) {
  hxMover_c* door = AddDoor(1.0, true);
  EXPECT_EQ(door->m_uRenderFlags & kMoverRenderFlag, kMoverRenderFlag);
  EXPECT_EQ(door->GetAnimation(), nullptr) << "a plain mesh has none";
  door->Update(0.0);
  ASSERT_NE(door->m_pCollisionProxy, nullptr);
  // The flag is set by the order itself, before any time has passed, and stays until the update
  // that reaches the state.
  door->GoToState(1);
  EXPECT_EQ(door->m_uRenderFlags & kMoverRenderMoving, kMoverRenderMoving);
  door->Update(0.5);
  EXPECT_EQ(door->m_uRenderFlags & kMoverRenderMoving, kMoverRenderMoving);
  door->Update(0.5);
  EXPECT_EQ(door->m_uRenderFlags & kMoverRenderMoving, 0u) << "cleared on arrival";

  WriteMesh("gate.hxa", MeshFilesFigure("gate", "checker.tga"));
  RawAnimationData_c* swing = AnimationFilesMakeRaw(AnimationFilesFigureWalk(20), nullptr);
  // The animation has the mesh's name with another ending, and that is how the mover finds it:
  // gate.hxa goes with gate.bsa.
  const std::string path = m_sMedia + "/gate.bsa";
  ASSERT_TRUE(AnimationFilesWrite(path, kRawAnimationVersion, swing));
  // The data is needed only for writing the file; the mover loads its own from there.
  swing->Release();
  ASSERT_TRUE(FileRegister(path.c_str()));
  hxMover_c* gate = hxMover_c::CreateByName("gate.hxa");
  ASSERT_NE(gate, nullptr);
  ASSERT_NE(gate->GetAnimation(), nullptr);
  EXPECT_FLOAT_EQ(gate->GetAnimation()->GetFPS(), 30.0f);
  gate->Release();
  // The same kind of mesh, but with no fence.bsa beside it.
  WriteMesh("fence.hxa", MeshFilesFigure("fence", "checker.tga"));
  hxMover_c* fence = hxMover_c::CreateByName("fence.hxa");
  ASSERT_NE(fence, nullptr) << "no animation: it moves without one";
  EXPECT_EQ(fence->GetAnimation(), nullptr);
  fence->Release();
}

TEST_F(ClientMoverTest, AStoredMoverComesBackMidMoveAndADamagedOneIsRefused) {
  hxMover_c* door = AddDoor(1.0);
  door->m_szClickEvent = "gate";
  door->m_iClickEventScope = 41;
  door->m_bPushesCharacters = 1;
  door->GoToState(1);
  // A quarter of the one-second move, so the form is stored at height 0.5 with 0.75 s still to go.
  door->Update(0.25);
  const std::vector<uint8_t> bytes = Store(door);
  bool error = true;
  hxMover_c* read = ReadBack(bytes, &error);
  ASSERT_NE(read, nullptr);
  EXPECT_FALSE(error);
  EXPECT_TRUE(read->IsMoving());
  EXPECT_EQ(read->m_iCurrentState, 0);
  EXPECT_EQ(read->m_iTargetState, 1);
  EXPECT_EQ(read->GetStateCount(), 2);
  EXPECT_STREQ(read->m_szClickEvent.Get(), "gate");
  EXPECT_EQ(read->m_iClickEventScope, 41);
  EXPECT_NEAR(Height(read), 0.5f, 1e-4f);
  // Both get exactly the time that was left, so the stored form must hold how far the move had
  // come as well as its two states.
  for (hxMover_c* mover : {door, read}) mover->Update(0.75);
  EXPECT_FALSE(read->IsMoving());
  EXPECT_EQ(read->m_iCurrentState, 1);
  EXPECT_NEAR(Height(read), Height(door), 1e-5f) << "the move ends where the stored one's does";
  read->Release();

  // The three state numbers (resting in 0, heading for 1, 2 added) where the stream holds them.
  const int32_t counts[3] = {0, 1, 2};
  std::vector<size_t> at;
  for (size_t i = 0; i + sizeof(counts) <= bytes.size(); ++i)
    if (std::memcmp(bytes.data() + i, counts, sizeof(counts)) == 0) at.push_back(i);
  // The search gathers all matches and insists on one, because with several the damage could hit
  // other fields and the refusal would prove nothing.
  ASSERT_EQ(at.size(), 1u);
  struct Damage_t {
    const char* m_pszWhat;
    // Counted in bytes from the first of the three numbers: 0 is the resting state, 4 the target
    // and 8 the count.
    size_t m_uOffset;
    int32_t m_iValue;
  };
  const Damage_t damages[] = {
      {"resting state 9", 0, 9}, {"heading for -1", 4, -1}, {"nine states", 8, 9}, {"cut short", 0, 0}};
  for (const Damage_t& d : damages) {
    SCOPED_TRACE(d.m_pszWhat);
    std::vector<uint8_t> damaged = bytes;
    // This case is told by its name and ignores the value. The stream then ends right before the
    // state numbers.
    if (std::strcmp(d.m_pszWhat, "cut short") == 0)
      damaged.resize(at[0]);
    else
      std::memcpy(damaged.data() + at[0] + d.m_uOffset, &d.m_iValue, 4);
    hxMover_c* refused = ReadBack(damaged, &error);
    EXPECT_TRUE(error);
    if (refused) {
      // Even a refused mover must hold a state within the range, since it can still be used and is
      // released like any other.
      EXPECT_GE(refused->m_iCurrentState, 0);
      EXPECT_LT(refused->m_iCurrentState, kMoverMaxStates);
      refused->Release();
    }
  }
}

TEST_F(ClientMoverTest, AClickFiresTheEventOfItsNameAndCurrentStateInItsKind) {
  std::vector<std::string> seen;
  EventManager_c* events = g_pGameClient->m_pScripts->GetEventManager();
  const std::string longName(31, 'g');
  events->AddHandler(new RecordingHandler_c("gate1", 41, &seen));
  // Listens for the right name in another kind, so the first click must not reach it.
  events->AddHandler(new RecordingHandler_c("gate0", kScriptEventKind, &seen));
  events->AddHandler(new RecordingHandler_c(longName.c_str(), kScriptEventKind, &seen));
  hxMover_c* door = AddDoor(0.0);
  EXPECT_FALSE(door->Click(nullptr)) << "no event";

  door->m_szClickEvent = "gate";
  door->m_iClickEventScope = 41;
  // Fires gate0 in kind 41, where nobody listens. The result is true all the same: it tells that
  // an event went out, not that it was handled.
  EXPECT_TRUE(door->Click(nullptr));
  door->SetStateImmediate(1);
  EXPECT_TRUE(door->Click(nullptr));
  // With the digit the name would be 32 characters, but an event's name holds 31, so the handler
  // registered under the bare name hears it. The state still arrives as an argument.
  door->m_szClickEvent = longName.c_str();
  // A scope of -1 sends the event in the general kind, kScriptEventKind, where the long name's
  // handler was added.
  door->m_iClickEventScope = -1;
  EXPECT_TRUE(door->Click(nullptr)) << "the state's digit is cut away";
  EXPECT_EQ(seen, (std::vector<std::string>{"gate1 state 1", std::string(longName) + " state 1"}))
      << "gate0 is of another kind";
  ScriptSystem_c* scripts = g_pGameClient->m_pScripts;
  g_pGameClient->m_pScripts = nullptr;
  EXPECT_FALSE(door->Click(nullptr)) << "no scripts to tell";
  // Put back so that the client has its script system again when the fixture shuts it down.
  g_pGameClient->m_pScripts = scripts;
}

}  // namespace
