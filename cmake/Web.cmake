# The browser edition: tessaly.html, .js, .wasm and .data in dist/, with the web app manifest,
# the icons and the service worker beside them (the folder the game's server serves). Its
# resources are a desktop build's of the same tree, without the sound sources and with the
# Bible texts and the music tracks beside the page instead of in the first download
# (packaging/web/stage.sh).
set(TESSALY_HOST_BUILD "" CACHE PATH "A desktop build of this tree, whose resources the page carries")
if(NOT EXISTS ${TESSALY_HOST_BUILD}/resources/settings.json)
  message(FATAL_ERROR "TESSALY_HOST_BUILD (${TESSALY_HOST_BUILD}) has no resources: scripts/build web builds one")
endif()
set(web_page ${CMAKE_SOURCE_DIR}/packaging/web)
set(web_dist ${CMAKE_BINARY_DIR}/dist)
set(web_stage ${CMAKE_BINARY_DIR}/web-resources)
set(web_stamp ${CMAKE_BINARY_DIR}/web-resources.stamp)

# Runs every build; the stamp changes only when the staged files did, so the page is linked
# again only then.
add_custom_target(web_resources
  COMMAND bash ${web_page}/stage.sh ${TESSALY_HOST_BUILD} ${web_stage} ${web_dist} ${web_stamp}
  BYPRODUCTS ${web_stamp}
  COMMENT "web: resources" VERBATIM)
add_dependencies(tessaly web_resources)

# The text engine's fallback font is the system's DejaVu Sans (fonts-dejavu-core); the page
# carries it at the same path, so text is measured as on the desktop.
set(fallback_font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
if(NOT EXISTS ${fallback_font})
  message(FATAL_ERROR "${fallback_font} is missing: run scripts/deps")
endif()

# Debian's emscripten runs Node modules (acorn) from where Debian's nodejs keeps them; a
# Node.js from elsewhere is told, so a plain `cmake --build build/web` links too.
set_property(TARGET tessaly PROPERTY RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs")

set_target_properties(tessaly PROPERTIES SUFFIX ".html" RUNTIME_OUTPUT_DIRECTORY ${web_dist}
  LINK_DEPENDS "${web_stamp};${web_page}/shell.html;${CMAKE_SOURCE_DIR}/src/runtime/web/library.js")
target_link_options(tessaly PRIVATE
  "SHELL:--js-library ${CMAKE_SOURCE_DIR}/src/runtime/web/library.js"
  "SHELL:--shell-file ${web_page}/shell.html"
  "SHELL:--preload-file ${web_stage}@/resources"
  "SHELL:--preload-file ${fallback_font}@${fallback_font}"
  -sENVIRONMENT=web
  -sMINIFY_HTML=0  # Debian's emscripten calls htmlmin wrongly; the page is small anyway
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB
  -sFORCE_FILESYSTEM=1
  -lidbfs.js
  -sINVOKE_RUN=0
  -sEXIT_RUNTIME=0
  "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free','_tessaly_display_dump']"
  "-sEXPORTED_RUNTIME_METHODS=['FS','callMain','allocateUTF8','UTF8ToString','ccall']")

# The page's own files, finished once the program is linked: the service worker names every
# file it keeps under a version made of their contents.
add_custom_command(TARGET tessaly POST_BUILD
  COMMAND bash ${web_page}/finish.sh ${web_page} ${TESSALY_HOST_BUILD} ${web_dist}
  COMMENT "web: manifest, icons and service worker" VERBATIM)
