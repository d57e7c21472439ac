# Helpers shared by every folder's CMakeLists.

set(DOCTOR_TEST_BATCH 8 CACHE STRING "Test sources compiled together in one unit")

include(${CMAKE_CURRENT_LIST_DIR}/UnityGroups.cmake)
set(DOCTOR_CMAKE_DIR ${CMAKE_CURRENT_LIST_DIR})

# doctor_pch_provider(TARGET): the target that makes a precompiled header other targets reuse.
# It compiles nothing else, so the compiler cache can key all it does on the exact text of the
# headers read (see CMakeLists.txt) and still serve the sources of every other target from the
# preprocessed text, wherever the clone stands.
function(doctor_pch_provider target)
  if(DEFINED DOCTOR_PCH_LAUNCHER)
    set_target_properties(${target} PROPERTIES CXX_COMPILER_LAUNCHER "${DOCTOR_PCH_LAUNCHER}")
  endif()
endfunction()

# doctor_unity_groups(TARGET): compiles the target's sources in the groups that
# cmake/UnityGroups.cmake lists (paths relative to the calling folder), one unit per group.
# Call it in the folder that makes the target.
function(doctor_unity_groups target)
  set(count 0${DOCTOR_UNITY_${target}_GROUPS})
  if(count EQUAL 0)
    return()
  endif()
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    list(TRANSFORM DOCTOR_UNITY_${target}_${i} PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ OUTPUT_VARIABLE files)
    set_source_files_properties(${files} PROPERTIES UNITY_GROUP ${target}_${i})
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  # A unit includes its sources, so GCC takes each for a header and warns of the classes
  # a source defines with members of its own file-local types.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# doctor_platform_library(NAME [DEPS ...]): a static library of every .cpp in the
# calling folder, its headers reached as "NAME/Header.h" from Platform/.
function(doctor_platform_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*/*.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/Platform)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE doctor_warnings)
  doctor_unity_groups(${name})
endfunction()

# doctor_test(NAME LABEL DEPS...): one GoogleTest binary of every .cpp in the
# calling folder, each of its test suites registered with ctest under LABEL.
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
  target_link_libraries(${name} PRIVATE ${ARGN} test_support test_main GTest::gtest GTest::gmock doctor_warnings)
  target_precompile_headers(${name} REUSE_FROM test_support_pch)
  # The suites are read from the binary once it is built (cmake/GTestSuites.cmake); until
  # then ctest lists one test that says so.
  set(suites ${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake)
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D TEST_BINARY=$<TARGET_FILE:${name}> -D LABEL=${label}
            -D WORKING_DIRECTORY=${CMAKE_CURRENT_BINARY_DIR} -D OUT=${suites}
            -P ${DOCTOR_CMAKE_DIR}/GTestSuites.cmake
    BYPRODUCTS ${suites} VERBATIM)
  set(include ${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake)
  file(WRITE ${include}
    "if(EXISTS [==[${suites}]==])\n"
    "  include([==[${suites}]==])\n"
    "else()\n"
    "  add_test([==[${name}_NOT_BUILT]==] [==[${name}_NOT_BUILT]==])\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include})
endfunction()
