# Copies the committed resource sources (settings, fonts we ship as files) into the build tree.
# Generated resources (Bible text, art, sounds) are added by their tools as dependencies of
# the `resources` target.
file(GLOB_RECURSE resource_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/resources/*)
set(resource_outputs)
foreach(source IN LISTS resource_sources)
  file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR}/assets/resources ${source})
  set(output ${TESSALY_RESOURCES_DIR}/${relative})
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${source} ${output}
    DEPENDS ${source} COMMENT "resource ${relative}" VERBATIM)
  list(APPEND resource_outputs ${output})
endforeach()
add_custom_target(resources ALL DEPENDS ${resource_outputs})
get_property(generated_resource_targets GLOBAL PROPERTY TESSALY_RESOURCE_TARGETS)
if(generated_resource_targets)
  add_dependencies(resources ${generated_resource_targets})
endif()
add_dependencies(tessaly resources)
add_dependencies(tessaly-dev resources)
