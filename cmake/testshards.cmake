# Run after a test program is built (veq_test_shards in cmake/veq.cmake): lists its
# tests and writes the CTest file that runs them in shards of about SHARD_SIZE tests,
# each shard one process. Every test still runs, and alone in its shard's order; only
# the start of the program is shared, which in the sanitizer build costs more than most
# tests.
#   PROGRAM, WORKING_DIR, OUT, PREFIX, SHARD_SIZE, ENVIRONMENT (a ;-list, `|`-separated here)
string(REPLACE "|" ";" environment "${ENVIRONMENT}")
execute_process(COMMAND ${CMAKE_COMMAND} -E env ${environment} "${PROGRAM}" --gtest_list_tests
                WORKING_DIRECTORY "${WORKING_DIR}" OUTPUT_VARIABLE listing RESULT_VARIABLE failed TIMEOUT 60)
if(failed)
  message(FATAL_ERROR "${PROGRAM} --gtest_list_tests: ${failed}\n${listing}")
endif()
string(REGEX MATCHALL "\n  [^ \n#]+" tests "\n${listing}")
list(LENGTH tests count)
if(count EQUAL 0)
  file(WRITE "${OUT}" "")
  return()
endif()
math(EXPR shards "(${count} + ${SHARD_SIZE} - 1) / ${SHARD_SIZE}")
get_filename_component(name "${PROGRAM}" NAME)
set(content "")
math(EXPR last "${shards} - 1")
foreach(i RANGE ${last})
  math(EXPR number "${i} + 1")
  set(test "${PREFIX}${name}.${number}of${shards}")
  string(APPEND content "add_test([=[${test}]=] [=[${PROGRAM}]=])\n"
    "set_tests_properties([=[${test}]=] PROPERTIES WORKING_DIRECTORY [=[${WORKING_DIR}]=]\n"
    "  ENVIRONMENT [=[${ENVIRONMENT}|GTEST_TOTAL_SHARDS=${shards}|GTEST_SHARD_INDEX=${i}]=])\n")
endforeach()
string(REPLACE "|" ";" content "${content}")
file(WRITE "${OUT}" "${content}")
