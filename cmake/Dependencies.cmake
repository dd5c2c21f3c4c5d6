# Every library comes from Debian's -dev packages (scripts/deps installs them); the browser
# edition's from Debian's source packages, built for wasm.
if(EMSCRIPTEN)
  include(cmake/WebDependencies.cmake)
  return()
endif()
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2 SDL2_ttf)
# The game reads its pictures with libpng and libjpeg themselves (display/picture_codec.h);
# SDL_image, which brings the libraries of formats it never reads, only writes the tests' and
# benchmarks' pictures and reads them back.
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(SDL2_IMAGE REQUIRED IMPORTED_TARGET SDL2_image)
pkg_check_modules(ALSA REQUIRED IMPORTED_TARGET alsa)  # only to keep its messages off the terminal
find_package(CLI11 2.1 REQUIRED)
pkg_check_modules(MPG123 REQUIRED IMPORTED_TARGET libmpg123)  # the audio runtime's mp3 decoder
pkg_check_modules(JPEG REQUIRED IMPORTED_TARGET libjpeg)  # JPEG pictures kept as their planes
pkg_check_modules(SYSTEMD REQUIRED IMPORTED_TARGET libsystemd)  # the machine's id, app-specific
pkg_check_modules(LIBNOTIFY REQUIRED IMPORTED_TARGET libnotify)  # desktop notifications (reminders)
pkg_check_modules(LIBSECRET REQUIRED IMPORTED_TARGET libsecret-1)  # the session's Secret Service
# Reading aloud: optional, a build without it reports the setting unavailable.
pkg_check_modules(ESPEAK IMPORTED_TARGET espeak-ng)
find_package(nlohmann_json 3.10 REQUIRED)
find_package(CURL REQUIRED)
find_package(Threads REQUIRED)

add_library(tessaly_deps INTERFACE)
target_link_libraries(tessaly_deps INTERFACE PkgConfig::SDL2 PkgConfig::MPG123 PkgConfig::PNG PkgConfig::JPEG
                      PkgConfig::SYSTEMD
                      PkgConfig::ALSA CLI11::CLI11 nlohmann_json::nlohmann_json Threads::Threads ${CMAKE_DL_LIBS})
# libcurl, libsecret and libnotify are opened when first used (src/runtime/http/curl_library.h,
# src/runtime/platform/lazy_library.h): their headers only.
target_include_directories(tessaly_deps INTERFACE $<TARGET_PROPERTY:CURL::libcurl,INTERFACE_INCLUDE_DIRECTORIES>
                           $<TARGET_PROPERTY:PkgConfig::LIBNOTIFY,INTERFACE_INCLUDE_DIRECTORIES>
                           $<TARGET_PROPERTY:PkgConfig::LIBSECRET,INTERFACE_INCLUDE_DIRECTORIES>)
target_compile_options(tessaly_deps INTERFACE $<TARGET_PROPERTY:PkgConfig::LIBSECRET,INTERFACE_COMPILE_OPTIONS>)
