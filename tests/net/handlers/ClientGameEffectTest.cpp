// ClientGameEffectTest.cpp -- the game effects the server announces to the client: spawned on
// every object of their tag under one id, the table keeping the first, and each one's end sent
// back to the server through the game client; an effect played without its owner spawned where
// its target stands.
#include <vector>

#include "characters/NPC.h"
#include "characters/ObjectIdTables.h"

#include "net/GameClient.h"
#include "net/GameNetSpellMessages.h"
#include "net/ModuleGameNet.h"
#include "net/NetLink.h"
#include "net/handlers/ClientMessageHandlers.h"
#include "tests/HXParticles/SceneFxTestSupport.h"
#include "tests/net/handlers/ClientDispatchSupport.h"

namespace {

class ClientGameEffectTest : public fxtest::SceneFxTest {
 protected:
  void SetUp() override {
    SceneFxTest::SetUp();
    ASSERT_TRUE(GetModuleGameNet()->Init());
    ClientRegisterMessageHandlers();
    ASSERT_TRUE(NetworkStartLocal());
    CreateGameClient();
    ASSERT_TRUE(g_pNetClient->Connect("127.0.0.1", 0));
    ASSERT_EQ(g_pNetServer->Poll(0), 0);
    g_pGameClient->m_iConnectionState = GAME_CLIENT_LOGGED_IN;
  }
  void TearDown() override {
    SceneFxRemoveAll();
    g_pGameClient->Release();
    g_pGameClient = nullptr;
    NetworkStop();
    GetModuleGameNet()->Shutdown();
    SceneFxTest::TearDown();
  }
  template <typename R>
  static void Dispatch(const R& record) {
    ASSERT_TRUE(test::DispatchToClient(&record));
  }
  static NetMsgGameEffectCreate_t Create(int32_t id, const char* name, const char* tag) {
    NetMsgGameEffectCreate_t r{NET_MSG_GAME_EFFECT_CREATE, id, {}, {}, {}, 0.0f, 0, {}, {}, 0.0f};
    std::snprintf(r.m_szEffectName, sizeof(r.m_szEffectName), "%s", name);
    std::snprintf(r.m_szTagName, sizeof(r.m_szTagName), "%s", tag);
    return r;
  }
  // The ids of the messages the client sent since the last call.
  static std::vector<int> SentIds() {
    std::vector<int> ids;
    uint8_t buffer[12000];
    for (int32_t n; (n = g_pNetServer->Receive(0, buffer, sizeof(buffer))) > 0;) ids.push_back(buffer[1]);
    return ids;
  }
};

TEST_F(ClientGameEffectTest, AnEffectSpawnsOnEveryTaggedObjectAndEachEndIsSentBack) {
  Describe("fx_new glow\nfx_animmesh \"crate.msh\" \"\" 30");
  SceneAnimMesh_c* tagged[] = {Attacher(4, 0, 4), Attacher(8, 0, 8), Attacher(12, 0, 12)};
  for (SceneAnimMesh_c* object : tagged) m_pWorld->AddTag(object, "gate");
  tagged[1]->m_uFlags |= SCENE_OBJECT_STOPPED;
  SceneAnimMesh_c* other = Attacher(20, 0, 20);

  Dispatch(Create(500, "glow", "gate"));
  Dispatch(Create(501, "glow", ""));         // no tag: nothing
  Dispatch(Create(502, "glow", "nowhere"));  // a tag nobody carries: nothing
  Dispatch(Create(503, "missing", "gate"));  // no such template: nothing
  EXPECT_EQ(SceneFxLiveCount(), 3);
  EXPECT_FALSE(tagged[1]->m_uFlags & SCENE_OBJECT_STOPPED);
  EffectIdTable_t& table = EffectIdTableGet();
  EXPECT_EQ(table.Count(), 1) << "the first effect of the id stays in the table";
  ASSERT_NE(table.Lookup(500), nullptr);
  EXPECT_EQ(table.Lookup(500)->m_Value->m_iNetworkId, 500);
  EXPECT_TRUE(SentIds().empty());

  // Each effect that ends tells the server, and the id leaves the table.
  SceneFxRemoveAll();
  EXPECT_EQ(SentIds(), (std::vector<int>{NET_MSG_GAME_EFFECT_DESTROYED, NET_MSG_GAME_EFFECT_DESTROYED,
                                         NET_MSG_GAME_EFFECT_DESTROYED}));
  EXPECT_EQ(table.Lookup(500), nullptr);
  for (SceneAnimMesh_c* object : tagged) object->Release();
  other->Release();
}

TEST_F(ClientGameEffectTest, AnEffectWithoutItsOwnerSpawnsWhereItsTargetStands) {
  Describe("fx_new glow\nfx_animmesh \"crate.msh\" \"\" 30");
  ResetObjectIdTables();
  auto* target = new NPC_c(4, "target");
  target->m_afPosition[0] = 6.0f, target->m_afPosition[1] = 1.0f, target->m_afPosition[2] = 9.0f;
  ASSERT_TRUE(ObjectIdRegister(OBJECT_IDS_CHARACTERS, 4, target));
  struct Case {
    const char* what;
    int32_t owner, target;
    const char* effect;
    int spawned;
  } const cases[] = {
      {"a missing owner", 9, 4, "glow", 1},
      {"no owner", -1, 4, "glow", 1},
      {"a missing target", -1, 8, "glow", 0},
      {"no such template", -1, 4, "missing", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NetMsgPlayEffect_t play{NET_MSG_PLAY_EFFECT, c.owner, c.target, ""};
    std::snprintf(play.m_szEffectName, sizeof(play.m_szEffectName), "%s", c.effect);
    Dispatch(play);
    ASSERT_EQ(SceneFxLiveCount(), c.spawned);
    if (SceneFx_c* fx = SceneFxNext(nullptr)) {
      EXPECT_EQ(fx->m_pAttacher, nullptr) << "spawned free, not on the target";
      EXPECT_FLOAT_EQ(fx->GetTransform()._41, 6.0f);
      EXPECT_FLOAT_EQ(fx->GetTransform()._42, 1.0f);
      EXPECT_FLOAT_EQ(fx->GetTransform()._43, 9.0f);
    }
    SceneFxRemoveAll();
  }
  ResetObjectIdTables();
  target->Release();
}
}  // namespace
