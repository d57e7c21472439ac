# Runs the explorer on the demo (every user, each on a fresh home in FOLDER, then again after
# a relaunch on it) and passes when it ends without a fault, none of its walks cut short,
# having walked at least KINDS kinds of screen (by default the kinds the explorer reaches,
# less a few). Its report is printed either way: each fault with the walk that led to it, the
# screen classes never entered with their reasons, and the last line
# "explored N screens (K kinds), tapped M controls, F faults". FOLDER is removed when it
# passes, unless KEEP is set.
#
#   cmake -DPROGRAM=doctor-app -DFOLDER=DIR -DSECONDS=S [-DKINDS=K] [-DKEEP=ON] -P RunExplorer.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT DEFINED KINDS)
  set(KINDS 190)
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
