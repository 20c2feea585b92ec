function(skylark_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

# One static library per engine module, from the sources of its folder and subfolders; headers are reached as
# "engine/..." or "game/..." from the repository root.
function(skylark_library target folder)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp")
    add_library(${target} STATIC ${sources} "${CMAKE_SOURCE_DIR}/cmake/empty.cpp")
    target_include_directories(${target} PUBLIC "${CMAKE_SOURCE_DIR}")
    skylark_warnings(${target})
endfunction()
