# quill_add_library(<name> [WIDGETS] SOURCES ... LIBS ...)
# A static library of one subsystem. Model libraries link no QtWidgets, so a
# stray widget include in the store, the stroke model or a client fails to build;
# libraries that draw on screen say WIDGETS. The headers among SOURCES form the
# library's public header set: with CMAKE_VERIFY_INTERFACE_HEADER_SETS on (the
# "all_verify_interface_header_sets" target), each of them must compile alone
# against what the library links, so headers say what they use and a model
# header cannot reach QtWidgets through another library.
function(quill_add_library name)
  cmake_parse_arguments(ARG "WIDGETS" "" "SOURCES;LIBS" ${ARGN})
  set(sources ${ARG_SOURCES})
  set(headers ${ARG_SOURCES})
  list(FILTER sources EXCLUDE REGEX "\\.h$")
  list(FILTER headers INCLUDE REGEX "\\.h$")
  add_library(${name} STATIC ${sources})
  target_sources(${name} PUBLIC FILE_SET HEADERS BASE_DIRS ${PROJECT_SOURCE_DIR}/src FILES ${headers})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  if(ARG_WIDGETS)
    target_link_libraries(${name} PUBLIC Qt6::Widgets)
  endif()
  target_compile_options(${name} PRIVATE -Wall -Wextra)
  target_compile_definitions(${name} PRIVATE QT_NO_KEYWORDS)
endfunction()
