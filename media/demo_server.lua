-- demo_server.lua -- the demo's server rules: the game's start greets the party in the log, and the
-- smith closes his stall when a trade with him ends, the map keeping his sales and his stall's state;
-- at the demo's end the game is won.
function game_start()
  Game.Log("demo script: game_start greets the party")
end

-- The smith's trade with the party ends: he closes his stall.
function demo_smith_trade_end(smith)
  Game.Log("demo script: the smith closes his stall")
  map.smith_sales = (map.smith_sales or 0) + 1
  map.smith_stall = "closed"
end

-- The demo's end: the game is won and its end screen starts; when it is over the game ends, which
-- plays the outro, the credits and leads back to the menus.
function demo_game_won()
  Game.Log("demo script: the game is won")
  Rpg.GameOverStart(true)
end

function demo_game_ends()
  Rpg.GameOverEnd()
end
