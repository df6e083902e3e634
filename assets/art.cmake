# Sprite sheets from the art sources: assets/art/<group>/<name>.art becomes
# ${CMAKE_BINARY_DIR}/assets/sprites/<group>/<name>.png and .json (see assets/art/README.md).
# A sheet is rebuilt when its source, any shared palette (*.pal) or include (*.artinc), or the
# tool changes.
set(CT_ART_DIR ${CMAKE_CURRENT_SOURCE_DIR}/art)
set(CT_SPRITE_DIR ${CMAKE_BINARY_DIR}/assets/sprites)
file(GLOB_RECURSE ct_art_sources CONFIGURE_DEPENDS ${CT_ART_DIR}/*.art)
file(GLOB_RECURSE ct_art_shared CONFIGURE_DEPENDS ${CT_ART_DIR}/*.pal ${CT_ART_DIR}/*.artinc)

set(ct_sheet_outputs)
set(ct_sheet_jsons)
foreach(src ${ct_art_sources})
  file(RELATIVE_PATH rel ${CT_ART_DIR} ${src})
  get_filename_component(group ${rel} DIRECTORY)
  get_filename_component(name ${rel} NAME_WE)
  set(out_dir ${CT_SPRITE_DIR}/${group})
  add_custom_command(
    OUTPUT ${out_dir}/${name}.png ${out_dir}/${name}.json
    COMMAND artsheet ${src} ${out_dir}
    DEPENDS ${src} ${ct_art_shared} artsheet
    COMMENT "Sheet ${rel}"
    VERBATIM)
  list(APPEND ct_sheet_outputs ${out_dir}/${name}.png ${out_dir}/${name}.json)
  list(APPEND ct_sheet_jsons ${out_dir}/${name}.json)
endforeach()

add_custom_target(ct_sprites DEPENDS ${ct_sheet_outputs})
add_dependencies(ct_assets ct_sprites)

# Every sheet's frames at 3x with their tag names, for looking the art over.
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/contact-sheet.png
  COMMAND contactsheet ${CMAKE_BINARY_DIR}/contact-sheet.png ${ct_sheet_jsons}
  DEPENDS ${ct_sheet_outputs} contactsheet
  COMMENT "Contact sheet of all sprites"
  VERBATIM)
add_custom_target(contact-sheet DEPENDS ${CMAKE_BINARY_DIR}/contact-sheet.png)
