# How the shipped programs are built: small, stripped and the same bytes from any folder.
# The Windows trees build setup.exe and cabtool.exe this way, so the programs the tests run are
# the ones scripts/release copies into dist/.

# One version number for the programs, their resources and the packages.
configure_file(${CMAKE_CURRENT_LIST_DIR}/version.h.in ${CMAKE_BINARY_DIR}/generated/setup_version.h)
include_directories(${CMAKE_BINARY_DIR}/generated)
set(SETUP_VERSION_QUAD_TEXT
    "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0")

# Paths in __FILE__ and debug information as seen from the build tree (../../archive/...): two
# checkouts in different folders give the same objects, and so does a compiler cache that makes
# the paths relative itself.
file(RELATIVE_PATH source_from_build ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR})
string(REGEX REPLACE "/+$" "" source_from_build "${source_from_build}")
if(source_from_build STREQUAL "")
  set(source_from_build .)
endif()
add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}/=${source_from_build}/)

if(WIN32)
  # Each function and object in a section of its own, so the linker drops what nothing calls;
  # no link time in the PE header.
  add_compile_options(-ffunction-sections -fdata-sections)
  add_link_options(-Wl,--gc-sections -Wl,--no-insert-timestamp)
endif()

# setup_shipped_program(TARGET RESOURCES RC MANIFEST TEMPLATE): a program that goes into dist/,
# stripped, with its resource script; the manifest is made from the template with the version
# and found by the resource compiler in the target's binary folder.
function(setup_shipped_program target)
  cmake_parse_arguments(arg "" "RESOURCES;MANIFEST" "" ${ARGN})
  if(NOT WIN32)
    return()
  endif()
  target_link_options(${target} PRIVATE -s)
  set(manifest ${CMAKE_CURRENT_BINARY_DIR}/${target}.manifest)
  configure_file(${arg_MANIFEST} ${manifest} @ONLY)
  target_sources(${target} PRIVATE ${arg_RESOURCES})
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR})
  # The resource compiler reports no dependencies on the files a script names.
  file(GLOB icons ${CMAKE_CURRENT_SOURCE_DIR}/*.ico)
  set_source_files_properties(${arg_RESOURCES} PROPERTIES OBJECT_DEPENDS
                              "${manifest};${icons};${CMAKE_BINARY_DIR}/generated/setup_version.h")
endfunction()

# setup_optimise_for_size(DIR...): the targets of these folders are built with -Os. For the
# window, system and engine code the program waits on the user or on Windows, not on the CPU;
# the archive code stays at -O2 for the restore speed.
function(setup_optimise_for_size)
  foreach(dir ${ARGN})
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
      get_target_property(type ${target} TYPE)
      if(NOT type STREQUAL "INTERFACE_LIBRARY")
        target_compile_options(${target} PRIVATE -Os)
      endif()
    endforeach()
  endforeach()
endfunction()
