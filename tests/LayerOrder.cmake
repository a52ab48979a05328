# LayerOrder.cmake -- no file includes a header of a folder above its own in the layer order.
#
# LAYERS is the root CMakeLists.txt's folder list, bottom first, joined by commas; SOURCE_DIR the
# source tree. A file
# belongs to the longest folder of the list that holds it (net/handlers/x.cpp to net/handlers), and
# may include headers of its own folder and of the folders before it. Files outside the list's
# folders (tests, tools, benchmarks) are not checked.
string(REPLACE "," ";" LAYERS "${LAYERS}")
set(failures "")
set(sources "")
foreach(folder ${LAYERS})
  file(GLOB_RECURSE found RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp
       ${SOURCE_DIR}/${folder}/*.c)
  list(APPEND sources ${found})
endforeach()
list(REMOVE_DUPLICATES sources)

# The position in LAYERS of the folder a path belongs to (-1 for none) into OUT.
function(layer_of path out)
  set(best -1)
  set(bestLength 0)
  set(index 0)
  foreach(folder ${LAYERS})
    string(LENGTH "${folder}/" length)
    string(SUBSTRING "${path}" 0 ${length} head)
    if(head STREQUAL "${folder}/" AND length GREATER bestLength)
      set(best ${index})
      set(bestLength ${length})
    endif()
    math(EXPR index "${index} + 1")
  endforeach()
  set(${out} ${best} PARENT_SCOPE)
endfunction()

set(checked 0)
foreach(source ${sources})
  layer_of("${source}" own)
  if(own EQUAL -1)
    continue()
  endif()
  math(EXPR checked "${checked} + 1")
  file(STRINGS ${SOURCE_DIR}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line ${includes})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" header "${line}")
    layer_of("${header}" target)
    if(target GREATER own)
      list(GET LAYERS ${own} ownFolder)
      list(GET LAYERS ${target} targetFolder)
      list(APPEND failures "${source} (${ownFolder}/) includes ${header} (${targetFolder}/)")
    endif()
  endforeach()
endforeach()

if(failures)
  list(JOIN failures "\n  " text)
  list(JOIN LAYERS " " order)
  message(FATAL_ERROR "A file may include headers of its own folder and of the folders before it in "
                      "the layer order (bottom first: ${order}); a lower layer reaches a higher one "
                      "through a hook it declares. These include upward:\n  ${text}")
endif()
message(STATUS "${checked} files of the layered folders include no folder above their own")
