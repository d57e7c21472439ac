# Runs the faults pass on the demo (the doctor 13800000000 on a fresh home in FOLDER, then again
# after a relaunch on it, then ended while a fault holds and started again, twelve times) and
# passes when it ends without a fault, every kind of fault brought and no walk cut short. Its
# report is printed either way: each kind brought with where it began and ended, each fault with
# the walk that led to it, each end with what the start after it compared, and the last line
# "explored N screens under K kinds of fault, F faults". FOLDER is removed when it passes,
# unless KEEP is set.
#
#   cmake -DPROGRAM=doctor-app -DFOLDER=DIR -DSECONDS=S [-DKEEP=ON] -P RunFaults.cmake
#
# With SETTINGS (a settings file that breaks the demo on purpose) and FAULT, it passes when the
# report holds a fault whose words hold FAULT.
#
#   cmake -DPROGRAM=doctor-app -DFOLDER=DIR -DSECONDS=S -DSETTINGS=FILE -DFAULT=TEXT -P RunFaults.cmake
#
# With WRITES instead of SECONDS, it runs the pass's own writes (`--explore-faults-writes`):
# WRITES runs drawn by the seed ("all" for every step's), each failing or ending one durable
# step of the walk, besides those every drawn pass takes, and passes when it ends without a fault,
# its report saying that WRITES runs were drawn, its last line
# "failed and ended S of D durable steps in R runs, 0 faults".
#
#   cmake -DPROGRAM=doctor-app -DFOLDER=DIR -DWRITES=N [-DKEEP=ON] -P RunFaults.cmake
#
# With APPLICATION besides, each run starts that build of the application instead (an older
# one, whose faults the pass then reports): `--explore-program APPLICATION`.
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${FOLDER})
if(DEFINED SETTINGS)
  set(ENV{DOCTOR_APP_SETTINGS} ${SETTINGS})
endif()
if(DEFINED WRITES)
  set(pass --explore-faults-writes ${WRITES})
  if(DEFINED APPLICATION)
    list(APPEND pass --explore-program ${APPLICATION})
  endif()
  set(last "failed and ended [0-9]+ of [0-9]+ durable steps in [0-9]+ runs, 0 faults\n$")
else()
  set(pass --explore-faults ${SECONDS})
  set(last "explored [0-9]+ screens under ([0-9]+) kinds of fault, 0 faults\n$")
endif()
execute_process(
  COMMAND ${PROGRAM} ${pass} --explore-out ${FOLDER}
  OUTPUT_VARIABLE report
  ERROR_VARIABLE errors
  RESULT_VARIABLE status)
message("${report}${errors}")
if(DEFINED FAULT)
  string(FIND "${report}" "fault: " first)
  string(FIND "${report}" "${FAULT}" at)
  if(first EQUAL -1 OR at EQUAL -1)
    message(FATAL_ERROR "no fault holding \"${FAULT}\" in the report")
  endif()
else()
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the faults pass ended with status ${status}")
  endif()
  if(NOT report MATCHES "${last}")
    message(FATAL_ERROR "no last line of a pass without faults")
  endif()
  if(report MATCHES ": never\n")
    message(FATAL_ERROR "a kind of fault was never brought")
  endif()
  # WRITES runs are drawn; those taken whatever was drawn are counted apart.
  if(WRITES MATCHES "^[0-9]+$" AND NOT report MATCHES "; ${WRITES} of their [0-9]+ runs drawn by the seed [0-9]+ ")
    message(FATAL_ERROR "the report does not count apart the runs drawn, ${WRITES}")
  endif()
endif()
if(NOT KEEP)
  file(REMOVE_RECURSE ${FOLDER})
endif()
