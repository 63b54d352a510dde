# Project-wide compile settings and the two helpers every folder uses.

add_library(ordwyn_options INTERFACE)
target_include_directories(ordwyn_options INTERFACE ${PROJECT_SOURCE_DIR})
target_compile_options(ordwyn_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
  -Wold-style-cast -Wcast-align -Woverloaded-virtual -Wimplicit-fallthrough)
if(ORDWYN_WERROR)
  target_compile_options(ordwyn_options INTERFACE -Werror)
endif()
if(ORDWYN_SANITIZE)
  target_compile_options(ordwyn_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined)
  target_link_options(ordwyn_options INTERFACE -fsanitize=address,undefined)
endif()
if(ORDWYN_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "ORDWYN_FUZZ needs clang (libFuzzer): use the fuzz preset")
  endif()
  # Every library is instrumented for coverage and checked; only the fuzz programs link the fuzzer.
  target_compile_options(ordwyn_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined
    -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(ordwyn_options INTERFACE -fsanitize=address,undefined)
endif()
# Every test program links the whole game; packed relative relocations keep the sanitizer builds'
# programs about a third smaller, which matters with dozens of them on one disk.
include(CheckLinkerFlag)
check_linker_flag(CXX "-Wl,-z,pack-relative-relocs" ORDWYN_HAVE_RELR)
if(ORDWYN_HAVE_RELR)
  target_link_options(ordwyn_options INTERFACE -Wl,-z,pack-relative-relocs)
endif()
target_compile_definitions(ordwyn_options INTERFACE ORDWYN_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
  ORDWYN_VERSION="${PROJECT_VERSION}")

# ordwyn_module(<name> [DEPS targets...]): a static library of the .cpp files in the current folder.
function(ordwyn_module name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(sources)
    add_library(ordwyn_${name} STATIC ${sources} ${headers})
    target_link_libraries(ordwyn_${name} PUBLIC ordwyn_options ${ARG_DEPS})
  else()
    add_library(ordwyn_${name} INTERFACE ${headers})
    target_link_libraries(ordwyn_${name} INTERFACE ordwyn_options ${ARG_DEPS})
  endif()
endfunction()

# ordwyn_tests(<name> [DEPS targets...]): one GoogleTest program of the .cpp files in the current folder.
function(ordwyn_tests name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return() # a folder whose tests are still to be written
  endif()
  add_executable(test_${name} ${sources})
  target_link_libraries(test_${name} PRIVATE ordwyn_test_support ${ARG_DEPS} GTest::gtest GTest::gtest_main)
  gtest_discover_tests(test_${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;ASAN_OPTIONS=detect_leaks=1;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
endfunction()

include(GoogleTest)

# ordwyn_subsystem(<prefix> <dirs>...): adds each listed subfolder that has a CMakeLists.txt and
# an interface target `ordwyn_<prefix>` linking the libraries they made.
macro(ordwyn_subsystem prefix)
  foreach(dir ${ARGN})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
  add_library(ordwyn_${prefix} INTERFACE)
  foreach(dir ${ARGN})
    if(TARGET ordwyn_${prefix}_${dir})
      target_link_libraries(ordwyn_${prefix} INTERFACE ordwyn_${prefix}_${dir})
    endif()
  endforeach()
endmacro()
