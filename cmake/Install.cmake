# `cmake --install`, in three components that packages can take apart:
#   game    the programs the player runs, the desktop entry, the icons, the AppStream metainfo
#           and their man pages
#   data    the resources in the data folder (share/tessaly), the same on every architecture
#   server  tessaly-server, its settings, its systemd unit and system user, its man page
set(packaging ${CMAKE_SOURCE_DIR}/packaging)
set(packaged ${CMAKE_BINARY_DIR}/packaging)

set(TESSALY_GAME_BINDIR ${CMAKE_INSTALL_BINDIR} CACHE STRING "Where the game's programs go (Debian's are in games)")
install(TARGETS tessaly tessaly-dev RUNTIME DESTINATION ${TESSALY_GAME_BINDIR} COMPONENT game)
# The sources of the sounds are nothing the game reads; they go with the documentation, for
# the licences that ask for them to travel with the sounds (a package puts them in its own
# documentation folder).
set(TESSALY_SOUND_SOURCES_DIR ${CMAKE_INSTALL_DATADIR}/doc/tessaly/sound-sources
    CACHE STRING "Where the sources of the sounds go, under the prefix")
install(DIRECTORY ${TESSALY_RESOURCES_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tessaly COMPONENT data
        REGEX "/sounds/sources$" EXCLUDE)
install(DIRECTORY ${TESSALY_RESOURCES_DIR}/sounds/sources/ DESTINATION ${TESSALY_SOUND_SOURCES_DIR} COMPONENT data)

# A distribution's package links the fonts that come from its own packages to their copies
# instead of shipping them twice (the game opens the file by its name in fonts/).
option(TESSALY_LINK_SYSTEM_FONTS "Install the fonts of Debian packages as links to the system's copies" OFF)
get_property(system_fonts GLOBAL PROPERTY TESSALY_SYSTEM_FONTS)
if(TESSALY_LINK_SYSTEM_FONTS)
  foreach(pair IN LISTS system_fonts)
    string(REGEX MATCH "^([^=]+)=(.*)$" _ "${pair}")
    install(CODE "
      set(link \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/tessaly/fonts/${CMAKE_MATCH_1}\")
      file(REMOVE \"\${link}\")
      file(CREATE_LINK \"${CMAKE_MATCH_2}\" \"\${link}\" SYMBOLIC)
      message(STATUS \"Linking: \${link} -> ${CMAKE_MATCH_2}\")
    " COMPONENT data)
  endforeach()
endif()

configure_file(${packaging}/tessaly.desktop.in ${packaged}/${TESSALY_APP_ID}.desktop @ONLY)
install(FILES ${packaged}/${TESSALY_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT game)

include(cmake/InstallServer.cmake)
include(cmake/InstallIcons.cmake)
include(cmake/ManPages.cmake)
include(cmake/Metainfo.cmake)

add_custom_target(packaging ALL DEPENDS ${icon_outputs} ${scalable_icon} ${man_outputs} ${metainfo_outputs})
