# loc01heightmap.ls -- the level script of the first map, which a new game loads. Its land is the
# demo landscape that the game makes at start, so the script makes no world of its own
# ("landscape_main"); it gives the land the demo's day and puts the lake's ambient sound on its
# western shore.
landscape_file_version 1 0
exec demo.ls
# The ambient sound: name, flags (1: no collision test), drop method (2: on the ground), the
# footprint and material (none), angle and spread, scale and spread, anchor x and z, radius.
landscape_building "ambient_water.bld" 1 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1 0 28 62 2
