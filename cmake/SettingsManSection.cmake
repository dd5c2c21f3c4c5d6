# The SETTINGS section of tessaly's man page, made from `tessaly --list-settings` so that the
# page lists what the game's own table holds:
#   cmake -DPROGRAM=path/to/tessaly -DOUTPUT=settings.h2m -P SettingsManSection.cmake
execute_process(COMMAND ${PROGRAM} --list-settings OUTPUT_VARIABLE list RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --list-settings failed: ${result}")
endif()
string(REPLACE "\\" "\\e" list "${list}")  # roff's escape character, should a meaning hold one
file(WRITE ${OUTPUT} "[settings]\n.nf\n${list}.fi\n")
