# Runs the console on CASE.script in a fresh home with CASE-settings.json over the
# settings, then compares its standard output with CASE.out and its status with the
# number in CASE.status.
# A case run with -DDEMO=ON talks to the embedded demo server instead of an unreachable
# API server.
file(REMOVE_RECURSE ${HOME})
file(MAKE_DIRECTORY ${HOME})
set(settings ${CMAKE_CURRENT_LIST_DIR}/settings.json)
if(EXISTS ${CASE}-settings.json)
  set(settings ${CASE}-settings.json)
endif()
set(ENV{DOCTOR_APP_SETTINGS} ${settings})
set(api_base --api-base http://127.0.0.1:9/)
if(DEMO)
  set(api_base)
endif()
execute_process(
  COMMAND ${PROGRAM} --script ${CASE}.script --home ${HOME} ${api_base}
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
