# Warnings and sanitizers shared by every target of ours.
add_library(drossmoor_options INTERFACE)
target_compile_options(drossmoor_options INTERFACE -Wall -Wextra)
target_include_directories(drossmoor_options INTERFACE ${PROJECT_SOURCE_DIR}/src)
if(DROSSMOOR_SANITIZE)
  target_compile_options(drossmoor_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                         -fno-sanitize-recover=undefined)
  target_link_options(drossmoor_options INTERFACE -fsanitize=address,undefined)
endif()

# drossmoor_library(NAME [SUBFOLDERS ...] DEPS ...): a static library of every .cpp in the calling folder
# and in the sub-folders named (parts of one layer that call each other, such as world/player).
function(drossmoor_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;SUBFOLDERS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(sub ${ARG_SUBFOLDERS})
    file(GLOB sub_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*.cpp)
    list(APPEND sources ${sub_sources})
  endforeach()
  if(NOT sources)
    # Header-only so far: an interface library keeps the folder's dependencies usable.
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE drossmoor_options ${ARG_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_link_libraries(${name} PUBLIC drossmoor_options ${ARG_DEPS})
  set_property(GLOBAL APPEND PROPERTY DROSSMOOR_LAYER_TARGETS ${name})
endfunction()

# drossmoor_test(NAME DEPS ...): one test program of every .cpp in the calling folder, registered with CTest.
# GCC 12 takes a literal added to a temporary string ("n" + std::to_string(i)) for an overlapping copy
# inside std::string's own operator+, a false positive of that release (GCC bug 105329). A folder names
# the files of its own where the warning fires; every other file keeps it.
function(drossmoor_gcc12_string_false_positive)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
     AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    set_source_files_properties(${ARGN} PROPERTIES COMPILE_OPTIONS -Wno-restrict)
  endif()
endfunction()

# GCC 12 at -O2 takes std::regex's own std::function members for used uninitialized when a pattern is
# compiled (a false positive inside <regex>); as above, a folder names its files that use std::regex.
function(drossmoor_gcc12_regex_false_positive)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
     AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    set_source_files_properties(${ARGN} PROPERTIES COMPILE_OPTIONS -Wno-maybe-uninitialized)
  endif()
endfunction()

function(drossmoor_test name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()  # a folder whose first tests are still being written
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE drossmoor_options drossmoor_testsupport ${ARG_DEPS} GTest::gtest GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "DROSSMOOR_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()
