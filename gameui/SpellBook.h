// SpellBook.h -- the spell book window: nine book pages of spell slots for the active party
// character, its free spell points, the raises sent to the server and not yet confirmed, the
// panel of the shown spell, and the spell texts other windows borrow (mana cost, belt tooltip).
//
// The book never changes a level itself: a level-up press asks the server at once and counts the
// raise as pending; a level-down press, closing the book, switching characters or the character's
// death asks the server to take pending raises back; the apply button only forgets them. What the
// slots show is always the character's own spell book as the server last sent it.
//
// One book exists (SpellBookCreate, on media that has "mq_spell_book.ui"); its pages and tooltip
// are its own and go with it. Main thread only.
#pragma once
#include <cstdint>
#include <map>

#include "core/String.h"
#include "gameui/Tooltip.h"
#include "gameui/UIPlayerUse.h"
#include "rpg/SpellPages.h"

class FrameButton_c;
class FrameMesh_c;
class FrameMultiPicture_c;
class FrameText_c;
class NPC_c;
class rpgCharacterInfo_c;
class rpgSpellInfo_c;

constexpr int32_t kBookPages = 9;
constexpr int32_t kBookPageFighter = 7;

// The page's name ("VICTOR_ELEM" .. "TEL"); a page outside 0..8 is fatal.
const char* UIPageToStr(int32_t page);
// "mq_spell_book_<name>.ui" and "btnpage_<name>", lower-cased.
String64_c BookPageLayout(int32_t page);
String64_c BookPageTab(int32_t page);

// The numbers of a slot object's name "<prefix>_<page>_<index>" (copied to 31 characters): the
// index after the last underscore, the page after the one before it; a part that does not begin
// with a digit gives -1, a longer number saturates.
int32_t SpellObjectPage(const char* name);
int32_t SpellObjectIndex(const char* name);

// The pending raises: spell page << 16 | spell index -> raises sent and not yet applied or taken
// back.
using SpellBookPending_t = std::map<uint32_t, int32_t>;
SpellBookPending_t& SpellBookPending();
inline uint32_t SpellBookKey(int32_t page, int32_t index) {
  return static_cast<uint32_t>(page) << 16 | (static_cast<uint32_t>(index) & 0xFFFFu);
}
// The id of the character the book showed last, -1 for none.
int32_t& SpellBookShownCharacter();

// A working copy of a character's spell levels, lowered as raises are taken back.
struct SpellLevelTable_t {
  float m_afLevels[kSpellCountAll] = {};
  float& At(int32_t page, int32_t index) { return m_afLevels[SpellPageFirst(page) + index]; }
};

void SpellBookAddPending(int32_t page, int32_t index);
// Takes one pending raise of the spell back (NET_MSG_SPELL_MEMORIZE with raise false), after the
// pending raises of every spell that needs it above its lowered level; a spell already being taken
// back further up the chain is not entered again, so prerequisite cycles end.
void SpellBookUndoRaise(NPC_c* character, int32_t page, int32_t index, SpellLevelTable_t& levels);
// One level-down press: one raise back, then every entry without raises left forgotten.
void SpellBookUndoOne(NPC_c* character, int32_t page, int32_t index);
// Every pending raise of the character back; the list empties.
void SpellBookCancelPending(NPC_c* character);

// "^900"/"^009" and the localised "mana_cost" with the cost; empty for a cost of 0 or less.
const char* FormatSpellManaCost(const rpgCharacterInfo_c* character, const rpgSpellInfo_c* spell, float level,
                                int32_t dayPart);
// The belt's and party spell bar's tooltip of the spell: its mana line, the running delay, its
// "tooltip_format"; empty without the spell or the character's spell book.
const char* FormatSpellTooltip(NPC_c* character, int32_t page, int32_t index);
// The panel's level text of the spell at level L for the character (current and next level).
String_T<2048> FormatSpellLevelText(const rpgCharacterInfo_c* character, const rpgSpellInfo_c* spell, float level,
                                  int32_t dayPart);

// One spell of a page: its buttons and pictures (a member the layout lacks stays null).
struct SpellPageSlot_t {
  int32_t m_iPage = -1;
  int32_t m_iIndex = -1;
  FrameButton_c* m_pLevelUp = nullptr;
  FrameButton_c* m_pLevelDown = nullptr;
  FrameMultiPicture_c* m_pIcon = nullptr;
  FrameMultiPicture_c* m_pSlot = nullptr;
};

class UIBook_c;
// The book's tooltip keeps itself on the screen wherever it is placed.
// The frames module may delete it before the book: it then leaves the book's pointer empty.
class UIBookToolTip_c : public PerksToolTip_c {
 public:
  UIBookToolTip_c(UIBook_c* book, const char* layout) : PerksToolTip_c(layout), m_pBook(book) {}
  ~UIBookToolTip_c() override;
  void PlaceAt(UITooltipPoint_t* point) override { FitOnScreen(point); }
  UIBook_c* m_pBook;
};

class SpellPage_c : public UIFrame_i {
 public:
  SpellPage_c(UIBook_c* book, const char* layout, int32_t bookPage);
  SpellPage_c(UIBook_c* book, UIFrameEmpty_t, const char* layout, int32_t bookPage);
  // The frames module may delete a page before the book: the book's pointer is emptied.
  ~SpellPage_c() override;

  bool OnCommand(const char* name) override;
  bool OnRightCommand(const char* name) override;
  void Update(double dt) override;
  void OnShow() override;
  void OnHide() override;
  bool OnDragStart(const char* name) override;
  // The belt's drop zones hide.
  void OnDragCancel(const char* name) override;

  void RefreshSlot(SpellPageSlot_t& slot);
  void RefreshSlots(bool activate);
  SpellPageSlot_t* FindSlot(int32_t page, int32_t index);

  UIBook_c* m_pBook;
  int32_t m_iLastClickIndex = -1;
  double m_dLastClickTime = 0.0;
  bool m_bLastClickRight = false;
  int32_t m_iBookPage;
  std::map<uint32_t, SpellPageSlot_t> m_Slots;  // by SpellBookKey

 private:
  void CollectSlots();
  // Whether the press is a double click of that button on that index; records it otherwise.
  bool DoubleClick(int32_t index, bool right);
};

class UIBook_c : public mq::UIPlayerUse_t<UIFrame_i> {
 public:
  explicit UIBook_c(const char* layout);
  ~UIBook_c() override;

  bool OnCommand(const char* name) override;
  void Update(double dt) override;
  void OnShow() override;
  void OnHide() override;
  void OnPlayerChanged(NPC_c* previous, uint32_t previousId) override;

  bool IsPageAvailable(int32_t page) const;
  void SelectPage(int32_t page);
  void SelectStartPage();
  void UpdatePageTabs();
  void UpdateSpellInfo();
  SpellPage_c* CurrentPage() const { return m_apPages[m_iCurrentPage]; }
  void ClearShownSpell() { m_iShownPage = m_iShownIndex = -1; }

  UIBookToolTip_c* m_pToolTip = nullptr;
  FrameText_c* m_pFreePoints = nullptr;
  FrameMesh_c* m_pPointsMesh = nullptr;
  FrameButton_c* m_pApply = nullptr;
  FrameText_c* m_pSpellName = nullptr;
  FrameText_c* m_pSpellDescription = nullptr;
  FrameText_c* m_pLevelText = nullptr;
  FrameMultiPicture_c* m_pLargeIcon = nullptr;
  FrameMultiPicture_c* m_pFace = nullptr;
  int32_t m_iShownPage = -1, m_iShownIndex = -1;
  SpellPage_c* m_apPages[kBookPages] = {};
  int32_t m_iCurrentPage = 0;
};

// The book, or null before SpellBookCreate and on media without its layout.
UIBook_c* GetSpellBook();
void SpellBookCreate();
// The play screen's book: state 3 with the book shown and its pause taken, or the book hidden
// and its pause given back.
void ShowBook();
void HideBook();
