# The runtime's backends that differ by platform: the desktop's, or the browser's in
# src/runtime/web/. The runtime's folder is globbed whole; the other platform's files are left
# out of the build here.
set(desktop_only_sources
  core/durable_storage.cpp http/curl_http.cpp http/curl_library.cpp http/url_parts_curl.cpp
  platform/desktop_backends.cpp platform/machine_id.cpp platform/run_windowed.cpp
  platform/freed_memory.cpp platform/lazy_library.cpp platform/sound_system.cpp
  services/command_runner.cpp services/desktop_notifications.cpp services/libnotify_display.cpp
  services/reminder_scheduler.cpp services/secret_service_store.cpp)
if(EMSCRIPTEN)
  list(TRANSFORM desktop_only_sources PREPEND ${CMAKE_SOURCE_DIR}/src/runtime/)
  set(left_out ${desktop_only_sources})
else()
  file(GLOB left_out CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/runtime/web/*.cpp)
endif()
if(left_out)
  set_source_files_properties(${left_out} TARGET_DIRECTORY tessaly_runtime PROPERTIES HEADER_FILE_ONLY ON)
endif()
