# The message catalogues are whole: po/xlatsrc.pot holds exactly the
# messages the sources translate (as tools/messages_template.sh makes it),
# every po/LANG.po translates each of them and the page's words of
# web/page_messages.pot (none left out, none fuzzy) and compiles, and each
# language pack has its catalogue.
# cmake -DSOURCE_DIR=... -DWORK_DIR=... -P catalogues_check.cmake
find_program(msgcmp msgcmp REQUIRED)
find_program(msgfmt msgfmt REQUIRED)
find_program(sh sh REQUIRED)
file(MAKE_DIRECTORY ${WORK_DIR})
set(fresh ${WORK_DIR}/xlatsrc.pot)
set(template ${SOURCE_DIR}/po/xlatsrc.pot)
set(page_template ${SOURCE_DIR}/web/page_messages.pot)

function(run what)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(NOT status EQUAL 0)
        message(SEND_ERROR "${what}:\n${out}")
    endif()
endfunction()

run("the sources cannot be read for their messages" ${sh} ${SOURCE_DIR}/tools/messages_template.sh ${fresh})
run("po/xlatsrc.pot lacks messages of the sources; run tools/messages_template.sh"
    ${msgcmp} --use-untranslated ${template} ${fresh})
run("po/xlatsrc.pot holds messages that the sources no longer have; run tools/messages_template.sh"
    ${msgcmp} --use-untranslated ${fresh} ${template})

file(GLOB catalogues ${SOURCE_DIR}/po/*.po)
foreach(po IN LISTS catalogues)
    get_filename_component(language ${po} NAME_WE)
    run("${language}.po leaves messages untranslated, or fuzzy" ${msgcmp} ${po} ${template})
    run("${language}.po leaves the page's words of web/page_messages.pot untranslated, or fuzzy"
        ${msgcmp} ${po} ${page_template})
    run("${language}.po does not compile" ${msgfmt} --check -o ${WORK_DIR}/${language}.mo ${po})
endforeach()

file(GLOB packs ${SOURCE_DIR}/definitions/*.def)
foreach(pack IN LISTS packs)
    get_filename_component(language ${pack} NAME_WE)
    if(NOT language STREQUAL "default" AND NOT EXISTS ${SOURCE_DIR}/po/${language}.po)
        message(SEND_ERROR "the ${language} pack has no message catalogue po/${language}.po")
    endif()
endforeach()
