// ClientPacketFuzz.cpp -- fuzz target: the game client's packet switch, awaiting its login answer
// or logged in, fed arbitrary packets that reach the message dispatcher, the client's handlers,
// the replicate readers, the raw data and the chat channels.
//
// Every packet ends logged, counted, dispatched or ignored; a handler that ends the connection or
// drops the client must leave the caller's reference sound. A small current world holds the
// characters the input creates and the items it drops; the client's scripts, a hero with marks
// and a journal (network id 0, the party's active member), a game on the map "loc01" and a
// container and a mover of two states (both id 0, in the world) meet each input; the quest and
// dialogue tables hold a few records, among them a note of an unknown priority, whose fatal error
// is the input's expected end, and the note of a destroyed letter. The player camera's spectator
// takes the views the inputs keep.
#include <csetjmp>
#include <cstdint>
#include <cstring>

#include "characters/CharacterClasses.h"
#include "characters/CharacterLinks.h"
#include "rpg/hxCharacterInfo.h"
#include "characters/UniqueNames.h"
#include "rpg/rpgCharacterInfo.h"
#include "characters/Party.h"
#include "core/LuaStateMachine.h"
#include "core/CallbackLists.h"
#include "core/Report.h"
#include "HXWorld/GameCameraControllers.h"
#include "HXWorld/TesselWorld.h"
#include "HXWorld/WorldObjectClasses.h"
#include "game/Game.h"
#include "characters/ObjectIdTables.h"
#include "net/FillingDialogs.h"
#include "rpg/DialogList.h"
#include "rpg/QuestTables.h"
#include "gameui/MessageBox.h"
#include "game/MenuFrameSet.h"
#include "gameui/PlayScreen.h"
#include "net/ClientChatChannel.h"
#include "net/GameClient.h"
#include "net/ModuleClientData.h"
#include "net/ModuleGameNet.h"
#include "net/NetLink.h"
#include "net/handlers/ClientCharacters.h"
#include "net/handlers/ClientMessageHandlers.h"
#include "net/handlers/ClientStateHandlers.h"
#include "objects/hxContainer.h"
#include "objects/hxMover.h"
#include "objects/hxObjectClasses.h"
#include "rpg/rpgCharacterTable.h"
#include "scene/Camera.h"
#include "scene/CameraRegistry.h"
#include "rpg/rpgItemTable.h"
#include "spells/hxSpell.h"
#include "spells/hxSpellShots.h"
#include "scripting/ClientScriptSystem.h"
#include "tools/CharacterSeeds.h"
#include "tools/ClientFuzzInputs.h"

namespace {
void Quiet(const char*) {}

// The item classes and spells the seeds name.
rpgItemClass_t Class(const char* name, bool stackable) {
  rpgItemClass_t itemClass;
  itemClass.m_szName = name;
  itemClass.m_bStackable = stackable;
  return itemClass;
}
rpgItemClass_t g_Potion = Class("potion_life", true), g_Sword = Class("sword", false),
               g_Money = Class("money", true), g_Arrow = Class("arrow", true);
hxSpell_c g_aSpells[3];

std::jmp_buf g_NoteReturn;
bool g_bNoteArmed = false;

// A note of an unknown priority ends the input; any other fatal error is a finding.
void ReturnFromFatal(const char* text) {
  static const char kNote[] = "Unknown note priority: ";
  if (g_bNoteArmed && std::strncmp(text, kNote, sizeof(kNote) - 1) == 0) std::longjmp(g_NoteReturn, 1);
}

void FillTables() {
  UniqueNameAdd(0, "hero");
  DialogNameAdd(0, "smith_greeting");
  FillingDialogAdd(0, "weather_talk");
  QuestNameAdd({0, String64_c("lost_ring"), false, {}});
  QuestDescriptionAdd({0, String64_c("desc_0"), {}, {}, String_T<1024>("Find the ring.")});
  QuestNoteAdd({0, String_T<32>("coins"), String_T<64>("%i coins and %n"), 1, 0xFFFFFFFFu});
  QuestNoteAdd({1, String_T<32>("broken"), String_T<64>("never shown"), 9, 0xFFFFFFFFu});
  static rpgItemClass_t sword;
  sword.m_szName = "fuzz_sword";
  sword.m_szDisplayName = "Rusty sword";
  rpgItemClassRegister(&sword);
  QuestNoteAdd({2, String_T<32>("item_destroyed"), String_T<64>("The %n is lost"), 0, 0xFFFFFFFFu});
  static rpgItemClass_t letter;
  letter.m_szName = "letter";
  letter.m_szDisplayName = "sealed letter";
  letter.m_bNote = 1;
  rpgItemClassRegister(&letter);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool once = [] {
    g_WarningCallbacks.Add(Quiet);
    GetModuleGameNet()->Init();
    ClientRegisterMessageHandlers();
    GetModuleClientData()->Init();
    MenuFrameSetCreate();
    PlayScreenCreate();
    // The characters of the seeds' table, each with a definition.
    RpgCharacterTableLoadMemory(kCharacterSeedTable, kCharacterSeedTableSize);
    SetCharacterDefinitionTest([](const char*) { return true; });
    g_CharacterLinks.m_pfnCreateRpgData = hxCharacterInfoCreate;
    for (const rpgItemClass_t* itemClass : {&g_Potion, &g_Sword, &g_Money, &g_Arrow})
      rpgItemClassRegister(itemClass);
    const int32_t places[3][2] = {{1, 4}, {5, 1}, {5, 2}};
    for (int32_t i = 0; i < 3; ++i) {
      g_aSpells[i].m_pInfo->m_iPage = places[i][0], g_aSpells[i].m_pInfo->m_iIndex = places[i][1];
      g_aSpells[i].m_pInfo->m_uFlags = i == 1 ? kSpellInfoSwitched : 0;
      SpellTableRegister(&g_aSpells[i]);
    }
    // A fire ball, whose cast launches a projectile that the server's answers hit and end.
    static hxSpell_Fire_Ball_c<rpgSpellInfo_fire_ball_c> fireBall(nullptr);
    fireBall.m_pInfo->m_iPage = 4, fireBall.m_pInfo->m_iIndex = 8;
    fireBall.m_pInfo->m_Record.m_Velocity = {6.0f, 12.0f};
    fireBall.m_pInfo->m_Record.m_Radius = {2.0f, 4.0f};
    SpellTableRegister(&fireBall);
    // Characters, items, containers and movers are scene objects of the world's and the game's
    // classes, registered as the game does.
    RegisterWorldObjectClasses();
    RegisterGameObjectClasses();
    FillTables();
    auto* camera = new Camera_c("playercamera");
    if (CameraAdd(camera)) camera->SetController(new mqCamCtl_Spectator_c());
    SetFatalErrorHook(ReturnFromFatal);
    return true;
  }();
  (void)once;
  if (size < 1) return 0;
  NetworkStartLocal();
  g_pNetClient->Connect("127.0.0.1", 0);
  g_pNetServer->Poll(0);
  CreateGameClient();
  GameClient_c* client = g_pGameClient;
  client->AddRef();  // as the client module holds it around a pump
  client->m_szName = "fuzz";
  client->m_iConnectionState = (data[0] & 1) ? GAME_CLIENT_LOGGED_IN : GAME_CLIENT_LOGIN_SENT;
  if (!client->m_pScripts) client->m_pScripts = ClientScriptSystemCreate();
  {
    // Functions the seeds' events reach; one raises an event of its own, which goes up.
    static const char kScript[] =
        "function lever_pulled(who, x, flag, n) pulled = (pulled or 0) + 1 end\n"
        "function bell_rung(...) rung = select('#', ...) end\n";
    LuaStateMachine_c* machine = client->m_pScripts->GetStateMachine();
    if (machine->LoadBuffer(kScript, sizeof(kScript) - 1, "=fuzz")) machine->Run();
  }
  // Chat lines of the seeds' channel names reach channels that keep a few of them.
  client->m_apChatChannels[0] = new ClientChatChannel_c("other", 2);
  client->m_apChatChannels[1] = new ClientChatChannel_c("tavern", 3);
  auto* hero = new Player_c(0, "hero");
  auto* heroRpg = new rpgCharacterInfo_c;
  hero->m_pRpgData = heroRpg;
  heroRpg->AllocLookupTables();
  heroRpg->m_pJournal = std::make_unique<QuestJournal_c>();
  ObjectIdRegister(OBJECT_IDS_CHARACTERS, 0, hero);
  ClientCharactersKeep(hero);  // as a created character: a new character of its id replaces it
  PartyAdd(hero);
  PartySetActive(hero);
  // The game plays the map "loc01".
  GameCreate()->m_szMapName = "loc01";
  auto* world = new TesselWorld_c(2, 2);
  SetCurrentTesselWorld(world, false);
  auto* container = new hxContainer_c(nullptr);
  ObjectIdRegister(OBJECT_IDS_CONTAINERS, 0, container);
  auto* mover = new hxMover_c(nullptr);
  mover->AddState(D3DXQUATERNION(0, 0, 0, 1), D3DXVECTOR4(0, 0, 0, 1));
  mover->AddState(D3DXQUATERNION(0, 0.7071068f, 0, 0.7071068f), D3DXVECTOR4(1, 0, 0, 1));
  ObjectIdRegister(OBJECT_IDS_MOVERS, 0, mover);
  // The world holds a reference of its own to each.
  for (SceneObject_c* object : {static_cast<SceneObject_c*>(container), static_cast<SceneObject_c*>(mover)}) {
    object->AddRef();
    world->AddObject(object);
  }
  g_bNoteArmed = true;
  if (setjmp(g_NoteReturn) == 0)
    ClientFuzzForEachPacket(data + 1, size - 1, [client](const uint8_t* packet, int32_t length) {
      if (client->m_iConnectionState != GAME_CLIENT_IDLE) client->HandlePacket(packet, length);
    });
  g_bNoteArmed = false;
  // A note may have dropped the client already.
  if (g_pGameClient == client) {
    g_pGameClient = nullptr;
    client->Release();
  }
  client->Release();
  NetworkStop();
  GetModuleClientData()->Clear();
  // The characters the input made go with it.
  while (PartyCount() > 0) PartyRemove(PartyMember(0));
  ClientCharactersReleaseAll();
  // The effects, projectiles and stunts that casts left are the world's: they go with it below,
  // each taking its id out of its table.
  ResetObjectIdTables();
  // The world lets go of what it holds as it goes.
  SetCurrentTesselWorld(nullptr, false);
  world->Release();
  container->Release();
  mover->Release();
  GameDestroy();
  ClientGroupsReset();
  ClientViewStateReset();
  GetCommonMessageBox()->Reset();
  return 0;
}
