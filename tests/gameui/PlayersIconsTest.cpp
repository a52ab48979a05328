// PlayersIconsTest.cpp -- the party's portrait row: each character once with one reference, places
// exchanged, a missing portrait warned of; the party showing and hiding its members in the play
// screen's row while the play screen exists; and the portraits in the HUD's layout: renumbered
// objects, the stand, the alert light, the damage trail, the anomaly markers and the tooltip.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "characters/NPC.h"
#include "characters/Party.h"
#include "characters/CharacterLinks.h"
#include "characters/Player.h"
#include "characters/PlayerCamera.h"
#include "core/LuaFuncArgs.h"
#include "HXWorld/GameCameraControllers.h"
#include "input/InputDeviceMouse.h"
#include "input/ModuleInput.h"
#include "scene/Camera.h"
#include "scene/CameraRegistry.h"
#include "ui/FrameButtons.h"
#include "core/CallbackLists.h"
#include "core/ConsoleCoreCommands.h"
#include "core/String.h"
#include "gameui/LocalizedFormat.h"
#include "gameui/PlayScreen.h"
#include "gameui/PlayScreenHud.h"
#include "gameui/PlayerQuickSlots.h"
#include "gameui/PlayersIcons.h"
#include "gameui/UITables.h"
#include "rpg/rpgCharacterInfo.h"
#include "tests/HXRender/RenderTestSupport.h"
#include "tests/TestSupport.h"
#include "ui/FrameDescription.h"
#include "ui/FrameEngine.h"
#include "ui/FramePictures.h"

namespace {
std::vector<std::string> g_warnings;

std::vector<NPC_c*> Row(const UIPlayersIcons_c& row) {
  std::vector<NPC_c*> order;
  for (int32_t place = 0; place < row.Count(); ++place) order.push_back(row.At(place));
  return order;
}

class PlayersIconsTest : public testing::Test {
 protected:
  void SetUp() override {
    g_warnings.clear();
    g_WarningCallbacks.Add(OnWarning);
    for (uint32_t i = 0; i < 4; ++i)
      m_apCharacters[i] = new NPC_c(10 + i, std::string(1, char('a' + i)).c_str());
  }
  void TearDown() override {
    PlayScreenDestroy();
    while (PartyCount() > 0) PartyRemove(PartyMember(0));
    for (NPC_c* character : m_apCharacters) {
      EXPECT_EQ(character->GetRefCount(), 1u) << character->m_szName.Get();
      character->Release();
    }
    g_WarningCallbacks.Unregister(OnWarning);
  }
  static void OnWarning(const char* text) { g_warnings.emplace_back(text); }

  NPC_c* m_apCharacters[4] = {};
};

TEST_F(PlayersIconsTest, TheRowShowsEachCharacterOnceAndExchangesPlaces) {
  NPC_c* const a = m_apCharacters[0];
  NPC_c* const b = m_apCharacters[1];
  NPC_c* const c = m_apCharacters[2];
  NPC_c* const stranger = m_apCharacters[3];
  UIPlayersIcons_c row;
  for (NPC_c* character : {a, b, a, c}) row.AddPlayer(character);
  EXPECT_EQ(Row(row), (std::vector<NPC_c*>{a, b, c}));
  EXPECT_EQ(a->GetRefCount(), 2u);

  const struct {
    NPC_c* character;
    int32_t place;
    std::vector<NPC_c*> order;
  } moves[] = {
      {c, 0, {c, b, a}},         // exchanged with the first
      {c, 0, {c, b, a}},         // already there
      {a, 3, {c, b, a}},         // past the row
      {a, -1, {c, b, a}},        // before it
      {stranger, 1, {c, b, a}},  // not shown
      {a, 1, {c, a, b}},
  };
  for (const auto& move : moves) {
    row.MoveIcon(move.character, move.place);
    EXPECT_EQ(Row(row), move.order) << move.character->m_szName.Get() << " to " << move.place;
  }

  row.RemovePlayer(b);
  EXPECT_EQ(Row(row), (std::vector<NPC_c*>{c, a}));
  EXPECT_TRUE(g_warnings.empty());
  row.RemovePlayer(b);
  EXPECT_EQ(
      g_warnings,
      (std::vector<std::string>{"[UIPlayersIcons_c::RemovePlayer] There is no such icon for player [b]"}));
  row.Clear();
  EXPECT_EQ(row.Count(), 0);
}

TEST_F(PlayersIconsTest, ThePartyShowsItsMembersInThePlayScreensRowWhileItExists) {
  NPC_c* const a = m_apCharacters[0];
  NPC_c* const b = m_apCharacters[1];
  NPC_c* const c = m_apCharacters[2];
  b->m_bDugIn = 1;
  PartyAdd(a);
  PartyAdd(b);
  // The members in play when the screen is made, then those that join.
  UIPlayScreen_c* screen = PlayScreenCreate();
  EXPECT_EQ(Row(screen->m_PlayersIcons), (std::vector<NPC_c*>{a}));
  PartyAdd(c);
  EXPECT_EQ(Row(screen->m_PlayersIcons), (std::vector<NPC_c*>{a, c}));
  PartyRemove(a);
  EXPECT_EQ(Row(screen->m_PlayersIcons), (std::vector<NPC_c*>{c}));
  // A member going out of play hands its flags over and leaves the row; back, it is shown
  // selected, and focused and active while no member is.
  c->m_uPartyFlags = NPC_PARTY_SELECTED | NPC_PARTY_FOCUS | NPC_PARTY_ACTIVE;
  PartyAdd(a);
  PartyHideMember(c);
  EXPECT_EQ(Row(screen->m_PlayersIcons), (std::vector<NPC_c*>{a}));
  EXPECT_EQ(c->m_uPartyFlags, 0);
  EXPECT_EQ(a->m_uPartyFlags, NPC_PARTY_SELECTED | NPC_PARTY_FOCUS | NPC_PARTY_ACTIVE);
  a->m_uPartyFlags = 0;
  PartyShowMember(c);
  EXPECT_EQ(Row(screen->m_PlayersIcons), (std::vector<NPC_c*>{a, c}));
  EXPECT_EQ(c->m_uPartyFlags, NPC_PARTY_SELECTED | NPC_PARTY_FOCUS | NPC_PARTY_ACTIVE);
  PartyRemove(a);
  // A dug-in member leaves without a portrait to remove.
  PartyRemove(b);
  EXPECT_TRUE(g_warnings.empty());
  // Without the screen the party goes on alone.
  PlayScreenDestroy();
  PartyAdd(a);
  PartyRemove(c);
  EXPECT_EQ(a->GetRefCount(), 3u) << "the test's, the party's and the tracked objects'";
}
}  // namespace

namespace {
// The portraits in the HUD's own layout, with characters whose health and mana the cases set.
class PlayersIconsFrameTest : public test::RenderMediaTest {
 protected:
  PlayersIconsFrameTest() : RenderMediaTest("players_icons_frame", false) {}
  void FillMedia() override {
    ASSERT_TRUE(test::WriteFile(m_sMedia + "/play_screen.ui",
                                test::ReadFile(std::string(MORQUIST_SOURCE_DIR) + "/media/ui/play_screen.ui")));
  }
  void SetUp() override {
    RenderMediaTest::SetUp();
    ConsoleRegisterCoreCommands();
    FrameDescriptionRegister();
    g_warnings.clear();
    g_WarningCallbacks.Add(OnWarning);
    m_pHud = PlayScreenHudCreate();
    ASSERT_NE(m_pHud, nullptr);
    m_pRow = &PlayScreenCreate()->m_PlayersIcons;
    for (int32_t i = 0; i < 9; ++i) {
      m_apPlayers[i] = new Player_c(20 + i, ("member" + std::to_string(i)).c_str());
      m_apRules[i] = new rpgCharacterInfo_c;
      m_apRules[i]->m_afCharacteristics[RPG_MAX_HP] = 100.0f;
      m_apRules[i]->m_afCharacteristics[RPG_MAX_MP] = 100.0f;
      m_apRules[i]->m_fHealth = m_apRules[i]->m_fMana = 80.0f;
      m_apPlayers[i]->m_pRpgData = m_apRules[i];
    }
  }
  void TearDown() override {
    UILocalizationTableClear();
    PlayScreenDestroy();
    for (Player_c* player : m_apPlayers) {
      EXPECT_EQ(player->GetRefCount(), 1u);
      player->Release();
    }
    FrameDescriptionReset();
    while (FrameListNode_t* head = FramesGetListHead()) delete head->m_pFrame;
    g_WarningCallbacks.Unregister(OnWarning);
    RenderMediaTest::TearDown();
  }
  FrameObject_c* Object(const char* pattern, int32_t n) {
    String256_c name;
    name.Format(pattern, n);
    return m_pHud->FindObject(name.Get(), false);
  }
  bool Shown(const char* pattern, int32_t n) { return !Object(pattern, n)->HasFlag(FRAME_HIDDEN); }
  static void OnWarning(const char* text) { g_warnings.emplace_back(text); }

  UIPlayScreenHud_c* m_pHud = nullptr;
  UIPlayersIcons_c* m_pRow = nullptr;
  Player_c* m_apPlayers[9] = {};
  rpgCharacterInfo_c* m_apRules[9] = {};
};

TEST_F(PlayersIconsFrameTest, ARemovedPortraitRenumbersTheNextAndTheStandSitsUnderTheFifth) {
  for (int32_t i = 0; i < 3; ++i) m_pRow->AddPlayer(m_apPlayers[i]);
  for (int32_t n = 1; n <= 3; ++n) EXPECT_TRUE(Shown("player_pic%d", n)) << n;
  EXPECT_FALSE(Shown("player_pic%d", 4));
  m_pRow->RemovePlayer(m_apPlayers[1]);
  ASSERT_EQ(m_pRow->Count(), 2);
  EXPECT_EQ(m_pRow->IconAt(1)->m_pCharacter, m_apPlayers[2]);
  EXPECT_EQ(m_pRow->IconAt(1)->m_pPicture, Object("player_pic%d", 2)) << "the third uses the second's objects";
  EXPECT_TRUE(Shown("player_pic%d", 2));
  EXPECT_FALSE(Shown("player_pic%d", 3));
  EXPECT_FALSE(Shown("health_pic%d", 3));

  // The stand: under the last frame for one to five portraits, hidden for six.
  FrameObject_c* stand = m_pHud->FindObject("pic_podstavka", true);
  m_pRow->RemovePlayer(m_apPlayers[2]);
  m_pRow->RemovePlayer(m_apPlayers[0]);
  EXPECT_TRUE(stand->HasFlag(FRAME_HIDDEN)) << "no portraits";
  for (int32_t i = 0; i < 6; ++i) {
    m_pRow->AddPlayer(m_apPlayers[i]);
    const bool expected = i < 5;
    EXPECT_EQ(!stand->HasFlag(FRAME_HIDDEN), expected) << i + 1;
    if (expected) {
      const FrameObject_c* frame = Object("player_frame%d", i + 1);
      EXPECT_NEAR(stand->m_fY0, frame->m_fY0 + frame->m_fH, 1e-5f) << i + 1;
    }
  }
  // A ninth member beyond the layout's eight keeps its place without objects.
  for (int32_t i = 6; i < 9; ++i) m_pRow->AddPlayer(m_apPlayers[i]);
  EXPECT_EQ(m_pRow->Count(), 9);
  EXPECT_EQ(m_pRow->IconAt(8)->m_pPicture, nullptr);
  m_pRow->Update(0.1);
  // Hidden with the HUD, shown again with it.
  GetPlayScreen()->SetHudVisible(false);
  EXPECT_FALSE(Shown("player_pic%d", 1));
  GetPlayScreen()->SetHudVisible(true);
  EXPECT_TRUE(Shown("player_pic%d", 1));
}

TEST_F(PlayersIconsFrameTest, TheAlertLightTheTrailAndTheAnomalyMarkers) {
  m_pRow->AddPlayer(m_apPlayers[0]);
  auto* alert = dynamic_cast<FrameFilledRect_c*>(Object("player_state_indicator%d", 1));
  ASSERT_NE(alert, nullptr);
  const uint32_t alpha = alert->m_uColor & 0xFF000000u;
  const struct Case_t {
    float health, mana;
    bool shown;
    uint32_t colour;
  } kAlerts[] = {
      {24.0f, 80.0f, true, 0x00FF0000u},
      {24.0f, 10.0f, true, 0x00FF00FFu},
      {80.0f, 10.0f, true, 0x000000FFu},
      {50.0f, 50.0f, false, 0},
      {0.0f, 10.0f, false, 0},  // the dead give no alert
  };
  for (const Case_t& c : kAlerts) {
    SCOPED_TRACE(std::to_string(c.health) + " " + std::to_string(c.mana));
    m_apRules[0]->m_fHealth = c.health;
    m_apRules[0]->m_fMana = c.mana;
    m_pRow->Update(0.0);
    EXPECT_EQ(Shown("player_state_indicator%d", 1), c.shown);
    if (c.shown) {
      EXPECT_EQ(alert->m_uColor, alpha | c.colour);
    }
  }

  // 80 % to 50 %: the lost part stays lit for 0.5 s; a rise lights nothing.
  m_apRules[0]->m_fHealth = 80.0f;
  m_pRow->Update(1.0);
  EXPECT_FALSE(Shown("health_pic_light%d", 1));
  m_apRules[0]->m_fHealth = 50.0f;
  m_pRow->Update(0.0);
  auto* trail = dynamic_cast<FramePicture_c*>(Object("health_pic_light%d", 1));
  auto* health = dynamic_cast<FramePicture_c*>(Object("health_pic%d", 1));
  EXPECT_TRUE(Shown("health_pic_light%d", 1));
  EXPECT_FLOAT_EQ(trail->m_fLeft, 0.5f);
  EXPECT_FLOAT_EQ(trail->m_fRight, 1.0f);
  EXPECT_FLOAT_EQ(health->m_fRight, 0.5f);
  m_pRow->Update(0.3);
  EXPECT_TRUE(Shown("health_pic_light%d", 1));
  m_pRow->Update(0.3);
  EXPECT_FALSE(Shown("health_pic_light%d", 1));
  m_apRules[0]->m_fHealth = 70.0f;
  m_pRow->Update(0.0);
  EXPECT_FALSE(Shown("health_pic_light%d", 1));
  EXPECT_FLOAT_EQ(health->m_fRight, 0.7f);

  // Markers by kind; a kind outside 0..4 is warned about.
  m_pRow->AddAnomaly(0, m_apPlayers[0]);
  EXPECT_FALSE(m_pHud->FindObject("mesh1_pl1_anom1", true)->HasFlag(FRAME_HIDDEN));
  EXPECT_TRUE(m_pHud->FindObject("mesh1_pl1_anom2", true)->HasFlag(FRAME_HIDDEN));
  m_pRow->AddAnomaly(0, m_apPlayers[0], -1);
  EXPECT_TRUE(m_pHud->FindObject("mesh1_pl1_anom1", true)->HasFlag(FRAME_HIDDEN));
  g_warnings.clear();
  m_pRow->AddAnomaly(5, m_apPlayers[0]);
  m_pRow->AddAnomaly(-1, m_apPlayers[0]);
  EXPECT_EQ(g_warnings, (std::vector<std::string>{"[UIPlayersIcons_c::AddAnomaly] Unknown anomaly kind 5",
                                                  "[UIPlayersIcons_c::AddAnomaly] Unknown anomaly kind -1"}));
}

TEST_F(PlayersIconsFrameTest, ThePortraitsTooltipNamesTheLivingWithTheirAnomaliesAndTheDead) {
  const std::string texts =
      "@head,message\nplayer_tooltip_format,%s - health %d - mana %d %s%s%s%s%s%s\n"
      "anomal_state_poison,poisoned\nplayer_state_dead,dead (%d s)\n";
  ASSERT_TRUE(UILocalizationTableLoadMemory(texts.data(), static_cast<uint32_t>(texts.size())));
  m_pRow->AddPlayer(m_apPlayers[0]);
  FrameObject_c* picture = Object("player_pic%d", 1);
  FrameTooltip_t record;
  EXPECT_FALSE(m_pRow->GetTooltip(&record)) << "nothing hovered";
  picture->m_uState = FRAME_STATE_ACTIVE;
  m_pRow->AddAnomaly(0, m_apPlayers[0]);
  ASSERT_TRUE(m_pRow->GetTooltip(&record));
  EXPECT_EQ(record.m_iOwner, 2);
  EXPECT_EQ(record.m_iStyle, 0);
  EXPECT_STREQ(record.m_szText, "member0 - health 80 - mana 80 poisoned");
  // Dead: the whole seconds left of the member's death countdown.
  m_apRules[0]->m_fHealth = 0.0f;
  for (const auto& [countdown, text] : {std::pair<float, const char*>{kPlayerDeathCountdown, "member0: dead (40 s)"},
                                        {12.7f, "member0: dead (12 s)"},
                                        {0.0f, "member0: dead (0 s)"}}) {
    m_apPlayers[0]->m_fDeathCountdown = countdown;
    ASSERT_TRUE(m_pRow->GetTooltip(&record));
    EXPECT_STREQ(record.m_szText, text);
  }
  // A text without its number, or with another conversion, stands as it is, with a warning.
  for (const char* dead : {"dead", "dead %s"}) {
    const std::string other = "@head,message\nplayer_state_dead," + std::string(dead) + "\n";
    ASSERT_TRUE(UILocalizationTableLoadMemory(other.data(), static_cast<uint32_t>(other.size())));
    LocalizedFormatResetWarnings();
    g_warnings.clear();
    ASSERT_TRUE(m_pRow->GetTooltip(&record));
    EXPECT_EQ(std::string(record.m_szText), "member0: " + std::string(dead));
    EXPECT_EQ(g_warnings.size(), 1u);
  }
  LocalizedFormatResetWarnings();
}
// A mouse whose left button is held or let go as the test says.
class HeldMouse_c : public InputDeviceMouse_c {
 public:
  HeldMouse_c() : InputDeviceMouse_c(nullptr) {}
  void Left(bool down) { m_State.rgbButtons[0] = down ? 0x80 : 0; }
  void Released(bool released) {
    m_uButtonEvents[0] = released ? 9u : 0u;
    m_uButtonEvents[1] = 0;
  }
};

// Whom the player camera follows; 0 without the camera.
uint32_t FollowedByPlayerCamera() {
  const uint32_t id = PlayerCameraFollowedId();
  return id == ~0u ? 0u : id;
}

TEST_F(PlayersIconsFrameTest, HoldingTheButtonOnAPortraitForAThirdOfASecondTurnsTheCameraToItsCharacter) {
  HeldMouse_c mouse;
  g_pMouse = &mouse;
  struct Restore_t {
    ~Restore_t() {
      g_pMouse = nullptr;
      CameraClearAll();
    }
  } restore;
  CameraClearAll();
  for (int32_t i = 0; i < 2; ++i) m_pRow->AddPlayer(m_apPlayers[i]);
  FrameObject_c* picture = Object("player_pic%d", 2);
  const struct {
    double held;        // seconds held before the last frame
    bool hovered, dead, otherDragged;
    bool turns;
  } cases[] = {
      {0.29, true, false, false, false}, {0.30, true, false, false, true},  {0.35, false, false, false, false},
      {0.35, true, true, false, false},  {0.35, true, false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.held) + (c.hovered ? " hovered" : "") + (c.dead ? " dead" : "") +
                 (c.otherDragged ? " other dragged" : ""));
    CameraClearAll();
    m_apRules[1]->m_fHealth = c.dead ? 0.0f : 80.0f;
    picture->m_uState = c.hovered ? FRAME_STATE_ACTIVE : FRAME_STATE_INACTIVE;
    m_pRow->SetDragged(m_apPlayers[0], c.otherDragged);
    // The release of the last hold, then the button held for the time in two frames.
    mouse.Left(false);
    mouse.Released(true);
    m_pRow->Update(0.0);
    mouse.Released(false);
    mouse.Left(true);
    m_pRow->Update(c.held - 0.1);
    EXPECT_EQ(FollowedByPlayerCamera(), 0u) << "not yet";
    m_pRow->Update(0.1);
    EXPECT_EQ(FollowedByPlayerCamera(), c.turns ? m_apPlayers[1]->m_uNetworkId : 0u);
    m_pRow->SetDragged(m_apPlayers[0], false);
  }
  // The release starts the hold again.
  CameraClearAll();
  mouse.Released(true);
  m_pRow->Update(0.0);
  mouse.Released(false);
  m_pRow->Update(0.2);
  EXPECT_EQ(FollowedByPlayerCamera(), 0u);
}

TEST_F(PlayersIconsFrameTest, TheBrainsBoxFollowsTheCharacterAndAClickOnItTellsTheScripts) {
  static std::vector<std::string> s_Events;
  s_Events.clear();
  const auto saved = g_CharacterLinks.m_pfnClientRaiseEvent;
  g_CharacterLinks.m_pfnClientRaiseEvent = [](const char* name, const LuaFuncArgs_c* arguments) {
    s_Events.push_back(std::string(name) + " " + std::to_string(arguments ? arguments->GetCount() : -1));
  };
  const std::string texts =
      "@head,message\nplayscreen_tooltip_pers_brains_on,on its own\nplayscreen_tooltip_pers_brains_off,waits\n"
      "playscreen_tooltip_empty,Empty slot\n";
  ASSERT_TRUE(UILocalizationTableLoadMemory(texts.data(), static_cast<uint32_t>(texts.size())));
  for (int32_t i = 0; i < 2; ++i) m_pRow->AddPlayer(m_apPlayers[i]);
  auto* box = dynamic_cast<FrameCheckBox_c*>(Object("checkbox_playerbrains%d", 2));
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(Shown("checkbox_playerbrains%d", 2));
  m_apPlayers[1]->m_bBrainControl = 1;
  m_pRow->Update(0.0);
  EXPECT_TRUE(box->IsChecked());
  FrameTooltip_t record;
  box->m_uState = FRAME_STATE_ACTIVE;
  ASSERT_TRUE(m_pRow->GetTooltip(&record));
  EXPECT_STREQ(record.m_szText, "on its own");
  // The box as the player's press left it.
  box->SetChecked(false);
  EXPECT_TRUE(m_pRow->ClickBrains("checkbox_playerbrains2"));
  EXPECT_EQ(m_apPlayers[1]->m_bBrainControl, 0);
  EXPECT_EQ(s_Events, std::vector<std::string>{"brain_control 2"});
  ASSERT_TRUE(m_pRow->GetTooltip(&record));
  EXPECT_STREQ(record.m_szText, "waits");
  box->m_uState = FRAME_STATE_INACTIVE;
  // The spell icon of a member without a current slot: an empty slot.
  auto* spell = Object("icon_spell%d", 1);
  ASSERT_NE(spell, nullptr);
  EXPECT_TRUE(Shown("icon_spell%d", 1));
  spell->m_uState = FRAME_STATE_ACTIVE;
  ASSERT_TRUE(m_pRow->GetTooltip(&record));
  EXPECT_STREQ(record.m_szText, "Empty slot");
  spell->m_uState = FRAME_STATE_INACTIVE;
  for (const char* name : {"checkbox_playerbrains3", "checkbox_playerbrains", "checkbox_playerbrains2x", "player_pic2"})
    EXPECT_FALSE(m_pRow->ClickBrains(name)) << name;
  EXPECT_EQ(s_Events.size(), 1u);
  g_CharacterLinks.m_pfnClientRaiseEvent = saved;
}

TEST_F(PlayersIconsFrameTest, ThePictureShowsTheCharactersSetByStateAndTheDecorationsGoByPlace) {
  auto current = [&](int32_t n) {
    auto* picture = dynamic_cast<FrameMultiPicture_c*>(Object("player_pic%d", n));
    return picture && picture->m_iCurrent >= 0 && picture->m_iCurrent < picture->m_iCount
               ? std::string(picture->m_pSets[picture->m_iCurrent].m_szName)
               : std::string();
  };
  m_apPlayers[1]->m_szCustomName.Assign("victor");
  for (int32_t i = 0; i < 2; ++i) m_pRow->AddPlayer(m_apPlayers[i]);
  EXPECT_EQ(current(2), "icon_victor2") << "not selected";
  m_apPlayers[1]->m_uPartyFlags |= 2;
  m_pRow->Update(0.0);
  EXPECT_EQ(current(2), "icon_victor1");
  m_apRules[1]->m_fHealth = 0.0f;
  m_pRow->Update(0.0);
  EXPECT_EQ(current(2), "icon_victor3") << "dead";
  m_apRules[1]->m_fHealth = 80.0f;
  m_pRow->SelectPlayer(m_apPlayers[1], false);
  EXPECT_EQ(current(2), "icon_victor2");
  EXPECT_FALSE(Shown("player_rama%d", 2));
  m_pRow->SetIconState(m_apPlayers[1], 3);
  EXPECT_EQ(current(2), "icon_victor3");
  auto* drag = dynamic_cast<FrameMultiPicture_c*>(Object("player_drag%d", 2));
  ASSERT_NE(drag, nullptr);
  EXPECT_STREQ(drag->m_pSets[drag->m_iCurrent].m_szName, "icon_victor3") << "the drag picture too";
  // Without a portrait: the warning, nothing else.
  g_warnings.clear();
  m_pRow->SetIconState(m_apPlayers[5], 1);
  m_pRow->SelectPlayer(m_apPlayers[5], true);
  EXPECT_EQ(g_warnings, (std::vector<std::string>{
                            "[UIPlayersIcons_c::SetIconState] There is no such icon for player [member5]",
                            "[UIPlayersIcons_c::SelectPlayer] There is no such icon for player [member5]"}));
  // The decorations are numbered from 0: the second portrait's are "pic_bubka_1_*"; removing the
  // first moves it to place 0 and its decorations with it.
  EXPECT_TRUE(Shown("pic_bubka_%d_1", 1));
  EXPECT_TRUE(Shown("pic_bubka_%d_2", 1));
  m_apPlayers[1]->m_uPartyFlags &= ~2u;
  m_pRow->RemovePlayer(m_apPlayers[0]);
  EXPECT_FALSE(Shown("pic_bubka_%d_1", 1));
  EXPECT_TRUE(Shown("pic_bubka_%d_1", 0));
  EXPECT_EQ(current(1), "icon_victor2") << "the new place's picture shows its state";
}

}  // namespace

namespace {
// A changed spell combination shows at once, not only at the next frame: the portrait's spell icon
// of a member whose current slot holds that spell.
TEST_F(PlayersIconsFrameTest, AChangedCombinationOfTheCurrentSlotShowsOnThePortraitAtOnce) {
  m_pRow->AddPlayer(m_apPlayers[0]);
  auto* icon = dynamic_cast<FrameMultiPicture_c*>(Object("icon_spell%d", 1));
  ASSERT_NE(icon, nullptr);
  // Icon sets of their own for two spells the layout has none of.
  for (const char* name : {"15_30", "15_31"}) {
    FrameTexcoordSet_t set = {0.0f, 0.0f, 1.0f, 1.0f, "grey.tga", ""};
    std::snprintf(set.m_szName, sizeof(set.m_szName), "%s", name);
    icon->AddTexcoords(set);
  }
  const int32_t first = icon->m_iCount - 2, second = icon->m_iCount - 1;
  m_apPlayers[0]->m_iCurrentSpellSlot = 0;
  ASSERT_TRUE(m_apRules[0]->SetSpellComboSlot(0, {15, 30, -1, QUICK_SLOT_SPELL}));
  m_pRow->Update(0.0);
  ASSERT_EQ(icon->m_iCurrent, first);
  UIPlayScreen_c* screen = GetPlayScreen();
  ASSERT_NE(screen, nullptr);
  // The slot now holds another spell: a change told for a third spell leaves the icon, the change
  // of the slot's own spell shows it.
  ASSERT_TRUE(m_apRules[0]->SetSpellComboSlot(0, {15, 31, -1, QUICK_SLOT_SPELL}));
  screen->UpdateSpellCombo(m_apPlayers[0], 15, 29);
  EXPECT_EQ(icon->m_iCurrent, first);
  screen->UpdateSpellCombo(m_apPlayers[0], 15, 31);
  EXPECT_EQ(icon->m_iCurrent, second);
  screen->UpdateSpellCombo(nullptr, 15, 31);  // nobody: nothing
  EXPECT_EQ(screen->m_iSpellCombo, 31);
}
}  // namespace
