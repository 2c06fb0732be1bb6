# velmora_embed(target NAME file): embeds the file's bytes in the target as the
# resource NAME (see platform/resources.h), with no toolkit involved. Every
# program that links the target holds the resource.
function(velmora_embed target name file)
  get_filename_component(input "${file}" ABSOLUTE)
  set(output "${CMAKE_CURRENT_BINARY_DIR}/embedded/${name}.cpp")
  add_custom_command(
    OUTPUT "${output}"
    COMMAND ${CMAKE_COMMAND} -DNAME=${name} -DINPUT=${input} -DOUTPUT=${output} -P ${PROJECT_SOURCE_DIR}/cmake/embed.cmake
    DEPENDS "${input}" ${PROJECT_SOURCE_DIR}/cmake/embed.cmake
    COMMENT "Embedding ${file} as ${name}"
    VERBATIM)
  target_sources(${target} PRIVATE "${output}")
  # Nothing refers to the registration, so a static library would lose it:
  # the symbol named as undefined makes the linker take it along.
  # WebAssembly's linker takes the member for --undefined but drops its
  # initializer; a symbol that the module exports keeps both.
  if(EMSCRIPTEN)
    target_link_options(${target} INTERFACE "LINKER:--export=velmora_resource_${name}")
  else()
    target_link_options(${target} INTERFACE "LINKER:--undefined=velmora_resource_${name}")
  endif()
endfunction()
