# Compiles every file of a folder into a C++ table of named byte arrays (the program's
# resources). The name of a resource is its file name without the extension.
function(embed_resources out_var dir)
  set(gen ${CMAKE_CURRENT_BINARY_DIR}/embedded_resources.cpp)
  file(GLOB files CONFIGURE_DEPENDS ${dir}/*)
  add_custom_command(
    OUTPUT ${gen}
    COMMAND ${CMAKE_COMMAND} -DOUT=${gen} -DDIR=${dir} -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/EmbedResourcesRun.cmake
    DEPENDS ${files} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/EmbedResourcesRun.cmake
    COMMENT "Embedding resources from ${dir}")
  set(${out_var} ${gen} PARENT_SCOPE)
endfunction()
