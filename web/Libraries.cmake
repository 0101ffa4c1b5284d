# The web build's libraries: static ones from the sysroot that scripts/web-sysroot.sh builds
# (SKYRAMP_WEB_SYSROOT), header-only ones from the host's Debian -dev packages, and emscripten's
# own OpenAL (over Web Audio) and WebGL 2 (for GL ES 3.0). The targets keep the names of the native
# build's, so the rest of CMakeLists.txt is the same for both.
if(NOT SKYRAMP_WEB_SYSROOT)
  message(FATAL_ERROR "SKYRAMP_WEB_SYSROOT is not set: build the web target with ./web.sh")
endif()
set(sysroot ${SKYRAMP_WEB_SYSROOT})

# The host's header-only libraries, each through a folder of its own: -isystem /usr/include
# would bring the host's C library headers in.
set(host_headers ${CMAKE_BINARY_DIR}/host-headers)
foreach(folder nlohmann glm spdlog fmt CLI)
  if(NOT EXISTS ${host_headers}/${folder})
    file(MAKE_DIRECTORY ${host_headers})
    file(CREATE_LINK /usr/include/${folder} ${host_headers}/${folder} SYMBOLIC)
  endif()
endforeach()

function(skyramp_web_library name)
  cmake_parse_arguments(arg "" "" "INCLUDES;LIBS;DEFINES;OPTIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${arg_INCLUDES}"
    INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${arg_INCLUDES}" INTERFACE_LINK_LIBRARIES "${arg_LIBS}"
    INTERFACE_COMPILE_DEFINITIONS "${arg_DEFINES}" INTERFACE_LINK_OPTIONS "${arg_OPTIONS}")
endfunction()

skyramp_web_library(web::host_headers INCLUDES ${host_headers}
  DEFINES SPDLOG_FMT_EXTERNAL FMT_HEADER_ONLY)
skyramp_web_library(web::stb INCLUDES /usr/include/stb)
# The stand-ins for what emscripten's libc++ 13 and WebGL lack (<coroutine>, libepoxy).
skyramp_web_library(web::compat INCLUDES ${CMAKE_SOURCE_DIR}/web/compat)
skyramp_web_library(web::sdl2 INCLUDES ${sysroot}/include/SDL2 LIBS ${sysroot}/lib/libSDL2.a)
skyramp_web_library(web::sdl2_ttf INCLUDES ${sysroot}/include/SDL2
  LIBS ${sysroot}/lib/libSDL2_ttf.a ${sysroot}/lib/libfreetype.a ${sysroot}/lib/libz.a)
skyramp_web_library(web::bullet INCLUDES ${sysroot}/include/bullet
  LIBS ${sysroot}/lib/libBulletDynamics.a ${sysroot}/lib/libBulletCollision.a
  ${sysroot}/lib/libLinearMath.a)
skyramp_web_library(web::vorbis INCLUDES ${sysroot}/include
  LIBS ${sysroot}/lib/libvorbisfile.a ${sysroot}/lib/libvorbis.a ${sysroot}/lib/libogg.a)
skyramp_web_library(web::sqlite INCLUDES ${sysroot}/include LIBS ${sysroot}/lib/libsqlite3.a)
skyramp_web_library(web::pugixml INCLUDES ${sysroot}/include LIBS ${sysroot}/lib/libpugixml.a)
skyramp_web_library(web::browser OPTIONS -lopenal -sUSE_WEBGL2=1 -sMAX_WEBGL_VERSION=2
  -sMIN_WEBGL_VERSION=2)
add_library(CLI11::CLI11 ALIAS web::host_headers)

set(SKYRAMP_ENGINE_LIBRARIES web::compat web::host_headers web::stb web::sdl2 web::sdl2_ttf
  web::bullet web::vorbis web::sqlite web::pugixml web::browser)

# libc++ 13's coroutines live in std::experimental (web/compat/coroutine). Hooks may throw:
# WebAssembly's own exceptions, as emscripten's JavaScript ones route every call that may throw
# through a JavaScript wrapper (a slower start, a larger module).
add_compile_options(-Wno-deprecated-experimental-coroutine -fwasm-exceptions)
add_link_options(-fwasm-exceptions)

# The page: the game's assets and font packed into skyramp.data, the module started by our own
# page (emscripten's generated page breaks at -O2) with the options of its URL.
function(skyramp_web_page target)
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  # What packaging/Install.cmake gives the native build; a page installs nothing and is given its
  # asset root (--assets /assets).
  target_compile_definitions(skyramp_app PUBLIC SKYRAMP_VERSION="${PROJECT_VERSION}"
                             SKYRAMP_DATA_FROM_BIN="../share/skyramp")
  # The assets with their JSON files' whitespace left out (web/pack-assets.mjs), packed again
  # when one changes.
  find_program(SKYRAMP_NODE node REQUIRED)
  set(packed ${CMAKE_BINARY_DIR}/assets)
  set(stamp ${CMAKE_BINARY_DIR}/assets.stamp)
  add_custom_target(${target}_assets
    COMMAND ${SKYRAMP_NODE} ${CMAKE_SOURCE_DIR}/web/pack-assets.mjs ${CMAKE_SOURCE_DIR}/assets
            ${packed} ${stamp}
    BYPRODUCTS ${stamp} COMMENT "Packing the page's assets")
  add_dependencies(${target} ${target}_assets)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${stamp}
               ${CMAKE_SOURCE_DIR}/web/skyramp.html)
  target_link_options(${target} PRIVATE
    "SHELL:--preload-file ${packed}@/assets"
    "SHELL:--preload-file /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
    # The heap made by the script, not by the module: the page reads its store back into the
    # file system while the module still compiles, and the file system's writes look at the heap.
    -sIMPORTED_MEMORY=1
    # The renderer asks for no WebGL extension: enabling every one the browser has costs the
    # context's start some ten milliseconds.
    -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0
    # A page only: no code for node, workers or shells to download and parse.
    -sENVIRONMENT=web
    -sEXPORTED_RUNTIME_METHODS=FS,IDBFS,ENV,ccall,addRunDependency,removeRunDependency
    -sEXPORTED_FUNCTIONS=_main,_skyramp_dump_state -sFORCE_FILESYSTEM=1 -lidbfs.js)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/skyramp.html
            $<TARGET_FILE_DIR:${target}>/skyramp.html)
endfunction()
