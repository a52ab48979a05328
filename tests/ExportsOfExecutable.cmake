# ExportsOfExecutable.cmake -- the game's executable exports the functions other modules call.
#
# The SHA-1 functions of core/Sha1.h are defined in the executable (EXE) and entered in its dynamic
# symbol table under their own names; so are the character's pers transformation and its restore,
# and a party member's Dig and DigOut, under their linkage names.
set(exports SHA1Reset SHA1Input SHA1Result _ZN5NPC_c15TransformToPersE8String_TILi64EEb
    _ZN5NPC_c16RestoreTransformEv _ZN8Player_c3DigEv _ZN8Player_c6DigOutERK11D3DXVECTOR4)

execute_process(COMMAND nm -D --defined-only ${EXE} OUTPUT_VARIABLE symbols RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "nm -D failed on ${EXE}")
endif()
set(missing "")
foreach(name ${exports})
  if(NOT symbols MATCHES " T ${name}\n")
    list(APPEND missing ${name})
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "not exported by ${EXE}: ${missing}")
endif()
message(STATUS "${EXE} exports ${exports}")
