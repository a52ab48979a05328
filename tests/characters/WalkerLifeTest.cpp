// WalkerLifeTest.cpp -- the walking character's dialogues (camera by the dialogue file's size, the
// pause and the input block), its appearance in and out of view, its death effects by the damage
// type, its corpse and raising, its timeout with and without its brain, and the voices.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ai/Behavior.h"
#include "characters/CharacterClasses.h"
#include "characters/CharacterFootprint.h"
#include "characters/CharacterLinks.h"
#include "characters/NavGrid.h"
#include "core/NamedRandomGenerators.h"
#include "rpg/rpgCharacterInfo.h"
#include "scene/CamCtlLookAtPlayer.h"
#include "scene/TesselAnimStorage.h"
#include "scene/Camera.h"
#include "scene/CameraRegistry.h"
#include "scene/SceneFrame.h"
#include "characters/CharacterDebugText.h"
#include "characters/CharacterHighlight.h"
#include "characters/Party.h"
#include "net/GameNetCharacterMessages.h"
#include "net/NetLink.h"
#include "tests/HXParticles/SceneFxTestSupport.h"
#include "tests/ai/TestBrain.h"
#include "tests/net/handlers/ClientDispatchSupport.h"

namespace {
// What the replaced character links were asked to do, in call order. Tests clear it right before
// the call they examine, so that the setup leaves no entries.
struct Calls_t {
  std::vector<std::string> m_Pauses;  // "+reason" and "-reason"
  std::vector<int> m_Blocks;          // +1 raised, -1 lowered
  std::vector<std::string> m_Scripts;
  int m_iDefaultBrains = 0;
};
// The links are set from lambdas that capture nothing, so what they record has to be kept in a
// global.
Calls_t g_Calls;

// Compares x, y and z only; w takes no part, so points and directions can be mixed.
float Distance(const D3DXVECTOR4& a, const D3DXVECTOR4& b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

// Gives each test recording links, a cleared footprint record, effect templates to spawn and
// walkers that are released at the end. The links are global, so a test may replace one freely:
// TearDown puts back the set saved in SetUp.
class WalkerLifeTest : public fxtest::SceneFxTest {
 protected:
  void SetUp() override {
    SceneFxTest::SetUp();
    CameraClearAll();  // a party's focus in an earlier test may have made the player camera
    // The links are installed before they are saved, so TearDown restores a complete installed set
    // and not whatever stood there earlier.
    AIInstallCharacterLinks();
    m_SavedLinks = g_CharacterLinks;
    g_Calls = {};
    // Answering true means the pause was accepted. The input block depends on that answer, and one
    // test swaps in a link that refuses.
    g_CharacterLinks.m_pfnGamePause = [](bool pause, const char* reason) {
      g_Calls.m_Pauses.push_back((pause ? "+" : "-") + std::string(reason));
      return true;
    };
    g_CharacterLinks.m_pfnSetInputBlock = [](bool raise) { g_Calls.m_Blocks.push_back(raise ? 1 : -1); };
    g_CharacterLinks.m_pfnCallCharacterScript = [](const char* function, NPC_c*) {
      g_Calls.m_Scripts.push_back(function);
      return true;
    };
    g_CharacterLinks.m_pfnStartDefaultBrain = [](const char*, NPC_c*) { ++g_Calls.m_iDefaultBrains; };
    GetCharacterFootprintRecord() = {};
    m_pActors = new SceneObjectClass_Mesh_c("actor", 24, &g_SceneObjectClasses);
    // Each template has only a light, which is enough for an effect to exist and be found by name.
    // The numbered pairs let a test see that all effects of a death are spawned, not just the
    // first.
    for (const char* name : {"FX_DIE_BASH_0", "FX_DIE_FIRE_0", "FX_DIE_FIRE_1", "FX_DIE_POISON_0",
                             "FX_DIE_POISON_1", "FIRE_BURNINGMAN_0", "FIRE_BURNINGMAN_1"})
      Describe(std::string("fx_new ") + name +
               "\nfx_light_color 1 1 1 0 0 0\nfx_light_brightness 1 1 0 0 1 0\nfx_light_range 5 5 0 0 1 0");
    Describe("fx_new COMMON_MARK\nfx_slot \"COMMON\"\nfx_light_color 1 1 1 0 0 0");
  }
  void TearDown() override {
    // Effects go first because some are attached to walkers. The walkers are released next, and
    // the flush then completes releases that were put off, while the scene of the base fixture
    // still stands.
    SceneFxRemoveAll();
    for (NPC_Walker_c* walker : m_Made) walker->Release();
    DeferredReleaseFlush();
    CameraClearAll();
    g_CharacterLinks = m_SavedLinks;
    SceneFxTest::TearDown();
  }
  // A walker with role-playing data standing at the point.
  NPC_Walker_c* Walker(const D3DXVECTOR4& at, const char* name = "wolf") {
    // Ids count up from 1 within a test, so no two walkers made here share one. The list holds the
    // reference that TearDown releases; a test that also hands the walker to the world must add
    // another.
    auto* walker = new NPC_Walker_c(uint32_t(m_Made.size() + 1), name);
    walker->m_pRpgData = new rpgCharacterInfo_c;
    walker->m_pRpgData->SetHealthValue(10.0f);
    walker->PlaceAt(at);
    walker->OnTransformChanged();
    m_Made.push_back(walker);
    return walker;
  }
  // The "playercamera" at the eye looking along the direction, in use.
  static Camera_c* PlayerCamera(const D3DXVECTOR4& eye, const D3DXVECTOR4& direction) {
    auto* camera = new Camera_c("playercamera");
    camera->SetPosition(eye, 0.0);
    camera->SetDirection(direction, 0.0);
    // Adding must succeed, so a test that calls this again has to clear the cameras first. The
    // switch takes 0 seconds, which makes the camera current at once.
    EXPECT_TRUE(CameraAdd(camera));
    CameraSwitchTo("playercamera", 0.0);
    return camera;
  }
  static std::vector<std::string> EffectsAt(const D3DXVECTOR4& at, float within) {
    std::vector<std::string> names;
    // Walks every effect in the scene and reads its place from the translation row of its matrix.
    // The names are sorted afterwards, so the expected lists don't depend on the order of
    // spawning.
    for (SceneFx_c* fx = SceneFxNext(nullptr); fx; fx = SceneFxNext(fx)) {
      const D3DXMATRIX& m = fx->GetTransform();
      if (Distance(D3DXVECTOR4(m._41, m._42, m._43, 1.0f), at) <= within)
        names.push_back(fx->GetTemplate()->m_sName.Get());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  static CharacterDamage_t Damage(std::initializer_list<std::pair<int, float>> parts) {
    // Each pair is a damage type's index and its amount; types not named keep their default. {{0,
    // 3}, {4, 1}} is 3 of type 0 and 1 of type 4.
    CharacterDamage_t damage;
    for (const auto& part : parts) damage.m_aParts[part.first].m_fAmount = part.second;
    return damage;
  }

  CharacterLinks_t m_SavedLinks = {};
  std::vector<NPC_Walker_c*> m_Made;
  SceneObjectClass_Mesh_c* m_pActors = nullptr;
};

TEST_F(WalkerLifeTest, AShortDialogueKeepsThePlayerCameraALongerOneLooksAtTheCharacterAndPauses) {
  // The two files lie on either side of the limit: 319 bytes still count as short, 320 do not. A
  // dialogue whose file is missing is treated like a long one.
  WriteText("short.dmb", std::string(319, 'x'));
  WriteText("long.dmb", std::string(320, 'x'));
  struct Case_t {
    const char* m_pszDialog;
    bool m_bDialogCamera;
  };
  const Case_t cases[] = {{"short", false}, {"long", true}, {"missing", true}};
  for (const Case_t& c : cases) {
    PlayerCamera(D3DXVECTOR4(10, 5, -10, 1), D3DXVECTOR4(0, 0, 1, 1));
    NPC_Walker_c* walker = Walker(D3DXVECTOR4(10, 0, 10, 1));
    g_Calls = {};
    walker->OnDialogBegin(c.m_pszDialog);
    EXPECT_STREQ(CameraGetCurrent()->GetName(), c.m_bDialogCamera ? "dialogcamera" : "playercamera")
        << c.m_pszDialog;
    EXPECT_EQ(g_Calls.m_Pauses.size(), c.m_bDialogCamera ? 1u : 0u) << c.m_pszDialog;
    if (c.m_bDialogCamera) {
      EXPECT_EQ(g_Calls.m_Pauses[0], "+NPC_Walker_c::Event_DialogBegin");
      EXPECT_EQ(g_Calls.m_Blocks, std::vector<int>{1});
      // The dialogue camera stands on the line from the old eye to the point over the character.
      Camera_c* dialog = CameraFind("dialogcamera");
      // The camera looks 1.5 above the feet. The old eye is about 20.3 away from that point, so an
      // eye 10 from it lies roughly halfway along the line.
      const D3DXVECTOR4 target(10, 1.5f, 10, 1);
      const D3DXVECTOR4 eye = dialog->GetPosition();
      EXPECT_NE(dynamic_cast<CamCtl_LookAtPlayer_c*>(dialog->GetController()), nullptr);
      EXPECT_NEAR(Distance(eye, target), 10.0f, 1e-3f);
      const D3DXVECTOR4 from(10, 5, -10, 1);
      // The two partial distances add up to the whole one only when the eye lies on the segment
      // between the old eye and the target; off the line the sum would be larger.
      EXPECT_NEAR(Distance(from, eye) + Distance(eye, target), Distance(from, target), 1e-3f);
      // 0.7853982 is a quarter of pi, a field of view of 45 degrees.
      EXPECT_NEAR(dialog->GetFov(), 0.7853982f, 1e-6f);
      walker->OnDialogEnd(c.m_pszDialog);
      EXPECT_STREQ(CameraGetCurrent()->GetName(), "playercamera");
      EXPECT_EQ(g_Calls.m_Pauses.back(), "-NPC_Walker_c::Event_DialogEnd");
      EXPECT_EQ(g_Calls.m_Blocks, (std::vector<int>{1, -1}));
    }
    // The next case adds a camera named "playercamera" again, which needs the old one gone.
    CameraClearAll();
  }
}

TEST_F(WalkerLifeTest, ADialogueCameraAlreadyAtTheCharacterKeepsItsDirectionAndLongNamesAreCut) {
  // The player's eye is the very point the dialogue camera looks at.
  PlayerCamera(D3DXVECTOR4(4, 1.5f, 4, 1), D3DXVECTOR4(0, 0, 1, 1));
  // The feet at height 0 put the look-at point at (4, 1.5, 4), exactly the player's eye. The line
  // between them has no length and gives no direction, so the camera must fall back on the
  // player's own.
  NPC_Walker_c* walker = Walker(D3DXVECTOR4(4, 0, 4, 1));
  walker->OnDialogBegin(std::string(400, 'd').c_str());
  Camera_c* dialog = CameraFind("dialogcamera");
  ASSERT_NE(dialog, nullptr);
  const D3DXVECTOR4 eye = dialog->GetPosition();
  EXPECT_TRUE(std::isfinite(eye.x) && std::isfinite(eye.y) && std::isfinite(eye.z));
  EXPECT_NEAR(dialog->GetDirection().z, 1.0f, 1e-5f);
  // Looking along +z, the camera has to stand at a smaller z than the point to have it in front.
  EXPECT_LT(eye.z, 4.0f);

  // A pause that is refused raises no block, and its end lowers none.
  g_Calls = {};
  g_CharacterLinks.m_pfnGamePause = [](bool, const char*) { return false; };
  // The first dialogue was begun with the accepting link, but its end is refused here, so no
  // lowering is recorded. The begin that follows is refused too and raises nothing.
  walker->OnDialogEnd("x");
  walker->OnDialogBegin("y");
  EXPECT_TRUE(g_Calls.m_Blocks.empty());
}

TEST_F(WalkerLifeTest, TheAppearScriptRunsOnlyOutOfViewAndTheFootprintIsMarkedEitherWay) {
  NavGridCreate(16, 16);
  PlayerCamera(D3DXVECTOR4(0, 2, -10, 1), D3DXVECTOR4(0, 0, 1, 1));
  struct Case_t {
    D3DXVECTOR4 m_At;
    const char* m_pszCustomName;
    const char* m_pszScript;  // null: none runs
  };
  // With its 31 characters the name fills the whole room, so nothing of "_appear" is left in the
  // expected script name. The string is kept in a variable because the cases hold pointers into
  // it.
  const std::string longName(31, 'n');
  const Case_t cases[] = {
      {D3DXVECTOR4(0, 0, 5, 1), "", nullptr},                           // in front of the camera
      {D3DXVECTOR4(0, 0, -30, 1), "", "wolf_appear"},                   // behind it
      {D3DXVECTOR4(80, 0, 0, 1), "Grey", "Grey_appear"},                // far to its side: the custom name
      {D3DXVECTOR4(0, 0, -30, 1), longName.c_str(), longName.c_str()},  // cut at 31 characters
  };
  for (const Case_t& c : cases) {
    NPC_Walker_c* walker = Walker(c.m_At);
    walker->m_szCustomName = c.m_pszCustomName;
    g_Calls = {};
    // Cleared for each case, so the single mark expected below belongs to this appearance and not
    // to an earlier walker's.
    GetCharacterFootprintRecord() = {};
    walker->CharacterAppear(c.m_At);
    if (c.m_pszScript) {
      EXPECT_EQ(g_Calls.m_Scripts, std::vector<std::string>{c.m_pszScript});
      // The default brain is started along with the script, also when the script call reports
      // success; in view neither happens.
      EXPECT_EQ(g_Calls.m_iDefaultBrains, 1);
    } else {
      EXPECT_TRUE(g_Calls.m_Scripts.empty());
      EXPECT_EQ(g_Calls.m_iDefaultBrains, 0);
    }
    EXPECT_TRUE(walker->m_bGridMarked);
    EXPECT_EQ(GetCharacterFootprintRecord().m_iMarks, 1);
  }
  NavGridFree();
}

TEST_F(WalkerLifeTest, ADeathSpawnsTheEffectsOfTheLargestDamageTypeAtTheFeet) {
  struct Case_t {
    const char* m_pszWhat;
    CharacterDamage_t m_Damage;
    std::vector<std::string> m_Effects;
  };
  // The largest amount decides, and only a strictly larger one replaces an earlier type: with 2
  // each for types 4 and 6, type 4 keeps its place and the fire effects appear. Type 1 wins with 9
  // but has no effects.
  const Case_t cases[] = {
      {"physical", Damage({{0, 3.0f}, {4, 1.0f}}), {"FX_DIE_BASH_0"}},
      {"fire", Damage({{0, 1.0f}, {4, 5.0f}}), {"FX_DIE_FIRE_0", "FX_DIE_FIRE_1"}},
      {"poison", Damage({{6, 2.0f}}), {"FX_DIE_POISON_0", "FX_DIE_POISON_1"}},
      {"magic has none", Damage({{1, 9.0f}}), {}},
      {"a tie: the first type", Damage({{4, 2.0f}, {6, 2.0f}}), {"FX_DIE_FIRE_0", "FX_DIE_FIRE_1"}},
      {"no damage leaves the last type unset", Damage({}), {}},
  };
  float x = 10.0f;
  for (const Case_t& c : cases) {
    const D3DXVECTOR4 at(x, 0, 10, 1);
    // Effects of earlier cases stay in the scene. Moving 20 along x for each death keeps them far
    // outside the 0.3 searched around the next one.
    x += 20.0f;
    NPC_Walker_c* walker = Walker(at);
    // The amounts in each case add up to less than the 10 health a walker starts with, so the
    // death is brought about by calling Die, which goes by the damage taken before it.
    walker->TakeDamage(c.m_Damage, nullptr);
    walker->Die(nullptr);
    std::vector<std::string> found = EffectsAt(at, 0.3f);
    EXPECT_EQ(found, c.m_Effects) << c.m_pszWhat;
    if (!c.m_Effects.empty() && c.m_Effects[0] == "FX_DIE_BASH_0") {
      // The searches at 0.2 and 0.3 bracket the distance: the effect is found within 0.3 but not
      // within 0.2.
      EXPECT_TRUE(EffectsAt(at, 0.2f).empty()) << "the blow's effect lies 0.25 from the feet";
    } else if (!c.m_Effects.empty()) {
      EXPECT_EQ(EffectsAt(at, 1e-4f), c.m_Effects) << "at the feet";
    }
    uint32_t flags = 0;
    walker->GetRenderFlags(&flags);
    // Both bits of 0x1040 must be set, so the flags are masked and compared with the whole value;
    // a plain non-zero test would pass with one of them.
    EXPECT_EQ(flags & 0x1040u, 0x1040u) << "off the minimap";
  }
}

TEST_F(WalkerLifeTest, ADeathRemovesTheCommonEffectAndARaisedCorpseIsFreeAndCountedOnce) {
  NPC_Walker_c* raiser = Walker(D3DXVECTOR4(2, 0, 2, 1), "raiser");
  NPC_Walker_c* corpse = Walker(D3DXVECTOR4(5, 0, 5, 1));
  corpse->AddRef();  // the world's own
  m_pWorld->AddObject(corpse);
  ASSERT_NE(SceneFxNewAttached("COMMON_MARK", corpse, 0.0, nullptr, 0), nullptr);
  corpse->m_AnimCaps = 0;  // legless: its moving is never allowed
  // Starts at 3 to show that death sets the counters rather than adding to them: each must read
  // exactly 1 afterwards. Raising then needs to bring each to 0, even for a character whose moving
  // is never allowed.
  corpse->m_aBlockCounters[NPC_BLOCK_MOVE] = 3;
  corpse->Die(nullptr);
  corpse->BecomeCorpse();
  for (SceneFx_c* fx = SceneFxNext(nullptr); fx; fx = SceneFxNext(fx))
    EXPECT_NE(std::strcmp(fx->GetTemplate()->m_sName.Get(), "COMMON_MARK"), 0) << "the common effect goes";
  for (int32_t i = 0; i < NPC_BLOCKS; ++i) EXPECT_EQ(corpse->m_aBlockCounters[i], 1) << i;
  EXPECT_EQ(corpse->m_uMoveStateFlags & 1u, 1u);

  corpse->Resurrect(raiser);
  for (int32_t i = 0; i < NPC_BLOCKS; ++i) EXPECT_EQ(corpse->m_aBlockCounters[i], 0) << i;
  EXPECT_EQ(corpse->m_uMoveStateFlags & 1u, 0u);
  EXPECT_EQ(raiser->m_iSummonCount, 1) << "the raiser counts it once";
  EXPECT_EQ(corpse->m_iParentId, NPC_c::IdOf(raiser));
  EXPECT_TRUE(corpse->m_pRpgData->IsRaised());
  uint32_t flags = 0;
  corpse->GetRenderFlags(&flags);
  EXPECT_EQ(flags & 0x1040u, 0u) << "back on the minimap";
  // Takes the corpse out of the world, while the reference in the list of made walkers remains for
  // TearDown.
  m_pWorld->DeleteObject(corpse);
}

TEST_F(WalkerLifeTest, ATimeoutFadesWithoutItsBrainAndLeavesAtOnceOutOfViewOrOnceFadedInView) {
  struct Case_t {
    const char* m_pszWhat;
    bool m_bInView;
    bool m_bLeavesAtOnce;
  };
  const Case_t cases[] = {{"out of view", false, true}, {"in view", true, false}};
  for (const Case_t& c : cases) {
    NPC_Walker_c* summoner = Walker(D3DXVECTOR4(1, 0, 1, 1), "summoner");
    NPC_Walker_c* walker = Walker(D3DXVECTOR4(3, 0, 3, 1));
    ASSERT_TRUE(walker->SetClass(m_pActors));
    ASSERT_TRUE(walker->EnterWorld());
    ASSERT_TRUE(walker->IsInWorld());
    // The summoner counts the walker first, so the 0 expected after the timeout shows that it was
    // taken off again.
    summoner->OnSummonAdded(walker);
    walker->m_iParentId = NPC_c::IdOf(summoner);
    std::vector<NPC_c*> table = {summoner};
    // The lookup lambda can't capture the local table, so it reaches it through a static pointer
    // that is set anew for each case. The saved links go back before the table ends with the
    // loop's body, so no lookup runs on a dead one.
    static std::vector<NPC_c*>* s_pTable;
    s_pTable = &table;
    const CharacterBrainLinks_t saved = g_CharacterBrainLinks;
    g_CharacterBrainLinks.m_pfnFindCharacter = [](int32_t id) -> NPC_c* {
      for (NPC_c* each : *s_pTable)
        if (NPC_c::IdOf(each) == id) return each;
      return nullptr;
    };
    // This flag is what counts as being in view here; without it the timeout removes the walker at
    // once.
    if (c.m_bInView) walker->m_uFlags |= SCENE_OBJECT_NOTIFY_NOW;
    walker->OnTimeout();
    g_CharacterBrainLinks = saved;
    EXPECT_EQ(summoner->m_iSummonCount, 0) << c.m_pszWhat;
    EXPECT_EQ(walker->m_fFadeSeconds, 0.5f) << c.m_pszWhat;
    // This is the opacity the fade is heading for. It reads 0 immediately, although a walker in
    // view is still partly visible and stays in the world.
    EXPECT_EQ(walker->m_fOpacity, 0.0f) << c.m_pszWhat;
    EXPECT_EQ(!walker->IsInWorld(), c.m_bLeavesAtOnce) << c.m_pszWhat;
    if (!c.m_bLeavesAtOnce) {
      // Its fade runs with its frames; below 0.01 it goes.
      walker->StateTimeout(0.25);
      EXPECT_TRUE(walker->IsInWorld()) << "half faded";
      // 0.25 and 0.3 seconds make 0.55, past the fade's 0.5, so this step is the one that removes
      // it.
      walker->StateTimeout(0.3);
      EXPECT_FALSE(walker->IsInWorld()) << "faded out";
    }
  }
}

TEST_F(WalkerLifeTest, AVoiceIsTheFirstEntryWithChanceAtLeastTheDrawAndTheCooldownIsThirtyEitherWay) {
  PersSound_t entries[3];
  entries[0].m_fChance = 0.2f;
  entries[1].m_fChance = 0.6f;
  entries[2].m_fChance = 0.6f;
  // Each chance is compared with the draw by itself, without summing. A draw of 0.3 passes over
  // 0.2 and takes entry 1, the first 0.6, so entry 2 is not reached; 0.61 is above them all and
  // gives -1, though running sums would have reached 0.8 at entry 1.
  const std::pair<float, int32_t> draws[] = {{0.0f, 0}, {0.2f, 0},   {0.3f, 1},
                                             {0.6f, 1}, {0.61f, -1}, {0.99f, -1}};
  for (const auto& [draw, entry] : draws) EXPECT_EQ(PickVoiceEntry(entries, 3, draw), entry) << draw;
  EXPECT_EQ(PickVoiceEntry(entries, 0, 0.0f), -1);

  struct Case_t {
    const char* m_pszWhat;
    float m_fCooldown;
    bool m_bSpeak;
    float m_fAfter;
  };
  // A cooldown still running is left at its 3 seconds, not started again. Once it is at 0, a call
  // sets it to 30 whether or not it was asked to speak and whether or not there was a sound to
  // play.
  const Case_t cases[] = {
      {"a running cooldown keeps it quiet", 3.0f, true, 3.0f},
      {"a fight's blow starts the cooldown", 0.0f, false, 30.0f},
      {"a voice without sounds still waits", 0.0f, true, 30.0f},
  };
  for (const Case_t& c : cases) {
    NPC_Walker_c* walker = Walker(D3DXVECTOR4(1, 0, 1, 1));
    walker->m_pRpgData->SetVoiceCooldown(c.m_fCooldown);
    walker->PlayVoice(c.m_bSpeak);
    EXPECT_EQ(walker->m_pRpgData->GetVoiceCooldown(), c.m_fAfter) << c.m_pszWhat;
  }
}

TEST_F(WalkerLifeTest, ABlastBurnsACorpseAndTheOneSimulatedHereAsksTheServerToRemoveIt) {
  ASSERT_TRUE(test::StartLoggedInClient());
  struct Case_t {
    const char* m_pszWhat;
    bool m_bOwnedHere;
    size_t m_uSent;
  };
  const Case_t cases[] = {{"simulated here", true, 1}, {"another client's", false, 0}};
  for (const Case_t& c : cases) {
    NPC_Walker_c* corpse = Walker(D3DXVECTOR4(6, 0, 6, 1));
    corpse->m_bOwnedHere = c.m_bOwnedHere ? 1 : 0;
    // Zero health is what makes this walker a corpse for the blast.
    corpse->m_pRpgData->SetHealthValue(0.0f);
    ASSERT_NE(SceneFxNewAttached("FIRE_BURNINGMAN_0", corpse, 0.0, nullptr, 0), nullptr);
    corpse->OnBlast(nullptr, D3DXVECTOR4(1, 0, 0, 0), true);
    std::vector<std::string> riding;
    for (SceneFx_c* fx = SceneFxNext(nullptr); fx; fx = SceneFxNext(fx))
      if (fx->GetAttacher() == corpse) riding.push_back(fx->GetTemplate()->m_sName.Get());
    // The effect attached before the blast is gone and the other one has taken its place, so the
    // corpse carries one burning effect, not two.
    EXPECT_EQ(riding, std::vector<std::string>{"FIRE_BURNINGMAN_1"}) << c.m_pszWhat;
    EXPECT_TRUE(corpse->HasNoPush()) << "a corpse is not pushed";
    std::vector<std::vector<uint8_t>> sent;
    uint8_t buffer[12000];
    // Reads until nothing is left, so messages of one case are not counted in the next.
    for (int32_t n; (n = g_pNetServer->Receive(0, buffer, sizeof(buffer))) > 0;)
      sent.emplace_back(buffer, buffer + n);
    ASSERT_EQ(sent.size(), c.m_uSent) << c.m_pszWhat;
    if (c.m_uSent) {
      const NetMsgCharacter_t remove = {NET_MSG_CHARACTER_REMOVE, NPC_c::IdOf(corpse)};
      EXPECT_EQ(sent[0], test::PackedMessage(&remove));
    }
    SceneFxRemoveAll();
  }
  test::StopLoggedInClient();
}

TEST_F(WalkerLifeTest, TheDebugLinesShowTheCharactersStateAndStayWithinTheirLength) {
  NPC_Walker_c* walker = Walker(D3DXVECTOR4(1, 0, 1, 1));
  walker->m_szCustomName = "Grey";
  walker->m_iAlignment = 1;
  walker->m_iParentId = 4;
  walker->m_iGroup = 2;
  walker->m_bGravity = 0;
  CharacterDebugLine_t lines[kCharacterDebugLinesMax];
  int32_t count = CharacterDebugLines(walker, lines, kCharacterDebugLinesMax);
  // Switching gravity off adds a line of its own, so the name, the alignment and the velocity
  // follow at places 2, 3 and 4.
  ASSERT_EQ(count, 5);
  EXPECT_EQ(lines[0].m_uColour, kDebugTextGreen);
  EXPECT_STREQ(lines[1].m_szText, "gravity disabled");
  EXPECT_EQ(lines[1].m_uColour, kDebugTextRed);
  // A search from the back limited to position 0 finds only a match at the very start, so this
  // checks the beginning of the line and leaves the rest open.
  EXPECT_EQ(std::string(lines[2].m_szText).rfind("Grey ", 0), 0u) << lines[2].m_szText;
  EXPECT_EQ(std::string(lines[3].m_szText),
            "EVIL, id=" + std::to_string(NPC_c::IdOf(walker)) + " parent_id=4 group=2 scary=0.00");
  EXPECT_EQ(std::string(lines[4].m_szText).rfind("Vel: 0.00, Move: x", 0), 0u) << lines[4].m_szText;

  // Another client's character says so; names outside the tables are "UNDEFINED" and "undefined".
  walker->m_bGravity = 1;
  // With gravity on again its line disappears and those after it move up by one: the alignment is
  // now at 2 and the priority at 3. The network line takes the last place, which keeps the count
  // at 5.
  walker->m_bNetworkManaged = 1;
  walker->m_iAlignment = 9;
  walker->m_MoveCtl.m_iPriority = 77;
  count = CharacterDebugLines(walker, lines, kCharacterDebugLinesMax);
  ASSERT_EQ(count, 5);
  EXPECT_EQ(std::string(lines[2].m_szText).rfind("UNDEFINED, ", 0), 0u) << lines[2].m_szText;
  EXPECT_NE(std::string(lines[3].m_szText).find("Pr: undefined"), std::string::npos) << lines[3].m_szText;
  EXPECT_STREQ(lines[4].m_szText, "MANAGED BY NETWORK");
  EXPECT_EQ(lines[4].m_uColour, kDebugTextRed);
  EXPECT_EQ(CharacterDebugLines(walker, lines, 2), 2) << "no more lines than room";
  EXPECT_STREQ(DebugPriorityName(5), "nomove");
  EXPECT_STREQ(DebugPriorityName(-1), "undefined");
}

TEST_F(WalkerLifeTest, WithItsTimeoutBrainATimedOutWalkerFreezesAndPlaysItInViewOrLeavesOutOfView) {
  auto log = std::make_shared<test::BrainLog_t>();
  test::TestBrain_c base("base", 9200, log), timeout("timeout", 9201, log);
  // The walker gets pointers to brains that live on this test's stack. It outlives them until
  // TearDown, so each pass ends by clearing its brains.
  CharacterBrain_i* set[] = {&base, &timeout};
  for (const bool inView : {false, true}) {
    NPC_Walker_c* walker = Walker(D3DXVECTOR4(3, 0, 3, 1));
    ASSERT_TRUE(walker->SetClass(m_pActors));
    ASSERT_TRUE(walker->EnterWorld());
    walker->SetBrains(set, 2, false, false);
    walker->ActivateTopBrain();
    ASSERT_TRUE(walker->m_bHasTimeoutBrain);
    if (inView) walker->m_uFlags |= SCENE_OBJECT_NOTIFY_NOW;
    walker->OnTimeout();
    EXPECT_STREQ(ActiveBrainName(walker), "timeout") << inView;
    EXPECT_EQ(walker->m_pRpgData->GetLifeTime(), 0.0f) << "frozen";
    EXPECT_EQ(walker->m_iFades, 0) << "the brain plays its end, no fade";
    EXPECT_EQ(walker->IsInWorld(), inView);
    // Five seconds is ten times the fade of a walker without this brain. One in view must still be
    // there, since only the end of the brain's part takes it away.
    walker->StateTimeout(5.0);
    EXPECT_EQ(walker->IsInWorld(), inView) << "the brain's end removes it";
    walker->ClearBrains();
  }
}

TEST_F(WalkerLifeTest, TheHoverHighlightIsHostileOtherOrDeadAndNoneWhenFadedOrWithoutAnActiveMember) {
  // Any two different alignments are enemies here, so alignment 1 is hostile to the hero and 0 is
  // not.
  g_CharacterLinks.m_pfnRpgIsEnemy = [](int32_t a, int32_t b) { return a != b; };
  NPC_Walker_c* hero = Walker(D3DXVECTOR4(0, 0, 0, 1), "hero");
  struct Case_t {
    const char* m_pszWhat;
    int32_t m_iAlignment;
    float m_fHealth;
    float m_fAlpha;
    bool m_bActiveMember;
    uint32_t m_uHighlight;
  };
  // The order of the checks shows in the cases. Opacity below 1 rules out any highlight, even for
  // the dead; then death decides, with or without an active member and whatever the alignment;
  // only the living are compared with the active member.
  const Case_t cases[] = {
      {"hostile", 1, 10.0f, 1.0f, true, 0xFF500800u},
      {"other", 0, 10.0f, 1.0f, true, 0xFF101040u},
      {"dead", 1, 0.0f, 1.0f, true, 0xFF000040u},
      {"dead without an active member", 1, 0.0f, 1.0f, false, 0xFF000040u},
      {"living without an active member", 1, 10.0f, 1.0f, false, 0u},
      {"not fully opaque", 1, 10.0f, 0.99f, true, 0u},
      {"dead and faded", 1, 0.0f, 0.5f, true, 0u},
  };
  for (const Case_t& c : cases) {
    if (c.m_bActiveMember) {
      PartyAdd(hero);
      PartySetActive(hero);
    }
    NPC_Walker_c* villager = Walker(D3DXVECTOR4(2, 0, 2, 1), "villager");
    villager->m_iAlignment = c.m_iAlignment;
    villager->m_pRpgData->SetHealthValue(c.m_fHealth);
    if (c.m_fHealth <= 0.0f) static_cast<rpgCharacterInfo_c*>(villager->m_pRpgData)->m_fHealth = 0.0f;
    *villager->GetAlpha() = c.m_fAlpha;
    // A value that no case expects, so a result of 0 proves that the highlight was cleared and not
    // just left alone.
    villager->m_uHighlightColour = 0x12345678u;
    UpdateHoverHighlight(villager);
    EXPECT_EQ(villager->m_uHighlightColour, c.m_uHighlight) << c.m_pszWhat;
    // Empties the party for the next case, since those without an active member rely on finding
    // none.
    PartyRemoveAll();
  }
}
}  // namespace
