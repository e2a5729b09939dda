# Shared helpers for every folder's CMakeLists.

# Sanitizers apply to game code and tests, not to the asset generators
# (they only run at build time and would slow every build).
set(QD_SAN_FLAGS "")
if(QD_SANITIZE)
  set(QD_SAN_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
endif()

function(qd_target_flags target)
  if(QD_SANITIZE)
    target_compile_options(${target} PRIVATE ${QD_SAN_FLAGS})
    target_link_options(${target} PUBLIC ${QD_SAN_FLAGS})
  endif()
  if(QD_POOL_MALLOC)
    target_compile_definitions(${target} PUBLIC QD_POOL_MALLOC=1)
  endif()
endfunction()

# A library from a source glob; an empty glob still yields a valid library so
# that folders can fill in over time without touching the build.
function(qd_glob_library name)
  set(srcs "")
  foreach(pattern IN LISTS ARGN)
    file(GLOB found CONFIGURE_DEPENDS ${pattern})
    list(APPEND srcs ${found})
  endforeach()
  if(NOT srcs)
    set(stub ${CMAKE_BINARY_DIR}/stubs/${name}_empty.cpp)
    if(NOT EXISTS ${stub})
      file(WRITE ${stub} "// no sources yet\nnamespace { int qd_empty_${name}; }\n")
    endif()
    set(srcs ${stub})
  endif()
  add_library(${name} STATIC ${srcs})
  qd_target_flags(${name})
endfunction()

# Link a program (the game, a test, a tool) against the whole game on one
# platform. The static libraries call into each other (the engine calls the
# platform, the platform feeds the engine), so they form one rescanned group.
# Further libraries (the test harness) may follow the platform; they join
# the same group, since one target can't take part in two groups.
function(qd_link_program target platform)
  qd_target_flags(${target})
  set(extra "")
  foreach(lib IN LISTS ARGN)
    string(APPEND extra "${lib},")
  endforeach()
  target_link_libraries(${target} PRIVATE
    "$<LINK_GROUP:RESCAN,${extra}qd_game,qd_gfx,qd_core,qd_assets,${platform}>"
    SDL2::SDL2 OpenGL::GL OpenGL::GLU ZLIB::ZLIB Threads::Threads m)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
endfunction()
