# Lays out the data folder beside the executable: icons, translations (compiled .qm files) and
# whatever else data/ holds. The programs find it beside themselves.

file(GLOB_RECURSE VELDRIMAX_DATA_FILES CONFIGURE_DEPENDS
    RELATIVE ${PROJECT_SOURCE_DIR}/data ${PROJECT_SOURCE_DIR}/data/*)
list(FILTER VELDRIMAX_DATA_FILES EXCLUDE REGEX "^(i18n/.*\\.ts|icons/.*\\.svg)$")
set(data_outputs)
foreach(file ${VELDRIMAX_DATA_FILES})
    add_custom_command(OUTPUT ${VELDRIMAX_DATA_DIR}/${file}
        COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/data/${file} ${VELDRIMAX_DATA_DIR}/${file}
        DEPENDS ${PROJECT_SOURCE_DIR}/data/${file})
    list(APPEND data_outputs ${VELDRIMAX_DATA_DIR}/${file})
endforeach()

# Icons are drawn as SVG and rendered to PNG at build time.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
file(GLOB icon_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/data/icons/*.svg)
foreach(svg ${icon_sources})
    get_filename_component(icon ${svg} NAME_WE)
    set(png ${VELDRIMAX_DATA_DIR}/icons/${icon}.png)
    add_custom_command(OUTPUT ${png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${VELDRIMAX_DATA_DIR}/icons
        COMMAND ${RSVG_CONVERT} -w 32 -h 32 -o ${png} ${svg}
        DEPENDS ${svg})
    list(APPEND data_outputs ${png})
endforeach()

# Translations: every .ts under data/i18n becomes a .qm in the data folder.
file(GLOB ts_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/data/i18n/*.ts)
foreach(ts ${ts_files})
    get_filename_component(base ${ts} NAME_WE)
    set(qm ${VELDRIMAX_DATA_DIR}/i18n/${base}.qm)
    add_custom_command(OUTPUT ${qm}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${VELDRIMAX_DATA_DIR}/i18n
        COMMAND Qt6::lrelease -silent ${ts} -qm ${qm}
        DEPENDS ${ts})
    list(APPEND data_outputs ${qm})
endforeach()

add_custom_target(veldrimax_data ALL DEPENDS ${data_outputs})
add_dependencies(veldrimax veldrimax_data)
