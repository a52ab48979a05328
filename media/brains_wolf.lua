-- brains_wolf.lua -- the pack wolf's brain. The pack wolf the server brings in without brains gets
-- this set, named like its character-table row, when the server tells of its initialisation
-- ("pack_wolf_init").
--
-- While it is hale the pack wolf spits fire at the nearest enemy it sees from afar, every few
-- seconds, and closes in to bite it in between; once its health runs low it runs from that enemy.
Brain.Prefetch("pack_wolf")
Brain.StartFuzzy("pack_wolf_hunt", true)

Behavior.AttackHorizontal("fire_splash", 4)
Perception.FilterNearestEnemy()
Perception.EnemyFar(1, 3, 6)
Perception.And()
Perception.HighHealth(1, 0.5)
Behavior.End("spit fire from afar")

Behavior.Attack(0)
Perception.FilterNearestEnemy()
Perception.EnemyClose(0.8, 20, 30)
Perception.And()
Perception.HighHealth(1, 0.5)
Behavior.End("bite the enemy")

Behavior.Runaway(15)
Perception.FilterNearestEnemy()
Perception.LowHealth(1, 0.5)
Behavior.End("run from the enemy")
Brain.End()
