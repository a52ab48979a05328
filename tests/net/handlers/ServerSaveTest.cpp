// ServerSaveTest.cpp -- saved games in one process: a save and an auto-save written through a
// temporary file into the profile's folder with their header, saving twice, quitting after a
// save, failed writes and bad names, loading a save into a new game with its scripts' state and
// timed scripts, saves with empty world entries, and damaged saves and bad names refused without
// ending the program.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "game/PlayerProfiles.h"
#include "core/Crc32.h"
#include "core/Demon.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "core/LuaMetaTable.h"
#include "core/ScriptSystem.h"
#include "core/Serialize.h"
#include "core/Serializer.h"
#include "game/SaveHeader.h"
#include "game/SaveSlots.h"
#include "net/GameSave.h"
#include "net/MapInfoTable.h"
#include "net/handlers/ServerSave.h"
#include "rpg/rpgCharacter.h"
#include "rpg/rpgCharacterTable.h"
#include "scripting/ServerScriptSystem.h"
#include "tests/TestSupport.h"
#include "tests/net/GameServerTestSupport.h"

namespace {
// A server whose world array a test fills.
class WorldsServer_c : public GameServerSingle_c {
 public:
  WorldsServer_c() : GameServerSingle_c("worlds", -1) {}
  GrowArray_T<GameServerWorld_c*, 16>& Worlds() { return m_Worlds; }
};

// A timed script of a kind a save keeps: its own factory writes the base fields and a tag.
class SavedDemon_c : public Demon_c {
 public:
  bool Fire(ScriptSystem_c*) override { return true; }
  Serializer_c* GetSerializer() override;
  uint32_t m_uTag = 0;
};

void SavedDemonBody(Serializeable_c& stream, SavedDemon_c*& demon) {
  if (!demon) demon = new SavedDemon_c;
  stream.TransferLabel("SavedDemon_c");
  demon->TransferBase(stream);
  stream.TransferValue(demon->m_uTag);
}
SerializerInstance_c<SavedDemon_c> g_SavedDemonSerializer("SavedDemon_c", SavedDemonBody);
Serializer_c* SavedDemon_c::GetSerializer() { return &g_SavedDemonSerializer; }

// One a save does not keep.
class PassingDemon_c : public Demon_c {
 public:
  bool Fire(ScriptSystem_c*) override { return true; }
};

// The little-endian word at a byte of a file, and its replacement.
uint32_t WordAt(const std::string& bytes, size_t at) {
  uint32_t word = 0;
  std::memcpy(&word, bytes.data() + at, 4);
  return word;
}
void SetWord(std::string& bytes, size_t at, uint32_t word) { std::memcpy(bytes.data() + at, &word, 4); }
std::string Words(std::initializer_list<uint32_t> words) {
  std::string bytes;
  for (uint32_t word : words) bytes.append(reinterpret_cast<const char*>(&word), 4);
  return bytes;
}
// Where the word first occurs from a byte on (the map name's 256 bytes skipped by default).
size_t FindWord(const std::string& bytes, uint32_t word, size_t from = 264) {
  const size_t at = bytes.find(Words({word}), from);
  EXPECT_NE(at, std::string::npos) << std::hex << word;
  return at;
}
// A chunk of a saved game: where its label is, its body and the byte after it.
struct Chunk_t {
  size_t m_uLabel, m_uBody, m_uEnd;
};
Chunk_t FindChunk(const std::string& bytes, const char* label) {
  const size_t at = FindWord(bytes, Crc32(label, std::strlen(label)));
  if (at == std::string::npos) return {0, 0, 0};
  return {at, at + 8, at + 4 + WordAt(bytes, at + 4)};
}
// The id table of the kind (0 items, 1 characters, 2 projectiles...): its label's place.
size_t FindIdTable(const std::string& bytes, int kind) {
  size_t at = FindChunk(bytes, "SingleIdents").m_uBody;
  for (int i = 0; i <= kind; ++i) at = FindWord(bytes, LabelHash("ObjectId_c"), at + (i ? 4 : 0));
  return at;
}

class ServerSaveTest : public GameServerTest {
 protected:
  void SetUp() override {
    GameServerTest::SetUp();
    m_Media = test::ScratchDir() + "/media";
    std::filesystem::remove_all(m_Media);
    ASSERT_TRUE(test::WriteFile(m_Media + "/readme.txt", "media\n"));
    SetMediaRootOverride(m_Media.c_str());
    // The default profile's saves: its folder is the profile root.
    mq::SetProfileRootOverride(m_Media.c_str());
    // A party character's body names its record, or none: a load sets it up from the table's row,
    // "default" for one without.
    constexpr char kCharacters[] = "@head;Class;Level\ndefault;CIVIL;1\n";
    ASSERT_TRUE(RpgCharacterTableLoadMemory(kCharacters, sizeof(kCharacters) - 1));
  }
  void TearDown() override {
    RpgCharacterTableFree();
    MapInfoTableFree();
    SetMediaRootOverride(nullptr);
    mq::SetProfileRootOverride(nullptr);
    GameServerTest::TearDown();
  }
  // A game on "loc01" whose map the client generated; the client's packets so far are read.
  void Play() {
    ASSERT_TRUE(StartGame());
    GenerateMap();
    ToClient();
  }
  static NetMsgGameSave_t SaveRequest(const char* name, bool logout = false) {
    NetMsgGameSave_t save = {};
    save.m_uId = NET_MSG_GAME_SAVE;
    std::strcpy(save.m_szSaveName, name);
    save.m_bLogout = logout ? 1 : 0;
    return save;
  }
  // The packets' kinds: a message's id, or the logout packet as -100 - its reason.
  static std::vector<int> Kinds(const std::vector<Bytes>& packets) {
    std::vector<int> kinds;
    for (const Bytes& packet : packets) {
      if (packet.size() == 2 && packet[0] == NET_PACKET_LOGOUT) kinds.push_back(-100 - packet[1]);
      if (packet.size() >= 2 && packet[0] == kGameNetMessageTag) kinds.push_back(packet[1]);
    }
    return kinds;
  }
  static int SaveState(const std::vector<Bytes>& packets) {
    NetMsgProfileSaveState_t state = {};
    return Unpack(packets, NET_MSG_PROFILE_SAVE_STATE, &state) ? state.m_iState : -1;
  }
  // A fresh link and lobby, with the servers' log channels open again.
  void Restart() {
    DeleteAllServers();
    NetworkStop();
    ASSERT_TRUE(NetworkStartLocal());
    ASSERT_TRUE(g_pNetClient->Connect("127.0.0.1", 0));
    NetLogOpenChannel(NET_LOG_SERVER, true);
    NetLogOpenChannel(NET_LOG_REPLICATE_SERVER, true);
    g_pLobbyServer = m_pLobby = new LobbyServerSingle_c;
  }
  std::string Path(const std::string& name) const { return m_Media + "/" + name; }
  // A saved game written by hand from a server's state: one character and the server's worlds.
  void WriteByHand(const std::string& name, WorldsServer_c& server, uint32_t version = kSavedGameVersion) {
    rpgCharacter_c hero(0xFFFFFFFFu, "hero");
    GrowArray_T<GameServerCharacter_i*, 8> party;
    party.Push(&hero);
    {
      Writeable_c stream(Path(name + ".saved").c_str(), version);
      ASSERT_TRUE(stream.Open());
      SerializerTransferRegistry(stream, true);
      char mapName[256] = "loc01";
      stream.Transfer(mapName, sizeof(mapName));
      ASSERT_TRUE(TransferPlayerCharacters(stream, &server, &party));
      ASSERT_TRUE(SerializeSingleGame(stream, &server, 0));
      ASSERT_TRUE(stream.Close());
    }
    party.Free();
    FileRegister(Path(name + ".saved").c_str());
  }
  // The bytes of a save of the game on "loc01".
  std::string GoodSave() {
    Play();
    Send(SaveRequest("good"));
    Step();
    EXPECT_EQ(SaveState(ToClient()), PROFILE_SAVE_DONE);
    return test::ReadFile(Path("good.saved"));
  }
  bool Exists(const std::string& name) const { return std::filesystem::exists(Path(name)); }
  // A new lobby, logged into by the client, asked to load the save; true when a game runs it.
  bool Load(const char* name) {
    Restart();
    FromClient(Login("hero"));
    Step();
    ToClient();
    NetMsgGameLoad_t load = {};
    load.m_uId = NET_MSG_GAME_LOAD;
    std::strcpy(load.m_szSaveName, name);
    Send(load);
    Step();
    return Game() != nullptr;
  }

  std::string m_Media;
};
}  // namespace

TEST_F(ServerSaveTest, ASaveGoesThroughItsTemporaryFileAndTheHeaderFollows) {
  Play();
  Game()->m_Clock.m_bRunning = false;
  Game()->m_Clock.m_dTime = 50000.0;
  Send(SaveRequest("slot1"));
  Step();
  std::vector<Bytes> packets = ToClient();
  EXPECT_EQ(Kinds(packets), (std::vector<int>{NET_MSG_PROFILE_DATA, NET_MSG_PROFILE_SAVE_STATE}));
  EXPECT_EQ(SaveState(packets), PROFILE_SAVE_DONE);
  EXPECT_TRUE(Exists("slot1.saved"));
  EXPECT_FALSE(Exists("slot1.tmp"));
  const std::string first = test::ReadFile(Path("slot1.saved"));

  // Saving again replaces both files.
  Game()->m_Clock.m_dTime = 60000.0;
  Send(SaveRequest("slot1"));
  Step();
  EXPECT_EQ(SaveState(ToClient()), PROFILE_SAVE_DONE);
  EXPECT_NE(test::ReadFile(Path("slot1.saved")), first);
  EXPECT_EQ(test::ReadFile(Path("slot1.saved")).size(), first.size());

  auto header = std::make_unique<mq::FileHeaderData>(true);
  Readable_c stream(FileOpenPath(Path("slot1.info").c_str()), kSavedGameVersion);
  ASSERT_TRUE(stream.Open());
  ASSERT_TRUE(header->Serialize(stream));
  EXPECT_STREQ(header->m_szMapName, "loc01");
  EXPECT_EQ(header->m_Clock.m_dTime, 60000.0);
  EXPECT_EQ(header->m_bThumbnail, 0);
  EXPECT_EQ(header->m_aParty[0].m_bPresent, 1);
  EXPECT_EQ(header->m_aParty[0].m_bAlive, 1);
  EXPECT_STREQ(header->m_aParty[0].m_szName, "hero");
  EXPECT_EQ(header->m_aParty[1].m_bPresent, 0);
}

TEST_F(ServerSaveTest, TheHeaderShowsAMemberWithoutANameByItsRecordsName) {
  constexpr char kCharacters[] =
      "@head;Class;level;StatPoints1;StatPoints99\n"
      "trader_jon;TRADER;5;0;0\n"
      "hero_ann;HERO;50;10;108\n";
  ASSERT_TRUE(RpgCharacterTableLoadMemory(kCharacters, sizeof(kCharacters) - 1));
  Play();
  auto* hero = dynamic_cast<rpgCharacter_c*>(Game()->GetGameClient().m_Party[0]);
  ASSERT_NE(hero, nullptr);
  const struct {
    const char* name;
    int32_t record;
    const char* shown;
  } cases[] = {{"hero", 1, "hero"}, {"", 1, "hero_ann"}, {"", -1, ""}, {"", 7, ""}};
  for (const auto& test : cases) {
    SCOPED_TRACE(std::string(test.name) + " of record " + std::to_string(test.record));
    hero->m_szName = test.name;
    hero->m_iRecord = test.record;
    Send(SaveRequest("named"));
    Step();
    ASSERT_EQ(SaveState(ToClient()), PROFILE_SAVE_DONE);
    auto header = std::make_unique<mq::FileHeaderData>(true);
    ASSERT_TRUE(mq::ReadSaveHeader(FileOpenPath(Path("named.info").c_str()), header.get()));
    EXPECT_STREQ(header->m_aParty[0].m_szName, test.shown);
  }
  RpgCharacterTableFree();
}

// The save lists show the map by its title in the map table (keyed by level script), and a party
// larger than the header's eight records fills the eighth with each later member in turn.
TEST_F(ServerSaveTest, TheHeaderTitlesTheMapAndAPartyPastEightEndsWithItsLastMember) {
  Play();
  constexpr char kMaps[] = "@head,lit_name\nloc02.ls,Elsewhere\nloc01.ls,The Old Quarry\nloc01,Wrong Key\n";
  ASSERT_TRUE(MapInfoTableLoadMemory(kMaps, sizeof(kMaps) - 1));
  for (int i = 1; i <= 9; ++i) {
    auto* member = new rpgCharacter_c(0xFFFFFFFFu, ("member" + std::to_string(i)).c_str());
    member->SetWorld(0);
    Game()->KeepCharacter(member);
    Game()->AppendClientObject(0, member->GetNetworkId());
  }
  ASSERT_EQ(Game()->GetGameClient().m_OwnedIds.Count(), 10);
  Send(SaveRequest("crowd"));
  Step();
  ASSERT_EQ(SaveState(ToClient()), PROFILE_SAVE_DONE);
  auto header = std::make_unique<mq::FileHeaderData>(true);
  ASSERT_TRUE(mq::ReadSaveHeader(FileOpenPath(Path("crowd.info").c_str()), header.get()));
  EXPECT_STREQ(header->m_szMapName, "loc01");
  EXPECT_STREQ(header->m_szMapTitle, "The Old Quarry");
  const char* shown[mq::kSavePartyRecords] = {"hero",    "member1", "member2", "member3",
                                              "member4", "member5", "member6", "member9"};
  for (int i = 0; i < mq::kSavePartyRecords; ++i) {
    EXPECT_EQ(header->m_aParty[i].m_bPresent, 1) << i;
    EXPECT_STREQ(header->m_aParty[i].m_szName, shown[i]) << i;
  }

  // A map the table does not name has no title.
  MapInfoTableFree();
  Send(SaveRequest("crowd"));
  Step();
  ASSERT_EQ(SaveState(ToClient()), PROFILE_SAVE_DONE);
  header = std::make_unique<mq::FileHeaderData>(true);
  ASSERT_TRUE(mq::ReadSaveHeader(FileOpenPath(Path("crowd.info").c_str()), header.get()));
  EXPECT_STREQ(header->m_szMapTitle, "");
}

TEST_F(ServerSaveTest, QuittingAfterASaveAndFailedSaves) {
  const struct {
    const char* name;
    const char* save;
    bool blockTheFile;  // a folder where the ".saved" file should go
    std::vector<int> kinds;
  } cases[] = {
      {"saved", "quit", false, {NET_MSG_PROFILE_DATA, -121, NET_MSG_PROFILE_SAVE_STATE, -120}},
      {"the file cannot be replaced", "blocked", true, {NET_MSG_PROFILE_SAVE_STATE, -120}},
      {"a name with a folder", "../up", false, {NET_MSG_PROFILE_SAVE_STATE, -120}},
      {"a name with a drive", "c:x", false, {NET_MSG_PROFILE_SAVE_STATE, -120}},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    Restart();
    Play();
    if (test.blockTheFile)
      std::filesystem::create_directories(Path(std::string(test.save) + ".saved/inside"));
    Send(SaveRequest(test.save, true));
    Step();
    const std::vector<Bytes> packets = ToClient();
    EXPECT_EQ(Kinds(packets), test.kinds);
    EXPECT_EQ(Game()->GetGameClient().m_iFlags, GAME_CLIENT_LEAVING);
    EXPECT_FALSE(Exists(std::string(test.save) + ".tmp"));
  }
}

TEST_F(ServerSaveTest, ASaveRefusedAtOnceChangesNoFlags) {
  Play();
  Game()->GetGameClient().m_OwnedIds.Empty();
  const int32_t flags = Game()->GetGameClient().m_iFlags;
  EXPECT_EQ(PrepareSaveGame(Game(), 0, "none", nullptr, true), -1);
  EXPECT_EQ(Game()->GetGameClient().m_iFlags, flags);
  EXPECT_FALSE(Exists("none.saved"));
}

TEST_F(ServerSaveTest, AnAutoSaveFillsTheFirstMissingSlotThenTheOldest) {
  Play();
  NetMsgProfileAutosave_t autosave = {};
  autosave.m_uId = NET_MSG_PROFILE_AUTOSAVE;
  autosave.m_bQuickSave = 1;
  for (const char* expected : {"quicksave0", "quicksave1", "quicksave2"}) {
    Send(autosave);
    Step();
    EXPECT_EQ(SaveState(ToClient()), PROFILE_SAVE_DONE | PROFILE_SAVE_QUICK_OR_AUTO);
    EXPECT_TRUE(Exists(std::string(expected) + ".saved")) << expected;
  }
  // All three exist: the oldest goes.
  const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
  std::filesystem::last_write_time(Path("quicksave1.info"), old);
  std::filesystem::last_write_time(Path("quicksave0.info"), old + std::chrono::minutes(1));
  Send(autosave);
  Step();
  ToClient();
  EXPECT_GT(std::filesystem::last_write_time(Path("quicksave1.info")), old + std::chrono::minutes(30));
  EXPECT_EQ(std::filesystem::last_write_time(Path("quicksave0.info")), old + std::chrono::minutes(1));
  EXPECT_FALSE(Exists("autosave0.saved"));
}

TEST_F(ServerSaveTest, ALoadedSaveStartsItsMapForTheClient) {
  Play();
  const uint32_t seed = Game()->GetWorld(0)->m_uSeed;
  Game()->m_Clock.m_bRunning = false;
  Game()->m_Clock.m_dTime = 70000.0;
  Send(SaveRequest("slot2"));
  Step();
  ASSERT_EQ(SaveState(ToClient()), PROFILE_SAVE_DONE);

  ASSERT_TRUE(Load("slot2"));
  GameServer_c* game = Game();
  EXPECT_EQ(game->GetGameClient().m_Party.Count(), 1);
  EXPECT_EQ(game->m_Clock.m_dTime, 70000.0);
  ASSERT_EQ(game->GetWorldCount(), 1);
  EXPECT_STREQ(game->GetWorld(0)->GetMapName(), "loc01");
  EXPECT_EQ(game->GetWorld(0)->m_uSeed, seed);
  EXPECT_EQ(m_pLobby->GetClientRecord().m_iState, SERVER_CLIENT_FREE);
  NetMsgMap_t map = {};
  ASSERT_TRUE(Unpack(ToClient(), NET_MSG_MAP, &map));
  EXPECT_STREQ(map.m_szMapName, "loc01");
  EXPECT_EQ(map.m_uSeed, seed);
  EXPECT_NE(std::find(Events().begin(), Events().end(), "player_character_join:0"), Events().end());
}

TEST_F(ServerSaveTest, ALoadedSaveKeepsTheScriptsStateAndTheGamesTimedScripts) {
  Play();
  ScriptSystem_c* scripts = Game()->m_pScripts;
  ASSERT_NE(scripts, nullptr);
  const char* script = "stage = 3 hero = 'aurelia'";
  ASSERT_TRUE(scripts->GetStateMachine()->LoadBuffer(script, std::strlen(script), "=test"));
  ASSERT_TRUE(scripts->GetStateMachine()->Run());
  auto* kept = new SavedDemon_c;
  kept->m_dTimeLeft = 30.0;
  kept->m_dPeriod = 90.0;
  kept->m_uTag = 7;
  Game()->m_TimedScripts.Add(kept);
  Game()->m_TimedScripts.Add(new PassingDemon_c);
  Game()->m_Clock.m_bRunning = false;  // the frames of the save count no game time
  Send(SaveRequest("slot3"));
  Step();
  ASSERT_EQ(SaveState(ToClient()), PROFILE_SAVE_DONE);

  ASSERT_TRUE(Load("slot3"));
  ASSERT_NE(Game()->m_pScripts, nullptr);
  int stage = 0;
  EXPECT_TRUE(Game()->m_pScripts->GetStateMachine()->GetGlobals()->GetInt("stage", &stage));
  EXPECT_EQ(stage, 3);
  ASSERT_EQ(Game()->m_TimedScripts.GetCount(), 1);
  auto* demon = dynamic_cast<SavedDemon_c*>(Game()->m_TimedScripts.GetFirst());
  ASSERT_NE(demon, nullptr);
  EXPECT_EQ(demon->m_uTag, 7u);
  EXPECT_EQ(demon->m_dTimeLeft, 30.0);
  EXPECT_EQ(demon->m_dPeriod, 90.0);
}

TEST_F(ServerSaveTest, AGameThatGoesOnAfterASaveReadsItsQuestAndDialogueScriptsAgain) {
  FileSystemClear();
  const std::string folder = test::ScratchDir() + "/savescripts";
  ASSERT_TRUE(test::WriteFile(folder + "/quests/q1.lua", "quest_reads = (quest_reads or 0) + 1\n"));
  ASSERT_TRUE(test::WriteFile(folder + "/dialogs/d1.lua", "dialog_reads = (dialog_reads or 0) + 1\n"));
  ASSERT_TRUE(test::WriteFile(folder + "/other/o1.lua", "other_reads = 1\n"));
  ASSERT_TRUE(FileAddSearchPath(folder.c_str(), true, false));
  Play();
  ASSERT_NE(Game()->m_pScripts, nullptr);
  auto global = [](const char* name) {
    int value = 0;
    Game()->m_pScripts->GetStateMachine()->GetGlobals()->GetInt(name, &value);
    return value;
  };
  const int quests = global("quest_reads"), dialogs = global("dialog_reads");
  Send(SaveRequest("slot4"));
  Step();
  ASSERT_EQ(SaveState(ToClient()), PROFILE_SAVE_DONE);
  EXPECT_EQ(global("quest_reads"), quests + 1);
  EXPECT_EQ(global("dialog_reads"), dialogs + 1);
  EXPECT_EQ(global("other_reads"), 0);
  // A save that quits reads nothing again.
  Send(SaveRequest("slot4", true));
  Step();
  EXPECT_EQ(global("quest_reads"), quests + 1);
  FileSystemClear();
}

TEST_F(ServerSaveTest, DamagedSavesAreRefusedAndTheLobbyKeepsTheClient) {
  Play();
  Send(SaveRequest("good"));
  Step();
  ASSERT_EQ(SaveState(ToClient()), PROFILE_SAVE_DONE);
  const std::string good = test::ReadFile(Path("good.saved"));
  ASSERT_GT(good.size(), 300u);

  std::vector<std::pair<std::string, std::string>> damaged = {
      {"empty", ""},
      {"another major version", std::string("\0\0\2\0", 4) + good.substr(4)},
      {"a newer minor version", std::string("\1\0\1\0", 4) + good.substr(4)},
  };
  for (size_t cut : {4u, 8u, 100u, 263u, 300u})
    damaged.emplace_back("cut at " + std::to_string(cut), good.substr(0, cut));
  damaged.emplace_back("cut one byte short", good.substr(0, good.size() - 1));
  // Every byte after the map name changed in turn: labels, counts, ids and indices.
  for (size_t at = 264; at < good.size(); at += 7) {
    std::string bytes = good;
    bytes[at] = static_cast<char>(bytes[at] ^ 0x5A);
    damaged.emplace_back("byte " + std::to_string(at), bytes);
  }
  int refused = 0;
  for (const auto& [name, bytes] : damaged) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(test::WriteFile(Path("bad.saved"), bytes));
    FileRegister(Path("bad.saved").c_str());
    TakeLines();
    if (!Load("bad")) {
      ++refused;
      EXPECT_TRUE(Logged(m_pLobby->GetName() + std::string(": Unable to load saved game 'bad'")));
      EXPECT_EQ(m_pLobby->GetClientRecord().m_iState, SERVER_CLIENT_LOGGED_IN);
    }
  }
  // The header's damage and the cuts never load.
  EXPECT_GE(refused, 8);
}

TEST_F(ServerSaveTest, AnAutoLoadTakesTheNewestQuickOrAutoSave) {
  // No save yet: nothing is loaded and the client stays in the lobby.
  FromClient(Login("hero"));
  Step();
  const NetMsgProfileAutoload_t autoload = {NET_MSG_PROFILE_AUTOLOAD, 0};
  Send(autoload);
  Step();
  EXPECT_EQ(Game(), nullptr);
  EXPECT_EQ(m_pLobby->GetClientRecord().m_iState, SERVER_CLIENT_LOGGED_IN);

  Restart();
  Play();
  Game()->m_Clock.m_bRunning = false;
  NetMsgProfileAutosave_t autosave = {};
  autosave.m_uId = NET_MSG_PROFILE_AUTOSAVE;
  for (const double time : {10000.0, 20000.0}) {
    Game()->m_Clock.m_dTime = time;
    autosave.m_bQuickSave = time > 15000.0;
    Send(autosave);
    Step();
  }
  // The auto save is the newer one.
  const auto now = std::filesystem::file_time_type::clock::now();
  std::filesystem::last_write_time(Path("quicksave0.info"), now - std::chrono::hours(2));
  std::filesystem::last_write_time(Path("autosave0.info"), now - std::chrono::hours(1));
  Restart();
  FromClient(Login("hero"));
  Step();
  Send(autoload);
  Step();
  ASSERT_NE(Game(), nullptr);
  EXPECT_EQ(Game()->m_Clock.m_dTime, 10000.0);
}

TEST_F(ServerSaveTest, AFileNamingOneWorldTwiceIsRefused) {
  // The array holds the same world twice, so that the second entry is a reference to the first.
  {
    WorldsServer_c server;
    GameServerWorld_c* world = GameServerCreateWorld("loc01", 5, 0, -1);
    server.Worlds().Push(world);
    server.Worlds().Push(world);
    server.GetGameClient().m_iWorld = 0;
    WriteByHand("twice", server);
    server.Worlds().RemoveAt(1);  // the server deletes the world once
  }
  EXPECT_FALSE(Load("twice"));
  EXPECT_EQ(m_pLobby->GetClientRecord().m_iState, SERVER_CLIENT_LOGGED_IN);
}

TEST_F(ServerSaveTest, ASaveCarriesTheFirstCharactersVariationValues) {
  Play();
  auto* hero = dynamic_cast<rpgCharacter_c*>(Game()->GetGameClient().m_Party[0]);
  ASSERT_NE(hero, nullptr);
  hero->m_aiVariations[0] = 3;
  hero->m_aiVariations[2] = 7;
  hero->m_iVariationCount = 3;
  Send(SaveRequest("dressed"));
  Step();
  ASSERT_EQ(SaveState(ToClient()), PROFILE_SAVE_DONE);
  const std::string bytes = test::ReadFile(Path("dressed.saved"));
  const Chunk_t characters = FindChunk(bytes, "PlayerCharacters");
  ASSERT_LE(characters.m_uEnd + 16, bytes.size());
  // Always 20 values: its own three, then zeros.
  EXPECT_EQ(bytes.substr(characters.m_uEnd, 20), Words({20, 3, 0, 7, 0}));
  EXPECT_TRUE(Load("dressed"));
}

TEST_F(ServerSaveTest, EachKindOfDamageIsTheStreamsErrorAndTheLoadsFailure) {
  const std::string good = GoodSave();
  const Chunk_t characters = FindChunk(good, "PlayerCharacters");
  const Chunk_t client = FindChunk(good, "SingleServer");
  const Chunk_t worlds = FindChunk(good, "SingleWorlds");
  const Chunk_t idents = FindChunk(good, "SingleIdents");
  const size_t characterTable = FindIdTable(good, 1), projectileTable = FindIdTable(good, 2);
  // The file the cases change: one character, one world, the character in its id table.
  ASSERT_EQ(WordAt(good, characters.m_uBody), 1u);
  ASSERT_EQ(WordAt(good, characters.m_uEnd), 20u);
  ASSERT_EQ(WordAt(good, client.m_uBody + 4), 0u);
  ASSERT_EQ(WordAt(good, worlds.m_uBody), 1u);
  ASSERT_EQ(WordAt(good, characterTable + 8), 1u);
  ASSERT_EQ(WordAt(good, projectileTable + 8), 0u);

  using Change_t = std::function<void(std::string&)>;
  const auto word = [](size_t at, uint32_t value) -> Change_t {
    return [at, value](std::string& bytes) { SetWord(bytes, at, value); };
  };
  // The variation values after the characters' chunk: a count and that many values, in place of
  // the 20 written.
  const auto variations = [&](uint32_t count) -> Change_t {
    return [&, count](std::string& bytes) {
      SetWord(bytes, characters.m_uEnd, count);
      bytes.erase(characters.m_uEnd + 4, 4 * kSavedGameVariations);
      bytes.insert(characters.m_uEnd + 4, std::string(4 * count, '\0'));
    };
  };
  const struct {
    const char* name;
    Change_t change;
    bool loads;
  } cases[] = {
      {"as saved", [](std::string&) {}, true},
      {"no character", word(characters.m_uBody, 0), false},
      {"a character count of -1", word(characters.m_uBody, 0xFFFFFFFFu), false},
      {"20 variation values", variations(20), true},
      {"21 variation values", variations(21), false},
      {"no world for the client", word(client.m_uBody + 4, 0xFFFFFFFFu), true},
      {"the client on world 1 of one", word(client.m_uBody + 4, 1), false},
      {"the client on world -2", word(client.m_uBody + 4, 0xFFFFFFFEu), false},
      {"a world count of -1", word(worlds.m_uBody, 0xFFFFFFFFu), false},
      {"more worlds than the bytes hold", word(worlds.m_uBody, 100000), false},
      // Bytes enough behind it, so that only the table's 1024 slots refuse the count.
      {"1025 projectiles",
       [&](std::string& bytes) {
         SetWord(bytes, projectileTable + 8, 1025);
         bytes.append(std::string(1025 * 8, '\0'));
       },
       false},
      {"one character id twice",
       [&](std::string& bytes) {
         SetWord(bytes, characterTable + 8, 2);
         bytes.insert(characterTable + 20, bytes.substr(characterTable + 12, 8));
         SetWord(bytes, idents.m_uLabel + 4, WordAt(bytes, idents.m_uLabel + 4) + 8);
       },
       false},
      {"a character id of -1", word(characterTable + 12, 0xFFFFFFFFu), false},
      // Ids count up: a filed id at or above the next one would be handed out again.
      {"the next character id at the filed id", word(characterTable + 4, WordAt(good, characterTable + 12)),
       false},
      {"the next character id past the filed id",
       word(characterTable + 4, WordAt(good, characterTable + 12) + 5), true},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    std::string bytes = good;
    test.change(bytes);
    ASSERT_TRUE(test::WriteFile(Path("bad.saved"), bytes));
    FileRegister(Path("bad.saved").c_str());
    // The stream itself, read into a server of its own as the lobby does.
    {
      auto* server = new GameServerSingle_c("reader", -1);
      GrowArray_T<GameServerCharacter_i*, 8> party;
      char mapName[256] = {};
      Readable_c stream(FileOpenPath(Path("bad.saved").c_str()), kSavedGameVersion);
      EXPECT_EQ(ReadSavedGame(stream, server, &party, mapName), test.loads);
      EXPECT_EQ(stream.HasError(), !test.loads);
      for (GameServerCharacter_i* character : party) {
        server->RemoveCharacter(character);
        character->Release();
      }
      delete server;
    }
    TakeLines();
    EXPECT_EQ(Load("bad"), test.loads);
    if (test.loads) continue;
    EXPECT_TRUE(Logged(m_pLobby->GetName() + std::string(": Unable to load saved game 'bad'")));
    EXPECT_EQ(m_pLobby->GetClientRecord().m_iState, SERVER_CLIENT_LOGGED_IN);
  }
}

TEST_F(ServerSaveTest, ASavedGameLoadsOnlyUnderAPlainName) {
  const std::string good = GoodSave();
  // Whole saves one folder up and in a folder of the profile's: no name reaches them. (A control
  // byte never gets this far: the message does not unpack.)
  ASSERT_TRUE(test::WriteFile(m_Media + "/../up.saved", good));
  ASSERT_TRUE(test::WriteFile(Path("sub/inner.saved"), good));
  FileRegister((m_Media + "/../up.saved").c_str());
  FileRegister(Path("sub/inner.saved").c_str());
  for (const char* name : {"../up", "sub/inner", "sub\\inner", "c:good", "..", ".", ""}) {
    SCOPED_TRACE(name);
    TakeLines();
    EXPECT_FALSE(Load(name));
    EXPECT_TRUE(Logged(m_pLobby->GetName() + std::string(": Unable to load saved game '") + name + "'"));
    EXPECT_EQ(m_pLobby->GetClientRecord().m_iState, SERVER_CLIENT_LOGGED_IN);
  }
  EXPECT_TRUE(Load("good"));
}

TEST_F(ServerSaveTest, ASaveWithEmptyWorldEntriesPlaysSavesAndLoadsAgain) {
  // Empty entries around the client's world, as a creator's leaving leaves them.
  {
    WorldsServer_c server;
    server.Worlds().Push(nullptr);
    GameServerWorld_c* world = GameServerCreateWorld("loc01", 5, 0, -1);
    ASSERT_TRUE(world->InitGrid(32, 1024, 32));
    world->m_iState = SERVER_WORLD_RUNNING;
    server.Worlds().Push(world);
    server.Worlds().Push(nullptr);
    server.GetGameClient().m_iWorld = -1;
    WriteByHand("gaps", server);
  }
  for (const char* name : {"gaps", "gaps_again"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(Load(name));
    GameServer_c* game = Game();
    ASSERT_EQ(game->GetWorldCount(), 3);
    EXPECT_EQ(game->GetWorld(0), nullptr);
    EXPECT_EQ(game->GetWorld(2), nullptr);
    EXPECT_EQ(game->FindWorld("loc01"), 1);
    EXPECT_EQ(game->FindWorld("loc02"), -1);
    EXPECT_EQ(game->GetClientWorld(0), game->GetWorld(1));
    EXPECT_EQ(game->PickClientOnWorld(0), -1);
    ASSERT_EQ(game->GetGameClient().m_Party.Count(), 1);
    // The first load puts the client on its map's world, the party at the world's middle.
    const D3DXVECTOR4 position = game->GetGameClient().m_Party[0]->GetPosition();
    if (name == std::string("gaps")) {
      EXPECT_EQ(position.x, 256.0f);
      EXPECT_EQ(position.z, 256.0f);
    }
    // Frames over the entries: the world step, replication, the clock and sight each second.
    for (int i = 0; i < 75; ++i) Step(0.05);
    ToClient();
    Send(SaveRequest("gaps_again"));
    Step();
    EXPECT_EQ(SaveState(ToClient()), PROFILE_SAVE_DONE);
  }
}

TEST_F(ServerSaveTest, TheServerScriptsHandlersDemonsTriggersAndContextComeBackButNotTheDelayedEvents) {
  Play();
  auto* scripts = dynamic_cast<ServerScriptSystem_c*>(Game()->m_pScripts);
  ASSERT_NE(scripts, nullptr);
  auto* hero = dynamic_cast<rpgCharacter_c*>(Game()->GetGameClient().m_Party[0]);
  ASSERT_NE(hero, nullptr);
  const char* script =
      "quests.q1 = 2 dialogs.d1 = 1 game.flag = true\n"
      "function on_bell(who) if who then rung = (rung or 0) + 1 end end\n";
  ASSERT_TRUE(scripts->GetStateMachine()->LoadBuffer(script, std::strlen(script), "=test"));
  ASSERT_TRUE(scripts->GetStateMachine()->Run());
  ASSERT_TRUE(ServerScriptSystem_c::RegisterCharacterHandler(scripts, hero, "bell", "on_bell"));
  auto* demon = new ServerDemon_GenerateWorldEvent_c("chime", Game()->GetWorld(0));
  demon->m_dTimeLeft = 40.0;
  demon->m_dPeriod = 50.0;
  demon->m_uCount = 4;
  scripts->GetDemonManager()->Add(demon);
  scripts->QueueEvent(1000.0, "later", nullptr);
  // Written as the game server writes it, in the context the scripts act in now.
  scripts->SetCurrentWorld(0);
  scripts->SetCurrentPlayer(0);
  ASSERT_EQ(g_iScriptPlayer, 0);
  GrowArray_T<GameServerCharacter_i*, 8> members;
  members.Push(hero);
  ASSERT_EQ(Game()->SaveGame(0, "scripts", nullptr, &members), 1);
  members.Free();

  // Read into a server of its own, as the lobby does: nothing runs after the read.
  auto* server = new GameServerSingle_c("reader", -1);
  GrowArray_T<GameServerCharacter_i*, 8> party;
  char mapName[256] = {};
  g_pScriptWorld = nullptr;
  g_iScriptPlayer = -1;
  {
    Readable_c stream(FileOpenPath(Path("scripts.saved").c_str()), kSavedGameVersion);
    ASSERT_TRUE(ReadSavedGame(stream, server, &party, mapName));
  }
  auto* loaded = dynamic_cast<ServerScriptSystem_c*>(server->m_pScripts);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(g_pScriptWorld, server->GetWorld(0));
  EXPECT_EQ(g_iScriptPlayer, 0);
  EXPECT_EQ(loaded->GetQueuedCount(), 0);
  auto* again = dynamic_cast<rpgCharacter_c*>(party[0]);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->m_ScriptHandlers.GetCount(), 1);
  ASSERT_EQ(loaded->GetDemonManager()->GetCount(), 1);
  auto* chime = dynamic_cast<ServerDemon_GenerateWorldEvent_c*>(loaded->GetDemonManager()->GetFirst());
  ASSERT_NE(chime, nullptr);
  EXPECT_STREQ(chime->m_szEvent.Get(), "chime");
  EXPECT_EQ(chime->m_pWorld, server->GetWorld(0));
  EXPECT_NEAR(chime->m_dTimeLeft, 40.0, 1.0);
  EXPECT_EQ(chime->m_uCount, 4u);
  // Functions are no saved state: the scripts that made them run again.
  const char* check =
      "q = quests.q1 d = dialogs.d1 f = game.flag and 1 or 0 u = quests.unknown\n"
      "function on_bell(who) if who then rung = (rung or 0) + 1 end end\n";
  ASSERT_TRUE(loaded->GetStateMachine()->LoadBuffer(check, std::strlen(check), "=test"));
  ASSERT_TRUE(loaded->GetStateMachine()->Run());
  auto global = [&](const char* name) {
    int value = -1000;
    loaded->GetStateMachine()->GetGlobals()->GetInt(name, &value);
    return value;
  };
  EXPECT_EQ(global("q"), 2);
  EXPECT_EQ(global("d"), 1);
  EXPECT_EQ(global("f"), 1);
  // The handler came back with its character: the event reaches it.
  g_pScriptWorld = nullptr;
  loaded->HandleEvent("bell", nullptr, -1);
  EXPECT_EQ(global("rung"), 1);
  for (GameServerCharacter_i* character : party) {
    server->RemoveCharacter(character);
    character->Release();
  }
  delete server;
}

TEST_F(ServerSaveTest, ASaveOfTheFormerFormWithoutTheServerScriptsPartStillLoads) {
  {
    WorldsServer_c server;
    server.Worlds().Push(GameServerCreateWorld("loc01", 5, 0, -1));
    server.GetGameClient().m_iWorld = 0;
    WriteByHand("former", server, 0x00010000);
    WriteByHand("scripted", server, 0x00010000 | kSavedGameServerScriptsMinor);
    WriteByHand("current", server);
    // The record of that form holds the base part alone: the next one adds the server part's
    // label, owner, script world and script player.
    ASSERT_NE(server.m_pScripts, nullptr);
    EXPECT_EQ(test::ReadFile(Path("scripted.saved")).size(), test::ReadFile(Path("former.saved")).size() + 16);
  }
  EXPECT_TRUE(Load("former"));
  EXPECT_TRUE(Load("scripted"));
  EXPECT_TRUE(Load("current"));
}

TEST_F(ServerSaveTest, ASavedScriptPlayerOutsideTheServersSlotsReadsAsNone) {
  Play();
  auto* hero = dynamic_cast<rpgCharacter_c*>(Game()->GetGameClient().m_Party[0]);
  ASSERT_NE(hero, nullptr);
  const struct {
    int32_t m_iSaved, m_iRead;
  } cases[] = {{0, 0}, {-1, -1}, {1, -1}, {-9, -1}, {INT32_MAX, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.m_iSaved);
    // As a damaged file would hold it.
    g_iScriptPlayer = c.m_iSaved;
    GrowArray_T<GameServerCharacter_i*, 8> members;
    members.Push(hero);
    ASSERT_EQ(Game()->SaveGame(0, "player", nullptr, &members), 1);
    members.Free();
    auto* server = new GameServerSingle_c("reader", -1);
    GrowArray_T<GameServerCharacter_i*, 8> party;
    char mapName[256] = {};
    {
      Readable_c stream(FileOpenPath(Path("player.saved").c_str()), kSavedGameVersion);
      EXPECT_TRUE(ReadSavedGame(stream, server, &party, mapName));
    }
    EXPECT_EQ(g_iScriptPlayer, c.m_iRead);
    for (GameServerCharacter_i* character : party) {
      server->RemoveCharacter(character);
      character->Release();
    }
    delete server;
  }
}
