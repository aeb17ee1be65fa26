# Shared settings for every target of the project.

if(VEK_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

if(VEK_BUILD_FUZZ)
  # Coverage instrumentation for every library but the functions the list names; the fuzz targets
  # link the fuzzer runtime. The list's hash is a definition, so that a change of the list
  # compiles everything again (neither the build tool nor a compiler cache reads the list).
  set(VEK_COVERAGE_IGNORELIST "${PROJECT_SOURCE_DIR}/fuzz/coverage_ignorelist.txt")
  set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${VEK_COVERAGE_IGNORELIST}")
  file(SHA1 "${VEK_COVERAGE_IGNORELIST}" list_hash)
  string(SUBSTRING "${list_hash}" 0 12 list_hash)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      "-fsanitize-coverage-ignorelist=${VEK_COVERAGE_IGNORELIST}")
  add_compile_definitions(VEK_COVERAGE_IGNORELIST_HASH=${list_hash})
  add_link_options(-fsanitize=address,undefined)
endif()

# Generated headers (version, export macros) of every library, included as <vek/...>.
set(VEK_GENERATED_INCLUDE "${PROJECT_BINARY_DIR}/include")

# vek_defaults(<target>): warnings (as errors when VEK_WERROR) for our own code.
function(vek_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(VEK_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  # GCC 12 reports false -Wrestrict overlaps inside std::string concatenation at -O3 (GCC bug 105329).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()

# vek_library(<name> <folder>): a static library from every .cpp of <folder>, with its public
# headers in <folder>/include (included as <vek/...>) and its export macro VEK_<PART>_EXPORT in
# the generated <vek/<part>/export.h> (<part> is the name without "vek_"; "dodudu_core" gives
# <vek/dodudu/core_export.h>). The objects are position-independent and hide every symbol that
# the export macro does not mark, so that the installed shared library (VekInstall) is linked
# from the very same objects. The project's own tools, tests, benchmarks and fuzzers link the
# static library, internals included.
function(vek_library name folder)
  file(GLOB sources CONFIGURE_DEPENDS "${folder}/*.cpp")
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "$<BUILD_INTERFACE:${folder}/include>"
                                            "$<BUILD_INTERFACE:${VEK_GENERATED_INCLUDE}>")
  set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON CXX_VISIBILITY_PRESET hidden
                                           VISIBILITY_INLINES_HIDDEN ON)
  # Calls between exported functions of one library stay direct (and inlinable) in the shared library.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${name} PRIVATE -fno-semantic-interposition)
  endif()
  string(REGEX REPLACE "^vek_" "" part "${name}")
  string(TOUPPER "${part}" upper)
  string(REGEX REPLACE "_([^/]*)/$" "/\\1_" header "vek/${part}/")
  set(EXPORT_MACRO VEK_${upper}_EXPORT)
  set(LIBRARY ${name})
  configure_file("${PROJECT_SOURCE_DIR}/cmake/export.h.in" "${VEK_GENERATED_INCLUDE}/${header}export.h" @ONLY)
  set_target_properties(${name} PROPERTIES VEK_EXPORT_HEADER "${header}export.h")
  vek_defaults(${name})
endfunction()

# vek_test(<name> <folder> [QT] LIBS ...): one GoogleTest executable from every .cpp of <folder>.
# QT: the tests run inside a QApplication (main from vek_qt_test_main).
function(vek_test name folder)
  cmake_parse_arguments(ARG "QT" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${folder}/*.cpp")
  add_executable(${name} ${sources})
  if(ARG_QT)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} vek_qt_test_main GTest::gmock)
  else()
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest_main GTest::gmock)
  endif()
  target_compile_definitions(${name} PRIVATE VEK_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data")
  vek_defaults(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
