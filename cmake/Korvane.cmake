# Helpers shared by the component CMakeLists files.

# korvane_layer(<target> <folder or header>...)
# The headers a layer offers: each header (.h, .def) of the folders named (their own
# files, not those of their subfolders), and each header named by its path, is linked into
# ${PROJECT_BINARY_DIR}/layers/<target>/<folder>, and that tree is the
# target's include directory, passed on to whatever links the target. A
# target thus reaches the headers of its own folders and of the targets it
# links and no others: a lower layer that includes a higher one does not
# compile. (Tests and benchmarks see the whole tree after these.)
function(korvane_layer target)
  set(root ${PROJECT_BINARY_DIR}/layers/${target})
  file(REMOVE_RECURSE ${root})
  foreach(folder ${ARGN})
    if(folder MATCHES "\\.(h|def)$")
      set(headers ${PROJECT_SOURCE_DIR}/${folder})
      get_filename_component(folder ${folder} DIRECTORY)
    else()
      file(GLOB headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.h ${PROJECT_SOURCE_DIR}/${folder}/*.def)
    endif()
    file(MAKE_DIRECTORY ${root}/${folder})
    foreach(header ${headers})
      get_filename_component(name ${header} NAME)
      file(CREATE_LINK ${header} ${root}/${folder}/${name} SYMBOLIC)
    endforeach()
  endforeach()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  elseif(type STREQUAL "EXECUTABLE")
    target_include_directories(${target} PRIVATE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()

# korvane_unit_test(<name> SOURCES ... LIBS ...)
# A GoogleTest program whose tests carry the CTest label "unit".
function(korvane_unit_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name}
    PROPERTIES LABELS unit ENVIRONMENT QT_QPA_PLATFORM=offscreen
    DISCOVERY_TIMEOUT 60)
endfunction()

# A stand-in for the companion program that exits at once. The end-to-end
# tests name its directory in KORVANE_PROGRAM_DIR (and put it first on PATH),
# so the quenda3 they start finds it before the real pelmora beside it and
# does not open pelmora's windows over the windows under test (pelmora's own
# tests take it away to start the real one).
set(KORVANE_QUIET_COMPANION_DIR ${PROJECT_BINARY_DIR}/tests/quiet-companion)
# The system monitor that quenda3's monitor key starts is a stand-in of the
# same kind (KORVANE_SYSTEM_MONITOR), so that a key that a test's taps or
# strokes happen to make never opens a terminal over the windows under test;
# a test of that key names a monitor of its own.
if(KORVANE_TESTS)
  foreach(quiet pelmora system-monitor)
    file(CONFIGURE OUTPUT ${KORVANE_QUIET_COMPANION_DIR}/${quiet} CONTENT "#!/bin/sh\nexit 0\n")
    file(CHMOD ${KORVANE_QUIET_COMPANION_DIR}/${quiet} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
         GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  endforeach()
endif()

# korvane_e2e_test(<name> SOURCES ... LIBS ...)
# A GoogleTest program that drives the real programs on the X display named by DISPLAY.
function(korvane_e2e_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE KORVANE_BINARY_DIR="${PROJECT_BINARY_DIR}")
  add_test(NAME ${name} COMMAND ${name})
  set(env KORVANE_BINARY_DIR=${PROJECT_BINARY_DIR} KORVANE_SOURCE_DIR=${PROJECT_SOURCE_DIR}
      KORVANE_QUIET_COMPANION_DIR=${KORVANE_QUIET_COMPANION_DIR} KORVANE_PROGRAM_DIR=${KORVANE_QUIET_COMPANION_DIR}
      KORVANE_SYSTEM_MONITOR=${KORVANE_QUIET_COMPANION_DIR}/system-monitor)
  set_tests_properties(${name} PROPERTIES LABELS e2e RUN_SERIAL TRUE TIMEOUT 300
    ENVIRONMENT "${env}"
    ENVIRONMENT_MODIFICATION "PATH=path_list_prepend:${KORVANE_QUIET_COMPANION_DIR}")
endfunction()

# korvane_benchmark(<name> SOURCES ... LIBS ...)
function(korvane_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
endfunction()

# korvane_fuzz_driver(<name> SOURCES ... LIBS ...)
# A fuzz target (LLVMFuzzerTestOneInput). With KORVANE_LIBFUZZER it is a libFuzzer program
# (run it with -max_total_time=N); otherwise a deterministic random driver
# (tests/support/FuzzMain.cpp) feeds it. Either way it runs as a unit test.
# SEEDS: input files run first (under libFuzzer as a test of their own,
# <name>_seeds), each the case of a fault once found. RUNS: the inputs of the
# test run (20000 unless given; fewer for a target whose inputs are costly).
function(korvane_fuzz_driver name)
  cmake_parse_arguments(ARG "" "RUNS" "SOURCES;LIBS;SEEDS" ${ARGN})
  if(NOT ARG_RUNS)
    set(ARG_RUNS 20000)
  endif()
  if(KORVANE_LIBFUZZER)
    add_executable(${name} ${ARG_SOURCES})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    add_test(NAME ${name} COMMAND ${name} -runs=${ARG_RUNS} -seed=12345)
    if(ARG_SEEDS)
      add_test(NAME ${name}_seeds COMMAND ${name} ${ARG_SEEDS})
      set_tests_properties(${name}_seeds PROPERTIES LABELS unit TIMEOUT 900)
    endif()
  else()
    add_executable(${name} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/FuzzMain.cpp)
    add_test(NAME ${name} COMMAND ${name} ${ARG_SEEDS} --runs=${ARG_RUNS})
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  set_tests_properties(${name} PROPERTIES LABELS unit TIMEOUT 900)
endfunction()

# korvane_library_exports(<target> <Library>)
# Links the dictionary library <target> with a version script that exports the
# symbols of <Library>'s rows of dictionary/LibraryExports.def and nothing else,
# and with its data in a segment of its own at the end (cmake/LibraryData.lds).
function(korvane_library_exports target library)
  set(table ${PROJECT_SOURCE_DIR}/dictionary/LibraryExports.def)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${table})
  file(STRINGS ${table} rows REGEX "^KORVANE_(CHINESE|ENGLISH)_EXPORT\\(${library},")
  set(symbols "")
  foreach(row ${rows})
    if(row MATCHES "^KORVANE_[A-Z]+_EXPORT\\(${library}, *[0-9]+, *([A-Za-z0-9_]+),")
      string(APPEND symbols "    ${CMAKE_MATCH_1};\n")
    endif()
  endforeach()
  if(symbols STREQUAL "")
    message(FATAL_ERROR "The export table lists no export of ${library}")
  endif()
  set(map ${CMAKE_CURRENT_BINARY_DIR}/${target}.map)
  file(CONFIGURE OUTPUT ${map} CONTENT "{\n  global:\n${symbols}  local:\n    *;\n};\n")
  set_target_properties(${target} PROPERTIES LINK_DEPENDS ${map})
  target_link_options(${target} PRIVATE LINKER:--version-script=${map}
    LINKER:-T,${PROJECT_SOURCE_DIR}/cmake/LibraryData.lds)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/cmake/LibraryData.lds)
endfunction()

# Where the dictionary libraries are installed, and the way there from the
# programs' directory (the window program of quenda3 lies beside them, in
# the build tree too).
include(GNUInstallDirs)
set(KORVANE_INSTALL_LIBRARY_DIR ${CMAKE_INSTALL_LIBDIR}/korvane)
file(RELATIVE_PATH KORVANE_BIN_TO_LIBRARIES /${CMAKE_INSTALL_BINDIR} /${KORVANE_INSTALL_LIBRARY_DIR})
