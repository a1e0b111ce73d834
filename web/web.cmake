# The browser build (tools/web.sh configures it with emcmake): the game as
# dunmarch.js and dunmarch.wasm, its content, art and fonts (the Chinese one
# cut down to the texts' characters) in one preloaded dunmarch.data, beside the page's own index.html. The desktop's install
# rules, tools and test programs are not made here; the engine's tests are
# made as dm_web_tests, run under Node.js.

# Exceptions are caught where data files are read; the browser build catches
# them too. A routine hands over to the next by a tail call (WebAssembly's
# tail calls: Chrome 112, Firefox 121, Safari 18.2 and later). Inline page
# script names its arguments $0, $1...
set(DM_WEB_COMPILE -fexceptions -mtail-call -Wno-dollar-in-identifier-extension)
set(DM_WEB_LINK -fexceptions -mtail-call -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
  -sTOTAL_STACK=1048576 -sFORCE_FILESYSTEM=1)
foreach(target dm_platform dm_game dm_scenes dunmarch)
  target_compile_options(${target} PRIVATE ${DM_WEB_COMPILE})
endforeach()

set(DM_WEB_SITE ${CMAKE_BINARY_DIR}/site)
set(DM_WEB_FONTS
  /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
  /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
file(GLOB_RECURSE DM_WEB_CONTENT CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*)

# The Chinese face cut down to the characters the texts use (content and the
# code's own lines, both languages): 5 MB whole, a small part of it here. A
# text with a character the face lacks stops the build, naming it.
set(DM_WEB_CJK_SOURCE /usr/share/fonts/truetype/wqy/wqy-microhei.ttc)
set(DM_WEB_CJK ${CMAKE_BINARY_DIR}/fonts/wqy-microhei-subset.ttf)
set(DM_WEB_TEXT_DIRS ${CMAKE_SOURCE_DIR}/content ${CMAKE_SOURCE_DIR}/platform ${CMAKE_SOURCE_DIR}/scenes)
foreach(dir ${DM_GAME_DIRS})
  list(APPEND DM_WEB_TEXT_DIRS ${CMAKE_SOURCE_DIR}/${dir})
endforeach()
set(DM_WEB_TEXTS ${DM_WEB_CONTENT})
foreach(dir ${DM_WEB_TEXT_DIRS})
  file(GLOB_RECURSE dir_texts CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  list(APPEND DM_WEB_TEXTS ${dir_texts})
endforeach()
# (Debian's own Python, which has Debian's fontTools.)
find_program(DM_WEB_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
add_custom_command(OUTPUT ${DM_WEB_CJK}
  COMMAND ${DM_WEB_PYTHON} ${CMAKE_SOURCE_DIR}/tools/web_font_subset.py ${DM_WEB_CJK_SOURCE} ${DM_WEB_CJK}
    ${DM_WEB_TEXT_DIRS}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/web_font_subset.py ${DM_WEB_CJK_SOURCE} ${DM_WEB_TEXTS}
  COMMENT "Cutting the Chinese font down to the texts' characters" VERBATIM)
add_custom_target(dm_web_font DEPENDS ${DM_WEB_CJK})

# (SHELL: keeps CMake from folding the repeated flag into one.)
set(DM_WEB_FILES
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content"
  "SHELL:--preload-file ${CMAKE_BINARY_DIR}/art@/art"
  "SHELL:--preload-file ${DM_WEB_CJK}@/fonts/wqy-microhei-subset.ttf")
foreach(font ${DM_WEB_FONTS})
  list(APPEND DM_WEB_FILES "SHELL:--preload-file ${font}@${font}")
endforeach()

set_target_properties(dunmarch PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${DM_WEB_SITE})
target_link_options(dunmarch PRIVATE ${DM_WEB_LINK} ${DM_WEB_FILES} -lidbfs.js
  -sENVIRONMENT=web -sEXIT_RUNTIME=0 -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2
  "-sEXPORTED_FUNCTIONS=_main,_dm_web_visibility,_dm_web_flush,_dm_web_storage_refused"
  "-sEXPORTED_RUNTIME_METHODS=callMain,ccall")
set_property(TARGET dunmarch APPEND PROPERTY LINK_DEPENDS ${DM_WEB_CONTENT} ${DM_WEB_CJK})
add_dependencies(dunmarch dm_art dm_web_font)
add_custom_command(TARGET dunmarch POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/index.html ${CMAKE_SOURCE_DIR}/web/page.js
    ${CMAKE_SOURCE_DIR}/web/turn-phone.svg ${DM_WEB_SITE}/
  VERBATIM)

if(DM_BUILD_TESTS)
  # The engine's tests as WebAssembly: what differs there (the standard
  # library's number reading and coroutines, no threads) is what they cover.
  find_package(GTest REQUIRED CONFIG)
  file(GLOB_RECURSE DM_WEB_TEST_SOURCES CONFIGURE_DEPENDS
    tests/platform/core/*.cpp tests/platform/store/*.cpp tests/platform/content/*.cpp
    tests/platform/input/*.cpp tests/platform/animation/*.cpp tests/platform/physics/*.cpp
    tests/platform/particles/*.cpp)
  # (The recovery tests mount file systems, which a WebAssembly program cannot.)
  list(FILTER DM_WEB_TEST_SOURCES EXCLUDE REGEX "/store_recovery_test.cpp$")
  add_executable(dm_web_tests ${DM_WEB_TEST_SOURCES} tests/test_main.cpp
    tests/support/class_wide_state.cpp)
  target_compile_options(dm_web_tests PRIVATE ${DM_WARNINGS} ${DM_WEB_COMPILE})
  target_link_libraries(dm_web_tests PRIVATE dm_scenes GTest::gtest GTest::gmock)
  target_link_options(dm_web_tests PRIVATE ${DM_WEB_LINK} -sENVIRONMENT=node -sNODERAWFS=1)
endif()
