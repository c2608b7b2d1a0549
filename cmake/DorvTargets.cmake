# Precompiled Qt headers: most of a Qt build's time goes into them.
function(dorv_use_pch target)
  target_precompile_headers(${target} PRIVATE <QtCore> <QtGui> <QtWidgets>)
endfunction()

# dorv_add_statements(<target> <file.sql>)
# An area's statement catalogue (the file's base name is the area): compiled into the target
# as ":/statements/<area>.sql", fetched by name through api::ModuleDb, and read from the same
# file by the statement acceptance test.
function(dorv_add_statements target file)
  dorv_compile_statements(${target} ${file})
  get_filename_component(path ${file} ABSOLUTE)
  set_property(GLOBAL APPEND PROPERTY DORV_STATEMENT_FILES ${path})
endfunction()

# dorv_compile_statements(<target> <file.sql>)
# Only compiles the catalogue in: for tests and benchmarks that drive a module's statements
# without loading its plug-in.
function(dorv_compile_statements target file)
  get_filename_component(path ${file} ABSOLUTE)
  get_filename_component(area ${file} NAME_WE)
  get_filename_component(dir ${path} DIRECTORY)
  qt_add_resources(${target} "statements_${area}" PREFIX "/statements" BASE ${dir} FILES ${path})
endfunction()

# dorv_add_module(<package> SOURCES ... [STATEMENTS <file.sql> ...] [ADMIN])
# A module plug-in: <program>/lib/<package>.so (lib/admin/ for the administration module),
# linked against api, registering its windows by class name when loaded.
function(dorv_add_module name)
  cmake_parse_arguments(M "ADMIN" "" "STATEMENTS;SOURCES" ${ARGN})
  add_library(${name} MODULE ${M_SOURCES})
  foreach(file ${M_STATEMENTS})
    dorv_add_statements(${name} ${file})
  endforeach()
  set_target_properties(${name} PROPERTIES PREFIX "")
  target_link_libraries(${name} PRIVATE api)
  dorv_use_pch(${name})
  if(M_ADMIN)
    set_target_properties(${name} PROPERTIES
      LIBRARY_OUTPUT_DIRECTORY ${DORV_LIB_DIR}/admin
      BUILD_RPATH "$ORIGIN/..")
  else()
    set_target_properties(${name} PROPERTIES BUILD_RPATH "$ORIGIN")
  endif()
  set_property(GLOBAL APPEND PROPERTY DORV_MODULES ${name})
endfunction()
