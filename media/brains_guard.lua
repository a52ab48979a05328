-- brains_guard.lua -- the guard's brain. The guard the server brings in without brains gets this
-- set, named like its character-table row, when the server tells of its initialisation
-- ("guard_init").
--
-- With no enemy close by the guard walks round its homepoint, a step along its circle at a time.
-- While it is hale the guard goes straight at the nearest enemy it sees close by; once its health
-- runs low it turns away and runs from that enemy instead. A blow switches it to its fight brain at
-- once, which does the same with the enemy it fights.
Brain.Prefetch("guard")
Brain.StartFuzzy("guard_watch", true)

Behavior.Wait(1)
Perception.InterruptOnDamage("guard_fight")
Behavior.End("hear a blow")

Behavior.RunAroundHomepoint(3, 45)
Perception.Priority(0.5)
Behavior.End("circle the homepoint")

Behavior.GotoCharacterStraight(2)
Perception.FilterNearestEnemy()
Perception.EnemyClose(1, 15, 30)
Perception.And()
Perception.HighHealth(1, 0.5)
Behavior.End("go at the enemy")

Behavior.Runaway(15)
Perception.FilterNearestEnemy()
Perception.LowHealth(1, 0.5)
Behavior.End("run from the enemy")
Brain.End()

Brain.StartFuzzy("guard_fight", false)

Behavior.GotoCharacterStraight(2)
Perception.FilterNearestEnemy()
Perception.HighHealth(1, 0.5)
Behavior.End("fight the enemy")

Behavior.Runaway(15)
Perception.FilterNearestEnemy()
Perception.LowHealth(1, 0.5)
Behavior.End("run from the enemy")
Brain.End()
