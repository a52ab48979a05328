// RpgItemWordsTest.cpp -- the "Rpg" words on inventories, items and money on a played map: the
// frame's argument checks, characters that are null or gone, counts that no integer holds, slots
// against packs, the item notes the player's client hears, and whose purse money goes to.
#include <cmath>

#include "net/GameNetScriptMessages.h"
#include "tests/scripting/RpgWordsTestSupport.h"

namespace {
// Gives known items to the hero and to a guard outside the party, runs inventory and money calls
// from Lua, and compares the answer, the log text, the items left and the notes sent to the
// client. SetUp starts the item generator and loads two Lua functions into it, which GiveItem
// later calls by name. It ends by emptying the message queue and the log, so a test sees what it
// caused itself. Tests that read notes refill the inventory first and then empty the queue again,
// as Notes takes whatever is waiting.
class RpgItemWordsTest : public RpgWordsTest {
 protected:
  void SetUp() override {
    RpgWordsTest::SetUp();
    ItemGeneratorStart();
    LuaStateMachine_c* generator = ItemGenerator()->GetStateMachine();
    // GiveItem is given the names of these functions, not of items: ring_gift makes one ring and
    // quiver one pack of 20 arrows. GiveItemByName takes item names directly.
    const std::string functions =
        "function quiver() Generate.CreatePackedItemByName('arrows', 20) end\n"
        "function ring_gift() Generate.CreateItemByName('ring') end\n";
    ASSERT_TRUE(generator->LoadBuffer(functions.data(), functions.size(), "@items.lua"));
    // Loading a Lua buffer just compiles it; the two functions exist once the chunk has run.
    ASSERT_TRUE(generator->Run());
    m_pGuard = Make("guard", false);
    SetCharacter("hero", m_pHero);
    SetCharacter("guard", m_pGuard);
    SetEndedCharacter();
    ToClient();
    Said();
  }
  void TearDown() override {
    // The guard is null when an assertion in SetUp stopped before making it, and TearDown still
    // runs then. Its items are cleared while the map is still up.
    if (m_pGuard) ClearInventory(m_pGuard);
    RpgWordsTest::TearDown();
  }
  // The notes the client heard: "<note id> <count of values>: values...".
  std::vector<std::string> Notes() {
    // Takes the waiting messages off the queue, so packets of other kinds are dropped and a second
    // call returns just what came in between.
    std::vector<std::string> notes;
    for (const Bytes& packet : ToClient()) {
      NetMsgPlayerNoteAdd_t note;
      // One packet at a time, as Unpack fills a single note and a call may send several.
      if (!Unpack(std::vector<Bytes>{packet}, NET_MSG_PLAYER_NOTEADD, &note)) continue;
      std::string text = std::to_string(note.m_iNote) + " " + std::to_string(note.m_iArgumentCount) + ":";
      // The count comes from the message, so it is also held to the size of the argument array.
      for (int32_t i = 0; i < note.m_iArgumentCount && i < kNetMsgEventArguments; ++i)
        text += " " + std::to_string(note.m_aiArguments[i]);
      notes.push_back(text);
    }
    return notes;
  }

  rpgCharacter_c* m_pGuard = nullptr;
};

// Every row: a wrong count or kind of argument gives the row's args text and its default, a null
// and an ended character its no-character text; the stack holds exactly the result.
TEST_F(RpgItemWordsTest, EachWordChecksItsArgumentsAndItsCharacterAndLeavesOneResult) {
  // Some words log under another's name: RemovePacked says GetPackedItemCount and GiveItemByName
  // says GiveItem. A numeric string such as '1' or '5' is not taken for a number, though Lua
  // itself would convert it. DeleteAllItems answers true even when it fails, so there the text
  // alone shows the failure. The bottle words give their fixed text with or without arguments.
  const struct {
    const char* m_pszCall;
    const char* m_pszResult;
    const char* m_pszSaid;
  } cases[] = {
      {"Rpg.GetNumItems(hero)", "0", "Lua Error: Lua GetNumItems: args error"},
      {"Rpg.GetNumItems('ring', hero)", "0", "Lua Error: Lua GetNumItems: args error"},
      {"Rpg.GetNumItems(nil_character, 'ring')", "0", "Lua Error: Lua GetNumItems: no character"},
      {"Rpg.GetNumItems(ghost, 'ring')", "0", "Lua Error: Lua GetNumItems: no character"},
      {"Rpg.GetPackedItemCount(hero, 'arrows', 1)", "0", "Lua Error: Lua GetPackedItemCount: args error"},
      {"Rpg.GetPackedItemCount(ghost, 'arrows')", "0", "Lua Error: Lua GetPackedItemCount: no character"},
      {"Rpg.RemovePacked(hero, 'arrows', '1')", "false", "Lua Error: Lua GetPackedItemCount: args error"},
      {"Rpg.RemovePacked(ghost, 'arrows', 1)", "false", "Lua Error: Lua GetPackedItemCount: no character"},
      {"Rpg.IsItemEquiped(hero)", "false", "Lua Error: Lua IsItemEquiped: args error"},
      {"Rpg.IsItemEquiped(ghost, 'sword')", "false", "Lua Error: Lua IsItemEquiped: no character"},
      {"Rpg.DeleteItems(hero)", "0", "Lua Error: Lua DeleteItems: args error"},
      {"Rpg.DeleteItems(ghost, 'ring')", "0", "Lua Error: Lua DeleteItems: no character"},
      {"Rpg.DeleteAllItems()", "true", "Lua Error: Lua DeleteAllItems: args error"},
      {"Rpg.DeleteAllItems(ghost)", "true", "Lua Error: Lua DeleteAllItems: no character"},
      {"Rpg.GiveItem(hero)", "false", "Lua Error: Lua GiveItem: args error"},
      {"Rpg.GiveItem(hero, 'ring_gift', 1, true, 5)", "false", "Lua Error: Lua GiveItem: args error"},
      {"Rpg.GiveItem(ghost, 'ring_gift')", "false", "Lua Error: Lua GiveItem: no character"},
      {"Rpg.GiveItemByName(ghost, 'ring')", "false", "Lua Error: Lua GiveItem: no character"},
      {"Rpg.TransferItem(hero, guard)", "false", "Lua Error: Lua TransferItem: args error"},
      {"Rpg.TransferItem(hero, ghost, 'ring')", "false", "Lua Error: Lua TransferItem: no character"},
      {"Rpg.DropItem(hero, 'ring', 'two')", "false", "Lua Error: Lua DropItem: args error"},
      {"Rpg.DropItem(ghost, 'ring')", "false", "Lua Error: Lua DropItem: no character"},
      {"Rpg.DropAllItems(1)", "false", "Lua Error: Lua DropAllItems: args error"},
      {"Rpg.GetMoney(5)", "0", "Lua Error: Lua GetMoney: args error"},
      {"Rpg.GetMoney(ghost)", "0", "Lua Error: Lua GetMoney: no character"},
      {"Rpg.GiveMoney(hero, '5')", "false", "Lua Error: Lua GiveMoney: args error"},
      {"Rpg.TakeMoney(hero)", "false", "Lua Error: Lua TakeMoney: args error"},
      {"Rpg.GetBasePrice(hero)", "0", "Lua Error: Lua GetBasePrice: args error"},
      {"Rpg.GetBasePrice('no_such_item')", "0", "Lua Error: Lua GetBasePrice: no item"},
      {"Rpg.GiveLifeBottle()", "false", "Lua Error: Lua GiveLifeBottle: is not valid script function any more"},
      {"Rpg.GiveChiBottle(hero, 5)", "false", "Lua Error: Lua GiveChiBottle: is not valid script function any more"},
      {"Rpg.GetLifeBottle()", "0", "Lua Error: Lua GetLifeBottle: is not valid script function any more"},
      {"Rpg.GetChiBottle()", "0", "Lua Error: Lua GetChiBottle: is not valid script function any more"},
      {"Rpg.TakeLifeBottle()", "false", "Lua Error: Lua TakeLifeBottle: is not valid script function any more"},
      {"Rpg.TakeChiBottle()", "false", "Lua Error: Lua TakeChiBottle: is not valid script function any more"},
  };
  // A null character still passes as the right kind of argument, so its row expects the
  // no-character text and not the argument one.
  SetCharacter("nil_character", nullptr);
  for (const auto& c : cases) {
    const std::vector<std::string> said = CallTwice(c.m_pszCall, c.m_pszResult);
    // Asserted, not just expected, because the next line indexes the list.
    ASSERT_EQ(said.size(), 2u) << c.m_pszCall << ": said once for each of the two calls";
    EXPECT_EQ(said[0], c.m_pszSaid) << c.m_pszCall;
  }
}

TEST_F(RpgItemWordsTest, SlotsAreCountedApartFromPacksAndAPackShrinksOnlyByWhatItHolds) {
  for (int i = 0; i < 3; ++i) Held(m_pHero, "ring");
  rpgServerItem_c* quiver = Held(m_pHero, "arrows", 20);
  // Three rings fill three slots, while 20 arrows share one. GetNumItems counts slots and
  // GetPackedItemCount reads the count inside the pack.
  ASSERT_TRUE(Run("rings = Rpg.GetNumItems(hero, 'ring') packs = Rpg.GetNumItems(hero, 'arrows') "
                  "arrows = Rpg.GetPackedItemCount(hero, 'arrows') none = Rpg.GetPackedItemCount(hero, 'sword')"));
  EXPECT_EQ(Global("rings"), "3");
  EXPECT_EQ(Global("packs"), "1") << "slots, not the pack's count";
  EXPECT_EQ(Global("arrows"), "20");
  EXPECT_EQ(Global("none"), "0");
  EXPECT_TRUE(Said().empty()) << "a missing item is no error";
  ASSERT_TRUE(Run("ring = Rpg.GetPackedItemCount(hero, 'ring')"));
  EXPECT_EQ(Global("ring"), "0");
  EXPECT_EQ(Said().front(), "Lua Error: Lua GetPackedItemCount: called for nonpacked item");

  // The rows work on one pack in order. More than it holds, a negative, NaN and a number beyond 32
  // bits are refused whole and leave 20. Then 5.9 is cut to 5, leaving 15, and 15 takes the rest.
  const struct {
    const char* m_pszCount;
    const char* m_pszResult;
    int32_t m_iLeft;
  } removals[] = {{"21", "false", 20}, {"-5", "false", 20}, {"0/0", "false", 20},
                  {"1e10", "false", 20}, {"5.9", "true", 15}, {"15", "true", 0}};
  for (const auto& r : removals) {
    ASSERT_TRUE(Run(std::string("r = Rpg.RemovePacked(hero, 'arrows', ") + r.m_pszCount + ")"));
    EXPECT_EQ(Global("r"), r.m_pszResult) << r.m_pszCount;
    // The last row empties the pack and the item goes with it, so quiver must not be read any
    // more; the check after the loop looks by name instead.
    if (r.m_iLeft > 0) {
      EXPECT_EQ(quiver->m_iCount, r.m_iLeft) << r.m_pszCount;
    }
  }
  EXPECT_EQ(m_pHero->FindByName("arrows"), nullptr) << "the emptied pack is gone";
  // Removing from a pack that is gone logs the text for nonpacked items, whereas asking the count
  // of an item not held logged nothing.
  ASSERT_TRUE(Run("r = Rpg.RemovePacked(hero, 'arrows', 1)"));
  EXPECT_EQ(Global("r"), "false");
  EXPECT_EQ(Said().front(), "Lua Error: Lua GetPackedItemCount: called for nonpacked item");
}

TEST_F(RpgItemWordsTest, DeletingTellsThePlayerByTheCountAskedFor) {
  // A missing count or 0 deletes all three rings and sends no note. A count of 1 sends note 3 with
  // one value; 2 sends note 4, whose second value equals the count. A negative or NaN count
  // deletes nothing.
  const struct {
    const char* m_pszCall;
    int32_t m_iHeld;
    const char* m_pszRemoved;
    std::vector<std::string> m_Notes;
  } cases[] = {
      {"Rpg.DeleteItems(hero, 'ring')", 3, "3", {}},
      {"Rpg.DeleteItems(hero, 'ring', 0)", 3, "3", {}},
      {"Rpg.DeleteItems(hero, 'ring', 1, false)", 3, "3", {}},
      {"Rpg.DeleteItems(hero, 'ring', 1)", 3, "1", {"3 1: 1"}},
      // With four arguments the count stays its default: all of them, and no note.
      {"Rpg.DeleteItems(hero, 'ring', 1, true)", 3, "3", {}},
      {"Rpg.DeleteItems(hero, 'ring', 2)", 3, "2", {"4 2: 1 2"}},
      {"Rpg.DeleteItems(hero, 'ring', -2)", 3, "0", {}},
      {"Rpg.DeleteItems(hero, 'ring', 0/0)", 3, "0", {}},
      {"Rpg.DeleteItems(guard, 'ring', 2)", 0, "0", {}},
  };
  m_pHero->AllocLookupTables();  // quest information: the notes carry their values
  for (const auto& c : cases) {
    // Refilled for every row, as the rows before may have taken some or all of the rings.
    ClearInventory(m_pHero);
    for (int i = 0; i < c.m_iHeld; ++i) Held(m_pHero, "ring");
    // Drops what the refill may have queued, so Notes reports the deletion alone.
    ToClient();
    ASSERT_TRUE(Run(std::string("r = ") + c.m_pszCall));
    EXPECT_EQ(Global("r"), c.m_pszRemoved) << c.m_pszCall;
    EXPECT_EQ(Notes(), c.m_Notes) << c.m_pszCall;
  }
}

TEST_F(RpgItemWordsTest, GivenItemsAreWornWhenTheyFitAndNotedUnlessSilenced) {
  m_pHero->AllocLookupTables();
  // m_iCount is what the hero holds of m_pszHeld afterwards. One string may list several names
  // parted by spaces. An unknown one is passed over, so 'sword no_such_item ring' gives two items
  // and two notes. The quiver row expects 1 since a pack is one slot, and its final false silences
  // both notes.
  const struct {
    const char* m_pszCall;
    const char* m_pszHeld;
    int32_t m_iCount;
    size_t m_uNotes;
  } cases[] = {
      {"Rpg.GiveItem(hero, 'ring_gift')", "ring", 1, 1},
      // The third argument is no number: the character's own level, and a note all the same.
      {"Rpg.GiveItem(hero, 'ring_gift', 'high')", "ring", 1, 1},
      {"Rpg.GiveItem(hero, 'ring_gift', 3)", "ring", 1, 1},
      {"Rpg.GiveItem(hero, 'ring_gift quiver', 3, false)", "arrows", 1, 0},
      {"Rpg.GiveItemByName(hero, 'sword no_such_item ring')", "sword", 1, 2},
      {"Rpg.GiveItemByName(guard, 'sword')", "sword", 0, 0},
  };
  for (const auto& c : cases) {
    ClearInventory(m_pHero);
    ToClient();
    ASSERT_TRUE(Run(std::string("r = ") + c.m_pszCall)) << c.m_pszCall;
    // True does not mean that every name was found: the row with no_such_item answers true as
    // well.
    EXPECT_EQ(Global("r"), "true") << c.m_pszCall;
    EXPECT_EQ(m_pHero->CountItemsByName(c.m_pszHeld), c.m_iCount) << c.m_pszCall;
    EXPECT_EQ(Notes().size(), c.m_uNotes) << c.m_pszCall;
  }
  // The sword of the last row went to the guard, which is why that row expects none on the hero
  // and no note.
  EXPECT_EQ(m_pGuard->CountItemsByName("sword"), 1);
  ClearInventory(m_pHero);
  ASSERT_TRUE(Run("r = Rpg.GiveItemByName(hero, 'sword') worn = Rpg.IsItemEquiped(hero, 'sword') "
                  "ring = Rpg.IsItemEquiped(hero, 'ring') unknown = Rpg.IsItemEquiped(hero, 'no_such_item')"));
  EXPECT_EQ(Global("worn"), "true") << "a player character wears what fits";
  EXPECT_EQ(Global("ring"), "false");
  EXPECT_EQ(Global("unknown"), "false");
}

TEST_F(RpgItemWordsTest, TransferMovesTheItemsNotesBothSidesAndKeepsTheContext) {
  m_pHero->AllocLookupTables();
  for (int i = 0; i < 3; ++i) Held(m_pGuard, "ring");
  ToClient();
  // Two of three rings move, leaving the guard one. The note carries the count as its second
  // value.
  ASSERT_TRUE(Run("r = Rpg.TransferItem(guard, hero, 'ring', 2)"));
  EXPECT_EQ(Global("r"), "true");
  EXPECT_EQ(m_pHero->CountItemsByName("ring"), 2);
  EXPECT_EQ(m_pGuard->CountItemsByName("ring"), 1);
  EXPECT_EQ(Notes(), std::vector<std::string>{"2 2: 1 2"}) << "only the player's side is told";
  // World and player must both still be 0 after the transfer, since the scripts that follow run in
  // the same context.
  EXPECT_EQ(m_pScripts->GetCurrentWorld(), 0);
  EXPECT_EQ(m_pScripts->GetCurrentPlayer(), 0);
  // Both of the hero's rings go back, so the guard has three again, and dropping one below leaves
  // two.
  ASSERT_TRUE(Run("r = Rpg.TransferItem(hero, guard, 'ring')"));
  EXPECT_EQ(m_pHero->CountItemsByName("ring"), 0) << "no count: all of them";
  EXPECT_EQ(Notes(), std::vector<std::string>{"5 1: 1"});
  ASSERT_TRUE(Run("r = Rpg.DropItem(guard, 'ring', 1)"));
  EXPECT_EQ(Global("r"), "true");
  EXPECT_EQ(m_pGuard->CountItemsByName("ring"), 2);
}

TEST_F(RpgItemWordsTest, MoneyIsThePlayersWhoeverIsPassedAndTakingNeedsEnough) {
  // Amounts are compared with the purse at the start, so the test does not rest on what the hero
  // begins with.
  const int32_t start = m_pHero->GetMoney();
  SetCharacter("nobody", nullptr);
  // Each amount is cut to a whole number by itself: 39.9 gives 39 and 1.5 gives 1, together 40.
  // Adding first would have given 41.
  ASSERT_TRUE(Run("a = Rpg.GiveMoney(guard, 39.9) b = Rpg.GiveMoney(nobody, 1.5) m = Rpg.GetMoney(hero) g = Rpg.GetMoney(guard)"));
  EXPECT_EQ(Global("a"), "true");
  EXPECT_EQ(Global("b"), "true") << "only the kind of the first argument is tested";
  EXPECT_EQ(m_pHero->GetMoney(), start + 40);
  EXPECT_EQ(Global("m"), std::to_string(start + 40));
  EXPECT_EQ(Global("g"), "0") << "a character of no party holds its own";
  // One more than the purse holds: the call is refused whole and takes nothing.
  ASSERT_TRUE(Run(std::string("t = Rpg.TakeMoney(guard, ") + std::to_string(start + 41) + ")"));
  EXPECT_EQ(Global("t"), "false");
  EXPECT_EQ(Said().front(), "Lua Error: Lua TakeMoney: not enough money");
  EXPECT_EQ(m_pHero->GetMoney(), start + 40);
  // Taking 40 brings the purse back to its start. The -5 has to be refused, or taking it would add
  // money.
  ASSERT_TRUE(Run("t = Rpg.TakeMoney(guard, 40) n = Rpg.TakeMoney(hero, -5)"));
  EXPECT_EQ(Global("t"), "true");
  EXPECT_EQ(Global("n"), "false");
  EXPECT_EQ(m_pHero->GetMoney(), start);
  // Clears the lines logged so far, because exactly two are counted below.
  Said();
  // Without the player's character nothing is given.
  Game()->UnfileNamedCharacter(m_pHero);
  // The hero is still passed in, yet both words fail: the party's character is looked up in the
  // game, where it is no longer filed. The two words log different texts for it.
  ASSERT_TRUE(Run("a = Rpg.GiveMoney(hero, 5) p = Rpg.GetMoney(hero)"));
  EXPECT_EQ(Global("a"), "false");
  EXPECT_EQ(Global("p"), "0");
  const std::vector<std::string> said = Said();
  ASSERT_EQ(said.size(), 2u);
  EXPECT_EQ(said[0], "Lua Error: Lua GiveMoney: no character");
  EXPECT_EQ(said[1], "Lua Error: Lua GetMoney: no character party member");
}

TEST_F(RpgItemWordsTest, PricesComeFromTheItemsTableAndEveryItemCanBeScattered) {
  ASSERT_TRUE(Run("p = Rpg.GetBasePrice('sword') d = Rpg.DropAllItems()"));
  EXPECT_EQ(Global("p"), "7");
  EXPECT_EQ(Global("d"), "false");
  // DropAllItems answered false even with a world, so the log text is what shows that the world is
  // missing.
  m_pScripts->SetCurrentWorld(-1);
  ASSERT_TRUE(Run("d = Rpg.DropAllItems()"));
  EXPECT_EQ(Said().back(), "Lua Error: Lua DropAllItems: no world context");
}
}  // namespace
