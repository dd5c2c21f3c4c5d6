# `cmake --install`, in three components that packages can take apart:
#   game    the programs the player runs, the desktop entry, the icons, the AppStream metainfo
#           and their man pages
#   data    the resources in the data folder (share/tessaly), the same on every architecture
#   server  tessaly-server, its settings, its systemd unit and system user, its man page
set(packaging ${CMAKE_SOURCE_DIR}/packaging)
set(packaged ${CMAKE_BINARY_DIR}/packaging)

install(TARGETS tessaly tessaly-dev RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT game)
install(DIRECTORY ${TESSALY_RESOURCES_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tessaly COMPONENT data)

configure_file(${packaging}/tessaly.desktop.in ${packaged}/${TESSALY_APP_ID}.desktop @ONLY)
install(FILES ${packaged}/${TESSALY_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT game)

include(cmake/InstallServer.cmake)
include(cmake/InstallIcons.cmake)
include(cmake/ManPages.cmake)
include(cmake/Metainfo.cmake)

add_custom_target(packaging ALL DEPENDS ${icon_outputs} ${scalable_icon} ${man_outputs} ${metainfo_outputs})
