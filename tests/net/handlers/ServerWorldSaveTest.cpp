// ServerWorldSaveTest.cpp -- the game server's worlds in a saved game: two worlds with their
// characters, items, corpses, fog, seed and kept map values written and read back; a save cut
// short in each block, which loads nothing; and a game saved in play that finds its merchant's
// stock, money and the map's values again after its load.
#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/Crc32.h"
#include "core/CsvReader.h"
#include "core/EventManager.h"
#include "core/NamedRandomGenerators.h"
#include "core/FileSystem.h"
#include "core/LuaMetaTable.h"
#include "core/LuaStateMachine.h"
#include "core/ScriptSystem.h"
#include "core/Serialize.h"
#include "core/Serializer.h"
#include "core/TriggerSet.h"
#include "game/PlayerProfiles.h"
#include "net/GameNetCharacterMessages.h"
#include "net/GameNetLobbyMessages.h"
#include "net/GameNetMapMessages.h"
#include "net/GameNetSpellMessages.h"
#include "net/GameSave.h"
#include "net/MapInfoTable.h"
#include "objects/ServerObjectClasses.h"
#include "objects/ServerTrigger.h"
#include "objects/ServerWorld.h"
#include "platform/win32/Win32File.h"
#include "rpg/ServerCharacterGenerator.h"
#include "rpg/rpgCharacter.h"
#include "rpg/rpgCharacterSpawn.h"
#include "rpg/rpgCharacterTable.h"
#include "rpg/rpgContainer.h"
#include "rpg/rpgItemTable.h"
#include "rpg/rpgServerItem.h"
#include "spells/ServerSpellTable.h"
#include "spells/ServerTrap.h"
#include "spells/rpgSpell.h"
#include "spells/rpgSpellInfo.h"
#include "spells/rpgProjectile.h"
#include "tests/TestSupport.h"
#include "tests/net/GameServerTestSupport.h"

namespace {
// These three tables hang together by name: the item "sword" has the subclass short_sword, which
// has the class WC_SWORD_1H. A name changed in one table must change in the table that refers to
// it.
constexpr char kClasses[] = "@head,inventory_orientation\nWC_SWORD_1H,vertical\nIC_MONEY,horizontal\n";
constexpr char kSubclasses[] = "@head,item_class,pack\nshort_sword,WC_SWORD_1H,0\nmoney,IC_MONEY,1\n";
constexpr char kItems[] = "@head,item_subclass,Color\nsword,short_sword,WHITE\nmoney,money,WHITE\n";
// The names double as spawn records: "default" is the party's hero, "wolf" and "smith" are the
// inhabitants the tests look up by name after a load.
constexpr char kCharacters[] = "@head;Class;Level\ndefault;CIVIL;1\nwolf;ANIMAL;3\nsmith;CIVIL;2\n";
// The map_level column is what a world's level factor is checked against: loc01 must give 3.
constexpr char kMaps[] = "@head,lit_name,map_level\nloc01,Village,3\nloc02,Cave,1\n";

// Opens the text in memory and hands the reader to one of the table readers, whose result comes
// back. A failed open is recorded as a test failure, but the table reader still runs.
bool Read(bool (*read)(CsvReader_c&), const char* text) {
  CsvReader_c reader;
  EXPECT_TRUE(reader.OpenMemory(text, static_cast<uint32_t>(std::strlen(text)), 2));
  return read(reader);
}

// A server whose world array a test fills.
class WorldsServer_c : public GameServerSingle_c {
 public:
  WorldsServer_c() : GameServerSingle_c("worlds", -1) {}
  // Hands out the server's own array, so a world pushed here is one the server owns and saves, and
  // its place in the array is its world index.
  GrowArray_T<GameServerWorld_c*, 16>& Worlds() { return m_Worlds; }
};

// The characters of a world's class list, last added first.
std::vector<rpgCharacter_c*> WorldCharacters(ServerWorld_c* world) {
  std::vector<rpgCharacter_c*> characters;
  // The list is linked through the scene objects themselves, so each link is turned back into its
  // object first; an object that is not an rpgCharacter_c is skipped.
  for (QLink_T<0>* link = world->m_apClassLists[SERVER_CLASS_CHARACTER]; link; link = link->m_pNext)
    if (auto* character = dynamic_cast<rpgCharacter_c*>(SceneObjectFromClassLink(link)))
      characters.push_back(character);
  return characters;
}

rpgCharacter_c* FindNamed(ServerWorld_c* world, const char* name) {
  // Of two characters with one name, the one added last is found, since the list starts with it.
  // The tests therefore look up names that are in a world once.
  for (rpgCharacter_c* character : WorldCharacters(world))
    if (std::strcmp(character->m_szName.Get(), name) == 0) return character;
  return nullptr;
}

// A new item of the name in the character's inventory.
bool Give(GameServer_c* server, rpgCharacter_c* character, const char* name) {
  // No item for the name gives false without touching the character, so a misspelt name fails the
  // caller's check.
  rpgServerItem_c* item = CreateServerItemByName(server, name, 0, 0);
  return item && character->AddToInventory(item);
}

// The item names of a character's inventory, in slot order.
std::string Goods(rpgCharacter_c* character) {
  std::string names;
  // Empty slots are skipped and each name is followed by a space, so an inventory holding one
  // sword gives "sword " with the space at its end.
  for (rpgServerItem_c* item : character->m_apInventory)
    if (item) names += std::string(item->GetReplicateName()) + " ";
  return names;
}

// Bytes of a save as a string, and a word of it.
uint32_t WordAt(const std::string& bytes, size_t at) {
  uint32_t word = 0;
  // Copied byte by byte because words in a save lie at any offset, not just multiples of four. The
  // caller keeps at + 4 within the string.
  std::memcpy(&word, bytes.data() + at, 4);
  return word;
}
// Writes four bytes at the offset, whatever the field there is; the string must already reach past
// them.
void SetWord(std::string& bytes, size_t at, uint32_t word) { std::memcpy(bytes.data() + at, &word, 4); }

// Writes a server's game to a file in a scratch directory and reads it into a second server, so a
// test can compare the two side by side. Write and WriteParty make the file, ReadBack loads it,
// and LoadsDamaged loads a changed copy.
class ServerWorldSaveTest : public GameServerTest {
 protected:
  void SetUp() override {
    ServerObjectClassesRegister();
    ServerWorldInstallFactory();
    GameServerTest::SetUp();
    m_Media = test::ScratchDir() + "/worldsave";
    // Saves left by an earlier run would otherwise still be there, and a test could read an old
    // file instead of the one it failed to write.
    std::filesystem::remove_all(m_Media);
    ASSERT_TRUE(test::WriteFile(m_Media + "/readme.txt", "media\n"));
    // Both roots point at one directory, so a save the server writes under its profile is found by
    // Path() as well, as the play tests need when they read back "play.saved".
    SetMediaRootOverride(m_Media.c_str());
    mq::SetProfileRootOverride(m_Media.c_str());
    // Classes come before subclasses and subclasses before items, as each table names entries of
    // the one before it.
    ASSERT_TRUE(Read(ItemClassTableRead, kClasses));
    ASSERT_TRUE(Read(ItemSubclassTableRead, kSubclasses));
    ASSERT_TRUE(Read(ItemTableRead, kItems));
    // The size leaves out the string's closing zero, which is not part of the table's text.
    ASSERT_TRUE(RpgCharacterTableLoadMemory(kCharacters, sizeof(kCharacters) - 1));
    ASSERT_TRUE(MapInfoTableLoadMemory(kMaps, sizeof(kMaps) - 1));
  }
  void TearDown() override {
    // Servers go first, with the characters and items they hold; the item, character and map
    // tables those were made from are freed only after them.
    DeleteAllServers();
    FreeRead();
    // Null when a test made no server of its own, and deleting null does nothing.
    delete m_pWritten;
    ItemTablesFree();
    RpgCharacterTableFree();
    MapInfoTableFree();
    SetMediaRootOverride(nullptr);
    mq::SetProfileRootOverride(nullptr);
    GameServerTest::TearDown();
  }
  std::string Path(const std::string& name) const { return m_Media + "/" + name; }

  // A running world of the server's on the map, its tiles a square of the side.
  ServerWorld_c* AddWorld(WorldsServer_c& server, const char* map, uint32_t seed, int32_t tiles) {
    // The third argument follows from the seed so that worlds differ in it: seed 1234 gives 40 + 2
    // = 42 and seed 99 gives 40 + 1 = 41.
    auto* world = dynamic_cast<ServerWorld_c*>(GameServerCreateWorld(map, seed, 40 + seed % 7, -1));
    EXPECT_NE(world, nullptr);
    if (!world) return nullptr;
    EXPECT_TRUE(world->InitGrid(tiles, tiles * tiles, tiles));
    world->m_iState = SERVER_WORLD_RUNNING;
    // The count is taken before the push, so it is the index the world is about to have: 0 for the
    // first world, 1 for the second. Pushing first would bind it one too high.
    world->BindToServer(&server, server.Worlds().Count());
    server.Worlds().Push(world);
    return world;
  }
  static rpgCharacter_c* Spawn(WorldsServer_c& server, int32_t world, const char* record, float x, float z) {
    return SpawnServerCharacter(&server, world, record, D3DXVECTOR4(x, 1.0f, z, 1.0f), nullptr, false, 0.0f,
                                FLT_MAX, "");
  }

  // The game written as the server saves it, with one party character out of every world.
  bool Write(const std::string& name, WorldsServer_c& server, uint32_t version = kSavedGameVersion) {
    // The hero is spawned in world 0, so the server needs a world before this is called, and each
    // call makes another hero.
    rpgCharacter_c* hero = Spawn(server, 0, "default", 5.0f, 5.0f);
    if (!hero) return false;
    // Out of its world, the hero is written with the party and not among the characters of world
    // 0. That is why the tests count only the characters they spawned themselves.
    hero->LeaveWorld();
    GrowArray_T<GameServerCharacter_i*, 8> party;
    party.Push(hero);
    const bool written = WriteParty(name, server, party, version);
    // Frees the list alone: the hero stays with the server, which still has it.
    party.Free();
    return written;
  }
  // The game with the party as the server saves it.
  bool WriteParty(const std::string& name, WorldsServer_c& server, GrowArray_T<GameServerCharacter_i*, 8>& party,
                  uint32_t version = kSavedGameVersion) {
    // Declared outside the inner braces, which end the stream's life before the file is registered
    // and read again.
    bool written = false;
    {
      Writeable_c stream(Path(name).c_str(), version);
      if (!stream.Open()) return false;
      SerializerTransferRegistry(stream, true);
      // The name fills a fixed 256 bytes at the head of the file, whatever its length. FindLabel
      // relies on this when it starts its search past it.
      char mapName[256] = "loc01";
      stream.Transfer(mapName, sizeof(mapName));
      // The party goes before the worlds, and the worlds are not written at all when the party
      // fails. A zone in a world can then refer to a party character the reader already has.
      written = TransferPlayerCharacters(stream, &server, &party) && SerializeSingleGame(stream, &server, 0);
      // Close is called first in the expression, so the stream is closed even when writing has
      // already failed, and a failed close makes the whole write fail.
      written = stream.Close() && written;
    }
    // ReadBack opens the file by path through the file system, so a newly written file is made
    // known to it here.
    FileRegister(Path(name).c_str());
    return written;
  }
  // The server read last, with the party characters it read.
  void FreeRead() {
    // Each character is taken off the server's books before its reference is released, so the
    // server deleted afterwards does not reach a character that is gone.
    for (GameServerCharacter_i* character : m_Party) {
      if (m_pRead) m_pRead->RemoveCharacter(character);
      character->Release();
    }
    m_Party.Free();
    delete m_pRead;
    // Cleared because this runs before each ReadBack and again in TearDown; a pointer left here
    // would be deleted twice.
    m_pRead = nullptr;
  }
  // The good file with the word at the offset (a negative one: cut there) read back as "bad";
  // true when it loads.
  bool LoadsDamaged(const std::string& good, size_t at, int64_t word) {
    // Works on a copy, so the damage of one case does not carry over into the next.
    std::string bytes = good;
    if (word < 0)
      bytes.resize(at);
    else
      SetWord(bytes, at, static_cast<uint32_t>(word));
    // The word is 64 bits wide so that -1 can mean a cut: 0xFFFFFFFF passed as a word is the
    // positive 4294967295 and is written as it is.
    EXPECT_TRUE(test::WriteFile(Path("bad.saved"), bytes));
    FileRegister(Path("bad.saved").c_str());
    return ReadBack("bad.saved");
  }
  // The file read into a new server; true when it loads. The characters read stay in m_Party.
  bool ReadBack(const std::string& name) {
    // The server and party of the previous read go first, so pointers a test took from m_pRead or
    // m_Party are dead after the next call.
    FreeRead();
    m_pRead = new WorldsServer_c;
    char mapName[256] = {};
    // The stream is opened with the current version even for an older file; the older form is
    // recognised from the file itself while it is read.
    Readable_c stream(FileOpenPath(Path(name).c_str()), kSavedGameVersion);
    // After a failed load the server stays in m_pRead until the next read or TearDown frees it.
    const bool loaded = ReadSavedGame(stream, m_pRead, &m_Party, mapName);
    return loaded;
  }

  std::string m_Media;
  // Owned by the fixture and not by the test body, so a fatal assertion that leaves the test early
  // still gets the server deleted.
  WorldsServer_c* m_pWritten = nullptr;
  WorldsServer_c* m_pRead = nullptr;
  // Characters read from the party block, each holding a reference that FreeRead releases.
  GrowArray_T<GameServerCharacter_i*, 8> m_Party;
};

TEST_F(ServerWorldSaveTest, TwoWorldsComeBackWithTheirObjectsCorpsesFogSeedAndMapValues) {
  m_pWritten = new WorldsServer_c;
  WorldsServer_c& server = *m_pWritten;
  // Seed and side differ between the two worlds, so worlds read back in the wrong order or mixed
  // up fail the comparison.
  ServerWorld_c* village = AddWorld(server, "loc01", 1234, 8);
  ServerWorld_c* cave = AddWorld(server, "loc02", 99, 4);
  ASSERT_TRUE(village && cave);
  // Three different numbers, so that a counter read into its neighbour's place is noticed.
  village->m_iNextContainerId = 3;
  village->m_iNextLeverId = 2;
  village->m_iNextMoverId = 1;
  // One changed entry makes the fog differ from that of an untouched world, so a load that skipped
  // it would fail.
  village->m_WarFog.m_Bits[5] = 0x5A;
  rpgCharacter_c* wolf = Spawn(server, 0, "wolf", 20.0f, 30.0f);
  rpgCharacter_c* smith = Spawn(server, 0, "smith", 40.0f, 50.0f);
  rpgCharacter_c* bat = Spawn(server, 1, "wolf", 10.0f, 12.0f);
  ASSERT_TRUE(wolf && smith && bat);
  smith->m_iMoney = 321;
  ASSERT_TRUE(Give(&server, smith, "sword"));
  // A corpse of a minute's age in the village.
  village->Update(&server, 60.0);
  village->AddCorpse(wolf);
  village->Update(&server, 5.0);
  // One value of each kind; an object the save does not carry goes null and is dropped.
  int32_t stranger = 0;
  // The stranger is last on purpose: when it is dropped, the first four values keep their places,
  // and the check further down can compare them index by index.
  const GameServerMapValue_t values[] = {
      {"gold", LuaMetaTable_c::ENTRY_INTEGER, -7, false, "", nullptr},
      {"open", LuaMetaTable_c::ENTRY_BOOLEAN, 0, true, "", nullptr},
      {"name", LuaMetaTable_c::ENTRY_TEXT, 0, false, "the old mill", nullptr},
      {"smith", LuaMetaTable_c::ENTRY_OBJECT, 0, false, "", smith},
      {"stranger", LuaMetaTable_c::ENTRY_OBJECT, 0, false, "", &stranger},
  };
  for (const GameServerMapValue_t& value : values) village->m_MapValues.Push(value);
  // Puts the client in the village, world 0.
  server.GetGameClient().m_iWorld = 0;
  ASSERT_TRUE(Write("two.saved", server));

  ASSERT_TRUE(ReadBack("two.saved"));
  ASSERT_EQ(m_pRead->Worlds().Count(), 2);
  auto* read = dynamic_cast<ServerWorld_c*>(m_pRead->Worlds()[0]);
  auto* readCave = dynamic_cast<ServerWorld_c*>(m_pRead->Worlds()[1]);
  ASSERT_TRUE(read && readCave);
  // The world's own numbers, its map and its record.
  const struct {
    ServerWorld_c* m_pWorld;
    ServerWorld_c* m_pSaved;
    int32_t m_iIndex;
  } worlds[] = {{read, village, 0}, {readCave, cave, 1}};
  // Both worlds go through the same checks, and the trace names the index when one fails. The map
  // record is compared by address because both servers use the one loaded table.
  for (const auto& w : worlds) {
    SCOPED_TRACE(w.m_iIndex);
    EXPECT_STREQ(w.m_pWorld->GetMapName(), w.m_pSaved->GetMapName());
    EXPECT_EQ(w.m_pWorld->m_uSeed, w.m_pSaved->m_uSeed);
    EXPECT_EQ(w.m_pWorld->m_iEventNamespace, w.m_pSaved->m_iEventNamespace);
    EXPECT_EQ(w.m_pWorld->m_iTilesX, w.m_pSaved->m_iTilesX);
    EXPECT_EQ(w.m_pWorld->m_iTilesZ, w.m_pSaved->m_iTilesZ);
    EXPECT_EQ(w.m_pWorld->m_iState, SERVER_WORLD_RUNNING);
    EXPECT_EQ(w.m_pWorld->m_fLevelFactor, w.m_pSaved->m_fLevelFactor);
    EXPECT_EQ(w.m_pWorld->m_WarFog.m_Bits, w.m_pSaved->m_WarFog.m_Bits);
    EXPECT_EQ(w.m_pWorld->m_pMapInfo, w.m_pSaved->m_pMapInfo);
    EXPECT_EQ(w.m_pWorld->m_iWorldId, w.m_iIndex);
    EXPECT_EQ(w.m_pWorld->m_pServer, m_pRead);
    // A world from a file must count as loaded and not as new.
    EXPECT_TRUE(w.m_pWorld->m_bLoaded);
    EXPECT_FALSE(w.m_pWorld->m_bNewlyCreated);
  }
  EXPECT_EQ(read->m_fLevelFactor, 3.0f) << "the village's map level";
  EXPECT_EQ(read->m_iNextContainerId, 3);
  EXPECT_EQ(read->m_iNextLeverId, 2);
  EXPECT_EQ(read->m_iNextMoverId, 1);

  // The characters, each in its world, filed under its id with the server and its goods.
  ASSERT_EQ(WorldCharacters(read).size(), 2u);
  ASSERT_EQ(WorldCharacters(readCave).size(), 1u);
  rpgCharacter_c* readSmith = FindNamed(read, "smith");
  rpgCharacter_c* readWolf = FindNamed(read, "wolf");
  ASSERT_TRUE(readSmith && readWolf);
  for (rpgCharacter_c* character : {readSmith, readWolf, WorldCharacters(readCave)[0]}) {
    EXPECT_EQ(character->m_pServer, m_pRead);
    EXPECT_EQ(m_pRead->FindCharacter(character->GetNetworkId()), character);
    // A character whose world is the village must report index 0, the one in the cave index 1.
    EXPECT_EQ(character->GetWorld(), character->m_pWorld == read ? 0 : 1);
  }
  EXPECT_EQ(readSmith->GetNetworkId(), smith->GetNetworkId());
  EXPECT_EQ(readSmith->m_iMoney, 321);
  EXPECT_EQ(Goods(readSmith), "sword ");
  EXPECT_FLOAT_EQ(readSmith->GetPosition().x, 40.0f);
  EXPECT_FLOAT_EQ(readSmith->GetPosition().z, 50.0f);

  // The corpse with its time of death, and the world's time it ages by.
  ASSERT_EQ(read->GetCorpseCount(), 1);
  // Cast to the interface the corpse record holds, so that both sides compare the same base of the
  // object.
  EXPECT_EQ(read->GetCorpse(0).m_pCharacter, static_cast<GameServerCharacter_i*>(readWolf));
  EXPECT_EQ(read->GetCorpse(0).m_dTimeOfDeath, village->GetCorpse(0).m_dTimeOfDeath);
  EXPECT_EQ(read->GetCorpse(0).m_iSerial, village->GetCorpse(0).m_iSerial);
  EXPECT_EQ(readCave->GetCorpseCount(), 0);

  // The values, the object one naming the character read; the unknown object is gone.
  ASSERT_EQ(read->m_MapValues.Count(), 4);
  for (int32_t i = 0; i < 4; ++i) {
    const GameServerMapValue_t& value = read->m_MapValues[i];
    SCOPED_TRACE(value.m_szKey.Get());
    EXPECT_STREQ(value.m_szKey.Get(), values[i].m_szKey.Get());
    EXPECT_EQ(value.m_uType, values[i].m_uType);
    EXPECT_EQ(value.m_iInteger, values[i].m_iInteger);
    EXPECT_EQ(value.m_bBoolean, values[i].m_bBoolean);
    EXPECT_STREQ(value.m_szText.Get(), values[i].m_szText.Get());
  }
  // The file must have been resolved to the new server's smith; the address of the old one would
  // point into the other server.
  EXPECT_EQ(read->m_MapValues[3].m_pObject, static_cast<void*>(readSmith));
  EXPECT_EQ(readCave->m_MapValues.Count(), 0);
  ASSERT_EQ(m_Party.Count(), 1);
}

// Where a chunk's (or with 'chunk' false a class's) label is, searched for after the map name.
size_t FindLabel(const std::string& bytes, const char* label, size_t from = 264, bool chunk = true) {
  // Chunks and classes are labelled by different hashes, so the wrong flag finds nothing or
  // something else. The search is for the four raw bytes of the hash and gives npos when there are
  // none.
  const uint32_t hash = chunk ? Crc32(label, std::strlen(label)) : LabelHash(label);
  return bytes.find(std::string(reinterpret_cast<const char*>(&hash), 4), from);
}

// Saves one good game, finds the blocks in its bytes by their labels, then damages one place at a
// time and expects each load to be refused.
TEST_F(ServerWorldSaveTest, ASaveCutShortOrDamagedInAnyBlockLoadsNothing) {
  m_pWritten = new WorldsServer_c;
  WorldsServer_c& server = *m_pWritten;
  ServerWorld_c* village = AddWorld(server, "loc01", 5, 4);
  ASSERT_TRUE(village && AddWorld(server, "loc02", 6, 2));
  rpgCharacter_c* smith = Spawn(server, 0, "smith", 10.0f, 10.0f);
  ASSERT_TRUE(smith);
  ASSERT_TRUE(Give(&server, smith, "sword"));
  village->AddCorpse(Spawn(server, 1, "wolf", 4.0f, 4.0f));
  village->m_MapValues.Push({"gold", LuaMetaTable_c::ENTRY_INTEGER, 5, false, "", nullptr});
  ASSERT_TRUE(Write("good.saved", server));
  const std::string good = test::ReadFile(Path("good.saved"));
  const size_t world = FindLabel(good, "ServerWorld_c", 264, false);
  ASSERT_NE(world, std::string::npos);
  // The world's words after its label: grid x, y, z, index, link nodes, seed...
  ASSERT_EQ(WordAt(good, world + 4), 4u);
  ASSERT_EQ(WordAt(good, world + 20), 0u);
  const size_t worlds = FindLabel(good, "SingleWorlds"), idents = FindLabel(good, "SingleIdents");
  const size_t scripts = FindLabel(good, "SingleScriptSystem"), demons = FindLabel(good, "GameDemonEvent");
  const size_t characters = FindLabel(good, "PlayerCharacters"), client = FindLabel(good, "SingleServer");
  // Searched from the village's own label on, so it finds that world's scene part.
  const size_t scene = FindLabel(good, "SceneWorld_c", world, false);
  // A label not found is npos, and adding an offset to it wraps round: npos + 12 is 11, a place
  // within the map name. The cases would then damage the wrong bytes.
  for (size_t at : {worlds, idents, scripts, demons, characters, client, scene}) ASSERT_NE(at, std::string::npos);
  // The undamaged file has to load, or the refusals below would prove nothing.
  ASSERT_TRUE(ReadBack("good.saved"));

  // The words are unsigned literals in a signed 64-bit field, so 0xFFFFFFFE stays positive and is
  // written as the 32-bit -2; only the plain -1 cuts.
  const struct {
    const char* name;
    size_t at;     // the file is cut here, or a word set here
    int64_t word;  // -1: cut
  } cases[] = {
      {"in the party", characters + 12, -1},
      {"in the client's record", client + 20, -1},
      {"in the world's grid", world + 8, -1},
      {"in the world's fog", world + 80, -1},
      {"in the scene world", scene + 20, -1},
      {"at the end of the worlds", idents - 8, -1},
      {"in the scripts", scripts + 30, -1},
      {"in the id tables", idents + 40, -1},
      {"in the timed scripts", demons + 10, -1},
      {"a grid past the largest", world + 4, 129},
      {"a grid two rows high", world + 8, 2},
      {"a world index of -2", world + 16, 0xFFFFFFFEu},
      {"a trigger link node", world + 20, 1},
      {"a world state of 6", world + 52, 6},
      {"a fog of another size", world + 68, 63},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // An offset past the end would lengthen the file where a cut is meant, so it is ruled out
    // first.
    ASSERT_LT(c.at, good.size());
    EXPECT_FALSE(LoadsDamaged(good, c.at, c.word));
  }
}

// The map's objects of a village: a broken container, a lever and a mover at rest in its third
// state in the server's tables, and in the world an event zone the wolf stands in (its enter event
// fired), a trap with its spell and a spawn place.
class ServerMapObjectSaveTest : public ServerWorldSaveTest {
 protected:
  // Builds the village and saves it as "objects.saved" before each test. Container, lever and
  // mover are filed in the server's id tables, while zone, trap and spawn place are objects of the
  // world. A fatal failure here keeps the test body from running.
  void SetUp() override {
    ServerWorldSaveTest::SetUp();
    m_pWritten = new WorldsServer_c;
    WorldsServer_c& server = *m_pWritten;
    m_pVillage = AddWorld(server, "loc01", 7, 8);
    ASSERT_NE(m_pVillage, nullptr);
    m_pWolf = Spawn(server, 0, "wolf", 20.0f, 30.0f);
    ASSERT_NE(m_pWolf, nullptr);
    // One box serves several objects; its centre in x is (10 + 14) / 2 = 12, which the load is
    // checked for.
    const float low[3] = {10.0f, 0.0f, 12.0f}, high[3] = {14.0f, 3.0f, 16.0f};
    // The object is built with the id it is about to get, read from the table before AssignNetId
    // files it and moves the next id on. The first object of each table has id 0.
    auto* container = new rpgContainer_c(server.m_Containers.m_uNextId, low, high, "barrel_loot", "barrel_broken");
    // Set to broken by hand, which differs from the whole state a container could be given afresh
    // on loading.
    container->m_bAlive = 0;
    auto* lever = new rpgLever_c(server.m_Levers.m_uNextId, low, high, GameNetEvent_t{"gate_open", 3});
    auto* mover = new rpgMover_c(server.m_Movers.m_uNextId, low, high);
    ASSERT_TRUE(mover->SetState(2));
    // World index 0 is the village.
    container->m_iWorld = lever->m_iWorld = mover->m_iWorld = 0;
    // The tables hold the interface, so the pointer is converted before it is filed.
    AssignNetId(server.m_Containers, static_cast<GameServerWorldObject_i*>(container));
    AssignNetId(server.m_Levers, static_cast<GameServerWorldObject_i*>(lever));
    AssignNetId(server.m_Movers, static_cast<GameServerWorldObject_i*>(mover));
    const float at[3] = {20.0f, 0.0f, 30.0f};
    const D3DXMATRIX placement = ServerTriggerPlacement(at, 45.0f, 1.0f);
    // The box is relative to the placement. The wolf at (20, 1, 30) is at (0, 1, 0) seen from the
    // zone at (20, 0, 30), within -4 to 4 sideways and -2 to 6 in height, and the turn of 45
    // degrees does not move it off the centre.
    const float zoneLow[3] = {-4.0f, -2.0f, -4.0f}, zoneHigh[3] = {4.0f, 6.0f, 4.0f};
    m_pZone = new ServerEventTrigger_c(ServerObjectBox(zoneLow, zoneHigh), &placement,
                                       GameNetEvent_t{"square_enter", -1}, GameNetEvent_t{"square_leave", -1}, true);
    m_pVillage->AddObject(static_cast<GameServerWorldObject_i*>(m_pZone));
    // A run takes in the characters standing in the zone, which makes the link between zone and
    // wolf that the save has to carry.
    m_pZone->RunQueued(0.0);
    ASSERT_TRUE(m_pZone->IsInside(m_pWolf));
    // Marked as fired by hand under the wolf's id.
    m_pZone->m_Fired.Insert(m_pWolf->GetNetworkId(), 1);
    auto* trap = new ServerTrap_c(ServerObjectBox(low, high), D3DXVECTOR4(0.0f, 3.0f, 1.0f, 1.0f));
    trap->m_iSpellPage = 4;
    trap->m_iSpellIndex = 2;
    trap->m_fLevel = 3.0f;
    m_pVillage->AddObject(static_cast<GameServerWorldObject_i*>(trap));
    // Number 2 and the flags 512 are arbitrary but not zero, so that they are told from defaults
    // after the load.
    m_pVillage->AddObject(
        static_cast<GameServerWorldObject_i*>(new ServerSpawnplace_c(2, low, high, high, 90.0f, 512, "spawnplace_gate")));
    ASSERT_TRUE(Write("objects.saved", server));
    m_Good = test::ReadFile(Path("objects.saved"));
  }
  // Looks an object up by its id in one of the server's tables; null both for an id that is not
  // filed and for an object of another type.
  template <typename Object_t, int N>
  static Object_t* Filed(GameServerIdTable_T<N, GameServerWorldObject_i>& table, uint32_t id) {
    auto* entry = table.m_Table.Lookup(id);
    return entry ? dynamic_cast<Object_t*>(entry->m_Value) : nullptr;
  }
  // Event zones and traps share the trigger list, so the type asked for picks between them. The
  // first match is returned, which is enough here as the village has one of each.
  template <typename Object_t>
  static Object_t* FindZone(ServerWorld_c* world) {
    for (QLink_T<0>* link = world->m_apClassLists[SERVER_CLASS_TRIGGER]; link; link = link->m_pNext)
      if (auto* zone = dynamic_cast<Object_t*>(SceneObjectFromClassLink(link))) return zone;
    return nullptr;
  }

  // These three point into m_pWritten and live as long as it does.
  ServerWorld_c* m_pVillage = nullptr;
  rpgCharacter_c* m_pWolf = nullptr;
  ServerEventTrigger_c* m_pZone = nullptr;
  // The good file's bytes, from which the damage cases make their copies.
  std::string m_Good;
};

TEST_F(ServerMapObjectSaveTest, EachKindComesBackWithItsStateAndWorks) {
  ASSERT_TRUE(ReadBack("objects.saved"));
  auto* world = dynamic_cast<ServerWorld_c*>(m_pRead->Worlds()[0]);
  ASSERT_NE(world, nullptr);
  rpgCharacter_c* wolf = FindNamed(world, "wolf");
  ASSERT_NE(wolf, nullptr);

  // Id 0, as each table had handed out no id before SetUp filed its one object.
  auto* container = Filed<rpgContainer_c>(m_pRead->m_Containers, 0);
  ASSERT_NE(container, nullptr);
  EXPECT_FALSE(container->m_bAlive) << "a broken container stays broken";
  EXPECT_STREQ(container->m_GenerateList.Get(), "barrel_loot");
  EXPECT_STREQ(container->m_EventName.Get(), "barrel_broken");
  EXPECT_EQ(container->m_iWorld, 0);
  EXPECT_EQ(container->GetCentre().x, 12.0f);
  auto* lever = Filed<rpgLever_c>(m_pRead->m_Levers, 0);
  ASSERT_NE(lever, nullptr);
  EXPECT_STREQ(lever->m_Event.m_szName, "gate_open");
  EXPECT_EQ(lever->m_Event.m_iArgument, 3);
  EXPECT_EQ(lever->m_Box.max.y, 3.0f);
  auto* mover = Filed<rpgMover_c>(m_pRead->m_Movers, 0);
  ASSERT_NE(mover, nullptr);
  EXPECT_EQ(mover->m_iState, 2) << "a mover rests where it was";
  // Moving on to another state shows the loaded mover accepts changes and does not just hold the
  // number.
  EXPECT_TRUE(mover->SetState(5));
  for (uint32_t next : {m_pRead->m_Containers.m_uNextId, m_pRead->m_Levers.m_uNextId, m_pRead->m_Movers.m_uNextId})
    EXPECT_EQ(next, 1u) << "ids handed out are not handed out again";

  // The zone keeps the wolf inside and fired: its next run neither enters it nor fires again.
  auto* zone = FindZone<ServerEventTrigger_c>(world);
  ASSERT_NE(zone, nullptr);
  EXPECT_TRUE(zone->m_bGroup);
  EXPECT_STREQ(zone->m_LeaveEvent.m_szName, "square_leave");
  EXPECT_EQ(zone->m_pWorld, world);
  EXPECT_TRUE(zone->IsInside(wolf));
  // One link, that of the wolf: the load must take it from the new world's own links.
  EXPECT_EQ(world->GetTriggerLinksInUse(), 1);
  EXPECT_NE(zone->m_Fired.Lookup(wolf->GetNetworkId()), nullptr);
  // If the link or the fired mark were lost, this run would take the wolf in anew.
  zone->RunQueued(0.0);
  EXPECT_EQ(zone->CountInside(), 1);
  EXPECT_EQ(world->GetTriggerLinksInUse(), 1);
  // A character that leaves it leaves it once.
  wolf->SetPosition(D3DXVECTOR4(90.0f, 1.0f, 90.0f, 1.0f));
  world->MoveObject(wolf);
  zone->RunQueued(0.0);
  EXPECT_EQ(zone->CountInside(), 0);
  EXPECT_EQ(zone->m_Fired.Lookup(wolf->GetNetworkId()), nullptr);

  auto* trap = FindZone<ServerTrap_c>(world);
  ASSERT_NE(trap, nullptr);
  EXPECT_EQ(trap->m_iSpellPage, 4);
  EXPECT_EQ(trap->m_iSpellIndex, 2);
  EXPECT_EQ(trap->m_fLevel, 3.0f);
  // The offset was saved as (0, 3, 1).
  EXPECT_EQ(trap->m_vSourceOffset.z, 1.0f);
  EXPECT_EQ(trap->m_Box.min.x, 10.0f);
  ServerSpawnplace_c* place = world->GetSpawnplace(2);
  ASSERT_NE(place, nullptr) << "a spawn place files itself at its number again";
  EXPECT_STREQ(place->m_szAttached.Get(), "spawnplace_gate");
  EXPECT_EQ(place->m_iFlags, 512);
  EXPECT_EQ(place->m_pWorld, world);
}

// Each case changes one word so that it breaks a rule of one object's fields or of an id table,
// and the load has to refuse the whole file.
TEST_F(ServerMapObjectSaveTest, DamagedObjectsAreTheStreamsErrorAndLoadNothing) {
  ASSERT_TRUE(ReadBack("objects.saved"));
  // Gives the place of a field as an offset from its class label, and leaves npos as it is when
  // the label is not found.
  const auto at = [&](const char* label, size_t offset) {
    const size_t found = FindLabel(m_Good, label, 264, false);
    EXPECT_NE(found, std::string::npos) << label;
    return found == std::string::npos ? std::string::npos : found + offset;
  };
  // The eight id tables: items, characters, projectiles, attached casts, containers, levers, game
  // effects, movers.
  std::vector<size_t> tables;
  // Each search starts one byte after the last hit, or it would find the same label again. The
  // order of the tables in the file gives the index: 4 is the containers, 5 the levers.
  for (size_t from = FindLabel(m_Good, "SingleIdents"); tables.size() < 8;) {
    from = FindLabel(m_Good, "ObjectId_c", from + 1, false);
    // Without this the loop could go on for ever: npos + 1 is 0, and the search would start over
    // from the head of the file.
    ASSERT_NE(from, std::string::npos);
    tables.push_back(from);
  }
  // Some words are floats by their bits: 0x447A0000 is 1000.0, which puts the lever box's minimum
  // of 10 above its maximum of 14; 0x7FC00000 is not a number and 0x7F800000 is infinity.
  // 0x41414141 fills four bytes with the letter A, so no zero is left there to end the text.
  const struct {
    const char* name;
    size_t at;
    uint32_t word;
  } cases[] = {
      {"a mover state of 8", at("rpgMover_c", 8), 8},
      {"a container table's next id at its entry's", tables[4] + 4, 0},
      {"a lever table of more entries than slots", tables[5] + 8, 1025},
      {"a container neither whole nor broken", at("rpgContainer_c", 8), 0x02},
      {"a box whose minimum passes its maximum", at("rpgLever_c", 8), 0x447A0000u},
      {"a lever event without its end", at("rpgLever_c", 60), 0x41414141u},
      {"a spawn place number of -1", at("ServerSpawnplace_c", 4), 0xFFFFFFFFu},
      {"a spawn place number past the places", at("ServerSpawnplace_c", 4), 4096},
      {"a trap spell page of 16", at("TrapSpells", 4), 16},
      {"a trap level that is no number", at("TrapSpells", 12), 0x7FC00000u},
      {"a zone's fired ids past its slots", at("ServerEventTrigger_c", 165), 257},
      {"a zone transform that is no number", at("ServerEventTrigger_c", 101), 0x7F800000u},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_LT(c.at + 4, m_Good.size());
    // A fresh copy for each case, so a refusal has one cause.
    std::string bytes = m_Good;
    SetWord(bytes, c.at, c.word);
    ASSERT_TRUE(test::WriteFile(Path("bad.saved"), bytes));
    FileRegister(Path("bad.saved").c_str());
    EXPECT_FALSE(ReadBack("bad.saved"));
  }
}

// Drives save and load through messages, as a client does: a game runs in the lobby, a save
// request makes the file, and Load starts again with a new lobby and asks for it.
class ServerWorldSavePlayTest : public ServerWorldSaveTest {
 protected:
  static NetMsgGameSave_t SaveRequest(const char* name) {
    // Zeroed first, so the unused rest of the message is defined. The name is copied without a
    // length check and must fit the field.
    NetMsgGameSave_t save = {};
    save.m_uId = NET_MSG_GAME_SAVE;
    std::strcpy(save.m_szSaveName, name);
    return save;
  }
  // A new lobby, logged into by the client, asked to load the save; true when a game runs it.
  bool Load(const char* name) {
    // Everything of the running game is torn down here, so pointers into it are dead after Load. A
    // test keeps ids and positions by value if it needs them later.
    DeleteAllServers();
    NetworkStop();
    EXPECT_TRUE(NetworkStartLocal());
    EXPECT_TRUE(g_pNetClient->Connect("127.0.0.1", 0));
    // The global and the fixture's pointer name the same lobby, because the server code and the
    // helpers each use their own.
    g_pLobbyServer = m_pLobby = new LobbyServerSingle_c;
    FromClient(Login("hero"));
    // The login is handled and its answers are drained before the load is asked for, so the lobby
    // knows the client by then.
    Step();
    ToClient();
    NetMsgGameLoad_t load = {};
    load.m_uId = NET_MSG_GAME_LOAD;
    std::strcpy(load.m_szSaveName, name);
    Send(load);
    Step();
    return Game() != nullptr;
  }
  static void Run(ScriptSystem_c* scripts, const char* script) {
    LuaStateMachine_c* machine = scripts->GetStateMachine();
    // A fatal failure here ends only this helper; the test that called it goes on.
    ASSERT_TRUE(machine->LoadBuffer(script, std::strlen(script), "=test") && machine->Run());
  }
  static int MapInt(ScriptSystem_c* scripts, const char* key) {
    TriggerSet_c* set = scripts->GetTriggerManager()->FindSet("map");
    // -1 is returned when there is no "map" set or no such key, so the tests store only positive
    // numbers.
    int value = -1;
    if (set) set->GetTable()->GetInt(key, &value);
    return value;
  }
};

TEST_F(ServerWorldSavePlayTest, ALoadedGameFindsTheMerchantsStockMoneyAndTheMapsValuesAndThePartyInItsWorld) {
  ASSERT_TRUE(StartGame());
  GenerateMap();
  ToClient();
  GameServer_c* game = Game();
  const int32_t index = game->GetGameClient().m_iWorld;
  rpgCharacter_c* smith = SpawnServerCharacter(game, index, "smith", D3DXVECTOR4(30.0f, 1.0f, 30.0f, 1.0f),
                                               nullptr, false, 0.0f, FLT_MAX, "");
  ASSERT_NE(smith, nullptr);
  smith->m_iMoney = 4321;
  ASSERT_TRUE(Give(game, smith, "sword"));
  ASSERT_NE(game->m_pScripts, nullptr);
  Run(game->m_pScripts, "map.gold = 17 map.stage = 'bridge'");
  // Taken by value before the load, which deletes this smith; the id is how its successor is
  // found.
  const uint32_t smithId = smith->GetNetworkId();
  auto* hero = static_cast<rpgCharacter_c*>(game->GetGameClient().m_Party[0]);
  const D3DXVECTOR4 heroAt = hero->GetPosition();
  // Every character of the world has its behaviour state from the client: the save waits for none.
  for (rpgCharacter_c* character : WorldCharacters(dynamic_cast<ServerWorld_c*>(game->GetWorld(index))))
    character->GetBehaviorStore()->Resize(4);
  Send(SaveRequest("play"));
  Step();
  NetMsgProfileSaveState_t saved = {};
  // The answer to the client is awaited before the file is read, as only it tells that the save
  // was finished.
  ASSERT_TRUE(Unpack(ToClient(), NET_MSG_PROFILE_SAVE_STATE, &saved));
  ASSERT_EQ(saved.m_iState, PROFILE_SAVE_DONE);
  // Read into a separate server while the game still runs, so the file is checked on its own
  // before the lobby loads it.
  ASSERT_TRUE(ReadBack("play.saved")) << "the file as the lobby reads it";
  // The party is back in its world once the save is written.
  EXPECT_EQ(hero->m_pWorld, game->GetWorld(index));
  EXPECT_EQ(game->GetWorld(index)->m_MapValues.Count(), 0) << "kept only for the save";
  // The scripts still have the value though the world's copy of it is gone.
  EXPECT_EQ(MapInt(game->m_pScripts, "gold"), 17);

  ASSERT_TRUE(Load("play"));
  game = Game();
  auto* world = dynamic_cast<ServerWorld_c*>(game->GetWorld(game->GetGameClient().m_iWorld));
  ASSERT_NE(world, nullptr);
  // Found by the old id: saved characters keep their network ids.
  auto* readSmith = dynamic_cast<rpgCharacter_c*>(game->FindCharacter(smithId));
  ASSERT_NE(readSmith, nullptr);
  EXPECT_EQ(readSmith->m_pWorld, world);
  EXPECT_EQ(readSmith->m_iMoney, 4321);
  EXPECT_EQ(Goods(readSmith), "sword ");
  ASSERT_NE(game->m_pScripts, nullptr);
  EXPECT_EQ(MapInt(game->m_pScripts, "gold"), 17);
  EXPECT_EQ(world->m_MapValues.Count(), 0) << "given back to the scripts' set";
  // The party enters its world when the client has generated the map, where it was saved.
  GenerateMap();
  ToClient();
  ASSERT_EQ(game->GetGameClient().m_Party.Count(), 1);
  auto* readHero = static_cast<rpgCharacter_c*>(game->GetGameClient().m_Party[0]);
  EXPECT_EQ(readHero->m_pWorld, world);
  // The hero is placed by its saved position and not at one of the map's spawn places.
  EXPECT_EQ(readHero->m_iSpawnplace, kSpawnplacePlaced);
  EXPECT_FLOAT_EQ(readHero->GetPosition().x, heroAt.x);
}
// The server table's behaviour at every place: castable, it counts the casts it applies.
class CountingSpell_c : public rpgSpell_c {
 public:
  CountingSpell_c() : rpgSpell_c(new rpgSpellInfo_c) { m_pInfo->m_uFlags = 0x4; }
  bool CanApply(rpgCast_c*, rpgCharacter_c*) override { return true; }
  // Counts and succeeds at once: the count is above 0 from the first cast on, so the result is
  // true.
  bool Apply(rpgCast_c*, rpgCharacter_c*, const D3DXVECTOR4&) override { return ++m_iCasts > 0; }
  int32_t m_iCasts = 0;
};

// First trap in the world's trigger list, or null. The tests put one trap in a world.
ServerTrap_c* FindTrap(ServerWorld_c* world) {
  for (QLink_T<0>* link = world->m_apClassLists[SERVER_CLASS_TRIGGER]; link; link = link->m_pNext)
    if (auto* trap = dynamic_cast<ServerTrap_c*>(SceneObjectFromClassLink(link))) return trap;
  return nullptr;
}

TEST_F(ServerWorldSavePlayTest, ATrapStrikesAMemberStandingInItOnceThroughASaveAndItsLoad) {
  auto* spell = new CountingSpell_c;
  // Puts the one spell at every place in the table, so the trap's page and index both lead to the
  // counter.
  ServerSpellTableFill(spell);
  ASSERT_TRUE(StartGame());
  GenerateMap();
  ToClient();
  GameServer_c* game = Game();
  const int32_t index = game->GetGameClient().m_iWorld;
  auto* world = dynamic_cast<ServerWorld_c*>(game->GetWorld(index));
  ASSERT_NE(world, nullptr);
  for (rpgCharacter_c* character : WorldCharacters(world)) character->GetBehaviorStore()->Resize(4);
  auto* hero = static_cast<rpgCharacter_c*>(game->GetGameClient().m_Party[0]);
  const D3DXVECTOR4 at = hero->GetPosition();
  // The box is built about the hero, two units to each side and from one below to three above, so
  // it stands inside without moving.
  const float low[3] = {at.x - 2.0f, at.y - 1.0f, at.z - 2.0f}, high[3] = {at.x + 2.0f, at.y + 3.0f, at.z + 2.0f};
  auto* trap = new ServerTrap_c(ServerObjectBox(low, high), D3DXVECTOR4(0.0f, 1.0f, 0.0f, 1.0f));
  trap->m_iSpellPage = 2;
  trap->m_iSpellIndex = 3;
  trap->m_fLevel = 1.0f;
  world->AddObject(static_cast<GameServerWorldObject_i*>(trap));
  // The trap is run directly and not by a world frame, so each strike can be tied to one run.
  trap->RunQueued(0.0);
  ASSERT_EQ(spell->m_iCasts, 1) << "the member steps into the trap";
  ASSERT_TRUE(trap->IsInside(hero));

  Send(SaveRequest("trap"));
  Step();
  NetMsgProfileSaveState_t saved = {};
  ASSERT_TRUE(Unpack(ToClient(), NET_MSG_PROFILE_SAVE_STATE, &saved));
  ASSERT_EQ(saved.m_iState, PROFILE_SAVE_DONE);
  // The hero leaves the world while the file is written. Were its link dropped then, the next run
  // would see it enter anew and strike a second time.
  EXPECT_TRUE(trap->IsInside(hero)) << "the member was set aside, not taken out of the trap";
  trap->RunQueued(0.0);
  EXPECT_EQ(spell->m_iCasts, 1) << "back in its world the member is still inside";

  ASSERT_TRUE(Load("trap"));
  game = Game();
  auto* read = dynamic_cast<ServerWorld_c*>(game->GetWorld(game->GetGameClient().m_iWorld));
  ASSERT_NE(read, nullptr);
  ServerTrap_c* readTrap = FindTrap(read);
  ASSERT_NE(readTrap, nullptr);
  auto* readHero = static_cast<rpgCharacter_c*>(game->GetGameClient().m_Party[0]);
  EXPECT_TRUE(readTrap->IsInside(readHero)) << "the file keeps the member inside";
  // The loaded hero has no world yet. This run must neither strike it nor count it as having left,
  // or it would be struck when it comes in.
  readTrap->RunQueued(0.0);
  EXPECT_EQ(spell->m_iCasts, 1) << "set aside until its map is made, the member is not looked at";
  GenerateMap();
  ToClient();
  ASSERT_EQ(readHero->m_pWorld, read);
  readTrap->RunQueued(0.0);
  EXPECT_EQ(spell->m_iCasts, 1) << "the loaded member stands in the trap without its striking again";
  EXPECT_EQ(read->GetTriggerLinksInUse(), 1);
  // Stepping out and in again strikes once more.
  readHero->SetPosition(D3DXVECTOR4(at.x + 40.0f, at.y, at.z + 40.0f, 1.0f));
  readTrap->RunQueued(0.0);
  EXPECT_FALSE(readTrap->IsInside(readHero));
  readHero->SetPosition(at);
  readTrap->RunQueued(0.0);
  EXPECT_EQ(spell->m_iCasts, 2);
  // The servers go before the spell table, since their traps cast from it. The counter is not read
  // after this.
  DeleteAllServers();
  ServerSpellTableDelete();
}

TEST_F(ServerWorldSavePlayTest, TheSaveEndsTheFlyingProjectilesAndSendsEveryCharacterWholeAfterIt) {
  ASSERT_TRUE(StartGame());
  GenerateMap();
  ToClient();
  GameServer_c* game = Game();
  const int32_t index = game->GetGameClient().m_iWorld;
  auto* world = dynamic_cast<ServerWorld_c*>(game->GetWorld(index));
  ASSERT_NE(world, nullptr);
  for (rpgCharacter_c* character : WorldCharacters(world)) character->GetBehaviorStore()->Resize(4);
  auto* projectile = new rpgProjectile_c(game);
  world->AddObject(projectile);
  // The test's own reference keeps the projectile alive when the save ends it, so its fields can
  // still be read; the Release further down gives it back.
  projectile->AddRef();
  const int32_t projectileId = projectile->m_iNetworkId;
  // Every character's replicate went out: nothing is pending before the save.
  world->SendChangedReplicates(game);
  auto* hero = static_cast<rpgCharacter_c*>(game->GetGameClient().m_Party[0]);
  ASSERT_FALSE(hero->WasReplicateChanged());
  ToClient();
  Send(SaveRequest("flying"));
  Step();
  NetMsgProfileSaveState_t saved = {};
  // The packets are kept because both messages are looked for in the same batch, and a second call
  // would not return them again.
  const std::vector<Bytes> packets = ToClient();
  ASSERT_TRUE(Unpack(packets, NET_MSG_PROFILE_SAVE_STATE, &saved));
  ASSERT_EQ(saved.m_iState, PROFILE_SAVE_DONE);
  NetMsgProjectileDestroy_t destroyed = {};
  ASSERT_TRUE(Unpack(packets, NET_MSG_PROJECTILE_DESTROY, &destroyed)) << "the clients hear the projectile end";
  EXPECT_EQ(destroyed.m_iProjectile, projectileId);
  EXPECT_EQ(projectile->m_pWorld, nullptr);
  EXPECT_TRUE(projectile->m_bEnded);
  projectile->Release();
  // The replicated states were cleared: the next replicate carries the party whole again.
  EXPECT_TRUE(hero->WasReplicateChanged());
  ASSERT_TRUE(ReadBack("flying.saved"));
  auto* read = dynamic_cast<ServerWorld_c*>(m_pRead->Worlds()[index]);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->m_apClassLists[SERVER_CLASS_PROJECTILE], nullptr) << "no projectile is saved";
}

TEST_F(ServerWorldSaveTest, AWorldWithoutAGridKeepsItsZonesAndSpawnPlaces) {
  m_pWritten = new WorldsServer_c;
  WorldsServer_c& server = *m_pWritten;
  // Made without AddWorld, which would give it a grid. A world with a grid follows it in the file,
  // so the reader must also end the gridless block at the right place for the next one.
  auto* world = dynamic_cast<ServerWorld_c*>(GameServerCreateWorld("loc02", 3, 0, -1));
  ASSERT_NE(world, nullptr);
  world->BindToServer(&server, 0);
  server.Worlds().Push(world);
  AddWorld(server, "loc01", 4, 2);
  const float low[3] = {1.0f, 0.0f, 1.0f}, high[3] = {2.0f, 2.0f, 2.0f};
  world->AddObject(static_cast<GameServerWorldObject_i*>(new ServerSpawnplace_c(0, low, high, high, 0.0f, 0, "gate")));
  ASSERT_TRUE(Write("gridless.saved", server));
  ASSERT_TRUE(ReadBack("gridless.saved"));
  auto* read = dynamic_cast<ServerWorld_c*>(m_pRead->Worlds()[0]);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->m_iTilesX, 0);
  ServerSpawnplace_c* place = read->GetSpawnplace(0);
  ASSERT_NE(place, nullptr);
  EXPECT_STREQ(place->m_szAttached.Get(), "gate");
}

TEST_F(ServerWorldSaveTest, APartyCharacterInsideZonesOfTwoWorldsIsTheStreamsError) {
  // A member set aside while the game is written is inside zones of its own world only; a file
  // that puts it inside zones of two worlds is damage, and the load keeps nothing.
  m_pWritten = new WorldsServer_c;
  WorldsServer_c& server = *m_pWritten;
  ServerWorld_c* worlds[2] = {AddWorld(server, "loc01", 4, 8), AddWorld(server, "loc02", 5, 8)};
  rpgCharacter_c* hero = Spawn(server, 0, "default", 5.0f, 5.0f);
  ASSERT_NE(hero, nullptr);
  // With the argument true the hero leaves the world but keeps its links to zones, as it does
  // while a game is written.
  hero->LeaveWorld(true);
  const float low[3] = {0.0f, 0.0f, 0.0f}, high[3] = {9.0f, 4.0f, 9.0f};
  for (ServerWorld_c* world : worlds) {
    auto* zone = new ServerEventTrigger_c(ServerObjectBox(low, high), nullptr, GameNetEvent_t{"in", -1},
                                          GameNetEvent_t{"out", -1}, false);
    world->AddObject(static_cast<GameServerWorldObject_i*>(zone));
    // Linked by hand: the hero has no world, so no run of a zone would take it in.
    ASSERT_NE(world->NewTriggerLink(zone, hero), nullptr);
  }
  GrowArray_T<GameServerCharacter_i*, 8> party;
  party.Push(hero);
  // The damaged state comes first and is mended for the second round, in which the same hero in
  // one zone must load.
  for (const bool both : {true, false}) {
    SCOPED_TRACE(both ? "inside zones of both worlds" : "inside the first world's zone");
    // The hero has two links in a list, and either may be the head, so the one whose zone is in
    // the second world is picked.
    if (!both) worlds[1]->ReturnTriggerLink(hero->m_pTriggerLinks->m_pZone->m_pWorld == worlds[1]
                                                 ? hero->m_pTriggerLinks
                                                 : hero->m_pTriggerLinks->m_pNextOfCharacter);
    // Write would spawn a new hero without links, so the party is passed in here.
    ASSERT_TRUE(WriteParty("two_worlds.saved", server, party));
    EXPECT_EQ(ReadBack("two_worlds.saved"), !both);
    if (!both) {
      ASSERT_EQ(m_Party.Count(), 1);
      auto* read = static_cast<rpgCharacter_c*>(m_Party[0]);
      ASSERT_NE(read->m_pTriggerLinks, nullptr);
      EXPECT_EQ(read->m_pTriggerLinks->m_pZone->m_pWorld, m_pRead->Worlds()[0]);
    }
  }
  party.Free();
  // Put on another world (a load that starts the party on another map), the hero leaves the zone
  // of the world it was set aside from; back on its own world it would have stayed inside.
  ASSERT_EQ(worlds[0]->GetTriggerLinksInUse(), 1);
  hero->SetWorld(1);
  EXPECT_EQ(hero->m_pTriggerLinks, nullptr);
  EXPECT_EQ(worlds[0]->GetTriggerLinksInUse(), 0);
}

// One game is written in both forms, and each file is read by the same reader. Only the zone's
// characters may differ between the two results.
TEST_F(ServerWorldSaveTest, ASaveOfTheOlderFormStillLoadsWithItsWorldWithoutAGrid) {
  // Version 1.2 wrote no scene world for a world without a grid and no zone's characters: a file
  // of that form is read in that form.
  m_pWritten = new WorldsServer_c;
  WorldsServer_c& server = *m_pWritten;
  ServerWorld_c* village = AddWorld(server, "loc01", 4, 8);
  auto* cave = dynamic_cast<ServerWorld_c*>(GameServerCreateWorld("loc02", 3, 0, -1));
  ASSERT_NE(cave, nullptr);
  cave->BindToServer(&server, 1);
  server.Worlds().Push(cave);
  rpgCharacter_c* wolf = Spawn(server, 0, "wolf", 20.0f, 30.0f);
  ASSERT_NE(wolf, nullptr);
  // No placement is given, so the box is in world coordinates: the wolf at (20, 1, 30) is within
  // 16 to 24 and 26 to 34.
  const float low[3] = {16.0f, -2.0f, 26.0f}, high[3] = {24.0f, 6.0f, 34.0f};
  auto* zone = new ServerEventTrigger_c(ServerObjectBox(low, high), nullptr, GameNetEvent_t{"den_enter", -1},
                                        GameNetEvent_t{"den_leave", -1}, false);
  village->AddObject(static_cast<GameServerWorldObject_i*>(zone));
  zone->RunQueued(0.0);
  ASSERT_TRUE(zone->IsInside(wolf));
  // The version has its major number in the upper half and its minor in the lower, so this is 1.x
  // with the minor one below that which brought the zones' characters.
  for (const uint32_t version : {0x00010000u | (kSavedGameWorldZonesMinor - 1), kSavedGameVersion}) {
    SCOPED_TRACE(version);
    ASSERT_TRUE(Write("older.saved", server, version));
    ASSERT_TRUE(ReadBack("older.saved"));
    ASSERT_EQ(m_pRead->Worlds().Count(), 2);
    auto* readCave = dynamic_cast<ServerWorld_c*>(m_pRead->Worlds()[1]);
    ASSERT_NE(readCave, nullptr);
    EXPECT_EQ(readCave->m_iTilesX, 0);
    EXPECT_STREQ(readCave->GetMapName(), "loc02");
    auto* readVillage = dynamic_cast<ServerWorld_c*>(m_pRead->Worlds()[0]);
    ASSERT_NE(readVillage, nullptr);
    rpgCharacter_c* readWolf = FindNamed(readVillage, "wolf");
    ASSERT_NE(readWolf, nullptr);
    ServerEventTrigger_c* readZone = nullptr;
    for (QLink_T<0>* link = readVillage->m_apClassLists[SERVER_CLASS_TRIGGER]; link; link = link->m_pNext)
      if (auto* found = dynamic_cast<ServerEventTrigger_c*>(SceneObjectFromClassLink(link))) readZone = found;
    ASSERT_NE(readZone, nullptr);
    EXPECT_EQ(readZone->IsInside(readWolf), version == kSavedGameVersion)
        << "the older form keeps no zone's characters";
  }
}
// The map's generators as its creator reports them: a zone about (x, z) of half side 10 making
// wolves, three a run, and with zone 0 an event generator of the event.
NetMsgGeneratorCreateMap_t GeneratorReport(float x, float z, bool zone, const char* event) {
  // Distinct values go in so that each can be told apart after a load: m_szThirdName comes back as
  // the zone's m_QuestName, m_szFifthName as m_Text256, and the two time smoothings as its fade
  // ramp and fade hold.
  NetMsgGeneratorCreateMap_t report = {};
  report.m_uId = NET_MSG_GENERATOR_CREATE_MAP;
  report.m_iRecordCount = 1;
  // The record is sent as an index into the character table, so the table must be loaded before a
  // report is made.
  report.m_aiRecords[0] = RpgCharacterRecordFind("wolf");
  std::strcpy(report.m_szStartEvent, event);
  std::strcpy(report.m_szThirdName, "pack_leader");
  std::strcpy(report.m_szFifthName, "a text of the level");
  const float low[3] = {x - 30.0f, -20.0f, z - 30.0f}, high[3] = {x + 30.0f, 20.0f, z + 30.0f};
  std::copy(low, low + 3, report.m_afAreaMin);
  std::copy(high, high + 3, report.m_afAreaMax);
  report.m_aiSettings[0] = 11;  // value A
  report.m_aiSettings[2] = 3;   // base
  report.m_fGeneratorX = x;
  report.m_fGeneratorY = z;
  report.m_fSettingAfter = 10.0f;
  // These two come back as hours of the day, from 20 to 4, a span that runs over midnight.
  report.m_fShortestPeriod = 20.0f;
  report.m_fLongestPeriod = 4.0f;
  report.m_iRespawnCount = 6;
  report.m_bRespawnSet = 1;
  report.m_bUseZone = zone ? 1 : 0;
  report.m_afTimeSmoothing[0] = 2.0f;
  report.m_afTimeSmoothing[1] = 5.0f;
  return report;
}

// Adds generators to the play tests. A zone generator is a trigger of the world and an event
// generator a handler of the script events, so the two are saved in different blocks and found by
// different helpers.
class ServerGeneratorSaveTest : public ServerWorldSavePlayTest {
 protected:
  void SetUp() override {
    ServerWorldSavePlayTest::SetUp();
    // The game's own events, which reach the script events the generators listen to.
    ServerSetScriptHooks();
    g_GameServerHooks.m_pfnFireWorldEvent = m_SavedHooks.m_pfnFireWorldEvent;
    // Generators draw from this shared random source, so its seed is kept and put back in
    // TearDown; other tests then see the same numbers whatever ran before.
    m_uSeed = g_ServerGeneratorsRandom.GetSeed();
  }
  void TearDown() override {
    g_ServerGeneratorsRandom.SetSeed(m_uSeed);
    ServerWorldSavePlayTest::TearDown();
  }
  // The game with a zone generator whose run the hero started and made, and an event generator
  // waiting for "ambush", saved as "generators".
  void PlayAndSave() {
    ASSERT_TRUE(StartGame());
    NetMsgMapProperties_t properties = {};
    properties.m_uId = NET_MSG_MAP_PROPERTIES;
    properties.m_iWidth = properties.m_iHeight = 512;
    // The reports must come between the map's properties and the message that the map is
    // generated. All are sent first, and the one Step handles them in that order.
    Send(properties);
    Send(GeneratorReport(200.0f, 200.0f, true, ""));
    Send(GeneratorReport(300.0f, 300.0f, false, "ambush"));
    NetMsgMapGenerated_t generated = {};
    generated.m_uId = NET_MSG_MAP_GENERATED;
    Send(generated);
    Step();
    ToClient();
    GameServer_c* game = Game();
    game->m_Clock.m_dTime = 22.0 * 3600.0;  // within the hours 20 to 4
    auto* hero = static_cast<rpgCharacter_c*>(game->GetGameClient().m_Party[0]);
    // The centre of the first zone, which starts its run.
    hero->SetPosition(D3DXVECTOR4(200.0f, 1.0f, 200.0f, 1.0f));
    // Twelve frames of half a second, six seconds in all, give the zone time to make its three
    // wolves.
    for (int32_t i = 0; i < 12; ++i) Step(0.5);
    ToClient();
    auto* world = dynamic_cast<ServerWorld_c*>(game->GetWorld(game->GetGameClient().m_iWorld));
    ASSERT_NE(world, nullptr);
    m_pZone = FindZone(world);
    ASSERT_NE(m_pZone, nullptr);
    ASSERT_EQ(m_pZone->m_Spawned.Count(), 3);
    for (rpgCharacter_c* character : WorldCharacters(world)) character->GetBehaviorStore()->Resize(4);
    Send(SaveRequest("generators"));
    Step();
    NetMsgProfileSaveState_t saved = {};
    ASSERT_TRUE(Unpack(ToClient(), NET_MSG_PROFILE_SAVE_STATE, &saved));
    ASSERT_EQ(saved.m_iState, PROFILE_SAVE_DONE);
    m_Good = test::ReadFile(Path("generators.saved"));
  }
  // The game with a zone waiting for its start event "wolves_wake" (its stop event
  // "wolves_sleep"), saved as "waiting".
  void SaveWaitingZone() {
    ASSERT_TRUE(StartGame());
    NetMsgMapProperties_t properties = {};
    properties.m_uId = NET_MSG_MAP_PROPERTIES;
    properties.m_iWidth = properties.m_iHeight = 512;
    Send(properties);
    NetMsgGeneratorCreateMap_t report = GeneratorReport(200.0f, 200.0f, true, "wolves_wake");
    std::strcpy(report.m_szStopEvent, "wolves_sleep");
    Send(report);
    NetMsgMapGenerated_t generated = {};
    generated.m_uId = NET_MSG_MAP_GENERATED;
    Send(generated);
    Step();
    ToClient();
    // Two seconds of play in which nothing fires the start event, so the zone must still be
    // switched off.
    for (int32_t i = 0; i < 4; ++i) Step(0.5);
    ToClient();
    GameServer_c* game = Game();
    auto* world = dynamic_cast<ServerWorld_c*>(game->GetWorld(game->GetGameClient().m_iWorld));
    ASSERT_NE(world, nullptr);
    ASSERT_NE(FindZone(world), nullptr);
    EXPECT_FALSE(FindZone(world)->m_bActive);
    for (rpgCharacter_c* character : WorldCharacters(world)) character->GetBehaviorStore()->Resize(4);
    Send(SaveRequest("waiting"));
    Step();
    NetMsgProfileSaveState_t saved = {};
    ASSERT_TRUE(Unpack(ToClient(), NET_MSG_PROFILE_SAVE_STATE, &saved));
    ASSERT_EQ(saved.m_iState, PROFILE_SAVE_DONE);
  }
  static ServerCharacterGeneratorZone_c* FindZone(ServerWorld_c* world) {
    for (QLink_T<0>* link = world->m_apClassLists[SERVER_CLASS_TRIGGER]; link; link = link->m_pNext)
      if (auto* zone = dynamic_cast<ServerCharacterGeneratorZone_c*>(SceneObjectFromClassLink(link))) return zone;
    return nullptr;
  }
  static ServerCharacterGeneratorEvent_c* FindEventGenerator(GameServer_c* server) {
    EventManager_c* events = server->m_pScripts->GetEventManager();
    // Event generators are not in any world's list; they are found among the handlers. The server
    // must have its scripts by now.
    for (int i = 0; i < events->GetCount(); ++i)
      if (auto* generator = dynamic_cast<ServerCharacterGeneratorEvent_c*>(events->GetHandler(i))) return generator;
    return nullptr;
  }

  // Points into the game that was played and is dead once Load has deleted it; the tests look the
  // zone up again.
  ServerCharacterGeneratorZone_c* m_pZone = nullptr;
  std::string m_Good;
  uint32_t m_uSeed = 0;
};

TEST_F(ServerGeneratorSaveTest, ALoadedGameKeepsBothGeneratorsWithTheirRunsAndTheZonesCharactersLinked) {
  PlayAndSave();
  // A fatal assertion inside PlayAndSave ends only that method, so the test has to stop here
  // itself.
  if (HasFatalFailure()) return;
  ASSERT_TRUE(Load("generators"));
  GameServer_c* game = Game();
  auto* world = dynamic_cast<ServerWorld_c*>(game->GetWorld(game->GetGameClient().m_iWorld));
  ASSERT_NE(world, nullptr);
  ServerCharacterGeneratorZone_c* zone = FindZone(world);
  ASSERT_NE(zone, nullptr);
  // The run was over when it was saved, three made and none left; a load that reset it would make
  // three more wolves.
  EXPECT_EQ(zone->m_iState, SERVER_GENERATOR_DONE);
  EXPECT_EQ(zone->m_iTotal, 3);
  EXPECT_EQ(zone->m_iRemaining, 0);
  EXPECT_EQ(zone->m_iValueA, 11);
  EXPECT_STREQ(zone->m_QuestName.Get(), "pack_leader");
  EXPECT_STREQ(zone->m_Text256.Get(), "a text of the level");
  EXPECT_EQ(zone->m_dFromHour, 20.0);
  EXPECT_EQ(zone->m_dToHour, 4.0);
  EXPECT_EQ(zone->m_iRespawnRate, 6);
  EXPECT_TRUE(zone->m_bRespawn);
  EXPECT_EQ(zone->m_fFadeRamp, 2.0f);
  EXPECT_EQ(zone->m_fFadeHold, 5.0f);
  EXPECT_EQ(zone->m_pWorld, world);
  ASSERT_EQ(zone->m_Spawned.Count(), 3);
  // Links must hold both ways, zone to wolf and wolf to zone, or the death below would not reach
  // the zone.
  for (rpgCharacter_c* character : zone->m_Spawned) {
    EXPECT_EQ(character->m_pWorld, world);
    EXPECT_EQ(character->m_pGenerator, static_cast<ServerQueuedObject_c*>(zone));
  }
  // A death after the load is replaced at the interval the rate gives.
  rpgCharacter_c* first = zone->m_Spawned[0];
  first->m_fHealth = 0.0f;
  first->Die();
  EXPECT_EQ(zone->m_Spawned.Count(), 2);
  EXPECT_EQ(zone->m_iState, SERVER_GENERATOR_SPAWNING);
  EXPECT_FLOAT_EQ(zone->m_fInterval, 100.0f);

  // The event generator waits for its event in the loaded game's script events and makes its run.
  ServerCharacterGeneratorEvent_c* generator = FindEventGenerator(game);
  ASSERT_NE(generator, nullptr);
  EXPECT_STREQ(generator->GetName(), "ambush");
  EXPECT_EQ(generator->m_iState, SERVER_GENERATOR_IDLE);
  GenerateMap();
  ToClient();
  // The clock is set again so the event falls within the generator's hours.
  game->m_Clock.m_dTime = 22.0 * 3600.0;
  game->FireEvent("ambush");
  EXPECT_EQ(generator->m_iState, SERVER_GENERATOR_SPAWNING);
  EXPECT_EQ(generator->GeneratorWorld(), world) << "its world found by its index";
  int32_t made = 0;
  // Packets are drained after each frame and counted over all twelve, as the characters are made
  // over several frames. The length is checked before the second byte is read.
  for (int32_t i = 0; i < 12; ++i) {
    Step(0.5);
    for (const Bytes& packet : ToClient())
      if (packet.size() >= 2 && packet[0] == kGameNetMessageTag && packet[1] == NET_MSG_CHARACTER_CREATE) ++made;
  }
  // At least three and not exactly three, because the zone may add its replacement for the dead
  // wolf in the same time.
  EXPECT_GE(made, 3) << "the event generator's run of three (and the zone's replacement)";
  EXPECT_EQ(FindEventGenerator(game), nullptr) << "done, it left the script events";
}

// A zone waiting for its start event, saved and loaded: its two handlers come back with the
// game server's script events, once each, and its events switch it on and off.
TEST_F(ServerGeneratorSaveTest, AZonesStartAndStopEventsSwitchItAfterALoad) {
  SaveWaitingZone();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(Load("waiting"));
  GameServer_c* game = Game();
  auto* world = dynamic_cast<ServerWorld_c*>(game->GetWorld(game->GetGameClient().m_iWorld));
  ASSERT_NE(world, nullptr);
  ServerCharacterGeneratorZone_c* zone = FindZone(world);
  ASSERT_NE(zone, nullptr);
  EXPECT_FALSE(zone->m_bActive);
  EventManager_c* events = game->m_pScripts->GetEventManager();
  for (const char* name : {"wolves_wake", "wolves_sleep"}) {
    // Counted by name and zone, so a handler both loaded and registered anew would give 2.
    int32_t count = 0;
    for (int i = 0; i < events->GetCount(); ++i)
      if (auto* handler = dynamic_cast<EventHandlerGeneratorZone_c*>(events->GetHandler(i));
          handler && std::strcmp(handler->GetName(), name) == 0 && handler->m_pZone == zone)
        ++count;
    EXPECT_EQ(count, 1) << name;
  }
  ASSERT_NE(zone->m_pStartHandler, nullptr);
  ASSERT_NE(zone->m_pStopHandler, nullptr);
  // A frame of the world registers nothing more.
  const int handlers = events->GetCount();
  Step(0.5);
  EXPECT_EQ(events->GetCount(), handlers);
  game->FireEvent("wolves_wake");
  EXPECT_TRUE(zone->m_bActive);
  game->FireEvent("wolves_sleep");
  EXPECT_FALSE(zone->m_bActive);
}

// A game saved before the handlers were stored brings none: the zone registers its own as the
// world next updates it.
TEST_F(ServerGeneratorSaveTest, AZoneLoadedWithoutItsHandlersRegistersThemAtItsNextUpdate) {
  SaveWaitingZone();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(Load("waiting"));
  GameServer_c* game = Game();
  ServerCharacterGeneratorZone_c* zone =
      FindZone(dynamic_cast<ServerWorld_c*>(game->GetWorld(game->GetGameClient().m_iWorld)));
  ASSERT_NE(zone, nullptr);
  EventManager_c* events = game->m_pScripts->GetEventManager();
  // Deleting a handler also clears the zone's pointer to it, as asserted next. A null pointer is
  // the state a file without handlers leaves behind.
  events->DeleteHandler(zone->m_pStartHandler);
  events->DeleteHandler(zone->m_pStopHandler);
  ASSERT_EQ(zone->m_pStartHandler, nullptr);
  GenerateMap();
  ToClient();
  Step(0.5);
  ASSERT_NE(zone->m_pStartHandler, nullptr);
  ASSERT_NE(zone->m_pStopHandler, nullptr);
  game->FireEvent("wolves_wake");
  EXPECT_TRUE(zone->m_bActive);
}

TEST_F(ServerGeneratorSaveTest, DamagedZoneHandlersAreTheStreamsErrorAndLoadNothing) {
  SaveWaitingZone();
  if (HasFatalFailure()) return;
  const std::string good = test::ReadFile(Path("waiting.saved"));
  EXPECT_TRUE(ReadBack("waiting.saved"));
  // The start handler's record: its label, the name "wolves_wake" (length, 11 letters and the
  // end), the zone, its place and its kind.
  const size_t at = FindLabel(good, "EventHandlerGeneratorZone_c", 264, false);
  ASSERT_NE(at, std::string::npos);
  ASSERT_EQ(good.compare(at + 8, 11, "wolves_wake"), 0);
  // The place is 0 for the start event and 1 for the stop event. The word 0x766c6f78 is stored
  // lowest byte first, as "xolv", which turns the name into "xolves_wake" and keeps its length.
  const struct {
    const char* name;
    size_t at;
    int64_t word;  // -1: the file cut there
  } cases[] = {
      {"a place past the zone's two", at + 24, 2},
      {"the stop event's place for the start event", at + 24, 1},
      {"a name the zone does not have", at + 8, 0x766c6f78},
      {"a zone the stream never carried", at + 20, 0x000FFFFE},
      {"a handler cut short", at + 22, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(LoadsDamaged(good, c.at, c.word));
  }
}

TEST_F(ServerGeneratorSaveTest, DamagedOrCutGeneratorsAreTheStreamsErrorAndLoadNothing) {
  PlayAndSave();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(ReadBack("generators.saved"));
  ServerCharacterGeneratorZone_c* readZone = FindZone(dynamic_cast<ServerWorld_c*>(m_pRead->Worlds()[0]));
  ASSERT_NE(readZone, nullptr);
  EXPECT_EQ(readZone->m_Spawned.Count(), 3);
  // The class's own fields follow this label, and those of its base part follow a label of their
  // own, so both are looked up and each case counts from the nearer one.
  const size_t zone = FindLabel(m_Good, "ServerCharacterGeneratorZone_c", 264, false);
  const size_t event = FindLabel(m_Good, "ServerCharacterGeneratorEvent_c", 264, false);
  ASSERT_NE(zone, std::string::npos);
  ASSERT_NE(event, std::string::npos);
  // Both kinds of generator have the same base part; starting at the owner's label finds the one
  // that belongs to it.
  const size_t zonePart = FindLabel(m_Good, "ServerCharacterGenerator_c", zone, false);
  const size_t eventPart = FindLabel(m_Good, "ServerCharacterGenerator_c", event, false);
  ASSERT_NE(zonePart, std::string::npos);
  ASSERT_NE(eventPart, std::string::npos);
  // Flags take one byte, so later fields lie at odd offsets such as 7 and 11. A word set on a flag
  // also overwrites the three bytes after it: the flag of 2 at offset 4 writes zeros at 5, 6 and
  // 7.
  const struct {
    const char* name;
    size_t at;
    int64_t word;  // -1: the file cut there
  } cases[] = {
      {"a zone box that is no number", zone + 4, 0x7FC00000},
      {"a zone's active flag of 2", zone + 100, 2},
      {"a fade hold that is no number", zone + 114, 0x7FC00000},
      {"a zone's kind count past five", zonePart + 7, 6},
      {"a zone's kind past the character table", zonePart + 11, 99},
      {"a flag of 2", zonePart + 4, 0x00000002},
      {"an event generator's kind count past five", eventPart + 7, 6},
      {"an event generator's kind of -1", eventPart + 11, 0xFFFFFFFF},
      {"an event generator's world of -1", eventPart - 4, 0xFFFFFFFF},
      {"a zone cut short", zone + 60, -1},
      {"an event generator cut short", eventPart + 20, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Keeps the four bytes of a set word inside the file.
    ASSERT_LT(c.at + 4, m_Good.size());
    EXPECT_FALSE(LoadsDamaged(m_Good, c.at, c.word));
  }
}
}  // namespace
