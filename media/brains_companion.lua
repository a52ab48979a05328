-- brains_companion.lua -- the companion's brain. The companion the server brings in without brains
-- gets this set, named like its character-table row, when the server tells of its initialisation
-- ("companion_init").
--
-- The companion follows the party's active character (seen or not), keeping 2 to 6 away, and
-- teleports up to 4 short of it once it is left more than 20 behind.
Brain.Prefetch("companion")
Brain.StartFuzzy("companion_follow", true)

Behavior.FollowCharacterWithTeleport(2, 6, 20, false, 4)
Perception.FilterSelectedPlayer()
Perception.Priority(1)
Behavior.End("follow the hero")
Brain.End()
