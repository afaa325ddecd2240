# Installs as a desktop program (cmake --install, GNUInstallDirs): the two programs in bin, the
# data folder in share/veldrimax (where the programs look for it from bin), the desktop entry,
# the model types for the shared MIME database, the icon in the hicolor theme and the manual
# pages; and packs that as a Debian package (cpack -G DEB).
include(GNUInstallDirs)

install(TARGETS veldrimax veldrimax-convert RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${VELDRIMAX_DATA_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/veldrimax)
install(FILES packaging/veldrimax.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/veldrimax.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)

set(packaging_outputs)
set(app_icon ${PROJECT_SOURCE_DIR}/data/icons/veldrimax.svg)
install(FILES ${app_icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 22 24 32 48 64 128 256)
    set(png ${PROJECT_BINARY_DIR}/hicolor/${size}x${size}/veldrimax.png)
    add_custom_command(OUTPUT ${png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/hicolor/${size}x${size}
        COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${app_icon}
        DEPENDS ${app_icon})
    list(APPEND packaging_outputs ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# Manual pages, with the project's version, compressed as Debian keeps them.
find_program(GZIP gzip REQUIRED)
foreach(page veldrimax veldrimax-convert)
    configure_file(packaging/${page}.1.in ${PROJECT_BINARY_DIR}/man/${page}.1 @ONLY)
    set(gz ${PROJECT_BINARY_DIR}/man/${page}.1.gz)
    add_custom_command(OUTPUT ${gz}
        COMMAND ${GZIP} -9nf -k ${PROJECT_BINARY_DIR}/man/${page}.1
        DEPENDS ${PROJECT_BINARY_DIR}/man/${page}.1)
    list(APPEND packaging_outputs ${gz})
    install(FILES ${gz} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
add_custom_target(veldrimax_packaging ALL DEPENDS ${packaging_outputs})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME veldrimax)
set(CPACK_PACKAGE_VENDOR ORVA)
# Whoever builds the package for others puts their own name and address here.
set(VELDRIMAX_MAINTAINER "Veldrimax developers <veldrimax@example.org>" CACHE STRING
    "The Maintainer line of the Debian package")
set(CPACK_PACKAGE_CONTACT ${VELDRIMAX_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor of the 3D models of units in real-time-strategy games")
set(CPACK_PACKAGE_DESCRIPTION
    "Veldrimax opens unit models in its own VLX format or imports them from S3O, OBJ, 3DS, ASC
and 3DO files, shows them in an OpenGL viewport and edits their tree of parts, surfaces,
textures, texture coordinates, GLSL programs, animations and unit scripts; it saves VLX and
exports OBJ and S3O. veldrimax-convert converts, inspects and scripts models in batches on the
command line.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY veldrimax)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries linked are worked out from the programs; Qt's window-system plugin is loaded at
# run time, so it is named here (and the GL driver, loaded the same way, recommended).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
include(CPack)
