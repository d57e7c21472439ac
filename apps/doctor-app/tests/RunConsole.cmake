# Runs the console on CASE.script in a fresh home with CASE-settings.json over the
# settings, then compares its standard output with CASE.out and its status with the
# number in CASE.status.
# A case run with -DDEMO=ON talks to the embedded demo server instead of an unreachable
# API server.
#
# Every run sees the same world, whatever the machine and the day: the time zone
# Asia/Shanghai, the clock starting at 2025-03-14 09:30 and running on, and a Wi-Fi
# network. A warning of a missing picture fails the case, so a picture name without its
# resource is caught here; so does a warning of a button that a finger reaches and that has
# nothing for a screen reader to say (no title, picture or accessibility label), of a line
# drawn through the text of a label or button, and of a label or button shown wholly
# outside what its list or the window can show, and so does a task that threw out to the run
# loop (its error "run loop: a task threw"). The demo server's port and the load moments in page addresses
# (their "time=" and "timestamp=") are written as PORT and SECONDS, the height of the code
# scanner's growing line as HEIGHT.
#
# A file CASE.files names files the run must leave in the home, one a line:
# "PATH_IN_HOME == PATH_IN_REPOSITORY"; each must hold exactly the bytes of the other.
#
# A line "# relaunch" in the script ends one run of the application and starts another on
# the same home, as a user quitting and starting it again would; the transcript then holds
# a line "=== relaunch" between the runs. A relaunch must print nothing on standard error.
#
# Each run of a case has a home of its own beside HOME (HOME.XXXXXX, removed when the case
# passes), so that two runs of the suite in one build folder never share one.
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND mktemp -d ${HOME}.XXXXXX OUTPUT_VARIABLE run_folder OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE made)
if(NOT made EQUAL 0)
  message(FATAL_ERROR "cannot make a folder beside ${HOME}")
endif()
set(HOME ${run_folder}/home)
file(MAKE_DIRECTORY ${HOME})
set(settings ${CMAKE_CURRENT_LIST_DIR}/settings.json)
if(EXISTS ${CASE}-settings.json)
  set(settings ${CASE}-settings.json)
endif()
set(ENV{DOCTOR_APP_SETTINGS} ${settings})
set(ENV{TZ} Asia/Shanghai)
set(ENV{DOCTOR_APP_NOW} "2025-03-14 09:30")
set(ENV{DOCTOR_APP_NETWORK} wifi)
unset(ENV{DOCTOR_APP_LOG})
set(api_base --api-base http://127.0.0.1:9/)
if(DEMO)
  set(api_base)
endif()

# The script's runs, split at the "# relaunch" lines (read whole, so that no character of
# a command line is taken for list syntax).
file(READ ${CASE}.script text)
set(runs 0)
while(TRUE)
  math(EXPR runs "${runs} + 1")
  string(FIND "${text}" "\n# relaunch" at)
  if(at EQUAL -1)
    set(run_${runs} "${text}")
    break()
  endif()
  math(EXPR cut "${at} + 1")
  string(SUBSTRING "${text}" 0 ${cut} run_${runs})
  string(SUBSTRING "${text}" ${cut} -1 rest)
  string(FIND "${rest}" "\n" end_of_marker)
  set(text "")
  if(NOT end_of_marker EQUAL -1)
    math(EXPR end_of_marker "${end_of_marker} + 1")
    string(SUBSTRING "${rest}" ${end_of_marker} -1 text)
  endif()
endwhile()

set(output "")
set(status 0)
foreach(run RANGE 1 ${runs})
  set(script ${run_folder}/run${run}.script)
  file(WRITE ${script} "${run_${run}}")
  execute_process(
    COMMAND ${PROGRAM} --script ${script} --home ${HOME} ${api_base}
    OUTPUT_VARIABLE run_output
    ERROR_VARIABLE run_errors
    RESULT_VARIABLE status
    TIMEOUT 50)
  if(run GREATER 1)
    string(APPEND output "=== relaunch\n")
  endif()
  string(APPEND output "${run_output}")
  # Each warning that fails the case, and what the failure says.
  foreach(fault IN ITEMS
      "no picture named|a picture is missing"
      "unlabelled button|a button has no title, picture or label"
      "line through text|a line is drawn through a text"
      "shown out of sight|a text or button is shown where no one can see it"
      "run loop: a task threw|a task threw out to the run loop")
    string(REPLACE "|" ";" fault "${fault}")
    list(GET fault 0 warning)
    list(GET fault 1 says)
    if(run_errors MATCHES "${warning}")
      message(FATAL_ERROR "${says}:\n${run_errors}")
    endif()
  endforeach()
  if(run GREATER 1 AND NOT run_errors STREQUAL "")
    message(FATAL_ERROR "the relaunch printed on standard error:\n${run_errors}")
  endif()
  if(NOT status EQUAL 0)
    break()
  endif()
endforeach()

# The demo server's port and the moments that page addresses carry ("time=" and the seconds
# since 1970 when their list was loaded) change from run to run; the transcript names them.
string(REGEX REPLACE "http://127\\.0\\.0\\.1:[0-9]+/" "http://127.0.0.1:PORT/" output "${output}")
# A local file's address names the run's home, which differs from build to build.
string(REPLACE "file://${HOME}/" "file://HOME/" output "${output}")
string(REGEX REPLACE "([?&]time=)[0-9]+\\.[0-9]+" "\\1SECONDS" output "${output}")
string(REGEX REPLACE "([?&]timestamp=)[0-9]+" "\\1SECONDS" output "${output}")
# The code scanner's line grows a point every 0.01 seconds of the running clock; the
# transcript names its height.
string(REGEX REPLACE "(ImageView \\([0-9.]+,[0-9.]+,280,)[0-9.]+(\\) image=qrcode_scan_line)" "\\1HEIGHT\\2"
       output "${output}")

file(READ ${CASE}.out expected)
file(READ ${CASE}.status expected_status)
string(STRIP "${expected_status}" expected_status)
if(NOT "${status}" STREQUAL "${expected_status}")
  message(FATAL_ERROR "status ${status}, expected ${expected_status}\n${output}")
endif()
if(NOT "${output}" STREQUAL "${expected}")
  message(FATAL_ERROR "output differs from ${CASE}.out:\n--- got\n${output}--- expected\n${expected}")
endif()

if(EXISTS ${CASE}.files)
  file(STRINGS ${CASE}.files expected_files)
  get_filename_component(repository ${CMAKE_CURRENT_LIST_DIR}/../../.. ABSOLUTE)
  foreach(line ${expected_files})
    if(NOT line MATCHES "^(.+) == (.+)$")
      message(FATAL_ERROR "a line of ${CASE}.files is not \"PATH == PATH\": ${line}")
    endif()
    set(left ${HOME}/${CMAKE_MATCH_1})
    set(right ${repository}/${CMAKE_MATCH_2})
    if(NOT EXISTS "${left}")
      message(FATAL_ERROR "the run left no file ${CMAKE_MATCH_1} in the home")
    endif()
    file(SHA256 "${left}" left_sum)
    file(SHA256 "${right}" right_sum)
    if(NOT left_sum STREQUAL right_sum)
      message(FATAL_ERROR "${CMAKE_MATCH_1} in the home differs from ${CMAKE_MATCH_2}")
    endif()
  endforeach()
endif()

file(REMOVE_RECURSE ${run_folder})
