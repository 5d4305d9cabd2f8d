# What every target of the web build shares (scripts/build-web.sh configures it
# with emscripten's toolchain): threads (web workers, so the services' worker
# threads run as they do on the desktop), C++ exceptions (the JSON reader
# reports through them), and the libraries built from Debian's sources into
# BUSWAY_WEB_PREFIX. Tests, benchmarks and the tools stay native.
if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "BUSWAY_WEB builds with emscripten: run scripts/build-web.sh")
endif()
set(BUSWAY_WEB_PREFIX "" CACHE PATH "Where build-web.sh installed the libraries built for the web")
set(BUSWAY_TESTS OFF CACHE BOOL "" FORCE)
set(BUSWAY_BENCH OFF CACHE BOOL "" FORCE)
set(BUSWAY_WINDOW ON CACHE BOOL "" FORCE)
add_compile_options(-pthread -fexceptions "SHELL:-include ${CMAKE_CURRENT_LIST_DIR}/std/cxx20_extras.h")
add_link_options(-pthread -fexceptions)
include_directories(BEFORE SYSTEM ${CMAKE_CURRENT_LIST_DIR}/std)
include_directories(SYSTEM ${BUSWAY_WEB_PREFIX}/include)
link_directories(${BUSWAY_WEB_PREFIX}/lib)
list(APPEND CMAKE_PREFIX_PATH ${BUSWAY_WEB_PREFIX})
list(APPEND CMAKE_FIND_ROOT_PATH ${BUSWAY_WEB_PREFIX})
# The link's JavaScript pass needs acorn, which Debian keeps in its own folder
# of node modules.
set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs")
