// BuildMoversTest.cpp -- a building's movers: their states, the request for their server twin, the
// door and animation handlers wired to script events, the handlers' stored records and the names
// of the handler kinds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/EventManager.h"
#include "core/Serializer.h"
#include "level/GameEventHandlers.h"
#include "level/LevelBuild.h"
#include "net/GameNetWorldObjectMessages.h"
#include "objects/hxContainer.h"
#include "objects/hxLever.h"
#include "objects/hxMover.h"
#include "tests/level/BuildingScriptFixture.h"
#include "tests/spells/SpellTestSupport.h"
#include "scene/RawAnimation.h"
#include "tools/AnimationFiles.h"

namespace {
using test::BuildingScriptTest;
using test::spells::BytesStream_c;

// Runs short building scripts and checks the movers, levers and containers they leave behind: the
// objects in the world and the id tables, the create requests sent to the server, and the handlers
// added to the event manager. Scripts start with kPlaced, which gives the building its box and a
// place, and the object commands after it fill the block opened last. Other tests make handlers
// directly, to run them against events or to write them to a byte stream and read them back.
constexpr const char* kPlaced = "build_global_boundingbox -1 0 -1 1 1 1\nbuild_find_position\n";

class BuildMovers : public BuildingScriptTest {
 protected:
  // Several movers are a test failure but do not stop the search, so the last one is returned;
  // with none the result is null, which the callers check.
  hxMover_c* OnlyMover() {
    hxMover_c* found = nullptr;
    for (SceneObject_c* object : WorldObjects())
      if (auto* mover = dynamic_cast<hxMover_c*>(object)) {
        EXPECT_EQ(found, nullptr) << "one mover";
        found = mover;
      }
    return found;
  }
  // The kind is an event's scope: kScriptEventKind for the general one, or a building's number for
  // events of that building alone.
  static ScriptEvent_s Event(const char* name, uint32_t kind) { return ScriptEventMake(name, kind); }
};

TEST_F(BuildMovers, AMoverTakesItsStatesStandsInTheFirstAndAsksForItsTwin) {
  ObjectIdSetNext(OBJECT_IDS_MOVERS, 7);
  // The build takes the next number, so this building becomes 41, and the 1 after the event name
  // ties the click event to it.
  g_LevelBuild.m_iBuildingNumber = 40;
  // A state is a move, a turn, the time to reach it and its collision switch. The second state
  // lies 3 up and takes 0.5 seconds; build_properties shifts the whole mover by 2 along x.
  Build(std::string(kPlaced) +
        "build_start_mover \"crate.msh\" 1\n"
        "build_mover_event \"gate_click_event_name_longer_than_31\" 1\n"
        "build_mover_addstate 0 0 0 0 0 0 1 1\n"
        "build_mover_addstate 0 3 0 0 0 0 0.5 0\n"
        "build_properties 2 0 0 1 0 0 0\n");
  hxMover_c* mover = OnlyMover();
  ASSERT_NE(mover, nullptr);
  EXPECT_EQ(mover->m_iId, 7);
  EXPECT_EQ(ObjectIdNext(OBJECT_IDS_MOVERS), 8u);
  EXPECT_EQ(ObjectIdFind(OBJECT_IDS_MOVERS, 7), mover);
  EXPECT_EQ(mover->m_bPushesCharacters, 1);
  // Names are cut to 31 characters.
  EXPECT_EQ(std::string(mover->m_szClickEvent.Get()), "gate_click_event_name_longer_th");
  EXPECT_EQ(mover->m_iClickEventScope, 41) << "the building's number";
  ASSERT_EQ(mover->GetStateCount(), 2);
  EXPECT_EQ(mover->m_iCurrentState, 0) << "each added state puts it in state 0";
  EXPECT_EQ(mover->GetState(1)->m_dMoveTime, 0.5);
  EXPECT_EQ(mover->GetState(0)->m_bCollision, 1);
  // The base is the block's world matrix; the transform follows the state.
  EXPECT_NEAR(mover->GetTransform()._41, g_LandBuild.m_Matrix._41 + 2.0f, 1e-3f);
  // Sent() hands over the messages since the last call, so the list read after the move below
  // holds the state change alone.
  const auto sent = Sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].m_iId, NET_MSG_MOVER_CREATE);
  EXPECT_EQ(sent[0].As<NetMsgMoverCreate_t>().m_iMover, 7);

  // A move runs over the target state's time and is reported.
  mover->GoToState(1);
  EXPECT_TRUE(mover->IsMoving());
  mover->Update(0.25);
  // 0.25 of the 0.5 seconds is half the way: 1.5 of 3.
  EXPECT_NEAR(mover->GetTransform()._42, g_LandBuild.m_Matrix._42 + 1.5f, 1e-3f);
  // Adds up to 0.75 seconds, past the end of the move; the mover must stop at the state's place
  // and not run beyond it.
  mover->Update(0.5);
  EXPECT_FALSE(mover->IsMoving());
  EXPECT_EQ(mover->m_iCurrentState, 1);
  EXPECT_NEAR(mover->GetTransform()._42, g_LandBuild.m_Matrix._42 + 3.0f, 1e-3f);
  const auto moved = Sent();
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(moved[0].As<NetMsgMoverState_t>().m_iState, 1);
}

TEST_F(BuildMovers, ANinthStateIsIgnoredAndStaticOnlyAsksForNoTwin) {
  g_LevelBuild.m_bStaticOnly = 1;
  std::string script = std::string(kPlaced) + "build_start_mover \"crate.msh\" 0\n";
  // States 0 to 7 fill the mover. The ninth is dropped with a warning, and the eight before it
  // stay.
  for (int i = 0; i < 9; ++i) script += "build_mover_addstate " + std::to_string(i) + " 0 0 0 0 0 1 0\n";
  Build(script);
  hxMover_c* mover = OnlyMover();
  ASSERT_NE(mover, nullptr);
  EXPECT_EQ(mover->GetStateCount(), kMoverMaxStates);
  ASSERT_FALSE(Warnings().empty());
  EXPECT_EQ(Warnings().back(),
            "Landscape warning: mover in 'hut.bld' holds 8 states, state ignored [build_mover_addstate]");
  // The mover itself is made all the same; only the request to the server is left out.
  EXPECT_TRUE(Sent().empty());
}

TEST_F(BuildMovers, DoorHandlersMoveTheirMoverAndTheEffectDoorActsOnce) {
  // The last number of a handler line picks the scope: 1 gives the handler the building's number
  // as its kind, 0 gives kScriptEventKind. A 1 right after the event name leaves the handler out.
  // Both states take no time, so one Update finishes a move.
  Build(std::string(kPlaced) +
        "build_start_mover \"crate.msh\" 0\n"
        "build_mover_addstate 0 0 0 0 0 0 0 0\n"
        "build_mover_addstate 0 2 0 0 0 0 0 0\n"
        "build_mover_addhandler 1 \"open\" 0 \"EVENT_HANDLER_DOOR\" 1\n"
        "build_mover_addhandler 0 \"shut\" 0 \"EVENT_HANDLER_DOOR_FX\" 0\n"
        "build_mover_addhandler 9 \"far\" 0 \"EVENT_HANDLER_DOOR\" 0\n"
        "build_mover_addhandler 1 \"skipped\" 1 \"EVENT_HANDLER_DOOR\" 0\n"
        "build_mover_addhandler 1 \"fall\" 0 \"EVENT_HANDLER_GRAVITY\" 0\n"
        "build_properties 0 0 0 1 0 0 0\n");
  hxMover_c* mover = OnlyMover();
  ASSERT_NE(mover, nullptr);
  // The skipped one and the gravity one add nothing.
  ASSERT_EQ(Events()->GetCount(), 3);
  auto* door = dynamic_cast<GameEventHandlers::Door_c*>(Events()->GetHandler(0));
  ASSERT_NE(door, nullptr);
  EXPECT_EQ(door->GetKind(), static_cast<uint32_t>(g_LevelBuild.m_iBuildingNumber));
  EXPECT_EQ(door->m_pMover, mover);
  auto* kick = dynamic_cast<GameEventHandlers::DoorWithFX_c*>(Events()->GetHandler(1));
  ASSERT_NE(kick, nullptr);
  EXPECT_EQ(kick->GetKind(), kScriptEventKind);

  const uint32_t building = static_cast<uint32_t>(g_LevelBuild.m_iBuildingNumber);
  EXPECT_TRUE(Events()->Dispatch(Event("open", building), nullptr));
  mover->Update(0.1);
  EXPECT_EQ(mover->m_iCurrentState, 1);
  // The name matches but the kind does not, and both must for a handler to run.
  EXPECT_FALSE(Events()->Dispatch(Event("open", kScriptEventKind), nullptr)) << "another scope";
  // A state outside the eight moves nothing.
  EXPECT_TRUE(Events()->Dispatch(Event("far", kScriptEventKind), nullptr));
  mover->Update(0.1);
  EXPECT_EQ(mover->m_iCurrentState, 1);
  // Run is called directly so that the handler's own result can be read.
  EXPECT_TRUE(kick->Run(Event("shut", kScriptEventKind), nullptr));
  mover->Update(0.1);
  EXPECT_EQ(mover->m_iCurrentState, 0);
  // Puts the mover back in state 1, or a second run of the handler, which goes to state 0, would
  // not show.
  mover->GoToState(1);
  mover->Update(0.1);
  EXPECT_FALSE(kick->Run(Event("shut", kScriptEventKind), nullptr)) << "once only";
  mover->Update(0.1);
  EXPECT_EQ(mover->m_iCurrentState, 1);
}

TEST_F(BuildMovers, APlayAnimationHandlerThatCannotPlayStaysRegistered) {
  auto* mesh = SceneAnimMeshCreate("figure.msh", 0, nullptr);
  ASSERT_NE(mesh, nullptr);
  // No such animation: it stays registered.
  auto* missing = new GameEventHandlers::PlayAnimation_c("wave", kScriptEventKind, mesh, "none.bsa", 0, 5);
  Events()->AddHandler(missing);
  // Run answers false when nothing could be played, and the handler then keeps its place in the
  // list for a later event.
  EXPECT_FALSE(missing->Run(Event("wave", kScriptEventKind), nullptr));
  Events()->Dispatch(Event("wave", kScriptEventKind), nullptr);
  EXPECT_EQ(Events()->GetCount(), 1);
  // One without a mesh cannot play either.
  auto* meshless =
      new GameEventHandlers::PlayAnimation_c("wave", kScriptEventKind, nullptr, "none.bsa", 0, 5);
  Events()->AddHandler(meshless);
  EXPECT_FALSE(meshless->Run(Event("wave", kScriptEventKind), nullptr));
  // The handlers go first, while the mesh they point at still exists; the test then gives up its
  // own reference.
  Events()->Clear();
  mesh->Release();
}

TEST_F(BuildMovers, APlayAnimationHandlerPlaysOnceAndLeavesItsManagerWhileTheManagerDelivers) {
  // The animation is written to a file and registered because the handler is given a name, not
  // data; the copy in memory is no longer needed after the write.
  RawAnimationData_c* wave = AnimationFilesMakeRaw(AnimationFilesFigureWalk(40), nullptr);
  const std::string path = m_sMedia + "/wave.bsa";
  ASSERT_TRUE(AnimationFilesWrite(path, kRawAnimationVersion, wave));
  wave->Release();
  ASSERT_TRUE(FileRegister(path.c_str()));
  auto* mesh = SceneAnimMeshCreate("figure.msh", 0, nullptr);
  ASSERT_NE(mesh, nullptr);
  // Two handlers of the event round the one that plays: the walk goes on past the deleted one.
  Events()->AddHandler(new GameEventHandlers::Door_c("wave", kScriptEventKind, nullptr, 0));
  Events()->AddHandler(
      new GameEventHandlers::PlayAnimation_c("wave", kScriptEventKind, mesh, "wave.bsa", 2, 9));
  Events()->AddHandler(new GameEventHandlers::Door_c("wave", kScriptEventKind, nullptr, 0));
  EXPECT_TRUE(Events()->Dispatch(Event("wave", kScriptEventKind), nullptr));
  ASSERT_NE(mesh->GetAnimation(), nullptr) << "it played";
  // Three handlers went in and the player took itself out. Deleting it during the walk would leave
  // the manager stepping through freed memory, so it goes afterwards.
  EXPECT_EQ(Events()->GetCount(), 2) << "and left once the walk ended";
  // A second event finds it gone: the animation stays the one it set.
  Animation_c* played = mesh->GetAnimation();
  Events()->Dispatch(Event("wave", kScriptEventKind), nullptr);
  EXPECT_EQ(mesh->GetAnimation(), played);
  Events()->Clear();
  mesh->Release();
}

TEST_F(BuildMovers, ALeverAsksForItsTwinWithItsEventAndAnEndWithoutItsLeverOnlyCloses) {
  ObjectIdSetNext(OBJECT_IDS_LEVERS, 3);
  WriteMesh("crate.hxs", test::Box());
  g_LevelBuild.m_iBuildingNumber = 8;
  // The second block names a mesh that does not exist, so no lever is open when its event and end
  // commands run; they must neither touch the first lever nor send anything.
  Build(std::string(kPlaced) +
        "build_start_lever \"crate.msh\"\nbuild_lever_event \"house_door_open_and_a_longer_name\" 1\n"
        "build_end_lever\n"
        "build_start_lever \"missing.msh\"\nbuild_lever_event \"house_door_shut\" 0\nbuild_end_lever\n");
  EXPECT_EQ(g_LandBuild.m_pObject, nullptr);
  auto* made = static_cast<hxLever_c*>(ObjectIdFind(OBJECT_IDS_LEVERS, 3));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->m_iId, 3);
  EXPECT_EQ(ObjectIdNext(OBJECT_IDS_LEVERS), 4u) << "the lever that was not made takes no id";
  const auto sent = Sent();
  ASSERT_EQ(sent.size(), 1u);
  const auto& lever = sent[0].As<NetMsgLeverCreate_t>();
  EXPECT_EQ(sent[0].m_iId, NET_MSG_LEVER_CREATE);
  EXPECT_EQ(lever.m_iLever, 3);
  // The first 31 characters of the event's name, as with the movers.
  EXPECT_STREQ(lever.m_Event.m_szName, "house_door_open_and_a_longer_na");
  // The building's number, 8 + 1, because the event line ends in 1.
  EXPECT_EQ(lever.m_Event.m_iArgument, 9);
  EXPECT_LT(lever.m_afBoxMin[0], lever.m_afBoxMax[0]);
}

TEST_F(BuildMovers, AContainerTakesItsTimesAndEffectsAndAsksForItsTwinWithItsListAndEvent) {
  new SceneObjectClass_Mesh_c("hx_container", 23, &g_SceneObjectClasses);
  WriteMesh("chest.hxs", test::Box());
  WriteMesh("chest_crack.hxa", test::Box());
  ObjectIdSetNext(OBJECT_IDS_CONTAINERS, 5);
  // The three numbers are the animation's frames per second, the time the container stays and the
  // time it fades. The second block's mesh does not exist; the third gives neither effect nor
  // event, which shows whether anything carries over from the first.
  Build(std::string(kPlaced) +
        "build_start_container \"meshes/chest.msh\" 12 7.5 2\nbuild_container_effect \"sparks\"\n"
        "build_container_particle_delay 0.4\nbuild_container_effect_lifetime \"\" 0 0\n"
        "build_container_event \"Chest_Broken\"\nbuild_properties 2 0 0 1 0 0 0\n"
        "build_end_container \"gold potion\"\n"
        "build_start_container \"missing\" 30 10 5\nbuild_container_event \"nothing\"\n"
        "build_end_container \"gold\"\n"
        "build_start_container \"chest\" 30 10 5\nbuild_end_container \"\"\n");
  EXPECT_EQ(g_LandBuild.m_pObject, nullptr);
  auto* chest = static_cast<hxContainer_c*>(ObjectIdFind(OBJECT_IDS_CONTAINERS, 5));
  ASSERT_NE(chest, nullptr);
  EXPECT_EQ(chest->m_iId, 5);
  EXPECT_EQ(chest->m_fAnimFps, 12.0f);
  EXPECT_EQ(chest->m_dStayTime, 7.5);
  EXPECT_EQ(chest->m_dFadeTime, 2.0);
  // The script's number is read as a float and widened: 0.4 has no exact binary form, so a
  // comparison with the double 0.4 would fail.
  EXPECT_EQ(chest->m_dEffectDelay, 0.4f);
  EXPECT_STREQ(chest->m_EffectName.Get(), "sparks");
  EXPECT_TRUE(chest->m_bLifetimeEffect);
  // Folder and extension are taken off, so "meshes/chest.msh" and the plain "chest" of the third
  // block name the same mesh.
  EXPECT_STREQ(chest->GetName(), "chest");
  EXPECT_NE(ObjectIdFind(OBJECT_IDS_CONTAINERS, 6), nullptr) << "the missing mesh took no id";
  // Ids 5 and 6 went to the first and third block, so the failed one leaves no gap in the numbers.
  EXPECT_EQ(ObjectIdNext(OBJECT_IDS_CONTAINERS), 7u);
  const auto sent = Sent();
  ASSERT_EQ(sent.size(), 2u);
  const auto& first = sent[0].As<NetMsgContainerCreate_t>();
  EXPECT_EQ(sent[0].m_iId, NET_MSG_CONTAINER_CREATE);
  EXPECT_EQ(first.m_iContainer, 5);
  // The message's m_szName carries the list given to build_end_container, and m_szContents the
  // event's name.
  EXPECT_STREQ(first.m_szName, "gold potion");
  EXPECT_STREQ(first.m_szContents, "Chest_Broken");
  EXPECT_NEAR(first.m_afBoxMin[0], chest->GetBox().min.x, 1e-4f);
  EXPECT_NEAR(first.m_afBoxMax[1], chest->GetBox().max.y, 1e-4f);
  const auto& second = sent[1].As<NetMsgContainerCreate_t>();
  EXPECT_EQ(second.m_iContainer, 6);
  EXPECT_STREQ(second.m_szContents, "") << "each block starts without an event";
}

TEST_F(BuildMovers, HandlerNamesAreComparedWhole) {
  // One name is the beginning of another here, so comparing beginnings would take the effect door
  // for the plain one.
  EXPECT_EQ(StringToHandler("EVENT_HANDLER_DOOR"), BUILD_HANDLER_DOOR);
  EXPECT_EQ(StringToHandler("EVENT_HANDLER_GRAVITY"), BUILD_HANDLER_GRAVITY);
  EXPECT_EQ(StringToHandler("EVENT_HANDLER_DOOR_FX"), BUILD_HANDLER_DOOR_FX);
  // An unknown name ends the program. EXPECT_DEATH runs the call in a child process and matches
  // its error output, so the other tests go on.
  EXPECT_DEATH(StringToHandler("EVENT_HANDLER_DOO"),
               "StringToHandler : Invalid handler name : EVENT_HANDLER_DOO");
}

// The handlers through the event manager's stored list: written with the mover bound as an object
// outside the file, read back through the class factories.
TEST_F(BuildMovers, HandlersComeBackFromTheirRecordsAndOneWhoseObjectIsOfAnotherClassIsDropped) {
  auto* mover = new hxMover_c(nullptr);
  auto* other = new SceneStaticMesh_c(nullptr, nullptr);
  EventManager_c saved;
  auto* door = new GameEventHandlers::DoorWithFX_c("kick", 12, mover, 3);
  // Set by hand so that the value read back cannot be the one a new handler starts with.
  door->m_bDone = 1;
  saved.AddHandler(door);
  saved.AddHandler(new GameEventHandlers::Door_c("open", kScriptEventKind, mover, 1));
  saved.AddHandler(new GameEventHandlers::PlayAnimation_c("wave", 4, nullptr, "wave.bsa", 2, 9));
  saved.AddHandler(new GameEventHandlers::GravityHandler_c("drop", 5, nullptr));
  std::vector<uint8_t> bytes;
  {
    BytesStream_c stream(&bytes, false);
    // The table numbers the objects a stream refers to. Clearing it and then registering the mover
    // first, when writing and when reading, gives the mover the same number both times.
    SerializerTableClear();
    SerializerTransferRegistered(stream, mover);
    saved.Transfer(stream, nullptr);
  }
  {
    BytesStream_c stream(&bytes, true);
    SerializerTableClear();
    SerializerTransferRegistered(stream, mover);
    EventManager_c loaded;
    loaded.Transfer(stream, nullptr);
    EXPECT_FALSE(stream.HasError());
    ASSERT_EQ(loaded.GetCount(), 4);
    auto* kick = dynamic_cast<GameEventHandlers::DoorWithFX_c*>(loaded.GetHandler(0));
    ASSERT_NE(kick, nullptr);
    EXPECT_STREQ(kick->GetName(), "kick");
    EXPECT_EQ(kick->GetKind(), 12u);
    // The same mover and not a copy: the record holds only a reference, which the table resolves.
    EXPECT_EQ(kick->m_pMover, mover);
    EXPECT_EQ(kick->m_iState, 3);
    EXPECT_EQ(kick->m_bDone, 1);
    auto* play = dynamic_cast<GameEventHandlers::PlayAnimation_c*>(loaded.GetHandler(2));
    ASSERT_NE(play, nullptr);
    EXPECT_STREQ(play->m_szAnimation.Get(), "wave.bsa");
    EXPECT_EQ(play->m_iFirst, 2);
    EXPECT_EQ(play->m_iLast, 9);
    // A handler without an object is stored and comes back too.
    auto* drop = dynamic_cast<GameEventHandlers::GravityHandler_c*>(loaded.GetHandler(3));
    ASSERT_NE(drop, nullptr);
    EXPECT_STREQ(drop->GetName(), "drop");
    EXPECT_EQ(drop->GetKind(), 5u);
  }
  {
    // The stream binds another class where the mover was: the door is not kept half read.
    BytesStream_c stream(&bytes, true);
    SerializerTableClear();
    // The mover's number now leads to a static mesh, so the first record's reference has the wrong
    // class.
    SerializerTransferRegistered(stream, other);
    EventManager_c loaded;
    loaded.Transfer(stream, nullptr);
    EXPECT_TRUE(stream.HasError());
    // The later records without a mover are not kept either: reading ends at the first error.
    EXPECT_EQ(loaded.GetCount(), 0);
  }
  // The table still points at objects released below, so it is emptied first; the saved handlers
  // go before the mover they refer to.
  SerializerTableClear();
  saved.Clear();
  other->Release();
  mover->Release();
}
}  // namespace
