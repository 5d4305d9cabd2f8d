# The window as a module (busway-window.so) that the program opens only when a
# window is asked for, so that a headless run maps none of the window's
# libraries (SDL2, OpenGL, X11, the sound servers' clients) and runs none of
# their start-up code. The module holds the window's code alone; everything
# else it calls is the program's own, which the program exports, so both sides
# share one copy of the engine and its state.
find_package(SDL2 REQUIRED)
find_package(SDL2_ttf REQUIRED)
find_package(OpenGL REQUIRED)

# The window's code goes into a shared object: position-independent. Nothing
# interposes its functions, so calls among them may still be inlined.
set_target_properties(busway_window PROPERTIES POSITION_INDEPENDENT_CODE ON)
target_compile_options(busway_window PRIVATE -fno-semantic-interposition)

# The entry, compiled with the window's usage requirements...
add_library(busway_window_entry OBJECT window_module/window_module_entry.cpp)
set_target_properties(busway_window_entry PROPERTIES POSITION_INDEPENDENT_CODE ON)
target_link_libraries(busway_window_entry PRIVATE busway_window)
# ...and linked with the window's archive and its system libraries only: the
# engine's archives stay out of the module (the program provides them).
add_library(busway_window_module MODULE $<TARGET_OBJECTS:busway_window_entry>)
set_target_properties(busway_window_module PROPERTIES PREFIX "" OUTPUT_NAME busway-window
  LIBRARY_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
add_dependencies(busway_window_module busway_window)
target_link_libraries(busway_window_module PRIVATE $<TARGET_FILE:busway_window> SDL2::SDL2 SDL2_ttf::SDL2_ttf
  OpenGL::GL)
if(TARGET CLI11::CLI11)
  target_link_libraries(busway_window_module PRIVATE CLI11::CLI11)
endif()

# The program: the loader and the window's command-line flags (no SDL there).
target_sources(busway PRIVATE window_module/window_module_loader.cpp window/window_options.cpp)
target_compile_definitions(busway PRIVATE BUSWAY_WINDOW=1 BUSWAY_INSTALL_LIBDIR="${CMAKE_INSTALL_LIBDIR}")
target_link_libraries(busway PRIVATE ${CMAKE_DL_LIBS})
# Its symbols are exported for the module to bind to, and the archives the
# window calls into are linked whole: what only the window uses is there too.
set_target_properties(busway PROPERTIES ENABLE_EXPORTS ON)
set(busway_window_needs busway_app busway_render busway_audio busway_ui busway_sdk_ads busway_core)
foreach(lib ${busway_window_needs})
  target_link_options(busway PRIVATE "LINKER:--whole-archive" "$<TARGET_FILE:${lib}>" "LINKER:--no-whole-archive")
endforeach()
add_dependencies(busway busway_window_module)

install(TARGETS busway_window_module LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/busway)
