# Build helpers shared by every subsystem folder.

add_library(morquist_options INTERFACE)
target_include_directories(morquist_options INTERFACE ${PROJECT_SOURCE_DIR})
target_compile_options(morquist_options INTERFACE
  $<$<COMPILE_LANGUAGE:CXX>:-Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers>)
if(MORQUIST_WERROR)
  target_compile_options(morquist_options INTERFACE -Werror)
endif()
if(MORQUIST_SANITIZE)
  target_compile_options(morquist_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                         -fno-sanitize-recover=undefined)
  # Debug sections compressed and programs linked at fixed addresses (no table of load-time
  # relocations, a fifth of each sanitized program): a tree of sanitized test programs is several
  # gigabytes otherwise.
  target_link_options(morquist_options INTERFACE -fsanitize=address,undefined
                      -Wl,--compress-debug-sections=zlib -no-pie)
endif()
if(MORQUIST_FUZZ)
  target_compile_definitions(morquist_options INTERFACE MORQUIST_FUZZ=1)
  target_compile_options(morquist_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined
                         -fno-sanitize-recover=undefined)
  target_link_options(morquist_options INTERFACE -fsanitize=address,undefined)
endif()

# morquist_library(NAME [LIBS ...] [REGISTRARS file.cpp ...] [ENTRY file.cpp]): a static library of
# every .cpp in the calling folder but the ENTRY, the process entry that the executable compiles. REGISTRARS names the folder's files whose static objects enter registries
# by being constructed (named random generators, serializer factories, self-registering
# commands): nothing refers to them by name, so a static library would let the linker drop them.
# They become an object library whose objects every engine target links in full.
function(morquist_library name)
  cmake_parse_arguments(ARG "" "ENTRY" "LIBS;SOURCES;REGISTRARS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  if(ARG_ENTRY)
    list(REMOVE_ITEM srcs ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_ENTRY})
  endif()
  if(ARG_REGISTRARS)
    list(TRANSFORM ARG_REGISTRARS PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
    list(REMOVE_ITEM srcs ${ARG_REGISTRARS})
    add_library(${name}_registrars OBJECT ${ARG_REGISTRARS})
    target_link_libraries(${name}_registrars PUBLIC morquist_options ${ARG_LIBS})
    set_property(GLOBAL APPEND PROPERTY MORQUIST_ENGINE_REGISTRARS ${name}_registrars)
  endif()
  add_library(${name} STATIC ${srcs} ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC morquist_options ${ARG_LIBS})
  set_property(GLOBAL APPEND PROPERTY MORQUIST_ENGINE_LIBS ${name})
endfunction()

# Links every engine library into a target. The layers call upward through declared hooks
# (the entry calls the application start), so the archives are linked as one rescanned group.
# The registrar objects of every folder are linked whole, ahead of the archives.
function(morquist_link_engine target)
  get_property(libs GLOBAL PROPERTY MORQUIST_ENGINE_LIBS)
  get_property(registrars GLOBAL PROPERTY MORQUIST_ENGINE_REGISTRARS)
  foreach(registrar ${registrars})
    target_sources(${target} PRIVATE $<TARGET_OBJECTS:${registrar}>)
  endforeach()
  string(JOIN "," joined ${libs})
  target_link_libraries(${target} PRIVATE morquist_options "$<LINK_GROUP:RESCAN,${joined}>")
endfunction()
