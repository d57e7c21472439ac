# Writes OUT, a header naming every screen class of the application, from the sources under
# CLASSES: the classes derived from ui::ViewController (directly or through classes of their
# own), less those that other screen classes derive from and no source makes as they are (the
# bases every screen builds on) and the navigation and tab controllers, which hold screens
# rather than being one. The
# explorer names what it never entered from this list, so it follows the sources by itself.
#
#   cmake -DCLASSES=DIR -DOUT=FILE -P ScreenClasses.cmake
cmake_minimum_required(VERSION 3.25)

file(GLOB_RECURSE headers ${CLASSES}/*.h)
list(SORT headers)
# The containers of the platform: a class derived from one is no screen.
set(containers NavigationController TabBarController)
set(known)
foreach(header ${headers})
  file(READ ${header} text)
  # A declaration with its base clause, up to the brace that opens its body.
  string(REGEX MATCHALL "(class|struct)[ \t\r\n]+[A-Za-z_][A-Za-z_0-9]*[ \t\r\n]*(final[ \t\r\n]*)?:[^{;]*{" declarations
         "${text}")
  file(RELATIVE_PATH place ${CLASSES} ${header})
  get_filename_component(folder ${place} DIRECTORY)
  foreach(declaration ${declarations})
    # (A REGEX REPLACE anchored at "^" would strike again after its first match: the parts
    # are matched out instead.)
    string(REGEX MATCH "^(class|struct)[ \t\r\n]+([A-Za-z_][A-Za-z_0-9]*)[^:]*:(.*)$" matched "${declaration}")
    set(name ${CMAKE_MATCH_2})
    set(clause "${CMAKE_MATCH_3}")
    string(REGEX MATCHALL "(public|protected|private)[ \t\r\n]+[A-Za-z_:][A-Za-z_0-9:]*" bases "${clause}")
    set(parents)
    foreach(base ${bases})
      string(REGEX MATCH "([A-Za-z_0-9]+)$" base "${base}")
      list(APPEND parents ${base})
    endforeach()
    set(parents_${name} ${parents})
    set(folder_${name} ${folder})
    list(APPEND known ${name})
  endforeach()
endforeach()

# Every class that reaches ui::ViewController through its bases.
set(controllers ViewController ${containers} TableViewController)
set(grew TRUE)
while(grew)
  set(grew FALSE)
  foreach(name ${known})
    if(name IN_LIST controllers)
      continue()
    endif()
    foreach(parent ${parents_${name}})
      if(parent IN_LIST controllers)
        list(APPEND controllers ${name})
        set(grew TRUE)
        break()
      endif()
    endforeach()
  endforeach()
endwhile()

set(bases)
foreach(name ${controllers})
  list(APPEND bases ${parents_${name}})
endforeach()
# The candidates: every controller of the application but the containers.
set(candidates)
foreach(name ${known})
  if(NOT name IN_LIST controllers)
    continue()
  endif()
  set(contained FALSE)
  foreach(parent ${parents_${name}})
    if(parent IN_LIST containers)
      set(contained TRUE)
    endif()
  endforeach()
  if(NOT contained)
    list(APPEND candidates ${name})
  endif()
endforeach()
list(REMOVE_DUPLICATES candidates)

# Where each is made: the sources that make one (create<T>, make<T>, make_shared<T>, any
# function given it as a template argument but a cast or a
# pointer's or container's type) or call a static function of its class
# (a maker such as withAddress()), named by their file. A screen's own source bears its name; a
# subsystem's face, FolderScreens, makes them for other subsystems. Of a base, whose subclasses
# call its functions as their own, only the first kind counts.
file(GLOB_RECURSE sources ${CLASSES}/*.cpp)
list(SORT sources)
foreach(source ${sources})
  file(READ ${source} text)
  string(REGEX MATCHALL "[a-z][A-Za-z_0-9]*<[A-Za-z_0-9, ]+>|[A-Za-z_0-9]+::[a-z][A-Za-z_0-9]*[ \t]*\\(" made "${text}")
  get_filename_component(maker ${source} NAME_WE)
  foreach(one ${made})
    if(one MATCHES "^[a-z_]*(cast|As|Self|_ptr)<|^(function|vector|optional|set|map|pair)<")
      continue()
    endif()
    set(called FALSE)
    if(one MATCHES "::")
      set(called TRUE)
    endif()
    string(REGEX REPLACE "^.*<|>$|::.*$" "" one "${one}")
    string(REPLACE "," ";" one "${one}")
    foreach(name ${one})
      string(STRIP "${name}" name)
      if(NOT name IN_LIST candidates OR name STREQUAL maker OR (called AND name IN_LIST bases))
        continue()
      endif()
      list(APPEND makers_${name} ${maker})
    endforeach()
  endforeach()
endforeach()

# The screens: the candidates that no other derives from, and the bases that are made as they are.
set(screens)
foreach(name ${candidates})
  if(NOT name IN_LIST bases OR DEFINED makers_${name})
    list(APPEND screens ${name})
  endif()
endforeach()
list(SORT screens)

set(lines)
foreach(name ${screens})
  set(makers ${makers_${name}})
  list(REMOVE_DUPLICATES makers)
  list(JOIN makers " " makers)
  string(APPEND lines "    {\"${name}\", \"${folder_${name}}\", \"${makers}\"},\n")
endforeach()
list(LENGTH screens count)
set(content "#pragma once
// Written by apps/doctor-app/explorer/ScreenClasses.cmake from the sources of Classes/: each screen
// class of the application (${count}), the folder of its header and the sources that make one.

#include <array>
#include <string_view>

namespace exploration {

struct ScreenClass {
  std::string_view name, folder;
  std::string_view makers;  // file names without their extension, a space between two
};

inline constexpr std::array<ScreenClass, ${count}> kScreenClasses = {{
${lines}}};

}  // namespace exploration
")
# Rewritten only when it changes, so that what includes it is not rebuilt for nothing.
file(CONFIGURE OUTPUT ${OUT} CONTENT "${content}" @ONLY)
