# Writes OUT, a header listing the application's texts that tell of a network failure, read
# from the texts headers under CLASSES (each subsystem's *Texts.h, Tool/ToolTexts.h among
# them): every text that speaks of the network ("网络") or of its absence ("无网"). On the
# embedded demo the network is up, so the explorer takes any of them on a screen for a fault;
# read from the sources, the list follows them by itself.
#
#   cmake -DCLASSES=DIR -DOUT=FILE -P NetworkTexts.cmake
cmake_minimum_required(VERSION 3.25)

file(GLOB headers ${CLASSES}/*/*Texts.h)
list(SORT headers)
set(texts)
foreach(header ${headers})
  file(READ ${header} text)
  # Each string literal, escapes and all.
  string(REGEX MATCHALL "\"([^\"\\\\\n]|\\\\.)*\"" literals "${text}")
  foreach(literal ${literals})
    if(literal MATCHES "网络|无网")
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
set(content "#pragma once
// Written by apps/doctor-app/NetworkTexts.cmake from the texts headers of Classes/: the
// application's texts that tell of a network failure (${count}).

#include <array>
#include <string_view>

namespace exploration {

inline constexpr std::array<std::string_view, ${count}> kNetworkTexts = {
${lines}};

}  // namespace exploration
")
# Rewritten only when it changes, so that what includes it is not rebuilt for nothing.
file(CONFIGURE OUTPUT ${OUT} CONTENT "${content}" @ONLY)
