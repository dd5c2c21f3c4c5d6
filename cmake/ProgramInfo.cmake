# What the programs say about themselves (--version, the desktop entry, the metainfo, the man
# pages): the one place that holds the display name, the version and the build number.
set(TESSALY_DISPLAY_NAME "Quovera")
set(TESSALY_VERSION ${PROJECT_VERSION})
# The day this version was released, as the metainfo announces it; moves with the version.
set(TESSALY_RELEASE_DATE "2024-03-01")
set(TESSALY_BUILD_NUMBER "2024.3709" CACHE STRING "The build number of the build metadata")
set(TESSALY_APP_ID "org.tessaly.Tessaly")

include(GNUInstallDirs)
set(program_info_dir ${CMAKE_BINARY_DIR}/generated/program_info)
configure_file(${CMAKE_SOURCE_DIR}/cmake/program_info.h.in ${program_info_dir}/program_info.h @ONLY)
add_library(tessaly_program_info INTERFACE)
target_include_directories(tessaly_program_info INTERFACE ${program_info_dir})
