# loc01land.ls -- the generated land of the first map: a world of 128 x 128 cells in 4 x 4 origin
# slots, shaped from its height field with noise, a dome and a pond, painted grass with rock on the
# slopes, and a road of soil through three points that the route "village_road" follows. Its
# valley lies round the middle, a ridge runs along its east; the road climbs from the south-west
# to the middle and on north, short of the ridge's steep face, where no road point is taken.
landscape_file_version 1 0
landscape_main 128 128 4 4 "the first map"
landscape_main_route "village_road"
# The fades the regions copy: a soft height edge, the second height channel flat, a soft texture edge.
landscape_preset_height_fade "soft" 1 1 1 1 0.9 0.8 0.7 0.6 0.5 0.4 0.3 0.2 0.1 0.05 0 0
landscape_preset_height_channel2 "flat" 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1
landscape_preset_texture_fade "soft" 1 1 1 0.9 0.8 0.6 0.4 0.2 0 0 0 0 0 0 0 0
# The whole map round its middle: the height field, then a little noise on it.
landscape_origin "middle" 2 2 -100 -100 0
landscape_region "all" 0 0 0 0 0 128 128 0 0 16 16 16 16 16 16 0
landscape_height_map "loc01heightmap_heights.bin"
landscape_height_perlin 0 0 0 -2 0 4 0 0.08 0 0.08 0 0
# A dome in the slot (0, 3) or (3, 0), drawn at random, and a pond deeper than the valley in the
# slot (0, 1), west of the middle, which the lake fills.
landscape_origin "dome" 0 3 0 0 8
landscape_origin_group 1
landscape_region "dome" 0 0 0 0 4 44 44 4 1 4 12 16 4 12 16 0
landscape_height_wave 1 0 0 0 0 14 2 22 22 2
landscape_origin "dome2" 3 0 0 0 8
landscape_origin_group 1
landscape_region "dome2" 0 0 0 0 4 44 44 4 1 4 12 16 4 12 16 0
landscape_height_wave 1 0 0 0 0 14 2 22 22 2
landscape_origin "pond" 0 1 0 0 0
landscape_region "pond" 20 10 0 0 2 34 24 2 2 3 8 12 3 8 12 0
landscape_height_flatness 3 -30 1 0 0
landscape_height_blur 1
# Back to the middle for the textures and the road (its points are cells from the middle).
landscape_origin "middle2" 2 2 -100 -100 0
landscape_region "all2" 0 0 0 0 0 128 128 0 0 16 16 16 16 16 16 0
# Grass over everything, then rock on the slopes (value 1 at 45 degrees, 0 on flat ground).
landscape_material_set "land_grass.dds" 1 1 0 0
landscape_material_random 1 1 0 0 0
landscape_material_set "land_rock.dds" 1 1 0 0
landscape_material_normal 1 1 0 -0.02 0
# A road of width 3 through three points; soil on it and its height blended along it, both in the
# pass of the points (the network closes the link in the next).
landscape_road_link 3 16 2 1 0 0 0.5 0.5 0 0 0 0 0 0 0 0 0
landscape_road_link_edge 2
landscape_road_point -40 -30 0
landscape_road_point_route 0
landscape_road_point 0 0 0
landscape_road_point_route 0
landscape_road_point 0 40 0
landscape_road_point_route 0
landscape_material_set "land_soil.dds" 1 1 0 0
landscape_road_material 1 1
landscape_object_pass 6
landscape_road_height_blend 0 0 0.5 0 1 0
landscape_object_pass 6
