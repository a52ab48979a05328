# loc01heightmap.ls -- the level script of the first map, which a new game loads. Its level is the
# demo landscape that the game makes at start; the script gives it the demo's day.
exec demo.ls
