# The layers of docs/design.md as the build enforces them.
#
# Each library compiles against an include tree of its own (build/include/NAME) that holds only
# what its layer may use: its own folders, the folders of the libraries it links, and what SEES
# adds. The tree links to the folders of src/, so every file keeps its path from src/ and a
# header outside the tree does not compile. An entry "DIR/*.h" is DIR's own headers without its
# subfolders (platform/*.h: the platform's interfaces, not their implementations); an entry
# ending in ".h" is that one header.
#
# A layer links only the layers and packages of its row below; scripts/check-includes keeps
# the same rules for what the compiler cannot see (system headers).
set(LINEGLOW_LAYER_LINKS_interfaces "")
set(LINEGLOW_LAYER_LINKS_core interfaces)
set(LINEGLOW_LAYER_LINKS_posix interfaces core)
set(LINEGLOW_LAYER_LINKS_scenario interfaces core posix)
set(LINEGLOW_LAYER_LINKS_sim interfaces core posix scenario)
set(LINEGLOW_LAYER_LINKS_host interfaces core posix PkgConfig::ALSA PkgConfig::SNDFILE)
set(LINEGLOW_LAYER_LINKS_modem_pty interfaces core posix host sim)
set(LINEGLOW_LAYER_LINKS_x11 interfaces core PkgConfig::XCB)
set(LINEGLOW_LAYER_LINKS_qt interfaces core Qt6::Widgets Qt6::Gui PkgConfig::XCB)
set(LINEGLOW_LAYER_LINKS_program interfaces program)

# lineglow_library(NAME LAYER layer [DIRS folders...] [SEES entries...] [DEPS libraries...]
#                  [EXTRA sources...])
# One static library of the sources in DIRS (an interface library when there are none).
function(lineglow_library name)
  cmake_parse_arguments(L "" "LAYER" "DIRS;SEES;DEPS;EXTRA" ${ARGN})
  if(NOT DEFINED LINEGLOW_LAYER_LINKS_${L_LAYER})
    message(FATAL_ERROR "${name}: no layer '${L_LAYER}' in cmake/Layers.cmake")
  endif()
  set(sources ${L_EXTRA})
  foreach(d ${L_DIRS})
    file(GLOB s CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${d}/*.cpp)
    list(APPEND sources ${s})
  endforeach()
  set(sees ${L_DIRS} ${L_SEES})
  foreach(dep ${L_DEPS})
    if(TARGET ${dep})
      get_target_property(dep_layer ${dep} LINEGLOW_LAYER)
    endif()
    if(dep_layer)
      set(allowed ${dep_layer})
      get_target_property(dep_sees ${dep} LINEGLOW_SEES)
      list(APPEND sees ${dep_sees})
    else()
      set(allowed ${dep})
    endif()
    if(NOT allowed IN_LIST LINEGLOW_LAYER_LINKS_${L_LAYER})
      string(REPLACE ";" ", " links "${LINEGLOW_LAYER_LINKS_${L_LAYER}}")
      message(FATAL_ERROR "${name}: the ${L_LAYER} layer may not link ${dep}; it links only "
        "${links} (cmake/Layers.cmake)")
    endif()
    unset(dep_layer)
  endforeach()
  list(REMOVE_DUPLICATES sees)

  if(sources)
    add_library(${name} STATIC ${sources})
    set(scope PUBLIC)
    set(tree ${PROJECT_BINARY_DIR}/include/${name})
    lineglow_include_tree(${tree} ${sees})
    target_include_directories(${name} PRIVATE ${tree})
  else()
    add_library(${name} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_link_libraries(${name} ${scope} ${L_DEPS})
  set_target_properties(${name} PROPERTIES LINEGLOW_LAYER ${L_LAYER} LINEGLOW_SEES "${sees}")
endfunction()

# Makes tree hold a link to each entry of src/ (a folder, a header, or "DIR/*.h" for DIR's own
# headers).
function(lineglow_include_tree tree)
  file(REMOVE_RECURSE ${tree})
  file(MAKE_DIRECTORY ${tree})
  list(SORT ARGN)
  set(linked "")
  foreach(entry ${ARGN})
    set(covered FALSE)
    foreach(l ${linked})
      string(FIND "${entry}/" "${l}/" at)
      if(at EQUAL 0)
        set(covered TRUE)
      endif()
    endforeach()
    if(covered)
      continue()
    endif()
    if(entry MATCHES "^(.*)/\\*\\.h$")
      set(folder ${CMAKE_MATCH_1})
      file(MAKE_DIRECTORY ${tree}/${folder})
      file(GLOB headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${folder}/*.h)
      foreach(h ${headers})
        get_filename_component(file ${h} NAME)
        file(CREATE_LINK ${h} ${tree}/${folder}/${file} SYMBOLIC)
      endforeach()
    else()
      get_filename_component(parent ${tree}/${entry} DIRECTORY)
      file(MAKE_DIRECTORY ${parent})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${entry} ${tree}/${entry} SYMBOLIC)
      if(NOT entry MATCHES "\\.h$")
        list(APPEND linked ${entry})
      endif()
    endif()
  endforeach()
endfunction()

# The include rules of every file under src/ (scripts/check-includes), checked again whenever
# a source changes; every library waits for the check. Without Python (a build of the program
# alone) CI's run of the script is the check.
function(lineglow_check_includes)
  find_package(Python3 QUIET COMPONENTS Interpreter)
  if(NOT Python3_Interpreter_FOUND)
    message(NOTICE "Lineglow: python3 is not installed; the include rules are not checked "
      "in the build (scripts/check-includes)")
    return()
  endif()
  file(GLOB_RECURSE checked CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/*.h
       ${PROJECT_SOURCE_DIR}/src/*.cpp)
  set(stamp ${PROJECT_BINARY_DIR}/include_rules.checked)
  add_custom_command(OUTPUT ${stamp}
    COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/scripts/check-includes
            --src ${PROJECT_SOURCE_DIR}/src
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${PROJECT_SOURCE_DIR}/scripts/check-includes ${checked}
    COMMENT "Checking the include rules of the layers")
  add_custom_target(lineglow_include_rules DEPENDS ${stamp})
  get_property(targets DIRECTORY ${PROJECT_SOURCE_DIR} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    if(NOT type STREQUAL "INTERFACE_LIBRARY" AND NOT t STREQUAL "lineglow_include_rules")
      add_dependencies(${t} lineglow_include_rules)
    endif()
  endforeach()
endfunction()

# The program layer reaches the platform only through its interfaces, which are headers: every
# library of the layer links, whole, into a program of its own without any library of the
# platform, and a call into an implementation (a function of the POSIX file system, say) fails
# that link and the build. Call it after the last library of the program layer.
function(lineglow_check_program_links)
  get_property(targets DIRECTORY ${PROJECT_SOURCE_DIR} PROPERTY BUILDSYSTEM_TARGETS)
  set(archives "")
  set(libraries "")
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    get_target_property(layer ${t} LINEGLOW_LAYER)
    if(type STREQUAL "STATIC_LIBRARY" AND layer STREQUAL "program")
      list(APPEND archives $<TARGET_FILE:${t}>)
      list(APPEND libraries ${t})
    endif()
  endforeach()
  set(main ${PROJECT_BINARY_DIR}/program_links_alone.cpp)
  file(CONFIGURE OUTPUT ${main} CONTENT "int main() { return 0; }\n")
  add_executable(lineglow_program_links_alone ${main})
  # The archives by their files, not as targets, so that nothing they link comes along.
  target_link_libraries(lineglow_program_links_alone PRIVATE
    -Wl,--whole-archive ${archives} -Wl,--no-whole-archive)
  add_dependencies(lineglow_program_links_alone ${libraries})
endfunction()
