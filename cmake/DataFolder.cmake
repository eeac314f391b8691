# Assembles the run-time data folder beside the executable: the hand-written
# Shaders/ and Lang/ are copied here; each generator in tools/ writes its own
# output there and joins with add_dependencies(blinkvale_data <its target>).
set(BLINKVALE_HANDWRITTEN_DATA Shaders Lang)
set(_data_stamps)
foreach(dir ${BLINKVALE_HANDWRITTEN_DATA})
  file(GLOB_RECURSE _files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*)
  set(_stamp ${CMAKE_BINARY_DIR}/stamps/${dir}.stamp)
  # Git keeps no empty folders: a folder that has no files yet is made empty.
  if(EXISTS ${CMAKE_SOURCE_DIR}/${dir})
    set(_fill ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/${dir} ${BLINKVALE_BIN_DIR}/${dir})
  else()
    set(_fill ${CMAKE_COMMAND} -E make_directory ${BLINKVALE_BIN_DIR}/${dir})
  endif()
  add_custom_command(
    OUTPUT ${_stamp}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${BLINKVALE_BIN_DIR}/${dir}
    COMMAND ${_fill}
    COMMAND ${CMAKE_COMMAND} -E touch ${_stamp}
    DEPENDS ${_files}
    COMMENT "Copying ${dir}/ into the data folder")
  list(APPEND _data_stamps ${_stamp})
endforeach()
add_custom_target(blinkvale_data ALL DEPENDS ${_data_stamps})
