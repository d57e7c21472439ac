# Parses every unit the build compiles (compile_commands.json) with clang, as the fuzz build
# compiles it, so that what GCC takes and clang 14 refuses (a structured binding captured by a
# lambda, a declaration GCC reads as an expression) fails the normal build where it was written.
# Run by the target clang_parses (CMakeLists.txt):
#
#   cmake -D BUILD_DIR=... -D CLANG=... [-D LAUNCHER=...] [-D JOBS=...] -P cmake/ClangParse.cmake
#
# The units are parsed by a Ninja file of their own in BUILD_DIR/clang-parse, each unit a step
# that keeps the headers it read: a later build parses again only the units whose text changed,
# and through the compiler cache (LAUNCHER) a clone parses only what no clone parsed before.
# Warnings are GCC's to give (-w): this check is about what clang refuses.

cmake_minimum_required(VERSION 3.25)

if(NOT BUILD_DIR OR NOT CLANG)
  message(FATAL_ERROR "ClangParse.cmake: BUILD_DIR and CLANG are required")
endif()
if(NOT JOBS)
  cmake_host_system_information(RESULT JOBS QUERY NUMBER_OF_LOGICAL_CORES)
endif()

file(READ ${BUILD_DIR}/compile_commands.json units)
string(JSON count LENGTH "${units}")
math(EXPR last "${count} - 1")

# Ninja's own escapes for a path in a build line.
function(ninja_path out path)
  string(REPLACE "$" "$$" path "${path}")
  string(REPLACE " " "$ " path "${path}")
  string(REPLACE ":" "$:" path "${path}")
  set(${out} "${path}" PARENT_SCOPE)
endfunction()

set(steps "")
set(keys "")
foreach(i RANGE ${last})
  string(JSON file GET "${units}" ${i} file)
  # A precompiled header's own unit holds headers only; each unit that uses it reads them too.
  if(NOT file MATCHES "\\.(cpp|cxx|cc)$" OR file MATCHES "cmake_pch\\.hxx\\.cxx$")
    continue()
  endif()
  string(JSON directory GET "${units}" ${i} directory)
  string(JSON command GET "${units}" ${i} command)
  # The unit's own flags: no compiler, output or compile-only step; a precompiled header's text
  # read by the parser itself (clang would take GCC's .gch beside it for one of its own).
  string(REGEX REPLACE "^[^ ]+ (.*)$" "\\1" command "${command}")
  string(REGEX REPLACE " -o [^ ]+" "" command "${command}")
  string(REGEX REPLACE " -c " " " command "${command}")
  string(REGEX REPLACE " -include ([^ ]+)" " -Xclang -include -Xclang \\1" command "${command}")
  string(REPLACE "$" "$$" command "${command}")
  # A source compiled by two targets is parsed as each compiles it; one compiled alike twice, once.
  string(MD5 key "${directory} ${command}")
  if(key IN_LIST keys)
    continue()
  endif()
  list(APPEND keys ${key})
  ninja_path(source "${file}")
  string(APPEND steps
    "build ${key}.parsed: parse ${source}\n"
    "  directory = ${directory}\n"
    "  flags = ${command}\n")
endforeach()

set(rules
  "rule parse\n"
  "  command = cd $directory && ${LAUNCHER} ${CLANG} -fsyntax-only -w $flags -MD -MT $out -MF ${BUILD_DIR}/clang-parse/$out.d && touch ${BUILD_DIR}/clang-parse/$out\n"
  "  depfile = $out.d\n"
  "  deps = gcc\n"
  "  description = clang parses $in\n")
list(JOIN rules "" rules)
file(MAKE_DIRECTORY ${BUILD_DIR}/clang-parse)
# Written only when it changes: Ninja would take a new file for a new build of every step.
set(ninja_file ${BUILD_DIR}/clang-parse/build.ninja)
file(WRITE ${ninja_file}.new "${rules}${steps}")
file(COPY_FILE ${ninja_file}.new ${ninja_file} ONLY_IF_DIFFERENT)
file(REMOVE ${ninja_file}.new)

# Every unit is tried, so that one run names every line clang refuses.
execute_process(COMMAND ninja -C ${BUILD_DIR}/clang-parse -j ${JOBS} -k 0 --quiet RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "clang refuses the units above: the fuzz build (fuzz/build.sh) would not build. "
                      "Write them as clang 14 reads them too (see docs/building-and-testing.md).")
endif()
