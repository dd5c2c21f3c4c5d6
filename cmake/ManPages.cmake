# The man pages are maintained sources (packaging/man/*.1.in) filled in with the install paths
# and the version, so nothing is run to make them and a cross build works. The game's keys
# come from the one list `tessaly --help` shows (src/base/game_keys.h), its settings from the
# settings table (ManSettings.cmake).
# tests/process/man_pages.sh checks that every option a program takes is in its page.
set(game_keys_header ${CMAKE_SOURCE_DIR}/src/base/game_keys.h)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${game_keys_header})
file(READ ${game_keys_header} game_keys_text)
string(REGEX MATCH "R\"\\(Keys:\n(.*)\\)\"" game_keys_match "${game_keys_text}")
if(NOT game_keys_match)
  message(FATAL_ERROR "${game_keys_header}: no raw \"Keys:\" text")
endif()
# Each key starts a line after two spaces; a line indented further goes on the one before.
# Semicolons would split CMake's lists: they wait as a placeholder until the entries are joined.
string(REPLACE ";" "<semicolon>" game_keys_lines "${CMAKE_MATCH_1}")
string(REPLACE "\n" ";" game_keys_lines "${game_keys_lines}")
set(key_entries)
foreach(line IN LISTS game_keys_lines)
  if(line MATCHES "^  ([^ ]|[^ ].*[^ ])   *([^ ].*)$")
    list(APPEND key_entries ".TP\n.B ${CMAKE_MATCH_1}\n${CMAKE_MATCH_2}")
  elseif(line MATCHES "^ +([^ ].*)$" AND key_entries)
    list(POP_BACK key_entries entry)
    list(APPEND key_entries "${entry} ${CMAKE_MATCH_1}")
  endif()
endforeach()
list(JOIN key_entries "\n" TESSALY_MAN_KEYS)
string(REPLACE "<semicolon>" ";" TESSALY_MAN_KEYS "${TESSALY_MAN_KEYS}")

include(${CMAKE_CURRENT_LIST_DIR}/ManSettings.cmake)

set(TESSALY_MAN_DATADIR ${CMAKE_INSTALL_FULL_DATADIR})
set(TESSALY_MAN_SYSCONFDIR ${CMAKE_INSTALL_FULL_SYSCONFDIR})
set(man_outputs)
foreach(program IN ITEMS tessaly tessaly-dev tessaly-server)
  set(page ${packaged}/man/${program}.1)
  configure_file(${packaging}/man/${program}.1.in ${page} @ONLY)
  list(APPEND man_outputs ${page})
endforeach()
install(FILES ${packaged}/man/tessaly.1 ${packaged}/man/tessaly-dev.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
        COMPONENT game)
install(FILES ${packaged}/man/tessaly-server.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT server)
