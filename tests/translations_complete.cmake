# Runs lupdate over the sources into a copy of the French catalogue and fails when a text of the
# program has no finished French translation there.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
set(catalogue ${WORK_DIR}/veldrimax_fr.ts)
file(COPY_FILE ${SOURCE_DIR}/data/i18n/veldrimax_fr.ts ${catalogue})
execute_process(
    COMMAND ${LUPDATE} -silent -no-obsolete -locations none -I ${SOURCE_DIR}/src ${SOURCE_DIR}/src -ts ${catalogue}
    RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "lupdate failed")
endif()
file(READ ${catalogue} text)
string(REGEX MATCHALL "<message[^>]*>[^<]*<source>[^<]*</source>([^<]|<[^/]|</[^m])*<translation type=\"unfinished\"" missing "${text}")
if(missing)
    list(LENGTH missing count)
    foreach(entry ${missing})
        string(REGEX MATCH "<source>[^<]*</source>" source "${entry}")
        message("no French for ${source}")
    endforeach()
    message(FATAL_ERROR "${count} texts have no French translation")
endif()
