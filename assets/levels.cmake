# Level scenes: every assets/levels/<Name>.level is laid out by tools/levelbuild into
# ${CMAKE_BINARY_DIR}/assets/scenes/<Name>.json (see assets/levels/README.md). A scene is
# built again when its source or the tool changes; a prefab the source names that does not
# exist stops the build at its line.
file(GLOB ct_level_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/levels/*.level)
set(ct_level_scenes)
foreach(src ${ct_level_sources})
  get_filename_component(name ${src} NAME_WE)
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${src})
  set(scene ${CT_GEN_ASSETS}/scenes/${name}.json)
  add_custom_command(
    OUTPUT ${scene}
    COMMAND levelbuild --assets ${CMAKE_CURRENT_SOURCE_DIR} ${rel} ${scene}
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    DEPENDS ${src} levelbuild
    COMMENT "Level ${name}"
    VERBATIM)
  list(APPEND ct_level_scenes ${scene})
endforeach()
add_custom_target(ct_levels DEPENDS ${ct_level_scenes})
add_dependencies(ct_assets ct_levels)

# `ninja level-maps`: each level drawn whole (mapshot, 8 pixels a unit) into
# ${CMAKE_BINARY_DIR}/level-maps/<Name>.png, and all of them in level-maps.png.
set(ct_map_dir ${CMAKE_BINARY_DIR}/level-maps)
set(ct_map_script "# Written by assets/levels.cmake: every level, one frame in, drawn whole.\n")
set(ct_map_pngs)
# Level_<n> in the order of n, so the sheet reads as the game does.
set(ct_level_names)
foreach(src ${ct_level_sources})
  get_filename_component(name ${src} NAME_WE)
  list(APPEND ct_level_names ${name})
endforeach()
list(SORT ct_level_names COMPARE NATURAL)
foreach(name ${ct_level_names})
  string(APPEND ct_map_script "load ${name}\nframes 1\nmapshot ${ct_map_dir}/${name}.png 8\n")
  list(APPEND ct_map_pngs ${ct_map_dir}/${name}.png)
endforeach()
string(APPEND ct_map_script "quit\n")
file(WRITE ${ct_map_dir}/maps.txt "${ct_map_script}")
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/level-maps.png
  COMMAND ${CMAKE_COMMAND} -E rm -f ${ct_map_dir}/maps.db
  COMMAND ${CMAKE_COMMAND} -E env CT_ASSETS=${CT_GEN_ASSETS}:${CMAKE_CURRENT_SOURCE_DIR}
          $<TARGET_FILE:crystal-trail> --headless --save ${ct_map_dir}/maps.db --script ${ct_map_dir}/maps.txt
  COMMAND mapsheet ${CMAKE_BINARY_DIR}/level-maps.png ${ct_map_pngs}
  DEPENDS ${ct_level_scenes} crystal-trail mapsheet ct_assets
  COMMENT "Drawing every level whole"
  VERBATIM)
add_custom_target(level-maps DEPENDS ${CMAKE_BINARY_DIR}/level-maps.png)
