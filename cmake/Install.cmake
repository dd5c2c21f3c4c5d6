# `cmake --install`: the three programs, the resources in the data folder (share/tessaly),
# the desktop entry, the icons in the hicolor sizes, the AppStream metainfo, the man pages
# and the server's systemd unit.
set(packaging ${CMAKE_SOURCE_DIR}/packaging)
set(packaged ${CMAKE_BINARY_DIR}/packaging)
set(TESSALY_SYSTEMD_UNIT_DIR "lib/systemd/system" CACHE STRING "Where the server's unit goes, under the prefix")

install(TARGETS tessaly tessaly-dev tessaly-server RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The sources of the sounds are nothing the game reads; they go with the documentation, for
# the licences that ask for them to travel with the sounds.
install(DIRECTORY ${TESSALY_RESOURCES_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tessaly
        REGEX "/sounds/sources$" EXCLUDE)
install(DIRECTORY ${TESSALY_RESOURCES_DIR}/sounds/sources/ DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tessaly/sound-sources)

configure_file(${packaging}/tessaly.desktop.in ${packaged}/${TESSALY_APP_ID}.desktop @ONLY)
configure_file(${packaging}/tessaly.metainfo.xml.in ${packaged}/${TESSALY_APP_ID}.metainfo.xml @ONLY)
install(FILES ${packaged}/${TESSALY_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${packaged}/${TESSALY_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

set(TESSALY_SERVER_BIN ${CMAKE_INSTALL_FULL_BINDIR}/tessaly-server)
set(TESSALY_SERVER_EXAMPLE_DIR ${CMAKE_INSTALL_FULL_DATADIR}/tessaly-server)
configure_file(${packaging}/tessaly-server.service.in ${packaged}/tessaly-server.service @ONLY)
install(FILES ${packaged}/tessaly-server.service DESTINATION ${TESSALY_SYSTEMD_UNIT_DIR})
install(FILES ${CMAKE_SOURCE_DIR}/server/settings.json DESTINATION ${CMAKE_INSTALL_DATADIR}/tessaly-server
        RENAME settings.example.json)

# The icons: the game's own picture (assets/art/appicon.svg, as the art build expands it),
# drawn at each size rather than scaled from one bitmap.
set(icon_svg ${CMAKE_BINARY_DIR}/tools/art/work/svg/appicon.png.svg)
set(icon_outputs)
foreach(size IN ITEMS 16 22 24 32 48 64 128 256 512)
  set(icon ${packaged}/icons/hicolor/${size}x${size}/apps/${TESSALY_APP_ID}.png)
  add_custom_command(OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${packaged}/icons/hicolor/${size}x${size}/apps
    COMMAND ${TESSALY_RSVG} -w ${size} -h ${size} -o ${icon} ${icon_svg}
    DEPENDS art ${CMAKE_SOURCE_DIR}/assets/art/appicon.svg
    COMMENT "icon ${size}x${size}" VERBATIM)
  list(APPEND icon_outputs ${icon})
endforeach()
set(scalable_icon ${packaged}/icons/hicolor/scalable/apps/${TESSALY_APP_ID}.svg)
add_custom_command(OUTPUT ${scalable_icon}
  COMMAND ${CMAKE_COMMAND} -E copy ${icon_svg} ${scalable_icon}
  DEPENDS art ${CMAKE_SOURCE_DIR}/assets/art/appicon.svg VERBATIM)

# The man pages are made from each program's --help, so they list every flag it has; the
# game's also lists its settings, from the settings table.
find_program(TESSALY_HELP2MAN help2man REQUIRED)
set(settings_section ${packaged}/man/tessaly-settings.h2m)
add_custom_command(OUTPUT ${settings_section}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${packaged}/man
  COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:tessaly> -DOUTPUT=${settings_section}
    -P ${CMAKE_SOURCE_DIR}/cmake/SettingsManSection.cmake
  DEPENDS tessaly ${CMAKE_SOURCE_DIR}/cmake/SettingsManSection.cmake
  COMMENT "man page section: the settings" VERBATIM)
set(man_outputs)
foreach(program IN ITEMS tessaly tessaly-dev tessaly-server)
  set(page ${packaged}/man/${program}.1)
  set(includes --include ${packaging}/man/${program}.h2m)
  set(extra_depends)
  if(program STREQUAL "tessaly")
    list(APPEND includes --include ${settings_section})
    list(APPEND extra_depends ${settings_section})
  endif()
  add_custom_command(OUTPUT ${page}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${packaged}/man
    COMMAND ${TESSALY_HELP2MAN} --no-info --section 1 ${includes}
      --output ${page} $<TARGET_FILE:${program}>
    DEPENDS ${program} ${packaging}/man/${program}.h2m ${extra_depends}
    COMMENT "man page ${program}.1" VERBATIM)
  list(APPEND man_outputs ${page})
endforeach()

add_custom_target(packaging ALL DEPENDS ${icon_outputs} ${scalable_icon} ${man_outputs})
install(DIRECTORY ${packaged}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${man_outputs} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
