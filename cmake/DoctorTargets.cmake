# Helpers shared by every folder's CMakeLists.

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
  target_link_libraries(${name} PRIVATE ${ARGN} test_support GTest::gtest GTest::gmock GTest::gtest_main doctor_warnings)
  target_precompile_headers(${name} REUSE_FROM test_support_pch)
  gtest_discover_tests(${name} PROPERTIES LABELS ${label} DISCOVERY_TIMEOUT 60)
endfunction()
