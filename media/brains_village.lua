-- brains_village.lua -- the villagers' brains. A villager the server brings in without brains gets
-- this set, named like its character-table row, when the server tells of its initialisation
-- ("villager_init").
--
-- A villager's day: it walks the village road, waits and wanders calmly, goes home, and runs from
-- an enemy it sees. The client variables "villager_road", "villager_wait" and "villager_home" (0
-- or 1) say which part of the day it is, and "villagers_day" whether the day has begun at all:
-- until it has, every priority is 0 and the brain gives no orders. Its wait is a little longer or
-- shorter by its mood; after a talk it lingers a moment, and the village bell (the script event
-- "village_bell") makes it stop where it is for a few seconds, whatever part of the day it is.
-- While "villagers_talk" is 1 two villagers chat, one speaking and the other listening.
Brain.Prefetch("villager")
Brain.StartFuzzy("villager_day", true)
Brain.SwitchDelay(2)

Behavior.WalkOnRoad("village_road", true)
Perception.Variable(1, "villager_road")
Perception.And()
Perception.Priority(0.6)
Behavior.End("walk the road")

Behavior.WaitCalm(9)
Perception.Variable(1, "villager_wait")
Perception.And()
Perception.Priority(0.6)
Perception.And()
Perception.Random(0.9, 0.2, false, true, 30)
Behavior.End("wait and wander")

Behavior.GotoHomepoint(2, true)
Perception.Variable(1, "villager_home")
Perception.And()
Perception.Priority(0.6)
Behavior.End("go home")

Behavior.Runaway(15)
Perception.Variable(1, "villagers_day")
Perception.And()
Perception.LuaPriority(1, "villager_sees_enemy")
Behavior.End("run away")

Behavior.Wait(3)
Perception.Variable(1, "villagers_day")
Perception.And()
Perception.AfterDialogEnd(0.8, 5)
Behavior.End("linger after a talk")

Behavior.Wait(2)
Perception.AfterEvent(0.9, 0, 4, "village_bell")
Behavior.End("stop at the bell")

-- A chat between two villagers: one asks a neighbour it sees, who listens, and the two take turns
-- with the phrases of "village_chat"; the listener's side weighs nothing until it is asked.
Behavior.TalkDialog("village_chat", 1.5, 10, 0.8, 0.5, true)
Perception.Variable(1, "villagers_talk")
Perception.And()
Perception.Priority(0.7)
Behavior.End("chat with a neighbour")

Behavior.ListenDialog()
Perception.Variable(1, "villagers_talk")
Perception.And()
Perception.Priority(0.8)
Behavior.End("listen to a neighbour")
Brain.End()

-- Fleeing wins over every part of the day while an enemy is in sight.
function villager_sees_enemy(senses)
  return senses.enemy ~= nil
end
