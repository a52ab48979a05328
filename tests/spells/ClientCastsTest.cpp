// ClientCastsTest.cpp -- casts the server announces, played on the client through the dispatcher:
// who starts the cast and its delay, what the spell type is asked to show by kind and at which
// point, the buff's duration, the copy flag; and the cast record's saved form and its refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "HXWorld/TesselWorld.h"
#include "HXWorld/WorldObjectClasses.h"
#include "characters/CharacterClasses.h"
#include "collision/BoundingVolumes.h"
#include "core/File.h"
#include "core/FileSystem.h"
#include "core/Serialize.h"
#include "core/Serializer.h"
#include "net/GameNetSpellMessages.h"
#include "net/handlers/ClientCharacters.h"
#include "objects/hxObjectClasses.h"
#include "rpg/rpgCharacterInfo.h"
#include "scene/ColWorld.h"
#include "scene/ModuleScene.h"
#include "spells/hxCast.h"
#include "spells/hxSpell.h"
#include "tests/TestSupport.h"
#include "tests/net/handlers/ClientHandlersTestSupport.h"

namespace {
std::vector<std::string> g_calls;

std::string Id(const NPC_c* character) {
  return character ? std::to_string(NPC_c::IdOf(const_cast<NPC_c*>(character))) : "none";
}
std::string At(const D3DXVECTOR4& p) {
  return std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y));
}

// A spell type that tells what it is asked, over information of its own place and duration.
class ShownSpell_c : public hxSpell_c {
 public:
  ShownSpell_c(int32_t page, int32_t index) {
    m_pInfo->m_szName = "shown";
    m_pInfo->m_iPage = page, m_pInfo->m_iIndex = index;
    m_pInfo->m_Record.m_Duration = {2.0f, 40.0f};  // 6 s at level 3
  }
  void Apply(hxCast_c* cast, NPC_c* target, const D3DXVECTOR4& point) override {
    g_calls.push_back("apply " + Id(target) + " at " + At(point) + (cast->m_bSecondFlag ? " copy" : ""));
  }
  void ApplyToVictim(NPC_c* victim, hxCast_c*) override { g_calls.push_back("touch " + Id(victim)); }
  void ApplyAtPoint(hxCast_c*, NPC_c* victim, const D3DXVECTOR4&) override {
    g_calls.push_back("failed " + Id(victim));
  }
  hxAttachedCast_c* CreateAttachedCast(hxCast_c* cast, NPC_c* character) override {
    g_calls.push_back("attach " + Id(character));
    return m_bLeavesNone ? nullptr : hxSpell_c::CreateAttachedCast(cast, character);
  }
  void PlayBuffEffects(SceneObject_c* object, double seconds, SceneObject_c*) override {
    g_calls.push_back("buff " + Id(dynamic_cast<NPC_c*>(object)) + " " +
                      std::to_string(static_cast<int>(seconds)));
  }
  bool m_bLeavesNone = false;
};

class ClientCastsTest : public ClientHandlersTest {
 protected:
  void SetUp() override {
    ClientHandlersTest::SetUp();
    // The effects casts leave are world objects of the game's class, held by the current world.
    g_SceneObjectClasses.Clear();
    g_ColObjectClasses.Clear();
    RegisterWorldObjectClasses();
    RegisterGameObjectClasses();
    m_pWorld = new TesselWorld_c(2, 2);
    SetCurrentTesselWorld(m_pWorld, false);
    g_calls.clear();
    ASSERT_TRUE(SpellTableRegister(&m_Spell));
    m_pCaster = Character(3);
    m_pTarget = Character(4);
  }
  void TearDown() override {
    SetCurrentTesselWorld(nullptr, false);
    m_pWorld->Release();
    SpellTableClear();
    for (NPC_c* character : {m_pCaster, m_pTarget}) character->Release();
    g_ColObjectClasses.Clear();
    g_SceneObjectClasses.Clear();
    ClientHandlersTest::TearDown();
  }
  static Player_c* Character(int32_t id) {
    auto* player = new Player_c(static_cast<uint32_t>(id), "ann");
    player->m_pRpgData = new rpgCharacterInfo_c;
    EXPECT_TRUE(ObjectIdRegister(OBJECT_IDS_CHARACTERS, static_cast<uint32_t>(id), player));
    return player;
  }
  // A cast of level 3 and delay 1.5 at (6, 7) toward (8, 9), the caster's health 40 and mana 9, at
  // no time of day (every coefficient 1).
  static NetMsgCastCreate_t Cast(int32_t caster, int32_t target, int32_t kind, int32_t parentPage = -1) {
    return {NET_MSG_CAST_CREATE, 2, 5,          3.0f, 1.5f, caster, {6, 7, 0}, target,
            {8, 9, 0},           0, parentPage, -1,   kind, 40.0f,  9.0f,      -1};
  }
  rpgCharacterInfo_c& Rpg(NPC_c* character) { return *ClientCharacterRpg(character); }

  ShownSpell_c m_Spell{2, 5};
  Player_c* m_pCaster = nullptr;
  Player_c* m_pTarget = nullptr;
  TesselWorld_c* m_pWorld = nullptr;
};

TEST_F(ClientCastsTest, ACastStartsOnlyAtItsOwnCasterAndShowsItsKindAtTheTargetPoint) {
  BoundingBox_t box(D3DXVECTOR4(0, 0, 0, 1), D3DXVECTOR4(2, 4, 2, 1));
  const struct {
    const char* m_pszWhat;
    NetMsgCastCreate_t m_Message;
    bool m_bBox;
    std::vector<std::string> m_Calls;
    bool m_bStarted;  // the caster's cast start ran, with its delay
  } cases[] = {
      {"applied", Cast(3, 4, 0), false, {"apply 4 at 8,9"}, true},
      {"applied at the target's centre", Cast(3, 4, 0), true, {"apply 4 at 1,2"}, true},
      {"apply failed", Cast(3, 4, 3), false, {"apply 4 at 8,9", "failed 4"}, true},
      {"touched", Cast(3, 4, 1), false, {"touch 4"}, false},
      {"attached", Cast(3, 4, 2), false, {"attach 4", "buff 4 6"}, false},
      {"attached to nobody", Cast(3, -1, 2), false, {}, false},
      {"a trap", Cast(-1, 4, 0), false, {"apply 4 at 8,9"}, false},
      {"produced by another cast", Cast(3, 4, 0, 4), false, {"apply 4 at 8,9"}, false},
      {"an unknown target", Cast(3, 77, 0), false, {"apply none at 8,9"}, true},
      {"an unknown kind", Cast(3, 4, 9), false, {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.m_pszWhat);
    g_calls.clear();
    m_pCaster->m_iCastsStarted = 0;
    Rpg(m_pCaster).SetSpellDelay(5, 2, 0.0f, 0.0f);
    m_pTarget->m_pBox = c.m_bBox ? &box : nullptr;
    Dispatch(c.m_Message);
    EXPECT_EQ(g_calls, c.m_Calls);
    EXPECT_EQ(m_pCaster->m_iCastsStarted, c.m_bStarted ? 1 : 0);
    EXPECT_FLOAT_EQ(Rpg(m_pCaster).GetSpellDelay(2, 5), c.m_bStarted ? 1.5f : 0.0f);
    EXPECT_FLOAT_EQ(Rpg(m_pCaster).m_FullDelays.Get(2, 5), c.m_bStarted ? 1.5f : 0.0f);
    if (c.m_bStarted) {
      EXPECT_EQ(m_pCaster->m_CastPosition, D3DXVECTOR4(8, 9, 0, 1));
    }
  }
  m_pTarget->m_pBox = nullptr;
  EXPECT_EQ(ObjectIdCount(OBJECT_IDS_ATTACHED_CASTS), 1);
  Dispatch(NetMsgAttachedCastId_t{NET_MSG_ATTACHED_CAST_DESTROY, 0});
  EXPECT_EQ(ObjectIdCount(OBJECT_IDS_ATTACHED_CASTS), 0);
}

TEST_F(ClientCastsTest, TheCasterTakesItsHealthUnlessDeadAndItsManaAndAnUnknownCasterDropsTheCast) {
  Rpg(m_pCaster).m_fHealth = 100.0f;
  Dispatch(Cast(3, 4, 1));
  EXPECT_FLOAT_EQ(Rpg(m_pCaster).m_fHealth, 40.0f);
  EXPECT_FLOAT_EQ(Rpg(m_pCaster).m_fMana, 9.0f);
  Rpg(m_pCaster).m_fHealth = 0.0f;
  Rpg(m_pCaster).m_fMana = 1.0f;
  Dispatch(Cast(3, 4, 1));
  EXPECT_FLOAT_EQ(Rpg(m_pCaster).m_fHealth, 0.0f);
  EXPECT_FLOAT_EQ(Rpg(m_pCaster).m_fMana, 9.0f);
  EXPECT_TRUE(Logged("\tcasting shown by 3, victim 4"));

  g_calls.clear();
  Dispatch(Cast(55, 4, 0));
  EXPECT_TRUE(g_calls.empty());
  EXPECT_TRUE(Logged("\tnpc not found"));
  // No spell at the place: the caster still casts, nothing is shown.
  NetMsgCastCreate_t none = Cast(3, 4, 0);
  none.m_iPage = -1;
  m_pCaster->m_iCastsStarted = 0;
  Dispatch(none);
  EXPECT_TRUE(g_calls.empty());
  EXPECT_EQ(m_pCaster->m_iCastsStarted, 1);
  EXPECT_TRUE(Logged("\tcasting  by 3, victim 4"));
  // A spell that leaves no effect attaches nothing and plays no buff.
  g_calls.clear();
  m_Spell.m_bLeavesNone = true;
  Dispatch(Cast(3, 4, 2));
  m_Spell.m_bLeavesNone = false;
  EXPECT_EQ(g_calls, std::vector<std::string>{"attach 4"});
  EXPECT_EQ(ObjectIdCount(OBJECT_IDS_ATTACHED_CASTS), 0);
  // A copy reaches the spell type as one.
  g_calls.clear();
  NetMsgCastCreate_t copy = Cast(3, 4, 0);
  copy.m_bManagedElsewhere = 1;
  Dispatch(copy);
  EXPECT_EQ(g_calls, std::vector<std::string>{"apply 4 at 8,9 copy"});
}

// The record saved among a caster and a spell that live outside the file.
class CastRecordTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SpellTableRegister(&m_Spell));
    m_pCaster = new Player_c(3, "ann");
  }
  void TearDown() override {
    SerializerTableClear();
    SpellTableClear();
    m_pCaster->Release();
  }
  std::string Save(hxCast_c* cast) {
    const std::string path = test::ScratchDir() + "/client_cast.bin";
    Writeable_c out(path.c_str(), 0x10000);
    EXPECT_TRUE(out.Open());
    SerializerTransferRegistry(out, false);
    SerializerTransferRegistered(out, m_pCaster);
    void* object = cast;
    hxCastSerializer()->WriteObject(out, object);
    EXPECT_FALSE(out.HasError());
    EXPECT_TRUE(out.Close());
    return path;
  }
  // The record read back, or null; the stream's error in the flag.
  // The caster's place in the file binds to a record rather than a character unless bindCaster.
  hxCast_c* Load(const std::string& path, bool* error, bool bindCaster = true) {
    Readable_c in(FileOpenPath(path.c_str()), 0x10000);
    EXPECT_TRUE(in.Open());
    in.SetRefusesDamage();
    SerializerTransferRegistry(in, false);
    hxCast_c notACharacter;
    if (bindCaster)
      SerializerTransferRegistered(in, m_pCaster);
    else
      SerializerTransferRegistered(in, &notACharacter);
    hxCast_c* read = nullptr;
    SerializerReadObject(in, read);
    *error = in.HasError();
    return read;
  }
  static void Free(hxCast_c* cast) {
    while (cast && cast->Release() > 0) {
    }
  }

  hxSpell_c m_Spell{[] {
    auto* info = new rpgSpellInfo_c;
    info->m_iPage = 12, info->m_iIndex = 78;
    return info;
  }()};
  Player_c* m_pCaster = nullptr;
};

TEST_F(CastRecordTest, ASavedCastReturnsWithItsSpellCasterAndReferences) {
  for (bool withSpell : {true, false}) {
    SCOPED_TRACE(withSpell);
    auto* cast = new hxCast_c(true);
    EXPECT_EQ(cast->m_bSecondFlag, 1);
    CastSetSpell(cast, withSpell ? m_pCaster : nullptr, withSpell ? &m_Spell : nullptr, 4);
    cast->m_fFirst = 5.0f;
    cast->m_Point = D3DXVECTOR4(1, 2, 3, 1);
    cast->m_iFirst = 2, cast->m_iSecond = 9;
    cast->m_fValue = 0.5f;
    cast->m_bFirstFlag = 1;
    cast->AddRef();
    const std::string path = Save(cast);
    bool error = true;
    hxCast_c* read = Load(path, &error);
    ASSERT_NE(read, nullptr);
    EXPECT_FALSE(error);
    EXPECT_EQ(read->GetRefCount(), 2u);
    EXPECT_EQ(read->m_pSpell, withSpell ? &m_Spell : nullptr);
    EXPECT_EQ(read->m_pCaster, withSpell ? m_pCaster : nullptr);
    EXPECT_EQ(read->m_fFirst, 5.0f);
    EXPECT_EQ(read->m_Point, D3DXVECTOR4(1, 2, 3, 1));
    EXPECT_EQ(read->m_iFirst, 2);
    EXPECT_EQ(read->m_iSecond, 9);
    EXPECT_EQ(read->m_fValue, 0.5f);
    EXPECT_EQ(read->m_bFirstFlag, 1);
    EXPECT_EQ(read->m_iLast, 4);
    Free(read);
    Free(cast);
    SerializerTableClear();
  }
}

TEST_F(CastRecordTest, AStoredCastWithoutReferencesOrWithAPlaceOutsideTheTableIsRefused) {
  // The caster's place in the file, the references and the spell's page, as the writer puts them.
  const struct {
    const char* m_pszWhat;
    uint32_t m_uReferences;
    int32_t m_iPage;
    float m_fLevel;
  } cases[] = {
      {"no references", 0, 12, 1.0f},
      {"a page past the table", 1, 16, 1.0f},
      {"a level that is no number", 1, 12, NAN},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.m_pszWhat);
    auto* cast = new hxCast_c;
    CastSetSpell(cast, m_pCaster, &m_Spell, 0);
    cast->m_fFirst = c.m_fLevel;
    cast->SetRefCount(c.m_uReferences);
    m_Spell.m_pInfo->m_iPage = c.m_iPage;
    const std::string path = Save(cast);
    m_Spell.m_pInfo->m_iPage = 12;
    cast->SetRefCount(1);
    Free(cast);
    SerializerTableClear();
    bool error = false;
    hxCast_c* read = Load(path, &error);
    EXPECT_TRUE(error);
    if (read) {
      EXPECT_EQ(read->GetRefCount(), 1u) << "a refused record keeps its reader's one reference";
      Free(read);
    }
    SerializerTableClear();
  }
  // A caster that does not resolve to a character is refused too.
  auto* cast = new hxCast_c;
  CastSetSpell(cast, m_pCaster, &m_Spell, 0);
  const std::string path = Save(cast);
  Free(cast);
  SerializerTableClear();
  bool error = false;
  hxCast_c* read = Load(path, &error, false);
  EXPECT_TRUE(error);
  if (read) {
    EXPECT_EQ(read->m_pCaster, nullptr);
    Free(read);
  }
}
}  // namespace
