-- demo_server.lua -- the demo's server rules: the game's start greets the party in the log.
function game_start()
  Game.Log("demo script: game_start greets the party")
end
