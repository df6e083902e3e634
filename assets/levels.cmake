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
