# The installed layout (FHS): bin/skyramp; share/skyramp/ the asset root; the desktop entry,
# hicolor icons, AppStream metadata and manual page under their standard folders. One id names
# the desktop entry, the icons and the metadata.
include(GNUInstallDirs)
set(SKYRAMP_APP_ID "com.skyramp.game")
# The day of this version's release, for the AppStream release list.
set(SKYRAMP_RELEASE_DATE "2027-01-02")
set(SKYRAMP_DATA_DIR "${CMAKE_INSTALL_DATADIR}/skyramp")

# The data folder as the executable finds it, so a prefix moved elsewhere keeps working.
file(RELATIVE_PATH SKYRAMP_DATA_FROM_BIN "${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}"
     "${CMAKE_INSTALL_PREFIX}/${SKYRAMP_DATA_DIR}")
target_compile_definitions(skyramp_app PUBLIC SKYRAMP_VERSION="${PROJECT_VERSION}"
                           SKYRAMP_APP_ID="${SKYRAMP_APP_ID}"
                           SKYRAMP_DATA_FROM_BIN="${SKYRAMP_DATA_FROM_BIN}")

# The icons, drawn by the game's own code (app/GameIcon.cpp).
add_executable(skyramp_icongen tools/icongen/main.cpp tools/icongen/StbImageWrite.cpp
                               app/GameIcon.cpp)
target_include_directories(skyramp_icongen PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(skyramp_icongen PRIVATE PkgConfig::STB)
set(SKYRAMP_ICON_DIR "${CMAKE_BINARY_DIR}/icons")
set(SKYRAMP_ICONS "${SKYRAMP_ICON_DIR}/scalable/apps/${SKYRAMP_APP_ID}.svg")
foreach(size 48 64 128 256 512)
  list(APPEND SKYRAMP_ICONS "${SKYRAMP_ICON_DIR}/${size}x${size}/apps/${SKYRAMP_APP_ID}.png")
endforeach()
add_custom_command(OUTPUT ${SKYRAMP_ICONS}
                   COMMAND skyramp_icongen "${SKYRAMP_ICON_DIR}" --name "${SKYRAMP_APP_ID}"
                   DEPENDS skyramp_icongen VERBATIM)
add_custom_target(skyramp_icons ALL DEPENDS ${SKYRAMP_ICONS})

set(SKYRAMP_PACKAGING "${CMAKE_BINARY_DIR}/packaging")
configure_file(packaging/skyramp.desktop.in "${SKYRAMP_PACKAGING}/${SKYRAMP_APP_ID}.desktop" @ONLY)
configure_file(packaging/metainfo.xml.in "${SKYRAMP_PACKAGING}/${SKYRAMP_APP_ID}.metainfo.xml"
               @ONLY)
configure_file(packaging/skyramp.6.in "${SKYRAMP_PACKAGING}/skyramp.6" @ONLY)

install(TARGETS skyramp RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
# The asset root: what a run reads. The Android manifest is the build's, not the game's.
install(DIRECTORY assets/scenes assets/templates assets/Resources assets/textures
        DESTINATION "${SKYRAMP_DATA_DIR}")
install(FILES "${SKYRAMP_PACKAGING}/${SKYRAMP_APP_ID}.desktop"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(DIRECTORY "${SKYRAMP_ICON_DIR}/" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor")
install(FILES "${SKYRAMP_PACKAGING}/${SKYRAMP_APP_ID}.metainfo.xml"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
install(FILES "${SKYRAMP_PACKAGING}/skyramp.6" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")

# What ./package.sh reads.
file(WRITE "${SKYRAMP_PACKAGING}/version" "${PROJECT_VERSION}")
file(WRITE "${SKYRAMP_PACKAGING}/id" "${SKYRAMP_APP_ID}")

if(TARGET skyramp_tests)
  # The install tests install this build into a folder of their own.
  target_compile_definitions(skyramp_tests PRIVATE SKYRAMP_CMAKE="${CMAKE_COMMAND}"
                             SKYRAMP_BUILD_DIR="${CMAKE_BINARY_DIR}"
                             SKYRAMP_PACKAGING_DIR="${SKYRAMP_PACKAGING}")
  add_dependencies(skyramp_tests skyramp_icons)
endif()
