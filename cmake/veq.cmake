# veq_library(NAME SOURCES... DEPENDS libs...)
#   The library of one layer; its headers are included as "layer/file.h". Static, unless
#   BUILD_SHARED_LIBS asks for shared ones: the test build does, since each of its
#   forty-odd test programs would otherwise carry a sanitized copy of the whole system.
function(veq_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(${name} ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
endfunction()

# veq_test(NAME SOURCES... DEPENDS libs...)
#   A GoogleTest executable registered with CTest. VEQ_FIXTURES points at the
#   shared fixtures folder, VEQ_SOURCE_DIR at the project root; tests/ is on the
#   include path, for the shared test support in tests/support.
function(veq_test name)
  if(NOT VEQ_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} GTest::gtest GTest::gtest_main)
  # Shared test support is included as "support/…".
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
    VEQ_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    VEQ_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# veq_bench(NAME SOURCES... DEPENDS libs...)
#   A benchmark program: built with the rest, never run by the tests.
function(veq_bench name)
  if(NOT VEQ_BENCH)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS})
endfunction()
