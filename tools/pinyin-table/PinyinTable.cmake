# Generates the pinyin reading tables from the Unicode Han database that the Debian
# package unicode-data installs, with a small host tool built here.
# Sets PINYIN_TABLE_SOURCE to the generated source for the caller to compile.

find_package(BZip2 REQUIRED)
find_file(UNIHAN_READINGS Unihan_Readings.txt.bz2 PATHS /usr/share/unicode NO_DEFAULT_PATH)
find_file(UNIHAN_OTHER_MAPPINGS Unihan_OtherMappings.txt.bz2 PATHS /usr/share/unicode NO_DEFAULT_PATH)
if(NOT UNIHAN_READINGS OR NOT UNIHAN_OTHER_MAPPINGS)
  message(FATAL_ERROR "The Unicode Han database is missing: install unicode-data (scripts/install-deps.sh)")
endif()

add_executable(pinyin_table_generator ${CMAKE_CURRENT_LIST_DIR}/PinyinTableGenerator.cpp)
target_link_libraries(pinyin_table_generator PRIVATE BZip2::BZip2 doctor_warnings)

set(PINYIN_TABLE_SOURCE ${CMAKE_CURRENT_BINARY_DIR}/generated/ChineseToPinyinTable.cpp)
add_custom_command(
  OUTPUT ${PINYIN_TABLE_SOURCE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/generated
  COMMAND pinyin_table_generator ${UNIHAN_READINGS} ${UNIHAN_OTHER_MAPPINGS} ${PINYIN_TABLE_SOURCE}
  DEPENDS pinyin_table_generator ${UNIHAN_READINGS} ${UNIHAN_OTHER_MAPPINGS}
  COMMENT "Generating the pinyin tables from the Unicode Han database"
  VERBATIM)
