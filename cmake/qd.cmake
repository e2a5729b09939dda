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
      file(WRITE ${stub} "// no sources yet\nnamespace { [[maybe_unused]] int qd_empty_${name}; }\n")
    endif()
    set(srcs ${stub})
  endif()
  add_library(${name} STATIC ${srcs})
  qd_target_flags(${name})
endfunction()

# One layer: the library of a folder's own .cpp files (not its subfolders),
# linked before the layers it may call. cmake/layers.cmake lists them all.
function(qd_layer name folder)
  qd_glob_library(${name} ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  if(ARGN)
    target_link_libraries(${name} PUBLIC ${ARGN})
  endif()
endfunction()

# Link a program (a test, a tool, the game) against `top` (a layer library,
# which brings the ones below it in order) on one platform. The platform
# library is picked per program through the QD_PLATFORM property, which
# qd_engine links after itself, so it lands between the engine and base.
function(qd_link_layers target top platform)
  qd_target_flags(${target})
  if(platform)
    set_property(TARGET ${target} PROPERTY QD_PLATFORM ${platform})
  endif()
  target_link_libraries(${target} PRIVATE ${top})
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
endfunction()

# The whole game on one platform.
function(qd_link_program target platform)
  qd_link_layers(${target} qd_run ${platform})
endfunction()
