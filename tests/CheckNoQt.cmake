# Fails when the test binary needs a Qt library: what it tests is to be plain C++.
execute_process(COMMAND ${OBJDUMP} -p ${BINARY} OUTPUT_VARIABLE headers RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "objdump could not read ${BINARY}")
endif()
string(REGEX MATCHALL "NEEDED +[^\n]*Qt[^\n]*" qt "${headers}")
if(qt)
  message(FATAL_ERROR "${BINARY} is to test plain C++ but links Qt: ${qt}")
endif()
