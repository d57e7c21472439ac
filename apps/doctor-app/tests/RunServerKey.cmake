# A start against another API server (--api-base) takes a public key of that server's own in
# the setting RSAPublicKeyPEM: with none, with a text that is no key, or with the demo's key
# (the default of Resources/Info.json, whose private half ships with the demo), written in
# either form, the start is refused in words that name the setting and ends with a status other
# than 0. With a key of its own it starts, and so does the demo's own start (no --api-base),
# whatever its settings say of the key. Each start reads no command (an empty standard input).
cmake_minimum_required(VERSION 3.25)
set(tests ${CMAKE_CURRENT_LIST_DIR})
execute_process(COMMAND mktemp -d ${FOLDER}.XXXXXX OUTPUT_VARIABLE run_folder OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE made)
if(NOT made EQUAL 0)
  message(FATAL_ERROR "cannot make a folder beside ${FOLDER}")
endif()
set(ENV{TZ} Asia/Shanghai)
set(ENV{DOCTOR_APP_NETWORK} wifi)
unset(ENV{DOCTOR_APP_LOG})
# name | settings file ("" for none) | --api-base given | starts
set(cases
  "no settings file||ON|"
  "the demo's key in PKCS #1 form|${tests}/server-key/demo-key-settings.json|ON|"
  "a text that is no key|${tests}/server-key/no-key-settings.json|ON|"
  "a key of its own|${tests}/settings.json|ON|starts"
  "the demo, no settings file|||starts"
  "the demo, with the demo's key written otherwise|${tests}/server-key/demo-key-settings.json||starts")
set(number 0)
foreach(case IN LISTS cases)
  math(EXPR number "${number} + 1")
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 settings)
  list(GET fields 2 other_server)
  list(GET fields 3 starts)
  if(settings STREQUAL "")
    unset(ENV{DOCTOR_APP_SETTINGS})
  else()
    set(ENV{DOCTOR_APP_SETTINGS} ${settings})
  endif()
  set(api_base)
  if(other_server)
    set(api_base --api-base http://127.0.0.1:9/)
  endif()
  file(MAKE_DIRECTORY ${run_folder}/home${number})
  execute_process(
    COMMAND ${PROGRAM} --home ${run_folder}/home${number} ${api_base}
    INPUT_FILE /dev/null
    OUTPUT_VARIABLE output
    ERROR_VARIABLE errors
    RESULT_VARIABLE status
    TIMEOUT 50)
  if(starts)
    if(NOT status EQUAL 0 OR errors MATCHES "RSAPublicKeyPEM")
      message(FATAL_ERROR "${name}: the start was refused (status ${status}):\n${errors}")
    endif()
  elseif(status EQUAL 0 OR NOT errors MATCHES "the setting RSAPublicKeyPEM")
    message(FATAL_ERROR "${name}: the start went on (status ${status}) without the words that name the setting:\n${errors}")
  endif()
endforeach()
file(REMOVE_RECURSE ${run_folder})
