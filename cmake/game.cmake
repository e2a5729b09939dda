# Everything that runs the game above the engine core: the frame step and
# engine start-up, and the gameplay and menu folders.
set(QD_GAME_DIRS engine/run rules city player weapons effects forces missions menus)
set(QD_GAME_GLOBS "")
foreach(d IN LISTS QD_GAME_DIRS)
  list(APPEND QD_GAME_GLOBS ${CMAKE_SOURCE_DIR}/${d}/*.cpp)
endforeach()
qd_glob_library(qd_game ${QD_GAME_GLOBS})
target_link_libraries(qd_game PUBLIC qd_gfx qd_core qd_assets)
