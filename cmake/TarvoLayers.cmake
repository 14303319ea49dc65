# The layers of the project: every library folder with its place in the order. A folder may
# link and include only folders listed before it (or itself); the build refuses anything else.
set(TARVO_LAYERS
  core
  blocks/SignClient
  core/utils
  datamodel
  manifestloader
  metavariables
  expression
  core/database
  packagemanagercommon
  core/archive
  core/commandline
  core/cliwidgets
  core/download
  core/stat
  installclient/package
  prerequisites
  installclient/graph
  installclient/product
  installclient/update
  installclient/engine
  packagemanager
  installclient
  app
  app/gui
  app/cli/screens
  app/cli/sequences
  app/program)

# Refuses a library that links a library of a later layer. Call after every folder is added.
function(tarvo_check_layer_links)
  list(LENGTH TARVO_LAYERS count)
  math(EXPR last "${count} - 1")
  foreach(index RANGE ${last})
    list(GET TARVO_LAYERS ${index} dir)
    set(full "${PROJECT_SOURCE_DIR}/${dir}")
    if(NOT EXISTS "${full}/CMakeLists.txt")
      continue()
    endif()
    get_property(targets DIRECTORY "${full}" PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
      get_target_property(libs ${target} LINK_LIBRARIES)
      if(NOT libs)
        continue()
      endif()
      foreach(lib ${libs})
        if(NOT TARGET ${lib})
          continue()
        endif()
        get_target_property(aliased ${lib} ALIASED_TARGET)
        if(aliased)
          set(lib ${aliased})
        endif()
        get_target_property(lib_dir ${lib} SOURCE_DIR)
        file(RELATIVE_PATH lib_rel "${PROJECT_SOURCE_DIR}" "${lib_dir}")
        list(FIND TARVO_LAYERS "${lib_rel}" lib_index)
        if(lib_index GREATER index)
          message(FATAL_ERROR
            "Layer violation: ${target} in ${dir} links ${lib} of the later layer ${lib_rel}")
        endif()
      endforeach()
    endforeach()
  endforeach()
endfunction()

# Checks the includes of every layer on each build (cheap: one read of the sources).
function(tarvo_add_layer_include_check)
  string(REPLACE ";" "|" layers "${TARVO_LAYERS}")
  add_custom_target(check-layer-includes ALL
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} "-DLAYERS=${layers}"
            -P ${PROJECT_SOURCE_DIR}/cmake/CheckLayerIncludes.cmake
    COMMENT "Checking that no library includes a header of a later layer"
    VERBATIM)
endfunction()
