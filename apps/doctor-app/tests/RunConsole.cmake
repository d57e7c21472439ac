# Runs the console on CASE.script in a fresh home with CASE-settings.json over the
# settings, then compares its standard output with CASE.out and its status with the
# number in CASE.status.
file(REMOVE_RECURSE ${HOME})
file(MAKE_DIRECTORY ${HOME})
set(ENV{DOCTOR_APP_SETTINGS} ${CMAKE_CURRENT_LIST_DIR}/settings.json)
execute_process(
  COMMAND ${PROGRAM} --script ${CASE}.script --home ${HOME} --api-base http://127.0.0.1:9/
  OUTPUT_VARIABLE output
  RESULT_VARIABLE status
  TIMEOUT 50)
file(READ ${CASE}.out expected)
file(READ ${CASE}.status expected_status)
string(STRIP "${expected_status}" expected_status)
if(NOT "${status}" STREQUAL "${expected_status}")
  message(FATAL_ERROR "status ${status}, expected ${expected_status}\n${output}")
endif()
if(NOT "${output}" STREQUAL "${expected}")
  message(FATAL_ERROR "output differs from ${CASE}.out:\n--- got\n${output}--- expected\n${expected}")
endif()
