-- loc01_server.lua -- the first map's server script (the server's script list runs it when a new
-- game starts, and the map names it for when its properties reach the game server). When the party
-- first enters the map the journal opens the quest of the barrels and marks its yard. The bell rope
-- rings the village bell, which the villagers' "stop at the bell" listens for, and the bell calls a
-- villager to the well carrying a sealed letter. The gate's chain opens the gate to the next map for
-- the party once the smith has spoken with it; at his stall the smith trades with the party member
-- who comes to it, and a party member who clicks him speaks with him. The bare yard's zone tells
-- who comes into it and goes out.
function loc01heightmap_enter(hero)
  if Rpg.QuestOpened(hero, "demo_barrels") then
    return
  end
  local opened = Rpg.OpenQuest(hero, "demo_barrels")
  Game.Log("demo script: the map's script opens the quest demo_barrels: " .. tostring(opened))
  Rpg.MarkPlace(hero, "Barrels_Yard", "ffd040")
end

function village_bell_rope(puller)
  Rpg.HandleEvent("village_bell")
  if Rpg.IsValid(well_villager) then
    return
  end
  local hero = Rpg.PlayerId()
  well_villager = Rpg.CharacterSpawn("villager", "", Rpg.GetMapName(hero), "village_well")
  local placed = Rpg.IsValid(well_villager)
  local given = placed and Rpg.GiveItemByName(well_villager, "sealed_letter")
  Game.Log("demo script: the map's script places a villager at village_well: " .. tostring(placed))
  Game.Log("demo script: the map's script gives the villager " .. Rpg.GetNumItems(well_villager, "sealed_letter") ..
           " sealed_letter: " .. tostring(given))
end

-- The gate stays locked until the smith has spoken with the party: the first pull of its chain
-- calls him, and the end of his dialogue opens the gate.
function demo_gate_chain(puller)
  if dialogs.demo_smith < 0 then
    Rpg.PlayDialog("demo_smith", puller)
    Game.Log("demo script: the gate loc01_gate stays locked until the smith has spoken: " ..
             tostring(Rpg.IsPortalLocked(puller, "loc01_gate")))
    return
  end
  demo_gate_open(puller)
end

function demo_smith_end(answer)
  Game.Log("demo script: the smith's dialogue ends with answer " .. answer)
  local hero = Rpg.PlayerId()
  if Rpg.IsPortalLocked(hero, "loc01_gate") then
    demo_gate_open(hero)
  end
end

-- A party member who clicks the smith speaks with him: his dialogue opens.
function demo_smith_click(clicker)
  Rpg.PlayDialog("demo_smith", clicker)
  Game.Log("demo script: the smith speaks with the party member who clicked him")
end

function demo_smith_trade(smith, customer)
  Rpg.StartTrading(smith, customer, false, false)
  Game.Log("demo script: the smith trades at his stall with a party member of level " .. Rpg.GetLevel(customer))
end

function demo_gate_open(hero)
  local opened = Rpg.UnlockPortal(hero, "loc01_gate")
  Game.Log("demo script: the map's script opens the gate loc01_gate for the party: " .. tostring(opened))
end

function demo_yard_enter(visitor)
  Game.Log("demo script: the yard's zone hears a character of level " .. Rpg.GetLevel(visitor) .. " come in")
end

function demo_yard_leave(visitor)
  Game.Log("demo script: the yard's zone hears a character of level " .. Rpg.GetLevel(visitor) .. " go")
end
