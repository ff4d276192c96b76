# Shared build settings for every target of the project.

add_library(rororoz_options INTERFACE)
target_compile_options(rororoz_options INTERFACE -Wall -Wextra -Wpedantic)
target_compile_definitions(rororoz_options INTERFACE QT_NO_KEYWORDS QT_USE_QSTRINGBUILDER)
if(ROROROZ_SANITIZE)
  target_compile_options(rororoz_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                   -fno-sanitize-recover=undefined)
  target_link_options(rororoz_options INTERFACE -fsanitize=address,undefined)
endif()
if(ROROROZ_FUZZ)
  # Every library is instrumented for libFuzzer's coverage; only the fuzz targets link its driver.
  target_compile_options(rororoz_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined
                                                   -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(rororoz_options INTERFACE -fsanitize=address,undefined)
endif()

# rororoz_library(NAME SOURCES... [LIBS ...]): a static library of the project.
function(rororoz_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC rororoz_options ${ARG_LIBS})
endfunction()

# rororoz_test(NAME LABEL area SOURCES... LIBS... [GUI]): one GoogleTest program registered with CTest.
# GUI tests get a QApplication (offscreen in CI); the others a QCoreApplication.
function(rororoz_test name)
  cmake_parse_arguments(ARG "GUI" "LABEL" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  if(ARG_GUI)
    set(main rororoz_test_main_gui)
  else()
    set(main rororoz_test_main_core)
  endif()
  target_link_libraries(${name} PRIVATE ${main} rororoz_test_support ${ARG_LIBS} GTest::gtest GTest::gmock)
  add_test(NAME ${name} COMMAND ${name})
  # Each program's results, skipped cases with their reasons among them, go to test-results/<name>.xml
  # (`./x test` lists the skipped cases from there). The programs they start speak Chinese whatever the
  # desktop's language (the tests that want English load it themselves).
  set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABEL}"
    ENVIRONMENT "GTEST_OUTPUT=xml:${CMAKE_BINARY_DIR}/test-results/${name}.xml;QT_QPA_PLATFORM=offscreen;LANGUAGE=;LC_ALL=C.UTF-8;ROROROZ_SOURCE_DIR=${CMAKE_SOURCE_DIR};ASAN_OPTIONS=detect_leaks=1:abort_on_error=0;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/support/lsan.supp:print_suppressions=0;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
endfunction()

# rororoz_module(TARGET OUTPUT_NAME SOURCES... LIBS...): a library the program loads at run time
# (`lib/rororoz/lib<OUTPUT_NAME>.so` beside `bin`, in the build tree as in a bundle), so that what it
# links is not loaded at start-up. Only its entry function is exported; the static libraries it takes in
# are built position-independent for it.
function(rororoz_module target output)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${target} MODULE ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS})
  target_link_options(${target} PRIVATE -Wl,--exclude-libs,ALL)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME ${output}
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib/rororoz
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
endfunction()
