// ClientCastHandlersTest.cpp -- the client's cast and spell-data handlers through the dispatcher:
// a cast by its mode with and without a spell, caster or victim; weapon hit sounds; selection
// with switched spells; the spell book; memorising; the spell belt with the selection sent to
// the server; attached casts carried, effects played and cameras shaken. Hit sounds are heard
// over a current world with the sound module on its loopback output.
#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "HXWorld/TesselWorld.h"
#include "HXWorld/WorldObjectClasses.h"
#include "characters/CharacterClasses.h"
#include "characters/CharacterLinks.h"
#include "core/ModuleQrnConfig.h"
#include "characters/RandomChance.h"
#include "collision/BoundingVolumes.h"
#include "core/CurrentWorld.h"
#include "core/RandomGenerator.h"
#include "gameui/PlayScreen.h"
#include "gameui/PlayerQuickSlots.h"
#include "gameui/UIRecord.h"
#include "net/GameNetSpellMessages.h"
#include "net/handlers/ClientCharacters.h"
#include "objects/hxObjectClasses.h"
#include "scene/ColWorld.h"
#include "scene/ModuleScene.h"
#include "rpg/rpgCharacterInfo.h"
#include "platform/sound/FSoundControl.h"
#include "rpg/rpgItemTable.h"
#include "scene/SceneSound.h"
#include "sound/ModuleFMSound.h"
#include "sound/SoundTables.h"
#include "spells/hxCast.h"
#include "spells/hxSpell.h"
#include "spells/SpellTables.h"
#include "tests/TestSupport.h"
#include "tests/net/handlers/ClientHandlersTestSupport.h"
#include "tests/sound/SoundTestSupport.h"
#include "tools/WorldFixtures.h"

namespace {
std::vector<std::string> g_calls;

std::string Id(NPC_c* character) { return character ? std::to_string(NPC_c::IdOf(character)) : "none"; }

class Buff_c : public hxAttachedCast_c {
 public:
  using hxAttachedCast_c::hxAttachedCast_c;
  void OnAttached(NPC_c* c) override { g_calls.push_back("attached " + Id(c)); }
  void OnDetached(NPC_c* c) override { g_calls.push_back("detached " + Id(c)); }
};

class Spell_c : public hxSpell_c {
 public:
  Spell_c(int32_t page, int32_t index, uint32_t flags) {
    m_pInfo->m_szName = "spark";
    m_pInfo->m_iPage = page, m_pInfo->m_iIndex = index, m_pInfo->m_uFlags = flags;
  }
  void Apply(hxCast_c* cast, NPC_c* victim, const D3DXVECTOR4&) override {
    g_calls.push_back("apply " + Id(victim) + " " + std::to_string(cast->m_fFirst));
  }
  void ApplyToVictim(NPC_c* victim, hxCast_c*) override { g_calls.push_back("to " + Id(victim)); }
  hxAttachedCast_c* CreateAttachedCast(hxCast_c* cast, NPC_c*) override { return new Buff_c(cast); }
  void OnMemorize(NPC_c* c, bool flag) override {
    g_calls.push_back("memorize " + Id(c) + " " + std::to_string(flag));
  }
  void SwitchOn(int32_t level, NPC_c* c) override {
    g_calls.push_back("on " + std::to_string(level) + " " + Id(c));
  }
  void SwitchOff(int32_t level, NPC_c* c) override {
    g_calls.push_back("off " + std::to_string(level) + " " + Id(c));
  }
  void ApplyAtPoint(hxCast_c*, NPC_c*, const D3DXVECTOR4& p) override {
    g_calls.push_back("at " + std::to_string(static_cast<int>(p.x)) + " " +
                      std::to_string(static_cast<int>(p.y)));
  }
  void PlayBuffEffects(SceneObject_c* victim, double seconds, SceneObject_c*) override {
    g_calls.push_back("buff " + Id(dynamic_cast<NPC_c*>(victim)) + " " +
                      std::to_string(static_cast<int>(seconds)));
  }
};

class ClientCastHandlersTest : public ClientHandlersTest {
 protected:
  void SetUp() override {
    ClientHandlersTest::SetUp();
    g_calls.clear();
    for (hxSpell_c* spell : {&m_Bolt, &m_Aura}) ASSERT_TRUE(SpellTableRegister(spell));
    m_pCaster = Character(3);
    m_pVictim = Character(4);
    ResetGameUIRecord();
  }
  void TearDown() override {
    SpellTableClear();
    PlayScreenDestroy();
    for (NPC_c* character : {m_pCaster, m_pVictim}) character->Release();
    ClientHandlersTest::TearDown();
  }
  static Player_c* Character(int32_t id) {
    auto* player = new Player_c(static_cast<uint32_t>(id), "ann");
    player->m_pRpgData = new rpgCharacterInfo_c;
    EXPECT_TRUE(ObjectIdRegister(OBJECT_IDS_CHARACTERS, static_cast<uint32_t>(id), player));
    return player;
  }
  static NetMsgCastCreate_t Cast(int32_t page, int32_t caster, int32_t victim, int32_t mode) {
    return {NET_MSG_CAST_CREATE, page, 1,  2.0f, 0.0f, caster, {},   victim,
            {6, 7, 0},           0,    -1, 0,    mode, 40.0f,  9.0f, 0};
  }

  Spell_c m_Bolt{1, 1, 0}, m_Aura{5, 1, kSpellInfoSwitched};
  Player_c* m_pCaster = nullptr;
  Player_c* m_pVictim = nullptr;
};

TEST_F(ClientCastHandlersTest, CastsActByTheirModeWithOrWithoutSpellCasterAndVictim) {
  BoundingBox_t box(D3DXVECTOR4(0, 0, 0, 1), D3DXVECTOR4(2, 4, 2, 1));
  struct Case {
    int32_t page, caster, victim, mode;
    bool withBox;
    std::vector<std::string> calls;
    int32_t casts;  // the caster's cast started
  } const cases[] = {
      {1, 3, 4, 0, false, {"apply 4 2.000000"}, 1},
      {1, 3, 4, 3, true, {"apply 4 2.000000", "at 1 2"}, 1},
      {1, 3, 4, 3, false, {"apply 4 2.000000", "at 6 7"}, 1},  // no bounds: the cast position
      {1, 3, 4, 1, false, {"to 4"}, 0},
      {1, 3, -1, 1, false, {"to none"}, 0},
      {1, 3, 4, 7, false, {}, 0},
      {-1, 3, 4, 3, false, {}, 1},  // no spell: the caster still casts, nothing applies
      {1, -1, 4, 0, false, {"apply 4 2.000000"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page * 100 + c.mode);
    g_calls.clear();
    m_pCaster->m_iCastsStarted = 0;
    m_pVictim->m_pBox = c.withBox ? &box : nullptr;
    ClientCharacterRpg(m_pCaster)->m_fHealth = 100.0f;
    Dispatch(Cast(c.page, c.caster, c.victim, c.mode));
    EXPECT_EQ(g_calls, c.calls);
    EXPECT_EQ(m_pCaster->m_iCastsStarted, c.casts);
    if (c.casts) {
      EXPECT_EQ(m_pCaster->m_CastPosition, D3DXVECTOR4(6, 7, 0, 1));
    }
    if (c.caster == 3) {
      EXPECT_FLOAT_EQ(ClientCharacterRpg(m_pCaster)->m_fHealth, 40.0f);
      EXPECT_FLOAT_EQ(ClientCharacterRpg(m_pCaster)->m_fMana, 9.0f);
    }
  }
  m_pVictim->m_pBox = nullptr;
  EXPECT_TRUE(Logged("\tcasting  by 3, victim 4"));
  EXPECT_TRUE(Logged("\tcasting spark by -1, victim 4"));
  // A caster that is named but missing stops the cast; a dead caster keeps its health.
  g_calls.clear();
  Dispatch(Cast(1, 5, 4, 0));
  EXPECT_TRUE(g_calls.empty());
  EXPECT_TRUE(Logged("\tnpc not found"));
  ClientCharacterRpg(m_pCaster)->m_fHealth = 0.0f;
  Dispatch(Cast(1, 3, 4, 7));
  EXPECT_FLOAT_EQ(ClientCharacterRpg(m_pCaster)->m_fHealth, 0.0f);
}

TEST_F(ClientCastHandlersTest, ABuffLastsAsAnAttachedCastThatHoldsItsCast) {
  // The buff is a world object of the game's class, held by the current world.
  g_SceneObjectClasses.Clear();
  g_ColObjectClasses.Clear();
  RegisterWorldObjectClasses();
  RegisterGameObjectClasses();
  auto* world = new TesselWorld_c(2, 2);
  SetCurrentTesselWorld(world, false);
  NetMsgCastCreate_t buff = Cast(1, 3, 4, 2);
  buff.m_fFirst = -3.0f;  // never below 0 seconds
  Dispatch(buff);
  Dispatch(Cast(1, 3, -1, 2));  // no victim: no buff
  EXPECT_EQ(g_calls, std::vector<std::string>{"buff 4 0"});
  ASSERT_EQ(ObjectIdCount(OBJECT_IDS_ATTACHED_CASTS), 1);
  auto* attached = static_cast<hxAttachedCast_c*>(ObjectIdFind(OBJECT_IDS_ATTACHED_CASTS, 0));
  ASSERT_NE(attached, nullptr);
  ASSERT_NE(attached->GetCast(), nullptr);
  EXPECT_EQ(attached->GetCast()->m_pCaster, m_pCaster) << "the cast lives on with its caster";

  // The character carries it while attached; the destroy message deletes it.
  g_calls.clear();
  Dispatch(NetMsgAttachedCastCharacter_t{NET_MSG_ATTACHEDCAST_ATTACHED, 0, 4});
  Dispatch(NetMsgAttachedCastCharacter_t{NET_MSG_ATTACHEDCAST_ATTACHED, 0, 99});
  // The character's spell map takes the buff's spell by its key.
  EXPECT_TRUE(m_pVictim->CarriesCast((1 << 16) | 1));
  Dispatch(NetMsgAttachedCastCharacter_t{NET_MSG_ATTACHEDCAST_DETTACHED, 0, 4});
  EXPECT_FALSE(m_pVictim->CarriesCast((1 << 16) | 1));
  EXPECT_EQ(g_calls, (std::vector<std::string>{"attached 4", "detached 4"}));
  Dispatch(NetMsgAttachedCastId_t{NET_MSG_ATTACHED_CAST_DESTROY, 0});
  EXPECT_EQ(ObjectIdCount(OBJECT_IDS_ATTACHED_CASTS), 0);
  // Without a world a buff has nobody to hold it: it goes at once, its id with it.
  SetCurrentTesselWorld(nullptr, false);
  world->Release();
  Dispatch(Cast(1, 3, 4, 2));
  EXPECT_EQ(ObjectIdCount(OBJECT_IDS_ATTACHED_CASTS), 0);
  g_ColObjectClasses.Clear();
  g_SceneObjectClasses.Clear();
}

// The server files every effect it announces under its next id, and the client's effects count
// their ids in step: an announced effect the client cannot make still takes its id, so that the
// next one is found under the server's id (a character the client does not show yet cast a shield
// on itself, and the next hold was never found).
TEST_F(ClientCastHandlersTest, AnAnnouncedEffectTheClientCannotMakeStillTakesItsId) {
  g_SceneObjectClasses.Clear();
  g_ColObjectClasses.Clear();
  RegisterWorldObjectClasses();
  RegisterGameObjectClasses();
  auto* world = new TesselWorld_c(2, 2);
  SetCurrentTesselWorld(world, false);
  const NetMsgCastCreate_t unmade[] = {
      Cast(1, 5, 4, 2),   // a caster the client does not show
      Cast(1, 3, -1, 2),  // no victim
      Cast(-1, 3, 4, 2),  // no spell
  };
  for (const NetMsgCastCreate_t& cast : unmade) Dispatch(cast);
  EXPECT_EQ(ObjectIdCount(OBJECT_IDS_ATTACHED_CASTS), 0);
  // Casts that announce no effect take no id.
  Dispatch(Cast(1, 5, 4, 0));
  Dispatch(Cast(1, 3, 4, 0));
  Dispatch(Cast(1, 3, 4, 2));
  ASSERT_EQ(ObjectIdCount(OBJECT_IDS_ATTACHED_CASTS), 1);
  EXPECT_NE(ObjectIdFind(OBJECT_IDS_ATTACHED_CASTS, 3), nullptr);
  Dispatch(NetMsgAttachedCastCharacter_t{NET_MSG_ATTACHEDCAST_ATTACHED, 3, 4});
  EXPECT_TRUE(m_pVictim->CarriesCast((1 << 16) | 1));
  Dispatch(NetMsgAttachedCastId_t{NET_MSG_ATTACHED_CAST_DESTROY, 3});
  EXPECT_EQ(ObjectIdCount(OBJECT_IDS_ATTACHED_CASTS), 0);
  SetCurrentTesselWorld(nullptr, false);
  world->Release();
  g_ColObjectClasses.Clear();
  g_SceneObjectClasses.Clear();
}

TEST_F(ClientCastHandlersTest, SelectionSwitchesSwitchedSpellsWithTheBookLevel) {
  Dispatch(NetMsgSpellbookChange_t{NET_MSG_SPELLBOOK_CHANGE, 3, 5, 1, 3});
  Dispatch(NetMsgSpellFlag_t{NET_MSG_SELECT_SPELL, 3, 5, 1, 1});
  Dispatch(NetMsgSpellFlag_t{NET_MSG_SELECT_SPELL, 4, 5, 1, 0});  // no book: level 0
  Dispatch(NetMsgSpellFlag_t{NET_MSG_SELECT_SPELL, 3, 1, 1, 1});  // not switched
  EXPECT_EQ(g_calls, (std::vector<std::string>{"on 3 3", "off 0 4"}));
  const rpgCharacterSpells_c& spells = *ClientCharacterRpg(m_pCaster);
  EXPECT_EQ(spells.m_iSelectedPage, 1);
  EXPECT_EQ(spells.m_iSelectedSpell, 1);
  // The character's own selection, which its orders and the controls read, follows.
  EXPECT_EQ(m_pCaster->m_aiSelectedSpell[0], 1);
  EXPECT_EQ(m_pCaster->m_aiSelectedSpell[1], 1);
  Dispatch(NetMsgSpellFlag_t{NET_MSG_SELECT_SPELL, 3, 1, 1, 0});
  EXPECT_FALSE(m_pCaster->HasSelectedSpell());
  // A page outside the table, or a clear flag, selects none.
  for (const NetMsgSpellFlag_t& r : {NetMsgSpellFlag_t{NET_MSG_SELECT_SPELL, 3, 16, 1, 1},
                                     NetMsgSpellFlag_t{NET_MSG_SELECT_SPELL, 3, 1, 1, 0}}) {
    Dispatch(NetMsgSpellFlag_t{NET_MSG_SELECT_SPELL, 3, 1, 1, 1});
    Dispatch(r);
    EXPECT_EQ(spells.m_iSelectedPage, -1);
    EXPECT_EQ(spells.m_iSelectedSpell, -1);
  }
  Dispatch(NetMsgSpellFlag_t{NET_MSG_SELECT_SPELL, 99, 1, 1, 1});
  EXPECT_TRUE(Logged("\tno such character"));
}

TEST_F(ClientCastHandlersTest, TheSpellBookKeepsLevelsMemorisedSpellsAndPointsWithinItsPlaces) {
  Dispatch(NetMsgSpellbookChange_t{NET_MSG_SPELLBOOK_CHANGE, 3, 2, 7, 4});
  Dispatch(NetMsgSpellbookChange_t{NET_MSG_SPELLBOOK_CHANGE, 3, -1, 7, 4});
  Dispatch(NetMsgSpellFlag_t{NET_MSG_SPELLBOOK_MEMORIZE, 3, 2, 7, 1});
  Dispatch(NetMsgSpellFlag_t{NET_MSG_SPELLBOOK_MEMORIZE, 3, 2, 32, 1});
  for (int32_t kind : {0, 2, 12, 16, -1})
    Dispatch(NetMsgSpellbookPoints_t{NET_MSG_SPELLBOOK_SKILLSPELLPERK_POINTS, 3, kind + 10, kind});
  ASSERT_TRUE(ClientCharacterRpg(m_pCaster)->m_bHasSpellBook);
  const rpgSpellBook_c* book = &ClientCharacterRpg(m_pCaster)->m_SpellBook;
  EXPECT_FLOAT_EQ(book->Level(2, 7), 4.0f);
  EXPECT_TRUE(book->IsMemorized(2, 7));
  EXPECT_EQ(book->m_aiPoints[0], 10);
  EXPECT_EQ(book->m_aiPoints[1], 12);
  EXPECT_EQ(book->m_aiPoints[2], 22);
  for (const NetMsgSpellbookPoints_t& r :
       {NetMsgSpellbookPoints_t{NET_MSG_SPELLBOOK_SKILLSPELLPERK_POINTS, 9, 1, 0}}) {
    Dispatch(r);
    EXPECT_TRUE(Logged("\tno such character"));
  }
}

TEST_F(ClientCastHandlersTest, MemorisingTellsTheSpellOnlyAtBookLevelZero) {
  ClientCharacterRpg(m_pCaster)->m_bHasSpellBook = 1;
  Dispatch(NetMsgSpellFlag_t{NET_MSG_SPELL_MEMORIZE, 3, 1, 1, 1});
  Dispatch(NetMsgSpellbookChange_t{NET_MSG_SPELLBOOK_CHANGE, 3, 1, 1, 2});
  Dispatch(NetMsgSpellFlag_t{NET_MSG_SPELL_MEMORIZE, 3, 1, 1, 0});
  Dispatch(NetMsgSpellFlag_t{NET_MSG_SPELL_MEMORIZE, 4, 1, 1, 1});    // no book
  Dispatch(NetMsgSpellFlag_t{NET_MSG_SPELL_MEMORIZE, 3, -1, -1, 1});  // no spell
  EXPECT_EQ(g_calls, std::vector<std::string>{"memorize 3 1"});
  EXPECT_FALSE(ClientCharacterRpg(m_pCaster)->IsMemorized(1, 1));
  EXPECT_FALSE(ClientCharacterRpg(m_pCaster)->IsMemorized(-1, -1)) << "no place for no spell";
  EXPECT_TRUE(ClientCharacterRpg(m_pVictim)->IsMemorized(1, 1));
  EXPECT_EQ(GetGameUIRecord().m_iSpellBookRefreshes, 4);
  Dispatch(NetMsgSpellFlag_t{NET_MSG_SPELL_MEMORIZE, 99, 1, 1, 1});
  EXPECT_TRUE(Logged("\tunknown character id"));
}

TEST_F(ClientCastHandlersTest, ACombinationOnTheCurrentSlotSelectsItsSpellAgain) {
  PlayScreenCreate();
  m_pCaster->m_iCurrentSpellSlot = 2;
  Sent();
  Dispatch(NetMsgSpellComboSet_t{NET_MSG_SPELL_COMBO_SET, 3, 4, 5, 1, 8, 9});
  EXPECT_EQ(g_calls, (std::vector<std::string>{"on 0 3"}));
  EXPECT_TRUE(Sent().empty()) << "not the current slot";
  const int32_t(&belt)[kSpellBeltSlots][kSpellBeltValues] = ClientCharacterRpg(m_pCaster)->m_aaiSpellBelt;
  EXPECT_EQ(belt[4][0], 5);
  EXPECT_EQ(belt[4][3], 9);
  EXPECT_EQ(GetPlayScreen()->m_iSpellCombo, 1);
  // The switched spell the slot held goes off as another takes its place.
  g_calls.clear();
  Dispatch(NetMsgSpellComboSet_t{NET_MSG_SPELL_COMBO_SET, 3, 4, 1, 1, -1, 0});
  ASSERT_FALSE(g_calls.empty());
  EXPECT_EQ(g_calls[0], "off 0 3");
  EXPECT_EQ(belt[4][0], 1);

  // The current slot: the new spell is selected, the server told off for the old and on for it.
  Dispatch(NetMsgSpellComboSet_t{NET_MSG_SPELL_COMBO_SET, 3, 2, 1, 1, 0, 0});
  Dispatch(NetMsgSpellComboSet_t{NET_MSG_SPELL_COMBO_SET, 3, 2, 5, 1, 0, 0});
  const std::vector<Bytes> sent = Sent();
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0], (Bytes{14, NET_MSG_SELECT_SPELL, 1, 3, 1, 1}));
  EXPECT_EQ(sent[1], (Bytes{14, NET_MSG_SELECT_SPELL, 0, 3, 1, 1}));
  EXPECT_EQ(sent[2], (Bytes{14, NET_MSG_SELECT_SPELL, 1, 3, 5, 1}));
  // A slot off the belt stores nothing; a character that is no player is left alone.
  g_calls.clear();
  Dispatch(NetMsgSpellComboSet_t{NET_MSG_SPELL_COMBO_SET, 3, 10, 1, 1, 0, 0});
  EXPECT_TRUE(g_calls.empty());
  EXPECT_TRUE(Logged("\tquick slot 10 refused"));
  Dispatch(NetMsgSpellComboSet_t{NET_MSG_SPELL_COMBO_SET, 3, -1, 1, 1, 0, 0});
  EXPECT_TRUE(g_calls.empty()) << "a slot before the first";
  EXPECT_EQ(GetPlayScreen()->m_iSpellComboUpdates, 6);
}

TEST_F(ClientCastHandlersTest, EffectsAndShakesNeedTheirCharacters) {
  NetMsgPlayEffect_t effect{NET_MSG_PLAY_EFFECT, 3, 4, "sparks"};
  Dispatch(effect);
  EXPECT_EQ(m_pCaster->m_iEffectsPlayed, 1);
  EXPECT_EQ(m_pCaster->m_iEffectTarget, 4);
  EXPECT_STREQ(m_pCaster->m_szPlayedEffect.Get(), "sparks");
  EXPECT_TRUE(Logged("\tPlaying effect on character ann, id=4"));
  effect.m_iTarget = 9;
  Dispatch(effect);
  EXPECT_TRUE(Logged("\tNET_MSG_PLAY_EFFECT: target npc not found"));
  effect.m_iOwner = 9, effect.m_iTarget = 4;  // no owner: spawned where the target is
  Dispatch(effect);
  EXPECT_EQ(m_pCaster->m_iEffectsPlayed, 1);

  Dispatch(NetMsgCameraShake_t{NET_MSG_CAMERA_SHAKE, 4, 0.5f, 2.0f});
  Dispatch(NetMsgCameraShake_t{NET_MSG_CAMERA_SHAKE, 9, 0.5f, 2.0f});
  EXPECT_EQ(m_pVictim->m_iShakes, 1);
  EXPECT_FLOAT_EQ(m_pVictim->m_afCameraShake[1], 2.0f);
  EXPECT_TRUE(Logged("\tNET_MSG_CAMERA_SHAKE: npc not found"));
}

TEST_F(ClientCastHandlersTest, WeaponDamageNeedsItsCharacterAndAClassWithHitSounds) {
  rpgItemClass_t quiet;
  quiet.m_szName = "club";
  quiet.m_fHitSoundChance = 1.0f;
  ASSERT_TRUE(rpgItemClassRegister(&quiet));
  NetMsgCastDamageDone_t damage{NET_MSG_CAST_DAMAGE_DONE, 5, 0, "club", "", 4};
  Dispatch(damage);  // no hit sounds: no name drawn, no division by 0
  damage.m_iCharacter = 9;
  Dispatch(damage);
  EXPECT_TRUE(Logged("\tnpc not found"));
  rpgItemClassesClear();
}

// Weapon damage heard: a current world with the class "sound", and the sound module started on
// its loopback output with two 3D hit sounds.
class ClientHitSoundTest : public ClientCastHandlersTest {
 protected:
  static constexpr int kSoundClassIndex = 23;

  void SetUp() override {
    ClientCastHandlersTest::SetUp();
    std::map<std::string, std::string> tables = test::SoundDefaultTables();
    tables["sounds.csv"] =
        "@head,file_name,type,looped,volume,slot,min_dist,max_dist,audible_dist\n"
        "hit_a,hit.wav,sound,0,1,effects,1,20,10\n"
        "hit_b,hit.wav,sound,0,1,effects,1,20,10\n";
    ASSERT_NO_FATAL_FAILURE(
        test::SoundModuleStartIn(test::ScratchDir(), tables, {test::SoundTestTone("hit.wav", 0.5f)}));
    g_SceneObjectClasses.Clear();
    WorldFixtureRegisterClasses();
    m_pSoundClass = new SceneObjectClass_Sound_c(kSoundClassIndex, &g_SceneObjectClasses);
    m_pWorld = new TesselWorld_c(2, 2);
    SetCurrentTesselWorld(m_pWorld, false);
    m_Sword.m_szName = "sword";
    m_Sword.m_aszHitSounds[0] = "hit_a";
    m_Sword.m_aszHitSounds[1] = "hit_b";
    m_Sword.m_iHitSounds = 2;
    m_Sword.m_fHitSoundChance = 1.0f;
    ASSERT_TRUE(rpgItemClassRegister(&m_Sword));
    m_pVictim->m_afPosition[0] = 7.0f;
    m_pVictim->m_afPosition[2] = -2.0f;
    // The character is a scene object: the sound rides on it where it stands.
    m_pVictim->PlaceAt(D3DXVECTOR4(7.0f, 0.0f, -2.0f, 1.0f));
  }
  void TearDown() override {
    // The emitters go while the mixer still exists.
    for (SceneSound_c* sound : Sounds()) WorldDeleteObject(sound);
    SetCurrentTesselWorld(nullptr, false);
    if (m_pWorld) m_pWorld->Release();
    GetModuleFMSound()->Shutdown();
    FSoundControlReset();
    rpgItemClassesClear();
    g_SceneObjectClasses.Clear();
    ClientCastHandlersTest::TearDown();
  }
  // The emitters in the world, first added first.
  std::vector<SceneSound_c*> Sounds() const {
    std::vector<SceneSound_c*> sounds;
    if (!m_pWorld) return sounds;
    for (QLink_T<0>* link = m_pWorld->m_apClassLists[m_pSoundClass->m_iIndex]; link; link = link->m_pNext)
      sounds.insert(sounds.begin(), static_cast<SceneSound_c*>(SceneObjectFromClassLink(link)));
    return sounds;
  }

  rpgItemClass_t m_Sword;
  SceneObjectClass_Sound_c* m_pSoundClass = nullptr;
  TesselWorld_c* m_pWorld = nullptr;
};

TEST_F(ClientHitSoundTest, WeaponDamageSoundsTheHitSoundItsRandomStatePicks) {
  struct Case {
    const char* what;
    uint32_t seed;
    int32_t page, sounds;
    float chance;
    bool heard;  // else nothing plays; off the weapons' page nothing is drawn either
  } const cases[] = {
      {"the state's first pick", 1, 5, 2, 1.0f, true},
      {"another state, another pick", 2, 5, 2, 1.0f, true},
      {"a third state", 0x12345678u, 5, 2, 1.0f, true},
      {"one sound", 9, 5, 1, 1.0f, true},
      {"a draw above the chance", 1, 5, 2, 0.0f, false},
      {"no hit sounds", 1, 5, 0, 1.0f, false},
      {"a page other than the weapons'", 1, 0, 2, 1.0f, false},
      {"the page past the weapons'", 1, 6, 2, 1.0f, false},
  };
  std::vector<std::string> picked;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_Sword.m_iHitSounds = c.sounds;
    m_Sword.m_fHitSoundChance = c.chance;
    // The pick and the chance as the client's random state gives them.
    RandomGenerator_c expected(c.seed);
    const uint32_t draw = expected.Next();
    const char* name =
        c.sounds ? m_Sword.m_aszHitSounds[(draw >> 8) % static_cast<uint32_t>(c.sounds)].Get() : "";
    const bool lucky = c.sounds && RandomChance(expected, c.chance);
    ASSERT_EQ(lucky && c.page == 5, c.heard);
    ClientSoundRandom().SetSeed(c.seed);
    const size_t before = Sounds().size();
    Dispatch(NetMsgCastDamageDone_t{NET_MSG_CAST_DAMAGE_DONE, c.page, 0, "sword", "", 4});
    const std::vector<SceneSound_c*> sounds = Sounds();
    if (!c.heard) {
      EXPECT_EQ(sounds.size(), before) << "nothing played";
      if (c.page != 5) {
        EXPECT_EQ(ClientSoundRandom().GetSeed(), c.seed) << "nothing drawn";
      }
      continue;
    }
    EXPECT_EQ(ClientSoundRandom().GetSeed(), expected.GetSeed()) << "a pick and a chance from one state";
    ASSERT_EQ(sounds.size(), before + 1);
    SceneSound_c* sound = sounds.back();
    EXPECT_STREQ(sound->GetDescription()->GetName(), name);
    EXPECT_TRUE(sound->IsPlaying());
    EXPECT_FLOAT_EQ(sound->GetTransform()._41, 7.0f) << "where the damaged character is";
    EXPECT_FLOAT_EQ(sound->GetTransform()._43, -2.0f);
    picked.push_back(name);
  }
  EXPECT_NE(std::find(picked.begin(), picked.end(), "hit_a"), picked.end()) << "both sounds are picked";
  EXPECT_NE(std::find(picked.begin(), picked.end(), "hit_b"), picked.end());
  // Without a character the sound still plays, where it was made.
  ClientSoundRandom().SetSeed(1);
  m_Sword.m_iHitSounds = 2;
  m_Sword.m_fHitSoundChance = 1.0f;
  const size_t before = Sounds().size();
  Dispatch(NetMsgCastDamageDone_t{NET_MSG_CAST_DAMAGE_DONE, 5, 0, "sword", "", -1});
  EXPECT_EQ(Sounds().size(), before + 1);
}

TEST_F(ClientCastHandlersTest, QuickSlotsAskTheServerAndTheFirstSlotTakesNoItem) {
  struct Case_t {
    int32_t slot;
    int32_t kind;
    bool accepted;
  };
  const Case_t cases[] = {
      {0, QUICK_SLOT_ITEM_USE, false},    {0, QUICK_SLOT_WEAPON_OTHER, false},
      {0, QUICK_SLOT_ITEM_EQUIP, false},  {0, QUICK_SLOT_WEAPON, true},
      {0, QUICK_SLOT_SPELL, true},        {1, QUICK_SLOT_ITEM_USE, true},
      {1, QUICK_SLOT_WEAPON_OTHER, true}, {1, QUICK_SLOT_ITEM_READY, false},  // no such item
  };
  for (const Case_t& c : cases)
    EXPECT_EQ(QuickSlotAccepts(c.slot, QuickSlot_t{1, 1, 77, c.kind}), c.accepted) << c.slot << " " << c.kind;
  const QuickSlot_t weapon = QuickSlotWeaponEntry(m_pCaster, 0);
  EXPECT_EQ(weapon.m_iPage, kQuickSlotWeaponPage);
  EXPECT_EQ(weapon.m_iItem, -1);
  EXPECT_EQ(weapon.m_iKind, QUICK_SLOT_WEAPON);
  EXPECT_EQ(QuickSlotWeaponEntry(m_pCaster, 3).m_iKind, QUICK_SLOT_WEAPON_OTHER);

  Sent();
  EXPECT_TRUE(SetQuickSlot(m_pCaster, 1, QuickSlot_t{1, 1, -1, QUICK_SLOT_SPELL}));
  EXPECT_EQ(Sent(),
            std::vector<Bytes>{Packed(NetMsgSpellComboSet_t{NET_MSG_SPELL_COMBO_SET, 3, 1, 1, 1, -1, 0})});
  for (int32_t slot : {0, -1, kQuickSlots})
    EXPECT_FALSE(SetQuickSlot(m_pCaster, slot, QuickSlot_t{1, 1, 77, QUICK_SLOT_ITEM_USE})) << slot;
  EXPECT_TRUE(Sent().empty());

  // Only the server's answer fills the slot; using it makes it current and selects its spell.
  EXPECT_FALSE(ApplyQuickSlot(m_pCaster, kQuickSlots, QuickSlot_t{1, 1, -1, QUICK_SLOT_SPELL}));
  EXPECT_TRUE(ApplyQuickSlot(m_pCaster, 1, QuickSlot_t{1, 1, -1, QUICK_SLOT_SPELL}));
  m_pCaster->m_iCurrentSpellSlot = 0;
  Sent();
  UseQuickSlot(m_pCaster, 1);
  EXPECT_EQ(m_pCaster->m_iCurrentSpellSlot, 1);
  EXPECT_FALSE(Sent().empty()) << "the server hears of the selection";
  EXPECT_EQ(m_pCaster->m_aiSelectedSpell[0], 1) << "the member's own selection, which its orders read";
  EXPECT_EQ(m_pCaster->m_aiSelectedSpell[1], 1);
  // A dead member uses nothing.
  ClientCharacterRpg(m_pCaster)->m_fHealth = 0.0f;
  UseQuickSlot(m_pCaster, 0);
  EXPECT_EQ(m_pCaster->m_iCurrentSpellSlot, 1);
}
}  // namespace

namespace {
std::vector<int32_t> g_pauses;

TEST_F(ClientCastHandlersTest, AMembersOwnCastShowsItsSpellUsesItsSlotAgainAndPausesOnceOnLowMana) {
  const CharacterLinks_t keptLinks = g_CharacterLinks;
  const EngineSettings_t keptSettings = g_EngineSettings;
  PlayerQuickSlotsInstall();
  g_pauses.clear();
  g_CharacterLinks.m_pfnGameAutoPause = [](int32_t reason, NPC_c*) { g_pauses.push_back(reason); };
  g_EngineSettings.m_bClPauseNeedhelpmp = 1;
  g_EngineSettings.m_fClPauseHelpmpThreshold = 0.3f;
  SpellStateTablesInit();  // every coefficient 1.0: the media has no tables here
  m_Bolt.m_pInfo->m_Record.m_ManaCost = {5.0f, 5.0f};
  ClientCharacterRpg(m_pCaster)->m_afCharacteristics[RPG_MAX_MP] = 100.0f;
  PlayScreenCreate();
  ASSERT_TRUE(ApplyQuickSlot(m_pCaster, 2, QuickSlot_t{1, 1, -1, QUICK_SLOT_SPELL}));
  m_pCaster->m_iCurrentSpellSlot = 2;

  // The cast message gives the caster's mana; a share at or under the threshold pauses once,
  // until the mana rises over it again, for each member; a free spell or a victim never pauses.
  struct Case_t {
    int32_t page, caster, victim, mode;
    float mana;
    std::vector<int32_t> pauses;
  } const cases[] = {
      {1, 3, 4, 0, 9.0f, {PLAYER_PAUSE_LOW_MANA}},
      {1, 3, 4, 3, 9.0f, {}},
      {1, 3, 4, 0, 50.0f, {}},
      {1, 3, 4, 0, 30.0f, {PLAYER_PAUSE_LOW_MANA}},
      {1, 4, 3, 0, 1.0f, {PLAYER_PAUSE_LOW_MANA}},  // the other member's own flag
      {1, 3, 4, 1, 50.0f, {}},
      {5, 3, 4, 0, 1.0f, {}},
  };
  int32_t combos = GetPlayScreen()->m_iSpellComboUpdates;
  for (const Case_t& c : cases) {
    SCOPED_TRACE(std::to_string(c.page) + " " + std::to_string(c.caster) + " " + std::to_string(c.mana));
    g_pauses.clear();
    NetMsgCastCreate_t cast = Cast(c.page, c.caster, c.victim, c.mode);
    cast.m_fCasterMana = c.mana;
    Sent();
    Dispatch(cast);
    EXPECT_EQ(g_pauses, c.pauses);
    // Both characters are party members: each one's own cast is shown.
    if (c.mode == 0 || c.mode == 3) ++combos;
    EXPECT_EQ(GetPlayScreen()->m_iSpellComboUpdates, combos) << "the play screen shows the cast's spell";
    EXPECT_TRUE(Sent().empty()) << "the current slot is current already: nothing to select";
  }
  EXPECT_EQ(GetPlayScreen()->m_iSpellCombo, 1);
  m_pCaster->m_iCurrentSpellSlot = 0;
  Sent();
  Dispatch(Cast(1, 3, 4, 0));
  EXPECT_EQ(m_pCaster->m_iCurrentSpellSlot, 0) << "slot 0 is used again as it is, and stays current";
  m_Bolt.m_pInfo->m_Record.m_ManaCost = {};
  g_EngineSettings = keptSettings;
  g_CharacterLinks = keptLinks;
}
}  // namespace

namespace {
TEST_F(ClientCastHandlersTest, TheBeltTakesACastableSpellLearnedAndLetsGoOfOneForgottenAndMorePointsAreNoted) {
  Spell_c fire{2, 3, kSpellInfoCastable};
  ASSERT_TRUE(SpellTableRegister(&fire));
  rpgCharacterInfo_c* rpg = ClientCharacterRpg(m_pCaster);
  rpg->m_bHasSpellBook = 1;
  rpg->ResetQuickSlots();
  ASSERT_TRUE(ApplyQuickSlot(m_pCaster, 1, QuickSlot_t{1, 1, -1, QUICK_SLOT_SPELL}));
  const auto combo = [](int32_t slot, int32_t page, int32_t index, int32_t kind) {
    return Packed(NetMsgSpellComboSet_t{NET_MSG_SPELL_COMBO_SET, 3, slot, page, index, -1, kind});
  };
  const auto level = [](int32_t page, int32_t index, int32_t value) {
    return NetMsgSpellbookChange_t{NET_MSG_SPELLBOOK_CHANGE, 3, page, index, value};
  };
  Sent();
  struct Case_t {
    const char* what;
    NetMsgSpellbookChange_t change;
    std::vector<Bytes> sent;
  } const cases[] = {
      {"learned: the first free slot after slot 0", level(2, 3, 1), {combo(2, 2, 3, QUICK_SLOT_SPELL)}},
      {"raised further", level(2, 3, 2), {}},
      {"not castable", level(1, 1, 1), {}},
      {"lowered, not forgotten", level(2, 3, 1), {}},
  };
  for (const Case_t& c : cases) {
    SCOPED_TRACE(c.what);
    Dispatch(c.change);
    EXPECT_EQ(Sent(), c.sent);
  }
  // Forgotten: every slot holding it gets the weapon attack back.
  ASSERT_TRUE(ApplyQuickSlot(m_pCaster, 4, QuickSlot_t{2, 3, -1, QUICK_SLOT_SPELL}));
  ASSERT_TRUE(ApplyQuickSlot(m_pCaster, 6, QuickSlot_t{2, 3, -1, QUICK_SLOT_SPELL}));
  Sent();
  Dispatch(level(2, 3, 0));
  EXPECT_EQ(Sent(), (std::vector<Bytes>{combo(4, kQuickSlotWeaponPage, 0, QUICK_SLOT_WEAPON_OTHER),
                                        combo(6, kQuickSlotWeaponPage, 0, QUICK_SLOT_WEAPON_OTHER)}));

  // More points than held are noted; the open spell book sees its own.
  PlayScreenCreate();
  struct Points_t {
    int32_t kind, count;
    bool bookOpen;
    uint8_t spells, items, perks;
  } const points[] = {
      {12, 2, false, 0, 1, 1}, {12, 2, false, 0, 0, 0}, {2, 3, false, 1, 0, 0},
      {2, 3, false, 0, 0, 0},  {2, 5, true, 0, 0, 0},   {0, 7, false, 0, 0, 0},
      {2, 1, false, 0, 0, 0},
  };
  for (const Points_t& p : points) {
    SCOPED_TRACE(std::to_string(p.kind) + " " + std::to_string(p.count));
    m_pCaster->m_bNewSpells = m_pCaster->m_bNewItems = m_pCaster->m_bNewPerks = 0;
    GetPlayScreen()->m_iWindowState = p.bookOpen ? PLAYSCREEN_BOOK : PLAYSCREEN_GAME;
    Dispatch(NetMsgSpellbookPoints_t{NET_MSG_SPELLBOOK_SKILLSPELLPERK_POINTS, 3, p.count, p.kind});
    EXPECT_EQ(m_pCaster->m_bNewSpells, p.spells);
    EXPECT_EQ(m_pCaster->m_bNewItems, p.items);
    EXPECT_EQ(m_pCaster->m_bNewPerks, p.perks);
  }
}
}  // namespace
