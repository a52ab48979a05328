-- demo_client.lua -- the demo's client scripts.

-- A villager the server brings in out of sight: it simply takes up its day, with nothing to show.
function villager_appear(character)
end
