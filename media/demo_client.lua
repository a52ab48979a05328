-- demo_client.lua -- the demo's client scripts.

-- A villager the server brings in out of sight: it simply takes up its day, with nothing to show.
function villager_appear(character)
end

-- The demo's show: the controls taken for its four seconds, the screen faded, and a camera that
-- circles the hero with the cinema bars. Whether the camera's track started.
function demo_show()
  local hero = Show.GetPlayer()
  Show.CameraPrecache("demo_show")
  Show.TakeControl(4)
  Show.ScreenFade(0.5, 0.5, 0.5)
  return Show.CameraTrack(hero, "demo_show", "", "single", false, true)
end
