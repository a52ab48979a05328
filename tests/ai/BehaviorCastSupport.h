// BehaviorCastSupport.h -- the behaviour fixture with spells: a small client spell table the test
// fills spell by spell, characters with role-playing data whose cast animations start (each cast
// is kept as the character's pending cast, its place, aim and target read by the test), and the
// character links the casts ask (the spell table, the rules' can-cast test, the target test, the
// weapon's spell and a spell's range) answered by the fixture. Its client variant logs a game
// client in on the in-process link, so that the casts that go to the server at once (the forced
// ones) are read at the link's server end as the requests they are.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ai/Brain.h"
#include "ai/BrainRegistry.h"
#include "characters/CharacterLinks.h"
#include "characters/Player.h"
#include "core/ModuleQrnConfig.h"
#include "net/GameNetSpellMessages.h"
#include "net/NetLink.h"
#include "rpg/RpgSpellLinks.h"
#include "rpg/hxCharacterInfo.h"
#include "scene/Pers.h"
#include "spells/hxSpell.h"
#include "tests/ai/BehaviorTestSupport.h"
#include "tests/net/handlers/ClientDispatchSupport.h"

namespace behaviortest {
// A cast the character started, as its animation would make it.
struct CastSeen_t {
  int32_t m_iPage;
  int32_t m_iIndex;
  NPC_c* m_pTarget;
  D3DXVECTOR4 m_vTo;
};

class CastRecorder_i {
 public:
  virtual ~CastRecorder_i() = default;
  // The cast started last (forgotten then); page -1 for none.
  virtual CastSeen_t TakeCast() = 0;
};

// A character whose cast animations start at once; its pending cast is the cast it started.
template <typename Base_t>
class Casting_T : public Base_t, public CastRecorder_i {
 public:
  Casting_T(uint32_t id, const char* name) : Base_t(id, name) {}
  bool StartCastAnimation(int32_t, int32_t, int32_t) override { return true; }
  void PlayCastAnimation(int32_t, int32_t, int32_t) override {}
  CastSeen_t TakeCast() override {
    const auto& cast = this->m_PendingCast;
    const CastSeen_t seen{cast.m_iPage, cast.m_iIndex, cast.m_pTarget, cast.m_vTo};
    this->ClearPendingCast();
    return seen;
  }
};
using CastingNpc_c = Casting_T<NPC_c>;
using CastingPlayer_c = Casting_T<Player_c>;

inline int32_t g_iWeaponIndex = -1;
inline float g_fSpellRange = 0.0f;
inline int32_t g_iAutoPauses = 0;

class BehaviorCastTest : public BehaviorTest {
 protected:
  void SetUp() override {
    BehaviorTest::SetUp();
    m_SavedLinks = g_CharacterLinks;
    m_SavedSpellLinks = g_RpgSpellLinks;
    m_SavedOutOfAmmo = g_EngineSettings.m_bClPauseOutofammo;
    SpellTableInitPages();
    SpellTableClear();
    RpgSpellLinksInstall();
    g_iWeaponIndex = -1;
    g_fSpellRange = 0.0f;
    g_iAutoPauses = 0;
    g_CharacterLinks.m_pfnSpellTableGet = [](int32_t page, int32_t index, int32_t* kind, uint32_t* flags) {
      const hxSpell_c* spell = SpellTableGet(page, index);
      if (!spell) return false;
      *kind = spell->m_pInfo->m_iKind, *flags = spell->m_pInfo->m_uFlags;
      return true;
    };
    g_CharacterLinks.m_pfnCastAllowed = [](NPC_c* caster, int32_t page, int32_t index, NPC_c*) {
      const hxSpell_c* spell = SpellTableGet(page, index);
      auto* rpg = dynamic_cast<rpgCharacterInfo_c*>(caster->m_pRpgData);
      return spell && rpg && RpgCanCastNow(spell->m_pInfo, rpg, -1);
    };
    // The rules' test of the spell's target kind.
    g_CharacterLinks.m_pfnRpgIsValidTarget = [](NPC_c* caster, int32_t page, int32_t index, NPC_c* target) {
      const hxSpell_c* spell = SpellTableGet(page, index);
      const rpgCharacterInfo_c* rpg = Rpg(caster);
      return spell && rpg && target && RpgIsValidTarget(rpg, spell->m_pInfo->m_Record.m_iTarget, Rpg(target));
    };
    g_CharacterLinks.m_pfnWeaponSpell = [](NPC_c*, int32_t* page, int32_t* index) {
      *page = 5, *index = g_iWeaponIndex;
      return g_iWeaponIndex >= 0;
    };
    g_CharacterLinks.m_pfnSpellRange = [](NPC_c*, int32_t, int32_t) { return g_fSpellRange; };
    g_CharacterLinks.m_pfnGameAutoPause = [](int32_t, NPC_c*) { ++g_iAutoPauses; };
  }
  void TearDown() override {
    for (auto& character : m_Characters) {
      character->ClearPendingCast();
      character->ClearBrains();
    }
    BrainSetsClear();
    BehaviorTest::TearDown();
    SpellTableClear();
    m_Spells.clear();
    g_CharacterLinks = m_SavedLinks;
    g_RpgSpellLinks = m_SavedSpellLinks;
    g_EngineSettings.m_bClPauseOutofammo = m_SavedOutOfAmmo;
  }

  // A castable spell of the kind at the place, filed in the table; flags are OR-ed in.
  hxSpell_c* Spell(const char* name, int32_t page, int32_t index, int32_t kind, uint32_t flags = 0,
                   rpgSpellInfo_c* made = nullptr) {
    m_Spells.emplace_back(std::make_unique<hxSpell_c>(made));
    rpgSpellInfo_c* info = m_Spells.back()->m_pInfo;
    info->m_iPage = page;
    info->m_iIndex = index;
    info->m_iKind = kind;
    info->m_uFlags = kSpellInfoCastable | flags;
    info->m_szName = name;
    EXPECT_TRUE(SpellTableRegister(m_Spells.back().get()));
    return m_Spells.back().get();
  }
  // A character of the kind at the point with client role-playing data and a spell book, standing
  // where the test puts it and facing +x.
  template <typename Character_t = CastingNpc_c>
  Character_t* Caster(uint32_t id, const D3DXVECTOR4& at, int32_t alignment = 2) {
    m_Characters.push_back(std::make_unique<Character_t>(id, "mage"));
    auto* character = static_cast<Character_t*>(m_Characters.back().get());
    EXPECT_TRUE(IdTableAddCharacter(character, id));
    character->m_AnimCaps |= NPC_ANIM_CAN_MOVE;
    auto* rpg = new hxCharacterInfo_c;
    rpg->m_uNetworkId = id;
    rpg->m_iAlignment = alignment;
    rpg->m_fHealth = 10.0f;
    rpg->m_fMana = 100.0f;
    rpg->CreateSpellBook();
    character->m_pRpgData = rpg;
    character->m_iAlignment = alignment;
    character->PlaceAt(at);
    character->TurnTo(D3DXVECTOR4(1, 0, 0, 0), 0.0);
    character->TesselActor_c::Update(0.0);
    MoveCtlInit(&character->m_MoveCtl, character);
    return character;
  }
  static rpgCharacterInfo_c* Rpg(NPC_c* character) { return dynamic_cast<rpgCharacterInfo_c*>(character->m_pRpgData); }
  static void Learn(NPC_c* character, const hxSpell_c* spell, float level = 1.0f) {
    Rpg(character)->SetSpellLevel(spell->m_pInfo, level);
  }
  // The cast the character started last (forgotten then); page -1 for none.
  static CastSeen_t TakeCast(NPC_c* character) {
    auto* recorder = dynamic_cast<CastRecorder_i*>(character);
    return recorder ? recorder->TakeCast() : CastSeen_t{-1, -1, nullptr, {}};
  }
  static void Face(NPC_c* character, float x, float z) {
    character->TurnTo(D3DXVECTOR4(x, 0, z, 0), 0.0);
    character->TesselActor_c::Update(0.0);
  }
  // The character runs a brain of its own (the line of sight is kept by the running brain).
  static ai::Brain_c* GiveBrain(NPC_c* character) {
    ai::BrainSet_c* set = BrainSetAdd("casters");
    if (!set->m_iCount) set->Add(new ai::BrainFuzzy_c("cast"));
    character->SetBrains(set->m_apPrototypes, set->m_iCount, true, false);
    character->ActivateTopBrain();
    return CharacterFindBrain(character, "cast");
  }
  // The brain's notice that the character used the spell.
  static CharacterBrainNotice_t Used(const hxSpell_c* spell) {
    CharacterBrainNotice_t notice;
    notice.m_pRecord = spell ? spell->m_pInfo : nullptr;
    return notice;
  }

  CharacterLinks_t m_SavedLinks = {};
  RpgSpellLinks_t m_SavedSpellLinks = {};
  uint8_t m_SavedOutOfAmmo = 1;
  std::vector<std::unique_ptr<hxSpell_c>> m_Spells;
};

// The close fight: a weapon's blow (5, 0) and a fire bolt (7, 1), both learnt by an owner at
// (10, 0, 10) whose enemy stands at (20, 0, 10); a spell range of 2.0 (a reach of 2.1 between
// two characters of no body).
class BehaviorFightTest : public BehaviorCastTest {
 protected:
  void SetUp() override {
    BehaviorCastTest::SetUp();
    g_iWeaponIndex = 0;
    g_fSpellRange = 2.0f;
    m_pWeapon = Spell("weapon_bash", 5, 0, SPELL_TYPE_CONTACT);
    m_pFire = Spell("fire_bolt", 7, 1, SPELL_TYPE_HORIZONTAL_ATTACK);
    m_pOwner = Caster(1, P(10, 0, 10), 1);
    m_pEnemy = Caster(2, P(20, 0, 10), 0);
    Learn(m_pOwner, m_pWeapon);
    Learn(m_pOwner, m_pFire);
    SetEnemy(m_pOwner, m_pEnemy);
  }
  AIContext* Context() { return &m_pOwner->m_AIContext; }

  hxSpell_c* m_pWeapon = nullptr;
  hxSpell_c* m_pFire = nullptr;
  NPC_c* m_pOwner = nullptr;
  NPC_c* m_pEnemy = nullptr;
};

// The cast fixture with a logged-in game client on the in-process link.
class BehaviorCastClientTest : public BehaviorCastTest {
 protected:
  using Bytes = std::vector<uint8_t>;

  void SetUp() override {
    BehaviorCastTest::SetUp();
    ASSERT_TRUE(test::StartLoggedInClient());
  }
  void TearDown() override {
    test::StopLoggedInClient();
    BehaviorCastTest::TearDown();
  }
  // The cast requests the client sent since the last call (its other messages dropped).
  static std::vector<Bytes> SentCasts() {
    std::vector<Bytes> casts;
    uint8_t buffer[12000];
    for (int32_t n; (n = g_pNetServer->Receive(0, buffer, sizeof(buffer))) > 0;)
      if (n > 1 && buffer[1] == NET_MSG_REQUEST_CAST) casts.emplace_back(buffer, buffer + n);
    return casts;
  }
  // The packet of the request the caster sends for the spell from the point to the point.
  static Bytes CastRequest(const NPC_c* caster, const hxSpell_c* spell, const NPC_c* target, const D3DXVECTOR4& from,
                           const D3DXVECTOR4& to, bool instant = false) {
    NetMsgRequestCast_t request = {};
    request.m_uId = NET_MSG_REQUEST_CAST;
    request.m_iCaster = static_cast<int32_t>(caster->m_uNetworkId);
    request.m_afFirst[0] = from.x, request.m_afFirst[1] = from.y, request.m_afFirst[2] = from.z;
    request.m_afSecond[0] = to.x, request.m_afSecond[1] = to.y, request.m_afSecond[2] = to.z;
    request.m_iTarget = target ? static_cast<int32_t>(target->m_uNetworkId) : -1;
    request.m_iPage = spell->m_pInfo->m_iPage;
    request.m_iIndex = spell->m_pInfo->m_iIndex;
    request.m_bInstant = instant ? 1 : 0;
    return test::PackedMessage(&request);
  }
};
}  // namespace behaviortest
