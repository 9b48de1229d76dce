# Embeds every file under resources/ (templates/*.ui, bitmaps/*, the icon) into the object library
# tavrelo_resources with Qt's resource system, under the prefix ":/" and the file's path below
# resources/ (resources/templates/fManut_GRP.ui -> ":/templates/fManut_GRP.ui").
# An object library keeps the resource's registration code linked in whatever links it: the
# program and the screen tests link tavrelo_resources; the kit itself never needs to.
set(TAVRELO_RESOURCES_DIR ${CMAKE_SOURCE_DIR}/resources)
file(GLOB_RECURSE tavrelo_resource_files CONFIGURE_DEPENDS RELATIVE ${TAVRELO_RESOURCES_DIR}
  ${TAVRELO_RESOURCES_DIR}/templates/* ${TAVRELO_RESOURCES_DIR}/bitmaps/* ${TAVRELO_RESOURCES_DIR}/icons/*)
add_library(tavrelo_resources OBJECT ${TAVRELO_RESOURCES_DIR}/resources_anchor.cpp)
target_link_libraries(tavrelo_resources PUBLIC Qt6::Core)
if(tavrelo_resource_files)
  set(tavrelo_resource_paths)
  foreach(f IN LISTS tavrelo_resource_files)
    list(APPEND tavrelo_resource_paths ${TAVRELO_RESOURCES_DIR}/${f})
  endforeach()
  qt_add_resources(tavrelo_resources "tavrelo_resources" PREFIX "/" BASE ${TAVRELO_RESOURCES_DIR}
    FILES ${tavrelo_resource_paths})
endif()
