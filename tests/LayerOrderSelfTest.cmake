# LayerOrderSelfTest.cmake -- the layer test on small trees that each hold one way of reaching
# upward (it must fail and name the file) or one that is allowed (it must pass).
#
# CHECK is LayerOrder.cmake; WORK a scratch folder. The trees have the layers core, net and game,
# bottom first; game/AppEntry.h, core/Local.h and core/Hooks.h exist in every tree.
cmake_minimum_required(VERSION 3.25)
set(failures "")
set(caseCount 0)

# layer_case(NAME EXPECT FILE CONTENT [FILE CONTENT ...]): a tree of the files; EXPECT is "fail"
# (the test must fail and name the first file) or "pass".
function(layer_case name expect)
  set(root "${WORK}/${name}")
  file(REMOVE_RECURSE "${root}")
  file(WRITE "${root}/game/AppEntry.h" "// AppEntry.h -- the application.\n#pragma once\nvoid AppGo();\n")
  file(WRITE "${root}/core/Local.h" "// Local.h -- a core header.\n#pragma once\n")
  file(WRITE "${root}/core/Hooks.h" "// Hooks.h -- what core asks of game.\n#pragma once\nvoid HookRun(int value);\n")
  math(EXPR last "${ARGC} - 1")
  set(first "")
  foreach(i RANGE 2 ${last} 2)
    math(EXPR j "${i} + 1")
    file(WRITE "${root}/${ARGV${i}}" "${ARGV${j}}")
    if(first STREQUAL "")
      set(first "${ARGV${i}}")
    endif()
  endforeach()
  set(known "")
  if(EXISTS "${root}/known.txt")
    set(known "-DKNOWN=${root}/known.txt")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -DLAYERS=core,net,game -DSOURCE_DIR=${root} ${known} -P ${CHECK}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(text "${out}${err}")
  string(REGEX REPLACE "[ \t\n]+" " " text "${text}")
  if(expect STREQUAL "fail")
    string(FIND "${text}" "${first}" at)
    if(rc EQUAL 0 OR at EQUAL -1)
      set(failures "${failures}\n  ${name}: expected a failure naming ${first}; got (${rc}) ${text}" PARENT_SCOPE)
    endif()
  elseif(NOT rc EQUAL 0)
    set(failures "${failures}\n  ${name}: expected a pass; got (${rc}) ${text}" PARENT_SCOPE)
  endif()
endfunction()

# Includes that reach upward, in every spelling and every kind of source.
layer_case(angle_brackets fail core/a.cpp "#include <game/AppEntry.h>\n")
layer_case(parent_of_own_folder fail core/a.cpp "#include \"../game/AppEntry.h\"\n")
layer_case(through_own_folder fail core/a.cpp "#include \"core/../game/AppEntry.h\"\n")
layer_case(two_folders_up fail core/deep/a.cpp "#include \"../../game/AppEntry.h\"\n")
layer_case(dot_segments fail core/a.cpp "#  include \"./game/./AppEntry.h\"\n")
layer_case(inline_part fail core/a.inl "#include \"game/AppEntry.h\"\n")
layer_case(hpp_header fail core/a.hpp "#include \"game/AppEntry.h\"\n")
layer_case(c_source fail core/a.c "#include \"game/AppEntry.h\"\n")
layer_case(included_table fail core/a.inc "#include <game/AppEntry.h>\n")
# Includes that are allowed: downward, beside the file, an outside header whose name starts like a
# layer folder, and a name that leaves the tree.
layer_case(downward pass game/a.cpp "#include \"core/Local.h\"\n#include <core/Local.h>\n")
layer_case(beside_the_file pass core/a.cpp "#include \"Local.h\"\n")
layer_case(outside_header pass core/a.cpp "#include <net/if.h>\n#include <string>\n")
layer_case(leaves_the_tree pass core/a.cpp "#include <../game/AppEntry.h>\n")

# A function a lower header declares and a higher folder defines.
layer_case(defined_above fail game/Run.cpp "#include \"core/Hooks.h\"\nvoid HookRun(int value) {}\n")
layer_case(entry_point pass game/Run.cpp "void HookRun(int value) {}\n" core/Hooks.h
           "// Hooks.h -- what core asks of game.\n// Entry points: HookRun.\n#pragma once\nvoid HookRun(int value);\n")
layer_case(entry_point_on_a_later_line pass game/Run.cpp "void HookRun(int value) {}\n" core/Hooks.h
           "// Hooks.h -- what core asks of game.\n// Entry points: HookOther,\n//   HookRun.\n#pragma once\nvoid HookRun(int value);\nvoid HookOther();\n")
layer_case(named_but_not_an_entry_point fail game/Run.cpp "void HookRun(int value) {}\n" core/Hooks.h
           "// Hooks.h -- what core asks of game: HookRun.\n#pragma once\nvoid HookRun(int value);\n")
layer_case(unnamed_namespace pass game/Run.cpp "namespace {\nvoid HookRun(int value) {}\n}  // namespace\n")
layer_case(other_namespace pass game/Run.cpp "namespace game {\nvoid HookRun(int value) {}\n}  // namespace game\n")
layer_case(static_function pass game/Run.cpp "static void HookRun(int value) {}\n")
layer_case(defined_in_own_folder pass core/Run.cpp "void HookRun(int value) {}\n")
layer_case(known_link pass game/Run.cpp "void HookRun(int value) {}\n" known.txt
           "# waiting to move\ngame/Run.cpp: HookRun\n")

if(failures)
  message(FATAL_ERROR "The layer test misjudged these trees:${failures}")
endif()
message(STATUS "The layer test judged every tree as expected")
