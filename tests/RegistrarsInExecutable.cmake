# RegistrarsInExecutable.cmake -- the game's executable holds every object that registers itself.
#
# Static objects that enter a registry by being constructed are referred to by nothing; this
# checks the linked executable (EXE) for each of them, so none was dropped by the linker.
set(registrars
  # Named random generators.
  g_CommonRandom g_LandRandom g_LandRpgRandom g_ServerMapsSeeds g_PathRand g_GameSpellRandom
  g_ProjectileRandom g_PerceptionRandom g_BrainRandom g_CharacterRandom g_ItemTableRandom
  g_DropTableRandom g_FindCharacterRandomPos g_ClientRandomNumberGenerator g_RpgRandom
  g_ServerWorldRandom g_ServerRandomNumberGenerator g_BehaviorRandom g_PerceptionFilterRandom
  g_ServerGeneratorsRandom g_ItemGenerateRandom g_ServerSpellRandom g_ServerRandom
  # Serializer factories.
  g_StateMachineSerializer g_StateMachineStateSerializer g_StateMachineInstanceSerializer
  g_LuaMetaTableSerializer g_LuaFunctionsSerializer g_ScriptSystemSerializer g_TriggerSetSerializer
  g_LuaEventHandlerSerializer g_DemonSerializer
  g_RawAnimationSerializer g_AnimationBlenderSerializer g_AnimationGluerSerializer
  g_SceneParticleSystemSerializer g_SceneTileSerializer g_TesselWorldSerializer g_TesselLandscapeSerializer g_TesselLandObjectSerializer
  g_CameraSerializer g_CameraLimitsGameSerializer g_CamCtlLookAtPlayerSerializer g_hxCamCtlLookAtPlayerSerializer
  g_DialogPhraseStateSerializer g_DialogChoiceStateSerializer g_DialogDecisionStateSerializer g_DialogTerminateStateSerializer
  g_PlayerCerebellumSerializer
  g_hxCastSerializer
  g_hxAttachedCastSerializer g_hxACStunSerializer g_hxACKnockdownSerializer g_hxACStraitJacketSerializer g_hxACTosserSerializer g_hxACStopSerializer g_hxACHoldSerializer g_hxACDontMoveSerializer g_hxACCastsBlockSerializer g_hxACEarthQuakeSerializer g_hxProjectileSerializer g_hxProjectileDamageSerializer g_hxProjectileSplashSerializer g_hxStuntmanSerializer g_hxStuntRaySerializer g_hxProjectileBowSerializer g_ItemInfoSerializer g_ItemSerializer g_ClientItemSerializer g_hxMoverSerializer
  g_hxAnimMeshSerializer g_hxScatterSerializer g_hxParticleSystemSerializer g_hxDirSignSerializer
  g_hxEventsCharacterSerializer g_hxEventsMullogSerializer g_hxEventsBigMullogSerializer g_hxEventsGolemSerializer
  g_hxEventsDarkElementalSerializer g_hxEventsRaisedUndeadSerializer g_hxEventsZombieSerializer g_hxEventsChamionSerializer
  # Hooks that a higher layer sets at start.
  g_bPartyHookSet g_bClientHandlersHookSet g_bServerHooksSet)

execute_process(COMMAND nm -C ${EXE} OUTPUT_VARIABLE symbols RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "nm failed on ${EXE}")
endif()
set(missing "")
foreach(name ${registrars})
  if(NOT symbols MATCHES "[ :]${name}\n")
    list(APPEND missing ${name})
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "not linked into ${EXE}: ${missing}")
endif()
list(LENGTH registrars count)
message(STATUS "${count} registering objects linked into ${EXE}")
