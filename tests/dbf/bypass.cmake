# cmake -P: one planted bypass of tests/dbf/fieldpass_bypass.cpp held against the
# compiler or the linker.
#   -D COMPILER=… -D SOURCE=fieldpass_bypass.cpp -D INCLUDE=src -D SUPPORT=tests
#   -D CASE=VEQ_BYPASS_…
#   -D REFUSED=regex   compiled with CASE defined, the source must not compile, the
#                      compiler's words must match REFUSED, and every line of the case's
#                      block marked "// refused" must be named in an error
#   -D LINKED_WITH=file -D WORK=folder   the source compiled with CASE defined must compile,
#                      and linking its object with that of `file` must fail with two
#                      definitions of one function
# Without CASE, the source must compile as it stands (so that the refusals above are the
# cases', not a broken file's).
cmake_minimum_required(VERSION 3.25)
foreach(var COMPILER SOURCE INCLUDE SUPPORT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "bypass.cmake: ${var} not given")
  endif()
endforeach()
set(flags -std=c++20 -Wall -Wextra -I${INCLUDE} -I${SUPPORT})

if(NOT DEFINED CASE)
  execute_process(COMMAND ${COMPILER} ${flags} -fsyntax-only ${SOURCE} RESULT_VARIABLE rc ERROR_VARIABLE said)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the source does not compile as it stands:\n${said}")
  endif()
  return()
endif()

if(DEFINED LINKED_WITH)
  file(MAKE_DIRECTORY ${WORK})
  execute_process(COMMAND ${COMPILER} ${flags} -D${CASE} -c ${SOURCE} -o ${WORK}/planted.o
                  RESULT_VARIABLE rc ERROR_VARIABLE said)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${CASE} does not compile (it must, for the linker to meet it):\n${said}")
  endif()
  execute_process(COMMAND ${COMPILER} ${flags} -c ${LINKED_WITH} -o ${WORK}/gate.o RESULT_VARIABLE rc ERROR_VARIABLE said)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${LINKED_WITH} does not compile:\n${said}")
  endif()
  execute_process(COMMAND ${COMPILER} -r -nostdlib ${WORK}/planted.o ${WORK}/gate.o -o ${WORK}/linked.o
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE said)
  if(rc EQUAL 0)
    message(FATAL_ERROR "${CASE}: the second definition links beside the gate's")
  endif()
  if(NOT "${out}${said}" MATCHES "multiple definition")
    message(FATAL_ERROR "${CASE}: the link fails, but not for two definitions:\n${out}${said}")
  endif()
  message(STATUS "${CASE} refused by the linker:\n${said}")
  return()
endif()

execute_process(COMMAND ${COMPILER} ${flags} -fsyntax-only -D${CASE} ${SOURCE} RESULT_VARIABLE rc ERROR_VARIABLE said)
if(rc EQUAL 0)
  message(FATAL_ERROR "${CASE} compiles")
endif()
if(NOT said MATCHES "${REFUSED}")
  message(FATAL_ERROR "${CASE} does not compile, but not as it should (${REFUSED}):\n${said}")
endif()
# Every line the case marks as refused is named in an error of its own.
file(READ ${SOURCE} text)
string(REPLACE ";" "," text "${text}")
string(REGEX MATCHALL "[^\n]*\n" lines "${text}")
set(n 0)
set(inside FALSE)
get_filename_component(name ${SOURCE} NAME)
foreach(line IN LISTS lines)
  math(EXPR n "${n} + 1")
  if(line MATCHES "^#ifdef ${CASE}$")
    set(inside TRUE)
  elseif(inside AND line MATCHES "^#endif")
    set(inside FALSE)
  elseif(inside AND line MATCHES "// refused")
    if(NOT said MATCHES "${name}:${n}:[0-9]+: error")
      message(FATAL_ERROR "${CASE}: line ${n} is not refused:\n${line}\n${said}")
    endif()
  endif()
endforeach()
message(STATUS "${CASE} refused:\n${said}")
