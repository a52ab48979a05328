# Build helpers shared by every subsystem folder.

add_library(morquist_options INTERFACE)
target_include_directories(morquist_options INTERFACE ${PROJECT_SOURCE_DIR})
target_compile_options(morquist_options INTERFACE
  $<$<COMPILE_LANGUAGE:CXX>:-Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers>)
if(MORQUIST_SANITIZE)
  target_compile_options(morquist_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                         -fno-sanitize-recover=undefined)
  target_link_options(morquist_options INTERFACE -fsanitize=address,undefined)
endif()
if(MORQUIST_FUZZ)
  target_compile_definitions(morquist_options INTERFACE MORQUIST_FUZZ=1)
  target_compile_options(morquist_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined)
  target_link_options(morquist_options INTERFACE -fsanitize=address,undefined)
endif()

# morquist_library(NAME [LIBS ...]): a static library of every .cpp in the calling folder.
function(morquist_library name)
  cmake_parse_arguments(ARG "" "" "LIBS;SOURCES" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  add_library(${name} STATIC ${srcs} ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC morquist_options ${ARG_LIBS})
  set_property(GLOBAL APPEND PROPERTY MORQUIST_ENGINE_LIBS ${name})
endfunction()

# Links every engine library into a target. The layers call upward through declared hooks
# (the entry calls the application start), so the archives are linked as one rescanned group.
function(morquist_link_engine target)
  get_property(libs GLOBAL PROPERTY MORQUIST_ENGINE_LIBS)
  string(JOIN "," joined ${libs})
  target_link_libraries(${target} PRIVATE morquist_options "$<LINK_GROUP:RESCAN,${joined}>")
endfunction()
