# Helpers shared by the folder CMakeLists: one library per source folder, one
# test program per test file.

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
# keep the build type's flags, so their bytes do not change) and, unless
# NOPCH, reuses the GoogleTest header precompiled for k524_testsupport.
function(k524_test_code target)
  cmake_parse_arguments(ARG "NOPCH" "" "" ${ARGN})
  target_compile_options(${target} PRIVATE $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-O1>)
  if(NOT ARG_NOPCH)
    target_precompile_headers(${target} REUSE_FROM k524_testsupport)
  endif()
endfunction()

# k524_tests(DEPS ...): one GoogleTest program per test_*.cpp in this folder,
# registered with CTest (run under Wine when cross-compiling).
function(k524_tests)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/test_*.cpp)
  foreach(src ${tests})
    get_filename_component(stem ${src} NAME_WE)
    get_filename_component(dir ${CMAKE_CURRENT_SOURCE_DIR} NAME)
    set(exe ${dir}_${stem})
    add_executable(${exe} ${src})
    target_link_libraries(${exe} PRIVATE ${ARG_DEPS} k524_testsupport GTest::gtest_main GTest::gmock)
    k524_test_code(${exe})
    if(WIN32)
      target_link_options(${exe} PRIVATE -municode)
    endif()
    add_test(NAME ${exe} COMMAND ${exe})
    set_tests_properties(${exe} PROPERTIES
      ENVIRONMENT "K524_SOURCE_DIR=${PROJECT_SOURCE_DIR};K524_BINARY_DIR=${PROJECT_BINARY_DIR}"
      TIMEOUT 600)
  endforeach()
endfunction()
