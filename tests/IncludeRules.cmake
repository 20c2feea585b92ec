# The include rules of the source tree, checked over every source file (run with
# `cmake -DSOURCE_DIR=<checkout> -P tests/IncludeRules.cmake`; ctest runs it as include_rules):
#   - game/ includes only the public face of an engine module: the headers at the top of its
#     folder (engine/render/Camera.h), never those of its subfolders (engine/render/backend/...);
#   - game/ includes no header of the libraries the engine wraps (SDL, OpenGL, Bullet, OpenAL,
#     SQLite, stb): each is reached from one folder of engine/ only;
#   - app/ reaches the game through game/Game.h alone;
#   - engine/ includes nothing of game/ or app/.
# Every breach is reported with its file and line; any breach fails the check.

if(NOT SOURCE_DIR)
    message(FATAL_ERROR "IncludeRules.cmake needs -DSOURCE_DIR=<the checkout>")
endif()

set(breaches "")

# Appends "file:line: what" for every include line of `folder` that matches `pattern`, unless it
# also matches `allowed`.
function(check_includes folder pattern allowed what)
    file(GLOB_RECURSE sources "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp")
    list(SORT sources)
    foreach(source IN LISTS sources)
        file(STRINGS "${source}" lines)
        file(RELATIVE_PATH relative "${SOURCE_DIR}" "${source}")
        set(number 0)
        foreach(line IN LISTS lines)
            math(EXPR number "${number} + 1")
            if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*([<\"][^>\"]+[>\"])")
                continue()
            endif()
            set(included "${CMAKE_MATCH_1}")
            if(included MATCHES "${pattern}" AND NOT (allowed AND included MATCHES "${allowed}"))
                list(APPEND breaches "${relative}:${number}: includes ${included}: ${what}")
            endif()
        endforeach()
    endforeach()
    set(breaches "${breaches}" PARENT_SCOPE)
endfunction()

check_includes(game "^\"engine/[^/\"]+/[^\"]*/" ""
    "a private header (game/ includes only the headers at the top of an engine module)")
check_includes(game "^<(SDL2?/|SDL\\.h|GL/|GLES|epoxy/|bullet/|btBullet|Bullet|AL/|sqlite3|stb)" ""
    "a library header (the engine wraps it, and game/ reaches it only through engine/)")
check_includes(app "^\"game/" "^\"game/Game\\.h\"$"
    "a game header other than game/Game.h (app/ reaches the game through its entry point)")
check_includes(engine "^\"(game|app)/" ""
    "a header of game/ or app/ (the engine knows nothing of them)")

if(breaches)
    list(LENGTH breaches count)
    list(JOIN breaches "\n" report)
    message(FATAL_ERROR "${count} include rule breaches:\n${report}")
endif()
