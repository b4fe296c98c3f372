# Fails when a translation lacks a text of the sources or leaves one unfinished.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
foreach(ts IN LISTS TS_FILES)
  get_filename_component(name ${ts} NAME)
  file(COPY ${ts} DESTINATION ${WORK})
  execute_process(COMMAND ${LUPDATE} ${OPTIONS} ${SOURCES} -ts ${WORK}/${name}
    RESULT_VARIABLE failed OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(failed)
    message(FATAL_ERROR "lupdate failed on ${name}:\n${out}${err}")
  endif()
  execute_process(COMMAND ${LRELEASE} ${WORK}/${name} -qm ${WORK}/${name}.qm
    RESULT_VARIABLE failed OUTPUT_VARIABLE out ERROR_VARIABLE err)
  # An entry never translated counts as "untranslated", not as unfinished.
  if(failed OR NOT "${out}${err}" MATCHES " 0 unfinished" OR "${out}${err}" MATCHES "untranslated")
    message(FATAL_ERROR "${name} is not finished (cmake --build <build> --target update_translations, then translate):\n${out}${err}")
  endif()
  message(STATUS "${name}: ${out}")
endforeach()
