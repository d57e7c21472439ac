# Helpers shared by every folder's CMakeLists.

set(DOCTOR_TEST_BATCH 8 CACHE STRING "Test sources compiled together in one unit")

# doctor_platform_library(NAME [DEPS ...]): a static library of every .cpp in the
# calling folder, its headers reached as "NAME/Header.h" from Platform/.
function(doctor_platform_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*/*.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/Platform)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE doctor_warnings)
endfunction()

# doctor_test(NAME LABEL DEPS...): one GoogleTest binary of every .cpp in the
# calling folder, each test registered with ctest under LABEL.
function(doctor_test name label)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  # A folder whose first tests are still being written builds nothing yet.
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  # Every test source parses the same harness, fake server and screens: compiled a batch at
  # a time, one parse serves several.
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${DOCTOR_TEST_BATCH})
  # A batch includes its sources, so GCC takes each for a header and warns of the fixtures a
  # test source keeps in its anonymous namespace.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
  endif()
  target_link_libraries(${name} PRIVATE ${ARGN} test_support GTest::gtest GTest::gmock GTest::gtest_main doctor_warnings)
  target_precompile_headers(${name} REUSE_FROM test_support_pch)
  gtest_discover_tests(${name} PROPERTIES LABELS ${label} DISCOVERY_TIMEOUT 60)
endfunction()
