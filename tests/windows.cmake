# Windows-side tests. The win64 build runs them under wine64; the win32 build
# cannot run them here, so it checks its binaries statically and hands its test
# bundle to the emulated 32-bit guest.

set(HOMEURL_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)

# SHIORI modules of our own, which answer from files beside them and journal
# every call they get.
function(add_journal_module name)
  add_library(${name} SHARED modules/journal_module.cpp)
  set_target_properties(${name} PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  target_compile_definitions(${name} PRIVATE ${ARGN})
  target_link_options(${name} PRIVATE -static -s)
endfunction()
add_journal_module(journal_module)
add_journal_module(journal_no_load OMIT_LOAD)
add_journal_module(journal_no_unload OMIT_UNLOAD)
add_journal_module(journal_no_request OMIT_REQUEST)
set(HOMEURL_TEST_MODULES journal_module journal_no_load journal_no_unload journal_no_request)

# A module with a dependency: the DLL it imports from is built in a directory
# of its own, dependency\, where neither the exe nor the module looks; tests
# copy it where they need it. The deep one imports from journal_deeper.dll,
# which stays in a directory of its own that no test copies.
add_library(journal_dependency SHARED modules/journal_dependency.cpp)
add_library(journal_deeper SHARED modules/journal_dependency.cpp)
add_library(journal_dependency_deep SHARED modules/journal_dependency.cpp)
target_compile_definitions(journal_deeper PRIVATE DEEPER)
target_compile_definitions(journal_dependency_deep PRIVATE NEEDS_DEEPER)
target_link_libraries(journal_dependency_deep PRIVATE journal_deeper)
set_target_properties(journal_dependency journal_dependency_deep PROPERTIES
  PREFIX "" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/dependency)
set_target_properties(journal_deeper PROPERTIES
  PREFIX "" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/dependency/deeper)
add_journal_module(journal_needs_dependency NEEDS_DEPENDENCY)
target_link_libraries(journal_needs_dependency PRIVATE journal_dependency)
set(HOMEURL_DEPENDENCIES journal_dependency journal_dependency_deep)

# The journal module built for the other architecture, which this build's exe
# cannot load.
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(foreign_compiler x86_64-w64-mingw32-g++-posix)
else()
  set(foreign_compiler i686-w64-mingw32-g++-posix)
endif()
find_program(HOMEURL_FOREIGN_CXX ${foreign_compiler} REQUIRED)
set(foreign_module ${CMAKE_BINARY_DIR}/journal_foreign.dll)
add_custom_command(OUTPUT ${foreign_module}
  COMMAND ${HOMEURL_FOREIGN_CXX} -std=c++20 -O2 -shared -static -s
          -o ${foreign_module} ${CMAKE_CURRENT_SOURCE_DIR}/modules/journal_module.cpp
  DEPENDS modules/journal_module.cpp VERBATIM)
add_custom_target(journal_foreign DEPENDS ${foreign_module})

add_executable(win_tests
  win/test_support.cpp
  win/read_whole_file_test.cpp
  win/run_test.cpp
  win/journal_module_test.cpp)
target_link_libraries(win_tests PRIVATE homeurl_win ${HOMEURL_TEST_MAIN})
add_dependencies(win_tests ${HOMEURL_TEST_MODULES})

add_executable(e2e_tests win/test_support.cpp win/e2e_test.cpp win/e2e_module_test.cpp win/e2e_trace_test.cpp
  win/e2e_streams_test.cpp)
target_link_libraries(e2e_tests PRIVATE homeurl_core ${HOMEURL_TEST_MAIN})
add_dependencies(e2e_tests homeurl ${HOMEURL_TEST_MODULES} journal_needs_dependency ${HOMEURL_DEPENDENCIES}
  journal_foreign)

# Each run: a name, the ANSI code page's locale, the executable.
set(HOMEURL_WINDOWS_RUNS
  "unit_cp932 ja_JP.UTF-8 unit_tests"
  "win_cp932 ja_JP.UTF-8 win_tests"
  "e2e_cp932 ja_JP.UTF-8 e2e_tests"
  "e2e_cp1252 C.UTF-8 e2e_tests")

# The shipped binaries: machine, console subsystem, and nothing imported beyond
# KERNEL32 and msvcrt.
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(pe_machine i386)
else()
  set(pe_machine x86-64)
endif()
add_test(NAME pe_homeurl
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/check_pe.sh ${HOMEURL_OBJDUMP} $<TARGET_FILE:homeurl> ${pe_machine} console)
set_tests_properties(pe_homeurl PROPERTIES LABELS pe TIMEOUT 60)
foreach(module ${HOMEURL_TEST_MODULES})
  add_test(NAME pe_${module}
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/check_pe.sh ${HOMEURL_OBJDUMP} $<TARGET_FILE:${module}> ${pe_machine} dll)
  set_tests_properties(pe_${module} PROPERTIES LABELS pe TIMEOUT 60)
endforeach()

# homeurl.exe's version resource, read back through version.dll by a test
# program beside it (never shipped, so the tool gains no import); the guest
# runs it against the i686 exe.
add_executable(version_tests win/test_support.cpp win/version_test.cpp)
target_link_libraries(version_tests PRIVATE homeurl_core ${HOMEURL_TEST_MAIN} version)
target_compile_definitions(version_tests PRIVATE
  HOMEURL_VERSION="${PROJECT_VERSION}" HOMEURL_VERSION_MAJOR=${PROJECT_VERSION_MAJOR}
  HOMEURL_VERSION_MINOR=${PROJECT_VERSION_MINOR} HOMEURL_VERSION_PATCH=${PROJECT_VERSION_PATCH}
  HOMEURL_COPYRIGHT="${HOMEURL_COPYRIGHT}")
add_dependencies(version_tests homeurl)
list(APPEND HOMEURL_WINDOWS_RUNS "version_resource C.UTF-8 version_tests")

# What CI's check of each release exe on the example module runs on Windows:
# check-example.cmd, which compares bytes with expect_bytes (wine's fc exits 0
# on a difference, so it could prove nothing here).
add_executable(expect_bytes win/expect_bytes.cpp)
configure_file(win/check-example.cmd.in ${CMAKE_BINARY_DIR}/check-example.cmd @ONLY NEWLINE_STYLE CRLF)

# The test bundle: one folder holding homeurl.exe, the test programs, the test
# modules, the example module directory and run-tests.cmd, which runs them
# anywhere: under wine, in the guest, on Windows. The programs find the exe
# and the modules beside themselves, and the DLLs the modules import in
# dependency\, as in the build; journal_deeper.dll stays out: the
# missing-dependency cases need it absent. scripts/windows-tests zips it.
# Every program the runs above name, once: a program cannot be added to the
# ctest runs and be left out of the bundle, which is what scripts/test runs.
set(HOMEURL_BUNDLE_PROGRAMS)
foreach(run ${HOMEURL_WINDOWS_RUNS})
  separate_arguments(run)
  list(GET run 2 executable)
  list(APPEND HOMEURL_BUNDLE_PROGRAMS ${executable})
endforeach()
list(REMOVE_DUPLICATES HOMEURL_BUNDLE_PROGRAMS)
list(TRANSFORM HOMEURL_BUNDLE_PROGRAMS PREPEND "call :run " OUTPUT_VARIABLE bundle_runs)
list(JOIN bundle_runs "\r\n" HOMEURL_BUNDLE_RUNS)  # the file is written with CRLF, these lines too
configure_file(win/run-tests.cmd.in ${CMAKE_BINARY_DIR}/run-tests.cmd @ONLY NEWLINE_STYLE CRLF)
set(bundle ${CMAKE_BINARY_DIR}/bundle)
set(bundle_files ${CMAKE_BINARY_DIR}/run-tests.cmd ${CMAKE_BINARY_DIR}/check-example.cmd ${foreign_module})
set(bundle_targets homeurl ${HOMEURL_BUNDLE_PROGRAMS} ${HOMEURL_TEST_MODULES} journal_needs_dependency expect_bytes)
foreach(target ${bundle_targets})
  list(APPEND bundle_files $<TARGET_FILE:${target}>)
endforeach()
set(bundle_dependencies)
foreach(target ${HOMEURL_DEPENDENCIES})
  list(APPEND bundle_dependencies $<TARGET_FILE:${target}>)
endforeach()
add_custom_command(OUTPUT ${bundle}.stamp
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${bundle}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${bundle}/dependency
  COMMAND ${CMAKE_COMMAND} -E copy ${bundle_files} ${bundle}
  COMMAND ${CMAKE_COMMAND} -E copy ${bundle_dependencies} ${bundle}/dependency
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${example_directory} ${bundle}/example
  COMMAND ${CMAKE_COMMAND} -E touch ${bundle}.stamp
  DEPENDS ${bundle_targets} ${HOMEURL_DEPENDENCIES} example_module journal_foreign ${bundle_files}
  COMMENT "Staging the test bundle in ${bundle}" VERBATIM)
add_custom_target(test_bundle ALL DEPENDS ${bundle}.stamp)

if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  # The bundle, for real, under wine32 in an emulated x86-64 guest. The first
  # run on a machine builds the guest image (about 5 minutes), hence the limit.
  # HOMEURL_GUEST=skip makes it report itself skipped (exit 77).
  add_test(NAME guest_i686
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/guest/guest-run-suite ${bundle})
  set_tests_properties(guest_i686 PROPERTIES LABELS guest TIMEOUT 3600 SKIP_RETURN_CODE 77)
  # Which boots the runner tries again, with a stand-in for qemu.
  add_test(NAME guest_retry
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/guest/check_retry.sh ${CMAKE_CURRENT_SOURCE_DIR}/guest/guest-run-suite)
  set_tests_properties(guest_retry PROPERTIES LABELS guest TIMEOUT 300)
  return()
endif()

# Decoy find.exe and xcopy.exe, put first on PATH when the bundle runs under
# wine, as Git's Unix tools are on hosted runners: run-tests.cmd must reach
# Windows' own.
foreach(tool find xcopy)
  add_executable(decoy_${tool} win/decoy_tool.cpp)
  set_target_properties(decoy_${tool} PROPERTIES OUTPUT_NAME ${tool} RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/decoys)
endforeach()
add_dependencies(test_bundle decoy_find decoy_xcopy)

# The runs under wine64, for developers (label "wine"): scripts/test leaves
# them out, as it runs the same programs from the unpacked win64 bundle (the
# "checks" preset's label "bundle").
add_test(NAME wine_prefix
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/wine-prefix ${HOMEURL_WINE_PREFIX})
set_tests_properties(wine_prefix PROPERTIES FIXTURES_SETUP wine LABELS wine TIMEOUT 300)

foreach(run ${HOMEURL_WINDOWS_RUNS})
  separate_arguments(run)
  list(GET run 0 name)
  list(GET run 1 locale)
  list(GET run 2 executable)
  add_test(NAME ${name} COMMAND ${executable})
  set_tests_properties(${name} PROPERTIES
    FIXTURES_REQUIRED wine LABELS wine TIMEOUT 900
    ENVIRONMENT "WINEPREFIX=${HOMEURL_WINE_PREFIX};WINEDEBUG=-all;LC_ALL=${locale}")
endforeach()
