// ParticleOperatorApply.h -- what each of the 52 operators does to a live particle.
#pragma once

#include "HXParticles/Particles.h"

// Gives every row of the operator table the function that changes one particle, using the
// parameters held in its Update_t. The declarations stand in the order of the operator codes, from
// 1 for ApplyBoxPosition to 52 for ApplySizeSpeedXY. SpawnUpdateOperator_c::Apply reaches them
// through the table and passes on only non-null particles that have PARTICLE_ALIVE set; a call
// through m_pDirectApply goes without that test.
void ApplyBoxPosition(Particle_t* p, Update_t* e);
void ApplySphericalPosition(Particle_t* p, Update_t* e);
void ApplyCylindrycalPosition(Particle_t* p, Update_t* e);
void ApplyRandomSize(Particle_t* p, Update_t* e);
void ApplyBoxVelocity(Particle_t* p, Update_t* e);
void ApplyStarVelocity(Particle_t* p, Update_t* e);
void ApplyRandomRotation(Particle_t* p, Update_t* e);
void ApplyBoxColor(Particle_t* p, Update_t* e);
void ApplyPerlinAlpha(Particle_t* p, Update_t* e);
void ApplyRandomTime(Particle_t* p, Update_t* e);
void ApplyDelayTime(Particle_t* p, Update_t* e);
void ApplyResetPosition(Particle_t* p, Update_t* e);
void ApplyResetVelocity(Particle_t* p, Update_t* e);
void ApplyResetRotation(Particle_t* p, Update_t* e);
void ApplyMeshEmission(Particle_t* p, Update_t* e);
void ApplyMeshPosition(Particle_t* p, Update_t* e);
void ApplyRandomSpin(Particle_t* p, Update_t* e);
void ApplyMeshBoneEmission(Particle_t* p, Update_t* e);
// Codes 19 to 42 start here; their table rows put them in an effect's tick list, not its spawn
// list.
void ApplyChain(Particle_t* p, Update_t* e);
void ApplySinWave(Particle_t* p, Update_t* e);
void ApplySpeedLimit(Particle_t* p, Update_t* e);
void ApplyCorkScrew(Particle_t* p, Update_t* e);
void ApplySizeSpeed(Particle_t* p, Update_t* e);
// Reads its parameters from slots 0-2, 4-6, 8 and 9; the layout leaves 3 and 7 out, so they stay
// zero.
void ApplyAcseleration(Particle_t* p, Update_t* e);
void ApplyRotationSpeed(Particle_t* p, Update_t* e);
void ApplyColorSpeed(Particle_t* p, Update_t* e);
void ApplyPerlinAlphaNoise(Particle_t* p, Update_t* e);
void ApplyRandomSpawn(Particle_t* p, Update_t* e);
void ApplyGroundSpawn(Particle_t* p, Update_t* e);
void ApplyGroundKill(Particle_t* p, Update_t* e);
void ApplyEverywhere(Particle_t* p, Update_t* e);
void ApplyDecaling(Particle_t* p, Update_t* e);
void ApplySlowing(Particle_t* p, Update_t* e);
void ApplyInterpolation(Particle_t* p, Update_t* e);
void ApplyTimeKill(Particle_t* p, Update_t* e);
void ApplyJittering(Particle_t* p, Update_t* e);
void ApplyPerlinVelocityNoise(Particle_t* p, Update_t* e);
void ApplyBounce(Particle_t* p, Update_t* e);
void ApplySpawnOnCollision(Particle_t* p, Update_t* e);
void ApplySpawnCopyOnCollision(Particle_t* p, Update_t* e);
void ApplySpawnBounceOnCollision(Particle_t* p, Update_t* e);
void ApplyKillOnCollision(Particle_t* p, Update_t* e);
// From code 43 on, spawn and tick operators are mixed, so only the row's m_bSpawn tells which list
// one belongs to.
void ApplyMeshAttachEmission(Particle_t* p, Update_t* e);
void ApplyTextureStartFrame(Particle_t* p, Update_t* e);
void ApplyTextureAnimation(Particle_t* p, Update_t* e);
void ApplyTextureNextFrame(Particle_t* p, Update_t* e);
void ApplyAttachedSpawn(Particle_t* p, Update_t* e);
void ApplyExitNode(Particle_t* p, Update_t* e);
void ApplyMeshAttachDirectionEmission(Particle_t* p, Update_t* e);
void ApplyRandomAlpha(Particle_t* p, Update_t* e);
void ApplyRandomSizeAxis(Particle_t* p, Update_t* e);
void ApplySizeSpeedXY(Particle_t* p, Update_t* e);
