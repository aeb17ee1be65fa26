# What `cmake --install` puts into the prefix: the libraries as the targets Vek::<part> of the
# CMake package "Vek" (find_package(Vek 1.0 REQUIRED COMPONENTS geobasics dodudu ...)), their
# headers under include/vek/, a pkg-config file for each library that needs no Qt, and the
# tools. Install components: runtime (shared libraries), dev (headers, package files, link
# names, static libraries) and tools (the command-line tools and the atlas viewer).
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(VEK_CMAKE_INSTALL_DIR "${CMAKE_INSTALL_LIBDIR}/cmake/Vek")
set(VEK_PKGCONFIG_INSTALL_DIR "${CMAKE_INSTALL_LIBDIR}/pkgconfig")

# Our libraries become their installed variant in a dependency list: vek_x -> Vek::x.
function(vek_installed_names out)
  list(TRANSFORM ARGN REPLACE "^vek_" "Vek::")
  set(${out} ${ARGN} PARENT_SCOPE)
endfunction()

# vek_install_library(<name> <folder> [PKGCONFIG <description>]): installs library <name> (made by
# vek_library from <folder>) as Vek::<part> (<part>: the name without "vek_"). Shared
# (VEK_SHARED_LIBS): linked from the static library's objects, as libvek_<part>.so.<major> with
# the same public and private dependencies, their own libraries replaced by the shared ones.
# Static: the static library itself. Either way the build tree has the alias Vek::<part>.
function(vek_install_library name folder)
  cmake_parse_arguments(ARG "" "PKGCONFIG" "" ${ARGN})
  string(REGEX REPLACE "^vek_" "" part "${name}")
  get_target_property(all_deps ${name} LINK_LIBRARIES)
  if(NOT all_deps)  # NOTFOUND: no dependencies
    set(all_deps "")
  endif()
  # The Qt modules the library needs: found here too (Qt's targets are known in the folder that
  # found Qt) and, for the package's find_dependency, collected.
  set(qt_deps ${all_deps})
  list(FILTER qt_deps INCLUDE REGEX "^Qt6::")
  list(TRANSFORM qt_deps REPLACE "^Qt6::" "")
  if(qt_deps)
    find_package(Qt6 REQUIRED COMPONENTS ${qt_deps})
    set_property(GLOBAL APPEND PROPERTY VEK_QT_COMPONENTS ${qt_deps})
  endif()
  if(VEK_SHARED_LIBS)
    set(installed ${name}_shared)
    add_library(${installed} SHARED $<TARGET_OBJECTS:${name}>)
    get_target_property(public_deps ${name} INTERFACE_LINK_LIBRARIES)
    if(NOT public_deps)
      set(public_deps "")
    endif()
    list(FILTER public_deps EXCLUDE REGEX "^\\$<LINK_ONLY:")
    set(private_deps ${all_deps})
    list(REMOVE_ITEM private_deps ${public_deps})
    vek_installed_names(public_deps ${public_deps})
    vek_installed_names(private_deps ${private_deps})
    target_link_libraries(${installed} PUBLIC ${public_deps} PRIVATE ${private_deps})
    target_include_directories(${installed} INTERFACE "$<BUILD_INTERFACE:${folder}/include>"
                                                      "$<BUILD_INTERFACE:${VEK_GENERATED_INCLUDE}>")
    set_target_properties(${installed} PROPERTIES OUTPUT_NAME ${name} VERSION ${PROJECT_VERSION}
                                                  SOVERSION ${PROJECT_VERSION_MAJOR})
    # Every symbol a library uses is defined by it or by a library it names: a symbol another
    # library of ours keeps hidden fails here, not in a user's link.
    if(NOT VEK_SANITIZE)
      target_link_options(${installed} PRIVATE -Wl,--no-undefined)
    endif()
  else()
    set(installed ${name})
  endif()
  set_target_properties(${installed} PROPERTIES EXPORT_NAME ${part})
  set_property(GLOBAL APPEND PROPERTY VEK_COMPONENTS ${part})
  add_library(Vek::${part} ALIAS ${installed})
  install(TARGETS ${installed} EXPORT VekTargets
          LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime NAMELINK_COMPONENT dev
          ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev
          INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
  install(DIRECTORY "${folder}/include/" DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT dev)
  get_target_property(export_header ${name} VEK_EXPORT_HEADER)
  get_filename_component(header_dir "${export_header}" DIRECTORY)
  install(FILES "${VEK_GENERATED_INCLUDE}/${export_header}" DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}/${header_dir}"
          COMPONENT dev)
  if(ARG_PKGCONFIG)
    vek_pkgconfig_file(${name} "${ARG_PKGCONFIG}")
  endif()
endfunction()

# vek_pkgconfig_file(<name> <description>): lib/pkgconfig/vek-<part>.pc (underscores become
# dashes), relocatable: the prefix is found from the file's own place.
function(vek_pkgconfig_file name description)
  string(REGEX REPLACE "^vek_" "" part "${name}")
  string(REPLACE "_" "-" module "vek-${part}")
  get_target_property(deps ${name} LINK_LIBRARIES)
  get_target_property(public_deps ${name} INTERFACE_LINK_LIBRARIES)
  set(requires "")
  set(requires_private "")
  foreach(dep IN LISTS deps)
    if(dep MATCHES "^vek_(.*)")
      string(REPLACE "_" "-" dep_module "vek-${CMAKE_MATCH_1}")
      if(dep IN_LIST public_deps)
        string(APPEND requires " ${dep_module}")
      else()
        string(APPEND requires_private " ${dep_module}")
      endif()
    endif()
  endforeach()
  # A static library also needs the foreign libraries it links privately.
  set(libs_private "")
  if("GeographicLib::GeographicLib" IN_LIST deps)
    set(libs_private "-lGeographicLib")
  endif()
  file(RELATIVE_PATH to_prefix "${CMAKE_INSTALL_PREFIX}/${VEK_PKGCONFIG_INSTALL_DIR}" "${CMAKE_INSTALL_PREFIX}")
  string(REGEX REPLACE "/$" "" to_prefix "${to_prefix}")
  configure_file("${PROJECT_SOURCE_DIR}/cmake/vek.pc.in" "${PROJECT_BINARY_DIR}/pkgconfig/${module}.pc" @ONLY)
  install(FILES "${PROJECT_BINARY_DIR}/pkgconfig/${module}.pc" DESTINATION ${VEK_PKGCONFIG_INSTALL_DIR}
          COMPONENT dev)
endfunction()

install(FILES "${VEK_GENERATED_INCLUDE}/vek/version.h" DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}/vek"
        COMPONENT dev)
vek_install_library(vek_support "${PROJECT_SOURCE_DIR}/support"
                    PKGCONFIG "errors, components, 8-bit strings, dates, file names, streams, matrices")
vek_install_library(vek_geobasics "${PROJECT_SOURCE_DIR}/geobasics"
                    PKGCONFIG "geodesy: ellipsoids, TM/UTM/UPS, Helmert datum shifts, countries")
vek_install_library(vek_geodb "${PROJECT_SOURCE_DIR}/geodb" PKGCONFIG "the geographic database TGeoDB")
vek_install_library(vek_dodudu_core "${PROJECT_SOURCE_DIR}/dodudu/core"
                    PKGCONFIG "map calibration, landmark lists and files, symbol repository")
if(NOT VEK_QT_FREE_ONLY)
  vek_install_library(vek_platform "${PROJECT_SOURCE_DIR}/platform")
  vek_install_library(vek_dodudu "${PROJECT_SOURCE_DIR}/dodudu/view")
  vek_install_library(vek_geoatlas "${PROJECT_SOURCE_DIR}/geoatlas")
endif()

foreach(tool IN ITEMS vekgeo vekgeodb vekcal vekmarks vekatlas)
  if(TARGET ${tool})
    install(TARGETS ${tool} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT tools)
  endif()
endforeach()

# The package: targets, configuration (with the dependencies' find_dependency) and version.
install(EXPORT VekTargets NAMESPACE Vek:: DESTINATION ${VEK_CMAKE_INSTALL_DIR} COMPONENT dev)
get_property(VEK_QT_COMPONENTS GLOBAL PROPERTY VEK_QT_COMPONENTS)
list(REMOVE_DUPLICATES VEK_QT_COMPONENTS)
get_property(VEK_COMPONENTS GLOBAL PROPERTY VEK_COMPONENTS)
list(JOIN VEK_COMPONENTS " " VEK_COMPONENTS)
configure_package_config_file(cmake/VekConfig.cmake.in "${PROJECT_BINARY_DIR}/VekConfig.cmake"
                              INSTALL_DESTINATION ${VEK_CMAKE_INSTALL_DIR})
write_basic_package_version_file("${PROJECT_BINARY_DIR}/VekConfigVersion.cmake"
                                 COMPATIBILITY SameMajorVersion)
install(FILES "${PROJECT_BINARY_DIR}/VekConfig.cmake" "${PROJECT_BINARY_DIR}/VekConfigVersion.cmake"
        DESTINATION ${VEK_CMAKE_INSTALL_DIR} COMPONENT dev)
if(NOT VEK_SHARED_LIBS)
  # The static calibration library links GeographicLib, found as the project finds it.
  install(FILES "${PROJECT_SOURCE_DIR}/cmake/ReferenceLibs.cmake" DESTINATION ${VEK_CMAKE_INSTALL_DIR}
          COMPONENT dev)
endif()
