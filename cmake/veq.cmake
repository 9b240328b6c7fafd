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

# veq_testsupport: the shared test support that is compiled once, for tests and
#   benchmarks: the paths of the checkout (VEQ_SOURCE_DIR, VEQ_FIXTURES, VEQ_BUILD_DIR of
#   tests/support/sourcepaths.h, included in each of their sources), held in one
#   generated source per build, since a path in every compile line would keep ccache from
#   serving one clone's objects to another; the patterns of support/pdftext.h; and the
#   tests' passes of guarded fields and number orders (support/fieldpass.h, seekpass.h),
#   made here so that no program links them.
#   Tests and benchmarks take the header through veq_sourcepaths_included.
configure_file(${PROJECT_SOURCE_DIR}/cmake/sourcepaths.cpp.in ${PROJECT_BINARY_DIR}/sourcepaths.cpp @ONLY)
add_library(veq_testsupport STATIC ${PROJECT_BINARY_DIR}/sourcepaths.cpp ${PROJECT_SOURCE_DIR}/tests/support/pdftext.cpp
            ${PROJECT_SOURCE_DIR}/tests/support/fieldpass.cpp ${PROJECT_SOURCE_DIR}/tests/support/seekpass.cpp)
target_include_directories(veq_testsupport PUBLIC ${PROJECT_SOURCE_DIR}/tests PRIVATE ${PROJECT_SOURCE_DIR}/src)
add_library(veq_sourcepaths_included INTERFACE)
target_link_libraries(veq_sourcepaths_included INTERFACE veq_testsupport)
target_compile_options(veq_sourcepaths_included INTERFACE -include support/sourcepaths.h)

# veq_test(NAME SOURCES... DEPENDS libs...)
#   A GoogleTest executable registered with CTest, with veq_testsupport;
#   tests/ is on the include path, for the shared test support in tests/support.
function(veq_test name)
  if(NOT VEQ_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} veq_sourcepaths_included GTest::gtest GTest::gtest_main)
  # Shared test support is included as "support/…".
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  veq_test_shards(${name})
endfunction()

# veq_test_shards(TARGET [PREFIX prefix] [ENVIRONMENT var=value...])
#   Registers the tests of the GoogleTest program TARGET with CTest in shards of about
#   eight tests, each shard one process (cmake/testshards.cmake), listed once the program
#   is built; on the offscreen Qt platform. A shard's name begins with the build's folder
#   ("test/road_tests.3of10"), so that one CTest run over both builds (test.sh) tells
#   them apart. A failing shard names its failed tests. Run one test alone with the
#   program's --gtest_filter.
function(veq_test_shards name)
  cmake_parse_arguments(ARG "" "PREFIX" "ENVIRONMENT" ${ARGN})
  get_filename_component(build "${PROJECT_BINARY_DIR}" NAME)
  set(listing "${CMAKE_CURRENT_BINARY_DIR}/${ARG_PREFIX}${name}_shards.cmake")
  list(JOIN ARG_ENVIRONMENT "|" environment)
  if(environment)
    set(environment "QT_QPA_PLATFORM=offscreen|${environment}")
  else()
    set(environment "QT_QPA_PLATFORM=offscreen")
  endif()
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D PROGRAM=$<TARGET_FILE:${name}> -D WORKING_DIR=${CMAKE_CURRENT_BINARY_DIR}
            -D OUT=${listing} -D PREFIX=${build}/${ARG_PREFIX} -D SHARD_SIZE=8 "-D ENVIRONMENT=${environment}"
            -P ${PROJECT_SOURCE_DIR}/cmake/testshards.cmake
    BYPRODUCTS ${listing} VERBATIM)
  set(include "${CMAKE_CURRENT_BINARY_DIR}/${ARG_PREFIX}${name}_include.cmake")
  file(WRITE ${include} "if(EXISTS [=[${listing}]=])\n  include([=[${listing}]=])\nelse()\n"
       "  add_test([=[${build}/${ARG_PREFIX}${name}_NOT_BUILT]=] [=[${ARG_PREFIX}${name}_NOT_BUILT]=])\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include})
endfunction()

# veq_bench(NAME SOURCES... DEPENDS libs...)
#   A benchmark program: built by the target `benchmarks` (test.sh builds it beside the
#   tests) or by its own name, never run by the tests; it has veq_testsupport.
function(veq_bench name)
  if(NOT VEQ_BENCH)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${name} EXCLUDE_FROM_ALL ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} veq_sourcepaths_included)
  add_dependencies(benchmarks ${name})
endfunction()
