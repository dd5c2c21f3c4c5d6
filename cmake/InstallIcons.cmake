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
install(DIRECTORY ${packaged}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons COMPONENT game)
