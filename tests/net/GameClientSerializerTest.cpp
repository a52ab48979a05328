// GameClientSerializerTest.cpp -- the game client's record of a saved game written and read back
// into another client: its fields, the object-id tables' part, the script system's globals, the
// dialogues cleared before the scripts are read, and a client without scripts refused.
#include <gtest/gtest.h>

#include <string>

#include "core/FileSystem.h"
#include "core/LuaMetaTable.h"
#include "core/LuaStateMachine.h"
#include "core/ScriptSystem.h"
#include "core/Serialize.h"
#include "core/Serializer.h"
#include "net/GameClient.h"
#include "tests/TestSupport.h"

namespace {
// Saves a client to one scratch file and loads it into a second client, with the global hooks
// standing in for the rest of the game. Write and Read transfer the serializer registry first and
// the client after it, and the two must keep that same order. SetUp installs the hooks before a
// test constructs a client, and TearDown clears them with the serializer's state, so nothing
// carries over.
class SavedScripts_c : public ScriptSystem_c {
 public:
  void Log(const char*, ...) override {}
  float GetRandom(float low, float) override { return low; }
};

// Lives outside the fixture because a captureless lambda, as the hook is, can reach a global but
// not a fixture member.
int g_iDialogClears = 0;

std::string Path() { return test::ScratchDir() + "/client/client.sav"; }

class GameClientSerializerTest : public testing::Test {
 protected:
  void SetUp() override {
    g_iDialogClears = 0;
    g_GameClientHooks = {};
    g_GameClientHooks.m_pfnCreateScriptSystem = []() -> ScriptSystem_c* { return new SavedScripts_c; };
    g_GameClientHooks.m_pfnClearDialogs = [] { ++g_iDialogClears; };
    // The id tables' part: one marker word.
    g_GameClientHooks.m_pfnTransferObjectIds = [](Serializeable_c& stream) {
      // One hook serves both directions: the word goes out on a write and is replaced from the
      // stream on a read. Any other value means the two sides lost step before this point.
      uint32_t marker = 0x1D7AB1E5;
      stream.TransferValue(marker);
      if (marker != 0x1D7AB1E5) stream.SetError();
    };
  }
  void TearDown() override {
    g_GameClientHooks = {};
    SerializerReset();
  }
  static bool Write(GameClient_c* client) {
    Writeable_c out(Path().c_str(), 0x10000);
    if (!out.Open()) return false;
    SerializerTransferRegistry(out, false);
    void* object = client;
    client->GetSerializer()->WriteObject(out, object);
    const bool failed = out.HasError();
    // Close runs even after a failed write, since it stands first in the condition; the error is
    // taken before it.
    return out.Close() && !failed;
  }
  static bool Read(GameClient_c* client) {
    Readable_c in(FileOpenPath(Path().c_str()), 0x10000);
    if (!in.Open()) return false;
    SerializerTransferRegistry(in, false);
    SerializerReadObject(in, client);
    return !in.HasError() && client;
  }
};
}  // namespace

TEST_F(GameClientSerializerTest, TheRecordComesBackIntoAnotherClient) {
  GameClient_c saved;
  saved.m_szName = "hero";
  saved.m_iGameState = GAME_STATE_PLAYING;
  saved.m_dLastReplicateTime = 12.5;
  saved.m_dReplicateInterval = 0.25;
  saved.m_pScripts->GetStateMachine()->GetGlobals()->SetInt("gold", 77);
  ASSERT_TRUE(Write(&saved));

  GameClient_c loaded;
  ASSERT_TRUE(Read(&loaded));
  EXPECT_STREQ(loaded.m_szName, "hero");
  EXPECT_EQ(loaded.m_iGameState, GAME_STATE_PLAYING);
  EXPECT_EQ(loaded.m_dLastReplicateTime, 12.5);
  EXPECT_EQ(loaded.m_dReplicateInterval, 0.25);
  int gold = 0;
  EXPECT_TRUE(loaded.m_pScripts->GetStateMachine()->GetGlobals()->GetInt("gold", &gold));
  EXPECT_EQ(gold, 77);
  // The count spans both constructors, the write and the read, so a clear during saving would make
  // it 2.
  EXPECT_EQ(g_iDialogClears, 1);
}

TEST_F(GameClientSerializerTest, AClientWithoutScriptsIsNotSaved) {
  // Must come before the client is constructed, because the constructor is what calls the hook.
  g_GameClientHooks.m_pfnCreateScriptSystem = nullptr;
  GameClient_c bare;
  EXPECT_FALSE(Write(&bare));
}
