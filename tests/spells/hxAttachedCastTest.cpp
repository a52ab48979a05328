// hxAttachedCastTest.cpp -- the client's attached effects on their characters: ids from the
// table's counter, stuns and knock-downs that block once and lift with the last, holds that never
// lower the counters below 0, one release for an action and a later destroy, transformations,
// strait-jackets, movers and tossers, and the messages that drive them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CurrentWorld.h"
#include "core/File.h"
#include "core/FileSystem.h"
#include "core/Serialize.h"
#include "core/Serializer.h"
#include "net/GameNetSpellMessages.h"
#include "net/ModuleGameNet.h"
#include "net/NetLog.h"
#include "net/handlers/ClientMessageHandlers.h"
#include "spells/hxAttachedCast.h"
#include "spells/hxCast.h"
#include "spells/hxSpell.h"
#include "tests/TestSupport.h"
#include "tests/net/handlers/ClientDispatchSupport.h"
#include "tests/spells/ClientCastObjectsSupport.h"

namespace {
// The origin with w = 1, for calls to PerformAction where the tests check the character and not
// the point.
const D3DXVECTOR4 kNoPoint(0.0f, 0.0f, 0.0f, 1.0f);

// Shared ground for the effect tests: one walker, a way to put effects into the world, and
// snapshots of the walker's blocks.
class hxAttachedCastTest : public test::ClientCastObjectsTest {
 protected:
  // The base is set up first, before the walker is made. Its id 5 is the one the message tests
  // below send as the character.
  void SetUp() override {
    ClientCastObjectsTest::SetUp();
    m_pWalker = Walker(5);
  }
  // Made, then handed to the world, which holds it.
  template <typename T>
  T* Added(T* effect) {
    // From here the world holds the effect, so tests end it with WorldDeleteObject. Release is for
    // effects that were never added.
    WorldAddObject(effect);
    EXPECT_TRUE(InWorld(effect));
    return effect;
  }
  // A copy of the walker's block state at one moment, so that the counters, the held animation and
  // the no-move flag are checked together.
  struct Blocks_t {
    int32_t counters[NPC_BLOCKS];
    uint32_t tag;
    uint8_t noMove;
  };
  // Lists four counters by hand. If NPC_BLOCKS grew, the new ones would be 0 in the copy whatever
  // the walker holds, and this list would have to grow too.
  Blocks_t BlocksOf(NPC_Walker_c* c) const {
    return {{c->m_aBlockCounters[0], c->m_aBlockCounters[1], c->m_aBlockCounters[2], c->m_aBlockCounters[3]},
            c->m_iHeldAnimTag,
            c->m_bNoMove};
  }
  // Expects the same value in every counter, which fits when stuns alone act on the walker. Tests
  // that mix effects compare single counters instead.
  static void ExpectBlocks(const Blocks_t& b, int32_t each, uint32_t tag, uint8_t noMove) {
    for (int32_t counter : b.counters) EXPECT_EQ(counter, each);
    EXPECT_EQ(b.tag, tag);
    EXPECT_EQ(b.noMove, noMove);
  }

  NPC_Walker_c* m_pWalker = nullptr;
};

// The counter is set to 40, so the two effects must get 40 and 41 in the order they are made. The
// stun must also lift its blocks when it is deleted.
TEST_F(hxAttachedCastTest, EffectsTakeTheTablesNextIdsAndLeaveTheTableWhenTheyGo) {
  ObjectIdSetNext(OBJECT_IDS_ATTACHED_CASTS, 40);  // as the map's seeds set it
  auto* first = Added(new hxAttachedCast_c);
  auto* second = Added(new hxAC_Stun_c(nullptr, m_pWalker));
  EXPECT_EQ(first->m_iNetworkId, 40);
  EXPECT_EQ(second->m_iNetworkId, 41);
  EXPECT_EQ(ObjectIdFind(OBJECT_IDS_ATTACHED_CASTS, 40), first);
  // The cast makes this a comparison of base pointers, since a derived object's address need not
  // equal that of its base.
  EXPECT_EQ(ObjectIdFind(OBJECT_IDS_ATTACHED_CASTS, 41), static_cast<hxAttachedCast_c*>(second));
  WorldDeleteObject(first);
  WorldDeleteObject(second);
  EXPECT_EQ(ObjectIdCount(OBJECT_IDS_ATTACHED_CASTS), 0);
  ExpectBlocks(BlocksOf(m_pWalker), 0, 0, 0);
}

// The stun count and the block counters move differently. The count goes 0, 1, 2, 1, 0, while each
// block counter goes 0, 1, 1, 1, 0: just the first stun raises it and just the last one lowers it.
TEST_F(hxAttachedCastTest, TwoStunsBlockOnceAndLiftWithTheLastAnAbsentSecondActionChangesNothing) {
  auto* a = Added(new hxAC_Stun_c(nullptr, m_pWalker));
  ExpectBlocks(BlocksOf(m_pWalker), 1, AnimCode("stun"), 1);
  auto* b = Added(new hxAC_Stun_c(nullptr, m_pWalker));
  ExpectBlocks(BlocksOf(m_pWalker), 1, AnimCode("stun"), 1);
  EXPECT_EQ(m_pWalker->m_iStunCount, 2);
  // The first ends by its action, then leaves its world: it is released once, so the second's
  // block stands.
  a->PerformAction(m_pWalker, kNoPoint);
  WorldDeleteObject(a);
  ExpectBlocks(BlocksOf(m_pWalker), 1, AnimCode("stun"), 1);
  EXPECT_EQ(m_pWalker->m_iStunCount, 1);
  WorldDeleteObject(b);
  ExpectBlocks(BlocksOf(m_pWalker), 0, 0, 0);
  EXPECT_EQ(m_pWalker->m_iStunCount, 0);
  EXPECT_TRUE(m_pWalker->CanMove(false));
}

// Stuns and knock-downs each add their own 1 to the cast counter, so together they make 2, unlike
// two stuns, which make 1. The knock-down came last, so its animation is the held one.
TEST_F(hxAttachedCastTest, KnockDownsCountApartFromStunsAndKeepOtherMovementBlocks) {
  m_pWalker->m_aBlockCounters[NPC_BLOCK_MOVE] = 1;  // another hold's
  auto* stun = Added(new hxAC_Stun_c(nullptr, m_pWalker));
  auto* knock = Added(new hxAC_Knockdown_c(nullptr, m_pWalker));
  EXPECT_EQ(m_pWalker->m_iHeldAnimTag, AnimCode("knck"));
  EXPECT_EQ(m_pWalker->m_aBlockCounters[NPC_BLOCK_CAST], 2);
  // The knock-down goes first while the stun still stands, so the cast counter must fall from 2 to
  // 1 and not straight to 0.
  WorldDeleteObject(knock);
  EXPECT_EQ(m_pWalker->m_aBlockCounters[NPC_BLOCK_CAST], 1);
  WorldDeleteObject(stun);
  EXPECT_EQ(m_pWalker->m_aBlockCounters[NPC_BLOCK_CAST], 0);
  // The movement block of the other hold stays, and with it the no-move flag.
  EXPECT_EQ(m_pWalker->m_aBlockCounters[NPC_BLOCK_MOVE], 1);
  EXPECT_EQ(m_pWalker->m_bNoMove, 1);
}

// A hold acts in three places at once: the cast block in the character's rpg information, the
// movement counter and the stops. Each is checked on the way up and on the way down.
TEST_F(hxAttachedCastTest, HoldsStopsDontMoveAndCastBlocksEndOnceAndNeverBelowZero) {
  rpgCharacterInfo_c* rpg = Rpg(m_pWalker);
  auto* hold = Added(new hxAC_Hold_c(nullptr, m_pWalker));
  EXPECT_EQ(rpg->m_iCastBlock, 1);
  EXPECT_EQ(m_pWalker->m_aBlockCounters[NPC_BLOCK_MOVE], 1);
  EXPECT_EQ(m_pWalker->m_iStops, 1);
  // Something else already lowered both counters to 0: the hold's end leaves them at 0.
  rpg->m_iCastBlock = 0;
  // Lowered by hand behind the hold's back. An end that subtracted without looking would leave -1
  // here.
  m_pWalker->m_aBlockCounters[NPC_BLOCK_MOVE] = 0;
  // The action names no character, so the hold has to release the one it was made on. The delete
  // that follows must not release it again.
  hold->PerformAction(nullptr, kNoPoint);
  WorldDeleteObject(hold);
  EXPECT_EQ(rpg->m_iCastBlock, 0);
  EXPECT_EQ(m_pWalker->m_aBlockCounters[NPC_BLOCK_MOVE], 0);
  EXPECT_EQ(m_pWalker->m_iStops, 0);

  // These three each take one part of what a hold does: the movement flag, the cast block and the
  // stops.
  auto* dontMove = Added(new hxAC_DontMove_c(nullptr, m_pWalker));
  auto* block = Added(new hxAC_CastsBlock_c(nullptr, m_pWalker));
  auto* stop = Added(new hxAC_Stop_c(nullptr, m_pWalker));
  EXPECT_EQ(m_pWalker->m_bNoMove, 1);
  EXPECT_EQ(rpg->m_iCastBlock, 1);
  EXPECT_FALSE(m_pWalker->CanMove(false));
  // The list needs one common type, hence the casts to the base.
  for (hxAttachedCast_c* effect :
       {static_cast<hxAttachedCast_c*>(dontMove), static_cast<hxAttachedCast_c*>(block),
        static_cast<hxAttachedCast_c*>(stop)})
    WorldDeleteObject(effect);
  EXPECT_EQ(m_pWalker->m_bNoMove, 0);
  EXPECT_EQ(rpg->m_iCastBlock, 0);
  EXPECT_EQ(m_pWalker->m_iStops, 0);
  EXPECT_TRUE(m_pWalker->CanMove(false));
}

// The stun blocks its walker as soon as it is made, before any world has it. Release is thus the
// one thing that ends it here, and it must lift the blocks and free the id just as a delete from
// the world does.
TEST_F(hxAttachedCastTest, AnEffectThatNoWorldTookEndsWhenItGoes) {
  auto* stun = new hxAC_Stun_c(nullptr, m_pWalker);
  ExpectBlocks(BlocksOf(m_pWalker), 1, AnimCode("stun"), 1);
  stun->Release();
  ExpectBlocks(BlocksOf(m_pWalker), 0, 0, 0);
  EXPECT_EQ(ObjectIdCount(OBJECT_IDS_ATTACHED_CASTS), 0);
}

// The pers name can't be found, so the change never happens. Detaching must then not try to change
// the character back, and must also bear a null character.
TEST_F(hxAttachedCastTest, TransformationsChangeOnlyTransformedCharactersBack) {
  auto* effect = Added(new hxAC_Transmutate_c(nullptr, "no_such_pers"));
  // Copied into a string, so the comparison still has the old name if the character's own were
  // replaced.
  const std::string before = m_pWalker->m_szPersName.Get();
  // Never transformed (the pers cannot be had): detaching leaves the character as it is.
  effect->OnAttached(m_pWalker);
  effect->OnDetached(m_pWalker);
  effect->OnDetached(nullptr);
  EXPECT_EQ(m_pWalker->m_szPersName.Get(), before);
  EXPECT_EQ(m_pWalker->m_iTransforms, 0);
  WorldDeleteObject(effect);
}

// Three parts: a strait-jacket that ends by time, a tosser that ends because another mover takes
// over, and a jacket that refuses a character which can't walk. State 1 means holding, 0 means
// free.
TEST_F(hxAttachedCastTest, StraitJacketsMoversAndTossersHoldAWalkerUntilTheirTimeOrAnotherMover) {
  auto* jacket = Added(new hxAC_StraitJacket_c);
  jacket->m_dDuration = 1.0;
  jacket->PerformAction(m_pWalker, kNoPoint);
  EXPECT_EQ(jacket->m_iState, 1);
  EXPECT_EQ(m_pWalker->m_iStops, 1);
  jacket->PerformAction(m_pWalker, kNoPoint);  // held already: one stop
  EXPECT_EQ(m_pWalker->m_iStops, 1);
  jacket->UpdateInList(0.5);
  EXPECT_EQ(jacket->m_iState, 1);
  // The two updates add up to 1.1, past the duration of 1.0; after the first, at 0.5, the jacket
  // still held.
  jacket->UpdateInList(0.6);
  EXPECT_EQ(jacket->m_iState, 0);
  EXPECT_EQ(m_pWalker->m_iStops, 0);
  WorldDeleteObject(jacket);

  auto* tosser = Added(new hxAC_Tosser_c);
  tosser->m_vToss = D3DXVECTOR4(0.0f, 3.0f, 1.0f, 0.0f);
  EXPECT_FLOAT_EQ(tosser->m_fGravity, 9.8f);
  tosser->PerformAction(m_pWalker, kNoPoint);
  EXPECT_EQ(m_pWalker->m_pCurrentMover, tosser);
  // No update has run yet, so the upward 3.0 is still the value given in m_vToss.
  EXPECT_FLOAT_EQ(m_pWalker->m_vTossVelocity.y, 3.0f);
  // Another mover takes the character: the tosser lets go.
  auto* other = Added(new hxAC_Tosser_c);
  m_pWalker->m_bImmovable = 1;  // no toss for the second one
  other->PerformAction(m_pWalker, kNoPoint);
  EXPECT_EQ(m_pWalker->m_pCurrentMover, other);
  // In this update the tosser finds that it is no longer the character's mover and gives up its
  // own stop. The one stop left belongs to the other tosser.
  tosser->UpdateInList(0.1);
  EXPECT_EQ(tosser->m_iState, 0);
  EXPECT_EQ(m_pWalker->m_iStops, 1);
  // The deleted effect was the current mover, so the character's pointer has to be cleared with it
  // or it would be left dangling.
  WorldDeleteObject(other);
  EXPECT_EQ(m_pWalker->m_pCurrentMover, nullptr);
  EXPECT_EQ(m_pWalker->m_iStops, 0);
  WorldDeleteObject(tosser);
  // A strait-jacket takes only walking characters.
  NPC_c plain(9, "plain");
  // The character is a plain NPC_c on the stack, so the effect is deleted before the test returns
  // and the character goes.
  auto* onPlain = Added(new hxAC_StraitJacket_c);
  onPlain->PerformAction(&plain, kNoPoint);
  EXPECT_EQ(onPlain->m_iState, 0);
  WorldDeleteObject(onPlain);
}

// The server's messages through the client's dispatcher.
class AttachedCastMessagesTest : public hxAttachedCastTest {
 protected:
  // The log sink, level and channel come first, then the network module and the message handlers,
  // since the dispatched messages need them. Lines caught during this start-up are cleared, so
  // that tests search just their own.
  void SetUp() override {
    hxAttachedCastTest::SetUp();
    // The sink captures nothing, which is why the lines are kept in a static vector. Each is built
    // from its pointer and length, so it need not end in a null.
    NetLogSetSink([](int32_t, const char* line, int32_t length) { s_Lines.emplace_back(line, length); });
    NetLogSetLevel(3);
    NetLogOpenChannel(NET_LOG_CLIENT, true);
    ASSERT_TRUE(GetModuleGameNet()->Init());
    ClientRegisterMessageHandlers();
    s_Lines.clear();
    m_Spell.m_pInfo->m_iPage = 2, m_Spell.m_pInfo->m_iIndex = 3;
    // The cast points at the fixture's own spell, so it must be released before the fixture is
    // destroyed; TearDown does that first.
    m_pCast = new hxCast_c;
    m_pCast->m_pSpell = &m_Spell;
  }
  // Log settings outlive a single test, so the channel, sink and level are put back here. The base
  // is torn down last.
  void TearDown() override {
    m_pCast->Release();
    GetModuleGameNet()->Shutdown();
    NetLogOpenChannel(NET_LOG_CLIENT, false);
    NetLogSetSink(nullptr);
    NetLogSetLevel(0);
    hxAttachedCastTest::TearDown();
  }
  // Waiting lines are drained to the sink before the search. The match is on the whole line, so
  // the leading tab in the expected texts counts.
  static bool Logged(const std::string& line) {
    NetLogDrainAll();
    for (const std::string& each : s_Lines)
      if (each == line) return true;
    return false;
  }
  // A failed dispatch ends this helper but not the test that called it, which goes on to its next
  // check.
  template <typename R>
  static void Dispatch(const R& record) {
    ASSERT_TRUE(test::DispatchToClient(&record));
  }

  static std::vector<std::string> s_Lines;
  hxSpell_c m_Spell;
  hxCast_c* m_pCast = nullptr;
};
std::vector<std::string> AttachedCastMessagesTest::s_Lines;

TEST_F(AttachedCastMessagesTest, ActionsAttachmentsAndDestroyReachKnownEffectsWithKnownCharacters) {
  auto* stun = Added(new hxAC_Stun_c(m_pCast, m_pWalker));
  // Kept apart because the effect is gone after the destroy message, while its id is still sent
  // twice more.
  const int32_t id = stun->m_iNetworkId;
  // The character records the effect's spell by its key.
  Dispatch(NetMsgAttachedCastCharacter_t{NET_MSG_ATTACHEDCAST_ATTACHED, id, 5});
  // The key holds the page in the high 16 bits and the index in the low ones: page 2 and index 3
  // give 131072 + 3 = 131075.
  EXPECT_TRUE(m_pWalker->CarriesCast((2 << 16) | 3));
  Dispatch(NetMsgAttachedCastCharacter_t{NET_MSG_ATTACHEDCAST_DETTACHED, id, 77});  // unknown: nothing
  EXPECT_TRUE(m_pWalker->CarriesCast((2 << 16) | 3));
  Dispatch(NetMsgAttachedCastCharacter_t{NET_MSG_ATTACHEDCAST_DETTACHED, id, 5});
  EXPECT_FALSE(m_pWalker->CarriesCast((2 << 16) | 3));
  // The action ends the stun; the destroy that follows releases nothing more.
  Dispatch(NetMsgAttachedCastAction_t{NET_MSG_ATTACHED_CAST_PERFORM_ACTION, id, {0, 0, 0}, 5});
  ExpectBlocks(BlocksOf(m_pWalker), 0, 0, 0);
  Dispatch(NetMsgAttachedCastId_t{NET_MSG_ATTACHED_CAST_DESTROY, id});
  EXPECT_FALSE(InWorld(stun));
  EXPECT_EQ(ObjectIdCount(OBJECT_IDS_ATTACHED_CASTS), 0);
  ExpectBlocks(BlocksOf(m_pWalker), 0, 0, 0);
  // The id names nothing now.
  Dispatch(NetMsgAttachedCastAction_t{NET_MSG_ATTACHED_CAST_PERFORM_ACTION, id, {0, 0, 0}, 5});
  Dispatch(NetMsgAttachedCastId_t{NET_MSG_ATTACHED_CAST_DESTROY, id});
  // Messages for an id that is gone are logged and otherwise ignored. The two texts differ: one
  // names the id, the other does not.
  EXPECT_TRUE(Logged("\tattached cast with id=" + std::to_string(id) + " not found"));
  EXPECT_TRUE(Logged("\tattached cast not found"));
}
}  // namespace

namespace {
// A stored stun read back is made with its character, which it blocks again.
TEST_F(hxAttachedCastTest, AStoredStunComesBackOnItsCharacterAndBlocksItAgain) {
  NPC_c* character = m_pWalker;
  auto* stun = new hxAC_Stun_c(nullptr, character);
  const int32_t id = stun->m_iNetworkId;
  const std::string path = test::ScratchDir() + "/stun.bin";
  {
    // The inner scope ends the writer before the same file is opened for reading.
    Writeable_c out(path.c_str(), 0x10000);
    ASSERT_TRUE(out.Open());
    // The stream has no lookup by name here, so order matters: registry, character, then stun. The
    // reader below goes through the same order, and the character must be known before the stun
    // that refers to it.
    SerializerTransferRegistry(out, false);
    SerializerTransferRegistered(out, character);
    void* object = stun;
    stun->GetSerializer()->WriteObject(out, object);
    EXPECT_FALSE(out.HasError());
    EXPECT_TRUE(out.Close());
  }
  // Ending the first stun brings the blocks back to 0 and frees its id. The blocks and the table
  // entry found later can then come just from the one read back.
  stun->Release();
  ExpectBlocks(BlocksOf(m_pWalker), 0, 0, 0);
  Readable_c in(FileOpenPath(path.c_str()), 0x10000);
  ASSERT_TRUE(in.Open());
  in.SetRefusesDamage();
  SerializerTransferRegistry(in, false);
  SerializerTransferRegistered(in, character);
  hxAC_Stun_c* read = nullptr;
  SerializerReadObject(in, read);
  EXPECT_FALSE(in.HasError());
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetCharacter(), character);
  // The id comes from the file and is not the next one from the counter, and the table must answer
  // to it again.
  EXPECT_EQ(read->m_iNetworkId, id);
  EXPECT_EQ(ObjectIdFind(OBJECT_IDS_ATTACHED_CASTS, static_cast<uint32_t>(id)),
            static_cast<hxAttachedCast_c*>(read));
  ExpectBlocks(BlocksOf(m_pWalker), 1, AnimCode("stun"), 1);
  read->Release();
  ExpectBlocks(BlocksOf(m_pWalker), 0, 0, 0);
  EXPECT_EQ(ObjectIdCount(OBJECT_IDS_ATTACHED_CASTS), 0);
  // Leaves no registered character behind in the serializer's table for the next test.
  SerializerTableClear();
}
}  // namespace
