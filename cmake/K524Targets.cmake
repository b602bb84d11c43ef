# Helpers shared by the folder CMakeLists: one library per source folder, one
# test program per test folder.

# k524_library(name DEPS ...): a static library of every .cpp in this folder.
function(k524_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;SOURCES" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${srcs} ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# k524_test_code(target [NOPCH]): code that only tests run. It compiles at
# -O1 where the product is optimised (the product's libraries and programs
# keep the build type's flags, so their bytes do not change), with line
# tables only where the product has full debug information (sanitizer reports
# keep file and line; a fifth less work), and, unless NOPCH, reuses the
# GoogleTest header precompiled for k524_testsupport.
function(k524_test_code target)
  cmake_parse_arguments(ARG "NOPCH" "" "" ${ARGN})
  target_compile_options(${target} PRIVATE $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-O1>
                                           $<$<CONFIG:Debug>:-g1>)
  if(NOT ARG_NOPCH)
    target_precompile_headers(${target} REUSE_FROM k524_testsupport)
  endif()
endfunction()

# k524_tests(DEPS ... [SEPARATE files...] [SPLIT files...]): one GoogleTest
# program per folder, <folder>_tests, of every test_*.cpp in it, registered
# with CTest once per file as <folder>_test_<name> (--tests_in selects that
# file's tests; run under Wine when cross-compiling). With K524_TEST_UNITY the
# files compile as one unit, which halves the work: the headers and the code
# instantiated from them are compiled once, not once per file. Names at file
# scope must then differ between the files of a folder; SEPARATE lists files
# that keep a unit of their own. SPLIT lists long files registered once per
# TEST as <folder>_test_<name>.<Test>, so that CTest runs them side by side
# (the file is read again whenever it changes).
function(k524_tests)
  cmake_parse_arguments(ARG "" "" "DEPS;SEPARATE;SPLIT" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/test_*.cpp)
  get_filename_component(dir ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  set(exe ${dir}_tests)
  add_executable(${exe} ${tests})
  target_link_libraries(${exe} PRIVATE ${ARG_DEPS} k524_testsupport k524_test_main GTest::gmock)
  k524_test_code(${exe})
  set_target_properties(${exe} PROPERTIES UNITY_BUILD ${K524_TEST_UNITY} UNITY_BUILD_BATCH_SIZE 0)
  foreach(src ${ARG_SEPARATE})
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${src})
      message(FATAL_ERROR "k524_tests SEPARATE: no ${src} in ${CMAKE_CURRENT_SOURCE_DIR}")
    endif()
    set_source_files_properties(${src} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endforeach()
  if(WIN32)
    target_link_options(${exe} PRIVATE -municode)
  endif()
  foreach(src ${tests})
    get_filename_component(stem ${src} NAME_WE)
    get_filename_component(name ${src} NAME)
    set(entries ${dir}_${stem})
    set(filters "*")
    if(name IN_LIST ARG_SPLIT)
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${src})
      file(STRINGS ${src} lines REGEX "^TEST(_F)?\\(")
      set(entries "")
      set(filters "")
      foreach(line ${lines})
        string(REGEX REPLACE "^TEST(_F)?\\( *([A-Za-z0-9_]+), *([A-Za-z0-9_]+)\\).*" "\\2.\\3" full "${line}")
        string(REGEX REPLACE "^.*\\." "" short "${full}")
        list(APPEND entries ${dir}_${stem}.${short})
        list(APPEND filters ${full})
      endforeach()
    endif()
    foreach(test filter IN ZIP_LISTS entries filters)
      add_test(NAME ${test} COMMAND ${exe} --tests_in=${name} --gtest_filter=${filter})
      set_tests_properties(${test} PROPERTIES
        ENVIRONMENT "K524_SOURCE_DIR=${PROJECT_SOURCE_DIR};K524_BINARY_DIR=${PROJECT_BINARY_DIR}"
        TIMEOUT 600)
    endforeach()
  endforeach()
endfunction()
