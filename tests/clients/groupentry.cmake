# The group entries of care in the day-care mode: per day and per client.
clients_test(tst_gondozascsoportosnapiadatlap)
clients_test(tst_gondozascsoportosugyfeladatlap)
