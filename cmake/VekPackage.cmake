# Debian packages by CPack (scripts/package): libvek<major> (the shared libraries), libvek-dev
# (headers, CMake and pkg-config files, the Qt Designer plugin) and vek-tools (the command-line
# tools and the atlas viewer). Configure with -DCMAKE_INSTALL_PREFIX=/usr for Debian's paths.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vek)
set(CPACK_PACKAGE_VENDOR "the vek developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "geographic components for desktop map applications")
set(CPACK_PACKAGE_DESCRIPTION "Geodesy (ellipsoids, TM/UTM/UPS, datum shifts), a file-based geographic \
database, map calibration and landmarks, and the Qt 6 map and atlas widgets.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "vek developers <vek@localhost>")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL runtime dev tools)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
# dpkg-shlibdeps of the Designer plugin (in -dev) looks for our libraries in the runtime
# package's staging folder, beside the -dev package's own (it runs in the latter).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS "../runtime${CMAKE_INSTALL_FULL_LIBDIR}")

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME "libvek${PROJECT_VERSION_MAJOR}")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_GENERATE_SHLIBS ON)

set(CPACK_DEBIAN_DEV_PACKAGE_NAME libvek-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_COMPONENT_DEV_DEPENDS runtime)
# find_package(Vek) finds Qt 6 for the widget libraries.
if(NOT VEK_QT_FREE_ONLY)
  set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "qt6-base-dev")
endif()

set(CPACK_DEBIAN_TOOLS_PACKAGE_NAME vek-tools)
set(CPACK_DEBIAN_TOOLS_PACKAGE_SECTION science)

include(CPack)
