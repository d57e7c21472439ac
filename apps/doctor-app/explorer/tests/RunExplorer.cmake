# Runs the explorer on the demo (every user, each on a fresh home in FOLDER, then again after
# a relaunch on it) and passes when it ends without a fault, none of its walks cut short,
# having walked at least KINDS kinds of screen (by default the kinds the explorer reaches,
# less a few). Its report is printed either way: each fault with the walk that led to it, the
# screen classes never entered with their reasons, and the last line
# "explored N screens (K kinds), tapped M controls, F faults". FOLDER is removed when it
# passes, unless KEEP is set.
#
#   cmake -DPROGRAM=doctor-app -DFOLDER=DIR -DSECONDS=S [-DKINDS=K] [-DKEEP=ON] -P RunExplorer.cmake
#
# With USER, it runs that user's walk alone, as the explorer's driver starts each
# (--explore-as, on a fresh home in FOLDER, its report in FOLDER/walks, which the walk makes),
# with the settings file SETTINGS (a demo reply broken on purpose), and passes when the walk's
# report holds a fault whose words hold FAULT, printed with its walk; the walk ends there.
#
#   cmake -DPROGRAM=doctor-app -DFOLDER=DIR -DSECONDS=S -DUSER=U -DSETTINGS=FILE -DFAULT=TEXT -P RunExplorer.cmake
#
# With UNWRITABLE as well, a folder stands where the report would go: the walk passes when it
# tells that it cannot write its report and ends with status 1, never by a signal.
cmake_minimum_required(VERSION 3.25)
if(DEFINED USER)
  file(REMOVE_RECURSE ${FOLDER})
  file(MAKE_DIRECTORY ${FOLDER}/home)
  set(walks ${FOLDER}/walks)
  if(UNWRITABLE)
    file(MAKE_DIRECTORY ${walks}/${USER}.json/held)
  endif()
  set(ENV{DOCTOR_APP_SETTINGS} ${SETTINGS})
  set(ENV{TZ} Asia/Shanghai)
  set(ENV{DOCTOR_APP_NOW} "2025-03-14 09:30")
  set(ENV{DOCTOR_APP_NETWORK} wifi)
  set(until)
  if(DEFINED FAULT)
    set(until --explore-until "${FAULT}")
  endif()
  execute_process(
    COMMAND ${PROGRAM} --explore-as ${USER} --explore-out ${walks} --home ${FOLDER}/home --explore ${SECONDS}
            ${until}
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output
    RESULT_VARIABLE status)
  if(UNWRITABLE)
    if(NOT status STREQUAL "1" OR NOT output MATCHES "cannot write the report ${walks}/${USER}.json")
      message(FATAL_ERROR "the walk ended with status ${status}, not 1 with its report told unwritten:\n${output}")
    endif()
    if(NOT KEEP)
      file(REMOVE_RECURSE ${FOLDER})
    endif()
    return()
  endif()
  if(NOT status EQUAL 0 OR NOT EXISTS ${walks}/${USER}.json)
    message(FATAL_ERROR "the walk ended with status ${status} and no report:\n${output}")
  endif()
  file(READ ${walks}/${USER}.json report)
  string(JSON count LENGTH "${report}" faults)
  set(found FALSE)
  if(count GREATER 0)
    math(EXPR last "${count} - 1")
    foreach(index RANGE ${last})
      string(JSON what GET "${report}" faults ${index} what)
      string(JSON steps LENGTH "${report}" faults ${index} walk)
      set(walk "")
      if(steps GREATER 0)
        math(EXPR last_step "${steps} - 1")
        foreach(step RANGE ${last_step})
          string(JSON line GET "${report}" faults ${index} walk ${step})
          string(APPEND walk "\n    ${line}")
        endforeach()
      endif()
      message("fault as ${USER}: ${what}\n  walk:${walk}")
      string(FIND "${what}" "${FAULT}" at)
      if(NOT at EQUAL -1)
        set(found TRUE)
      endif()
    endforeach()
  endif()
  if(NOT found)
    message(FATAL_ERROR "no fault holding \"${FAULT}\" in the walk's report:\n${report}")
  endif()
  if(NOT KEEP)
    file(REMOVE_RECURSE ${FOLDER})
  endif()
  return()
endif()
if(NOT DEFINED KINDS)
  set(KINDS 191)
endif()
file(REMOVE_RECURSE ${FOLDER})
execute_process(
  COMMAND ${PROGRAM} --explore ${SECONDS} --explore-out ${FOLDER}
  OUTPUT_VARIABLE report
  ERROR_VARIABLE errors
  RESULT_VARIABLE status)
message("${report}${errors}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the explorer ended with status ${status}")
endif()
if(NOT report MATCHES "explored [0-9]+ screens \\(([0-9]+) kinds\\), tapped [0-9]+ controls, 0 faults\n$")
  message(FATAL_ERROR "no last line of a walk without faults")
endif()
if(CMAKE_MATCH_1 LESS KINDS)
  message(FATAL_ERROR "only ${CMAKE_MATCH_1} kinds of screen walked, fewer than ${KINDS}")
endif()
if(NOT KEEP)
  file(REMOVE_RECURSE ${FOLDER})
endif()
