# Checks that one folder of src/ sees the headers of the folders below it and of no other: for
# each folder a probe that includes one of its headers is compiled with the include directories
# of the library under test, and must compile exactly where the layering allows it.
#
# cmake -DFOLDER=forms -DINCLUDES="dir;dir" -DSOURCE_DIR=... -DCOMPILER=... -DWORK_DIR=...
#       -P check_layer.cmake

# Which folders each folder may include, its own among them; the order from the bottom up.
set(allowed_base base)
set(allowed_system base system)
set(allowed_terminal base terminal)
set(allowed_forms base system terminal forms)
set(allowed_model base model)
set(allowed_files base model files)
set(allowed_app base system terminal forms model app)
set(allowed_windows base system terminal forms windows)
set(allowed_commands base system terminal forms model files app windows commands)
set(folders base system terminal forms model files app windows commands)

if(NOT DEFINED allowed_${FOLDER})
  message(FATAL_ERROR "no layer rule for folder '${FOLDER}'")
endif()
set(flags)
foreach(dir IN LISTS INCLUDES)
  list(APPEND flags "-I${dir}")
endforeach()
file(MAKE_DIRECTORY ${WORK_DIR})

set(faults 0)
foreach(other IN LISTS folders)
  file(GLOB headers RELATIVE ${SOURCE_DIR}/src ${SOURCE_DIR}/src/${other}/*.h)
  list(SORT headers)
  list(GET headers 0 header)
  set(probe ${WORK_DIR}/${FOLDER}_includes_${other}.cpp)
  file(WRITE ${probe} "#include \"${header}\"\n")
  execute_process(COMMAND ${COMPILER} -std=c++20 -fsyntax-only ${flags} ${probe}
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  list(FIND allowed_${FOLDER} ${other} index)
  if(index GREATER_EQUAL 0 AND NOT result EQUAL 0)
    message(SEND_ERROR "${FOLDER}/ cannot include ${header}, which it may:\n${output}")
    math(EXPR faults "${faults} + 1")
  elseif(index LESS 0 AND result EQUAL 0)
    message(SEND_ERROR "${FOLDER}/ can include ${header}, against the layering")
    math(EXPR faults "${faults} + 1")
  elseif(index LESS 0 AND NOT output MATCHES "No such file")
    message(SEND_ERROR "${FOLDER}/ including ${header} failed, but not for want of it:\n${output}")
    math(EXPR faults "${faults} + 1")
  endif()
endforeach()
if(faults EQUAL 0)
  message(STATUS "${FOLDER}/ sees exactly the folders below it")
endif()
