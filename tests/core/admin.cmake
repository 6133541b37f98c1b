# Users and rights, the options dialog and the SQL console.
core_test(tst_dolgozo)
core_test(tst_jogosultsag)
core_test(tst_opcio)
core_test(tst_sql)
