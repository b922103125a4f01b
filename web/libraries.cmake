# What the browser build (the web preset, Debian's emscripten) links instead of the
# system's libraries: the C libraries built once by scripts/web-deps.sh, the header-only
# libraries from the system's /usr/include (only their own folders, never all of it), and
# the few parts of the C++ library that libc++ 13 lacks (web/compat). Included from the
# top-level CMakeLists before anything is looked for.

if(NOT VORNHELM_WEB_DEPS)
  execute_process(COMMAND ${PROJECT_SOURCE_DIR}/scripts/web-deps.sh --prefix
                  OUTPUT_VARIABLE web_deps OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(VORNHELM_WEB_DEPS "${web_deps}" CACHE PATH "The browser build's libraries (scripts/web-deps.sh)")
endif()
if(NOT EXISTS "${VORNHELM_WEB_DEPS}/lib/libSDL2.a" OR NOT EXISTS "${VORNHELM_WEB_DEPS}/lib/libsqlite3.a")
  message(FATAL_ERROR "The browser build's libraries are not in ${VORNHELM_WEB_DEPS}: "
                      "run scripts/install-deps.sh --web (or make web), then configure again")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH "${VORNHELM_WEB_DEPS}")
list(APPEND CMAKE_PREFIX_PATH "${VORNHELM_WEB_DEPS}")

# Debian's emcc needs Debian's JavaScript modules, whatever node the shell finds first.
foreach(lang C CXX)
  set(CMAKE_${lang}_COMPILER_LAUNCHER env NODE_PATH=/usr/share/nodejs ${CMAKE_${lang}_COMPILER_LAUNCHER})
  set(CMAKE_${lang}_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
endforeach()

# The save store: the SQLite amalgamation, one thread, no extensions to load.
set(SQLite3_INCLUDE_DIR "${VORNHELM_WEB_DEPS}/include" CACHE PATH "" FORCE)
set(SQLite3_LIBRARY "${VORNHELM_WEB_DEPS}/lib/libsqlite3.a" CACHE FILEPATH "" FORCE)

# Header-only libraries: a folder of links to just their headers, and a package
# configuration each that find_package reads.
set(web_headers "${PROJECT_BINARY_DIR}/web-headers")
foreach(entry "glm;glm;glm::glm" "nlohmann_json;nlohmann;nlohmann_json::nlohmann_json" "CLI11;CLI;CLI11::CLI11")
  list(GET entry 0 package)
  list(GET entry 1 folder)
  list(GET entry 2 target)
  file(MAKE_DIRECTORY "${web_headers}/include" "${web_headers}/${package}")
  file(CREATE_LINK "/usr/include/${folder}" "${web_headers}/include/${folder}" SYMBOLIC)
  file(WRITE "${web_headers}/${package}/${package}Config.cmake"
       "if(NOT TARGET ${target})\n"
       "  add_library(${target} INTERFACE IMPORTED)\n"
       "  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES \"${web_headers}/include\")\n"
       "endif()\n")
  set(${package}_DIR "${web_headers}/${package}" CACHE PATH "" FORCE)
endforeach()

# SDL2_image reads and writes PNG (and JPEG) with its built-in stb code, but its package
# configuration asks for the system libraries all the same: stand-ins with nothing in them.
foreach(target JPEG::JPEG PNG::PNG)
  if(NOT TARGET ${target})
    add_library(${target} INTERFACE IMPORTED)
  endif()
endforeach()

# Ours, not the emscripten sysroot's SDL2 configuration (which asks for its ports). The
# static builds name their targets -static; the front end asks for the plain names.
foreach(package SDL2 SDL2_ttf SDL2_image)
  set(${package}_DIR "${VORNHELM_WEB_DEPS}/lib/cmake/${package}" CACHE PATH "" FORCE)
endforeach()
find_package(SDL2 CONFIG REQUIRED)
foreach(package SDL2_ttf SDL2_image)
  find_package(${package} CONFIG REQUIRED)
  if(NOT TARGET ${package}::${package})
    add_library(${package}::${package} INTERFACE IMPORTED)
    target_link_libraries(${package}::${package} INTERFACE ${package}::${package}-static)
  endif()
endforeach()

# Errors are caught at every callback's boundary: C++ exceptions on, in every object.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# The C++ library's missing parts, for every target that follows. clang 14 warns that it
# will stop taking the coroutine names from std::experimental; this compiler is pinned.
include_directories(SYSTEM "${PROJECT_SOURCE_DIR}/web/compat/std")
add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>")
add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:SHELL:-include ${PROJECT_SOURCE_DIR}/web/compat/charconv_floats.hpp>")
add_library(vornhelm_compat STATIC "${PROJECT_SOURCE_DIR}/web/compat/charconv_floats.cpp")
target_include_directories(vornhelm_compat PUBLIC "${PROJECT_SOURCE_DIR}")
link_libraries(vornhelm_compat)
