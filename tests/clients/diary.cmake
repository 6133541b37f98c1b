# The care diary with its entry sheet, and the client pickers it uses: the
# single-client picker and the chooser by criteria with its query.
clients_test(tst_ugyfelinputcheck)
clients_test(tst_naploadatlap)
clients_test(tst_ugyfelinput)
clients_test(tst_naplo)
clients_test(tst_naplo_perf)
