// ReplicateSeeds.cpp -- the replication fuzz targets' record and world, and their seeds.
#include "tools/ReplicateSeeds.h"

#include <algorithm>
#include <cfloat>
#include <climits>

#include "ai/Behavior.h"
#include "ai/BehaviorAttackBySpell.h"
#include "ai/BehaviorCombat.h"
#include "ai/BehaviorDirectedCasts.h"
#include "ai/BehaviorFollowing.h"
#include "ai/BehaviorHomepoint.h"
#include "ai/BehaviorMovingAttacks.h"
#include "ai/BehaviorPentagrams.h"
#include "ai/BehaviorSpellKinds.h"
#include "ai/BehaviorSummoning.h"
#include "ai/BehaviorTalk.h"
#include "ai/BehaviorWalking.h"
#include "ai/BrainFuzzy.h"
#include "ai/BrainOneByOne.h"
#include "ai/BrainScripted.h"
#include "ai/Perception.h"
#include "ai/PerceptionDistance.h"
#include "ai/PerceptionFilter.h"
#include "ai/PerceptionState.h"
#include "characters/NPC.h"
#include "core/Serialize.h"
#include "net/ClientReplicate.h"
#include "net/ServerReplicate.h"
#include "objects/ServerWorld.h"
#include "rpg/rpgCharacter.h"
#include "rpg/rpgCharacterInfo.h"
#include "rpg/rpgItemInfo.h"
#include "tools/ServerKeys.h"

namespace {
using Bytes = std::vector<uint8_t>;

class FuzzClientObjects_c : public ReplicateClientObjects_i {
 public:
  ReplicateCharacter_i* FindCharacter(uint32_t id) override {
    ReplicateFuzzWorld_t& world = ReplicateFuzzWorld();
    return id >= 1 && id <= kReplicateFuzzCharacters ? world.m_apNpcs[id - 1] : nullptr;
  }
  ReplicateItem_i* FindItem(uint32_t id) override {
    ReplicateFuzzWorld_t& world = ReplicateFuzzWorld();
    const uint32_t index = id - kReplicateFuzzFirstItem;
    return index < kReplicateFuzzCharacters ? world.m_apClientItems[index] : nullptr;
  }
};

Bytes BodyOf(GameReplicate_c& replicate) {
  return Bytes(replicate.GetData(), replicate.GetData() + replicate.GetSize());
}

Bytes WithPrefix(uint8_t prefix, const Bytes& bytes) {
  Bytes all(1 + bytes.size(), prefix);
  std::copy(bytes.begin(), bytes.end(), all.begin() + 1);
  return all;
}

// The record's delta after the changes, as the send cycle writes it on the channel.
Bytes RecordDelta(ReplicateFuzzRecord_t& record, int32_t channel, bool full) {
  GameNetDataStateObject_c& scratch = GameNetDataScratchOf<ReplicateFuzzRecord_t>();
  uint8_t buffer[kReplicateWindowSize];
  GameNetBuffer_t out = GameNetWriteBuffer(channel, buffer, sizeof(buffer));
  scratch.CopyFrom(&record.m_Copy);
  scratch.CollectChanges(&record, full);
  record.m_Copy.Commit(&record, full);
  if (!scratch.WriteDelta(&out)) return {};
  return Bytes(buffer, buffer + out.m_iPosition);
}
}  // namespace

ReplicateFuzzRecord_t::ReplicateFuzzRecord_t() {
  GameNetDataTracker_T<ReplicateFuzzRecord_t>& table = GameNetDataTrackerOf<ReplicateFuzzRecord_t>();
  if (!table.IsEmpty()) return;
  table.PushMember(GameNetDataClassBoolean_c::GetShared(), this, &m_bFlag);
  table.PushMember(new GameNetDataClassInt_c(1, INT_MIN, INT_MAX), this, &m_iWhole);
  table.m_uCurrentFlags = GAMENET_DATA_SERVER_WRITES | GAMENET_DATA_CLIENT_ACCEPTS | GAMENET_DATA_VOLATILE;
  table.PushMember(new GameNetDataClassInt_c(1, -3, 3), this, &m_iSmall);
  table.PushMember(new GameNetDataClassInt_c(5, -50, 50), this, m_aiFive);
  table.m_uCurrentFlags = GAMENET_DATA_DEFAULT_FLAGS;
  table.PushMember(new GameNetDataClassInt_c(130, 0, 1), this, m_aiWide);
  table.PushMember(new GameNetDataClassFloat_c(1, -1.0e6f, 1.0e6f, 0.5f), this, &m_fScalar);
  table.PushMember(new GameNetDataClassFloat_c(4, 0.0f, 100.0f, 0.25f), this, m_afQuantised);
  table.PushMember(new GameNetDataClassFloat_c(3, -FLT_MAX, FLT_MAX, 0.0f), this, m_afRaw);
  table.m_uCurrentFlags = GAMENET_DATA_CLIENT_WRITES | GAMENET_DATA_SERVER_ACCEPTS;
  table.PushMember(GameNetDataClassBoolean_c::GetShared(), this, &m_bClientFlag);
}

namespace {
// The fighting and casting classes stream only the base state of a behaviour: their spells are
// named here, and the world knows none (each warns once and holds none).
ai::Brain_c* MakeFighterPrototype() {
  auto* fighter = new ai::BrainFuzzy_c("fighter");
  ai::Behavior_c* behaviors[] = {
      new ai::BehaviorBash_c(0.5),
      new ai::BehaviorAttack_c(0.0),
      new ai::BehaviorAttackHorizontal_c("fire_splash", 4.0f, ai::kUnlimitedCasts),
      new ai::BehaviorAttackVertical_c("fire_splash", 2.0f, 3),
      new ai::BehaviorUseCurses_c("curse", 1.0f, -1),
      new ai::BehaviorUseBlesses_c("bless", 1.0f, 2),
      new ai::BehaviorSelfCast_c("bless", 0.0f, 0),
      new ai::BehaviorDefendShields_c("shield", 5.0f, 1),
      new ai::BehaviorAttackInstant_c("fire_splash", 1.0f, 1),
      new ai::BehaviorUseDeadbodies_c("raise_dead", 2.0f, 1),
      new ai::BehaviorUnsummon_c(nullptr, 2.0f, 1),
      new ai::BehaviorTurnUndead_c(nullptr, 2.0f, 1),
      new ai::BehaviorAttackBySpell_c("fire_splash", 5.0f, true),
      new ai::BehaviorCastOnRun_c("weapon_bash", 2.5f),
      new ai::BehaviorHitRun_c(6.0f),
      new ai::BehaviorHitStrafe_c(4.0f),
      new ai::BehaviorSummon_c("summon_imps", 3),
      new ai::BehaviorSummonOnDeadBody_c("raise_dead", 1),
      new ai::BehaviorProduceForcedCast_c("fire_splash"),
      new ai::BehaviorCastOnCharacter_c("fire_splash", true),
      new ai::BehaviorCastToCharactersPosition_c("fire_splash", false, 1.5f, 2.0f),
      new ai::BehaviorPentagramProtection_c(10.0, 2.0),
      new ai::BehaviorPentagramPetersGate_c(2.0),
      new ai::BehaviorPentagramDemonWebSelf_c(10.0, 1.0, 3.0f),
      new ai::BehaviorPentagramDemonWeb_c(10.0, "web", 1.0),
  };
  // The spell attack carries a term, streamed after its own state.
  behaviors[12]->AddTerm(new ai::PerceptionPriority_c(0.75f));
  for (ai::Behavior_c* behavior : behaviors) fighter->Add(behavior);
  return fighter;
}
}  // namespace

ReplicateFuzzWorld_t& ReplicateFuzzWorld() {
  static ReplicateFuzzWorld_t world = [] {
    static FuzzClientObjects_c clientObjects;
    ReplicateFuzzWorld_t made{};
    // As the client's start does: the published facing is a replicated field, and brains are
    // made again from their prototypes by id.
    NpcRegisterNetDirectionField();
    AIInstallCharacterLinks();
    // One prototype of each brain kind, with behaviours whose state streams (one with terms: a
    // constant, a custom target streamed by id, a place streamed as its point and name, and a
    // level range streamed as its two ends).
    ai::Brain_c* kinds[] = {new ai::BrainFuzzy_c("guard"), new ai::BrainOneByOne_c("dying"),
                            new ai::BrainScripted_c("guard_init", "guard_next_state")};
    for (ai::Brain_c* brain : kinds) {
      auto* watch = new ai::BehaviorSetImmortality_c("watch", true);
      watch->m_szDisplayName = "Watch";
      watch->AddTerm(new ai::PerceptionPriority_c(0.5f));
      watch->AddTerm(new ai::PerceptionFilter_Custom_c);
      watch->AddTerm(new ai::PerceptionPlaceClose_c(1.0f, "well", 2.0f, 10.0f));
      watch->AddTerm(new ai::PerceptionLevelInRange_c(1.0f, 2.0f, 9.0f));
      brain->Add(watch);
      brain->Add(new ai::BehaviorSetImmortality_c("rest", false));
      made.m_apBrainPrototypes[made.m_iBrainPrototypes++] = brain;
    }
    // The walks and the follow stream state of their own: a place's name and position, a route's
    // name and the followed character's id.
    kinds[0]->Add(new ai::BehaviorWalkToPlace_c("well"));
    kinds[0]->Add(new ai::BehaviorWalkToPlaceWithCharacter_c("gate", 8.0f));
    kinds[0]->Add(new ai::BehaviorWalkOnRoad_c("village_road"));
    kinds[0]->Add(new ai::BehaviorFollowCharacter_c(2.0f, 6.0f, 0.5, false));
    // A listener streams its speaker's id; a turn to a place its name and position.
    kinds[0]->Add(new ai::BehaviorListenDialog_c());
    kinds[0]->Add(new ai::BehaviorRotateToPlace_c("gate"));
    made.m_pFighterPrototype = MakeFighterPrototype();
    made.m_pWorld = new ServerWorld_c;
    made.m_pClientObjects = &clientObjects;
    for (uint32_t i = 0; i < kReplicateFuzzCharacters; ++i) {
      const std::string name = "fuzz" + std::to_string(i + 1);
      made.m_apNpcs[i] = new NPC_c(i + 1, name.c_str());
      made.m_apNpcs[i]->m_pRpgData = new rpgCharacterInfo_c;
      made.m_apCharacters[i] = new rpgCharacter_c(i + 1, name.c_str());
      made.m_pWorld->AddCharacter(made.m_apCharacters[i]);
      made.m_apClientItems[i] = new rpgItemInfo_c(static_cast<int32_t>(kReplicateFuzzFirstItem + i));
      made.m_apServerItems[i] = new rpgItemInfo_c(static_cast<int32_t>(kReplicateFuzzFirstItem + i));
    }
    return made;
  }();
  ReplicateSetClientObjects(world.m_pClientObjects);
  return world;
}

bool ReplicateFuzzApply(uint8_t path, const uint8_t* body, int32_t size) {
  ReplicateFuzzWorld_t& world = ReplicateFuzzWorld();
  switch (path % REPLICATE_FUZZ_PATHS) {
    case REPLICATE_FUZZ_CLIENT_CHARACTERS: {
      ClientReplicateChar_c reader(body, size);
      return ClientReplicateChar_c::Apply(&reader);
    }
    case REPLICATE_FUZZ_CLIENT_BEHAVIORS: {
      GameReplicate_c reader(NET_LOG_REPLICATE_CLIENT, body, size);
      return ClientReplicateCharBehaviors_c::Apply(&reader);
    }
    case REPLICATE_FUZZ_CLIENT_ITEMS: {
      ClientReplicateItem_c reader(body, size);
      return ClientReplicateItem_c::Apply(&reader);
    }
    case REPLICATE_FUZZ_SERVER_CHARACTERS: {
      ServerReplicateChar_c reader(body, size);
      return ServerReplicateChar_c::Apply(&reader, world.m_pWorld);
    }
    default: {
      ServerReplicateCharBehaviors_c reader(body, size);
      return ServerReplicateCharBehaviors_c::Apply(&reader, world.m_pWorld);
    }
  }
}

std::vector<NetSeed_t> MakeReplicateSeeds() {
  std::vector<NetSeed_t> seeds;
  auto add = [&](const char* corpus, const std::string& name, const Bytes& bytes) {
    seeds.push_back({corpus, name, bytes});
  };

  // Deltas of the record on each channel: everything new, then a few changes, then none.
  ReplicateFuzzRecord_t record;
  record.m_iWhole = -123456789;
  record.m_aiWide[129] = 1;
  record.m_afRaw[1] = -3.5e20f;
  record.m_afQuantised[2] = 99.75f;
  int32_t number = 0;
  for (int32_t channel : {0, 3, 4}) {
    add("ReplicateDelta", "all_" + std::to_string(channel),
        WithPrefix(uint8_t(channel), RecordDelta(record, channel, true)));
    record.m_aiFive[1] += 7;
    record.m_aiWide[number * 40] ^= 1;
    record.m_fScalar += 1.5f;
    record.m_bClientFlag ^= 1;
    add("ReplicateDelta", "changes_" + std::to_string(channel),
        WithPrefix(uint8_t(channel), RecordDelta(record, channel, number != 1)));
    add("ReplicateDelta", "none_" + std::to_string(channel),
        WithPrefix(uint8_t(channel), RecordDelta(record, channel, true)));
    ++number;
  }

  // Replicate bodies of the fuzz world's objects, by path.
  ReplicateFuzzWorld_t& world = ReplicateFuzzWorld();
  world.m_apNpcs[0]->m_afPosition[1] = 12.5f;
  world.m_apNpcs[1]->m_aiWaypoints[4] = 900;
  world.m_apNpcs[0]->m_vNetDirection.x = -0.75f;
  // Brains on two characters: all three prototypes with the "_init" brain pushed over the base,
  // and one brain alone.
  world.m_apNpcs[2]->SetBrains(world.m_apBrainPrototypes, world.m_iBrainPrototypes, true, false);
  world.m_apNpcs[2]->PushBrain("guard_init");
  world.m_apNpcs[1]->SetBrains(world.m_apBrainPrototypes + 1, 1, true, false);
  world.m_apNpcs[0]->SetBrains(&world.m_pFighterPrototype, 1, true, false);
  // The fighter is in the spell attack (its name goes with the brain).
  if (auto* fighter = dynamic_cast<ai::BrainFuzzy_c*>(CharacterFindBrain(world.m_apNpcs[0], "fighter")))
    fighter->m_pCurrent = fighter->m_apBehaviors[12];
  // The guard runs its watch (its name goes with the brain) and the dying brain is at its second
  // state, done.
  if (auto* guard = dynamic_cast<ai::BrainFuzzy_c*>(CharacterFindBrain(world.m_apNpcs[2], "guard"))) {
    guard->m_pCurrent = guard->m_apBehaviors[0];
    guard->m_fElapsed = 1.25f;
    // Its watch has a custom target (the first character, by id) and a chosen place.
    ai::Behavior_c* watch = guard->m_apBehaviors[0];
    if (watch->m_iTermCount >= 3) {
      watch->m_apTerms[1]->SetCharacter(nullptr, world.m_apNpcs[0]);
      PlaceTagPick_t well;
      well.m_Current = D3DXVECTOR4(12.0f, 0.5f, -4.0f, 1.0f);
      well.m_szName = "well";
      watch->m_apTerms[2]->SetPlace(nullptr, &well);
    }
    if (auto* range = watch->m_iTermCount >= 4
                          ? dynamic_cast<ai::PerceptionLevelInRange_c*>(watch->m_apTerms[3])
                          : nullptr) {
      range->m_fMinimum = 3.0f;
      range->m_fMaximum = 7.5f;
    }
    if (auto* walk = dynamic_cast<ai::BehaviorWalkToPlace_c*>(guard->m_apBehaviors[2]))
      walk->m_Place.m_Position = D3DXVECTOR4(12.5f, 3.0f, -4.0f, 1.0f);
    if (auto* follow = dynamic_cast<ai::BehaviorFollowCharacter_c*>(guard->m_apBehaviors[5]))
      follow->SetFollowCharacter(nullptr, world.m_apNpcs[0]);
    // It listens to the first character and has turned to the gate.
    if (auto* listen = dynamic_cast<ai::BehaviorListenDialog_c*>(guard->m_apBehaviors[6]); listen && !listen->m_pSpeaker) {
      listen->m_pSpeaker = world.m_apNpcs[0];
      listen->m_pSpeaker->AddRef();
    }
    if (auto* turn = dynamic_cast<ai::BehaviorRotateToPlace_c*>(guard->m_apBehaviors[7])) {
      PlaceTagPick_t gate;
      gate.m_Current = D3DXVECTOR4(-6.0f, 1.5f, 20.0f, 1.0f);
      gate.m_szName = "gate";
      turn->SetPlace(nullptr, &gate);
    }
  }
  if (auto* dying = dynamic_cast<ai::BrainOneByOne_c*>(CharacterFindBrain(world.m_apNpcs[1], "dying"))) {
    dying->m_iIndex = 1;
    dying->m_bDone = 1;
  }
  world.m_apCharacters[0]->m_fLevel = 12.0f;
  world.m_apServerItems[1]->m_iCount = 20;
  world.m_apServerItems[1]->m_iPrice = 35;
  world.m_apServerItems[0]->m_bFlag = 0;
  {
    ClientReplicateChar_c replicate(true);
    for (NPC_c* npc : world.m_apNpcs) ReplicateAddEntry(&replicate, npc);
    replicate.Build();
    add("ReplicateApply", "client_characters",
        WithPrefix(REPLICATE_FUZZ_CLIENT_CHARACTERS, BodyOf(replicate)));
    add("ReplicateApply", "server_takes_client_characters",
        WithPrefix(REPLICATE_FUZZ_SERVER_CHARACTERS, BodyOf(replicate)));
  }
  {
    // A client's role-playing choices ride with its characters: a quick slot, the second vector,
    // the countdown and the third flag; and a quick slot outside the ten, which the server refuses.
    if (auto* rules = dynamic_cast<rpgCharacterInfo_c*>(world.m_apNpcs[0]->m_pRpgData)) {
      rules->m_iCurrentSpellSlot = 6;
      rules->m_vAuxiliary2 = D3DXVECTOR4(1.5f, -2.0f, 0.25f, 1.0f);
      rules->m_fVoiceCooldown = 3.0f;
      rules->m_bAuxiliaryFlag3 = 0;
    }
    if (auto* rules = dynamic_cast<rpgCharacterInfo_c*>(world.m_apNpcs[1]->m_pRpgData))
      rules->m_iCurrentSpellSlot = 12;
    ClientReplicateChar_c replicate(true);
    for (NPC_c* npc : world.m_apNpcs) ReplicateAddEntry(&replicate, npc);
    replicate.Build();
    add("ReplicateApply", "server_takes_client_rpg_choices",
        WithPrefix(REPLICATE_FUZZ_SERVER_CHARACTERS, BodyOf(replicate)));
  }
  {
    ServerReplicateChar_c replicate(true);
    for (rpgCharacter_c* character : world.m_apCharacters) ReplicateAddEntry(&replicate, character);
    rpgCharacter_c stranger(77, "stranger");
    ReplicateAddEntry(&replicate, &stranger);
    replicate.Build();
    add("ReplicateApply", "server_characters",
        WithPrefix(REPLICATE_FUZZ_CLIENT_CHARACTERS, BodyOf(replicate)));
  }
  {
    ClientReplicateCharBehaviors_c replicate;
    for (NPC_c* npc : world.m_apNpcs) replicate.AppendEntry(npc, 0);
    replicate.Build();
    const Bytes body = BodyOf(replicate);
    add("ReplicateApply", "client_behaviors", WithPrefix(REPLICATE_FUZZ_SERVER_BEHAVIORS, body));
    // The server keeps what the client sent, to hand it back with the world.
    ReplicateFuzzApply(REPLICATE_FUZZ_SERVER_BEHAVIORS, body.data(), static_cast<int32_t>(body.size()));
  }
  {
    ServerReplicateCharBehaviors_c replicate;
    for (rpgCharacter_c* character : world.m_apCharacters) replicate.AppendEntry(character, 0);
    replicate.Build();
    add("ReplicateApply", "server_behaviors", WithPrefix(REPLICATE_FUZZ_CLIENT_BEHAVIORS, BodyOf(replicate)));
  }
  {
    ServerReplicateItem_c replicate;
    for (rpgItemInfo_c* item : world.m_apServerItems) replicate.AddItem(item);
    replicate.Build();
    add("ReplicateApply", "server_items", WithPrefix(REPLICATE_FUZZ_CLIENT_ITEMS, BodyOf(replicate)));
  }

  // Key files of fresh public keys: one entry, and entries among free text.
  ServerKeyPair_t pair;
  if (ServerKeysMakePair(96, &pair)) {
    const std::string one = ServerKeysEntry(3, pair.m_sPublic);
    const std::string text = "# keys of the lobbies\n" + ServerKeysEntry(1, "bm90IGEga2V5") + "port=2 {\n" +
                             pair.m_sPublic + "\n}\nport=44444444444 { }\n" +
                             ServerKeysEntry(7, pair.m_sPublic);
    add("ServerKeys", "one_entry", Bytes(one.begin(), one.end()));
    add("ServerKeys", "free_text", Bytes(text.begin(), text.end()));
  }
  return seeds;
}

bool WriteReplicateSeeds(const std::string& folder) {
  if (!WriteSeedFiles(folder, MakeReplicateSeeds())) return false;
  // The stream form of the record's copy: after a full commit, and after a partial one.
  ReplicateFuzzRecord_t record;
  record.m_aiFive[0] = -50;
  record.m_afQuantised[3] = 12.25f;
  for (const char* name : {"partial", "full"}) {
    record.m_Copy.Commit(&record, name[0] == 'f');
    const std::string path = folder + "/StateStream/" + name;
    Writeable_c stream(path.c_str(), kReplicateFuzzStreamVersion);
    if (!stream.Open() || !record.m_Copy.Serialize(&stream) || !stream.Close()) return false;
  }
  return true;
}
