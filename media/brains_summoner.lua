-- brains_summoner.lua -- the summoner's brain. The summoner the server brings in without brains
-- gets this set, named like its character-table row, when the server tells of its initialisation
-- ("summoner_init").
--
-- With an enemy in sight the summoner calls golems of granite on the ground between itself and
-- that enemy, as many as its spell keeps at its level; while they stand it calls no more.
Brain.Prefetch("summoner")
Brain.StartFuzzy("summoner_call", true)

Behavior.Summon("earth_summon_granite_golem")
Perception.FilterNearestEnemy()
Perception.EnemyClose(1, 15, 30)
Behavior.End("call golems")
Brain.End()
