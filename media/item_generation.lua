-- item_generation.lua -- what characters carry and what traders offer. A character's
-- "LUA_CreateInventory" names these functions (or items); each creates items around the level of
-- the character being equipped through the library "Generate".

-- The demo hero starts with a crossbow, bolts for it, three rings and a potion or two.
function demo_figure_kit()
  Generate.CreateItemByName("crossbow")
  Generate.CreatePackedItemByName("bolts", 20 + Generate.RandomInt(10))
  Generate.CreateItemByName("ring_of_strength")
  Generate.CreateItemByName("golden_ring")
  Generate.CreateItemByName("ring_of_warding")
  Generate.CreatePackedItemByName("life_potion", Generate.RandomInt(1, 2))
end

-- The smith sells weapons and rings around his level, ammunition in packs, and potions.
function smith_stock()
  Generate.TraderCreateItemsByClassRanged("WC_SWORD_1H", 10, 2)
  Generate.TraderCreateItemsByClassRanged("WC_CROSSBOW", 10, 1)
  Generate.TraderCreateItemsBySubclassRanged("bolts", 10, 1, 50)
  Generate.TraderCreateItemsBySubclassRanged("arrows", 10, 1, 50)
  Generate.TraderCreateItemsByClassRanged("IC_RING", 10, 2)
  Generate.TraderCreateItemsBySubclassRanged("life_potion", 10, 1, 5)
end

-- The barrels the map drops at random hold a potion.
function potion()
  Generate.CreatePackedItemByName("life_potion", 1)
end

-- A wolf sometimes carries something it found.
function wolf_loot()
  if Generate.RandomInt(3) == 0 then
    Generate.CreateRandomItemRanged(5)
  end
end
