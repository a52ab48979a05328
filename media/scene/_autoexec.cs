# The demo's cut scene: the camera flies past the figure while a marker walks from the door.
scene_new "demo_intro" "demo_intro"
scene_time 4
scene_locator "door" "demo_door"
scene_rba 0
scene_mesh "figure.msh" "figure_walk.bca"

movie_new "demo_movie"
movie_scene 0 "demo_intro"
movie_event_rel -1 "print('the intro ends')"
