# Checks what libzelbo shows a loader: it defines exactly the two functions,
# and it needs nothing but the C and C++ run-time.
#   cmake -DKONYVTAR=<libzelbo.so> -DNM=<nm> -DOBJDUMP=<objdump> -P exportok.cmake

execute_process(COMMAND ${NM} -D --defined-only ${KONYVTAR}
  OUTPUT_VARIABLE kimenet RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "nm failed on ${KONYVTAR}")
endif()
string(REGEX MATCHALL "[^\n]+" sorok "${kimenet}")
set(nevek)
foreach(sor IN LISTS sorok)
  string(REGEX REPLACE "^.* " "" nev "${sor}")
  list(APPEND nevek "${nev}")
endforeach()
list(SORT nevek)
if(NOT nevek STREQUAL "_behelyettesit;_kiertekel")
  message(FATAL_ERROR "exported symbols: ${nevek}")
endif()

execute_process(COMMAND ${OBJDUMP} -p ${KONYVTAR}
  OUTPUT_VARIABLE kimenet RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "objdump failed on ${KONYVTAR}")
endif()
string(REGEX MATCHALL "NEEDED +[^\n]+" igenyek "${kimenet}")
foreach(igeny IN LISTS igenyek)
  string(REGEX REPLACE "NEEDED +" "" nev "${igeny}")
  if(NOT nev MATCHES "^(libc|libm|libstdc\\+\\+|libgcc_s|ld-linux[-a-z0-9_.]*)\\.so")
    message(FATAL_ERROR "libzelbo needs ${nev}")
  endif()
endforeach()
message(STATUS "exports: ${nevek}; needs: ${igenyek}")
