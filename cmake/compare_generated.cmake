# Runs a generator again into a second file and compares it with the build's
# copy: generated data must be deterministic.
#   cmake -DGEN=<generator> -DREF=<built file> -DOUT=<second file> -P compare_generated.cmake
get_filename_component(dir ${OUT} DIRECTORY)
file(MAKE_DIRECTORY ${dir})
execute_process(COMMAND ${GEN} ${OUT} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${GEN} failed (${rc})")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${REF} ${OUT} RESULT_VARIABLE diff)
if(NOT diff EQUAL 0)
  message(FATAL_ERROR "${GEN}: a second run differs from ${REF}")
endif()
