// DemoWorld.h -- the demo landscape that the game shows until it loads maps: a level world of
// 8 x 8 tiles of hills made at start, seen from a camera that circles it slowly, drawn every
// frame by the game phase. Main thread only.
#pragma once

// Makes the demo world current (its layer textures from the media) and installs the trails'
// camera; nothing without the world module.
void DemoWorldStart();
// The demo's own motion by dt, before the game phase draws the frame: the player camera's turn,
// the flight now and then, the figure's walk. Nothing without the demo world.
void DemoWorldStep(double dt);
// A game is being left: the demo forgets the member it last aimed the player camera at (the
// game's characters go with it). It keeps no camera or controller of its own: the camera
// system's reset that follows may delete every camera.
void DemoWorldLeaveGame();
// The demo world is no longer current.
void DemoWorldStop();
// Once a level generated a world of its own (which let the demo's objects go with the demo
// landscape): the house, the wall, the figure and the lake are made again on the level's land,
// each at the land's height; the level's placement then settles them. Nothing before the demo
// world started or while its objects still stand in the current world.
void DemoWorldPlaceOnLand();

class TesselBuildingInfo_c;

// The demo's house, a building with an entry by its door, two waypoints inside and an exit at its
// back; null without the demo world or its mesh.
TesselBuildingInfo_c* DemoWorldHouse();
// The demo's wall of fences across the way from the land's centre to the house; its two ends.
bool DemoWorldWallEnds(float* x0, float* z0, float* x1, float* z1);
// The wall's fences enter the navigation grid (as a placed static mesh enters it); the number of
// fences drawn.
int DemoWorldWallToGrid();
