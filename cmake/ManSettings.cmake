# The SETTINGS section of tessaly's man page, read from the settings table itself
# (src/base/setting_table.h) rather than from a run of the built program, so a cross build
# makes the same page. Each entry there is setting_kind::text("name", "default", "meaning") or
# setting_kind::wholeNumber("name", N, "meaning"), its strings perhaps split into adjacent
# literals over several lines.
set(setting_table_header ${CMAKE_SOURCE_DIR}/src/base/setting_table.h)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${setting_table_header})
file(READ ${setting_table_header} setting_table_text)
string(REGEX MATCH "kSettingTable = {(.*)};" setting_table_match "${setting_table_text}")
if(NOT setting_table_match)
  message(FATAL_ERROR "${setting_table_header}: no kSettingTable")
endif()
# Adjacent literals (split over lines) joined, semicolons kept from splitting CMake's lists.
string(REGEX REPLACE "\" *\n[ \n]*\"" "" setting_entries "${CMAKE_MATCH_1}")
string(REPLACE ";" "<semicolon>" setting_entries "${setting_entries}")
set(string_literal "\"((\\\\.|[^\"\\\\])*)\"")
string(REGEX MATCHALL "setting_kind::(text|wholeNumber)\\([ \n]*${string_literal},[ \n]*(${string_literal}|[0-9]+),[ \n]*${string_literal}\\)"
       setting_definitions "${setting_entries}")
set(man_settings)
foreach(definition IN LISTS setting_definitions)
  string(REGEX MATCH "setting_kind::(text|wholeNumber)\\([ \n]*${string_literal},[ \n]*(${string_literal}|[0-9]+),[ \n]*${string_literal}\\)"
         _ "${definition}")
  set(name "${CMAKE_MATCH_2}")
  set(meaning "${CMAKE_MATCH_7}")
  if(CMAKE_MATCH_1 STREQUAL "text")
    set(kind "text, default \"${CMAKE_MATCH_5}\"")
  else()
    set(kind "whole number, default ${CMAKE_MATCH_4}")
  endif()
  # C++ escapes become plain text; roff's own escape character is doubled.
  foreach(var IN ITEMS kind meaning)
    string(REPLACE "\\\"" "\"" ${var} "${${var}}")
    string(REPLACE "\\" "\\e" ${var} "${${var}}")
  endforeach()
  list(APPEND man_settings ".TP\n.B ${name}\n(${kind}) ${meaning}")
endforeach()
list(LENGTH man_settings setting_count)
if(setting_count EQUAL 0)
  message(FATAL_ERROR "${setting_table_header}: no settings read from kSettingTable")
endif()
list(JOIN man_settings "\n" TESSALY_MAN_SETTINGS)
string(REPLACE "<semicolon>" ";" TESSALY_MAN_SETTINGS "${TESSALY_MAN_SETTINGS}")
