-- brains_village.lua -- the villagers' brains. A villager the server brings in without brains gets
-- this set, named like its character-table row, when the server tells of its initialisation
-- ("villager_init").
Brain.Prefetch("villager")
Brain.StartFuzzy("villager_day", true)
Brain.SwitchDelay(2)
Brain.End()
