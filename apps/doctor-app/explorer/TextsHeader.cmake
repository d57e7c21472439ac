# write_texts_header(OUT VARIABLE WHAT MATCHES... [EXCEPT REGEX]): writes OUT, a header holding
# exploration::VARIABLE, the application's texts read from the texts headers under CLASSES (each
# subsystem's *Texts.h) whose literal matches every one of MATCHES and not EXCEPT; WHAT says in
# the header what they tell of. Read from the sources, the list follows them by itself.
function(write_texts_header out variable what)
  cmake_parse_arguments(PARSE_ARGV 3 ARG "" "EXCEPT" "")
  file(GLOB headers ${CLASSES}/*/*Texts.h)
  list(SORT headers)
  set(texts)
  foreach(header ${headers})
    file(READ ${header} text)
    # Each string literal, escapes and all.
    string(REGEX MATCHALL "\"([^\"\\\\\n]|\\\\.)*\"" literals "${text}")
    foreach(literal ${literals})
      set(taken ON)
      foreach(pattern ${ARG_UNPARSED_ARGUMENTS})
        if(NOT literal MATCHES "${pattern}")
          set(taken OFF)
        endif()
      endforeach()
      if(taken AND DEFINED ARG_EXCEPT AND literal MATCHES "${ARG_EXCEPT}")
        set(taken OFF)
      endif()
      if(taken)
        list(APPEND texts "${literal}")
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES texts)
  list(SORT texts)

  set(lines)
  foreach(literal ${texts})
    string(APPEND lines "    ${literal},\n")
  endforeach()
  list(LENGTH texts count)
  get_filename_component(name ${out} NAME_WE)
  # The folder of the script that calls this one (explorer/, faults/).
  get_filename_component(folder ${CMAKE_CURRENT_LIST_DIR} NAME)
  set(content "#pragma once
// Written by apps/doctor-app/${folder}/${name}.cmake from the texts headers of Classes/: the
// application's texts that tell of ${what} (${count}).

#include <array>
#include <string_view>

namespace exploration {

inline constexpr std::array<std::string_view, ${count}> ${variable} = {
${lines}};

}  // namespace exploration
")
  # Rewritten only when it changes, so that what includes it is not rebuilt for nothing.
  file(CONFIGURE OUTPUT ${out} CONTENT "${content}" @ONLY)
endfunction()
