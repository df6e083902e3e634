# Sound clips: every assets/audio/sfx/<name>.sfx.json and assets/audio/music/<name>.music.json
# is rendered by tools/synth to ${CT_GEN_ASSETS}/audio/sfx/<name>.wav (short effects stay
# PCM) and ${CT_GEN_ASSETS}/audio/music/<name>.ogg (Ogg Vorbis, streamed as it plays). A clip
# is rendered again when its definition or the synth changes.
file(GLOB ct_audio_definitions CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/audio/sfx/*.sfx.json
  ${CMAKE_CURRENT_SOURCE_DIR}/audio/music/*.music.json)
set(ct_audio_clips)
foreach(definition ${ct_audio_definitions})
  get_filename_component(ct_audio_dir ${definition} DIRECTORY)
  get_filename_component(ct_audio_kind ${ct_audio_dir} NAME)
  get_filename_component(ct_audio_file ${definition} NAME)
  string(REGEX REPLACE "\\.(sfx|music)\\.json$" "" ct_audio_name ${ct_audio_file})
  if(ct_audio_kind STREQUAL "music")
    set(ct_audio_ext ogg)
  else()
    set(ct_audio_ext wav)
  endif()
  set(ct_audio_clip ${CT_GEN_ASSETS}/audio/${ct_audio_kind}/${ct_audio_name}.${ct_audio_ext})
  add_custom_command(OUTPUT ${ct_audio_clip}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CT_GEN_ASSETS}/audio/${ct_audio_kind}
    COMMAND synth ${definition} ${ct_audio_clip}
    DEPENDS ${definition} synth
    COMMENT "Rendering audio/${ct_audio_kind}/${ct_audio_name}.${ct_audio_ext}"
    VERBATIM)
  list(APPEND ct_audio_clips ${ct_audio_clip})
endforeach()
add_custom_target(ct_audioclips DEPENDS ${ct_audio_clips})
add_dependencies(ct_assets ct_audioclips)
