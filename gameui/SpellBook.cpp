// SpellBook.cpp -- the spell book window and its pages: building, tabs, the start page, showing,
// hiding and following the active character, the slots' buttons and pictures, raises and their
// taking back, and presses on spell icons.
#include "gameui/SpellBook.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>
#include <set>

#include "characters/NPC.h"
#include "characters/Party.h"
#include "characters/Player.h"
#include "core/Clock.h"
#include "core/FloatToInt.h"
#include "core/FileSystem.h"
#include "core/ModuleQrnConfig.h"
#include "core/Report.h"
#include "gameui/GameControls.h"
#include "gameui/GamePause.h"
#include "gameui/Localize.h"
#include "gameui/PlayScreen.h"
#include "gameui/PlayScreenHud.h"
#include "gameui/UINames.h"
#include "net/GameClient.h"
#include "net/GameNetSpellMessages.h"
#include "rpg/RpgNameConversions.h"
#include "rpg/rpgCharacterInfo.h"
#include "spells/hxSpell.h"
#include "ui/FrameButtons.h"
#include "ui/FrameEngine.h"
#include "ui/FramePictures.h"
#include "ui/FrameTextWidgets.h"
#include "ui/FrameWidgets.h"
#include "ui/UIMousePointer.h"

namespace {
constexpr const char* kBookLayout = "mq_spell_book.ui";
constexpr const char* kTooltipLayout = "mqtooltip.ui";
// Two presses of one button on one icon this close together are a double click.
constexpr double kDoubleClickSeconds = 0.3;

// Indexed by book page number, so the order is fixed: the names build each page's layout and tab
// names, and IsPageAvailable turns them into specialization bits. Moving an entry would also
// change which page a character's remembered m_iUiBookPage opens.
const char* const kPageNames[kBookPages] = {"VICTOR_ELEM", "VICTOR_TOTEM", "MAGE_WATER", "STEAMPUNKER", "TOTEM_CAT",
                                            "TOTEM_BEAR",  "TOTEM_WOLF",   "FIGHTER",    "TEL"};

UIBook_c* g_pBook = nullptr;
// Keeps the result of ShowBook's own pause request. While it is true a second ShowBook does not
// ask again, and HideBook releases the pause only when it is set.
bool g_bBookPaused = false;
// Raises already sent to the server but not yet applied, counted per spell. The key holds the page
// in the upper 16 bits and the index in the lower 16: page 2, index 5 is 0x20005.
SpellBookPending_t g_Pending;
// The id of the character that the tabs and page were last set up for, -1 while the book is
// hidden; UIBook_c::Update compares it to notice a change.
int32_t g_iShownCharacter = -1;
// The spells being taken back further up the chain of dependants.
std::set<uint32_t> g_UndoChain;

rpgCharacterInfo_c* RulesOf(NPC_c* character) {
  return character ? dynamic_cast<rpgCharacterInfo_c*>(character->m_pRpgData) : nullptr;
}
// Null for no character, for rules of another type and for a character without a spell book.
// Otherwise it points into the character's own rules, so it must not be kept longer than they
// live.
rpgSpellBook_c* BookOf(NPC_c* character) {
  rpgCharacterInfo_c* rules = RulesOf(character);
  return rules && rules->m_bHasSpellBook ? &rules->m_SpellBook : nullptr;
}
// Looks the character up afresh on each call, so the pages follow a change of the active character
// without holding a pointer. The result can be null, and callers test it first.
NPC_c* ActiveCharacter() {
  const uint32_t id = mq::ActivePlayerId();
  mq::InventoryHelper_c binding(id);
  return binding.GetPlayer();
}

void ShowObject(FrameObject_c* object, bool show) {
  if (object) object->SetFlag(FRAME_HIDDEN, !show);
}

// The number of the part that starts at text, -1 when it does not begin with a digit; a longer
// number stays at the largest int.
int32_t NumberAt(const char* text) {
  if (*text < '0' || *text > '9') return -1;
  int64_t value = 0;
  for (; *text >= '0' && *text <= '9'; ++text) {
    value = value * 10 + (*text - '0');
    // Checked after each digit, so the 64-bit value never grows far enough to overflow. Reading
    // stops at the first non-digit: "12_3" gives 12.
    if (value > INT_MAX) return INT_MAX;
  }
  return static_cast<int32_t>(value);
}

// Only tells the server: neither the character's levels nor g_Pending change here, so callers keep
// the pending count themselves. Without a client or a character nothing is sent.
void SendMemorize(NPC_c* character, int32_t page, int32_t index, bool raise) {
  if (!g_pGameClient || !character) return;
  NetMsgSpellFlag_t message = {NET_MSG_SPELL_MEMORIZE, NPC_c::IdOf(character), page, index, raise ? uint8_t(1) : uint8_t(0)};
  g_pGameClient->SendMessage(&message);
}

// An undo works on this copy because one call may lower several spells and must compare each with
// levels already reduced. Without a spell book the table is left as it was.
void CopyLevels(NPC_c* character, SpellLevelTable_t& levels) {
  if (const rpgSpellBook_c* book = BookOf(character))
    std::memcpy(levels.m_afLevels, book->m_afLevels, sizeof(levels.m_afLevels));
}

const rpgSpellInfo_c* InfoOf(int32_t page, int32_t index) {
  const hxSpell_c* spell = SpellTableGet(page, index);
  return spell ? spell->m_pInfo : nullptr;
}
// Tech names compare without letter case.
bool SameName(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) return false;
  // The loop stops at the end of the shorter name, so the names are equal only if both ended
  // there: "Fire" and "fireball" differ.
  return *a == *b;
}
bool Castable(const rpgSpellInfo_c* info) { return info && (info->m_uFlags & kSpellInfoCastable) != 0; }

// The play screen's close step: the open window closes and the screen returns to its game state.
void CloseToGame() {
  if (g_ControlsLinks.m_pfnCloseOpenPanel) g_ControlsLinks.m_pfnCloseOpenPanel();
}
}  // namespace

const char* UIPageToStr(int32_t page) {
  if (page < 0 || page >= kBookPages) FatalError("UIPageToStr: Invalid UI page: %d", page);
  return kPageNames[page];
}

// Page 2 gives "mq_spell_book_mage_water.ui"; the whole name is lowered, since the page names are
// in capitals.
String64_c BookPageLayout(int32_t page) {
  String64_c name;
  name.Format("mq_spell_book_%s.ui", UIPageToStr(page));
  return name.ToLower();
}

String64_c BookPageTab(int32_t page) {
  String64_c name;
  name.Format("btnpage_%s", UIPageToStr(page));
  return name.ToLower();
}

// The index is the number after the last underscore: "icon_2_5" gives 5. A name without an
// underscore, or with no digit after it, gives -1.
int32_t SpellObjectIndex(const char* name) {
  String32_c copy(name);
  const char* last = std::strrchr(copy.Get(), '_');
  return last ? NumberAt(last + 1) : -1;
}

// Cuts the local copy at its last underscore and reads the number after the one before: "icon_2_5"
// becomes "icon_2" and gives 2. With a single underscore, as in "icon_5", nothing is left to find
// and the result is -1.
int32_t SpellObjectPage(const char* name) {
  String32_c copy(name);
  char* last = std::strrchr(const_cast<char*>(copy.Get()), '_');
  if (!last) return -1;
  *last = '\0';
  const char* before = std::strrchr(copy.Get(), '_');
  return before ? NumberAt(before + 1) : -1;
}

SpellBookPending_t& SpellBookPending() { return g_Pending; }
int32_t& SpellBookShownCharacter() { return g_iShownCharacter; }

void SpellBookAddPending(int32_t page, int32_t index) { ++g_Pending[SpellBookKey(page, index)]; }

// Takes back one pending raise, first taking back pending raises of spells that need the level
// about to go. Say A is at 3 and B requires A at 3 with two raises pending: 3 > 2, so both of B's
// raises go, then A drops to 2. Had B required 2, it would stay. The function calls itself for B,
// so longer chains unwind from the far end.
void SpellBookUndoRaise(NPC_c* character, int32_t page, int32_t index, SpellLevelTable_t& levels) {
  if (!SpellPlaceValid(page, index)) return;
  const uint32_t key = SpellBookKey(page, index);
  auto own = g_Pending.find(key);
  // A spell already on the chain is refused, which ends the recursion when requirements form a
  // circle.
  if (own == g_Pending.end() || own->second < 1 || g_UndoChain.count(key)) return;
  g_UndoChain.insert(key);
  const rpgSpellInfo_c* lowered = InfoOf(page, index);
  const float level = levels.At(page, index);
  if (lowered) {
    // The recursion changes counts but never adds or erases entries, so this loop and the count
    // reference stay valid. Entries that reach zero are left for the callers to remove.
    for (auto& [otherKey, count] : g_Pending) {
      const int32_t otherPage = static_cast<int32_t>(otherKey >> 16), otherIndex = static_cast<int32_t>(otherKey & 0xFFFFu);
      const rpgSpellInfo_c* other = InfoOf(otherPage, otherIndex);
      if (!other || g_UndoChain.count(otherKey)) continue;
      const auto& names = other->m_Record.m_RequiredSkills;
      const auto& required = other->m_Record.m_RequiredSkillLevels;
      // Names and levels are parallel lists; reading stops at the shorter one.
      for (int32_t i = 0; i < names.Count() && i < required.Count(); ++i) {
        if (!SameName(names[i].Get(), lowered->m_szName.Get())) continue;
        if (static_cast<float>(required[i]) > level - 1.0f)
          while (count >= 1 && !g_UndoChain.count(otherKey)) {
            const int32_t before = count;
            SpellBookUndoRaise(character, otherPage, otherIndex, levels);
            // An unchanged count means the inner call refused, and without this break the loop
            // would never end.
            if (count == before) break;
          }
      }
    }
  }
  own = g_Pending.find(key);
  // Runs after the dependants have been lowered, so the server receives their messages before this
  // one. The level table follows at once, for outer calls on the chain that still compare against
  // it.
  --own->second;
  levels.At(page, index) -= 1.0f;
  SendMemorize(character, page, index, false);
  // Leaves the chain so that a later call can take back another raise of the same spell.
  g_UndoChain.erase(key);
}

void SpellBookUndoOne(NPC_c* character, int32_t page, int32_t index) {
  SpellLevelTable_t levels;
  CopyLevels(character, levels);
  SpellBookUndoRaise(character, page, index, levels);
  // Entries at zero must go: the level-down button tests only whether the key exists, and the
  // apply button whether the map is empty.
  for (auto it = g_Pending.begin(); it != g_Pending.end();) it = it->second < 1 ? g_Pending.erase(it) : std::next(it);
}

// Takes back every pending raise of the character. An entry may already be at zero when the loop
// reaches it, lowered earlier as a dependant, and is then passed over. The map is cleared only
// after the loop, because undoing relies on its entries staying in place.
void SpellBookCancelPending(NPC_c* character) {
  SpellLevelTable_t levels;
  CopyLevels(character, levels);
  for (auto& [key, count] : g_Pending)
    while (count > 0) {
      const int32_t before = count;
      SpellBookUndoRaise(character, static_cast<int32_t>(key >> 16), static_cast<int32_t>(key & 0xFFFFu), levels);
      if (count == before) break;
    }
  g_Pending.clear();
  if (SpellPage_c* page = g_pBook ? g_pBook->CurrentPage() : nullptr) page->RefreshSlots(false);
}

// ---- pages ----

SpellPage_c::SpellPage_c(UIBook_c* book, const char* layout, int32_t bookPage)
    : UIFrame_i(layout), m_pBook(book), m_iBookPage(bookPage) {
  m_dLastClickTime = TimeGetSeconds();
  CollectSlots();
}

// For a page without a layout file: no slots are collected, so the loops over m_Slots do nothing,
// while the book still has an object for the page.
SpellPage_c::SpellPage_c(UIBook_c* book, UIFrameEmpty_t empty, const char* layout, int32_t bookPage)
    : UIFrame_i(empty, layout), m_pBook(book), m_iBookPage(bookPage) {
  m_dLastClickTime = TimeGetSeconds();
}

SpellPage_c::~SpellPage_c() {
  // Clears the book's entry when the page is deleted on its own. The book's destructor nulls
  // m_pBook first, so this is skipped there.
  if (m_pBook) m_pBook->m_apPages[m_iBookPage] = nullptr;
}

UIBookToolTip_c::~UIBookToolTip_c() {
  if (m_pBook) m_pBook->m_pToolTip = nullptr;
}

// Groups the layout's objects by the page and index in their names, so "icon_2_5" and "lvlbtn_2_5"
// land in one slot. The kind is the position in kPrefixes and must match the tests below;
// "shadow_" has no field. An object of an unexpected class leaves its pointer null, which later
// code checks.
void SpellPage_c::CollectSlots() {
  static const char* const kPrefixes[] = {"lvlbtnsub_", "lvlbtn_", "icon_", "slot_", "shadow_"};
  bool warned = false;
  for (FrameObject_c* object = GetFirstObject(); object; object = object->Next()) {
    const char* name = object->GetName();
    int32_t kind = -1;
    for (int32_t k = 0; k < 5 && kind < 0; ++k)
      if (std::strncmp(name, kPrefixes[k], std::strlen(kPrefixes[k])) == 0) kind = k;
    if (kind < 0) continue;
    const int32_t page = SpellObjectPage(name), index = SpellObjectIndex(name);
    if (!SpellPlaceValid(page, index)) {
      // Reported once per page, however many names are bad; the other objects are still collected.
      if (!warned) Warning("Spell book page %d: object [%s] names no spell slot", m_iBookPage, name);
      warned = true;
      continue;
    }
    SpellPageSlot_t& slot = m_Slots[SpellBookKey(page, index)];
    slot.m_iPage = page;
    slot.m_iIndex = index;
    if (kind == 0) slot.m_pLevelDown = dynamic_cast<FrameButton_c*>(object);
    if (kind == 1) slot.m_pLevelUp = dynamic_cast<FrameButton_c*>(object);
    if (kind == 2) slot.m_pIcon = dynamic_cast<FrameMultiPicture_c*>(object);
    if (kind == 3) slot.m_pSlot = dynamic_cast<FrameMultiPicture_c*>(object);
  }
}

// An invalid place and a place this page lacks both give null. The pointer refers into m_Slots.
SpellPageSlot_t* SpellPage_c::FindSlot(int32_t page, int32_t index) {
  auto it = SpellPlaceValid(page, index) ? m_Slots.find(SpellBookKey(page, index)) : m_Slots.end();
  return it == m_Slots.end() ? nullptr : &it->second;
}

// Shows a slot from the active character's book. The level-up button needs a raisable spell and a
// nonzero point count, the level-down button a pending raise.
void SpellPage_c::RefreshSlot(SpellPageSlot_t& slot) {
  NPC_c* character = ActiveCharacter();
  if (!character) return;
  const rpgSpellBook_c* book = BookOf(character);
  const float level = book ? book->Level(slot.m_iPage, slot.m_iIndex) : 0.0f;
  const bool canRaise = book && book->IsMemorized(slot.m_iPage, slot.m_iIndex);
  const int32_t freePoints = book ? book->m_aiPoints[1] : 0;
  const int32_t whole = FloatToInt(level);
  ShowObject(slot.m_pLevelUp, canRaise && freePoints != 0);
  ShowObject(slot.m_pLevelDown, g_Pending.count(SpellBookKey(slot.m_iPage, slot.m_iIndex)) != 0);
  if (slot.m_pIcon) {
    char set[32];
    // Grey only when the spell can neither be raised nor has a level: page 2, index 5 then selects
    // "2_5_gray", otherwise "2_5".
    std::snprintf(set, sizeof(set), "%d_%d%s", slot.m_iPage, slot.m_iIndex, canRaise || whole > 0 ? "" : "_gray");
    slot.m_pIcon->SelectTexcoords(set);
  }
  if (slot.m_pSlot) {
    char set[16];
    std::snprintf(set, sizeof(set), "%i", whole);
    slot.m_pSlot->SelectTexcoords(set);
  }
}

void SpellPage_c::RefreshSlots(bool activate) {
  for (auto& [key, slot] : m_Slots) {
    RefreshSlot(slot);
    if (slot.m_pLevelUp) slot.m_pLevelUp->Activate(activate, true);
  }
}

void SpellPage_c::OnShow() {
  UIFrame_i::OnShow();
  RefreshSlots(true);
}

void SpellPage_c::OnHide() {
  // The drag ends before the page hides, because the dragged picture belongs to the page.
  if (g_pUIMousePointer) g_pUIMousePointer->EndDrag();
  UIFrame_i::OnHide();
}

void SpellPage_c::Update(double dt) {
  // Refreshed on each update, so changes in the character's levels and points appear without a
  // separate notice.
  for (auto& [key, slot] : m_Slots) RefreshSlot(slot);
  NPC_c* character = ActiveCharacter();
  if (!character) return;
  // The tooltip hides unless a slot is hovered; one shown already is not shown again, which
  // would move it in the frame list while the frames are drawn.
  UIBookToolTip_c* tooltip = m_pBook->m_pToolTip;
  bool hovered = false;
  const auto hideTooltip = [&] {
    if (tooltip && !hovered && tooltip->IsVisible()) tooltip->Show(false, false);
  };
  // During a drag nothing counts as hovered, so the tooltip hides. Returning here also skips the
  // call below that would close the drop zones OnDragStart opened.
  if (GetDraggedObject()) return hideTooltip();
  const rpgSpellBook_c* book = BookOf(character);
  for (auto& [key, slot] : m_Slots) {
    const rpgSpellInfo_c* info = InfoOf(slot.m_iPage, slot.m_iIndex);
    if (!info) continue;
    if (slot.m_pSlot && (slot.m_pSlot->GetState() == FRAME_STATE_ACTIVE ||
                         slot.m_pSlot->GetState() == FRAME_STATE_ACTIVATING)) {
      const float level = book ? book->Level(slot.m_iPage, slot.m_iIndex) : 0.0f;
      String1024_c text("^300");
      text.Append(info->m_Record.m_szLitName.Get());
      char tail[32];
      std::snprintf(tail, sizeof(tail), "\n^#076439FF%d", FloatToInt(level));
      text.Append(tail);
      if (tooltip) {
        tooltip->SetText(text.Get());
        const UITooltipPoint_t at = TooltipPointerPosition();
        if (!tooltip->IsVisible()) tooltip->Show(true, true);
        tooltip->ShowAt(true, at.x, at.y);
      }
      hovered = true;
      // The belt takes a castable spell: its drop zones show while the icon is hovered.
      PlayScreenHudSpellDropZones(Castable(info));
      // Not reset when the pointer leaves, so the book goes on describing the last hovered spell
      // until ClearShownSpell.
      m_pBook->m_iShownPage = slot.m_iPage;
      m_pBook->m_iShownIndex = slot.m_iIndex;
    }
  }
  if (!hovered) PlayScreenHudSpellDropZones(false);
  hideTooltip();
}

bool SpellPage_c::OnCommand(const char* name) {
  NPC_c* character = ActiveCharacter();
  if (!character) return false;
  if (std::strncmp(name, "lvlbtnsub_", 10) == 0) {
    const int32_t page = SpellObjectPage(name), index = SpellObjectIndex(name);
    if (SpellPlaceValid(page, index)) SpellBookUndoOne(character, page, index);
    return true;
  }
  if (std::strncmp(name, "lvlbtn_", 7) == 0) {
    const int32_t page = SpellObjectPage(name), index = SpellObjectIndex(name);
    if (!SpellPlaceValid(page, index)) return true;
    // The raise goes to the server at the press, not at "btn_apply"; the pending count is what
    // allows it to be taken back. The refresh shows the level-down button at once.
    SendMemorize(character, page, index, true);
    SpellBookAddPending(page, index);
    RefreshSlots(false);
    return true;
  }
  if (std::strncmp(name, "btn_cancel", 10) == 0) {
    CloseToGame();
    return true;
  }
  return false;
}

// True for a second press of the same button on the same index within 0.3 s: presses at 10.00 and
// 10.25 count, 10.00 and 10.35 do not. Equal clock readings do not count either. A double click
// leaves the stored time alone, so the span is measured from the first press.
bool SpellPage_c::DoubleClick(int32_t index, bool right) {
  const double now = TimeGetSeconds();
  const bool twice = m_bLastClickRight == right && m_iLastClickIndex == index && now != m_dLastClickTime &&
                     now - m_dLastClickTime <= kDoubleClickSeconds;
  if (twice) return true;
  m_iLastClickIndex = index;
  m_dLastClickTime = now;
  m_bLastClickRight = right;
  return false;
}

bool SpellPage_c::OnDragStart(const char* name) {
  NPC_c* character = ActiveCharacter();
  if (!character) return false;
  if (std::strncmp(name, "icon_", 5) != 0) {
    // A press elsewhere forgets the last icon, so icon, other object, icon is not a double click.
    m_iLastClickIndex = -1;
    return false;
  }
  const int32_t page = SpellObjectPage(name), index = SpellObjectIndex(name);
  const rpgSpellInfo_c* info = SpellPlaceValid(page, index) ? InfoOf(page, index) : nullptr;
  const rpgSpellBook_c* book = BookOf(character);
  // Casting needs a known spell, a level other than zero and the castable flag; belt assignment
  // and dragging share this test.
  const bool usable = info && book && book->Level(page, index) != 0.0f && Castable(info);
  // Tested before usable, so a double click on an unusable spell is still consumed, though nothing
  // is sent.
  if (DoubleClick(index, false)) {
    rpgCharacterInfo_c* rules = RulesOf(character);
    if (usable && rules && g_pGameClient) {
      // The spell goes into the character's current belt slot.
      NetMsgSpellComboSet_t combo = {NET_MSG_SPELL_COMBO_SET, NPC_c::IdOf(character), rules->m_iCurrentSpellSlot,
                                     page, index, -1, 0};
      g_pGameClient->SendMessage(&combo);
    }
    return true;
  }
  if (!usable) return false;
  SpellPageSlot_t* slot = FindSlot(page, index);
  if (g_pUIMousePointer && slot && slot->m_pIcon) g_pUIMousePointer->BeginDrag(this, slot->m_pIcon, false);
  PlayScreenHudSpellDropZones(true);
  return true;
}

void SpellPage_c::OnDragCancel(const char*) { PlayScreenHudSpellDropZones(false); }

bool SpellPage_c::OnRightCommand(const char* name) {
  if (!ActiveCharacter()) return false;
  if (std::strncmp(name, "icon_", 5) != 0) {
    m_iLastClickIndex = -1;
    return false;
  }
  return DoubleClick(SpellObjectIndex(name), true);
}

// ---- the book ----

UIBook_c::UIBook_c(const char* layout) : mq::UIPlayerUse_t<UIFrame_i>(layout) {
  m_bFollowsActive = true;
  if (FileExists(kTooltipLayout)) {
    m_pToolTip = new UIBookToolTip_c(this, kTooltipLayout);
    m_pToolTip->Show(false, false);
  }
  m_pFreePoints = RequireWidget<FrameText_c>("pts_free");
  m_pPointsMesh = RequireWidget<FrameMesh_c>("mesh_points");
  m_pApply = RequireWidget<FrameButton_c>("btn_apply");
  m_pSpellName = RequireWidget<FrameText_c>("text_spell_name");
  m_pSpellDescription = RequireWidget<FrameText_c>("text_spell_description");
  m_pLevelText = RequireWidget<FrameText_c>("text_spell_tth");
  m_pLargeIcon = RequireWidget<FrameMultiPicture_c>("multipicture_icon_spell_large");
  m_pFace = RequireWidget<FrameMultiPicture_c>("mp_player_face");
  // The pages load their pictures with the book's; the switch is given back as it was.
  const bool deferred = !FramesLoadingEnabled();
  for (int32_t page = 0; page < kBookPages; ++page) {
    const String64_c file = BookPageLayout(page);
    FramesSetDeferLoading(true);
    m_apPages[page] = FileExists(file.Get()) ? new SpellPage_c(this, file.Get(), page)
                                             : new SpellPage_c(this, UIFrameEmpty_t{}, file.Get(), page);
    FramesSetDeferLoading(deferred);
  }
  m_iCurrentPage = 0;
  g_Pending.clear();
  g_iShownCharacter = -1;
}

UIBook_c::~UIBook_c() {
  for (SpellPage_c*& page : m_apPages)
    if (page) {
      // Cut before the delete, so that the page's destructor does not write back into the array
      // being walked.
      page->m_pBook = nullptr;
      delete std::exchange(page, nullptr);
    }
  if (m_pToolTip) {
    m_pToolTip->m_pBook = nullptr;
    delete std::exchange(m_pToolTip, nullptr);
  }
  if (g_pBook == this) g_pBook = nullptr;
}

// A page is open to a character whose specialization mask shares a bit with the page's. A negative
// specialization is refused before the cast, which would otherwise set the high bits and match
// pages wrongly.
bool UIBook_c::IsPageAvailable(int32_t page) const {
  const rpgCharacterInfo_c* rules = RulesOf(GetPlayer());
  if (!rules || page < 0 || page >= kBookPages || rules->m_iSpecialization < 0) return false;
  return (static_cast<uint32_t>(rules->m_iSpecialization) & static_cast<uint32_t>(StrToSpecialization(kPageNames[page]))) != 0;
}

void UIBook_c::UpdatePageTabs() {
  for (int32_t page = 0; page < kBookPages; ++page) ShowObject(FindObject(BookPageTab(page).Get(), false), IsPageAvailable(page));
}

// The old page must be hidden before m_iCurrentPage changes, since CurrentPage follows it. An
// unavailable page changes nothing. The choice is stored on the player for SelectStartPage.
void UIBook_c::SelectPage(int32_t page) {
  if (!IsPageAvailable(page)) return;
  ClearShownSpell();
  if (SpellPage_c* shown = CurrentPage()) shown->Show(false, false);
  m_iCurrentPage = page;
  if (SpellPage_c* shown = CurrentPage()) shown->Show(true, true);
  if (auto* player = dynamic_cast<Player_c*>(GetPlayer())) player->m_iUiBookPage = page;
}

// Tries the character's remembered page, then the fighter page if this is the configured hero,
// then the first available page. A remembered number outside the range is reset to -1, meaning
// none. With no page available the current one stays.
void UIBook_c::SelectStartPage() {
  auto* player = dynamic_cast<Player_c*>(GetPlayer());
  if (player && (player->m_iUiBookPage < -1 || player->m_iUiBookPage >= kBookPages)) player->m_iUiBookPage = -1;
  if (player && player->m_iUiBookPage != -1 && IsPageAvailable(player->m_iUiBookPage)) {
    SelectPage(player->m_iUiBookPage);
    return;
  }
  NPC_c* hero = PartyFindByName(g_EngineSettings.m_szClCharacter);
  if (hero && hero == GetPlayer() && IsPageAvailable(kBookPageFighter)) {
    SelectPage(kBookPageFighter);
    return;
  }
  for (int32_t page = 0; page < kBookPages; ++page)
    if (IsPageAvailable(page)) {
      SelectPage(page);
      return;
    }
}

void UIBook_c::OnShow() {
  mq::UIPlayerUse_t<UIFrame_i>::OnShow();
  UpdatePageTabs();
  SelectStartPage();
  ClearShownSpell();
  g_Pending.clear();
  NPC_c* character = GetPlayer();
  // Recorded here so that the next Update does not set the same character up again.
  g_iShownCharacter = character ? NPC_c::IdOf(character) : -1;
}

void UIBook_c::OnHide() {
  // Raises not confirmed with "btn_apply" are taken back on closing; confirmed ones have already
  // left g_Pending and stay.
  if (NPC_c* character = GetPlayer()) SpellBookCancelPending(character);
  if (SpellPage_c* shown = CurrentPage()) shown->Show(false, false);
  ClearShownSpell();
  if (m_pToolTip) m_pToolTip->Show(false, false);
  PlayScreenHudSpellDropZones(false);
  g_iShownCharacter = -1;
  mq::UIPlayerUse_t<UIFrame_i>::OnHide();
}

// The pending raises belong to the previous character, and g_Pending stores no character id, so
// they must be taken back on that one before the new character gathers any.
void UIBook_c::OnPlayerChanged(NPC_c* previous, uint32_t previousId) {
  if (previous) SpellBookCancelPending(previous);
  NPC_c* character = GetPlayer();
  if (auto* player = dynamic_cast<Player_c*>(character)) player->m_bNewSpells = 0;
  if (character && m_pFace)
    m_pFace->SetTexcoordsIndex(PortraitIndexOfTechName(character->m_szName.Get(), g_EngineSettings.m_szClCharacter));
}

void UIBook_c::Update(double dt) {
  // Binding comes first, so that everything below reads the character now active.
  BindToActivePlayer();
  NPC_c* character = GetPlayer();
  if (!character || character->GetHealth() <= 0.0f) {
    // Through the play screen, so that its book state and the book's pause end with it.
    UIPlayScreen_c* screen = GetPlayScreen();
    if (screen && screen->m_iWindowState == PLAYSCREEN_BOOK && g_ControlsLinks.m_pfnCloseOpenPanel)
      CloseToGame();
    else
      Show(false, false);
    return;
  }
  // Set up again only on a change of id; doing it on each update would keep throwing the player
  // back to the start page.
  if (NPC_c::IdOf(character) != g_iShownCharacter) {
    UpdatePageTabs();
    SelectStartPage();
    ClearShownSpell();
    g_iShownCharacter = NPC_c::IdOf(character);
  }
  const rpgSpellBook_c* book = BookOf(character);
  const int32_t points = book ? book->m_aiPoints[1] : 0;
  char text[16];
  std::snprintf(text, sizeof(text), "%d", points);
  if (m_pFreePoints) m_pFreePoints->SetText(text);
  ShowObject(m_pPointsMesh, points > 0);
  ShowObject(m_pApply, !g_Pending.empty());
  UpdateSpellInfo();
}

bool UIBook_c::OnCommand(const char* name) {
  if (std::strncmp(name, "btnpage_", 8) == 0) {
    for (int32_t page = 0; page < kBookPages; ++page)
      if (std::strcmp(BookPageTab(page).Get(), name) == 0) SelectPage(page);
    // Returns false even after switching the page, unlike the other two buttons.
    return false;
  }
  if (std::strcmp(name, "btn_cancel") == 0) {
    CloseToGame();
    return true;
  }
  if (std::strncmp(name, "btn_apply", 9) == 0) {
    // Sends nothing: the server had each raise when it was pressed. Forgetting the counts is what
    // makes them final, since closing then finds nothing to take back.
    g_Pending.clear();
    return true;
  }
  return false;
}

// Needs all four widgets and otherwise shows nothing. With no spell chosen, or one missing from
// the table, the placeholder text appears; a character without a book leaves the texts as they
// are.
void UIBook_c::UpdateSpellInfo() {
  if (!m_pSpellName || !m_pSpellDescription || !m_pLevelText || !m_pLargeIcon) return;
  const rpgSpellInfo_c* info = m_iShownPage == -1 || m_iShownIndex == -1 ? nullptr : InfoOf(m_iShownPage, m_iShownIndex);
  if (!info) {
    m_pSpellName->SetText("");
    m_pSpellDescription->SetText(LocalizeUIText("spellbook_nospell_deck").Get());
    m_pLevelText->SetText("");
    ShowObject(m_pLargeIcon, false);
    return;
  }
  NPC_c* character = GetPlayer();
  const rpgSpellBook_c* book = BookOf(character);
  if (!book) return;
  m_pSpellName->SetText(info->m_Record.m_szLitName.Get());
  m_pSpellDescription->SetText(info->m_Record.m_szDescription.Get());
  // Without a client there is no clock to ask, and -1 stands for an unknown part of the day.
  const int32_t dayPart = g_pGameClient ? g_pGameClient->m_Clock.GetDayPart() : -1;
  m_pLevelText->SetText(
      FormatSpellLevelText(RulesOf(character), info, book->Level(m_iShownPage, m_iShownIndex), dayPart).Get());
  char set[32];
  std::snprintf(set, sizeof(set), "%i_%i", m_iShownPage, m_iShownIndex);
  m_pLargeIcon->SelectTexcoords(set);
  ShowObject(m_pLargeIcon, true);
}

UIBook_c* GetSpellBook() { return g_pBook; }

// A second call keeps the existing book. Without the layout file none is made, so GetSpellBook can
// return null.
void SpellBookCreate() {
  if (g_pBook || !FileExists(kBookLayout)) return;
  g_pBook = new UIBook_c(kBookLayout);
}

// The play screen's state is set even when no book exists; UIBook_c::Update later reads that state
// to choose how to close.
void ShowBook() {
  UIPlayScreen_c* screen = GetPlayScreen();
  if (screen) {
    screen->m_iWindowState = PLAYSCREEN_BOOK;
    screen->m_iOpenWindow = PLAYSCREEN_WINDOW_BOOK;
    screen->SetHudVisible(false);
  }
  if (!g_bBookPaused) g_bBookPaused = GamePauseToggle("ShowBook", true);
  if (g_pBook) g_pBook->Show(true, true);
  PlayScreenClearMark("btn_spellbook");
}

// Leaves the play screen's window state and HUD alone; CloseToGame is the route that returns the
// screen to the game.
void HideBook() {
  if (g_pBook) g_pBook->Show(false, false);
  if (g_bBookPaused) GamePauseRelease("HideBook", true);
  g_bBookPaused = false;
}
