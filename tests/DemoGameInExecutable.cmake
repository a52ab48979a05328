# DemoGameInExecutable.cmake -- the game's executable (EXE) plays the demo's single game headless
# on a copy of the media (SOURCE_DIR/media in WORK/media) for a bounded number of frames, as ./run.sh
# does, but by the fixed clock of 0.1 s a frame, so that the play steps get the same game time
# however fast the machine runs the frames: the intro's movie, the main menu's new game, the map
# road, the loading screen's click and every play step (a save into the first slot and its load
# from the load screen, the road and the click again among them), the game won at the end, its
# outro, the credits clip and the credits window closed into the menus, then the game left with
# no server, lobby or client behind, and an exit code of 0 (the sanitizers' leak
# check included), with no file the demo asks for missing. The game gets a runtime folder of its
# own, so that no other copy running on the machine holds its lock. The address checker leaves the
# loaded libraries' dynamic thread-local blocks alone, as in the test programs: following them
# could crash the leak check's tracer at the exit of a loaded machine ("Tracer caught signal 11").
file(REMOVE_RECURSE ${WORK})
file(COPY ${SOURCE_DIR}/media/ DESTINATION ${WORK}/media)
file(MAKE_DIRECTORY ${WORK}/run)
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null MESA_SHADER_CACHE_DISABLE=true
          ASAN_OPTIONS=intercept_tls_get_addr=0 LP_NUM_THREADS=0
          XDG_RUNTIME_DIR=${WORK}/run XDG_DATA_HOME=${WORK}/data ${EXE} --media ${WORK}/media --headless --frame-time 0.1 --frames 2750
  WORKING_DIRECTORY ${WORK}/media
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  RESULT_VARIABLE result
  TIMEOUT 540)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the game ended with ${result}:\n${out}\n${err}")
endif()
# Every file the demo asks for is in its media: a missing texture, mesh, sound or script is a
# line "Missing <kind> ..." on standard error.
string(REGEX MATCHALL "Missing (texture|mesh|sound|script) [^\n]*" missing "${err}")
if(missing)
  string(REPLACE ";" "\n" missing "${missing}")
  message(FATAL_ERROR "the demo's start misses files:\n${missing}")
endif()
# The road's lines, in their order.
set(lines
  "demo: new game on loc01heightmap.ls"
  "demo: the key bindings are loaded: yes"
  "demo: game server flags 2"
  "demo: script: the map's script opens the quest demo_barrels: true"
  "demo: script: game_start greets the party"
  "demo: game server: game_start"
  "demo: client game state 64"
  "demo: the click on the loading screen"
  "demo: client game state 4"
  "demo: step: begin play"
  "demo: victor leads the party"
  "demo: the map holds 2 random containers, 2 of them filed at the game server"
  "demo: the game server's 3 containers, 1 levers and 1 movers each have their client object, and the client no other: yes"
  "demo: step: the villagers settle"
  "demo: the villagers settle on the ground"
  "demo: the villagers get their brain set, villager_day first"
  "demo: step: the demo figure starts equipped from its list"
  "demo: demo_figure wears crossbow at 0, bolts at 0, golden_ring at 0, ring_of_warding at 1"
  "demo: the client knows the 6 goods of demo_figure"
  "demo: step: a trader offers generated stock"
  "demo: step: a dropped stack splits"
  "demo: step: an item on the ground shows its name"
  "demo: an item on the ground shows its name \"Bolts (1)\" over it"
  "demo: step: a villager walks round the wall and through the house"
  "demo: the wall's 4 fences stand in the navigation grid"
  "demo: villager 2 walks round the wall by 5 waypoints"
  "demo: villager 2 walks to the house's door"
  "demo: villager 2 leaves the house by the exit at its back, 1 waypoints on"
  "demo: demo_figure casts water_ray_of_frost at the wolf"
  "demo: demo_figure's water_ray_of_frost hits the wolf"
  "demo: demo_figure casts fire_ball at the wolf"
  "demo: demo_figure's fire_ball hits the wolf"
  "demo: demo_figure's air_hold holds the wolf"
  "demo: demo_figure's water_kiss_of_eva heals the wounded demo_figure"
  "demo: demo_figure's earth_earthquake shakes the ground and the camera"
  "demo: demo_figure's fire kills the wolf"
  "demo: demo_figure gains experience from the kill"
  "demo: demo_figure spends its points by strategy 1"
  "demo: villager 3 walks"
  "demo: the house's lever opens its door"
  "demo: the house's door swings open toward state 1"
  "demo: step: a barrel the map dropped breaks and spills its loot"
  "demo: demo_figure breaks a barrel the map dropped"
  "demo: the barrel breaks on both sides and spills life_potion at its centre"
  "demo: step: the house's barrel breaks and its loot shows on the client"
  "demo: demo_figure breaks the house's barrel"
  "demo: the house's barrel breaks on both sides and the client shows life_potion on the ground"
  "demo: step: the prop on the house's porch falls"
  "demo: the gravity prop's event releases it"
  "demo: the gravity prop falls"
  "demo: step: the hen wanders the green and clucks"
  "demo: the hen scatter wanders with its sound scatter_hen"
  "demo: the scatter's sound scatter_hen plays"
  "demo: step: the level's camera view shows the house"
  "demo: the house view holds the camera with the cinema bars at 0.16"
  "demo: the house view ends and gives the controls back: input block 0"
  "demo: step: the gate to the next map opens"
  "demo: the party pulls the chain of the gate at (39, 86), its bars at opacity 1.0"
  "demo: script: the gate loc01_gate stays locked until the smith has spoken: true"
  "demo: the party answers the smith \"Farewell.\""
  "demo: script: the smith's dialogue ends with answer 2"
  "demo: script: the map's script opens the gate loc01_gate for the party: true"
  "demo: the gate's view shows the gate opening"
  "demo: the gate's view ends: the bars at opacity 0.0, input block 0"
  "demo: villager 2 walks the road"
  "demo: villager 2 waits and wanders"
  "demo: villager 2 goes home"
  "demo: script: the map's script places a villager at village_well: true"
  "demo: script: the map's script gives the villager 1 sealed_letter: true"
  "demo: villager 2 hears the village bell"
  "demo: step: the villagers chat"
  "demo: villager 2 says \"village_greeting\""
  "demo: the villagers have had their chat"
  "demo: the guard walks out to the circle round its homepoint"
  "demo: the guard circles its homepoint"
  "demo: the guard goes at the nearest enemy, demo_figure"
  "demo: the guard switches to its fight brain"
  "demo: the guard turns away from demo_figure at low health"
  "demo: the companion follows demo_figure"
  "demo: the companion teleports after demo_figure"
  "demo: the pack_wolf spits fire at demo_figure from afar"
  "demo: the pack_wolf strikes demo_figure close by"
  "demo: the pack_wolf runs from demo_figure at low health"
  "demo: step: the summoner calls its creatures"
  "demo: the summoner summons 2 granite_golem between itself and demo_figure"
  "demo: 2 granite_golem arrive for the summoner, as many as its spell keeps"
  "demo: the summoner calls no more while its 2 granite_golem stand"
  "demo: step: the demo party trades with the merchant"
  "demo: script: the smith trades at his stall with a party member of level 1"
  "demo: the trading windows show the smith's goods, arrows among them, beside demo_figure's"
  "demo: demo_figure buys 5 arrows from the smith for 5 gold"
  "demo: script: the smith closes his stall"
  "demo: the trade with the smith ends"
  "demo: the smith stays at his stall with his goods and gold"
  "demo: step: the spell book raises a spell and takes it back"
  "demo: the game server raises the ray of frost"
  "demo: the level-down press takes the raise back"
  "demo: the spell book closes with 0 raises pending"
  "demo: step: the perk menu buys a perk"
  "demo: the game server gives the active member a perk point"
  "demo: the game server teaches the perk the perk menu bought"
  "demo: step: the inventory takes a weapon off and wears it again"
  "demo: the doll shows the crossbow in its weapon slot"
  "demo: the crossbow is dragged off the doll onto the inventory"
  "demo: a double click in the inventory wears it again"
  "demo: step: the doll swaps the rings"
  "demo: the rings swap: the doll shows the ring_of_warding on the first ring and the golden_ring on the second"
  "demo: step: the statistics spend a free point"
  "demo: the game server spends the point on STR, 0 quarter points left"
  "demo: step: save into a slot"
  "demo: saved the game into slot1 on the map loc01heightmap.ls"
  "demo: step: load the slot back"
  "demo: loading slot1 from the load screen"
  "demo: game server: game_start"
  "demo: the click on the loading screen"
  "demo: step: the loaded game plays on"
  "demo: the loaded game plays the map loc01heightmap with a party of 2"
  "demo: the smith is at his stall again with the goods and gold he had"
  "demo: the map remembers 1 sale of the smith and his stall closed"
  "demo: step: the demo party opens the map"
  "demo: the map shows a fog of 128 x 128 cells, 973 of its texels clear"
  "demo: the map shows the quest point Barrels_Yard"
  "demo: step: the demo party reads its journal"
  "demo: the journal lists 1 open quest, the first The Barrels of the Vale"
  "demo: step: the demo party rests"
  "demo: step: a remark floats over the hero"
  "demo: the remark stays its time: yes"
  "demo: step: a show circles the hero"
  "demo: the show's camera track starts: yes"
  "demo: the show takes the controls: yes"
  "demo: the show's camera holds the view with the cinema bars at 0.16"
  "demo: the show ends: its camera left the world, the controls back: yes"
  "demo: step: the belt takes the leader's spells and one cools down"
  "demo: the belt of demo_figure asks for 3 spells"
  "demo: the belt holds 3 spells"
  "demo: the belt's second slot cools down"
  "demo: step: the demo party pauses, runs on and presses Escape"
  "demo: the pause button stops the game: pause count 1, pause text shown"
  "demo: the pause button lets the game run: pause count 0, pause text not shown"
  "demo: Escape on the keyboard opens the in-game menu: state 1"
  "demo: Escape on the keyboard closes the in-game menu: state 0"
  "demo: step: the smith talks and the hero answers in the dialogue window"
  "demo: the dialogue window shows the smith's greeting"
  "demo: the dialogue window offers 3 answers"
  "demo: the dialogue waits for the window's answer: yes"
  "demo: demo_figure answers in the dialogue window: 3. Farewell."
  "demo: the dialogue with the smith ends with 2, its window closed"
  "demo: step: the demo party quick-saves with its key"
  "demo: F7 on the keyboard quick-saves: play holds"
  "demo: the quick save is written: 1 more on disk"
  "demo: play runs on after the quick save: pause count 0, input block 0"
  "demo: step: the yard's generator calls a villager"
  "demo: the yard's generator waits for demo_yard_callers with a run of 1"
  "demo: the yard's generator makes a villager"
  "demo: the yard's generator leaves the script events"
  "demo: step: a stored Mullog collapses beside the yard"
  "demo: the game server brings in a Mullog beside the yard"
  "demo: the stored Mullog is read into the client's Mullog: its events object hxEventsMullog_c, armed"
  "demo: the game server wounds the Mullog below half its health: 75 of 188"
  "demo: the client's Mullog collapses at 75 of 188 health: die1"
  "demo: the camera shakes for 1.0 s at 5.0 by the Mullog's curve, locked"
  "demo: the Mullog turns to the land's middle (64, 64): yes"
  "demo: the Mullog fades out after its collapse, its check disarmed"
  "demo: the Mullog leaves the game"
  "demo: step: a member walks into the yard's zone and onto its trap"
  "demo: demo_figure steps into the yard"
  "demo: script: the yard's zone hears a character of level 1 come in"
  "demo: the yard's zone holds demo_figure"
  "demo: demo_figure steps onto the trap"
  "demo: script: the yard's zone hears a character of level 1 go"
  "demo: the trap's spell burns demo_figure"
  "demo: demo_figure is back where it stood, out of the yard"
  "demo: step: the demo party is drag-selected with the mouse"
  "demo: victor comes to demo_figure's side"
  "demo: a drag across the party selects all 2 members, demo_figure active"
  "demo: step: the demo party walks in formation to a click on the ground"
  "demo: a right click on the ground sends the party walking: walk and walk"
  "demo: the order gives each member its own place, 1.4 apart"
  "demo: the party stands in its formation: yes"
  "demo: step: the demo party's portraits are dragged and held with the mouse"
  "demo: victor's portrait dragged onto the second moves after it: demo_figure, victor"
  "demo: the button held on victor's portrait turns the camera to it: yes"
  "demo: the button held on demo_figure's portrait turns the camera to it: yes"
  "demo: the row after the holds: demo_figure, victor, no portrait dragged: yes"
  "demo: step: a left click on a member selects it alone"
  "demo: a left click on victor selects it alone, 1 of 2 members selected, victor active"
  "demo: step: a right click on the smith starts a talk"
  "demo: the smith comes to victor's side"
  "demo: script: the smith speaks with the party member who clicked him"
  "demo: a right click on the smith sends victor to talk: the dialogue window shows his greeting"
  "demo: victor answers the smith: 3. Farewell."
  "demo: the dialogue window closes and the smith goes back to his stall"
  "demo: step: a right click on an enemy orders an attack"
  "demo: a wolf comes beside victor"
  "demo: the keys 2 and 1 give victor the weapon attack of its first slot: yes"
  "demo: a right click on the wolf sends victor at it: bash"
  "demo: victor's attack on the wolf starts, the wolf leaves the game"
  "demo: step: play on"
  "demo: step: the game is won: the outro, the credits and back to the menus"
  "demo: script: the game is won"
  "demo: the end screen runs over the won game: yes"
  "demo: the won game is left"
  "demo: the outro plays"
  "demo: the credits clip plays after the outro: yes"
  "demo: the credits window scrolls the credits after the clip: yes, input block 0"
  "demo: Escape on the keyboard closes the credits window"
  "demo: the credits window closes into the menus: the main menu shown, the music ui_music"
  "demo: back in the menu"
  "demo: left the game: 0 game servers, no lobby, no client")
# The client's generating state and the server's start of the game come in the same frame, in
# either order.
string(FIND "${out}" "demo: client game state 2\n" at)
if(at LESS 0)
  message(FATAL_ERROR "missing: \"demo: client game state 2\"\n${out}")
endif()
set(rest "${out}")
foreach(line ${lines})
  string(FIND "${rest}" "${line}\n" at)
  if(at LESS 0)
    message(FATAL_ERROR "missing, or out of order: \"${line}\"\n${out}")
  endif()
  string(SUBSTRING "${rest}" ${at} -1 rest)
endforeach()
file(REMOVE_RECURSE ${WORK})
