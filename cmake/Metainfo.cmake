# The AppStream metainfo, and the screenshots it names, made by the game's own headless driver
# from packaging/screenshots/*.script (one picture each) so they show the build as it is. They
# are published at the metainfo's screenshot addresses; a cross build, which cannot run the
# game, leaves them out.
set(TESSALY_HOMEPAGE "https://tessaly.org/" CACHE STRING "The game's web site")
set(TESSALY_SCREENSHOT_BASE "${TESSALY_HOMEPAGE}screenshots/${TESSALY_VERSION}" CACHE STRING
    "Where the published screenshots are")
configure_file(${packaging}/tessaly.metainfo.xml.in ${packaged}/${TESSALY_APP_ID}.metainfo.xml @ONLY)
install(FILES ${packaged}/${TESSALY_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT game)

set(metainfo_outputs)
if(NOT CMAKE_CROSSCOMPILING)
  file(GLOB screenshot_scripts CONFIGURE_DEPENDS ${packaging}/screenshots/*.script)
  foreach(script IN LISTS screenshot_scripts)
    get_filename_component(name ${script} NAME_WE)
    set(shot ${packaged}/screenshots/${name}.png)
    add_custom_command(OUTPUT ${shot}
      COMMAND ${CMAKE_COMMAND} -E rm -rf ${packaged}/screenshots/${name}.documents
      COMMAND ${CMAKE_COMMAND} -D "SCRIPT=${script}" -D "SHOT=${shot}" -D "OUT=${packaged}/screenshots/${name}.script"
        -P ${CMAKE_SOURCE_DIR}/cmake/ScreenshotScript.cmake
      COMMAND $<TARGET_FILE:tessaly> --headless --size 540x960 --seed 7 --resources ${TESSALY_RESOURCES_DIR}
        --set serverPrefix=http:// --set serverDomain=127.0.0.1:9
        --documents ${packaged}/screenshots/${name}.documents --script ${packaged}/screenshots/${name}.script
      DEPENDS tessaly resources ${script} ${CMAKE_SOURCE_DIR}/cmake/ScreenshotScript.cmake
      COMMENT "screenshot ${name}" VERBATIM)
    list(APPEND metainfo_outputs ${shot})
  endforeach()
endif()
