# The server's part of the install: the program, its settings in the system's configuration
# folder, its system user (sysusers.d) and the systemd unit. The paths are settled when
# installing, so `cmake --install --prefix DIR` puts everything under DIR (the settings too,
# even when the configuration folder was given as /etc) and gives a unit that starts DIR's
# server with DIR's settings.
install(TARGETS tessaly-server RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT server)

# Where systemd wants units, as "@ROOT@/…" or "@PREFIX@/…": its root prefix (/ on systems with
# /lib apart from /usr/lib) or its prefix, decided when installing.
find_package(PkgConfig REQUIRED)
function(systemd_dir variable out)
  execute_process(COMMAND ${PKG_CONFIG_EXECUTABLE} --define-variable=prefix=@PREFIX@
                    --define-variable=rootprefix=@ROOT@ --define-variable=root_prefix=@ROOT@
                    systemd --variable=${variable}
                  OUTPUT_VARIABLE dir OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  set(${out} "${dir}" PARENT_SCOPE)
endfunction()
systemd_dir(systemdsystemunitdir systemd_unit_dir)
systemd_dir(sysusersdir systemd_sysusers_dir)
if(NOT systemd_unit_dir)
  set(systemd_unit_dir "@PREFIX@/lib/systemd/system")
endif()
if(NOT systemd_sysusers_dir)
  set(systemd_sysusers_dir "@PREFIX@/lib/sysusers.d")
endif()
set(TESSALY_SYSTEMD_UNIT_DIR ${systemd_unit_dir} CACHE STRING
    "Where the server's unit goes (@PREFIX@: the install prefix; @ROOT@: / for the prefix /usr, else the prefix; a relative path: under the prefix)")
set(TESSALY_SYSUSERS_DIR ${systemd_sysusers_dir} CACHE STRING "Where the server's sysusers.d file goes")

# The unit keeps the two paths that are known only when installing as placeholders.
set(TESSALY_SERVER_BIN "@TESSALY_SERVER_BIN@")
set(TESSALY_SERVER_SETTINGS "@TESSALY_SERVER_SETTINGS@")
configure_file(${packaging}/tessaly-server.service.in ${packaged}/tessaly-server.service.in @ONLY)
install(CODE "
  set(prefix \"\${CMAKE_INSTALL_PREFIX}\")
  set(root \"\${prefix}\")
  if(prefix STREQUAL \"/usr\")
    set(root \"\")
  endif()
  set(sysconfdir \"${CMAKE_INSTALL_SYSCONFDIR}\")
  if(NOT IS_ABSOLUTE \"\${sysconfdir}\")
    set(sysconfdir \"\${prefix}/\${sysconfdir}\")
  elseif(NOT prefix STREQUAL \"${CMAKE_INSTALL_PREFIX}\")
    set(sysconfdir \"\${prefix}/etc\")
  endif()
  string(REPLACE \"@PREFIX@\" \"\${prefix}\" unit_dir \"${TESSALY_SYSTEMD_UNIT_DIR}\")
  string(REPLACE \"@ROOT@\" \"\${root}\" unit_dir \"\${unit_dir}\")
  string(REPLACE \"@PREFIX@\" \"\${prefix}\" sysusers_dir \"${TESSALY_SYSUSERS_DIR}\")
  foreach(dir IN ITEMS unit_dir sysusers_dir)
    if(NOT IS_ABSOLUTE \"\${\${dir}}\")
      set(\${dir} \"\${prefix}/\${\${dir}}\")
    endif()
  endforeach()
  set(TESSALY_SERVER_BIN \"\${prefix}/${CMAKE_INSTALL_BINDIR}/tessaly-server\")
  set(TESSALY_SERVER_SETTINGS \"\${sysconfdir}/tessaly-server/settings.json\")
  configure_file(\"${packaged}/tessaly-server.service.in\" \"${packaged}/installed/tessaly-server.service\" @ONLY)
  file(INSTALL \"${CMAKE_SOURCE_DIR}/server/settings.json\" DESTINATION \"\${sysconfdir}/tessaly-server\")
  file(INSTALL \"${packaged}/installed/tessaly-server.service\" DESTINATION \"\${unit_dir}\")
  file(INSTALL \"${packaging}/tessaly-server.sysusers\" DESTINATION \"\${sysusers_dir}\"
       RENAME tessaly-server.conf)
" COMPONENT server)
