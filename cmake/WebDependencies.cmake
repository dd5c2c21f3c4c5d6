# The browser edition's libraries: built for wasm from Debian's source packages into a prefix
# (scripts/web-deps prints it); the header-only ones are the host's own Debian packages.
set(TESSALY_WEB_PREFIX "" CACHE PATH "The wasm libraries, as scripts/web-deps built them")
if(NOT EXISTS ${TESSALY_WEB_PREFIX}/lib/libSDL2.a)
  message(FATAL_ERROR "TESSALY_WEB_PREFIX (${TESSALY_WEB_PREFIX}) has no wasm libraries: run scripts/web-deps")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH ${TESSALY_WEB_PREFIX})

# nlohmann-json and CLI11 are headers only: the host's copies, through a folder of their own
# so that no other host header is in reach of the wasm compiler.
set(host_headers ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${host_headers})
foreach(header_dir IN ITEMS nlohmann CLI)
  if(NOT EXISTS /usr/include/${header_dir})
    message(FATAL_ERROR "/usr/include/${header_dir} is missing: run scripts/deps")
  endif()
  file(CREATE_LINK /usr/include/${header_dir} ${host_headers}/${header_dir} SYMBOLIC)
endforeach()

add_library(tessaly_deps INTERFACE)
target_include_directories(tessaly_deps SYSTEM INTERFACE
  ${TESSALY_WEB_PREFIX}/include ${TESSALY_WEB_PREFIX}/include/SDL2 ${host_headers})
# In the order they need each other.
foreach(library IN ITEMS SDL2_ttf harfbuzz freetype png16 jpeg mpg123 SDL2 z)
  target_link_libraries(tessaly_deps INTERFACE ${TESSALY_WEB_PREFIX}/lib/lib${library}.a)
endforeach()
target_compile_definitions(tessaly_deps INTERFACE TESSALY_NO_THREADS)
# The game's own messages for a bad option or a failed start are exceptions.
target_compile_options(tessaly_deps INTERFACE -fexceptions)
target_link_options(tessaly_deps INTERFACE -fexceptions)
