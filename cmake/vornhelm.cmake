# Helpers shared by the folders' CMakeLists.

# vornhelm_library(NAME DIR DEPS... [EXCLUDE SUBDIR...]): a static library of every .cpp
# in DIR (subfolders included, but those named after EXCLUDE, which build a library of
# their own), with the repository root as include root.
function(vornhelm_library name dir)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "EXCLUDE")
  set(deps ${arg_UNPARSED_ARGUMENTS})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  foreach(sub ${arg_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "^${dir}/${sub}/")
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${deps} PRIVATE vornhelm_warnings)
endfunction()

# vornhelm_test(NAME DIR DEPS...): one GoogleTest program of every .cpp in DIR.
function(vornhelm_test name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main vornhelm_warnings)
  # The timeout only guards against a hang: sanitizer builds on two cores run the bot
  # through fifty levels for minutes.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120 PROPERTIES TIMEOUT 900)
endfunction()
